// The hooks that keep an item's mode in step: with its group element's
// selection, cursor and focus, with its key focus (through the changers'
// lookup), with its parent, and for all its children.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hook/ZuHookChangerBase.h"
#include "hook/ZuHookGroupElementModeChange.h"
#include "hook/ZuHookKeyFocusElementModeChange.h"
#include "hook/ZuHookSyncModeOfAllChildren.h"
#include "hook/ZuHookSyncModeParent.h"
#include "item/ZuAttachModeManager.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/IIKeyFocus.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/StageScene.h"
#include "tests/hook/ChangerScene.h"

namespace {

// A record that names itself.
class CNamed : public CZuHookChangerBase::CInfoBase {
public:
    // Needed by NewInfo, which makes a record before it has a name.
    CNamed() = default;
    explicit CNamed(std::string n) : name(std::move(n)) {}
    std::string name;
};

// A changer whose records are names; `applied` is the last one applied.
class CNameChanger : public CModuleStatics<CNameChanger, CZuHookChangerBase> {
public:
    explicit CNameChanger(CItem* item) : CModuleStatics(item) {}
    void Set(const CString& mode, const CString& state, const std::string& name)
    {
        SetRecord(mode, state, CNamed(name));
    }
    // "-" is the name of no record, so a test can reset to it and see whether anything was applied
    // since.
    std::string applied = "-";

protected:
    std::unique_ptr<CInfoBase> NewInfo() const override { return std::make_unique<CNamed>(); }
    // The downcast holds because both sources of records, NewInfo and Set, make CNamed objects. A
    // record of another type must not be stored in this changer.
    void OnUpdateRequest(const CInfoBase* info) override { applied = static_cast<const CNamed*>(info)->name; }
    // With true, a change of state alone applies a record again. The test of the parent's state
    // depends on it, since the mode stays the same there while base is disabled and enabled.
    bool IsStateChangedUpdate() const override { return true; }
};

// Returns UTF-8 so that modes compare with the plain literals of the case tables and print
// readably on failure.
std::string ModeOf(const CItem* item)
{
    return CZuAttachModeManager::GetMode(item).ToUtf8();
}

// base (0,0,200,100) with a group manager > a (10,10,60,40), b (70,10,120,40).
struct ModeSync : zutest::ChangerScene {
    void SetUp() override
    {
        a.SetRect(10, 10, 60, 40);
        b.SetRect(70, 10, 120, 40);
        a.Create(&base);
        b.Create(&base);
    }
    CItem a;
    CItem b;
};

TEST_F(ModeSync, GroupElementModesFollowSelectionCursorAndFocus)
{
    CIIGroupManager* manager = CIIGroupManager::CreateModule(&base);
    CZuHookGroupElementModeChange::CreateModule(&a);
    CZuHookGroupElementModeChangeWithFocus::CreateModule(&b);
    EXPECT_EQ(ModeOf(&a), "Normal") << "set at construction";
    EXPECT_EQ(ModeOf(&b), "Normal");
    CIIGroupElement* ea = CIIGroupElement::GetModule(&a);
    CIIGroupElement* eb = CIIGroupElement::GetModule(&b);
    ASSERT_NE(ea, nullptr) << "made by the hook";
    ASSERT_NE(eb, nullptr);
    ea->SetGroupManager(manager);
    eb->SetGroupManager(manager);
    // Both items need the right to the focus, because every row gives it to one of them and
    // asserts that SetFocus succeeded.
    a.SetFocusRight(true);
    b.SetFocusRight(true);

    struct Case {
        bool selected, cursor, focused;
        const char* plain;
        const char* withFocus;
    };
    // The two columns differ only where an element is both selected and focused: the focus variant
    // then says "SelectedFocused", with or without the cursor. Focus without selection changes
    // nothing, so cursor plus focus stays "Cursor" for both.
    const Case cases[] = {
        {false, false, false, "Normal", "Normal"},
        {false, true, false, "Cursor", "Cursor"},
        {true, false, false, "Selected", "Selected"},
        {true, true, false, "SelectedCursor", "SelectedCursor"},
        {false, true, true, "Cursor", "Cursor"},
        {true, true, true, "SelectedCursor", "SelectedFocused"},
        {true, false, true, "Selected", "SelectedFocused"},
    };
    for (CItem* item : {&a, &b}) {
        CIIGroupElement* element = CIIGroupElement::GetModule(item);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.selected) + std::to_string(c.cursor) + std::to_string(c.focused));
            // A row without the focus or the cursor hands it to the sibling, so the element under
            // test really loses what the previous row gave it.
            CItem* other = item == &a ? &b : &a;
            ASSERT_TRUE((c.focused ? item : other)->SetFocus());
            element->SetSelectSingle(c.selected);
            if (c.cursor)
                element->SetCursor();
            else
                CIIGroupElement::GetModule(other)->SetCursor();
            wnd.DrawAll();  // the focus variant reads the focus on every draw
            EXPECT_EQ(ModeOf(item), item == &a ? c.plain : c.withFocus);
        }
    }
}

