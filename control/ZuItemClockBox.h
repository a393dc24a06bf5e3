// CZuItemClockBox: a text box that shows the local time
// ("Item" classname="CZuItemClockBox"), with the text box's elements.
//
// From the end of its creation until StopClock (or its destruction) an
// item timer ticks every 2000 ms; the time is first shown at the first
// tick. At each tick the time text (hours and minutes, in the user's time
// format) is read; when it changed it becomes the box's text and the box
// grows to the text's pixel size in each dimension where it is smaller,
// never shrinking. The date is read too but not shown. Every timer event
// then goes on to the hook modules.
#pragma once

#include "control/ZuItemTextBox.h"
#include "platform/winapi/Types.h"

class CZuItemClockBox : public CZuItemTextBox {
public:
    // The last local time read and its texts.
    class CClock {
    public:
        // Reads the local time now.
        CClock();
        virtual ~CClock() = default;
        CClock(const CClock&) = default;
        CClock& operator=(const CClock&) = default;

        // Read the local time again. With `text`: the time (hours and
        // minutes) or the long date is formatted into it, and a text that
        // differs from the last one (ignoring case) is a change. Without,
        // or when the text is the same: a change of the year, month, day,
        // hour or minute (the date: of the year, month or day) is one.
        // The time read is kept for the next call.
        bool UpdateTime(CString* text = nullptr);
        bool UpdateDate(CString* text = nullptr);

        const SYSTEMTIME& GetTime() const { return m_time; }
        const CString& GetTimeText() const { return m_timeText; }
        const CString& GetDateText() const { return m_dateText; }

    private:
        SYSTEMTIME m_time{};
        CString m_timeText;
        CString m_dateText;
    };

    // The period of the clock's timer.
    static constexpr int kTickMs = 2000;

    CZuItemClockBox() = default;
    ~CZuItemClockBox() override;
    CZuItemClockBox(const CZuItemClockBox&) = delete;
    CZuItemClockBox& operator=(const CZuItemClockBox&) = delete;

    static const CString& GetClassNameW();
    // CZuItemTextBox's names, then "CZuItemClockBox".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // Starts the timer unless it runs (nothing while the box is not
    // created); StopClock ends it.
    void StartClock();
    void StopClock();
    bool IsClockRunning() const { return m_nTimerID != 0; }
    const CClock& GetClock() const { return m_clock; }

    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnTimer(int id) override;

private:
    // The tick: the time text and the size, then the date.
    void OnClockTick();

    int m_nTimerID = 0;
    CClock m_clock;
};
