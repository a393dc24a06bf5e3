// The tree model on its own: logs of both views' notifications for tables of
// operations, and the lifetime of the tree's references and views.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "list/ZuTreeList.h"
#include "tests/support/Log.h"

using namespace zutest;

namespace {

// Elements are named by their type in the logs.
std::string Name(const CZuTreeListElement* e)
{
    return e ? U8(e->GetType()) : std::string("null");
}

// One logger for both views: "e:" entries come from element views, "t:" from
// the tree view.
class CLogView : public CZuTreeListElement::IView, public CZuTreeList::IView {
public:
    // The log is borrowed, so it has to outlive the logger and everything that still notifies it
    // while being destroyed.
    explicit CLogView(Log* log) : m_log(log) {}

    // The sign is read from the element during the call, so an expected "+" or "-" also checks
    // that the flag changed before the notification went out.
    void OnElementSelected(CZuTreeListElement* e) override { Put("e:sel " + Name(e) + (e->IsSelected() ? "+" : "-")); }
    void OnElementFocused(CZuTreeListElement* e) override { Put("e:foc " + Name(e) + (e->IsFocused() ? "+" : "-")); }
    void OnElementExpanded(CZuTreeListElement* e) override { Put("e:exp " + Name(e) + (e->IsExpanded() ? "+" : "-")); }
    // The name is read here too, so an element must still have its type when it announces its own
    // deletion.
    void OnElementDeleted(CZuTreeListElement* e) override { Put("e:deleted " + Name(e)); }
    // Both view interfaces declare the child notifications with the same signatures, so one
    // override answers for both and only Tag() can tell the callers apart.
    void OnElementChildAdded(CZuTreeListElement* p, CZuTreeListElement* c) override
    {
        Put(Tag() + "added " + Name(p) + " " + Name(c));
    }
    void OnElementChildInserted(CZuTreeListElement* p, CZuTreeListElement* c, int i) override
    {
        Put(Tag() + "inserted " + Name(p) + " " + Name(c) + " " + std::to_string(i));
    }
    void OnElementChildRemoved(CZuTreeListElement* p, CZuTreeListElement* c, int i) override
    {
        Put(Tag() + "removed " + Name(p) + " " + Name(c) + " " + std::to_string(i));
    }
    void OnElementChildDeleted(CZuTreeListElement* p, int i) override
    {
        Put(Tag() + "childdeleted " + Name(p) + " " + std::to_string(i));
    }
    void OnElementAllChildrenDeleted(CZuTreeListElement* p) override { Put(Tag() + "alldeleted " + Name(p)); }
    // The "t:" is fixed because only the tree's interface has this call; it works even when the
    // logger is the tree's view directly, with no wrapper to set the flag.
    void OnTreeDeleted(CZuTreeList*) override { Put("t:treedeleted"); }

