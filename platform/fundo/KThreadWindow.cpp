/*
 * Resolves a window to its thread's loop once, at creation, and posts each task there as a
 * closure; a null task is ignored.
 */
#include "platform/fundo/KThreadWindow.h"

void CKThreadI::RegistOnce(std::shared_ptr<COnce> task, bool)
{
    if (task)
        m_loop.PostTask([task = std::move(task)] { task->OnEvent(); });
}

std::shared_ptr<CKThreadWindow> CKThreadWindow::CreateInstance(HWND hwnd)
{
    CThreadLoop loop = CThreadLoop::OfWindow(hwnd);
    if (loop.IsEmpty())
        loop = CThreadLoop::Current();
    return std::shared_ptr<CKThreadWindow>(new CKThreadWindow(std::move(loop), hwnd));
}
