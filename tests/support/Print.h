// How gtest prints the geometry and string types in a failure: rectangles
// as (left,top,right,bottom), points and sizes as (x,y) and (cx,cy),
// strings as quoted UTF-8, instead of their bytes.
#pragma once

#include <ostream>

#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"

inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os)
{
    *os << "(" << p.x << "," << p.y << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os)
{
    *os << "(" << s.cx << "," << s.cy << ")";
}
inline void PrintTo(const CString& s, std::ostream* os)
{
    *os << '"' << s.ToUtf8() << '"';
}
