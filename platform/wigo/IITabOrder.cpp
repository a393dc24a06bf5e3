#include "platform/wigo/IITabOrder.h"

#include "platform/pictra/KDibMonoAPI.h"

void CIITabOrder::DrawFocusRect(CKDib* dib, const CRect& clip) const
{
    const CItem* item = GetItem();
    if (!dib || !item)
        return;
    const CRect r = item->GetRectBaseScale();
    if (r.IsRectEmpty())
        return;
    // Every other pixel of the frame: those whose distance from the
    // top-left corner, across plus down, is even.
    CKDibMonoAPI::CAryPnD dots;
    const auto dot = [&](int x, int y) {
        if ((x - r.left + y - r.top) % 2 == 0)
            dots.Add(CKDibMonoAPI::CPnD(x, y, 128, 1));
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        if (r.Height() > 1)
            dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.Width() > 1)
            dot(r.right - 1, y);
    }
    CKDibMonoAPI::Draw(dib, CPoint(0, 0), RGB(0, 0, 0), dots, item->GetColorDepth(), clip);
}
