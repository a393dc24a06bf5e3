// The scene of the scrolling controls' tests: a stage from a skin of items under the
// Main base item, and loading an element file into an object outside any
// stage.
#pragma once

#include <fstream>
#include <string>

#include "platform/winapi/MessageLoop.h"
#include "tests/support/StageScene.h"
#include "tests/support/TestTmp.h"
#include "xml/XMLNodeDataMaster.h"

namespace scrolltest {

struct ControlTest : zutest::StageTest {
    // The items under the Main base item; `name` the skin's file (a test
    // that reads its compiled copy names its own, so that it never meets
    // another test's copy).
    bool Load(const std::string& items, bool compiled = false, const std::string& name = "skin.xml")
    {
        const bool created = scene.Load("<BaseItem name=\"Main\">" + items + "</BaseItem>", compiled, name);
        CThreadLoop::RunUntilIdle();
        return created;
    }
    template <class T>
    T* Find(const char* name) const
    {
        T* item = scene.Find<T>(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
};

// A file of the scratch folder.
inline std::string TmpPath(const std::string& name)
{
    return zutest::TmpDir() + "/" + name;
}

// Loads `xml` (one root element, which `target` reads) into `target`.
template <class T>
bool LoadInto(T& target, const std::string& xml)
{
    const std::string path = TmpPath("elements.xml");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << xml;
    CXMLNodeDataMaster master;
    return master.OpenFileXML(CString::FromUtf8(path)) && target.XMLLoad(master);
}

}  // namespace scrolltest
