// CZuHookTextDraw: construction, switches, measuring, the text image,
// drawing, the XML elements and the item's events.
#include "hook/ZuHookTextDraw.h"

#include "platform/pictra/PictraTools.h"
#include "platform/wigo/IIButton.h"
#include "platform/wigo/IITextBox.h"
#include "stage/ZuGlobals.h"

namespace {

// The opacity of a colour: its top byte, 0 to 255.
int Opacity(COLORREF color)
{
    // For example 0x80FFFFFF gives 128, and a colour written without a top byte, 0x00FFFFFF, gives
    // 0.
    return static_cast<int>((color >> 24) & 0xFF);
}

// DT_VCENTER works only together with DT_SINGLELINE in the Windows text calls, so wrapped text
// that asks for it is centred by GetTextTop instead.
bool IsMultiLineCentred(UINT format)
{
    return (format & DT_VCENTER) && !(format & DT_SINGLELINE);
}

}  // namespace

const CXMLLoad::NODEFORMAT CZuHookTextDraw::s_XMLNodeFormatTable[] = {
    {u"HookTextDrawSetting",
     Handler<&CZuHookTextDraw::OnXMLLoad_HookTextDrawSetting>,
     kindAttributes,
     {u"disabletranslucent"}},
    {u"HookTextDrawScrollSetting",
     Handler<&CZuHookTextDraw::OnXMLLoad_HookTextDrawScrollSetting>,
     kindAttributes,
     {u"speed", u"loop", u"scrolldelaytime", u"clickscroll", u"play"}},
    {},
};

CZuHookTextDraw::CZuHookTextDraw(CItem* item) : CModuleStatics(item)
{
    // Registers this class's elements for XML loading. The text box made below is the one GetText
    // reads.
    AddFormat(s_XMLNodeFormatTable, typeid(CZuHookTextDraw));
    CIIButton::CreateModule(item);
    CIITextBox::CreateModule(item);
}

// The scroller goes first: its destructor still reaches the item.
CZuHookTextDraw::~CZuHookTextDraw()
{
    m_scrolling.reset();
}

// ---- Switches ----

void CZuHookTextDraw::SetVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    // Only a redraw is needed. The text image does not depend on this switch, nor on the two
    // below, which are read while drawing, so it is kept.
    m_bVisible = visible;
    if (CItem* item = GetItem())
        item->UpdateItem(false);
}

void CZuHookTextDraw::SetTranslucent(enumTRANSLUCENT translucent)
{
    if (translucent == m_translucent)
        return;
    m_translucent = translucent;
    if (CItem* item = GetItem())
        item->UpdateItem(false);
}

void CZuHookTextDraw::SetMultiLineVAlign(bool on)
{
    if (on == m_bMultiLineVAlign)
        return;
    m_bMultiLineVAlign = on;
    if (CItem* item = GetItem())
        item->UpdateItem(false);
}

// Stores the switch without measuring; it takes effect at the next font or text change or when the
// image is next made. The old value is returned so that a caller can put it back.
bool CZuHookTextDraw::SetAdjustable(bool adjustable)
{
    const bool previous = m_bAdjustable;
    m_bAdjustable = adjustable;
    return previous;
}

// ---- Measuring ----

const CString& CZuHookTextDraw::GetText() const
{
    // Static because the function returns a reference, which must stay valid when there is no text
    // box.
    static const CString none;
    const CIITextBox* box = CIITextBox::GetModule(GetItem());
    return box ? box->GetText() : none;
}

CSize CZuHookTextDraw::GetTextPixelSize() const
{
    return GetTextPixelSize(GetText());
}

CSize CZuHookTextDraw::GetTextPixelSize(const CString& text) const
{
    const CItem* item = GetItem();
    return CPictraTools::GetOutputTextExtent(text, item ? item->GetLogfont() : nullptr, nullptr);
}

CRect CZuHookTextDraw::GetDrawRect() const
{
    const CItem* item = GetItem();
    if (!item)
        return CRect();
    const CRect blank = item->GetTextDrawBlank();
    CRect rect = item->GetRectMyScale();
    // A rect of 0, 0, 100, 20 with blanks of 5 left and right and 2 above and below leaves 5, 2,
    // 95, 18.
    rect.DeflateRect(blank.left, blank.top, blank.right, blank.bottom);
    return rect;
}

bool CZuHookTextDraw::IsTextPixelSizeEnough() const
{
    // Only the width counts; text that is too tall for the rect is still taken as fitting.
    return GetDrawRect().Width() >= GetTextPixelSize().cx;
}

