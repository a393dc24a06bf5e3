// The controls' scene: a stage from an inline skin (zutest::StageTest),
// with the left button held on an item, and the ink of an item read from
// the items window's bitmap.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/display/Inject.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/support/StageScene.h"

namespace controltest {

using Ink = std::set<std::pair<int, int>>;

// The item's window and the client point of `at` (item coordinates).
inline HWND WindowAt(const CItem& item, CPoint at, CPoint& client)
{
    CItemsWnd* wnd = item.GetItemsWnd();
    client = wnd->CalcScalePoint(item.GetRectBaseScale().TopLeft() + at, 0);
    return wnd->GetSafeHwnd();
}

// The left button goes down in the middle of the item and stays down.
inline void Press(const CItem& item)
{
    CPoint client;
    const HWND hwnd = WindowAt(item, item.GetRectMyScale().CenterPoint(), client);
    InjectMouse(hwnd, WM_LBUTTONDOWN, client.x, client.y);
    CThreadLoop::RunUntilIdle();
}

inline void Release(const CItem& item)
{
    CPoint client;
    const HWND hwnd = WindowAt(item, item.GetRectMyScale().CenterPoint(), client);
    InjectMouse(hwnd, WM_LBUTTONUP, client.x, client.y, MK_LBUTTON);
    CThreadLoop::RunUntilIdle();
}

// The pixels inside the item's frame (its rectangle less one pixel) that
// differ from `face`, in the item's coordinates, once pending areas are
// drawn.
inline Ink InkOf(const CItem& item, std::uint32_t face)
{
    CThreadLoop::RunUntilIdle();
    CItemsWnd* wnd = item.GetItemsWnd();
    wnd->DrawUpdate();
    const CRect r = item.GetRectBaseScale();
    Ink ink;
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
        for (int x = r.left + 1; x < r.right - 1; ++x)
            if (wnd->GetDib()->GetPixel(x, y) != face)
                ink.insert({x - r.left, y - r.top});
    return ink;
}

inline Ink Shifted(const Ink& ink, CPoint by)
{
    Ink out;
    for (const auto& [x, y] : ink)
        out.insert({x + by.x, y + by.y});
    return out;
}

// The default look's face, opaque.
constexpr std::uint32_t kFace = 0xFFECECECu;

}  // namespace controltest
