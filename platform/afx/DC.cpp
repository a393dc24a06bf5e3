/*
 * Wraps an HDC and remembers in m_owned whether this object has to delete it. CreateCompatibleDC
 * makes an owned context drawing into the member m_pixel, while Attach merely borrows one.
 */
#include "platform/afx/DC.h"

namespace {

// value x to / from, rounded half away from zero, in 64 bits.
LONG Scale(LONG value, LONGLONG to, LONGLONG from)
{
    // 1000 HIMETRIC to pixels: 1000 * 96 = 96000, plus half of 2540 is 97270, and dividing gives
    // 38. For -1000 the half is subtracted, giving -38.
    const LONGLONG product = static_cast<LONGLONG>(value) * to;
    const LONGLONG half = from / 2;
    return static_cast<LONG>(product >= 0 ? (product + half) / from : (product - half) / from);
}

}  // namespace

CDC::~CDC()
{
    if (m_owned && m_hDC)
        ::DeleteDC(m_hDC);
}

BOOL CDC::CreateCompatibleDC(CDC* /*like*/)
{
    if (m_hDC)
        return FALSE;
    m_hDC = CreateSurfaceDC(reinterpret_cast<std::uint8_t*>(&m_pixel), 1, 1, 4);
    m_owned = m_hDC != nullptr;
    return m_hDC ? TRUE : FALSE;
}

BOOL CDC::Attach(HDC dc)
{
    if (m_hDC || !dc)
        return FALSE;
    m_hDC = dc;
    m_owned = false;
    return TRUE;
}

HDC CDC::Detach()
{
    // An owned context draws into m_pixel and so can't outlive this object: it is deleted and null
    // is returned.
    const HDC dc = m_owned ? nullptr : m_hDC;
    if (m_owned && m_hDC)
        ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_owned = false;
    return dc;
}

void CDC::HIMETRICtoDP(SIZE* size) const
{
    if (!size)
        return;
    size->cx = Scale(size->cx, kDotsPerInch, kHimetricPerInch);
    size->cy = Scale(size->cy, kDotsPerInch, kHimetricPerInch);
}

void CDC::DPtoHIMETRIC(SIZE* size) const
{
    if (!size)
        return;
    size->cx = Scale(size->cx, kHimetricPerInch, kDotsPerInch);
    size->cy = Scale(size->cy, kHimetricPerInch, kDotsPerInch);
}
