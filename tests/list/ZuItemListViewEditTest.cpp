// Inline editing of list-view cells: the gesture, the native box, the live
// cell, the keys that move the edit and the host's callbacks.
#include <gtest/gtest.h>

#include <string>

#include "list/ZuItemListView.h"
#include "platform/display/Inject.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/WindowState.h"
#include "platform/wigo/IIEditBox.h"
#include "tests/support/ItemsHost.h"
#include "tests/support/Log.h"

namespace {

// A host's list: logs its callbacks, may veto a key or refuse a confirm.
class CEditList : public CZuItemListView {
public:
    zutest::Log log;
    // With 0, none of the keys sent here matches, so nothing is vetoed.
    UINT vetoKey = 0;
    bool refuse = false;

    void OnZuListViewElementTextChanged(int element, const CString& column, const CString& text) override
    {
        log.push_back("changed " + std::to_string(element) + " " + column.ToUtf8() + " " + text.ToUtf8());
    }
    // Asked before the box opens: when it returns false, DoTextEditMode fails and no edit begins.
    bool OnZuItemListView_InlineEditConfirm(int, const CString&, CInlineEditInfo&) override { return !refuse; }
    // Only ever turns proceed off, and leaves it as it came for the other keys.
    void OnListViewEditBoxKeyDown(int, const CString&, UINT key, bool& proceed) override
    {
        if (key == vetoKey)
            proceed = false;
    }
};

// Rows 0..4 of columns A (editable) and B, 20 high, in a 200 x 100 window.
struct Edit : ::testing::Test {
    // Builds from the outside in, window, base item, list, since each Create needs its parent. The
    // final Idle lets the rows come into being before a test touches them.
    Edit()
    {
        base.SetRect(0, 0, 200, 100);
        base.Create(&host.wnd);
        list.SetRect(0, 0, 200, 100);
        list.Create(&base);
        list.AddColumn(u"A", 100);
        list.AddColumn(u"B", 100);
        list.SetInlineEditable(u"A", true);
        list.SetColumnHeight(0);
        list.CreateElements(5, nullptr);
        for (int i = 0; i < 5; ++i)
            list.SetElementText(i, u"A", CString::FromUtf8("a" + std::to_string(i)));
        Idle();
    }
    static void Idle() { CThreadLoop::RunUntilIdle(); }
    // The result of GetElementText is not looked at; a cell without a text reads as an empty
    // string.
    CString Text(int row, const char16_t* column = u"A")
    {
        CString text;
        list.GetElementText(row, column, text);
        return text;
    }
    // Folds the state of the edit into one number: the row, or -1 when no cell is being edited.
    int EditedRow()
    {
        int row = -1;
        CString column;
        return list.IsTextEditMode(row, column, nullptr) ? row : -1;
    }
    void Key(UINT vk, bool shift = false)
    {
        // Fetched once, because the key may close the box and move the focus; the release of Shift
        // still has to go to the window that got its press.
        const HWND focus = GetFocus();
        if (shift)
            InjectKeyDown(focus, VK_SHIFT);
        // Shift is up again by the time the loop runs, so Shift+Tab works only if the list goes by
        // the state that came with the key.
        InjectKeyPress(focus, vk);
        if (shift)
            InjectKeyUp(focus, VK_SHIFT);  // released before the loop runs
        Idle();
    }

