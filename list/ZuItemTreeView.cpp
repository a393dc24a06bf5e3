// The tree view: rows made for the model, its skin elements and the layout.
#include "list/ZuItemTreeView.h"

#include <algorithm>

#include "command/ZuHookCommandSender.h"
#include "item/ZuAttachModeManager.h"
#include "list/ZuElementXMLLoad.h"
#include "platform/afx/TypeName.h"
#include "platform/wigo/ItemScrollView.h"
#include "stage/ZuGlobals.h"
#include "stage/ZuStage.h"

namespace {

// Rows move and fade in over this long.
constexpr int kMoveMs = 100;
constexpr double kMoveEase = 2.0;
// Rows lie below every other child of the view.
constexpr int kRowZOrder = -32768;

// Moves the row to `rect` unless it is there already and still.
void MoveRow(CItem* row, const CRect& rect)
{
    // A moving row is sent on even when its rectangle equals the target at this moment, since it
    // may only be passing through on its way elsewhere.
    if (!row->IsMoving() && row->GetRect() == rect)
        return;
    row->Move(kMoveMs, rect, kMoveEase);
}

}  // namespace

const CXMLLoad::NODEFORMAT CZuItemTreeView::s_XMLNodeFormatTable[] = {
    {u"TreeView",
     Handler<&CZuItemTreeView::OnXMLLoad_TreeView>,
     kindContainer,
     {u"elementheight", u"elementheightselected", u"centerfocus", u"elementvcenteroffset", u"elementsidemarginselected",
      u"vcenteroffset"}},
    {u"TreeViewElementSettings",
     Handler<&CZuItemTreeView::OnXMLLoad_TreeViewElementSettings>,
     kindContainer,
     {u"name", u"indent", u"width", u"elementoffset"}},
    {},
};

CZuItemTreeView::CZuItemTreeView()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemTreeView));
}

CZuItemTreeView::~CZuItemTreeView()
{
    // Destroy may already have deleted the rows through OnDestroy. DeleteRows can run again
    // because it leaves the root pointer null.
    Destroy();
    DeleteRows();
    if (m_tree && m_tree->GetView() == this)
        m_tree->SetView(nullptr);
}

const CString& CZuItemTreeView::GetClassNameW()
{
    return ClassNameOf<CZuItemTreeView>();
}

void CZuItemTreeView::GetClassNames(CStringArray* names) const
{
    CZuItemPlain::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemTreeView::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemPlain::ExistClassName(name);
}

CZuItemTreeView::CElement* CZuItemTreeView::NewElement(CElement* parent)
{
    return new CElement(parent);
}

void CZuItemTreeView::OnElementCreated(CElement* row)
{
    const CZuTreeListElement* data = row->GetElementData();
    if (!data)
        return;
    // A type without a settings node is no error: the row keeps the values CreateElement gave it.
    const auto it = m_settings.find(data->GetType());
    if (it != m_settings.end())
        row->XMLLoad(*it->second);
}

void CZuItemTreeView::Initialize(CZuTreeList* tree)
{
    // Rows go first, while the old model is still there, because each row's destructor reads its
    // element to clear the view link.
    DeleteRows();
    // The old tree is released only if it still names this view; another view may have taken it
    // over since.
    if (m_tree && m_tree != tree && m_tree->GetView() == this)
        m_tree->SetView(nullptr);
    m_tree = tree;
    if (!tree)
        return;
    // The root element is read below and dereferenced in CreateElement, so the tree has to have
    // one by then.
    if (!tree->IsInitialized())
        tree->Initialize(CString());
    tree->SetView(this);
    CZuTreeListElement* root = tree->GetElementRoot();
    m_root = CreateElement(nullptr, root, -1);
    // The root row has no parent to copy the tree from. It must be set before
    // ConstructListElement, as each new row takes the pointer from its parent row.
    m_root->SetTreeList(tree);
    m_root->SetName(u"Root");
    ConstructListElement(root, m_root);
    RecalculateListElementRect();
}

