// CZuAttachWatchWMCOMMAND: turns the WM_COMMAND messages of a window the
// host chooses (typically its frame, whose menus and accelerators send
// them) into commands of the item the module is on. The host gives a watch
// table from the whole WM_COMMAND wParam (id and notification code) to a
// command; a watched message is sent as that command, its parameters as
// stored (no reserved word is replaced), through the item's event-to-
// command hook: to the item when it observes commands, its observing
// ancestors and its stage. The message may then go on to an MFC command
// target. Nothing in the skin makes the module.
//
//   static const CZuAttachWatchWMCOMMAND::WATCHFORMAT kWatch[] = {
//       {MAKEWPARAM(ID_FILE_OPEN, 0),
//        {u"Menu", u"Open", nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, nullptr}},
//   };
//   CZuAttachWatchWMCOMMAND* watch = CZuAttachWatchWMCOMMAND::CreateModule(item);
//   watch->SetWatchFormatTable(kWatch, 1);
//   watch->SetHookWindow(frame);
//
// Threads. The hook runs on the hooked window's thread: the table is
// looked up and the command target asked there (the table is locked, so
// the host may set it from the item's thread meanwhile). The command is
// sent on the item's thread: at once when that is the window's thread,
// else handed over in message order, and dropped when the module or its
// item has gone by then.
#pragma once

#include <atomic>
#include <mutex>

#include "command/ZuCommand.h"
#include "item/ZuItemThreadLink.h"
#include "platform/afx/CmdTarget.h"
#include "platform/afx/Map.h"
#include "platform/fundo/KWindowMessageHook.h"
#include "platform/wigo/ItemModule.h"

class CZuAttachWatchWMCOMMAND : public CModuleStatics<CZuAttachWatchWMCOMMAND, CItemsAttachModule>,
                                public CKWindowMessageHook {
public:
    // One row of a host's watch table:
    //   {MAKEWPARAM(id, code), {u"Kind", u"Command", u"sPrm1", ...}}
    struct WATCHFORMAT {
        UINT wParam;
        CZuCommand::ZUCOMMANDFORMAT format;
    };

    // An empty table, no command target, no window hooked.
    explicit CZuAttachWatchWMCOMMAND(CItem* item);
    // Releases the hook (waiting for a callback running on the window's
    // thread), then empties the table.
    ~CZuAttachWatchWMCOMMAND() override;

    // Replaces the table by the `count` rows (none for a null table or a
    // count below 1); a later row of the same wParam replaces an earlier
    // one. Each command is sent at once (delay -1), enabled.
    void SetWatchFormatTable(const WATCHFORMAT* rows, int count);
    void ReleaseSetWatchTable();
    // The command's stored copy for a wParam (its low 32 bits); false when
    // not watched.
    bool GetWatchCommand(WPARAM wParam, CZuCommand& out) const;

    // Asked with every watched or unwatched WM_COMMAND whose id is not 0;
    // not owned, null for none.
    void SetCmdTarget(CCmdTarget* target) { m_pCmdTarget.store(target); }
    CCmdTarget* GetCmdTarget() const { return m_pCmdTarget.load(); }

    // WM_COMMAND: a watched wParam sends its command; then, with a target
    // and an id (the low word) not 0, the target's OnCmdMsg(id, code, null,
    // null), the code being the high word when lParam (a control) is not 0,
    // else 0. True, so the window's procedure is skipped, only when the
    // target was asked and handled it. Any other message: false.
    bool OnSubProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // On the item's thread.
    void SendWatchCommand(const CZuCommand& command);

    CZuItemThreadLink m_link;
    mutable std::mutex m_lock;  // the table
    CMap<UINT, UINT, CZuCommand, const CZuCommand&> m_mapWatch;
    std::atomic<CCmdTarget*> m_pCmdTarget{nullptr};
};
