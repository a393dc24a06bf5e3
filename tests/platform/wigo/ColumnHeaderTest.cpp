// The column header: columns laid out in order with the blank after them,
// the chevron for columns that do not fit, resizing and reordering by the
// mouse, the context and chevron menus, its events, and reactions that
// delete the header while it raises them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Headless.h"
#include "platform/winapi/Menu.h"
#include "platform/wigo/IIButton.h"
#include "platform/wigo/ItemColumnHeader.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

using CInfo = CItemColumnHeader::CColumnInfo;

// The comma goes before each name but the first, so an empty array gives "" and three columns give
// "A,B,C", the form the expected orders are written in.
std::string Names(const CStringArray& names)
{
    std::string out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        out += (i ? "," : "") + names[i].ToUtf8();
    return out;
}

// A column item that logs its clicks and counts its deletion.
class CColumnItem : public CItem {
public:
    CColumnItem(Log* log, int* deleted) : m_log(log), m_deleted(deleted) {}
    // Destroy runs here because the overrides of this class are still in force; in the base
    // destructor calls would no longer reach them.
    ~CColumnItem() override
    {
        Destroy();
        ++*m_deleted;
    }
    void OnClick(UINT flags, CPoint point) override
    {
        // Logged before the base handles the click, so the entry stands ahead of whatever the base
        // call sets off.
        m_log->push_back(GetName().ToUtf8() + ":Click");
        CItem::OnClick(flags, point);
    }

private:
    Log* m_log;
    int* m_deleted;
};

// A header whose factories make logging columns and that logs its events;
// `react` runs after each event is logged.
class CTestHeader : public CItemColumnHeader {
public:
    // The log belongs to the caller and must outlive the header and its columns, which share the
    // pointer.
    explicit CTestHeader(Log* log) : m_log(log) {}
    // Destroy runs while the overrides and members below still exist, so an event raised on the
    // way can be logged.
    ~CTestHeader() override { Destroy(); }

    std::function<void(const std::string&)> react;
    bool permitDrag = true;
    bool permitOrder = true;
    int columnsDeleted = 0;

    void OnColumnHeaderColumnAdded(CItem* column) override { Note("Added " + column->GetName().ToUtf8()); }
    void OnColumnHeaderChangedColumnRect() override { Note("ColumnRect"); }
    void OnColumnHeaderChangedStatus(CStringArray& status) override { Note("Status " + Names(status)); }
    void OnColumnHeaderResizeAreaDoubleClick(const CString& column) override { Note("EdgeDbl " + column.ToUtf8()); }
    // The answer that comes in is kept if it is already a refusal: permitDrag can turn a yes into
    // a no, but not the reverse.
    void OnColumnHeaderIsPermitOrderChangeDrag(const CString& column, bool& permit) override
    {
        permit = permit && permitDrag;
        Note("PermitDrag " + column.ToUtf8());
    }
    // Unlike the drag question, the incoming answer is replaced by permitOrder. The order passed
    // in is the one the drop would give, not the present one.
    void OnColumnHeaderIsPermitOrderChange(int index, CStringArray& order, bool& permit) override
    {
        permit = permitOrder;
        Note("PermitOrder " + std::to_string(index) + " " + Names(order));
    }
    void OnColumnHeaderOrderChanged(int index, CStringArray& order, CKRange<int> range, CUIntArray& moved) override
    {
        // Writes the range as half open, so one column at place 2 reads "[2,3)". Just the first
        // moved index is logged, which is enough for a drag of one column and needs `moved` not to
        // be empty.
        Note("Order " + std::to_string(index) + " " + Names(order) + " [" + std::to_string(range.GetFirst()) + "," +
             std::to_string(range.GetLast()) + ") from " + std::to_string(moved[0]));
    }
    void OnColumnHeaderContextMenu(CPopupMenuInfo& menu, bool& handled) override
    {
        // The base call has to come before Note: the reaction may delete the header, and no base
        // method may run on it after that. The chevron handler below keeps the same order.
        CItemColumnHeader::OnColumnHeaderContextMenu(menu, handled);
        Note("ContextMenu");
    }
    void OnColumnHeaderChevronMenu(CPopupMenuInfo& menu, bool& handled) override
    {
        CItemColumnHeader::OnColumnHeaderChevronMenu(menu, handled);
        Note("ChevronMenu");
    }

protected:
    // Each column item writes to the header's log and counts its deletion in columnsDeleted, which
    // is how the tests see that a column's item is really gone.
    CItem* NewColumn() override { return new CColumnItem(m_log, &columnsDeleted); }

private:
    // The reaction is the last thing done, as it may delete this header; a line added after it
    // would touch a dead object. It gets the text without the "header:" prefix.
    void Note(const std::string& what)
    {
        m_log->push_back("header:" + what);
        if (react)
            react(what);
    }
    Log* m_log;
};

