// Host windows, skin files and stages that record what reaches them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "command/ZuCommandObserver.h"
#include "item/ZuItemPlain.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowPos.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuClassFactory.h"
#include "stage/ZuStage.h"
#include "tests/support/StageScene.h"
#include "tests/support/TestTmp.h"

namespace stagetest {

using zutest::CCommandLog;
using zutest::Log;
using zutest::Skin;
using zutest::U8;

// A top-level host window on the manual clock.
struct CHostWindow : zutest::CManualClock, zutest::CHostWindow {
    explicit CHostWindow(int width = 320, int height = 240, DWORD style = WS_POPUP | WS_VISIBLE)
        : zutest::CHostWindow(CRect(0, 0, width, height), style)
    {}
    const HWND hwnd = Handle();
};

// An empty folder of the running test, ending with "/".
inline std::string TestFolder()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : leaf)
        if (c == '/')
            c = '_';
    const std::filesystem::path folder = std::filesystem::path(zutest::TmpDir()) / "stage" / leaf;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

inline CString WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    return CString::FromUtf8(path);
}

inline bool Exists(const CString& path)
{
    return std::filesystem::exists(U8(path));
}

// An item class with an element of its own: "Mark" records its text and
// fails the load when the text is "fail".
class CMarkItem : public CZuItemPlain {
public:
    CMarkItem() { AddFormat(s_XMLNodeFormatTable, typeid(CMarkItem)); }
    static Log* s_log;  // where every mark goes, as "tag:text" (the tag, else the name)
    std::string tag;
    bool OnXMLLoad_Mark(CNodeData& node)
    {
        if (s_log)
            s_log->push_back((tag.empty() ? U8(GetName()) : tag) + ":" + U8(node.GetText()));
        return node.GetText() != u"fail";
    }
    static const NODEFORMAT s_XMLNodeFormatTable[];
};
inline Log* CMarkItem::s_log = nullptr;
inline const CXMLLoad::NODEFORMAT CMarkItem::s_XMLNodeFormatTable[] = {
    {u"Mark", Handler<&CMarkItem::OnXMLLoad_Mark>, kindValue, {}},
    {},
};

// An item whose creation ends itself: its Create fails. Counts deletions.
class CRefusingItem : public CZuItemPlain {
public:
    static int s_deleted;
    ~CRefusingItem() override { ++s_deleted; }
    void OnCreateEnd() override { Destroy(); }
};
inline int CRefusingItem::s_deleted = 0;

// An item that observes commands, as a host's own item class may; they go
// to s_log as "name:Command/sPrm1/sPrm2".
class CObservingItem : public CZuItemPlain, public CZuCommandObserver {
public:
    static Log* s_log;
    void OnCommand(const CZuCommand& command) override
    {
        if (s_log)
            s_log->push_back(U8(GetName()) + ":" + U8(command.Command) + "/" + U8(command.sPrm1) + "/" +
                             U8(command.sPrm2));
    }
};
inline Log* CObservingItem::s_log = nullptr;

// The plain classes, and the test classes by their names.
class CTestFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CMarkItem")
            return new CMarkItem;
        if (className == u"CRefusingItem")
            return new CRefusingItem;
        if (className == u"CObservingItem")
            return new CObservingItem;
        return CZuClassFactory::NewItem(className);
    }
};

// A stage with the test factory that logs its extension points.
class CTestStage : public CZuStage {
public:
    Log log;
    std::function<void(ITEMSWNDKIND)> onCreatedBaseItem;
    std::function<void()> onDestroy;

    // The item-library half of a base item, or null.
    CItem* Base(ITEMSWNDKIND kind = ITEMSWNDKIND_MAIN) const
    {
        CItemsWnd* wnd = GetItemsWnd(kind);
        return wnd ? wnd->GetpCItemBase() : nullptr;
    }

protected:
    void OnCreatedBaseItem(ITEMSWNDKIND kind) override
    {
        log.push_back("CreatedBaseItem:" + std::to_string(kind));
        if (onCreatedBaseItem)
            onCreatedBaseItem(kind);
    }
    void OnCreateEnd() override { log.push_back("CreateEnd"); }
    void OnDestroy() override
    {
        log.push_back("Destroy");
        if (onDestroy)
            onDestroy();
    }
    void OnChangedDataFolder() override { log.push_back("DataFolder:" + U8(GetDataPath())); }
    CZuClassFactory* CreateClassFactory() override { return new CTestFactory(this); }
};

}  // namespace stagetest
