// Timing of workloads in interleaved rounds, for benchmark programs that
// compare workloads with each other: each runs once to warm the caches
// (glyphs, faces, pages), then all run in turn, round after round, so that
// the machine's other load falls on all of them alike. Each gets the best
// and the median of its rounds, in milliseconds.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace zubench {

struct Timing {
    double best = 0;
    double median = 0;
};

inline std::vector<Timing> TimeRounds(const std::vector<std::function<void()>>& workloads, int rounds)
{
    std::vector<std::vector<double>> times(workloads.size());
    for (const auto& work : workloads)
        work();
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < workloads.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            workloads[i]();
            times[i].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    std::vector<Timing> out;
    for (std::vector<double>& t : times) {
        std::sort(t.begin(), t.end());
        out.push_back(Timing{t.front(), t[t.size() / 2]});
    }
    return out;
}

}  // namespace zubench
