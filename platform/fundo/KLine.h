// A line between two points.
#pragma once

#include "platform/afx/Geometry.h"

// Holds two end points in the order given. Equality compares start with start and end with end, so
// the same segment taken the other way round counts as different.
class CKLine {
public:
    CKLine() = default;
    CKLine(const CPoint& from, const CPoint& to) : m_from(from), m_to(to) {}
    CKLine(int x1, int y1, int x2, int y2) : m_from(x1, y1), m_to(x2, y2) {}

    const CPoint& GetFrom() const { return m_from; }
    const CPoint& GetTo() const { return m_to; }
    void Set(const CPoint& from, const CPoint& to)
    {
        m_from = from;
        m_to = to;
    }
    friend bool operator==(const CKLine& a, const CKLine& b) { return a.m_from == b.m_from && a.m_to == b.m_to; }

private:
    CPoint m_from;
    CPoint m_to;
};
