// The item base: children by class name, modes, the stage link; the plain
// item and the hook base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item/ZuAttachModeManager.h"
#include "item/ZuAttachZuStage.h"
#include "item/ZuItem.h"
#include "item/ZuItemHook.h"
#include "item/ZuItemPlain.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuClassFactory.h"
#include "tests/platform/wigo/WigoTestSupport.h"
#include "tests/support/Log.h"
#include "tests/support/ManualClock.h"

// Checks how items find the maker of a child class, how they reach their stage and how they
// announce a mode. Most tests share a tree of base, mid and leaf, where a request climbs from the
// asked item through its ancestors and ends at the factory of the stage linked to the base item.
// Items, factory and mode hook write to one log, so the order of events can be compared as a list.
// Mode changes arrive as messages, so those tests step the message loop before reading the log.
class CZuStage;

namespace {

using zutest::Log;

// A child class that an item class answers itself; counts deletions.
class CTestChild : public CZuItem, public CItem {
public:
    CTestChild(std::string maker, int* deleted) : maker(std::move(maker)), m_deleted(deleted) {}
    ~CTestChild() override
    {
        // Destroyed here while the object still has its full type. Left to a base destructor,
        // virtual calls would no longer reach this class.
        Destroy();
        if (m_deleted)
            ++*m_deleted;
    }
    // Name of the item that answered the request, which lets a test tell leaf's child from base's.
    const std::string maker;

private:
    // Counter owned by the test, which must outlive the child; null turns counting off.
    int* m_deleted;
};

// An item that answers NewItem for the class names it is given.
class CAnsweringItem : public CZuItemPlain {
public:
    CAnsweringItem(std::string name, std::vector<CString> classes, Log* log, int* deleted = nullptr)
        : m_name(std::move(name)), m_classes(std::move(classes)), m_log(log), m_deleted(deleted)
    {}

protected:
    // Logs before it looks for a match, so a refusal leaves an entry too. Names must match
    // exactly, and null passes the request on to the next ancestor.
    CZuItem* NewItem(const CString& className) override
    {
        m_log->push_back(m_name + ":" + className.ToUtf8());
        for (const CString& c : m_classes)
            if (c == className)
                return new CTestChild(m_name, m_deleted);
        return nullptr;
    }

private:
    std::string m_name;
    std::vector<CString> m_classes;
    Log* m_log;
    int* m_deleted;
};

// A factory that logs what it is asked.
class CLogFactory : public CZuClassFactory {
public:
    explicit CLogFactory(Log* log) : CZuClassFactory(nullptr), m_log(log) {}
    // Only records the request; the answer is the real factory's.
    CZuItem* NewItem(const CString& className) override
    {
        m_log->push_back("factory:" + className.ToUtf8());
        return CZuClassFactory::NewItem(className);
    }

private:
    Log* m_log;
};

// Stands in for a stage: the base item's link reaches the factory.
struct CTestStage {
    explicit CTestStage(Log* log) : factory(log) {}
    // The pointer is a token: CZuStage is only declared here, so nothing may use it as a real
    // stage. FactoryOf casts it back to the type it came from.
    CZuStage* AsStage() { return reinterpret_cast<CZuStage*>(this); }
    static CZuClassFactory* FactoryOf(CZuStage* stage) { return &reinterpret_cast<CTestStage*>(stage)->factory; }
    // Hands over the stage together with the function that finds its factory, so the link never
    // has to look inside the stage itself.
    void Link(CItem* base) { CZuAttachZuStage::CreateModule(base)->SetZuStage(AsStage(), &FactoryOf); }
    CLogFactory factory;
};

struct ItemTree : ::testing::Test {
    void SetUp() override
    {
        // Created from the top down, since a parent that is not created refuses its children.
        ASSERT_TRUE(base.Create(&wnd));
        ASSERT_TRUE(mid.Create(&base));
        ASSERT_TRUE(leaf.Create(&mid));
        stage.Link(&base);
    }
    // Delivers messages still waiting while the items, the log and the stage exist.
    void TearDown() override { CThreadLoop::RunUntilIdle(); }