CZuItemTreeView::CElement* CZuItemTreeView::CreateElement(CElement* parent, CZuTreeListElement* data, int index)
{
    CElement* row = NewElement(parent);
    // Must come before OnElementCreated, whose settings load adds texts and images to the draw and
    // hands the layout to the loader.
    row->Init();
    // The parent item is the view and not the parent row; View() relies on this to find the view
    // through GetParent.
    row->Create(this);
    if (parent) {
        parent->InsertChild(row, index);
        row->SetTreeList(parent->GetTreeList());
    }
    row->SetElementData(data);
    // Links both ways: the row reads its state from the element, and the element reports its
    // changes to the row. The element must not be null.
    data->SetView(row);
    row->SetVisible(!data->IsHiden());
    // Replaces the indent inherited from the parent row, while the inherited element offset stays.
    // Under a parent with indent 8 and offset 5 a row starts with 20 and 5. It stands before
    // OnElementCreated so that an "indent" in the settings node wins.
    row->SetHorizontalMargin(20);
    OnElementCreated(row);
    return row;
}

void CZuItemTreeView::ConstructListElement(CZuTreeListElement* element, CElement* row)
{
    if (element->GetParent())
        row->SetName(element->GetChildCount() > 0 ? u"Composite" : u"Leaf");
    for (int i = 0; i < element->GetChildCount(); ++i) {
        CZuTreeListElement* child = element->GetChild(i);
        // Appending in model order, parent before child, makes row indexes equal element indexes,
        // which the removal handlers depend on.
        ConstructListElement(child, CreateElement(row, child, -1));
    }
}

void CZuItemTreeView::RecalculateListElementRect()
{
    if (!m_root)
        return;
    // The rows span the width the view was given; the width the layout
    // gave it itself (the rows' extent) is not taken for that, so that a
    // view shrunk to an empty tree lays out full rows again when they come.
    const int width = GetRect().Width();
    // For example, a view 300 wide with an empty tree and a root margin of (20, 3) is sized to 20
    // by SetNeededSize. The next pass sees 20, equal to m_sizedWidth, and keeps 300 as the layout
    // width; if the host then sets 250, that is taken.
    if (width != m_sizedWidth)
        m_layoutWidth = width;
    const int height = GetRect().Height();
    // With center focus this start is only provisional, as the rows are shifted below once the
    // selected row's place is known.
    const CPoint start(0, m_centerFocus ? height / 2 : 0);
    CSize extent(0, 0);
    RecalculateListElementRect(start, m_root, extent);
    if (!m_centerFocus) {
        const CPoint margin = m_root->GetMargin();
        // Adds the root's margin at the right and bottom. In a 300 wide view with indents of 20,
        // ordinary rows end at 280, so the needed width comes to 300 again and repeated layouts do
        // not creep.
        SetNeededSize(CSize(extent.cx + margin.x, extent.cy + margin.y));
        return;
    }
    // Without a selected row there is nothing to centre on, and the rows stay where the first pass
    // put them, from the middle down.
    CElement* selected = m_tree ? FindRow(m_root, m_tree->GetElementSelected()) : nullptr;
    if (!selected)
        return;
    // The first pass may just have set the row moving, so the shift is measured from its resulting
    // rectangle and not from its current one.
    const CRect target = selected->GetRectResult();
    // In a view 300 high, a selected row at 186 to 216 has its middle at 201, so dy is 150 - 201 =
    // -51 and the row ends at 135 to 165. The vcenter offset is then added to that.
    const int dy = height / 2 - (target.top + target.bottom) / 2 + m_vCenterOffset;
    if (dy != 0) {
        bool passed = false;
        OffsetListElementRect(m_root, CPoint(0, dy), passed);
    }
}

CRect CZuItemTreeView::RowRect(const CPoint& at, CElement* row, int width) const
{
    const CPoint margin = row->GetMargin();
    const CZuTreeListElement* data = row->GetElementData();
    const bool selected = data && data->IsSelected();
    const int x = at.x + margin.x;
    const int y = at.y + margin.y;
    // With `at` (20, 33), margin (20, 3), width 240 and height 30 the row lies at 40, 36, 280, 66.
    return CRect(x, y, x + width, y + (selected ? m_elementHeightSelected : m_elementHeight));
}

