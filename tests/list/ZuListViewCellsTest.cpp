// List cells: where pictures and texts are drawn, the effective font
// record, the setters' rules, the just size and the context menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command/ZuHookCommandSender.h"
#include "list/ZuItemListView.h"
#include "list/ZuItemListViewElement.h"
#include "platform/display/Headless.h"
#include "platform/pictra/PictraTools.h"
#include "platform/winapi/Menu.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/support/StageScene.h"

namespace {

// Red with a full top byte, as the scene reports a drawn pixel. The source pixels below have a top
// byte of 0, so the two values differ on purpose.
constexpr std::uint32_t kRed = 0xFFFF0000u;

// A 16 x 16 red picture as a 32-bit top-down bitmap.
struct RedBitmap {
    RedBitmap()
    {
        header.biWidth = 16;
        // A negative height marks the rows as running from top to bottom. At 32 bits a pixel the
        // rows need no padding, so 16 x 16 = 256 values fill the picture exactly.
        header.biHeight = -16;
        header.biBitCount = 32;
    }
    BITMAPINFOHEADER header;
    std::vector<std::uint32_t> bits = std::vector<std::uint32_t>(256, 0x00FF0000u);
};

// Counts the cell draws of an element.
class CDrawCount : public CModuleStatics<CDrawCount, CItemHookModule> {
public:
    // Attaches itself to the item given here; the test that makes one with new does not delete it.
    explicit CDrawCount(CItem* item) : CModuleStatics(item) {}
    void OnListViewElementDraw(CKDib*, const CRect&, const CRect&, const CItemListViewColumnInfo&) override { ++n; }
    int n = 0;
};

// A list "list" at (0, 0) of column A, 100 wide, rows 20 high.
struct Cells : zutest::StageTest {
    // The header has height 0 and rows are 20 high, so row i covers y from 20 * i to 20 * i + 19
    // in the list's coordinates, which the pixel checks rely on. Returns null when the skin fails
    // to load, so callers must check. The message loop runs until idle so that posted work is done
    // before the list is used.
    CZuItemListView* Load(int rows)
    {
        if (!scene.Load(R"(<BaseItem name="Main"><Rect>0,0,320,240</Rect>
              <Item name="list" classname="CZuItemListView"><Rect>0,0,200,200</Rect>
                <ColumnData name="A" width="100"/><ListElementSize>0,20</ListElementSize><ColumnHeight>0</ColumnHeight>
              </Item></BaseItem>)"))
            return nullptr;
        auto* list = scene.Find<CZuItemListView>("list");
        list->CreateElements(rows, nullptr);
        CThreadLoop::RunUntilIdle();
        return list;
    }
    CZuItemListViewElement* Element(CZuItemListView* list, int row)
    {
        return dynamic_cast<CZuItemListViewElement*>(list->GetElement(row));
    }
    // Compares all 32 bits, so a blended or partly transparent red does not count.
    bool IsRed(int x, int y) { return scene.Pixel("list", CPoint(x, y)) == kRed; }
};

TEST_F(Cells, PicturesLieWhereTheirPositionSays)
{
    struct Case {
        const char* name;
        int position;
        CPoint corner;  // the picture's top-left corner in a 100 x 20 cell
    };
    // The free room is 100 - 16 = 84 across and 20 - 16 = 4 down. Centring takes half of it, 42
    // and 2; the right edge takes all 84 and the bottom all 4. Position 7 has no enumerator and is
    // cast on purpose, to show that it falls back to the left.
    const Case cases[] = {
        {"left", 0, CPoint(0, 2)},    {"top", 1, CPoint(42, 0)},    {"right", 2, CPoint(84, 2)},
        {"bottom", 3, CPoint(42, 4)}, {"centre", 4, CPoint(42, 2)}, {"out of range: left", 7, CPoint(0, 2)},
    };
    CZuItemListView* list = Load(6);
    ASSERT_NE(list, nullptr);
    RedBitmap red;
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(
            Element(list, i)->SetDIB(u"A", &red.header, red.bits.data(), CSize(16, 16),
                                     static_cast<CZuHookListViewElementDraw::enumDIBPOSITION>(cases[i].position)));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(cases[i].name);
        // The first and last pixel of the picture must be red and the columns just outside it must
        // not, which fixes both place and size. A picture at x = 0 has no column to its left to
        // check.
        const int x = cases[i].corner.x, y = 20 * i + cases[i].corner.y;
        EXPECT_TRUE(IsRed(x, y));
        EXPECT_TRUE(IsRed(x + 15, y + 15));
        EXPECT_FALSE(IsRed(x + 16, y + 8));
        if (x > 0) {
            EXPECT_FALSE(IsRed(x - 1, y + 8));
        }
    }
}

TEST_F(Cells, ALeftPictureMovesTheTextSixteenPixelsIn)
{
    CZuItemListView* list = Load(2);
    ASSERT_NE(list, nullptr);
    CZuHookListViewElementDraw::CTextSetting setting;
    setting.SetColor(RGB(0, 0, 255));
    setting.SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    list->SetElementTextSetting(0, u"A", setting);
    list->SetElementText(0, u"A", u"WWWW");
    // Row 0 names a file that does not exist and row 1 gets a real bitmap. Text and setting are
    // the same in both, so a difference in where the text starts can come only from the picture.
    list->SetElementDIB(0, u"A", u"missing.png", CSize(16, 16), CZuHookListViewElementDraw::DIBPOSITION_LEFT);
    list->SetElementTextSetting(1, u"A", setting);
    list->SetElementText(1, u"A", u"WWWW");
    RedBitmap red;
    ASSERT_TRUE(Element(list, 1)->SetDIB(u"A", &red.header, red.bits.data(), CSize(16, 16),
                                         CZuHookListViewElementDraw::DIBPOSITION_LEFT));
    // The blue text's leftmost column in each row.
    auto firstBlue = [&](int top) {
        for (int x = 0; x < 100; ++x)
            for (int y = top; y < top + 20; ++y)
                if ((scene.Pixel("list", CPoint(x, y)) & 0xFFFFFFu) == 0x0000FFu ||
                    ((scene.Pixel("list", CPoint(x, y)) & 0xFF) > 0x80 &&
                     (scene.Pixel("list", CPoint(x, y)) & 0xFF0000) < 0x400000))
                    return x;
        return -1;
    };
    const int plain = firstBlue(0);  // a picture that cannot be read takes no room
    const int shifted = firstBlue(20);
    // Rules out the -1 of a row without text, which would make the difference below meaningless.
    ASSERT_GE(plain, 0);
    EXPECT_EQ(shifted - plain, 16);
}

TEST_F(Cells, TheEffectiveFontRecordTakesTheCellsOwnSettingOrElseTheColumnDefault)
{
    CItemsFontInfo base;
    base.SetTextColor(RGB(1, 1, 1));
    base.SetTextDrawBlank(CRect(9, 9, 9, 9));
    CZuHookListViewElementDraw::CTextSetting own, column;
    // The cell's setting has only a selected colour and the column's only a plain colour and a
    // blank, so each expected value shows which of the three sources it came from.
    own.SetSelectedColor(RGB(2, 2, 2));
    column.SetColor(RGB(3, 3, 3));
    column.SetBlank(CRect(4, 4, 4, 4));
    CZuItemPlain holder;
    auto* defaults = CZuHookListViewElementDraw::CZuAttachListViewElementDrawDefault::CreateModule(&holder);
    defaults->SetTextSetting(u"A", column);
    struct Case {
        const char* name;
        const CZuHookListViewElementDraw::CTextSetting* own;
        bool selected;
        COLORREF color;
        CRect blank;
    };
    // The cell's own setting replaces the column default as a whole and is not merged with it: in
    // the second case the missing colour comes from the base, 1,1,1, and not from the column's
    // 3,3,3. In the last case the column has no selected colour, and its plain one is not used in
    // its place, so the base colour shows again.
    const Case cases[] = {
        {"own, selected: its selected colour", &own, true, RGB(2, 2, 2), CRect(9, 9, 9, 9)},
        {"own, not selected: the element's colour, no default blank", &own, false, RGB(1, 1, 1), CRect(9, 9, 9, 9)},
        {"default, not selected", nullptr, false, RGB(3, 3, 3), CRect(4, 4, 4, 4)},
        {"default without a selected colour, selected", nullptr, true, RGB(1, 1, 1), CRect(4, 4, 4, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CItemsFontInfo info = CZuHookListViewElementDraw::EffectiveFont(base, c.own, defaults, u"A", c.selected);
        EXPECT_EQ(info.GetTextColor(), c.color);
        EXPECT_EQ(info.GetTextDrawBlank1(), c.blank);
    }
    EXPECT_EQ(own, own);
    // The copy gets a colour written straight into the field, past the setter that would raise its
    // flag. It still compares equal, and only the format set through its setter makes it differ.
    CZuHookListViewElementDraw::CTextSetting other = own;
    other.m_color = RGB(7, 7, 7);  // a field whose flag is clear does not count
    EXPECT_EQ(other, own);
    other.SetFormat(DT_CENTER);
    EXPECT_NE(other, own);
}

TEST_F(Cells, SettersJustSizesAndWhatRedrawsWhat)
{
    CZuItemListView* list = Load(3);
    ASSERT_NE(list, nullptr);
    CZuItemListViewElement* element = Element(list, 0);
    CDrawCount* count = new CDrawCount(element);
    element->SetText(u"A", u"hello");
    CThreadLoop::RunUntilIdle();
    // Reading a pixel gets the list drawn, so the count taken next covers the draws caused by the
    // first text. The same read after the repeated text must add none.
    scene.Pixel("list", CPoint(0, 0));
    const int drawn = count->n;
    EXPECT_GT(drawn, 0);
    element->SetText(u"A", u"hello");
    scene.Pixel("list", CPoint(0, 0));
    EXPECT_EQ(count->n, drawn) << "an equal text redraws nothing";

    CZuHookListViewElementDraw* draw = CZuHookListViewElementDraw::GetModule(element);
    ASSERT_NE(draw, nullptr);
    // The expected size is the measured text plus the blank on each side, with the element's own
    // font and blank used for both.
    const CSize extent = CPictraTools::GetOutputTextExtent(u"hello", element->GetLogfont());
    const CRect blank = element->GetTextDrawBlank();
    EXPECT_EQ(draw->GetJustSize(u"A"),
              CSize(extent.cx + blank.left + blank.right, extent.cy + blank.top + blank.bottom));
    // The list has no column "B", yet the cell is kept under that name. It exists without a text,
    // so GetText succeeds with an empty string, while for "C", which was never set, it fails.
    element->SetDIB(u"B", u"pic.png", CSize(16, 16), CZuHookListViewElementDraw::DIBPOSITION_LEFT);
    EXPECT_EQ(draw->GetJustSize(u"B"), CSize(0, 0)) << "a picture alone needs nothing";
    CString text;
    EXPECT_TRUE(element->GetText(u"B", text));
    EXPECT_EQ(text, u"");
    EXPECT_FALSE(element->GetText(u"C", text));

    CZuItemListViewElement offStage;
    RedBitmap red;
    EXPECT_FALSE(offStage.SetDIB(u"A", &red.header, red.bits.data(), CSize(16, 16),
                                 CZuHookListViewElementDraw::DIBPOSITION_LEFT))
        << "a bitmap needs a stage";
}

TEST_F(Cells, TheTooltipIsTheTextOfTheCellUnderThePoint)
{
    CZuItemListView* list = Load(2);
    ASSERT_NE(list, nullptr);
    list->AddColumn(u"B", 50);
    list->SetElementText(0, u"A", u"hello");
    list->SetElementText(0, u"B", u"");
    CItem* element = list->GetElement(0);
    CItemInterface::CToolTipInfo info;
    // The point is relative to the row. Column A covers x from 0 to 100 and B the next 50, so x =
    // 10 falls in A and x = 120 in B.
    element->OnToolTipProc(CPoint(10, 5), info);
    EXPECT_EQ(info.m_sText, u"hello");
    EXPECT_EQ(info.m_rcArea, CRect(0, 0, 100, 20)) << "the column's rectangle";
    EXPECT_TRUE(info.m_bShow);
    CItemInterface::CToolTipInfo empty;
    element->OnToolTipProc(CPoint(120, 5), empty);
    EXPECT_FALSE(empty.m_bShow) << "an empty text fills nothing";

    // The items window asks the row under the resting mouse, also a row
    // filled without an item of its own; the area is the cell's.
    list->SetElementText(1, u"A", u"second");
    CThreadLoop::RunUntilIdle();
    // In list coordinates y = 25 lies in row 1, 5 below its top. The tip appears only after the
    // mouse has rested for the delay, so the clock is moved on by just that much.
    scene.Move("list", CPoint(10, 25));
    scene.Advance(CItemsWnd::kToolTipDelayMs);
    const auto tip = scene.MainWnd()->GetShownToolTip();
    ASSERT_TRUE(tip.has_value());
    EXPECT_EQ(tip->m_sText, u"second");
    EXPECT_EQ(tip->m_pItem, list->GetElementIfExists(1));
    EXPECT_EQ(tip->m_rcArea.Size(), CSize(100, 20));
}

TEST_F(Cells, AShadowOnlyWithANonZeroTopByte)
{
    CZuItemListView* list = Load(2);
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < 2; ++row) {
        CItemsFontInfo font = list->GetFontInfo();
        font.SetTextColor(RGB(255, 255, 255));
        // A colour value keeps red in its lowest byte, so 0xFF is red here, while a pixel read
        // from the scene has red in bits 16 to 23 and is compared with 0xFF0000 below. The two
        // rows differ in the top byte alone.
        font.SetTextShadowColor(row == 0 ? 0x000000FFu : 0x010000FFu);  // red, top byte 0 or 1
        font.SetTextDrawFormat(DT_LEFT | DT_TOP | DT_SINGLELINE);
        CItem* element = list->GetElement(row);
        element->SetFontInfo(font);
        list->SetElementText(row, u"A", u"IIII");
    }
    // The text is white, so a pure red pixel can only come from the shadow.
    auto redSomewhere = [&](int top) {
        for (int x = 0; x < 60; ++x)
            for (int y = top; y < top + 20; ++y)
                if ((scene.Pixel("list", CPoint(x, y)) & 0xFFFFFFu) == 0xFF0000u)
                    return true;
        return false;
    };
    EXPECT_FALSE(redSomewhere(0));
    EXPECT_TRUE(redSomewhere(20));
}

TEST_F(Cells, TheContextMenuShowsAtTheOffsetOrItsDefault)
{
    CZuItemListView* list = Load(2);
    ASSERT_NE(list, nullptr);
    CItem* element = list->GetElement(1);
    const HMENU bar = CreateMenu(), popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 1, u"Rename");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"Row");
    RegisterMenuResource(4711, bar);
    std::vector<CPoint> points;
    // Stands in for the user: it notes where each menu would open and returns 0, which means that
    // nothing was chosen.
    CHeadlessDisplay::Get()->SetMenuChooser([&](const CTrackMenuRequest& request) -> std::optional<UINT_PTR> {
        points.emplace_back(request.point.x, request.point.y);
        return UINT_PTR{0};
    });
    const CString pointer = CZuHookCommandSender::Ptr2String(element);
    CZuItemListViewElement::ShowContextMenu(4711, pointer, u"5,6");
    CZuItemListViewElement::ShowContextMenu(4711, pointer, u"-1,3");
    // The string still holds the address of an item that has been deleted. The call must find that
    // out without touching the item and open no menu, so two points are recorded and not three.
    auto* gone = new CItem;
    const CString dead = CZuHookCommandSender::Ptr2String(gone);
    delete gone;
    CZuItemListViewElement::ShowContextMenu(4711, dead, u"5,6");
    // The chooser refers to the local vector of points, so it is taken out before that vector goes
    // away.
    CHeadlessDisplay::Get()->SetMenuChooser(nullptr);
    ASSERT_EQ(points.size(), 2u) << "nothing for an item that is not there";
    // Both menus start from the same base point, so subtracting leaves only the offsets. The -1
    // stands for the default of 10 across, giving 10 - 5 = 5, while the 3 is used as given, giving
    // 3 - 6 = -3.
    EXPECT_EQ(points[1].x - points[0].x, 10 - 5);
    EXPECT_EQ(points[1].y - points[0].y, 3 - 6);
}

}  // namespace