bool CZuHookTextDraw::AdjustItemRect(CSize* size, bool fixMaximum)
{
    CItem* item = GetItem();
    // True means that nothing had to change, false that the item was given new limits. With
    // `fixMaximum` the sizes are set even when the text already fits.
    if (!item || (!fixMaximum && IsTextPixelSizeEnough()))
        return true;
    const CSize text = GetTextPixelSize();
    const CRect blank = item->GetTextDrawBlank();
    // Text of 80 x 14 with blanks of 4 at the sides and 2 above and below gives 88 x 18 when the
    // offsets are zero. Taking the blanks off again leaves exactly the 80 the text needs.
    const CSize fitted(text.cx + blank.left + blank.right + m_adjustOffset.left + m_adjustOffset.right,
                       text.cy + blank.top + blank.bottom + m_adjustOffset.top + m_adjustOffset.bottom);
    // Setting the minimum size can run other handlers of the item, so the guard is asked before
    // the item is used again.
    CItem::CGuard alive(item);
    item->SetMinimumSize(fitted);
    if (size)
        *size = fitted;
    if (fixMaximum && alive.IsAlive())
        item->SetMaximumSize(fitted);
    return false;
}

void CZuHookTextDraw::AdjustIfNeeded()
{
    if (m_bAdjustable && !IsTextPixelSizeEnough())
        AdjustItemRect(nullptr, false);
}

int CZuHookTextDraw::GetTextTop(const CRect& drawRect) const
{
    const CItem* item = GetItem();
    // Centres by the height the text really takes: a rect from 10 to 50 and an extent height of 20
    // give 30 - 10 = 20. Without a text image there is no height to go by and the top of the rect
    // is used, so callers make the image first.
    if (m_bMultiLineVAlign && m_textImage && item && IsMultiLineCentred(item->GetTextDrawFormat()))
        return (drawRect.top + drawRect.bottom) / 2 - m_textImage->GetExtentHeight() / 2;
    return drawRect.top;
}

CRect CZuHookTextDraw::GetExtentRect()
{
    // Measuring may build the image and, for an adjustable item, resize the item; an empty rect
    // means there is no image yet.
    if (!CreateDIB())
        return CRect();
    const CRect drawRect = GetDrawRect();
    return m_textImage->GetExtentRect() + CPoint(drawRect.left, GetTextTop(drawRect));
}

// ---- The text image ----

bool CZuHookTextDraw::CreateDIB()
{
    // The image is kept until DeleteDIB, so whatever changes the text, font or size must call
    // that.
    if (m_textImage)
        return true;
    CItem* item = GetItem();
    if (!item)
        return false;
    // An image made now would have the size of the rect before the adjustment. Giving up here
    // leaves the work to a later call, which measures again.
    if (m_bAdjustable && !IsTextPixelSizeEnough()) {
        AdjustItemRect(nullptr, false);
        return false;
    }
    auto image = std::make_unique<CKDibCharaText>();
    const int quality = item->GetAntiAliasQuality();
    image->SetAntiAlias(quality > 1);
    image->SetAntiAliasQuality(quality);
    // The image becomes the member only after Create succeeds, so a failure leaves it null and the
    // next call tries again.
    if (!image->Create(GetText(), GetDrawRect().Size(), item->GetLogfont(), item->GetTextDrawFormat()))
        return false;
    m_textImage = std::move(image);
    return true;
}

// ---- Drawing ----

int CZuHookTextDraw::GetTextDepth() const
{
    const CItem* item = GetItem();
    // Item depth and colour opacity multiply on a scale of 255: depth 255 with opacity 128 gives
    // 128, and halving for translucency makes it 64.
    int depth = item->GetColorDepth() * Opacity(item->GetTextColor()) / 255;
    if (m_translucent == TRANSLUCENT_ALWAYS || (m_translucent == TRANSLUCENT_DISABLED && !item->IsEnabledInherit()))
        depth /= 2;
    return depth;
}

