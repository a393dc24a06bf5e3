// Modules: objects hung on an item and found on it by their class's raw
// type name. A hook module receives the item's events; an attach module is
// a data holder and receives none. Both register with their item when
// constructed and unregister when destroyed; the item deletes the modules
// still registered when it is deleted.
#pragma once

#include <type_traits>

#include "platform/afx/TypeName.h"
#include "platform/wigo/Item.h"

class CItemHookModule : public CItemInterface {
public:
    // A null item makes a module that belongs to nothing.
    explicit CItemHookModule(CItem* item);
    ~CItemHookModule() override;

    // One module of a class per item, the rule CreateModule keeps.
    virtual bool IsSingleton() const { return true; }  // slot 106
    CItem* GetItem() const { return m_item; }
    // Whether this module's OnDraw with `rect` and `clip` will paint every
    // pixel of `clip` opaquely, so that neither the item's default look
    // nor what lies below the item shows there. Asked just before the
    // item is drawn; false when the module cannot tell.
    virtual bool PaintsOpaquely(const CRect& /*rect*/, const CRect& /*clip*/) { return false; }

private:
    friend class CItem;
    CItem* m_item;
    unsigned m_registration = 0;  // tells a module from a later one at its address
};

class CItemsAttachModule {
public:
    explicit CItemsAttachModule(CItem* item);
    virtual ~CItemsAttachModule();
    CItemsAttachModule(const CItemsAttachModule&) = delete;
    CItemsAttachModule& operator=(const CItemsAttachModule&) = delete;

    CItem* GetItem() const { return m_item; }

private:
    CItem* m_item;
};

// The statics every module class T carries, with T's own names. A module
// class derives from it in place of its module base:
//
//   class CIIButton : public CModuleStatics<CIIButton, CItemHookModule> {
//   public:
//       explicit CIIButton(CItem* item) : CModuleStatics(item) {}
//   };
//   class CKeyElementEx : public CModuleStatics<CKeyElementEx, CIIButton> { ... };
//
// Base is CItemHookModule, CItemsAttachModule or a module class derived
// from one of them; the statics of T hide those of the module it extends.
template <class T, class Base>
class CModuleStatics : public Base {
    static constexpr bool kHook = std::is_base_of_v<CItemHookModule, Base>;
    static_assert(kHook || std::is_base_of_v<CItemsAttachModule, Base>, "Base must be a module class");

public:
    using Base::Base;

    // The class name ("CIIButton") and the raw type name, the look-up key
    // ("class CIIButton"); both computed on first use and kept.
    static const CString& GetClassNameW() { return GetClassName_(); }
    static const CString& GetModuleName() { return RawTypeNameOf<T>(); }

    // The item's module of this class, or null; creates nothing.
    static T* GetModule(const CItem* item)
    {
        if (!item)
            return nullptr;
        if constexpr (kHook) {
            for (int i = 0; i < item->GetHookModuleCount(); ++i)
                if (CItemHookModule* module = item->GetHookModuleAt(i); module && typeid(*module) == typeid(T))
                    return static_cast<T*>(module);
        } else {
            for (int i = 0; i < item->GetAttachModuleCount(); ++i)
                if (CItemsAttachModule* module = item->GetAttachModuleAt(i); module && typeid(*module) == typeid(T))
                    return static_cast<T*>(module);
        }
        return nullptr;
    }
    // The existing module, or a new one on the item; null for a null item.
    static T* CreateModule(CItem* item)
    {
        if (!item)
            return nullptr;
        if (T* existing = GetModule(item))
            return existing;
        return new T(item);
    }
    // CreateModule typed as a hook module, for creation tables.
    static CItemHookModule* CreateModule_(CItem* item) requires kHook { return CreateModule(item); }
    // Always a new module, registered beside any existing one.
    static T* CreateModuleR(CItem* item) requires kHook { return item ? new T(item) : nullptr; }

private:
    static const CString& GetClassName_() { return ClassNameOf<T>(); }
};
