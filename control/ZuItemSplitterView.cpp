/*
 * Builds an item split in two and lets a skin fill and tune both halves. The constructor attaches
 * the splitter module, and OnCreateEnd makes the two clients and hands them over as its sides.
 * From then on the XML handlers can load into a client, pick the thumbs or change the module's
 * setting. Clients are held through CItemRef, which reads null once the item is deleted, because
 * creating a child can run code that deletes items, even the splitter itself.
 */
#include "control/ZuItemSplitterView.h"

#include "platform/afx/TypeName.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

// Looked up from the last entry down; the index is the setting's value.
constexpr const WCHAR* kModeNames[] = {u"updown", u"rightleft"};
// The position is what gets stored: "percent" is 0, "sizea" 1, "sizeb" 2. Reordering either list
// would change what existing skins mean.
constexpr const WCHAR* kRuleNames[] = {u"percent", u"sizea", u"sizeb"};

// N comes from the array, so a list can grow without a separate count. For "SizeB" the loop starts
// at i = 2, matches at once and stores 2. An absent attribute or an unknown name leaves field as
// the caller filled it.
template <std::size_t N>
void ReadName(const CNodeData& node, const WCHAR* attribute, const WCHAR* const (&names)[N], int& field)
{
    CString text;
    if (!node.GetAttributeString(attribute, text))
        return;
    for (int i = static_cast<int>(N) - 1; i >= 0; --i)
        if (text.CompareNoCase(names[i]) == 0) {
            field = i;
            return;
        }
}

void ReadRange(const CNodeData& node, const WCHAR* attribute, CKRange<int>& range)
{
    int least = 0, most = 0;
    if (node.GetAttributeNumber(attribute, least, most))
        range.Set(least, most);
}

void ReadRect(const CNodeData& node, const WCHAR* attribute, CRect& rect)
{
    int l = 0, t = 0, r = 0, b = 0;
    if (node.GetAttributeNumber(attribute, l, t, r, b))
        rect.SetRect(l, t, r, b);
}

}  // namespace

const CXMLLoad::NODEFORMAT CZuItemSplitterView::s_XMLNodeFormatTable[] = {
    {u"SplitterViewClientItem",
     Handler<&CZuItemSplitterView::OnXMLLoad_SplitterViewClientItem>,
     kindContainer,
     {u"kind"}},
    {u"SplitterViewThumb",
     Handler<&CZuItemSplitterView::OnXMLLoad_SplitterViewThumb>,
     kindAttributes,
     {u"name", u"classname"}},
    {u"SplitterViewSetting",
     Handler<&CZuItemSplitterView::OnXMLLoad_SplitterViewSetting>,
     kindAttributes,
     {u"mode", u"rule", u"offset", u"rangea", u"rangeb"}},
    {},
};

CZuItemSplitterView::CZuItemSplitterView()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemSplitterView));
    // The result is not kept, as GetSplitter looks the module up on the item at each use.
    CIISplitterView::CreateModule(this);
}

CZuItemSplitterView::~CZuItemSplitterView()
{
    // Runs before the deletes below. A client that is already gone by then reads null from its
    // reference, and deleting null does nothing.
    Destroy();
    // Deleting a client detaches it, so the item's own deletion of its
    // children does not meet it again.
    delete m_clientA.Get();
    delete m_clientB.Get();
}

const CString& CZuItemSplitterView::GetClassNameW()
{
    return ClassNameOf<CZuItemSplitterView>();
}

void CZuItemSplitterView::GetClassNames(CStringArray* names) const
{
    CZuItemPlain::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemSplitterView::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemPlain::ExistClassName(name);
}

CIISplitterView* CZuItemSplitterView::GetSplitter() const
{
    return CIISplitterView::GetModule(this);
}

void CZuItemSplitterView::SetTargetItem(CIISplitterView::enumCLIENT client, const CItemPtrArray& items)
{
    if (CIISplitterView* splitter = GetSplitter())
        splitter->SetTargetItem(client, items);
}

void CZuItemSplitterView::SetSetting(const CIISplitterView::CSetting& setting)
{
    if (CIISplitterView* splitter = GetSplitter())
        splitter->SetSetting(setting);
}

CIISplitterView::CSetting CZuItemSplitterView::GetSetting() const
{
    const CIISplitterView* splitter = GetSplitter();
    // Without a module the caller gets a default setting, so the result can be used without a
    // check.
    return splitter ? splitter->GetSetting() : CIISplitterView::CSetting();
}

