// The event log of the tests: what reached items, hooks, windows and
// observers, in order, one "who:event" string per event, so a test
// compares a whole log at once and a failure shows every event.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/afx/String.h"

namespace zutest {

using Log = std::vector<std::string>;

// The log's events so far, leaving it empty for what comes next.
inline Log Take(Log& log)
{
    return std::exchange(log, Log{});
}

// The text as UTF-8, to build log entries from.
inline std::string U8(const CString& s)
{
    return s.ToUtf8();
}

}  // namespace zutest
