// A stage from an inline skin on a host window, with a host observer and
// injected input: the scene of the tests of items that a skin makes.
//
//   struct Button : zutest::StageTest {};
//   TEST_F(Button, AClickSendsItsCommand)
//   {
//       ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"> ... </BaseItem>)"));
//       scene.Click("ok");
//       EXPECT_EQ(scene.log, (zutest::Log{"host:App/Ok/"}));
//   }
//
// Life: the scene does not own the stage; it registers its observer with
// it at once (and again at each Load and Reload, since the stage's Destroy
// releases its observers) and, at its end, destroys the stage (which writes a compiled
// copy when one was asked for), releases the observer, destroys the host
// window and runs the loop until idle. Declare the stage before the scene.
// The clock is manual for the scene's life.
//
// Items are named as the skin names them and looked for in every items
// window of the stage, the main one first; a missing item fails the test
// (ADD_FAILURE) and the call does nothing. Points are in the item's own
// coordinates (its top-left is (0, 0), before any scaling), and may lie
// outside it. Every input runs the loop until idle before returning, so
// what the input caused has happened; clicks first let the double-click
// time pass, so two Clicks are two clicks and not a double click.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "command/ZuCommandObserver.h"
#include "stage/ZuStage.h"
#include "tests/support/HostWindow.h"
#include "tests/support/Log.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Print.h"

namespace zutest {

// Records the commands that reach it, as "tag:Kind/Command/sPrm1". The
// log is not locked: commands for it arrive on one thread at a time.
class CCommandLog : public CZuCommandObserver {
public:
    CCommandLog(Log* log, std::string tag) : m_log(log), m_tag(std::move(tag)) {}
    ~CCommandLog() override { CloseCommands(); }
    CCommandLog(const CCommandLog&) = delete;
    CCommandLog& operator=(const CCommandLog&) = delete;
    void OnCommand(const CZuCommand& command) override;

private:
    Log* m_log;
    std::string m_tag;
};

// A skin document whose root element holds `body`.
std::string Skin(const std::string& body);

class CStageScene {
public:
    explicit CStageScene(CZuStage& stage, const CRect& hostRect = CHostWindow::kRect);
    ~CStageScene();
    CStageScene(const CStageScene&) = delete;
    CStageScene& operator=(const CStageScene&) = delete;

    // Writes Skin(body) to `name` in the test's scratch folder and creates
    // the stage from it on the host; the skin's folder is the data folder.
    // `compiled`: the stage reads and writes the compiled copy.
    bool Load(const std::string& body, bool compiled = false, const std::string& name = "skin.xml");
    // Destroys the stage, which writes the compiled copy, and creates it
    // again from the same skin with the copy; false unless the copy was
    // what the stage read.
    bool Reload();
    // Registers the host observer with the stage again, after a Destroy
    // and Create of the test's own.
    void Observe();

    // The named item, or null (without a failure); as a class of its own,
    // null when it is not of that class.
    CItem* Find(const char* name) const;
    template <class T>
    T* Find(const char* name) const
    {
        return dynamic_cast<T*>(Find(name));
    }
    // The item's mode as UTF-8 ("" for the default mode or a missing item).
    std::string Mode(const char* name) const;
    CItemsWnd* MainWnd() const { return stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN); }

    // ---- Input (see the top of this file) ----
    // In the middle of the item, or at `at`.
    void Click(const char* name);
    void Click(const char* name, CPoint at);
    void DoubleClick(const char* name);
    void RightClick(const char* name);
    // The mouse moves (no button) to `at`.
    void Move(const char* name, CPoint at);
    // The left button goes down at `from`, the mouse moves to `to` in
    // `steps` even steps with it held, and the button comes up there.
    void Drag(const char* name, CPoint from, CPoint to, int steps = 4);
    // The wheel over the middle of the item, `delta` in WHEEL_DELTA units.
    void Wheel(const char* name, int delta);
    // A key pressed and released while the keys of `held` (VK_SHIFT,
    // VK_CONTROL) are held, given to the window with the key focus when it
    // is an items window of the stage or lies in one (an edit box's
    // control), else to the main items window.
    void PressKey(UINT vk, std::initializer_list<UINT> held = {});
    // WM_CHAR for every code unit of the text, to the same window.
    void Type(std::u16string_view text);
    // Moves the manual clock on by `ms`, running what falls due.
    static void Advance(LONGLONG ms) { CManualClock::Advance(ms); }

    // ---- Pixels ----
    // The pixel at `at` of the bitmap the item's items window draws into
    // (0xAARRGGBB), once the loop is idle and pending areas are drawn; 0
    // outside the bitmap or for a missing item.
    std::uint32_t Pixel(const char* name, CPoint at);

    CManualClock clock;
    CZuStage& stage;
    Log log;       // the host observer's, as "host:Kind/Command/sPrm1"
    CString skin;  // the last skin Load wrote
    CHostWindow host;

private:
    // The item's items window and the client point of `at` in it, or
    // false (failing the test).
    bool Locate(const char* name, CPoint at, HWND& window, CPoint& client) const;
    bool LocateCentre(const char* name, HWND& window, CPoint& client) const;
    HWND KeyWindow() const;

    CCommandLog m_observer{&log, "host"};
};

// A gtest fixture of a stage of class TStage (CZuStage unless told) and
// its scene.
template <class TStage = CZuStage>
class TStageTest : public ::testing::Test {
protected:
    TStage stage;
    CStageScene scene{stage};
};
using StageTest = TStageTest<>;

}  // namespace zutest
