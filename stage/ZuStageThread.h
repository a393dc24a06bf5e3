// CZuStageThread: a stage that runs on a user-interface thread of its own.
//
// The host makes the thread object and calls Create, which returns once
// the new thread has made the stage's window on the host's parent window;
// the skin is then read on the stage thread. Work crosses between the two
// threads only as run-once tasks on the other thread's queue:
//
// - every command that reaches the stage's observable is copied to the
//   host's thread and sent there again as a command of the host item (its
//   reserved words filled for that item), to the host item's observers
//   and its stage; it is dropped when there is no host item, or the host
//   item has gone by then (its items window, or the item by its serial);
// - the host hands work to the stage as a CCommand through SendCommand; it
//   runs on the stage thread with the stage at hand, or is dropped when
//   the stage thread has no stage (any more).
//
//   class CShowPanel : public CZuStageThread::CCommand {
//       void OnEvent() override { GetZuStage()->SearchItem(u"panel", u"")->SetVisible(true); }
//   };
//   CZuStageThread thread;
//   CZuStageThread::CCreateInfo info;
//   info.m_hParent = hostWindow;
//   info.m_strSkinXml = u"/skins/panel.xml";
//   info.m_pHostItem = hostItem;           // the host's commands come from it
//   if (thread.Create(info))
//       thread.SendCommand(std::make_shared<CShowPanel>(), false);
//
// Life. The host owns the thread object and deletes it on its own thread;
// the destructor ends the stage thread (closing the stage's window, and
// asking its loop to quit) and returns once it has ended. A class derived
// from CZuStageThread calls EndStageThread() first in its own destructor,
// so that the thread has ended before the derived part goes (the thread
// calls the object's virtual members until its end):
//
//   CHostStageThread::~CHostStageThread() { EndStageThread(); }
//
// The stage and the command observer are made and deleted on the stage
// thread only: its end (ExitInstance) deletes them, also after a start-up
// that failed, and then the animated bitmaps made on the thread. A skin
// that does not load destroys the stage's window, which ends the stage
// thread by itself; the host is not told, and deleting the object later is
// still sound.
//
// Waiting. Create and the destructor block the host's thread, but handle
// the sends made to it meanwhile (and nothing else), so the stage thread
// may send to the host's windows while it makes or destroys its own.
//
// Threads. The host reads nothing that the stage thread writes except
// what the start-up hands over (the stage's window and queue, noted before
// Create returns) and what the thread's end hands over.
#pragma once

#include <memory>

#include "command/ZuCommandObserver.h"
#include "platform/afx/String.h"
#include "platform/afx/WinThread.h"
#include "platform/fundo/KThreadWindow.h"

class CItem;
class CItemsWnd;
class CWnd;
class CZuStage;

class CZuStageThread : public CWinThread {
public:
    // What Create starts the stage with.
    class CCreateInfo {
    public:
        // The window the stage's floating window is made on (a window of
        // the host's thread); null for none.
        HWND m_hParent = nullptr;
        // The skin, read on the stage thread; empty for none.
        CString m_strSkinXml;
        // The host's item (of the host's thread) whose commands the
        // stage's commands become; null: the host gets none.
        CItem* m_pHostItem = nullptr;
        // The host's own value, copied with the record and never used.
        DWORD m_dwUser = 0;
    };

    // The observer of the stage's commands, on the stage thread: it copies
    // each command to the host's thread.
    class CObserver : public CZuCommandObserver {
    public:
        explicit CObserver(CZuStageThread* thread) : m_pThread(thread) {}
        ~CObserver() override { CloseCommands(); }
        CObserver(const CObserver&) = delete;
        CObserver& operator=(const CObserver&) = delete;
        void OnCommand(const CZuCommand& command) override;

    private:
        CZuStageThread* const m_pThread;
    };

    // The base of the host's tasks for the stage thread: OnEvent runs there,
    // once, with GetZuStage() the thread's stage (never null then).
    class CCommand : public CKThreadI::COnce {
    public:
        CZuStage* GetZuStage() const { return m_pZuStage; }

    private:
        friend class CZuStageThread;
        CZuStage* m_pZuStage = nullptr;
    };

    // Not started: no stage, no observer.
    CZuStageThread();
    // Once started: ends the stage thread and waits for its end (see the
    // top of the file). Deletes neither stage nor observer: the stage
    // thread did.
    ~CZuStageThread() override;
    CZuStageThread(const CZuStageThread&) = delete;
    CZuStageThread& operator=(const CZuStageThread&) = delete;

    // Starts the stage thread on `info` and waits until it has made the
    // stage's window (true) or ended without (false, the thread joined).
    // False too when the thread cannot be started or was started before.
    bool Create(const CCreateInfo& info);
    // Ends the stage thread as the destructor does, and returns once it has
    // ended; nothing when it was never started or has been ended so. Tasks
    // sent afterwards are dropped.
    void EndStageThread();
    // Queues `task` (with `flag`) to the stage thread, where OnEvent runs
    // with the stage at hand. Dropped when the thread was never started,
    // has ended, or has no stage when the task comes to run.
    void SendCommand(std::shared_ptr<CCommand> task, bool flag = false);
    // The stage's floating window as it was when Create returned true;
    // null before. It is the stage thread's: the host may send to it.
    CWnd* GetBaseWindow() const { return m_pBaseWnd; }
    const CCreateInfo& GetCreateInfo() const { return m_createInfo; }

protected:
    // ---- On the stage thread ----
    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    // A new stage for the thread, on the stage thread; null ends the
    // start-up. A host overrides it to make a stage class of its own.
    virtual CZuStage* NewZuStage(const CCreateInfo& info);
    // A host's task on the stage thread, with the stage at hand; dropped
    // without a stage.
    void RunOnStage(CCommand& task);

    // Whether this thread's CoInitialize gave S_OK, so that ExitInstance
    // balances it.
    bool m_bCoInitialized = false;
    CCreateInfo m_createInfo;
    // The host item's items window and serial, noted by Create: a queued
    // command is sent only while both still hold.
    CItemsWnd* m_pHostItemsWnd = nullptr;
    WORD m_hostItemSerial = 0;
    // Manual reset, set by the stage thread once the stage's window exists.
    HANDLE m_hStartEvent = nullptr;
    // The queue into the host's thread.
    std::shared_ptr<CKThreadWindow> m_pHostThreadWindow;
    // Noted by the stage thread before the start-up event, read by the host
    // after it.
    CWnd* m_pBaseWnd = nullptr;
    HWND m_hBaseWnd = nullptr;
    std::shared_ptr<CKThreadWindow> m_pStageThreadWindow;
    bool m_bStarted = false;
    bool m_bEnded = false;
    // The stage thread's alone.
    std::unique_ptr<CZuStage> m_pStage;
    std::unique_ptr<CObserver> m_pObserver;
};
