/*
 * Gives threads their ids, locks and random numbers; ids and generators are thread-local, so only
 * the id counter is shared.
 */
#include "platform/winapi/Thread.h"

#include <atomic>
#include <random>

DWORD GetCurrentThreadId()
{
    static std::atomic<DWORD> next{1};
    // Relaxed order is enough: only the uniqueness of the number matters.
    thread_local const DWORD id = next.fetch_add(1, std::memory_order_relaxed);
    return id;
}

// Empty because the mutex is constructed and destroyed with its struct.
void InitializeCriticalSection(CRITICAL_SECTION*) {}

void EnterCriticalSection(CRITICAL_SECTION* cs)
{
    cs->mutex.lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* cs)
{
    cs->mutex.unlock();
}

void DeleteCriticalSection(CRITICAL_SECTION*) {}

namespace {

std::mt19937& ThreadRandom()
{
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

errno_t rand_s(unsigned int* value)
{
    if (!value)
        return 22;  // EINVAL
    *value = static_cast<unsigned int>(ThreadRandom()());
    return 0;
}

void SeedThreadRandom(unsigned int seed)
{
    ThreadRandom().seed(seed);
}
