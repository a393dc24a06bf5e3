// The column-header sort hook on a skinned header: the sort by column
// modes, the blank following the first visible sorted column, the triangle
// beside each column's text (also of a column added later), the chevron
// menu, either side ending first, and the same from the compiled copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "control/ZuItemColumnHeader.h"
#include "hook/ZuHookChangerDrawDIB.h"
#include "hook/ZuHookColumnHeaderSort.h"
#include "hook/ZuHookTextDraw.h"
#include "item/ZuAttachModeManager.h"
#include "platform/display/Headless.h"
#include "platform/pictra/KDibPainter.h"
#include "platform/pictra/KDibTools.h"
#include "platform/winapi/Gdi.h"
#include "platform/winapi/Menu.h"
#include "platform/winapi/MessageLoop.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/StageScene.h"

using zutest::Log;
using zutest::U8;

namespace {

using CSort = CZuHookColumnHeaderSort;
using CColumnHook = CZuHookColumnHeaderSort::CIIColumn;

// The skin names its classes as text. This factory adds the column header to the names it can make
// and passes the others on to the base class.
class CHeaderFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CZuItemColumnHeader")
            return new CZuItemColumnHeader;
        return CZuClassFactory::NewItem(className);
    }
};

// The stage asks for its factory through this virtual call, so the override is all that is needed
// for skins loaded in these tests to contain a column header.
class CHeaderStage : public CZuStage {
protected:
    CZuClassFactory* CreateClassFactory() override { return new CHeaderFactory(this); }
};

// Three columns, two of them named alike but for the case; the hook made
// after them, with a chevron bitmap for the ascending state.
const char* const kSkin = R"(
    <BaseItem name="Main">
      <Item classname="CZuItemColumnHeader" name="header">
        <Rect>0,0,300,20</Rect>
        <ColumnData name="Name" width="120"/>
        <ColumnData name="name" width="60"/>
        <ColumnData name="Size" width="60"/>
        <CreateHook classname="CZuHookColumnHeaderSort">
          <ColumnHeaderSortSetting name="Ascend" chevronmenuanimedib="up"/>
          <ColumnHeaderSortSetting chevronmenuanimedib="ignored"/>
          <ColumnHeaderSortSetting name="sideways" chevronmenuanimedib="none"/>
        </CreateHook>
      </Item>
    </BaseItem>)";

struct SortHook : zutest::TStageTest<CHeaderStage> {
    void SetUp() override { ASSERT_TRUE(scene.Load(kSkin, true)); }
    CZuItemColumnHeader* Header() { return scene.Find<CZuItemColumnHeader>("header"); }
    // Header and hook are looked up anew on each call, so the helpers still work after the scene
    // has been reloaded.
    CSort* Hook() { return CSort::GetModule(Header()); }
    CItem* Column(const char16_t* name) { return Header()->GetColumn(name); }
    std::string Mode(CItem* item) { return U8(CZuAttachModeManager::GetMode(item)); }
    // The modes of Name, name, Size and the blank, once posted.
    std::string Modes()
    {
        // The loop has to run before the modes are read, because the blank follows its columns
        // through posted work. The result has four parts split by bars: "|Descend||Descend" means
        // that name is sorted downwards and the blank shows the same.
        CThreadLoop::RunUntilIdle();
        return Mode(Column(u"Name")) + "|" + Mode(Column(u"name")) + "|" + Mode(Column(u"Size")) + "|" +
               Mode(Header()->GetColumnBlank());
    }
    CItem* Triangle(const char16_t* column)
    {
        // The way to a triangle is from the column to the column's own hook, not through the sort
        // hook, so it can be asked for as long as the column carries its hook.
        CColumnHook* hook = CColumnHook::GetModule(Column(column));
        return hook ? hook->GetTriangle() : nullptr;
    }
};