CPoint CZuItemTreeView::RecalculateListElementRect(const CPoint& start, CElement* row, CSize& extent)
{
    CZuTreeListElement* data = row->GetElementData();
    int x = start.x;
    int y = start.y;
    int bottom = start.y;
    // A hidden root takes no room: x, y and bottom stay at the start, so its children are laid out
    // as if they were the top level.
    if (row == m_root && !m_rootVisible) {
        row->SetRect(CRect());
        row->SetVisible(false);
        extent.cx = std::max<LONG>(extent.cx, start.x);
        extent.cy = std::max<LONG>(extent.cy, start.y);
    } else {
        const int width = LayoutWidth();
        const CPoint margin = row->GetMargin();
        const bool selected = data && data->IsSelected();
        const bool sideMargin = selected && m_elementSideMarginSelected >= 0;
        x = start.x + margin.x;
        y = start.y + margin.y;
        int rowWidth;
        // A selected row's side margin goes before its own fixed width, and that goes before the
        // remaining space. For the last case, in a layout width of 300 with indents of 20, a
        // first-level row gets 300 - 0 - 20 - 20 = 260 and a second-level row 300 - 20 - 20 - 20 =
        // 240; both end at 280.
        if (sideMargin)
            rowWidth = width - 2 * m_elementSideMarginSelected;
        else if (row->GetElementWidth() >= 0)
            rowWidth = static_cast<int>(row->GetElementWidth());
        else
            rowWidth = width - start.x - m_root->GetMargin().x - margin.x;
        CRect rect = RowRect(start, row, rowWidth);
        bottom = rect.bottom;
        extent.cx = std::max<LONG>(extent.cx, rect.right);
        extent.cy = std::max<LONG>(extent.cy, rect.bottom);
        // Only the row's rectangle is shifted; x keeps the normal indent for the children. With a
        // side margin of 10 and a layout width of 300, a row 280 wide at left 40 moves by -30 and
        // spans 10 to 290.
        if (sideMargin)
            rect.OffsetRect(m_elementSideMarginSelected - rect.left, 0);
        MoveRow(row, rect);
        if (row->GetZOrder() != kRowZOrder)
            row->SetZOrder(kRowZOrder);
    }

    // The root element has no parent that could be expanded, so it counts as shown, and its own
    // expanded state alone decides whether its children are laid out.
    const bool shown = !data || !data->GetParent() || (data->GetParent()->IsExpanded() && !data->IsHiden());
    if (data && data->IsExpanded() && shown) {
        for (int i = 0; i < row->GetChildCount(); ++i) {
            CElement* child = row->GetChild(i);
            if (!child->IsVisible()) {
                // Out from the parent row's corner, where it was gathered.
                const int width = child->GetElementWidth() >= 0
                                      ? static_cast<int>(child->GetElementWidth())
                                      : LayoutWidth() - x - m_root->GetMargin().x - child->GetMargin().x;
                // Placed at the corner without animation, so that the MoveRow in the call below
                // starts from there. The width is worked out as for a row already shown, which
                // keeps it from changing on the way.
                child->SetRect(RowRect(CPoint(x, y), child, width));
                child->FadeIn(kMoveMs);
            }
            // Each child starts where the previous subtree ended, while x is this row's left edge,
            // so indents add up by depth. With offset 3 and height 30, two sibling leaves lie at 3
            // to 33 and 36 to 66.
            bottom = RecalculateListElementRect(CPoint(x, bottom), child, extent).y;
        }
    } else {
        GatherChildren(CPoint(x, y), row);
    }
    // The recursive caller uses only y; x is this row's left edge, not the start's.
    return CPoint(x, bottom);
}

