// CDC: a device context object over an HDC (platform/winapi/Gdi.h), with
// the unit conversion pictures need. The display's resolution is 96 dots
// per inch in both directions.
#pragma once

#include "platform/afx/Geometry.h"
#include "platform/winapi/Gdi.h"

class CDC {
public:
    // The screen's dots per inch, which HIMETRIC conversions use.
    static constexpr int kDotsPerInch = 96;
    // HIMETRIC units (hundredths of a millimetre) in an inch.
    static constexpr int kHimetricPerInch = 2540;

    CDC() = default;
    // Deletes a context made by CreateCompatibleDC; an attached one is
    // left to its owner.
    ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }

    // A context of its own over a 1 x 1 surface, compatible with the
    // screen (`like` is not consulted: every context here is 32-bit BGRA).
    // FALSE when the object holds a context already.
    BOOL CreateCompatibleDC(CDC* like);
    // Views a context owned elsewhere (a CKDib's GetDC); FALSE for null or
    // when the object holds one already.
    BOOL Attach(HDC dc);
    HDC Detach();

    // HIMETRIC to pixels and back, rounded to the nearest.
    void HIMETRICtoDP(SIZE* size) const;
    void DPtoHIMETRIC(SIZE* size) const;

private:
    bool m_owned = false;
    std::uint32_t m_pixel = 0;
};