TEST_F(SortHook, OneColumnIsSortedByItsExactNameAndTheOthersAreNot)
{
    ASSERT_NE(Hook(), nullptr);
    struct Case {
        const char16_t* column;
        CSort::enumSORT sort;
        const char* modes;
    };
    // The cases run one after another on the same header, so each also shows that the sort before
    // it is taken back. After Name ascending, sorting name gives "|Descend||Descend": Name is
    // empty again although the two differ only in case. A column that does not exist clears the
    // rest and marks nothing.
    const Case cases[] = {
        {u"Name", CSort::SORT_ASCEND, "Ascend|||Ascend"},
        {u"name", CSort::SORT_DESCEND, "|Descend||Descend"},
        {u"Nobody", CSort::SORT_DESCEND, "|||"},
        {u"Size", CSort::SORT_DESCEND, "||Descend|Descend"},
        {u"Size", CSort::SORT_NONE, "|||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(CString(c.column)));
        Hook()->SetSortSingle(c.column, c.sort);
        EXPECT_EQ(Modes(), c.modes);
    }
    Hook()->SetSortSingle(u"Size", CSort::SORT_ASCEND);
    // The variable starts with a value other than the one Size has, so that both the failed read,
    // which must leave it alone, and the successful one can be told apart.
    CSort::enumSORT sort = CSort::SORT_DESCEND;
    EXPECT_FALSE(Hook()->GetSort(u"Nobody", sort));
    EXPECT_EQ(sort, CSort::SORT_DESCEND) << "untouched";
    ASSERT_TRUE(Hook()->GetSort(u"Size", sort));
    EXPECT_EQ(sort, CSort::SORT_ASCEND);
    // The mode is written past the hook, with a small first letter. The column is still found, so
    // GetSort succeeds, but the text matches no sort state and counts as unsorted.
    CZuItem::GetZuItem(Column(u"Size"))->SetItemMode(u"ascend");
    ASSERT_TRUE(Hook()->GetSort(u"Size", sort));
    EXPECT_EQ(sort, CSort::SORT_NONE) << "modes match exactly";

    // The skin has three settings. The one named Ascend gives "up", the one without a name is
    // dropped, and "sideways" is filed under the unsorted state, which is why "none" is found
    // there and not "ignored".
    EXPECT_EQ(U8(Hook()->GetChevronMenuAnimeDIB(CSort::SORT_ASCEND)), "up");
    EXPECT_EQ(U8(Hook()->GetChevronMenuAnimeDIB(CSort::SORT_NONE)), "none") << "an unknown name is unsorted";
    // 7 is no sort state, and the answer is the empty mode, the same text an unsorted column has.
    EXPECT_EQ(U8(CSort::GetItemModeById(7)), "");
}

TEST_F(SortHook, TheBlankShowsTheFirstVisibleSortedColumn)
{
    // The modes are set on the columns themselves, since SetSortSingle would leave only one of
    // them sorted. Two sorted columns are needed to see which one the blank picks.
    CZuItem::GetZuItem(Column(u"name"))->SetItemMode(u"Descend");
    CZuItem::GetZuItem(Column(u"Size"))->SetItemMode(u"Ascend");
    CItemColumnHeader::CColumnInfo info;
    Header()->GetColumnInfo(u"Name", info);
    info.m_sTitle = u"File";  // a status change refreshes the blank
    Header()->SetColumnInfo(info);
    EXPECT_EQ(Modes(), "|Descend|Ascend|Descend") << "Name has no mode manager: not sorted";

    Header()->GetColumnInfo(u"name", info);
    // The hidden column keeps its Descend mode, as the second part of the result shows; only the
    // blank's choice moves on to Size.
    info.Set(CItemColumnHeader::CColumnInfo::FLAG_VISIBLE, false);
    Header()->SetColumnInfo(info);
    EXPECT_EQ(Modes(), "|Descend|Ascend|Ascend") << "a hidden column is passed over";
}

TEST_F(SortHook, TheTriangleSitsBesideTheTextByTheColumnsAlignment)
{
    CItem* column = Column(u"Name");
    CItem* triangle = Triangle(u"Name");
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(U8(triangle->GetName()), "Triangle");
    EXPECT_EQ(triangle->GetSize(), CSize(16, 16));
    EXPECT_EQ(triangle->GetAcceptMouse(), CItem::ACCEPTMOUSE_OFF);
    // The measured text plus a gap of 2 is where the triangle may begin, counted from the start of
    // the text. It is measured at run time, so the cases do not depend on the font's exact widths.
    const int text = CZuHookTextDraw::GetModule(column)->GetTextPixelSize().cx + 2;

    struct Case {
        const char* what;
        UINT format;
        int width;
        int x, blankRight;
    };
    // Suppose the text measures 30, so text is 32. Left in a width of 120 the triangle starts at 4
    // + 32 = 36, and the blank takes the remaining 84. In a width of 36 it is pushed back to 36 -
    // 16 = 20 and covers the end of the column, with a blank of 16. Centred it starts at (120 +
    // 32) / 2 = 76 without a blank. Right-aligned it starts at 102, and 16 + 2 = 18 are kept free.
    const Case cases[] = {
        {"left, fitting", DT_LEFT, 120, 4 + text, 120 - (4 + text)},
        {"left, too narrow", DT_LEFT, 4 + text, text - 12, 16},
        {"centre, fitting", DT_CENTER, 120, (120 + text) / 2, 0},
        {"centre, too narrow", DT_CENTER, 4 + text, text - 12, 16},
        {"right", DT_RIGHT, 120, 120 - 18, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        column->SetTextDrawFormat(c.format | DT_SINGLELINE);
        // The layout writes the right side of this blank itself, so it is reset for each case. The
        // left side, 4, is the column's own and must come through unchanged.
        column->SetTextDrawBlank(CRect(4, 0, 0, 0));
        CItemColumnHeader::CColumnInfo info;
        Header()->GetColumnInfo(u"Name", info);
        info.m_nWidth = c.width + 1;  // two changes of the rectangle, so the layout runs whatever it was
        Header()->SetColumnInfo(info);
        info.m_nWidth = c.width;
        Header()->SetColumnInfo(info);
        // The vertical place is the same in each case: a triangle 16 high in a header 20 high
        // leaves 2 above and 2 below.
        EXPECT_EQ(triangle->GetPosition(), CPoint(c.x, 2));
        EXPECT_EQ(column->GetTextDrawBlank(), CRect(4, 0, c.blankRight, 0));
    }

    // The column is still right-aligned from the last case. Hiding the triangle alone triggers the
    // layout: of the 18 kept free, the 16 for the triangle go and the gap of 2 remains.
    triangle->SetVisible(false);
    EXPECT_EQ(column->GetTextDrawBlank().right, 2) << "hidden: no room kept, right alignment";
}

TEST_F(SortHook, TheTriangleTakesItsColumnsModeAlsoOnAColumnAddedLater)
{
    Hook()->SetSortSingle(u"Name", CSort::SORT_DESCEND);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(Mode(Triangle(u"Name")), "Descend");
    EXPECT_EQ(Mode(Triangle(u"Size")), "");

    // The sort hook already exists when this column is added, and the new column still gets its
    // own column hook and triangle.
    ASSERT_TRUE(Header()->AddColumn(u"Date"));
    ASSERT_NE(Triangle(u"Date"), nullptr);
    // Sorting the new column must also reach the older ones: the triangle of Name loses its mode
    // again.
    Hook()->SetSortSingle(u"Date", CSort::SORT_ASCEND);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(Mode(Triangle(u"Date")), "Ascend");
    EXPECT_EQ(Mode(Triangle(u"Name")), "");
}

// A frame that fills its size with one colour.
class CFillPainter : public CKDibPainter {
public:
    explicit CFillPainter(COLORREF colour) : m_colour(colour) {}
    // There is nothing to load, so the painter reports itself as ready from the start, and Destroy
    // has nothing to release.
    bool IsCreated() const override { return true; }
    void Destroy() override {}
    bool DrawToDib(CKDib* dib, const CPoint& pos, const CRect& clip) override
    {
        // The box starts at the given position and has the painter's current size, which the
        // constructor does not set; the clip limits what is really written.
        return CKDibTools::DrawBoxFill(dib, CRect(pos, GetSize()), m_colour, 1.0, clip);
    }

private:
    COLORREF m_colour;
};

// The entry's bitmap as "none", or its size and the colour of its middle.
std::string BitmapOf(const CMenuEntry& entry)
{
    int width = 0, height = 0;
    const std::uint32_t* pixels = nullptr;
    // An entry without a bitmap is caught before its pixels are asked for. A bitmap whose pixels
    // cannot be read counts as none too.
    if (!entry.unchecked || !GetBitmapPixels(entry.unchecked, &width, &height, &pixels))
        return "none";
    char text[64];
    // The middle pixel is found by rows: in a 13x13 bitmap it is 6 * 13 + 6 = 84. The colour is
    // printed with alpha first, so opaque red reads FFFF0000.
    std::snprintf(text, sizeof text, "%dx%d %08X", width, height,
                  static_cast<unsigned>(pixels[(height / 2) * width + width / 2]));
    return text;
}

TEST_F(SortHook, TheChevronMenuShowsEachColumnsStateBitmap)
{
    using CAnimeDIB = CZuHookChangerDrawDIB::CAnimeDIB;
    std::vector<std::unique_ptr<CKDibPainter>> frames;
    frames.push_back(std::make_unique<CFillPainter>(RGB(255, 0, 0)));
    // Animated bitmaps are registered by name, and "up" is the name the skin gives for the
    // ascending state. They do not belong to the scene, so the test deletes both names itself.
    CAnimeDIB::CreateAnimeDIB(u"up")->AddPainters(std::move(frames));
    CAnimeDIB::CreateAnimeDIB(u"none");  // known, but without a frame: white
    Header()->SetSetting(CItemColumnHeader::CSetting(true, CItemColumnHeader::OVERFLOWSCHEME_USECHEVRON));
    CItemColumnHeader::CColumnInfo info;
    Header()->GetColumnInfo(u"Name", info);
    // The widths now add up to 230 + 60 + 60 = 350 in a header 300 wide. name would end at 290,
    // yet it goes into the chevron menu together with Size.
    info.m_nWidth = 230;
    Header()->SetColumnInfo(info);  // name and Size no longer fit
    Hook()->SetSortSingle(u"Size", CSort::SORT_ASCEND);

    std::vector<CMenuEntry> seen;
    // The chooser stands in for the user: it keeps the entries for the checks and answers 0, an id
    // neither entry has. It holds a reference to seen, so it has to be removed before the test
    // returns.
    CHeadlessDisplay::Get()->SetMenuChooser([&](const CTrackMenuRequest& r) -> std::optional<UINT_PTR> {
        seen = r.entries;
        return 0;
    });
    Header()->ShowChevronMenu();
    ASSERT_EQ(seen.size(), 2u);
    // The ids are the column's places counted from 1: name is the second column and Size the
    // third.
    EXPECT_EQ(seen[0].id, 2u);
    EXPECT_EQ(BitmapOf(seen[0]), "13x13 FFFFFFFF") << "name: unsorted";
    EXPECT_EQ(seen[1].id, 3u);
    EXPECT_EQ(BitmapOf(seen[1]), "13x13 FFFF0000") << "Size: ascending";

    // A known name without a frame gave a white bitmap; a name no longer registered gives no
    // bitmap at all. The menu is shown again because the bitmaps are chosen each time it is built.
    CAnimeDIB::DeleteAnimeDIB(u"none");
    Header()->ShowChevronMenu();
    EXPECT_EQ(BitmapOf(seen[0]), "none") << "an animated bitmap nobody knows";

    // A menu somebody handled is left alone; ids the menu lacks are skipped.
    const HMENU menu = CreatePopupMenu();
    // This menu is built by hand and holds only the id of Size. The hook also has a state for the
    // other columns, and must pass over them when it finds no entry with their id.
    AppendMenuW(menu, MF_STRING, 3, u"Size");
    CItemInterface::CPopupMenuInfo handled;
    handled.m_hMenu = menu;
    handled.m_nHandled = 1;
    bool flag = false;
    Hook()->OnColumnHeaderChevronMenu(handled, flag);
    std::vector<CMenuEntry> entries;
    ASSERT_TRUE(GetMenuEntries(menu, &entries));
    EXPECT_EQ(BitmapOf(entries[0]), "none");
    // Same menu, same hook, only the handled mark differs: with 1 the entry stayed bare, with 0 it
    // receives the red bitmap of the ascending state.
    handled.m_nHandled = 0;
    Hook()->OnColumnHeaderChevronMenu(handled, flag);
    ASSERT_TRUE(GetMenuEntries(menu, &entries));
    EXPECT_EQ(BitmapOf(entries[0]), "13x13 FFFF0000");
    DestroyMenu(menu);
    CHeadlessDisplay::Get()->SetMenuChooser(nullptr);
    CAnimeDIB::DeleteAnimeDIB(u"up");
}

TEST_F(SortHook, TheHookAndTheColumnsMayEndInEitherOrder)
{
    // The columns first: their hooks leave the sort hook.
    ASSERT_TRUE(Header()->DeleteColumn(u"name"));
    // This walks the hook's columns after one has gone; if the deleted column had not signed off,
    // the hook would still reach for it here.
    Hook()->SetSortSingle(u"Size", CSort::SORT_ASCEND);
    EXPECT_EQ(Mode(Column(u"Size")), "Ascend");

    // The hook first: the column hooks stay and go on placing their triangles.
    CItem* triangle = Triangle(u"Size");
    // The triangle is fetched beforehand and used afterwards, which works because it belongs to
    // the column's side and outlives the sort hook.
    ASSERT_TRUE(Header()->DeleteHookModule(Hook()));
    ASSERT_NE(CColumnHook::GetModule(Column(u"Size")), nullptr);
    // The column hook's way back to the sort hook has to be cleared at this point, since the
    // layout below runs without one.
    EXPECT_EQ(CColumnHook::GetModule(Column(u"Size"))->GetSortHook(), nullptr);
    CItemColumnHeader::CColumnInfo info;
    Header()->GetColumnInfo(u"Size", info);
    // The new width changes the column's rectangle and so makes its hook place the triangle once
    // more, now on its own.
    info.m_nWidth = 200;
    Header()->SetColumnInfo(info);
    EXPECT_EQ(triangle->GetPosition().y, 2);
    EXPECT_TRUE(Header()->DeleteColumn(u"Size"));
    Header()->SetSize(CSize(200, 20));  // the blank's hook, without its sort hook
}

// The host sorts by the clicked column, the other way round on a second
// click, and shows the sort through the hook: the triangle and the blank
// follow.
class CSortingHost : public CZuCommandObserver {
public:
    explicit CSortingHost(CZuStage& stage) : m_stage(stage) {}
    // Commands are closed here, while the members that OnCommand uses are still alive, and not
    // left to the base class, whose destructor runs after they are gone.
    ~CSortingHost() override { CloseCommands(); }
    void OnCommand(const CZuCommand& command) override
    {
        if (command.Kind != u"Sort")
            return;
        // Only a second click on the same, ascending column turns the order round. Clicks on Name,
        // Name and Size give ascending, descending, ascending. The comparison needs the old
        // column, so m_column is updated after it.
        m_sort = command.sPrm1 == m_column && m_sort == CSort::SORT_ASCEND ? CSort::SORT_DESCEND : CSort::SORT_ASCEND;
        m_column = command.sPrm1;
        // The hook is looked up for each command and not kept, so a header without one simply
        // shows nothing while the host's own order still changes.
        if (CSort* hook = CSort::GetModule(m_stage.SearchItem(u"header", CString())))
            hook->SetSortSingle(m_column, m_sort);
    }

private:
    CZuStage& m_stage;
    CString m_column;
    CSort::enumSORT m_sort = CSort::SORT_NONE;
};

TEST_F(SortHook, AHostSortingOnAColumnClickMarksThatColumn)
{
    // The fixture has already loaded its skin, so that one is taken down first. In the new skin
    // the hook is created before the columns, the reverse of the other skin, and a click sends a
    // "Sort" command with the column's name as its first parameter.
    stage.Destroy();
    ASSERT_TRUE(scene.Load(R"(
        <BaseItem name="Main">
          <Item classname="CZuItemColumnHeader" name="header">
            <Rect>0,0,300,20</Rect>
            <CreateHook classname="CZuHookColumnHeaderSort"/>
            <ColumnData name="Name" width="120"/>
            <ColumnData name="Size" width="60"/>
            <ColumnItem>
              <Command name="Click" kind="Sort" command="Column" paramA="%ItemName%"/>
            </ColumnItem>
          </Item>
        </BaseItem>)"));
    CSortingHost host(stage);
    stage.GetCommandObservable().AddObserver(&host);
    // This skin has no column called name, so the second part stays empty. The two entries are the
    // results of two clicks on the same column.
    const char* const expected[] = {"Ascend|||Ascend", "Descend|||Descend"};
    for (const char* modes : expected) {
        scene.Click("Name");
        EXPECT_EQ(Modes(), modes);
    }
    EXPECT_EQ(Mode(Triangle(u"Name")), "Descend");
    // Name was descending, but Size is a different column and so starts ascending; the sort is
    // taken off Name.
    scene.Click("Size");
    EXPECT_EQ(Mode(Column(u"Size")), "Ascend");
    EXPECT_EQ(Mode(Triangle(u"Size")), "Ascend");
    EXPECT_EQ(Mode(Column(u"Name")), "");
}

TEST_F(SortHook, AHeaderReadFromTheCompiledCopyHasTheSameHook)
{
    // The reload replaces the scene, so the header, hook and triangles below are fetched again.
    // The bitmap name must have come through the compiled copy, and sorting must reach columns and
    // blank as before.
    ASSERT_TRUE(scene.Reload());
    ASSERT_NE(Hook(), nullptr);
    EXPECT_EQ(U8(Hook()->GetChevronMenuAnimeDIB(CSort::SORT_ASCEND)), "up");
    ASSERT_NE(Triangle(u"Size"), nullptr);
    Hook()->SetSortSingle(u"Name", CSort::SORT_ASCEND);
    EXPECT_EQ(Modes(), "Ascend|||Ascend");
}

}  // namespace
