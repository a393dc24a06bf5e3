// Group view A in icon view (elements 40 x 30), 800 x 600 on a headless
// stage, filled in one run with 1,000 elements (1 super group of 10 sub
// groups of 100) and with 100,000 (100 super groups of 10 sub groups of
// 100). Per size:
//   scrolling  the sub group list's view one page further from the middle
//              and back, the super group list following, then the items
//              window's redraw of what changed; averaged over 200 pages.
//   selecting  an injected left click on a visible element, alternating
//              between two, with the host's selection callback; and a Down
//              key; averaged over 1,000 each.
//   fill       AddSuperGroup, AddSubGroup and AddElement per element, and
//   delete     DeleteAll per element: neither may grow with the size.
// Target: each figure for 100,000 elements at most 1.5 times the one for
// 1,000.
//
//   bench_groupview_a [SUPERS]     (SUPERS: 100 unless given)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Zu.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSubGroups = 10;
constexpr int kElements = 100;
constexpr int kPages = 200;
constexpr int kClicks = 1000;
constexpr int kRounds = 5;  // after one warming round
constexpr double kLimit = 1.5;

using View = CZuItemGroupView;

// Counts the host's selection callbacks.
class CBenchView : public CZuItemGroupView {
public:
    void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) override
    {
        m_changes += notify->GetChangedElements().GetSize();
    }
    long long m_changes = 0;
};

struct CScene {
    CScene()
    {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"ZuGroupViewABenchHost";
        RegisterClassExW(&wc);
        host = CreateWindowExW(0, wc.lpszClassName, u"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                               nullptr, nullptr, nullptr);
        if (!stage.Create(host, CString(), CString(), false)) {
            std::fprintf(stderr, "no stage\n");
            std::exit(1);
        }
    }
    CItemsWnd* Wnd() { return stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN); }
    CZuStage stage;
    HWND host = nullptr;
};

double Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

struct CFilled {
    CBenchView* view = nullptr;
    double fillMsPerElement = 0;
    int elements = 0;
};

CFilled MakeView(CScene& scene, int supers)
{
    CFilled out;
    auto* view = new CBenchView;
    view->SetRect(CRect(0, 0, kWidth, kHeight));
    view->Create(scene.Wnd()->GetpCItemBase());
    View::CSetting setting = view->GetSetting();
    setting.m_nViewMode = View::VIEWMODE_ICON;
    setting.m_nSelectMode = 5;
    view->SetSetting(setting);
    View::CLayout layout = view->GetLayout();
    layout.m_listLayout[CItemListView::VIEWMODE_ICONVIEW].m_sizeElement = CSize(40, 30);
    layout.m_listLayout[CItemListView::VIEWMODE_ICONVIEW].m_sizeMargin = CSize(0, 0);
    view->SetLayout(layout);
    const auto start = std::chrono::steady_clock::now();
    {
        // Filled in one run: one refresh scope, one layout at its end.
        const View::CAfterRefresh refresh(view);
        for (int s = 0; s < supers; ++s) {
            const View::CSuperGroupID super = view->AddSuperGroup();
            CArray<View::CSubGroupID> subs;
            view->AddSubGroup(super, kSubGroups, subs);
            for (int i = 0; i < subs.GetSize(); ++i) {
                CArray<View::CElementID> ids;
                view->AddElement(subs[i], kElements, ids);
            }
        }
    }
    CThreadLoop::RunUntilIdle();
    out.elements = supers * kSubGroups * kElements;
    out.fillMsPerElement = Ms(start) / out.elements;
    out.view = view;
    return out;
}

// One page down from the middle and back, kPages times in all.
std::function<void()> Scroll(CScene& scene, View* view)
{
    return [&scene, view] {
        CItemListViewFreeHeight* list = view->GetSubGroupListView();
        const int page = list->GetViewofMap().Height();
        const int middle = list->GetNeedMapSize().cy / 2;
        for (int i = 0; i < kPages; ++i) {
            list->SetViewPosition(CPoint(0, middle + (i % 2 ? page : 0)));
            list->RunPendingLayout();
            view->GetSuperGroupListView()->RunPendingLayout();
            scene.Wnd()->UpdateWindow();
        }
    };
}

CPoint ClientPointOf(CScene& scene, CItem* item)
{
    return scene.Wnd()->CalcScalePoint(item->GetRectResultBaseScale().CenterPoint(), 0);
}

// Clicks two visible elements in turn, kClicks clicks in all.
std::function<void()> Click(CScene& scene, View* view, const View::CElementID& a, const View::CElementID& b)
{
    return [&scene, view, a, b] {
        const HWND window = scene.Wnd()->GetSafeHwnd();
        const CPoint pa = ClientPointOf(scene, a.GetItem()), pb = ClientPointOf(scene, b.GetItem());
        for (int i = 0; i < kClicks; ++i) {
            const CPoint& p = i % 2 ? pb : pa;
            InjectClick(window, p.x, p.y);
            CThreadLoop::RunUntilIdle();
        }
        (void)view;
    };
}

