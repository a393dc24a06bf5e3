// The event-to-command hook: tables by mode and event, reserved words, and
// delivery to the item, its observing ancestors and the stage.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command/ZuHookCommandSender.h"
#include "platform/display/Inject.h"
#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemsTimer.h"
#include "stage/ZuGlobals.h"
#include "tests/stage/StageTestSupport.h"

using namespace stagetest;

namespace {

// An item that is also a command observer: logs "name:Kind/Command/sPrm1"
// and keeps the commands; `react` runs after each one.
class CObserverItem : public CZuItemPlain, public CZuCommandObserver {
public:
    CObserverItem(Log* log, const char* name) : m_log(log) { SetName(CString::FromUtf8(name)); }
    void OnCommand(const CZuCommand& command) override
    {
        m_log->push_back(U8(GetName()) + ":" + U8(command.Kind) + "/" + U8(command.Command) + "/" + U8(command.sPrm1));
        received.push_back(command);
        // Comes last, after the command is logged and kept, because a reaction may destroy this
        // very item; OnCommand uses none of its members afterwards.
        if (react)
            react(command);
    }
    std::vector<CZuCommand> received;
    std::function<void(const CZuCommand&)> react;

private:
    Log* m_log;
};

// Makes one command of kind K per name, all with the same text in sPrm1.
CZuCommandArray Commands(std::initializer_list<const char16_t*> names, const char16_t* param = u"")
{
    CZuCommandArray commands;
    for (const char16_t* name : names) {
        CZuCommand command(u"K", name);
        command.sPrm1 = param;
        commands.Add(command);
    }
    return commands;
}

// A stage without a skin on a host window; below its plain Main base item
// an observing "bar", a plain "mid" and an observing "leaf" with the hook.
struct CommandHook : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(stage.Create(host.hwnd, CString(), CString(), false));
        // hostLog stands for the host program: it watches the stage's own observable, which a hook
        // serves after the observing items.
        stage.GetCommandObservable().AddObserver(&hostLog);
        base = stage.Base();
        // Parents are created before children, and the hook comes last, when leaf already has all
        // its ancestors to look for observers in.
        ASSERT_TRUE(Place(bar, base, CRect(10, 10, 200, 150)));
        ASSERT_TRUE(Place(mid, bar, CRect(0, 0, 150, 100)));
        ASSERT_TRUE(Place(leaf, mid, CRect(20, 20, 60, 50)));
        hook = CZuHookCommandSender::CreateModule(leaf);
    }
    // Also runs after the test that destroys the stage itself, so Destroy has to bear a second
    // call.
    void TearDown() override { stage.Destroy(); }

    static bool Place(CItem* item, CItem* parent, const CRect& rect)
    {
        item->SetRect(rect);
        return item->Create(parent);
    }
    void Send(const char16_t* event, const CZuHookCommandSender::CChangeTable* context = nullptr)
    {
        hook->SendCommandCommon(event, context);
    }
    HWND MainWindow() const { return stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN)->GetSafeHwnd(); }

    CHostWindow host;
    CTestStage stage;
    Log log;
    CCommandLog hostLog{&log, "host"};
    CItem* base = nullptr;
    // Deleted with the base item.
    CObserverItem* bar = new CObserverItem(&log, "bar");
    CZuItemPlain* mid = new CZuItemPlain;
    CObserverItem* leaf = new CObserverItem(&log, "leaf");
    // Belongs to leaf and goes with it. A test that deletes either of them must not use this
    // pointer afterwards.
    CZuHookCommandSender* hook = nullptr;
};

