// The item tree: creation, destruction, ownership, serials and search.
#include <gtest/gtest.h>

#include "platform/wigo/IIChildItemManager.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

TEST(ItemTree, CreateRaisesRegistrationThenCreateEndOnItemAndHooks)
{
    Log log;
    CItemsWnd wnd;
    CLogItem base(&log, "base");
    ASSERT_TRUE(base.Create(&wnd));
    EXPECT_EQ(wnd.GetpCItemBase(), &base);

    struct CParent : CLogItem {
        using CLogItem::CLogItem;
        // Notes the call before passing it on to CItem, so the log shows when the parent hears of
        // the child in relation to the child's own CreateEnd.
        void OnRegistedChildItem(CItem* child) override
        {
            Note(("Registed " + Name(child)).c_str());
            CItem::OnRegistedChildItem(child);
        }
    } parent(&log, "parent");
    ASSERT_TRUE(parent.Create(&base));
    // Made with new because the parent deletes the children it owns. A child that is a local
    // variable has to be declared after its parent, so that it is gone before the parent's
    // destructor runs.
    auto* child = new CLogItem(&log, "child");
    new CLogHook(child, &log, "childhook");
    // Drops what the creation of base and parent logged, leaving only the calls raised by creating
    // the child.
    log.clear();
    ASSERT_TRUE(child->Create(&parent));
    EXPECT_EQ(log, (Log{"parent:Registed child", "child:CreateEnd", "childhook:CreateEnd"}));
    EXPECT_EQ(child->GetItemsWnd(), &wnd);
    EXPECT_EQ(child->GetBaseItem(), &base);
    EXPECT_TRUE(child->IsCreatedExceptDestroy());
}

TEST(ItemTree, CreateRefusesBadParents)
{
    CItemsWnd wnd;
    CItem base, loose, child;
    EXPECT_FALSE(child.Create(static_cast<CItem*>(nullptr)));
    EXPECT_FALSE(child.Create(&loose)) << "the parent is not created";
    ASSERT_TRUE(base.Create(&wnd));
    EXPECT_FALSE(base.Create(&base)) << "already created";
    ASSERT_TRUE(child.Create(&base));
    EXPECT_FALSE(child.Create(&base));
    // The refused calls change nothing: the child is in the tree once, not once per attempt.
    EXPECT_EQ(base.GetChildCount(), 1);
}

TEST(ItemTree, DestroyReachesChildrenFirstAndDeletesNothing)
{
    Log log;
    int deleted = 0;
    CItemsWnd wnd;
    CLogItem base(&log, "base", &deleted);
    ASSERT_TRUE(base.Create(&wnd));
    auto* a = new CLogItem(&log, "a", &deleted);
    auto* a1 = new CLogItem(&log, "a1", &deleted);
    auto* b = new CLogItem(&log, "b", &deleted);
    ASSERT_TRUE(a->Create(&base));
    ASSERT_TRUE(a1->Create(a));
    ASSERT_TRUE(b->Create(&base));
    new CLogHook(a, &log, "ahook");
    log.clear();

    // Siblings go from the last created to the first: b, then a's subtree with a1 ahead of a, then
    // base. A hook hears of it right after its own item.
    base.Destroy();
    // Children before their parent, top to bottom; hooks still there.
    EXPECT_EQ(log, (Log{"b:Destroy", "a1:Destroy", "a:Destroy", "ahook:Destroy", "base:Destroy"}));
    EXPECT_EQ(deleted, 0);
    EXPECT_FALSE(a1->IsCreated());
    // Serial 0 stands for an item that is not created; a live one has a nonzero serial.
    EXPECT_EQ(a1->GetSerial(), 0);
    EXPECT_EQ(wnd.GetpCItemBase(), nullptr);
    EXPECT_EQ(a1->GetParent(), a) << "a destroyed item stays with its owner";
    // The count leaves out destroyed children, even though a1 above still names its parent.
    EXPECT_EQ(base.GetChildCount(), 0);
    base.Destroy();  // twice is harmless
}