TEST_F(ModeSync, AnEqualModeIsNotAnnouncedAgain)
{
    CNameChanger* changer = CNameChanger::CreateModule(&a);
    // Stored before the hook exists, so that the hook's first "Normal" is announced to a changer
    // that already has a record for it.
    changer->Set(u"Normal", u"Normal", "normal");
    CZuHookGroupElementModeChange::CreateModule(&a);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(changer->applied, "normal");
    changer->applied = "-";
    // The element was not selected, so this leads to "Normal" once more. The reset to "-" just
    // above is what would reveal a second application of the same record.
    CIIGroupElement::GetModule(&a)->SetSelect(false);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(changer->applied, "-") << "still Normal: no mode-changed message";
}

// A key-focus group on base with a and b as its elements.
struct KeyFocus : ModeSync {
    void SetUp() override
    {
        ModeSync::SetUp();
        CIIKeyFocusManager* manager = CIIKeyFocusManager::CreateModule(&base);
        for (CItem* item : {&a, &b}) {
            item->SetFocusRight(true);
            // The hook has to come before the next line, which dereferences the group element
            // without a check and relies on the hook having brought it.
            CZuHookKeyFocusElementModeChange::CreateModule(item);
            CIIGroupElement::GetModule(item)->SetGroupManager(manager);
        }
        changer = CNameChanger::CreateModule(&a);
    }
    // Focus, cursor and mode changes reach the changer through the message loop, so the loop must
    // run before the name is read.
    std::string Applied()
    {
        CThreadLoop::RunUntilIdle();
        return changer->applied;
    }
    CNameChanger* changer = nullptr;
};

TEST_F(KeyFocus, TheFocusedCursorUsesTheFocusedRecordOfItsMode)
{
    // The item's own mode stays "Cursor" through the whole test. The focus is not written into it.
    // While the item holds both cursor and focus, the lookup tries the mode's name with "Focused"
    // added, here "CursorFocused", before the plain one.
    CZuAttachModeManager::CreateModule(&a)->SetMode(u"Cursor", -1);
    changer->Set(u"Cursor", u"Normal", "cursor");
    changer->Set(u"CursorFocused", u"Normal", "focused");
    changer->Set(u"", u"Normal", "default");
    EXPECT_EQ(Applied(), "cursor");

    a.SetFocus();
    EXPECT_TRUE(CIIGroupElement::GetModule(&a)->IsCursor()) << "the focus makes it the cursor";
    EXPECT_EQ(Applied(), "focused");
    b.SetFocus();
    EXPECT_EQ(Applied(), "cursor") << "focus and cursor moved on";
    CIIGroupElement::GetModule(&a)->SetCursor();
    EXPECT_EQ(Applied(), "focused") << "the focus follows the cursor";
    // This item belongs to no group, so it can take the focus without moving the group's cursor.
    // Focusing b instead would move both and could not show a cursor without focus.
    CItem outside;
    outside.SetFocusRight(true);
    outside.Create(&base);
    ASSERT_TRUE(outside.SetFocus());
    EXPECT_TRUE(CIIGroupElement::GetModule(&a)->IsCursor());
    EXPECT_EQ(Applied(), "cursor") << "the cursor without the focus";
    outside.Destroy();
}

TEST_F(KeyFocus, WithoutAFocusedRecordTheModesOwnAndThenTheDefaultApply)
{
    CZuAttachModeManager::CreateModule(&a)->SetMode(u"Cursor", -1);
    changer->Set(u"Cursor", u"Normal", "cursor");
    changer->Set(u"", u"Normal", "default");
    a.SetFocus();
    EXPECT_EQ(Applied(), "cursor") << "a default-mode record reached from CursorFocused is no hit";
    // Neither "OtherFocused" nor "Other" has a record, so the lookup goes all the way down to the
    // default mode.
    CZuAttachModeManager::CreateModule(&a)->SetMode(u"Other", -1);
    EXPECT_EQ(Applied(), "default");
    // Filed under an empty state, while the records that apply here are filed under Normal. It
    // must not count as a hit for "OtherFocused", so the default mode's record stays in force
    // until the same mode gets a record under Normal.
    changer->Set(u"OtherFocused", u"", "state fall-back");  // neither the state nor the default state
    EXPECT_EQ(Applied(), "default");
    changer->Set(u"OtherFocused", u"Normal", "other focused");
    EXPECT_EQ(Applied(), "other focused");
}

