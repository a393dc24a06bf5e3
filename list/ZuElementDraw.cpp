// The element draw: its infos, their settings and rendering, and drawing.
#include "list/ZuElementDraw.h"

#include <cstdlib>

namespace ZuEx {

namespace {

// Copies the font, so the caller's structure need not outlive the call; null becomes the empty
// value that means no font.
std::optional<LOGFONTW> FontOf(const LOGFONTW* font)
{
    return font ? std::optional<LOGFONTW>(*font) : std::nullopt;
}

// The DIB's whole rectangle, its height taken from the header whatever its
// sign.
CRect DibRect(const CKDib* dib)
{
    // A top-down DIB stores a negative height: -120 gives a rectangle 120 high, where the raw
    // value would make the intersection in Draw come out empty.
    return CRect(0, 0, dib->GetWidth(), std::abs(dib->GetBitmapInfoHeader()->biHeight));
}

}  // namespace

// ---- CDrawInfo ----

void CZuElementDraw::CDrawInfo::Destroy()
{
    // The info must come from `new`, and no pointer to it may be used afterwards. The protected
    // base destructor sends holders of a CDrawInfo pointer through this call.
    delete this;
}

void CZuElementDraw::CDrawInfo::SetTextValue(const CString& text)
{
    if (m_textValue == text)
        return;
    m_textValue = text;
    OnTextValueChanged();
}

void CZuElementDraw::CDrawInfo::SetPaintRect(const CRect& rect)
{
    if (m_paintRect == rect)
        return;
    // Compared before the old rectangle is overwritten. Going from (0,0,50,20) to (10,0,60,20)
    // keeps the size 50 by 20 and so the picture; going to (0,0,60,20) reports a resize.
    const bool resized = rect.Width() != m_paintRect.Width() || rect.Height() != m_paintRect.Height();
    m_paintRect = rect;
    if (resized)
        OnPaintRectChanged();
}

void CZuElementDraw::CDrawInfo::Initialize(const CString& text, const CRect& rect)
{
    m_textValue = text;
    SetPaintRect(rect);
}

void CZuElementDraw::CDrawInfo::Rearrange(const CRect& base)
{
    // Works from the current rectangle and stores the result back, so each call builds on the one
    // before. Only the size of `base` counts; its position enters when the element draws.
    SetPaintRect(CKRearrangeRect::Rearrange(m_paintRect, base.Size(), m_paintArrange));
}

void CZuElementDraw::CDrawInfo::SetLogFont(const LOGFONTW* font)
{
    std::optional<LOGFONTW> next = FontOf(font);
    if (next == m_font)
        return;
    m_font = next;
    // While an override is set the effective font has not changed, so the picture stays. The
    // inherited value is stored all the same and applies once the override is cleared.
    if (!m_fontOrg)
        OnTextStateChanged();
}

void CZuElementDraw::CDrawInfo::SetTextFormat(UINT format)
{
    if (m_format == format)
        return;
    m_format = format;
    if (!m_formatOrg)
        OnTextStateChanged();
}

void CZuElementDraw::CDrawInfo::SetAntiAliasQaulity(int quality)
{
    if (m_quality == quality)
        return;
    m_quality = quality;
    if (!m_qualityOrg)
        OnTextStateChanged();
}

void CZuElementDraw::CDrawInfo::SetLogFontOrg(const LOGFONTW* font)
{
    std::optional<LOGFONTW> next = FontOf(font);
    if (next == m_fontOrg)
        return;
    m_fontOrg = next;
    OnTextStateChanged();
}

void CZuElementDraw::CDrawInfo::SetColorOrg(const COLORREF* color)
{
    m_colorOrg = color ? std::optional<COLORREF>(*color) : std::nullopt;
}

void CZuElementDraw::CDrawInfo::SetColorDepthOrg(const int* depth)
{
    m_colorDepthOrg = depth ? std::optional<int>(*depth) : std::nullopt;
}

void CZuElementDraw::CDrawInfo::SetTextFormatOrg(const UINT* format)
{
    // An empty optional differs from every value, so a first override is seen as a change even
    // when it is 0.
    if (format && m_formatOrg == *format)
        return;
    m_formatOrg = format ? std::optional<UINT>(*format) : std::nullopt;
    OnTextStateChanged();
}

void CZuElementDraw::CDrawInfo::SetAntiAliasQaulityOrg(const int* quality)
{
    if (quality && m_qualityOrg == *quality)
        return;
    m_qualityOrg = quality ? std::optional<int>(*quality) : std::nullopt;
    OnTextStateChanged();
}

const LOGFONTW* CZuElementDraw::CDrawInfo::GetLogFont() const
{
    // The pointer leads into this info's own storage and holds only until that font is set again
    // or the info ends.
    if (m_fontOrg)
        return &*m_fontOrg;
    return m_font ? &*m_font : nullptr;
}

bool CZuElementDraw::CDrawInfo::Draw(CKDib* dib, const CPoint& origin, const CRect& clip)
{
    if (!m_painter || !m_visible || !dib)
        return false;
    CRect area;
    if (!area.IntersectRect(DibRect(dib), clip))
        return false;
    // With a 200 by 100 DIB and the clip (50,0,300,100), the area is (50,0,200,100). A 40 by 20
    // target at (100,10) overlaps it and is drawn; at (0,10) it ends at x 40, and the call returns
    // before anything is rendered.
    CRect target = m_paintRect;
    target.OffsetRect(origin + m_offset);
    if (!area.IntersectRect(target, area))
        return false;
    Create();
    // Set on every draw, after Create, because a picture that is reused must still follow a change
    // of colour or depth.
    m_painter->SetColor(GetColor());
    m_painter->SetColorDepth(GetColorDepth());
    return m_painter->DrawToDib(dib, origin + m_offset + m_paintRect.TopLeft(), clip);
}

void CZuElementDraw::CDrawInfo::Copy(CDrawInfo* target) const
{
    // The target keeps its own painter, which points at a member of the target. Taking over the
    // source's pointer would tie it to another info's picture and lifetime.
    CKDibPainter* painter = target->m_painter;
    // The fields are written directly, without the setters and their notifications; the single
    // DropPicture at the end serves for all of them.
    target->m_font = m_font;
    target->m_color = m_color;
    target->m_colorDepth = m_colorDepth;
    target->m_format = m_format;
    target->m_quality = m_quality;
    target->m_offset = m_offset;
    target->m_paramUserLong = m_paramUserLong;
    target->m_fontOrg = m_fontOrg;
    target->m_colorOrg = m_colorOrg;
    target->m_colorDepthOrg = m_colorDepthOrg;
    target->m_formatOrg = m_formatOrg;
    target->m_qualityOrg = m_qualityOrg;
    target->m_textValue = m_textValue;
    target->m_visible = m_visible;
    target->m_paintRect = m_paintRect;
    target->m_paintArrange = m_paintArrange;
    target->m_name = m_name;
    target->m_painter = painter;
    // What the target had rendered no longer matches its fields.
    target->DropPicture();
}

void CZuElementDraw::CDrawInfo::DropPicture()
{
    if (m_painter)
        m_painter->Destroy();
}

// ---- CTextInfo ----

CZuElementDraw::CTextInfo::CTextInfo()
{
    // Set in the body because m_text is constructed after the base class. The pointer stays valid
    // since an info cannot be copied member-wise.
    SetPainter(&m_text);
}

CZuElementDraw::CDrawInfo* CZuElementDraw::CTextInfo::Clone() const
{
    auto* clone = new CTextInfo;
    Copy(clone);
    return clone;
}

bool CZuElementDraw::CTextInfo::Create()
{
    if (m_text.IsCreated())
        return true;
    // Both settings go in before Create, which prepares the text with them. The default quality 1
    // gives plain text; 2 turns anti-aliasing on.
    const int quality = GetAntiAliasQuality();
    m_text.SetAntiAlias(quality > 1);
    m_text.SetAntiAliasQuality(quality);
    return m_text.Create(GetTextValue(), GetPaintRect().Size(), GetLogFont(), GetTextFormat());
}

// ---- CImageInfo ----

CZuElementDraw::CImageInfo::CImageInfo()
{
    SetPainter(&m_picture);
}

CZuElementDraw::CDrawInfo* CZuElementDraw::CImageInfo::Clone() const
{
    auto* clone = new CImageInfo;
    Copy(clone);
    return clone;
}

bool CZuElementDraw::CImageInfo::Create()
{
    if (m_picture.IsCreated())
        return true;
    // A bitmap source takes precedence; the path remains stored and counts again when there is no
    // source.
    if (m_source)
        return m_picture.Create(m_source.get(), GetPaintRect().Size());
    return m_picture.Create(GetTextValue(), GetPaintRect().Size());
}

void CZuElementDraw::CImageInfo::SetImage(const BITMAPINFO* info, const BYTE* bits)
{
    // The picture and the old source go before the arguments are checked, so a null argument
    // returns the info to its path.
    m_picture.Destroy();
    Clear();
    if (!info || !bits)
        return;
    auto copy = std::make_unique<CKDib>();
    if (copy->Create(info, bits))
        m_source = std::move(copy);
}

void CZuElementDraw::CImageInfo::Clear()
{
    // Releases the source only and leaves a rendered picture alone, which is why SetImage destroys
    // the picture itself.
    m_source.reset();
}

// ---- CZuElementDraw ----

CZuElementDraw* CZuElementDraw::Clone() const
{
    auto* clone = new CZuElementDraw;
    Copy(clone);
    return clone;
}

CZuElementDraw::~CZuElementDraw()
{
    // m_texts and m_images point at these same infos, so ending them through m_infos covers all
    // three lists.
    for (CDrawInfo* info : m_infos)
        info->Destroy();
}

void CZuElementDraw::SetPaintRect(const CRect& rect)
{
    if (m_paintRect == rect)
        return;
    m_paintRect = rect;
    UpdateDrawInfo();
}

void CZuElementDraw::UpdateDrawInfo()
{
    for (CDrawInfo* info : m_infos)
        info->Rearrange(m_paintRect);
}

void CZuElementDraw::SetLogFont(const LOGFONTW* font)
{
    m_font = FontOf(font);
}

CZuElementDraw::CTextInfo* CZuElementDraw::AddText(const CString& text, const CRect& rect, const CString& name)
{
    // The factory is virtual, so a derived class can supply its own kind of text info.
    CTextInfo* info = NewTextInfo();
    info->SetTextValue(text);
    info->SetPaintRect(rect);
    Append(info);
    info->SetName(name);
    return info;
}

CZuElementDraw::CImageInfo* CZuElementDraw::AddImage(const CString& path, const CRect& rect, const CString& name)
{
    CImageInfo* info = NewImageInfo();
    info->SetTextValue(path);
    info->SetPaintRect(rect);
    Append(info);
    info->SetName(name);
    return info;
}

CZuElementDraw::CDrawInfo* CZuElementDraw::GetInfo(int index) const
{
    if (index < 0 || index >= GetDrawInfoCount())
        return nullptr;
    return m_infos[static_cast<size_t>(index)];
}

CRect CZuElementDraw::GetInfoRect(int index) const
{
    const CDrawInfo* info = GetInfo(index);
    return info ? info->GetPaintRect() : CRect();
}

bool CZuElementDraw::IsInfoVisible(int index) const
{
    const CDrawInfo* info = GetInfo(index);
    return info && info->IsVisible();
}

void CZuElementDraw::SetInfoVisible(int index, bool visible)
{
    if (CDrawInfo* info = GetInfo(index))
        info->SetVisible(visible);
}

void CZuElementDraw::SetInfoTextValue(int index, const CString& text)
{
    if (CDrawInfo* info = GetInfo(index))
        info->SetTextValue(text);
}

void CZuElementDraw::SetOffset(int index, const CPoint& offset)
{
    if (CDrawInfo* info = GetInfo(index))
        info->SetOffset(offset);
}

void CZuElementDraw::SetInfoRearrange(int index, const CKRearrangeRect& rule)
{
    if (CDrawInfo* info = GetInfo(index)) {
        // The rule must be stored first, because Rearrange reads it from the info.
        info->SetPaintArrange(rule);
        info->Rearrange(m_paintRect);
    }
}

void CZuElementDraw::SetText(int index, const CString& text)
{
    // Counts texts only: with an image followed by two texts, index 0 here is the first text,
    // while GetInfo(0) is the image.
    if (index >= 0 && index < static_cast<int>(m_texts.size()))
        m_texts[static_cast<size_t>(index)]->SetTextValue(text);
}

bool CZuElementDraw::GetText(int index, CString& text) const
{
    if (index < 0 || index >= static_cast<int>(m_texts.size()))
        return false;
    text = m_texts[static_cast<size_t>(index)]->GetTextValue();
    return true;
}

void CZuElementDraw::SetImage(int index, const CString& path)
{
    if (index >= 0 && index < static_cast<int>(m_images.size()))
        m_images[static_cast<size_t>(index)]->SetTextValue(path);
}

void CZuElementDraw::SetImage(int index, const BITMAPINFO* info, const BYTE* bits)
{
    if (index >= 0 && index < static_cast<int>(m_images.size()))
        m_images[static_cast<size_t>(index)]->SetImage(info, bits);
}

bool CZuElementDraw::Draw(CKDib* dib, const CPoint& origin, const CRect& clip)
{
    const LOGFONTW* font = GetLogFont();
    // Info rectangles are relative to the element: origin (10,10), element corner (0,40) and info
    // corner (5,2) put the info at (15,52).
    const CPoint at = origin + m_paintRect.TopLeft();
    // List order is paint order, so later infos cover earlier ones. Handing down unchanged
    // defaults costs no rendering, as the setters ignore equal values.
    for (CDrawInfo* info : m_infos) {
        info->SetColor(m_color);
        info->SetColorDepth(m_colorDepth);
        info->SetLogFont(font);
        info->SetTextFormat(m_format);
        info->SetAntiAliasQaulity(m_quality);
        // The answer is not used, since a hidden or clipped info also returns false.
        info->Draw(dib, at, clip);
    }
    return true;
}

void CZuElementDraw::Copy(CZuElementDraw* target) const
{
    // Assigned directly, so the target's existing infos are not rearranged; the clones bring
    // rectangles that are already placed.
    target->m_paintRect = m_paintRect;
    target->m_font = m_font;
    target->m_color = m_color;
    target->m_colorDepth = m_colorDepth;
    target->m_format = m_format;
    target->m_quality = m_quality;
    for (const CDrawInfo* info : m_infos)
        target->Append(info->Clone());
}

CZuElementDraw::CImageInfo* CZuElementDraw::NewImageInfo()
{
    return new CImageInfo;
}

CZuElementDraw::CTextInfo* CZuElementDraw::NewTextInfo()
{
    return new CTextInfo;
}

void CZuElementDraw::Append(CDrawInfo* info)
{
    // The element owns the info from here on. The casts also accept classes derived from the two
    // kinds, and an info of neither kind is reachable through the full list alone.
    m_infos.push_back(info);
    if (auto* text = dynamic_cast<CTextInfo*>(info))
        m_texts.push_back(text);
    else if (auto* image = dynamic_cast<CImageInfo*>(info))
        m_images.push_back(image);
}

}  // namespace ZuEx
