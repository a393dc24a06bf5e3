// CZuCommandObserver: the receiver of commands. A command sent at once
// reaches OnCommand only when the observer is registered on the sending
// thread. A posted command (delay 0 or more) is stored in the observer's
// receiver item under a 15-bit key and announced by an item message with
// that delay; OnCommand runs when the message arrives, on the thread of the
// items window that holds the receiver.
//
// The receiver is created when the first command is posted to an idle
// observer, by the posting thread, as a hidden child of the base item of
// that thread's last items window; it is destroyed again when its last
// pending command has been delivered. A post from any other thread while it
// is created is handed to the receiver's thread and stored there. The
// receiver lives inside the observer, so it is marked not owned: a base item
// that goes first destroys and detaches it (dropping what was pending), and
// the next post creates it anew.
//
// Threads. The receiver belongs to one thread at a time, its home: the
// thread that created it keeps it until it has wholly gone and no task of
// it is on its way there; only then may another thread's post take it. An
// observer destroyed on another thread has its receiver destroyed on the
// home thread, and waits for that.
//
// Lifetime. Every delivery (a command sent at once, a post, a task handed
// to the home thread, the arrival of a posted command) first takes a use of
// the observer, in the same hold of the registry lock in which it finds the
// observer registered, by its number; it touches the observer only while it
// holds the use. The destruction leaves the registry, so that no use begins
// after it, and waits (handling the sends made to its thread) until no
// other thread holds a use; then it destroys the receiver. A use of the
// destroying thread itself (an OnCommand that deletes its own observer) is
// not waited for. So an OnCommand must not wait for another thread to
// destroy its own observer.
//
// The base destructor does all this, but only once the derived class's
// members have gone. A derived class whose commands may be delivered on a thread other
// than the one that destroys it calls CloseCommands() first in its own
// destructor, so that no OnCommand runs while its members go:
//
//   CHostObserver::~CHostObserver() { CloseCommands(); }
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "command/ZuCommand.h"
#include "command/ZuThreadRegistries.h"
#include "platform/wigo/Item.h"

class CThreadLoop;

class CZuCommandObserver {
public:
    class CReceivItem : public CItem {
    public:
        explicit CReceivItem(CZuCommandObserver* owner);
        ~CReceivItem() override;
        CReceivItem(const CReceivItem&) = delete;
        CReceivItem& operator=(const CReceivItem&) = delete;

        CZuCommandObserver* GetOwner() const { return m_owner; }
        // The commands waiting for their message.
        INT_PTR GetPendingCount() const;

        static const CString& GetClassNameW();
        void GetClassNames(CStringArray* names) const override;
        bool ExistClassName(const CString& name) const override;

        void OnNotifyMessage(const CItemsMsg& msg) override;
        void OnDestroy() override;

    private:
        friend class CZuCommandObserver;
        bool Post(const CZuCommand& command, int delayMs);
        bool QueueTask(const CThreadLoop& loop, std::function<void(CReceivItem&)> work);
        // Queues the post on the home thread; takes the receiver over when
        // that thread's loop has ended.
        bool HandOver(DWORD home, const CZuCommand& command, int delayMs);
        bool ChooseKey(WORD& key) const;
        // Home thread: lets the thread go later, from its loop.
        void ReleaseLater();
        // Home thread: lets the thread go when nothing of the receiver is
        // left on it.
        void ReleaseIfIdle();
        // The observer goes: no more posts; a created receiver is destroyed
        // on its home thread.
        void Close();

        CZuCommandObserver* const m_owner;
        // Guards m_pending, m_home, m_tasks and m_closed: posts come from
        // any thread.
        mutable std::mutex m_lock;
        CMap<WORD, WORD, CZuCommand, const CZuCommand&> m_pending;
        // The thread that holds (or is creating) the receiver; 0 while no
        // thread does. Only that thread touches the item.
        DWORD m_home = 0;
        // Tasks of this receiver queued on the home thread: handed-over
        // posts, and the one that lets the thread go.
        int m_tasks = 0;
        bool m_closed = false;
        // Home thread: deliveries running (OnCommand may run a loop).
        int m_delivering = 0;
    };

    // The live observers of one thread. Each is registered with a number
    // of its own, unique in the process, so that a task handed to another
    // thread never reaches a later observer at the same address.
    class CInstanceManager : public CZuThreadRegistry<CZuCommandObserver, std::uint64_t> {
    public:
        using CZuThreadRegistry::CZuThreadRegistry;
        // The calling thread's registry, made on its first request.
        static CInstanceManager* GetInstance();
        // Whether any thread's registry holds the observer.
        static bool IsLive(const CZuCommandObserver* observer);
        static bool IsLive(const CZuCommandObserver* observer, std::uint64_t instance);
    };

    CZuCommandObserver();
    // CloseCommands(), when the derived class has not done it.
    virtual ~CZuCommandObserver();
    CZuCommandObserver(const CZuCommandObserver&) = delete;
    CZuCommandObserver& operator=(const CZuCommandObserver&) = delete;

    // The observer's reaction; nothing here.
    virtual void OnCommand(const CZuCommand& command);

    CReceivItem& GetReceivItem() { return m_receiver; }
    const CReceivItem& GetReceivItem() const { return m_receiver; }

protected:
    // Ends every delivery to this observer: leaves its registry, waits for
    // the deliveries running on other threads, then destroys the receiver
    // with the commands still pending in it, on the receiver's thread. Only
    // from a destructor, on the thread that destroys the observer; a second
    // call does nothing.
    void CloseCommands();

private:
    friend class CZuCommandObservable;
    enum class EDelivery {
        Send,    // at once when the delay is below 0, else posted with it
        PassOn,  // the delay has passed: at once to an observer of the
                 // calling thread, else posted without a further delay
    };
    // One command to one observer: skipped when no thread's registry holds
    // the observer (with that number, unless it is 0).
    static void Deliver(CZuCommandObserver* observer, std::uint64_t instance, const CZuCommand& command, EDelivery how);
    // OnCommand when this observer is registered on the calling thread.
    void SendCommand(const CZuCommand& command);

    const std::uint64_t m_instance;
    CInstanceManager* const m_registry;  // the one joined
    CReceivItem m_receiver;
    bool m_commandsClosed = false;  // the destroying thread's only
};