    zutest::CManualClock clock;
    // Members are destroyed in reverse order, so the log and the counter declared here outlive the
    // items that write to them, and leaf goes before mid and base.
    Log log;
    int deleted = 0;
    CItemsWnd wnd;
    CTestStage stage{&log};
    // base and leaf both claim "Both", so a test can see that the nearer item wins.
    CAnsweringItem base{"base", {u"Both", u"FromBase"}, &log, &deleted};
    CItem mid;  // not an item class: never asked
    CAnsweringItem leaf{"leaf", {u"Both", u"CZuItemPlain"}, &log, &deleted};
};

TEST_F(ItemTree, ChildClassesAreAskedOfTheItemThenItsAncestorsThenTheFactory)
{
    struct Case {
        const char16_t* className;
        const char* madeBy;  // null: the factory's plain item
        Log asked;
    };
    // For "FromBase", leaf logs and refuses, mid is passed over and base answers, so the factory
    // is never asked. The lower-case name fails leaf's exact comparison, yet the factory still
    // makes a plain item from it.
    const Case cases[] = {
        {u"Both", "leaf", {"leaf:Both"}},
        {u"CZuItemPlain", "leaf", {"leaf:CZuItemPlain"}},
        {u"FromBase", "base", {"leaf:FromBase", "base:FromBase"}},
        {u"czuitemplain", nullptr, {"leaf:czuitemplain", "base:czuitemplain", "factory:czuitemplain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.className).ToUtf8());
        log.clear();
        CZuItem* child = leaf.CreateChildItem(c.className, u"kid");
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(log, c.asked);
        // CTestChild does not derive from CZuItemPlain, so this cast tells an item's answer from
        // the factory's.
        auto* made = dynamic_cast<CTestChild*>(child);
        if (c.madeBy) {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->maker, c.madeBy);
        } else {
            EXPECT_NE(dynamic_cast<CZuItemPlain*>(child), nullptr);
        }
        CItem* item = child->GetItem();
        EXPECT_TRUE(item->IsCreated());
        EXPECT_EQ(item->GetParent(), &leaf);
        EXPECT_EQ(item->GetName(), u"kid");
        EXPECT_EQ(CZuItem::GetZuItem(item), child);
    }
    const int before = deleted;
    leaf.Destroy();
    EXPECT_EQ(deleted, before) << "destroying deletes nothing";
}

TEST_F(ItemTree, UnknownClassesAndRefusedChildrenMakeNothing)
{
    EXPECT_EQ(leaf.CreateChildItem(u"CZuItemPlainX", u"x"), nullptr);
    // The last entry shows that the request went all the way to the factory before it came back
    // empty.
    EXPECT_EQ(log.back(), "factory:CZuItemPlainX");
    EXPECT_EQ(leaf.GetChildCount(), 0);

    // A parent that is not created refuses the child, which is deleted.
    CAnsweringItem loose("loose", {u"Mine"}, &log, &deleted);
    EXPECT_EQ(loose.CreateChildItem(u"Mine", u"x"), nullptr);
    // NewItem had already built the child when loose refused it, so a count of 1 proves that the
    // object was not leaked.
    EXPECT_EQ(deleted, 1);
}

TEST_F(ItemTree, WithoutAStageOnlyTheItemsAnswer)
{
    CItemsWnd other;
    CAnsweringItem lone("lone", {u"Mine"}, &log, &deleted);
    ASSERT_TRUE(lone.Create(&other));
    EXPECT_EQ(lone.GetZuStage(), nullptr);
    // The factory would know this class, but without a stage link there is no way to reach it. The
    // hook request below fails for the same reason.
    EXPECT_EQ(lone.CreateChildItem(u"CZuItemPlain", u"x"), nullptr);
    EXPECT_NE(lone.CreateChildItem(u"Mine", u"x"), nullptr);
    EXPECT_EQ(lone.CreateItemHook(u"CZuExHookEventAnimation"), nullptr);
}

TEST_F(ItemTree, ChildrenGoWithTheirParentOrWhenDeleted)
{
    CZuItem* first = leaf.CreateChildItem(u"Both", u"a");
    CZuItem* second = leaf.CreateChildItem(u"Both", u"b");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(leaf.DeleteChildItem(first->GetItem()));
    EXPECT_EQ(deleted, 1);
    // Only a direct parent can delete a child. base is an ancestor of second, but the call fails
    // and leaves it in place.
    EXPECT_FALSE(base.DeleteChildItem(second->GetItem())) << "not base's child";
    EXPECT_EQ(leaf.GetChildCount(), 1);
    leaf.Destroy();
    mid.Destroy();
    // Still 1: second is destroyed along with leaf, but its object has not been freed yet.
    EXPECT_EQ(deleted, 1);
}

TEST_F(ItemTree, TheStageIsFoundThroughTheBaseItem)
{
    EXPECT_EQ(leaf.GetZuStage(), stage.AsStage());
    EXPECT_EQ(CZuItem::GetZuStage(&mid), stage.AsStage());
    EXPECT_EQ(CZuItem::GetClassFactory(&mid), &stage.factory);
    EXPECT_EQ(CZuItem::GetZuStage(nullptr), nullptr);
    // Clearing the one link on base takes the stage and the factory from everything below it, so
    // items must look them up afresh each time.
    CZuAttachZuStage::GetModule(&base)->SetZuStage(nullptr);
    EXPECT_EQ(leaf.GetZuStage(), nullptr);
    EXPECT_EQ(leaf.GetClassFactory(), nullptr);
}

// A hook that notes the mode each mode-changed message finds.
class CModeHook : public CModuleStatics<CModeHook, CItemHookModule> {
public:
    CModeHook(CItem* item, Log* log) : CModuleStatics(item), m_log(log) {}
    void OnNotifyMessage(const CItemsMsg& msg) override
    {
        // Other messages pass through this hook too, so the ID is checked before the parameter is
        // taken for a manager.
        if (msg.m_nMsgID != CZuAttachModeManager::GetMSGID_ModeChanged())
            return;
        EXPECT_EQ(msg.m_pParam, CZuAttachModeManager::GetModule(GetItem()));
        // Reads the current mode rather than one carried by the message, so a late message reports
        // the newest mode.
        m_log->push_back("mode:" + CZuAttachModeManager::GetMode(GetItem()).ToUtf8());
    }

private:
    Log* m_log;
};

TEST_F(ItemTree, AModeChangeIsAnnouncedAndReadWhenTheMessageArrives)
{
    new CModeHook(&leaf, &log);
    EXPECT_EQ(leaf.GetItemMode(), u"");
    // Compares addresses: an item without a manager hands out the shared default string, not a
    // copy.
    EXPECT_EQ(&leaf.GetItemMode(), &CZuItem::GetDefaultItemMode());
    EXPECT_EQ(CZuAttachModeManager::GetModule(&leaf), nullptr) << "reading makes no manager";

    leaf.SetItemMode(u"On");
    EXPECT_EQ(leaf.GetItemMode(), u"On");
    EXPECT_TRUE(log.empty()) << "announced later";
    // Changed again before the loop has run. Each change posts its own message, but both are read
    // after the second one, so the log shows "Off" twice and "On" not at all.
    leaf.SetItemMode(u"Off");
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(log, (Log{"mode:Off", "mode:Off"}));

    log.clear();
    leaf.SetItemMode(u"Off");
    CThreadLoop::RunUntilIdle();
    EXPECT_TRUE(log.empty()) << "the same mode posts nothing";
    // Modes are compared with case, so "off" after "Off" counts as a change.
    leaf.SetItemMode(u"off");
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(log, (Log{"mode:off"}));

    log.clear();
    // Announces the current mode again after a delay of 5 on the manual clock: nothing at 4, one
    // message at 5.
    CZuAttachModeManager::GetModule(&leaf)->Update(5);
    CThreadLoop::AdvanceTime(4);
    EXPECT_TRUE(log.empty());
    CThreadLoop::AdvanceTime(1);
    EXPECT_EQ(log, (Log{"mode:off"}));
    EXPECT_EQ(CZuAttachModeManager::GetMode(nullptr), u"");
}

TEST(CZuItemPlain, ClassNamesAndCrossCasts)
{
    CZuItemPlain plain;
    CStringArray names;
    plain.GetClassNames(&names);
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], u"CItem");
    EXPECT_EQ(names[1], u"CZuItemPlain");
    EXPECT_EQ(CZuItemPlain::GetClassNameW(), u"CZuItemPlain");
    EXPECT_TRUE(plain.ExistClassName(u"CZuItemPlain"));
    EXPECT_TRUE(plain.ExistClassName(u"CItem"));
    EXPECT_FALSE(plain.ExistClassName(u"czuitemplain"));

