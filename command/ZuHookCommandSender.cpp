/*
 * Keeps commands per item mode and event name, and sends them to the item's observers when the
 * event is raised. SetCommand and AppendCommand fill m_table, whose maps hold plain pointers into
 * the lists that m_pool owns. Apart from OnCreateEnd, the event methods at the end of the code all
 * lead to SendCommandCommon, which picks a list by the item's mode, copies it, replaces the
 * reserved words and sends each command. AddObservers decides who receives them and in what order;
 * it runs at construction and again in OnCreateEnd.
 */
#include "command/ZuHookCommandSender.h"

#include <algorithm>

#include "item/ZuAttachModeManager.h"
#include "item/ZuItem.h"
#include "platform/winapi/Scan.h"
#include "platform/wigo/IIButton.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuGlobals.h"
#include "stage/ZuStage.h"

namespace {

const CString kWordItemPtr(u"%pItem%");
const CString kWordItemName(u"%ItemName%");
const CString kWordUserOperation(u"%bUserOperation%");
const CString kWordPoint(u"%Point%");

// The parameters are tested from the third to the first; the replacement
// is made only for a parameter that is the word.
template <class MakeText>
void ReplaceWord(CZuCommand& command, const CString& word, MakeText makeText)
{
    // Pointers to the members, so the assignment changes the caller's command itself.
    for (CString* param : {&command.sPrm3, &command.sPrm2, &command.sPrm1})
        if (*param == word)
            *param = makeText();
}

}  // namespace

CZuHookCommandSender::CZuHookCommandSender(CItem* item) : CModuleStatics(item)
{
    AddObservers(item, *this);
}

CZuHookCommandSender::~CZuHookCommandSender() = default;

// ---- The table ----

void CZuHookCommandSender::SetCommand(const CString& mode, const CString& event, const CZuCommandArray& commands)
{
    // The event name alone decides this, even for an empty list. AppendCommand gets here only for
    // a pair that has no list yet.
    if (event == ZuEventString::g_cEventPeriodic || event == ZuEventString::g_cEventLButtonPeriodicBegin) {
        if (CIIButton* button = CIIButton::CreateModule(GetItem()))
            button->SetPeriodic(0, false);
    }
    CZuCommandArray* pooled = nullptr;
    // Lists are matched by content. If Click and LButtonDown are both set to {A}, they share one
    // list; appending B to Click then gives {A, B} to both, and a later SetCommand with {A} finds
    // no equal list and stores a new one.
    for (auto it = m_pool.rbegin(); it != m_pool.rend() && !pooled; ++it)
        if (**it == commands)
            pooled = it->get();
    if (!pooled) {
        // The pool holds each list by pointer, so a list keeps its address when the vector grows;
        // the event maps depend on that.
        m_pool.push_back(std::make_unique<CZuCommandArray>(commands));
        pooled = m_pool.back().get();
    }
    // The lookup creates an empty slot for a new mode and it is filled right away, so no mode
    // stays in the table with a null map.
    std::unique_ptr<CMapEventToAryCommand>& events = m_table[mode];
    if (!events)
        events = std::make_unique<CMapEventToAryCommand>(10);
    events->SetAt(event, pooled);
}

void CZuHookCommandSender::AppendCommand(const CString& mode, const CString& event, const CZuCommandArray& commands)
{
    CZuCommandArray* pooled = FindCommand(mode, event);
    if (!pooled) {
        SetCommand(mode, event, commands);
        return;
    }
    // A copy first: the list may be appended to itself.
    const CZuCommandArray added(commands);
    // The count comes from the copy, so {A, B} appended to itself ends as {A, B, A, B}; counting
    // the growing list would never end.
    for (INT_PTR i = 0; i < added.GetSize(); ++i)
        pooled->Add(added[i]);
}

// On false, out keeps what it held. A pair set to an empty list still counts as having one and
// gives true.
bool CZuHookCommandSender::GetCommand(const CString& mode, const CString& event, CZuCommandArray& out) const
{
    const CZuCommandArray* pooled = FindCommand(mode, event);
    if (!pooled)
        return false;
    out = *pooled;
    return true;
}

const CZuHookCommandSender::CMapEventToAryCommand*
CZuHookCommandSender::GetMapEventToAryCommand(const CString& mode) const
{
    const auto it = m_table.find(mode);
    return it == m_table.end() ? nullptr : it->second.get();
}

// There is no fallback to the default mode here, so setting, appending and reading touch exactly
// the mode named. The result is the shared list itself, which AppendCommand changes in place.
CZuCommandArray* CZuHookCommandSender::FindCommand(const CString& mode, const CString& event) const
{
    const CMapEventToAryCommand* events = GetMapEventToAryCommand(mode);
    CZuCommandArray* pooled = nullptr;
    return events && events->Lookup(event, pooled) ? pooled : nullptr;
}

