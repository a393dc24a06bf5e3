/*
 * Reduces a picture to one byte of coverage per pixel and blends a single colour through that map.
 * Creation fills the map; drawing reads it directly when the painter's size is the map's own,
 * otherwise through a stretched copy. Stretches up to a size limit stay cached until the size
 * changes or the map is dropped, while larger ones are computed at each draw, for the visible part
 * alone.
 */
#include "platform/pictra/KDibCharaMono.h"

#include "platform/pictra/Blend.h"
#include "platform/pictra/Resample.h"

bool CKDibCharaMono::Create(const CString& path, const CSize& size)
{
    CKDib dib;
    if (!dib.Create(path)) {
        Destroy();
        return false;
    }
    return Create(&dib, size);
}

bool CKDibCharaMono::Create(const CKDib* dib, const CSize& size)
{
    // Dropping the old map before the checks means a failed call leaves the painter not created.
    Destroy();
    if (!dib || !dib->IsCreated())
        return false;
    m_width = dib->GetWidth();
    m_height = dib->GetHeight();
    m_coverage.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    const std::uint32_t* p = dib->GetBits();
    for (std::size_t i = 0; i < m_coverage.size(); ++i) {
        const std::uint32_t c = p[i];
        // Rec. 601 luminance in 8-bit fixed point (the weights sum to 256).
        const unsigned luma = (((c >> 16) & 0xFF) * 77 + ((c >> 8) & 0xFF) * 150 + (c & 0xFF) * 29) >> 8;
        // Adding 127 rounds to nearest: luma 200 at alpha 128 gives (25600 + 127) / 255 = 100.
        m_coverage[i] = static_cast<std::uint8_t>((luma * (c >> 24) + 127) / 255);
    }
    SetSize(size.cx == 0 && size.cy == 0 ? CSize(m_width, m_height) : size);
    return true;
}

void CKDibCharaMono::Destroy()
{
    m_coverage.clear();
    m_scaled.clear();
    m_width = m_height = 0;
    m_scaledSize = CSize();
}

std::uint8_t CKDibCharaMono::GetCoverage(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_coverage[static_cast<std::size_t>(y) * m_width + x];
}

bool CKDibCharaMono::DrawToDib(CKDib* dib, const CPoint& pos, const CRect& clip)
{
    CRect area;
    if (m_coverage.empty() || !DrawArea(dib, pos, clip, area))
        return false;
    const std::uint8_t* coverage = m_coverage.data();
    int stride = m_width;
    CPoint at = pos;
    std::vector<std::uint8_t> part;
    if (m_size != CSize(m_width, m_height)) {
        if (static_cast<long long>(m_size.cx) * m_size.cy <= pictra::kMaxKeptStretch) {
            if (m_scaledSize != m_size) {
                if (!pictra::ResizeGray(m_coverage.data(), m_width, m_height, m_size, CRect(CPoint(0, 0), m_size),
                                        m_scaled))
                    return false;
                m_scaledSize = m_size;
            }
            coverage = m_scaled.data();
            stride = m_size.cx;
        } else {
            // The resize takes its window in painter coordinates: pos (10, 10) and area (15,
            // 12)-(40, 30) give (5, 2)-(30, 20), so the part has rows of 25 bytes and its origin
            // moves to the area's corner.
            if (!pictra::ResizeGray(m_coverage.data(), m_width, m_height, m_size, area - pos, part))
                return false;
            coverage = part.data();
            stride = area.Width();
            at = area.TopLeft();
        }
    }
    pictra::BlendCoverage(*dib, at, coverage, stride, area, pictra::OpaqueBgra(m_color),
                          static_cast<unsigned>(m_depth));
    return true;
}