TEST_F(KeyFocus, TheLookupIsInstalledOnceOverThePreviousOne)
{
    EXPECT_EQ(CZuHookChangerBase::GetLookupSafeForMapInfo(), &CZuHookKeyFocusElementModeChange::LookupSafeForMapInfo);
    EXPECT_EQ(CZuHookKeyFocusElementModeChange::GetPreviousLookup(), &CZuHookChangerBase::LookupSafeForMapInfoDefault);
    // If each new hook saved the current lookup as the previous one, the second hook would save
    // the focus lookup itself, and handing a query on to the previous lookup would then call
    // itself without end.
    CItem other;
    CZuHookKeyFocusElementModeChange::CreateModule(&other);
    EXPECT_EQ(CZuHookKeyFocusElementModeChange::GetPreviousLookup(), &CZuHookChangerBase::LookupSafeForMapInfoDefault)
        << "a later hook does not chain the lookup to itself";
}

TEST(KeyFocusInstall, TwoThreadsMakingTheirFirstHooksInstallTheLookupOnce)
{
    // The item is never created in a window: making the hook is enough to install the lookup. Each
    // thread has its own item, so the installed lookup is what the two share.
    auto make = [] {
        CItem item;
        CZuHookKeyFocusElementModeChange::CreateModule(&item);
    };
    std::thread one(make);
    std::thread two(make);
    // Both threads must have ended before the lookups are read, otherwise the checks would race
    // with an installation still going on.
    one.join();
    two.join();
    EXPECT_EQ(CZuHookChangerBase::GetLookupSafeForMapInfo(), &CZuHookKeyFocusElementModeChange::LookupSafeForMapInfo);
    EXPECT_EQ(CZuHookKeyFocusElementModeChange::GetPreviousLookup(), &CZuHookChangerBase::LookupSafeForMapInfoDefault);
}

using Parent = CZuHookSyncModeParent::CIIParent;

TEST_F(ModeSync, AChildTakesItsParentsModeOnJoiningAndLater)
{
    // Making the hook on the child also puts the parent's hook on base and a mode manager on the
    // child, which the checks below look up without creating them.
    CZuHookSyncModeParent::CreateModule(&a);
    EXPECT_EQ(ModeOf(&a), "") << "a parent without a manager gives the default mode";
    ASSERT_NE(CZuAttachModeManager::GetModule(&a), nullptr);
    Parent* parent = Parent::GetModule(&base);
    ASSERT_NE(parent, nullptr);

    CZuAttachModeManager::CreateModule(&base)->SetMode(u"On", -1);
    // b joins after base has its new mode but before the loop runs. That separates the two ways a
    // mode arrives: read directly on joining, or by the posted message for a child already in the
    // list.
    CZuHookSyncModeParent::CreateModule(&b);
    EXPECT_EQ(ModeOf(&b), "On") << "at once on joining";
    EXPECT_EQ(ModeOf(&a), "") << "the others by the message";
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(ModeOf(&a), "On");
    EXPECT_EQ(parent->GetCount(), 2);

    // Repeats the end of creation for a child that has already joined. The parent must not list it
    // a second time.
    a.OnCreateEnd();
    EXPECT_EQ(parent->GetCount(), 2) << "one entry per hook";
}

TEST_F(ModeSync, AChildReportsAndFollowsItsParentsState)
{
    CNameChanger* changer = CNameChanger::CreateModule(&a);
    // Both records are under the default mode, so the state alone decides between them.
    changer->Set(u"", u"Normal", "normal");
    changer->Set(u"", u"Disabled", "disabled");
    CZuHookSyncModeParent::CreateModule(&a);
    EXPECT_EQ(a.GetItemStateText(), u"Normal");
    // Only base is disabled; a itself is never touched. The loop does not run before the checks,
    // so the parent's state has to reach the child's changers by direct calls, unlike a mode,
    // which travels by message.
    base.SetEnable(false);
    EXPECT_EQ(a.GetItemStateText(), base.GetItemStateText());
    EXPECT_EQ(a.GetItemStateText(), u"Disabled");
    EXPECT_EQ(changer->applied, "disabled") << "the parent's state change reached the child's changers";
    base.SetEnable(true);
    EXPECT_EQ(changer->applied, "normal");
}

