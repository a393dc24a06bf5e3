// Modules, their statics and event dispatch to hook modules.
#include <gtest/gtest.h>

#include "platform/wigo/IITextBox.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

// A module class built on another: its statics are its own.
class CDerivedHook : public CModuleStatics<CDerivedHook, CLogHook> {
public:
    // The inherited name CModuleStatics stands for the instantiation with CDerivedHook over
    // CLogHook, so the item travels through that layer to the hook base. No log or counter is
    // handed on.
    explicit CDerivedHook(CItem* item) : CModuleStatics(item) {}
};

namespace {

// Lookups use the module name as their key. It is the class name with its namespace and the word
// "class " in front, so renaming a class or moving it to another namespace changes the key.
TEST(ModuleStatics, NamesComeFromTheType)
{
    EXPECT_EQ(CLogHook::GetClassNameW(), u"wigotest::CLogHook");
    EXPECT_EQ(CLogHook::GetModuleName(), u"class wigotest::CLogHook");
    EXPECT_EQ(CTestAttach::GetModuleName(), u"class wigotest::CTestAttach");
}

// CreateModule first looks for a module under the class's key and makes one only if there is none,
// so calling it twice yields the same pointer. GetModule does just the lookup, which is why the
// count stays at 0 before the first CreateModule.
TEST(ModuleStatics, CreateModuleFindsGetModuleCreatesNothing)
{
    CItem item;
    EXPECT_EQ(CLogHook::GetModule(&item), nullptr);
    EXPECT_EQ(item.GetHookModuleCount(), 0) << "GetModule creates nothing";
    CLogHook* first = CLogHook::CreateModule(&item);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CLogHook::CreateModule(&item), first);
    EXPECT_EQ(CLogHook::GetModule(&item), first);
    EXPECT_EQ(COtherHook::GetModule(&item), nullptr);
    EXPECT_EQ(item.GetHookModule(CLogHook::GetModuleName()), first);

    CTestAttach* attach = CTestAttach::CreateModule(&item);
    EXPECT_EQ(CTestAttach::CreateModule(&item), attach);
    EXPECT_EQ(item.GetAttachModule(CTestAttach::GetModuleName()), attach);
    EXPECT_EQ(item.GetHookModule(CTestAttach::GetModuleName()), nullptr) << "kinds are looked up apart";

    // Without an item there is nothing to search or attach to, so all three calls must answer null
    // instead of reaching through the pointer.
    EXPECT_EQ(CLogHook::GetModule(nullptr), nullptr);
    EXPECT_EQ(CLogHook::CreateModule(nullptr), nullptr);
    EXPECT_EQ(CLogHook::CreateModuleR(nullptr), nullptr);
}

// CreateModuleR skips the search and adds a module even when the key is taken. Both modules then
// share one key, and a lookup returns the one registered earlier.
TEST(ModuleStatics, CreateModuleRAddsASecondModuleAndLookupsFindTheFirst)
{
    CItem item;
    CLogHook* first = CLogHook::CreateModule(&item);
    CLogHook* second = CLogHook::CreateModuleR(&item);
    EXPECT_NE(first, second);
    EXPECT_EQ(item.GetHookModuleCount(), 2);
    EXPECT_EQ(CLogHook::GetModule(&item), first);
    // CreateModule_ returns the base type CItemHookModule, but it reuses an existing module as
    // CreateModule does: it gives back the first one here and adds no third.
    CItemHookModule* viaTable = CLogHook::CreateModule_(&item);
    EXPECT_EQ(viaTable, first);
}

// The lookup compares names and not C++ inheritance. A CDerivedHook is also a CLogHook, yet
// searching for CLogHook finds nothing, because the only registered key is that of the derived
// class. CDerivedHook is declared outside any namespace, so its key has no prefix from one.
TEST(ModuleStatics, ADerivedModuleClassHasItsOwnKey)
{
    CItem item;
    CDerivedHook* derived = CDerivedHook::CreateModule(&item);
    EXPECT_EQ(CDerivedHook::GetClassNameW(), u"CDerivedHook");
    EXPECT_EQ(CLogHook::GetModule(&item), nullptr);
    EXPECT_EQ(CDerivedHook::GetModule(&item), derived);
    EXPECT_EQ(item.GetHookModule(u"class CDerivedHook"), derived);
}

