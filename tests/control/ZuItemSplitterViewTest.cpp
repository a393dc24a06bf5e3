// The splitter view: its two clients made at creation and styled through
// "SplitterViewClientItem", the thumbs and the setting from the skin, and
// a drag of the thumb that moves the boundary.
#include <gtest/gtest.h>

#include <string>

#include "control/ZuItemSplitterView.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/StageScene.h"

namespace {

using zutest::U8;

// A plain item with a class name of its own, to be found by it.
class CGrip : public CZuItemPlain {
public:
    // Keeps the order of the library's classes, base names first and the own name last. A null
    // array is passed on to the base and gets no name here.
    void GetClassNames(CStringArray* names) const override
    {
        CZuItemPlain::GetClassNames(names);
        if (names)
            names->Add(u"CGrip");
    }
    // Has to agree with GetClassNames. The base is asked for other names, so a grip still counts
    // as the classes it derives from.
    bool ExistClassName(const CString& name) const override
    {
        return name == u"CGrip" || CZuItemPlain::ExistClassName(name);
    }
};

// A splitter whose client B is an item-library item that takes no XML.
class CBareBSplitter : public CZuItemSplitterView {
protected:
    // Sets both pointers to new items, which pass to the caller. A stays an ordinary skin item, so
    // a test can show that only B refuses its content.
    void NewClientView(CItem*& a, CItem*& b) override
    {
        a = new CZuItemPlain;
        b = new CItem;
    }
};

class CFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    // Only the two test classes are handled here; other names go to the stock factory, so skins
    // can mix both sorts. The names are compared exactly, case included.
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CGrip")
            return new CGrip;
        if (className == u"CBareBSplitter")
            return new CBareBSplitter;
        return CZuClassFactory::NewItem(className);
    }
};

class CStage : public CZuStage {
protected:
    // Lets a skin loaded on this stage name the test classes in its classname attributes. The
    // factory is new and passes to the caller.
    CZuClassFactory* CreateClassFactory() override { return new CFactory(this); }
};

struct SplitterView : zutest::TStageTest<CStage> {
    // Returns whether the skin loaded, because some tests expect a failure. The width of 206
    // leaves 100 for each side of a thumb 6 wide.
    bool LoadSplitter(const std::string& body, const char* className = "CZuItemSplitterView")
    {
        return scene.Load(std::string(R"(<BaseItem name="Main"><Item classname=")") + className +
                          R"(" name="split"><Rect>0,0,206,100</Rect>)" + body + "</Item></BaseItem>");
    }
    CZuItemSplitterView* Split() const { return scene.Find<CZuItemSplitterView>("split"); }
    // A missing item or parent gives an empty string, so a wrong skin shows up as a failed
    // comparison and not as a crash.
    std::string ParentOf(const char* name) const
    {
        CItem* item = scene.Find(name);
        return item && item->GetParent() ? U8(item->GetParent()->GetName()) : "";
    }
};

