// The element loaders over a layout and its mode data.
#include "list/ZuElementXMLLoad.h"

#include "list/ZuElementLayout.h"
#include "list/ZuElementModeData.h"
#include "xml/XMLLoadItemsFontInfo.h"
#include "xml/XMLLoadRearrangeRect.h"

namespace ZuEx {

namespace {

// The rule read from an "AutoRearrange" element, starting from `rule`.
bool ReadRule(CNodeData& node, CKRearrangeRect& rule)
{
    CXMLLoadRearrangeRect loader;
    loader.SetKRearrangeRect(rule);
    const bool ok = loader.XMLLoad(node);
    // Written back even when the load fails, so the caller's rule takes whatever the loader holds
    // by then; the result only reports the failure.
    rule = loader.GetKRearrangeRect();
    return ok;
}

// The rectangle a rule gives inside an empty parent.
CRect FixedRect(const CKRearrangeRect& rule)
{
    // With a parent of no size, the result depends on the rule alone. Position and Size use it to
    // get the rectangle they then change in part.
    return CKRearrangeRect::Rearrange(CRect(), CSize(0, 0), rule);
}

CString Prefixed(const CString& path, const CString& value)
{
    // An empty value stays empty instead of becoming the bare path: with path "img/", "a.png"
    // gives "img/a.png" and "" gives "".
    return value.IsEmpty() ? value : path + value;
}

}  // namespace

// ---- CXMLLoadElementInfo ----

const CXMLLoad::NODEFORMAT CXMLLoadElementInfo::s_XMLNodeFormatTable[] = {
    {u"ElementMode", Handler<&CXMLLoadElementInfo::OnXMLLoad_ElementMode>, kindContainer, {u"mode"}},
    {u"AutoRearrange", Handler<&CXMLLoadElementInfo::OnXMLLoad_AutoRearrange>, kindContainer, {u"deflatesize"}},
    {},
};

CXMLLoadElementInfo::CXMLLoadElementInfo(CZuElementLayout* layout, const CString& infoName, ModeDataManager* modeData,
                                         bool prefixWithDataPath, const CKRearrangeRect& defaultRule)
    : m_layout(layout), m_infoName(infoName), m_modeData(modeData), m_prefix(prefixWithDataPath),
      m_defaultRule(defaultRule)
{
    AddFormat(s_XMLNodeFormatTable, typeid(CXMLLoadElementInfo));
}

bool CXMLLoadElementInfo::OnXMLLoad_ElementMode(CNodeData& node)
{
    CString mode;
    // A mode attribute makes its list when missing and selects it, so the entry is added there and
    // the layout stays in that mode afterwards. Without the attribute the entry goes to whichever
    // list is current, while the mode data below uses the empty mode.
    if (node.GetAttributeString(u"mode", mode)) {
        m_layout->AddInfoArray(mode);
        m_layout->SetMode(mode);
    } else if (!m_layout->GetCurrentInfoArray()) {
        // Made so that the entry below is kept; the data goes under "".
        m_layout->AddInfoArray(m_layout->GetMode());
        // Selecting the name already stored is needed because adding a list does not make it
        // current.
        m_layout->SetMode(m_layout->GetMode());
    }

    // Reading starts from the font this record already has, so a later element for the same info
    // and mode builds on the earlier font instead of the default.
    const ModeData* existing = m_modeData->GetModeData(m_infoName, mode);
    CXMLLoadElementMode loader(m_layout, m_infoName,
                               existing && existing->bHasFont ? existing->font : m_modeData->GetDefaultFontInfo(mode));
    loader.SetEntryRule(m_defaultRule);
    loader.XMLLoad(node);  // a failing "Font" ends it early; what it read stays

    // Handled before the value check, so an element with a font but no value still gets a record.
    if (loader.HasFont()) {
        ModeData* record = m_modeData->AddModeData(m_infoName, mode);
        record->bHasFont = true;
        record->font = loader.GetFont();
    }
    // Without any value the record's earlier values and selected name are left alone, and an
    // element with no font either creates no record. SetModeData then leaves that info as it is.
    if (!loader.HasValue() && !loader.HasNamedValues())
        return true;
    ModeData* record = m_modeData->AddModeData(m_infoName, mode);
    // The flags and the plain value are replaced by this element's, while named values collect in
    // the map. If a later element has only a plain value, the flag hides the earlier named ones.
    record->bHasValue = loader.HasValue();
    record->bHasNamedValues = loader.HasNamedValues();
    const CString& path = m_modeData->GetDefaultDataPath();
    if (m_prefix) {
        record->strValue = Prefixed(path, loader.GetValue());
        for (const auto& [name, value] : loader.GetNamedValues())
            record->mapNamedValues[name] = Prefixed(path, value);
    } else {
        // The plain value is replaced, but emplace keeps a named value that the record already
        // holds under the same name.
        record->strValue = loader.GetValue();
        for (const auto& [name, value] : loader.GetNamedValues())
            record->mapNamedValues.emplace(name, value);
    }
    record->strInfoName = m_infoName;
    record->strSelectedName = loader.GetSelectedName();
    return true;
}

bool CXMLLoadElementInfo::OnXMLLoad_AutoRearrange(CNodeData& node)
{
    const CString empty;
    // The rule outside any mode is kept in the list of the empty mode, which is made here when
    // missing.
    CZuElementLayout::CInfoArray* list = m_layout->AddInfoArray(empty);
    bool found = false;
    for (int i = 0; i < list->GetCount() && !found; ++i)
        found = list->GetAt(i)->GetName() == m_infoName;
    // An entry is added only when the info has none in this list, so a repeated element changes
    // the existing rule. AddInfo cannot return null here, because the list was made above.
    if (!found)
        m_layout->AddInfo(empty, true, &m_defaultRule)->SetName(m_infoName);
    // Has to come before the loader is built, as its constructor looks the name up in the current
    // list. The layout is left in the empty mode.
    m_layout->SetMode(empty);
    CXMLLoadRearrange loader(m_layout, m_infoName);
    loader.XMLLoad(node);
    return true;
}

// ---- CXMLLoadElementMode ----

const CXMLLoad::NODEFORMAT CXMLLoadElementMode::s_XMLNodeFormatTable[] = {
    {u"Rect", Handler<&CXMLLoadElementMode::OnXMLLoad_Rect>, kindValue, {}},
    {u"Position", Handler<&CXMLLoadElementMode::OnXMLLoad_Position>, kindValue, {}},
    {u"Size", Handler<&CXMLLoadElementMode::OnXMLLoad_Size>, kindValue, {}},
    {u"AutoRearrange", Handler<&CXMLLoadElementMode::OnXMLLoad_AutoRearrange>, kindContainer, {u"deflatesize"}},
    {u"Visible", Handler<&CXMLLoadElementMode::OnXMLLoad_Visible>, kindValue, {}},
    {u"Value", Handler<&CXMLLoadElementMode::OnXMLLoad_Value>, kindValue, {u"name", u"set"}},
    {u"Font", Handler<&CXMLLoadElementMode::OnXMLLoad_Font>, kindContainer, {}},
    {},
};

CXMLLoadElementMode::CXMLLoadElementMode(CZuElementLayout* layout, const CString& infoName,
                                         const CItemsFontInfo& startFont)
    : m_layout(layout), m_infoName(infoName), m_font(startFont)
{
    AddFormat(s_XMLNodeFormatTable, typeid(CXMLLoadElementMode));
}

void CXMLLoadElementMode::OnXMLLoadBegin(const CNodeData& node)
{
    CXMLLoad::OnXMLLoadBegin(node);
    // The handlers below find their entry by name, so it has to exist before they run. It starts
    // visible with the default rule, which is what remains when the element sets neither. Without
    // a current list no entry is made and the handlers skip their change.
    if (m_layout->GetCurrentInfoArray())
        m_layout->AddInfo(m_layout->GetMode(), true, &m_entryRule)->SetName(m_infoName);
}

CKRearrangeRect* CXMLLoadElementMode::EntryRule() const
{
    // An unknown name gives index -1, for which the layout returns null, so callers need only the
    // one null check.
    return m_layout->GetRearangeRect(m_layout->GetIndexByName(m_infoName));
}

bool CXMLLoadElementMode::OnXMLLoad_Rect(CNodeData& node)
{
    // Starting from 0 keeps any number that GetNumber does not fill in defined.
    int l = 0, t = 0, r = 0, b = 0;
    node.GetNumber(l, t, r, b);
    if (CKRearrangeRect* rule = EntryRule())
        rule->SetRect(CRect(l, t, r, b));
    return true;
}

bool CXMLLoadElementMode::OnXMLLoad_Position(CNodeData& node)
{
    int x = 0, y = 0;
    node.GetNumber(x, y);
    if (CKRearrangeRect* rule = EntryRule()) {
        CRect rect = FixedRect(*rule);
        // Moves the rectangle without changing its size: from (10, 20, 110, 70), position 5, 6
        // shifts it by -5 and -14 to (5, 6, 105, 56).
        rect.OffsetRect(x - rect.left, y - rect.top);
        rule->SetRect(rect);
    }
    return true;
}

bool CXMLLoadElementMode::OnXMLLoad_Size(CNodeData& node)
{
    int w = 0, h = 0;
    node.GetNumber(w, h);
    if (CKRearrangeRect* rule = EntryRule()) {
        const CRect rect = FixedRect(*rule);
        // Keeps the top left corner: from (10, 20, 110, 70), size 30, 40 gives (10, 20, 40, 60).
        rule->SetRect(CRect(rect.left, rect.top, rect.left + w, rect.top + h));
    }
    return true;
}

bool CXMLLoadElementMode::OnXMLLoad_AutoRearrange(CNodeData& node)
{
    // The result of the read is dropped, so a rule that fails to load does not end the rest of the
    // element as a failing font does.
    if (CKRearrangeRect* rule = EntryRule())
        ReadRule(node, *rule);
    return true;
}

bool CXMLLoadElementMode::OnXMLLoad_Visible(CNodeData& node)
{
    int visible = 0;
    node.GetNumber(visible);
    // Any number but 0 shows the entry. When the entry is not found the index is -1, which
    // SetVisible ignores.
    m_layout->SetVisible(m_layout->GetIndexByName(m_infoName), visible != 0);
    return true;
}

bool CXMLLoadElementMode::OnXMLLoad_Value(CNodeData& node)
{
    CString name;
    // Without a name attribute the text is the plain value and "set" is not looked at; a later
    // such element replaces it.
    if (!node.GetAttributeString(u"name", name)) {
        m_value = node.GetText();
        m_hasValue = true;
        return true;
    }
    // Text under an empty name is dropped, though "set" still counts below.
    if (!name.IsEmpty()) {
        m_named[name] = node.GetText();
        m_hasNamed = true;
    }
    int set = 0;
    // The last element with a nonzero "set" decides. Name "a" with set 1 selects "a"; an empty
    // name with set 1 clears an earlier selection.
    if (node.GetAttributeNumber(u"set", set) && set != 0)
        m_selected = name;
    return true;
}

bool CXMLLoadElementMode::OnXMLLoad_Font(CNodeData& node)
{
    // Set before the load, so after a failure HasFont is still true and GetFont gives the font
    // from before this element.
    m_hasFont = true;
    CXMLLoadItemsFontInfo loader;
    loader.SetItemsFontInfo(m_font);
    if (!loader.XMLLoad(node))
        return false;
    m_font = loader.GetItemsFontInfo();
    return true;
}

// ---- CXMLLoadRearrange ----

const CXMLLoad::NODEFORMAT CXMLLoadRearrange::s_XMLNodeFormatTable[] = {
    {u"AutoRearrange", Handler<&CXMLLoadRearrange::OnXMLLoad_AutoRearrange>, kindContainer, {u"deflatesize"}},
    {},
};

CXMLLoadRearrange::CXMLLoadRearrange(CZuElementLayout* layout, int index) : m_layout(layout), m_index(index)
{
    AddFormat(s_XMLNodeFormatTable, typeid(CXMLLoadRearrange));
}

// The name is turned into an index once, against the list current now. The wanted mode has to be
// selected before construction and stay selected until the load, or the index would refer to
// another list.
CXMLLoadRearrange::CXMLLoadRearrange(CZuElementLayout* layout, const CString& entryName)
    : CXMLLoadRearrange(layout, layout->GetIndexByName(entryName))
{}

bool CXMLLoadRearrange::OnXMLLoad_AutoRearrange(CNodeData& node)
{
    CKRearrangeRect* rule = m_layout->GetRearangeRect(m_index);
    // Null when the name was not found or no list is current; the element is then passed over
    // without counting as a failure.
    if (!rule)
        return true;
    return ReadRule(node, *rule);
}

}  // namespace ZuEx
