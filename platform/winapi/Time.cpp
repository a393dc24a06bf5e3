/*
 * Turns milliseconds from CClock into calendar fields, and calendar fields into text. The two
 * formatters take one path: settle on the given time or the current one, build a UTF-16 string
 * from a picture or from strftime with a locale format, and let Deliver apply the size rules. The
 * millisecond conversions go through timegm and gmtime_r, so no time zone enters there and the
 * local offset must already be in the value passed in. Nothing here keeps state, but names and
 * default formats follow the process's LC_TIME.
 */
#include "platform/winapi/Time.h"

#include <ctime>
#include <langinfo.h>
#include <string>

#include "platform/winapi/Clock.h"
#include "platform/winapi/Utf.h"

namespace {

constexpr LONGLONG kMsPerDay = 86400000;

// struct tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
std::tm ToTm(const SYSTEMTIME& t)
{
    std::tm tm{};
    tm.tm_year = t.wYear - 1900;
    tm.tm_mon = t.wMonth - 1;
    tm.tm_mday = t.wDay;
    tm.tm_hour = t.wHour;
    tm.tm_min = t.wMinute;
    tm.tm_sec = t.wSecond;
    tm.tm_wday = t.wDayOfWeek;
    // Negative means that daylight saving is unknown; SystemTimeToMs overrides it.
    tm.tm_isdst = -1;
    return tm;
}

// strftime of one conversion, for names that follow LC_TIME.
std::string Strftime(const char* format, const std::tm& tm)
{
    char buffer[256];
    // strftime returns 0 when the result is empty or does not fit, which gives an empty string
    // here; the buffer is not read beyond n.
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    return std::string(buffer, n);
}

// The locale's time format with the composite conversions spelt out, so
// that a seconds field can be found and removed.
std::string ExpandTimeFormat(std::string f)
{
    // After a replacement p stays put, so the inserted text is scanned too and a %T inside the
    // expansion of %r is also spelt out.
    for (std::size_t p = 0; (p = f.find('%', p)) != std::string::npos && p + 1 < f.size();) {
        const char c = f[p + 1];
        std::string with;
        if (c == 'T')
            with = "%H:%M:%S";
        else if (c == 'r')
            with = nl_langinfo(T_FMT_AMPM);
        else if (c == 'R')
            with = "%H:%M";
        // Other conversions are skipped as a pair, so the second percent of "%%T" does not start a
        // %T. An expansion that contains %r itself would be replaced forever, so it is left alone.
        if (with.empty() || with.find("%r") != std::string::npos) {
            p += 2;
            continue;
        }
        f.replace(p, 2, with);
    }
    return f;
}

// Removes "%S" and the separator text that leads up to it.
std::string RemoveSeconds(std::string f)
{
    const std::size_t p = f.find("%S");
    if (p == std::string::npos)
        return f;
    // Walks back to just behind the previous conversion: in "%H:%M:%S" p is 6 and from stops at 5,
    // so ":%S" goes and "%H:%M" stays.
    std::size_t from = p;
    while (from > 0 && !(from >= 2 && f[from - 2] == '%'))
        --from;
    if (from == 0) {  // seconds first: remove the separator after them
        std::size_t to = p + 2;
        while (to < f.size() && f[to] != '%')
            ++to;
        return f.erase(0, to);
    }
    return f.erase(from, p + 2 - from);
}

std::u16string Widen(const std::string& s)
{
    return winapi_detail::Utf8ToUtf16(s);
}

// The width is a minimum and cuts nothing off: (7, 2) gives "07", (2024, 2) gives "2024". The do
// loop makes 0 come out as "0". v must not be negative.
std::u16string Number(int v, int width)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
        v /= 10;
    } while (v > 0);
    while (static_cast<int>(digits.size()) < width)
        digits.insert(digits.begin(), u'0');
    return digits;
}

