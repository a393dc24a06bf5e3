// Rectangles that follow another item's.
//
// CIISyncRect: the item hands its rectangle on. The items that match its
// targets (name and class name pairs, looked up in its items window each
// time) take the item's rectangle, as it lies in the window, whenever it
// changes, when the item is created and when the targets are set.
//
// CIISyncRectDangle: the item follows a host item: it takes the host's
// rectangle whenever that changes. The host may lie in another items
// window (the rectangle then goes through the screen).
#pragma once

#include <memory>

#include "platform/wigo/IIRectWatcher.h"
#include "platform/wigo/ItemsUpdateSuspend.h"

class CIISyncRect : public CModuleStatics<CIISyncRect, CItemHookModule> {
public:
    class CTarget {
    public:
        CTarget() = default;
        CTarget(const CString& name, const CString& className) : m_sName(name), m_sClassName(className) {}
        virtual ~CTarget() = default;
        CTarget(const CTarget&) = default;
        CTarget& operator=(const CTarget&) = default;
        friend bool operator==(const CTarget& a, const CTarget& b)
        {
            return a.m_sName == b.m_sName && a.m_sClassName == b.m_sClassName;
        }

        CString m_sName;       // empty: any name
        CString m_sClassName;  // empty: any class; a pair with both empty matches nothing
    };
    using CTargetArray = CArray<CTarget>;

    explicit CIISyncRect(CItem* item) : CModuleStatics(item) {}

    void SetTargetItem(const CTargetArray& targets);
    const CTargetArray& GetTargetItem() const { return m_targets; }
    // Gives every target the item's rectangle now. The item itself and
    // its ancestors are never targets.
    void Sync();

    // `source`'s rectangle in the coordinates of `target`'s parent.
    static CRect CalcSyncRect(const CItem* source, const CItem* target);

    void OnCreateEnd() override { Sync(); }
    void OnChangedRect() override { Sync(); }

private:
    CTargetArray m_targets;
    bool m_syncing = false;
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
};

class CIISyncRectDangle : public CModuleStatics<CIISyncRectDangle, CItemHookModule>, private CIIRectWatcher::CListener {
public:
    // Holds the item's updates back until the outermost scope ends; its
    // end updates the item (UpdateRect is an empty scope).
    using CUpdateSuspend = CItemsUpdateSuspend<CIISyncRectDangle>;

    explicit CIISyncRectDangle(CItem* item) : CModuleStatics(item) {}

    // Null: none. `update`: the item takes the host's rectangle now.
    void SetSyncHostItem(CItem* host, bool update);
    CItem* GetSyncHostItem() const { return GetWatched(); }
    // The rectangle the item takes: the host's in the coordinates of the
    // item's parent; the item's own without a host.
    CRect GetUpdateRect() const;
    void UpdateRect() { CUpdateSuspend scope(this); }

    void OnCreateEnd() override { UpdateRect(); }

private:
    friend class CItemsUpdateSuspend<CIISyncRectDangle>;
    void OnWatchedRectChanged(CItem* host) override;
    void OnUpdateResume() { Apply(); }
    void Apply();

    int m_suspend = 0;
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
};
