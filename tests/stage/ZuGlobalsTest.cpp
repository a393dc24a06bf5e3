// The library's load-time values.
#include <gtest/gtest.h>

#include <set>

#include "platform/fundo/KCommonAPI.h"
#include "platform/wigo/Item.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuGlobals.h"

namespace {

// Compares the values ZuGlobals hands out with the places they come from: message ids with the
// registry of unique ids, default texts with CItem, tables with known entries. The last test fills
// the window maps through a reference and takes out again what it put in, so that no entry stays
// behind for later users in the process.
TEST(ZuGlobals, MessageIdsFollowTheirTextsOrAreTheLibrarysOwn)
{
    EXPECT_EQ(ZuGlobals::MSGID_MODECHANGED(), CKCommonAPI::GetUniqueID(u"CZuAttachModeManager MSGID_MODECHANGED"));
    EXPECT_EQ(ZuGlobals::MSGID_COMMANDNOTIFY(),
              CKCommonAPI::GetUniqueID(u"CZuCommandObserver::CReceivItem MSGID_COMMANDNOTIFY"));
    // A set drops equal values, so two ids that collide would leave fewer than eight.
    const std::set<int> ids{ZuGlobals::MSGID_MODECHANGED(),       ZuGlobals::MSGID_COMMANDNOTIFY(),
                            ZuGlobals::MSGID_ANIMELOOPOVERFLOW(), ZuGlobals::MSGID_TEXTSCROLL(),
                            ZuGlobals::MSGID_SUBGROUPRENAMEEND(), ZuGlobals::MSGID_SUBGROUPRENAME(),
                            ZuGlobals::MSGID_LISTVIEWEDITCLOSE(), ZuGlobals::MSGID_LISTVIEWEDITKEY()};
    EXPECT_EQ(ids.size(), 8u) << "all distinct";
    EXPECT_EQ(ZuGlobals::WM_ITEMSWND_ONSIZE(), CItemsWnd::GetMsgID_OnSize());
    // Win32 gives registered window messages the range 0xC000 to 0xFFFF, above the WM_USER and
    // WM_APP ranges.
    EXPECT_GE(ZuGlobals::WM_ITEMSWND_ONSIZE(), 0xC000u);
}

TEST(ZuGlobals, TextsAndTables)
{
    EXPECT_TRUE(ZuGlobals::DefaultItemMode().IsEmpty());
    EXPECT_EQ(ZuGlobals::DefaultStateText(), CItem::GetItemStateDefaultText());
    EXPECT_EQ(ZuGlobals::DefaultStateTextToolTip(), CItem::GetItemStateDefaultText());
    const auto& sorts = ZuGlobals::SortOrderTable();
    ASSERT_EQ(sorts.size(), 3u);
    EXPECT_EQ(sorts[0].nOrder, 0);
    EXPECT_TRUE(sorts[0].sName.IsEmpty());
    EXPECT_EQ(sorts[2].sName, u"Descend");
    EXPECT_EQ(CString(ZuEventString::g_cEventClick), u"Click");
    EXPECT_NE(CString(ZuEventString::g_cEventClick), u"click") << "event names are matched exactly";
    EXPECT_EQ(CString(ZuEventString::g_cEventTreeViewSelectChanged), u"TreeViewSelectChanged");
    EXPECT_EQ(ZuGlobals::XmlIncludeNodeName(), u"&INCLUDE");
    CCriticalSectionLock lock(ZuGlobals::ObserverRegistryLock());
}

TEST(ZuGlobals, WindowItemMapsListEachAdopterOnce)
{
    ZuGlobals::CZuItemWindowMaps& maps = ZuGlobals::ItemWindowMaps();
    // The handle and both item pointers are made-up numbers, so the maps may only store and
    // compare them; following one would crash.
    auto* hwnd = reinterpret_cast<HWND>(0x1234);
    auto* first = reinterpret_cast<CZuItemWindow*>(0x10);
    auto* second = reinterpret_cast<CZuItemWindow*>(0x20);
    maps.AddAdopter(hwnd, first);
    maps.AddAdopter(hwnd, second);
    // The repeated add must neither append nor reorder: the list stays first, second.
    maps.AddAdopter(hwnd, first);
    EXPECT_EQ(maps.GetAdopters(hwnd), (std::vector<CZuItemWindow*>{first, second}));
    maps.RemoveAdopter(hwnd, first);
    maps.RemoveAdopter(hwnd, second);
    EXPECT_TRUE(maps.GetAdopters(hwnd).empty());
    maps.SetSelfWindow(hwnd, first);
    EXPECT_EQ(maps.LookupSelfWindow(hwnd), first);
    maps.RemoveSelfWindow(hwnd);
    EXPECT_EQ(maps.LookupSelfWindow(hwnd), nullptr);
}

}  // namespace
