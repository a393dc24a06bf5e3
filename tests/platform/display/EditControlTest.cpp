// The "Edit" window class under the headless display: text, keys,
// selection, limits, notifications, completion, the mouse and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/EditControl.h"
#include "platform/display/EditText.h"
#include "platform/display/Headless.h"
#include "platform/display/Inject.h"
#include "platform/fundo/KWindowMessageHook.h"
#include "platform/pictra/PictraTools.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "tests/platform/winapi/TestWindow.h"
#include "tests/support/ManualClock.h"

namespace {

constexpr int kId = 7;

// A negative lfHeight asks for a character height of 12 pixels rather than a cell height.
// std::end(face) lies past the terminating zero, so the copied name is terminated. CaretX measures
// with this same font, which is what lets the tests compute mouse positions.
LOGFONTW TestFont()
{
    LOGFONTW f{};
    f.lfHeight = -12;
    const char16_t face[] = u"DejaVu Sans";
    std::copy(std::begin(face), std::end(face), f.lfFaceName);
    return f;
}

// A parent window with one edit control in it, focused.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override { edit = Make(WS_CHILD | WS_VISIBLE); }
    // Pending messages run while the windows still exist. The modifier keys are then released, so
    // that a test that stops halfway through a chord does not leave Shift or Control down for the
    // next one.
    void TearDown() override
    {
        CThreadLoop::RunUntilIdle();
        SetKeyStateForTest(VK_SHIFT, false);
        SetKeyStateForTest(VK_CONTROL, false);
    }

    // For a child window the menu argument carries the control id, which Codes later compares. The
    // new control also takes the focus, even when it is not visible, so a test that goes on with
    // `edit` has to focus it again.
    HWND Make(DWORD style, const char16_t* text = u"", int width = 200, int id = kId)
    {
        const HWND h = CreateWindowExW(0, kEditClassName, text, style, 10, 10, width, 20, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        const LOGFONTW font = TestFont();
        SendMessageW(h, EM_SETLOGFONT, 0, reinterpret_cast<LPARAM>(&font));
        SetFocus(h);
        return h;
    }

    static std::u16string Text(HWND h)
    {
        // Holds at most 255 characters and the terminator; a longer text would come back cut, so
        // the test with very long texts asks for the length instead.
        char16_t buffer[256] = {};
        GetWindowTextW(h, buffer, 256);
        return buffer;
    }
    static std::pair<int, int> Selection(HWND h)
    {
        // The ends are fetched through pointers because the return value of EM_GETSEL has only 16
        // bits for each. The pair does not tell which end holds the caret.
        DWORD start = 0, end = 0;
        SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }
    // The notification codes the parent received from a control, in order.
    std::vector<WORD> Codes(HWND from = nullptr) const
    {
        // Null stands for the fixture's own control. The default argument cannot name a member, so
        // it is resolved here.
        from = from ? from : edit;
        std::vector<WORD> out;
        // In a notification the low word of wParam is the control id, the high word the code, and
        // lParam the control's handle. Both id and handle must match, which keeps several controls
        // under one parent apart.
        for (const auto& m : parent.Of(WM_COMMAND))
            if (LOWORD(m.wParam) == GetWindowLongPtrW(from, GWLP_ID) && reinterpret_cast<HWND>(m.lParam) == from)
                out.push_back(HIWORD(m.wParam));
        return out;
    }
    static void Chord(HWND h, UINT modifier, UINT vk)
    {
        // The modifier stays down while the key is handled, since the control can only tell Ctrl+A
        // from A by the key state at that moment.
        InjectKeyDown(h, modifier);
        InjectKeyPress(h, vk);
        InjectKeyUp(h, modifier);
    }
    static CWindowImage Image(HWND h)
    {
        // Changes only invalidate the window. Without running the loop first, the image would
        // still show the state before the last WM_PAINT.
        CThreadLoop::RunUntilIdle();
        CWindowImage image;
        EXPECT_TRUE(CHeadlessDisplay::Get()->GetWindowImage(h, image));
        return image;
    }
    // The x of the caret after `prefix`, as the graphics layer measures it.
    static int CaretX(const char16_t* prefix)
    {
        const LOGFONTW font = TestFont();
        // The 2 is the left margin before the text; the caret of an empty prefix is at column 2,
        // as the scrolling test checks after Home.
        return 2 + CPictraTools::GetOutputTextExtent(CString(prefix), &font).cx;
    }
    // The columns where two images differ.
    static std::vector<int> DifferingColumns(const CWindowImage& a, const CWindowImage& b)
    {
        // The inner loop stops at the first differing row, so each column is listed once and the
        // size of the result is the width of the change.
        std::vector<int> out;
        for (int x = 0; x < a.width; ++x)
            for (int y = 0; y < a.height; ++y)
                if (a.At(x, y) != b.At(x, y)) {
                    out.push_back(x);
                    break;
                }
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the manual clock is in place
    // before the parent window exists and outlasts it.
    zutest::CManualClock clock;
    CTestWindow parent{WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 100}};
    HWND edit = nullptr;
};

TEST_F(EditTest, IsTheEditClassAndKeepsItsTextOnOneLine)
{
    char16_t name[16] = {};
    EXPECT_EQ(GetClassNameW(edit, name, 16), 4);
    EXPECT_EQ(std::u16string(name), u"Edit");
    EXPECT_NE(RegisterEditControlClass(), 0);

    // EN_SETFOCUS comes from the SetFocus call in Make. The initial text must not be reported, as
    // the program that makes the control already knows it.
    const HWND made = Make(WS_CHILD, u"first", 100, kId + 1);
    EXPECT_EQ(Text(made), u"first");
    EXPECT_EQ(Codes(made), (std::vector<WORD>{EN_SETFOCUS})) << "no EN_CHANGE while it is made";
    // Moving the focus back sends notifications of its own; they are cleared so that the next
    // check sees just those of SetWindowTextW.
    SetFocus(edit);
    parent.Clear();

    SetWindowTextW(edit, u"one\r\ntwo\tthree");
    EXPECT_EQ(Text(edit), u"onetwo three") << "line breaks dropped, the tab a space";
    EXPECT_EQ(GetWindowTextLengthW(edit), 12);
    EXPECT_EQ(Selection(edit), (std::pair{0, 0}));
    EXPECT_EQ(Codes(), (std::vector<WORD>{EN_CHANGE}));
    EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0)) << "a text set by the program is no user change";
}