void CZuHookTextDraw::OnDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    CItem* item = GetItem();
    if (!m_bVisible || !item || !dib)
        return;
    const CRect drawRect = GetDrawRect() + rect.TopLeft();
    CRect paintClip;
    // Leaving before CreateDIB means that text outside the clip costs no image.
    if (!paintClip.IntersectRect(drawRect, clip))
        return;
    const int depth = GetTextDepth();
    if (!CreateDIB())
        return;
    int shift = 0;
    // While a scroller exists, DrawStrip gives the horizontal shift for this draw; otherwise the
    // text stays at the left of the rect.
    if (m_scrolling)
        shift = DrawStrip(dib, drawRect, paintClip, depth);
    CPoint at(drawRect.left + shift, GetTextTop(drawRect));
    // Applied before the shadow is placed, so shadow and text move together when the item is
    // pushed.
    if (item->GetItemState() == CItem::STATE_PUSHED)
        at += m_pushedOffset;
    const CItemsFontInfo& font = item->GetFontInfo();
    // The shadow is drawn first, one pixel right and down, so that the text covers it. Its opacity
    // is scaled by the text depth and fades along with it: shadow 128 at depth 128 gives 128 * 128
    // / 255 = 64.
    if (const int shadow = Opacity(font.GetTextShadowColor()); shadow > 0) {
        m_textImage->SetColor(font.GetTextShadowColor());
        m_textImage->SetColorDepth(shadow * depth / 255);
        m_textImage->DrawToDib(dib, at + CPoint(1, 1), paintClip);
    }
    // One image serves both passes, so colour and depth have to be set again after the shadow.
    m_textImage->SetColor(font.GetTextColor());
    m_textImage->SetColorDepth(depth);
    m_textImage->DrawToDib(dib, at, paintClip);
}

// ---- XML ----

bool CZuHookTextDraw::OnXMLLoad_HookTextDrawSetting(CNodeData& node)
{
    int value = 0;
    // A node without the attribute leaves the present setting as it is.
    if (node.GetAttributeNumber(u"disabletranslucent", value))
        SetDisableTranslucent(value > 0);
    return true;
}

bool CZuHookTextDraw::OnXMLLoad_HookTextDrawScrollSetting(CNodeData& node)
{
    // Starts from a copy of the setting in force, so a node may give only some of the attributes;
    // the result is then handed over in one call.
    CScrollSetting setting = m_scrollSetting;
    node.GetAttributeNumber(u"speed", setting.m_nSpeed);
    node.GetAttributeNumber(u"loop", setting.m_nLoop);
    node.GetAttributeNumber(u"scrolldelaytime", setting.m_nScrollDelayTime);
    if (int click = 0; node.GetAttributeNumber(u"clickscroll", click))
        setting.m_bClickScroll = click != 0;
    SetScrollSetting(setting);
    // Handled after the setting is stored, so that a scroll started here runs with the new values.
    // Without the attribute the scroll is neither started nor stopped.
    if (int play = 0; node.GetAttributeNumber(u"play", play)) {
        if (play == 0)
            ScrollStop();
        else
            ScrollPlay(-1);
    }
    return true;
}

// ---- The item's events ----

void CZuHookTextDraw::OnChangedRect()
{
    // The image was made for the size of the old draw rect.
    DeleteDIB();
}

void CZuHookTextDraw::OnChangedFont()
{
    // Dropped before the adjustment, so nothing goes on using an image in the old font.
    DeleteDIB();
    AdjustIfNeeded();
}

void CZuHookTextDraw::OnTextBoxChangeText()
{
    // Noted before EndScroll, because the restart below depends on whether a scroll was in
    // progress.
    const bool wasScrolling = m_scrolling != nullptr;
    if (wasScrolling)
        EndScroll();
    DeleteDIB();
    // Restarted only after the old image is gone, so the scroll begins with the new text. A
    // negative loop setting means that a text change ends the scroll for good.
    if (wasScrolling && m_scrollSetting.m_nLoop >= 0)
        ScrollPlay(m_scrollSetting.m_nLoop);
    AdjustIfNeeded();
}

void CZuHookTextDraw::OnClick(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    const int loop = m_scrollSetting.m_nLoop;
    if (!m_scrolling) {
        // With no scroll in progress, a click starts one only if the setting allows it.
        if (m_scrollSetting.m_bClickScroll)
            ScrollPlay(0);
        return;
    }
    // Read before EndScroll, which ends the scroller it asks. With a loop setting of 3, a click
    // during a running pass restarts with 3 and a click while the scroller is not running restarts
    // with 0; with 0 or less, the click just ends the scroll.
    const bool inPass = m_scrolling->IsRunning();
    EndScroll();
    if (loop > 0)
        ScrollPlay(inPass ? loop : 0);
}

void CZuHookTextDraw::OnNotifyMessage(const CItemsMsg& msg)
{
    // A scroll message that is heard when there is no scroller is dropped.
    if (msg.m_nMsgID == ZuGlobals::MSGID_TEXTSCROLL() && m_scrolling)
        OnScrollMessage();
}
