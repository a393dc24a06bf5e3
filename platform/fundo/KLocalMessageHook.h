// A thread-local message hook: sees the messages of every window of one
// thread.
#pragma once

#include "platform/winapi/Input.h"

// Once set, OnLocalMessage sees every message the thread's loop dispatches
// and every input delivered on the thread, before the window does; true
// swallows the message. Set, release and destroy the hook on the thread
// it watches.
class CKLocalMessageHook : private IThreadMessageFilter {
public:
    CKLocalMessageHook() = default;
    virtual ~CKLocalMessageHook();
    CKLocalMessageHook(const CKLocalMessageHook&) = delete;
    CKLocalMessageHook& operator=(const CKLocalMessageHook&) = delete;

    // Watches the calling thread; false when already set.
    bool SetLocalHook();
    void ReleaseLocalHook();
    bool IsLocalHooked() const { return m_hooked; }

    virtual bool OnLocalMessage(MSG& msg);

private:
    bool OnThreadMessage(MSG& msg) override { return OnLocalMessage(msg); }
    bool m_hooked = false;
};
