// The in-place edit box over the native edit control.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/display/EditControl.h"
#include "platform/display/Inject.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "platform/wigo/IIEditBox.h"
#include "platform/wigo/IITextBox.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// Logs the edit-box events of its item and offers candidates.
class CEditLog : public CModuleStatics<CEditLog, CItemHookModule> {
public:
    CEditLog(CItem* item, Log* log) : CModuleStatics(item), m_log(log) {}
    // Called as the last step of the end event, so a test can delete the module or destroy the
    // item while the box is still ending.
    std::function<void()> onEnd;

    // Reads the text at the moment of the event, so the log shows what a listener would find then.
    void OnTextBoxChangeText() override { Note("text " + CIITextBox::GetModule(GetItem())->GetText().ToUtf8()); }
    void OnEditBoxGetStringCandidate(CStringArray& candidates) override
    {
        // The one candidate offered; typing "hel" is completed to it, while "X" and "bye" match
        // nothing.
        candidates.Add(u"helium");
        Note("candidates");
    }
    void OnEditBoxShowEditBox(bool show) override { Note(show ? "show" : "hide"); }
    void OnEditBoxEndRequest(const CEditBoxEndRequest& request) override
    {
        // Shows that the request carries the text of the box even when the edit is being given up.
        Note(std::string("request ") + (request.m_bCommit ? "commit " : "cancel ") + request.m_sText.ToUtf8());
    }
    void OnEditBoxEndEditBox(bool commit) override
    {
        Note(commit ? "end commit" : "end cancel");
        if (onEnd)
            onEnd();
    }

private:
    void Note(const std::string& what) { m_log->push_back(what); }
    Log* m_log;
};

struct EditBox : ::testing::Test {
    void SetUp() override
    {
        base.Create(&h.wnd);
        item.SetRect(10, 10, 110, 30);
        item.Create(&base);
        CIITextBox::CreateModule(&item)->SetText(u"hello");
        // Added after the text was set to "hello", so that change is not in the log.
        new CEditLog(&item, &log);
        box = CIIEditBox::CreateModule(&item);
    }
    // Reads what the native control shows, while Text below reads what the item holds. Texts of
    // more than 63 characters are cut.
    std::string ControlText() const
    {
        WCHAR text[64] = {};
        GetWindowTextW(box->GetControl(), text, 64);
        return CString(text).ToUtf8();
    }
    std::string Text() const { return CIITextBox::GetModule(&item)->GetText().ToUtf8(); }

    // Declared before the items, so it is destroyed after them and their hooks can write to it to
    // the end.
    Log log;
    CHostedItemsWnd h;
    CItem base, item;
    CIIEditBox* box = nullptr;
};

