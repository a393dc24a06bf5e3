/*
 * Puts a small button on a skin whose menu starts two diagnostics on the items window: live
 * outlines around the items under the mouse, and a timed scroll through a list view. A click goes
 * from the button to ShowMenu, which builds the menu from a table of member function pairs and
 * calls the chosen one. The outlines have no flag of their own: they are on exactly while a
 * CIIShowItemInfo module exists on the tool. The benchmark opens a second menu of views and looks
 * the views up again after it closes, before it touches the chosen one.
 */
#include "control/ZuItemDevTool.h"

#include <algorithm>
#include <array>

#include "platform/afx/MessageBox.h"
#include "platform/afx/TypeName.h"
#include "platform/pictra/KDibCharaText.h"
#include "platform/pictra/KDibMonoAPI.h"
#include "platform/pictra/KDibTools.h"
#include "platform/winapi/Menu.h"
#include "platform/winapi/Time.h"
#include "platform/wigo/ItemListView.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

// TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON.
constexpr UINT kTrackFlags = 0x182;
// DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS.
constexpr UINT kLabelFormat = 0x8910;
// A negative LOGFONT height asks for the height of the characters, not of the whole text cell.
constexpr int kLabelHeight = -12;
// From the outermost place inwards; the item under the mouse is the last.
constexpr std::array<COLORREF, CZuItemDevTool::CIIShowItemInfo::kShown> kColors = {
    0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The item's class name: the last of its names.
CString ClassOf(const CItem* item)
{
    // Derived classes append their name after those of their base, so the last entry is the most
    // derived class. The empty check keeps the index from becoming -1.
    CStringArray names;
    item->GetClassNames(&names);
    return names.IsEmpty() ? CString() : names.GetAt(names.GetSize() - 1);
}

bool InListView(const CItem* item)
{
    // The walk starts at the parent, so a list view does not count as lying in itself.
    for (const CItem* up = item->GetParent(); up; up = up->GetParent())
        if (dynamic_cast<const CItemListViewBase*>(up))
            return true;
    return false;
}

// With TPM_RETURNCMD the result is the id of the chosen entry, or 0 when the menu closes without a
// choice. Entry ids must therefore start at 1.
int ShowMenuAt(CItem* item, HMENU menu, CPoint at)
{
    CItemInterface::CPopupMenuInfo info;
    info.m_hMenu = menu;
    info.m_point = at;
    info.m_nTrackFlags = kTrackFlags;
    return item->ShowPopupMenu(info);
}

}  // namespace

// ---- The menu button ----

CZuItemDevTool::CMenuButton::CMenuButton(CZuItemDevTool* tool) : m_tool(tool)
{
    SetDefaultDrawEnable(true);
}

CZuItemDevTool::CMenuButton::~CMenuButton()
{
    Destroy();
}

const CString& CZuItemDevTool::CMenuButton::GetClassNameW()
{
    return ClassNameOf<CMenuButton>();
}

void CZuItemDevTool::CMenuButton::GetClassNames(CStringArray* names) const
{
    CZuItemButton::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemDevTool::CMenuButton::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemButton::ExistClassName(name);
}

void CZuItemDevTool::CMenuButton::OnClick(UINT flags, CPoint point)
{
    CZuItemButton::OnClick(flags, point);
    if (m_tool)
        m_tool->ShowMenu();
}

// ---- The outlines ----

CZuItemDevTool::CIIShowItemInfo::CIIShowItemInfo(CItem* item) : CModuleStatics(item)
{
    SetTimer(kPeriodMs, 0);
}

void CZuItemDevTool::CIIShowItemInfo::OnTimer()
{
    // Only the tool is asked to redraw. OnDraw looks up the item under the mouse afresh, so the
    // outlines follow the mouse at the pace of the redraws.
    if (CItem* tool = GetItem())
        tool->UpdateItem(false);
}

