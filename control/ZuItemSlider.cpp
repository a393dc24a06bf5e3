/*
 * Turns the skin's slider elements into calls on the library's slider and paints the picture
 * behind the low area. Numeric handlers read through NumberOr or PairOrZeros, so their setter runs
 * whether or not the text reads. Container handlers pass their node to a part that the New...
 * overrides supplied. The picture element fills m_lowAreaDib, which OnDrawLowArea then repeats
 * along the slider's direction.
 */
#include "control/ZuItemSlider.h"

#include "control/ZuItemParts.h"
#include "item/ZuItemElementsRead.h"
#include "platform/afx/TypeName.h"
#include "stage/ZuStage.h"

const CXMLLoad::NODEFORMAT CZuItemSlider::s_XMLNodeFormatTable[] = {
    {u"SliderStep", Handler<&CZuItemSlider::OnXMLLoad_SliderStep>, kindValue, {}},
    {u"SliderWheelStep", Handler<&CZuItemSlider::OnXMLLoad_SliderWheelStep>, kindValue, {}},
    {u"SliderMode", Handler<&CZuItemSlider::OnXMLLoad_SliderMode>, kindValue, {}},
    {u"SliderRange", Handler<&CZuItemSlider::OnXMLLoad_SliderRange>, kindValue, {}},
    {u"SliderLowAreaDIB", Handler<&CZuItemSlider::OnXMLLoad_SliderLowAreaDIB>, kindAttributes, {u"file"}},
    {u"SliderThumbSize", Handler<&CZuItemSlider::OnXMLLoad_SliderThumbSize>, kindValue, {}},
    {u"Thumb", Handler<&CZuItemSlider::OnXMLLoad_Thumb>, kindContainer, {}},
    {u"SliderLow", Handler<&CZuItemSlider::OnXMLLoad_SliderLow>, kindContainer, {}},
    {u"SliderHigh", Handler<&CZuItemSlider::OnXMLLoad_SliderHigh>, kindContainer, {}},
    {},
};

CZuItemSlider::CZuItemSlider()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemSlider));
}

CZuItemSlider::~CZuItemSlider()
{
    Destroy();
}

const CString& CZuItemSlider::GetClassNameW()
{
    return ClassNameOf<CZuItemSlider>();
}

void CZuItemSlider::GetClassNames(CStringArray* names) const
{
    CItemSlider::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemSlider::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItemSlider::ExistClassName(name);
}

CItem* CZuItemSlider::NewThumb()
{
    return zucontrol::NewButtonPart();
}

CItem* CZuItemSlider::NewLow()
{
    return zucontrol::NewPlainPart();
}

CItem* CZuItemSlider::NewHigh()
{
    return zucontrol::NewPlainPart();
}

// ---- Drawing ----

void CZuItemSlider::OnDrawLowArea(CKDib* dib, const CPoint& origin, const CRect& clip, const CRect& area)
{
    if (!m_lowAreaDib || !m_lowAreaDib->IsCreated())
        return;
    const CSize tile = m_lowAreaDib->GetImageSize();
    // The clip and the area are relative to the item, while drawing needs positions in the dib.
    // With an origin of x 100, a clip from 0 to 50 becomes 100 to 150.
    const CRect dibClip = clip + origin;
    if (GetMode() == VHMODE_VERTICAL) {
        // The picture's length is the loop's step, so a length of 0 would never end the loop.
        if (tile.cy <= 0)
            return;
        // A slider 20 wide with a picture 8 wide gives x = 6. A picture 30 wide gives -5, sticking
        // out on both sides until the clip cuts it.
        const int x = (GetSize().cx - tile.cx) / 2;
        // For an area from 0 to 50 and a picture 20 high, tiles start at 0, 20 and 40, and the
        // last one reaches to 60.
        for (int y = area.top; y < area.bottom; y += tile.cy)
            m_lowAreaDib->DrawToDib(dib, CPoint(origin.x + x, origin.y + y), dibClip);
    } else {
        if (tile.cx <= 0)
            return;
        const int y = (GetSize().cy - tile.cy) / 2;
        for (int x = area.left; x < area.right; x += tile.cx)
            m_lowAreaDib->DrawToDib(dib, CPoint(origin.x + x, origin.y + y), dibClip);
    }
}

// ---- Elements ----

namespace {

int NumberOr(const CNodeData& node, int fallback)
{
    int value = fallback;
    // The read's result decides, so whatever a failed read leaves in value is not used.
    return node.GetNumber(value) ? value : fallback;
}

// Both numbers of "%d,%d", each 0 when it does not read.
CSize PairOrZeros(const CNodeData& node)
{
    // The zeros matter because the read's result is ignored: "10,x" gives 10 and 0.
    int a = 0;
    int b = 0;
    node.GetNumber(a, b);
    return CSize(a, b);
}

}  // namespace

bool CZuItemSlider::OnXMLLoad_SliderStep(CNodeData& node)
{
    SetMoveValue(NumberOr(node, 1));
    return true;
}

bool CZuItemSlider::OnXMLLoad_SliderWheelStep(CNodeData& node)
{
    SetMouseWheelMoveVal(NumberOr(node, 1));
    return true;
}

bool CZuItemSlider::OnXMLLoad_SliderMode(CNodeData& node)
{
    // Any number other than 0, such as 2 or -1, means vertical.
    SetMode(NumberOr(node, 0) == 0 ? VHMODE_HORIZONTAL : VHMODE_VERTICAL);
    return true;
}

bool CZuItemSlider::OnXMLLoad_SliderRange(CNodeData& node)
{
    const CSize range = PairOrZeros(node);
    // CSize merely carries the two numbers here: "0,100" becomes SetRange(0, 100).
    SetRange(range.cx, range.cy);
    return true;
}

bool CZuItemSlider::OnXMLLoad_SliderThumbSize(CNodeData& node)
{
    SetThumbSize(PairOrZeros(node));
    return true;
}

bool CZuItemSlider::OnXMLLoad_SliderLowAreaDIB(CNodeData& node)
{
    CString file;
    // Checked before the stage, so an element without a file succeeds even outside a stage and
    // leaves an earlier picture alone.
    if (!node.GetAttributeString(u"file", file))
        return true;
    CZuStage* stage = GetZuStage();
    if (!stage) {
        ReportLoadFailure(u"the slider lies in no stage, so it has no data folder to read \"" + file + u"\" from");
        return false;
    }
    // A second element reuses the object, so a pointer from GetLowAreaDib stays valid while the
    // picture behind it changes.
    if (!m_lowAreaDib)
        m_lowAreaDib = std::make_unique<CKDibCharaApi>();
    m_lowAreaDib->Create(stage->GetDataFullPath(file), CSize(0, 0));
    UpdateItem(false);
    return true;
}

bool CZuItemSlider::OnXMLLoad_Thumb(CNodeData& node)
{
    // The part's own result is returned for all three containers, so a failure inside the thumb,
    // low or high part fails the slider's element too.
    return zucontrol::LoadIntoPart(GetThumb(), node);
}

bool CZuItemSlider::OnXMLLoad_SliderLow(CNodeData& node)
{
    return zucontrol::LoadIntoPart(GetLow(), node);
}

bool CZuItemSlider::OnXMLLoad_SliderHigh(CNodeData& node)
{
    return zucontrol::LoadIntoPart(GetHigh(), node);
}
