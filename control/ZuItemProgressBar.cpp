/*
 * Draws the bars of a range in two ways: as child items stacked by length, or as sectors of a
 * ring. The XML handlers set the range, bars, colours and pictures. CZuItemProgressBar::OnDraw
 * then creates missing children and places them, and each child's CIIBar module asks its owner how
 * to paint that bar. A module's place in m_bars is its bar number, so the list must keep its
 * order. CZuItemProgressCircle shares the bar data but works out the ring pixel by pixel in its
 * own OnDraw.
 */
#include "control/ZuItemProgressBar.h"

#include <algorithm>
#include <cmath>

#include "hook/ZuHookChangerDrawDIB.h"
#include "item/ZuItemPlain.h"
#include "platform/afx/TypeName.h"
#include "platform/pictra/KDibMonoAPI.h"
#include "platform/pictra/KDibTools.h"
#include "xml/DomIO.h"
#include "stage/ZuStage.h"

// AddFormat gets this table without a length, so the empty entry has to stay last. A new
// "BarSetting" attribute belongs both in the list here and in the handler.
const CXMLLoad::NODEFORMAT CZuItemProgressBar::s_XMLNodeFormatTable[] = {
    {u"Range", Handler<&CZuItemProgressBar::OnXMLLoad_Range>, kindValue, {}},
    {u"BarCount", Handler<&CZuItemProgressBar::OnXMLLoad_BarCount>, kindValue, {}},
    {u"FrameSize", Handler<&CZuItemProgressBar::OnXMLLoad_FrameSize>, kindValue, {}},
    {u"BarSetting",
     Handler<&CZuItemProgressBar::OnXMLLoad_BarSetting>,
     kindAttributes,
     {u"no", u"dib", u"animedib", u"color", u"colordepth", u"refreshinterval"}},
    {u"BarBackColor", Handler<&CZuItemProgressBar::OnXMLLoad_BarBackColor>, kindValue, {}},
    {u"BarBackColorVisible", Handler<&CZuItemProgressBar::OnXMLLoad_BarBackColorVisible>, kindValue, {}},
    {},
};

// ---- The bar module ----

CZuItemProgressBar::CIIBar* CZuItemProgressBar::CIIBar::CreateModule(CItem* barItem, CZuItemProgressBar* owner)
{
    if (!barItem)
        return nullptr;
    if (CIIBar* existing = GetModule(barItem))
        return existing;
    CIIBar* module = new CIIBar(barItem);
    module->m_owner = owner;
    return module;
}

void CZuItemProgressBar::CIIBar::OnDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    if (!m_owner)
        return;
    const int no = m_owner->GetBarNoOf(this);
    const CString anime = m_owner->GetBarAnimeDIB(no);
    if (!anime.IsEmpty()) {
        // The changer draws it; a new name asks for the redraw that shows it.
        if (CZuHookChangerDrawDIB* changer = CZuHookChangerDrawDIB::CreateModule(GetItem()))
            changer->SetAnimeDIB(anime);
        return;
    }
    if (CKDibCharaApi* picture = m_owner->GetBarDib(no)) {
        picture->DrawToDib_SideBySize(dib, rect, clip, CSize(0, 0), 0);
        return;
    }
    // Both depths run to 128, so their product is divided by 128: an item at 64 and a bar at 96
    // give 64 * 96 / 128 = 48, and the fill gets 48 / 128.0 = 0.375. The .0 keeps that last
    // division from truncating to 0.
    const int depth = GetItem()->GetColorDepth() * m_owner->GetBarColorDepth(no) / 128;
    CKDibTools::DrawBoxFill(dib, rect, m_owner->GetBarColor(no), depth / 128.0, clip);
}

// ---- The progress bar ----

CZuItemProgressBar::CZuItemProgressBar()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemProgressBar));
}

CZuItemProgressBar::~CZuItemProgressBar()
{
    // Called here and not left to a base destructor, where virtual calls no longer reach this
    // class's OnDestroy. DeleteBarItems then finds work only if the list has not been emptied
    // already.
    Destroy();
    DeleteBarItems();
    m_dibs.clear();
    m_animeDIBs.clear();
}

const CString& CZuItemProgressBar::GetClassNameW()
{
    return ClassNameOf<CZuItemProgressBar>();
}

void CZuItemProgressBar::GetClassNames(CStringArray* names) const
{
    CItemProgressBar::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemProgressBar::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItemProgressBar::ExistClassName(name);
}

