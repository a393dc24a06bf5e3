// MFC arrays: CArray and its named instances, CStringArray and the typed
// pointer array. Value semantics; an index out of range throws
// CInvalidArgException. Pointer arrays own nothing.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/afx/Exception.h"
#include "platform/afx/String.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    virtual ~CArray() = default;
    CArray(const CArray&) = default;
    CArray(CArray&&) noexcept = default;
    CArray& operator=(const CArray&) = default;
    CArray& operator=(CArray&&) noexcept = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // Resizes; new elements are value-initialised. The growth hint is ignored.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        (void)growBy;
        m_data.resize(static_cast<std::size_t>(std::max<INT_PTR>(newSize, 0)));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(INT_PTR i) const { return m_data[Check(i)]; }
    TYPE& GetAt(INT_PTR i) { return m_data[Check(i)]; }
    TYPE& ElementAt(INT_PTR i) { return m_data[Check(i)]; }
    const TYPE& ElementAt(INT_PTR i) const { return m_data[Check(i)]; }
    void SetAt(INT_PTR i, ARG_TYPE v) { m_data[Check(i)] = v; }
    const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return GetAt(i); }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    // `v` may be an element of this array: it is copied before the array
    // grows, since growing moves the elements.
    void SetAtGrow(INT_PTR i, ARG_TYPE v)
    {
        if (i < 0)
            AfxThrowInvalidArgException();
        if (i >= GetSize()) {
            TYPE copy(v);
            SetSize(i + 1);
            m_data[static_cast<std::size_t>(i)] = std::move(copy);
            return;
        }
        m_data[static_cast<std::size_t>(i)] = v;
    }
    INT_PTR Add(ARG_TYPE v)
    {
        m_data.push_back(v);
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& other)
    {
        const INT_PTR old = GetSize();
        if (&other == this)
            return Append(CArray(other));
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return old;
    }
    void Copy(const CArray& other)
    {
        if (this != &other)
            m_data = other.m_data;
    }
    // Inserting past the end grows the array first. The value and the
    // inserted array may belong to this array.
    void InsertAt(INT_PTR i, ARG_TYPE v, INT_PTR count = 1)
    {
        if (i < 0 || count < 0)
            AfxThrowInvalidArgException();
        const TYPE copy(v);
        if (i > GetSize())
            SetSize(i);
        m_data.insert(m_data.begin() + i, static_cast<std::size_t>(count), copy);
    }
    void InsertAt(INT_PTR start, const CArray* other)
    {
        if (!other || start < 0)
            AfxThrowInvalidArgException();
        if (other == this) {
            const CArray copy(*this);
            InsertAt(start, &copy);
            return;
        }
        if (start > GetSize())
            SetSize(start);
        m_data.insert(m_data.begin() + start, other->m_data.begin(), other->m_data.end());
    }
    void RemoveAt(INT_PTR i, INT_PTR count = 1)
    {
        if (i < 0 || count < 0 || count > GetSize() - i)
            AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + i, m_data.begin() + i + count);
    }

    // Iteration for range-for (ours).
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

    friend bool operator==(const CArray& a, const CArray& b) { return a.m_data == b.m_data; }

private:
    std::size_t Check(INT_PTR i) const
    {
        if (i < 0 || i >= GetSize())
            AfxThrowInvalidArgException();
        return static_cast<std::size_t>(i);
    }

    std::vector<TYPE> m_data;
};

class CStringArray : public CArray<CString, const CString&> {
public:
    using CArray::CArray;
};

using CPtrArray = CArray<void*, void*>;
using CUIntArray = CArray<UINT, UINT>;
using CWordArray = CArray<WORD, WORD>;
using CDWordArray = CArray<DWORD, DWORD>;
using CByteArray = CArray<BYTE, BYTE>;

// A pointer array of one element type; the base names the MFC base class
// and is kept only for the declaration's shape.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public CArray<TYPE, TYPE> {
public:
    using CArray<TYPE, TYPE>::CArray;
};
