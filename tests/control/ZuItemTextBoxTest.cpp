// The text box: its skin elements, fitting its size to its text and font,
// and its class names.
#include <gtest/gtest.h>

#include "control/ZuItemTextBox.h"
#include "hook/ZuHookTextDraw.h"
#include "tests/control/ControlTestSupport.h"

namespace {

// A text box "t" at (10, 10, 60, 30) with text blanks (2, 1, 2, 1) and
// `extra` elements, on a stage of its own.
struct CTextBoxScene {
    // The result is stored and not asserted, since a fatal gtest assertion cannot be used in a
    // constructor; each test checks `loaded` or `box` itself. The extra elements come after the
    // rectangle, so they can change the size it set.
    explicit CTextBoxScene(const std::string& extra)
    {
        loaded = scene.Load(R"(<BaseItem name="Main"><Item name="t" classname="CZuItemTextBox">)"
                            R"(<Rect>10,10,60,30</Rect><TextDrawBlank>2,1,2,1</TextDrawBlank>)" +
                            extra + "</Item></BaseItem>");
        box = scene.Find<CZuItemTextBox>("t");
    }
    // The fitted size of the box's text: text + blanks + `offset`.
    CSize Fitted(const CRect& offset) const
    {
        // Measures the text the box holds now, so the call belongs after the change under test.
        // The 4 and the 2 are the blanks from the constructor, 2 + 2 across and 1 + 1 down, and
        // must follow them if they change. The offset's sides are margins to add, not coordinates.
        const CSize text = CZuHookTextDraw::GetModule(box)->GetTextPixelSize();
        return CSize(text.cx + 4 + offset.left + offset.right, text.cy + 2 + offset.top + offset.bottom);
    }