// The menu the display was asked to show, as "id:text[*checked][-grayed]".
struct MenuSeen {
    std::string entries;
    // Clears first, so the entries are those of the latest menu alone. A checked and grayed C with
    // id 3 comes out as "3:C*-", an unchecked B with id 2 as "2:B".
    void Record(const CTrackMenuRequest& request)
    {
        entries.clear();
        for (const CMenuEntry& e : request.entries) {
            entries += (entries.empty() ? "" : " ") + std::to_string(e.id) + ":" + CString(e.text.c_str()).ToUtf8() +
                       ((e.flags & MF_CHECKED) ? "*" : "") + ((e.flags & MF_GRAYED) ? "-" : "");
        }
    }
};

// A window of 400 x 100: base > header (0, 0, 300, 20) with the columns
// A (50), B (60) and C (70) from x = 0.
struct ColumnHeader : ::testing::Test {
    Log log;
    CHostedItemsWnd hosted{400, 100};
    CItem base;
    // Held by a plain pointer because one test lets the header be deleted from its own events.
    // Whoever deletes it must leave a new header or null here, since TearDown deletes it again.
    CTestHeader* header = new CTestHeader(&log);
    MenuSeen menu;
    // The id the chooser answers with. A test sets it before the click that opens the menu,
    // because the answer is given while that click is being handled.
    std::optional<UINT_PTR> choose = 0;

    void SetUp() override
    {
        base.Create(&hosted.wnd);
        header->SetRect(0, 0, 300, 20);
        // The columns are added and sized before the header is created, so at this point they have
        // settings but no items; Create below makes the items.
        for (const auto& [name, width] : {std::pair{u"A", 50}, {u"B", 60}, {u"C", 70}}) {
            header->AddColumn(name);
            Width(name, width);
        }
        header->Create(&base);
        // The chooser stands in for the user: it records the menu and answers at once. It holds
        // `this`, so it must not outlive the fixture.
        CHeadlessDisplay::Get()->SetMenuChooser([this](const CTrackMenuRequest& r) -> std::optional<UINT_PTR> {
            menu.Record(r);
            return choose;
        });
        // Drops the events of the setup, so that each test compares its log from empty.
        log.clear();
    }
    void TearDown() override
    {
        // Taken out first, as the chooser refers to this fixture, which is about to go.
        CHeadlessDisplay::Get()->SetMenuChooser(nullptr);
        // The header goes here, while its parent `base` and the log it writes to are still alive.
        delete header;
    }
    HWND Hwnd() { return hosted.wnd.GetSafeHwnd(); }

    // Gives a copy. A change to it reaches the header only through SetColumnInfo.
    CInfo Info(const char16_t* name)
    {
        CInfo info;
        EXPECT_TRUE(header->GetColumnInfo(name, info));
        return info;
    }
    // Reads the whole record first and changes the width alone, because SetColumnInfo takes a full
    // record and the flags and title must stay as they are.
    void Width(const char16_t* name, int width)
    {
        CInfo info;
        header->GetColumnInfo(name, info);
        info.m_nWidth = width;
        header->SetColumnInfo(info);
    }
    void Flag(const char16_t* name, UINT flag, bool on)
    {
        CInfo info = Info(name);
        info.Set(flag, on);
        header->SetColumnInfo(info);
    }
    // Needs a created header: before that GetColumn gives null for a column that has been added.
    CRect RectOf(const char16_t* name) { return header->GetColumn(name)->GetRect(); }
    std::string Order()
    {
        CStringArray names;
        header->GetAllColumnName(names);
        return Names(names);
    }
    // Presses, moves in four steps and releases. The division comes last, so the fourth step lands
    // exactly on toX: from 50 to 80 the moves are at 57, 65, 72 and 80. The row is 20 high, so the
    // default y of 10 is its middle.
    void Drag(int fromX, int toX, int y = 10)
    {
        InjectMouse(Hwnd(), WM_LBUTTONDOWN, fromX, y);
        for (int step = 1; step <= 4; ++step)
            InjectMouse(Hwnd(), WM_MOUSEMOVE, fromX + (toX - fromX) * step / 4, y, MK_LBUTTON);
        InjectMouse(Hwnd(), WM_LBUTTONUP, toX, y);
    }
};

