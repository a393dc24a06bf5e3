// The skin-configured list's dynamic elements: "DynamicColumnElement" nodes
// reach the column elements of the rows in view, from the XML and from the
// compiled copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hook/ZuHookTextDraw.h"
#include "list/ZuItemListView.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/IITextBox.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/support/StageScene.h"

namespace {

// A list "list" at (0, 0, 200, 100) with columns "A" and "B", rows 20 high.
std::string DynamicSkin(const std::string& extra)
{
    return R"(<BaseItem name="Main"><Rect>0,0,320,240</Rect>
      <Item name="list" classname="CZuItemListView"><Rect>0,0,200,100</Rect>
        <ColumnData name="A" width="100"/><ColumnData name="B" width="50"/>
        <ListElementSize>0,20</ListElementSize><ColumnHeight>0</ColumnHeight>)" +
           extra + R"(</Item></BaseItem>)";
}

struct ListDynamic : zutest::StageTest {
    // Turns dynamic elements on over three rows; the column element of `column`
    // in row 1's dynamic element.
    static CItem* ColumnOfRow1(CZuItemListView& list, const CString& column)
    {
        list.CreateElements(3, nullptr);
        list.SetDynamicElement(true);
        CThreadLoop::RunUntilIdle();
        EXPECT_EQ(list.GetDynamicElementCount(), 3);
        CItem* dynamicElement = list.GetDynamicElement(list.GetElementIfExists(1));
        EXPECT_EQ(list.GetElementFromDynamicElement(dynamicElement), list.GetElementIfExists(1));
        return CItemListView::GetDynamicColumnElementFromDynamicElement(dynamicElement, column);
    }
};

TEST_F(ListDynamic, ColumnNodesReachTheColumnElementsByNameAndClassFromTheXmlAndTheCopy)
{
    struct Case {
        const char* what;
        const char* xml;
        bool enabled;  // column A's
    };
    const Case cases[] = {
        {"by name", R"(<DynamicColumnElement name="A"><Enable>0</Enable></DynamicColumnElement>)", false},
        {"by name and class first",
         R"(<DynamicColumnElement name="A"><Enable>0</Enable></DynamicColumnElement>
            <DynamicColumnElement name="A" classname="CZuItemPlain"><Enable>1</Enable></DynamicColumnElement>)",
         true},
        {"a second entry replaces the first",
         R"(<DynamicColumnElement name="A"><Enable>1</Enable></DynamicColumnElement>
            <DynamicColumnElement name="A"><Enable>0</Enable></DynamicColumnElement>)",
         false},
        {"no name: nothing", R"(<DynamicColumnElement><Enable>0</Enable></DynamicColumnElement>)", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A skin file of its own: a copy of another case's is never read.
        const std::string file = "dynamic" + std::to_string(n++) + ".xml";
        for (bool fromCopy : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (fromCopy ? ", from the copy" : ", from the XML"));
            CZuStage own;
            zutest::CStageScene scene(own);
            ASSERT_TRUE(scene.Load(DynamicSkin(c.xml), true, file));
            if (fromCopy) {
                ASSERT_TRUE(scene.Reload()) << zutest::U8(own.GetCompiledCopyError().ToString());
            }
            CThreadLoop::RunUntilIdle();
            auto* list = scene.Find<CZuItemListView>("list");
            ASSERT_NE(list, nullptr);
            CItem* a = ColumnOfRow1(*list, u"A");
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->IsEnabled(), c.enabled);
            CItem* b = CItemListView::GetDynamicColumnElementFromDynamicElement(a->GetParent(), u"B");
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->IsEnabled()) << "a node reaches only its own column";
            EXPECT_EQ(b->GetRect(), CRect(100, 0, 150, 20));
        }
    }
}

using CIIElement = CZuItemListView::CIIDynamicElement::CIIElement;

