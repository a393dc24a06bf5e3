// The tab and its pages: buttons linked to pages by name switch them, the
// buttons' modes follow, the tab obeys "Tab"/"PageChange", pages can be
// disabled, a page shown from elsewhere becomes current, and pages or
// buttons deleted by the host are skipped.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "command/ZuHookCommandSender.h"
#include "control/ZuItemTab.h"
#include "tests/support/StageScene.h"

namespace {

using zutest::Log;
using zutest::Take;

// Two pages and a third of the first one's name; "first" and "second"
// are their buttons, named in other letters, "Third" matches no page.
// Each button has a click command of the skin's own.
const char* const kScene = R"(
    <BaseItem name="Main">
      <Item classname="CZuItemTab" name="tab">
        <Rect>0,0,300,200</Rect>
        <Item classname="CZuItemTabPage" name="First"><Rect>0,30,300,200</Rect></Item>
        <Item classname="CZuItemTabPage" name="Second"><Rect>0,30,300,200</Rect><Visible>0</Visible></Item>
        <Item classname="CZuItemTabPage" name="First">
          <Rect>0,30,300,200</Rect><Visible>0</Visible><Enable>0</Enable>
        </Item>
        <Item classname="CZuItemButton" name="first">
          <Rect>0,0,40,30</Rect>
          <Command name="Click" kind="Skin" command="first"/>
        </Item>
        <Item classname="CZuItemButton" name="second">
          <Rect>50,0,90,30</Rect>
          <Command name="Click" kind="Skin" command="second"/>
        </Item>
        <Item classname="CZuItemButton" name="Third">
          <Rect>100,0,140,30</Rect>
          <Command name="Click" kind="Skin" command="Third"/>
        </Item>
      </Item>
    </BaseItem>)";

struct Tab : zutest::StageTest {
    // Two pages share the name "First", so a lookup by name alone cannot tell them apart. The
    // search collects both, and the pointers rely on its order: the page declared first in the
    // skin comes first. A failed assertion here keeps the test body from running on null pointers.
    void SetUp() override
    {
        ASSERT_TRUE(scene.Load(kScene));
        tab = scene.Find<CZuItemTab>("tab");
        ASSERT_NE(tab, nullptr);
        CItemPtrArray pages;
        tab->SearchChildCItem(pages, u"First", CZuItemTabPage::GetClassNameW(), false);
        ASSERT_EQ(pages.GetSize(), 2);
        first = dynamic_cast<CZuItemTabPage*>(pages[0]);
        twin = dynamic_cast<CZuItemTabPage*>(pages[1]);
        second = scene.Find<CZuItemTabPage>("Second");
        ASSERT_TRUE(first && twin && second);
    }
    // Which pages show ("1" first, "2" second, "t" the twin) and the
    // buttons' modes, as "12t:first,second".
    std::string Shown() const
    {
        std::string shown;
        if (first->IsVisible())
            shown += "1";
        if (second->IsVisible())
            shown += "2";
        if (twin->IsVisible())
            shown += "t";
        // A button whose mode was never set adds nothing, so right after the load the text is
        // "1:On," with an empty end.
        return shown + ":" + scene.Mode("first") + "," + scene.Mode("second");
    }
    // Sends the command to the tab as if a control had issued it, with the page's name as first
    // parameter. The loop then runs until idle, so the switch and the log are complete when the
    // call returns.
    void Send(const char* kind, const char* command, const char* page)
    {
        CZuCommand sent(CString::FromUtf8(kind), CString::FromUtf8(command));
        sent.sPrm1 = CString::FromUtf8(page);
        CZuHookCommandSender::SendCommandOwn(tab, sent, nullptr);
        CThreadLoop::RunUntilIdle();
    }
    CZuItemTab* tab = nullptr;
    CZuItemTabPage *first = nullptr, *second = nullptr, *twin = nullptr;
};

