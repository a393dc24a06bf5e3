/*
 * Runs a native edit control over an item and carries its text into the item's text box.
 * ShowEditBox creates the control, hooks its parent window and watches the ancestors.
 * Notifications then come through CParentHook to OnNotify, which takes the text or goes on to
 * RequestEnd and EndEditBox. Close undoes the setup. Since item events may delete the item or this
 * module, the ending steps test m_life and a CGuard in between.
 */
#include "platform/wigo/IIEditBox.h"

#include <string>
#include <vector>

#include "platform/display/EditControl.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "platform/wigo/IITextBox.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

constexpr UINT kControlId = 1;

CString WindowText(HWND hwnd)
{
    // The extra unit is room for the terminator that GetWindowTextW writes. The text is then cut
    // to the count really copied: "abc" uses a buffer of 4 and ends with length 3.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    const int length = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return CString(std::move(text));
}

}  // namespace

class CIIEditBox::CAncestorWatch : public CModuleStatics<CAncestorWatch, CItemHookModule> {
public:
    CAncestorWatch(CItem* ancestor, CIIEditBox* owner) : CModuleStatics(ancestor), m_owner(owner) {}
    // Edit boxes under a common ancestor each need a watch of their own on it.
    bool IsSingleton() const override { return false; }
    void OnChangedRect() override { m_owner->OnChangedRect(); }

private:
    CIIEditBox* m_owner;
};

void CIIEditBox::WatchAncestors()
{
    UnwatchAncestors();
    // Starts at the parent, because the item's own changes reach the module's OnChangedRect
    // directly. The CItemRef lets UnwatchAncestors notice an ancestor that is gone.
    for (CItem* ancestor = GetItem()->GetParent(); ancestor; ancestor = ancestor->GetParent())
        m_watches.emplace_back(CItemRef(ancestor), new CAncestorWatch(ancestor, this));
}

// An ancestor deleted meanwhile took its watch with it.
void CIIEditBox::UnwatchAncestors()
{
    std::vector<std::pair<CItemRef, CItemHookModule*>> watches;
    watches.swap(m_watches);
    for (auto& [ref, watch] : watches)
        if (CItem* ancestor = ref.Get(); ancestor && ancestor->HasHookModule(watch))
            ancestor->DeleteHookModule(watch);
}

CIIEditBox::~CIIEditBox()
{
    // Close still uses m_parentHook, so Drop, which may delete the hook, has to come last.
    Close();
    m_parentHook->Drop();
}

void CIIEditBox::SetLimitText(int limit)
{
    m_limit = limit > 0 ? limit : 0;
    if (m_control)
        SendMessageW(m_control, EM_LIMITTEXT, static_cast<WPARAM>(m_limit), 0);
}

void CIIEditBox::SetAcceptOnlyNumber(bool only)
{
    m_onlyNumber = only;
    if (m_control) {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(m_control, GWL_STYLE));
        SetWindowLongW(m_control, GWL_STYLE, static_cast<LONG>(only ? style | ES_NUMBER : style & ~ES_NUMBER));
    }
}

CRect CIIEditBox::GetControlRect() const
{
    const CItem* item = GetItem();
    return item->GetItemsWnd()->CalcScaleRect(item->GetRectBaseScale(), 0);
}

bool CIIEditBox::ShowEditBox()
{
    if (m_control)
        return true;
    CItem* item = GetItem();
    CItemsWnd* wnd = item && item->IsCreatedExceptDestroy() ? item->GetItemsWnd() : nullptr;
    if (!wnd || !wnd->m_hWnd)
        return false;
    const std::weak_ptr<bool> alive = m_life;
    CStringArray candidates;
    item->OnEditBoxGetStringCandidate(candidates);
    if (alive.expired() || m_control || !item->IsCreatedExceptDestroy())
        return m_control != nullptr;

    m_original = CIITextBox::CreateModule(item)->GetText();
    DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | (m_onlyNumber ? ES_NUMBER : 0);
    const UINT format = item->GetTextDrawFormat();
    style |= (format & DT_CENTER) ? ES_CENTER : (format & DT_RIGHT) ? ES_RIGHT : ES_LEFT;
    const CRect r = GetControlRect();
    const HWND control =
        CreateWindowExW(0, kEditClassName, m_original.GetString(), style, r.left, r.top, r.Width(), r.Height(),
                        wnd->m_hWnd, reinterpret_cast<HMENU>(kControlId), nullptr, nullptr);
    if (!control)
        return false;
    // Set before the hook starts, since OnSubProc passes on only commands whose lParam is
    // m_control.
    m_control = control;
    m_parentHook->SetHookWindow(wnd->m_hWnd);
    WatchAncestors();
    if (m_limit > 0)
        SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(m_limit), 0);
    const LOGFONTW* font = item->GetLogfont();
    SendMessageW(control, EM_SETLOGFONT, 0, font->lfFaceName[0] ? reinterpret_cast<LPARAM>(font) : 0);
    std::vector<std::u16string> strings;
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i)
        strings.push_back(candidates[i].Std());
    if (!strings.empty())
        SendMessageW(control, EM_SETCANDIDATES, 0, reinterpret_cast<LPARAM>(&strings));
    SendMessageW(control, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    SetFocus(control);
    // Taking the focus can run handlers that end the box or delete the module. The life test comes
    // first because m_control may not be read after a deletion.
    if (alive.expired() || m_control != control)
        return false;
    item->OnEditBoxShowEditBox(true);
    return true;
}