void CZuItemProgressBar::SetFrameSize(const CSize& size)
{
    if (size == m_frameSize)
        return;
    m_frameSize = size;
    if (IsCreated())
        UpdateItem(false);
}

int CZuItemProgressBar::GetBarNoOf(const CIIBar* module) const
{
    const auto at = std::find(m_bars.begin(), m_bars.end(), module);
    return at == m_bars.end() ? 0 : static_cast<int>(at - m_bars.begin());
}

CItem* CZuItemProgressBar::GetBarItem(int no) const
{
    return no >= 0 && no < static_cast<int>(m_bars.size()) ? m_bars[static_cast<std::size_t>(no)]->GetItem() : nullptr;
}

CString CZuItemProgressBar::GetBarAnimeDIB(int no) const
{
    const auto at = m_animeDIBs.find(no);
    return at == m_animeDIBs.end() ? CString() : at->second;
}

CKDibCharaApi* CZuItemProgressBar::GetBarDib(int no) const
{
    const auto at = m_dibs.find(no);
    return at == m_dibs.end() ? nullptr : at->second.get();
}

CItem* CZuItemProgressBar::NewBarItem()
{
    return new CZuItemPlain;
}

void CZuItemProgressBar::OnDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    CItemProgressBar::OnDraw(dib, rect, clip);
    if (IsBackVisible())
        CKDibTools::DrawBoxFill(dib, rect, GetBarBackColor(), GetColorDepth_f(), clip);
    // Stored first and tested second: with made on the left, || would skip PlaceBarItems whenever
    // a child had just been made. Once no child is made or moved, no update is requested, which
    // ends the chain of redraws.
    const bool made = MakeBarItems();
    // The draw pass walks a copy of the children: what changed here shows
    // from the next pass.
    if (PlaceBarItems() || made)
        UpdateItem(false);
}

bool CZuItemProgressBar::MakeBarItems()
{
    bool made = false;
    // Appending one child per turn keeps index and bar number equal. If an item cannot be created
    // the loop stops, still reporting those already made, and the next draw tries again from the
    // same number.
    while (static_cast<int>(m_bars.size()) < GetBarNum()) {
        CItem* item = NewBarItem();
        if (!item || !item->Create(this)) {
            delete item;
            return made;
        }
        m_bars.push_back(CIIBar::CreateModule(item, this));
        made = true;
    }
    return made;
}

bool CZuItemProgressBar::PlaceBarItems()
{
    CRect frame = GetRectMyScale();
    frame.InflateRect(-m_frameSize.cx, -m_frameSize.cy);
    bool moved = false;
    const std::vector<int> ascending = GetAscendBarNo();
    // Rank counts from the shortest bar: with three bars, ranks 0, 1 and 2 get the orders -32766,
    // -32767 and -32768.
    for (std::size_t rank = 0; rank < ascending.size(); ++rank) {
        const int no = ascending[rank];
        CItem* item = GetBarItem(no);
        if (!item)
            continue;
        // From -32768 upwards, the longest bar lowest, so that shorter bars
        // lie over longer ones. Distinct values: a tie would be broken
        // anew by every set, and each reorder would ask for another pass.
        const int order = kBottomZOrder + static_cast<int>(ascending.size() - 1 - rank);
        if (item->GetZOrder() != order) {
            item->SetZOrder(order);
            moved = true;
        }
        CRect place;
        place.IntersectRect(GetBarRect(no), frame);
        if (place != item->GetRect()) {
            // Compared after the set, since an item may hold an empty
            // rectangle in a form of its own.
            const CRect before = item->GetRect();
            item->SetRect(place);
            moved = moved || item->GetRect() != before;
        }
    }
    return moved;
}

void CZuItemProgressBar::DeleteBarItems()
{
    while (!m_bars.empty()) {
        // The module leaves the list before its item is deleted, so code run by the deletion
        // cannot find that bar through m_bars. Working from the back leaves the numbers of the
        // remaining bars unchanged.
        CItem* item = m_bars.back()->GetItem();
        m_bars.pop_back();
        delete item;
    }
}

void CZuItemProgressBar::OnDestroy()
{
    // The children go while this object still has its bar data, since each module keeps a plain
    // pointer back to it.
    DeleteBarItems();
    CItemProgressBar::OnDestroy();
}

// ---- Elements ----

