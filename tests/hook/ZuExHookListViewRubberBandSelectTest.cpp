// The rubber band: on a list view's scroll-view map it selects exactly the
// rows it touches, once per move for the observers, keeps the selection
// at the release and clears it when the capture is lost; on any other item
// it is only drawn. The band's look comes from the hook's own copy of the
// skin's "RubberBand" node, which outlives the tree it was read from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "hook/ZuExHookListViewRubberBandSelect.h"
#include "item/ZuItemPlain.h"
#include "platform/wigo/ItemListView.h"
#include "platform/wigo/ItemRef.h"
#include "platform/wigo/ItemScrollView.h"
#include "tests/hook/ChangerScene.h"
#include "tests/support/TestTmp.h"
#include "xml/XMLNodeDataMaster.h"

namespace {

using zutest::ChangerScene;

// Counts the list's selection notices.
class CSelectCounter : public CModuleStatics<CSelectCounter, CItemHookModule> {
public:
    explicit CSelectCounter(CItem* item) : CModuleStatics(item) {}
    // Counts calls and not rows, so a change of many rows reported together adds one.
    void OnGroupManagerSelectChanged(CUIntArray&, bool) override { ++count; }
    int count = 0;
};

// A report list on a scroll view, its rows 20 pixels high.
class CScrolledList : public CItemListView {
protected:
    // The fixture casts the scroll view to this type to reach the map that carries the hook.
    CItem* NewScrollView() override { return new CItemScrollView; }
};

// The hook with its handlers at hand.
class CBandProbe : public CZuExHookListViewRubberBandSelect {
public:
    using CZuExHookListViewRubberBandSelect::CZuExHookListViewRubberBandSelect;
    using CZuExHookListViewRubberBandSelect::GetItemListView;
};

// Loads a skin's top element into the hook, as "ItemHook" loads its node.
class CSkinRoot : public CXMLLoad {
public:
    // The hook is only borrowed, so it must outlive this loader.
    explicit CSkinRoot(CXMLLoad* hook) : m_hook(hook) { AddFormat(s_XMLNodeFormatTable, typeid(CSkinRoot)); }
    // Passes the Skin node on as if it were the hook's own, so that the hook finds RubberBand
    // among its children.
    bool OnXMLLoad_Skin(CNodeData& node) { return m_hook->XMLLoad(node); }
    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    CXMLLoad* m_hook;
};
// The empty entry marks the end of the table, which is handed over without a length.
const CXMLLoad::NODEFORMAT CSkinRoot::s_XMLNodeFormatTable[] = {
    {u"Skin", Handler<&CSkinRoot::OnXMLLoad_Skin>, kindContainer, {}},
    {},
};

// A list of 1000 virtual rows (multiple selection) in the 200x100 window,
// with the band's hook on its map.
struct RubberBand : ChangerScene {
    RubberBand()
    {
        list.SetRect(0, 0, 200, 100);
        // With virtual rows the list can hold 1000 rows without an item for each; the first test
        // checks that the band does not undo this.
        list.SetVirtualRows(true);
        list.SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
        list.SetElementRectSize(CItemListView::VIEWMODE_REPORTVIEW, CSize(150, 20));
        list.Create(&base);
        list.CreateElements(1000, nullptr);
        // The layout is run now and not left pending, so the cases start from a list that is laid
        // out.
        list.RunPendingLayout();
        auto* view = dynamic_cast<CItemScrollView*>(list.GetScrollView());
        map = view ? view->GetMapCItem() : nullptr;
        hook = new CBandProbe(map);
        counter = CSelectCounter::CreateModule(&list);
    }
    // The rows whose rectangle meets the band.
    std::set<int> Touched(const CRect& band) const
    {
        std::set<int> rows;
        // Goes through all rows by plain geometry, as a check that does not rely on how the hook
        // finds them.
        for (int i = 0; i < list.GetElementCount(); ++i) {
            CRect common;
            // IntersectRect fails for an empty result, so a band without width or height touches
            // no row, and neither does one that merely meets a row's edge.
            if (common.IntersectRect(list.GetElementRect(i), band))
                rows.insert(i);
        }
        return rows;
    }
    // A set makes the comparison with Touched independent of the order in which the list reports
    // its rows.
    std::set<int> Selected() const
    {
        CUIntArray selected;
        list.GetSelectedElements(selected);
        std::set<int> rows;
        for (INT_PTR i = 0; i < selected.GetSize(); ++i)
            rows.insert(static_cast<int>(selected[i]));
        return rows;
    }

