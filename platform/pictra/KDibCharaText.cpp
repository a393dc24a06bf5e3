/*
 * Renders text into a coverage map and blends that map at each draw. Creation stores the text,
 * font and format so that drawing can render again when the size or the grey setting differs from
 * the last rendering. Colour and depth enter only at blending, so changing them needs no new
 * rendering.
 */
#include "platform/pictra/KDibCharaText.h"

#include "platform/pictra/Blend.h"
#include "platform/pictra/TextLayout.h"

bool CKDibCharaText::Create(const CString& text, const CSize& box, const LOGFONTW* font, UINT format)
{
    Destroy();
    if (text.IsEmpty() || box.cx <= 0 || box.cy <= 0)
        return false;
    m_text = text;
    m_hasFont = font != nullptr;
    m_font = font ? *font : LOGFONTW{};
    m_format = format;
    SetSize(box);
    return Render();
}

bool CKDibCharaText::Render()
{
    pictra::TextLayout layout;
    // A failed layout also drops the stored text, so later draws return false until a new Create.
    if (!pictra::LayOutText(m_text.View(), m_hasFont ? &m_font : nullptr, m_size, m_format, layout)) {
        Destroy();
        return false;
    }
    const CRect box(CPoint(0, 0), m_size);
    pictra::TextImage image;
    pictra::RenderText(layout, IsGrey(), (m_format & DT_NOCLIP) ? nullptr : &box, image);
    m_coverage = std::move(image.coverage);
    m_coverageRect = image.rect;
    m_extent = layout.extent;
    m_lines = layout.lines;
    m_renderedBox = m_size;
    m_renderedGrey = IsGrey();
    m_created = true;
    return true;
}

void CKDibCharaText::Destroy()
{
    m_created = false;
    m_text.Empty();
    m_coverage.clear();
    m_coverage.shrink_to_fit();
    m_coverageRect.SetRectEmpty();
    m_extent.SetRectEmpty();
    m_lines = 0;
    m_renderedBox = CSize();
}

bool CKDibCharaText::DrawToDib(CKDib* dib, const CPoint& pos, const CRect& clip)
{
    if (!m_created || !dib || m_size.cx <= 0 || m_size.cy <= 0)
        return false;
    if ((m_size != m_renderedBox || IsGrey() != m_renderedGrey) && !Render())
        return false;
    if (m_coverage.empty())
        return false;
    // The coverage has its own offset in the box: a rectangle (3, 5)-(43, 17) drawn at (100, 50)
    // starts at (103, 55), with rows of 40 bytes.
    const CRect target = pictra::OffsetClamped(m_coverageRect, pos);
    CRect area;
    if (!pictra::ClipArea(*dib, target, clip, area))
        return false;
    pictra::BlendCoverage(*dib, target.TopLeft(), m_coverage.data(), m_coverageRect.Width(), area,
                          pictra::OpaqueBgra(m_color), static_cast<unsigned>(m_depth));
    return true;
}