void CZuItemSplitterView::GetClientItem(CItem*& a, CItem*& b) const
{
    a = m_clientA.Get();
    b = m_clientB.Get();
}

// Both items must come from new, since the destructor deletes them. An override can return other
// item types, but only a CZuItem can later take XML.
void CZuItemSplitterView::NewClientView(CItem*& a, CItem*& b)
{
    a = new CZuItemPlain;
    b = new CZuItemPlain;
}

void CZuItemSplitterView::OnCreateEnd()
{
    if (m_clientA.Get() || m_clientB.Get())
        return;  // created again: the clients are there already
    CItem* a = nullptr;
    CItem* b = nullptr;
    NewClientView(a, b);
    // Both references are filled before either client is created, so code that runs during Create
    // finds the pair through GetClientItem, and the destructor can free a client that was never
    // created.
    m_clientA.Reset(a);
    m_clientB.Reset(b);
    const CGuard guard(this);
    const struct {
        // A reference to the member, not a copy, so it is valid only while the splitter lives.
        // That is why the loop returns as soon as the guard reports the splitter gone.
        CItemRef& client;
        const WCHAR* suffix;
        CIISplitterView::enumCLIENT side;
    } sides[] = {
        {m_clientA, u":A", CIISplitterView::CLIENT_A},
        {m_clientB, u":B", CIISplitterView::CLIENT_B},
    };
    for (const auto& side : sides) {
        CItem* client = side.client.Get();
        // Null when NewClientView made no client for this side, or when creating the first client
        // led to the second one's deletion.
        if (!client)
            continue;
        // The static name of this class is used, so clients of a derived splitter carry the same
        // prefix.
        client->SetName(GetClassNameW() + side.suffix);
        client->Create(this);
        if (!guard.IsAlive())
            return;  // a reaction to the new child ended the splitter
        // The client is read from its reference again, as Create may have ended it. The side then
        // gets an empty list instead of a dangling pointer.
        CItemPtrArray target;
        if (side.client.Get())
            target.Add(side.client.Get());
        SetTargetItem(side.side, target);
    }
}

bool CZuItemSplitterView::OnXMLLoad_SplitterViewClientItem(CNodeData& node)
{
    CString kind;
    node.GetAttributeString(u"kind", kind);
    CItem* client = nullptr;
    if (kind.CompareNoCase(u"A") == 0)
        client = m_clientA.Get();
    else if (kind.CompareNoCase(u"B") == 0)
        client = m_clientB.Get();
    else {
        ReportLoadFailure(u"SplitterViewClientItem: the kind is neither A nor B");
        return false;
    }
    CZuItem* target = CZuItem::GetZuItem(client);
    if (!target) {
        ReportLoadFailure(u"SplitterViewClientItem: that client takes no XML");
        return false;
    }
    return target->XMLLoad(node);
}

bool CZuItemSplitterView::OnXMLLoad_SplitterViewThumb(CNodeData& node)
{
    CString name, className;
    const bool hasName = node.GetAttributeString(u"name", name);
    const bool hasClass = node.GetAttributeString(u"classname", className);
    CItemsWnd* wnd = GetItemsWnd();
    // With both attributes absent the two empty patterns would match every item in the window, so
    // the search is skipped. No window is no failure either.
    if ((!hasName && !hasClass) || !wnd)
        return true;
    CItemPtrArray thumbs;
    wnd->SearchItem(thumbs, name, className);
    // A search without matches still replaces the earlier thumbs, with an empty list.
    if (CIISplitterView* splitter = GetSplitter())
        splitter->SetThumbItem(thumbs);
    return true;
}

bool CZuItemSplitterView::OnXMLLoad_SplitterViewSetting(CNodeData& node)
{
    // Starting from the current setting lets elements build on each other: after mode="rightleft",
    // a second element with only rule="sizea" keeps m_nMode at 1 and sets m_nRule to 1.
    CIISplitterView::CSetting setting = GetSetting();
    ReadName(node, u"mode", kModeNames, setting.m_nMode);
    ReadName(node, u"rule", kRuleNames, setting.m_nRule);
    ReadRect(node, u"offset", setting.m_rcOffset);
    ReadRange(node, u"rangea", setting.m_rangeA);
    ReadRange(node, u"rangeb", setting.m_rangeB);
    SetSetting(setting);
    return true;
}
