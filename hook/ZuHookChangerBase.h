// CZuHookChangerBase: the base of the changers, hook modules that keep one
// setting record per item mode and item state and apply to their item the
// record that fits its current mode and state.
//
// Records. A changer's records live in its CMapInfo under the key mode +
// "/" + state (case-sensitive). The key is not escaped, so mode "x/y" with
// state "z" and mode "x" with state "y/z" share one record. Each changer
// makes its own record kind in NewInfo.
//
// The effective record is the one the process-wide lookup finds for the
// item's current mode (CZuAttachModeManager::GetMode) and state text
// (CItem::GetItemStateText). The default lookup falls back from (mode,
// state) to (mode, default state), (default mode, state) and (default
// mode, default state); the default mode is empty and the default state is
// the item library's default state text ("Normal").
//
// Applying. The mode-changed item message re-applies the effective record,
// and so does a change of the item's state for changers whose
// IsStateChangedUpdate is true. When no record fits, nothing is applied and
// the item keeps what the last record gave it.
//
// The setters of the changers follow one pattern: find or make the record
// under the exact key, copy the value into it, and apply it only when it is
// now the effective record. Their getters copy the record of the exact key
// and never fall back.
//
// Threads. A changer runs on its item's thread. The lookup pointer is
// process-wide: read on every thread, replaced at most rarely (a hook that
// tries other keys first installs it once), so it is atomic.
#pragma once

#include <atomic>
#include <memory>
#include <unordered_map>

#include "platform/afx/String.h"
#include "platform/wigo/ItemModule.h"

class CZuHookChangerBase : public CItemHookModule {
public:
    // A record; each changer derives its own.
    class CInfoBase {
    public:
        CInfoBase() = default;
        virtual ~CInfoBase() = default;
        CInfoBase(const CInfoBase&) = default;
        CInfoBase& operator=(const CInfoBase&) = default;
    };

    // The records by key, owned, and the item they belong to.
    class CMapInfo {
    public:
        explicit CMapInfo(CItem* item) : m_item(item) {}
        CMapInfo(const CMapInfo&) = delete;
        CMapInfo& operator=(const CMapInfo&) = delete;

        // mode + "/" + state.
        static CString MakeKey(const CString& mode, const CString& state);

        // The record stored under exactly that key; false when none.
        bool Lookup(const CString& mode, const CString& state, CInfoBase*& out) const;
        // Stores the record under the key; a record there before is deleted.
        void SetAt(const CString& mode, const CString& state, std::unique_ptr<CInfoBase> info);
        // The process-wide lookup with this map's item.
        bool LookupSafe(const CString& mode, const CString& state, CInfoBase*& out) const;
        // Deletes every record.
        void RemoveAll() { m_records.clear(); }
        int GetCount() const { return static_cast<int>(m_records.size()); }
        CItem* GetItem() const { return m_item; }

    private:
        std::unordered_map<CString, std::unique_ptr<CInfoBase>> m_records;
        CItem* m_item;
    };

    // The lookup function: the record for (mode, state) of the map, by the
    // function's own rules; false when none.
    using LookupSafeFunction = bool (*)(CItem* item, const CMapInfo& map, const CString& mode, const CString& state,
                                        CInfoBase*& out);

    ~CZuHookChangerBase() override;

    // The record under exactly (mode, state), or null.
    CInfoBase* GetInfo(const CString& mode, const CString& state) const;
    // The record the lookup function finds for (mode, state), or null.
    CInfoBase* GetInfoSafe(const CString& mode, const CString& state) const;
    // The effective record: the same for the item's current mode and state.
    CInfoBase* GetInfoSafe() const;
    // The record under exactly (mode, state), made with NewInfo when absent.
    CInfoBase* CreateInfo(const CString& mode, const CString& state);
    // Applies the effective record, when there is one.
    void Update();
    // Deletes every record.
    void DeleteInfoAll();
    int GetInfoCount() const { return m_mapInfo.GetCount(); }

    // The fall-back order: (mode, state), (mode, default state), (default
    // mode, state), (default mode, default state). The item is not used.
    static bool LookupSafeForMapInfoDefault(CItem* item, const CMapInfo& map, const CString& mode, const CString& state,
                                            CInfoBase*& out);
    // Replaces the process-wide lookup; null restores the default.
    static void SetLookupSafeForMapInfo(LookupSafeFunction lookup);
    // The lookup in effect, never null: a replacement that calls the
    // previous one keeps this value.
    static LookupSafeFunction GetLookupSafeForMapInfo();

    // The mode-changed message applies the effective record.
    void OnNotifyMessage(const CItemsMsg& msg) override;
    // A state change applies it when IsStateChangedUpdate says so.
    void OnChangeState() override;

protected:
    explicit CZuHookChangerBase(CItem* item);

    // A new record of the changer's kind.
    virtual std::unique_ptr<CInfoBase> NewInfo() const = 0;  // slot 107
    // Applies the record to the item.
    virtual void OnUpdateRequest(const CInfoBase* info) = 0;  // slot 108
    // Whether a change of the item's state re-applies the effective record.
    virtual bool IsStateChangedUpdate() const = 0;  // slot 109

    // The typed halves of the setter and getter pattern, for record kind R.
    template <class R>
    void SetRecord(const CString& mode, const CString& state, const R& value)
    {
        R* record = static_cast<R*>(CreateInfo(mode, state));
        *record = value;
        ApplyIfEffective(record);
    }
    template <class R>
    bool GetRecord(const CString& mode, const CString& state, R& out) const
    {
        const CInfoBase* record = GetInfo(mode, state);
        if (!record)
            return false;
        out = *static_cast<const R*>(record);
        return true;
    }
    // Applies the record when it is now the effective one.
    void ApplyIfEffective(const CInfoBase* info);

private:
    CMapInfo m_mapInfo;

    static std::atomic<LookupSafeFunction> s_pLookupSafeForMapInfo;
};
