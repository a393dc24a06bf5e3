// CIIRectWatcher: tells listeners of an item's rectangle changes, for the
// modules that follow another item than their own (a parent, a sync host).
// The watcher is a hook module on the watched item, made by the first
// listener; a listener leaves when it is destroyed or watches another
// item, and stops hearing when the watched item is deleted.
#pragma once

#include <memory>
#include <vector>

#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemRef.h"

class CIIRectWatcher : public CModuleStatics<CIIRectWatcher, CItemHookModule> {
public:
    class CListener {
    public:
        CListener() = default;
        virtual ~CListener() { Watch(nullptr); }
        CListener(const CListener&) = delete;
        CListener& operator=(const CListener&) = delete;

        // Hears of `item`'s changes from now on; null: of nothing.
        void Watch(CItem* item);
        CItem* GetWatched() const { return m_watched.Get(); }

        // After the watched item's rectangle changed (OnChangedRect).
        virtual void OnWatchedRectChanged(CItem* watched) = 0;

    private:
        friend class CIIRectWatcher;
        CItemRef m_watched;
    };

    explicit CIIRectWatcher(CItem* item) : CModuleStatics(item) {}
    ~CIIRectWatcher() override;

    void OnChangedRect() override;

private:
    std::vector<CListener*> m_listeners;
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
};
