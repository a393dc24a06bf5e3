/*
 * Checks that thread ids are stable and unique, that the critical section nests and excludes, and
 * that a seed repeats the random sequence.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/winapi/Thread.h"

namespace {

TEST(ThreadId, StableOnAThreadAndNeverReused)
{
    const DWORD mine = GetCurrentThreadId();
    EXPECT_EQ(GetCurrentThreadId(), mine);
    std::set<DWORD> seen{mine};
    for (int i = 0; i < 8; ++i) {
        DWORD other = 0;
        // Each thread is joined before the next one starts, which is when an id could be handed
        // out again.
        std::thread([&] { other = GetCurrentThreadId(); }).join();
        EXPECT_TRUE(seen.insert(other).second) << "id " << other << " was reused";
    }
}

TEST(CriticalSection, IsReentrantAndExcludesOtherThreads)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                CCriticalSectionLock outer(cs);
                // The same thread enters a second time, which would hang if the lock were not
                // reentrant. The counter is a plain int, so overlapping threads could lose steps
                // of the 4 x 10000.
                CCriticalSectionLock inner(cs);
                ++counter;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
    DeleteCriticalSection(&cs);
}

TEST(RandS, SeededPerThread)
{
    SeedThreadRandom(42);
    unsigned a = 0, b = 0;
    rand_s(&a);
    SeedThreadRandom(42);
    rand_s(&b);
    EXPECT_EQ(a, b);
    EXPECT_NE(rand_s(nullptr), 0);
}

}  // namespace
