/*
 * Adds up the time between Start and Stop and, on destruction, writes the totals as one line to
 * the log. Start and Stop both go through EndInterval, which adds a running interval to m_total,
 * so a timer has one open interval at most. The log path is shared by the timers of the process
 * and guarded by a mutex, while a timer's own counters have no lock.
 */
#include "control/KTimePerformance.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <string>

namespace {

std::mutex& LogLock()
{
    static std::mutex lock;
    return lock;
}

CString& LogPathOverride()
{
    static CString path;
    return path;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the next one goes on at done; on failure the
        // part already written stays in the file.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

CKTimePerformance::CCountUp::CCountUp(CKTimePerformance& timer) : m_timer(timer)
{
    m_timer.Start();
}

CKTimePerformance::CCountUp::~CCountUp()
{
    m_timer.Stop();
}

CKTimePerformance::CKTimePerformance(const CString& name) : m_name(name) {}

CKTimePerformance::~CKTimePerformance()
{
    Stop();
    const LONGLONG total = m_total;
    // 30 ms over 4 calls give 7.5; the test on m_count avoids a division by zero.
    const double average = m_count > 0 ? static_cast<double>(total) / m_count : 0.0;
    PutsFile(GetLogPath(), u"OneCallAverage=%.8fms TotalTime=%5dms CallCount=%5d %s", average, total, m_count, m_name);
}

void CKTimePerformance::EndInterval()
{
    if (!m_counter.IsRunning())
        return;
    m_counter.Stop();
    m_total += m_counter.GetCount();
}

void CKTimePerformance::Start()
{
    EndInterval();
    ++m_count;
    m_counter.Start();
}

void CKTimePerformance::Stop()
{
    EndInterval();
}

LONGLONG CKTimePerformance::GetTotal() const
{
    return m_total + (m_counter.IsRunning() ? m_counter.GetCount() : 0);
}

void CKTimePerformance::SetLogPath(const CString& path)
{
    std::lock_guard guard(LogLock());
    LogPathOverride() = path;
}

CString CKTimePerformance::GetLogPath()
{
    {
        std::lock_guard guard(LogLock());
        // The returned copy is made before the guard is released.
        if (!LogPathOverride().IsEmpty())
            return LogPathOverride();
    }
    return CString(u"_CKTimePerformance.txt");
}

bool CKTimePerformance::AppendLine(const CString& path, const CString& text)
{
    if (path.IsEmpty())
        return false;
    // O_APPEND: every write lands at the end, whoever else appends;
    // O_NOFOLLOW: a link in the log's place is refused.
    const int fd = ::open(path.ToUtf8().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // The newline is joined first, so that text and line end go out in the same write.
    const bool written = WriteAll(fd, text.ToUtf8() + "\n");
    ::close(fd);
    return written;
}
