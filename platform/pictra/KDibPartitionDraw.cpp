/*
 * Paints a frame of nine cells. DrawToDib asks GetPartRect for each cell's rectangle at the
 * painter's current size, moves it to the drawing position, fills it from the part's picture or
 * else its colour, and lays the aligned picture on top. The cell edges come from GetDivisionPoint,
 * which measures the part pictures at each call until borders are set, so loading or resetting a
 * part can move its neighbours. Create begins with Destroy, which empties the parts and forgets
 * the borders, so it has to run before they are set.
 */
#include "platform/pictra/KDibPartitionDraw.h"

#include <algorithm>

#include "platform/pictra/Blend.h"

namespace {

// Splits a length into a first border, a middle and a last border.
void Split(int length, int first, int last, int& a, int& b)
{
    // Negative borders and lengths count as zero, which keeps the two cuts ordered: 0 <= a <= b <=
    // length.
    first = std::max(first, 0);
    last = std::max(last, 0);
    length = std::max(length, 0);
    const long long borders = static_cast<long long>(first) + last;
    // The borders share a length that is too short and the middle vanishes: length 10 with borders
    // 30 and 10 gives a = b = 10 * 30 / 40 = 7. The sum exceeds a length of at least 0 here, so
    // the divisor is never zero.
    if (borders > length) {
        a = b = static_cast<int>(static_cast<long long>(length) * first / borders);
        return;
    }
    a = first;
    b = length - last;
}

}  // namespace

CKDibPartitionDraw::CKDibPartitionDraw() = default;
CKDibPartitionDraw::~CKDibPartitionDraw() = default;

bool CKDibPartitionDraw::Create(const CString& name)
{
    Destroy();
    m_name = name;
    m_created = true;
    return true;
}

void CKDibPartitionDraw::Destroy()
{
    m_created = false;
    m_name.Empty();
    m_hasDivision = false;
    m_division.SetRectEmpty();
    for (int i = 0; i < PART_COUNT; ++i)
        ResetPart(static_cast<EPART>(i));
}

void CKDibPartitionDraw::SetDivisionPoint(const CRect& division)
{
    m_division = division;
    m_hasDivision = true;
}

int CKDibPartitionDraw::PictureWidth(int part) const
{
    const auto& p = m_parts[static_cast<std::size_t>(part)].picture;
    // A part holding just a colour measures 0, so a frame made of colours has no borders until
    // SetDivisionPoint is called, and Center then covers the whole size.
    return p ? p->GetImageSize().cx : 0;
}

int CKDibPartitionDraw::PictureHeight(int part) const
{
    const auto& p = m_parts[static_cast<std::size_t>(part)].picture;
    return p ? p->GetImageSize().cy : 0;
}

CRect CKDibPartitionDraw::GetDivisionPoint() const
{
    if (m_hasDivision)
        return m_division;
    // Each border is as thick as the largest of the three pictures along it: widths 8, 5 and 12 on
    // the left give 12. Center has no say. The four values are thicknesses, not the edges of a
    // rectangle.
    return CRect(std::max({PictureWidth(UpperLeft), PictureWidth(LeftSide), PictureWidth(LowerLeft)}),
                 std::max({PictureHeight(UpperLeft), PictureHeight(UpperSide), PictureHeight(UpperRight)}),
                 std::max({PictureWidth(UpperRight), PictureWidth(RightSide), PictureWidth(LowerRight)}),
                 std::max({PictureHeight(LowerLeft), PictureHeight(LowerSide), PictureHeight(LowerRight)}));
}

void CKDibPartitionDraw::ResetPart(EPART part)
{
    if (IsPart(part))
        m_parts[static_cast<std::size_t>(part)] = Part{};
}

bool CKDibPartitionDraw::SetPart(EPART part, const CString& path, const CSize& blank, enumBASEPOINT basePoint,
                                 const CString& name, CKDibMapData* store)
{
    if (!IsPart(part))
        return false;
    Part& p = m_parts[static_cast<std::size_t>(part)];
    // The old colour and picture go before the new one is read, so a failed load leaves the part
    // with neither. The aligned picture is not touched.
    p.hasColor = false;
    p.picture = std::make_unique<CKDibCharaApi>();
    if (!p.picture->Create(path, name, store)) {
        p.picture.reset();
        return false;
    }
    p.blank = blank;
    p.basePoint = basePoint;
    return true;
}

