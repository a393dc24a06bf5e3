/*
 * Builds and styles the columns of a header from skin elements. ColumnData adds or changes one
 * named column, while ColumnItem holds what the columns have in common: it is loaded into those
 * that exist and kept in m_pColumnNode for those added later. The order of the elements therefore
 * counts: a column made after ColumnItem takes the common node first and its own ColumnData on
 * top, one made before it gets the common node last.
 */
#include "control/ZuItemColumnHeader.h"

#include <array>

#include "control/ZuItemButton.h"
#include "item/ZuItemPlain.h"
#include "platform/afx/TypeName.h"

namespace {

using CInfo = CItemColumnHeader::CColumnInfo;

// The flag attributes of "ColumnData": a number, nonzero sets the bit.
struct CFlagAttribute {
    const WCHAR* name;
    UINT flag;
};
// The same names stand in the "ColumnData" row of s_XMLNodeFormatTable, so a new flag attribute
// goes into both.
constexpr std::array<CFlagAttribute, 5> kFlagAttributes{{
    {u"visible", CInfo::FLAG_VISIBLE},
    {u"resize", CInfo::FLAG_RESIZE},
    {u"click", CInfo::FLAG_CLICK},
    {u"orderchangedrag", CInfo::FLAG_ORDERCHANGEDRAG},
    {u"orderchangedrop", CInfo::FLAG_ORDERCHANGEDROP},
}};

// The context-menu states by name, searched from the last to the first.
constexpr std::array<const WCHAR*, 3> kContextMenuNames{u"hide", u"enabled", u"grayed"};

void ReadContextMenu(const CNodeData& node, CInfo& info)
{
    CString text;
    if (!node.GetAttributeString(u"contextmenu", text))
        return;
    for (int state = static_cast<int>(kContextMenuNames.size()) - 1; state >= 0; --state) {
        if (text.CompareNoCase(kContextMenuNames[static_cast<std::size_t>(state)]) == 0) {
            // The array index is the enum value, so "grayed" gives 2 and the order of the names
            // must follow enumCONTEXTMENU. An unknown text matches none and leaves the state as it
            // was.
            info.SetContextMenu(static_cast<CItemColumnHeader::enumCONTEXTMENU>(state));
            return;
        }
    }
}

// Applies each attribute present and readable; the others leave their field.
void ReadColumnAttributes(const CNodeData& node, CInfo& info)
{
    int number = 0;
    if (node.GetAttributeNumber(u"width", number))
        info.m_nWidth = number;
    CString title;
    if (node.GetAttributeString(u"title", title))
        info.m_sTitle = title;
    // With resize="0" the bit is cleared; without the attribute it stays as the column had it.
    for (const CFlagAttribute& attribute : kFlagAttributes)
        if (node.GetAttributeNumber(attribute.name, number))
            info.Set(attribute.flag, number != 0);
    ReadContextMenu(node, info);
}

// Loads the node into the item's CZuItem half; true when it has none.
bool LoadInto(CItem* item, CNodeData& node)
{
    CZuItem* zu = CZuItem::GetZuItem(item);
    return !zu || zu->XMLLoad(node);
}

// The trial column that compiles a kept "ColumnItem" node.
const WCHAR kCompileColumn[] = u"CompiledXML";

}  // namespace

const CXMLLoad::NODEFORMAT CZuItemColumnHeader::s_XMLNodeFormatTable[] = {
    {u"ColumnData",
     Handler<&CZuItemColumnHeader::OnXMLLoad_ColumnData>,
     kindContainer,
     {u"name", u"width", u"title", u"resize", u"click", u"orderchangedrag", u"orderchangedrop", u"contextmenu",
      u"visible"}},
    {u"ColumnBlankData",
     Handler<&CZuItemColumnHeader::OnXMLLoad_ColumnBlankData>,
     kindAttributes,
     {u"orderchangedrop"}},
    {u"ColumnItem", Handler<&CZuItemColumnHeader::OnXMLLoad_ColumnItem>, kindContainer, {}},
    {u"ColumnBlankItem", Handler<&CZuItemColumnHeader::OnXMLLoad_ColumnBlankItem>, kindContainer, {}},
    {u"ChevronItem", Handler<&CZuItemColumnHeader::OnXMLLoad_ChevronItem>, kindContainer, {}},
    {u"ColumnHeaderSetting",
     Handler<&CZuItemColumnHeader::OnXMLLoad_ColumnHeaderSetting>,
     kindAttributes,
     {u"showcontextmenu", u"overflowscheme"}},
    {},
};

CZuItemColumnHeader::CZuItemColumnHeader()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemColumnHeader));
}

CZuItemColumnHeader::~CZuItemColumnHeader()
{
    Destroy();
}

const CString& CZuItemColumnHeader::GetClassNameW()
{
    return ClassNameOf<CZuItemColumnHeader>();
}

