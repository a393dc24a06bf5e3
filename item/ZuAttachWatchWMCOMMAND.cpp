/*
 * Reacts to WM_COMMAND on a hooked window. OnSubProc looks the wParam up in the locked table and
 * has m_link run SendWatchCommand for a match, then asks the command target. Only the target's
 * answer can keep the message from the window's own procedure.
 */
#include "item/ZuAttachWatchWMCOMMAND.h"

#include "command/ZuHookCommandSender.h"
#include "platform/winapi/Messages.h"

namespace {

// The table's shape.
constexpr UINT kHashSize = 17;
constexpr INT_PTR kBlockSize = 10;

// The map's key: a 64-bit wParam holds the id and code in its low 32 bits.
UINT WatchKey(WPARAM wParam)
{
    // The code is part of the key: id 100 from a menu gives 100, from an accelerator (code 1)
    // 0x10064, so each needs its own row.
    return static_cast<UINT>(wParam & 0xFFFFFFFFu);
}

}  // namespace

CZuAttachWatchWMCOMMAND::CZuAttachWatchWMCOMMAND(CItem* item)
    : CModuleStatics(item), m_link(item), m_mapWatch(kBlockSize)
{
    m_mapWatch.InitHashTable(kHashSize);
}

CZuAttachWatchWMCOMMAND::~CZuAttachWatchWMCOMMAND()
{
    // Comes first: the hook base outlives the members, so a callback could otherwise reach a
    // destroyed map or mutex.
    ReleaseHookWindow();
    ReleaseSetWatchTable();
}

void CZuAttachWatchWMCOMMAND::SetWatchFormatTable(const WATCHFORMAT* rows, int count)
{
    std::lock_guard guard(m_lock);
    m_mapWatch.RemoveAll();
    for (int i = 0; rows && i < count; ++i)
        m_mapWatch.SetAt(rows[i].wParam, CZuCommand::CreateZuCommand(rows[i].format));
}

void CZuAttachWatchWMCOMMAND::ReleaseSetWatchTable()
{
    std::lock_guard guard(m_lock);
    m_mapWatch.RemoveAll();
}

bool CZuAttachWatchWMCOMMAND::GetWatchCommand(WPARAM wParam, CZuCommand& out) const
{
    std::lock_guard guard(m_lock);
    return m_mapWatch.Lookup(WatchKey(wParam), out) != FALSE;
}

bool CZuAttachWatchWMCOMMAND::OnSubProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND)
        return false;
    // Read before the send: a reaction to the command may delete the module.
    CCmdTarget* const target = m_pCmdTarget.load();
    const UINT id = LOWORD(wParam);
    // A copy, so the lock is free again before the send and a reaction may set a new table without
    // deadlock.
    CZuCommand command;
    if (GetWatchCommand(wParam, command))
        m_link.Run([this, command] { SendWatchCommand(command); });
    if (!target || id == 0)
        return false;
    // An accelerator's high word of 1 becomes 0 here, as for a menu.
    const int code = lParam ? HIWORD(wParam) : 0;
    return target->OnCmdMsg(id, code, nullptr, nullptr) != FALSE;
}

void CZuAttachWatchWMCOMMAND::SendWatchCommand(const CZuCommand& command)
{
    if (CZuHookCommandSender* sender = CZuHookCommandSender::CreateModule(GetItem()))
        sender->SendCommand(command);
}
