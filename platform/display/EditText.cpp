/*
 * Edits one line of UTF-16 text with an anchor and a caret, whose ordered form is the selection.
 * Text coming in passes through Sanitise before it reaches m_text. A deletion first stretches the
 * selection over what is to go and then calls ReplaceSelection, so inserting and deleting share
 * one path. Complete fits after such a call: it needs the caret at the end with nothing selected.
 */
#include "platform/display/EditText.h"

#include <algorithm>

namespace {

bool IsHigh(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLow(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Words are separated by white space only, as in the classic edit control.
bool IsSpace(char16_t c)
{
    // A tab needs no test here, since Sanitise has already made it a space.
    return c == u' ' || c == 0x3000 || c == 0x00A0;
}

char16_t Fold(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Fold(text[i]) != Fold(prefix[i]))
            return false;
    return true;
}

}  // namespace

std::u16string CEditText::Sanitise(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u'\t')
            out.push_back(u' ');
        else if (c >= 0x20 && c != 0x7F)
            out.push_back(c);
    }
    return out;
}

std::u16string CEditText::SelectedText() const
{
    return m_text.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelEnd() - SelStart()));
}

void CEditText::SetText(std::u16string_view text)
{
    m_text = Sanitise(text);
    m_anchor = m_caret = 0;
}

int CEditText::Snap(int pos) const
{
    pos = std::clamp(pos, 0, Length());
    // Between the two halves of a pair the position moves left: in a text that is a single pair, 1
    // becomes 0.
    if (pos > 0 && pos < Length() && IsHigh(m_text[pos - 1]) && IsLow(m_text[pos]))
        --pos;
    return pos;
}

void CEditText::Select(int anchor, int caret)
{
    m_anchor = Snap(anchor);
    m_caret = Snap(caret);
}

bool CEditText::ReplaceSelection(std::u16string_view text, int limit, bool* cut)
{
    std::u16string insert = Sanitise(text);
    const int start = SelStart(), end = SelEnd();
    // The selected units count as free: with 10 units, 4 of them selected, and a limit of 12, 6
    // may go in. A text already over the limit gives 0, so resize below never gets a negative
    // size.
    const int room = std::max(0, limit - (Length() - (end - start)));
    const bool truncated = static_cast<int>(insert.size()) > room;
    if (truncated) {
        insert.resize(static_cast<std::size_t>(room));
        // The cut may have kept only the first half of a pair; that half goes too, leaving the
        // text one unit under the limit.
        if (!insert.empty() && IsHigh(insert.back()))
            insert.pop_back();
    }
    if (cut)
        *cut = truncated;
    // An empty insert still deletes a selection. *cut is set before this return, so a caller
    // learns of a full text even when nothing changed.
    if (insert.empty() && start == end)
        return false;
    m_text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insert);
    m_anchor = m_caret = start + static_cast<int>(insert.size());
    return true;
}

bool CEditText::DeleteBackward(bool word)
{
    // At position 0 the stop equals the caret, so the selection stays empty and ReplaceSelection
    // returns false.
    if (!HasSelection())
        m_anchor = PrevStop(m_caret, word);
    return ReplaceSelection(u"", Length());
}

bool CEditText::DeleteForward(bool word)
{
    if (!HasSelection())
        m_anchor = NextStop(m_caret, word);
    return ReplaceSelection(u"", Length());
}

int CEditText::PrevStop(int from, bool word) const
{
    int pos = Snap(from);
    if (!word)
        return Snap(pos - 1);
    // From 8 in "foo bar " this loop steps back to 7 and the next one to 4.
    while (pos > 0 && IsSpace(m_text[pos - 1]))
        --pos;
    while (pos > 0 && !IsSpace(m_text[pos - 1]))
        --pos;
    return pos;
}

int CEditText::NextStop(int from, bool word) const
{
    int pos = Snap(from);
    if (!word) {
        if (pos < Length() && IsHigh(m_text[pos]) && pos + 1 < Length() && IsLow(m_text[pos + 1]))
            return pos + 2;
        return std::min(pos + 1, Length());
    }
    while (pos < Length() && !IsSpace(m_text[pos]))
        ++pos;
    while (pos < Length() && IsSpace(m_text[pos]))
        ++pos;
    return pos;
}

void CEditText::WordAt(int pos, int* start, int* end) const
{
    pos = Snap(pos);
    // The character right of the position decides, or the one left of it
    // at the end of the text.
    const int probe = pos < Length() ? pos : pos - 1;
    if (probe < 0) {
        *start = *end = 0;
        return;
    }
    // In "foo bar", position 3 gives the space (3 to 4) and position 7, the end, gives the word (4
    // to 7).
    const bool space = IsSpace(m_text[probe]);
    int s = probe, e = probe;
    while (s > 0 && IsSpace(m_text[s - 1]) == space)
        --s;
    while (e < Length() && IsSpace(m_text[e]) == space)
        ++e;
    *start = s;
    *end = e;
}

bool CEditText::Complete(const std::vector<std::u16string>& candidates, int limit)
{
    if (HasSelection() || m_caret != Length() || m_text.empty())
        return false;
    for (const std::u16string& c : candidates) {
        const std::u16string clean = Sanitise(c);
        if (clean.size() > m_text.size() && static_cast<int>(clean.size()) <= limit &&
            StartsWithNoCase(clean, m_text)) {
            const int typed = Length();
            // Only the tail is taken, so typed letters keep their case: "HE" with "hello" becomes
            // "HEllo", anchor 2, caret 5.
            m_text += clean.substr(m_text.size());
            m_anchor = typed;
            m_caret = Length();
            return true;
        }
    }
    return false;
}
