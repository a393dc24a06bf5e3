// CZuItemProgressBar: the skinned progress bar
// ("Item" classname="CZuItemProgressBar"). The item library's
// CItemProgressBar keeps the range and the bars; this class draws every bar
// as a child item of its own (made by NewBarItem on the first draw that
// finds fewer children than bars), filled with the bar's colour, its
// stretched picture or its named AnimeDIB, inside the frame (the item's
// rectangle less the frame size on each side). The bar children belong to
// the bar: OnDestroy deletes them, the last first.
//
// Children made or moved while drawing are drawn from the next pass, which
// the bar then requests.
//
// CZuItemProgressCircle: the same bars drawn as stacked sectors of a ring,
// clockwise from twelve o'clock, pixel by pixel, over an optional picture
// ("Picture", read from the live XML only, so a skin that uses it keeps no
// compiled copy) and with an outline in the back colour when it is
// visible. It makes no bar children; only bars 0 to kMaxBars - 1 are drawn.
//
// Bar numbers in the skin are held to 0..kMaxBars - 1: "BarCount" above it
// counts as kMaxBars, a "BarSetting" outside it is ignored.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "item/ZuItem.h"
#include "platform/pictra/KDibChara.h"
#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemProgressBar.h"

class CZuItemProgressBar : public CZuItem, public CItemProgressBar {
public:
    // The most bars a skin may make, and the ring's run lists.
    static constexpr int kMaxBars = 100;
    // The z-order of the longest bar child; shorter ones lie above it.
    static constexpr int kBottomZOrder = -32768;

    // The hook module of one bar child: draws the bar it stands for.
    class CIIBar : public CModuleStatics<CIIBar, CItemHookModule> {
    public:
        // The bar item's module, made with `owner` when it has none (the
        // owner is kept only when the module is made).
        static CIIBar* CreateModule(CItem* barItem, CZuItemProgressBar* owner);
        explicit CIIBar(CItem* item) : CModuleStatics(item) {}
        CZuItemProgressBar* GetProgressBar() const { return m_owner; }
        // The AnimeDIB, the picture or the colour of the bar.
        void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;

    private:
        // The owner deletes its bar children before it goes.
        CZuItemProgressBar* m_owner = nullptr;
    };

    CZuItemProgressBar();
    ~CZuItemProgressBar() override;
    CZuItemProgressBar(const CZuItemProgressBar&) = delete;
    CZuItemProgressBar& operator=(const CZuItemProgressBar&) = delete;

    static const CString& GetClassNameW();
    // CItemProgressBar's names, then "CZuItemProgressBar".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // A change redraws a created item.
    void SetFrameSize(const CSize& size);
    const CSize& GetFrameSize() const { return m_frameSize; }

    // The bar's number from its module (its place in the list), 0 for
    // none; the bar children, by bar number.
    int GetBarNoOf(const CIIBar* module) const;
    CItem* GetBarItem(int no) const;
    // The bar's AnimeDIB name (empty for none) and picture (null).
    CString GetBarAnimeDIB(int no) const;
    CKDibCharaApi* GetBarDib(int no) const;

    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;
    void OnDestroy() override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    // A bar child: a plain item.
    virtual CItem* NewBarItem();

private:
    bool OnXMLLoad_Range(CNodeData& node);
    bool OnXMLLoad_BarCount(CNodeData& node);
    bool OnXMLLoad_FrameSize(CNodeData& node);
    bool OnXMLLoad_BarSetting(CNodeData& node);
    bool OnXMLLoad_BarBackColor(CNodeData& node);
    bool OnXMLLoad_BarBackColorVisible(CNodeData& node);
    // Makes missing bar children; true when it made one.
    bool MakeBarItems();
    // Places the children; true when one moved.
    bool PlaceBarItems();
    void DeleteBarItems();

    std::vector<CIIBar*> m_bars;
    std::map<int, CString> m_animeDIBs;
    std::map<int, std::unique_ptr<CKDibCharaApi>> m_dibs;
    CSize m_frameSize{1, 1};
};

class CZuItemProgressCircle : public CZuItemProgressBar {
public:
    CZuItemProgressCircle() = default;
    ~CZuItemProgressCircle() override;
    CZuItemProgressCircle(const CZuItemProgressCircle&) = delete;
    CZuItemProgressCircle& operator=(const CZuItemProgressCircle&) = delete;

    static const CString& GetClassNameW();
    // CZuItemProgressBar's names, then "CZuItemProgressCircle".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // The ring's picture, null unless "Picture" loaded one.
    const CKDibCharaApi* GetPic() const { return m_pic.get(); }

    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;
    // "Picture" (any case) is taken here; every other node goes to the
    // tables.
    bool OnXMLLoad_Node(IXMLDOMNode* node, bool* handled) override;

private:
    std::unique_ptr<CKDibCharaApi> m_pic;
};