    CScrolledList list;
    CItem* map = nullptr;
    CBandProbe* hook = nullptr;
    CSelectCounter* counter = nullptr;
};

TEST_F(RubberBand, AMoveSelectsExactlyTheTouchedRowsAndTellsTheObserversOnce)
{
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(hook->GetItemListView(), &list);
    struct Case {
        const char* name;
        CPoint from, to;
        std::size_t rows;
    };
    // Rows are 20 high. The first band covers y 15 to 75 and so meets rows 0 to 3; the second, 22
    // to 35, stays in row 1. The last starts at 20005, below the end of the 1000 rows at 20000.
    const Case cases[] = {
        {"across rows, drawn upwards", CPoint(60, 75), CPoint(10, 15), 4},
        {"inside one row", CPoint(10, 22), CPoint(40, 35), 1},
        {"of no width", CPoint(30, 5), CPoint(30, 70), 0},
        {"beyond every row", CPoint(10, 20005), CPoint(60, 20100), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.SetElementSelect(500, true);  // a row selected before: the band clears it
        // In the first case row 3 is also touched by the band and must stay selected; in the
        // others it must be cleared like row 500.
        list.SetElementSelect(3, true);
        hook->OnLButtonDown(MK_LBUTTON, c.from);
        ASSERT_TRUE(map->IsCaptured());
        ASSERT_NE(hook->GetBand(), nullptr);
        EXPECT_EQ(hook->GetBand()->GetRect(), CRect(c.from, c.from));
        // The band lies under the pointer during a drag, so it must not take mouse events itself.
        EXPECT_FALSE(hook->GetBand()->IsAcceptMouseEvent());
        // Read after the press, so notices from the two selections above or from the press do not
        // count.
        const int before = counter->count;
        hook->OnMouseMove(MK_LBUTTON, c.to, map);
        // The press may be at any corner: (60,75) to (10,15) gives the band (10,15,60,75).
        const CRect band(std::min(c.from.x, c.to.x), std::min(c.from.y, c.to.y), std::max(c.from.x, c.to.x),
                         std::max(c.from.y, c.to.y));
        EXPECT_EQ(hook->GetBand()->GetRect(), band);
        EXPECT_EQ(Selected(), Touched(band));
        EXPECT_EQ(Selected().size(), c.rows);
        // The bands that touch no row also bring a notice, because they clear the two rows
        // selected beforehand.
        EXPECT_EQ(counter->count, before + 1) << "one notice per move";
        // The handlers are called directly, so the capture has to be given up by hand. The release
        // must come first: a capture lost while the drag is on clears the selection, as the next
        // test shows.
        hook->OnLButtonUp(0, c.to);
        EXPECT_FALSE(hook->IsDragging());
        map->CaptureOff();
        EXPECT_EQ(hook->GetBand(), nullptr) << "the capture change ends the band";
        EXPECT_EQ(Selected(), Touched(band)) << "the release keeps the selection";
        list.SetSelectAll(false);
    }
    // Five rows of 20 fit into the height of 100, and the limit of 10 leaves some room. Selecting
    // row 500 must not have made an item for it.
    EXPECT_LE(list.GetElementItemCount(), 10) << "no item made for a row out of view";
}

TEST_F(RubberBand, LosingTheCaptureDuringTheDragClearsTheSelection)
{
    hook->OnLButtonDown(MK_LBUTTON, CPoint(5, 5));
    hook->OnMouseMove(MK_LBUTTON, CPoint(50, 50), map);
    ASSERT_FALSE(Selected().empty());
    // The band is deleted when the capture goes, so a reference is taken while it still exists.
    CItemRef band(hook->GetBand());
    list.CaptureOn();  // another item takes it
    EXPECT_FALSE(hook->IsDragging());
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(band.IsDeleted());
}

TEST_F(RubberBand, AMoveWithoutTheCaptureDoesNothing)
{
    // There was no press, so the map has no capture; a held button in the flags is not enough to
    // start a band.
    hook->OnMouseMove(MK_LBUTTON, CPoint(50, 50), map);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(hook->GetBand(), nullptr);
}

// A plain item (10,10,110,90) with the band's hook.
struct RubberBandAlone : ChangerScene {
    RubberBandAlone()
    {
        item.SetRect(10, 10, 110, 90);
        item.Create(&base);
        hook = new CBandProbe(&item);
    }
    CZuItemPlain item;
    CBandProbe* hook = nullptr;
};

TEST_F(RubberBandAlone, OnAnItemWithoutAListViewTheBandIsMadeMovedAndDeleted)
{
    // Without a list there is nothing to select, and the moves below must manage without one.
    EXPECT_EQ(hook->GetItemListView(), nullptr);
    hook->OnLButtonDown(MK_LBUTTON, CPoint(50, 40));
    ASSERT_NE(hook->GetBand(), nullptr);
    hook->OnMouseMove(MK_LBUTTON, CPoint(20, 60), &item);
    // Dragged leftwards from x 50 to 20, the band still has its left edge below its right one.
    EXPECT_EQ(hook->GetBand()->GetRect(), CRect(20, 40, 50, 60));
    hook->OnLButtonUp(0, CPoint(20, 60));
    item.CaptureOff();
    EXPECT_EQ(hook->GetBand(), nullptr);
}

TEST_F(RubberBandAlone, TheWindowsMouseDrivesTheBand)
{
    // Sends window coordinates, which are 10 more on each axis than the item's: the press at
    // (60,50) is (50,40) in the item.
    const auto send = [&](UINT msg, int x, int y, WPARAM flags) {
        wnd.ProcessMouseMessage(msg, flags, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        CThreadLoop::RunUntilIdle();
    };
    send(WM_LBUTTONDOWN, 60, 50, MK_LBUTTON);
    ASSERT_NE(hook->GetBand(), nullptr) << "the press's own capture keeps the band";
    send(WM_MOUSEMOVE, 90, 70, MK_LBUTTON);
    ASSERT_NE(hook->GetBand(), nullptr);
    EXPECT_EQ(hook->GetBand()->GetRect(), CRect(50, 40, 80, 60)) << "in the item's coordinates";
    // The capture keeps the moves coming outside the item, and the band is not cut at its edge:
    // 150 - 10 = 140, although the item is only 100 wide.
    send(WM_MOUSEMOVE, 150, 95, MK_LBUTTON);
    EXPECT_EQ(hook->GetBand()->GetRect(), CRect(50, 40, 140, 85)) << "also beyond the item";
    send(WM_LBUTTONUP, 150, 95, 0);
    EXPECT_FALSE(hook->IsDragging());
    // Here the window handles the release and the capture with it, so no CaptureOff is needed for
    // the band to go.
    EXPECT_EQ(hook->GetBand(), nullptr);
}

TEST_F(RubberBandAlone, TheBandLoadsTheHooksCopyAfterTheSkinsTreeIsGone)
{
    {
        const std::filesystem::path path = std::filesystem::path(zutest::TmpDir()) / "band.xml";
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before it is opened as XML.
        std::ofstream(path, std::ios::binary) << "<!DOCTYPE Skin [<!ENTITY look '<ColorDepth>64</ColorDepth>'>]>\n"
                                                 "<Skin><RubberBand>&look;<Visible>0</Visible></RubberBand></Skin>";
        auto master = std::make_unique<CXMLNodeDataMaster>();
        ASSERT_TRUE(master->OpenFileXML(CString::FromUtf8(path.string())));
        CSkinRoot root(hook);
        ASSERT_TRUE(root.XMLLoad(*master));
        // The master's first child is Skin, and that node's first child is RubberBand.
        const CNodeData* rubberBand = master->GetAryChildNodeData()[0]->GetAryChildNodeData()[0];
        EXPECT_TRUE(rubberBand->IsCompiledXML()) << "taken, the node is compiled for the stage's copy";
    }  // the skin's tree is freed
    ASSERT_NE(hook->GetBandNode(), nullptr);
    // Two drags, because each makes a new band from the same copy, which the first must leave
    // intact.
    for (int drag = 0; drag < 2; ++drag) {
        hook->OnLButtonDown(MK_LBUTTON, CPoint(50, 40));
        ASSERT_NE(hook->GetBand(), nullptr);
        EXPECT_EQ(hook->GetBand()->GetColorDepthOwn(), 64) << "the entity's element, copied in";
        // The node says Visible 0, so the hook has to show the band after loading it; the other
        // order would leave it hidden.
        EXPECT_TRUE(hook->GetBand()->IsVisible()) << "shown after the node loaded";
        item.CaptureOff();
    }
}

}  // namespace