// ---- Sending ----

void CZuHookCommandSender::SendCommandCommon(const CString& event, const CChangeTable* context)
{
    CItem* item = GetItem();
    if (!item || !item->GetItemsWnd())
        return;  // an item outside every items window raises no events

    const CString& mode = CZuAttachModeManager::GetMode(item);
    const CMapEventToAryCommand* events = GetMapEventToAryCommand(mode);
    // The fallback is per mode, not per event: a mode whose map holds only Click sends nothing for
    // LButtonDown, even when the default mode has a list for it.
    if (!events && !mode.IsEmpty())
        events = GetMapEventToAryCommand(CZuAttachModeManager::GetDefaultItemMode());
    CZuCommandArray* pooled = nullptr;
    if (!events || !events->Lookup(event, pooled) || !pooled || pooled->IsEmpty())
        return;

    // A reaction may append to the pooled list, or end this hook, alone or
    // with its item (or its items window): the send walks a copy and
    // touches the hook again only once the item is still in the life the
    // send began in and still holds it.
    const CZuCommandArray commands(*pooled);
    const CItem::CGuard alive(item);
    const CItemHookModule* self = this;
    for (INT_PTR i = 0; i < commands.GetSize(); ++i) {
        // A fresh copy for each command leaves the reserved words in the stored list, and the
        // item's name is read anew each time, so a rename by an earlier reaction shows in the next
        // command.
        CZuCommand command(commands[i]);
        ConvertResevedWords(command, item, context);
        SendCommand(command);
        // IsAlive must come first, since HasHookModule is called on the item. The hook is only
        // compared by address.
        if (!alive.IsAlive() || !item->HasHookModule(self))
            return;
    }
}

void CZuHookCommandSender::ConvertResevedWords(CZuCommand& command, const CItem* item, const CChangeTable* context)
{
    ReplaceWord(command, kWordItemPtr, [item] { return Ptr2String(item); });
    ReplaceWord(command, kWordItemName, [item] { return item ? item->GetName() : CString(); });
    if (!context)
        return;
    ReplaceWord(command, kWordUserOperation,
                [context] { return FormatCString(u"%d", context->m_bUserOperation ? 1 : 0); });
    ReplaceWord(command, kWordPoint,
                [context] { return FormatCString(u"%d,%d", context->m_point.x, context->m_point.y); });
}

// Needs no hook on the item: the observers are gathered into a temporary observable for this one
// send, and neither the table nor the mode is consulted.
void CZuHookCommandSender::SendCommandOwn(CItem* item, const CZuCommand& command, const CChangeTable* context)
{
    CZuCommand copy(command);
    ConvertResevedWords(copy, item, context);
    CZuCommandObservable observable;
    AddObservers(item, observable);
    observable.SendCommand(copy);
}

void CZuHookCommandSender::AddObservers(CItem* item, CZuCommandObservable& observable)
{
    if (!item)
        return;
    // In list order: the stage, the observing ancestors from the outermost,
    // the item itself. The observable serves its list from the end.
    std::vector<CZuCommandObserver*> chain;
    for (CItem* at = item; at; at = at->GetParent())
        if (auto* observer = dynamic_cast<CZuCommandObserver*>(at))
            chain.push_back(observer);
    if (CZuStage* stage = CZuItem::GetZuStage(item))
        chain.push_back(stage);
    std::reverse(chain.begin(), chain.end());

    // Observers held already keep their places. A missing one goes right
    // after the chain's previous member (at the front when there is none),
    // so a stage or ancestor gained after the hook was made is still
    // served after the item, not before it.
    const CZuCommandObservable::CObserverArray& held = observable.GetObservers();
    // A copy, because held refers to the observable's own list, which is released before the new
    // one is put in.
    std::vector<CZuCommandObserver*> list(held.GetData(), held.GetData() + held.GetSize());
    bool changed = false;
    std::size_t next = 0;
    for (CZuCommandObserver* observer : chain) {
        const auto at = std::find(list.begin(), list.end(), observer);
        if (at != list.end()) {
            next = static_cast<std::size_t>(at - list.begin()) + 1;
            continue;
        }
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(next++), observer);
        changed = true;
    }
    if (!changed)
        return;
    observable.ReleaseAllObserver();
    for (CZuCommandObserver* observer : list)
        observable.AddObserver(observer);
}

// ---- Pointers as text ----

CString CZuHookCommandSender::Ptr2String(const void* pointer)
{
    return FormatCString(u"%p", pointer);
}

void* CZuHookCommandSender::String2Ptr(const CString& text)
{
    void* pointer = nullptr;
    // A result of 1 means the pointer was read; otherwise the variable may not have been set.
    return ScanFormat(text, u"%p", &pointer) == 1 ? pointer : nullptr;
}

