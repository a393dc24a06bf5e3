// CKTimePerformance: a call timer for finding slow paths by hand. Each
// Start (or CCountUp guard) counts a call and times it; the intervals of
// all calls add up. When the timer is destroyed it appends one line to the
// log, "OneCallAverage=%.8fms TotalTime=%5dms CallCount=%5d name" (an
// average of 0 when no call was counted).
//
// The log is "_CKTimePerformance.txt" in the current directory, unless
// SetLogPath names another file. Lines are only ever appended; the log is
// never truncated, and a symbolic link in its place is refused (nothing is
// written), so that the timer cannot be made to write through a link into
// another file.
#pragma once

#include "platform/afx/String.h"
#include "platform/fundo/KPassCounterPerformance.h"

class CKTimePerformance {
public:
    // Counts one call and times it until the guard's end.
    class CCountUp {
    public:
        explicit CCountUp(CKTimePerformance& timer);
        ~CCountUp();
        CCountUp(const CCountUp&) = delete;
        CCountUp& operator=(const CCountUp&) = delete;

    private:
        CKTimePerformance& m_timer;
    };

    explicit CKTimePerformance(const CString& name = CString());
    CKTimePerformance(const CKTimePerformance&) = default;
    CKTimePerformance& operator=(const CKTimePerformance&) = delete;
    ~CKTimePerformance();

    // Counts a call and starts timing it; the interval ends at Stop (or
    // the next Start).
    void Start();
    void Stop();
    int GetCallCount() const { return m_count; }
    // The milliseconds of every call so far.
    LONGLONG GetTotal() const;
    const CString& GetName() const { return m_name; }

    // The log every timer appends to; empty: back to the default.
    static void SetLogPath(const CString& path);
    static CString GetLogPath();

    // Appends the formatted text and "\\n" to the file, creating it; false,
    // and nothing written, when it cannot be opened (a symbolic link
    // included).
    template <class... A>
    static bool PutsFile(const CString& path, const WCHAR* format, const A&... args)
    {
        CString text;
        text.Format(format, args...);
        return AppendLine(path, text);
    }

private:
    static bool AppendLine(const CString& path, const CString& text);
    void EndInterval();

    CKPassCounterPerformance m_counter;
    CString m_name;
    int m_count = 0;
    LONGLONG m_total = 0;  // of the calls that ended
};
