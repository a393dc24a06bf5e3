// The text draw hook's drawing, read from the items window's bitmap: the
// text's colour, depth, translucency and shadow, the pushed offset, the
// multi-line centring, empty texts, the image following its sources, and
// fitting the item to its text.
#include <gtest/gtest.h>

#include "tests/hook/TextDrawTestSupport.h"

using namespace textdrawtest;
using Translucent = CZuHookTextDraw::enumTRANSLUCENT;

namespace {

// Looking the modules up with GetModule shows that they came with the scene's hook, since nothing
// here creates them. CreateModule on an item that already has the hook must give back that same
// hook, not a second one that would draw the text again.
TEST(TextDraw, MakesTheItemsButtonAndTextBoxAndFindsItselfAgain)
{
    CTextScene scene;
    EXPECT_NE(CIIButton::GetModule(&scene.item), nullptr);
    EXPECT_NE(CIITextBox::GetModule(&scene.item), nullptr);
    EXPECT_EQ(CZuHookTextDraw::CreateModule(&scene.item), scene.hook);
    EXPECT_EQ(CZuHookTextDraw::GetClassNameW(), u"CZuHookTextDraw");
}

TEST(TextDraw, ShowsTheTextInTheFontColourInsideTheBlanks)
{
    CTextScene scene;
    scene.SetText(u"Hello");
    const CKDib& shown = scene.Draw();
    const CKDib expected = PaintedInDrawRect(scene, u"Hello", {{scene.DrawRect().TopLeft(), CTextScene::kRed, 128}});
    // Two blank pictures would also compare equal, so the expected one must hold some text before
    // the comparison below proves anything.
    ASSERT_GT(Inked(expected), 20);
    EXPECT_EQ(Differences(shown, expected), 0);
    bool red = false;
    // GetPixel's value has red in its third byte (0xFFFF0000), while a COLORREF such as 0xFF0000FF
    // has it in the lowest. The search wants the exact value, so a pixel blended with the
    // background does not count; one exact pixel is enough.
    for (int y = 0; y < CTextScene::kHeight; ++y)
        for (int x = 0; x < CTextScene::kWidth; ++x)
            red = red || shown.GetPixel(x, y) == 0xFFFF0000u;
    EXPECT_TRUE(red) << "monochrome text in exactly the font's colour";
}

// Depth = item depth x the colour's top byte / 255, halved by the
// translucency; the shadow at +1,+1 takes its own top byte of that.
TEST(TextDraw, DepthFollowsOpacityTranslucencyAndShadow)
{
    // Products are cut to whole numbers: 128 x 128 / 255 is 64.25 and gives 64, and an item depth
    // of 64 gives 32. The half shadow starts from the text's 64, not the item's 128, so it gets 64
    // x 128 / 255, again 32.
    struct Case {
        const char* name;
        COLORREF text;
        COLORREF shadow;
        // NONE does not halve in either state, ALWAYS halves in both, and DISABLED halves only
        // while the item is disabled. ALWAYS on a disabled item still gives 64, not 32, because
        // the two reasons do not add up.
        Translucent translucent;
        bool enabled;
        int itemDepth;
        int textDepth;    // 0: no text drawn
        int shadowDepth;  // 0: no shadow drawn
    } cases[] = {
        {"opaque", 0xFF0000FF, 0, CZuHookTextDraw::TRANSLUCENT_DISABLED, true, 128, 128, 0},
        {"alpha 128 gives half depth", 0x800000FF, 0, CZuHookTextDraw::TRANSLUCENT_DISABLED, true, 128, 64, 0},
        {"top byte 0 draws nothing", 0x000000FF, 0, CZuHookTextDraw::TRANSLUCENT_DISABLED, true, 128, 0, 0},
        {"the item's own depth counts", 0x800000FF, 0, CZuHookTextDraw::TRANSLUCENT_DISABLED, true, 64, 32, 0},
        {"an opaque shadow", 0xFF0000FF, 0xFF00FF00, CZuHookTextDraw::TRANSLUCENT_DISABLED, true, 128, 128, 128},
        {"a half shadow of half text", 0x800000FF, 0x8000FF00, CZuHookTextDraw::TRANSLUCENT_DISABLED, true, 128, 64,
         32},
        {"a shadow with top byte 0", 0xFF0000FF, 0x0000FF00, CZuHookTextDraw::TRANSLUCENT_DISABLED, true, 128, 128, 0},
        {"none, disabled", 0xFF0000FF, 0, CZuHookTextDraw::TRANSLUCENT_NONE, false, 128, 128, 0},
        {"none, enabled", 0xFF0000FF, 0, CZuHookTextDraw::TRANSLUCENT_NONE, true, 128, 128, 0},
        {"always, enabled", 0xFF0000FF, 0, CZuHookTextDraw::TRANSLUCENT_ALWAYS, true, 128, 64, 0},
        {"always, disabled: halved once", 0xFF0000FF, 0, CZuHookTextDraw::TRANSLUCENT_ALWAYS, false, 128, 64, 0},
        {"when disabled, disabled", 0xFF0000FF, 0, CZuHookTextDraw::TRANSLUCENT_DISABLED, false, 128, 64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps the colours, translucency and enabled state of one row
        // out of the next.
        CTextScene scene;
        scene.SetText(u"Depth");
        scene.SetTextColor(c.text, c.shadow);
        scene.hook->SetTranslucent(c.translucent);
        scene.item.SetEnable(c.enabled);
        scene.item.SetColorDepth(c.itemDepth);
        const CPoint at = scene.DrawRect().TopLeft();
        CKDib expected;
        // The shadow is listed before the text, which has to lie on top where the two overlap.
        // With no depth for either, the list is empty and the expected picture has no text at all.
        if (c.shadowDepth && c.textDepth)
            expected = PaintedInDrawRect(scene, u"Depth",
                                         {{at + CPoint(1, 1), c.shadow, c.shadowDepth}, {at, c.text, c.textDepth}});
        else if (c.textDepth)
            expected = PaintedInDrawRect(scene, u"Depth", {{at, c.text, c.textDepth}});
        else
            expected = PaintedInDrawRect(scene, u"Depth", {});
        EXPECT_EQ(Differences(scene.Draw(), expected), 0);
    }
}

TEST(TextDraw, TheSwitchesRedrawOnlyWhenTheyChange)
{
    CTextScene scene;
    scene.SetText(u"Switch");
    // Drawing uses up the update that SetText asked for. Without it HasUpdate would already be
    // true and the check below could not tell what the switches did.
    scene.Draw();
    EXPECT_TRUE(scene.hook->IsDisableTranslucent()) << "translucent while disabled, by default";
    // These three calls pass the values the hook already has: translucent while disabled, visible,
    // and no multi-line centring. Setting an unchanged value must not ask for a redraw.
    scene.hook->SetDisableTranslucent(true);
    scene.hook->SetVisible(true);
    scene.hook->SetMultiLineVAlign(false);
    EXPECT_FALSE(scene.hosted.wnd.HasUpdate());
    // The yes-or-no switch and the translucency enum share one setting, so switching it off reads
    // back as TRANSLUCENT_NONE. This is a real change and has to leave an update waiting.
    scene.hook->SetDisableTranslucent(false);
    EXPECT_EQ(scene.hook->GetTranslucent(), CZuHookTextDraw::TRANSLUCENT_NONE);
    EXPECT_TRUE(scene.hosted.wnd.HasUpdate());
    scene.hook->SetVisible(false);
    EXPECT_EQ(Inked(scene.Draw()), 0) << "an invisible hook draws nothing";
    // SetAdjustable returns the value it replaces: false here, the default, and then true from
    // this very call.
    EXPECT_FALSE(scene.hook->SetAdjustable(true));
    EXPECT_TRUE(scene.hook->SetAdjustable(false)) << "the previous value";
}

TEST(TextDraw, ThePushedOffsetAppliesWhileTheItemIsPressed)
{
    CTextScene scene;
    scene.SetText(u"Push");
    scene.hook->SetPushedOffset(CPoint(2, 1));
    const CPoint at = scene.DrawRect().TopLeft();
    const CKDib rest = PaintedInDrawRect(scene, u"Push", {{at, CTextScene::kRed, 128}});
    const CKDib pushed = PaintedInDrawRect(scene, u"Push", {{at + CPoint(2, 1), CTextScene::kRed, 128}});
    // If the offset made no visible difference, each comparison below would pass whatever the hook
    // did.
    ASSERT_NE(Differences(rest, pushed), 0);

    // The mouse messages build on each other: over the item, pressed, dragged off, dragged back,
    // released. Only the steps with the button down and the mouse over the item may show the
    // offset.
    InjectMouse(scene.hosted.wnd, WM_MOUSEMOVE, 60, 20);
    EXPECT_EQ(Differences(scene.Draw(), rest), 0) << "hot is not pushed";
    InjectMouse(scene.hosted.wnd, WM_LBUTTONDOWN, 60, 20);
    ASSERT_EQ(scene.item.GetItemState(), CItem::STATE_PUSHED);
    EXPECT_EQ(Differences(scene.Draw(), pushed), 0);
    // MK_LBUTTON says that the button is still held during the move. Leaving the item takes the
    // offset away without ending the press, so moving back brings it on again with no new click.
    InjectMouse(scene.hosted.wnd, WM_MOUSEMOVE, 190, 90, MK_LBUTTON);
    EXPECT_EQ(Differences(scene.Draw(), rest), 0) << "pressed, the mouse off the item";
    InjectMouse(scene.hosted.wnd, WM_MOUSEMOVE, 60, 20, MK_LBUTTON);
    EXPECT_EQ(Differences(scene.Draw(), pushed), 0);
    InjectMouse(scene.hosted.wnd, WM_LBUTTONUP, 60, 20);
    EXPECT_EQ(Differences(scene.Draw(), rest), 0);
}

// A draw rectangle of (24, 12, 177, 89): 77 high.
TEST(TextDraw, CentresMultiLineTextWhenAskedTo)
{
    const CString text = u"ab\ncd";
    // The hook centres only when three things meet: the switch is on, the format has DT_VCENTER,
    // and it lacks DT_SINGLELINE. Each of the last three rows takes away one of them.
    struct Case {
        const char* name;
        UINT format;
        bool vAlign;
        bool centred;
    } cases[] = {
        {"multi-line, centring on", DT_VCENTER | DT_NOPREFIX, true, true},
        {"multi-line, centring off", DT_VCENTER | DT_NOPREFIX, false, false},
        {"multi-line without DT_VCENTER", DT_NOPREFIX, true, false},
        {"a single line is the layout's to centre", DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTextScene scene(c.format);
        scene.item.SetRect(20, 10, 180, 90);
        scene.SetText(text);
        scene.hook->SetMultiLineVAlign(c.vAlign);
        const CRect draw = scene.DrawRect();
        // The height is measured through the hook, so the test does not depend on the metrics of
        // one font.
        const int lineHeight = scene.hook->GetTextPixelSize(u"ab").cy;
        const int lines = (c.format & DT_SINGLELINE) ? 1 : 2;
        // With a line height of 15, for example, the middle is (12 + 89) / 2 = 50 and half the
        // text is 2 x 15 / 2 = 15, so the top is 35. The order of the whole-number divisions
        // matters, as a different rounding moves the text by a pixel.
        const int top = c.centred ? (draw.top + draw.bottom) / 2 - lines * lineHeight / 2 : draw.top;
        EXPECT_EQ(Differences(scene.Draw(),
                              PaintedInDrawRect(scene, text, {{CPoint(draw.left, top), CTextScene::kRed, 128}})),
                  0);
        const CRect extent = scene.hook->GetExtentRect();
        // The item starts at 20 and the drawing rectangle at 24, so the extent starts at 24 - 20 =
        // 4.
        EXPECT_EQ(extent.left, 4) << "item coordinates";
        // For a single line the layout picks the height at which the text lands, so `top` does not
        // say where the extent begins.
        if (c.format & DT_SINGLELINE)
            continue;
        EXPECT_EQ(extent.top, top - scene.item.GetRect().top) << "where it is drawn";
        EXPECT_EQ(extent.Height(), 2 * lineHeight);
    }
}

TEST(TextDraw, TheImageFollowsTextFontAndSizeAndAnEmptyTextDrawsNothing)
{
    CTextScene scene(DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
    EXPECT_EQ(Inked(scene.Draw()), 0);
    EXPECT_TRUE(scene.hook->GetExtentRect().IsRectEmpty()) << "no text, no image";

    scene.SetText(u"one");
    // This point serves the whole test. The resize further down keeps the item's top left corner,
    // so the drawing rectangle still begins here.
    const CPoint at = scene.DrawRect().TopLeft();
    EXPECT_EQ(Differences(scene.Draw(), PaintedInDrawRect(scene, u"one", {{at, CTextScene::kRed, 128}})), 0);
    // "one" has just been drawn, so an image kept from that drawing would show up here as the
    // wrong text.
    scene.SetText(u"two");
    EXPECT_EQ(Differences(scene.Draw(), PaintedInDrawRect(scene, u"two", {{at, CTextScene::kRed, 128}})), 0);

    // The font info is a copy, so the change counts only once it is set back on the item. The text
    // is not set again: the hook has to notice the new font by itself.
    CItemsFontInfo font = scene.item.GetFontInfo();
    font.SetLogFont(pictra_test::Font(u"DejaVu Sans", -16, FW_BOLD));
    scene.item.SetFontInfo(font);
    EXPECT_EQ(Differences(scene.Draw(), PaintedInDrawRect(scene, u"two", {{at, CTextScene::kRed, 128}})), 0);

    scene.item.SetRect(20, 10, 120, 40);  // right-aligned: the text moves with the right side
    EXPECT_EQ(Differences(scene.Draw(), PaintedInDrawRect(scene, u"two", {{at, CTextScene::kRed, 128}})), 0);

    // Going back to an empty text must also drop the image of "two", so the extent is empty again.
    scene.SetText(u"");
    EXPECT_EQ(Inked(scene.Draw()), 0);
    EXPECT_TRUE(scene.hook->GetExtentRect().IsRectEmpty());
}

// The fitted size: text + blanks (4, 2, 3, 1) + adjust margins (1, 0, 1, 0
// unless set).
TEST(TextDraw, AnAdjustableHookGrowsTheItemToItsTextBeforeDrawing)
{
    CTextScene scene;
    // An item of 20 by 10 is too small on purpose; the check that the text is wider than 20 makes
    // sure that it has to grow.
    scene.item.SetRect(20, 10, 40, 20);
    scene.SetText(u"Fit me in");
    const CSize text = scene.hook->GetTextPixelSize();
    ASSERT_GT(text.cx, 20);
    EXPECT_FALSE(scene.hook->IsTextPixelSizeEnough());
    scene.hook->SetAdjustable(true);
    // The drawing itself brings the item to its size, so the new rectangle can be read only after
    // this call.
    scene.hosted.wnd.DrawAll();
    // A text of 60 by 15, for example, needs 60 + 4 + 3 + 2 = 69 by 15 + 2 + 1 = 18.
    const CSize fitted(text.cx + 4 + 3 + 2, text.cy + 2 + 1);
    EXPECT_EQ(scene.item.GetMinimumSize(), fitted);
    EXPECT_EQ(scene.item.GetRect(), CRect(CPoint(20, 10), fitted)) << "the item grew";
    EXPECT_TRUE(scene.hook->IsTextPixelSizeEnough());
    EXPECT_EQ(
        Differences(scene.Draw(), PaintedInDrawRect(scene, u"Fit me in", {{CPoint(24, 12), CTextScene::kRed, 128}})),
        0);

    // A longer text raises the minimum again at once; a fitting one asks nothing.
    scene.SetText(u"Fit me in, and more");
    EXPECT_EQ(scene.item.GetMinimumSize().cx, scene.hook->GetTextPixelSize().cx + 9);
    CSize size;
    // True means that the text already fits; the size then stays (0, 0), so a caller must not take
    // it as the item's size.
    EXPECT_TRUE(scene.hook->AdjustItemRect(&size, false));
    EXPECT_EQ(size, CSize());

    scene.hook->SetAdjustRectOffset(CRect(0, 1, 0, 1));
    EXPECT_FALSE(scene.hook->AdjustItemRect(&size, true)) << "fixing the maximum always fits";
    // The new margins are 0 at the sides and 1 above and below, so the width adds 4 + 3 = 7 and
    // the height 2 + 1 + 2 = 5. As the maximum is set too, the item also shrinks, from a surplus
    // of 9 in width to 7.
    const CSize tight(scene.hook->GetTextPixelSize().cx + 7, scene.hook->GetTextPixelSize().cy + 5);
    EXPECT_EQ(size, tight);
    EXPECT_EQ(scene.item.GetMaximumSize(), tight);
    EXPECT_EQ(scene.item.GetRect().Size(), tight);
}

}  // namespace
