// Item geometry, visibility, enabling, colour depth, z-order, focus,
// states and fonts.
#include <gtest/gtest.h>

#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// base (0,0,200,100) > panel (10,20,110,80) > leaf (5,5,15,15)
struct Tree {
    // Declared before the items because they hold its address. Destruction runs backwards: leaf,
    // panel, base, window, and the log last.
    Log log;
    CItemsWnd wnd;
    CLogItem base{&log, "base"};
    CLogItem panel{&log, "panel"};
    CLogItem leaf{&log, "leaf"};
    Tree()
    {
        base.SetRect(0, 0, 200, 100);
        panel.SetRect(10, 20, 110, 80);
        leaf.SetRect(5, 5, 15, 15);
        // Created from the top down, as each item needs its parent in place. The log is cleared
        // afterwards so that tests see only the notices they cause.
        base.Create(&wnd);
        panel.Create(&base);
        leaf.Create(&panel);
        log.clear();
    }
};

TEST(ItemGeometry, RectanglesInEachSpace)
{
    Tree t;
    EXPECT_EQ(t.leaf.GetRect(), CRect(5, 5, 15, 15));
    EXPECT_EQ(t.leaf.GetRectMyScale(), CRect(0, 0, 10, 10));
    // Each rectangle is relative to the parent, so the offsets add up: left 0 + 10 + 5 = 15, top 0
    // + 20 + 5 = 25.
    EXPECT_EQ(t.leaf.GetRectBaseScale(), CRect(15, 25, 25, 35));
    EXPECT_EQ(t.leaf.GetPositionBaseScale(), CPoint(15, 25));
    t.leaf.SetRect(95, 55, 130, 70);  // sticks out of the panel
    // In base scale the leaf covers (105,75,140,90). Cut to the panel's (10,20,110,80), that
    // leaves (105,75,110,80).
    EXPECT_EQ(t.leaf.GetVisibleRectBaseScale(), CRect(105, 75, 110, 80));
    // SetSize keeps the top left corner and SetPosition keeps the size, so the 3 by 4 survives the
    // move to (1,2).
    t.leaf.SetSize(CSize(3, 4));
    EXPECT_EQ(t.leaf.GetRect(), CRect(95, 55, 98, 59));
    t.leaf.SetPosition(CPoint(1, 2));
    EXPECT_EQ(t.leaf.GetRect(), CRect(1, 2, 4, 6));
}

TEST(ItemGeometry, MinimumAndMaximumSizesHoldTheSize)
{
    Tree t;
    t.leaf.SetMinimumSize(CSize(20, 0));
    EXPECT_EQ(t.leaf.GetRect(), CRect(5, 5, 25, 15)) << "grown at once";
    t.leaf.SetMaximumSize(CSize(30, 12));
    EXPECT_EQ(t.leaf.GetRect(), CRect(5, 5, 25, 15));
    // Limits hold the size and leave the position alone: 100 by 100 becomes 30 by 12 at the same
    // corner.
    t.leaf.SetRect(0, 0, 100, 100);
    EXPECT_EQ(t.leaf.GetRect(), CRect(0, 0, 30, 12));
    // Width is raised to the minimum of 20, but the minimum height is 0, so a height of 1 stays.
    t.leaf.SetRect(0, 0, 1, 1);
    EXPECT_EQ(t.leaf.GetRect(), CRect(0, 0, 20, 1));
    // A maximum of 0 sets no limit on that side, since the height stays 1. The width limit of 10
    // lies below the minimum of 20 and loses.
    t.leaf.SetMaximumSize(CSize(10, 0));
    EXPECT_EQ(t.leaf.GetSize(), CSize(20, 1)) << "the minimum wins over the maximum";

    t.log.clear();
    t.leaf.SetMinimumSize(CSize(20, 0));
    t.leaf.SetMaximumSize(CSize(10, 0));
    EXPECT_TRUE(t.log.empty()) << "an unchanged limit does nothing";
}

