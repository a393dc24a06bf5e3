// Group view C's figures, headless on the manual clock:
//   scroll and select  an 800 x 600 view in Report mode, every sub group
//                      open: 1,000 sub groups of 100 elements (100,000)
//                      against 10 of 100 (1,000). A page scroll (PageDown
//                      with an element the cursor, and the redraw of what
//                      changed; only presses that move the view count) and
//                      a click on a visible element (press, release, the
//                      host's callback, the redraw), each the average of
//                      200 at positions spread over the view:
//                      the large view at most 1.5 times the small one.
//   band               a 1,600 x 1,600 stage in Report mode, the element
//                      lists in icon view with elements of 8 x 8, the same
//                      100,000 elements behind: a drag on the rows' map in
//                      50 steps; one step (the band, the selection, the
//                      host's callback, the redraw of what changed) at most
//                      2 times one full redraw (CItemsWnd::DrawAll).
//   focusing           the large view switched from Icon to ReportFocused
//                      and back (printed only).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/groupview/GroupViewBench.h"

namespace {

using View = CZuItemGroupViewC;
using gvbench::CScene;
using gvbench::Since;

constexpr int kOps = 200;
constexpr int kRounds = 5;

// The host's view: counts the selection callbacks; its rows and elements
// are plain skin items (the rows leave presses on their own space to the
// map below, where the band starts).
class CBenchView : public CZuItemGroupViewC {
public:
    int heard = 0;
    bool iconLists = false;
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
    CItem* NewElement() override { return new CZuItemPlain; }

    // `subGroups` of `elements` each, every one open, in `mode`.
    void Fill(int mode, int subGroups, int elements)
    {
        CSetting setting;
        setting.m_nViewMode = mode;
        setting.m_nOpenCloseMode = OPENCLOSE_OPEN;
        SetSetting(setting);
        CArray<CSubGroupID> ids;
        AddSubGroup(subGroups, ids);
        const CAfterRefresh refresh(this);
        for (int i = 0; i < ids.GetSize(); ++i) {
            CArray<CElementID> made;
            AddElement(ids[i], elements, made);
            if (!iconLists)
                continue;
            CItemListView* list = ids[i].GetElementListView();
            list->SetViewMode(CItemListView::VIEWMODE_ICONVIEW);
            list->SetElementRectSize(CItemListView::VIEWMODE_ICONVIEW, CSize(8, 8));
            list->SetElementRectMargin(CItemListView::VIEWMODE_ICONVIEW, CSize(0, 0));
        }
    }
};

class CBenchFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CBenchViewC")
            return new CBenchView;
        return CZuClassFactory::NewItem(className);
    }
};

class CBenchStage : public CZuStage {
protected:
    CZuClassFactory* CreateClassFactory() override { return new CBenchFactory(this); }
};

// Title lines a darker grey.
const char* const kLooks =
    R"(<Define_AnimeDIB name="title"><PartitionDraw><Part name="All" color="200,200,210"/></PartitionDraw>)"
    R"(</Define_AnimeDIB>)";

std::string Skin(int size, int title, bool band)
{
    return std::string(kLooks) + R"(<BaseItem name="Main"><Rect>0,0,)" + std::to_string(size == 0 ? 800 : size) + "," +
           std::to_string(size == 0 ? 600 : size) + R"(</Rect><Item name="gv" classname="CBenchViewC">)" +
           R"(<Rect>0,0,)" + std::to_string(size == 0 ? 800 : size) + "," + std::to_string(size == 0 ? 600 : size) +
           R"(</Rect><GroupViewSubGroupListView><ListElementSize>0,)" + std::to_string(title) +
           R"(</ListElementSize><ColumnHeight>0</ColumnHeight><ColumnData name="Title" width="40"/>)"
           R"(<ColumnData name="Cells" width="1500"/>)"
           R"(<ListViewElement><AnimeDIB refer="title"/></ListViewElement>)" +
           (band ? R"(<ScrollView><ScrollViewMapDragMode>extentselect</ScrollViewMapDragMode></ScrollView>)" : "") +
           R"(</GroupViewSubGroupListView></Item></BaseItem>)";
}

struct CViewScene {
    CViewScene(int size, int title, bool band, int subGroups, int elements)
        : scene(stage, Skin(size, title, band), size == 0 ? 800 : size, size == 0 ? 600 : size)
    {
        view = dynamic_cast<CBenchView*>(scene.Find("gv"));
        if (!view)
            return;
        view->iconLists = band;
        view->Fill(View::VIEWMODE_REPORT, subGroups, elements);
        CThreadLoop::AdvanceTime(1000);
        scene.Settle();
        view->SetFocus();
    }
    CBenchStage stage;
    CScene scene;
    CBenchView* view = nullptr;
};

