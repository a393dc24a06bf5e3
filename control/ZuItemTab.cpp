/*
 * Shows one page of a tab at a time and keeps the pages' buttons in step. Children are collected
 * by OnRegistedChildItem as they are added; OnXMLLoadEnd then enters the pages by name and links
 * each to the button of the same name. A click sends a PageChange command, which OnCommand turns
 * into ChangePage, where the other ways to switch also end. Page reactions can delete pages or the
 * tab, hence the guards, the copies and the calls to Prune.
 */
#include "control/ZuItemTab.h"

#include <algorithm>

#include "command/ZuHookCommandSender.h"
#include "control/ZuItemButton.h"
#include "item/ZuAttachModeManager.h"
#include "platform/afx/TypeName.h"
#include "stage/ZuGlobals.h"

namespace {

// LinkButton writes this kind and the command below, and OnCommand compares against them, so both
// ends depend on the same text.
constexpr const WCHAR* kCommandKind = u"Tab";
constexpr const WCHAR* kCommandPageChange = u"PageChange";
constexpr const WCHAR* kModeOn = u"On";
constexpr const WCHAR* kModeOff = u"Off";

}  // namespace

// ---- CZuItemTabPage ----

CZuItemTabPage::~CZuItemTabPage()
{
    Destroy();
}

const CString& CZuItemTabPage::GetClassNameW()
{
    return ClassNameOf<CZuItemTabPage>();
}

void CZuItemTabPage::GetClassNames(CStringArray* names) const
{
    CZuItemPlain::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemTabPage::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemPlain::ExistClassName(name);
}

void CZuItemTabPage::OnPageChange(bool shown)
{
    (void)shown;
}

void CZuItemTabPage::OnShowItem()
{
    // Telling the tab can switch pages and run reactions that delete this page, so the base is
    // called only if it survived.
    const CGuard guard(this);
    if (m_tab)
        m_tab->OnShowTabPage(CItem::IsVisible(), this);
    if (guard.IsAlive())
        CZuItemPlain::OnShowItem();
}

// ---- CZuItemTab ----

CZuItemTab::~CZuItemTab()
{
    CloseCommands();
    // Done before Destroy, so that a page shown or hidden later does not call into a dead tab. The
    // item reference is tested first because the raw page pointer may dangle, and a page that has
    // since moved to another tab keeps that link.
    for (const CPageRef& ref : m_pages)
        if (ref.item.Get() && ref.page->m_tab == this)
            ref.page->m_tab = nullptr;
    Destroy();
}

const CString& CZuItemTab::GetClassNameW()
{
    return ClassNameOf<CZuItemTab>();
}

void CZuItemTab::GetClassNames(CStringArray* names) const
{
    CZuItemPlain::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemTab::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemPlain::ExistClassName(name);
}

void CZuItemTab::Prune()
{
    // An entry whose item was deleted reads null. After this call the lists hold live items only,
    // until the next reaction runs.
    std::erase_if(m_pageMap, [](const auto& entry) { return !entry.second.Get(); });
    std::erase_if(m_pages, [](const CPageRef& ref) { return !ref.Get(); });
    std::erase_if(m_buttons, [](const CItemRef& ref) { return !ref.IsAlive(); });
    if (!m_current.Get())
        m_current = CPageRef();
}

void CZuItemTab::OnRegistedChildItem(CItem* child)
{
    if (child && child->ExistClassName(CZuItemTabPage::GetClassNameW()))
        if (auto* page = dynamic_cast<CZuItemTabPage*>(child)) {
            // Only the list is filled here. The page gets its entry by name in OnXMLLoadEnd, or
            // through AddPage.
            m_pages.push_back({CItemRef(page), page});
            page->m_tab = this;
        }
    if (child && child->ExistClassName(CZuItemButton::GetClassNameW()))
        m_buttons.emplace_back(child);
    CZuItemPlain::OnRegistedChildItem(child);
}

void CZuItemTab::SetButtonMode(const CZuItemTabPage* page, const WCHAR* mode)
{
    if (CItem* button = page->GetButton())
        CZuAttachModeManager::CreateModule(button)->SetMode(mode, -1);
}

