// CZuItemSplitterView: an item divided between two client items, A and B,
// by a boundary the user drags by thumb items (the item library's
// CIISplitterView, attached when the item is constructed).
//
// Life. The clients are made when the item's creation ends, by the virtual
// NewClientView (two plain items unless a class says otherwise), named
// "CZuItemSplitterView:A" and "CZuItemSplitterView:B", created as children
// of the splitter and handed to the module as its two sides. The splitter
// owns them: its destructor deletes those still there after destroying
// itself. So the elements that reach the clients work only once the item
// is created, which is how a skin loads an item.
//
// Elements:
//   "SplitterViewClientItem" kind="A"|"B" (any case): the children load
//       into that client; another or no kind, or a client that is missing
//       or takes no XML, fails the load;
//   "SplitterViewThumb" name, classname: every item of the items window
//       that matches (an absent attribute matches any; both absent:
//       nothing) becomes a thumb, in place of the earlier thumbs;
//   "SplitterViewSetting" mode="updown"|"rightleft",
//       rule="percent"|"sizea"|"sizeb" (names ignore case, another name
//       leaves the field), offset="l,t,r,b", rangea="least,most",
//       rangeb="least,most" (each only when all its numbers read): the
//       module's setting with those fields changed.
#pragma once

#include "item/ZuItemPlain.h"
#include "platform/wigo/IISplitterView.h"

class CZuItemSplitterView : public CZuItemPlain {
public:
    CZuItemSplitterView();
    // Destroys the item, then deletes the clients still there.
    ~CZuItemSplitterView() override;
    CZuItemSplitterView(const CZuItemSplitterView&) = delete;
    CZuItemSplitterView& operator=(const CZuItemSplitterView&) = delete;

    static const CString& GetClassNameW();
    // CZuItemPlain's names, then "CZuItemSplitterView".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // Forwarded to the item's splitter module.
    void SetTargetItem(CIISplitterView::enumCLIENT client, const CItemPtrArray& items);
    void SetSetting(const CIISplitterView::CSetting& setting);
    CIISplitterView::CSetting GetSetting() const;
    CIISplitterView* GetSplitter() const;
    // The two clients, null before the item's creation ends or once deleted.
    void GetClientItem(CItem*& a, CItem*& b) const;

    void OnCreateEnd() override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    // The two clients, not yet created; null for either makes no client
    // on that side.
    virtual void NewClientView(CItem*& a, CItem*& b);

private:
    bool OnXMLLoad_SplitterViewClientItem(CNodeData& node);
    bool OnXMLLoad_SplitterViewThumb(CNodeData& node);
    bool OnXMLLoad_SplitterViewSetting(CNodeData& node);

    CItemRef m_clientA;
    CItemRef m_clientB;
};