TEST_F(CommandHook, AClickReachesTheItemItsObservingAncestorsAndTheStageInThatOrder)
{
    // Each command goes the whole way up before the next one starts. %ItemName% stands for the
    // item with the hook, so bar and the host also see "leaf".
    hook->SetCommand(CString(), ZuEventString::g_cEventClick, Commands({u"Open", u"Show"}, u"%ItemName%"));
    // Client point (40, 40) lies in leaf: bar at 10, mid at 0, leaf at 20.
    InjectClick(MainWindow(), 40, 40);
    EXPECT_EQ(log, (Log{"leaf:K/Open/leaf", "bar:K/Open/leaf", "host:K/Open/leaf", "leaf:K/Show/leaf",
                        "bar:K/Show/leaf", "host:K/Show/leaf"}));

    // A command sent for an item without a hook takes the same way.
    log.clear();
    CZuCommand own(u"K", u"Own");
    own.sPrm1 = u"%ItemName%";
    mid->SetName(u"mid");
    // mid is no observer itself, so the way starts at bar, while the name put in is still that of
    // mid.
    CZuHookCommandSender::SendCommandOwn(mid, own, nullptr);
    EXPECT_EQ(log, (Log{"bar:K/Own/mid", "host:K/Own/mid"}));
}

TEST_F(CommandHook, TheModeWithoutAnEventMapFallsBackToTheDefaultModeAsAWhole)
{
    hook->SetCommand(CString(), ZuEventString::g_cEventClick, Commands({u"Default"}));
    // Selected has no map of its own yet, so the default mode's Click list is used.
    leaf->SetItemMode(u"Selected");
    Send(ZuEventString::g_cEventClick);
    EXPECT_EQ(log.front(), "leaf:K/Default/");

    log.clear();
    // This one entry gives Selected a map, and from then on the default mode is not asked for any
    // event of it: Click, which it lacks, sends nothing.
    hook->SetCommand(u"Selected", ZuEventString::g_cEventMouseIn, Commands({u"In"}));
    Send(ZuEventString::g_cEventClick);
    EXPECT_TRUE(log.empty()) << "Selected has a map, without Click";
    Send(ZuEventString::g_cEventMouseIn);
    EXPECT_EQ(log.front(), "leaf:K/In/");

    log.clear();
    hook->SetCommand(CString(), ZuEventString::g_cEventMouseOut, CZuCommandArray());
    // Back in the default mode, MouseOut finds a list with no commands and RButtonUp finds no
    // list; neither is an error.
    leaf->SetItemMode(CString());
    Send(ZuEventString::g_cEventMouseOut);
    Send(ZuEventString::g_cEventRButtonUp);
    EXPECT_TRUE(log.empty()) << "an empty list and an event without a list send nothing";
}

TEST_F(CommandHook, ReservedWordsAreReplacedWhereAParameterIsExactlyTheWord)
{
    using Raise = std::function<void(CZuHookCommandSender&)>;
    struct Case {
        const char16_t* event;
        Raise raise;
        const char* user;   // what "%bUserOperation%" becomes
        const char* point;  // what "%Point%" becomes
    };
    // Declared before the table because one row's lambda refers to it.
    CUIntArray changed;
    // Events that carry a user flag but no point give "0,0". The last two rows leave both words as
    // they were written, although OnMouseIn is handed a point.
    const Case cases[] = {
        {ZuEventString::g_cEventClick, [](CZuHookCommandSender& h) { h.OnClick(0, CPoint(3, 4)); }, "0", "3,4"},
        {ZuEventString::g_cEventContextMenu, [](CZuHookCommandSender& h) { h.OnContextMenu(CPoint(-7, 8)); }, "0",
         "-7,8"},
        {ZuEventString::g_cEventSliderPositionChanged, [](CZuHookCommandSender& h) { h.OnSliderPositionChanged(true); },
         "1", "0,0"},
        {ZuEventString::g_cEventGroupManagerSelectChanged,
         [&changed](CZuHookCommandSender& h) { h.OnGroupManagerSelectChanged(changed, true); }, "1", "0,0"},
        {ZuEventString::g_cEventComboBoxSelectChanged,
         [](CZuHookCommandSender& h) { h.OnComboBoxSelectChanged(false); }, "0", "0,0"},
        {ZuEventString::g_cEventMouseIn, [](CZuHookCommandSender& h) { h.OnMouseIn(CPoint(1, 1), nullptr); },
         "%bUserOperation%", "%Point%"},
        {ZuEventString::g_cEventPeriodic, [](CZuHookCommandSender& h) { h.OnLButtonPeriodic(); }, "%bUserOperation%",
         "%Point%"},
    };
    CZuCommand words(u"K", u"Words");
    words.sPrm1 = u"%bUserOperation%";
    words.sPrm2 = u"%Point%";
    words.sPrm3 = u"%ItemName%";
    // Each parameter of this command tries one rule: a word that is replaced, a word inside a
    // longer text and a word in the wrong case.
    CZuCommand others(u"K", u"Others");
    others.sPrm1 = u"%pItem%";
    others.sPrm2 = u"name: %ItemName%";
    others.sPrm3 = u"%itemname%";
    CZuCommandArray list;
    list.Add(words);
    list.Add(others);
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.event));
        hook->SetCommand(CString(), c.event, list);
        leaf->received.clear();
        // Calls the hook's handler directly, without a window message; the handler picks the list
        // stored under its own event, which has to be the one named in the row.
        c.raise(*hook);
        ASSERT_EQ(leaf->received.size(), 2u);
        EXPECT_EQ(U8(leaf->received[0].sPrm1), c.user);
        EXPECT_EQ(U8(leaf->received[0].sPrm2), c.point);
        EXPECT_EQ(U8(leaf->received[0].sPrm3), "leaf");
        // The item has two base classes, so its address as a CItem need not be that of the whole
        // object. The cast makes sure the same address is compared.
        EXPECT_EQ(leaf->received[1].sPrm1, CZuHookCommandSender::Ptr2String(static_cast<CItem*>(leaf)));
        EXPECT_EQ(U8(leaf->received[1].sPrm2), "name: %ItemName%") << "inside a longer text";
        EXPECT_EQ(U8(leaf->received[1].sPrm3), "%itemname%") << "case-sensitive";
    }
}

