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
