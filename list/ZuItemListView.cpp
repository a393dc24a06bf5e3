// CZuItemListView: class names, the row API, element items and the skin's
// elements.
#include "list/ZuItemListView.h"

#include "control/ZuItemColumnHeader.h"
#include "control/ZuItemScrollView.h"
#include "item/ZuAttachXML.h"
#include "list/ZuItemListViewElement.h"
#include "platform/afx/TypeName.h"
#include "platform/wigo/IIGroupManager.h"
#include "stage/ZuClassFactory.h"
#include "xml/DomIO.h"

namespace {

// The index of a name is its mode number, so the order here must match the mode constants, and
// kViewModeCount must not exceed the number of entries because ViewModeNo2Text indexes by it.
const WCHAR* const kViewModeNames[] = {u"ReportView", u"IconView"};
const WCHAR* const kSelectModeNames[] = {u"DisableSelect", u"SingleSelect", u"MultiSelect"};

// Returns the index of the first name equal to the text, ignoring case, or -1. With the view
// modes, "iconview" gives 1 and an unknown word gives -1; the XML handlers test for a negative
// result before using it as a mode.
template <std::size_t N>
int Lookup(const WCHAR* const (&names)[N], const CString& text)
{
    for (std::size_t i = 0; i < N; ++i)
        if (text.CompareNoCase(names[i]) == 0)
            return static_cast<int>(i);
    return -1;
}

// Treats an absent attribute like an empty one, for callers that need not tell them apart.
CString AttributeOrEmpty(const CNodeData& node, const WCHAR* name)
{
    CString value;
    node.GetAttributeString(name, value);
    return value;
}

// Whether the node holds any child node, compiled or still on the DOM.
bool HasChildNodes(const CNodeData& node)
{
    if (!node.GetAryChildNodeData().empty())
        return true;
    // The compiled children are asked first; the DOM is consulted only when there are none.
    if (IXMLDOMNode* dom = node.GetDOMNode()) {
        CDomIO::CAryNodes children;
        CDomIO::GetChildNodes(dom, &children);
        return children.GetSize() > 0;
    }
    return false;
}

}  // namespace

const CXMLLoad::NODEFORMAT CZuItemListView::s_XMLNodeFormatTable[] = {
    {u"ScrollView", Handler<&CZuItemListView::OnXMLLoad_ScrollView>, kindContainer, {}},
    {u"ColumnHeader", Handler<&CZuItemListView::OnXMLLoad_ColumnHeader>, kindContainer, {}},
    {u"ColumnData",
     Handler<&CZuItemListView::OnXMLLoad_ColumnData>,
     kindContainer,
     {u"name", u"width", u"title", u"resize", u"click", u"orderchangedrag", u"orderchangedrop", u"contextmenu",
      u"visible", u"IconViewRect", u"offset", u"inlineedittable"}},
    {u"ColumnHeight", Handler<&CZuItemListView::OnXMLLoad_ColumnHeight>, kindValue, {}},
    {u"ListElementSize", Handler<&CZuItemListView::OnXMLLoad_ListElementSize>, kindValue, {u"mode", u"margin"}},
    {u"ListViewMode", Handler<&CZuItemListView::OnXMLLoad_ListViewMode>, kindValue, {}},
    {u"SelectMode", Handler<&CZuItemListView::OnXMLLoad_SelectMode>, kindValue, {}},
    {u"ListViewElement", Handler<&CZuItemListView::OnXMLLoad_ListViewElement>, kindContainer, {}},
    {u"ListViewTextEdit", Handler<&CZuItemListView::OnXMLLoad_ListViewTextEdit>, kindContainer, {}},
    {u"ListViewReferElement", Handler<&CZuItemListView::OnXMLLoad_ListViewReferElement>, kindContainer, {u"no"}},
    {u"ColumnBlankData", Handler<&CZuItemListView::OnXMLLoad_ColumnBlankData>, kindAttributes, {u"orderchangedrop"}},
    {u"ListViewLayout",
     Handler<&CZuItemListView::OnXMLLoad_ListViewLayout>,
     kindAttributes,
     {u"mode", u"columnheadervisible"}},
    {u"DynamicColumnElement",
     Handler<&CZuItemListView::OnXMLLoad_DynamicColumnElement>,
     kindContainer,
     {u"name", u"classname"}},
    {},
};