void CZuItemColumnHeader::GetClassNames(CStringArray* names) const
{
    CItemColumnHeader::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemColumnHeader::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItemColumnHeader::ExistClassName(name);
}

CItem* CZuItemColumnHeader::NewColumn()
{
    // A button with a CZuItem half, which LoadInto needs to style the column from the skin.
    return new CZuItemButton;
}

CItem* CZuItemColumnHeader::NewColumnBlank()
{
    return new CZuItemPlain;
}

CItem* CZuItemColumnHeader::NewChevron()
{
    return new CZuItemButton;
}

void CZuItemColumnHeader::OnColumnHeaderColumnAdded(CItem* column)
{
    const CGuard guard(this);
    CItemColumnHeader::OnColumnHeaderColumnAdded(column);
    // The guard is asked first, because m_pColumnNode is gone with the header. A column added
    // before any "ColumnItem" gets nothing here and is reached by OnXMLLoad_ColumnItem instead.
    if (guard.IsAlive() && m_pColumnNode)
        LoadInto(column, *m_pColumnNode);
}

bool CZuItemColumnHeader::OnXMLLoad_ColumnHeaderSetting(CNodeData& node)
{
    // Starts from the current setting, so that an absent attribute keeps its value when the whole
    // setting is written back.
    CSetting setting = GetSetting();
    int show = 0;
    if (node.GetAttributeNumber(u"showcontextmenu", show))
        setting.m_bShowContextMenu = show != 0;
    CString scheme;
    // A text other than "UseChevron", a misspelled one included, selects OVERFLOWSCHEME_NOACTION.
    if (node.GetAttributeString(u"overflowscheme", scheme))
        setting.m_eOverflowScheme =
            scheme.CompareNoCase(u"UseChevron") == 0 ? OVERFLOWSCHEME_USECHEVRON : OVERFLOWSCHEME_NOACTION;
    SetSetting(setting);
    return true;
}

bool CZuItemColumnHeader::OnXMLLoad_ColumnData(CNodeData& node)
{
    CString name;
    if (!node.GetAttributeString(u"name", name))
        return true;
    // The result is not asked for: GetColumnInfo below tells whether a column of this name exists.
    AddColumn(name);
    CColumnInfo info;
    if (!GetColumnInfo(name, info))
        return true;  // an empty name makes no column
    ReadColumnAttributes(node, info);
    // GetColumnInfo filled info with the column's present values, so fields without an attribute
    // are written back unchanged.
    SetColumnInfo(info);
    CItem* column = GetColumn(name);
    return !column || LoadInto(column, node);
}

bool CZuItemColumnHeader::OnXMLLoad_ColumnBlankData(CNodeData& node)
{
    int drop = 0;
    // An absent or unreadable attribute leaves the blank's drop setting alone.
    if (node.GetAttributeNumber(u"orderchangedrop", drop))
        SetColumnBlankOrderChangeDrop(drop != 0);
    return true;
}

bool CZuItemColumnHeader::OnXMLLoad_ColumnItem(CNodeData& node)
{
    CStringArray names;
    // Taken before the trial column is added, so that the loop below does not look for it.
    GetAllColumnName(names);
    // Without columns the loop below would load the node into nothing, so an uncompiled node is
    // loaded once into a trial column, which is then deleted.
    if (!node.IsCompiledXML() && names.GetSize() == 0 && AddColumn(kCompileColumn)) {
        // Loaded before the node is kept, so that the column's added event
        // does not load it a second time.
        if (CItem* trial = GetColumn(kCompileColumn))
            LoadInto(trial, node);
        DeleteColumn(kCompileColumn);
    }
    // Set before the loop, so that a column added while the others load gets this node too; a
    // later "ColumnItem" takes its place.
    m_pColumnNode = &node;
    const CGuard guard(this);
    // Loading one column may remove another or the header itself, so each name is looked up afresh
    // and the guard is asked each round. A failed load does not stop the remaining columns.
    for (INT_PTR i = names.GetSize() - 1; i >= 0 && guard.IsAlive(); --i)
        if (CItem* column = GetColumn(names[i]))
            LoadInto(column, node);
    return true;
}

bool CZuItemColumnHeader::OnXMLLoad_ColumnBlankItem(CNodeData& node)
{
    CItem* blank = GetColumnBlank();
    // Without a blank the element counts as loaded; otherwise the blank's own result is passed on,
    // unlike in OnXMLLoad_ColumnItem.
    return !blank || LoadInto(blank, node);
}

bool CZuItemColumnHeader::OnXMLLoad_ChevronItem(CNodeData& node)
{
    CItem* chevron = GetChevron();
    // A header without a chevron skips the element in the same way, so a skin may style one that
    // is not there.
    return !chevron || LoadInto(chevron, node);
}