TEST_F(EditTest, KeysEditAndMoveTheSelection)
{
    struct Step {
        UINT modifier;  // 0, VK_SHIFT or VK_CONTROL
        UINT vk;
        const char16_t* text;
        std::pair<int, int> selection;
    };
    // Typing leaves the caret at the end, 13. Each step then starts from the text and selection
    // the step before it left, so steps cannot be reordered or removed alone.
    InjectText(edit, u"one two three");
    // Ctrl+Right stops at 4, the start of "two". Later, Ctrl+Delete at 4 in "one wo three" takes
    // the word and the space after it, and Ctrl+Backspace at 3 in "onethree" takes "one".
    const Step steps[] = {
        {0, VK_HOME, u"one two three", {0, 0}},
        {VK_CONTROL, VK_RIGHT, u"one two three", {4, 4}},
        {VK_SHIFT, VK_END, u"one two three", {4, 13}},
        {0, VK_LEFT, u"one two three", {4, 4}},  // collapses to the start
        {VK_SHIFT, VK_RIGHT, u"one two three", {4, 5}},
        {0, VK_DELETE, u"one wo three", {4, 4}},
        {VK_CONTROL, VK_DELETE, u"one three", {4, 4}},
        {0, VK_BACK, u"onethree", {3, 3}},
        {VK_CONTROL, VK_BACK, u"three", {0, 0}},
        {VK_CONTROL, 'A', u"three", {0, 5}},
        {0, VK_RIGHT, u"three", {5, 5}},
        {VK_CONTROL, VK_LEFT, u"three", {0, 0}},
    };
    for (const Step& s : steps) {
        if (s.modifier)
            Chord(edit, s.modifier, s.vk);
        else
            InjectKeyPress(edit, s.vk);
        EXPECT_EQ(Text(edit), s.text) << "after key " << s.vk;
        EXPECT_EQ(Selection(edit), s.selection) << "after key " << s.vk;
    }
    InjectText(edit, u"X");
    EXPECT_EQ(Text(edit), u"Xthree");
    EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));

    // An end of -1 means the end of the text, so "three" is selected. If the control characters
    // counted as typing they would replace it; Backspace works through its key message, not
    // through the character.
    SendMessageW(edit, EM_SETSEL, 1, -1);
    InjectText(edit, u"\x1b\r\b");  // control characters insert nothing
    EXPECT_EQ(Text(edit), u"Xthree");
    InjectText(edit, u"Y");
    EXPECT_EQ(Text(edit), u"XY") << "typing replaces the selection";
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Selection(edit), (std::pair{2, 2})) << "-1 deselects, keeping the caret";
}