TEST_F(CommandHook, PointerTextsReadBackAndNameOnlyLiveItems)
{
    const CString text = CZuHookCommandSender::Ptr2String(static_cast<CItem*>(leaf));
    // A 64-bit pointer written as two hex digits for each of its eight bytes.
    EXPECT_EQ(text.GetLength(), 16);
    EXPECT_EQ(CZuHookCommandSender::String2Ptr(text), static_cast<CItem*>(leaf));
    EXPECT_EQ(CZuHookCommandSender::String2ItemPtr(text), static_cast<CItem*>(leaf));
    EXPECT_EQ(CZuHookCommandSender::String2Ptr(u"no pointer"), nullptr);
    EXPECT_EQ(CZuHookCommandSender::String2ItemPtr(u"no pointer"), nullptr);

    int local = 0;
    // A well-formed text for an address that is no item: String2Ptr just converts it, while
    // String2ItemPtr also requires a live item there.
    const CString notAnItem = CZuHookCommandSender::Ptr2String(&local);
    EXPECT_EQ(CZuHookCommandSender::String2Ptr(notAnItem), &local) << "unchecked";
    EXPECT_EQ(CZuHookCommandSender::String2ItemPtr(notAnItem), nullptr);

    // text still spells the old address. The lookup has to go by the items that exist, since the
    // memory behind the address is gone.
    delete leaf;
    EXPECT_EQ(CZuHookCommandSender::String2ItemPtr(text), nullptr) << "deleted";
}

TEST_F(CommandHook, AReactionThatEndsTheItemStopsTheRestOfTheList)
{
    hook->SetCommand(CString(), ZuEventString::g_cEventClick, Commands({u"First", u"Second", u"Third"}));
    // bar is second in turn, so leaf and its hook vanish halfway through the first command: the
    // host does not get First, and Second and Third are not sent at all.
    bar->react = [this](const CZuCommand&) { delete leaf; };
    Send(ZuEventString::g_cEventClick);
    EXPECT_EQ(log, (Log{"leaf:K/First/", "bar:K/First/"})) << "the hook went with its item";
}