    // The tree view's slots are told apart by the flag the test's tree sets.
    bool treeCall = false;

private:
    // Reading the flag also clears it, so one mark covers exactly one entry. Adding L to B logs
    // "e:added B L" with the flag down; the wrapper then raises it for "t:added B L", and the next
    // entry is "e:" again.
    std::string Tag() { return std::exchange(treeCall, false) ? "t:" : "e:"; }
    void Put(std::string entry) { m_log->push_back(std::move(entry)); }
    Log* m_log;
};

// Elements that take their parent's view, and open the protected operations
// to the tests.
class CTestElement : public CZuTreeListElement {
public:
    using CZuTreeListElement::AddChild;
    using CZuTreeListElement::DeleteAllChildren;
    using CZuTreeListElement::DeleteChild;
    using CZuTreeListElement::InsertChild;
    using CZuTreeListElement::RemoveChild;
    // The parent supplies the view and the parent pointer, but construction does not put the
    // element in the parent's child list; an add or insert call must do that. The view is taken
    // once, here, so a parent needs its view before its children are made.
    explicit CTestElement(CZuTreeListElement* parent) : CZuTreeListElement(parent)
    {
        if (parent)
            SetView(parent->GetView());
    }

protected:
    // Elements that the tree makes from a type string come through here, so they log like the ones
    // the tests construct themselves.
    CZuTreeListElement* NewChild() override { return new CTestElement(this); }
};

// The cast is unchecked. It holds for elements of a CTestTree because both the root factory and
// NewChild() make CTestElements; an element of a plain CZuTreeList must not be passed.
CTestElement* T(CZuTreeListElement* e)
{
    return static_cast<CTestElement*>(e);
}

// A tree of CTestElements whose tree view is the logger. The element
// notifications come first; the logger marks the tree's call by a view
// wrapper that sets its flag.
class CTreeViewTag : public CZuTreeList::IView {
public:
    explicit CTreeViewTag(CLogView* view) : m_view(view) {}
    void OnElementChildAdded(CZuTreeListElement* p, CZuTreeListElement* c) override
    {
        Tag()->OnElementChildAdded(p, c);
    }
    void OnElementChildInserted(CZuTreeListElement* p, CZuTreeListElement* c, int i) override
    {
        Tag()->OnElementChildInserted(p, c, i);
    }
    void OnElementChildRemoved(CZuTreeListElement* p, CZuTreeListElement* c, int i) override
    {
        Tag()->OnElementChildRemoved(p, c, i);
    }
    void OnElementChildDeleted(CZuTreeListElement* p, int i) override { Tag()->OnElementChildDeleted(p, i); }
    void OnElementAllChildrenDeleted(CZuTreeListElement* p) override { Tag()->OnElementAllChildrenDeleted(p); }
    // This one skips Tag(): the logger's OnTreeDeleted does not consume the flag, so a raised flag
    // would mislabel the next element entry.
    void OnTreeDeleted(CZuTreeList* tree) override { m_view->OnTreeDeleted(tree); }

private:
    // Must be called directly before forwarding a child notification, since the forwarded call is
    // what lowers the flag again.
    CLogView* Tag()
    {
        m_view->treeCall = true;
        return m_view;
    }
    CLogView* m_view;
};

class CTestTree : public CZuTreeList {
public:
    // The root has no parent to take a view from, so it stays silent until a test calls SetView on
    // it.
    CZuTreeListElement* NewRootElement() override { return new CTestElement(nullptr); }
};

// root "R" (expanded) with children "A" (with "A1", "A2") and "B".
struct TreeModel : ::testing::Test {
    // The root gets its view before any child is added, because each child takes its parent's view
    // when constructed. The last step empties the log so that tests see only their own
    // notifications.
    void SetUp() override
    {
        tree.Initialize(u"R");
        root = tree.GetElementRoot();
        root->SetView(&view);
        tree.SetView(&treeView);
        a = Add(root, u"A");
        a1 = Add(a, u"A1");
        a2 = Add(a, u"A2");
        b = Add(root, u"B");
        Take(log);
    }
    CZuTreeListElement* Add(CZuTreeListElement* parent, const char16_t* type)
    {
        // The index -1 appends, so children end up in the order of the calls.
        return tree.AddChildElement(parent, type, -1);
    }