// A dynamic list of `rows` rows, five in view, with a text in every row's
// column element A.
struct DynamicTexts : zutest::StageTest {
    CZuItemListView* Load(int rows, const CString& text)
    {
        if (!scene.Load(DynamicSkin("")))
            return nullptr;
        auto* list = scene.Find<CZuItemListView>("list");
        list->CreateElements(rows, nullptr);
        list->SetDynamicElement(true);
        CThreadLoop::RunUntilIdle();
        for (int row = 0; row < std::min(rows, 5); ++row)
            SetText(list, row, text);
        return list;
    }
    static void SetText(CZuItemListView* list, int row, const CString& text)
    {
        CItem* a = CItemListView::GetDynamicColumnElementFromDynamicElement(
            list->GetDynamicElement(list->GetElementIfExists(row)), u"A");
        ASSERT_NE(a, nullptr);
        CZuHookTextDraw::CreateModule(a);
        CIITextBox::CreateModule(a)->SetText(text);
    }
};

TEST_F(DynamicTexts, AColumnTextThatDoesNotFitIsTheRowsTooltip)
{
    const CString longText = u"a text far too long for a column one hundred pixels wide";
    CZuItemListView* list = Load(3, longText);
    ASSERT_NE(list, nullptr);
    SetText(list, 2, u"short");
    struct Case {
        int row;
        CPoint at;  // in the row
        bool shown;
    };
    const Case cases[] = {{1, {10, 10}, true}, {2, {10, 10}, false}, {1, {120, 10}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 1000 + c.at.x);
        CItem* element = list->GetElementIfExists(c.row);
        ASSERT_NE(element, nullptr);
        ASSERT_NE(CIIElement::GetModule(element), nullptr);
        CItemInterface::CToolTipInfo info;
        element->OnToolTipProc(c.at, info);
        EXPECT_EQ(info.m_bShow, c.shown);
        if (c.shown) {
            EXPECT_EQ(info.m_sText, longText);
            EXPECT_FALSE(info.m_rcArea.IsRectEmpty());
            EXPECT_EQ(info.m_rcArea.left, 0) << "the extent lies in the row's coordinates";
        }
    }
    // The items window asks the row under the resting mouse.
    scene.Move("list", CPoint(10, 30));
    scene.Advance(CItemsWnd::kToolTipDelayMs);
    const auto tip = scene.MainWnd()->GetShownToolTip();
    ASSERT_TRUE(tip.has_value());
    EXPECT_EQ(tip->m_sText, longText);
}

TEST_F(DynamicTexts, TheTooltipModuleGoesOnlyWithTheLastDynamicElementOverALivingRow)
{
    CZuItemListView* list = Load(100, u"x");
    ASSERT_NE(list, nullptr);
    // Row 1's item stays (pinned). With one row in view the others' dynamic
    // elements wait as spares, row 1's among them still referring to it;
    // showing row 1 then gives it the last spare: two over one row.
    CItem* pinned = list->GetElement(1);
    const CItemRef firstRef(list->GetDynamicElement(pinned));
    ASSERT_TRUE(firstRef.IsAlive());
    list->SetRect(0, 0, 200, 20);
    CThreadLoop::RunUntilIdle();
    list->SetViewPosition(CPoint(0, 20));
    CThreadLoop::RunUntilIdle();
    CItem* now = list->GetDynamicElement(pinned);
    ASSERT_NE(now, nullptr);
    ASSERT_NE(now, firstRef.Get());
    EXPECT_EQ(CZuItemListView::CIIDynamicElement::GetModule(now)->GetElement(), pinned)
        << "a recycled dynamic element follows its new row";
    ASSERT_NE(CIIElement::GetModule(pinned), nullptr);
    EXPECT_EQ(CIIElement::GetModule(pinned)->GetReferenceCount(), 2);
    list->DeleteDynamicElement(firstRef.Get());
    ASSERT_NE(CIIElement::GetModule(pinned), nullptr) << "the other one still relies on it";
    list->DeleteDynamicElement(now);
    EXPECT_EQ(CIIElement::GetModule(pinned), nullptr) << "the last one took it away";

    // A row deleted while its dynamic element lives: the element dies
    // first, and its dynamic element, recycled or deleted later, leaves it
    // alone.
    CThreadLoop::RunUntilIdle();
    ASSERT_NE(list->GetDynamicElement(pinned), nullptr);
    list->DeleteElement(1);
    list->SetViewPosition(CPoint(0, 40 * 20));
    CThreadLoop::RunUntilIdle();
    list->RefreshDeleteDynamicElement();
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(list->GetDynamicElementCount(), 1);
}

}  // namespace
