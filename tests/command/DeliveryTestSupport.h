// Observers and hook modules that record how commands reach them.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "command/ZuCommandObserver.h"
#include "platform/winapi/Thread.h"
#include "platform/wigo/ItemModule.h"
#include "tests/support/Log.h"

namespace deliverytest {

using zutest::Log;

// Logs "name:command" for every command it receives, with the thread.
class CLogObserver : public CZuCommandObserver {
public:
    CLogObserver(Log* log, const char* name) : m_log(log), m_name(name) {}
    void OnCommand(const CZuCommand& command) override
    {
        m_log->push_back(m_name + ":" + command.Command.ToUtf8());
        thread = GetCurrentThreadId();
        if (onCommand)
            onCommand();
    }
    std::function<void()> onCommand;
    DWORD thread = 0;

private:
    Log* m_log;
    std::string m_name;
};

inline CZuCommand Posted(const char16_t* name, int delayMs)
{
    CZuCommand c(u"Kind", name);
    c.SetPost(delayMs);
    return c;
}

// Runs a function (once) while its item is being destroyed.
class COnDestroyHook : public CItemHookModule {
public:
    using CItemHookModule::CItemHookModule;
    void OnDestroy() override
    {
        if (onDestroy)
            std::exchange(onDestroy, nullptr)();
    }
    std::function<void()> onDestroy;
};

}  // namespace deliverytest
