// The combo box under Xvfb: its open list is a mapped, override-redirect X
// window at the list's screen rectangle, and a click synthesised with
// XTest on a row chooses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "control/ZuItemComboBox.h"
#include "tests/platform/display/X11TestSupport.h"
#include "tests/support/StageScene.h"
#include "tests/support/TestTmp.h"

#include <X11/extensions/XTest.h>

using namespace x11test;

namespace {

const char* const kSkin = R"(
    <BaseItem name="Main">
      <Item classname="CZuItemComboBox" name="combo">
        <Rect>20,20,140,40</Rect>
        <ListBox>
          <ListView><ListElementSize>0,20</ListElementSize></ListView>
          <AddString>red</AddString>
          <AddString>green</AddString>
          <AddString>blue</AddString>
        </ListBox>
        <Command name="ComboBoxSelectChanged" kind="Combo" command="Changed" paramA="%bUserOperation%"/>
      </Item>
    </BaseItem>)";

class ComboBoxX11 : public X11Fixture {
protected:
    void ClickAtScreen(POINT at)
    {
        // The events go to whatever window lies under the pointer, so a hit proves that the popup
        // is really there on top. XSync waits until the server has handled them.
        XTestFakeMotionEvent(m_x, DefaultScreen(m_x), at.x, at.y, CurrentTime);
        XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
        XSync(m_x, False);
    }
    // The X window's rectangle on the screen.
    CRect ScreenRect(::Window w)
    {
        // Lets the server finish earlier requests first, so a window just moved is not measured at
        // its old place.
        XSync(m_x, False);
        XWindowAttributes a{};
        ::Window child = 0;
        int x = 0, y = 0;
        // Window attributes give a position relative to the parent, so the window's origin is
        // translated to root coordinates instead. A failure gives an empty rectangle, which
        // matches no open list.
        if (!XGetWindowAttributes(m_x, w, &a) ||
            !XTranslateCoordinates(m_x, w, DefaultRootWindow(m_x), 0, 0, &x, &y, &child))
            return CRect();
        return CRect(x, y, x + a.width, y + a.height);
    }
};

TEST_F(ComboBoxX11, TheOpenListIsAnOverrideRedirectWindowWhoseRowsChoose)
{
    UseX11();
    const std::filesystem::path skin = std::filesystem::path(zutest::TmpDir()) / "combo-x11.xml";
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // stage reads it.
    std::ofstream(skin, std::ios::binary) << zutest::Skin(kSkin);
    zutest::Log commands;
    // Declared outside the block, so the host outlives the stage that holds it as an observer.
    zutest::CCommandLog host(&commands, "host");
    {
        CZuStage stage;
        zutest::CHostWindow window(CRect(40, 30, 340, 260));
        stage.GetCommandObservable().AddObserver(&host);
        ASSERT_TRUE(stage.Create(window, CString::FromUtf8(skin.string()), CString(), false));
        // Mapping is asynchronous under X, and a click before the window is viewable would miss
        // it.
        ASSERT_TRUE(WaitViewable(window));
        auto* combo = dynamic_cast<CZuItemComboBox*>(stage.SearchItem(u"combo", CString()));
        ASSERT_NE(combo, nullptr);

        const CRect button = combo->GetListButton()->GetRectScreenScale();
        ClickAtScreen(POINT{button.CenterPoint().x, button.CenterPoint().y});
        ASSERT_TRUE(Pump([&] { return combo->IsListBoxOpened(); })) << "the button's click did not open the list";
        const HWND popup = combo->GetListBoxWnd()->GetSafeHwnd();
        ASSERT_TRUE(WaitViewable(popup));
        XWindowAttributes a{};
        ASSERT_TRUE(XGetWindowAttributes(m_x, XOf(popup), &a));
        EXPECT_TRUE(a.override_redirect);
        const CRect list = combo->CalcListBoxRect();
        // The host window is at (40, 30) and the combo box spans (20, 20) to (140, 40) in it: left
        // 60, right 180, top 30 + 40 = 70, bottom 70 + 3 * 20 = 130.
        EXPECT_EQ(list, CRect(60, 70, 180, 130)) << "below the combo box, three rows of 20";
        EXPECT_EQ(ScreenRect(XOf(popup)), list);

        ClickAtScreen(POINT{list.left + 20, list.top + 30});  // the second row
        ASSERT_TRUE(Pump([&] { return !commands.empty(); })) << "no choice reached the host";
        EXPECT_EQ(commands, (zutest::Log{"host:Combo/Changed/1"}));
        EXPECT_EQ(combo->GetText(), u"green");
        EXPECT_FALSE(combo->IsListBoxOpened());
        stage.Destroy();
        stage.GetCommandObservable().ReleaseObserver(&host);
    }
    // Runs what is still queued after the stage and the window are gone, before the test ends.
    CThreadLoop::RunUntilIdle();
}

}  // namespace
