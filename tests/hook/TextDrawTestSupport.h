// The text draw hook's scene: an items window on the manual clock with one
// text item, and the pictures the graphics library alone draws, to compare
// the window's bitmap with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "hook/ZuHookTextDraw.h"
#include "platform/display/Inject.h"
#include "platform/pictra/KDibCharaText.h"
#include "platform/pictra/PictraTools.h"
#include "platform/winapi/Messages.h"
#include "platform/wigo/IIButton.h"
#include "platform/wigo/IITextBox.h"
#include "tests/platform/pictra/PictraTestSupport.h"
#include "tests/platform/wigo/WigoTestSupport.h"

namespace textdrawtest {

// A 200 x 100 window drawn black. `item` lies at (20, 10, 180, 40) with
// no look of its own, the DejaVu Sans font at 12 pixels, red opaque text,
// monochrome (so every pixel is the text's colour or the background), a
// single line at the top left, and text blanks of (4, 2, 3, 1): its draw
// rectangle is (24, 12, 177, 39) in the window.
struct CTextScene {
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;
    static constexpr COLORREF kRed = 0xFF0000FF;

    wigotest::CHostedItemsWnd hosted{kWidth, kHeight};
    CItem base;
    CItem item;
    CZuHookTextDraw* hook = nullptr;

    explicit CTextScene(UINT format = DT_SINGLELINE | DT_NOPREFIX)
    {
        base.SetDefaultDrawEnable(false);
        item.SetDefaultDrawEnable(false);
        EXPECT_TRUE(base.Create(&hosted.wnd));
        item.SetRect(20, 10, 180, 40);
        EXPECT_TRUE(item.Create(&base));
        CItemsFontInfo font;
        font.SetLogFont(pictra_test::Font());
        font.SetTextColor(kRed);
        font.SetTextDrawFormat(format);
        font.SetTextDrawBlank(CRect(4, 2, 3, 1));
        item.SetFontInfo(font);
        hook = CZuHookTextDraw::CreateModule(&item);
    }

    void SetText(const CString& text) { CIITextBox::GetModule(&item)->SetText(text); }
    void SetTextColor(COLORREF text, COLORREF shadow = 0)
    {
        CItemsFontInfo font = item.GetFontInfo();
        font.SetTextColor(text);
        font.SetTextShadowColor(shadow);
        item.SetFontInfo(font);
    }
    // The draw rectangle in the window.
    CRect DrawRect() const
    {
        const CRect blank = item.GetTextDrawBlank();
        CRect r = item.GetRect();
        r.DeflateRect(blank.left, blank.top, blank.right, blank.bottom);
        return r;
    }
    int TextWidth(const CString& text) const { return CPictraTools::GetOutputTextExtent(text, item.GetLogfont()).cx; }
    // The window after a full redraw.
    const CKDib& Draw()
    {
        CThreadLoop::RunUntilIdle();
        hosted.wnd.DrawAll();
        return *hosted.wnd.GetDib();
    }
};

// One draw of the painter: its box's top-left corner, colour and depth.
struct CPaint {
    CPoint at;
    COLORREF color;
    int depth;
};

// A black window with `text` painted by CKDibCharaText alone, laid out in
// a box of `box` in the scene's font and format, at each of `paints`,
// clipped to `clip`.
inline CKDib Painted(const CTextScene& scene, const CString& text, const CSize& box, const CRect& clip,
                     std::initializer_list<CPaint> paints)
{
    CKDib dib;
    dib.Create(CTextScene::kWidth, CTextScene::kHeight);
    CKDibCharaText image;
    EXPECT_TRUE(image.Create(text, box, scene.item.GetLogfont(), scene.item.GetTextDrawFormat()));
    for (const CPaint& p : paints) {
        image.SetColor(p.color);
        image.SetColorDepth(p.depth);
        image.DrawToDib(&dib, p.at, clip);
    }
    return dib;
}

// The same, laid out in the draw rectangle and clipped to it.
inline CKDib PaintedInDrawRect(const CTextScene& scene, const CString& text, std::initializer_list<CPaint> paints)
{
    const CRect draw = scene.DrawRect();
    return Painted(scene, text, draw.Size(), draw, paints);
}

// The pixels that differ between two bitmaps of the scene's size.
inline int Differences(const CKDib& a, const CKDib& b)
{
    int n = 0;
    for (int y = 0; y < CTextScene::kHeight; ++y)
        for (int x = 0; x < CTextScene::kWidth; ++x)
            n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

// The pixels that are not the black background.
inline int Inked(const CKDib& dib)
{
    int n = 0;
    for (int y = 0; y < CTextScene::kHeight; ++y)
        for (int x = 0; x < CTextScene::kWidth; ++x)
            n += dib.GetPixel(x, y) != 0;
    return n;
}

}  // namespace textdrawtest