TEST_F(EditTest, TheLimitAndNumbersOnlyRefuseWhatDoesNotFit)
{
    // Seven characters are typed one by one against a limit of 5: five go in with an EN_CHANGE
    // each, and "f" and "g" are refused with an EN_MAXTEXT each.
    SendMessageW(edit, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 5);
    InjectText(edit, u"abcdefg");
    EXPECT_EQ(Text(edit), u"abcde");
    const auto codes = Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2) << "once for each refused character";
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 5);

    // Replacing "e" leaves room for one code unit, but the emoji needs two. It is left out whole,
    // and "z" is not moved up into the free place, because only a leading part of the text may go
    // in.
    SendMessageW(edit, EM_SETSEL, 4, 5);
    SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"\U0001F600z"));
    EXPECT_EQ(Text(edit), u"abcd") << "a surrogate pair is never split by the limit";
    SetWindowTextW(edit, u"longer than five");
    EXPECT_EQ(Text(edit), u"longer than five") << "WM_SETTEXT is not cut";
    // A limit of 0 asks for the largest one, not for an empty control.
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);

    // Typed characters are judged one at a time, so the digits of "1a2-3" stay. A paste is judged
    // as a whole and changes nothing if one character is no digit.
    const HWND number = Make(WS_CHILD | WS_VISIBLE | ES_NUMBER, u"", 100, kId + 1);
    InjectText(number, u"1a2-3");
    EXPECT_EQ(Text(number), u"123");
    SendMessageW(edit, EM_SETSEL, 0, 6);
    SendMessageW(edit, WM_COPY, 0, 0);  // "longer"
    SetFocus(number);
    Chord(number, VK_CONTROL, 'V');
    EXPECT_EQ(Text(number), u"123") << "a paste with other characters is refused whole";

    const HWND fixed = Make(WS_CHILD | WS_VISIBLE | ES_READONLY, u"fixed", 100, kId + 2);
    InjectText(fixed, u"x");
    InjectKeyPress(fixed, VK_BACK);
    Chord(fixed, VK_CONTROL, 'A');
    Chord(fixed, VK_CONTROL, 'X');
    EXPECT_EQ(Text(fixed), u"fixed") << "read-only";
    Chord(fixed, VK_CONTROL, 'C');
    // The edit still holds "longer than five" here. Selecting all and pasting with Shift+Insert
    // makes its text equal to the clipboard, which shows what Ctrl+C took from the read-only
    // control.
    SetFocus(edit);
    Chord(edit, VK_CONTROL, 'A');
    Chord(edit, VK_SHIFT, VK_INSERT);
    EXPECT_EQ(Text(edit), u"fixed") << "a read-only control still copies";
}

TEST_F(EditTest, ClipboardCutCopyAndPasteBetweenControls)
{
    const HWND other = Make(WS_CHILD | WS_VISIBLE, u"", 100, kId + 1);
    SetFocus(edit);
    InjectText(edit, u"hello world");
    // The cut takes "hello" and leaves the space. Pasting it twice shows that a paste keeps the
    // clipboard and puts the caret behind the new text, as otherwise the second one would not
    // simply append.
    SendMessageW(edit, EM_SETSEL, 0, 5);
    Chord(edit, VK_CONTROL, 'X');
    EXPECT_EQ(Text(edit), u" world");
    SetFocus(other);
    Chord(other, VK_CONTROL, 'V');
    Chord(other, VK_CONTROL, 'V');
    EXPECT_EQ(Text(other), u"hellohello");
    Chord(other, VK_CONTROL, 'A');
    Chord(other, VK_CONTROL, VK_INSERT);
    SetFocus(edit);
    // The cut left the caret at 0, so it is moved to the end first. WM_PASTE then has to act like
    // the key chord, with the text copied by Ctrl+Insert.
    InjectKeyPress(edit, VK_END);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(edit), u" worldhellohello");
}

