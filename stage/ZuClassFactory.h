// CZuClassFactory: makes the objects that the skin names by class: items
// (NewItem, names ignoring case), behaviour hooks attached by the "CreateHook"
// element (CreateHookModule, names matched exactly) and the effect hooks of
// the "ItemHook" element (CreateHook, names ignoring case). Each stage owns
// one, made on first need; a host with classes of its own derives from it.
#pragma once

#include <vector>

#include "platform/afx/Map.h"
#include "platform/afx/String.h"

class CItem;
class CItemHookModule;
class CZuItem;
class CZuItemHook;
class CZuStage;

class CZuClassFactory {
public:
    using CreateHookFunc = CItemHookModule* (*)(CItem* item);

    // One entry of the hook table: a class name, as the class reports it,
    // and its CreateModule_ (the item's module of the class, made when
    // absent).
    struct HOOKTABLE {
        CString className;
        CreateHookFunc create;
    };
    // Class name to create function, matched exactly.
    class CMapHookCreate : public CMap<CString, const CString&, CreateHookFunc, CreateHookFunc> {
    public:
        using CMap::CMap;
    };

    explicit CZuClassFactory(CZuStage* stage) : m_stage(stage) {}
    CZuClassFactory(const CZuClassFactory&) = default;
    CZuClassFactory& operator=(const CZuClassFactory&) = default;
    virtual ~CZuClassFactory() = default;

    // A new item of the class named (an empty name makes a plain item),
    // only constructed; null for a name it does not know, or when memory
    // runs out.
    virtual CZuItem* NewItem(const CString& className);
    // The item's hook module of the class named, made when absent; null
    // for a name not in the hook table, or a null item.
    virtual CItemHookModule* CreateHookModule(const CString& className, CItem* item);
    // The item's effect hook of the class named, made when absent; null for
    // any other name, or a null item.
    virtual CZuItemHook* CreateHook(const CString& className, CItem* item);

    // Process-wide, built on first use, read-only afterwards.
    static const std::vector<HOOKTABLE>& GetHookTable();

protected:
    CZuStage* GetZuStage() const { return m_stage; }

private:
    static const CMapHookCreate& GetHookMap();

    CZuStage* m_stage;
};