void CZuItemTab::ChangePage(const CString& name)
{
    Prune();
    const auto found = m_pageMap.find(name);
    if (found == m_pageMap.end())
        return;
    // A copy, because the reactions below may change the map and make the iterator invalid.
    const CPageRef next = found->second;
    const CGuard guard(this);
    if (CZuItemTabPage* old = GetCurrentPage()) {
        // Hiding the page and telling it may each delete it, so it is checked again before every
        // further use.
        const CGuard oldAlive(old);
        old->SetVisible(false);
        if (oldAlive.IsAlive())
            old->OnPageChange(false);
        if (oldAlive.IsAlive())
            SetButtonMode(old, kModeOff);
    }
    // The old page's reactions may have ended the tab or the new page.
    CZuItemTabPage* page = next.Get();
    if (!guard.IsAlive() || !page)
        return;
    // Set before the page is shown: OnShowItem reports a shown page to OnShowTabPage, which would
    // call ChangePage again if this page were not yet current.
    m_current = next;
    page->SetVisible(true);
    if (next.Get())
        page->OnPageChange(true);
    if (next.Get())
        SetButtonMode(page, kModeOn);
}

void CZuItemTab::AddPage(const CString& name, CZuItemTabPage* page)
{
    // A name already in the map keeps its first page; the new one is ignored.
    if (!page || m_pageMap.contains(name))
        return;
    m_pageMap.emplace(name, CPageRef{CItemRef(page), page});
    if (!GetCurrentPage())
        ChangePage(name);
}

void CZuItemTab::EnablePage(const CString& name, bool enable)
{
    Prune();
    const auto found = m_pageMap.find(name);
    if (found == m_pageMap.end())
        return;
    CZuItemTabPage* page = found->second.Get();
    page->SetEnable(enable);
    // Only disabling the current page forces a switch. It goes to the first enabled page in the
    // map's order; if there is none, the disabled page stays current.
    if (enable || page != GetCurrentPage())
        return;
    for (const auto& [pageName, ref] : m_pageMap)
        if (ref.Get() && ref.page->IsEnabled()) {
            const CString target = pageName;  // the map may change meanwhile
            ChangePage(target);
            return;
        }
}

void CZuItemTab::LinkButton(CZuItemTabPage* page)
{
    // The first button whose name matches in any case wins, so a button "PAGE1" serves the page
    // "Page1".
    const auto found = std::find_if(m_buttons.begin(), m_buttons.end(), [&](const CItemRef& ref) {
        return ref.IsAlive() && ref.Get()->GetName().CompareNoCase(page->GetName()) == 0;
    });
    if (found == m_buttons.end())
        return;
    CItem* button = found->Get();
    page->m_button.Reset(button);
    // The page's own name: a button named in other letters still reaches
    // the page, whose name the map compares exactly.
    CZuCommand command(kCommandKind, kCommandPageChange);
    command.sPrm1 = page->GetName();
    CZuCommandArray commands;
    commands.Add(command);
    CZuHookCommandSender::CreateModule(button)->SetCommand(CString(), ZuEventString::g_cEventClick, commands);
}

void CZuItemTab::OnXMLLoadEnd()
{
    CZuItemPlain::OnXMLLoadEnd();
    Prune();
    // A copy, since ChangePage prunes m_pages and reactions may add children, either of which
    // would break a loop over the member.
    const std::vector<CPageRef> pages(m_pages);
    const CGuard guard(this);
    for (const CPageRef& ref : pages) {
        CZuItemTabPage* page = ref.Get();
        if (!page)
            continue;
        const CString name = page->GetName();
        // Pages already entered, by AddPage or an earlier load, keep their entry, but their button
        // is still linked below.
        if (!m_pageMap.contains(name)) {
            m_pageMap.emplace(name, ref);
            if (!GetCurrentPage())
                ChangePage(name);
            if (!guard.IsAlive())
                return;
        }
        // ChangePage may have ended buttons or this page, so dead entries go and the page is
        // checked again before linking.
        Prune();
        if (ref.Get())
            LinkButton(page);
    }
    // The first page became current before the buttons were linked.
    if (CZuItemTabPage* current = GetCurrentPage())
        SetButtonMode(current, kModeOn);
}

void CZuItemTab::OnCommand(const CZuCommand& command)
{
    // sPrm1 holds the page's name; a name not in the map changes nothing.
    if (command.Kind.CollateNoCase(kCommandKind) == 0 && command.Command.CompareNoCase(kCommandPageChange) == 0)
        ChangePage(command.sPrm1);
}

void CZuItemTab::OnShowTabPage(bool shown, CZuItemTabPage* page)
{
    // Hidden pages are ignored, so ChangePage hiding the old page starts no second switch. The
    // test against the current page does the same for the new one.
    if (shown && page && page != GetCurrentPage())
        ChangePage(page->GetName());
}
