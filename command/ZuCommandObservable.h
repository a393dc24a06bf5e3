// CZuCommandObservable: the sender of commands. It keeps a list of
// observers (not owned) and delivers a command to them from the last added
// to the first: a command whose post delay is below 0 at once, to the
// observers registered on the sending thread; any other through the
// observer's receiver item, after the delay (see ZuCommandObserver.h).
//
// A send serves the observers listed when it began, each at most once:
// those released meanwhile are skipped, those added meanwhile wait for the
// next send. Each is noted with its observer number when added, so that an
// observer deleted while listed is skipped, even when a new one has taken
// its address.
//
// Every observable is registered, with a 16-bit serial, on the thread that
// made it. A send checks after each observer that it is still registered
// there with its serial, and stops when an observer's reaction destroyed it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "command/ZuCommand.h"
#include "command/ZuThreadRegistries.h"
#include "platform/afx/Array.h"

class CZuCommandObserver;

class CZuCommandObservable {
public:
    // The live observables of one thread, with their serials.
    class CCommandObservableManager : public CZuThreadRegistry<CZuCommandObservable, WORD> {
    public:
        using CZuThreadRegistry::CZuThreadRegistry;
        // The calling thread's registry, made on its first request.
        static CCommandObservableManager* GetInstance();
    };
    using CObserverArray = CTypedPtrArray<CPtrArray, CZuCommandObserver*>;

    CZuCommandObservable();
    virtual ~CZuCommandObservable();
    CZuCommandObservable(const CZuCommandObservable&) = delete;
    CZuCommandObservable& operator=(const CZuCommandObservable&) = delete;

    // Appends the observer unless the list holds it already.
    void AddObserver(CZuCommandObserver* observer);
    // Removes it; the others keep their order.
    void ReleaseObserver(CZuCommandObserver* observer);
    void ReleaseAllObserver();
    // The observers in the order they were added (served in reverse).
    const CObserverArray& GetObservers() const { return m_observers; }
    WORD GetSerial() const { return m_serial; }

    // Serves every observer, the last added first.
    virtual void SendCommand(const CZuCommand& command) const;
    // Serves one observer, with no stop test.
    static void SendCommand(CZuCommandObserver* observer, const CZuCommand& command);
    // Serves every observer with a command that has already waited for its
    // delay, unchanged: a posted command reaches the observers of the
    // calling thread at once, and is posted to the others without a further
    // delay. A command sent at once goes as SendCommand sends it.
    void PassOnCommand(const CZuCommand& command) const;

private:
    void Serve(const CZuCommand& command, bool passOn) const;
    // Whether the list holds the observer with that number.
    bool IsListed(const CZuCommandObserver* observer, std::uint64_t instance) const;

    // Wraps from 65535 to 0.
    static std::atomic<std::uint16_t> s_nextSerial;

    const WORD m_serial;
    CCommandObservableManager* const m_registry;  // the one joined
    CObserverArray m_observers;
    std::vector<std::uint64_t> m_instances;  // the observers' numbers, index for index
};