TEST_F(ColumnHeader, ColumnsLieInOrderAtTheirWidthsAndTheBlankFillsTheRest)
{
    EXPECT_EQ(RectOf(u"A"), CRect(0, 0, 50, 20));
    EXPECT_EQ(RectOf(u"B"), CRect(50, 0, 110, 20));
    EXPECT_EQ(RectOf(u"C"), CRect(110, 0, 180, 20));
    EXPECT_EQ(header->GetColumnBlank()->GetRect(), CRect(180, 0, 300, 20));
    EXPECT_EQ(header->GetColumnsRect(), CRect(0, 0, 180, 20));
    EXPECT_FALSE(header->GetChevron()->IsVisible());
    EXPECT_EQ(header->GetColumn(u"B")->GetName(), CString(u"B"));
    EXPECT_EQ(CIIButton::GetModule(header->GetColumn(u"B"))->GetButtonTitle(), CString(u"B")) << "title: the name";

    // A hidden column takes no room: C moves from 110 to 50, where A ends, and keeps its width of
    // 70.
    Flag(u"B", CInfo::FLAG_VISIBLE, false);
    EXPECT_FALSE(header->GetColumn(u"B")->IsVisible());
    EXPECT_EQ(RectOf(u"C"), CRect(50, 0, 120, 20));
    EXPECT_EQ(log, (Log{"header:ColumnRect", "header:Status B"}));
    log.clear();
    // Both calls repeat what already holds, B hidden and A 50 wide.
    Flag(u"B", CInfo::FLAG_VISIBLE, false);
    Width(u"A", 50);
    EXPECT_EQ(log, Log{}) << "an unchanged column raises nothing";

    // The position is how far the columns are shifted left, so A starts at -20. With B hidden the
    // columns end at 50 + 70 - 20 = 100, and the blank begins there.
    header->SetColumnsPositionX(20);
    EXPECT_EQ(RectOf(u"A"), CRect(-20, 0, 30, 20));
    EXPECT_EQ(header->GetColumnsRect(), CRect(-20, 0, 100, 20));
    EXPECT_EQ(header->GetColumnBlank()->GetRect(), CRect(100, 0, 300, 20));
    // The header is now 80 wide but the columns end at 100. The blank stays at 100 with no width
    // instead of getting a right edge left of its left one.
    header->SetSize(CSize(80, 20));
    EXPECT_EQ(header->GetColumnBlank()->GetRect(), CRect(100, 0, 100, 20)) << "no room: an empty blank";

    Width(u"A", -5);
    EXPECT_EQ(Info(u"A").m_nWidth, 0);
}