TEST(ItemGeometry, ParentRectNoticesReachFlaggedDescendants)
{
    Tree t;
    t.panel.SetRect(0, 0, 50, 50);
    EXPECT_EQ(t.log, (Log{"panel:ChangedRect"})) << "nobody asked for parent notices";
    t.log.clear();
    t.leaf.SetNotifyOnChangeParentRect(true);
    t.panel.SetNotifyOnChangeParentRect(true);
    // Only the position shifts by one pixel; the size stays 200 by 100, and that is enough for a
    // notice. The item that changed reports first, then its flagged descendants downwards. Their
    // own rectangles are relative and unchanged, so they report ChangedParentRect and not
    // ChangedRect.
    t.base.SetRect(1, 1, 201, 101);
    EXPECT_EQ(t.log, (Log{"base:ChangedRect", "panel:ChangedParentRect", "leaf:ChangedParentRect"}));
    t.log.clear();
    t.base.SetRect(1, 1, 201, 101);
    EXPECT_TRUE(t.log.empty()) << "the same rectangle changes nothing";
}

TEST(ItemVisibility, DrawnFollowsTheAncestorsAndIsReported)
{
    Tree t;
    EXPECT_TRUE(t.leaf.IsDrawn());
    // Hiding the panel leaves the leaf's own flag set; what changes is the answer that takes the
    // ancestors into account.
    t.panel.SetVisible(false);
    EXPECT_TRUE(t.leaf.IsVisible());
    EXPECT_FALSE(t.leaf.IsVisibleRegard());
    EXPECT_FALSE(t.leaf.IsDrawn());
    EXPECT_EQ(t.log, (Log{"panel:NotDrawn", "leaf:NotDrawn"}));
    t.log.clear();
    t.leaf.SetVisible(false);
    EXPECT_TRUE(t.log.empty()) << "already not drawn";
    // The leaf was hidden by its own flag in the meantime, so only the panel comes back and
    // reports.
    t.panel.SetVisible(true);
    EXPECT_EQ(t.log, (Log{"panel:Drawn"}));
    CItem loose;
    EXPECT_TRUE(loose.IsVisibleRegard());
    EXPECT_FALSE(loose.IsDrawn()) << "not created";
}

TEST(ItemEnabling, InheritedAndReported)
{
    Tree t;
    t.leaf.SetEnable(false);
    EXPECT_EQ(t.log, (Log{"leaf:Disabled"}));
    t.log.clear();
    t.panel.SetEnable(false);
    EXPECT_EQ(t.log, (Log{"panel:Disabled"})) << "the leaf was disabled already";
    t.log.clear();
    // Sets the leaf's own flag under a disabled panel. Its effective state does not change, so
    // nothing is reported until the panel is enabled, and then both report.
    t.leaf.SetEnable(true);
    EXPECT_TRUE(t.log.empty());
    EXPECT_TRUE(t.leaf.IsEnabled());
    EXPECT_FALSE(t.leaf.IsEnabledInherit());
    t.panel.SetEnable(true);
    EXPECT_EQ(t.log, (Log{"panel:Enabled", "leaf:Enabled"}));
    EXPECT_EQ(t.leaf.GetItemState(), CItem::STATE_NORMAL);
    t.base.SetEnable(false);
    EXPECT_EQ(t.leaf.GetItemState(), CItem::STATE_DISABLED);
    EXPECT_EQ(t.leaf.GetItemStateText(), u"Disabled");
}

TEST(ItemColorDepth, OwnTimesTheAncestors)
{
    Tree t;
    EXPECT_EQ(t.leaf.GetColorDepth(), 128);
    t.panel.SetColorDepth(64);
    t.leaf.SetColorDepth(64);
    EXPECT_EQ(t.leaf.GetColorDepthOwn(), 64);
    // Depths multiply as fractions of 128: 64 * 64 / 128 = 32, and 32 / 128 = 0.25 in the floating
    // form.
    EXPECT_EQ(t.leaf.GetColorDepth(), 32);
    EXPECT_DOUBLE_EQ(t.leaf.GetColorDepth_f(), 0.25);
    t.leaf.SetColorDepth(500);
    EXPECT_EQ(t.leaf.GetColorDepthOwn(), 128);
    // Goes to 0 first, so that the return to 128 after -1 is a visible change and not left over
    // from the clamped 500.
    t.leaf.SetColorDepth(0);
    t.leaf.SetColorDepth(-1);
    EXPECT_EQ(t.leaf.GetColorDepthOwn(), 128) << "-1 is back to the default";
    EXPECT_EQ(CItem::GetColorDepthMax(), 128);
}

// Lists the children by index, which runs from the bottom of the z-order to the top.
std::vector<CItem*> Children(const CItem& parent)
{
    std::vector<CItem*> out;
    for (int i = 0; i < parent.GetChildCount(); ++i)
        out.push_back(parent.GetChild(i));
    return out;
}