// Each module given the counter raises it once when it dies: "a" brings it to 1, the attach module
// to 2, and "b", which is still registered when the item is deleted, to 3. The item owns its
// modules, so nothing here deletes "b" directly.
TEST(Modules, DeletedByPointerOrNameAndWithTheItem)
{
    int deleted = 0;
    auto* item = new CItem;
    auto* a = new CLogHook(item, nullptr, "a", &deleted);
    new CLogHook(item, nullptr, "b", &deleted);
    new CTestAttach(item, &deleted);
    EXPECT_TRUE(item->DeleteHookModule(a));
    EXPECT_EQ(deleted, 1);
    // The pointer already dangles here, so the call may only compare it with the registered
    // modules and must not look inside it.
    EXPECT_FALSE(item->DeleteHookModule(a)) << "no longer registered";
    CItem other;
    // This module lives on the stack and belongs to the other item. The refusal matters: deleting
    // it through the wrong item would run delete on an automatic object. Being declared after its
    // item, it is also destroyed before it.
    CLogHook foreign(&other);
    EXPECT_FALSE(item->DeleteHookModule(&foreign));
    EXPECT_TRUE(item->DeleteAttachModule(CTestAttach::GetModuleName()));
    EXPECT_EQ(deleted, 2);
    delete item;
    EXPECT_EQ(deleted, 3);
}

// One event runs through all hooks before the next event starts, so the log is grouped by event,
// and within an event it follows the order in which the hooks were registered.
TEST(Dispatch, ForwardedSlotsReachEveryHookInOrder)
{
    Log log;
    CItem item;
    new CLogHook(&item, &log, "first");
    new CLogHook(&item, &log, "second");
    item.OnClick(0, CPoint(1, 2));
    item.OnShowItem();
    EXPECT_EQ(log, (Log{"first:Click", "second:Click", "first:ShowItem", "second:ShowItem"}));
}

TEST(Dispatch, NamedShapesPassReferencesAsPointers)
{
    // The recorder overrides one event for each argument shape and stores what arrived, so the
    // checks below can compare it with what was sent. The item owns it, which keeps the pointer to
    // it valid until the end of the test.
    struct CRecorder : CModuleStatics<CRecorder, CItemHookModule> {
        using CModuleStatics::CModuleStatics;
        void OnToolTipProc(CPoint, CToolTipInfo& info) override { info.m_bShow = true; }
        void OnColumnHeaderIsPermitOrderChangeDrag(const CString& column, bool& permit) override
        {
            permit = column == u"name";
        }
        void OnListBoxAddString(int index, const CString& text, const CString&) override
        {
            last = text;
            lastIndex = index;
        }
        void OnNotifyMessage(const CItemsMsg& msg) override { lastId = msg.m_nMsgID; }
        CString last;
        int lastIndex = -1;
        int lastId = 0;
    };
    CItem item;
    auto* rec = new CRecorder(&item);

    // It starts as false so that a true afterwards can only come from the hook. The hook's bool&
    // must therefore be bound to this very variable through the pointer, not to a temporary.
    bool permit = false;
    const CString column(u"name");
    EXPECT_TRUE(
        item.CallHookModule_cpvoid_pvoid(&CItemInterface::OnColumnHeaderIsPermitOrderChangeDrag, &column, &permit));
    EXPECT_TRUE(permit);
    const CString text(u"t"), data(u"d");
    item.CallHookModule_int_cpvoid_cpvoid(&CItemInterface::OnListBoxAddString, 7, &text, &data);
    EXPECT_EQ(rec->last, u"t");
    EXPECT_EQ(rec->lastIndex, 7);
    const CItemsMsg msg(42);
    item.CallHookModule_cpvoid(&CItemInterface::OnNotifyMessage, &msg);
    EXPECT_EQ(rec->lastId, 42);
    CItemInterface::CToolTipInfo tip;
    // This goes through the item's own method instead of a CallHookModule helper. The flag set by
    // the hook has to come back in the caller's structure.
    item.OnToolTipProc(CPoint(), tip);
    EXPECT_TRUE(tip.m_bShow);
    // True reports that the item outlived the pass, even though no hook here overrides the click.
    // The tests below get false when a hook deletes or destroys the item.
    EXPECT_TRUE(item.CallHookModule_UINT_CPoint(&CItemInterface::OnClick, 0, CPoint()));
}