TEST_F(CommandHook, AReactionThatDeletesTheHookStopsTheSendAndLeavesTheItem)
{
    hook->SetCommand(CString(), ZuEventString::g_cEventClick, Commands({u"Drop", u"After"}));
    leaf->react = [this](const CZuCommand&) {
        leaf->react = nullptr;
        // Only the hook goes. The command under way stops after leaf, so bar and the host miss
        // Drop, and After is not sent.
        EXPECT_TRUE(leaf->DeleteHookModule(hook));
    };
    Send(ZuEventString::g_cEventClick);
    EXPECT_EQ(log, (Log{"leaf:K/Drop/"}));

    // A second hook beside the first sends its whole list.
    log.clear();
    CZuHookCommandSender::CreateModule(leaf);
    // Adds another hook next to the one just made. The send below goes through this one alone, and
    // received was cleared of the earlier Drop, so the count is exactly its two commands.
    CZuHookCommandSender* second = CZuHookCommandSender::CreateModuleR(leaf);
    second->SetCommand(CString(), ZuEventString::g_cEventClick, Commands({u"One", u"Two"}));
    leaf->received.clear();
    second->SendCommandCommon(ZuEventString::g_cEventClick, nullptr);
    EXPECT_EQ(leaf->received.size(), 2u);
}

TEST_F(CommandHook, AReactionThatClosesTheItemsWindowStopsTheSendWithoutTouchingIt)
{
    hook->SetCommand(CString(), ZuEventString::g_cEventClick, Commands({u"Close", u"After"}));
    leaf->react = [this](const CZuCommand&) {
        // The stage goes with its windows and items, hook included.
        leaf->react = nullptr;
        stage.Destroy();
    };
    Send(ZuEventString::g_cEventClick);
    // Neither the observers further up nor the second command are reached, as the send must not
    // look at the item or hook once the window has gone.
    EXPECT_EQ(log, (Log{"leaf:K/Close/"}));
}

TEST_F(CommandHook, AListAppendedToDuringItsSendIsSentAsItWasAndWhollyNextTime)
{
    hook->SetCommand(CString(), ZuEventString::g_cEventClick, Commands({u"A", u"B"}));
    leaf->react = [this](const CZuCommand&) {
        leaf->react = nullptr;
        // Enough to make the pooled list grow its storage.
        for (int i = 0; i < 64; ++i)
            hook->AppendCommand(CString(), ZuEventString::g_cEventClick, Commands({u"C"}));
    };
    Send(ZuEventString::g_cEventClick);
    // The running send delivers A and B as they were at its start, unaffected by the appends made
    // while A was delivered.
    EXPECT_EQ(leaf->received.size(), 2u);
    leaf->received.clear();
    Send(ZuEventString::g_cEventClick);
    // The 2 original commands and the 64 appended ones.
    EXPECT_EQ(leaf->received.size(), 66u);
}

TEST_F(CommandHook, EqualListsArePooledSoAnAppendReachesEveryPairThatSharesIt)
{
    const CZuCommandArray list = Commands({u"A"});
    hook->SetCommand(CString(), ZuEventString::g_cEventClick, list);
    hook->SetCommand(u"On", ZuEventString::g_cEventMouseIn, list);
    hook->SetCommand(CString(), ZuEventString::g_cEventMouseOut, Commands({u"Other"}));
    // Click in the default mode and MouseIn in On were set with equal lists and share one, so B
    // shows up under both. MouseOut was set with a different list and keeps only Other.
    hook->AppendCommand(u"On", ZuEventString::g_cEventMouseIn, Commands({u"B"}));
    // A pair without a list is set.
    hook->AppendCommand(u"Off", ZuEventString::g_cEventClick, Commands({u"C"}));

    CZuCommandArray out;
    ASSERT_TRUE(hook->GetCommand(CString(), ZuEventString::g_cEventClick, out));
    EXPECT_EQ(out, Commands({u"A", u"B"}));
    ASSERT_TRUE(hook->GetCommand(CString(), ZuEventString::g_cEventMouseOut, out));
    EXPECT_EQ(out, Commands({u"Other"}));
    ASSERT_TRUE(hook->GetCommand(u"Off", ZuEventString::g_cEventClick, out));
    EXPECT_EQ(out, Commands({u"C"}));
    // A known mode without this event and a mode that was never set both count as having no list.
    EXPECT_FALSE(hook->GetCommand(u"Off", ZuEventString::g_cEventMouseIn, out));
    EXPECT_FALSE(hook->GetCommand(u"Nowhere", ZuEventString::g_cEventClick, out));
}

