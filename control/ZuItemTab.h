// CZuItemTab and CZuItemTabPage: a tab shows one of its page children at
// a time, and its button children switch between them.
//
// A skin makes pages (CZuItemTabPage) and buttons (CZuItemButton or any
// class derived from it) as plain children of the tab. A button belongs to
// the page of the same name, compared without regard to case. When the
// tab's XML has loaded, the first page becomes current and shown, and
// each page's button gets one command for its click in the default mode,
// in place of the skin's: kind "Tab", command "PageChange", parameter 1
// the page's own name. The tab observes its descendants' commands and
// changes to the page a "Tab"/"PageChange" command names (a name the tab
// does not know changes nothing). Changing hides the current page, sets
// its button's mode to "Off", then shows the new page and sets its
// button's mode to "On". A page made visible any other way (a scene, a
// mode, the host) becomes the current page too.
//
// Pages of one name: the first registered is the one the name stands for.
//
// Lifetime. The tab owns neither its pages nor its buttons. It keeps a
// weak handle to each and forgets those that have been destroyed or
// deleted before it uses them, so a page or a button that the host
// deletes is skipped from then on. A page's own links (its tab, its
// button) follow the same rule.
#pragma once

#include <map>
#include <vector>

#include "command/ZuCommandObserver.h"
#include "item/ZuItemPlain.h"

class CZuItemTabPage;

// What a page tells its tab.
class CZuItemTabPageNotify {
public:
    // The page's visibility changed; `shown` is its own visibility now.
    virtual void OnShowTabPage(bool shown, CZuItemTabPage* page) = 0;

protected:
    ~CZuItemTabPageNotify() = default;
};

class CZuItemTabPage : public CZuItemPlain {
public:
    CZuItemTabPage() = default;
    ~CZuItemTabPage() override;
    CZuItemTabPage(const CZuItemTabPage&) = delete;
    CZuItemTabPage& operator=(const CZuItemTabPage&) = delete;

    static const CString& GetClassNameW();
    // CZuItemPlain's names, then "CZuItemTabPage".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // The page's own flag, which the tab consults when the current page is
    // disabled (default true). They hide CItem's enabling, which the item
    // elements and the library reach through CItem.
    void SetEnable(bool enable) { m_pageEnabled = enable; }
    bool IsEnabled() const { return m_pageEnabled; }

    // The button linked to the page, or null (also once it is gone).
    CItem* GetButton() const { return m_button.GetAlive(); }
    // The tab that registered the page, or null.
    CZuItemTabPageNotify* GetTab() const { return m_tab; }

    // Called by the tab when the page becomes (true) or stops being
    // (false) the current page; nothing here.
    virtual void OnPageChange(bool shown);

    // Tells the tab, then the hook modules.
    void OnShowItem() override;

private:
    friend class CZuItemTab;
    bool m_pageEnabled = true;
    CItemRef m_button;
    CZuItemTabPageNotify* m_tab = nullptr;  // cleared by the tab as it goes
};

class CZuItemTab : public CZuItemPlain, public CZuCommandObserver, public CZuItemTabPageNotify {
public:
    CZuItemTab() = default;
    // Unlinks its pages, then destroys the item.
    ~CZuItemTab() override;
    CZuItemTab(const CZuItemTab&) = delete;
    CZuItemTab& operator=(const CZuItemTab&) = delete;

    static const CString& GetClassNameW();
    // CZuItemPlain's names, then "CZuItemTab".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // Makes the page of that name (exactly) current; see the top.
    void ChangePage(const CString& name);
    // Enters a page under the name when the name is new, and makes it
    // current when there is none. The page is not linked to the tab.
    void AddPage(const CString& name, CZuItemTabPage* page);
    // Sets the named page's flag; disabling the current page changes to
    // the first enabled page in name order, when there is one.
    void EnablePage(const CString& name, bool enable);

    void OnRegistedChildItem(CItem* child) override;
    void OnXMLLoadEnd() override;
    void OnCommand(const CZuCommand& command) override;
    void OnShowTabPage(bool shown, CZuItemTabPage* page) override;

private:
    struct CPageRef {
        CItemRef item;
        CZuItemTabPage* page = nullptr;
        CZuItemTabPage* Get() const { return item.IsAlive() ? page : nullptr; }
    };

    CZuItemTabPage* GetCurrentPage() const { return m_current.Get(); }
    // Forgets the pages and buttons that are no longer created.
    void Prune();
    void LinkButton(CZuItemTabPage* page);
    static void SetButtonMode(const CZuItemTabPage* page, const WCHAR* mode);

    std::map<CString, CPageRef> m_pageMap;
    CPageRef m_current;
    std::vector<CPageRef> m_pages;  // in registration order
    std::vector<CItemRef> m_buttons;
};
