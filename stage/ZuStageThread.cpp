#include "stage/ZuStageThread.h"

#include <utility>

#include "command/ZuHookCommandSender.h"
#include "hook/ZuHookChangerDrawDIB.h"
#include "platform/dom/Com.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/Wait.h"
#include "platform/wigo/Item.h"
#include "platform/wigo/ItemsFloatingWnd.h"
#include "platform/wigo/ItemsWnd.h"
#include "platform/wigo/ItemsWndArray.h"
#include "stage/ZuStage.h"

namespace {

// A stage's command, sent again on the host's thread as a command of the
// host item, while that item is still the one Create noted.
class CHostCommandTask : public CKThreadI::COnce {
public:
    CHostCommandTask(const CZuCommand& command, const CZuStageThread::CCreateInfo& info, CItemsWnd* wnd, WORD serial)
        : m_command(command), m_info(info), m_pWnd(wnd), m_serial(serial)
    {}

    void OnEvent() override
    {
        if (IsHostItemAlive())
            CZuHookCommandSender::SendCommandOwn(m_info.m_pHostItem, m_command, nullptr);
    }

private:
    // The window is asked whether it still exists before it is asked for
    // the item: the host may have deleted both since Create.
    bool IsHostItemAlive() const
    {
        return m_info.m_pHostItem && m_pWnd && CItemsWnd::GetpCItemsWnds()->Contains(m_pWnd) &&
               m_pWnd->IsCreatedCItem(m_info.m_pHostItem, m_serial);
    }

    const CZuCommand m_command;
    const CZuStageThread::CCreateInfo m_info;
    CItemsWnd* const m_pWnd;
    const WORD m_serial;
};

// A run-once task made of a function.
template <class Work>
class CWorkTask : public CKThreadI::COnce {
public:
    explicit CWorkTask(Work work) : m_work(std::move(work)) {}
    void OnEvent() override { m_work(); }

private:
    Work m_work;
};

template <class Work>
std::shared_ptr<CKThreadI::COnce> MakeTask(Work work)
{
    return std::make_shared<CWorkTask<Work>>(std::move(work));
}

}  // namespace

// ---- The host's side ----------------------------------------------------------

CZuStageThread::CZuStageThread() : m_hStartEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CZuStageThread::~CZuStageThread()
{
    EndStageThread();
    CloseHandle(m_hStartEvent);
    m_pHostThreadWindow.reset();
    m_pStageThreadWindow.reset();
}

void CZuStageThread::EndStageThread()
{
    if (!m_bStarted || m_bEnded)
        return;
    m_bEnded = true;
    // A dead window answers nothing, and a quit for a thread that has
    // ended is dropped: the thread is ended either way, and joined.
    if (m_hBaseWnd)
        SendMessageW(m_hBaseWnd, WM_CLOSE, 0, 0);
    PostThreadMessageW(m_nThreadID, WM_QUIT, 0, 0);
    WaitForSingleObject(m_hThread, INFINITE);
}

bool CZuStageThread::Create(const CCreateInfo& info)
{
    if (m_bStarted)
        return false;
    m_createInfo = info;
    m_pHostItemsWnd = info.m_pHostItem ? info.m_pHostItem->GetItemsWnd() : nullptr;
    m_hostItemSerial = info.m_pHostItem ? info.m_pHostItem->GetSerial() : 0;
    m_pHostThreadWindow = CKThreadWindow::CreateInstance(info.m_hParent);
    if (!CreateThread(0, 0, nullptr))
        return false;
    m_bStarted = true;
    // A start-up that fails ends the thread without the event: the wait
    // ends with whichever comes first.
    const HANDLE waited[] = {m_hStartEvent, m_hThread};
    if (WaitForMultipleObjects(2, waited, FALSE, INFINITE) == WAIT_OBJECT_0)
        return true;
    WaitForSingleObject(m_hThread, INFINITE);
    return false;
}

void CZuStageThread::SendCommand(std::shared_ptr<CCommand> task, bool flag)
{
    if (!task || !m_pStageThreadWindow)
        return;
    m_pStageThreadWindow->RegistOnce(MakeTask([this, task = std::move(task)] { RunOnStage(*task); }), flag);
}

// ---- The stage thread's side --------------------------------------------------

BOOL CZuStageThread::InitInstance()
{
    m_bAutoDelete = FALSE;
    const HRESULT com = CoInitialize(nullptr);
    m_bCoInitialized = com == S_OK;
    if (FAILED(com))
        return FALSE;
    m_pStage.reset(NewZuStage(m_createInfo));
    if (!m_pStage)
        return FALSE;
    m_pObserver = std::make_unique<CObserver>(this);
    m_pStage->GetCommandObservable().AddObserver(m_pObserver.get());
    if (!m_pStage->CreateItemsWnd(m_createInfo.m_hParent))
        return FALSE;
    m_pMainWnd = m_pStage->GetItemsFloatingWnd();
    m_pBaseWnd = m_pMainWnd;
    m_hBaseWnd = m_pMainWnd->GetSafeHwnd();
    m_pStageThreadWindow = m_pStage->GetThreadWindow();
    SetEvent(m_hStartEvent);
    // A skin that does not load leaves the stage destroyed, its window
    // with it, and so ends the thread's loop.
    m_pStage->Create(m_createInfo.m_hParent, m_createInfo.m_strSkinXml, CString(), false);
    return TRUE;
}

int CZuStageThread::ExitInstance()
{
    // The stage goes first: its Destroy releases the observer.
    m_pStage.reset();
    m_pObserver.reset();
    // This thread's animated bitmaps are of no other thread's use.
    CZuHookChangerDrawDIB::CAnimeDIB::ReleaseAnimeDIB();
    if (m_bCoInitialized)
        CoUninitialize();
    m_bCoInitialized = false;
    return CWinThread::ExitInstance();
}

CZuStage* CZuStageThread::NewZuStage(const CCreateInfo&)
{
    return new CZuStage;
}

void CZuStageThread::RunOnStage(CCommand& task)
{
    if (!m_pStage)
        return;
    task.m_pZuStage = m_pStage.get();
    task.OnEvent();
}

void CZuStageThread::CObserver::OnCommand(const CZuCommand& command)
{
    const std::shared_ptr<CKThreadWindow>& host = m_pThread->m_pHostThreadWindow;
    if (!host)
        return;
    host->RegistOnce(std::make_shared<CHostCommandTask>(command, m_pThread->m_createInfo, m_pThread->m_pHostItemsWnd,
                                                        m_pThread->m_hostItemSerial),
                     false);
}
