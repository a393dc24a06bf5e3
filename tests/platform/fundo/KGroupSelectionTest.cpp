// The selection group under change: selection rules and notices over
// scripts of selects and releases, positions while members leave from
// anywhere, what deselecting asks, and reactions that release members or
// delete the manager while the group calls out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/fundo/KGroup.h"

namespace {

// A member named by a letter that keeps its state itself, logs every
// request it hears ("+c", "-c") and every question about its state, and
// may run a reaction inside its request.
class CMember : public CKGroup::CElement {
public:
    CMember(char name, std::string* log) : m_name(name), m_log(log) {}
    bool IsSelected() const override
    {
        ++m_asked;
        return m_state;
    }
    char m_name;
    std::string* m_log;
    bool m_state = false;
    bool m_refuse = false;
    mutable int m_asked = 0;
    std::function<void()> m_react;

protected:
    bool OnSelectChangeRequest(bool select) override
    {
        *m_log += (select ? '+' : '-');
        *m_log += m_name;
        if (m_react)
            m_react();
        if (m_refuse)
            return false;
        m_state = select;
        return true;
    }
};

class CReportingManager : public CKGroup::CManager {
public:
    void OnSelectChanged(CKGroup::CNotify* notify) override
    {
        if (onReport)
            onReport(notify);
        std::string changed;
        const CArray<CKGroup::CElement*>& list = notify->GetChangedElements();
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            changed += static_cast<CMember*>(list[i])->m_name;
        reports.push_back(changed);
    }
    std::vector<std::string> reports;
    std::function<void(CKGroup::CNotify*)> onReport;
};

// Members 'a', 'b', ... registered in that order.
struct Group {
    explicit Group(int n, int mode = CKGroup::SELECTMODE_MULTI)
    {
        manager.SetSelectMode(mode);
        for (int i = 0; i < n; ++i) {
            members.push_back(std::make_unique<CMember>(static_cast<char>('a' + i), &requests));
            manager.RegistElement(members.back().get());
        }
    }
    CMember& operator[](char name) { return *members[static_cast<std::size_t>(name - 'a')]; }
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
        CArray<CKGroup::CElement*> out;
        manager.GetSelectedElements(out);
        for (INT_PTR i = 0; i < out.GetSize(); ++i)
            s += static_cast<CMember*>(out[i])->m_name;
        return s;
    }
    // Steps separated by spaces: "+c" SetSelect(true), "-c" SetSelect(false),
    // "1c" SetSelectOn(true), "0c" SetSelectOn(false), "xc" release, "!c"
    // refuse from now on, "A+" / "A-" SetSelectAll. Each step's result, 'y'
    // or 'n', is appended to `results`.
    std::string Run(const std::string& script)
    {
        std::string results;
        for (std::size_t i = 0; i + 1 < script.size(); i += 3) {
            const char op = script[i], arg = script[i + 1];
            bool ok = true;
            if (op == 'A')
                ok = manager.SetSelectAll(arg == '+');
            else if (op == '+' || op == '-')
                ok = (*this)[arg].SetSelect(op == '+');
            else if (op == '1' || op == '0')
                ok = (*this)[arg].SetSelectOn(op == '1');
            else if (op == 'x')
                ok = manager.ReleaseElement(&(*this)[arg]);
            else if (op == '!')
                (*this)[arg].m_refuse = true;
            results += ok ? 'y' : 'n';
        }
        return results;
    }

    std::string requests;
    CReportingManager manager;
    std::vector<std::unique_ptr<CMember>> members;
};