TEST_F(EditTest, EnterAndEscapeNotifyAfterTheWindowHooks)
{
    InjectText(edit, u"x");
    InjectKeyPress(edit, VK_RETURN);
    InjectKeyPress(edit, VK_ESCAPE);
    auto codes = Codes();
    // Typing and focusing sent notifications too, so only the last two are compared; the assertion
    // keeps the index below from running under zero.
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], EN_COMMIT);
    EXPECT_EQ(codes.back(), EN_CANCEL);
    EXPECT_EQ(Text(edit), u"x") << "the control leaves the text to its parent";

    // A hook sees every key first; one that handles Enter keeps it from
    // the control.
    struct KeyHook : CKWindowMessageHook {
        std::vector<WPARAM> keys;
        bool OnSubProc(UINT message, WPARAM wParam, LPARAM) override
        {
            // Returning true consumes a message, false lets it go on to the control. Only key
            // presses are recorded, so characters and releases do not blur the list.
            if (message != WM_KEYDOWN)
                return false;
            keys.push_back(wParam);
            return wParam == VK_RETURN;
        }
    } hook;
    hook.SetHookWindow(edit);
    parent.Clear();
    InjectKeyPress(edit, VK_RETURN);
    InjectKeyPress(edit, VK_BACK);
    EXPECT_EQ(hook.keys, (std::vector<WPARAM>{VK_RETURN, VK_BACK}));
    EXPECT_EQ(Codes(), (std::vector<WORD>{EN_CHANGE})) << "no EN_COMMIT; Backspace went on to the control";
    EXPECT_EQ(Text(edit), u"");
    // The hook is taken off while its window still exists, because the next part destroys the
    // control.
    hook.ReleaseHookWindow();

    // The parent may destroy the control while it handles a notification.
    parent.SetHandler([this](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        // This runs inside the control's own key handling. When the notification returns the
        // window is gone, so the control may not touch its state afterwards. Returning nullopt
        // leaves the message to the normal handling.
        if (m == WM_COMMAND && HIWORD(w) == EN_COMMIT)
            DestroyWindow(edit);
        return std::nullopt;
    });
    InjectKeyPress(edit, VK_RETURN);
    EXPECT_FALSE(IsWindow(edit));
}

TEST_F(EditTest, CandidatesCompleteWhatIsTyped)
{
    const std::vector<std::u16string> candidates{u"apple", u"Apricot", u"banana"};
    // lParam points to the vector itself, which lives until the end of the test. A null pointer,
    // as sent further down, removes the candidates.
    SendMessageW(edit, EM_SETCANDIDATES, 0, reinterpret_cast<LPARAM>(&candidates));
    InjectText(edit, u"a");
    EXPECT_EQ(Text(edit), u"apple");
    EXPECT_EQ(Selection(edit), (std::pair{1, 5})) << "the completion is selected";
    // The selected "pple" is replaced by what is typed. After "p" the text is again "apple"; after
    // "r" only "Apricot" fits, and "icot" is appended behind the typed "apr", so the capital A is
    // not taken over.
    InjectText(edit, u"pr");
    EXPECT_EQ(Text(edit), u"apricot") << "case is folded; what was typed stays";
    EXPECT_EQ(Selection(edit), (std::pair{3, 7}));
    // The completion from 3 to 7 is selected, so Backspace removes just that. Completing again
    // here would make it impossible to get rid of the suggestion.
    InjectKeyPress(edit, VK_BACK);
    EXPECT_EQ(Text(edit), u"apr") << "Backspace drops the completion without completing again";
    InjectText(edit, u"x");
    EXPECT_EQ(Text(edit), u"aprx");

    SendMessageW(edit, EM_SETCANDIDATES, 0, 0);
    SetWindowTextW(edit, u"");
    InjectText(edit, u"a");
    EXPECT_EQ(Text(edit), u"a") << "candidates cleared";
}

