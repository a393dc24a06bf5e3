// Items and hook modules that record what reaches them.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/support/ItemsHost.h"
#include "tests/support/Log.h"
#include "tests/support/Print.h"

namespace wigotest {

// The events that reached items and modules, in order, as "who:event".
using zutest::Log;

inline std::string Name(const CItem* item)
{
    return item->GetName().ToUtf8();
}

// An item that logs the events tests look at and counts its deletion.
class CLogItem : public CItem {
public:
    CLogItem(Log* log, const char* name, int* deleted = nullptr) : m_log(log), m_deleted(deleted)
    {
        SetName(CString::FromUtf8(name));
    }
    ~CLogItem() override
    {
        Destroy();
        if (m_deleted)
            ++*m_deleted;
    }
    void OnCreateEnd() override { Note("CreateEnd"); }
    void OnDestroy() override { Note("Destroy"); }
    void OnChangedRect() override { Note("ChangedRect"); }
    void OnChangedParentRect(bool animating) override
    {
        Note("ChangedParentRect");
        CItem::OnChangedParentRect(animating);
    }
    void OnDrawableChanged() override
    {
        Note(IsDrawn() ? "Drawn" : "NotDrawn");
        CItem::OnDrawableChanged();
    }
    void OnChangeEnabledInherit() override
    {
        Note(IsEnabledInherit() ? "Enabled" : "Disabled");
        CItem::OnChangeEnabledInherit();
    }
    void OnSetFocus() override
    {
        Note("SetFocus");
        CItem::OnSetFocus();
    }
    void OnKillFocus() override
    {
        Note("KillFocus");
        CItem::OnKillFocus();
    }

    void Note(const char* what)
    {
        if (m_log)
            m_log->push_back(Name(this) + ":" + what);
    }

private:
    Log* m_log;
    int* m_deleted;
};

// A hook module that logs, and runs an optional action, on the events
// tests look at.
class CLogHook : public CModuleStatics<CLogHook, CItemHookModule> {
public:
    CLogHook(CItem* item, Log* log = nullptr, const char* tag = "hook", int* deleted = nullptr)
        : CModuleStatics(item), m_log(log), m_tag(tag), m_deleted(deleted)
    {}
    ~CLogHook() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    std::function<void()> onClick;
    std::function<bool(CString&)> onStateText;

    void OnCreateEnd() override { Note("CreateEnd"); }
    void OnDestroy() override { Note("Destroy"); }
    void OnChangedRect() override { Note("ChangedRect"); }
    void OnShowItem() override { Note("ShowItem"); }
    void OnContextMenu(CPoint) override { Note("ContextMenu"); }
    void OnClick(UINT, CPoint) override
    {
        Note("Click");
        if (onClick)
            onClick();
    }
    bool OnGetItemStateText(CString& text) override { return onStateText ? onStateText(text) : false; }

    void Note(const char* what)
    {
        if (m_log)
            m_log->push_back(m_tag + ":" + what);
    }

private:
    Log* m_log;
    std::string m_tag;
    int* m_deleted;
};

// A second hook class, to tell modules apart by type.
class COtherHook : public CModuleStatics<COtherHook, CItemHookModule> {
public:
    using CModuleStatics::CModuleStatics;
};

class CTestAttach : public CModuleStatics<CTestAttach, CItemsAttachModule> {
public:
    explicit CTestAttach(CItem* item, int* deleted = nullptr) : CModuleStatics(item), m_deleted(deleted) {}
    ~CTestAttach() override
    {
        if (m_deleted)
            ++*m_deleted;
    }

private:
    int* m_deleted;
};

}  // namespace wigotest

#include "platform/display/Inject.h"

namespace wigotest {

using zutest::CHostedItemsWnd;

// Another top-level window, to take the focus or the mouse away.
struct CTestHost : zutest::CHostWindow {
    CTestHost() : CHostWindow(CRect(300, 0, 350, 50)) {}
    const HWND hwnd = Handle();
};

}  // namespace wigotest
