// The headless display: the default backend, used by every test. Nothing
// is shown; each window's pixels are kept in memory (Surface.h), menus and
// message boxes are answered by choosers that tests set, tooltips are
// recorded for tests to read, and tests inject input as Win32 messages
// (Inject.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/display/Surface.h"
#include "platform/winapi/Backend.h"

class CHeadlessDisplay : public CDisplayBackend {
public:
    // Asked when a menu opens and again after every message its nested loop
    // handles, on the thread that tracks the menu, until it gives an answer:
    // the chosen id, or 0 for none. std::nullopt keeps the menu open; the
    // chooser may itself run the loop (CThreadLoop::AdvanceTime, ...), so
    // timers, posted messages and tasks arrive while the menu is open.
    using MenuChooser = std::function<std::optional<UINT_PTR>(const CTrackMenuRequest&)>;
    // The same for message boxes; the answer is IDOK, IDCANCEL, ...
    using MessageBoxChooser = std::function<std::optional<int>(const CMessageBoxRequest&)>;

    // The headless backend in use (installing it when no backend was
    // chosen yet); null when another backend is installed.
    static CHeadlessDisplay* Get();

    // The display size and work area; 1920 x 1080 with the work area
    // (0, 0, 1920, 1040) until set.
    void SetScreen(SIZE display, RECT workArea);
    // Null: menus answer none at once.
    void SetMenuChooser(MenuChooser chooser);
    // Null: message boxes answer their first button at once.
    void SetMessageBoxChooser(MessageBoxChooser chooser);

    // A window's client area as shown, its children drawn over it.
    bool GetWindowImage(HWND hwnd, CWindowImage& image) const;
    bool SaveWindowPng(HWND hwnd, const std::string& path) const;
    // The tooltip a window shows now, or nothing.
    std::optional<CToolTipRequest> GetToolTip(HWND owner) const;

    // CDisplayBackend
    SIZE GetDisplaySize() override;
    RECT GetWorkArea() override;
    void OnWindowDestroyed(HWND hwnd) override;
    HDC BeginPaint(HWND hwnd, SIZE client, const RECT& clip) override;
    void EndPaint(HWND hwnd, HDC dc) override;
    UINT_PTR TrackPopupMenu(const CTrackMenuRequest& request) override;
    int MessageBox(const CMessageBoxRequest& request) override;
    void ShowToolTip(const CToolTipRequest& request) override;
    void HideToolTip(HWND owner) override;

private:
    mutable std::mutex m_lock;
    SIZE m_display{1920, 1080};
    RECT m_workArea{0, 0, 1920, 1040};
    MenuChooser m_menuChooser;
    MessageBoxChooser m_messageBoxChooser;
    std::unordered_map<HWND, CToolTipRequest> m_toolTips;  // by owner
    CSurfaceStore m_surfaces;
};
