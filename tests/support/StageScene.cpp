/*
 * Drives a stage from test code: writes a skin to disk, creates the stage from it, and turns item
 * names and item points into injected window input. Mouse input goes through Find and Locate to
 * get a window and a client point, while key input takes its window from KeyWindow; both then run
 * the thread's loop until idle. Left presses are kept apart by moving the manual clock. Commands
 * come back through the observer into the log, so a Create has to be followed by Observe.
 */
#include "tests/support/StageScene.h"

#include <fstream>

#include "item/ZuAttachModeManager.h"
#include "platform/display/Inject.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/WindowState.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/support/TestTmp.h"
#include "xml/XMLNodeDataMaster.h"

namespace zutest {

namespace {

// The order decides ties: Find returns the first hit, so a name used in both windows means the
// item in the main one.
constexpr CZuStage::ITEMSWNDKIND kKinds[] = {CZuStage::ITEMSWNDKIND_MAIN, CZuStage::ITEMSWNDKIND_TITLEBAR};

// Lets more than the double-click time pass, so the next press starts a
// click of its own.
void WaitOutDoubleClick()
{
    // One past the limit, so the next press is outside the double-click time even if the limit
    // itself still counts. Timers that fall due on the way run here.
    CManualClock::Advance(static_cast<LONGLONG>(GetDoubleClickTime()) + 1);
}

}  // namespace

void CCommandLog::OnCommand(const CZuCommand& command)
{
    m_log->push_back(m_tag + ":" + U8(command.Kind) + "/" + U8(command.Command) + "/" + U8(command.sPrm1));
}

std::string Skin(const std::string& body)
{
    // The body starts on the third line of the document, so a line number from the XML parser is
    // two higher than the line within `body`.
    return "<?xml version=\"1.0\"?>\n<ZuStage>\n" + body + "\n</ZuStage>\n";
}

CStageScene::CStageScene(CZuStage& stage, const CRect& hostRect) : stage(stage), host(hostRect)
{
    Observe();
}

void CStageScene::Observe()
{
    // The constructor and then Load register the same observer, and the tests expect one log line
    // per command, so registering again must not deliver a command twice.
    stage.GetCommandObservable().AddObserver(&m_observer);
}

CStageScene::~CStageScene()
{
    // The stage goes while the host window still exists. The members follow in reverse order of
    // declaration: the observer before the log it writes to, then the window, and the manual clock
    // last.
    stage.Destroy();
    stage.GetCommandObservable().ReleaseObserver(&m_observer);
}

bool CStageScene::Load(const std::string& body, bool compiled, const std::string& name)
{
    const std::string path = TmpDir() + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before Create reads it. A named stream would still hold it in its buffer.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Skin(body);
    skin = CString::FromUtf8(path);
    const bool created = stage.Create(host, skin, CString(), compiled);
    Observe();
    return created;
}

bool CStageScene::Reload()
{
    stage.Destroy();
    const bool created = stage.Create(host, skin, CString(), true);
    Observe();
    // Create also succeeds when it reads the XML, so the path that was opened is compared with the
    // copy's path. A failed Create ends the test before the master is asked for.
    return created && stage.GetXMLNodeDataMaster() &&
           stage.GetXMLNodeDataMaster()->GetOpendXmlPath() == stage.GetCompiledXMLPath();
}

CItem* CStageScene::Find(const char* name) const
{
    for (CZuStage::ITEMSWNDKIND kind : kKinds)
        if (CItem* item = stage.SearchItem(CString::FromUtf8(name), CString(), kind))
            return item;
    return nullptr;
}

std::string CStageScene::Mode(const char* name) const
{
    return U8(CZuAttachModeManager::GetMode(Find(name)));
}

// Adds `at` to the item's unscaled top-left in its window and scales the sum to a client point:
// for an item at (70, 10), the point (3, 4) is (73, 14) before scaling. On failure `window` and
// `client` are not written, so callers that leave them uninitialised must return on false.
bool CStageScene::Locate(const char* name, CPoint at, HWND& window, CPoint& client) const
{
    CItem* item = Find(name);
    CItemsWnd* wnd = item ? item->GetItemsWnd() : nullptr;
    if (!wnd || !wnd->GetSafeHwnd()) {
        ADD_FAILURE() << "no item \"" << name << "\" in a window of the stage";
        return false;
    }
    window = wnd->GetSafeHwnd();
    client = wnd->CalcScalePoint(item->GetRectBaseScale().TopLeft() + at, 0);
    return true;
}

bool CStageScene::LocateCentre(const char* name, HWND& window, CPoint& client) const
{
    // A missing item is passed on with a dummy point, so that Locate reports it and the test gets
    // one failure, not two.
    const CItem* item = Find(name);
    return Locate(name, item ? item->GetRectMyScale().CenterPoint() : CPoint(), window, client);
}

HWND CStageScene::KeyWindow() const
{
    // GetFocus knows the focus of the calling thread alone. A focus outside the stage's windows,
    // or none, falls through to the main items window; without that the result is null.
    const HWND focus = GetFocus();
    for (CZuStage::ITEMSWNDKIND kind : kKinds)
        if (const CItemsWnd* wnd = stage.GetItemsWnd(kind))
            if (focus && (focus == wnd->GetSafeHwnd() || IsChild(wnd->GetSafeHwnd(), focus)))
                return focus;
    CItemsWnd* wnd = MainWnd();
    return wnd ? wnd->GetSafeHwnd() : nullptr;
}

void CStageScene::Click(const char* name)
{
    const CItem* item = Find(name);
    Click(name, item ? item->GetRectMyScale().CenterPoint() : CPoint());
}

void CStageScene::Click(const char* name, CPoint at)
{
    HWND window;
    CPoint client;
    if (!Locate(name, at, window, client))
        return;
    // Comes after Locate, so a missing item leaves the clock where it was.
    WaitOutDoubleClick();
    InjectClick(window, client.x, client.y);
    CThreadLoop::RunUntilIdle();
}

void CStageScene::DoubleClick(const char* name)
{
    HWND window;
    CPoint client;
    if (!LocateCentre(name, window, client))
        return;
    WaitOutDoubleClick();
    InjectDoubleClick(window, client.x, client.y);
    CThreadLoop::RunUntilIdle();
}

void CStageScene::RightClick(const char* name)
{
    HWND window;
    CPoint client;
    if (!LocateCentre(name, window, client))
        return;
    InjectRightClick(window, client.x, client.y);
    CThreadLoop::RunUntilIdle();
}

void CStageScene::Move(const char* name, CPoint at)
{
    HWND window;
    CPoint client;
    if (!Locate(name, at, window, client))
        return;
    InjectMouse(window, WM_MOUSEMOVE, client.x, client.y);
    CThreadLoop::RunUntilIdle();
}

void CStageScene::Drag(const char* name, CPoint from, CPoint to, int steps)
{
    HWND window;
    CPoint start, end;
    // Both ends are found before the press, so the drag keeps to these points even if the item
    // moves under the mouse.
    if (!Locate(name, from, window, start) || !Locate(name, to, window, end))
        return;
    WaitOutDoubleClick();
    InjectMouse(window, WM_LBUTTONDOWN, start.x, start.y);
    CThreadLoop::RunUntilIdle();
    // Keeps the division below from dividing by zero; the least drag is one move straight to the
    // end.
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on `end`. A distance of
        // (-25, 40) in 4 steps gives offsets (-6, 10), (-12, 20), (-18, 30) and (-25, 40).
        const CPoint p = start + CSize((end.x - start.x) * i / steps, (end.y - start.y) * i / steps);
        InjectMouse(window, WM_MOUSEMOVE, p.x, p.y, MK_LBUTTON);
        CThreadLoop::RunUntilIdle();
    }
    InjectMouse(window, WM_LBUTTONUP, end.x, end.y, MK_LBUTTON);
    CThreadLoop::RunUntilIdle();
}

