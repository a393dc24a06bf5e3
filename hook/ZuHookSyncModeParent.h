// CZuHookSyncModeParent: makes an item take its parent's mode and state.
// The hook registers with the CIIParent hook of the item's parent (made
// when absent) at construction on a created item and at OnCreateEnd; the
// parent hook then gives the item the parent's mode (the empty default
// when the parent has no mode manager) at once and on every mode-changed
// message, and passes each change of the parent's state on to the item.
// The item always reports its parent's state text.
//
// Lifetime. The two sides know each other by plain pointers and each
// unlinks from the other in its destructor, so either item may go first.
// The child's OnDestroy leaves the list of the parent hook it finds (no
// creation) while the parent is created and not being destroyed.
#pragma once

#include <vector>

#include "platform/wigo/ItemModule.h"

class CZuHookSyncModeParent : public CModuleStatics<CZuHookSyncModeParent, CItemHookModule> {
public:
    // The hook on the parent item: the child hooks registered with it, in
    // order of registration, not owned.
    class CIIParent : public CModuleStatics<CIIParent, CItemHookModule> {
    public:
        explicit CIIParent(CItem* item) : CModuleStatics(item) {}
        ~CIIParent() override;
        CIIParent(const CIIParent&) = delete;
        CIIParent& operator=(const CIIParent&) = delete;

        // Appends the hook unless it is there already, then gives its item
        // the parent's mode.
        void Add(CZuHookSyncModeParent* hook);
        // Takes out the last entry equal to the hook.
        void Remove(CZuHookSyncModeParent* hook);
        int GetCount() const { return static_cast<int>(m_hooks.size()); }

        void OnNotifyMessage(const CItemsMsg& msg) override;
        void OnChangeState() override;

    private:
        void GiveMode(CZuHookSyncModeParent* hook) const;

        std::vector<CZuHookSyncModeParent*> m_hooks;
    };

    explicit CZuHookSyncModeParent(CItem* item);
    ~CZuHookSyncModeParent() override;
    CZuHookSyncModeParent(const CZuHookSyncModeParent&) = delete;
    CZuHookSyncModeParent& operator=(const CZuHookSyncModeParent&) = delete;

    // The parent hook this one is registered with, or null.
    CIIParent* GetParentHook() const { return m_parentHook; }

    void OnCreateEnd() override;
    void OnDestroy() override;
    bool OnGetItemStateText(CString& text) override;

private:
    void Join();

    CIIParent* m_parentHook = nullptr;
};