void CKDibPartitionDraw::SetPart(EPART part, DWORD rgba)
{
    if (!IsPart(part))
        return;
    Part& p = m_parts[static_cast<std::size_t>(part)];
    // DrawToDib looks at the picture first, so one left here would hide the colour.
    p.picture.reset();
    p.hasColor = true;
    p.rgba = rgba;
}

bool CKDibPartitionDraw::SetPartAlignDib(EPART part, const CString& path, const CSize& alignBlank, const CString& name,
                                         CKDibMapData* store)
{
    if (!IsPart(part))
        return false;
    Part& p = m_parts[static_cast<std::size_t>(part)];
    // The former aligned picture is lost even when the new one cannot be read.
    p.align = std::make_unique<CKDibCharaApi>();
    if (!p.align->Create(path, name, store)) {
        p.align.reset();
        return false;
    }
    p.alignBlank = alignBlank;
    return true;
}

CRect CKDibPartitionDraw::GetPartRect(EPART part) const
{
    if (!IsPart(part))
        return CRect();
    const CRect division = GetDivisionPoint();
    int x1, x2, y1, y2;
    Split(m_size.cx, division.left, division.right, x1, x2);
    Split(m_size.cy, division.top, division.bottom, y1, y2);
    const int xs[] = {0, x1, x2, std::max(m_size.cx, 0)};
    const int ys[] = {0, y1, y2, std::max(m_size.cy, 0)};
    // The enum runs row by row, so RightSide (5) is column 2, row 1 and spans xs[2]..xs[3] by
    // ys[1]..ys[2].
    const int column = part % 3, row = part / 3;
    return CRect(xs[column], ys[row], xs[column + 1], ys[row + 1]);
}

bool CKDibPartitionDraw::DrawToDib(CKDib* dib, const CPoint& pos, const CRect& clip)
{
    CRect area;
    if (!m_created || !DrawArea(dib, pos, clip, area))
        return false;
    bool drawn = false;
    for (int i = 0; i < PART_COUNT; ++i) {
        Part& p = m_parts[static_cast<std::size_t>(i)];
        const CRect region = pictra::OffsetClamped(GetPartRect(static_cast<EPART>(i)), pos);
        // An empty cell, such as the middle when the borders use up the size, skips its aligned
        // picture too.
        if (region.IsRectEmpty())
            continue;
        if (p.picture) {
            p.picture->SetColorDepth(m_depth);
            drawn |= p.picture->DrawToDib_SideBySize(dib, region, area, p.blank, p.basePoint);
        } else if (p.hasColor) {
            CRect fill;
            // The colour's own opacity is combined with the painter's depth; a weight of 0 paints
            // nothing and does not count as drawn.
            const unsigned w = pictra::Weight(p.rgba >> 24, static_cast<unsigned>(m_depth));
            if (w && fill.IntersectRect(region, area)) {
                pictra::FillArea(*dib, fill, pictra::OpaqueBgra(p.rgba), w);
                drawn = true;
            }
        }
        if (p.align) {
            const CSize size = p.align->GetImageSize();
            const CRect shown = pictra::ClampedRect(static_cast<long long>(region.left) + p.alignBlank.cx,
                                                    static_cast<long long>(region.top) + p.alignBlank.cy,
                                                    static_cast<long long>(region.right) - p.alignBlank.cx,
                                                    static_cast<long long>(region.bottom) - p.alignBlank.cy);
            p.align->SetSize(size);
            p.align->SetColorDepth(m_depth);
            // The spare room is halved: a picture 30 wide in a cell 100 wide starts 35 from its
            // left. A picture larger than the cell starts before it, and the clip passed below
            // cuts off what sticks out.
            const CPoint at(static_cast<int>(region.left + (static_cast<long long>(region.Width()) - size.cx) / 2),
                            static_cast<int>(region.top + (static_cast<long long>(region.Height()) - size.cy) / 2));
            drawn |= p.align->DrawToDib(dib, at, shown & area);
        }
    }
    return drawn;
}