TEST(ItemZOrder, LevelThenOrderThenLatestOnTop)
{
    CItemsWnd wnd;
    CItem base, a, b, c, d;
    ASSERT_TRUE(base.Create(&wnd));
    for (CItem* i : {&a, &b, &c, &d})
        ASSERT_TRUE(i->Create(&base));
    EXPECT_EQ(Children(base), (std::vector<CItem*>{&a, &b, &c, &d})) << "later children on top";
    a.SetZOrderTop();
    EXPECT_EQ(Children(base), (std::vector<CItem*>{&b, &c, &d, &a}));
    d.SetZOrderTop();
    EXPECT_EQ(Children(base), (std::vector<CItem*>{&b, &c, &a, &d})) << "the latest raised wins a tie";
    // Level counts before order: b drops below the rest, and the popup c rises above a and d
    // although both were raised to the top.
    b.SetZOrderLevel(CItem::ZORDERLEVEL_BOTTOMMOST, true);
    c.SetPopup(true);
    EXPECT_TRUE(c.IsPopup());
    EXPECT_EQ(Children(base), (std::vector<CItem*>{&b, &a, &d, &c}));
    // The level of d stays as it was; the false puts it behind the items that tie with it, so it
    // falls below a.
    d.SetZOrderLevel(CItem::ZORDERLEVEL_NORMAL, false);
    EXPECT_EQ(Children(base), (std::vector<CItem*>{&b, &d, &a, &c})) << "behind its equals";
    // Lowest within its own level only: a goes under d but stays above b, whose level is lower.
    a.SetZOrderBottom();
    EXPECT_EQ(Children(base), (std::vector<CItem*>{&b, &a, &d, &c}));
    // A value beyond the range is held at ZORDER_TOP, which also lifts d over a again.
    d.SetZOrder(100000);
    EXPECT_EQ(d.GetZOrder(), CItem::ZORDER_TOP);

    CItemPtrArray hit;
    for (CItem* i : {&a, &b, &c, &d})
        i->SetRect(0, 0, 10, 10);
    // All four cover the point, so the hit list is the whole z-order from the top down, the
    // reverse of the index order.
    base.GetChildItemsFromPoint(CPoint(5, 5), hit);
    EXPECT_EQ(std::vector<CItem*>(hit.begin(), hit.end()), (std::vector<CItem*>{&c, &d, &a, &b})) << "top first";
}

TEST(ItemFocus, TheNearestItemWithTheRightTakesIt)
{
    Tree t;
    // Neither the leaf nor an ancestor has the focus right yet, so the request fails.
    EXPECT_FALSE(t.leaf.SetFocus());
    t.panel.SetFocusRight(true);
    // The leaf has no right itself, so the request climbs to the panel. The leaf then counts as
    // focused through its ancestor, while base, above the focus, does not.
    EXPECT_TRUE(t.leaf.SetFocus());
    EXPECT_EQ(t.wnd.GetFocusItem(), &t.panel);
    EXPECT_TRUE(t.leaf.IsFocusedInherit());
    EXPECT_FALSE(t.base.IsFocusedInherit());
    t.leaf.SetFocusRight(true);
    t.leaf.SetFocus();
    // The old holder is told of its loss before the new one is told of its gain.
    EXPECT_EQ(t.log, (Log{"panel:SetFocus", "panel:KillFocus", "leaf:SetFocus"}));
    t.leaf.Destroy();
    EXPECT_EQ(t.wnd.GetFocusItem(), nullptr) << "a destroyed item lets the focus go";
}

TEST(ItemState, HooksAnswerTheStateTextFirst)
{
    Tree t;
    EXPECT_EQ(CItem::GetItemStateDefaultText(), u"Normal");
    EXPECT_EQ(t.leaf.GetItemStateText(), CItem::GetItemStateDefaultText());
    const char16_t* texts[] = {u"Normal", u"HotOut", u"Hot", u"Pushed", u"Disabled"};
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(CItem::ItemState2Text(s), texts[s]);
    // A number outside the table falls back to the normal text.
    EXPECT_EQ(CItem::ItemState2Text(99), u"Normal");

    auto* silent = new CLogHook(&t.leaf);
    auto* first = new CLogHook(&t.leaf);
    auto* second = new CLogHook(&t.leaf);
    // Returning false declines and passes the question on. The first hook to return true settles
    // the text, so the answer from second is not used.
    silent->onStateText = [](CString&) { return false; };
    first->onStateText = [](CString& s) {
        s = u"MouseOut";
        return true;
    };
    second->onStateText = [](CString& s) {
        s = u"Other";
        return true;
    };
    EXPECT_EQ(t.leaf.GetItemStateText(), u"MouseOut");
}

