// Tick counts, local time and its formatting, read from the platform clock
// (Clock.h).
#pragma once

#include "platform/winapi/Types.h"

// Milliseconds of the platform clock, wrapping at 32 bits.
DWORD GetTickCount();
ULONGLONG GetTickCount64();

// The local time: the system's, or on the manual clock the origin set by
// CClock::SetLocalTimeOrigin plus the manual time elapsed since.
void GetLocalTime(SYSTEMTIME* time);

// Both format `time` (null: now) into `buffer` and return the characters
// written with the terminator; with `size` 0 they only return the length
// needed, terminator included; 0 when the buffer is too small.
//
// GetTimeFormatW: with a null `format`, the process's LC_TIME time format
// (nl_langinfo(T_FMT)); TIME_NOSECONDS removes its seconds field and the
// separator before it, so the "C" locale gives "HH:MM". A non-null format
// takes the Win32 picture letters h hh H HH m mm s ss t tt and text in
// single quotes.
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int size);
// GetDateFormatW: with a null `format`, DATE_LONGDATE gives the weekday,
// month name, day and year of LC_TIME ("%A, %B %d, %Y"), any other flag the
// short date (nl_langinfo(D_FMT)). A non-null format takes the Win32 picture
// letters d dd ddd dddd M MM MMM MMMM yy yyyy and text in single quotes.
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int size);

// Calendar conversions (ours): milliseconds since 1970-01-01 of the
// calendar value, without any time zone; the weekday is filled in.
LONGLONG SystemTimeToMs(const SYSTEMTIME& time);
SYSTEMTIME MsToSystemTime(LONGLONG ms);
