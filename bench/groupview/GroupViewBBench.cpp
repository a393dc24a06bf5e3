// Group view B's figures, headless on the manual clock:
//   scroll and select  an 800 x 600 view in Report mode, every sub group
//                      open: 1,000 sub groups of 100 elements (100,000)
//                      against 10 of 100 (1,000). A page scroll (PageDown
//                      with an element the cursor, and the redraw of what
//                      changed) and a click on a visible element (press,
//                      release, the host's callback, the redraw), each the
//                      average of 200 at positions spread over the view:
//                      the large view at most 1.5 times the small one.
//   band               a 1,600 x 1,600 stage, ReportIcon, element lists in
//                      icon view with elements of 16 x 16, the same
//                      100,000 elements behind: a drag on the rows' map
//                      from the top-left to the bottom-right in 50 steps;
//                      one step (the band, the selection, the host's
//                      callback, the redraw of what changed) at most 1.5
//                      times one full redraw (CItemsWnd::DrawAll).
//   creating           the large view filled, and its live heap per
//                      element (printed only).
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/groupview/GroupViewBench.h"

namespace {

using View = CZuItemGroupViewB;
using gvbench::CScene;
using gvbench::Since;

constexpr int kOps = 200;
constexpr int kRounds = 5;

long long LiveHeap()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

// The host's view: counts the selection callbacks; its rows are plain
// skin items (they take the sub group list's "ListViewElement" node) that
// leave presses on their own space to the map below, where the band
// starts.
class CBenchView : public CZuItemGroupViewB {
public:
    int heard = 0;
    void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) override
    {
        (void)notify;
        ++heard;
    }
    CItem* NewSubGroup() override
    {
        auto* row = new CZuItemPlain;
        row->SetAcceptMouse(CItem::ACCEPTMOUSE_OWNOFF);
        return row;
    }

    // `subGroups` of `elements` each, every one open, in `mode`.
    void Fill(int mode, int subGroups, int elements)
    {
        CSetting setting;
        setting.m_nViewMode = mode;
        setting.m_nOpenCloseMode = OPENCLOSE_OPEN;
        SetSetting(setting);
        // One layout for the whole filling.
        const CAfterRefresh refresh(this);
        CArray<CSubGroupID> ids;
        AddSubGroup(subGroups, ids);
        for (int i = 0; i < ids.GetSize(); ++i) {
            CArray<CElementID> made;
            AddElement(ids[i], elements, made);
        }
    }
};

class CBenchFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CBenchView")
            return new CBenchView;
        return CZuClassFactory::NewItem(className);
    }
};

class CBenchStage : public CZuStage {
protected:
    CZuClassFactory* CreateClassFactory() override { return new CBenchFactory(this); }
};

// Cells draw a box, grey or, selected, blue; title lines a darker grey.
const char* const kLooks =
    R"(<Define_AnimeDIB name="cell"><PartitionDraw><Part name="All" color="230,230,236"/></PartitionDraw>)"
    R"(</Define_AnimeDIB>)"
    R"(<Define_AnimeDIB name="cell-selected"><PartitionDraw><Part name="All" color="60,120,220"/></PartitionDraw>)"
    R"(</Define_AnimeDIB>)"
    R"(<Define_AnimeDIB name="title"><PartitionDraw><Part name="All" color="200,200,210"/></PartitionDraw>)"
    R"(</Define_AnimeDIB>)";
const char* const kCell = R"(<ListViewElement><AnimeDIB refer="cell"/><GroupElementModeChange/>)"
                          R"(<ItemMode name="Selected"><AnimeDIB refer="cell-selected"/></ItemMode></ListViewElement>)";

std::string ReportSkin()
{
    return std::string(kLooks) +
           R"(<BaseItem name="Main"><Rect>0,0,800,600</Rect><Item name="gv" classname="CBenchView">)"
           R"(<Rect>0,0,800,600</Rect>)"
           R"(<GroupViewSubGroupListView><ListElementSize>0,24</ListElementSize><ColumnHeight>0</ColumnHeight>)"
           R"(<ListViewElement><AnimeDIB refer="title"/></ListViewElement></GroupViewSubGroupListView>)"
           R"(<KeepNodeData name="ElementListView"><ListElementSize>0,20</ListElementSize>)"
           R"(<ColumnHeight>0</ColumnHeight>)" +
           kCell + R"(</KeepNodeData></Item></BaseItem>)";
}

std::string BandSkin()
{
    return std::string(kLooks) +
           R"(<BaseItem name="Main"><Rect>0,0,1600,1600</Rect><Item name="gv" classname="CBenchView">)"
           R"(<Rect>0,0,1600,1600</Rect>)"
           R"(<GroupViewSubGroupListView><ListElementSize>0,24</ListElementSize><ColumnHeight>0</ColumnHeight>)"
           R"(<ListViewElement><AnimeDIB refer="title"/></ListViewElement>)"
           R"(<ScrollView><ScrollViewMapDragMode>extentselect</ScrollViewMapDragMode></ScrollView>)"
           R"(</GroupViewSubGroupListView>)"
           R"(<KeepNodeData name="ElementListView"><ListViewMode>IconView</ListViewMode>)"
           R"(<ListElementSize mode="IconView" margin="0,0">16,16</ListElementSize><ColumnHeight>0</ColumnHeight>)" +
           kCell +
           R"(</KeepNodeData><KeepNodeData name="ReportIcon ElementListViewBlank">0,2,0,0</KeepNodeData>)"
           R"(</Item></BaseItem>)";
}