void CZuItemTreeView::GatherChildren(const CPoint& at, CElement* row)
{
    // Rows hidden already were gathered when they were hidden, and stay
    // hidden until their parent row shows them again: no need to visit.
    CSize throwaway(0, 0);
    for (int i = 0; i < row->GetChildCount(); ++i) {
        CElement* child = row->GetChild(i);
        if (!child->IsVisible())
            continue;
        child->SetVisible(false);
        // The extent is thrown away so that gathered rows do not enlarge the size the view asks
        // for.
        RecalculateListElementRect(at, child, throwaway);
    }
}

void CZuItemTreeView::OffsetListElementRect(CElement* row, const CPoint& offset, bool& passedSelected)
{
    for (int i = 0; i < row->GetChildCount(); ++i) {
        CElement* child = row->GetChild(i);
        CRect rect = child->GetRectResult();
        const CZuTreeListElement* data = child->GetElementData();
        // The flag is shared through the whole recursion, which visits rows from top to bottom, so
        // it tells whether a row lies above or below the selected one.
        if (data && data->IsSelected()) {
            passedSelected = true;
            rect.OffsetRect(offset);
        } else {
            // With an offset of -51 and an element vcenter offset of 10, rows above the selected
            // one shift by -61 and rows below it by -41, leaving 10 more on each side.
            rect.OffsetRect(offset.x, offset.y + (passedSelected ? m_elementVCenterOffset : -m_elementVCenterOffset));
        }
        // A row under way gets a new target and keeps gliding, while a row at rest is put in its
        // new place directly.
        if (child->IsMoving())
            child->Move(kMoveMs, rect, kMoveEase);
        else
            child->SetRect(rect);
        OffsetListElementRect(child, offset, passedSelected);
    }
}

void CZuItemTreeView::SetNeededSize(const CSize& size)
{
    // The map of a scroll view lies in its client item, in the view.
    CItem* client = GetParent();
    CItem* outer = client ? client->GetParent() : nullptr;
    if (outer && outer->ExistClassName(u"CZuItemScrollView")) {
        if (auto* scroll = dynamic_cast<CItemScrollView*>(outer)) {
            scroll->SetMapSize(size);
            // The view was not sized here, so the next layout has to take whatever width it finds
            // as the given one.
            m_sizedWidth = -1;
            return;
        }
    }
    SetSize(size);
    // Read back from the item instead of taken from `size`, since this is the value the next
    // layout compares with.
    m_sizedWidth = GetRect().Width();
}

CZuItemTreeView::CElement* CZuItemTreeView::FindRow(CElement* row, const CZuTreeListElement* element) const
{
    if (!element || !row)
        return nullptr;
    // The element's own view is its row, when the row is one of ours.
    auto* found = dynamic_cast<CElement*>(const_cast<CZuTreeListElement*>(element)->GetView());
    // The element may be shown by a row of another view, and that row must not be used for this
    // view's layout. `row` is only tested for null and does not limit the search to its subtree.
    return found && found->View() == this ? found : nullptr;
}

void CZuItemTreeView::OnElementChildAdded(CZuTreeListElement*, CZuTreeListElement*)
{
    // Only lays out. The row itself is made by CElement::OnElementChildAdded, so the row tree must
    // match the model by the time this runs; the same holds for the other change handlers below.
    RecalculateListElementRect();
}

void CZuItemTreeView::OnElementChildInserted(CZuTreeListElement*, CZuTreeListElement*, int)
{
    RecalculateListElementRect();
}

void CZuItemTreeView::OnElementChildRemoved(CZuTreeListElement*, CZuTreeListElement*, int)
{
    RecalculateListElementRect();
}

void CZuItemTreeView::OnElementChildDeleted(CZuTreeListElement*, int)
{
    RecalculateListElementRect();
}

void CZuItemTreeView::OnElementAllChildrenDeleted(CZuTreeListElement*)
{
    RecalculateListElementRect();
}

