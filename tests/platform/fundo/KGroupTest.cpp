/*
 * Tests a selection group: a manager that keeps members in order, asks them to change their
 * selection, and reports the changes. Members hold their own state and may refuse a request, so
 * the manager's view must follow theirs. Changes made inside a notify scope are gathered and
 * handed to the manager's callback when DoNotify is called. Members are named by letters, which
 * lets orders, selections and reports be compared as short strings such as "adbc".
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fundo/KGroup.h"

namespace {

// A member that keeps its state elsewhere, counts the requests it hears
// and can refuse them.
class CMember : public CKGroup::CElement {
public:
    explicit CMember(char name) : m_name(name) {}
    bool IsSelected() const override { return m_state; }
    char m_name;
    bool m_state = false;
    bool m_refuse = false;
    int m_requests = 0;

protected:
    bool OnSelectChangeRequest(bool select) override
    {
        // Counted before the refusal, so the counter shows whether the member was asked at all,
        // whatever it answered.
        ++m_requests;
        if (m_refuse)
            return false;
        m_state = select;
        return true;
    }
};

class CLogManager : public CKGroup::CManager {
public:
    void OnSelectChanged(CKGroup::CNotify* notify) override
    {
        std::string changed;
        const CArray<CKGroup::CElement*>& list = notify->GetChangedElements();
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            changed += static_cast<CMember*>(list[i])->m_name;
        // Letters are stored instead of pointers, so a report can be read after its members are
        // gone. An empty list still adds an empty string, which makes the report itself visible.
        reports.push_back(changed);
    }
    std::vector<std::string> reports;
};

struct Group {
    explicit Group(int n)
    {
        for (int i = 0; i < n; ++i) {
            members.push_back(std::make_unique<CMember>(static_cast<char>('a' + i)));
            manager.RegistElement(members.back().get());
        }
    }
    std::string Order() const
    {
        std::string s;
        for (int i = 0; i < manager.GetElementCount(); ++i)
            s += static_cast<CMember*>(manager.GetElement(i))->m_name;
        return s;
    }
    std::string Selected() const
    {
        std::string s;
        for (int i = 0; i < manager.GetElementCount(); ++i)
            if (manager.GetElement(i)->IsSelected())
                s += static_cast<CMember*>(manager.GetElement(i))->m_name;
        return s;
    }
    // Indexes by order of creation, not by position in the group: g[2] is 'c' wherever it has
    // moved.
    CMember& operator[](int i) { return *members[static_cast<std::size_t>(i)]; }

    CLogManager manager;
    // Declared after the manager and so destroyed before it: members leave while their manager
    // still exists.
    std::vector<std::unique_ptr<CMember>> members;
};

TEST(KGroup, RegistrationKeepsPositionsInOrder)
{
    Group g(3);
    CMember d('d'), e('e');
    g.manager.RegistElement(&d, 1);
    EXPECT_EQ(g.Order(), "adbc");
    CArray<CKGroup::CElement*> two;
    two.Add(&e);
    two.Add(&g[2]);  // a member moves
    // Taking c out of adbc leaves adb, and e and c then go in at 0 in the order of the array,
    // giving ecadb.
    g.manager.RegistElement(two, 0);
    EXPECT_EQ(g.Order(), "ecadb");
    g.manager.RegistElement(&g[0], CKGroup::CManager::kEnd);
    EXPECT_EQ(g.Order(), "ecdba");
    for (int i = 0; i < g.manager.GetElementCount(); ++i)
        EXPECT_EQ(g.manager.GetElement(i)->GetPosition(), i);
    EXPECT_EQ(g.manager.GetElement(5), nullptr);
    EXPECT_EQ(g.manager.GetElement(-1), nullptr);

    {
        CMember gone('x');
        g.manager.RegistElement(&gone, 2);
    }  // a member leaves when it is destroyed
    EXPECT_EQ(g.Order(), "ecdba");
    EXPECT_TRUE(g.manager.ReleaseElement(&d));
    EXPECT_FALSE(g.manager.ReleaseElement(&d));
    EXPECT_EQ(d.GetPosition(), -1);
    EXPECT_EQ(g.Order(), "ecba");

    CKGroup::CManager other;
    other.RegistElement(&e);
    EXPECT_EQ(g.Order(), "cba") << "joining another manager leaves this one";
    EXPECT_EQ(e.GetManager(), &other);
}

TEST(KGroup, SelectModesAndRequests)
{
    Group g(3);
    EXPECT_EQ(g.manager.GetSelectMode(), CKGroup::SELECTMODE_MULTI);
    EXPECT_TRUE(g[0].SetSelect(true));
    EXPECT_TRUE(g[2].SetSelect(true));
    EXPECT_EQ(g.Selected(), "ac");
    EXPECT_EQ(g.manager.GetSelectedElement(), &g[0]);

    const int before = g[0].m_requests;
    EXPECT_TRUE(g[0].SetSelect(true)) << "the state it has succeeds";
    EXPECT_EQ(g[0].m_requests, before) << "without asking the member";

    g.manager.SetSelectMode(CKGroup::SELECTMODE_SINGLE);
    EXPECT_EQ(g.Selected(), "ac") << "a new mode leaves the selection";
    // Both a and c were still selected from the earlier mode, and this one granted request
    // deselects them both.
    EXPECT_TRUE(g[1].SetSelect(true));
    EXPECT_EQ(g.Selected(), "b");
    g[2].m_refuse = true;
    EXPECT_FALSE(g[2].SetSelect(true));
    EXPECT_EQ(g.Selected(), "b") << "a refused request deselects nobody";

    g.manager.SetSelectMode(CKGroup::SELECTMODE_NONE);
    EXPECT_FALSE(g[0].SetSelect(true));
    EXPECT_TRUE(g[1].SetSelect(false)) << "deselecting stays possible";

    g.manager.SetSelectMode(CKGroup::SELECTMODE_MULTI);
    // With the refusal lifted, SetSelectAll can select all three, so SetSelectSingle has two
    // others to deselect.
    g[2].m_refuse = false;
    g.manager.SetSelectAll(true);
    EXPECT_TRUE(g[1].SetSelectSingle());
    EXPECT_EQ(g.Selected(), "b");
    CArray<CKGroup::CElement*> selected;
    EXPECT_EQ(g.manager.GetSelectedElements(selected), 1);

    CMember alone('z');
    EXPECT_TRUE(alone.SetSelect(true)) << "a member without a manager asks itself";
    EXPECT_TRUE(alone.IsSelected());
}

TEST(KGroup, NotifyReportsWhatDiffersAtItsEnd)
{
    Group g(4);
    {
        CKGroup::CNotify outer(&g.manager);
        g[1].SetSelect(true);
        {
            CKGroup::CNotify inner(&g.manager);
            g[3].SetSelect(true);
            g[0].SetSelect(true);
            g[0].SetSelect(false);  // back as it was
            inner.DoNotify();
        }
        {
            CKGroup::CNotify bare(&g.manager);  // ends without a report
            g[2].SetSelect(true);
        }
        g.manager.NotifySelectChanged(&g[3], true);  // no change against its first state
        outer.DoNotify();
        outer.DoNotify();  // gathers anew: nothing, still reported
    }
    // The inner scope reports only d, as a went on and off again. The outer one reports the
    // changes of both nested scopes as well as its own: b from before them, d from the first, and
    // c from the one that ended without a report. The last, empty entry is the second DoNotify.
    EXPECT_EQ(g.manager.reports, (std::vector<std::string>{"d", "bcd", ""}));

    g.manager.reports.clear();
    auto doomed = std::make_unique<CMember>('x');
    g.manager.RegistElement(doomed.get(), 0);
    {
        CKGroup::CNotify scope(&g.manager);
        doomed->SetSelect(true);
        // d was left selected above, so this deselection is a change too and is the only one
        // reported.
        g[3].SetSelect(false);
        doomed.reset();  // a member that goes is not reported
        scope.DoNotify();
    }
    EXPECT_EQ(g.manager.reports, (std::vector<std::string>{"d"}));

    auto manager = std::make_unique<CKGroup::CManager>();
    CKGroup::CNotify orphan(manager.get());
    // The scope outlives its manager here and must notice that it is gone, since both calls below
    // still use the scope.
    manager.reset();
    EXPECT_EQ(orphan.GetManager(), nullptr);
    orphan.DoNotify();  // nothing to tell
}

TEST(KGroup, ReplaceOrderMovesMembersTogether)
{
    struct Case {
        int index;
        std::vector<UINT> moved;
        const char* order;
        int first;
    };
    // The index counts positions before the move. For {4, {0}} the target is e at 4; with a taken
    // out e sits at 3, so a lands there and first is 3. For {0, {3, 1}} d and b leave ace behind
    // and go in front as given: dbace. An index below 0 counts as 0.
    const Case cases[] = {
        {4, {0}, "bcdae", 3},     // before the member at 4
        {0, {3, 1}, "dbace", 0},  // in the order given
        {5, {0, 2}, "bdeac", 3},  // past the end: at the end
        {2, {2}, "abcde", 2},     // in place
        {-3, {4}, "eabcd", 0},
    };
    for (const Case& c : cases) {
        Group g(5);
        CUIntArray moved, order;
        for (UINT m : c.moved)
            moved.Add(m);
        CKRange<int> range;
        ASSERT_TRUE(g.manager.ReplaceOrder(c.index, moved, &range, &order)) << c.order;
        EXPECT_EQ(g.Order(), c.order);
        // The range is half open: two members moved to position 3 give 3 to 5.
        EXPECT_EQ(range, CKRange<int>(c.first, c.first + static_cast<int>(c.moved.size()))) << c.order;
        // For bcdae the old positions read 1, 2, 3, 0, 4.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(static_cast<char>('a' + order[i]), c.order[i]) << "old position of the new " << i;
    }
    Group g(3);
    CUIntArray bad;
    bad.Add(1);
    bad.Add(1);
    // A position listed twice is refused, and so is 3 in a group of three; neither attempt changes
    // the order.
    EXPECT_FALSE(g.manager.ReplaceOrder(0, bad));
    bad.RemoveAll();
    bad.Add(3);
    EXPECT_FALSE(g.manager.ReplaceOrder(0, bad));
    EXPECT_EQ(g.Order(), "abc");
}

TEST(KGroup, BetweenElementsInManagerOrder)
{
    Group g(5);
    CArray<CKGroup::CElement*> out;
    // Captures the array by reference, so each call spells out the latest result.
    const auto names = [&out] {
        std::string s;
        for (INT_PTR i = 0; i < out.GetSize(); ++i)
            s += static_cast<CMember*>(out[i])->m_name;
        return s;
    };
    // Both ends are included, and the result runs in manager order whichever end is given first.
    EXPECT_TRUE(CKGroup::GetBetweenElement(&g[3], &g[1], out));
    EXPECT_EQ(names(), "bcd");
    EXPECT_TRUE(CKGroup::GetBetweenElement(&g[1], &g[3], out));
    EXPECT_EQ(names(), "bcd");
    EXPECT_TRUE(CKGroup::GetBetweenElement(&g[2], nullptr, out));
    EXPECT_EQ(names(), "c") << "no anchor: the member alone";
    EXPECT_FALSE(CKGroup::GetBetweenElement(nullptr, nullptr, out));
    CMember outside('x');
    EXPECT_FALSE(CKGroup::GetBetweenElement(&g[0], &outside, out));
    // A failed call leaves the array empty instead of keeping the earlier result.
    EXPECT_TRUE(out.IsEmpty());
}

}  // namespace