    // The item has two bases, so the same object is seen through two unrelated pointer types, and
    // the calls below must cross from one to the other.
    CItem* item = &plain;
    CZuItem* zu = &plain;
    EXPECT_EQ(CZuItem::GetZuItem(item), zu);
    EXPECT_EQ(CZuItem::GetItem(zu), item);
    EXPECT_EQ(zu->GetItem(), item);
    EXPECT_EQ(CZuItem::GetZuItem(static_cast<CItem*>(nullptr)), nullptr);
    EXPECT_EQ(CZuItem::GetItem(nullptr), nullptr);
    // A CItem with no CZuItem side gives null instead of a wrong pointer.
    CItem bare;
    EXPECT_EQ(CZuItem::GetZuItem(&bare), nullptr);
}

TEST(CZuItemPlain, ItsHooksHearOnDestroyWhileTheItemIsWhole)
{
    struct CDestroyHook : CModuleStatics<CDestroyHook, CItemHookModule> {
        CDestroyHook(CItem* item, bool* whole) : CModuleStatics(item), whole(whole) {}
        // The cross cast finds the CZuItem side only while the derived part of the object is
        // alive, so it tells how far destruction has got.
        void OnDestroy() override { *whole = CZuItem::GetZuItem(GetItem()) != nullptr; }
        bool* whole;
    };
    // Starts false, so the test also fails if OnDestroy is never called.
    bool whole = false;
    CItemsWnd wnd;
    auto* plain = new CZuItemPlain;
    ASSERT_TRUE(plain->Create(&wnd));
    new CDestroyHook(plain, &whole);
    // Deleted without a Destroy call first, so the destructor has to send OnDestroy itself.
    delete plain;
    EXPECT_TRUE(whole);
}

TEST(CZuItemHook, ParametersStartEmptyAndCopyWithTheHook)
{
    CItem item;
    wigotest::CLogHook module(&item);
    CZuItemHook hook(&module);
    EXPECT_EQ(hook.GetHookParam1(), u"");
    EXPECT_EQ(hook.GetHookParam2(), u"");
    EXPECT_EQ(hook.GetHookParam3(), u"");
    hook.SetHookParam1(u"a");
    hook.SetHookParam3(u"c");
    // The copy points to the same module as the original. Parameter 2 was never set, to show that
    // an empty one stays empty.
    const CZuItemHook copy(hook);
    EXPECT_EQ(copy.GetItemHookModule(), &module);
    EXPECT_EQ(copy.GetHookParam1(), u"a");
    EXPECT_EQ(copy.GetHookParam2(), u"");
    EXPECT_EQ(copy.GetHookParam3(), u"c");
}

}  // namespace