void CZuItemDevTool::CIIShowItemInfo::OnDraw(CKDib* dib, const CRect&, const CRect& clip)
{
    CItem* tool = GetItem();
    CItemsWnd* wnd = tool ? tool->GetItemsWnd() : nullptr;
    CItem* under = wnd ? wnd->GetOnMouseItem() : nullptr;
    if (!under)
        return;
    std::vector<CItem*> chain;  // the item under the mouse first
    for (CItem* item = under; item; item = item->GetParent())
        chain.push_back(item);
    // The root has depth 0. With a chain of 10 items, the one under the mouse has depth 9 and the
    // loop draws i = 6 down to 0, which are depths 3 to 9. With a chain of 3, i = 2 is the root at
    // depth 0 in colour 4, and the item under the mouse still gets the last colour, white.
    const int depthOfUnder = static_cast<int>(chain.size()) - 1;
    const int shown = std::min<int>(kShown, static_cast<int>(chain.size()));
    LOGFONTW font = *tool->GetLogfont();
    font.lfHeight = kLabelHeight;
    const CPoint toolAt = tool->GetRectBaseScale().TopLeft();
    // Counting down draws the outer items first, so the frames and labels of inner items end up on
    // top.
    for (int i = shown - 1; i >= 0; --i) {
        const CItem* item = chain[static_cast<std::size_t>(i)];
        const COLORREF color = kColors[static_cast<std::size_t>(kShown - 1 - i)];
        // The bitmap's origin is the tool's corner, so positions are made relative to it: with the
        // tool at (100, 50), an item at (120, 80) is drawn at (20, 30).
        const CRect r = item->GetRectBaseScale() - toolAt;
        CKDibTools::DrawBoxFill(dib, r, color, 0.1, clip);
        CKDibMonoAPI::DrawBoxFrame(dib, r, color, 1.0, clip);
        CString label;
        label.Format(u"%s\n%d:%s", item->GetName(), depthOfUnder - i, ClassOf(item));
        CKDibCharaText text;
        // A label that cannot be created costs only its text; the frame is already drawn and the
        // next item follows.
        if (!text.Create(label, CSize(512, 128), &font, kLabelFormat))
            continue;
        // Eight black copies, each one pixel off the label's place, form a rim that keeps the
        // coloured text drawn last legible on a similar background.
        text.SetColor(0);
        text.SetColorDepth(64);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy)
                    text.DrawToDib(dib, r.TopLeft() + CPoint(dx, dy), clip);
        text.SetColor(color);
        text.SetColorDepth(128);
        text.DrawToDib(dib, r.TopLeft(), clip);
    }
}

// ---- The tool ----

CZuItemDevTool::CZuItemDevTool() : m_button(std::make_unique<CMenuButton>(this))
{
    // The tool deletes its button itself.
    m_button->SetOwnedByParent(false);
}

CZuItemDevTool::~CZuItemDevTool()
{
    // The item is taken down while the button object still exists; the button is deleted only
    // afterwards.
    Destroy();
    m_button.reset();
}

const CString& CZuItemDevTool::GetClassNameW()
{
    return ClassNameOf<CZuItemDevTool>();
}

void CZuItemDevTool::GetClassNames(CStringArray* names) const
{
    CZuItemPlain::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemDevTool::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemPlain::ExistClassName(name);
}

void CZuItemDevTool::OnCreateEnd()
{
    CZuItemPlain::OnCreateEnd();
    SetAcceptMouse(ACCEPTMOUSE_OWNOFF);
    SetZOrderLevel(0, true);
    if (m_button->Create(this)) {
        m_button->SetName(u"DevToolMenuButton");
        m_button->SetRect(5, 5, 15, 15);
    }
}

void CZuItemDevTool::ShowMenu()
{
    using Fill = void (CZuItemDevTool::*)(UINT&, CString&);
    using Run = void (CZuItemDevTool::*)();
    // An entry pairs the function that sets an item's flags and text with the one that carries it
    // out. Its position plus one is its menu id, so the order here has to match the MENU_ values
    // in the header.
    struct Entry {
        Fill fill;
        Run run;
    };
    static const Entry kEntries[] = {
        {&CZuItemDevTool::MenuCreateShowItemInfo, &CZuItemDevTool::MenuPushedShowItemInfo},
        {&CZuItemDevTool::MenuCreateBenchListViewScroll, &CZuItemDevTool::MenuPushedBenchListViewScroll},
    };
    const HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    UINT id = 0;
    for (const Entry& entry : kEntries) {
        UINT flags = MF_STRING;
        CString text;
        (this->*entry.fill)(flags, text);
        AppendMenuW(menu, flags, ++id, text.GetString());
    }
    const int chosen = ShowMenuAt(this, menu, m_button->GetRectBaseScale().TopLeft());
    DestroyMenu(menu);
    // The id is checked against the table before use, which also drops the 0 of a cancelled menu;
    // id 2 runs kEntries[1].
    if (chosen >= 1 && chosen <= static_cast<int>(std::size(kEntries)))
        (this->*kEntries[chosen - 1].run)();
}

