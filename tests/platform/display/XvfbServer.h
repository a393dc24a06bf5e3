// An X server for the tests that need one: Xvfb on a display number it
// picks itself (-displayfd), stopped when the object goes.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

class CXvfbServer {
public:
    // Returns once the server has given its display number or the start has failed. It reports
    // failure only through the state: the name stays empty, IsRunning is false and GetError holds
    // the reason.
    explicit CXvfbServer(const char* screen = "800x600x24")
    {
        int fds[2];
        if (pipe(fds) != 0) {
            m_error = std::string("pipe: ") + std::strerror(errno);
            return;
        }
        // The child inherits the pipe's write end under the same descriptor number, as pipe sets
        // no close-on-exec flag, so the number can go on the command line.
        const std::string fd = std::to_string(fds[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen",  "0",
                              screen, "-nolisten",  "tcp",      "-noreset", nullptr};
        pid_t pid = -1;
        // posix_spawn returns the error number itself, which is why the message below uses spawned
        // and not errno.
        const int spawned = posix_spawn(&pid, "/usr/bin/Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's copy of the write end closed, a server that dies early gives end of
        // file on the read, so the wait ends without running to its deadline.
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            m_error = std::string("/usr/bin/Xvfb: ") + std::strerror(spawned);
            return;
        }
        m_pid = pid;
        // The server writes its display number once it takes connections.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            // A timeout and an interrupted poll both lead back to the deadline check, so the wait
            // wakes at least about every 100 ms.
            if (poll(&p, 1, 100) <= 0)
                continue;
            char c;
            const ssize_t n = read(fds[0], &c, 1);
            if (n <= 0 || c == '\n')
                break;
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty()) {
            m_error = "Xvfb gave no display number";
            Stop();
            return;
        }
        // If the server writes "99" and a newline, number is "99" and the display name ":99".
        m_name = ":" + number;
    }
    ~CXvfbServer() { Stop(); }
    CXvfbServer(const CXvfbServer&) = delete;
    CXvfbServer& operator=(const CXvfbServer&) = delete;

    bool IsRunning() const { return !m_name.empty(); }
    const std::string& GetDisplayName() const { return m_name; }
    const std::string& GetError() const { return m_error; }

private:
    // Gives the server 300 waits of 10 ms, about three seconds, to end after SIGTERM, then kills
    // it. Both ways reap the child, so no zombie stays.
    void Stop()
    {
        // Makes a second call harmless, as when the constructor stopped the server and the
        // destructor follows. It also keeps kill from getting 0 or -1, which would signal a whole
        // group of processes.
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 300; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    std::string m_name;
    std::string m_error;
};
