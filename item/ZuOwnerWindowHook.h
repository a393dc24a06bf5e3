// CZuOwnerWindowHook: the base of the attach modules that watch the window
// owning an item's items window (the host's top-level window) and turn its
// state into one of two item modes. It notes the window that is the owner
// when it is made and keeps that one; the class that completes the module
// hooks it last in its constructor (HookOwnerWindow), so that a message on
// the window's thread never meets a module still being built.
//
// The window's messages arrive on the window's thread. For each message the
// module watches, the hook reads the window's state there and passes it,
// with the message, to OnOwnerMessage on the item's thread: at once when
// that is the same thread, else as a run-once task, which does nothing once
// the module is gone or its item is not created. Releasing the hook from
// the item's thread returns once a callback running on the window's thread
// has ended.
#pragma once

#include "item/ZuItemThreadLink.h"
#include "platform/afx/String.h"
#include "platform/fundo/KWindowMessageHook.h"

class CItem;

class CZuOwnerWindowHook : public CKWindowMessageHook {
public:
    // The owner window's state, as read on its thread.
    struct CState {
        bool exists = false;
        bool enabled = false;
        bool active = false;  // it is the active window
        bool zoomed = false;
    };

    // The window that owns the item's items window, or null.
    static HWND GetOwnerWindow(const CItem* item);
    static CState ReadState(HWND window);

    // Always false: the window handles its messages as usual.
    bool OnSubProc(UINT message, WPARAM wParam, LPARAM lParam) final;

protected:
    CZuOwnerWindowHook(CItem* item, const CString& mode0, const CString& mode1);
    ~CZuOwnerWindowHook() override;

    // Hooks the noted owner window; the last step of the final class's
    // constructor.
    void HookOwnerWindow();

    // The two mode names; an index other than 0 or 1 names none (empty).
    bool SetModeName(int index, const CString& name);
    CString GetModeName(int index) const;
    // The item's mode manager (found or made) takes the name of that index.
    void ApplyMode(int index, CItem* item) const;

    // Called on the window's thread; none by default.
    virtual bool IsWatchedMessage(UINT message) const;
    // On the item's thread, with the hooked window's state when the message came.
    virtual void OnOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam, const CState& state);
    // The noted window's state now (nothing set once the window is gone).
    CState ReadHookedState() const { return ReadState(m_owner); }

private:
    CZuItemThreadLink m_link;
    // Set before the hook and never changed: read on the window's thread.
    const HWND m_owner;
    CString m_modes[2];
};