// Down and Up in turn from a visible element, kClicks keys in all.
std::function<void()> Keys(CScene& scene, View* view, const View::CElementID& from)
{
    return [&scene, view, from] {
        const HWND window = scene.Wnd()->GetSafeHwnd();
        view->SetFocus();
        view->SetCursor(from);
        const long long before = static_cast<CBenchView*>(view)->m_changes;
        for (int i = 0; i < kClicks; ++i) {
            InjectKeyPress(window, i % 2 ? VK_UP : VK_DOWN);
            CThreadLoop::RunUntilIdle();
        }
        if (static_cast<CBenchView*>(view)->m_changes == before) {
            std::fprintf(stderr, "the keys reached no view\n");
            std::exit(1);
        }
    };
}

// Two elements of the sub group whose row lies in the middle of the view.
void MiddleElements(View* view, View::CElementID& a, View::CElementID& b)
{
    CItemListViewFreeHeight* list = view->GetSubGroupListView();
    const CRect map = list->GetViewofMap();
    const int row = list->GetNearElement(CPoint(0, map.CenterPoint().y));
    const View::CSubGroupID sub = view->GetSubGroupID(row);
    a = sub.GetElementID(0);
    b = sub.GetElementID(5);
}

// Median milliseconds of `work` on each view over kRounds rounds, the views
// in turn; each is shown (untimed) for its own run and hidden after it.
std::pair<double, double> TimeViews(View* small, View* large, const std::function<void(View*)>& work)
{
    std::vector<double> times[2];
    View* views[2] = {small, large};
    for (int round = -1; round < kRounds; ++round)
        for (int i = 0; i < 2; ++i) {
            views[i]->SetVisible(true);
            CThreadLoop::RunUntilIdle();
            const auto start = std::chrono::steady_clock::now();
            work(views[i]);
            const double ms = Ms(start);
            views[i]->SetVisible(false);
            CThreadLoop::RunUntilIdle();
            if (round >= 0)  // the first round warms the caches
                times[i].push_back(ms);
        }
    for (std::vector<double>& t : times)
        std::sort(t.begin(), t.end());
    return {times[0][times[0].size() / 2], times[1][times[1].size() / 2]};
}

bool Report(const char* what, double small, double large, const char* unit)
{
    const double ratio = large / small;
    const bool ok = ratio <= kLimit;
    std::printf("%-10s small %9.4f %s  large %9.4f %s  ratio %.2f (target <= %.1f) %s\n", what, small, unit, large,
                unit, ratio, kLimit, ok ? "ok" : "MISSED");
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    const int supers = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    CScene scene;
    bool ok = true;

    CFilled small = MakeView(scene, 1);
    small.view->SetVisible(false);
    CFilled large = MakeView(scene, supers);
    large.view->SetVisible(false);
    std::printf("elements   small %d, large %d\n", small.elements, large.elements);
    ok = Report("fill", small.fillMsPerElement * 1000, large.fillMsPerElement * 1000, "us/el") && ok;

    View::CElementID sa, sb, la, lb;
    for (CFilled* f : {&small, &large}) {
        f->view->SetVisible(true);
        CItemListViewFreeHeight* list = f->view->GetSubGroupListView();
        list->SetViewPosition(CPoint(0, list->GetNeedMapSize().cy / 2));
        CThreadLoop::RunUntilIdle();
        MiddleElements(f->view, f == &small ? sa : la, f == &small ? sb : lb);
        f->view->SetVisible(false);
    }
    auto [scrollSmall, scrollLarge] = TimeViews(small.view, large.view, [&scene](View* v) { Scroll(scene, v)(); });
    ok = Report("scroll", scrollSmall / kPages, scrollLarge / kPages, "ms   ") && ok;
    for (CFilled* f : {&small, &large}) {
        f->view->SetVisible(true);
        CItemListViewFreeHeight* list = f->view->GetSubGroupListView();
        list->SetViewPosition(CPoint(0, list->GetNeedMapSize().cy / 2));
        CThreadLoop::RunUntilIdle();
        f->view->SetVisible(false);
    }
    auto [clickSmall, clickLarge] = TimeViews(small.view, large.view, [&](View* v) {
        Click(scene, v, v == small.view ? sa : la, v == small.view ? sb : lb)();
    });
    ok = Report("click", clickSmall / kClicks, clickLarge / kClicks, "ms   ") && ok;
    std::printf("           the hosts heard %lld and %lld changes\n", small.view->m_changes, large.view->m_changes);
    auto [keySmall, keyLarge] =
        TimeViews(small.view, large.view, [&](View* v) { Keys(scene, v, v == small.view ? sa : la)(); });
    ok = Report("key", keySmall / kClicks, keyLarge / kClicks, "ms   ") && ok;
    double deleted[2] = {0, 0};
    int i = 0;
    for (CFilled* f : {&small, &large}) {
        const auto start = std::chrono::steady_clock::now();
        f->view->DeleteAll();
        CThreadLoop::RunUntilIdle();
        deleted[i++] = Ms(start) / f->elements * 1000;
        delete f->view;
    }
    ok = Report("delete", deleted[0], deleted[1], "us/el") && ok;
    return ok ? 0 : 1;
}
