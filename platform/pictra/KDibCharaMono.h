// CKDibCharaMono: a coverage map painted in the painter's colour and
// colour depth. The coverage of a pixel is the intensity of the source
// picture there (its luminance, times its alpha): white covers fully,
// black or transparent not at all.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pictra/KDibPainter.h"

class CKDibCharaMono : public CKDibPainter {
public:
    // From an image file; CSize(0, 0) is the picture's own size.
    bool Create(const CString& path, const CSize& size = CSize(0, 0));
    // From a bitmap in memory.
    bool Create(const CKDib* dib, const CSize& size = CSize(0, 0));

    bool IsCreated() const override { return !m_coverage.empty(); }
    void Destroy() override;
    // The coverage map's own size; (0, 0) when not created.
    CSize GetImageSize() const { return CSize(m_width, m_height); }
    // The coverage at a point of the map's own size; 0 outside it.
    std::uint8_t GetCoverage(int x, int y) const;

    bool DrawToDib(CKDib* dib, const CPoint& pos, const CRect& clip) override;

private:
    std::vector<std::uint8_t> m_coverage;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_scaled;  // at the painter's size, when that is not the map's own
    CSize m_scaledSize;
};