CZuItemListView::CZuItemListView()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemListView));
    // With virtual rows GetElementIfExists may return null for a valid row, so code that works on
    // a row must cope with a missing item.
    SetVirtualRows(true);
}

CZuItemListView::~CZuItemListView()
{
    // The item part first, so that OnDestroy reaches a whole object.
    CItem::Destroy();
    delete m_edit;
}

const CString& CZuItemListView::GetClassNameW()
{
    return ClassNameOf<CZuItemListView>();
}

void CZuItemListView::GetClassNames(CStringArray* names) const
{
    CItemListView::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemListView::ExistClassName(const CString& name) const
{
    // Two base names are also matched as plain text before the base class is asked.
    return name == GetClassNameW() || name == u"CItemListViewBase" || name == u"CItemListView" ||
           CItemListView::ExistClassName(name);
}

int CZuItemListView::ViewModeText2No(const CString& text)
{
    return Lookup(kViewModeNames, text);
}

int CZuItemListView::SelectModeText2No(const CString& text)
{
    return Lookup(kSelectModeNames, text);
}

CString CZuItemListView::ViewModeNo2Text(int mode)
{
    return mode >= 0 && mode < kViewModeCount ? CString(kViewModeNames[mode]) : CString();
}

// Numbers 4, 2, 60, 18 become a rectangle with left 4, top 2, right 60 and bottom 18, thus 56 wide
// and 16 high. If the attribute cannot be read the setting keeps the rectangle it came with.
bool CZuItemListView::XMLLoad_ColumnSetting(const CNodeData& node, CItemListView::CColumnSetting& setting)
{
    int l = 0, t = 0, r = 0, b = 0;
    if (node.GetAttributeNumber(u"IconViewRect", l, t, r, b))
        setting.m_rcIconView = CRect(l, t, r, b);
    return true;
}

void CZuItemListView::SetInlineEditable(const CString& column, bool editable)
{
    // The columns form a set, so enabling one twice or disabling one that was never enabled
    // changes nothing.
    if (editable)
        m_inlineEditable.insert(column);
    else
        m_inlineEditable.erase(column);
}

CItem* CZuItemListView::NewElement()
{
    return new CZuItemListViewElement;
}

CItem* CZuItemListView::NewScrollView()
{
    return new CZuItemScrollView;
}

CItem* CZuItemListView::NewColumnHeader()
{
    return new CZuItemColumnHeader;
}

// ---- Rows ----

CZuHookListViewElementDraw* CZuItemListView::DrawOfRow(int element) const
{
    // The result is null for a row without an item, and each caller tests for that: the stored
    // cell is the lasting data, the hook only its view.
    return CZuHookListViewElementDraw::GetModule(GetElementIfExists(element));
}

void CZuItemListView::SetElementText(int element, const CString& column, const CString& text)
{
    // The range test comes first, so an index outside the list never reaches the cells. When
    // SetText reports false, the row's item is not told of a change.
    if (element < 0 || element >= GetElementCount() || !m_cells.SetText(element, column, text))
        return;
    if (CZuHookListViewElementDraw* draw = DrawOfRow(element))
        draw->OnCellChanged(column);
}

bool CZuItemListView::GetElementText(int element, const CString& column, CString& text) const
{
    // False means that the row has no such cell. A cell that exists without a text, for example
    // with only a picture, returns true and an empty string.
    if (!m_cells.HasCell(element, column))
        return false;
    const CString* stored = m_cells.GetText(element, column);
    text = stored ? *stored : CString();
    return true;
}

void CZuItemListView::SetElementTextSetting(int element, const CString& column,
                                            const CZuHookListViewElementDraw::CTextSetting& setting)
{
    if (element < 0 || element >= GetElementCount())
        return;
    // The setting is stored whether or not the row has an item. A setting that differs goes
    // through OnCellChanged; otherwise an existing item is just updated.
    const bool differs = m_cells.SetTextSetting(element, column, setting);
    if (CZuHookListViewElementDraw* draw = DrawOfRow(element)) {
        if (differs)
            draw->OnCellChanged(column);
        else if (CItem* item = GetElementIfExists(element))
            item->UpdateItem();
    }
}

void CZuItemListView::SetElementDIB(int element, const CString& column, const CString& file, const CSize& size,
                                    CZuHookListViewElementDraw::enumDIBPOSITION position)
{
    if (element < 0 || element >= GetElementCount())
        return;
    CZuListViewCells::CPicture picture;
    picture.file = file;
    picture.size = size;
    picture.position = position;
    // Stored before the hook is told, so that the hook finds the new picture when it reads the
    // cell.
    m_cells.SetPicture(element, column, picture);
    if (CZuHookListViewElementDraw* draw = DrawOfRow(element))
        draw->OnCellChanged(column);
}

// Measures a cell in one of two ways: a row with an item asks its draw hook, and a row without one
// is computed from the stored text. Both must agree, or a column would get a different best width
// depending on which rows are in view.
CSize CZuItemListView::GetElementJustSize(int element, const CString& column)
{
    if (const CZuHookListViewElementDraw* draw = DrawOfRow(element))
        return draw->GetJustSize(column);
    // A row without an item is measured in the list's font, as its item
    // would be without a font of its own.
    const CString* text = m_cells.GetText(element, column);
    if (!text)
        return CSize(0, 0);
    // The font is worked out from the list's font, the cell's own setting, the list-wide column
    // defaults and the row's selection, so the same text can measure differently once its row is
    // selected.
    const CItemsFontInfo info = CZuHookListViewElementDraw::EffectiveFont(
        GetFontInfo(), m_cells.GetTextSetting(element, column),
        CZuHookListViewElementDraw::CZuAttachListViewElementDrawDefault::GetModule(this), column,
        IsElementSelected(element));
    return CZuHookListViewElementDraw::MeasureText(info, *text);
}

void CZuItemListView::OnRowsInserted(int at, int count)
{
    m_cells.InsertRows(at, count);
}

void CZuItemListView::OnRowsReordered(const std::vector<int>& order)
{
    // order[i] is the old row that now stands at i, while kept rows need the opposite: old row to
    // new row. For order {2, 0, 1} the inverse is where = {1, 2, 0}, so an edit on row 2 moves to
    // row 0. The order must be a permutation of 0 to size - 1, as its values index the inverse
    // table unchecked.
    m_cells.ReorderRows(order);
    std::vector<int> where(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        where[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    // A row outside the table maps to itself, which keeps an edit row of -1 (no edit) at -1.
    auto to = [&](int row) {
        return row < 0 || static_cast<std::size_t>(row) >= where.size() ? row : where[static_cast<std::size_t>(row)];
    };
    // Built as a second map and swapped in, because changing keys in place could overwrite a row
    // that has not been moved yet.
    std::map<int, std::vector<CNodeData*>> moved;
    for (auto& [row, nodes] : m_referNodes)
        moved.emplace(to(row), std::move(nodes));
    m_referNodes.swap(moved);
    m_editRow = to(m_editRow);
}

void CZuItemListView::OnRowsDeleted(int first, int count)
{
    // Deleting 3 rows from row 2 keeps the nodes of rows 0 and 1, drops those of rows 2 to 4 and
    // moves those of row 5 to row 2. The end is computed in long long so that first + count cannot
    // overflow an int.
    m_cells.DeleteRows(first, count);
    std::map<int, std::vector<CNodeData*>> moved;
    for (auto& [row, nodes] : m_referNodes) {
        if (row < first)
            moved.emplace(row, std::move(nodes));
        else if (row >= static_cast<long long>(first) + count)
            moved.emplace(row - count, std::move(nodes));
    }
    m_referNodes.swap(moved);
    // The edit row follows the same rule: with rows 2 to 4 deleted, 6 becomes 3, and 3 becomes -1.
    if (m_editRow >= first)
        m_editRow = m_editRow >= static_cast<long long>(first) + count ? m_editRow - count : -1;
}

void CZuItemListView::OnElementItemMade(int index, CItem* item)
{
    (void)index;
    // Attaches the hook that DrawOfRow later looks up; without it the row API would store cells
    // but have no hook to tell.
    CZuHookListViewElementDraw::CreateModule(item);
}

void CZuItemListView::OnBeforeDeleteRows(int first, int count)
{
    // The edit box lives under the edited row's item: it goes first.
    if (m_edit && m_editRow >= first && m_editRow < static_cast<long long>(first) + count)
        EndTextEditMode(false);
}

// ---- Element items ----

void CZuItemListView::OnListViewElementsCreated(CItemPtrArray& elements)
{
    // Hook modules and skin loading run foreign code that may delete the list, so the guard is
    // tested after each such step before a member is read.
    const CGuard alive(this);
    CallHookModule(&CItemInterface::OnListViewElementsCreated, elements);
    if (!alive.IsAlive())
        return;
    // The elements are held by references that notice their death, since loading one element may
    // delete others. They are collected from the end, which gives the last-first order.
    std::vector<CItemRef> made;
    for (INT_PTR i = elements.GetSize() - 1; i >= 0; --i)
        made.emplace_back(elements[i]);
    for (CItemRef& ref : made) {
        CItem* element = ref.GetAlive();
        CZuItem* zu = CZuItem::GetZuItem(element);
        if (!zu)
            continue;
        // The shared template is loaded first, so the row's own nodes are applied on top of it.
        if (m_elementNode)
            zu->XMLLoad(*m_elementNode);
        if (!alive.IsAlive())
            return;
        // Fetched again because loading the template may have deleted the element, and
        // GetElementIndex must not be asked about a dead one.
        element = ref.GetAlive();
        const auto refer = element ? m_referNodes.find(GetElementIndex(element)) : m_referNodes.end();
        // Iterates over a copy of the pointer list, as a load that adds or moves kept nodes would
        // invalidate the map's own vector. Both element and list are checked before each node.
        if (refer != m_referNodes.end())
            for (CNodeData* node : std::vector<CNodeData*>(refer->second))
                if (ref.IsAlive() && alive.IsAlive())
                    zu->XMLLoad(*node);
        if (!alive.IsAlive())
            return;
    }
}

// ---- Events ----

void CZuItemListView::OnDestroy()
{
    // The edit box is a child of an element item, so it is removed before the base class handles
    // the destruction.
    DeleteEditBox();
    CItemListView::OnDestroy();
}

void CZuItemListView::OnSetFocus()
{
    CItemListView::OnSetFocus();
    RefreshItems(false);
}

void CZuItemListView::OnKillFocus()
{
    // Refreshes before the base handler, the reverse of OnSetFocus, so that no member is used
    // after that handler returns.
    RefreshItems(false);
    CItemListView::OnKillFocus();
}

void CZuItemListView::OnListViewChangedViewMode()
{
    const CGuard alive(this);
    CItemListView::OnListViewChangedViewMode();  // the hook modules
    // The hook modules may have deleted the list; only a living one loads the node kept for its
    // new mode.
    if (alive.IsAlive())
        LoadViewModeNode();
}

void CZuItemListView::OnXMLLoadEnd()
{
    CZuItem::OnXMLLoadEnd();
    // The shown mode's node goes into this list itself; the pass after it uses throwaway lists and
    // leaves this one's settings alone.
    LoadViewModeNode();
    TrialLoadOtherViewModeNode();
}

void CZuItemListView::LoadViewModeNode()
{
    // Stops recursion: if the "IconView" node holds a "ListViewMode" of "ReportView", the mode
    // change calls back into this method, which returns here.
    if (m_viewModeLoading)
        return;
    CNodeData* node = CZuAttachXMLNodeDataKeeper::GetNodeData(this, ViewModeNo2Text(GetViewMode()));
    if (!node)
        return;
    // Set before the load: a node that changes the view mode again loads
    // nothing more.
    m_viewModeLoading = true;
    XMLLoad(*node);
    m_viewModeLoading = false;
}

void CZuItemListView::TrialLoadOtherViewModeNode()
{
    for (int mode = 0; mode < kViewModeCount; ++mode) {
        CNodeData* node = CZuAttachXMLNodeDataKeeper::GetNodeData(this, ViewModeNo2Text(mode));
        // The loop covers all modes, the shown one included; a mode without a kept node, or with
        // one already compiled, needs no trial.
        if (!node || node->IsCompiledXML())
            continue;
        // The virtual factory lets a derived list try the node on its own kind, with its own row
        // items. The trial is destroyed at the end of each pass.
        std::unique_ptr<CZuItemListView> trial(NewTrialList());
        if (trial && trial->Create(this)) {
            trial->SetVisible(false);
            // Set for the trial's whole life, so that a mode change inside the node does not make
            // the trial load further view-mode nodes.
            trial->m_viewModeLoading = true;
            trial->XMLLoad(*node);
        }
    }
}

bool CZuItemListView::TrialLoad(CNodeData& node, CItem* trial)
{
    // Takes ownership at once, so the trial is freed on every path, including the early return.
    // Callers pass a fresh object and must not use it afterwards.
    std::unique_ptr<CItem> owned(trial);
    CZuItem* zu = CZuItem::GetZuItem(trial);
    // Having nothing to try, or failing to create the trial, counts as success and does not fail
    // the skin load; only the trial's own XMLLoad can return false.
    if (!zu || node.IsCompiledXML() || !trial->Create(this))
        return true;
    trial->SetVisible(false);
    return zu->XMLLoad(node);
}

void CZuItemListView::OnListViewEditOperation(int element, CPoint point)
{
    const CString column = GetColumnInfoByPoint(point, GetViewMode());
    // IsInlineEdittable is virtual, so a host can refuse or allow single cells here. A point over
    // no column starts no edit.
    if (!column.IsEmpty() && IsInlineEdittable(element, column))
        DoTextEditMode(element, column);
}

void CZuItemListView::OnListViewColumnResizeAreaDoubleClick(const CString& column, int& width)
{
    // The widest stored text of the column decides; rows need no items.
    int widest = width;
    m_cells.ForEachText(column, [&](int row, const CString& text) {
        if (!text.IsEmpty())
            widest = std::max<int>(widest, GetElementJustSize(row, column).cx);
    });
    width = widest;
}

// ---- XML ----

bool CZuItemListView::OnXMLLoad_ScrollView(CNodeData& node)
{
    // When the scroll view is missing or no skin item, its node is passed over and the load goes
    // on.
    CZuItem* zu = CZuItem::GetZuItem(GetScrollView());
    return !zu || zu->XMLLoad(node);
}

bool CZuItemListView::OnXMLLoad_ColumnHeader(CNodeData& node)
{
    CZuItem* zu = CZuItem::GetZuItem(GetColumnHeader());
    return !zu || zu->XMLLoad(node);
}

bool CZuItemListView::OnXMLLoad_ColumnData(CNodeData& node)
{
    // With a skinnable header its handler reads the column; its result is
    // the element's, though the list's own steps still run.
    bool result = true;
    // The cast gives null for a missing header as well as for one of another class; a list whose
    // NewColumnHeader returns null then adds its columns itself.
    auto* header = dynamic_cast<CZuItemColumnHeader*>(GetColumnHeader());
    if (header) {
        result = header->OnXMLLoad_ColumnData(node);
        // The header has just changed its columns, so the list takes them over before the settings
        // below address the column by name.
        SyncColumnsFromHeader();
    }
    CString name;
    if (!node.GetAttributeString(u"name", name) || name.IsEmpty())
        return result;
    // The column must be there before its setting is applied.
    if (!header)
        AddOwnColumn(node, name);
    CItemListView::CColumnSetting setting;
    XMLLoad_ColumnSetting(node, setting);
    SetColumnSetting(name, setting);
    int l = 0, t = 0, r = 0, b = 0;
    // The column's default text setting is read, given the new blank and stored back, so its other
    // values survive. The default belongs to the list and thus serves rows without items too.
    if (node.GetAttributeNumber(u"offset", l, t, r, b)) {
        auto* defaults = CZuHookListViewElementDraw::CZuAttachListViewElementDrawDefault::CreateModule(this);
        CZuHookListViewElementDraw::CTextSetting text;
        defaults->GetTextSetting(name, text);
        text.SetBlank(CRect(l, t, r, b));
        defaults->SetTextSetting(name, text);
    }
    // Only a positive value has an effect; zero or a missing attribute does not take the column
    // out of the set.
    if (int editable = 0; node.GetAttributeNumber(u"inlineedittable", editable) && editable > 0)
        m_inlineEditable.insert(name);
    return result;
}

void CZuItemListView::AddOwnColumn(const CNodeData& node, const CString& name)
{
    // A node without a width adds the column at 100; the separate width call below is made only
    // when the attribute is present.
    int width = 100;
    node.GetAttributeNumber(u"width", width);
    AddColumn(name, width);
    if (int w = 0; node.GetAttributeNumber(u"width", w))
        SetColumnWidth(name, w);
    if (int visible = 1; node.GetAttributeNumber(u"visible", visible))
        SetColumnVisible(name, visible != 0);
}

bool CZuItemListView::OnXMLLoad_ColumnHeight(CNodeData& node)
{
    int height = 0;
    // A text that is no number leaves the current height as it is.
    if (node.GetNumber(height))
        SetColumnHeight(height);
    return true;
}

bool CZuItemListView::OnXMLLoad_ListElementSize(CNodeData& node)
{
    // Without a mode attribute the sizes apply to the report view, whatever view is shown. An
    // unknown mode name drops the whole node instead of falling back.
    int mode = VIEWMODE_REPORTVIEW;
    CString modeText;
    if (node.GetAttributeString(u"mode", modeText) && (mode = ViewModeText2No(modeText)) < 0)
        return true;
    int cx = 0, cy = 0;
    if (node.GetNumber(cx, cy))
        SetElementRectSize(mode, CSize(cx, cy));
    // The margin is read independently of the size, so a node may set either one alone.
    if (node.GetAttributeNumber(u"margin", cx, cy))
        SetElementRectMargin(mode, CSize(cx, cy));
    return true;
}

bool CZuItemListView::OnXMLLoad_ListViewMode(CNodeData& node)
{
    const int mode = ViewModeText2No(node.GetText());
    // Changing the mode can lead to OnListViewChangedViewMode and so load the node kept for the
    // new mode within this call.
    if (mode >= 0)
        SetViewMode(mode);
    return true;
}

bool CZuItemListView::OnXMLLoad_SelectMode(CNodeData& node)
{
    const int mode = SelectModeText2No(node.GetText());
    if (mode >= 0)
        SetSelectMode(mode);
    return true;
}

bool CZuItemListView::OnXMLLoad_ListViewElement(CNodeData& node)
{
    // Kept before the trial below, because OnListViewElementsCreated loads the template through
    // this pointer. The list keeps only the pointer, so the node must outlive its use here.
    m_elementNode = &node;
    if (!node.IsCompiledXML()) {
        // One trial element loads the template, so that it compiles.
        CItemPtrArray made;
        if (CreateElements(1, &made) == 1) {
            // An element that is no skin item (a factory's bare CItem)
            // loads nothing: a throwaway one loads the template instead.
            const bool loaded = CZuItem::GetZuItem(made[0]) != nullptr;
            // The trial element was added as the last row, so removing the last row leaves the
            // real rows untouched.
            DeleteElement(GetElementCount() - 1);
            if (!loaded)
                TrialLoad(node, new CZuItemListViewElement);
        } else {
            TrialLoad(node, new CZuItemListViewElement);
        }
    }
    // A template without children has nothing to give the rows, so later elements skip the load.
    // It also clears any template kept before.
    if (!HasChildNodes(node))
        m_elementNode = nullptr;
    return true;
}

bool CZuItemListView::OnXMLLoad_ListViewTextEdit(CNodeData& node)
{
    // Kept for later edits. The trial is a CZuItemPlain, the base class of the edit box item.
    m_editNode = &node;
    return TrialLoad(node, new CZuItemPlain);
}

bool CZuItemListView::OnXMLLoad_ListViewReferElement(CNodeData& node)
{
    int no = -1;
    // In a list of 3 rows, numbers 0 to 2 are kept. A node for row 3 is only tried, and is not
    // remembered should that row be added later.
    if (!node.GetAttributeNumber(u"no", no) || no < 0 || no >= GetElementCount())
        return TrialLoad(node, new CZuItemListViewElement);
    // Several nodes for one row add up and are loaded in the order in which they were read.
    m_referNodes[no].push_back(&node);
    // Rows with virtual items: an item the row has now takes it at once;
    // every later item of the row takes it when made.
    CZuItem* zu = CZuItem::GetZuItem(GetElementIfExists(no));
    if (!zu)
        return TrialLoad(node, new CZuItemListViewElement);
    return zu->XMLLoad(node);
}

bool CZuItemListView::OnXMLLoad_ColumnBlankData(CNodeData& node)
{
    auto* header = dynamic_cast<CZuItemColumnHeader*>(GetColumnHeader());
    return !header || header->OnXMLLoad_ColumnBlankData(node);
}

bool CZuItemListView::OnXMLLoad_ListViewLayout(CNodeData& node)
{
    // All layouts are fetched and set together, so the modes not named here must be carried
    // through unchanged.
    CLayout layouts[kViewModeCount];
    GetLayout(layouts);
    int mode = GetViewMode();
    CString modeText;
    // Returns before the array is indexed, as an unknown name makes the mode -1. Without the
    // attribute the current mode is meant.
    if (node.GetAttributeString(u"mode", modeText) && (mode = ViewModeText2No(modeText)) < 0)
        return true;
    if (int visible = 0; node.GetAttributeNumber(u"columnheadervisible", visible))
        layouts[mode].m_bColumnHeaderVisible = visible != 0;
    SetLayout(layouts);
    return true;
}

bool CZuItemListView::OnXMLLoad_DynamicColumnElement(CNodeData& node)
{
    const CString name = AttributeOrEmpty(node, u"name");
    // Without a name no column takes it; a throwaway still compiles it.
    if (name.IsEmpty())
        return TrialLoad(node, new CZuItemPlain);
    const CString className = AttributeOrEmpty(node, u"classname");
    // Column "price" with class "CFoo" is kept under "price,CFoo", and without a class under
    // "price,". A later node with the same key replaces the earlier one.
    m_dynamicColumnNodes[name + u"," + className] = &node;
    // The dynamic elements there are take it at once, last first.
    CItemPtrArray dynamics;
    GetDynamicElements(dynamics);
    // References again, because loading the node into one column element may delete others.
    std::vector<CItemRef> columns;
    for (INT_PTR i = dynamics.GetSize() - 1; i >= 0; --i)
        if (CItem* column = GetDynamicColumnElementFromDynamicElement(dynamics[i], name))
            columns.emplace_back(column);
    bool loaded = false;
    const CGuard alive(this);
    for (CItemRef& ref : columns) {
        CZuItem* zu = CZuItem::GetZuItem(ref.GetAlive());
        // Once the list is gone the remaining elements are skipped, and the code after the loop
        // returns before touching a member.
        if (!zu || !alive.IsAlive())
            continue;
        zu->XMLLoad(node);
        loaded = true;
    }
    if (loaded || !alive.IsAlive())
        return true;
    // No dynamic element takes it now: a throwaway of its class does, once.
    CZuItem* made = nullptr;
    // The class decides which child nodes can be loaded, so the factory's item is preferred. If it
    // makes none, or one without an item part, a plain item stands in.
    if (CZuClassFactory* factory = GetClassFactory(); factory && !className.IsEmpty())
        made = factory->NewItem(className);
    CItem* trial = made ? CZuItem::GetItem(made) : nullptr;
    if (!trial) {
        delete made;
        trial = new CZuItemPlain;
    }
    return TrialLoad(node, trial);
}

CItem* CZuItemListView::NewDynamicColumnElement(CItem* dynamicElement, const CString& column)
{
    (void)dynamicElement;
    // The comma is part of the prefix, so that column "price" does not match a key such as
    // "price2,CFoo".
    const CString prefix = column + u",";
    if (CZuClassFactory* factory = GetClassFactory()) {
        // Keys with one prefix lie side by side in the sorted map, so the walk starts at the first
        // and ends at the first key that differs. The first class the factory can turn into an
        // item wins; an entry without a class cannot choose one and is skipped.
        for (auto it = m_dynamicColumnNodes.lower_bound(prefix);
             it != m_dynamicColumnNodes.end() && it->first.Left(prefix.GetLength()) == prefix; ++it) {
            const CString className = it->first.Mid(prefix.GetLength());
            if (className.IsEmpty())
                continue;
            CZuItem* made = factory->NewItem(className);
            if (CItem* item = made ? CZuItem::GetItem(made) : nullptr)
                return item;
            // The factory's object has no item part to return, so it is freed here before the next
            // class is tried.
            delete made;
        }
    }
    return new CZuItemPlain;
}

// The node of the column element's name and one of its classes, else of its
// name alone.
CNodeData* CZuItemListView::FindDynamicColumnNode(const CItem* columnElement) const
{
    const CString prefix = columnElement->GetName() + u",";
    CNodeData* plain = nullptr;
    for (auto it = m_dynamicColumnNodes.lower_bound(prefix);
         it != m_dynamicColumnNodes.end() && it->first.Left(prefix.GetLength()) == prefix; ++it) {
        const CString className = it->first.Mid(prefix.GetLength());
        // The entry without a class is only remembered while the walk goes on, so a class match
        // found later still wins over it.
        if (className.IsEmpty())
            plain = it->second;
        else if (columnElement->ExistClassName(className))
            return it->second;
    }
    return plain;
}

void CZuItemListView::OnListViewCreatedDynamicColumnElement(CItem* dynamicElement, CItem* columnElement)
{
    // The base class handles the new element first; the skin node is then loaded on top. An
    // element that is no skin item, or has no matching node, stays as it was made.
    CItemListView::OnListViewCreatedDynamicColumnElement(dynamicElement, columnElement);
    CZuItem* zu = CZuItem::GetZuItem(columnElement);
    if (CNodeData* node = zu ? FindDynamicColumnNode(columnElement) : nullptr)
        zu->XMLLoad(*node);
}
