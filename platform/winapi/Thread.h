// Thread ids, critical sections and the per-thread random source.
#pragma once

#include <mutex>

#include "platform/winapi/Types.h"

// A 32-bit serial that a thread takes on first use from a process-wide
// counter. It is never reused, so a new thread never inherits the state
// that a dead thread left under its id.
DWORD GetCurrentThreadId();

// Win32 critical sections are re-entrant on their own thread.
struct CRITICAL_SECTION {
    std::recursive_mutex mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);

// Holds a critical section for a scope (ours).
class CCriticalSectionLock {
public:
    explicit CCriticalSectionLock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~CCriticalSectionLock() { LeaveCriticalSection(&m_cs); }
    CCriticalSectionLock(const CCriticalSectionLock&) = delete;
    CCriticalSectionLock& operator=(const CCriticalSectionLock&) = delete;

private:
    CRITICAL_SECTION& m_cs;
};

// A random 32-bit value from the calling thread's generator; always 0 (ok).
errno_t rand_s(unsigned int* value);
// Seeds the calling thread's generator (tests).
void SeedThreadRandom(unsigned int seed);
