// CPoint, CSize and CRect over the Win32 POINT, SIZE and RECT.
#pragma once

#include <algorithm>

#include "platform/winapi/Types.h"

class CSize;
class CRect;

// Coordinates add, subtract and negate as 32-bit two's complement numbers,
// wrapping as the Win32 types do on the machine, so that the extreme values
// a skin may hold give defined results instead of undefined behaviour.
namespace afx_geometry {
// The sum is taken in unsigned arithmetic, where overflow wraps instead of being undefined, and
// the cast brings it back to int: 2147483647 + 1 gives -2147483648.
constexpr int Add(int a, int b)
{
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}
// Wraps like Add, so adding a difference back restores the start: Add(b, Sub(a, b)) is a for any
// two ints.
constexpr int Sub(int a, int b)
{
    return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}
// The lowest int has no positive counterpart and comes back unchanged: Neg(-2147483648) is
// -2147483648.
constexpr int Neg(int a)
{
    return Sub(0, a);
}
}  // namespace afx_geometry

// Adds no data to POINT, so a CPoint can be passed wherever a POINT is expected and copied back
// without loss. The compound operators go through Offset, which keeps the wrapping in one place.
class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x0, int y0) : POINT{x0, y0} {}
    constexpr CPoint(const POINT& p) : POINT(p) {}  // NOLINT(google-explicit-constructor)
    explicit constexpr CPoint(const SIZE& s) : POINT{s.cx, s.cy} {}
    // A point packed in an LPARAM: x in the low word, y in the high word (signed).
    explicit constexpr CPoint(LPARAM lp) : POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)} {}

    void SetPoint(int x0, int y0)
    {
        x = x0;
        y = y0;
    }
    void Offset(int dx, int dy)
    {
        x = afx_geometry::Add(x, dx);
        y = afx_geometry::Add(y, dy);
    }
    void Offset(const POINT& p) { Offset(p.x, p.y); }

    friend constexpr bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    CPoint& operator+=(const POINT& p)
    {
        Offset(p.x, p.y);
        return *this;
    }
    CPoint& operator-=(const POINT& p)
    {
        // Adding the negated value equals subtracting it in wrapping arithmetic, even for the
        // lowest int, which Neg leaves unchanged.
        Offset(afx_geometry::Neg(p.x), afx_geometry::Neg(p.y));
        return *this;
    }
    inline CPoint& operator+=(const SIZE& s);
    inline CPoint& operator-=(const SIZE& s);
    constexpr CPoint operator-() const { return CPoint(afx_geometry::Neg(x), afx_geometry::Neg(y)); }
    friend constexpr CPoint operator+(const CPoint& a, const POINT& b)
    {
        return CPoint(afx_geometry::Add(a.x, b.x), afx_geometry::Add(a.y, b.y));
    }
    friend constexpr CPoint operator+(const CPoint& a, const SIZE& b)
    {
        return CPoint(afx_geometry::Add(a.x, b.cx), afx_geometry::Add(a.y, b.cy));
    }
    // Point minus size stays a point. Point minus point is declared after CSize, because it
    // returns one by value and needs the complete type.
    friend constexpr CPoint operator-(const CPoint& a, const SIZE& b)
    {
        return CPoint(afx_geometry::Sub(a.x, b.cx), afx_geometry::Sub(a.y, b.cy));
    }
};

// Holds a width and a height that may be negative, since nothing here clamps them; a difference of
// two points relies on that to keep its direction.
class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    constexpr CSize(const SIZE& s) : SIZE(s) {}  // NOLINT(google-explicit-constructor)
    explicit constexpr CSize(const POINT& p) : SIZE{p.x, p.y} {}

    void SetSize(int cx0, int cy0)
    {
        cx = cx0;
        cy = cy0;
    }
    friend constexpr bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
    CSize& operator+=(const SIZE& s)
    {
        cx = afx_geometry::Add(cx, s.cx);
        cy = afx_geometry::Add(cy, s.cy);
        return *this;
    }
    CSize& operator-=(const SIZE& s)
    {
        cx = afx_geometry::Sub(cx, s.cx);
        cy = afx_geometry::Sub(cy, s.cy);
        return *this;
    }
    constexpr CSize operator-() const { return CSize(afx_geometry::Neg(cx), afx_geometry::Neg(cy)); }
    friend constexpr CSize operator+(const CSize& a, const SIZE& b)
    {
        return CSize(afx_geometry::Add(a.cx, b.cx), afx_geometry::Add(a.cy, b.cy));
    }
    friend constexpr CSize operator-(const CSize& a, const SIZE& b)
    {
        return CSize(afx_geometry::Sub(a.cx, b.cx), afx_geometry::Sub(a.cy, b.cy));
    }
};

