// The colour-depth, font and tooltip changers: what their records apply,
// per mode and state, and what a tooltip request is answered with.
#include <gtest/gtest.h>

#include "hook/ZuHookChangerColorDepth.h"
#include "hook/ZuHookChangerFont.h"
#include "hook/ZuHookChangerToolTip.h"
#include "item/ZuAttachModeManager.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/platform/wigo/WigoTestSupport.h"  // prints rectangles
#include "tests/hook/ChangerScene.h"

namespace {

// base (0,0,200,100) > item (10,10,60,40), on the manual clock.
struct Looks : zutest::ChangerScene {
    void SetUp() override
    {
        // The item is centred in nothing and fills only part of base, so the two rectangles differ
        // and a font or mode taken from the item cannot be mistaken for one set on base.
        item.SetRect(10, 10, 60, 40);
        item.Create(&base);
    }
    void SetMode(const CString& mode) { SetModeOf(item, mode); }
    CItem item;
};

// Only the colour depth is written; whatever else the setting holds stays as its constructor left
// it.
CZuHookChangerColorDepth::CSetting Depth(int depth)
{
    CZuHookChangerColorDepth::CSetting setting;
    setting.m_nColorDepth = depth;
    return setting;
}

TEST_F(Looks, ColorDepthFollowsModeAndState)
{
    CZuHookChangerColorDepth* changer = CZuHookChangerColorDepth::CreateModule(&item);
    changer->SetSetting(u"", u"Normal", Depth(64));
    EXPECT_EQ(item.GetColorDepthOwn(), 64) << "the effective record applies at once";
    changer->SetSetting(u"", u"Disabled", Depth(32));
    // The item is still enabled and in the default mode, so the records for Disabled and for mode
    // A are stored without touching it: the depth stays 64.
    changer->SetSetting(u"A", u"Normal", Depth(100));
    EXPECT_EQ(item.GetColorDepthOwn(), 64);

    item.SetEnable(false);
    EXPECT_EQ(item.GetColorDepthOwn(), 32);
    item.SetEnable(true);
    EXPECT_EQ(item.GetColorDepthOwn(), 64);
    // The mode change alone makes the changer look again: (A, Normal) now fits better than
    // (default mode, Normal), and the depth goes from 64 to 100.
    SetMode(u"A");
    EXPECT_EQ(item.GetColorDepthOwn(), 100);
    // Mode A has no Disabled record. The search stays within the mode and takes its Normal record,
    // 100, before it turns to the default mode, where Disabled would give 32.
    item.SetEnable(false);
    EXPECT_EQ(item.GetColorDepthOwn(), 100) << "(A, Normal) comes before (default mode, Disabled)";

    CZuHookChangerColorDepth::CSetting out;
    // CreateInfo makes a record without giving it values, so the getter finds (B, Hot) but not (B,
    // Normal). Reading is by the exact pair, unlike the search that picks what the item shows.
    changer->CreateInfo(u"B", u"Hot");
    ASSERT_TRUE(changer->GetSetting(u"B", u"Hot", out));
    EXPECT_EQ(out.m_nColorDepth, CItem::COLORDEPTH_MAX) << "a record no setter wrote is at full depth";
    EXPECT_FALSE(changer->GetSetting(u"B", u"Normal", out));
}

TEST_F(Looks, FontFieldSettersStartFromTheRecordOrTheCurrentFont)
{
    CItemsFontInfo font;
    font.SetFontFaceName(u"DejaVu Sans");
    font.SetFontHeight(12);
    font.SetTextColor(0xFF000000);
    base.SetFontInfo(font);  // the item uses its parent's font

    const COLORREF red = 0xFF0000FF;
    // No changer exists yet and no record for Disabled, so the setter makes both. The record
    // begins as a copy of the font the item uses now, face name and height 12 included, and then
    // only the colour is replaced.
    CZuHookChangerFont::SetTextColor(&item, u"", u"Disabled", red);
    CZuHookChangerFont* changer = CZuHookChangerFont::GetModule(&item);
    ASSERT_NE(changer, nullptr) << "made by the static setter";
    CItemsFontInfo stored;
    ASSERT_TRUE(changer->GetFontInfo(u"", u"Disabled", stored));
    EXPECT_EQ(stored.GetFontFaceName(), u"DejaVu Sans");
    EXPECT_EQ(stored.GetLogFont().lfHeight, 12);
    EXPECT_EQ(stored.GetTextColor(), red);
    EXPECT_EQ(item.GetTextColor(), 0xFF000000u) << "not the item's state: stored only";

    // If these two setters began from the item's current font again, the record would fall back to
    // black, 0xFF000000, and lose the red stored before.
    CZuHookChangerFont::SetTextDrawFormat(&item, u"", u"Disabled", DT_CENTER);
    CZuHookChangerFont::SetTextDrawBlank(&item, u"", u"Disabled", CRect(1, 2, 3, 4));
    ASSERT_TRUE(changer->GetFontInfo(u"", u"Disabled", stored));
    EXPECT_EQ(stored.GetTextColor(), red) << "later fields start from the record";
    EXPECT_EQ(stored.GetTextDrawFormat(), static_cast<UINT>(DT_CENTER));
    EXPECT_EQ(stored.GetTextDrawBlank1(), CRect(1, 2, 3, 4));

    const COLORREF blue = 0xFFFF0000;
    // Normal has no record of its own yet, so this one starts from the font inherited from base
    // and not from the Disabled record. That is why the face name survives.
    CZuHookChangerFont::SetTextColor(&item, u"", u"Normal", blue);
    EXPECT_EQ(item.GetTextColor(), blue) << "the effective record applies at once";
    EXPECT_EQ(item.GetFontInfo().GetFontFaceName(), u"DejaVu Sans");
    // The Disabled record has not been written since it was read into stored, so the whole font
    // can be compared and not just single fields.
    item.SetEnable(false);
    EXPECT_TRUE(item.GetFontInfo() == stored) << "a state change applies the state's record";
}

TEST_F(Looks, TheDefaultModesToolTipAnswersInEveryModeWithoutItsOwn)
{
    CZuHookChangerToolTip* changer = CZuHookChangerToolTip::CreateModule(&item);
    changer->SetToolTip(u"", u"everywhere", false);
    changer->SetToolTip(u"A", u"in A", true);
    CString text;
    bool balloon = false;
    ASSERT_TRUE(changer->GetToolTip(u"A", text, balloon));
    EXPECT_EQ(text, u"in A");
    EXPECT_TRUE(balloon);
    // Mode B has no record, so the getter fails, although a request in mode B is answered with the
    // default mode's text in the loop below.
    EXPECT_FALSE(changer->GetToolTip(u"B", text, balloon)) << "getters never fall back";

    struct Case {
        const char16_t* mode;
        bool disabled;
        const char16_t* text;
        bool balloon;
    };
    const Case cases[] = {
        {u"", false, u"everywhere", false},
        {u"B", false, u"everywhere", false},
        {u"A", false, u"in A", true},
        {u"A", true, u"in A", true},  // any state finds the mode's record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.mode).ToUtf8());
        CZuAttachModeManager::CreateModule(&item)->SetMode(c.mode, -1);
        item.SetEnable(!c.disabled);
        // A fresh request for each case keeps an earlier answer from passing for a new one. Only
        // the area is filled in beforehand, to show that it comes back unchanged.
        CItemInterface::CToolTipInfo info;
        info.m_rcArea = CRect(1, 2, 3, 4);
        item.OnToolTipProc(CPoint(5, 5), info);  // reaches the hook modules
        EXPECT_TRUE(info.m_bShow);
        EXPECT_EQ(info.m_sText, c.text);
        EXPECT_EQ(info.m_bBalloon, c.balloon);
        EXPECT_EQ(info.m_rcArea, CRect(1, 2, 3, 4)) << "the area stays as the library gave it";
    }
}

TEST_F(Looks, AToolTipChangerWithoutAFittingRecordLeavesTheRequestAsItCame)
{
    CZuHookChangerToolTip* changer = CZuHookChangerToolTip::CreateModule(&item);
    // The item stays in the default mode while the only record belongs to mode A. The fallback
    // leads from a mode to the default mode and not the other way, so nothing fits.
    changer->SetToolTip(u"A", u"in A", true);
    CItemInterface::CToolTipInfo info;
    // The fields get recognisable values, so that a changer which cleared or reset the request
    // would be noticed as well as one which filled it.
    info.m_bBalloon = true;
    info.m_sText = u"as it came";
    info.m_rcArea = CRect(1, 2, 3, 4);
    const CItemInterface::CToolTipInfo before = info;
    // The changer is called directly and not through the item, so the comparison covers its work
    // alone.
    changer->OnToolTipProc(CPoint(5, 5), info);
    EXPECT_TRUE(info == before);
}

}  // namespace
