// Commands that reach the stage go on to the host unchanged, and a posted
// one waits for its delay once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "command/ZuHookCommandSender.h"
#include "tests/stage/StageTestSupport.h"

using namespace stagetest;

namespace {

// Keeps the commands that reach it, each with the time it came at.
class CTimedObserver : public CZuCommandObserver {
public:
    explicit CTimedObserver(const LONGLONG* start) : m_start(start) {}
    void OnCommand(const CZuCommand& command) override { received.emplace_back(CClock::Now() - *m_start, command); }
    std::vector<std::pair<LONGLONG, CZuCommand>> received;

private:
    const LONGLONG* m_start;
};

class CTimedItem : public CZuItemPlain, public CTimedObserver {
public:
    using CTimedObserver::CTimedObserver;
};

TEST(StageCommands, AnItemsCommandReachesTheHostWhenItReachesTheItem)
{
    struct Case {
        int post;
        bool insideTheSend;
        LONGLONG at;
    };
    const Case cases[] = {{-1, true, 0}, {0, false, 0}, {100, false, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.post);
        CHostWindow window;
        CTestStage stage;
        ASSERT_TRUE(stage.Create(window.hwnd, CString(), CString(), false));
        LONGLONG start = CClock::Now();
        CTimedObserver host(&start);
        stage.GetCommandObservable().AddObserver(&host);
        // A host observer of another thread gets a posted command through
        // its receiver here, without a further delay.
        std::unique_ptr<CTimedObserver> elsewhere;
        std::thread([&] { elsewhere = std::make_unique<CTimedObserver>(&start); }).join();
        stage.GetCommandObservable().AddObserver(elsewhere.get());
        auto* item = new CTimedItem(&start);  // the base item deletes it
        ASSERT_TRUE(item->Create(stage.Base()));

        CZuCommand command(u"Kind", u"Go");
        command.sPrm1 = u"p";
        command.nPrm2 = 7;
        command.SetPost(c.post);
        CZuHookCommandSender::SendCommandOwn(item, command, nullptr);
        EXPECT_EQ(host.received.size(), c.insideTheSend ? 1u : 0u);
        CThreadLoop::AdvanceTime(300);

        const CTimedObserver* const observers[] = {item, &host, elsewhere.get()};
        for (const CTimedObserver* observer : observers) {
            if (observer == elsewhere.get() && c.post < 0) {
                EXPECT_TRUE(observer->received.empty()) << "sent at once: only to this thread's";
                continue;
            }
            ASSERT_EQ(observer->received.size(), 1u);
            EXPECT_EQ(observer->received[0].first, c.at);
            EXPECT_EQ(observer->received[0].second, command) << "unchanged, its delay too";
        }
        stage.Destroy();
    }
}

}  // namespace
