// The handles of the group views, as templates that each view's own nested
// handle classes derive from, so that the views share one implementation
// while their handles stay types of their own (one view's CSubGroupID is
// not another's).
//
// TZuGroupViewCID<Self, View>: a member of View; GetNext walks by the view's
// GetNext(member, n). TZuGroupViewSubGroupID<Base, View, Module, ElementID>
// and TZuGroupViewElementID<Base, View, Module, SubGroupID>: made from a
// Base handle (the view's CID) by a run-time type test of its member, empty
// when it is not a Module. Module is the view's module class, derived from
// CZuGroupViewSubGroup or CZuGroupViewElement (ZuGroupViewModel.h), whose
// model is the View. Every operation of a handle whose member is gone acts
// as on an empty handle.
#pragma once

#include "groupview/ZuGroupViewModel.h"

template <class Self, class View>
class TZuGroupViewCID : public CZuGroupViewID {
public:
    TZuGroupViewCID() = default;
    explicit TZuGroupViewCID(CKGroup::CElement* member) : CZuGroupViewID(member) {}
    explicit TZuGroupViewCID(unsigned int key) : CZuGroupViewID(key) {}

    // The member n steps on in the view's walk (negative: back); the ends
    // give the last member reached.
    Self GetNext(int n) const
    {
        CKGroup::CElement* member = GetMember();
        View* view = member ? dynamic_cast<View*>(member->GetManager()) : nullptr;
        return view ? Self(view->GetNext(member, n)) : Self();
    }
};

template <class Base, class View, class Module, class ElementID>
class TZuGroupViewSubGroupID : public Base {
public:
    TZuGroupViewSubGroupID() = default;
    // Empty when the member is not a sub group of this view's kind.
    explicit TZuGroupViewSubGroupID(const Base& id) : Base(dynamic_cast<Module*>(id.GetMember())) {}

    // The module, or null.
    Module* GetModule() const { return static_cast<Module*>(this->GetMember()); }
    View* GetGroupView() const
    {
        Module* module = GetModule();
        return module ? static_cast<View*>(module->GetModel()) : nullptr;
    }
    // -1 for an empty handle.
    int GetIndex() const
    {
        Module* module = GetModule();
        return module ? module->GetRow() : -1;
    }
    CItem* GetItem() const
    {
        Module* module = GetModule();
        return module ? module->GetItem() : nullptr;
    }
    void GetElementIDs(CArray<ElementID>& ids) const
    {
        ids.RemoveAll();
        Module* module = GetModule();
        for (int i = 0, n = module ? module->GetElementCount() : 0; i < n; ++i)
            ids.Add(GetElementID(i));
    }
    ElementID GetElementID(int index) const
    {
        Module* module = GetModule();
        return module ? ElementID(Base(module->GetElementAt(index))) : ElementID();
    }
    // Open in the view's sense.
    bool IsOpened() const
    {
        Module* module = GetModule();
        return module && module->IsOpen();
    }
};

template <class Base, class View, class Module, class SubGroupID>
class TZuGroupViewElementID : public Base {
public:
    TZuGroupViewElementID() = default;
    // Empty when the member is not an element of this view's kind.
    explicit TZuGroupViewElementID(const Base& id) : Base(dynamic_cast<Module*>(id.GetMember())) {}

    Module* GetModule() const { return static_cast<Module*>(this->GetMember()); }
    View* GetGroupView() const
    {
        Module* module = GetModule();
        return module ? static_cast<View*>(module->GetModel()) : nullptr;
    }
    SubGroupID GetSubGroupID() const
    {
        Module* module = GetModule();
        return module ? SubGroupID(Base(module->GetOwner())) : SubGroupID();
    }
    CItem* GetItem() const
    {
        Module* module = GetModule();
        return module ? module->GetItem() : nullptr;
    }
    // -1 for an empty handle.
    int GetLocalIndex() const
    {
        Module* module = GetModule();
        return module ? module->GetLocalIndex() : -1;
    }
    // Elements of all earlier sub groups (closed ones too) plus the local
    // index; -1 for an empty handle.
    int GetSerialIndex() const
    {
        Module* module = GetModule();
        return module ? module->GetModel()->GetSerialIndex(module) : -1;
    }
    // Ends an edit of its list first; clears cursor and anchor on it.
    void Delete() const
    {
        if (Module* module = GetModule())
            module->GetModel()->DeleteElement(module);
    }
    bool IsInView() const
    {
        bool horizontal = false, vertical = false;
        return IsOutView(horizontal, vertical);
    }
    bool IsOutView(bool& horizontal, bool& vertical) const
    {
        Module* module = GetModule();
        return module && module->GetModel()->IsOutView(module, horizontal, vertical);
    }
    template <class Placement>
    void MoveView(Placement placement, int offset) const
    {
        if (Module* module = GetModule())
            module->GetModel()->MoveViewElement(module, static_cast<int>(placement), offset);
    }
};