TEST_F(ColumnHeader, ColumnsAreAddedOnceGetTheirItemAndAreDeletedWithIt)
{
    // A name already present and an empty name are both refused, and neither raises an event.
    EXPECT_FALSE(header->AddColumn(u"A"));
    EXPECT_FALSE(header->AddColumn(CString()));
    EXPECT_EQ(log, Log{});
    ASSERT_TRUE(header->AddColumn(u"D"));
    EXPECT_EQ(log, (Log{"header:Added D", "header:ColumnRect"}));
    // C ends at 180, so a new column 100 wide runs to 280.
    EXPECT_EQ(RectOf(u"D"), CRect(180, 0, 280, 20)) << "the default width, at the end";
    CInfo info = Info(u"D");
    // The title can differ from the name; the column is still looked up by "D" below.
    info.m_sTitle = u"Date";
    header->SetColumnInfo(info);
    EXPECT_EQ(CIIButton::GetModule(header->GetColumn(u"D"))->GetButtonTitle(), CString(u"Date"));

    log.clear();
    // The item is deleted with its column. The second call finds no B and returns false, and the
    // log below holds the events of one deletion.
    EXPECT_TRUE(header->DeleteColumn(u"B"));
    EXPECT_FALSE(header->DeleteColumn(u"B"));
    EXPECT_EQ(header->columnsDeleted, 1);
    EXPECT_EQ(header->GetColumn(u"B"), nullptr);
    EXPECT_EQ(Order(), "A,C,D");
    EXPECT_EQ(RectOf(u"C"), CRect(50, 0, 120, 20));
    EXPECT_EQ(log, (Log{"header:ColumnRect", "header:Status B"}));

    // An order is a list of exactly the present names.
    for (const std::vector<const char16_t*>& bad : std::vector<std::vector<const char16_t*>>{
             {u"D", u"C"}, {u"D", u"D", u"A"}, {u"D", u"C", u"X"}, {u"D", u"C", u"A", u"A"}}) {
        // The four bad lists are one name short, the right length with a repeated name, the right
        // length with an unknown name, and one name too long. Comparing lengths alone would let
        // two of them through.
        CStringArray names;
        for (const char16_t* name : bad)
            names.Add(name);
        EXPECT_FALSE(header->SetColumnOrder(names));
        EXPECT_EQ(Order(), "A,C,D");
    }
    CStringArray names;
    for (const char16_t* name : {u"D", u"A", u"C"})
        names.Add(name);
    EXPECT_TRUE(header->SetColumnOrder(names));
    EXPECT_EQ(Order(), "D,A,C");
    // D is 100 wide and comes first now, which pushes A to 100.
    EXPECT_EQ(RectOf(u"A"), CRect(100, 0, 150, 20));

    // Columns added before the header is created get their items then.
    CTestHeader later(&log);
    // With no item yet there is nothing to announce, so the Added event waits for Create.
    later.AddColumn(u"X");
    EXPECT_EQ(later.GetColumn(u"X"), nullptr);
    log.clear();
    later.SetRect(0, 30, 100, 50);
    ASSERT_TRUE(later.Create(&base));
    // Create announces each waiting column and then lays them out, with one rectangle event after
    // the additions.
    EXPECT_EQ(log, (Log{"header:Added X", "header:ColumnRect"}));
    ASSERT_NE(later.GetColumn(u"X"), nullptr);
    EXPECT_NE(later.GetColumnBlank(), nullptr);
}

TEST_F(ColumnHeader, ACreatedAgainHeaderCreatesItsOwnChildrenAgain)
{
    // Kept to compare after the second Create, which must bring back these same objects and not
    // make new ones.
    CItem* a = header->GetColumn(u"A");
    CItem* blank = header->GetColumnBlank();
    // Destroy undoes the creation of the children but does not delete them, so `a` may still be
    // asked below.
    header->Destroy();
    EXPECT_FALSE(a->IsCreated());
    log.clear();
    ASSERT_TRUE(header->Create(&base));
    EXPECT_EQ(header->GetColumn(u"A"), a) << "the same items";
    EXPECT_EQ(header->GetColumnBlank(), blank);
    EXPECT_TRUE(a->IsCreated() && blank->IsCreated());
    EXPECT_EQ(RectOf(u"C"), CRect(110, 0, 180, 20));
    EXPECT_EQ(header->columnsDeleted, 0);
    // Other events may come when the header is created again; only an Added line would mean that a
    // column was taken for a new one.
    for (const std::string& line : log)
        EXPECT_EQ(line.find("Added"), std::string::npos) << "no column is new: " << line;
    // A ends at 50, so the press lands on its grip and the 20 pixels of travel are added to the
    // width.
    Drag(50, 70);
    EXPECT_EQ(Info(u"A").m_nWidth, 70) << "the grips work again";
}