// The text box takes the control's text (OnTextBoxChangeText on a change).
void CIIEditBox::TakeText()
{
    if (m_control)
        CIITextBox::CreateModule(GetItem())->SetText(WindowText(m_control));
}

void CIIEditBox::EndEditBox(bool commit)
{
    if (!m_control || m_ending)
        return;
    // Blocks a second ending: if a handler takes the focus away, EN_KILLFOCUS reaches RequestEnd,
    // which returns at once. It is cleared at the end only if the module survived.
    m_ending = true;
    const std::weak_ptr<bool> alive = m_life;
    CItem* item = GetItem();
    CItem::CGuard itemAlive(item);
    if (commit)
        TakeText();
    if (!alive.expired() && itemAlive.IsAlive())
        item->OnEditBoxShowEditBox(false);
    if (alive.expired())
        return;
    Close();
    if (itemAlive.IsAlive()) {
        // Each EN_CHANGE has already written the typed text to the text box, so a cancel must put
        // back the text saved by ShowEditBox.
        if (!commit)
            CIITextBox::CreateModule(item)->SetText(m_original);
        if (!alive.expired() && itemAlive.IsAlive())
            item->OnEditBoxEndEditBox(commit);
    }
    if (!alive.expired())
        m_ending = false;
}

void CIIEditBox::Close()
{
    const HWND control = m_control;
    if (!control)
        return;
    m_control = nullptr;  // the control's last notifications are not heard
    m_parentHook->ReleaseHookWindow();
    UnwatchAncestors();
    // The focus is handed over while the control still exists and GetParent can answer for it.
    if (GetFocus() == control)
        if (const HWND parent = GetParent(control))
            SetFocus(parent);
    DestroyWindow(control);
}

void CIIEditBox::RequestEnd(bool commit)
{
    if (m_ending || !m_control)
        return;
    const std::weak_ptr<bool> alive = m_life;
    CItem* item = GetItem();
    CItem::CGuard itemAlive(item);
    item->OnEditBoxEndRequest(CItemInterface::CEditBoxEndRequest(commit, WindowText(m_control)));
    if (!alive.expired() && itemAlive.IsAlive())
        EndEditBox(commit);
}

void CIIEditBox::OnNotify(WORD code)
{
    switch (code) {
    case EN_CHANGE:
        if (!m_ending)
            TakeText();
        break;
    case EN_COMMIT:
    case EN_KILLFOCUS: RequestEnd(true); break;
    case EN_CANCEL: RequestEnd(false); break;
    default: break;
    }
}

void CIIEditBox::OnChangedRect()
{
    if (m_control) {
        const CRect r = GetControlRect();
        MoveWindow(m_control, r.left, r.top, r.Width(), r.Height(), TRUE);
    }
}

void CIIEditBox::OnDrawableChanged()
{
    if (m_control && !GetItem()->IsDrawn())
        RequestEnd(true);
}

bool CIIEditBox::CParentHook::OnSubProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND || !m_owner || !m_owner->m_control ||
        reinterpret_cast<HWND>(lParam) != m_owner->m_control)
        return false;
    // Marks the hook as being on the call stack. OnNotify may delete the module, whose destructor
    // calls Drop; an immediate delete there would leave the decrement below working on freed
    // memory.
    ++m_busy;
    m_owner->OnNotify(HIWORD(wParam));
    --m_busy;
    return true;
}

void CIIEditBox::CParentHook::Drop()
{
    ReleaseHookWindow();
    m_owner = nullptr;
    if (m_busy == 0) {
        delete this;
        return;
    }
    CThreadLoop::Current().PostTask([this] { delete this; });
}
