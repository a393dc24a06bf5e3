/*
 * Draws a shared, read-only picture onto a bitmap with alpha blending, stretched when its set size
 * differs from its own. Each way of creating one ends in the overload that takes a shared pointer,
 * and freshly loaded or copied bitmaps get there through Take. That overload scans the alpha once,
 * and the result later steers both blending and CoversOpaquely. DrawToDib blends from the picture
 * itself, a kept stretched copy or a temporary piece.
 */
#include "platform/pictra/KDibChara.h"

#include <utility>

#include "platform/pictra/Blend.h"
#include "platform/pictra/KDibMapData.h"
#include "platform/pictra/Resample.h"

namespace {

bool IsOpaque(const CKDib& dib)
{
    const std::uint32_t* p = dib.GetBits();
    const std::size_t n = static_cast<std::size_t>(dib.GetWidth()) * static_cast<std::size_t>(dib.GetHeight());
    for (std::size_t i = 0; i < n; ++i)
        if ((p[i] >> 24) != 0xFF)
            return false;
    return true;
}

}  // namespace

bool CKDibChara::Create(std::shared_ptr<const CKDib> picture, const CSize& size)
{
    // The picture is held by value, so it survives this even when it is the one already shown.
    Destroy();
    if (!picture || !picture->IsCreated())
        return false;
    m_opaque = IsOpaque(*picture);
    // Only a size of 0 x 0 stands for the picture's own size; 50 x 0 is passed on as it is. This
    // has to read picture before it is moved from.
    SetSize(size.cx == 0 && size.cy == 0 ? picture->GetSize() : size);
    m_picture = std::move(picture);
    return true;
}

bool CKDibChara::Take(CKDib&& picture, const CSize& size, bool ok)
{
    if (!ok) {
        // A failed load also drops the earlier picture, so the object never goes on showing it.
        Destroy();
        return false;
    }
    return Create(std::make_shared<const CKDib>(std::move(picture)), size);
}

bool CKDibChara::Create(const CString& path, const CSize& size)
{
    CKDib dib;
    const bool ok = dib.Create(path);
    return Take(std::move(dib), size, ok);
}

bool CKDibChara::Create(HBITMAP bitmap, const CSize& size)
{
    CKDib dib;
    const bool ok = dib.Create(bitmap, nullptr);
    return Take(std::move(dib), size, ok);
}

bool CKDibChara::Create(const BITMAPINFOHEADER* header, const void* bits, const CSize& size)
{
    CKDib dib;
    const bool ok = dib.Create(header, bits);
    return Take(std::move(dib), size, ok);
}

bool CKDibChara::Create(const BITMAPINFO* info, const void* bits, const CSize& size)
{
    return Create(info ? &info->bmiHeader : nullptr, bits, size);
}

bool CKDibChara::Create(const CKDib* dib, const CSize& size)
{
    if (!dib || !dib->IsCreated()) {
        Destroy();
        return false;
    }
    // The pixels are copied, so later changes to dib do not show here.
    return Take(CKDib(*dib), size, true);
}

void CKDibChara::Destroy()
{
    m_picture.reset();
    // DrawToDib tells a stale stretch only by its size, so a stretch of the old picture must not
    // outlive it.
    m_scaled.Destroy();
    m_opaque = false;
}

CSize CKDibChara::GetImageSize() const
{
    return m_picture ? m_picture->GetSize() : CSize();
}

bool CKDibChara::DrawToDib(CKDib* dib, const CPoint& pos, const CRect& clip)
{
    CRect area;
    if (!m_picture || !DrawArea(dib, pos, clip, area))
        return false;
    const CKDib* image = m_picture.get();
    CPoint at = pos;
    CKDib part;
    if (m_size != image->GetSize()) {
        // Up to this many pixels the whole stretch is made once and reused until the size changes;
        // beyond it, only the visible part is made, anew on each draw.
        if (static_cast<long long>(m_size.cx) * m_size.cy <= pictra::kMaxKeptStretch) {
            const CRect whole(CPoint(0, 0), m_size);
            if (m_scaled.GetSize() != m_size && !pictra::ResizeBgra(*image, m_size, whole, m_scaled))
                return false;
            image = &m_scaled;
        } else {
            // Subtracting pos turns the area into coordinates of the stretched picture: with pos
            // (10, 10), an area from (30, 20) to (60, 40) becomes (20, 10) to (50, 30). The piece
            // therefore starts at the area's corner, not at pos.
            if (!pictra::ResizeBgra(*image, m_size, area - pos, part))
                return false;
            image = &part;
            at = area.TopLeft();
        }
    }
    pictra::BlendImage(*dib, at, image->GetBits(), image->GetWidth(), area, static_cast<unsigned>(m_depth), m_opaque);
    return true;
}

bool CKDibChara::CoversOpaquely(const CRect& placed, const CRect& clip) const
{
    // A stretched picture never counts, even when opaque, and neither does an empty clip.
    return m_picture && m_opaque && placed.Size() == m_picture->GetSize() && !clip.IsRectEmpty() &&
           clip.left >= placed.left && clip.top >= placed.top && clip.right <= placed.right &&
           clip.bottom <= placed.bottom;
}

bool CKDibCharaApi::Create(const CString& path, const CString& fileName, CKDibMapData* store)
{
    if (store) {
        // A picture found in the store is shared and path is not read; a null result falls through
        // to the file.
        if (std::shared_ptr<const CKDib> picture = store->GetDib(fileName))
            return CKDibChara::Create(std::move(picture), CSize(0, 0));
    }
    return CKDibChara::Create(path, CSize(0, 0));
}
