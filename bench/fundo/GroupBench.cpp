// The selection group at 100,000 members: moving a single selection with
// SetSelectOn and with single-mode SetSelect, finding the selected member,
// and releasing every member from the front, the back, the middle and in
// a shuffled order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/fundo/KGroup.h"

namespace {

constexpr int kMembers = 100000;

// The list owns each element through its own heap allocation, so the plain pointers given to a
// manager stay valid when the vector grows.
struct Members {
    std::vector<std::unique_ptr<CKGroup::CElement>> list;
    Members()
    {
        for (int i = 0; i < kMembers; ++i)
            list.push_back(std::make_unique<CKGroup::CElement>());
    }
    void RegistAll(CKGroup::CManager& manager)
    {
        for (auto& e : list)
            manager.RegistElement(e.get());
    }
};

void BM_SetSelectOn(benchmark::State& state)
{
    // Declared before the manager, so it is destroyed after it: the elements outlive the manager
    // they are registered with.
    Members members;
    CKGroup::CManager manager;
    members.RegistAll(manager);
    // Gives the first timed step a selection to move away from.
    members.list[0]->SetSelectOn(true);
    int i = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 100,000, so i reaches every index before one repeats, and
        // each step selects a different member from the last: 95028 is followed by 2947.
        i = (i + 7919) % kMembers;
        benchmark::DoNotOptimize(members.list[static_cast<std::size_t>(i)]->SetSelectOn(true));
    }
}
BENCHMARK(BM_SetSelectOn);

void BM_SingleModeSetSelect(benchmark::State& state)
{
    Members members;
    CKGroup::CManager manager;
    manager.SetSelectMode(CKGroup::SELECTMODE_SINGLE);
    members.RegistAll(manager);
    members.list[0]->SetSelect(true);
    int i = 0;
    for (auto _ : state) {
        i = (i + 7919) % kMembers;
        benchmark::DoNotOptimize(members.list[static_cast<std::size_t>(i)]->SetSelect(true));
    }
}
BENCHMARK(BM_SingleModeSetSelect);

void BM_GetSelectedElement(benchmark::State& state)
{
    Members members;
    CKGroup::CManager manager;
    members.RegistAll(manager);
    // The last member registered is selected, so a search from the front would have to pass all
    // the others.
    members.list[kMembers - 1]->SetSelectOn(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.GetSelectedElement());
}
BENCHMARK(BM_GetSelectedElement);

enum Where { kFront, kBack, kMiddle, kShuffled };

// Releases every member, reading the member to release from the manager
// as a caller holding positions does.
void BM_ReleaseAll(benchmark::State& state)
{
    const Where where = static_cast<Where>(state.range(0));
    Members members;
    std::vector<CKGroup::CElement*> shuffled;
    for (auto& e : members.list)
        shuffled.push_back(e.get());
    // The fixed seed keeps the order the same from run to run.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(1));
    for (auto _ : state) {
        // Each iteration needs a full manager again; registering the members is kept out of the
        // time.
        state.PauseTiming();
        CKGroup::CManager manager;
        members.RegistAll(manager);
        state.ResumeTiming();
        // left is the number of members still registered, so left - 1 is the last valid position.
        // The middle case goes from 50000 down to 0, and the shuffled case takes each pointer
        // once, from the end.
        for (int left = kMembers; left > 0; --left) {
            CKGroup::CElement* e = nullptr;
            switch (where) {
            case kFront: e = manager.GetElement(0); break;
            case kBack: e = manager.GetElement(left - 1); break;
            case kMiddle: e = manager.GetElement(left / 2); break;
            case kShuffled: e = shuffled[static_cast<std::size_t>(left - 1)]; break;
            }
            // Read before the release, while the member still has a position; the lookup is part
            // of the measured time.
            benchmark::DoNotOptimize(e->GetPosition());
            manager.ReleaseElement(e);
        }
    }
}
BENCHMARK(BM_ReleaseAll)->Arg(kFront)->Arg(kBack)->Arg(kMiddle)->Arg(kShuffled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