TEST(Dispatch, SurvivesModulesAndItemsDyingMidway)
{
    Log log;
    CItemsWnd wnd;
    CItem base;
    ASSERT_TRUE(base.Create(&wnd));

    // A module that deletes itself; one that deletes a later module; one
    // added during the pass: the pass goes on, skips the removed one and
    // leaves the new one to the next pass.
    CItem item;
    ASSERT_TRUE(item.Create(&base));
    struct CSelfDeleting : CModuleStatics<CSelfDeleting, CItemHookModule> {
        CSelfDeleting(CItem* item, Log* log) : CModuleStatics(item), m_log(log) {}
        void OnClick(UINT, CPoint) override
        {
            m_log->push_back("self:Click");
            // This must stay the last statement: the call deletes the object whose method is
            // running, so no member may be touched after it.
            GetItem()->DeleteHookModule(this);
        }
        Log* m_log;
    };
    new CSelfDeleting(&item, &log);
    auto* killer = new CLogHook(&item, &log, "killer");
    auto* victim = new CLogHook(&item, &log, "victim");
    new CLogHook(&item, &log, "last");
    // The victim is registered after the killer and has not been called yet, so a pass that walked
    // a plain copy of the pointers would call a deleted module. The module added here sits at the
    // end of the list, where a pass that rechecked the count would reach it too early.
    killer->onClick = [&] {
        item.DeleteHookModule(victim);
        new CLogHook(&item, &log, "new");
    };
    EXPECT_TRUE(item.CallHookModule_UINT_CPoint(&CItemInterface::OnClick, 0, CPoint()));
    EXPECT_EQ(log, (Log{"self:Click", "killer:Click", "last:Click"}));

    // A module that deletes its item: the later modules hear nothing.
    log.clear();
    auto* doomed = new CItem;
    ASSERT_TRUE(doomed->Create(&base));
    auto* first = new CLogHook(doomed, &log, "first");
    new CLogHook(doomed, &log, "second");
    // Deleting the item also deletes the hook that holds this lambda, while the lambda is still
    // running. Nothing captured may be used after the delete.
    first->onClick = [&] { delete doomed; };
    // False tells the caller that the item is gone and must not be touched again. The two Destroy
    // entries come from the item's teardown, which still notifies both hooks.
    EXPECT_FALSE(doomed->CallHookModule_UINT_CPoint(&CItemInterface::OnClick, 0, CPoint()));
    EXPECT_EQ(log, (Log{"first:Click", "first:Destroy", "second:Destroy"})) << "no click after the deletion";
    EXPECT_EQ(base.GetChildCount(), 1);

    // A module that destroys its item stops the pass too.
    log.clear();
    // Unlike the case above, the object is on the stack and stays alive as a C++ object after
    // Destroy. The pass must still answer false, so the result covers destruction as well as
    // deletion.
    CItem destroyed;
    ASSERT_TRUE(destroyed.Create(&base));
    auto* d1 = new CLogHook(&destroyed, &log, "d1");
    new CLogHook(&destroyed, &log, "d2");
    d1->onClick = [&] { destroyed.Destroy(); };
    EXPECT_FALSE(destroyed.CallHookModule_UINT_CPoint(&CItemInterface::OnClick, 0, CPoint()));
    EXPECT_EQ(log, (Log{"d1:Click", "d1:Destroy", "d2:Destroy"}));
}

TEST(Dispatch, AHookDeletingItsItemDuringDestroyIsSafe)
{
    CItemsWnd wnd;
    CItem base;
    ASSERT_TRUE(base.Create(&wnd));
    auto* item = new CItem;
    ASSERT_TRUE(item->Create(&base));
    auto* child = new CItem;
    ASSERT_TRUE(child->Create(item));
    struct CKiller : CModuleStatics<CKiller, CItemHookModule> {
        using CModuleStatics::CModuleStatics;
        // The item is deleted from inside its own Destroy call, so Destroy must not touch the item
        // once its hooks have been told.
        void OnDestroy() override { delete GetItem(); }
    };
    new CKiller(item);
    item->Destroy();
    EXPECT_EQ(base.GetChildCount(), 0);
    CItemPtrArray all;
    // Only the base is left in the window's list. The child went with its parent, although the
    // deletion came in the middle of the parent's teardown.
    wnd.GetItems(all);
    EXPECT_EQ(all.GetSize(), 1);
}