TEST_F(Tab, ButtonsAndCommandsSwitchPagesAndTheButtonsModes)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* shown;
        Log host;  // what the host heard
    };
    // The steps build on each other, so their order matters. A linked button sends Tab/PageChange
    // in place of its own Skin command, while "Third" keeps its own. Calls made directly on the
    // tab log nothing. Disabling the current page falls back to the first enabled one; with none
    // left the page stays. The last step shows that a disabled page can still become current by
    // being made visible, which hides the page before it.
    const Step steps[] = {
        {"loaded", [] {}, "1:On,", {}},
        {"click second", [this] { scene.Click("second"); }, "2:Off,On", {"host:Tab/PageChange/Second"}},
        {"click first", [this] { scene.Click("first"); }, "1:On,Off", {"host:Tab/PageChange/First"}},
        {"click a button of no page", [this] { scene.Click("Third"); }, "1:On,Off", {"host:Skin/Third/"}},
        {"a page name the tab does not know",
         [this] { Send("tab", "pagechange", "Nobody"); },
         "1:On,Off",
         {"host:tab/pagechange/Nobody"}},
        {"a command of another kind",
         [this] { Send("Tabs", "PageChange", "Second"); },
         "1:On,Off",
         {"host:Tabs/PageChange/Second"}},
        {"PageChange in any case",
         [this] { Send("TAB", "pageCHANGE", "Second"); },
         "2:Off,On",
         {"host:TAB/pageCHANGE/Second"}},
        {"the current page again", [this] { tab->ChangePage(u"Second"); }, "2:Off,On", {}},
        {"disabling the current page", [this] { tab->EnablePage(u"Second", false); }, "1:On,Off", {}},
        {"disabling the last enabled page", [this] { tab->EnablePage(u"First", false); }, "1:On,Off", {}},
        {"a hidden page shown from elsewhere", [this] { second->SetVisible(true); }, "2:Off,On", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(Shown(), step.shown);
        // Take also empties the log, so each step is compared with its own commands alone.
        EXPECT_EQ(Take(scene.log), step.host);
    }
    EXPECT_FALSE(twin->IsVisible()) << "the page map holds the first page of a name";
    EXPECT_EQ(twin->GetButton(), scene.Find("first")) << "a page of a name taken still gets its button";
    // The cast turns the tab into the interface type the page holds, since a base part of an
    // object can have another address than the object.
    EXPECT_EQ(first->GetTab(), static_cast<CZuItemTabPageNotify*>(tab));
    EXPECT_TRUE(twin->IsEnabled()) << "the page's own flag";
    // The page has an IsEnabled of its own that hides the item's, so the item's flag can be read
    // only through the base type.
    EXPECT_FALSE(static_cast<CItem*>(twin)->IsEnabled()) << "the Enable element is the item's";
}

TEST_F(Tab, PagesAndButtonsTheHostDeletedAreSkipped)
{
    // The button outlives its page. Its click still reaches the host as a page change, but there
    // is nothing to switch to, so the first page stays.
    delete second;
    scene.Click("second");
    EXPECT_EQ(Take(scene.log), (Log{"host:Tab/PageChange/Second"}));
    EXPECT_TRUE(first->IsVisible());
    tab->EnablePage(u"Second", false);
    // With the second page deleted this is the last one left, and it stays visible although it is
    // disabled.
    tab->EnablePage(u"First", false);
    EXPECT_TRUE(first->IsVisible());

    delete scene.Find("first");
    // The page's pointer to its button is cleared when the button is deleted, so the page change
    // below does not touch freed memory.
    EXPECT_EQ(first->GetButton(), nullptr);
    tab->ChangePage(u"First");
    EXPECT_TRUE(first->IsVisible());

    // The name now fits only the twin. Neither the command nor the direct call may show it.
    delete first;
    Send("Tab", "PageChange", "First");
    tab->ChangePage(u"First");
    EXPECT_FALSE(twin->IsVisible()) << "the twin never entered the map";
    // The tab goes while the twin and two buttons are still in it. The fixture's pointer is dead
    // from here on, so the scene is asked by name.
    delete tab;
    EXPECT_EQ(scene.Find("tab"), nullptr);
}

}  // namespace
