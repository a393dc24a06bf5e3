// CZuItemListViewElement: a row's element item in a list view. Its
// selection, cursor and index are its row's (through its CIIGroupElement,
// bound by the list); its cells are drawn by its CZuHookListViewElementDraw,
// found or made by the setters below.
#pragma once

#include "item/ZuItem.h"
#include "list/ZuHookListViewElementDraw.h"
#include "platform/wigo/Item.h"

class CItemListView;

class CZuItemListViewElement : public CZuItem, public CItem {
public:
    CZuItemListViewElement() = default;
    ~CZuItemListViewElement() override;
    CZuItemListViewElement(const CZuItemListViewElement&) = delete;
    CZuItemListViewElement& operator=(const CZuItemListViewElement&) = delete;

    // ---- Through the element's CIIGroupElement ----
    // The list view the element belongs to, or null.
    CItemListView* GetItemListView() const;
    // -1 outside a list.
    int GetElementIndex() const;
    bool SetSelect(bool select);
    bool SetSelectSingle(bool select);
    bool IsSelected() const;
    bool IsCursor() const;
    void SetCursor();
    bool IsInView() const;

    // ---- Through the element's CZuHookListViewElementDraw ----
    bool SetDIB(const CString& column, const CString& file, const CSize& size,
                CZuHookListViewElementDraw::enumDIBPOSITION position);
    bool SetDIB(const CString& column, HBITMAP bitmap, const CSize& size,
                CZuHookListViewElementDraw::enumDIBPOSITION position);
    bool SetDIB(const CString& column, const BITMAPINFOHEADER* header, const void* bits, const CSize& size,
                CZuHookListViewElementDraw::enumDIBPOSITION position);
    bool SetText(const CString& column, const CString& text);
    // False without the hook (it is not made) or without the cell.
    bool GetText(const CString& column, CString& text) const;
    void SetTextSetting(const CString& column, const CZuHookListViewElementDraw::CTextSetting& setting);

    // Shows `menu` at the item named by its pointer text (no item:
    // nothing), `offset` ("%d,%d") from its top-left; a negative or missing
    // number gives (10, half the item's height).
    static void ShowContextMenu(UINT menu, const CString& item, const CString& offset);

    static const CString& GetClassNameW();
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

private:
    CZuHookListViewElementDraw* Draw() { return CZuHookListViewElementDraw::CreateModule(this); }
};
