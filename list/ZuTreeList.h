// CZuTreeList and CZuTreeListElement: a tree model that knows nothing of
// drawing. Elements carry expanded, selected and focused flags, a type text,
// a parent fixed when they are made, ordered owned children and a user value
// the model never reads. Changes are reported through two views: each
// element tells its own element view (CZuTreeListElement::IView) of its
// changes, and the tree tells its tree view (CZuTreeList::IView) of the
// structural changes made through it. A notification is sent only when the
// view pointer is set; the element-level one always comes before the
// tree-level one, and deleted elements report to their own views before the
// parent hears of the deletion.
//
// Life: an element is owned by its parent, the root by the tree. Deleting an
// element deletes its subtree depth first (each element's children before
// it). The tree forgets its selected and focused element when that element
// or an ancestor is deleted or removed through the tree, and tells its view
// when it is destroyed (OnTreeDeleted), so that neither side keeps a dangling
// pointer. Neither class can be copied: a copy would be a second owner of
// the same elements.
//
// Threads: used on one thread (the stage's, when a tree view shows it).
#pragma once

#include <vector>

#include "platform/afx/String.h"

class CZuTreeList;

class CZuTreeListElement {
public:
    // The element view: told of the element's own changes. Every element is
    // passed as a CZuTreeListElement*.
    class IView {
    public:
        virtual void OnElementSelected(CZuTreeListElement* element) = 0;
        virtual void OnElementFocused(CZuTreeListElement* element) = 0;
        // Sent for expanding and for collapsing alike.
        virtual void OnElementExpanded(CZuTreeListElement* element) = 0;
        virtual void OnElementDeleted(CZuTreeListElement* element) = 0;
        virtual void OnElementChildAdded(CZuTreeListElement* parent, CZuTreeListElement* child) = 0;
        virtual void OnElementChildInserted(CZuTreeListElement* parent, CZuTreeListElement* child, int index) = 0;
        virtual void OnElementChildRemoved(CZuTreeListElement* parent, CZuTreeListElement* child, int index) = 0;
        virtual void OnElementChildDeleted(CZuTreeListElement* parent, int index) = 0;
        virtual void OnElementAllChildrenDeleted(CZuTreeListElement* parent) = 0;

    protected:
        ~IView() = default;
    };

    // The parent is fixed here: an element is made with the parent it will be
    // added under (NewChild does this). Null makes a root.
    explicit CZuTreeListElement(CZuTreeListElement* parent);
    // DeleteAllChildren (with its notification), then OnElementDeleted(this).
    virtual ~CZuTreeListElement();
    CZuTreeListElement(const CZuTreeListElement&) = delete;
    CZuTreeListElement& operator=(const CZuTreeListElement&) = delete;

    // Set the flag and notify the element view, only when it changes.
    void Expand(bool expand);
    void Select(bool select);
    void Focus(bool focus);
    bool IsExpanded() const { return m_expanded; }
    bool IsSelected() const { return m_selected; }
    bool IsFocused() const { return m_focused; }

    const CString& GetType() const { return m_type; }
    void SetType(const CString& type) { m_type = type; }
    CZuTreeListElement* GetParent() const { return m_parent; }
    bool IsRoot() const { return m_parent == nullptr; }
    // True exactly when some ancestor is collapsed; the element's own flag
    // does not count, and the root is never hidden.
    bool IsHiden() const;

    // Null for an index out of range.
    CZuTreeListElement* GetChild(int index) const;
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    // Position of the first occurrence, -1 when absent.
    int GetChildIndex(const CZuTreeListElement* child) const;

    IView* GetView() const { return m_view; }
    void SetView(IView* view) { m_view = view; }
    long GetUserData() const { return m_userData; }
    void SetUserData(long data) { m_userData = data; }

protected:
    friend class CZuTreeList;

    // A new element whose parent is this one; subclasses make their own class.
    virtual CZuTreeListElement* NewChild();

    // Appends; OnElementChildAdded.
    void AddChild(CZuTreeListElement* child);
    // A NewChild of that type: an index of 0 or more goes through
    // InsertChild, a negative one appends (OnElementChildAdded).
    CZuTreeListElement* AddChild(const CString& type, int index);
    // 0 <= index <= count inserts there (OnElementChildInserted); any other
    // index appends (OnElementChildAdded).
    void InsertChild(int index, CZuTreeListElement* child);
    // Takes the child out without deleting it (it keeps its parent pointer)
    // and reports its position; -1 and nothing sent when it is absent.
    int RemoveChild(CZuTreeListElement* child);
    // As RemoveChild, then deletes the child and sends OnElementChildDeleted.
    int DeleteChild(CZuTreeListElement* child);
    // Deletes every child in order, then OnElementAllChildrenDeleted, which
    // is sent also when there were none.
    void DeleteAllChildren();

private:
    bool m_expanded = false;
    bool m_selected = false;
    bool m_focused = false;
    CString m_type;
    CZuTreeListElement* const m_parent;
    std::vector<CZuTreeListElement*> m_children;  // owned
    IView* m_view = nullptr;
    long m_userData = 0;
};

