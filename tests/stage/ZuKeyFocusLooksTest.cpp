// A key-focus group on a stage: the element that is the cursor and holds
// the focus draws its focused look, whether a click or an arrow key put
// it there.
#include <gtest/gtest.h>

#include "item/ZuItemPlain.h"
#include "platform/pictra/KDibTools.h"
#include "platform/winapi/Input.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/Bgra.h"
#include "tests/support/StageScene.h"

namespace {

// Fills its rectangle red at its colour depth.
class CFillItem : public CZuItemPlain {
public:
    CFillItem() { SetDefaultDrawEnable(false); }
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override
    {
        CKDibTools::DrawBoxFill(dib, rect, RGB(255, 0, 0), GetColorDepth_f(), clip);
    }
};

class CFillFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CFillItem")
            return new CFillItem;
        return CZuClassFactory::NewItem(className);
    }
};

class CFillStage : public CZuStage {
protected:
    CZuClassFactory* CreateClassFactory() override { return new CFillFactory(this); }
};

// Each element is clear in mode Normal, faint as the cursor, and opaque
// red as the focused cursor.
std::string Element(const char* name, const char* rect, int tabOrder)
{
    return std::string("<Item classname=\"CFillItem\" name=\"") + name + "\"><Rect>" + rect + "</Rect><TabOrder>" +
           std::to_string(tabOrder) +
           "</TabOrder>"
           "<ItemMode name=\"Normal\"><ColorDepth>0</ColorDepth></ItemMode>"
           "<ItemMode name=\"Cursor\"><ColorDepth>40</ColorDepth></ItemMode>"
           "<ItemMode name=\"CursorFocused\"><ColorDepth>128</ColorDepth></ItemMode>"
           "<GroupElementModeChange/><KeyFocusElement/></Item>";
}

struct KeyFocusLooks : zutest::TStageTest<CFillStage> {
    void SetUp() override
    {
        ASSERT_TRUE(scene.Load("<BaseItem name=\"Main\"><KeyFocusManager parentcontrol=\"0\" keyleftright=\"1\"/>" +
                               Element("a", "10,10,60,40", 1) + Element("b", "70,10,120,40", 2) + "</BaseItem>"));
    }
    bool Red(const char* name) { return scene.Pixel(name, CPoint(5, 5)) == zutest::Bgra(255, 0, 0); }
};

TEST_F(KeyFocusLooks, TheClickedAndArrowKeyCursorShowsItsFocusedLook)
{
    EXPECT_FALSE(Red("a"));
    EXPECT_FALSE(Red("b"));

    scene.Click("a");
    EXPECT_EQ(scene.Mode("a"), "Cursor");
    EXPECT_TRUE(Red("a")) << "the clicked element is the focused cursor";
    EXPECT_FALSE(Red("b"));

    scene.PressKey(VK_RIGHT);
    EXPECT_EQ(scene.Mode("b"), "Cursor");
    EXPECT_EQ(scene.Mode("a"), "Normal");
    EXPECT_TRUE(Red("b")) << "the arrow key moved cursor and focus";
    EXPECT_FALSE(Red("a"));

    scene.PressKey(VK_LEFT);
    EXPECT_TRUE(Red("a"));
    EXPECT_FALSE(Red("b"));
}

}  // namespace
