// CItemsFloatingWnd: the window a stage puts on its host's window. It
// holds two items windows, "Main" and "TitleBar" (a band at the top, shown
// on request), each with at most one base item, and by default follows
// its parent's client area, less margins.
#pragma once

#include "platform/afx/Wnd.h"
#include "platform/fundo/KWindowMessageHook.h"
#include "platform/wigo/ItemsWnd.h"

class CItemsFloatingWnd : public CWnd {
public:
    enum enumITEMSWND {
        ITEMSWND_MAIN = 0,
        ITEMSWND_TITLEBAR = 1,
    };
    static constexpr int kDefaultTitleBarHeight = 24;

    CItemsFloatingWnd();
    ~CItemsFloatingWnd() override;

    // A child window over the parent's client area; without a parent a
    // top-level popup window of 640 x 480. FALSE when it has a window or
    // the creation fails.
    BOOL Create(HWND parent);
    // The Main or TitleBar items window; null for another kind.
    CItemsWnd* GetItemsWnd(int kind);

    void SetTitleBarVisible(bool visible);
    bool IsTitleBarVisible() const { return m_titleBarVisible; }
    int GetTitleBarHeight() const { return m_titleBarHeight; }
    void SetTitleBarHeight(int height);

    // Following the parent's client area, less `margins` (each side's
    // distance from the parent's edge). On, without margins, by default.
    void GetAutoResize(bool& autoResize, CRect& margins) const;
    void SetAutoResize(bool autoResize, const CRect& margins);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Watches the parent on its own thread; asks the floating window's
    // thread to follow it.
    class CParentHook : public CKWindowMessageHook {
    public:
        void SetTarget(HWND floating) { m_floating = floating; }
        void OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT result) override;

    private:
        HWND m_floating = nullptr;
    };

    void Layout();
    void FollowParent();

    CItemsWnd m_main;
    CItemsWnd m_titleBar;
    CParentHook m_parentHook;
    int m_titleBarHeight = kDefaultTitleBarHeight;
    bool m_titleBarVisible = false;
    bool m_autoResize = true;
    CRect m_margins;
};