    // Parents are declared before their children, so destruction in reverse order takes the list
    // first and the window last.
    zutest::CHostedItemsWnd host{200, 100};
    CItem base;
    CEditList list;
};

TEST_F(Edit, TheGestureOpensTheNativeBoxAndTypingShowsLiveInTheCell)
{
    const HWND wnd = host.wnd.GetSafeHwnd();
    // Row 1 covers y 20 to 40. The first click selects it; the second, on the row already
    // selected, asks for the edit.
    InjectClick(wnd, 10, 25);
    // Keeps the two clicks from counting as a double click.
    zutest::CManualClock::Advance(1000);
    InjectClick(wnd, 10, 25);
    // The edit opens only after the double-click time has passed, when the second click can no
    // longer turn into a double click.
    zutest::CManualClock::Advance(GetDoubleClickTime());
    Idle();
    ASSERT_EQ(EditedRow(), 1);
    CIIEditBox* box = nullptr;
    int row = -1;
    CString column;
    ASSERT_TRUE(list.IsTextEditMode(row, column, &box));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(column, u"A");
    EXPECT_EQ(GetFocus(), box->GetControl());
    InjectText(GetFocus(), u"z");
    Idle();
    EXPECT_EQ(Text(1), u"z") << "the typed text replaces the selected one, live";
    // The log has never been cleared, so this also shows that the SetElementText calls of the
    // fixture were not reported; only typing is.
    EXPECT_EQ(list.log, (zutest::Log{"changed 1 A z"}));
    Key(VK_RETURN);
    EXPECT_EQ(EditedRow(), -1);
    EXPECT_EQ(Text(1), u"z");

    // Opens the box directly, without the clicks. The typed "q" must not survive the escape.
    ASSERT_TRUE(list.DoTextEditMode(2, u"A"));
    InjectText(GetFocus(), u"q");
    Key(VK_ESCAPE);
    EXPECT_EQ(EditedRow(), -1);
    EXPECT_EQ(Text(2), u"a2") << "escape restores the text";
}

// Each case starts an edit, sends one key and looks at which row is edited afterwards. On the
// first and last row Tab has nowhere to go and the box stays.
TEST_F(Edit, KeysMoveTheEditAsTheirTableSays)
{
    struct Case {
        const char* name;
        int from;
        UINT key;
        bool shift;
        // 0 is the report view, 1 the icon view.
        int viewMode;
        UINT veto;
        int expected;  // the row edited afterwards, -1 none
    };
    const Case cases[] = {
        {"Tab to the next row", 1, VK_TAB, false, 0, 0, 2},
        {"Shift+Tab, Shift released before the loop", 2, VK_TAB, true, 0, 0, 1},
        {"Tab on the last row keeps the box", 4, VK_TAB, false, 0, 0, 4},
        {"Shift+Tab on row 0 keeps the box", 0, VK_TAB, true, 0, 0, 0},
        {"Down to the next row", 1, VK_DOWN, false, 0, 0, 2},
        {"Up to the previous row", 1, VK_UP, false, 0, 0, 0},
        {"Down in the icon view does nothing", 1, VK_DOWN, false, 1, 0, 1},
        {"a veto keeps the box", 1, VK_TAB, false, 0, VK_TAB, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Most cases leave a box open, and DoTextEditMode refuses a second edit, so the old one
        // has to end first.
        list.EndTextEditMode(false);
        list.SetViewMode(c.viewMode);
        list.vetoKey = c.veto;
        CItemListView::CColumnSetting icon;
        // Gives column A a place in the icon view, where one of the cases edits it.
        icon.m_rcIconView = CRect(0, 0, 60, 20);
        list.SetColumnSetting(u"A", icon);
        Idle();
        ASSERT_TRUE(list.DoTextEditMode(c.from, u"A"));
        Key(c.key, c.shift);
        EXPECT_EQ(EditedRow(), c.expected);
    }
}

TEST_F(Edit, RefusalsAndAnEditOnTheRowBeingDeleted)
{
    EXPECT_FALSE(list.DoTextEditMode(1, u"Nope")) << "an unknown column";
    list.refuse = true;
    EXPECT_FALSE(list.DoTextEditMode(1, u"A")) << "a refused confirm";
    list.refuse = false;
    ASSERT_TRUE(list.DoTextEditMode(1, u"A"));
    EXPECT_FALSE(list.DoTextEditMode(2, u"A")) << "one edit at a time";
    EXPECT_EQ(EditedRow(), 1);

    // Tab to a row whose column is not editable there: committed, none opens.
    list.SetInlineEditable(u"A", false);
    // The key goes to the box on row 1, which is still open.
    Key(VK_TAB);
    EXPECT_EQ(EditedRow(), -1);
    list.SetInlineEditable(u"A", true);

    // Adds to the five rows already there: 15 rows of 20 make 300 pixels in a window of 100.
    list.CreateElements(10, nullptr);  // room to scroll
    Idle();
    ASSERT_TRUE(list.DoTextEditMode(1, u"A"));
    InjectText(GetFocus(), u"w");
    // Scrolls by one row while the box is open with "w" typed into it.
    list.SetViewPosition(CPoint(0, 20));
    EXPECT_FALSE(list.IsTextEditMode()) << "a scroll commits the edit";
    EXPECT_EQ(Text(1), u"w");
    list.SetViewPosition(CPoint(0, 0));
    Idle();

    // Row 3 lies in the range that is deleted next, so its edit has to end without writing to a
    // row that moves up.
    ASSERT_TRUE(list.DoTextEditMode(3, u"A"));
    list.DeleteElement(CKRange<int>(2, 4));
    Idle();
    EXPECT_FALSE(list.IsTextEditMode());
    // The end of the range is not included: rows 2 and 3 go, 15 - 2 = 13, and the old row 4
    // becomes row 2.
    EXPECT_EQ(list.GetElementCount(), 13);
    EXPECT_EQ(Text(2), u"a4");
}

}  // namespace
