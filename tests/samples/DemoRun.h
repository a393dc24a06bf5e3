// Runs the demo program through the shell and keeps what it prints.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

#include "tests/support/TestTmp.h"

namespace demotest {

struct CRun {
    int status = -1;
    std::string output;  // stdout and stderr, in the order they came

    bool Exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

inline CRun RunShell(const std::string& command)
{
    CRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    run.status = pclose(pipe);
    return run;
}

// An empty scratch folder of that name, without a trailing "/".
inline std::filesystem::path DemoFolder(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(zutest::TmpDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The demo skin with the status line's text and the lamp standing still (a
// later definition of the lamp's bitmap replaces the blinking one) and the
// clock hidden, so that pictures do not depend on how long a run takes or
// when it runs.
inline std::string StillDemoSkin()
{
    std::string xml = ReadText(ZU_DEMO_SKIN);
    xml.insert(xml.rfind("</ZuStage>"), "<ReferItem name=\"status\"><CreateHook classname=\"CZuHookTextDraw\">"
                                        "<HookTextDrawScrollSetting play=\"0\"/></CreateHook></ReferItem>\n"
                                        "<ReferItem name=\"clock\"><Visible>0</Visible></ReferItem>\n"
                                        "<Define_AnimeDIB name=\"lamp-blink\" fps=\"0\">"
                                        "<PartitionDraw><Part name=\"All\" color=\"255,60,0\"/></PartitionDraw>"
                                        "</Define_AnimeDIB>\n");
    return xml;
}

}  // namespace demotest
