// CZuItemSlider: the skinnable slider. The item library's CItemSlider
// holds the position and range and handles the mouse; this class makes its
// thumb a button item and its low and high parts plain items, reads the
// steps, mode, range and thumb size from the skin, loads the "Thumb",
// "SliderLow" and "SliderHigh" containers into those parts, and tiles an
// optional picture over the low area ("SliderLowAreaDIB").
//
// Unlike most loaders, the numeric elements apply even when their text is
// unreadable, with a default: "SliderStep" and "SliderWheelStep" 1,
// "SliderMode" horizontal, "SliderRange" and "SliderThumbSize" 0 for each
// number that does not read. A part the factory did not make is skipped.
// "SliderLowAreaDIB" fails on a slider outside any stage (it has no data
// folder); a file that does not load leaves an empty picture, which draws
// nothing.
#pragma once

#include <memory>

#include "item/ZuItem.h"
#include "platform/pictra/KDibChara.h"
#include "platform/wigo/ItemSlider.h"

class CZuItemSlider : public CZuItem, public CItemSlider {
public:
    CZuItemSlider();
    // Destroys the item part first, so that OnDestroy reaches a whole object.
    ~CZuItemSlider() override;
    CZuItemSlider(const CZuItemSlider&) = delete;
    CZuItemSlider& operator=(const CZuItemSlider&) = delete;

    static const CString& GetClassNameW();
    // CItemSlider's names, then "CZuItemSlider".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // The low-area picture, null until "SliderLowAreaDIB" made it.
    const CKDibCharaApi* GetLowAreaDib() const { return m_lowAreaDib.get(); }

    // Tiles the picture over the low area, centred across the slider, from
    // the area's start in steps of the picture's length while a tile starts
    // inside the area; only the clip cuts the last one.
    void OnDrawLowArea(CKDib* dib, const CPoint& origin, const CRect& clip, const CRect& area) override;
    // A button item, and two plain items.
    CItem* NewThumb() override;
    CItem* NewLow() override;
    CItem* NewHigh() override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_SliderStep(CNodeData& node);
    bool OnXMLLoad_SliderWheelStep(CNodeData& node);
    bool OnXMLLoad_SliderMode(CNodeData& node);
    bool OnXMLLoad_SliderRange(CNodeData& node);
    bool OnXMLLoad_SliderLowAreaDIB(CNodeData& node);
    bool OnXMLLoad_SliderThumbSize(CNodeData& node);
    bool OnXMLLoad_Thumb(CNodeData& node);
    bool OnXMLLoad_SliderLow(CNodeData& node);
    bool OnXMLLoad_SliderHigh(CNodeData& node);

    std::unique_ptr<CKDibCharaApi> m_lowAreaDib;
};