TEST(ItemFont, InheritedUntilAnItemHasItsOwn)
{
    // Counts the font notices, to show which items a change reaches.
    struct CFontItem : CItem {
        int changes = 0;
        void OnChangedFont() override { ++changes; }
    };
    CItemsWnd wnd;
    CFontItem base, child, own;
    ASSERT_TRUE(base.Create(&wnd));
    ASSERT_TRUE(child.Create(&base));
    ASSERT_TRUE(own.Create(&base));
    CItemsFontInfo mine;
    mine.SetFontHeight(30);
    // Given its own font before base gets one. This call makes up the single change counted for
    // own; the later change of base passes it by.
    own.SetFontInfo(mine);

    CItemsFontInfo font;
    font.SetFontFaceName(u"DejaVu Sans");
    font.SetTextColor(RGB(1, 2, 3));
    base.SetFontInfo(font);
    EXPECT_EQ(child.GetFontInfo(), font);
    EXPECT_EQ(CString(child.GetLogfont()->lfFaceName), u"DejaVu Sans");
    EXPECT_EQ(child.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(own.GetFontInfo().GetLogFont().lfHeight, 30);
    EXPECT_EQ(base.changes, 1);
    EXPECT_EQ(child.changes, 1);
    EXPECT_EQ(own.changes, 1) << "only its own font's change";
    base.SetFontInfo(font);
    EXPECT_EQ(base.changes, 1) << "the same font changes nothing";

    // Setting one of the text properties gives the child a font info of its own, so base keeps its
    // format of 0.
    child.SetTextDrawBlank(CRect(1, 2, 3, 4));
    child.SetTextDrawFormat(0x25);
    EXPECT_TRUE(child.HasOwnFontInfo());
    EXPECT_EQ(child.GetTextDrawBlank(), CRect(1, 2, 3, 4));
    EXPECT_EQ(child.GetTextDrawFormat(), 0x25u);
    EXPECT_EQ(base.GetTextDrawFormat(), 0u);
}

TEST(ItemClassNames, RunFromTheLibrarysToTheProgramsOwn)
{
    // A list view built the way the item classes are: each class appends
    // its name after its base's and answers its own name first.
    struct CListBase : CItem {
        void GetClassNames(CStringArray* n) const override
        {
            // The base class goes first, so the list runs from CItem down to the most derived
            // class.
            CItem::GetClassNames(n);
            n->Add(u"CItemListViewBase");
        }
        bool ExistClassName(const CString& s) const override
        {
            // Compares its own name, then asks the base class, so a derived list answers to the
            // name of each class above it. The match is exact, and the lower case spelling tested
            // below fails.
            return s == u"CItemListViewBase" || CItem::ExistClassName(s);
        }
    };
    struct CList : CListBase {
        void GetClassNames(CStringArray* n) const override
        {
            CListBase::GetClassNames(n);
            n->Add(u"CItemListView");
        }
        bool ExistClassName(const CString& s) const override
        {
            return s == u"CItemListView" || CListBase::ExistClassName(s);
        }
    };
    struct CProgramList : CList {
        void GetClassNames(CStringArray* n) const override
        {
            CList::GetClassNames(n);
            n->Add(u"CZuItemListView");
        }
        bool ExistClassName(const CString& s) const override
        {
            return s == u"CZuItemListView" || CList::ExistClassName(s);
        }
    } list;
    CStringArray names;
    list.GetClassNames(&names);
    EXPECT_EQ(std::vector<CString>(names.begin(), names.end()),
              (std::vector<CString>{u"CItem", u"CItemListViewBase", u"CItemListView", u"CZuItemListView"}));
    EXPECT_TRUE(list.ExistClassName(u"CItem"));
    EXPECT_FALSE(list.ExistClassName(u"citemlistview"));
    CItem plain;
    EXPECT_EQ(plain.GetTypeidName(), u"class CItem");
    // The body form is the type name without the leading word "class".
    EXPECT_EQ(plain.GetTypeidNameBody(), u"CItem");
}

}  // namespace
