// CIISplitterView: divides its item's area between two clients, A and B,
// with a boundary that the user drags by the thumb items.
//
// Layout, in the item's own coordinates: the area is the item's rectangle
// less the setting's offset. With mode "updown" A lies at the top, then
// the thumbs, then B; with "rightleft" A lies at the left. Each thumb spans
// the area across the split and keeps its thickness (its smaller side);
// the thumbs take the room of the thickest. What is left is shared by the
// rule: "percent" keeps A's share of it, "sizea" keeps A's size, "sizeb"
// keeps B's size (a new splitter starts halfway, and a change of mode or
// rule before the boundary is first moved puts it halfway again); then
// B's range, then A's range, hold the sizes (first the least, last the
// most; 0 or less: no limit). Every item of a client takes that client's
// rectangle, every thumb its own.
//
// The layout runs when the item's rectangle changes, when it is created,
// when the setting, the targets or the thumbs change, and while a thumb is
// dragged with the left button; inside a CUpdateSuspend scope it waits
// for the scope's end (UpdateArrange is an empty scope).
#pragma once

#include <memory>
#include <vector>

#include "platform/fundo/KRange.h"
#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemRef.h"
#include "platform/wigo/ItemsUpdateSuspend.h"

class CIISplitterView : public CModuleStatics<CIISplitterView, CItemHookModule> {
public:
    enum enumCLIENT { CLIENT_A = 0, CLIENT_B = 1 };
    enum enumMODE { MODE_UPDOWN = 0, MODE_RIGHTLEFT = 1 };
    enum enumRULE { RULE_PERCENT = 0, RULE_SIZEA = 1, RULE_SIZEB = 2 };

    class CSetting {
    public:
        CSetting() = default;
        virtual ~CSetting() = default;
        CSetting(const CSetting&) = default;
        CSetting& operator=(const CSetting&) = default;
        friend bool operator==(const CSetting& a, const CSetting& b)
        {
            return a.m_nMode == b.m_nMode && a.m_nRule == b.m_nRule && a.m_rcOffset == b.m_rcOffset &&
                   a.m_rangeA == b.m_rangeA && a.m_rangeB == b.m_rangeB;
        }

        int m_nMode = MODE_UPDOWN;
        int m_nRule = RULE_PERCENT;
        CRect m_rcOffset;
        CKRange<int> m_rangeA;
        CKRange<int> m_rangeB;
    };

    // Holds the layout back until the outermost scope ends, which lays
    // out.
    using CUpdateSuspend = CItemsUpdateSuspend<CIISplitterView>;

    explicit CIISplitterView(CItem* item) : CModuleStatics(item) {}
    // Takes its thumb modules off the thumbs.
    ~CIISplitterView() override;

    void SetTargetItem(enumCLIENT client, const CItemPtrArray& items);
    void GetTargetItem(enumCLIENT client, CItemPtrArray& items) const;
    void SetSetting(const CSetting& setting);
    const CSetting& GetSetting() const { return m_setting; }
    void SetThumbItem(const CItemPtrArray& thumbs);
    void GetThumbItem(CItemPtrArray& thumbs) const;

    // A's size as last laid out.
    int GetSizeA() const { return m_sizeA; }
    // Moves the boundary as a drag does: A takes `size` as far as the
    // ranges and the area allow.
    void SetSizeA(int size);
    bool IsDragging() const { return m_dragThumb != nullptr; }

    void UpdateArrange() { CUpdateSuspend scope(this); }

    void OnCreateEnd() override { RequestArrange(); }
    void OnChangedRect() override { RequestArrange(); }

private:
    class CIIThumb;
    friend class CIIThumb;
    friend class CItemsUpdateSuspend<CIISplitterView>;
    void OnUpdateResume() { Arrange(); }

    void RequestArrange();
    void Arrange();
    CRect GetArea() const;
    static int GetThickness(const CIIThumb* thumb);
    int GetThumbThickness() const;
    // A's size held by the ranges and the space.
    int Hold(int sizeA, int avail) const;
    void Place(const std::vector<CItemRef>& items, const CRect& rect);
    void BeginDrag(CIIThumb* thumb, CPoint base);
    void DragTo(CPoint base);
    void EndDrag(CIIThumb* thumb);
    void ForgetThumb(CIIThumb* thumb);

    CSetting m_setting;
    std::vector<CItemRef> m_clients[2];
    std::vector<CIIThumb*> m_thumbs;
    // The boundary by each rule, kept in step at every layout; the rule's
    // own value stays as it was when the space held it back.
    double m_ratio = 0.5;
    int m_keptA = -1;  // -1: halfway
    int m_keptB = -1;
    // The boundary has been moved (a drag, SetSizeA) since the start.
    bool m_boundarySet = false;
    int m_sizeA = 0;
    int m_suspend = 0;
    bool m_arranging = false;
    CIIThumb* m_dragThumb = nullptr;
    CPoint m_dragFrom;
    int m_dragSizeA = 0;
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
};
