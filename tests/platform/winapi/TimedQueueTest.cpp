// Entries come out smallest first, whether they joined in order (the run)
// or out of it (the heap), and however pushes and pops interleave.
#include <gtest/gtest.h>

#include <functional>
#include <queue>
#include <random>
#include <vector>

#include "platform/winapi/TimedQueue.h"

namespace {

TEST(TimedQueue, TakesTheSmallestFirstHoweverEntriesArrive)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<int> step(-5, 20), what(0, 3);
    winapi_detail::TimedQueue<long long> queue;
    std::priority_queue<long long, std::vector<long long>, std::greater<>> expected;
    long long next = 0;
    for (int i = 0; i < 5000; ++i) {
        if (what(random) == 0 && !expected.empty()) {
            ASSERT_FALSE(queue.empty());
            ASSERT_EQ(queue.front(), expected.top());
            queue.pop();
            expected.pop();
            continue;
        }
        // Mostly later than the last (a re-armed timer), sometimes earlier.
        next += step(random);
        queue.push(next * 8 + i % 8);
        expected.push(next * 8 + i % 8);
    }
    while (!expected.empty()) {
        ASSERT_EQ(queue.front(), expected.top());
        queue.pop();
        expected.pop();
    }
    EXPECT_TRUE(queue.empty());
}

}  // namespace