TEST(Dispatch, QueriesSurviveTheItemDyingMidway)
{
    CItemsWnd wnd;
    CItem base;
    ASSERT_TRUE(base.Create(&wnd));

    // A state-text hook that deletes its item and answers nothing.
    auto* doomed = new CItem;
    ASSERT_TRUE(doomed->Create(&base));
    auto* hook = new CLogHook(doomed);
    hook->onStateText = [&](CString&) {
        delete doomed;
        return false;
    };
    // A hook answering false leaves the text to the default. With the item gone, that default has
    // to come from something that needs no item, as the static call used for comparison does.
    EXPECT_EQ(doomed->GetItemStateText(), CItem::GetItemStateDefaultText());

    // An ancestor that deletes itself (and the key's item) on hearing of
    // the key has acted on it; the walk goes no further up.
    struct CKeyEater : CItem {
        bool OnChildKeyDownNotify(UINT, UINT, UINT) override
        {
            delete this;
            return false;
        }
    };
    // The watcher sits above the eater and would answer true if it were asked. Its flag therefore
    // tells a walk that stopped at the eater from one that went on and was answered further up.
    struct CKeyWatcher : CItem {
        bool heard = false;
        bool OnChildKeyDownNotify(UINT, UINT, UINT) override { return heard = true; }
    } watcher;
    ASSERT_TRUE(watcher.Create(&base));
    auto* eater = new CKeyEater;
    ASSERT_TRUE(eater->Create(&watcher));
    auto* leaf = new CItem;
    ASSERT_TRUE(leaf->Create(eater));
    // The leaf is deleted during this call, as a child of the eater. The eater's false would
    // normally pass the key on, so the true returned here comes from noticing the deletion.
    EXPECT_TRUE(leaf->OnKeyDown(VK_RETURN, 1, 0));
    EXPECT_FALSE(watcher.heard);
    EXPECT_EQ(watcher.GetChildCount(), 0);
}

TEST(Dispatch, LibraryEventsReachHooksWhateverTheItemClassDoes)
{
    // The item overrides OnChangedRect without calling CItem's; its hooks
    // still hear it, after the item.
    Log log;
    CLogItem item(&log, "item");
    new CLogHook(&item, &log, "hook");
    item.SetRect(0, 0, 10, 10);
    EXPECT_EQ(log, (Log{"item:ChangedRect", "hook:ChangedRect"}));
}

TEST(Interface, DefaultsAnswerTheNeutralResults)
{
    CItem item;
    CItemHookModule module(nullptr);
    // The casts give both elements one type, which the braced list needs. The module was built
    // without an item, so its defaults must not depend on having one.
    for (CItemInterface* target : {static_cast<CItemInterface*>(&item), static_cast<CItemInterface*>(&module)}) {
        EXPECT_TRUE(target->OnDrop(nullptr, 0, CPoint(1, 1)));
        EXPECT_TRUE(target->OnGroupManagerIsSelectable(3));
        EXPECT_EQ(target->OnDragEnter(nullptr, 0, CPoint()), 0u);
        EXPECT_EQ(target->OnDragOver(nullptr, 0, CPoint()), 0u);
        EXPECT_FALSE(target->OnChildKeyDownNotify(1, 1, 0));
        EXPECT_FALSE(target->OnGroupManagerProcKeyDown(1, 1, 0));
        // The text is filled beforehand to show that a default answering false also leaves the
        // output argument alone.
        CString text(u"kept");
        EXPECT_FALSE(target->OnGetItemStateText(text));
        EXPECT_EQ(text, u"kept");
        EXPECT_EQ(target->OnGetMouseCursor(), nullptr);
    }
    EXPECT_FALSE(item.OnMouseWheel(0, 120, CPoint(5, 5)));
    EXPECT_TRUE(module.IsSingleton()) << "one module of a class per item";
}

}  // namespace

namespace {

// Setting the text that is already there raises no event: "a", "a", "b" makes two changes, not
// three. The item's override does not call the base version, yet the hook counts the same two.
TEST(TextBoxModule, AChangedTextReachesTheItemAndItsHooks)
{
    struct CTextItem : CItem {
        int changes = 0;
        void OnTextBoxChangeText() override { ++changes; }
    } item;
    struct CTextHook : CModuleStatics<CTextHook, CItemHookModule> {
        using CModuleStatics::CModuleStatics;
        void OnTextBoxChangeText() override { ++changes; }
        int changes = 0;
    };
    auto* hook = new CTextHook(&item);
    CIITextBox* text = CIITextBox::CreateModule(&item);
    text->SetText(u"a");
    text->SetText(u"a");
    text->SetText(u"b");
    EXPECT_EQ(text->GetText(), u"b");
    EXPECT_EQ(item.changes, 2);
    EXPECT_EQ(hook->changes, 2);
}

}  // namespace
