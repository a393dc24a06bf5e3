// The tree model: element operations, then the tree's.
#include "list/ZuTreeList.h"

#include <algorithm>

namespace {

// True when `element` is `top` or lies below it. Searched downwards: a
// removed element keeps its old parent pointer, which may be dangling.
bool IsInSubtree(const CZuTreeListElement* element, const CZuTreeListElement* top)
{
    // An explicit stack instead of recursion, so a deep tree does not use up call stack. `top`
    // must be a live element, since its children are read.
    std::vector<const CZuTreeListElement*> pending{top};
    while (!pending.empty()) {
        const CZuTreeListElement* e = pending.back();
        pending.pop_back();
        // `element` is compared by address and never read through, which is what allows a stale
        // pointer here.
        if (e == element)
            return true;
        for (int i = 0; i < e->GetChildCount(); ++i)
            pending.push_back(e->GetChild(i));
    }
    return false;
}

}  // namespace

// ---- CZuTreeListElement ----

CZuTreeListElement::CZuTreeListElement(CZuTreeListElement* parent) : m_parent(parent) {}

// The children go first, so when OnElementDeleted is sent the child list is empty while the type,
// parent pointer and user data can still be read. A subclass's own destructor has already run by
// then, so a view must not use the subclass part of the element.
CZuTreeListElement::~CZuTreeListElement()
{
    DeleteAllChildren();
    if (m_view)
        m_view->OnElementDeleted(this);
}

void CZuTreeListElement::Expand(bool expand)
{
    if (m_expanded == expand)
        return;
    // Stored before the view is told, so the view reads the new state, and a nested call with the
    // same value stops at the check above.
    m_expanded = expand;
    if (m_view)
        m_view->OnElementExpanded(this);
}

// Changes this element's flag alone. The tree's record of the selected element is kept by
// CZuTreeList::SelectElement, which calls this for the old and the new element.
void CZuTreeListElement::Select(bool select)
{
    if (m_selected == select)
        return;
    m_selected = select;
    if (m_view)
        m_view->OnElementSelected(this);
}

void CZuTreeListElement::Focus(bool focus)
{
    if (m_focused == focus)
        return;
    m_focused = focus;
    if (m_view)
        m_view->OnElementFocused(this);
}

bool CZuTreeListElement::IsHiden() const
{
    // The walk starts at the parent and goes up to the root. With the root expanded and a menu
    // below it collapsed, the menu gives false and its chapters give true.
    for (const CZuTreeListElement* p = m_parent; p; p = p->m_parent)
        if (!p->m_expanded)
            return true;
    return false;
}

CZuTreeListElement* CZuTreeListElement::GetChild(int index) const
{
    // The vector's operator[] does no range check, so both ends are tested here;
    // CZuTreeList::GetElementChild passes the null on to its callers.
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)];
}

int CZuTreeListElement::GetChildIndex(const CZuTreeListElement* child) const
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

CZuTreeListElement* CZuTreeListElement::NewChild()
{
    // The new element knows its parent but is not yet in m_children, so the caller owns it until
    // it is added or inserted.
    return new CZuTreeListElement(this);
}

void CZuTreeListElement::AddChild(CZuTreeListElement* child)
{
    // From here the parent owns the child and will delete it. An element must therefore be in one
    // list, once, and should have been made with this element as its parent, because m_parent
    // cannot change later.
    m_children.push_back(child);
    if (m_view)
        m_view->OnElementChildAdded(this, child);
}

CZuTreeListElement* CZuTreeListElement::AddChild(const CString& type, int index)
{
    CZuTreeListElement* child = NewChild();
    // Set before the child is linked in, so a view told of the addition can already read the type.
    child->SetType(type);
    if (index >= 0)
        InsertChild(index, child);
    else
        AddChild(child);
    return child;
}

void CZuTreeListElement::InsertChild(int index, CZuTreeListElement* child)
{
    // An index equal to the count is still an insertion. With 3 children, index 3 inserts at the
    // end and reports an insertion, while 4 or -1 appends and reports an addition.
    if (index < 0 || index > GetChildCount()) {
        AddChild(child);
        return;
    }
    m_children.insert(m_children.begin() + index, child);
    if (m_view)
        m_view->OnElementChildInserted(this, child, index);
}

// The caller owns the child afterwards. The position reported is the one it had before removal.
int CZuTreeListElement::RemoveChild(CZuTreeListElement* child)
{
    const int position = GetChildIndex(child);
    if (position < 0)
        return -1;
    m_children.erase(m_children.begin() + position);
    if (m_view)
        m_view->OnElementChildRemoved(this, child, position);
    return position;
}

