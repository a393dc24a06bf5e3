// CKDibCharaText: text laid out in a box with a LOGFONTW and DrawText
// flags (the rules are the layout engine's, platform/pictra/TextLayout.h),
// rendered once into a coverage map and drawn in the painter's colour and
// colour depth.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx/String.h"
#include "platform/pictra/KDibPainter.h"

class CKDibCharaText : public CKDibPainter {
public:
    // Lays out and renders `text` in a box of `box` (the painter's size),
    // with `font` (null: the default font) and the DrawText flags `format`.
    // False for an empty text, a box with a side of 0 or less, or no face.
    bool Create(const CString& text, const CSize& box, const LOGFONTW* font, UINT format);

    // Grey-scale coverage while the switch is on and the quality is above
    // 1, else monochrome. The switch is off and the quality 2 at first; a
    // change renders the text again at the next draw.
    void SetAntiAlias(bool on) { m_antialias = on; }
    bool IsAntiAlias() const { return m_antialias; }
    void SetAntiAliasQuality(int quality) { m_quality = quality; }
    int GetAntiAliasQuality() const { return m_quality; }

    bool IsCreated() const override { return m_created; }
    void Destroy() override;

    // The union of the laid-out line boxes relative to the box's top-left
    // corner (not the ink); empty when not created.
    const CRect& GetExtentRect() const { return m_extent; }
    int GetExtentHeight() const { return m_extent.Height(); }
    int GetLineCount() const { return m_lines; }

    // Draws with the box's top-left corner at `pos`; without DT_NOCLIP
    // nothing lands outside the box. A size set since Create lays the text
    // out again in a box of that size.
    bool DrawToDib(CKDib* dib, const CPoint& pos, const CRect& clip) override;

private:
    bool Render();
    bool IsGrey() const { return m_antialias && m_quality > 1; }

    CString m_text;
    LOGFONTW m_font{};
    bool m_hasFont = false;
    UINT m_format = 0;
    bool m_antialias = false;
    int m_quality = 2;

    bool m_created = false;
    CSize m_renderedBox;
    bool m_renderedGrey = false;
    CRect m_extent;
    int m_lines = 0;
    std::vector<std::uint8_t> m_coverage;
    CRect m_coverageRect;  // where the coverage lies relative to the box
};