class CZuTreeList {
public:
    // The tree view: told of the structural changes made through the tree.
    class IView {
    public:
        virtual void OnElementChildAdded(CZuTreeListElement* parent, CZuTreeListElement* child) = 0;
        virtual void OnElementChildInserted(CZuTreeListElement* parent, CZuTreeListElement* child, int index) = 0;
        virtual void OnElementChildRemoved(CZuTreeListElement* parent, CZuTreeListElement* child, int index) = 0;
        virtual void OnElementChildDeleted(CZuTreeListElement* parent, int index) = 0;
        virtual void OnElementAllChildrenDeleted(CZuTreeListElement* parent) = 0;
        // The tree is being destroyed (its elements are gone already): drop
        // every pointer into it. Empty by default, so that a view with only
        // the five slots above compiles unchanged.
        virtual void OnTreeDeleted(CZuTreeList* tree);

    protected:
        ~IView() = default;
    };

    CZuTreeList() = default;
    // Deletes the root and with it every element, then OnTreeDeleted.
    virtual ~CZuTreeList();
    CZuTreeList(const CZuTreeList&) = delete;
    CZuTreeList& operator=(const CZuTreeList&) = delete;

    // Makes the root (NewRootElement) of that type; once only.
    void Initialize(const CString& type);
    bool IsInitialized() const { return m_root != nullptr; }

    CZuTreeListElement* GetElementRoot() const { return m_root; }
    CZuTreeListElement* GetElementSelected() const { return m_selected; }
    CZuTreeListElement* GetElementFocused() const { return m_focused; }
    // Null for a null parent or an index out of range.
    CZuTreeListElement* GetElementChild(CZuTreeListElement* parent, int index) const;

    // The old element loses its flag and reports first, then the new one
    // gets it; null leaves nothing selected (focused). Returns the previous.
    CZuTreeListElement* SelectElement(CZuTreeListElement* element);
    CZuTreeListElement* FocusElement(CZuTreeListElement* element);
    // Expands; with exclusive expand every other expanded sibling collapses,
    // also when the element was expanded already.
    void ExpandElement(CZuTreeListElement* element);
    void CollapseElement(CZuTreeListElement* element);

    // The structural operations: nothing with a null parent; the element's
    // notification first, then the tree view's.
    void AddChildElement(CZuTreeListElement* parent, CZuTreeListElement* child);
    CZuTreeListElement* AddChildElement(CZuTreeListElement* parent, const CString& type, int index);
    void InsertChildElement(CZuTreeListElement* parent, CZuTreeListElement* child, int index);
    void RemoveChildElementByIndex(CZuTreeListElement* parent, int index);
    // The tree view hears also of a child that was not there (-1).
    void RemoveChildElement(CZuTreeListElement* parent, CZuTreeListElement* child);
    void DeleteChildElementByIndex(CZuTreeListElement* parent, int index);
    // The tree view hears also of a child that was not there (-1).
    void DeleteChildElement(CZuTreeListElement* parent, CZuTreeListElement* child);
    void DeleteAllChildElements(CZuTreeListElement* parent);

    bool IsExpandExclusive() const { return m_expandExclusive; }
    void SetExpandExclusive(bool exclusive) { m_expandExclusive = exclusive; }

    IView* GetView() const { return m_view; }
    void SetView(IView* view) { m_view = view; }

    // Has no effect.
    void TraceTree(CZuTreeListElement* element, int depth);
    // Fills an initialised tree with a fixed sample (element-level
    // notifications only): four "Menu"s with "Chapter"s and
    // "ChapterContents"; the root and the third menu expanded.
    void Test();

    // A new element without parent; subclasses make their own class.
    virtual CZuTreeListElement* NewRootElement();

private:
    // Forgets the selected and focused element when it is `element` or lies
    // below it (before `element` leaves the tree).
    void ForgetBelow(const CZuTreeListElement* element);
    // The same for everything strictly below `parent`.
    void ForgetUnder(const CZuTreeListElement* parent);

    CZuTreeListElement* m_root = nullptr;  // owned
    CZuTreeListElement* m_selected = nullptr;
    CZuTreeListElement* m_focused = nullptr;
    IView* m_view = nullptr;
    bool m_expandExclusive = false;
};
