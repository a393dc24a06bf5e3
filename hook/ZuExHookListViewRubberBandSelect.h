// CZuExHookListViewRubberBandSelect: on the map item of a list view's
// scroll view, dragging with the left button draws a band and selects
// exactly the rows the band touches.
//
// A press captures the mouse, makes the band (a plain child of the map
// that takes no mouse, styled by the skin's "RubberBand" node) at the
// point and starts the drag. Each move while the map holds the capture
// spans the band from the press to the mouse, selects the rows whose
// rectangle meets it, deselects every other row and scrolls the point into
// view; observers hear of the change once per move. The release ends the
// drag and keeps the selection. A capture lost during the drag (another
// window took it) clears the selection; the band is deleted at every
// capture change.
//
// Costs. Rows are tested by the rectangle the list lays them out in, so no
// row gets an item for it, and only the rows the band covers and the rows
// selected before are visited: a move costs the same on a list of a
// thousand rows and of a million.
//
// Without a list view (the hook on any other item) the band is made, moved
// and deleted the same way and nothing is selected or scrolled.
//
// The "RubberBand" node is copied, entity includes resolved, into a tree
// the hook owns, so that the band outlives the skin that described it.
//
// Made by "ItemHook" (name "CZuExHookListViewRubberBandSelect"), which
// loads the node into it.
#pragma once

#include <memory>

#include "item/ZuItemHook.h"
#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemRef.h"

class CItemListViewBase;
class CXMLNodeDataMaster;

class CZuExHookListViewRubberBandSelect : public CZuItemHook,
                                          public CModuleStatics<CZuExHookListViewRubberBandSelect, CItemHookModule> {
public:
    explicit CZuExHookListViewRubberBandSelect(CItem* item);
    ~CZuExHookListViewRubberBandSelect() override;
    CZuExHookListViewRubberBandSelect(const CZuExHookListViewRubberBandSelect&) = delete;
    CZuExHookListViewRubberBandSelect& operator=(const CZuExHookListViewRubberBandSelect&) = delete;

    bool IsDragging() const { return m_dragging; }
    // The band during a drag, else null.
    CItem* GetBand() const { return m_band.Get(); }
    // The hook's copy of the "RubberBand" node, or null.
    const CNodeData* GetBandNode() const { return m_bandNode; }

    void OnLButtonDown(UINT flags, CPoint point) override;             // slot 15
    void OnLButtonUp(UINT flags, CPoint point) override;               // slot 16
    void OnMouseMove(UINT flags, CPoint point, CItem* item) override;  // slot 20
    void OnCaptureChanged() override;                                  // slot 30

    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    // The list whose scroll view's map the item is, or null.
    CItemListViewBase* GetItemListView() const;

private:
    bool OnXMLLoad_RubberBand(CNodeData& node);
    void MakeBand(CPoint point);
    void DeleteBand();
    void SelectInBand(CItemListViewBase& list, const CRect& band);

    int m_startX = 0;
    int m_startY = 0;
    bool m_dragging = false;
    // Owned: deleted here, unless its parent's end deleted it first.
    CItemRef m_band;
    std::unique_ptr<CXMLNodeDataMaster> m_bandTree;
    CNodeData* m_bandNode = nullptr;  // in m_bandTree
};
