/*
 * Compares font records field by field and stores a face name cut to fit its fixed array.
 */
#include "platform/wigo/ItemsFontInfo.h"

#include <algorithm>

bool operator==(const CItemsFontInfo& a, const CItemsFontInfo& b)
{
    return a.m_logFont == b.m_logFont && a.m_textColor == b.m_textColor && a.m_shadowColor == b.m_shadowColor &&
           a.m_antiAliasQuality == b.m_antiAliasQuality && a.m_drawFormat == b.m_drawFormat &&
           a.m_blank1 == b.m_blank1 && a.m_blank2 == b.m_blank2;
}

void CItemsFontInfo::SetFontFaceName(const CString& face)
{
    const int n = std::min(face.GetLength(), LF_FACESIZE - 1);
    // Zeroing the whole array first keeps the name terminated, as the copy fills at most
    // LF_FACESIZE - 1 units.
    std::fill(std::begin(m_logFont.lfFaceName), std::end(m_logFont.lfFaceName), u'\0');
    std::copy_n(face.GetString(), n, m_logFont.lfFaceName);
}