TEST_F(EditTest, TheMousePlacesTheCaretSelectsAndSelectsWords)
{
    SetWindowTextW(edit, u"hello world");
    // A point far to the right of the text puts the caret behind its last character, 11.
    InjectClick(edit, 190, 10);
    EXPECT_EQ(Selection(edit), (std::pair{11, 11}));
    InjectClick(edit, CaretX(u"hel") + 1, 10);
    EXPECT_EQ(Selection(edit), (std::pair{3, 3}));
    CClock::JumpTime(1000);  // no double click

    // Column 1 lies left of the text margin, so the anchor becomes 0. The press captures the
    // mouse, which keeps a drag going outside the control, and the release has to give the capture
    // back.
    InjectMouse(edit, WM_LBUTTONDOWN, 1, 10);
    EXPECT_EQ(GetCapture(), edit);
    InjectMouse(edit, WM_MOUSEMOVE, CaretX(u"hello"), 10, MK_LBUTTON);
    InjectMouse(edit, WM_LBUTTONUP, CaretX(u"hello"), 10);
    EXPECT_EQ(Selection(edit), (std::pair{0, 5}));
    EXPECT_EQ(GetCapture(), nullptr);
    CClock::JumpTime(1000);

    // The anchor 0 is left from the drag before. The Shift press moves the other end only, so the
    // selection shrinks from 0-5 to 0-3 instead of starting anew at 3.
    InjectMouse(edit, WM_LBUTTONDOWN, CaretX(u"hel"), 10, MK_SHIFT);
    InjectMouse(edit, WM_LBUTTONUP, CaretX(u"hel"), 10, MK_SHIFT);
    EXPECT_EQ(Selection(edit), (std::pair{0, 3})) << "Shift extends from the anchor";
    CClock::JumpTime(1000);

    // The point lies inside "world", so the double click selects from 6 to 11 whichever letter was
    // hit.
    InjectDoubleClick(edit, CaretX(u"hello wo"), 10);
    EXPECT_EQ(Selection(edit), (std::pair{6, 11}));

    // A press on an unfocused control focuses it.
    const HWND other = Make(WS_CHILD | WS_VISIBLE, u"x", 50, kId + 1);
    EXPECT_EQ(GetFocus(), other);
    CClock::JumpTime(1000);
    InjectClick(edit, 5, 10);
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(EditTest, DrawsTextCaretAndSelection)
{
    const CWindowImage empty = Image(edit);
    EXPECT_EQ(empty.At(100, 10), 0xFFFFFFFFu) << "a white background";

    InjectText(edit, u"ab");
    const CWindowImage withCaret = Image(edit);
    // One blink interval later the caret has changed from shown to hidden while the text is the
    // same, so the columns that differ are exactly those of the caret.
    CThreadLoop::AdvanceTime(530);
    const CWindowImage blinked = Image(edit);
    const std::vector<int> caret = DifferingColumns(withCaret, blinked);
    ASSERT_EQ(caret.size(), 1u) << "the caret is one pixel wide and blinks";
    EXPECT_NEAR(caret[0], CaretX(u"ab"), 1);
    // The search begins at the margin and ends before the caret column, so only the letters can
    // supply a dark pixel.
    bool inked = false;
    for (int x = 2; x < caret[0] - 1; ++x)
        for (int y = 0; y < 20; ++y)
            inked = inked || (blinked.At(x, y) & 0xFF) < 0x80;
    EXPECT_TRUE(inked) << "the text is drawn dark on white";

    // Counts pixels of the exact highlight colour. Blended pixels at the edges of letters do not
    // match, hence the check for a minimum rather than an area.
    const auto highlighted = [](const CWindowImage& image) {
        int n = 0;
        for (int x = 0; x < image.width; ++x)
            for (int y = 0; y < image.height; ++y)
                n += image.At(x, y) == 0xFF3399FFu;
        return n;
    };
    Chord(edit, VK_CONTROL, 'A');
    EXPECT_GT(highlighted(Image(edit)), 20) << "the selection is highlighted";
    // `blinked` was taken with the same text and the caret hidden, so equality with it shows that
    // neither highlight nor caret remains.
    SetFocus(nullptr);
    const CWindowImage unfocused = Image(edit);
    EXPECT_EQ(highlighted(unfocused), 0) << "no highlight and no caret without the focus";
    EXPECT_TRUE(DifferingColumns(unfocused, blinked).empty());

    EnableWindow(edit, FALSE);
    EXPECT_EQ(Image(edit).At(100, 10), 0xFFF0F0F0u) << "grey while disabled";
}

TEST_F(EditTest, ALongTextScrollsToKeepTheCaretInView)
{
    const HWND narrow = Make(WS_CHILD | WS_VISIBLE, u"", 60, kId + 1);
    InjectText(narrow, u"abcdefghijklmnopqrstuvwxyz");
    // Finds the caret by comparing two blink phases. The second advance brings the blink back to
    // the phase it began with, so the helper can be called again. It gives -1 unless exactly one
    // column differs.
    const auto caretColumn = [&] {
        const CWindowImage on = Image(narrow);
        CThreadLoop::AdvanceTime(530);
        const CWindowImage off = Image(narrow);
        CThreadLoop::AdvanceTime(530);
        const std::vector<int> columns = DifferingColumns(on, off);
        return columns.size() == 1 ? columns[0] : -1;
    };
    const int atEnd = caretColumn();
    // The control is 60 pixels wide and the text longer, so the view must have scrolled to hold
    // the caret near the right edge.
    EXPECT_GE(atEnd, 50);
    EXPECT_LT(atEnd, 60);
    InjectKeyPress(narrow, VK_HOME);
    EXPECT_EQ(caretColumn(), 2) << "scrolled back";
}

TEST_F(EditTest, AVeryLongTextInALargeFontStillShows)
{
    // The whole text would make an image too large to draw: what shows is.
    LOGFONTW large = TestFont();
    large.lfHeight = -100;
    SendMessageW(edit, EM_SETLOGFONT, 0, reinterpret_cast<LPARAM>(&large));
    SetWindowPos(edit, nullptr, 0, 0, 200, 120, SWP_NOMOVE | SWP_NOZORDER);
    const std::u16string text = std::u16string(32766, u'W') + u"\U0001F600";
    SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Counts the columns holding at least one dark pixel. The caret alone gives just one, so a
    // result over 20 means that letters were drawn.
    const auto inkedColumns = [&] {
        const CWindowImage image = Image(edit);
        int inked = 0;
        for (int x = 0; x < image.width; ++x)
            for (int y = 0; y < image.height; ++y)
                if ((image.At(x, y) & 0xFF) < 128) {
                    ++inked;
                    break;
                }
        return inked;
    };
    EXPECT_GT(inkedColumns(), 20) << "at the end";
    InjectKeyPress(edit, VK_HOME);
    EXPECT_GT(inkedColumns(), 20) << "at the start";
    // An empty selection moves the caret, and the view follows it to a part of the text far from
    // both ends.
    SendMessageW(edit, EM_SETSEL, 16000, 16000);
    EXPECT_GT(inkedColumns(), 20) << "in the middle";

    // Wider than 2^31 / 64 pixels: past what 26.6 pen positions in an int hold.
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // 2^31 / 64 is 33554432 pixels; 400000 letters pass that as soon as one is wider than about 84
    // pixels, which a W at a height of 100 is.
    const std::u16string longer(400000, u'W');
    SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(longer.c_str()));
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 400000);
    EXPECT_GT(inkedColumns(), 20) << "at the end of a text wider than an int of 26.6 pixels";
}

