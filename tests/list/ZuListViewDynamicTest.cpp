// The skin-configured list's dynamic elements: "DynamicColumnElement" nodes
// reach the column elements of the rows in view, from the XML and from the
// compiled copy.
#include <gtest/gtest.h>

#include <string>

#include "list/ZuItemListView.h"
#include "platform/winapi/MessageLoop.h"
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

}  // namespace