TEST(ItemTree, DeletingAnItemDeletesItsModulesThenItsChildren)
{
    Log log;
    int items = 0, modules = 0;
    CItemsWnd wnd;
    CItem base;
    ASSERT_TRUE(base.Create(&wnd));
    auto* parent = new CLogItem(&log, "parent", &items);
    ASSERT_TRUE(parent->Create(&base));
    auto* child = new CLogItem(&log, "child", &items);
    ASSERT_TRUE(child->Create(parent));
    auto* early = new CLogItem(&log, "early", &items);
    ASSERT_TRUE(early->Create(parent));
    new CLogHook(parent, nullptr, "h", &modules);
    new CTestAttach(parent, &modules);
    new CTestAttach(child, &modules);

    delete early;  // the program deletes one itself: it leaves the tree
    // Only early has gone so far. Leaving the tree on deletion matters, because the parent would
    // otherwise delete it a second time below.
    EXPECT_EQ(items, 1);
    EXPECT_EQ(parent->GetChildCount(), 1);

    delete parent;
    EXPECT_EQ(items, 3) << "the remaining child went with its parent, once";
    // Three modules in all: the hook and the attachment on parent, and the attachment on child.
    EXPECT_EQ(modules, 3);
    EXPECT_EQ(base.GetChildCount(), 0);
}

TEST(ItemTree, AnItemNotOwnedIsDestroyedAndDetachedButNotDeleted)
{
    Log log;
    int deleted = 0;
    CItemsWnd wnd1, wnd2;
    CItem base2;
    ASSERT_TRUE(base2.Create(&wnd2));
    CLogItem embedded(&log, "embedded", &deleted);
    // Has to be set before base1 is deleted: embedded is a local variable, and a parent that owned
    // it would call delete on it.
    embedded.SetOwnedByParent(false);
    {
        auto* base1 = new CItem;
        ASSERT_TRUE(base1->Create(&wnd1));
        ASSERT_TRUE(embedded.Create(base1));
        delete base1;
    }
    EXPECT_EQ(deleted, 0);
    EXPECT_FALSE(embedded.IsCreated());
    // A deleted parent must not be left behind as a dangling pointer, so the link is cleared,
    // unlike after a plain Destroy.
    EXPECT_EQ(embedded.GetParent(), nullptr);
    ASSERT_TRUE(embedded.Create(&base2)) << "it can be created again elsewhere";
    EXPECT_EQ(embedded.GetItemsWnd(), &wnd2);
}

TEST(ItemTree, ADestroyedItemMovesToANewParent)
{
    CItemsWnd wnd;
    CItem base, p1, p2;
    ASSERT_TRUE(base.Create(&wnd));
    ASSERT_TRUE(p1.Create(&base));
    ASSERT_TRUE(p2.Create(&base));
    auto* child = new CItem;
    ASSERT_TRUE(child->Create(&p1));
    // Create refuses an item that is already created, so a move needs this step first. The item
    // stays with p1 until the second Create takes it over.
    child->Destroy();
    ASSERT_TRUE(child->Create(&p2));
    EXPECT_EQ(child->GetParent(), &p2);
    EXPECT_EQ(p1.GetChildCount(), 0);
    EXPECT_EQ(p2.GetChild(0), child);
}

TEST(ItemTree, IsCreatedCItemFollowsTheSerial)
{
    CItemsWnd wnd;
    CItem base;
    ASSERT_TRUE(base.Create(&wnd));
    CItem item;
    ASSERT_TRUE(item.Create(&base));
    const WORD first = item.GetSerial();
    EXPECT_NE(first, 0);
    EXPECT_TRUE(wnd.IsCreatedCItem(&item));
    EXPECT_TRUE(wnd.IsCreatedCItem(&item, first));

    item.Destroy();
    EXPECT_FALSE(wnd.IsCreatedCItem(&item));
    ASSERT_TRUE(item.Create(&base));
    EXPECT_NE(item.GetSerial(), first);
    EXPECT_FALSE(wnd.IsCreatedCItem(&item, first)) << "the same address with its old serial is dead";
    EXPECT_TRUE(wnd.IsCreatedCItem(&item, item.GetSerial()));

    auto* gone = new CItem;
    ASSERT_TRUE(gone->Create(&base));
    // Kept only as an address to look up. The object is gone when the lookups below get it, so
    // they have to compare the pointer with the items they know and must not read through it.
    const CItem* address = gone;
    delete gone;
    EXPECT_FALSE(wnd.IsCreatedCItem(address));
    EXPECT_EQ(CItemsWnd::GetpCItemsWnds()->FindItemsWndOfItem(&item), &wnd);
    EXPECT_EQ(CItemsWnd::GetpCItemsWnds()->FindItemsWndOfItem(address), nullptr);
}

TEST(ItemTree, ReplacingTheBaseItemDestroysTheOldOne)
{
    CItemsWnd wnd;
    CItem first, second;
    ASSERT_TRUE(first.Create(&wnd));
    // A window has one base item. Creating another on it destroys the first but does not delete
    // it, which is why a local variable works here.
    ASSERT_TRUE(second.Create(&wnd));
    EXPECT_FALSE(first.IsCreated());
    EXPECT_EQ(wnd.GetpCItemBase(), &second);
}