void CZuItemTreeView::OnTreeDeleted(CZuTreeList* tree)
{
    if (tree != m_tree)
        return;
    m_tree = nullptr;
    // The rows keep their item parts; they lost their elements already.
    std::vector<CElement*> pending{m_root};
    while (!pending.empty()) {
        CElement* row = pending.back();
        pending.pop_back();
        if (!row)
            continue;
        // Every row holds its own copy of the tree pointer, and a click uses it, so clearing the
        // view's pointer alone would leave the rows pointing at a deleted tree.
        row->SetTreeList(nullptr);
        pending.insert(pending.end(), row->m_children.begin(), row->m_children.end());
    }
}

void CZuItemTreeView::OnDestroy()
{
    DeleteRows();
    if (m_tree && m_tree->GetView() == this)
        m_tree->SetView(nullptr);
    CZuItemPlain::OnDestroy();
}

void CZuItemTreeView::DeleteRows()
{
    // The member is null before the first destructor runs, so a layout asked for during the
    // deletion finds no root and returns.
    delete std::exchange(m_root, nullptr);
}

bool CZuItemTreeView::OnXMLLoad_TreeView(CNodeData& node)
{
    int value = 0;
    if (node.GetAttributeNumber(u"elementheight", value))
        m_elementHeight = value;
    // Read after "elementheight" because it falls back on it: a node with only elementheight 40
    // gives selected rows 40 too. A selected height set earlier by the setter is overwritten when
    // the attribute is absent.
    if (node.GetAttributeNumber(u"elementheightselected", value))
        m_elementHeightSelected = value;
    else
        m_elementHeightSelected = m_elementHeight;
    if (node.GetAttributeNumber(u"centerfocus", value))
        m_centerFocus = value != 0;
    if (node.GetAttributeNumber(u"elementvcenteroffset", value))
        m_elementVCenterOffset = value;
    if (node.GetAttributeNumber(u"elementsidemarginselected", value))
        m_elementSideMarginSelected = value;
    if (node.GetAttributeNumber(u"vcenteroffset", value))
        m_vCenterOffset = value;
    return XMLLoad(node);
}

bool CZuItemTreeView::OnXMLLoad_TreeViewElementSettings(CNodeData& node)
{
    CString name;
    if (!node.GetAttributeString(u"name", name))
        return true;
    // A later node of the same name replaces the earlier one. Rows that exist already are not
    // loaded again.
    m_settings[name] = &node;
    if (!node.IsCompiledXML()) {
        // A trial row loads the node at once, so that it is compiled whole
        // into the compiled copy even when no row of the type is made.
        CElement* trial = NewElement(nullptr);
        trial->Init();
        trial->Create(this);
        trial->XMLLoad(node);
        delete trial;
    }
    return true;
}

// ---- CElement ----

const CXMLLoad::NODEFORMAT CZuItemTreeView::CElement::s_XMLNodeFormatTable[] = {
    {u"TreeViewElementImage",
     Handler<&CElement::OnXMLLoad_TreeViewElementImage>,
     kindContainer,
     {u"name", u"rect", u"file", u"param"}},
    {u"TreeViewElementText",
     Handler<&CElement::OnXMLLoad_TreeViewElementText>,
     kindContainer,
     {u"name", u"rect", u"text", u"param"}},
    {},
};

CZuItemTreeView::CElement::CElement(CElement* owner)
    : m_owner(owner), m_indent(owner ? owner->m_indent : 3), m_elementOffset(owner ? owner->m_elementOffset : 3)
{
    AddFormat(s_XMLNodeFormatTable, typeid(CElement));
}

CZuItemTreeView::CElement::~CElement()
{
    Destroy();
    DeleteAllChildren();
    // A row deleted other than through its owner leaves no dangling child
    // behind; the owner's own deletes take it out first, so this finds
    // nothing then.
    if (m_owner)
        m_owner->RemoveChild(this);
    // Another row may have become the element's view in the meantime, and its link must survive.
    if (m_data && m_data->GetView() == this)
        m_data->SetView(nullptr);
}

const CString& CZuItemTreeView::CElement::GetClassNameW()
{
    return ClassNameOf<CElement>();
}