int CZuTreeListElement::DeleteChild(CZuTreeListElement* child)
{
    const int position = GetChildIndex(child);
    if (position < 0)
        return -1;
    // Unlinked before it is deleted, so a view that hears of the child's deletion no longer finds
    // it under this parent. The parent's own notification carries just the position, because the
    // child is gone by then.
    m_children.erase(m_children.begin() + position);
    delete child;
    if (m_view)
        m_view->OnElementChildDeleted(this, position);
    return position;
}

void CZuTreeListElement::DeleteAllChildren()
{
    // Taken out first, so that no child is reachable while it is deleted.
    std::vector<CZuTreeListElement*> children;
    children.swap(m_children);
    for (CZuTreeListElement* child : children)
        delete child;
    if (m_view)
        m_view->OnElementAllChildrenDeleted(this);
}

// ---- CZuTreeList ----

void CZuTreeList::IView::OnTreeDeleted(CZuTreeList*) {}

CZuTreeList::~CZuTreeList()
{
    // Cleared before the root is deleted, so a view asking the tree for its selection during the
    // deletions gets null and not a dying element.
    m_selected = nullptr;
    m_focused = nullptr;
    delete m_root;
    m_root = nullptr;
    if (m_view)
        m_view->OnTreeDeleted(this);
}

void CZuTreeList::Initialize(const CString& type)
{
    if (m_root)
        return;
    // NewRootElement is virtual and is called here, on a complete object; called from the base
    // constructor it would not reach a subclass's override. A second Initialize keeps the first
    // root and its type.
    m_root = NewRootElement();
    m_root->SetType(type);
}

CZuTreeListElement* CZuTreeList::NewRootElement()
{
    return new CZuTreeListElement(nullptr);
}

CZuTreeListElement* CZuTreeList::GetElementChild(CZuTreeListElement* parent, int index) const
{
    return parent ? parent->GetChild(index) : nullptr;
}

// With A selected, SelectElement(B) clears A's flag, stores B, sets B's flag and returns A. While
// A's view is being told, GetElementSelected still gives A; while B's view is told, it gives B.
CZuTreeListElement* CZuTreeList::SelectElement(CZuTreeListElement* element)
{
    CZuTreeListElement* old = m_selected;
    if (old == element)
        return old;
    // The flag can also be changed directly through Select, so it is tested and not assumed to
    // match m_selected.
    if (old && old->IsSelected())
        old->Select(false);
    m_selected = element;
    if (element && !element->IsSelected())
        element->Select(true);
    return old;
}

// Same order of steps as SelectElement, on the separate m_focused; the focused and the selected
// element may differ.
CZuTreeListElement* CZuTreeList::FocusElement(CZuTreeListElement* element)
{
    CZuTreeListElement* old = m_focused;
    if (old == element)
        return old;
    if (old && old->IsFocused())
        old->Focus(false);
    m_focused = element;
    if (element && !element->IsFocused())
        element->Focus(true);
    return old;
}

void CZuTreeList::ExpandElement(CZuTreeListElement* element)
{
    if (!element)
        return;
    element->Expand(true);
    CZuTreeListElement* parent = element->GetParent();
    // The root has no siblings to collapse.
    if (!m_expandExclusive || !parent)
        return;
    // By index: a view's reaction may change the sibling list.
    for (int i = 0; i < parent->GetChildCount(); ++i) {
        CZuTreeListElement* sibling = parent->GetChild(i);
        if (sibling != element && sibling->IsExpanded())
            sibling->Expand(false);
    }
}

void CZuTreeList::CollapseElement(CZuTreeListElement* element)
{
    if (element)
        element->Expand(false);
}

void CZuTreeList::AddChildElement(CZuTreeListElement* parent, CZuTreeListElement* child)
{
    // With a null parent the child is not taken over and stays with the caller.
    if (!parent)
        return;
    parent->AddChild(child);
    if (m_view)
        m_view->OnElementChildAdded(parent, child);
}

CZuTreeListElement* CZuTreeList::AddChildElement(CZuTreeListElement* parent, const CString& type, int index)
{
    if (!parent)
        return nullptr;
    CZuTreeListElement* child = parent->NewChild();
    child->SetType(type);
    if (index < 0) {
        // Goes through the overload above, which also tells the tree view.
        AddChildElement(parent, child);
        return child;
    }
    parent->InsertChild(index, child);
    if (m_view)
        m_view->OnElementChildInserted(parent, child, index);
    return child;
}

