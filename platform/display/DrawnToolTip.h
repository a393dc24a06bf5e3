// A tooltip that a display draws itself (X11): the text in a box just
// below the mouse, kept within the work area (above the mouse when there
// is no room below). The text wraps at kMaxTextWidth; a text longer than
// kMaxTextLength is cut, and a box never grows taller than the work area.
// A plain tooltip is a pale yellow box with a dark frame; a balloon is a
// white box with rounded corners and wider margins (the window stays a
// rectangle, so the balloon has no stem). Like CDrawnMenu it knows
// nothing of windows.
#pragma once

#include <string>

#include "platform/afx/Geometry.h"
#include "platform/pictra/KDib.h"
#include "platform/pictra/KDibCharaText.h"
#include "platform/winapi/Backend.h"

class CDrawnToolTip {
public:
    // A tooltip is a hint of a few lines: wider lines wrap, and longer texts
    // are cut, so that laying one out stays cheap whatever a host gives.
    static constexpr int kMaxTextWidth = 400;
    static constexpr std::size_t kMaxTextLength = 1000;
    // How far below the mouse's hot spot the box starts: clear of the
    // pointer's picture, so that the box never lies under the pointer.
    static constexpr int kBelowMouse = 20;

    CDrawnToolTip(const CToolTipRequest& request, const RECT& workArea);
    CDrawnToolTip(const CDrawnToolTip&) = delete;
    CDrawnToolTip& operator=(const CDrawnToolTip&) = delete;

    // The box on the screen.
    const CRect& GetRect() const { return m_rect; }
    bool IsBalloon() const { return m_balloon; }
    void Render(CKDib& out);

private:
    bool m_balloon;
    CKDibCharaText m_text;
    CPoint m_textAt;  // where the text's box lies in the tooltip
    CRect m_rect;
};