void CZuItemTreeView::CElement::GetClassNames(CStringArray* names) const
{
    CZuItemButton::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemTreeView::CElement::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemButton::ExistClassName(name);
}

ZuEx::CZuElementDraw* CZuItemTreeView::CElement::NewElementDraw()
{
    return new ZuEx::CZuElementDraw;
}

ZuEx::CZuElementLayout* CZuItemTreeView::CElement::NewElementLayout()
{
    return new ZuEx::CZuElementLayout;
}

void CZuItemTreeView::CElement::Init()
{
    if (m_draw || m_layout)
        return;
    m_draw.reset(NewElementDraw());
    m_layout.reset(NewElementLayout());
    // The mode data gets plain pointers while the row keeps ownership. It is declared after the
    // draw and the layout, so it is destroyed before them.
    m_modeData.SetElementDraw(m_draw.get());
    m_modeData.SetElementLayout(m_layout.get());
}

void CZuItemTreeView::CElement::AddChild(CElement* child)
{
    m_children.push_back(child);
}

void CZuItemTreeView::CElement::InsertChild(CElement* child, int index)
{
    if (index < 0 || index > GetChildCount())
        m_children.push_back(child);
    else
        m_children.insert(m_children.begin() + index, child);
}

CZuItemTreeView::CElement* CZuItemTreeView::CElement::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)];
}

int CZuItemTreeView::CElement::RemoveChild(CElement* child)
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return -1;
    const int position = static_cast<int>(it - m_children.begin());
    m_children.erase(it);
    return position;
}

int CZuItemTreeView::CElement::DeleteChild(CElement* child)
{
    const int position = RemoveChild(child);
    // A row that is not a child of this one is left alone, and so is null.
    if (position >= 0)
        delete child;
    return position;
}

void CZuItemTreeView::CElement::DeleteAllChildren(CElement*)
{
    std::vector<CElement*> children;
    // The list is emptied before the deletes, because each child's destructor calls RemoveChild on
    // its owner and would otherwise change the vector being walked.
    children.swap(m_children);
    for (CElement* child : children)
        delete child;
}

CString CZuItemTreeView::CElement::GetElementText() const
{
    CString text;
    if (m_draw)
        m_draw->GetText(m_textIndex, text);
    return text;
}

void CZuItemTreeView::CElement::SetElementText(const CString& text)
{
    if (m_draw)
        m_draw->SetText(m_textIndex, text);
}

void CZuItemTreeView::CElement::SetElementImage(const CString& path)
{
    if (m_draw)
        m_draw->SetImage(m_imageIndex, path);
}

void CZuItemTreeView::CElement::OnElementSelected(CZuTreeListElement* element)
{
    if (!IsMine(element))
        return;
    const CGuard guard(this);
    UpdateMode();
    // Laying out every row is only worth it when selection affects places or sizes; otherwise the
    // mode change above is enough.
    if (CZuItemTreeView* view = View(); view && view->HasSelectedLook())
        view->RecalculateListElementRect();
    // Sent last, once mode and layout are up to date, and only if the row has survived them.
    if (guard.IsAlive())
        CZuHookCommandSender::CreateModule(this)->SendCommandCommon(ZuEventString::g_cEventTreeViewSelectChanged,
                                                                    nullptr);
}

void CZuItemTreeView::CElement::OnElementFocused(CZuTreeListElement* element)
{
    // Focus has no part in the layout, so the rows need not be laid out again.
    if (IsMine(element))
        UpdateMode();
}

void CZuItemTreeView::CElement::OnElementExpanded(CZuTreeListElement* element)
{
    if (!IsMine(element))
        return;
    if (CZuItemTreeView* view = View())
        view->RecalculateListElementRect();
}

void CZuItemTreeView::CElement::OnElementDeleted(CZuTreeListElement* element)
{
    // From here on IsMine refuses every element, so later notifications do nothing and the
    // destructor does not touch the deleted element.
    if (IsMine(element))
        m_data = nullptr;
}