struct CViewScene {
    CViewScene(const std::string& skin, int size, int mode, int subGroups, int elements)
        : scene(stage, skin, size == 0 ? 800 : size, size == 0 ? 600 : size)
    {
        view = dynamic_cast<CBenchView*>(scene.Find("gv"));
        if (!view)
            return;
        view->Fill(mode, subGroups, elements);
        scene.Settle();
        view->SetFocus();
    }
    CBenchStage stage;
    CScene scene;
    CBenchView* view = nullptr;
};

// The element `k` of the 200 spread positions: sub groups evenly over the
// view, elements over the sub group.
View::CElementID Spread(const View* view, int k)
{
    const int subGroups = view->GetSubGroupCount();
    const View::CSubGroupID sub = view->GetSubGroupID(static_cast<int>(static_cast<long long>(k) * subGroups / kOps));
    CArray<View::CElementID> ids;
    sub.GetElementIDs(ids);
    return ids.GetSize() > 0 ? ids[(k * 37) % ids.GetSize()] : View::CElementID();
}

// Puts the cursor on `element` and scrolls the view so that it is the
// last element in view (a page further down needs a scroll), untimed.
void Prepare(CViewScene& s, const View::CElementID& element)
{
    // The stages share the keyboard: the view takes the key focus back.
    s.view->SetFocus();
    s.view->SetCursor(element);
    s.view->SetFirstID(element);
    CItemListView* rows = s.view->GetSubGroupListView();
    const CItem* map = rows->GetItemScrollView()->GetMapCItem();
    const CRect rect = element.GetItem()->GetRectResultBaseScale() - map->GetPositionBaseScale();
    rows->SetViewPosition(CPoint(0, rect.bottom - rows->GetViewofMap().Height()), 0);
    CThreadLoop::AdvanceTime(1000);
    s.scene.Settle();
}

double PageScroll(CViewScene& s, int k)
{
    const View::CElementID element = Spread(s.view, k);
    Prepare(s, element);
    const auto start = std::chrono::steady_clock::now();
    InjectKeyPress(s.scene.Window(), VK_NEXT);
    s.scene.Settle();
    const double ms = Since(start);
    if (s.view->GetCursor() == element)
        std::printf("  the page scroll at %d moved nothing\n", k);
    return ms;
}

double ClickElement(CViewScene& s, int k)
{
    const View::CElementID element = Spread(s.view, k);
    Prepare(s, element);
    const CPoint at = element.GetItem()->GetRectResultBaseScale().CenterPoint();
    const int heard = s.view->heard;
    const auto start = std::chrono::steady_clock::now();
    s.scene.Click(at);
    s.scene.Settle();
    const double ms = Since(start);
    if (s.view->heard == heard || !element.IsSelected())
        std::printf("  the click at %d did not select its element\n", k);
    return ms;
}

// The average of kOps operations per view, interleaved, in the median of
// kRounds rounds.
void Compare(CViewScene& small, CViewScene& large, double (*op)(CViewScene&, int), double& a, double& b)
{
    std::vector<double> as, bs;
    for (int round = 0; round < kRounds; ++round) {
        double sa = 0, sb = 0;
        for (int k = 0; k < kOps; ++k) {
            sa += op(small, k);
            sb += op(large, k);
        }
        as.push_back(sa / kOps);
        bs.push_back(sb / kOps);
    }
    std::sort(as.begin(), as.end());
    std::sort(bs.begin(), bs.end());
    a = as[as.size() / 2];
    b = bs[bs.size() / 2];
}

bool ScrollAndSelect()
{
    const long long heapBefore = LiveHeap();
    const auto made = std::chrono::steady_clock::now();
    CViewScene large(ReportSkin(), 0, View::VIEWMODE_REPORT, 1000, 100);
    const double createMs = Since(made);
    const long long heap = LiveHeap() - heapBefore;
    CViewScene small(ReportSkin(), 0, View::VIEWMODE_REPORT, 10, 100);
    if (!large.view || !small.view)
        return false;
    std::printf("  creating               100,000 elements in 1,000 sub groups: %.0f ms, %.0f bytes an element\n",
                createMs, static_cast<double>(heap) / 100000);
    bool ok = true;
    double a = 0, b = 0;
    Compare(small, large, PageScroll, a, b);
    ok = gvbench::Report("page scroll", "1,000", a, "100,000", b, 1.5) && ok;
    Compare(small, large, ClickElement, a, b);
    ok = gvbench::Report("click an element", "1,000", a, "100,000", b, 1.5) && ok;
    return ok;
}

bool Band()
{
    CViewScene s(BandSkin(), 1600, View::VIEWMODE_REPORTICON, 1000, 100);
    if (!s.view)
        return false;
    // The drag starts on the first row's blank top, on the map.
    return gvbench::BandFigure<View>(s, 3, 1.5);
}

bool Run()
{
    bool ok = ScrollAndSelect();
    ok = Band() && ok;
    return ok;
}

const gvbench::CFigures registered("group view B", Run);

}  // namespace
