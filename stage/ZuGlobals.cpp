/*
 * Keeps every process-wide value in one object that Values() constructs, and lets the functions
 * below read its members. Ids come back by value. Strings, tables, maps and locks come back by
 * reference into that object, so the references hold until it is destroyed at exit. Callers enter
 * and leave the critical sections themselves, whereas the window maps do their own locking inside
 * each call. The maps store plain item pointers and do not own the items.
 */
#include "stage/ZuGlobals.h"

#include <algorithm>

#include "platform/fundo/KCommonAPI.h"
#include "platform/winapi/System.h"
#include "platform/wigo/Item.h"

namespace ZuGlobals {

namespace {

// Ties a critical section's life to the object holding it. Copying is deleted because Windows does
// not allow an initialised CRITICAL_SECTION to be copied or moved.
class CLock {
public:
    CLock() { InitializeCriticalSection(&m_cs); }
    ~CLock() { DeleteCriticalSection(&m_cs); }
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;
    CRITICAL_SECTION& Get() { return m_cs; }

private:
    CRITICAL_SECTION m_cs;
};

// The id is made from a string that GetUniqueString supplies, so unlike the ids with fixed names
// there is no spelling in the code by which another module could ask for it. Each member calls
// this separately.
int PrivateId()
{
    return CKCommonAPI::GetUniqueID(CKCommonAPI::GetUniqueString());
}

// Every value, its members made in the order they are listed and
// destroyed in the reverse order at exit.
struct CValues {
    int msgIdModeChanged = CKCommonAPI::GetUniqueID(u"CZuAttachModeManager MSGID_MODECHANGED");
    CString defaultItemMode;
    CLock observableLock;
    int msgIdCommandNotify = CKCommonAPI::GetUniqueID(u"CZuCommandObserver::CReceivItem MSGID_COMMANDNOTIFY");
    CLock observerLock;
    CString defaultStateText = CItem::GetItemStateDefaultText();
    int msgIdAnimeLoopOverflow = PrivateId();
    CLock animeDibLock;
    CString defaultStateTextToolTip = CItem::GetItemStateDefaultText();
    // Copies defaultItemMode, so that member must stay declared above this one: members are
    // initialised in declaration order, and a string not yet constructed would be read otherwise.
    std::vector<CSortOrder> sortOrders{{0, defaultItemMode}, {1, u"Ascend"}, {2, u"Descend"}};
    int msgIdTextScroll = PrivateId();
    int msgIdSubGroupRenameEnd = PrivateId();
    int msgIdSubGroupRename = PrivateId();
    int msgIdListViewEditClose = PrivateId();
    int msgIdListViewEditKey = PrivateId();
    CZuItemWindowMaps itemWindowMaps;
    // Windows gives the same number to every caller that registers the same string in a session,
    // so the text must not change. Zero means that registration failed.
    UINT wmItemsWndOnSize = RegisterWindowMessageW(u"CItemsWnd WM_ITEMSWND_ONSIZE");
};

CValues& Values()
{
    // The language constructs a local static once, even when several threads arrive together. No
    // initialiser in CValues may call the accessors below, because entering this line again during
    // construction is undefined behaviour.
    static CValues values;
    return values;
}

// Made while the library loads.
[[maybe_unused]] const bool g_madeAtLoad = (Values(), true);

}  // namespace

int MSGID_MODECHANGED()
{
    return Values().msgIdModeChanged;
}

const CString& DefaultItemMode()
{
    return Values().defaultItemMode;
}

CRITICAL_SECTION& ObservableRegistryLock()
{
    return Values().observableLock.Get();
}

int MSGID_COMMANDNOTIFY()
{
    return Values().msgIdCommandNotify;
}

CRITICAL_SECTION& ObserverRegistryLock()
{
    return Values().observerLock.Get();
}

const CString& DefaultStateText()
{
    return Values().defaultStateText;
}

int MSGID_ANIMELOOPOVERFLOW()
{
    return Values().msgIdAnimeLoopOverflow;
}

CRITICAL_SECTION& AnimeDibRegistryLock()
{
    return Values().animeDibLock.Get();
}

const CString& DefaultStateTextToolTip()
{
    return Values().defaultStateTextToolTip;
}

const std::vector<CSortOrder>& SortOrderTable()
{
    return Values().sortOrders;
}

int MSGID_TEXTSCROLL()
{
    return Values().msgIdTextScroll;
}

int MSGID_SUBGROUPRENAMEEND()
{
    return Values().msgIdSubGroupRenameEnd;
}

int MSGID_SUBGROUPRENAME()
{
    return Values().msgIdSubGroupRename;
}

int MSGID_LISTVIEWEDITCLOSE()
{
    return Values().msgIdListViewEditClose;
}

int MSGID_LISTVIEWEDITKEY()
{
    return Values().msgIdListViewEditKey;
}

CZuItemWindowMaps& ItemWindowMaps()
{
    return Values().itemWindowMaps;
}

UINT WM_ITEMSWND_ONSIZE()
{
    return Values().wmItemsWndOnSize;
}

// ---- The window items' maps ----

void CZuItemWindowMaps::SetSelfWindow(HWND hwnd, CZuItemWindow* item)
{
    std::lock_guard guard(m_lock);
    m_selfWindows.SetAt(hwnd, item);
}

void CZuItemWindowMaps::RemoveSelfWindow(HWND hwnd)
{
    std::lock_guard guard(m_lock);
    m_selfWindows.RemoveKey(hwnd);
}

CZuItemWindow* CZuItemWindowMaps::LookupSelfWindow(HWND hwnd) const
{
    std::lock_guard guard(m_lock);
    CZuItemWindow* item = nullptr;
    return m_selfWindows.Lookup(hwnd, item) ? item : nullptr;
}

void CZuItemWindowMaps::AddAdopter(HWND hwnd, CZuItemWindow* item)
{
    std::lock_guard guard(m_lock);
    // The index operator creates an empty list for a window seen for the first time. The reference
    // points into the map, so it is used only under the lock.
    std::vector<CZuItemWindow*>& adopters = m_adopters[hwnd];
    if (std::find(adopters.begin(), adopters.end(), item) == adopters.end())
        adopters.push_back(item);
}

// An unknown window or item is ignored. With the list {A, B}, removing A leaves {B}; removing B
// then drops the key, after which the adopters pointer must not be used.
void CZuItemWindowMaps::RemoveAdopter(HWND hwnd, CZuItemWindow* item)
{
    std::lock_guard guard(m_lock);
    std::vector<CZuItemWindow*>* adopters = m_adopters.PLookupValue(hwnd);
    if (!adopters)
        return;
    std::erase(*adopters, item);
    if (adopters->empty())
        m_adopters.RemoveKey(hwnd);
}

// The copy is complete before the guard releases the lock, so later changes to the map do not
// disturb a caller's loop. The copy does not keep the items alive.
std::vector<CZuItemWindow*> CZuItemWindowMaps::GetAdopters(HWND hwnd) const
{
    std::lock_guard guard(m_lock);
    const std::vector<CZuItemWindow*>* adopters = m_adopters.PLookupValue(hwnd);
    return adopters ? *adopters : std::vector<CZuItemWindow*>();
}

}  // namespace ZuGlobals