    // Declared before the scene, which holds a reference to it, so that the stage is built first
    // and destroyed last.
    CZuStage stage;
    zutest::CStageScene scene{stage};
    bool loaded = false;
    CZuItemTextBox* box = nullptr;
};

// Changes a copy and leaves the item's font alone. A negative lfHeight is a character height, so
// -12 becomes -24; zero or a cell height is replaced by -24.
CItemsFontInfo Taller(const CItem& item)
{
    CItemsFontInfo font = item.GetFontInfo();
    LOGFONTW log = font.GetLogFont();
    log.lfHeight = log.lfHeight < 0 ? log.lfHeight * 2 : -24;
    font.SetLogFont(log);
    return font;
}

TEST(TextBox, AutoAdjustFitsTheSizeToTheTextAfterEveryTextAndFontChange)
{
    CTextBoxScene s(R"(<TextAutoAdjust adjustrect="1" offsetrect="4,2,5,3"/>)");
    ASSERT_TRUE(s.loaded);
    ASSERT_NE(s.box, nullptr);
    EXPECT_TRUE(s.box->IsAutoAdjust());
    // Adds 4 + 5 = 9 pixels across and 2 + 3 = 5 down to the text and its blanks.
    const CRect offset(4, 2, 5, 3);
    EXPECT_EQ(CZuHookTextDraw::GetModule(s.box)->GetAdjustRectOffset(), offset);

    s.box->SetText(u"Hello, world");
    const CSize hello = s.Fitted(offset);
    // The box starts 50 wide, so this makes sure the text really forces it to grow.
    EXPECT_GT(hello.cx, 50);
    EXPECT_EQ(s.box->GetSize(), hello);
    // The fit pins the minimum and maximum as well. Both have to move with every new text, or the
    // shorter one below could not shrink the box.
    EXPECT_EQ(s.box->GetMinimumSize(), hello);
    EXPECT_EQ(s.box->GetMaximumSize(), hello);

    s.box->SetText(u"Hi");
    EXPECT_EQ(s.box->GetSize(), s.Fitted(offset)) << "a shorter text shrinks it";
    EXPECT_LT(s.box->GetSize().cx, hello.cx);

    const CSize before = s.box->GetSize();
    s.box->SetFontInfo(Taller(*s.box));
    EXPECT_EQ(s.box->GetSize(), s.Fitted(offset));
    EXPECT_GT(s.box->GetSize().cy, before.cy) << "a taller font makes it taller";
}

TEST(TextBox, WithoutAutoAdjustTheSizeStaysUntilAdjust)
{
    // Without adjustrect the element sets only the offset and leaves automatic fitting off.
    CTextBoxScene s(R"(<TextAutoAdjust offsetrect="0,0,0,0"/>)");
    ASSERT_NE(s.box, nullptr);
    EXPECT_FALSE(s.box->IsAutoAdjust());
    s.box->SetText(u"A longer text than the box");
    // The rectangle 10,10,60,30 is 50 by 20, and neither the long text nor the larger font may
    // change that.
    EXPECT_EQ(s.box->GetSize(), CSize(50, 20));
    s.box->SetFontInfo(Taller(*s.box));
    EXPECT_EQ(s.box->GetSize(), CSize(50, 20));
    // Fits the size on demand although the automatic fit is off, using the offset from the skin.
    s.box->Adjust();
    EXPECT_EQ(s.box->GetSize(), s.Fitted(CRect(0, 0, 0, 0)));
}

// Unreadable values are ignored and the load goes on to the next element.
TEST(TextBox, UnreadableElementsAreIgnored)
{
    // The two attributes of TextAutoAdjust are read independently: three numbers in offsetrect
    // leave the default 1,0,1,0 while adjustrect beside them still applies, and an unreadable
    // adjustrect does not stop a complete offset.
    struct Case {
        const char* name;
        const char* extra;
        bool clickScroll;
        bool autoAdjust;
        CRect offset;
    } cases[] = {
        {"defaults", "", false, false, CRect(1, 0, 1, 0)},
        {"TextScroll 1", "<TextScroll>1</TextScroll>", true, false, CRect(1, 0, 1, 0)},
        {"TextScroll x", "<TextScroll>x</TextScroll>", false, false, CRect(1, 0, 1, 0)},
        {"TextScroll 0 after 1", "<TextScroll>1</TextScroll><TextScroll>0</TextScroll>", false, false,
         CRect(1, 0, 1, 0)},
        {"three numbers of offsetrect", R"(<TextAutoAdjust adjustrect="1" offsetrect="1,2,3"/>)", false, true,
         CRect(1, 0, 1, 0)},
        {"an unreadable adjustrect", R"(<TextAutoAdjust adjustrect="on" offsetrect="1,2,3,4"/>)", false, false,
         CRect(1, 2, 3, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Size stands last so that it shows whether the load got past the element under test. It
        // also holds in the row with automatic fitting, since no text or font change comes after
        // it.
        CTextBoxScene s(std::string(c.extra) + "<Size>70,25</Size>");
        ASSERT_TRUE(s.loaded);
        ASSERT_NE(s.box, nullptr);
        const CZuHookTextDraw* hook = CZuHookTextDraw::GetModule(s.box);
        EXPECT_EQ(hook->GetScrollSetting().m_bClickScroll, c.clickScroll);
        // Compared with a newly built setting, to show that TextScroll switches click scrolling
        // and leaves the speed at its default.
        EXPECT_EQ(hook->GetScrollSetting().m_nSpeed, CZuHookTextDraw::CScrollSetting().m_nSpeed);
        EXPECT_EQ(s.box->IsAutoAdjust(), c.autoAdjust);
        EXPECT_EQ(hook->GetAdjustRectOffset(), c.offset);
        EXPECT_EQ(s.box->GetSize(), CSize(70, 25)) << "the element after it is loaded";
    }
}

TEST(TextBox, TheTextIsDrawnAndAClickReachesTheHost)
{
    CTextBoxScene s(R"(<Font><Color name="text">0,0,0</Color></Font><Command name="Click" kind="T" command="C"/>)");
    ASSERT_NE(s.box, nullptr);
    // An empty box leaves no ink, so the pixels counted after SetText come from the text. The skin
    // makes the text black to set it off from the face colour.
    EXPECT_TRUE(controltest::InkOf(*s.box, controltest::kFace).empty());
    s.box->SetText(u"Text");
    // A lower bound and not an exact count, because the pixels of a glyph depend on the font.
    EXPECT_GT(controltest::InkOf(*s.box, controltest::kFace).size(), 20u);
    s.scene.Click("t");
    EXPECT_EQ(zutest::Take(s.scene.log), (zutest::Log{"host:T/C/"}));
}

TEST(TextBox, ClassNamesFollowTheChain)
{
    // The names come from the classes alone, so no stage or skin is needed.
    CZuItemTextBox box;
    CStringArray names;
    box.GetClassNames(&names);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], u"CItem");
    EXPECT_EQ(names[1], u"CItemTextBox");
    EXPECT_EQ(names[2], u"CZuItemTextBox");
    for (const char16_t* name : {u"CZuItemTextBox", u"CItemTextBox", u"CItem"})
        EXPECT_TRUE(box.ExistClassName(name)) << CString(name);
    EXPECT_FALSE(box.ExistClassName(u"CZuItemButton"));
}

}  // namespace
