// CItemListBox: a box of strings shown by an inner list (NewListView), one
// row a string, inside the box less its blank. The strings are the rows'
// data: an element item made for a row shows its string (as its CIITextBox
// text). A change of the inner list's selection raises
// OnListBoxSelectChanged(user) on the box and its hook modules.
#pragma once

#include <utility>
#include <vector>

#include "platform/wigo/ItemListView.h"

class CItemListBox : public CItem {
public:
    CItemListBox();
    ~CItemListBox() override;

    // The inner list, once the box is created.
    CItemListView* GetListView() const;
    void SetListViewBlank(const CRect& blank);
    const CRect& GetListViewBlank() const { return m_blank; }

    // A string with its key at the end; raises OnListBoxAddString(index,
    // text, key). The index, or -1 without an inner list.
    int AddString(const CString& text, const CString& key);
    int GetStringCount() const { return static_cast<int>(m_strings.size()); }
    bool GetString(int index, CString& text, CString& key) const;
    // The first selected string's index, or -1.
    int GetCurSel() const;

    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnChangedSize(bool animating) override;
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

protected:
    // The inner list; the default is a CItemListView with virtual rows.
    virtual CItemListView* NewListView();

private:
    class CInnerLink;
    friend class CInnerLink;
    void ShowStrings(CItemPtrArray& elements);
    void PlaceList();

    CItemRef m_list;
    CRect m_blank;
    std::vector<std::pair<CString, CString>> m_strings;
};
