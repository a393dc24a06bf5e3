// CZuStageTimer: a stage's timer that ticks a client, on the thread that
// started it. It starts stopped; the client starts it with SetTimer(period,
// 0) and stops it with SetTimer(0, 0). A tick without a client does
// nothing.
//
//   class CPoll : public CZuStageTimer::CNotify {
//       void OnStageTimer() override;   // every 100 ms while running
//   };
//   timer.SetNotify(&poll);
//   timer.SetTimer(100, 0);
#pragma once

#include "platform/wigo/ItemsTimer.h"

class CZuStageTimer : public CItemsTimer {
public:
    // What a stage timer ticks. Not deleted through this interface.
    class CNotify {
    public:
        virtual void OnStageTimer() = 0;

    protected:
        ~CNotify() = default;
    };

    CZuStageTimer() = default;
    // A copy has the original's client and, when the original runs, runs
    // with its period on the copying thread.
    CZuStageTimer(const CZuStageTimer&) = default;
    CZuStageTimer& operator=(const CZuStageTimer&) = default;

    // The client, not owned; null for none.
    void SetNotify(CNotify* notify) { m_pNotify = notify; }
    CNotify* GetNotify() const { return m_pNotify; }

    void OnTimer() override;

private:
    CNotify* m_pNotify = nullptr;
};
