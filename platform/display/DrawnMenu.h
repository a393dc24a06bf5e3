// A popup menu that a display draws itself (X11): its levels (the menu
// and the sub-menus open from it), their layout and pictures, and how the
// pointer and the keyboard move through it. It knows nothing of windows:
// a backend shows each level where it says, feeds it input in screen
// coordinates and redraws the levels it reports changed.
//
// Mouse: moving over an entry highlights it and opens its sub-menu; a
// release on an enabled entry chooses it (once the pointer moved over the
// menu or pressed in it, so the release of the click that opened the menu
// chooses nothing); a press outside every level closes the menu.
// Keyboard: Up and Down move (over separators, wrapping), Home and End,
// Right or Enter open a sub-menu, Left or Escape close one, Escape on the
// menu itself closes it, Enter or Space choose, and a mnemonic letter
// ("&x") chooses its entry (or moves among several with the same letter).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx/Geometry.h"
#include "platform/pictra/KDib.h"
#include "platform/winapi/Menu.h"

class CDrawnMenu {
public:
    struct Level {
        std::uint64_t id = 0;  // new for every level opened
        std::vector<CMenuEntry> entries;
        std::vector<CRect> rows;  // level coordinates, one per entry
        CRect rect;               // screen
        int highlight = -1;
        std::uint64_t version = 0;  // changes whenever the level's picture does
    };

    // The menu at a screen point, kept on a screen of `screen` size.
    CDrawnMenu(const std::vector<CMenuEntry>& entries, POINT at, SIZE screen);

    const std::vector<Level>& GetLevels() const { return m_levels; }
    void Render(const Level& level, CKDib& out) const;

    void OnMouseMove(POINT screen);
    void OnButtonDown(POINT screen);
    void OnButtonUp(POINT screen);
    void OnKey(UINT vk);
    void OnChar(char16_t ch);
    // The menu closes without a choice.
    void Cancel() { m_done = true; }

    bool IsDone() const { return m_done; }
    UINT_PTR GetChosen() const { return m_chosen; }

private:
    static bool Selectable(const CMenuEntry& e) { return !(e.flags & MF_SEPARATOR); }
    static bool Enabled(const CMenuEntry& e) { return !(e.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }
    void Open(const std::vector<CMenuEntry>& entries, POINT at, const CRect* beside);
    void CloseAbove(std::size_t keep);
    void SetHighlight(std::size_t level, int row);
    // The deepest level at a screen point and its row there (-1 none).
    int LevelAt(POINT p, int* row) const;
    void Activate(std::size_t level, int row, bool keyboard);
    void Step(int direction);

    SIZE m_screen;
    std::vector<Level> m_levels;
    std::uint64_t m_nextId = 1;
    bool m_armed = false;
    bool m_done = false;
    UINT_PTR m_chosen = 0;
};
