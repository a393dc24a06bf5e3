// Events and waits.
//
// A wait on a thread that has a message loop still handles the sends made
// to that thread (never its posted messages), so a UI thread waiting for
// another thread that sends to it does not deadlock. Timeouts are measured
// on the platform clock (Clock.h): on the manual clock a timed wait ends
// only when the clock is moved past it.
#pragma once

#include "platform/winapi/Types.h"

// Events with manual or automatic reset; the name is ignored.
HANDLE CreateEventW(void* security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// WAIT_OBJECT_0 once the object is signalled (an automatic-reset event is
// then reset), WAIT_TIMEOUT, or WAIT_FAILED for an unknown handle. Works on
// events and on thread handles.
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
// Waits for one of the objects (WAIT_OBJECT_0 + its index, the first one
// signalled) or, with `waitAll`, for all of them; at most 64 handles.
// WAIT_FAILED when a handle is unknown.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);
// FALSE for an unknown handle; a wait in progress on it goes on.
BOOL CloseHandle(HANDLE handle);

// A thread handle (ours): waitable, signalled once by SignalThreadHandle
// when the thread has ended; SetEvent and ResetEvent refuse it.
HANDLE CreateThreadHandle();
void SignalThreadHandle(HANDLE thread, DWORD exitCode);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
