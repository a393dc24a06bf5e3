/*
 * Shows a vector of string and key pairs as rows of an inner list that fills the box less its
 * blank. The vector is the data, and the list is only told how many elements to make: AddString
 * appends to both, and OnCreateEnd hands over in one go the strings added before the list existed.
 * When the list makes items for its rows, the hook module on it calls the box, which looks up each
 * item's index in the vector and sets the text. Selection changes travel the same way from list to
 * box.
 */
#include "platform/wigo/ItemListBox.h"

#include "platform/wigo/IITextBox.h"
#include "platform/wigo/ItemModule.h"

// On the inner list: the rows' items get their strings, and selection
// changes reach the box.
class CItemListBox::CInnerLink : public CModuleStatics<CInnerLink, CItemHookModule> {
public:
    CInnerLink(CItem* item, CItemListBox* box) : CModuleStatics(item), m_box(box) {}
    void OnListViewElementsCreated(CItemPtrArray& elements) override { m_box->ShowStrings(elements); }
    void OnGroupManagerSelectChanged(CUIntArray& changed, bool user) override
    {
        (void)changed;
        m_box->OnListBoxSelectChanged(user);
    }

private:
    CItemListBox* m_box;
};

CItemListBox::CItemListBox() = default;

CItemListBox::~CItemListBox() = default;

void CItemListBox::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(u"CItemListBox");
}

bool CItemListBox::ExistClassName(const CString& name) const
{
    return name == u"CItemListBox" || CItem::ExistClassName(name);
}

namespace {

// The inner list of strings: it has no columns to head.
class CStringList : public CItemListView {
protected:
    CItem* NewColumnHeader() override { return nullptr; }
};

}  // namespace

CItemListView* CItemListBox::NewListView()
{
    auto* list = new CStringList;
    list->SetVirtualRows(true);
    return list;
}

CItemListView* CItemListBox::GetListView() const
{
    return static_cast<CItemListView*>(m_list.GetAlive());
}

void CItemListBox::OnCreateEnd()
{
    CItem::OnCreateEnd();
    if (m_list.IsAlive())
        return;
    // Until m_list is set, GetListView answers null, so a null or failed list leaves a box that
    // still stores its strings and shows none.
    CItemListView* list = NewListView();
    if (!list)
        return;
    // Before the list is created, so that its first items get their strings.
    new CInnerLink(list, this);
    if (!list->Create(this)) {
        delete list;
        return;
    }
    m_list.Reset(list);
    PlaceList();
    if (!m_strings.empty())
        list->CreateElements(static_cast<int>(m_strings.size()), nullptr);
}

void CItemListBox::OnDestroy()
{
    // From here GetListView answers null, so a call arriving during the base's teardown does not
    // reach the list.
    m_list.Reset(nullptr);
    CItem::OnDestroy();
}

void CItemListBox::OnChangedSize(bool animating)
{
    CItem::OnChangedSize(animating);
    PlaceList();
}

void CItemListBox::PlaceList()
{
    CItemListView* list = GetListView();
    if (!list)
        return;
    CRect rect = GetRectMyScale();
    rect.left += m_blank.left;
    rect.top += m_blank.top;
    // A blank larger than the box gives an empty rectangle, not a reversed one: from 0 to 100 with
    // blanks of 60 and 50, left is 60 and right is max(60, 50) = 60.
    rect.right = std::max(rect.left, rect.right - m_blank.right);
    rect.bottom = std::max(rect.top, rect.bottom - m_blank.bottom);
    list->SetRect(rect);
}

void CItemListBox::SetListViewBlank(const CRect& blank)
{
    m_blank = blank;
    PlaceList();
}

int CItemListBox::AddString(const CString& text, const CString& key)
{
    const int index = static_cast<int>(m_strings.size());
    // The string is stored before its element is made, because creating the element may lead
    // straight to ShowStrings, which reads the vector by index.
    m_strings.emplace_back(text, key);
    if (CItemListView* list = GetListView())
        list->CreateElements(1, nullptr);
    OnListBoxAddString(index, text, key);
    return index;
}

bool CItemListBox::GetString(int index, CString& text, CString& key) const
{
    if (index < 0 || index >= static_cast<int>(m_strings.size()))
        return false;
    text = m_strings[static_cast<std::size_t>(index)].first;
    key = m_strings[static_cast<std::size_t>(index)].second;
    return true;
}

int CItemListBox::GetCurSel() const
{
    const CItemListView* list = GetListView();
    return list ? list->GetSelectedElement() : -1;
}

void CItemListBox::ShowStrings(CItemPtrArray& elements)
{
    const CItemListView* list = GetListView();
    if (!list)
        return;
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        // An item whose element index has no string, such as -1, keeps the text it has.
        CString text, key;
        if (GetString(list->GetElementIndex(elements[i]), text, key))
            CIITextBox::CreateModule(elements[i])->SetText(text);
    }
}