TEST_F(ColumnHeader, TheChevronTakesTheColumnsThatDoNotFitAndItsMenuClicksTheChosenOne)
{
    // Three columns of 100 need 300, which is 50 more than the header gets.
    Width(u"A", 100);
    Width(u"B", 100);
    Width(u"C", 100);
    header->SetSize(CSize(250, 20));
    EXPECT_TRUE(header->GetColumn(u"C")->IsVisible()) << "NoAction: every column shows, cut by the edge";
    EXPECT_FALSE(header->GetChevron()->IsVisible());

    // The chevron takes the last 16 pixels, 234 to 250. A and B end at 200 and fit before it, C
    // would end at 300 and is hidden, and the blank fills 200 to 234.
    header->SetSetting(CItemColumnHeader::CSetting(true, CItemColumnHeader::OVERFLOWSCHEME_USECHEVRON));
    EXPECT_TRUE(header->GetChevron()->IsVisible());
    EXPECT_EQ(header->GetChevron()->GetRect(), CRect(234, 0, 250, 20));
    EXPECT_FALSE(header->GetColumn(u"C")->IsVisible());
    EXPECT_EQ(header->GetColumnBlank()->GetRect(), CRect(200, 0, 234, 20));
    CStringArray overflow;
    header->GetOverflowColumnName(overflow);
    EXPECT_EQ(Names(overflow), "C");

    log.clear();
    // C is the only entry, yet its id is 3: the ids follow the column's place in the header, not
    // the line in the menu.
    choose = 3;
    InjectClick(Hwnd(), 240, 10);
    EXPECT_EQ(menu.entries, "3:C");
    // The chosen entry arrives as a click on the hidden column's own item, after the menu event.
    EXPECT_EQ(log, (Log{"header:ChevronMenu", "C:Click"}));

    header->SetSize(CSize(400, 20));
    EXPECT_FALSE(header->GetChevron()->IsVisible()) << "everything fits again";
    EXPECT_TRUE(header->GetColumn(u"C")->IsVisible());
}

TEST_F(ColumnHeader, DraggingAResizableEdgeChangesTheWidthWithoutAClick)
{
    // The press at 50 is on A's right edge. The 30 pixels of travel widen A, and B moves along
    // from 50 to 80.
    Drag(50, 80);
    EXPECT_EQ(Info(u"A").m_nWidth, 80);
    EXPECT_EQ(RectOf(u"B"), CRect(80, 0, 140, 20));
    for (const std::string& line : log)
        EXPECT_EQ(line.find("Click"), std::string::npos) << line;

    // The pointer travels 81 pixels left on a column 80 wide.
    Drag(81, 0);  // the edge is now at 80; the grip is 3 pixels either side
    EXPECT_EQ(Info(u"A").m_nWidth, 0) << "never below 0";

    log.clear();
    // A has no width now, so B runs from 0 to 60 and the press at 60 is on its edge. Without the
    // resize flag that edge does not act as a grip.
    Flag(u"B", CInfo::FLAG_RESIZE, false);
    Drag(60, 90);  // B's right edge
    EXPECT_EQ(Info(u"B").m_nWidth, 60) << "not resizable";

    log.clear();
    // C starts at 60 and is 70 wide. The log shows the edge event alone, so the double click does
    // not also count as a click on the column.
    InjectDoubleClick(Hwnd(), 130, 10);  // C's right edge at 130
    EXPECT_EQ(log, (Log{"header:EdgeDbl C"}));
}

