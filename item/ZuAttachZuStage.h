// CZuAttachZuStage: the link from a stage's base item to the stage. The
// stage puts it on every base item it creates; any item reaches its stage,
// and the stage's class factory, through its base item.
#pragma once

#include <cstddef>

#include "platform/wigo/ItemModule.h"

class CZuStage;
class CZuClassFactory;

class CZuAttachZuStage : public CModuleStatics<CZuAttachZuStage, CItemsAttachModule> {
public:
    // How the items reach the stage's factory.
    using GetFactoryFunc = CZuClassFactory* (*)(CZuStage* stage);

    explicit CZuAttachZuStage(CItem* item) : CModuleStatics(item) {}

    // The stage sets itself: `Stage` is CZuStage or a class derived from
    // it, whose GetClassFactory() returns its factory, made on first use.
    template <class Stage>
    void SetZuStage(Stage* stage)
    {
        SetZuStage(stage, stage ? &FactoryOf<Stage> : nullptr);
    }
    void SetZuStage(std::nullptr_t) { SetZuStage(nullptr, nullptr); }
    // A stage with the function that gives its factory.
    void SetZuStage(CZuStage* stage, GetFactoryFunc getFactory);
    CZuStage* GetZuStage() const { return m_stage; }

    // The stage's class factory (made on first use); null without a stage.
    CZuClassFactory* GetClassFactory() const;

private:
    template <class Stage>
    static CZuClassFactory* FactoryOf(CZuStage* stage)
    {
        return static_cast<Stage*>(stage)->GetClassFactory();
    }

    CZuStage* m_stage = nullptr;
    GetFactoryFunc m_getFactory = nullptr;
};
