/*
 * Stands in for a screen: painting goes to the surface store, while menus and message boxes are
 * answered by functions set beforehand. Both kinds of question copy their chooser under m_lock,
 * release the lock and then ask through AskModally, which keeps a nested loop running until there
 * is an answer. m_lock guards the screen sizes, choosers and tooltips; the surfaces are not
 * covered by it.
 */
#include "platform/display/Headless.h"

#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Window.h"

namespace {

int FirstButton(UINT type)
{
    // The mask strips icon and default-button flags, so MB_YESNO | MB_ICONQUESTION still matches
    // MB_YESNO and answers IDYES.
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

// Runs a nested loop until `ask` answers, the owner dies or the loop quits.
template <class T>
std::optional<T> AskModally(HWND owner, const std::function<std::optional<T>()>& ask,
                            const std::function<bool()>& cancelled)
{
    // Stays empty when the loop ends without an answer; each caller then supplies its own fallback
    // value.
    std::optional<T> answer;
    CThreadLoop::RunModal([&] {
        // Tested before asking, so the chooser is not called again for an owner that is gone. A
        // null owner skips the window test.
        if (cancelled() || (owner && !IsWindow(owner)))
            return true;
        answer = ask();
        return answer.has_value();
    });
    return answer;
}

}  // namespace

CHeadlessDisplay* CHeadlessDisplay::Get()
{
    // The cast gives null when the installed backend is of another class, so callers must check
    // the result.
    return dynamic_cast<CHeadlessDisplay*>(&GetDisplayBackend());
}

void CHeadlessDisplay::SetScreen(SIZE display, RECT workArea)
{
    std::lock_guard guard(m_lock);
    m_display = display;
    m_workArea = workArea;
}

void CHeadlessDisplay::SetMenuChooser(MenuChooser chooser)
{
    std::lock_guard guard(m_lock);
    m_menuChooser = std::move(chooser);
}

void CHeadlessDisplay::SetMessageBoxChooser(MessageBoxChooser chooser)
{
    std::lock_guard guard(m_lock);
    m_messageBoxChooser = std::move(chooser);
}

bool CHeadlessDisplay::GetWindowImage(HWND hwnd, CWindowImage& image) const
{
    return m_surfaces.Compose(hwnd, image);
}

bool CHeadlessDisplay::SaveWindowPng(HWND hwnd, const std::string& path) const
{
    CWindowImage image;
    return GetWindowImage(hwnd, image) && image.SavePng(path);
}

SIZE CHeadlessDisplay::GetDisplaySize()
{
    std::lock_guard guard(m_lock);
    return m_display;
}

RECT CHeadlessDisplay::GetWorkArea()
{
    std::lock_guard guard(m_lock);
    return m_workArea;
}

std::optional<CToolTipRequest> CHeadlessDisplay::GetToolTip(HWND owner) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_toolTips.find(owner);
    if (it == m_toolTips.end())
        return std::nullopt;
    return it->second;
}

void CHeadlessDisplay::OnWindowDestroyed(HWND hwnd)
{
    m_surfaces.Remove(hwnd);
    // Takes m_lock itself, so the lock must not be held here. Without this call the destroyed
    // window's entry would stay in the map.
    HideToolTip(hwnd);
}

HDC CHeadlessDisplay::BeginPaint(HWND hwnd, SIZE client, const RECT& clip)
{
    return m_surfaces.BeginPaint(hwnd, client, clip);
}

void CHeadlessDisplay::EndPaint(HWND hwnd, HDC dc)
{
    m_surfaces.EndPaint(hwnd, dc);
}

UINT_PTR CHeadlessDisplay::TrackPopupMenu(const CTrackMenuRequest& request)
{
    MenuChooser chooser;
    {
        // The chooser runs on a copy with the lock released, because it may call back into this
        // object, for example to set another chooser or read a tooltip, and std::mutex cannot be
        // locked twice by one thread.
        std::lock_guard guard(m_lock);
        chooser = m_menuChooser;
    }
    if (!chooser)
        return 0;
    const auto answer = AskModally<UINT_PTR>(
        request.owner, [&] { return chooser(request); }, [] { return IsMenuEndRequested(); });
    return answer.value_or(0);
}

int CHeadlessDisplay::MessageBox(const CMessageBoxRequest& request)
{
    MessageBoxChooser chooser;
    {
        std::lock_guard guard(m_lock);
        chooser = m_messageBoxChooser;
    }
    if (!chooser)
        return FirstButton(request.type);
    const auto answer = AskModally<int>(
        request.owner, [&] { return chooser(request); }, [] { return false; });
    // Reached without an answer when the owner died or the loop quit: a plain OK box gives IDOK,
    // the other types IDCANCEL.
    return answer.value_or((request.type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL);
}

void CHeadlessDisplay::ShowToolTip(const CToolTipRequest& request)
{
    if (!request.owner)
        return;
    std::lock_guard guard(m_lock);
    // One entry per owner: a second request replaces the first.
    m_toolTips[request.owner] = request;
}

void CHeadlessDisplay::HideToolTip(HWND owner)
{
    std::lock_guard guard(m_lock);
    m_toolTips.erase(owner);
}