CItem* CZuHookCommandSender::String2ItemPtr(const CString& text)
{
    // Compared as an address only: nothing is read through the pointer
    // before a window's register has vouched for it.
    auto* item = static_cast<CItem*>(String2Ptr(text));
    // The cast fits text made from a CItem pointer, as ConvertResevedWords makes it; the address
    // of another base of the same object could differ.
    return item && CItemsWnd::GetpCItemsWnds()->FindItemsWndOfItem(item) ? item : nullptr;
}

// ---- Events ----

void CZuHookCommandSender::SendCommandAt(const WCHAR* event, CPoint point)
{
    // The user flag is false here, so "%bUserOperation%" becomes 0 even for a mouse click. The
    // context lives on the stack, only for the length of the send.
    const CChangeTable context(false, point);
    SendCommandCommon(event, &context);
}

void CZuHookCommandSender::SendCommandByUser(const WCHAR* event, bool user)
{
    const CChangeTable context(user, CPoint(0, 0));
    SendCommandCommon(event, &context);
}

void CZuHookCommandSender::OnCreateEnd()
{
    // Picks up ancestors or a stage gained since construction; when nothing is new, the list is
    // left untouched.
    AddObservers(GetItem(), *this);
}

void CZuHookCommandSender::OnLButtonDown(UINT, CPoint point)
{
    SendCommandAt(ZuEventString::g_cEventLButtonDown, point);
}

void CZuHookCommandSender::OnLButtonUp(UINT, CPoint point)
{
    SendCommandAt(ZuEventString::g_cEventLButtonUp, point);
}

void CZuHookCommandSender::OnLButtonDblClk(UINT, CPoint point)
{
    SendCommandAt(ZuEventString::g_cEventLButtonDblClk, point);
}

void CZuHookCommandSender::OnRButtonDown(UINT, CPoint point)
{
    SendCommandAt(ZuEventString::g_cEventRButtonDown, point);
}

void CZuHookCommandSender::OnRButtonUp(UINT, CPoint point)
{
    SendCommandAt(ZuEventString::g_cEventRButtonUp, point);
}

void CZuHookCommandSender::OnClick(UINT, CPoint point)
{
    SendCommandAt(ZuEventString::g_cEventClick, point);
}

void CZuHookCommandSender::OnLButtonPeriodic()
{
    SendCommandCommon(ZuEventString::g_cEventPeriodic, nullptr);
}

void CZuHookCommandSender::OnLButtonPeriodicBegin()
{
    SendCommandCommon(ZuEventString::g_cEventLButtonPeriodicBegin, nullptr);
}

void CZuHookCommandSender::OnSliderPositionChanged(bool user)
{
    SendCommandByUser(ZuEventString::g_cEventSliderPositionChanged, user);
}

void CZuHookCommandSender::OnSliderUserOperationEnd()
{
    SendCommandCommon(ZuEventString::g_cEventSliderUserOperationEnd, nullptr);
}

void CZuHookCommandSender::OnContextMenu(CPoint point)
{
    SendCommandAt(ZuEventString::g_cEventContextMenu, point);
}

// The changed indexes are not passed on; a command can learn only whether the user made the
// change.
void CZuHookCommandSender::OnGroupManagerSelectChanged(CUIntArray&, bool user)
{
    SendCommandByUser(ZuEventString::g_cEventGroupManagerSelectChanged, user);
}

void CZuHookCommandSender::OnListBoxSelectChanged(bool user)
{
    SendCommandByUser(ZuEventString::g_cEventListBoxSelectChanged, user);
}

void CZuHookCommandSender::OnComboBoxSelectChanged(bool user)
{
    SendCommandByUser(ZuEventString::g_cEventComboBoxSelectChanged, user);
}

// The point is dropped and no context is given, so a "%Point%" parameter goes out as that literal
// text.
void CZuHookCommandSender::OnMouseIn(CPoint, CItem*)
{
    SendCommandCommon(ZuEventString::g_cEventMouseIn, nullptr);
}

void CZuHookCommandSender::OnMouseOut(CItem*)
{
    SendCommandCommon(ZuEventString::g_cEventMouseOut, nullptr);
}

void CZuHookCommandSender::OnCheckBoxClick()
{
    SendCommandCommon(ZuEventString::g_cEventCheckBoxClick, nullptr);
}

void CZuHookCommandSender::OnChangeCheck()
{
    SendCommandCommon(ZuEventString::g_cEventChangeCheck, nullptr);
}

void CZuHookCommandSender::OnTextBoxChangeText()
{
    SendCommandCommon(ZuEventString::g_cEventTextBoxChangeText, nullptr);
}

void CZuHookCommandSender::OnDrawableChanged()
{
    SendCommandCommon(ZuEventString::g_cEventDrawableChanged, nullptr);
}

void CZuHookCommandSender::OnCaptureChanged()
{
    SendCommandCommon(ZuEventString::g_cEventCaptureChanged, nullptr);
}