// The Win32 picture format: runs of one letter are fields, text in single
// quotes is literal ('' is a quote), anything else is copied.
std::u16string Picture(std::u16string_view f, const SYSTEMTIME& t)
{
    const std::tm tm = ToTm(t);
    std::u16string out;
    for (std::size_t i = 0; i < f.size();) {
        const char16_t c = f[i];
        if (c == u'\'' && i + 1 < f.size() && f[i + 1] == u'\'') {  // '' is a quote
            out += u'\'';
            i += 2;
            continue;
        }
        // Literal run: 'o''clock' gives o'clock. Without a closing quote it extends to the end of
        // the format.
        if (c == u'\'') {
            ++i;
            while (i < f.size()) {
                if (f[i] == u'\'') {
                    if (i + 1 < f.size() && f[i + 1] == u'\'') {
                        out += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += f[i++];
            }
            continue;
        }
        std::size_t n = 1;
        while (i + n < f.size() && f[i + n] == c)
            ++n;
        const int count = static_cast<int>(n);
        switch (c) {
        // Hours 0 and 12 both show as 12, and 13 as 1.
        case u'h': out += Number(t.wHour % 12 == 0 ? 12 : t.wHour % 12, count >= 2 ? 2 : 1); break;
        case u'H': out += Number(t.wHour, count >= 2 ? 2 : 1); break;
        case u'm': out += Number(t.wMinute, count >= 2 ? 2 : 1); break;
        case u's': out += Number(t.wSecond, count >= 2 ? 2 : 1); break;
        case u't': {
            const std::u16string ampm = Widen(Strftime("%p", tm));
            out += count >= 2 ? ampm : ampm.substr(0, 1);
            break;
        }
        // One or two letters give the number with that many digits at least, three the short name,
        // more the full name. The name comes from wDayOfWeek, not from the date.
        case u'd':
            if (count <= 2)
                out += Number(t.wDay, count);
            else
                out += Widen(Strftime(count == 3 ? "%a" : "%A", tm));
            break;
        case u'M':
            if (count <= 2)
                out += Number(t.wMonth, count);
            else
                out += Widen(Strftime(count == 3 ? "%b" : "%B", tm));
            break;
        case u'y': out += count <= 2 ? Number(t.wYear % 100, count) : Number(t.wYear, 4); break;
        default: out.append(n, c); break;
        }
        i += n;
    }
    return out;
}

// All or nothing: "12:30" needs 6, and a smaller buffer is left untouched. Size 0 is tested first,
// so a length query may pass a null buffer.
int Deliver(const std::u16string& text, LPWSTR buffer, int size)
{
    const int needed = static_cast<int>(text.size()) + 1;
    if (size == 0)
        return needed;
    if (!buffer || size < needed)
        return 0;
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return needed;
}

SYSTEMTIME TimeOrNow(const SYSTEMTIME* time)
{
    SYSTEMTIME t{};
    if (time)
        t = *time;
    else
        GetLocalTime(&t);
    return t;
}

}  // namespace

DWORD GetTickCount()
{
    return static_cast<DWORD>(CClock::Now());
}

ULONGLONG GetTickCount64()
{
    return static_cast<ULONGLONG>(CClock::Now());
}

void GetLocalTime(SYSTEMTIME* time)
{
    if (time)
        *time = MsToSystemTime(CClock::LocalNow());
}

int GetTimeFormatW(LCID, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int size)
{
    if (size < 0)
        return 0;
    const SYSTEMTIME t = TimeOrNow(time);
    std::u16string text;
    if (format) {
        text = Picture(format, t);
    } else {
        std::string f = ExpandTimeFormat(nl_langinfo(T_FMT));
        // Must follow the expansion, since RemoveSeconds looks for a literal "%S" and would miss
        // the one within %T.
        if (flags & TIME_NOSECONDS)
            f = RemoveSeconds(f);
        text = Widen(Strftime(f.c_str(), ToTm(t)));
    }
    return Deliver(text, buffer, size);
}

int GetDateFormatW(LCID, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int size)
{
    if (size < 0)
        return 0;
    SYSTEMTIME t = TimeOrNow(date);
    // The caller's weekday is ignored, and timegm carries over days past the month's end: 30
    // February 2023 becomes 2 March.
    t = MsToSystemTime(SystemTimeToMs(t));  // fills the weekday
    std::u16string text;
    if (format)
        text = Picture(format, t);
    else
        text = Widen(Strftime((flags & DATE_LONGDATE) ? "%A, %B %d, %Y" : nl_langinfo(D_FMT), ToTm(t)));
    return Deliver(text, buffer, size);
}

LONGLONG SystemTimeToMs(const SYSTEMTIME& time)
{
    std::tm tm = ToTm(time);
    tm.tm_isdst = 0;
    const LONGLONG seconds = static_cast<LONGLONG>(timegm(&tm));
    return seconds * 1000 + time.wMilliseconds;
}

SYSTEMTIME MsToSystemTime(LONGLONG ms)
{
    LONGLONG days = ms / kMsPerDay;
    LONGLONG rest = ms % kMsPerDay;
    // Division truncates toward zero, so times before 1970 need a step down: -1 ms becomes day -1
    // with rest 86399999, which is 23:59:59.999 on 31 December 1969.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    const std::time_t seconds = static_cast<std::time_t>(days * 86400 + rest / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(tm.tm_year + 1900);
    t.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    t.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    t.wDay = static_cast<WORD>(tm.tm_mday);
    t.wHour = static_cast<WORD>(tm.tm_hour);
    t.wMinute = static_cast<WORD>(tm.tm_min);
    t.wSecond = static_cast<WORD>(tm.tm_sec);
    t.wMilliseconds = static_cast<WORD>(rest % 1000);
    return t;
}