TEST(KGroupSelection, ScriptsKeepTheRulesAndTheNotices)
{
    struct Case {
        int mode;
        const char* setup;   // run before the scope opens
        const char* script;  // run inside one notify scope
        const char* results;
        const char* requests;  // what the members heard inside the scope
        const char* selected;
        const char* report;
        const char* order;
    };
    constexpr int kMulti = CKGroup::SELECTMODE_MULTI, kSingle = CKGroup::SELECTMODE_SINGLE,
                  kNone = CKGroup::SELECTMODE_NONE;
    const Case cases[] = {
        // Multiple selection: members change independently; SetSelectOn
        // deselects the others in manager order first.
        {kMulti, "", "+e +b +a", "yyy", "+e+b+a", "abe", "abe", "abcdef"},
        {kMulti, "+a +c +e +f", "1d", "y", "-a-c-e-f+d", "d", "acdef", "abcdef"},
        {kMulti, "+a +c +e", "1c", "y", "-a-e", "c", "ae", "abcdef"},
        {kMulti, "+a +c +e", "0c", "y", "-a-e-c", "", "ace", "abcdef"},
        {kMulti, "+b +d", "+b -c", "yy", "", "bd", "", "abcdef"},
        {kMulti, "+b +d !d", "1a", "y", "-b-d+a", "ad", "ab", "abcdef"},
        {kMulti, "+a +c +e +f", "A-", "y", "-a-c-e-f", "", "acef", "abcdef"},
        {kMulti, "+a +c !c", "A-", "n", "-a-c", "c", "a", "abcdef"},
        {kMulti, "+b", "A+", "y", "+a+c+d+e+f", "abcdef", "acdef", "abcdef"},
        // Single selection: a granted select deselects the others.
        {kSingle, "+b", "+e", "y", "+e-b", "e", "be", "abcdef"},
        {kSingle, "+b !e", "+e", "n", "+e", "b", "", "abcdef"},
        {kSingle, "+b +d", "1f 1a", "yy", "-d+f-f+a", "a", "ad", "abcdef"},
        {kSingle, "+c", "+c", "y", "", "c", "", "abcdef"},
        // Released members leave the order, keep their state and are not
        // reported; the others keep theirs.
        {kMulti, "+a +c +f", "xa +b xf", "yyy", "+b", "bc", "b", "bcde"},
        {kMulti, "+c", "-c xc", "yy", "-c", "", "", "abdef"},
        {kSingle, "+c", "xc +e", "yy", "+e", "e", "e", "abdef"},
        {kSingle, "+c", "+d xd 1b", "yyy", "+d-c+b", "b", "bc", "abcef"},
        // With no selection only deselecting works.
        {kNone, "", "+a", "n", "", "", "", "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setup) + " | " + c.script);
        const int setupMode = c.mode == kNone ? kMulti : c.mode;
        Group g(6, setupMode);
        g.Run(c.setup);
        g.manager.SetSelectMode(c.mode);
        g.requests.clear();
        {
            CKGroup::CNotify scope(&g.manager);
            EXPECT_EQ(g.Run(c.script), c.results);
            scope.DoNotify();
        }
        EXPECT_EQ(g.requests, c.requests);
        EXPECT_EQ(g.Selected(), c.selected);
        EXPECT_EQ(g.manager.reports, std::vector<std::string>{c.report});
        EXPECT_EQ(g.Order(), c.order);
        CKGroup::CElement* first = g.manager.GetSelectedElement();
        EXPECT_EQ(first ? std::string(1, static_cast<CMember*>(first)->m_name) : "",
                  std::string(c.selected).substr(0, 1));
    }
}

// Positions against a plain list, while members leave from the front, the
// back, the middle and at random, with members joining and moving between.
TEST(KGroupSelection, PositionsFollowReleasesFromAnywhere)
{
    constexpr int kCount = 300;
    std::string log;
    std::vector<std::unique_ptr<CMember>> pool;
    for (int i = 0; i < kCount; ++i)
        pool.push_back(std::make_unique<CMember>('m', &log));
    enum Pattern { kFront, kBack, kMiddle, kRandom, kWithJoins };
    for (Pattern pattern : {kFront, kBack, kMiddle, kRandom, kWithJoins}) {
        SCOPED_TRACE(pattern);
        CKGroup::CManager manager;
        std::vector<CKGroup::CElement*> model;
        for (int i = 0; i < kCount - 20; ++i) {
            manager.RegistElement(pool[static_cast<std::size_t>(i)].get());
            model.push_back(pool[static_cast<std::size_t>(i)].get());
        }
        std::mt19937 random(7);
        std::size_t spare = kCount - 20;
        const auto check = [&](int step) {
            ASSERT_EQ(manager.GetElementCount(), static_cast<int>(model.size())) << "step " << step;
            for (std::size_t p = 0; p < model.size(); ++p) {
                ASSERT_EQ(manager.GetElement(static_cast<int>(p)), model[p]) << "step " << step << " at " << p;
                ASSERT_EQ(model[p]->GetPosition(), static_cast<int>(p)) << "step " << step;
            }
            ASSERT_EQ(manager.GetElement(static_cast<int>(model.size())), nullptr);
        };
        for (int step = 0; !model.empty(); ++step) {
            std::size_t at = 0;
            switch (pattern) {
            case kFront: at = 0; break;
            case kBack: at = model.size() - 1; break;
            case kMiddle: at = model.size() / 2; break;
            case kRandom:
            case kWithJoins: at = random() % model.size(); break;
            }
            ASSERT_TRUE(manager.ReleaseElement(model[at]));
            EXPECT_EQ(model[at]->GetPosition(), -1);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            if (pattern == kWithJoins && step % 7 == 3 && spare < pool.size()) {
                CKGroup::CElement* joining = pool[spare++].get();
                const bool atEnd = step % 2 == 1;
                const int where = atEnd ? CKGroup::CManager::kEnd : static_cast<int>(model.size() / 3);
                manager.RegistElement(joining, where);
                model.insert(atEnd ? model.end() : model.begin() + where, joining);
            }
            if (pattern == kWithJoins && step % 11 == 5 && model.size() > 2) {
                CUIntArray moved;
                moved.Add(0);
                ASSERT_TRUE(manager.ReplaceOrder(static_cast<int>(model.size()), moved));
                std::rotate(model.begin(), model.begin() + 1, model.end());
            }
            check(step);
        }
    }
}

// Deselecting the others asks only members that may be selected, so that
// it costs in proportion to the selection, not to the group.
TEST(KGroupSelection, DeselectingAsksOnlyTheSelection)
{
    Group g(20, CKGroup::SELECTMODE_SINGLE);
    g['c'].SetSelect(true);  // the first pass learns who is not selected
    for (auto& m : g.members)
        m->m_asked = 0;
    g.requests.clear();
    EXPECT_TRUE(g['q'].SetSelectOn(true));
    EXPECT_TRUE(g['e'].SetSelect(true));
    int asked = 0;
    for (auto& m : g.members)
        if (m->m_name != 'c' && m->m_name != 'q' && m->m_name != 'e')
            asked += m->m_asked;
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(g.requests, "-c+q+e-q");
    EXPECT_EQ(g.Selected(), "e");

    // A member that keeps its state elsewhere and reports its change is
    // deselected like any other.
    g['k'].m_state = true;
    g.manager.NotifySelectChanged(&g['k'], false);
    EXPECT_TRUE(g['a'].SetSelectOn(true));
    EXPECT_EQ(g.Selected(), "a");

    // One registered already selected is known as well.
    std::string log;
    CMember late('z', &log);
    late.m_state = true;
    g.manager.RegistElement(&late, 0);
    EXPECT_EQ(g.manager.GetSelectedElement(), &late);
    EXPECT_TRUE(g['b'].SetSelect(true));
    EXPECT_EQ(g.Selected(), "b");
}

TEST(KGroupSelection, ReactionsWhileTheGroupCallsOut)
{
    {
        // A deselected member's request releases one further on: it is not
        // asked; one selected behind the member being asked is deselected.
        Group g(6);
        g.Run("+a +b +d +f");
        g['b'].m_react = [&g] {
            g.manager.ReleaseElement(&g['d']);
            g['e'].m_state = true;
            g.manager.NotifySelectChanged(&g['e'], false);
        };
        g.requests.clear();
        EXPECT_TRUE(g['c'].SetSelectOn(true));
        EXPECT_EQ(g.requests, "-a-b-e-f+c");
        EXPECT_EQ(g.Selected(), "c");
        EXPECT_TRUE(g['d'].IsSelected()) << "a released member keeps its state";
    }
    {
        // Releasing every member during the report: the changed list
        // shrinks as they go.
        Group g(4);
        std::vector<int> sizes;
        g.manager.onReport = [&g, &sizes](CKGroup::CNotify* notify) {
            sizes.push_back(static_cast<int>(notify->GetChangedElements().GetSize()));
            g.manager.ReleaseElement(&g['c']);
            sizes.push_back(static_cast<int>(notify->GetChangedElements().GetSize()));
            g.manager.ReleaseAllElement();
            sizes.push_back(static_cast<int>(notify->GetChangedElements().GetSize()));
        };
        {
            CKGroup::CNotify scope(&g.manager);
            g.Run("+a +c +d");
            scope.DoNotify();
        }
        EXPECT_EQ(sizes, (std::vector<int>{3, 2, 0}));
        EXPECT_EQ(g.manager.GetElementCount(), 0);
    }
    {
        // A request that deletes the manager ends the pass.
        std::string log;
        auto manager = std::make_unique<CKGroup::CManager>();
        CMember a('a', &log), b('b', &log), c('c', &log);
        for (CMember* m : {&a, &b, &c}) {
            manager->RegistElement(m);
            m->SetSelect(true);
        }
        a.m_react = [&manager] { manager.reset(); };
        log.clear();
        EXPECT_TRUE(c.SetSelectOn(true));
        EXPECT_EQ(log, "-a");
        EXPECT_EQ(b.GetManager(), nullptr);
        EXPECT_TRUE(b.IsSelected());
    }
}

}  // namespace