namespace {

// "%d,%d,%d" as a colour; false (the colour unchanged) without three.
bool ReadColor(const CNodeData& node, COLORREF& color)
{
    int r = 0;
    int g = 0;
    int b = 0;
    if (!node.GetNumber(r, g, b))
        return false;
    color = RGB(r, g, b);
    return true;
}

}  // namespace

bool CZuItemProgressBar::OnXMLLoad_Range(CNodeData& node)
{
    int min = 0;
    int max = 0;
    if (node.GetNumber(min, max))
        SetRange(min, max);
    return true;
}

bool CZuItemProgressBar::OnXMLLoad_BarCount(CNodeData& node)
{
    int count = 0;
    if (!node.GetNumber(count))
        return true;
    count = std::min(count, kMaxBars);
    while (GetBarNum() < count)
        AddBar();
    return true;
}

bool CZuItemProgressBar::OnXMLLoad_FrameSize(CNodeData& node)
{
    int cx = 0;
    int cy = 0;
    node.GetNumber(cx, cy);
    SetFrameSize(CSize(cx, cy));
    return true;
}

bool CZuItemProgressBar::OnXMLLoad_BarSetting(CNodeData& node)
{
    int no = 0;
    if (!node.GetAttributeNumber(u"no", no))
        no = 0;
    if (no < 0 || no >= kMaxBars)
        return true;
    CString text;
    if (node.GetAttributeString(u"dib", text)) {
        std::unique_ptr<CKDibCharaApi>& picture = m_dibs[no];
        if (!picture)
            picture = std::make_unique<CKDibCharaApi>();
        const CZuStage* stage = GetZuStage();
        picture->Create(stage ? stage->GetDataFullPath(text) : text, CSize(0, 0));
    }
    if (node.GetAttributeString(u"animedib", text))
        m_animeDIBs[no] = text;
    int r = 0;
    int g = 0;
    int b = 0;
    // Colour, depth and interval fall back to white, 128 and 1000 on each "BarSetting", so a
    // second element for the same bar has to repeat them. A picture or AnimeDIB name set earlier
    // stays when its attribute is absent.
    const COLORREF color = node.GetAttributeNumber(u"color", r, g, b) ? RGB(r, g, b) : 0x00FFFFFFu;
    double fraction = 0;
    // The fraction is held to 0..1 and cut down to a whole step: 0.3 gives 38.4, stored as 38, and
    // 1.5 counts as 1.0, giving 128.
    const int depth =
        node.GetAttributeDouble(u"colordepth", fraction) ? static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 128) : 128;
    int interval = 1000;
    if (!node.GetAttributeNumber(u"refreshinterval", interval))
        interval = 1000;
    while (GetBarNum() <= no)
        AddBar();
    SetBarColor(color, false, no);
    SetBarColorDepth(depth, false, no);
    SetRefreshInterval(std::max(interval, 0), no);
    return true;
}

bool CZuItemProgressBar::OnXMLLoad_BarBackColor(CNodeData& node)
{
    COLORREF color = GetBarBackColor();
    if (ReadColor(node, color))
        SetBarBackColor(color, true);
    return true;
}

bool CZuItemProgressBar::OnXMLLoad_BarBackColorVisible(CNodeData& node)
{
    int visible = 1;
    if (!node.GetNumber(visible))
        visible = 1;
    SetBackVisible(visible != 0);
    return true;
}

// ---- The ring ----