TEST(ItemTree, DeletingTheWindowDestroysItsTree)
{
    // Declared outside the scope of the window so that both outlive it and can be asked
    // afterwards. They must no longer point to the window by then.
    CItem base, child;
    {
        CItemsWnd wnd;
        ASSERT_TRUE(base.Create(&wnd));
        ASSERT_TRUE(child.Create(&base));
        EXPECT_TRUE(CItemsWnd::GetpCItemsWnds()->Contains(&wnd));
    }
    EXPECT_FALSE(child.IsCreated());
    EXPECT_EQ(child.GetItemsWnd(), nullptr);
}

TEST(ItemTree, ChildItemManagerRegistersAndDeletes)
{
    int deleted = 0;
    CItemsWnd wnd;
    CItem base;
    ASSERT_TRUE(base.Create(&wnd));
    CIIChildItemManager* manager = CIIChildItemManager::CreateModule(&base);
    auto* child = new CLogItem(nullptr, "c", &deleted);
    ASSERT_TRUE(manager->RegistChildItem(child));
    EXPECT_EQ(child->GetParent(), &base);
    CItem stranger;
    // Returns false for an item that is not a child of this one and leaves it alone; for a real
    // child the call also deletes the object.
    EXPECT_FALSE(manager->DeleteChildItem(&stranger));
    EXPECT_TRUE(manager->DeleteChildItem(child));
    EXPECT_EQ(deleted, 1);

    CItem uncreated;
    CItem loose;
    // A module can be put on an item that is not created, but registering a child fails until the
    // item is.
    EXPECT_FALSE(CIIChildItemManager::CreateModule(&uncreated)->RegistChildItem(&loose));
}

// A tree for the searches: base > a("x") > a1("y"), base > b("x" CSpecial).
class CSpecial : public CItem {
public:
    void GetClassNames(CStringArray* names) const override
    {
        CItem::GetClassNames(names);
        names->Add(u"CSpecial");
    }
    // Has to agree with the list that GetClassNames builds: both add the one name to what CItem
    // answers. The comparison is by case, so "cspecial" finds nothing.
    bool ExistClassName(const CString& name) const override
    {
        return name == u"CSpecial" || CItem::ExistClassName(name);
    }
};

TEST(ItemTree, SearchMatchesNameAndClassEmptyMatchesAny)
{
    CItemsWnd wnd;
    CItem base, a, a1;
    CSpecial b;
    base.SetName(u"base");
    a.SetName(u"x");
    a1.SetName(u"y");
    b.SetName(u"x");
    ASSERT_TRUE(base.Create(&wnd));
    ASSERT_TRUE(a.Create(&base));
    ASSERT_TRUE(a1.Create(&a));
    ASSERT_TRUE(b.Create(&base));
    CItem uncreated;
    // Bears a name that is searched for but is in no tree, so it must not turn up in the results.
    uncreated.SetName(u"x");

    struct Case {
        const char16_t* name;
        const char16_t* cls;
        bool recursive;
        std::vector<const CItem*> expected;
    };
    const Case cases[] = {
        {u"x", u"", true, {&a, &b}},   {u"x", u"CSpecial", true, {&b}}, {u"X", u"", true, {}},
        {u"", u"", false, {&a, &b}},   {u"", u"", true, {&a, &a1, &b}}, {u"y", u"", false, {}},
        {u"y", u"CItem", true, {&a1}}, {u"", u"cspecial", true, {}},
    };
    // Results come parent before child and in creation order: an empty name and class with
    // recursion gives a, a1, b. Without recursion only direct children count, so "y" finds nothing
    // from base.
    for (const Case& c : cases) {
        CItemPtrArray found;
        EXPECT_EQ(base.SearchChildCItem(found, c.name, c.cls, c.recursive), !c.expected.empty());
        std::vector<const CItem*> got(found.begin(), found.end());
        EXPECT_EQ(got, c.expected) << CString(c.name) << " / " << CString(c.cls) << " / " << c.recursive;
        // The overload without an array returns the first match of the same search, or null when
        // there is none.
        EXPECT_EQ(base.SearchChildCItem(c.name, c.cls, c.recursive), c.expected.empty() ? nullptr : c.expected[0]);
    }
    CItemPtrArray all;
    EXPECT_TRUE(wnd.SearchItem(all, u"", u""));
    // base, a, a1 and b. A search started on base itself leaves base out and would find three.
    EXPECT_EQ(all.GetSize(), 4) << "the base item is part of the window's search";
    EXPECT_EQ(wnd.SearchItem(u"base", u"CItem"), &base);
}

}  // namespace
