// Window message hooks: observers of every message of one window.
#pragma once

#include <atomic>

#include "platform/winapi/Window.h"

// Every message of the hooked window reaches OnSubProc before the window's
// procedure, and OnSubProcAfterProcessed after it. A window may have
// several hooks; each sees every message (in the order they were set),
// and they may be released in any order. Callbacks run on the window's
// thread. A hook is released when its window is destroyed (after it saw
// WM_DESTROY and WM_NCDESTROY) and when the hook is destroyed.
class CKWindowMessageHook : private IWindowMessageObserver {
public:
    CKWindowMessageHook() = default;
    virtual ~CKWindowMessageHook();
    CKWindowMessageHook(const CKWindowMessageHook&) = delete;
    CKWindowMessageHook& operator=(const CKWindowMessageHook&) = delete;

    // Hooks the window, releasing the one hooked before; false for a null
    // or dead window.
    bool SetHookWindow(HWND hwnd);
    void ReleaseHookWindow();
    // The hooked window, null when none (or once it was destroyed).
    HWND GetHookWindow() const;

    // True marks the message handled: the window's procedure is skipped and
    // the message's result is what SetSubProcResult set (0 by default);
    // the other hooks still see it. False by default.
    virtual bool OnSubProc(UINT message, WPARAM wParam, LPARAM lParam);
    // After the window's procedure handled the message (not called when a
    // hook handled it).
    virtual void OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT result);

protected:
    // From inside OnSubProc: the result of a message it handles. OnSubProc
    // may delete its hook (a reaction to the message): nothing of the hook
    // is touched after it returns.
    void SetSubProcResult(LRESULT result);

private:
    bool OnWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnWindowMessageProcessed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT result) override;

    // Atomic: the window may belong to another thread, which drops it when
    // the window goes while this thread sets or releases the hook.
    std::atomic<HWND> m_hwnd{nullptr};
};
