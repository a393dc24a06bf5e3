/*
 * Converts, compares, searches and edits the UTF-16 text in m_str. FromUtf8 and FromUtf32 hand
 * code points to AppendUtf16, while ToUtf8 and ToUtf32 read them back through NextCodePoint, so
 * malformed input turns into U+FFFD in both directions instead of failing. ViewOf makes a null
 * pointer an empty text, so the methods that go through it accept null. Out-of-range positions are
 * clamped when cutting or inserting, make the searches return -1, and throw in GetAt and SetAt.
 */
#include "platform/afx/String.h"

#include <algorithm>
#include <ostream>

#include "platform/afx/Exception.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The space and the five controls from tab to carriage return (0x09 to 0x0D). Other blanks, such
// as U+00A0, do not count and survive Trim.
bool IsSpace(WCHAR c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

WCHAR FoldLower(WCHAR c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c - u'A' + u'a') : c;
}

WCHAR FoldUpper(WCHAR c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - u'a' + u'A') : c;
}

std::u16string_view ViewOf(const WCHAR* s)
{
    return s ? std::u16string_view(s) : std::u16string_view();
}

// A null or empty set contains nothing, so trimming by one leaves the text as it is.
bool Contains(const WCHAR* chars, WCHAR c)
{
    return ViewOf(chars).find(c) != std::u16string_view::npos;
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    // Surrogate values and values past U+10FFFF are not characters that UTF-16 can encode, so they
    // are replaced before the split below.
    if (cp >= 0x110000 || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // Twenty bits remain, ten for each half: U+1F600 leaves 0xF600, which gives 0xD83D and
        // 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Decodes one code point at `i`, advancing it; a lone surrogate gives U+FFFD.
char32_t NextCodePoint(const std::u16string& s, std::size_t& i)
{
    const char16_t c = s[i++];
    // The bound is tested before s[i] is read, so a high surrogate at the very end counts as lone.
    // When no low surrogate follows, only this unit is consumed and the next one is decoded
    // afresh.
    if (c >= 0xD800 && c <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
        const char16_t low = s[i++];
        return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (low - 0xDC00);
    }
    if (c >= 0xD800 && c <= 0xDFFF)
        return kReplacement;
    return c;
}

}  // namespace

CString CString::FromUtf8(std::string_view utf8)
{
    // ASCII, the common case, widens unit by unit; the rest is decoded.
    std::size_t i = 0;
    while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80)
        ++i;
    std::u16string out(i, u'\0');
    for (std::size_t k = 0; k < i; ++k)
        out[k] = static_cast<char16_t>(utf8[k]);
    if (i == utf8.size())
        return CString(std::move(out));
    // UTF-16 never needs more units than UTF-8 needs bytes (four bytes give two units), so this
    // one reservation is enough.
    out.reserve(utf8.size());
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        int extra;
        char32_t cp;
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, is replaced and skipped
            // on its own.
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        // The last byte of the sequence has to exist: at i = 5 with extra 2, index 7 must be below
        // the size.
        bool ok = i + extra < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + k]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // The smallest value each length may carry, indexed by extra. A lower result is an
        // overlong form and is rejected: C0 80 decodes to 0, below 0x80.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra]) {
            AppendUtf16(out, kReplacement);
            // Only the lead byte is skipped, so a valid character inside a broken sequence is
            // kept: E2 82 41 gives U+FFFD twice and then "A".
            ++i;
            continue;
        }
        // A well-formed sequence for a surrogate or for a value above U+10FFFF gets this far;
        // AppendUtf16 turns the whole of it into one U+FFFD.
        AppendUtf16(out, cp);
        i += extra + 1;
    }
    return CString(std::move(out));
}

