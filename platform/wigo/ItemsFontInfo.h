// The font record of an item: a LOGFONTW with the colours, quality,
// DrawText format and the two text-draw blanks. Reached through named
// accessors only; no code relies on the order of the fields.
#pragma once

#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"

class CItemsFontInfo {
public:
    // Everything zero, both blanks empty.
    CItemsFontInfo() = default;
    virtual ~CItemsFontInfo() = default;
    CItemsFontInfo(const CItemsFontInfo&) = default;
    CItemsFontInfo& operator=(const CItemsFontInfo&) = default;
    void Set(const CItemsFontInfo& other) { *this = other; }

    friend bool operator==(const CItemsFontInfo& a, const CItemsFontInfo& b);
    friend bool operator!=(const CItemsFontInfo& a, const CItemsFontInfo& b) { return !(a == b); }

    // ---- The font ----
    // The face name is cut to LF_FACESIZE - 1 units.
    void SetFontFaceName(const CString& face);
    void SetFontCharSet(BYTE charSet) { m_logFont.lfCharSet = charSet; }
    void SetFontHeight(LONG height) { m_logFont.lfHeight = height; }
    void SetFontWidth(LONG width) { m_logFont.lfWidth = width; }
    void SetFontWeight(LONG weight) { m_logFont.lfWeight = weight; }
    void SetFontItalic(BYTE italic) { m_logFont.lfItalic = italic; }
    void SetFontUnderline(BYTE underline) { m_logFont.lfUnderline = underline; }
    void SetLogFont(const LOGFONTW& font) { m_logFont = font; }
    const LOGFONTW& GetLogFont() const { return m_logFont; }
    CString GetFontFaceName() const { return CString(m_logFont.lfFaceName); }

    // ---- Colours and quality ----
    void SetTextColor(COLORREF color) { m_textColor = color; }
    COLORREF GetTextColor() const { return m_textColor; }
    void SetTextShadowColor(COLORREF color) { m_shadowColor = color; }
    COLORREF GetTextShadowColor() const { return m_shadowColor; }
    void SetAntiAliasQuality(int quality) { m_antiAliasQuality = quality; }
    int GetAntiAliasQuality() const { return m_antiAliasQuality; }

    // ---- Layout ----
    void SetTextDrawFormat(UINT format) { m_drawFormat = format; }
    UINT GetTextDrawFormat() const { return m_drawFormat; }
    // The text-draw blank (blank 1) and the second blank.
    void SetTextDrawBlank(const CRect& blank) { m_blank1 = blank; }
    void SetTextDrawBlank2(const CRect& blank) { m_blank2 = blank; }
    const CRect& GetTextDrawBlank1() const { return m_blank1; }
    const CRect& GetTextDrawBlank2() const { return m_blank2; }
    // Both blanks added side by side (left + left, top + top, ...).
    CRect GetTextDrawBlank() const
    {
        return CRect(m_blank1.left + m_blank2.left, m_blank1.top + m_blank2.top, m_blank1.right + m_blank2.right,
                     m_blank1.bottom + m_blank2.bottom);
    }

private:
    LOGFONTW m_logFont;
    COLORREF m_textColor = 0;
    COLORREF m_shadowColor = 0;
    int m_antiAliasQuality = 0;
    UINT m_drawFormat = 0;
    CRect m_blank1;
    CRect m_blank2;
};
