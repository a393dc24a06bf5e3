/*
 * Drives a text box from an item timer. OnCreateEnd starts the timer, OnTimer picks out the
 * clock's own id, and OnClockTick asks CClock for the time and, on a change, sets the text and
 * grows the box. Both CClock updates run the same steps and store their reading in the same
 * m_time, so a date update also moves the time that the next UpdateTime compares with.
 */
#include "control/ZuItemClockBox.h"

#include <algorithm>
#include <new>
#include <vector>

#include "hook/ZuHookTextDraw.h"
#include "platform/afx/TypeName.h"
#include "platform/winapi/Time.h"

namespace {

using FormatFunc = int (*)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

// The formatted text: its length first, then the text into a buffer of
// that size. Empty when it cannot be formatted or the buffer not made.
CString Format(FormatFunc format, DWORD flags, const SYSTEMTIME& time)
{
    const int length = format(LOCALE_USER_DEFAULT, flags, &time, nullptr, nullptr, 0);
    if (length <= 0)
        return CString();
    try {
        // The length counts the ending null: "14:05" needs 6, and the buffer can be read as a
        // terminated string.
        std::vector<WCHAR> buffer(static_cast<std::size_t>(length));
        if (format(LOCALE_USER_DEFAULT, flags, &time, nullptr, buffer.data(), length) <= 0)
            return CString();
        return CString(buffer.data());
    } catch (const std::bad_alloc&) {
        return CString();
    }
}

bool SameDay(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

bool SameMinute(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    // The day is part of the test: 10:05 today and 10:05 tomorrow are different minutes.
    return SameDay(a, b) && a.wHour == b.wHour && a.wMinute == b.wMinute;
}

// The steps both updates share: `stored` is the last text, `same` the
// calendar test of the fields the text shows.
bool Update(SYSTEMTIME& last, CString& stored, CString* text, FormatFunc format, DWORD flags,
            bool (*same)(const SYSTEMTIME&, const SYSTEMTIME&))
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    bool changed = false;
    if (text) {
        *text = Format(format, flags, now);
        if (text->CollateNoCase(stored) != 0) {
            stored = *text;
            changed = true;
        }
    }
    // An equal text can still hide a change: the same time of day read 24 hours later gives the
    // same text but another day.
    if (!changed)
        changed = !same(now, last);
    // Stored last, since the comparison above needs the previous reading.
    last = now;
    return changed;
}

}  // namespace

// ---- The clock ----

CZuItemClockBox::CClock::CClock()
{
    // With the current time as the start, an UpdateTime without text in the same minute reports no
    // change; one with text does, as the stored text is still empty.
    GetLocalTime(&m_time);
}

bool CZuItemClockBox::CClock::UpdateTime(CString* text)
{
    return Update(m_time, m_timeText, text, &GetTimeFormatW, TIME_NOSECONDS, &SameMinute);
}

bool CZuItemClockBox::CClock::UpdateDate(CString* text)
{
    return Update(m_time, m_dateText, text, &GetDateFormatW, DATE_LONGDATE, &SameDay);
}

// ---- The box ----

CZuItemClockBox::~CZuItemClockBox()
{
    Destroy();
}

const CString& CZuItemClockBox::GetClassNameW()
{
    return ClassNameOf<CZuItemClockBox>();
}

void CZuItemClockBox::GetClassNames(CStringArray* names) const
{
    CZuItemTextBox::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemClockBox::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemTextBox::ExistClassName(name);
}

void CZuItemClockBox::StartClock()
{
    // A second timer would replace the id of the first, which StopClock could then no longer
    // delete.
    if (m_nTimerID == 0)
        m_nTimerID = AddTimer(kTickMs);
}

void CZuItemClockBox::StopClock()
{
    if (m_nTimerID != 0)
        DeleteTimer(m_nTimerID);
    m_nTimerID = 0;
}

void CZuItemClockBox::OnCreateEnd()
{
    const CGuard guard(this);
    CZuItemTextBox::OnCreateEnd();
    if (guard.IsAlive())
        StartClock();
}

// The item's timers end with it: a box created again starts a new one.
void CZuItemClockBox::OnDestroy()
{
    m_nTimerID = 0;
    CZuItemTextBox::OnDestroy();
}

void CZuItemClockBox::OnTimer(int id)
{
    const CGuard guard(this);
    // Other timers of the item must not tick the clock, and the test for 0 keeps a stopped clock
    // from matching.
    if (id != 0 && id == m_nTimerID)
        OnClockTick();
    if (guard.IsAlive())
        CZuItemTextBox::OnTimer(id);
}

void CZuItemClockBox::OnClockTick()
{
    const CGuard guard(this);
    CString text;
    if (m_clock.UpdateTime(&text)) {
        SetText(text);
        if (!guard.IsAlive())
            return;
        CSize size = GetTextDrawHook()->GetTextPixelSize();
        // A text of 40 by 12 in a box of 30 by 20 gives 40 by 20.
        size.cx = std::max(size.cx, GetSize().cx);
        size.cy = std::max(size.cy, GetSize().cy);
        SetSize(size);
        if (!guard.IsAlive())
            return;
    }
    CString date;
    // The result is not needed; the call refreshes the date text that GetClock hands out.
    m_clock.UpdateDate(&date);
}