void CStageScene::Wheel(const char* name, int delta)
{
    HWND window;
    CPoint client;
    if (!LocateCentre(name, window, client))
        return;
    InjectWheel(window, client.x, client.y, delta);
    CThreadLoop::RunUntilIdle();
}

void CStageScene::PressKey(UINT vk, std::initializer_list<UINT> held)
{
    // Chosen once: if the key moves the focus, the held keys still come up in the window that saw
    // them go down.
    const HWND window = KeyWindow();
    for (UINT key : held)
        InjectKeyDown(window, key);
    InjectKeyPress(window, vk);
    // Released in reverse, as nested holds: {VK_SHIFT, VK_CONTROL} goes Shift down, Control down,
    // key, Control up, Shift up.
    for (auto key = std::rbegin(held); key != std::rend(held); ++key)
        InjectKeyUp(window, *key);
    CThreadLoop::RunUntilIdle();
}

void CStageScene::Type(std::u16string_view text)
{
    InjectText(KeyWindow(), text);
    CThreadLoop::RunUntilIdle();
}

std::uint32_t CStageScene::Pixel(const char* name, CPoint at)
{
    // Runs before the search, since pending work may still change the items.
    CThreadLoop::RunUntilIdle();
    CItem* item = Find(name);
    CItemsWnd* wnd = item ? item->GetItemsWnd() : nullptr;
    if (!wnd) {
        ADD_FAILURE() << "no item \"" << name << "\" in a window of the stage";
        return 0;
    }
    wnd->DrawUpdate();
    // The bitmap is read at unscaled coordinates, so unlike in Locate the point does not go
    // through CalcScalePoint.
    const CPoint base = item->GetRectBaseScale().TopLeft() + at;
    return wnd->GetDib()->GetPixel(base.x, base.y);
}

}  // namespace zutest