namespace {

// Windows-1252 for the bytes 0x80-0x9F; the other bytes are Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

CString CString::FromAnsi(std::string_view ansi)
{
    std::u16string out(ansi.size(), u'\0');
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        const auto b = static_cast<unsigned char>(ansi[i]);
        // Outside 0x80-0x9F the byte is its own code point, so 0xE9 becomes U+00E9. One byte gives
        // one unit, which is why the size is fixed beforehand.
        out[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
    }
    return CString(std::move(out));
}

CString CString::FromUtf32(std::u32string_view utf32)
{
    std::u16string out;
    out.reserve(utf32.size());
    for (char32_t cp : utf32)
        AppendUtf16(out, cp);
    return CString(std::move(out));
}

std::string CString::ToUtf8() const
{
    std::string out;
    out.reserve(m_str.size());
    std::size_t i = 0;
    while (i < m_str.size()) {
        // NextCodePoint never returns a surrogate value, so the three-byte branch cannot write one
        // into the UTF-8.
        const char32_t cp = NextCodePoint(m_str, i);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // U+20AC, for example, splits into 2, 2 and 0x2C and comes out as E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::u32string CString::ToUtf32() const
{
    std::u32string out;
    out.reserve(m_str.size());
    std::size_t i = 0;
    while (i < m_str.size())
        out += NextCodePoint(m_str, i);
    return out;
}

WCHAR CString::GetAt(int index) const
{
    if (index < 0 || index >= GetLength())
        AfxThrowInvalidArgException();
    return m_str[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, WCHAR ch)
{
    if (index < 0 || index >= GetLength())
        AfxThrowInvalidArgException();
    m_str[static_cast<std::size_t>(index)] = ch;
}

// Growing adds null units, which GetLength counts until ReleaseBuffer cuts them off. The pointer
// leads into m_str and goes stale once that reallocates.
WCHAR* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_str.resize(static_cast<std::size_t>(minLength));
    return m_str.data();
}

// Unlike GetBuffer this can also shorten the text; a negative length counts as 0.
WCHAR* CString::GetBufferSetLength(int length)
{
    m_str.resize(static_cast<std::size_t>(std::max(length, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // Measures up to the first null, or up to the string's own terminator when the buffer holds
    // none.
    if (newLength < 0)
        newLength = static_cast<int>(std::u16string_view(m_str.c_str()).size());
    // A length beyond the buffer is cut to its size, so the text never grows here.
    m_str.resize(std::min(static_cast<std::size_t>(newLength), m_str.size()));
}

int CString::Compare(const WCHAR* s) const
{
    // The order is by code unit, not by language or code point: a character stored as a surrogate
    // pair sorts before U+E000.
    const int r = View().compare(ViewOf(s));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const WCHAR* s) const
{
    const std::u16string_view other = ViewOf(s);
    const std::size_t n = std::min(m_str.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        const WCHAR a = FoldLower(m_str[i]);
        const WCHAR b = FoldLower(other[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // With the common part equal, the shorter text comes first: "ab" against "ABC" gives -1.
    if (m_str.size() == other.size())
        return 0;
    return m_str.size() < other.size() ? -1 : 1;
}

// Takes exactly `length` units, nulls included, so `s` must have that many; a null pointer or a
// length not above 0 adds nothing.
void CString::Append(const WCHAR* s, int length)
{
    if (s && length > 0)
        m_str.append(s, static_cast<std::size_t>(length));
}

int CString::Insert(int index, const WCHAR* s)
{
    // An index past the end appends and a negative one inserts at the front.
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(index), ViewOf(s));
    return GetLength();
}

int CString::Insert(int index, WCHAR ch)
{
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(index), 1, ch);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // The count is not reduced along with a negative index: Delete(-2, 3) removes the first three
    // units. A count that is too large stops at the end of the text.
    if (index < 0)
        index = 0;
    if (count > 0 && index < GetLength())
        m_str.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    return GetLength();
}

int CString::Remove(WCHAR ch)
{
    const auto before = m_str.size();
    std::erase(m_str, ch);
    return static_cast<int>(before - m_str.size());
}

int CString::Replace(WCHAR oldCh, WCHAR newCh)
{
    int count = 0;
    for (auto& c : m_str) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const WCHAR* oldText, const WCHAR* newText)
{
    const std::u16string_view from = ViewOf(oldText);
    const std::u16string_view to = ViewOf(newText);
    // Empty text would be found at every position without moving on, and the loop below would not
    // end.
    if (from.empty())
        return 0;
    int count = 0;
    std::u16string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = m_str.find(from, pos);
        if (hit == std::u16string::npos)
            break;
        // The search runs over the unchanged m_str and steps past each match, so inserted text is
        // not searched again: "a" to "aa" in "aba" gives "aabaa" and 2. Building the result apart
        // also lets newText point into this string.
        out.append(m_str, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
        ++count;
    }
    if (count) {
        out.append(m_str, pos, std::u16string::npos);
        m_str = std::move(out);
    }
    return count;
}

int CString::Find(WCHAR ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const auto hit = m_str.find(ch, static_cast<std::size_t>(start));
    return hit == std::u16string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(const WCHAR* s, int start) const
{
    // A start equal to the length is accepted here, unlike in the single-unit search, because
    // empty text is found at that position.
    if (start < 0 || start > GetLength())
        return -1;
    const auto hit = m_str.find(ViewOf(s), static_cast<std::size_t>(start));
    return hit == std::u16string::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(WCHAR ch) const
{
    const auto hit = m_str.rfind(ch);
    return hit == std::u16string::npos ? -1 : static_cast<int>(hit);
}

int CString::FindOneOf(const WCHAR* chars) const
{
    const auto set = ViewOf(chars);
    if (set.empty())
        return -1;
    const auto hit = m_str.find_first_of(set);
    return hit == std::u16string::npos ? -1 : static_cast<int>(hit);
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_str.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const
{
    // The full length is more than can follow `first`; the other overload clamps it to the rest.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    // With `first` already in range the remainder cannot be negative: Mid(3, 10) of five units
    // gives the last two.
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_str.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_str.substr(m_str.size() - static_cast<std::size_t>(count)));
}

// With an empty set the first unit already ends the span, so the result is empty; SpanExcluding
// gives the whole text in that case.
CString CString::SpanIncluding(const WCHAR* chars) const
{
    const auto set = ViewOf(chars);
    const auto end = m_str.find_first_not_of(set);
    return Left(end == std::u16string::npos ? GetLength() : static_cast<int>(end));
}

CString CString::SpanExcluding(const WCHAR* chars) const
{
    const auto set = ViewOf(chars);
    if (set.empty())
        return *this;
    const auto end = m_str.find_first_of(set);
    return Left(end == std::u16string::npos ? GetLength() : static_cast<int>(end));
}

// Meant to be called repeatedly with the same `start`: "a,,b" split at "," gives "a" with start 2,
// "b" with start 5, then empty text with start -1. A run of delimiters counts as one, so no empty
// token comes out in between. Test `start`, not the text, for the end.
CString CString::Tokenize(const WCHAR* delimiters, int& start) const
{
    const auto set = ViewOf(delimiters);
    if (start < 0 || start > GetLength()) {
        start = -1;
        return CString();
    }
    // Without delimiters the rest of the text is a single token; start moves to the length, and
    // the next call sets it to -1.
    if (set.empty()) {
        const int from = start;
        start = GetLength() > from ? GetLength() : -1;
        return from < GetLength() ? Mid(from) : CString();
    }
    const auto begin = m_str.find_first_not_of(set, static_cast<std::size_t>(start));
    if (begin == std::u16string::npos) {
        start = -1;
        return CString();
    }
    auto end = m_str.find_first_of(set, begin);
    if (end == std::u16string::npos)
        end = m_str.size();
    // Steps over the delimiter. After a token at the end of the text this is length + 1, which the
    // range check above turns into -1 on the next call.
    start = static_cast<int>(end) + 1;
    return CString(m_str.substr(begin, end - begin));
}

CString& CString::MakeLower()
{
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), FoldLower);
    return *this;
}

CString& CString::MakeUpper()
{
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), FoldUpper);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::Trim()
{
    // Cutting the right end first leaves TrimLeft fewer units to move.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(WCHAR ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(const WCHAR* chars)
{
    return TrimRight(chars).TrimLeft(chars);
}

CString& CString::TrimLeft()
{
    const auto it = std::find_if_not(m_str.begin(), m_str.end(), IsSpace);
    m_str.erase(m_str.begin(), it);
    return *this;
}

CString& CString::TrimLeft(WCHAR ch)
{
    const auto it = std::find_if(m_str.begin(), m_str.end(), [ch](WCHAR c) { return c != ch; });
    m_str.erase(m_str.begin(), it);
    return *this;
}

CString& CString::TrimLeft(const WCHAR* chars)
{
    const auto it = std::find_if_not(m_str.begin(), m_str.end(), [chars](WCHAR c) { return Contains(chars, c); });
    m_str.erase(m_str.begin(), it);
    return *this;
}

CString& CString::TrimRight()
{
    const auto it = std::find_if_not(m_str.rbegin(), m_str.rend(), IsSpace);
    // base() points just behind the unit that was found, so only the tail goes. If every unit is a
    // space it equals begin() and the text becomes empty.
    m_str.erase(it.base(), m_str.end());
    return *this;
}

CString& CString::TrimRight(WCHAR ch)
{
    const auto it = std::find_if(m_str.rbegin(), m_str.rend(), [ch](WCHAR c) { return c != ch; });
    m_str.erase(it.base(), m_str.end());
    return *this;
}

CString& CString::TrimRight(const WCHAR* chars)
{
    const auto it = std::find_if_not(m_str.rbegin(), m_str.rend(), [chars](WCHAR c) { return Contains(chars, c); });
    m_str.erase(it.base(), m_str.end());
    return *this;
}

std::ostream& operator<<(std::ostream& out, const CString& s)
{
    return out << s.ToUtf8();
}