namespace {

// Angles are in radians and fall as the ring runs clockwise from pi/2. One full turn later the
// angle is 1.57079632675 - 6.283185307 = -4.71238898025, the second constant, which is twelve
// o'clock again.
constexpr double kTwelveOClock = 1.57079632675;
constexpr double kSixOClockBack = -4.71238898025;
constexpr double kFullTurn = 6.283185307;
constexpr double kVertical = 0.0001;

// A line through the centre at angle a, prepared once a draw: whether a
// point lies on its clockwise side or on it.
struct SLine {
    // A cosine near 0 means a vertical line, whose tangent would be huge, so Right then compares x
    // alone. Twelve and six o'clock share that cosine; upward tells them apart.
    explicit SLine(double a)
    {
        cosine = std::cos(a);
        vertical = std::fabs(cosine) <= kVertical;
        upward = std::fabs(a - kTwelveOClock) <= kVertical || std::fabs(a - kSixOClockBack) <= kVertical;
        tangent = vertical ? 0 : std::tan(a);
    }
    bool Right(double x, double y, double cx, double cy) const
    {
        if (vertical)
            return upward ? x >= cx : x <= cx;
        // y grows downwards, so the line's height at x is cy - tan(a) * (x - cx). At angle 0 the
        // cosine is 1 and the clockwise side is on or below the line; for a line pointing left
        // (cosine below 0) it is above.
        const bool below = cy + tangent * (cx - x) <= y;
        return cosine < 0 ? !below : below;
    }
    double cosine = 0;
    double tangent = 0;
    bool vertical = false;
    bool upward = false;
};

// One bar's sector, clockwise from a1 to a2.
struct SSector {
    int no = 0;
    SLine from;
    SLine to;
    bool wide = false;  // sin(a1 - a2) < 0: more than half a turn
    bool Holds(double x, double y, double cx, double cy) const
    {
        // Up to half a turn, a point must be past the start and not past the end; beyond that,
        // either is enough. A sector whose start equals its end holds nothing, because r1 and r2
        // agree.
        const bool r1 = from.Right(x, y, cx, cy);
        const bool r2 = to.Right(x, y, cx, cy);
        return wide ? (r1 || !r2) : (r1 && !r2);
    }
};

struct SRingGeometry {
    double cx = 0;
    double cy = 0;
    double inner2 = 0;  // r_in squared
    double outer2 = 0;  // r_out squared
    double edge2 = 0;   // R squared: the outline's test
    bool In(int x, int y, double limit2) const
    {
        const double dx = x + 0.5 - cx;
        const double dy = y + 0.5 - cy;
        const double d2 = dx * dx + dy * dy;
        return inner2 < d2 && d2 < limit2;
    }
};

// Adds pixel x of a row to the run that `owner` has open, opening one.
struct SRunRow {
    int owner = -1;
    int first = 0;
    int length = 0;
};

}  // namespace

CZuItemProgressCircle::~CZuItemProgressCircle()
{
    Destroy();
}

const CString& CZuItemProgressCircle::GetClassNameW()
{
    return ClassNameOf<CZuItemProgressCircle>();
}

void CZuItemProgressCircle::GetClassNames(CStringArray* names) const
{
    CZuItemProgressBar::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemProgressCircle::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemProgressBar::ExistClassName(name);
}

bool CZuItemProgressCircle::OnXMLLoad_Node(IXMLDOMNode* node, bool* handled)
{
    if (!CDomIO::IsNodeNameOf(node, u"Picture")) {
        if (handled)
            *handled = false;
        return true;
    }
    m_pic = std::make_unique<CKDibCharaApi>();
    const CString text = CDomIO::GetText(node);
    if (!text.IsEmpty()) {
        const CZuStage* stage = GetZuStage();
        if (!m_pic->Create(stage ? stage->GetDataFullPath(text) : text, CSize(0, 0)))
            m_pic.reset();
    }
    if (handled)
        *handled = true;
    return true;
}