TEST_F(CommandHook, PeriodicListsSwitchTheButtonsPeriodicEventsOn)
{
    EXPECT_FALSE(leaf->IsPeriodic());
    // It is the setting of a Periodic list that switches the item over, whatever the list
    // contains.
    hook->SetCommand(CString(), ZuEventString::g_cEventPeriodic, CZuCommandArray());
    EXPECT_TRUE(leaf->IsPeriodic()) << "even for an empty list";

    hook->SetCommand(CString(), ZuEventString::g_cEventLButtonPeriodicBegin, Commands({u"Begin"}));
    hook->SetCommand(CString(), ZuEventString::g_cEventPeriodic, Commands({u"Tick"}));
    InjectMouse(MainWindow(), WM_LBUTTONDOWN, 40, 40);
    // The first tick comes after the first delay and the next one period later, which makes two.
    CThreadLoop::AdvanceTime(CItemsPeriodicEvent::kFirstDelayMs + CItemsPeriodicEvent::kPeriodMs);
    InjectMouse(MainWindow(), WM_LBUTTONUP, 40, 40);
    // Three more periods after the button is up would add three ticks if the release did not stop
    // them.
    CThreadLoop::AdvanceTime(CItemsPeriodicEvent::kPeriodMs * 3);
    Log events;
    for (const CZuCommand& c : leaf->received)
        events.push_back(U8(c.Command));
    EXPECT_EQ(events, (Log{"Begin", "Tick", "Tick"}));
}

TEST_F(CommandHook, AHookMadeBeforeItsItemJoinsTheTreeFindsItsObserversWhenTheItemIsCreated)
{
    auto* late = new CObserverItem(&log, "late");
    late->SetName(u"late");
    CZuHookCommandSender* early = CZuHookCommandSender::CreateModule(late);
    // late has no parent yet, so there are no ancestors to search and the stage is not known
    // either.
    EXPECT_EQ(early->GetObservers().GetSize(), 1) << "only the item itself";
    // Creating the item under bar is what lets the hook find bar and the stage; without a new
    // search at that point only late would get the command.
    ASSERT_TRUE(Place(late, bar, CRect(0, 0, 5, 5)));
    early->SetCommand(CString(), ZuEventString::g_cEventClick, Commands({u"Late"}));
    early->SendCommandCommon(ZuEventString::g_cEventClick, nullptr);
    EXPECT_EQ(log, (Log{"late:K/Late/", "bar:K/Late/", "host:K/Late/"}));
}

}  // namespace

namespace {

TEST(CommandHookFromSkin, AClickOnAnItemOfTheSkinReachesTheHostWithItsName)
{
    CHostWindow host;
    CTestStage stage;
    Log log;
    CCommandLog hostLog(&log, "host");
    stage.GetCommandObservable().AddObserver(&hostLog);
    // The Click entry in the skin takes the place of SetCommand: its kind, command and paramA come
    // out as the three parts of the logged line.
    const CString skin = WriteFile(TestFolder() + "skin.xml", Skin(R"(
        <BaseItem name="Main">
            <Item name="button"><Rect>10,10,50,30</Rect>
                <Command name="Click" kind="Button" command="Pressed" paramA="%ItemName%"/>
            </Item>
        </BaseItem>)"));
    ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), false));
    const HWND main = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN)->GetSafeHwnd();
    // The button covers x 10 to 50 and y 10 to 30, so (5, 5) misses it and (20, 20) hits it.
    InjectClick(main, 5, 5);
    EXPECT_TRUE(log.empty()) << "beside the item";
    InjectClick(main, 20, 20);
    // No item of the skin is an observer, so the host is the only one served.
    EXPECT_EQ(log, (Log{"host:Button/Pressed/button"}));
    // There is no fixture to do this: the stage is closed while its observer and the host window
    // still exist.
    stage.Destroy();
}

}  // namespace
