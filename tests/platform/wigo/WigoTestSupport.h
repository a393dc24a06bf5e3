// Items and hook modules that record what reaches them.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemsWnd.h"

// Rectangles and points as gtest prints them.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os)
{
    *os << "(" << p.x << "," << p.y << ")";
}

namespace wigotest {

// The events that reached items and modules, in order, as "who:event".
using Log = std::vector<std::string>;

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
    {
    }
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

#include "platform/display/Headless.h"
#include "platform/display/Inject.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/Window.h"

namespace wigotest {

// A top-level host window with an items window filling it, on the manual
// clock.
class CHostedItemsWnd {
public:
    explicit CHostedItemsWnd(int width = 200, int height = 100)
    {
        CClock::UseManual();
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"ZuWigoTestHost";
        RegisterClassExW(&wc);  // fails harmlessly when it exists
        host = CreateWindowExW(0, wc.lpszClassName, u"host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                               nullptr, nullptr, nullptr);
        wnd.Create(host, CRect(0, 0, width, height));
    }
    ~CHostedItemsWnd()
    {
        wnd.DestroyWindow();
        DestroyWindow(host);
        CThreadLoop::RunUntilIdle();
    }
    CHostedItemsWnd(const CHostedItemsWnd&) = delete;
    CHostedItemsWnd& operator=(const CHostedItemsWnd&) = delete;

    // The host as shown, after the loop has painted.
    CWindowImage Image() { return Capture(host); }
    static CWindowImage Capture(HWND window)
    {
        CThreadLoop::RunUntilIdle();
        CWindowImage image;
        CHeadlessDisplay::Get()->GetWindowImage(window, image);
        return image;
    }

    HWND host = nullptr;
    CItemsWnd wnd;
};

// Another top-level window, to take the focus or the mouse away.
struct CTestHost {
    CTestHost()
    {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"ZuWigoTestHost";
        RegisterClassExW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, u"other", WS_POPUP | WS_VISIBLE, 300, 0, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
    }
    ~CTestHost() { DestroyWindow(hwnd); }
    CTestHost(const CTestHost&) = delete;
    CTestHost& operator=(const CTestHost&) = delete;
    HWND hwnd;
};

}  // namespace wigotest