    // The order of these members matters: they are destroyed in reverse, so the tree goes first
    // and can still notify both views, which in turn can still write to the log.
    Log log;
    CLogView view{&log};
    CTreeViewTag treeView{&view};
    CTestTree tree;
    CZuTreeListElement* root = nullptr;
    CZuTreeListElement* a = nullptr;
    CZuTreeListElement* a1 = nullptr;
    CZuTreeListElement* a2 = nullptr;
    CZuTreeListElement* b = nullptr;
};

TEST_F(TreeModel, SelectAndFocusTellTheOldElementFirstAndReturnIt)
{
    // The return value is the previous selection, hence null for the first call and A itself when
    // A is selected again.
    EXPECT_EQ(tree.SelectElement(a), nullptr);
    EXPECT_EQ(Take(log), (Log{"e:sel A+"}));
    EXPECT_EQ(tree.SelectElement(a), a);
    EXPECT_EQ(Take(log), Log{}) << "reselecting sends nothing";
    EXPECT_EQ(tree.SelectElement(b), a);
    EXPECT_EQ(Take(log), (Log{"e:sel A-", "e:sel B+"}));
    EXPECT_EQ(tree.SelectElement(nullptr), b);
    EXPECT_EQ(Take(log), (Log{"e:sel B-"}));
    EXPECT_EQ(tree.GetElementSelected(), nullptr);

    tree.SelectElement(a);
    Take(log);
    EXPECT_EQ(tree.FocusElement(a1), nullptr);
    EXPECT_EQ(tree.FocusElement(b), a1);
    EXPECT_EQ(Take(log), (Log{"e:foc A1+", "e:foc A1-", "e:foc B+"})) << "focusing does not select";
    EXPECT_TRUE(b->IsFocused());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_EQ(tree.GetElementSelected(), a);
}

TEST_F(TreeModel, ElementFlagsNotifyOnlyOnAChange)
{
    // Only the first Select(true) changes anything. Expand(false) is silent as well, because A
    // starts out collapsed.
    a->Select(true);
    a->Select(true);
    a->Expand(false);
    a->Focus(true);
    a->Focus(false);
    EXPECT_EQ(Take(log), (Log{"e:sel A+", "e:foc A+", "e:foc A-"}));
    EXPECT_EQ(tree.GetElementSelected(), nullptr) << "the element's own flag leaves the tree's reference";
}

TEST_F(TreeModel, ExpandCollapsesExpandedSiblingsOnlyWhenExclusive)
{
    // A third child gives A two expanded siblings to collapse, which also shows the order: the
    // target first, then the siblings by index.
    CZuTreeListElement* c = Add(root, u"C");
    Take(log);
    struct Case {
        bool exclusive;
        bool targetExpanded;
        Log expected;
    } cases[] = {
        {false, false, {"e:exp A+"}},
        {false, true, {}},
        {true, false, {"e:exp A+", "e:exp B-", "e:exp C-"}},
        {true, true, {"e:exp B-", "e:exp C-"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "exclusive " << k.exclusive << " expanded " << k.targetExpanded);
        // Every flag is set again in each round, since the exclusive cases leave B and C
        // collapsed. The entries this causes are dropped before the call under test.
        a->Expand(k.targetExpanded);
        a1->Expand(true);
        b->Expand(true);
        c->Expand(true);
        tree.SetExpandExclusive(k.exclusive);
        Take(log);
        tree.ExpandElement(a);
        EXPECT_EQ(Take(log), k.expected);
        EXPECT_TRUE(a1->IsExpanded()) << "descendants keep their flags";
    }
    // A is expanded after the last case, so the first collapse logs one entry; the second finds
    // nothing to change, and the null calls are ignored.
    tree.CollapseElement(a);
    tree.CollapseElement(a);
    tree.ExpandElement(nullptr);
    tree.CollapseElement(nullptr);
    EXPECT_EQ(Take(log), (Log{"e:exp A-"}));
}

TEST_F(TreeModel, HiddenWhenSomeAncestorIsCollapsed)
{
    // The chain is R, A, A1, D. With only R collapsed, D's parent and grandparent are both
    // expanded, so the check has to climb all the way to the root to find D hidden.
    CZuTreeListElement* deep = Add(a1, u"D");
    root->Expand(false);
    a->Expand(true);
    a1->Expand(true);
    // The root is collapsed here but has no ancestor that could hide it.
    EXPECT_FALSE(root->IsHiden());
    EXPECT_TRUE(deep->IsHiden()) << "the grandparent's grandparent is collapsed";
    root->Expand(true);
    EXPECT_FALSE(deep->IsHiden());
    a->Expand(false);
    EXPECT_TRUE(deep->IsHiden());
    EXPECT_FALSE(a->IsHiden()) << "its own flag does not count";
    EXPECT_TRUE(root->IsRoot());
    EXPECT_FALSE(a->IsRoot());
    EXPECT_EQ(a1->GetParent(), a);
}

TEST_F(TreeModel, InsertAtOrOutsideTheCount)
{
    // R holds A, B and C when N goes in, so the count is 3. Index 3 equals the count and is still
    // an insertion; 4 and -1 lie outside and turn into an append, which reports "added" without an
    // index although N lands at position 3 as well.
    struct Case {
        int index;
        Log expected;
        int position;
    } cases[] = {
        {3, {"e:inserted R N 3"}, 3},
        {0, {"e:inserted R N 0"}, 0},
        {4, {"e:added R N"}, 3},
        {-1, {"e:added R N"}, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        Add(root, u"C");
        Take(log);
        auto* child = new CTestElement(root);
        child->SetType(u"N");
        T(root)->InsertChild(k.index, child);
        EXPECT_EQ(Take(log), k.expected);
        EXPECT_EQ(root->GetChildIndex(child), k.position);
        // Deleting N first leaves C last whatever index N had, so the next line removes C and the
        // following round starts from A and B again.
        T(root)->DeleteChild(child);
        T(root)->DeleteChild(root->GetChild(root->GetChildCount() - 1));
        Take(log);
    }
}

TEST_F(TreeModel, TreeOperationsTellTheElementFirstThenTheTree)
{
    // The cases run in order on one tree, and each needs the state left by those before it. L goes
    // into B and out, then into A at 1 between A1 and A2, out, and at the end of A. There "delete
    // absent" on B cannot find it, and A owns it from then on, so the test does not delete it.
    auto* loose = new CTestElement(root);
    loose->SetType(u"L");
    struct Case {
        const char* what;
        std::function<void()> run;
        Log expected;
    } cases[] = {
        {"add", [&] { tree.AddChildElement(b, loose); }, {"e:added B L", "t:added B L"}},
        {"remove", [&] { tree.RemoveChildElement(b, loose); }, {"e:removed B L 0", "t:removed B L 0"}},
        {"remove absent", [&] { tree.RemoveChildElement(b, loose); }, {"t:removed B L -1"}},
        {"insert", [&] { tree.InsertChildElement(a, loose, 1); }, {"e:inserted A L 1", "t:inserted A L 1"}},
        {"remove by index", [&] { tree.RemoveChildElementByIndex(a, 1); }, {"e:removed A L 1", "t:removed A L 1"}},
        {"remove by index out of range", [&] { tree.RemoveChildElementByIndex(a, 5); }, {}},
        {"insert far", [&] { tree.InsertChildElement(a, loose, 9); }, {"e:added A L", "t:inserted A L 9"}},
        {"new at 0", [&] { tree.AddChildElement(b, u"N", 0); }, {"e:inserted B N 0", "t:inserted B N 0"}},
        {"new appended", [&] { tree.AddChildElement(b, u"M", -1); }, {"e:added B M", "t:added B M"}},
        {"delete by index",
         [&] { tree.DeleteChildElementByIndex(b, 0); },
         {"e:alldeleted N", "e:deleted N", "e:childdeleted B 0", "t:childdeleted B 0"}},
        {"delete absent", [&] { tree.DeleteChildElement(b, loose); }, {"t:childdeleted B -1"}},
        {"delete all on a leaf", [&] { tree.DeleteAllChildElements(a1); }, {"e:alldeleted A1", "t:alldeleted A1"}},
        {"null parent",
         [&] {
             // A null parent stops each call before any notification, so the expected log is empty
             // and L stays where it was in A.
             tree.AddChildElement(nullptr, loose);
             tree.DeleteChildElement(nullptr, loose);
             tree.RemoveChildElement(nullptr, loose);
             tree.DeleteAllChildElements(nullptr);
             tree.InsertChildElement(nullptr, loose, 0);
             EXPECT_EQ(tree.AddChildElement(nullptr, u"X", 0), nullptr);
         },
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.run();
        EXPECT_EQ(Take(log), k.expected);
    }
    // The parent pointer comes from the constructor: L has been in B and now sits in A, yet still
    // names the root.
    EXPECT_EQ(loose->GetParent(), root) << "the parent stays as it was made";
}

TEST_F(TreeModel, DeletingASubtreeReportsChildrenBeforeParents)
{
    // Each element clears its own children before it reports its deletion, so even the leaves log
    // "alldeleted". The parent's "childdeleted" with the old index follows once the whole subtree
    // is gone.
    tree.DeleteChildElement(root, a);
    EXPECT_EQ(Take(log), (Log{"e:alldeleted A1", "e:deleted A1", "e:alldeleted A2", "e:deleted A2", "e:alldeleted A",
                              "e:deleted A", "e:childdeleted R 0", "t:childdeleted R 0"}));
    EXPECT_EQ(root->GetChildCount(), 1);
    // B has moved down from index 1 to 0. Indexes outside the list and a null parent give null.
    EXPECT_EQ(tree.GetElementChild(root, 0), b);
    EXPECT_EQ(tree.GetElementChild(root, 1), nullptr);
    EXPECT_EQ(tree.GetElementChild(root, -1), nullptr);
    EXPECT_EQ(tree.GetElementChild(nullptr, 0), nullptr);
}

TEST_F(TreeModel, RemovedByIndexStaysAliveWithItsOldParent)
{
    Add(root, u"C");
    Take(log);
    CZuTreeListElement* c = root->GetChild(2);
    // Removal hands the element to the caller, which is why the test deletes C itself. C keeps its
    // view and goes on logging through it.
    tree.RemoveChildElementByIndex(root, 2);
    EXPECT_EQ(Take(log), (Log{"e:removed R C 2", "t:removed R C 2"}));
    EXPECT_EQ(c->GetParent(), root);
    EXPECT_EQ(root->GetChildIndex(c), -1);
    delete c;
    EXPECT_EQ(Take(log), (Log{"e:alldeleted C", "e:deleted C"}));
}

// root "R" with "A" (children "A1", "A2"): A1 selected and focused.
struct SmallTree {
    // No view is set, as these tests look only at the tree's two references. Both point at A1, two
    // levels below the root, so operations on A1 and on its ancestors can be tried.
    SmallTree()
    {
        tree.Initialize(u"R");
        root = tree.GetElementRoot();
        a = tree.AddChildElement(root, u"A", -1);
        a1 = tree.AddChildElement(a, u"A1", -1);
        a2 = tree.AddChildElement(a, u"A2", -1);
        tree.SelectElement(a1);
        tree.FocusElement(a1);
    }
    CTestTree tree;
    CZuTreeListElement* root;
    CZuTreeListElement* a;
    CZuTreeListElement* a1;
    CZuTreeListElement* a2;
};

TEST(TreeModelReferences, SelectedAndFocusedElementsThatLeaveTheTreeAreForgotten)
{
    struct Case {
        const char* what;
        // Returns what the tree gave back, for the test to delete.
        std::function<CZuTreeListElement*(SmallTree&)> run;
        // Whether both references must be null afterwards; otherwise both must still be A1.
        bool forgotten;
    } cases[] = {
        {"the element deleted",
         [](SmallTree& s) {
             s.tree.DeleteChildElement(s.a, s.a1);
             return nullptr;
         },
         true},
        {"an ancestor deleted by index",
         [](SmallTree& s) {
             s.tree.DeleteChildElementByIndex(s.root, 0);
             return nullptr;
         },
         true},
        {"an ancestor's children deleted",
         [](SmallTree& s) {
             s.tree.DeleteAllChildElements(s.root);
             return nullptr;
         },
         true},
        {"the element removed",
         [](SmallTree& s) {
             // The removed element no longer belongs to the tree, so it is returned for the loop
             // to delete.
             s.tree.RemoveChildElement(s.a, s.a1);
             return s.a1;
         },
         true},
        {"an ancestor removed by index",
         [](SmallTree& s) {
             // Index 0 of the root is A. Deleting the returned A takes A1 and A2 with it.
             s.tree.RemoveChildElementByIndex(s.root, 0);
             return s.a;
         },
         true},
        {"a sibling deleted",
         [](SmallTree& s) {
             s.tree.DeleteChildElement(s.a, s.a2);
             return nullptr;
         },
         false},
        {"its own children deleted",
         [](SmallTree& s) {
             s.tree.DeleteAllChildElements(s.a1);
             return nullptr;
         },
         false},
        {"an absent child removed",
         [](SmallTree& s) {
             // A1 is a grandchild of the root, not a child, so nothing is removed. Null is
             // returned because the tree still owns A1.
             s.tree.RemoveChildElement(s.root, s.a1);
             return nullptr;
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SmallTree s;
        CZuTreeListElement* given = k.run(s);
        EXPECT_EQ(s.tree.GetElementSelected() == nullptr, k.forgotten);
        EXPECT_EQ(s.tree.GetElementFocused() == nullptr, k.forgotten);
        // Selecting the root makes the tree deselect whatever it still holds, so a forgotten
        // element must not turn up as the previous selection.
        EXPECT_EQ(s.tree.SelectElement(s.root), k.forgotten ? nullptr : s.a1) << "the old reference is not touched";
        // Null in the cases where the tree kept or destroyed everything, and deleting null does
        // nothing.
        delete given;
    }
}

TEST(TreeModelReferences, TheTreeTellsItsViewWhenItIsDestroyed)
{
    // The log and the logger live outside the inner block because the entries checked are written
    // while the tree is being destroyed at its end.
    Log log;
    CLogView view{&log};
    {
        CTestTree tree;
        tree.Initialize(u"R");
        tree.GetElementRoot()->SetView(&view);
        tree.AddChildElement(tree.GetElementRoot(), u"A", -1);
        // The logger is the tree's view here without the wrapper, so only OnTreeDeleted would be
        // labelled "t:". It is set after the child is added.
        tree.SetView(&view);
        Take(log);
    }
    EXPECT_EQ(Take(log), (Log{"e:alldeleted A", "e:deleted A", "e:alldeleted R", "e:deleted R", "t:treedeleted"}));
}

TEST(TreeModelReferences, InitializeMakesTheRootOnce)
{
    // A plain tree is enough, as no notifications are checked. The second Initialize changes
    // neither the root nor its type.
    CZuTreeList tree;
    EXPECT_FALSE(tree.IsInitialized());
    tree.Initialize(u"first");
    CZuTreeListElement* root = tree.GetElementRoot();
    tree.Initialize(u"second");
    EXPECT_EQ(tree.GetElementRoot(), root);
    EXPECT_EQ(root->GetType(), CString(u"first"));
    EXPECT_TRUE(root->IsRoot());
}

TEST(TreeModelReferences, TheSampleTree)
{
    CZuTreeList tree;
    tree.Initialize(u"");
    tree.Test();
    CZuTreeListElement* root = tree.GetElementRoot();
    ASSERT_EQ(root->GetChildCount(), 4);
    // One row per menu, one column per chapter: the number is the chapter's child count, and -1
    // means that the menu has no such chapter. Row {0, 4, -1} is a menu with two chapters, the
    // second holding four elements.
    const int chapters[4][3] = {{2, 3, 3}, {3, 3, -1}, {0, 4, -1}, {0, 0, -1}};
    for (int m = 0; m < 4; ++m) {
        CZuTreeListElement* menu = root->GetChild(m);
        EXPECT_EQ(menu->GetType(), CString(u"Menu"));
        EXPECT_EQ(menu->IsExpanded(), m == 2);
        for (int c = 0; c < 3; ++c) {
            // The loop asks for three chapters from every menu; an index past the last one gives
            // null, which is matched against -1.
            CZuTreeListElement* chapter = menu->GetChild(c);
            ASSERT_EQ(chapter != nullptr, chapters[m][c] >= 0) << m << " " << c;
            if (chapter) {
                EXPECT_EQ(chapter->GetChildCount(), chapters[m][c]);
            }
        }
    }
    EXPECT_TRUE(root->IsExpanded());
    EXPECT_TRUE(root->GetChild(2)->GetChild(1)->IsExpanded());
    // This chapter has four children by the table, so index 3 is its last.
    EXPECT_EQ(root->GetChild(2)->GetChild(1)->GetChild(3)->GetType(), CString(u"ChapterContents"));
}

}  // namespace