TEST_F(ModeSync, EitherSideMayBeDestroyedFirst)
{
    CZuHookSyncModeParent* hook = CZuHookSyncModeParent::CreateModule(&a);
    CZuHookSyncModeParent::CreateModule(&b);
    Parent* parent = Parent::GetModule(&base);
    // Destroy ends the item's life in the window but leaves its hook object in place, so the
    // pointer taken above can still be asked for its parent.
    a.Destroy();
    EXPECT_EQ(parent->GetCount(), 1) << "the destroyed child left the list";
    EXPECT_EQ(hook->GetParentHook(), nullptr);

    // The parent goes first: its hook dies with it and the child forgets it.
    auto child = std::make_unique<CItem>();
    auto top = std::make_unique<CItem>();
    top->Create(&base);
    // Leaves deletion to the unique_ptr. The child has to outlive top, so that its hook can be
    // asked about the parent after top is gone.
    child->SetOwnedByParent(false);
    child->Create(top.get());
    CZuHookSyncModeParent* orphan = CZuHookSyncModeParent::CreateModule(child.get());
    ASSERT_NE(orphan->GetParentHook(), nullptr);
    top.reset();
    EXPECT_EQ(orphan->GetParentHook(), nullptr);
    child.reset();

    // A child destroyed inside its parent's destruction makes nothing on it.
    auto dying = std::make_unique<CItem>();
    dying->Create(&base);
    auto inner = std::make_unique<CItem>();
    inner->SetOwnedByParent(false);
    inner->Create(dying.get());
    CZuHookSyncModeParent::CreateModule(inner.get());
    // Counted after the child has joined, so the parent's hook is included. If the child made a
    // new hook on the dying parent while leaving, the count after Destroy would be higher.
    const int modules = dying->GetHookModuleCount();
    dying->Destroy();
    EXPECT_EQ(dying->GetHookModuleCount(), modules);
    inner.reset();
    dying.reset();
    // Runs whatever is still queued now that the items are gone, so that a message aimed at one of
    // them would do its harm inside this test.
    CThreadLoop::RunUntilIdle();
}

TEST(ModeSyncFactory, TheFactoryMakesTheSyncAndFocusHooksByNameInItsOrder)
{
    // The whole table is compared, order included, so adding, removing or moving a row in the
    // factory means changing this list too.
    std::vector<std::string> names;
    for (const CZuClassFactory::HOOKTABLE& row : CZuClassFactory::GetHookTable())
        names.push_back(row.className.ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"CIIButton", "CZuHookColumnHeaderSort", "CZuHookSyncModeParent",
                                               "CZuHookSyncModeOfAllChildren", "CZuHookTextDraw",
                                               "CZuHookGroupElementModeChangeWithFocus"}));
    CZuClassFactory factory(nullptr);
    CItem item;
    // Each created hook must be the one the item itself then finds, which shows that the factory
    // attached it and did not just construct it. These classes are made here with a factory that
    // has no stage.
    const CItemHookModule* parent = factory.CreateHookModule(u"CZuHookSyncModeParent", &item);
    const CItemHookModule* children = factory.CreateHookModule(u"CZuHookSyncModeOfAllChildren", &item);
    const CItemHookModule* focus = factory.CreateHookModule(u"CZuHookGroupElementModeChangeWithFocus", &item);
    EXPECT_NE(parent, nullptr);
    EXPECT_EQ(parent, CZuHookSyncModeParent::GetModule(&item));
    EXPECT_EQ(children, CZuHookSyncModeOfAllChildren::GetModule(&item));
    EXPECT_EQ(focus, CZuHookGroupElementModeChangeWithFocus::GetModule(&item));
}

// ---- On a stage ----

using zutest::StageTest;

TEST_F(StageTest, ChildrenOfASyncedItemFollowItsMode)
{
    // The children and the set mode stand before CreateHook in the skin, so the hook finds a mode
    // and two children to give it to when it is made.
    ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main">
      <Item classname="CZuItemPlain" name="box"><Position>0,0</Position><Size>100,40</Size>
        <Item classname="CZuItemPlain" name="one"><Size>10,10</Size></Item>
        <Item classname="CZuItemPlain" name="two"><Size>10,10</Size></Item>
        <ItemMode name="Lit" set="1"/>
        <CreateHook classname="CZuHookSyncModeOfAllChildren"/>
      </Item>
    </BaseItem>)"));
    EXPECT_EQ(scene.Mode("one"), "Lit") << "at construction";
    EXPECT_EQ(scene.Mode("two"), "Lit");
    // The skin declares no "Dark" mode. The children take over the name as it is, without needing
    // an ItemMode of their own.
    CZuAttachModeManager::CreateModule(scene.Find("box"))->SetMode(u"Dark", -1);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(scene.Mode("one"), "Dark") << "by the mode-changed message";
    EXPECT_EQ(scene.Mode("two"), "Dark");
}

}  // namespace