TEST_F(SplitterView, ClientItemLoadsIntoTheKindNamedAndFailsTheSkinOtherwise)
{
    struct Case {
        const char* element;
        const char* className;
        bool created;
        const char* parent;  // of the item "inside"
    };
    // The kind is matched in any case, and a kind that is absent or unknown fails the whole load.
    // The last two rows use the same splitter: B fails because that client takes no XML, while A
    // beside it still loads.
    const Case cases[] = {
        {R"(<SplitterViewClientItem kind="b"><Item name="inside"/></SplitterViewClientItem>)", "CZuItemSplitterView",
         true, "CZuItemSplitterView:B"},
        {R"(<SplitterViewClientItem kind="A"><Item name="inside"/></SplitterViewClientItem>)", "CZuItemSplitterView",
         true, "CZuItemSplitterView:A"},
        {R"(<SplitterViewClientItem><Item name="inside"/></SplitterViewClientItem>)", "CZuItemSplitterView", false, ""},
        {R"(<SplitterViewClientItem kind="C"><Item name="inside"/></SplitterViewClientItem>)", "CZuItemSplitterView",
         false, ""},
        {R"(<SplitterViewClientItem kind="B"><Item name="inside"/></SplitterViewClientItem>)", "CBareBSplitter", false,
         ""},
        {R"(<SplitterViewClientItem kind="a"><Item name="inside"/></SplitterViewClientItem>)", "CBareBSplitter", true,
         "CZuItemSplitterView:A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // Clears the stage before the load, so nothing of an earlier row remains, including a row
        // whose load failed.
        stage.Destroy();
        ASSERT_EQ(LoadSplitter(c.element, c.className), c.created);
        if (c.created) {
            EXPECT_EQ(ParentOf("inside"), c.parent);
        }
    }
}

TEST_F(SplitterView, TheClientsAreFoundByTheirNamesAndFillTheSplitter)
{
    ASSERT_TRUE(LoadSplitter(""));
    CItem *a = nullptr, *b = nullptr;
    Split()->GetClientItem(a, b);
    EXPECT_EQ(scene.Find("CZuItemSplitterView:A"), a);
    EXPECT_EQ(scene.Find("CZuItemSplitterView:B"), b);
    ASSERT_TRUE(a && b);
    // With no setting and no thumb the clients lie one above the other and share the height
    // equally: 100 gives 0 to 50 and 50 to 100.
    EXPECT_EQ(a->GetRect(), CRect(0, 0, 206, 50));
    EXPECT_EQ(b->GetRect(), CRect(0, 50, 206, 100));
}

TEST_F(SplitterView, SettingFieldsChangeOnlyWhenTheyRead)
{
    struct Case {
        const char* attributes;
        int mode, rule;
        CRect offset;
        CKRange<int> rangeA;
    };
    // Words are matched in any case, and an unknown word leaves the field at 0. Number lists count
    // only when complete: "1,2,3" does not set the first three sides of the offset, and "5" does
    // not set the start of the range.
    const Case cases[] = {
        {R"(rule="SizeB")", 0, 2, CRect(), CKRange<int>()},
        {R"(mode="RightLeft" rule="percent")", 1, 0, CRect(), CKRange<int>()},
        {R"(mode="sideways" rule="sizez")", 0, 0, CRect(), CKRange<int>()},
        {R"(rangea="5" offset="1,2,3")", 0, 0, CRect(), CKRange<int>()},
        {R"(rangea="5,60" offset="1,2,3,4")", 0, 0, CRect(1, 2, 3, 4), CKRange<int>(5, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        stage.Destroy();
        ASSERT_TRUE(LoadSplitter(std::string("<SplitterViewSetting ") + c.attributes + "/>"));
        const CIISplitterView::CSetting setting = Split()->GetSetting();
        EXPECT_EQ(setting.m_nMode, c.mode);
        EXPECT_EQ(setting.m_nRule, c.rule);
        EXPECT_EQ(setting.m_rcOffset, c.offset);
        EXPECT_EQ(setting.m_rangeA, c.rangeA);
    }
}

TEST_F(SplitterView, ThumbsAreTheItemsThatMatchAndNoneWithoutAttributes)
{
    // g1 and g2 share the class and differ in name, while g3 is a plain item, so a search by class
    // and one by name give different counts.
    const std::string grips = R"(<Item classname="CGrip" name="g1"><Rect>0,0,6,6</Rect></Item>
        <Item classname="CGrip" name="g2"><Rect>0,0,4,4</Rect></Item>
        <Item name="g3"><Rect>0,0,4,4</Rect></Item>)";
    struct Case {
        const char* element;
        int thumbs;
    };
    // Both attributes must match when both are given: g3 has the name but not the class, so the
    // last case finds nothing. With no attribute the result is no item, and not every item.
    for (const Case c : {Case{"<SplitterViewThumb/>", 0}, Case{R"(<SplitterViewThumb classname="CGrip"/>)", 2},
                         Case{R"(<SplitterViewThumb name="g3"/>)", 1},
                         Case{R"(<SplitterViewThumb name="g3" classname="CGrip"/>)", 0}}) {
        SCOPED_TRACE(c.element);
        stage.Destroy();
        ASSERT_TRUE(LoadSplitter(grips + c.element));
        CItemPtrArray thumbs;
        Split()->GetSplitter()->GetThumbItem(thumbs);
        EXPECT_EQ(thumbs.GetSize(), c.thumbs);
    }
}

TEST_F(SplitterView, DraggingTheThumbMovesTheBoundaryBetweenTheSides)
{
    ASSERT_TRUE(LoadSplitter(R"(<Item name="thumb"><Rect>0,0,6,6</Rect></Item>
        <SplitterViewThumb name="thumb"/>
        <SplitterViewSetting mode="rightleft" rule="sizea"/>
        <SplitterViewClientItem kind="A"><Item name="left"><Rect>0,0,10,10</Rect></Item></SplitterViewClientItem>)"));
    CItem *a = nullptr, *b = nullptr;
    Split()->GetClientItem(a, b);
    ASSERT_TRUE(a && b);
    // The thumb takes 6 of the 206 pixels, and half of the remaining 200 is 100.
    EXPECT_EQ(a->GetRect(), CRect(0, 0, 100, 100)) << "halfway across, whatever the first layout was";
    // The thumb keeps its width of 6 but is stretched to the splitter's full height, although its
    // own rectangle is 6 by 6.
    EXPECT_EQ(scene.Find("thumb")->GetRect(), CRect(100, 0, 106, 100));
    EXPECT_EQ(b->GetRect(), CRect(106, 0, 206, 100));

    // The pointer moves 30 pixels to the right, so A grows from 100 to 130, the thumb lies from
    // 130 to 136 and B starts at 136.
    scene.Drag("thumb", CPoint(3, 50), CPoint(33, 50));
    EXPECT_EQ(a->GetRect().Width(), 130);
    EXPECT_EQ(b->GetRect(), CRect(136, 0, 206, 100));
    // Makes the splitter 50 wider. Under a percent rule A would grow with it, so an unchanged 130
    // shows that the rule counts A in pixels.
    Split()->SetSize(CSize(256, 100));
    EXPECT_EQ(a->GetRect().Width(), 130) << "sizea: A keeps its size";
}

}  // namespace
