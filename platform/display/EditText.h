// The text of a single-line edit control and its selection: what the
// "Edit" window class (EditControl.h) edits, kept apart from the window so
// that its rules can be read and tested on their own.
//
// Positions are UTF-16 offsets between characters (0 to the length); a
// position never falls between the two halves of a surrogate pair. The
// selection runs from the anchor to the caret (either may be the larger).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CEditText {
public:
    // The text as the control keeps it: one line, so line breaks and other
    // control characters are dropped and a tab becomes a space.
    static std::u16string Sanitise(std::u16string_view text);

    const std::u16string& Text() const { return m_text; }
    int Length() const { return static_cast<int>(m_text.size()); }
    int Anchor() const { return m_anchor; }
    int Caret() const { return m_caret; }
    int SelStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    int SelEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool HasSelection() const { return m_anchor != m_caret; }
    std::u16string SelectedText() const;

    // Replaces the text (sanitised); the caret goes to 0 with nothing
    // selected.
    void SetText(std::u16string_view text);
    // Positions are clamped to the text and moved off surrogate middles.
    void Select(int anchor, int caret);
    // Moves the caret; with `extend` the anchor stays, else it follows.
    void MoveCaret(int to, bool extend) { Select(extend ? m_anchor : to, to); }

    // Puts `text` (sanitised) in place of the selection, cut so that the
    // whole stays within `limit` code units (never inside a surrogate
    // pair); the caret ends after what was put in. `*cut` tells whether the
    // limit cut it. False when nothing changed.
    bool ReplaceSelection(std::u16string_view text, int limit, bool* cut = nullptr);
    // Deletes the selection, or else the character or word (`word`) before
    // or after the caret. False when nothing changed.
    bool DeleteBackward(bool word);
    bool DeleteForward(bool word);

    // The neighbouring caret stops: one character, or with `word` the
    // start of the previous word / the start of the next one.
    int PrevStop(int from, bool word) const;
    int NextStop(int from, bool word) const;
    // The word (or the run of spaces) around a position.
    void WordAt(int pos, int* start, int* end) const;

    // Inline completion after typing: when the caret is at the end with
    // nothing selected, the first candidate that is longer than the text
    // and starts with it (ASCII letters compared without case) adds its
    // remaining characters, selected, so that typing on replaces them.
    // Candidates longer than `limit` are passed over. False when none fits.
    bool Complete(const std::vector<std::u16string>& candidates, int limit);

private:
    int Snap(int pos) const;

    std::u16string m_text;
    int m_anchor = 0;
    int m_caret = 0;
};
