// Item timers: CItemsTimer ticks an item's OnTimer with its id; the
// periodic event ticks the pressed item while the left button is held.
#pragma once

#include <memory>

#include "platform/fundo/KTimer.h"

class CItem;

class CItemsTimer : public CKTimer {
public:
    // No item, id 0, stopped: a timer that its owner starts with SetTimer
    // and whose OnTimer a derived class gives a meaning (a tick of the
    // timer itself does nothing).
    CItemsTimer() = default;
    // Ticks OnTimer(id) of `item` every `periodMs` from now on. The timer
    // must not outlive the item (the items window deletes an item's timers
    // when it is destroyed).
    CItemsTimer(CItem* item, int id, int periodMs);
    CItem* GetItem() const { return m_item; }
    int GetID() const { return m_id; }
    void OnTimer() override;

protected:
    CItem* m_item = nullptr;
    int m_id = 0;
};

// While the left button is held on an item that asked for periodic events:
// OnLButtonPeriodicBegin at the press, then OnLButtonPeriodic after the
// first delay (at once when asked) and every period after it, as long as
// the mouse is over the item. Held by a shared pointer, so that a tick
// that ends the press (or the item) finishes on a live object.
class CItemsPeriodicEvent : public CItemsTimer, public std::enable_shared_from_this<CItemsPeriodicEvent> {
public:
    static constexpr int kFirstDelayMs = 400;
    static constexpr int kPeriodMs = 100;

    CItemsPeriodicEvent(CItem* item, bool firstAtOnce);
    // True during the first OnLButtonPeriodic.
    bool IsFirstPeriodic() const { return m_first; }
    // The clock (GetTickCount) when the button went down.
    int GetPeriodicBeginTime() const { return m_beginTime; }
    void OnTimer() override;

private:
    bool m_first = true;
    int m_beginTime;
};