View::CElementID Spread(const View* view, int k)
{
    const int subGroups = view->GetSubGroupCount();
    const View::CSubGroupID sub = view->GetSubGroupID(static_cast<int>(static_cast<long long>(k) * subGroups / kOps));
    CArray<View::CElementID> ids;
    sub.GetElementIDs(ids);
    return ids.GetSize() > 0 ? ids[(k * 37) % ids.GetSize()] : View::CElementID();
}

void Prepare(CViewScene& s, const View::CElementID& element)
{
    s.view->SetFocus();
    s.view->SetCursor(element);
    s.view->SetFirstID(element);
    element.MoveView(View::MOVEVIEWFORELEMENT_NEAR, 0);
    CThreadLoop::AdvanceTime(1000);
    s.scene.Settle();
}

// The time of a PageDown that scrolls the view; a negative time for a
// press that could not (near the end of the content), which Compare leaves
// out, so that both views are timed on the same work.
double PageScroll(CViewScene& s, int k)
{
    const View::CElementID element = Spread(s.view, k);
    Prepare(s, element);
    const CItemListViewBase* list = s.view->GetSubGroupListView();
    const int top = list ? list->GetViewofMap().top : 0;
    const auto start = std::chrono::steady_clock::now();
    InjectKeyPress(s.scene.Window(), VK_NEXT);
    s.scene.Settle();
    const double ms = Since(start);
    return list && list->GetViewofMap().top == top ? -1.0 : ms;
}

double ClickElement(CViewScene& s, int k)
{
    const View::CElementID element = Spread(s.view, k);
    Prepare(s, element);
    // Right of the first column, where the element shows.
    const CRect rect = element.GetItem()->GetRectResultBaseScale();
    const CPoint at(rect.left + 200, rect.CenterPoint().y);
    const auto start = std::chrono::steady_clock::now();
    s.scene.Click(at);
    s.scene.Settle();
    return Since(start);
}

void Compare(CViewScene& small, CViewScene& large, double (*op)(CViewScene&, int), double& a, double& b)
{
    std::vector<double> as, bs;
    for (int round = 0; round < kRounds; ++round) {
        double sa = 0, sb = 0;
        int na = 0, nb = 0;
        for (int k = 0; k < kOps; ++k) {
            if (const double t = op(small, k); t >= 0)
                sa += t, ++na;
            if (const double t = op(large, k); t >= 0)
                sb += t, ++nb;
        }
        as.push_back(na ? sa / na : 0);
        bs.push_back(nb ? sb / nb : 0);
    }
    std::sort(as.begin(), as.end());
    std::sort(bs.begin(), bs.end());
    a = as[as.size() / 2];
    b = bs[bs.size() / 2];
}

bool ScrollAndSelect()
{
    const auto made = std::chrono::steady_clock::now();
    CViewScene large(0, 24, false, 1000, 100);
    const double createMs = Since(made);
    CViewScene small(0, 24, false, 10, 100);
    if (!large.view || !small.view)
        return false;
    std::printf("  creating               100,000 elements in 1,000 sub groups: %.0f ms\n", createMs);
    bool ok = true;
    double a = 0, b = 0;
    Compare(small, large, PageScroll, a, b);
    ok = gvbench::Report("page scroll", "1,000", a, "100,000", b, 1.5) && ok;
    Compare(small, large, ClickElement, a, b);
    ok = gvbench::Report("click an element", "1,000", a, "100,000", b, 1.5) && ok;

    // Icon to ReportFocused and back, printed only.
    View::CSetting setting = large.view->GetSetting();
    setting.m_nViewMode = View::VIEWMODE_ICON;
    large.view->SetSetting(setting);
    large.scene.Settle();
    setting.m_FocusedSubGroupID = large.view->GetSubGroupID(500);
    setting.SetIconOrFocusedView();
    auto start = std::chrono::steady_clock::now();
    large.view->SetSetting(setting);
    large.scene.Settle();
    const double focus = Since(start);
    setting.m_FocusedSubGroupID = View::CSubGroupID();
    setting.SetIconOrFocusedView();
    start = std::chrono::steady_clock::now();
    large.view->SetSetting(setting);
    large.scene.Settle();
    std::printf("  focusing               Icon to ReportFocused %.2f ms, back to Icon %.2f ms\n", focus, Since(start));
    return ok;
}

bool Band()
{
    CViewScene s(1600, 8, true, 1000, 100);
    if (!s.view)
        return false;
    // The drag starts on the map below the first row's title, left of its
    // elements' first column.
    return gvbench::BandFigure<View>(s, 2, 2.0);
}

bool Run()
{
    bool ok = ScrollAndSelect();
    ok = Band() && ok;
    return ok;
}

const gvbench::CFigures registered("group view C", Run);

}  // namespace
