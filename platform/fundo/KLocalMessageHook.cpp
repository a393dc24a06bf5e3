/*
 * Registers the object itself as the calling thread's message filter; m_hooked keeps registration
 * and removal paired, down to the destructor.
 */
#include "platform/fundo/KLocalMessageHook.h"

CKLocalMessageHook::~CKLocalMessageHook()
{
    ReleaseLocalHook();
}

bool CKLocalMessageHook::SetLocalHook()
{
    if (m_hooked)
        return false;
    m_hooked = AddThreadMessageFilter(this) != FALSE;
    return m_hooked;
}

void CKLocalMessageHook::ReleaseLocalHook()
{
    if (m_hooked)
        RemoveThreadMessageFilter(this);
    m_hooked = false;
}

bool CKLocalMessageHook::OnLocalMessage(MSG&)
{
    return false;
}
