// The records that travel through the event slots.
#include <gtest/gtest.h>

#include <functional>

#include "platform/wigo/All.h"

namespace {

TEST(ItemsFontInfo, BlanksAddSideBySideAndEqualityCoversEveryField)
{
    CItemsFontInfo font;
    EXPECT_EQ(font.GetTextDrawBlank(), CRect());
    font.SetTextDrawBlank(CRect(1, 2, 3, 4));
    font.SetTextDrawBlank2(CRect(10, 20, 30, 40));
    // The two blanks are kept apart and summed when read: 1 + 10, 2 + 20, 3 + 30, 4 + 40.
    EXPECT_EQ(font.GetTextDrawBlank(), CRect(11, 22, 33, 44));

    const CItemsFontInfo base;
    std::vector<std::function<void(CItemsFontInfo&)>> changes = {
        [](CItemsFontInfo& f) { f.SetFontFaceName(u"DejaVu Sans"); },
        [](CItemsFontInfo& f) { f.SetFontHeight(12); },
        [](CItemsFontInfo& f) { f.SetFontItalic(1); },
        [](CItemsFontInfo& f) { f.SetTextColor(RGB(1, 0, 0)); },
        [](CItemsFontInfo& f) { f.SetTextShadowColor(RGB(0, 1, 0)); },
        [](CItemsFontInfo& f) { f.SetAntiAliasQuality(2); },
        [](CItemsFontInfo& f) { f.SetTextDrawFormat(1); },
        [](CItemsFontInfo& f) { f.SetTextDrawBlank(CRect(0, 0, 0, 1)); },
        [](CItemsFontInfo& f) { f.SetTextDrawBlank2(CRect(1, 0, 0, 0)); },
    };
    // Each change starts from a default record and touches one field, so a failure names the field
    // that the comparison or Set leaves out.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        CItemsFontInfo changed;
        changes[i](changed);
        EXPECT_NE(changed, base) << "field " << i;
        CItemsFontInfo copy;
        // The copy starts out with defaults, which were just shown to differ from `changed`, so it
        // can only match if Set carries the field over.
        copy.Set(changed);
        EXPECT_EQ(copy, changed) << "field " << i;
    }
    CItemsFontInfo longName;
    longName.SetFontFaceName(u"A face name far longer than thirty-one units");
    // The name is cut to 31 units, which leaves room for the terminating null in a face name
    // buffer of LF_FACESIZE.
    EXPECT_EQ(longName.GetFontFaceName().GetLength(), LF_FACESIZE - 1);
}

TEST(ItemRecords, ToolTipEditRequestAndMessage)
{
    CItemInterface::CToolTipInfo a, b;
    a.m_bShow = b.m_bShow = true;
    a.m_sText = b.m_sText = u"tip";
    EXPECT_EQ(a, b);
    b.m_rcArea = CRect(0, 0, 1, 1);
    EXPECT_NE(a, b) << "the area alone makes them differ";
    // Brings the areas back in line, so that the text alone differs next. It differs only in case,
    // so the comparison must be case-sensitive.
    b = a;
    b.m_sText = u"Tip";
    EXPECT_NE(a, b);

    const CItemInterface::CEditBoxEndRequest request(false, u"text");
    EXPECT_FALSE(request.m_bCommit);
    EXPECT_EQ(request.m_sText, u"text");
    // Set without being passed to the constructor.
    EXPECT_TRUE(request.m_bRequest);

    CItemsMsg msg(7);
    msg.m_nParam1 = 1;
    msg.m_sParam2 = u"s";
    // Only its address matters: it gives the pointer field a value that is not null for the copy
    // and the comparison.
    int target = 0;
    msg.m_pParam = &target;
    const CItemsMsg copy = msg;
    EXPECT_EQ(copy, msg);
    const CItemsMsgQue queued(3, msg);
    EXPECT_EQ(queued.GetQueID(), 3);
    EXPECT_EQ(queued.GetMessageW(), msg);

    CItemInterface::CPopupMenuInfo menu;
    menu.SetMenuResource(12, 0);
    EXPECT_EQ(menu.m_nHandled, 0u);
    CItemInterface::CPopupMenuInfo whole = menu;
    EXPECT_EQ(whole.m_nMenuResource, 12u);
}

TEST(ItemsItemNotify, ListsEachItemOnceUntilItIsRemovedOrDeleted)
{
    // The items are declared before the list, so they outlive it.
    CItem a, b;
    CItemsItemNotify notify;
    notify.AddNotifyItem(&a);
    notify.AddNotifyItem(&b);
    notify.AddNotifyItem(&a);
    notify.AddNotifyItem(nullptr);
    // Four calls leave two entries, since the repeated item and the null are both ignored.
    EXPECT_EQ(notify.GetNotifyItems().GetSize(), 2);
    notify.RemoveNotifyItem(&a);
    // The later entry moves up, leaving no gap at index 0.
    EXPECT_EQ(notify.GetNotifyItems()[0], &b);
    {
        // Leaves the scope without RemoveNotifyItem, so its own destruction has to take it off the
        // list.
        CItem c;
        notify.AddNotifyItem(&c);
        EXPECT_EQ(notify.GetNotifyItems().GetSize(), 2);
    }
    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(notify.GetNotifyItems().GetSize(), 1) << "a deleted item leaves by itself";
    EXPECT_EQ(notify.GetNotifyItems()[0], &b);
}

}  // namespace
