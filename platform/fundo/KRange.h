// A half-open range [first, last) of values.
#pragma once

// Keeps two bounds exactly as given, never ordering them: with int, [5, 2) is empty and includes
// nothing, yet GetCount gives -3, so ask IsEmpty before relying on the count. Equality compares
// bounds, so [1, 1) and [2, 2) differ though both are empty.
template <class T>
class CKRange {
public:
    CKRange() = default;
    CKRange(T first, T last) : m_first(first), m_last(last) {}
    virtual ~CKRange() = default;
    CKRange(const CKRange&) = default;
    CKRange& operator=(const CKRange&) = default;

    T GetFirst() const { return m_first; }
    T GetLast() const { return m_last; }
    void SetFirst(T v) { m_first = v; }
    void SetLast(T v) { m_last = v; }
    void Set(T first, T last)
    {
        m_first = first;
        m_last = last;
    }
    T GetCount() const { return m_last - m_first; }
    bool IsEmpty() const { return !(m_first < m_last); }
    bool IsInclude(T v) const { return !(v < m_first) && v < m_last; }

    friend bool operator==(const CKRange& a, const CKRange& b)
    {
        return a.m_first == b.m_first && a.m_last == b.m_last;
    }

private:
    T m_first{};
    T m_last{};
};