void CZuItemProgressCircle::OnDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    // Goes past CZuItemProgressBar::OnDraw to the library's own: the direct parent would fill the
    // whole rectangle with the back colour and make bar children.
    CItemProgressBar::OnDraw(dib, rect, clip);
    const int w = rect.Width();
    const int h = rect.Height();
    if (m_pic) {
        m_pic->SetColorDepth(GetColorDepth());
        m_pic->SetSize(CSize(w, h));
        m_pic->DrawToDib(dib, rect.TopLeft(), clip);
    }
    // The area is in bitmap coordinates, cut to the item, the bitmap and the clip. The loops
    // subtract the corner of rect, so runs are stored relative to the item, and rect.TopLeft()
    // shifts them back when they are drawn.
    CRect area;
    if (!dib || !area.IntersectRect(rect, CRect(0, 0, dib->GetWidth(), dib->GetHeight())) ||
        !area.IntersectRect(area, clip))
        return;

    // An item of 30 by 40 gives radius 15: the ring covers distances above 5 and below 14.5,
    // squared as 25 and 210.25, while edge2 is 225.
    const double radius = std::min(w, h) * 0.5;
    SRingGeometry ring;
    ring.cx = w * 0.5;
    ring.cy = h * 0.5;
    ring.inner2 = (radius / 3) * (radius / 3);
    ring.outer2 = (radius - 0.5) * (radius - 0.5);
    ring.edge2 = radius * radius;

    int min = 0;
    int max = 0;
    GetRange(min, max);
    std::vector<SSector> sectors;
    // An empty range would make angle divide by zero, so it yields no sectors. For 0 to 100, the
    // value 25 lies at 1.5708 - 6.2832 * 0.25 = 0, three o'clock.
    if (max != min) {
        const auto angle = [&](int v) { return kTwelveOClock - kFullTurn * (double(v) - min) / (double(max) - min); };
        double start = angle(min);
        for (const int no : GetAscendBarNo()) {
            const double end = angle(GetBarPosition(no));
            // A full turn is 6.283185307, slightly less than two pi, so its sine is just below 0.
            // A single full bar therefore counts as wide and fills the ring.
            sectors.push_back(SSector{no, SLine(start), SLine(end), std::sin(start - end) < 0});
            start = end;
        }
    }

    const bool outline = IsBackVisible();
    std::vector<CKDibMonoAPI::CAryPnD> runs(kMaxBars);
    CKDibMonoAPI::CAryPnD outlineRuns;
    const auto close = [](SRunRow& row, int y, CKDibMonoAPI::CAryPnD* list) {
        if (row.owner >= 0 && row.length > 0 && list)
            list->Add(CKDibMonoAPI::CPnD(row.first, y, 128, row.length));
        row = SRunRow();
    };
    const auto extend = [&](SRunRow& row, int owner, int x, int y, auto listOf) {
        // A pixel that follows the open run and has the same owner lengthens it; otherwise the run
        // is filed and a new one may begin. Pixels 3, 4 and 5 of bar 2 become one run with first 3
        // and length 3.
        if (row.owner == owner && row.first + row.length == x) {
            ++row.length;
            return;
        }
        close(row, y, listOf(row.owner));
        if (owner >= 0)
            row = SRunRow{owner, x, 1};
    };
    const auto barList = [&](int no) -> CKDibMonoAPI::CAryPnD* {
        return no >= 0 && no < kMaxBars ? &runs[static_cast<std::size_t>(no)] : nullptr;
    };
    const auto outlineList = [&](int owner) -> CKDibMonoAPI::CAryPnD* { return owner >= 0 ? &outlineRuns : nullptr; };

    for (int y = area.top - rect.top; y < area.bottom - rect.top; ++y) {
        SRunRow barRow;
        SRunRow edgeRow;
        for (int x = area.left - rect.left; x < area.right - rect.left; ++x) {
            int owner = -1;
            bool edge = false;
            if (ring.In(x, y, ring.outer2)) {
                for (const SSector& sector : sectors) {
                    if (sector.Holds(x, y, ring.cx, ring.cy)) {
                        owner = sector.no;
                        break;
                    }
                }
                // Neighbours are tested against edge2, half a pixel wider than the limit for the
                // ring itself. The inner limit is the same in both tests, so the rim of the hole
                // is outlined as well.
                edge = outline && (x == 0 || y == 0 || x == w - 1 || y == h - 1 || !ring.In(x - 1, y, ring.edge2) ||
                                   !ring.In(x + 1, y, ring.edge2) || !ring.In(x, y - 1, ring.edge2) ||
                                   !ring.In(x, y + 1, ring.edge2));
            }
            extend(barRow, owner, x, y, barList);
            extend(edgeRow, edge ? 0 : -1, x, y, outlineList);
        }
        // Runs do not cross rows, so one still open at the end of a row has to be filed here or it
        // would be lost.
        close(barRow, y, barList(barRow.owner));
        close(edgeRow, y, outlineList(edgeRow.owner));
    }

    // The runs were gathered inside area only, so drawing them needs no further clip.
    const CRect none(0, 0, 32767, 32767);
    const int depth = GetColorDepth();
    for (const int no : GetAscendBarNo())
        if (no < kMaxBars && runs[static_cast<std::size_t>(no)].GetSize() > 0)
            CKDibMonoAPI::Draw(dib, rect.TopLeft(), GetBarColor(no), runs[static_cast<std::size_t>(no)],
                               GetBarColorDepth(no) * depth / 128, none);
    // Drawn last so that the outline lies over the bars, whose runs can include the same pixels.
    if (outline && outlineRuns.GetSize() > 0)
        CKDibMonoAPI::Draw(dib, rect.TopLeft(), GetBarBackColor(), outlineRuns, depth, none);
}