void CZuItemDevTool::MenuCreateShowItemInfo(UINT& flags, CString& text)
{
    text = u"ShowItemInfo";
    if (CIIShowItemInfo::GetModule(this))
        flags |= MF_CHECKED;
}

void CZuItemDevTool::MenuPushedShowItemInfo()
{
    // Deleting the module is the off switch. The redraw requested below makes the outlines appear
    // or vanish without waiting for a timer tick.
    if (CIIShowItemInfo* module = CIIShowItemInfo::GetModule(this))
        delete module;
    else
        CIIShowItemInfo::CreateModule(this);
    UpdateItem(false);
}

void CZuItemDevTool::MenuCreateBenchListViewScroll(UINT&, CString& text)
{
    text = u"Benchmark ListViewScroll";
}

std::vector<CItemListViewBase*> CZuItemDevTool::GetOutermostListViews() const
{
    std::vector<CItemListViewBase*> views;
    CItemsWnd* wnd = GetItemsWnd();
    if (!wnd)
        return views;
    CItemPtrArray items;
    wnd->GetItems(items);
    // The pointers collected here are not owned and hold only as long as the items live, so a
    // caller that lets messages run has to fetch the list again.
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        if (auto* view = dynamic_cast<CItemListViewBase*>(items.GetAt(i)); view && !InListView(view))
            views.push_back(view);
    return views;
}

void CZuItemDevTool::MenuPushedBenchListViewScroll()
{
    const std::vector<CItemListViewBase*> views = GetOutermostListViews();
    const HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    UINT id = 0;
    for (CItemListViewBase* view : views) {
        CString text;
        text.Format(u"%s element=%d", ClassOf(view), view->GetElementCount());
        AppendMenuW(menu, MF_STRING, ++id, text.GetString());
    }
    // The tool itself may be destroyed while the menu is open. The reference is tested before any
    // member is used again, and the menu is freed in either case.
    const CItemRef self(this);
    const int chosen = ShowMenuAt(this, menu, GetRectBaseScale().TopLeft());
    DestroyMenu(menu);
    if (!self.GetAlive() || chosen < 1 || chosen > static_cast<int>(views.size()))
        return;
    // The menu ran a loop: the view may have gone meanwhile.
    const std::vector<CItemListViewBase*> now = GetOutermostListViews();
    // Until it is found in the new list, the old pointer is only compared, not followed.
    CItemListViewBase* view = views[static_cast<std::size_t>(chosen - 1)];
    if (std::find(now.begin(), now.end(), view) != now.end())
        BenchListViewScroll(view);
}

int CZuItemDevTool::BenchListViewScroll(CItemListViewBase* view)
{
    if (!view)
        return 0;
    view->SetViewPosition(CPoint(0x7FFFFFFF, 0), 0);
    view->UpdateItem(true);
    const int page = view->GetViewofMap().Height();
    const int total = view->GetMapSize().cy;
    // The clock starts after the first positioning and draw, so their cost is not part of the
    // result.
    const DWORD start = GetTickCount();
    // With a page of 300 and a total of 1000 the loop stops at 0, 300, 600 and 900, which makes 4
    // pages. The 64-bit position cannot overflow when the last step passes a total close to the
    // int limit.
    int pages = 0;
    // A view with no visible height would never reach the end.
    for (long long y = 0; page > 0 && y < total; y += page) {
        view->SetViewPosition(CPoint(0, static_cast<int>(y)), 0);
        view->UpdateItem(true);
        ++pages;
    }
    // The unsigned difference stays right when the tick count wraps to 0 during the run.
    const int elapsed = static_cast<int>(GetTickCount() - start);
    CString text;
    text.Format(u"%s \"%s\"\nTotalTime=%dms PageTime=%d", ClassOf(view), view->GetName(), elapsed,
                pages > 0 ? elapsed / pages : 0);
    AfxMessageBox(text.GetString());
    return pages;
}