void CZuTreeList::InsertChildElement(CZuTreeListElement* parent, CZuTreeListElement* child, int index)
{
    if (!parent)
        return;
    parent->InsertChild(index, child);
    if (m_view)
        m_view->OnElementChildInserted(parent, child, index);
}

void CZuTreeList::RemoveChildElementByIndex(CZuTreeListElement* parent, int index)
{
    CZuTreeListElement* child = GetElementChild(parent, index);
    if (!child)
        return;
    // Must come before RemoveChild, whose notification could otherwise let a view read a selection
    // that has left the tree.
    ForgetBelow(child);
    const int position = parent->RemoveChild(child);
    if (m_view)
        m_view->OnElementChildRemoved(parent, child, position);
}

void CZuTreeList::RemoveChildElement(CZuTreeListElement* parent, CZuTreeListElement* child)
{
    if (!parent)
        return;
    // ForgetBelow reads through the child, so it runs only for one found in the list; the lookup
    // itself compares addresses.
    if (parent->GetChildIndex(child) >= 0)
        ForgetBelow(child);
    const int position = parent->RemoveChild(child);
    if (m_view)
        m_view->OnElementChildRemoved(parent, child, position);
}

void CZuTreeList::DeleteChildElementByIndex(CZuTreeListElement* parent, int index)
{
    CZuTreeListElement* child = GetElementChild(parent, index);
    if (!child)
        return;
    ForgetBelow(child);
    const int position = parent->GetChildIndex(child);
    parent->DeleteChild(child);
    if (m_view)
        m_view->OnElementChildDeleted(parent, position);
}

void CZuTreeList::DeleteChildElement(CZuTreeListElement* parent, CZuTreeListElement* child)
{
    if (!parent)
        return;
    // Looked up before the deletion, since the child cannot be searched for afterwards.
    const int position = parent->GetChildIndex(child);
    if (position >= 0)
        ForgetBelow(child);
    parent->DeleteChild(child);
    if (m_view)
        m_view->OnElementChildDeleted(parent, position);
}

void CZuTreeList::DeleteAllChildElements(CZuTreeListElement* parent)
{
    if (!parent)
        return;
    // ForgetUnder and not ForgetBelow: the parent itself survives, so it may stay selected or
    // focused.
    ForgetUnder(parent);
    parent->DeleteAllChildren();
    if (m_view)
        m_view->OnElementAllChildrenDeleted(parent);
}

void CZuTreeList::TraceTree(CZuTreeListElement*, int) {}

void CZuTreeList::Test()
{
    if (!m_root)
        return;
    // Children per chapter, by menu; -1 ends a menu.
    static constexpr int kChapters[4][3] = {{2, 3, 3}, {3, 3, -1}, {0, 4, -1}, {0, 0, -1}};
    CZuTreeListElement* third = nullptr;
    for (int m = 0; m < 4; ++m) {
        CZuTreeListElement* menu = m_root->AddChild(u"Menu", -1);
        if (m == 2)
            third = menu;
        // Stops at three chapters or at the first -1. The table gives 3, 2, 2 and 2 chapters,
        // holding 18 contents in all.
        for (int c = 0; c < 3 && kChapters[m][c] >= 0; ++c) {
            CZuTreeListElement* chapter = menu->AddChild(u"Chapter", -1);
            for (int k = 0; k < kChapters[m][c]; ++k)
                chapter->AddChild(u"ChapterContents", -1);
        }
    }
    m_root->Expand(true);
    third->Expand(true);
    // The second chapter of the third menu, the one with four contents.
    CZuTreeListElement* chapter = third->GetChild(1);
    chapter->Expand(true);
    chapter->Expand(false);
    chapter->Expand(true);
}

// Clears the tree's pointers alone: the element's own flags stay set and no view is told. The
// subtree must still be intact, because it is searched.
void CZuTreeList::ForgetBelow(const CZuTreeListElement* element)
{
    if (m_selected && IsInSubtree(m_selected, element))
        m_selected = nullptr;
    if (m_focused && IsInSubtree(m_focused, element))
        m_focused = nullptr;
}

void CZuTreeList::ForgetUnder(const CZuTreeListElement* parent)
{
    // The parent is excluded first, because IsInSubtree counts `top` as part of its own subtree.
    if (m_selected && m_selected != parent && IsInSubtree(m_selected, parent))
        m_selected = nullptr;
    if (m_focused && m_focused != parent && IsInSubtree(m_focused, parent))
        m_focused = nullptr;
}