TEST(EditText, StopsWordsAndSurrogates)
{
    CEditText t;
    // In code units: "a" at 0, the pair at 1 and 2, "b" at 3, spaces at 4 and 5, "c" and "d" at 6
    // and 7. The flag of NextStop and PrevStop asks for word stops, which pass over the spaces to
    // 6.
    t.SetText(u"a\U0001F600b  cd");
    EXPECT_EQ(t.Length(), 8);
    EXPECT_EQ(t.NextStop(1, false), 3) << "over the pair";
    EXPECT_EQ(t.PrevStop(3, false), 1);
    t.Select(2, 2);
    EXPECT_EQ(t.Caret(), 1) << "never inside a pair";
    EXPECT_EQ(t.NextStop(0, true), 6);
    EXPECT_EQ(t.PrevStop(8, true), 6);
    int start = 0, end = 0;
    t.WordAt(4, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(4, 6)) << "a run of spaces";
    t.WordAt(8, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(6, 8)) << "the word left of the end";
    // With a selection, deleting forward removes the selected "a" and not the character behind it.
    // The second call has no selection and removes the pair that now starts at 0.
    t.Select(0, 1);
    EXPECT_TRUE(t.DeleteForward(false));
    EXPECT_EQ(t.Text(), u"\U0001F600b  cd");
    EXPECT_TRUE(t.DeleteForward(false));
    EXPECT_EQ(t.Text(), u"b  cd") << "the pair goes whole";
    EXPECT_FALSE(t.Complete({u"b  cdef"}, 6)) << "longer than the limit";
    // The deletions left the caret at 0, so it goes to the end of the text before completing. "x"
    // does not fit; "B  CDEF" fits without regard to case, and only its "EF" is appended.
    t.MoveCaret(5, false);
    EXPECT_TRUE(t.Complete({u"x", u"B  CDEF"}, 10));
    EXPECT_EQ(t.Text(), u"b  cdEF");
}

}  // namespace
