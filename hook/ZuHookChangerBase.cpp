/*
 * Stores the records of a changer and decides when one of them reaches the item. Setters, the mode
 * message and state changes all end in GetInfoSafe, which asks the process-wide lookup, and then
 * in the derived class's OnUpdateRequest. The map owns the records and hands out plain pointers,
 * which hold only until the record is replaced or the map is emptied.
 */
#include "hook/ZuHookChangerBase.h"

#include "item/ZuAttachModeManager.h"
#include "stage/ZuGlobals.h"

// Constant-initialised, so a changer made by another file's static
// initialiser already finds the default here.
std::atomic<CZuHookChangerBase::LookupSafeFunction> CZuHookChangerBase::s_pLookupSafeForMapInfo{
    &CZuHookChangerBase::LookupSafeForMapInfoDefault};

// ---- CMapInfo ----

CString CZuHookChangerBase::CMapInfo::MakeKey(const CString& mode, const CString& state)
{
    return mode + u"/" + state;
}

bool CZuHookChangerBase::CMapInfo::Lookup(const CString& mode, const CString& state, CInfoBase*& out) const
{
    // On a miss, out is left as it was; callers rely on the return value.
    const auto it = m_records.find(MakeKey(mode, state));
    if (it == m_records.end())
        return false;
    out = it->second.get();
    return true;
}

void CZuHookChangerBase::CMapInfo::SetAt(const CString& mode, const CString& state, std::unique_ptr<CInfoBase> info)
{
    // Assigning over an existing key deletes the old record, so pointers to it from earlier
    // lookups end here.
    m_records[MakeKey(mode, state)] = std::move(info);
}

bool CZuHookChangerBase::CMapInfo::LookupSafe(const CString& mode, const CString& state, CInfoBase*& out) const
{
    // The function is fetched at each call, so a replacement also reaches changers that already
    // exist.
    return GetLookupSafeForMapInfo()(m_item, *this, mode, state, out);
}

// ---- The changer ----

CZuHookChangerBase::CZuHookChangerBase(CItem* item) : CItemHookModule(item), m_mapInfo(item) {}

CZuHookChangerBase::~CZuHookChangerBase()
{
    DeleteInfoAll();
}

CZuHookChangerBase::CInfoBase* CZuHookChangerBase::GetInfo(const CString& mode, const CString& state) const
{
    CInfoBase* info = nullptr;
    return m_mapInfo.Lookup(mode, state, info) ? info : nullptr;
}

CZuHookChangerBase::CInfoBase* CZuHookChangerBase::GetInfoSafe(const CString& mode, const CString& state) const
{
    CInfoBase* info = nullptr;
    return m_mapInfo.LookupSafe(mode, state, info) ? info : nullptr;
}

CZuHookChangerBase::CInfoBase* CZuHookChangerBase::GetInfoSafe() const
{
    CItem* item = GetItem();
    // Without an item there is no mode or state to ask for, so the defaults stand in.
    if (!item)
        return GetInfoSafe(ZuGlobals::DefaultItemMode(), ZuGlobals::DefaultStateText());
    const CString state = item->GetItemStateText();
    return GetInfoSafe(CZuAttachModeManager::GetMode(item), state);
}

CZuHookChangerBase::CInfoBase* CZuHookChangerBase::CreateInfo(const CString& mode, const CString& state)
{
    // Only the exact key counts here. With the fall-back, a setter for one mode would overwrite
    // the record that other modes share.
    if (CInfoBase* info = GetInfo(mode, state))
        return info;
    std::unique_ptr<CInfoBase> made = NewInfo();
    // Taken before the move empties the unique_ptr. The address stays good when the map grows, as
    // the map holds pointers and not the records themselves.
    CInfoBase* info = made.get();
    m_mapInfo.SetAt(mode, state, std::move(made));
    return info;
}

void CZuHookChangerBase::Update()
{
    if (const CInfoBase* info = GetInfoSafe())
        OnUpdateRequest(info);
}

// Also empties the map, so that the changer can take records again; the
// records are only ever deleted together.
void CZuHookChangerBase::DeleteInfoAll()
{
    m_mapInfo.RemoveAll();
}

void CZuHookChangerBase::ApplyIfEffective(const CInfoBase* info)
{
    // Compares addresses, not contents: writing the default mode's record does nothing to an item
    // whose current mode has a fitting record of its own.
    if (info && info == GetInfoSafe())
        OnUpdateRequest(info);
}

// ---- The lookup ----

bool CZuHookChangerBase::LookupSafeForMapInfoDefault(CItem* item, const CMapInfo& map, const CString& mode,
                                                     const CString& state, CInfoBase*& out)
{
    (void)item;
    const CString& defaultMode = ZuGlobals::DefaultItemMode();
    const CString& defaultState = ZuGlobals::DefaultStateText();
    // Mode outranks state: with records for (Selected, default state) and (default mode,
    // Disabled), an item that is Selected and Disabled gets the first. The chain stops at the
    // first hit, so out is written once at most.
    return map.Lookup(mode, state, out) || map.Lookup(mode, defaultState, out) || map.Lookup(defaultMode, state, out) ||
           map.Lookup(defaultMode, defaultState, out);
}

void CZuHookChangerBase::SetLookupSafeForMapInfo(LookupSafeFunction lookup)
{
    // Applies nothing by itself; items keep what they have until their next update. The release
    // pairs with the acquire in the getter, so data prepared before installing the function is
    // visible to threads that read the pointer.
    s_pLookupSafeForMapInfo.store(lookup, std::memory_order_release);
}

CZuHookChangerBase::LookupSafeFunction CZuHookChangerBase::GetLookupSafeForMapInfo()
{
    const LookupSafeFunction lookup = s_pLookupSafeForMapInfo.load(std::memory_order_acquire);
    return lookup ? lookup : &LookupSafeForMapInfoDefault;
}

// ---- Events ----

void CZuHookChangerBase::OnNotifyMessage(const CItemsMsg& msg)
{
    if (msg.m_nMsgID == ZuGlobals::MSGID_MODECHANGED())
        Update();
}

void CZuHookChangerBase::OnChangeState()
{
    if (IsStateChangedUpdate())
        Update();
}
