// CString: a UTF-16 value string. Lengths and indexes count UTF-16 code
// units. Case-insensitive comparison folds ASCII letters only, so results
// are the same on every machine.
#pragma once

#include <array>
#include <compare>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/afx/Format.h"
#include "platform/winapi/Types.h"

class CString {
public:
    CString() = default;
    CString(const WCHAR* s) : m_str(s ? s : u"") {}  // NOLINT(google-explicit-constructor)
    CString(const WCHAR* s, int length) : m_str(s ? std::u16string(s, length > 0 ? length : 0) : std::u16string()) {}
    explicit CString(WCHAR ch, int repeat = 1) : m_str(repeat > 0 ? repeat : 0, ch) {}
    CString(std::u16string s) : m_str(std::move(s)) {}  // NOLINT
    CString(std::u16string_view s) : m_str(s) {}        // NOLINT

    // ---- Conversions at Linux's edges ----
    static CString FromUtf8(std::string_view utf8);
    static CString FromUtf32(std::u32string_view utf32);
    // 8-bit text in the ANSI code page (Windows-1252).
    static CString FromAnsi(std::string_view ansi);
    std::string ToUtf8() const;
    std::u32string ToUtf32() const;

    // ---- Access ----
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    const WCHAR* GetString() const { return m_str.c_str(); }
    operator const WCHAR*() const { return m_str.c_str(); }  // NOLINT(google-explicit-constructor)
    const std::u16string& Std() const { return m_str; }
    std::u16string_view View() const { return m_str; }
    WCHAR GetAt(int index) const;  // throws CInvalidArgException out of range
    WCHAR operator[](int index) const { return GetAt(index); }
    void SetAt(int index, WCHAR ch);
    // A writable buffer of at least minLength units; ReleaseBuffer sets the
    // length (-1: up to the first null).
    WCHAR* GetBuffer(int minLength = 0);
    WCHAR* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // ---- Comparison ----
    int Compare(const WCHAR* s) const;
    int CompareNoCase(const WCHAR* s) const;
    int Collate(const WCHAR* s) const { return Compare(s); }
    int CollateNoCase(const WCHAR* s) const { return CompareNoCase(s); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const WCHAR* b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.m_str <=> b.m_str; }
    friend std::strong_ordering operator<=>(const CString& a, const WCHAR* b) { return a.Compare(b) <=> 0; }

    // ---- Building ----
    CString& operator+=(const CString& s)
    {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(const WCHAR* s)
    {
        if (s)
            m_str += s;
        return *this;
    }
    CString& operator+=(WCHAR ch)
    {
        m_str += ch;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const WCHAR* b) { return CString(a) += b; }
    friend CString operator+(const WCHAR* a, const CString& b) { return CString(a) += b; }
    friend CString operator+(const CString& a, WCHAR b) { return CString(a) += b; }
    friend CString operator+(WCHAR a, const CString& b) { return CString(a) += b; }

    void Append(const WCHAR* s, int length);
    void AppendChar(WCHAR ch) { m_str += ch; }
    int Insert(int index, const WCHAR* s);
    int Insert(int index, WCHAR ch);
    int Delete(int index, int count = 1);
    int Remove(WCHAR ch);
    // Replaces every occurrence, case-sensitive; returns the count.
    int Replace(WCHAR oldCh, WCHAR newCh);
    int Replace(const WCHAR* oldText, const WCHAR* newText);

    // ---- Searching and extracting ----
    int Find(WCHAR ch, int start = 0) const;
    int Find(const WCHAR* s, int start = 0) const;
    int ReverseFind(WCHAR ch) const;
    int FindOneOf(const WCHAR* chars) const;
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const WCHAR* chars) const;
    CString SpanExcluding(const WCHAR* chars) const;
    // The next token after `start` delimited by any of `delimiters`;
    // start becomes -1 when there is none.
    CString Tokenize(const WCHAR* delimiters, int& start) const;

    // ---- Changing in place ----
    CString& MakeLower();  // ASCII letters
    CString& MakeUpper();  // ASCII letters
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(WCHAR ch);
    CString& Trim(const WCHAR* chars);
    CString& TrimLeft();
    CString& TrimLeft(WCHAR ch);
    CString& TrimLeft(const WCHAR* chars);
    CString& TrimRight();
    CString& TrimRight(WCHAR ch);
    CString& TrimRight(const WCHAR* chars);

    // ---- Formatting ----
    template <class... A>
    void Format(const WCHAR* format, const A&... args)
    {
        const std::array<FormatArg, sizeof...(A)> packed{FormatArg(args)...};
        m_str = FormatToString(format, packed);
    }
    template <class... A>
    void AppendFormat(const WCHAR* format, const A&... args)
    {
        const std::array<FormatArg, sizeof...(A)> packed{FormatArg(args)...};
        m_str += FormatToString(format, packed);
    }

private:
    std::u16string m_str;
};

template <class... A>
CString FormatCString(const WCHAR* format, const A&... args)
{
    CString s;
    s.Format(format, args...);
    return s;
}

// Writes the text as UTF-8 (diagnostics and test output).
std::ostream& operator<<(std::ostream& out, const CString& s);

template <>
struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::u16string>()(s.Std()); }
};

// Ordering of sets and maps keyed by CString: Compare order.
struct CStringLess {
    bool operator()(const CString& a, const CString& b) const { return a.Std() < b.Std(); }
};
