#include "platform/display/DrawnToolTip.h"

#include <algorithm>

#include "platform/display/DrawnParts.h"

namespace {

constexpr COLORREF kInfoBack = RGB(255, 255, 225);
constexpr COLORREF kInfoFrame = RGB(118, 118, 118);
constexpr COLORREF kBalloonBack = RGB(255, 255, 255);
constexpr COLORREF kBalloonFrame = RGB(100, 100, 100);
// Around the rounded corners, where the window shows what a balloon is not.
constexpr COLORREF kBalloonCorner = RGB(240, 240, 240);

// The margin between the frame and the text, each side.
CSize Margin(bool balloon)
{
    return balloon ? CSize(8, 6) : CSize(4, 2);
}

// The box's top-left corner: below the mouse, or above it when the work
// area has no room below; moved left to stay on it, never past its left
// or top edge.
CPoint Place(POINT mouse, CSize size, const RECT& work)
{
    int x = mouse.x;
    int y = mouse.y + CDrawnToolTip::kBelowMouse;
    if (y + size.cy > work.bottom)
        y = mouse.y - size.cy - 2;
    x = std::max<int>(work.left, std::min<int>(x, work.right - size.cx));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - size.cy));
    return CPoint(x, y);
}

// A frame with its corners cut by a two-pixel round.
void RoundFrame(CKDib& dib, const CRect& r, COLORREF back, COLORREF frame, COLORREF corner)
{
    drawn::Fill(dib, r, corner);
    drawn::Fill(dib, CRect(r.left + 2, r.top, r.right - 2, r.bottom), frame);
    drawn::Fill(dib, CRect(r.left, r.top + 2, r.right, r.bottom - 2), frame);
    drawn::Fill(dib, CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), frame);
    drawn::Fill(dib, CRect(r.left + 2, r.top + 1, r.right - 2, r.bottom - 1), back);
    drawn::Fill(dib, CRect(r.left + 1, r.top + 2, r.right - 1, r.bottom - 2), back);
}

}  // namespace

CDrawnToolTip::CDrawnToolTip(const CToolTipRequest& request, const RECT& workArea) : m_balloon(request.balloon)
{
    const std::u16string text = request.text.substr(0, kMaxTextLength);
    const CSize margin = Margin(m_balloon);
    const int workHeight = std::max<int>(1, workArea.bottom - workArea.top);
    CSize size(2 + 2 * margin.cx, 2 + 2 * margin.cy);
    m_text.SetAntiAlias(true);
    if (m_text.Create(CString(text), CSize(kMaxTextWidth, workHeight), drawn::UiFont(), DT_WORDBREAK | DT_NOPREFIX)) {
        const CRect extent = m_text.GetExtentRect();
        size.cx += std::min(extent.right, kMaxTextWidth);
        size.cy += extent.bottom;
    }
    size.cy = std::min<LONG>(size.cy, workHeight);
    m_textAt = CPoint(1 + margin.cx, 1 + margin.cy);
    m_rect = CRect(Place(request.point, size, workArea), size);
}

void CDrawnToolTip::Render(CKDib& out)
{
    const CRect box(CPoint(0, 0), m_rect.Size());
    if (!out.Create(box.Width(), box.Height()))
        return;
    if (m_balloon) {
        RoundFrame(out, box, kBalloonBack, kBalloonFrame, kBalloonCorner);
    } else {
        drawn::Fill(out, box, kInfoBack);
        drawn::Frame(out, box, kInfoFrame);
    }
    if (!m_text.IsCreated())
        return;
    m_text.SetColor(drawn::kText);
    CRect inside = box;
    inside.DeflateRect(1, 1);
    m_text.DrawToDib(&out, m_textAt, inside);
}