void CZuItemTreeView::CElement::OnElementChildAdded(CZuTreeListElement* parent, CZuTreeListElement* child)
{
    if (CZuItemTreeView* view = View(); view && IsMine(parent))
        view->CreateElement(this, child, -1);
}

void CZuItemTreeView::CElement::OnElementChildInserted(CZuTreeListElement* parent, CZuTreeListElement* child, int index)
{
    if (CZuItemTreeView* view = View(); view && IsMine(parent))
        view->CreateElement(this, child, index);
}

void CZuItemTreeView::CElement::OnElementChildRemoved(CZuTreeListElement* parent, CZuTreeListElement* child, int index)
{
    if (!IsMine(parent))
        return;
    CElement* row = GetChild(index);
    // The index is trusted only if the row there really shows the removed child; otherwise the row
    // is looked up by its element. The child pointer is compared and never dereferenced.
    if (!row || row->m_data != child) {
        const auto it = std::find_if(m_children.begin(), m_children.end(),
                                     [child](const CElement* r) { return r->m_data == child; });
        row = it == m_children.end() ? nullptr : *it;
    }
    if (row)
        DeleteChild(row);
}

void CZuItemTreeView::CElement::OnElementChildDeleted(CZuTreeListElement* parent, int index)
{
    // An index out of range gives a null child, for which DeleteChild deletes nothing.
    if (IsMine(parent))
        DeleteChild(GetChild(index));
}

void CZuItemTreeView::CElement::OnElementAllChildrenDeleted(CZuTreeListElement* parent)
{
    if (IsMine(parent))
        DeleteAllChildren();
}

void CZuItemTreeView::CElement::OnXMLLoadBegin(const CNodeData& node)
{
    CZuItemButton::OnXMLLoadBegin(node);
    const CZuStage* stage = GetZuStage();
    // LoadInfo puts this path before image file names, so it has to be set before the node's image
    // elements are loaded.
    m_modeData.SetDefaultDataPath(stage ? stage->GetDataPath() : CString());
    int value = 0;
    // An absent attribute leaves the value alone, so the offset taken from the parent row holds
    // until a node sets its own.
    if (node.GetAttributeNumber(u"indent", value))
        m_indent = value;
    if (node.GetAttributeNumber(u"elementoffset", value))
        m_elementOffset = value;
    if (node.GetAttributeNumber(u"width", value))
        m_elementWidth = value;
}

bool CZuItemTreeView::CElement::OnXMLLoad_TreeViewElementImage(CNodeData& node)
{
    return LoadInfo(node, true);
}

bool CZuItemTreeView::CElement::OnXMLLoad_TreeViewElementText(CNodeData& node)
{
    return LoadInfo(node, false);
}

bool CZuItemTreeView::CElement::LoadInfo(CNodeData& node, bool image)
{
    CString name;
    node.GetAttributeString(u"name", name);
    CString value;
    if (image) {
        CString file;
        // Path and name are joined as they are, so the separator has to come from one of them.
        // Without "file" the value stays empty.
        if (node.GetAttributeString(u"file", file))
            value = m_modeData.GetDefaultDataPath() + file;
    } else {
        node.GetAttributeString(u"text", value);
    }
    CRect rect;
    // Ties each edge to the row's own side at distance 0, for infos without a "rect".
    CKRearrangeRect rule(CKRearrangeRect::OFFSETMODE_LEFT, 0, CKRearrangeRect::OFFSETMODE_TOP, 0,
                         CKRearrangeRect::OFFSETMODE_RIGHT, 0, CKRearrangeRect::OFFSETMODE_BOTTOM, 0);
    int l = 0, t = 0, r = 0, b = 0;
    if (node.GetAttributeNumber(u"rect", l, t, r, b)) {
        rect.SetRect(l, t, r, b);
        rule.SetRect(rect);
    }
    if (m_draw) {
        // AddImage and AddText return different pointer types; the cast gives both branches a
        // common one.
        ZuEx::CZuElementDraw::CDrawInfo* info =
            image ? static_cast<ZuEx::CZuElementDraw::CDrawInfo*>(m_draw->AddImage(value, rect, CString()))
                  : m_draw->AddText(value, rect, CString());
        info->SetName(name);
        int param = 0;
        if (node.GetAttributeNumber(u"param", param))
            info->SetParamUserLong(param);
        // The info follows the row by its rule until a layout of a mode
        // gives it another.
        info->SetPaintArrange(rule);
    }
    ZuEx::CXMLLoadElementInfo loader(m_layout.get(), name, &m_modeData, image, rule);
    loader.XMLLoad(node);
    // Does nothing for a trial row, which has no element and therefore no mode to show.
    UpdateElement();
    return true;
}