inline CPoint& CPoint::operator+=(const SIZE& s)
{
    Offset(s.cx, s.cy);
    return *this;
}
inline CPoint& CPoint::operator-=(const SIZE& s)
{
    Offset(afx_geometry::Neg(s.cx), afx_geometry::Neg(s.cy));
    return *this;
}
// The difference of two points is a size, as in MFC.
constexpr CSize operator-(const CPoint& a, const CPoint& b)
{
    // The result leads from b to a: (30, 40) minus (10, 60) is the size (20, -20).
    return CSize(afx_geometry::Sub(a.x, b.x), afx_geometry::Sub(a.y, b.y));
}

// Four edges with no order enforced: left may exceed right until NormalizeRect is called. Right
// and bottom are exclusive, so the width is right - left and touching rectangles share no point.
class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}  // NOLINT(google-explicit-constructor)
    // A null pointer gives the all-zero rectangle, whereas CopyRect leaves the object unchanged on
    // null.
    explicit CRect(const RECT* r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
    // The type of the second argument decides its meaning. With a size, (10, 20) and (30, 40) give
    // the edges 10, 20, 40, 60; with a point they give 10, 20, 30, 40.
    constexpr CRect(const POINT& p, const SIZE& s)
        : RECT{p.x, p.y, afx_geometry::Add(p.x, s.cx), afx_geometry::Add(p.y, s.cy)}
    {}
    constexpr CRect(const POINT& topLeft, const POINT& bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}
    {}

    // Negative when the edges are reversed, and wrapped when the span exceeds an int: from
    // -2000000000 to 2000000000 it returns -294967296. IsRectEmpty compares the edges themselves
    // and so still reports that rectangle correctly.
    constexpr int Width() const { return afx_geometry::Sub(right, left); }
    constexpr int Height() const { return afx_geometry::Sub(bottom, top); }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    constexpr CPoint CenterPoint() const
    {
        // The edges are added in 64 bits because their sum can exceed an int, while half of it
        // always fits. Division rounds towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
        return CPoint(static_cast<int>((static_cast<long long>(left) + right) / 2),
                      static_cast<int>((static_cast<long long>(top) + bottom) / 2));
    }
    // Points at the object itself, so a function that writes through it changes this rectangle.
    operator RECT*() { return this; }              // NOLINT(google-explicit-constructor)
    operator const RECT*() const { return this; }  // NOLINT(google-explicit-constructor)

    // Empty when the width or the height is not positive.
    constexpr bool IsRectEmpty() const { return left >= right || top >= bottom; }
    // Stricter than IsRectEmpty: 5, 5, 5, 5 is empty but not null.
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Left and top count as inside, right and bottom do not: with edges 0 and 10, x = 0 and x = 9
    // are in and x = 10 is out. An empty rectangle therefore contains no point.
    constexpr bool PtInRect(const POINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // Compares edges only, so two empty rectangles at different places are not equal.
    constexpr bool EqualRect(const RECT& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    friend constexpr bool operator==(const CRect& a, const CRect& b) { return a.EqualRect(b); }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRect(const POINT& topLeft, const POINT& bottomRight)
    {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(const RECT* r)
    {
        if (r)
            *static_cast<RECT*>(this) = *r;
    }

    void OffsetRect(int dx, int dy)
    {
        left = afx_geometry::Add(left, dx);
        right = afx_geometry::Add(right, dx);
        top = afx_geometry::Add(top, dy);
        bottom = afx_geometry::Add(bottom, dy);
    }
    void OffsetRect(const POINT& p) { OffsetRect(p.x, p.y); }
    void OffsetRect(const SIZE& s) { OffsetRect(s.cx, s.cy); }
    void MoveToX(int x)
    {
        // The right edge must move first, because the shift is measured from the old left. Moving
        // 10..30 to x = 50 adds 40 to the right edge and gives 50..70; with left set first the
        // shift would be 0.
        right = afx_geometry::Add(right, afx_geometry::Sub(x, left));
        left = x;
    }
    void MoveToY(int y)
    {
        bottom = afx_geometry::Add(bottom, afx_geometry::Sub(y, top));
        top = y;
    }
    void MoveToXY(int x, int y)
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(const POINT& p) { MoveToXY(p.x, p.y); }

    // Grows each side outwards; negative values shrink.
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(const SIZE& s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b)
    {
        left = afx_geometry::Sub(left, l);
        top = afx_geometry::Sub(top, t);
        right = afx_geometry::Add(right, r);
        bottom = afx_geometry::Add(bottom, b);
    }
    // The fields of r are read as four separate amounts, one for each side, not as an area to
    // cover.
    void InflateRect(const RECT& r) { InflateRect(r.left, r.top, r.right, r.bottom); }
    void DeflateRect(int dx, int dy) { DeflateRect(dx, dy, dx, dy); }
    void DeflateRect(const SIZE& s) { DeflateRect(s.cx, s.cy); }
    // The sides are not stopped when they meet: 0, 0, 10, 10 deflated by 6 becomes 6, 6, 4, 4,
    // which is empty and has a width of -2. NormalizeRect would turn that into a non-empty
    // rectangle.
    void DeflateRect(int l, int t, int r, int b)
    {
        left = afx_geometry::Add(left, l);
        top = afx_geometry::Add(top, t);
        right = afx_geometry::Sub(right, r);
        bottom = afx_geometry::Sub(bottom, b);
    }
    void DeflateRect(const RECT& r) { DeflateRect(r.left, r.top, r.right, r.bottom); }

    // Swaps each axis on its own: 30, 5, 10, 20 becomes 10, 5, 30, 20.
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }

    // The overlap of a and b; false and empty when they do not meet.
    BOOL IntersectRect(const RECT& a, const RECT& b)
    {
        // The larger of the near edges and the smaller of the far ones bound the overlap: 0, 0,
        // 10, 10 with 5, 5, 20, 20 gives 5, 5, 10, 10. It is built in a local, so a or b may be
        // this object, as in operator&=.
        const CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom));
        // Rectangles that only touch, such as 0..10 and 10..20, end here, since their common edge
        // has no width.
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        *this = r;
        return TRUE;
    }
    // The smallest rectangle holding both; an empty operand is ignored.
    BOOL UnionRect(const RECT& a, const RECT& b)
    {
        // Copies, so the operands stay intact when one of them is this object, as in operator|=.
        const CRect ra(a), rb(b);
        // Empty operands must be left out, or their edges would stretch the result. Two empty ones
        // give all zeros, whatever their positions.
        if (ra.IsRectEmpty()) {
            *this = rb.IsRectEmpty() ? CRect() : rb;
        } else if (rb.IsRectEmpty()) {
            *this = ra;
        } else {
            // All four values are computed before SetRect stores the first, so an operand that is
            // this object is read unchanged. 0, 0, 10, 10 with 20, 5, 30, 15 gives 0, 0, 30, 15,
            // gap included.
            SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
        }
        return !IsRectEmpty();
    }

    CRect& operator+=(const POINT& p)
    {
        OffsetRect(p);
        return *this;
    }
    CRect& operator-=(const POINT& p)
    {
        OffsetRect(afx_geometry::Neg(p.x), afx_geometry::Neg(p.y));
        return *this;
    }
    CRect& operator&=(const RECT& r)
    {
        IntersectRect(*this, r);
        return *this;
    }
    CRect& operator|=(const RECT& r)
    {
        UnionRect(*this, r);
        return *this;
    }
    // The rectangle is taken by value, so the shift changes the copy and not the caller's operand.
    friend CRect operator+(CRect r, const POINT& p)
    {
        r.OffsetRect(p);
        return r;
    }
    friend CRect operator-(CRect r, const POINT& p)
    {
        r.OffsetRect(afx_geometry::Neg(p.x), afx_geometry::Neg(p.y));
        return r;
    }
    // The BOOL is dropped; a caller detects a missing overlap by the all-zero result.
    friend CRect operator&(const CRect& a, const RECT& b)
    {
        CRect r;
        r.IntersectRect(a, b);
        return r;
    }
    friend CRect operator|(const CRect& a, const RECT& b)
    {
        CRect r;
        r.UnionRect(a, b);
        return r;
    }
};
