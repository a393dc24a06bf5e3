// CZuItemWindow: a window placed in the item tree
// ("Item" classname="CZuItemWindow"): a child window of the items window
// that the item creates itself (the self window, class "Dovra Original
// Window", title "Self Window"), or any window a host hands it
// (SetWindow: the item adopts it). The item keeps the window on its own
// rectangle (under the items window's scaling too), shows and hides it
// with its drawability, enables it with the item, and gives a top-level
// window the item's colour depth as layered alpha,
// clamp(depth x 255 / 128, 0, 255); the layered style, once added, stays.
//
// Several items may adopt one window: it stays visible while any of them
// is drawn. An adopted window that is destroyed (WM_DESTROY, or IsWindow
// false before a use) is dropped and its adopter list left.
//
// The self window paints the item's picture, or black, and hands left
// clicks and context-menu requests to the item (OnLButtonDown, in the self
// window's client coordinates; OnContextMenu, in screen coordinates as the
// message carries them, read as signed, (-1, -1) from the keyboard kept).
// Its WM_CONTEXTMENU is handled there, so that the items window does not
// raise the item's context menu a second time.
//
// Elements, read from the live XML only (a skin that uses them keeps no
// compiled copy): "CreateWindow" (a nonzero number creates the self
// window; a text that is no number creates nothing) and "Hint".
#pragma once

#include <memory>

#include "item/ZuItem.h"
#include "platform/afx/Wnd.h"
#include "platform/fundo/KWindowMessageHook.h"
#include "platform/pictra/KDib.h"
#include "platform/wigo/Item.h"

class CZuItemWindow : public CZuItem, public CItem, public CKWindowMessageHook {
public:
    static constexpr const char16_t* kClassName = u"Dovra Original Window";
    static constexpr const char16_t* kWindowName = u"Self Window";

    CZuItemWindow() = default;
    ~CZuItemWindow() override;
    CZuItemWindow(const CZuItemWindow&) = delete;
    CZuItemWindow& operator=(const CZuItemWindow&) = delete;

    static const CString& GetClassNameW();
    // CItem's names, then "CZuItemWindow".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // Creates the self window under `parent` (null: the items window),
    // replacing any window; true in every case.
    bool CreateSelfWindow(HWND parent);
    void DestroySelfWindow();
    bool IsSelfWindow() const { return m_self; }
    // Adopts a window (null: none), leaving the one before.
    void SetWindow(HWND hwnd);
    // The window, null when there is none (or it was destroyed).
    HWND GetWindow();
    // Shows the window when `show` and the item is drawn, or any adopter
    // is drawn; hides it otherwise. Returns whether it was visible.
    bool ShowWindow(bool show);
    // Repositions the window now; Adjust() only when the item has a parent.
    void Adjust();
    void Adjust(const CSize& size);
    // Repositions the window; `evenHidden`: also while it is hidden.
    void SetWindowRect(bool evenHidden);
    void SetWindowTransparent();

    // The self window's picture, null by default; the item owns it.
    CKDib* GetPic() const { return m_pic.get(); }
    void SetPic(std::unique_ptr<CKDib> pic);
    const CString& GetHint() const { return m_hint; }

    // The self window's messages; true: handled, with `result`.
    virtual bool OnWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    void OnCreateEnd() override;
    void OnChangedRect() override;
    void OnChangedParentRect(bool animating) override;
    void OnDrawableChanged() override;
    void OnChangeEnabledInherit() override;
    void OnColorDepthChanged(int depth) override;
    bool OnXMLLoad_Node(IXMLDOMNode* node, bool* handled) override;
    bool OnSubProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT result) override;

protected:
    // Called before every repositioning.
    virtual void OnPreSetWindowRect() {}

private:
    // Watches an adopted window for its end.
    class CAdoptedWatch : public CKWindowMessageHook {
    public:
        explicit CAdoptedWatch(CZuItemWindow* owner) : m_owner(owner) {}
        // Watches `hwnd` for the calling thread, the item's.
        void Watch(HWND hwnd);
        // On the item's thread only: a window of another thread is found
        // dead by the IsWindow check before the item's next use of it.
        bool OnSubProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        CZuItemWindow* m_owner;
        DWORD m_thread = 0;
    };

    static LRESULT SelfWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The window still alive, or null after dropping a dead one.
    HWND LiveWindow();
    void LeaveAdopted();
    // The common step of repositioning; `needVisible`: only while shown.
    void Reposition(bool needVisible);
    bool Paint();

    HWND m_window = nullptr;
    CWnd m_selfWnd;
    bool m_self = false;
    std::unique_ptr<CKDib> m_pic;
    CString m_hint;
    CAdoptedWatch m_watch{this};
};