TEST_F(EditBox, ShowsTheControlOverTheItemAndCommitsWithEnter)
{
    ASSERT_TRUE(box->ShowEditBox());
    // Kept because the box gives null once it has ended, and the window must still be checked
    // then.
    const HWND control = box->GetControl();
    ASSERT_TRUE(control);
    WCHAR name[16] = {};
    GetClassNameW(control, name, 16);
    EXPECT_EQ(CString(name), CString(u"Edit"));
    EXPECT_EQ(GetParent(control), h.wnd.m_hWnd);
    RECT r{};
    GetWindowRect(control, &r);
    EXPECT_EQ(CRect(r), CRect(10, 10, 110, 30));
    EXPECT_EQ(ControlText(), "hello");
    EXPECT_EQ(GetFocus(), control);
    // The second call reports success but asks for no candidates and raises no second show event.
    EXPECT_TRUE(box->ShowEditBox()) << "shown already";
    EXPECT_EQ(log, (Log{"candidates", "show"}));

    InjectText(control, u"X");  // the whole text was selected
    // The item's text changes with each typed character, not at the commit.
    EXPECT_EQ(Text(), "X");
    item.SetPosition(CPoint(20, 40));
    GetWindowRect(control, &r);
    EXPECT_EQ(CRect(r), CRect(20, 40, 120, 60)) << "the control follows the item";
    InjectKeyPress(control, VK_RETURN);
    // Enter raises the request while the box is still up, then the box is hidden, and the end is
    // told last.
    EXPECT_EQ(log, (Log{"candidates", "show", "text X", "request commit X", "hide", "end commit"}));
    EXPECT_FALSE(IsWindow(control));
    EXPECT_EQ(box->GetControl(), nullptr);
    EXPECT_EQ(GetFocus(), h.wnd.m_hWnd) << "the focus goes back to the items window";
    EXPECT_EQ(Text(), "X");
    box->EndEditBox(true);  // ended already: nothing
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(EditBox, TheControlFollowsAMovingAncestorAndStopsWatchingAtTheEnd)
{
    // item inside middle inside base
    CItem middle;
    middle.SetRect(0, 0, 200, 100);
    middle.Create(&base);
    // On the heap, so the test can delete the item while its box is open.
    auto* inner = new CItem;
    inner->SetRect(5, 5, 55, 25);
    inner->Create(&middle);
    CIIEditBox* innerBox = CIIEditBox::CreateModule(inner);
    ASSERT_TRUE(innerBox->ShowEditBox());
    const HWND control = innerBox->GetControl();
    // Counted while the box is shown, so the number includes the watch on the parent; once the box
    // ends there must be one less.
    const int hooks = middle.GetHookModuleCount();
    base.SetPosition(CPoint(30, 0));
    RECT r{};
    GetWindowRect(control, &r);
    // The offsets add up: 30 from the base, 0 from the middle, 5 from the item.
    EXPECT_EQ(CRect(r), CRect(35, 5, 85, 25)) << "the grandparent moved";
    middle.SetRect(10, 20, 210, 120);
    GetWindowRect(control, &r);
    EXPECT_EQ(CRect(r), CRect(45, 25, 95, 45)) << "the parent moved";
    innerBox->EndEditBox(true);
    EXPECT_EQ(middle.GetHookModuleCount(), hooks - 1) << "the watch went with the box";
    ASSERT_TRUE(innerBox->ShowEditBox());
    delete inner;  // the box goes with its item, the watches with it
    EXPECT_EQ(middle.GetHookModuleCount(), hooks - 1);
    // Moves the ancestor once more after the item and its box are gone, when no watch may be left
    // to react.
    base.SetPosition(CPoint(0, 0));
}

TEST_F(EditBox, EscapeGivesTheTextBackAndTheFocusLossCommits)
{
    ASSERT_TRUE(box->ShowEditBox());
    InjectText(box->GetControl(), u"bye");
    InjectKeyPress(box->GetControl(), VK_ESCAPE);
    EXPECT_EQ(Text(), "hello");
    // Each typed letter changed the text. On Escape the request still carries "bye", and the old
    // text comes back before the end event, so a listener to that event finds "hello".
    EXPECT_EQ(log, (Log{"candidates", "show", "text b", "text by", "text bye", "request cancel bye", "hide",
                        "text hello", "end cancel"}));

    log.clear();
    ASSERT_TRUE(box->ShowEditBox());
    InjectText(box->GetControl(), u"hel");  // completed from the candidates
    EXPECT_EQ(Text(), "helium");
    // Another window taking the focus ends the box just as Enter does, and the completed text
    // stays.
    CTestHost other;
    SetFocus(other.hwnd);
    EXPECT_EQ(box->GetControl(), nullptr);
    EXPECT_EQ(log.back(), "end commit");
    EXPECT_EQ(Text(), "helium");

    ASSERT_TRUE(box->ShowEditBox());
    // Hiding the parent is enough, although the item's own visible flag is not touched.
    base.SetVisible(false);
    EXPECT_EQ(box->GetControl(), nullptr) << "an item no longer drawn ends its box";
    EXPECT_EQ(log.back(), "end commit");
}

TEST_F(EditBox, LimitAndDigitsOnly)
{
    box->SetLimitText(3);
    box->SetAcceptOnlyNumber(true);
    ASSERT_TRUE(box->ShowEditBox());
    // The "a" is dropped, 1, 2 and 3 fill the limit, and 4 and 5 no longer fit.
    InjectText(box->GetControl(), u"12a345");
    EXPECT_EQ(ControlText(), "123");
    // Both settings act on the box already shown. A limit of 0 means no limit, so "ab" is added to
    // the three digits.
    box->SetAcceptOnlyNumber(false);
    box->SetLimitText(0);
    InjectText(box->GetControl(), u"ab");
    EXPECT_EQ(Text(), "123ab");
}

TEST_F(EditBox, EndingWhileTheItemOrModuleGoes)
{
    CItemsWnd windowless;
    CItem loneBase, lone;
    loneBase.Create(&windowless);
    lone.Create(&loneBase);
    EXPECT_FALSE(CIIEditBox::CreateModule(&lone)->ShowEditBox()) << "no window to put it in";

    ASSERT_TRUE(box->ShowEditBox());
    HWND control = box->GetControl();
    // Destroying the item closes the window directly, without the request, hide and end events of
    // a normal end.
    item.Destroy();
    EXPECT_FALSE(IsWindow(control)) << "a destroyed item closes its box";
    EXPECT_EQ(log, (Log{"candidates", "show"})) << "without events";

    ASSERT_TRUE(item.Create(&base));
    ASSERT_TRUE(box->ShowEditBox());
    // Deletes the box from inside its own last event, so the code that raised it must not touch
    // the box afterwards.
    CEditLog::GetModule(&item)->onEnd = [this] { item.DeleteHookModule(box); };
    InjectKeyPress(box->GetControl(), VK_RETURN);
    EXPECT_EQ(CIIEditBox::GetModule(&item), nullptr);
    // Runs what is still queued on the thread, now that the box is gone.
    CThreadLoop::RunUntilIdle();

    // The old module was deleted by the reaction, so a new one is needed. This time the reaction
    // destroys the item instead.
    box = CIIEditBox::CreateModule(&item);
    ASSERT_TRUE(box->ShowEditBox());
    control = box->GetControl();
    CEditLog::GetModule(&item)->onEnd = [this] { item.Destroy(); };
    InjectKeyPress(control, VK_ESCAPE);
    EXPECT_FALSE(IsWindow(control));
    EXPECT_FALSE(item.IsCreated());
}

}  // namespace
