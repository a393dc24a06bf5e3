// The stage thread's costs beside the bare queue between two threads:
// (a) a round trip host -> stage (a SendCommand task) -> a command of a
//     stage item -> the host's observer, against two bare run-once hops;
//     median and 99th percentile of 10,000 each, the median at most 2x;
// (b) one stage task sending 100,000 commands through a stage item's
//     command sender, all reaching the host's observer in order, against
//     100,000 bare run-once tasks to the host; at most 3x.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "Zu.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRoundTrips = 10000;
constexpr int kCommands = 100000;

double Micro(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// A task made of a function.
template <class Work>
class CTask : public CKThreadI::COnce {
public:
    explicit CTask(Work work) : m_work(std::move(work)) {}
    void OnEvent() override { m_work(); }

private:
    Work m_work;
};
template <class Work>
std::shared_ptr<CKThreadI::COnce> Task(Work work)
{
    return std::make_shared<CTask<Work>>(std::move(work));
}

template <class Work>
class CStageTask : public CZuStageThread::CCommand {
public:
    explicit CStageTask(Work work) : m_work(std::move(work)) {}
    void OnEvent() override { m_work(*GetZuStage()); }

private:
    Work m_work;
};
template <class Work>
std::shared_ptr<CZuStageThread::CCommand> StageTask(Work work)
{
    return std::make_shared<CStageTask<Work>>(std::move(work));
}

// The host's item: the stage's commands come back as its commands. It
// counts them and checks their order by nPrm1.
class CHostItem : public CItem, public CZuCommandObserver {
public:
    ~CHostItem() override { CloseCommands(); }
    void OnCommand(const CZuCommand& command) override
    {
        if (command.nPrm1 != received)
            inOrder = false;
        ++received;
    }
    int received = 0;
    bool inOrder = true;
};

void RunUntil(const int& count, int target)
{
    CThreadLoop::RunModal([&] { return count >= target; });
}

struct CSpread {
    double median = 0;
    double p99 = 0;
};

CSpread SpreadOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 99 / 100]};
}

CItem* BaseItem(CZuStage& stage)
{
    CItemsWnd* main = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    return main ? main->GetpCItemBase() : nullptr;
}

}  // namespace

int main()
{
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"ZuBenchStageThread";
    RegisterClassExW(&wc);
    const HWND host =
        CreateWindowExW(0, wc.lpszClassName, u"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    CItemsWnd hostWnd;
    CHostItem hostItem;
    if (!host || !hostWnd.Create(host, CRect(0, 0, 0, 0)) || !hostItem.Create(&hostWnd))
        return 1;
    auto thread = std::make_unique<CZuStageThread>();
    CZuStageThread::CCreateInfo info;
    info.m_hParent = host;
    info.m_pHostItem = &hostItem;
    if (!thread->Create(info))
        return 1;
    const std::shared_ptr<CKThreadWindow> hostQueue = CKThreadWindow::CreateInstance(host);
    std::shared_ptr<CKThreadWindow> stageQueue;
    int ready = 0;
    thread->SendCommand(StageTask([&](CZuStage& stage) {
        stageQueue = stage.GetThreadWindow();
        hostQueue->RegistOnce(Task([&] { ++ready; }));
    }));
    RunUntil(ready, 1);

    // (a) Round trips, interleaved.
    std::vector<double> stageTrips, bareTrips;
    int bareBack = 0;
    for (int i = 0; i < kRoundTrips + 100; ++i) {  // the first 100 warm up
        const int expected = hostItem.received + 1;
        auto start = Clock::now();
        thread->SendCommand(StageTask([n = hostItem.received](CZuStage& stage) {
            CZuCommand command(u"Bench", u"Trip");
            command.nPrm1 = n;
            CZuHookCommandSender::CreateModule(BaseItem(stage))->SendCommand(command);
        }));
        RunUntil(hostItem.received, expected);
        const double stageTrip = Micro(Clock::now() - start);

        const int bareExpected = bareBack + 1;
        start = Clock::now();
        stageQueue->RegistOnce(Task([&] { hostQueue->RegistOnce(Task([&] { ++bareBack; })); }));
        RunUntil(bareBack, bareExpected);
        const double bareTrip = Micro(Clock::now() - start);
        if (i >= 100) {
            stageTrips.push_back(stageTrip);
            bareTrips.push_back(bareTrip);
        }
    }
    const CSpread stage = SpreadOf(stageTrips), bare = SpreadOf(bareTrips);
    std::printf("(a) %d round trips host -> stage -> command -> host, in microseconds:\n", kRoundTrips);
    std::printf("    stage thread   median %8.1f   p99 %8.1f\n", stage.median, stage.p99);
    std::printf("    bare hops      median %8.1f   p99 %8.1f\n", bare.median, bare.p99);
    const double ratioA = stage.median / bare.median;
    std::printf("    median ratio %.2f (at most 2: %s)\n", ratioA, ratioA <= 2 ? "yes" : "no");

    // (b) A burst of commands from one stage task, against bare tasks.
    hostItem.received = 0;
    hostItem.inOrder = true;
    auto start = Clock::now();
    thread->SendCommand(StageTask([](CZuStage& stage) {
        CZuHookCommandSender* sender = CZuHookCommandSender::CreateModule(BaseItem(stage));
        CZuCommand command(u"Bench", u"Burst");
        for (int n = 0; n < kCommands; ++n) {
            command.nPrm1 = n;
            sender->SendCommand(command);
        }
    }));
    RunUntil(hostItem.received, kCommands);
    const double burst = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    int bareCount = 0;
    start = Clock::now();
    stageQueue->RegistOnce(Task([&] {
        for (int n = 0; n < kCommands; ++n)
            hostQueue->RegistOnce(Task([&] { ++bareCount; }));
    }));
    RunUntil(bareCount, kCommands);
    const double bareBurst = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("(b) %d commands from one stage task to the host, in milliseconds:\n", kCommands);
    std::printf("    stage thread %8.1f (all in order: %s)\n", burst,
                hostItem.received == kCommands && hostItem.inOrder ? "yes" : "no");
    std::printf("    bare tasks   %8.1f\n", bareBurst);
    const double ratioB = burst / bareBurst;
    std::printf("    ratio %.2f (at most 3: %s)\n", ratioB, ratioB <= 3 ? "yes" : "no");

    thread.reset();
    hostWnd.DestroyWindow();
    DestroyWindow(host);
    CThreadLoop::RunUntilIdle();
    return 0;
}