TEST_F(ColumnHeader, ADraggedColumnTakesThePlaceOfTheColumnItIsDroppedOn)
{
    // The press at 10 is inside A and away from its grip; the release at 150 is inside C, which
    // runs from 110 to 180.
    Drag(10, 150);  // A onto C
    EXPECT_EQ(Order(), "B,C,A");
    // The host is asked twice, before the drag starts and again with the order the drop would
    // give. Only then does the order change, and the layout follows it.
    EXPECT_EQ(log, (Log{"header:PermitDrag A", "header:PermitOrder 2 B,C,A", "header:Order 2 B,C,A [2,3) from 0",
                        "header:ColumnRect"}));
    // B and C come first with 60 and 70, so A starts at 130.
    EXPECT_EQ(RectOf(u"A"), CRect(130, 0, 180, 20)) << "laid out at its new place";

    // A case with a null setUp runs on the defaults. `order` is the order expected after the drag,
    // and "A,B,C" means that nothing moved.
    struct Case {
        const char* what;
        std::function<void(ColumnHeader&)> setUp;
        int fromX, toX;
        const char* order;
    };
    // The positions count on widths of 50, 60 and 70: 10 and 20 are in A, 70 is in B, 140 and 150
    // are in C, and 250 is in the blank.
    const Case cases[] = {
        {"a drop on a column further left", nullptr, 140, 20, "C,A,B"},
        {"the column may not be dragged", [](ColumnHeader& t) { t.Flag(u"B", CInfo::FLAG_ORDERCHANGEDRAG, false); }, 70,
         150, "A,B,C"},
        {"the target takes no drops", [](ColumnHeader& t) { t.Flag(u"C", CInfo::FLAG_ORDERCHANGEDROP, false); }, 10,
         150, "A,B,C"},
        {"the host refuses the drag", [](ColumnHeader& t) { t.header->permitDrag = false; }, 10, 150, "A,B,C"},
        {"the host refuses the order", [](ColumnHeader& t) { t.header->permitOrder = false; }, 10, 150, "A,B,C"},
        {"the blank takes no drops", nullptr, 10, 250, "A,B,C"},
        {"the blank takes drops", [](ColumnHeader& t) { t.header->SetColumnBlankOrderChangeDrop(true); }, 10, 250,
         "B,C,A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one header, so the flags, the order, both permissions and the blank's
        // setting are put back before each. The first one starts from the B,C,A left by the drag
        // above.
        CStringArray start;
        for (const char16_t* name : {u"A", u"B", u"C"}) {
            start.Add(name);
            CInfo info = Info(name);
            info.m_nFlags = CInfo::kDefaultFlags;
            header->SetColumnInfo(info);
        }
        header->SetColumnOrder(start);
        header->permitDrag = header->permitOrder = true;
        header->SetColumnBlankOrderChangeDrop(false);
        // Runs after the resets, which would otherwise undo it.
        if (c.setUp)
            c.setUp(*this);
        // Taken before the drag, to show that a refused drop puts the column back where it was.
        const CRect a = RectOf(u"A");
        Drag(c.fromX, c.toX);
        EXPECT_EQ(Order(), c.order);
        if (Order() == "A,B,C") {
            EXPECT_EQ(RectOf(u"A"), a) << "back at its place";
        }
    }
    EXPECT_EQ(RectOf(u"A").top, 0) << "a dragged column stays in the row";
}

TEST_F(ColumnHeader, TheContextMenuListsTheColumnsNotHiddenAndTogglesTheChosenOne)
{
    // The two settings differ in the menu: a grayed column is listed but marked, a hidden one is
    // left out, so D is missing from the entries below.
    CInfo c = Info(u"C");
    c.SetContextMenu(CItemColumnHeader::CONTEXTMENU_GRAYED);
    header->SetColumnInfo(c);
    header->AddColumn(u"D");
    CInfo d = Info(u"D");
    d.SetContextMenu(CItemColumnHeader::CONTEXTMENU_HIDE);
    header->SetColumnInfo(d);
    log.clear();

    choose = 2;
    // B runs from 50 to 110. Its id 2 is chosen, which turns it off.
    InjectRightClick(Hwnd(), 60, 10);  // on B
    EXPECT_EQ(menu.entries, "1:A* 2:B* 3:C*-");
    EXPECT_FALSE(Info(u"B").IsVisible());
    EXPECT_EQ(log, (Log{"header:ContextMenu", "header:ColumnRect", "header:Status B"}));
    // The second menu shows B unchecked, and the same choice turns it on again. The point lies in
    // the blank in both states: the columns end at 280 with B and at 220 without.
    InjectRightClick(Hwnd(), 290, 10);  // on the blank
    EXPECT_EQ(menu.entries, "1:A* 2:B 3:C*-");
    EXPECT_TRUE(Info(u"B").IsVisible());

    // Not shown: the setting off, or an event handler that takes the menu.
    menu.entries = "none";
    // Record would overwrite "none", so finding it unchanged means that no menu was shown.
    header->SetSetting(CItemColumnHeader::CSetting(false, CItemColumnHeader::OVERFLOWSCHEME_NOACTION));
    InjectRightClick(Hwnd(), 10, 10);
    EXPECT_EQ(menu.entries, "none");
    // Puts the default setting back, so that the next check rests on the hook and not on the
    // setting.
    header->SetSetting(CItemColumnHeader::CSetting());
    struct CTaker : CModuleStatics<CTaker, CItemHookModule> {
        using CModuleStatics::CModuleStatics;
        // Claiming the event here, from a hook on the header, is enough to keep the default menu
        // from being shown.
        void OnColumnHeaderContextMenu(CPopupMenuInfo&, bool& handled) override { handled = true; }
    };
    new CTaker(header);
    InjectRightClick(Hwnd(), 10, 10);
    EXPECT_EQ(menu.entries, "none");
    EXPECT_TRUE(Info(u"A").IsVisible());
}

TEST_F(ColumnHeader, AColumnWithoutClickTakesNoPresses)
{
    Flag(u"B", CInfo::FLAG_CLICK, false);
    log.clear();
    // The click on B must leave no trace. The one on A shows that clicks do reach the columns, so
    // the silence from B means something.
    InjectClick(Hwnd(), 60, 10);
    InjectClick(Hwnd(), 10, 10);
    EXPECT_EQ(log, (Log{"A:Click"}));
}

// Each event's reaction deletes the header; the header stops at once.
TEST_F(ColumnHeader, AHeaderDeletedByAReactionToItsEventsStops)
{
    struct Case {
        // The text as Note hands it to the reaction, without the "header:" prefix.
        const char* event;
        std::function<void(ColumnHeader&)> act;
    };
    // The loop makes a header for each case, so the one from SetUp goes first.
    delete header;
    // The chevron menu is asked for directly, as the columns fit and leave no chevron to click.
    // The same drag serves two cases: one stops before the order changes, the other just after.
    const Case cases[] = {
        {"Added D", [](ColumnHeader& t) { t.header->AddColumn(u"D"); }},
        {"ColumnRect", [](ColumnHeader& t) { t.Width(u"A", 20); }},
        {"Status B", [](ColumnHeader& t) { t.header->DeleteColumn(u"B"); }},
        {"ContextMenu", [](ColumnHeader& t) { InjectRightClick(t.Hwnd(), 10, 10); }},
        {"ChevronMenu", [](ColumnHeader& t) { t.header->ShowChevronMenu(); }},
        {"PermitDrag A", [](ColumnHeader& t) { t.Drag(10, 150); }},
        {"Order 2 B,C,A [2,3) from 0", [](ColumnHeader& t) { t.Drag(10, 150); }},
        {"EdgeDbl A", [](ColumnHeader& t) { InjectDoubleClick(t.Hwnd(), 50, 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        header = new CTestHeader(&log);
        header->SetRect(0, 0, 300, 20);
        for (const char16_t* name : {u"A", u"B", u"C"})
            header->AddColumn(name);
        for (const char16_t* name : {u"A", u"B", u"C"})
            Width(name, 60);
        // A then ends at 50, the edge the last case double-clicks, and C runs from 110 to 170,
        // under the drop at 150.
        Width(u"A", 50);
        header->Create(&base);
        bool deleted = false;
        // Set only after Create, whose own events include ColumnRect and would otherwise set off
        // that case too early.
        header->react = [&](const std::string& what) {
            // The flag goes up before the delete, so a repeat of the event cannot delete the
            // header twice.
            if (what == c.event && !deleted) {
                deleted = true;
                delete header;
            }
        };
        c.act(*this);
        EXPECT_TRUE(deleted);
        // If the event never came, the check above has failed and the header is still alive;
        // deleting it keeps the next case apart from this one.
        if (!deleted)
            delete header;
        header = nullptr;
    }
    header = new CTestHeader(&log);  // for TearDown
}

}  // namespace