const CString& CZuItemTreeView::CElement::ModeName() const
{
    // Focus is tested first, so a clicked row, which is both selected and focused, shows the
    // focused mode.
    if (m_data && m_data->IsFocused())
        return m_modeFocused;
    if (m_data && m_data->IsSelected())
        return m_modeSelected;
    return m_modeNormal;
}

CZuItemTreeView* CZuItemTreeView::CElement::View() const
{
    return dynamic_cast<CZuItemTreeView*>(GetParent());
}

void CZuItemTreeView::CElement::UpdateMode()
{
    if (!m_data)
        return;
    CZuAttachModeManager::CreateModule(this)->SetMode(ModeName(), -1);
    UpdateElement();
}

void CZuItemTreeView::CElement::UpdateElement()
{
    if (!m_data || !m_draw || !m_layout)
        return;
    const CRect& rect = GetRect();
    // Coordinates are relative to the row's corner; OnDraw supplies the corner when it paints.
    m_draw->SetPaintRect(CRect(0, 0, rect.Width(), rect.Height()));
    const CString& mode = ModeName();
    m_modeData.SetModeData(m_draw.get(), mode);
    if (!ZuEx::CZuElementFunction::SetElementLayoutByName(*m_draw, *m_layout, mode))
        ZuEx::CZuElementFunction::SetElementLayoutByName(*m_draw, *m_layout, CString());
}

void CZuItemTreeView::CElement::OnDestroy()
{
    DeleteAllChildren();
    CZuItemButton::OnDestroy();
}

void CZuItemTreeView::CElement::OnChangedRect()
{
    CZuItemButton::OnChangedRect();
    // Texts and images are arranged for the row's size, so they must be arranged again after a
    // change.
    UpdateElement();
}

void CZuItemTreeView::CElement::OnLButtonDown(UINT, CPoint)
{
    if (!m_data)
        return;
    const CGuard guard(this);
    // Copied to locals because expanding runs handlers that may delete this row, after which its
    // members can no longer be read.
    CZuTreeListElement* data = m_data;
    CZuTreeList* tree = m_tree;
    if (data->IsExpanded())
        data->Expand(false);
    else if (tree)
        tree->ExpandElement(data);
    else
        data->Expand(true);
    // Without a tree a click only expands or collapses, since selection and focus are set through
    // the tree.
    if (!guard.IsAlive() || !tree)
        return;
    tree->SelectElement(data);
    // Selecting sends a command whose receiver may delete the row, hence the second test.
    if (guard.IsAlive())
        tree->FocusElement(data);
}

void CZuItemTreeView::CElement::OnDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    // The button's own drawing comes first, so the texts and images lie on top of it.
    CZuItemButton::OnDraw(dib, rect, clip);
    if (!m_draw)
        return;
    const CRect& own = GetRect();
    m_draw->SetPaintRect(CRect(0, 0, own.Width(), own.Height()));
    // The item's text settings are handed over at every paint, so a changed font or colour shows
    // at the next one.
    m_draw->SetLogFont(GetLogfont());
    m_draw->SetColor(GetTextColor());
    m_draw->SetColorDepth(GetColorDepth());
    m_draw->SetTextFormat(GetTextDrawFormat());
    m_draw->SetAntiAliasQaulity(GetAntiAliasQuality());
    m_draw->Draw(dib, rect.TopLeft(), clip);
}
