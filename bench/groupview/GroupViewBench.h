// The group views' benchmark program: what its figures share.
//
// Each .cpp of bench/groupview registers its figures with a static
// CFigures; BenchMain.cpp runs them in the order of their names and exits
// with 1 when any missed its target. Every figure runs headless on the
// manual clock, on one thread.
//
// CScene: a host window of a given size and a stage made from a skin body
// (written to a scratch file), the stage of the caller's class so that a
// class factory of its own can make host subclasses.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "Zu.h"

namespace gvbench {

using FiguresRun = bool (*)();

// The registered figures by name.
inline std::map<std::string, FiguresRun>& Figures()
{
    static std::map<std::string, FiguresRun> figures;
    return figures;
}

struct CFigures {
    CFigures(const char* name, FiguresRun run) { Figures()[name] = run; }
};

// Milliseconds since `start`.
inline double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Prints one compared figure; true when `value` is at most `limit` times
// `base`.
inline bool Report(const char* what, const char* baseName, double base, const char* valueName, double value,
                   double limit)
{
    const double ratio = base > 0 ? value / base : 0;
    const bool ok = ratio <= limit;
    std::printf("  %-22s %s %9.4f ms  %s %9.4f ms  ratio %5.2f (target <= %.1f) %s\n", what, baseName, base, valueName,
                value, ratio, limit, ok ? "ok" : "MISSED");
    return ok;
}

constexpr int kBandSteps = 50;

// The band figure of a view scene `s` (its `view` and `scene`): a band
// dragged in kBandSteps moves from `fromLeft` pixels right of the top-left
// corner of the sub group list to its bottom right, a step against a full
// redraw, fastest of a few; true when a step is at most `limit` times it.
template <class View, class ViewScene>
bool BandFigure(ViewScene& s, int fromLeft, double limit)
{
    CItemListView* rows = s.view->GetSubGroupListView();
    int shown = 0;
    {
        int first = 0, last = -1;
        rows->GetElementsInRect(rows->GetViewofMap(), first, last);
        for (int r = first; r <= last; ++r) {
            CArray<typename View::CElementID> ids;
            s.view->GetSubGroupID(r).GetElementIDs(ids);
            for (int i = 0; i < ids.GetSize(); ++i)
                shown += ids[i].IsInView() ? 1 : 0;
        }
    }
    double full = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        s.scene.Wnd()->DrawAll();
        full = std::min(full, Since(start));
    }
    const CRect client = rows->GetRectResultBaseScale();
    const CPoint from(client.left + fromLeft, client.top + 1);
    const CPoint to(client.right - 24, client.bottom - 4);
    const HWND window = s.scene.Window();
    CThreadLoop::AdvanceTime(1000);
    const CPoint down = s.scene.Wnd()->CalcScalePoint(from, 0);
    InjectMouse(window, WM_LBUTTONDOWN, down.x, down.y, MK_LBUTTON);
    s.scene.Settle();
    const int heard = s.view->heard;
    double total = 0;
    for (int i = 1; i <= kBandSteps; ++i) {
        const CPoint at = s.scene.Wnd()->CalcScalePoint(
            CPoint(from.x + (to.x - from.x) * i / kBandSteps, from.y + (to.y - from.y) * i / kBandSteps), 0);
        const auto start = std::chrono::steady_clock::now();
        InjectMouse(window, WM_MOUSEMOVE, at.x, at.y, MK_LBUTTON);
        s.scene.Settle();
        total += Since(start);
    }
    const CPoint up = s.scene.Wnd()->CalcScalePoint(to, 0);
    InjectMouse(window, WM_LBUTTONUP, up.x, up.y);
    s.scene.Settle();
    CArray<typename View::CElementID> selected;
    s.view->GetSelectedElementIDs(selected);
    std::printf("  band                   %d elements in view, %d callbacks, %d elements selected at the end\n", shown,
                s.view->heard - heard, static_cast<int>(selected.GetSize()));
    return Report("band step", "DrawAll", full, "step", total / kBandSteps, limit);
}

class CScene {
public:
    // `body`: what stands inside the skin's root element.
    CScene(CZuStage& stage, const std::string& body, int width, int height);
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    bool IsCreated() const { return m_created; }
    CItemsWnd* Wnd() const { return m_stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN); }
    HWND Window() const { return Wnd()->GetSafeHwnd(); }
    CItem* Find(const char* name) const { return m_stage.SearchItem(CString::FromUtf8(name), CString()); }
    // A press and release at the base-scale point, once the double-click
    // time has passed.
    void Click(CPoint base) const;
    // Runs what is due, then draws what waits to be drawn.
    void Settle() const;

private:
    CZuStage& m_stage;
    HWND m_host = nullptr;
    std::string m_path;
    bool m_created = false;
};

}  // namespace gvbench
