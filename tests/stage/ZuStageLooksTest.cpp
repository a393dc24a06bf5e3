// A stage from a small skin whose items change look and place with their
// mode and state: the host switches modes in answer to commands, the mouse
// changes states, the parent's size moves rearranged items, and the text
// draw hook shows the host's text in the skin's font and scrolls it; all on
// the manual clock with injected input.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "hook/ZuHookTextDraw.h"
#include "item/ZuItem.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/IITextBox.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/support/Bgra.h"
#include "tests/support/StageScene.h"

namespace {

// A card that goes to the mode "Selected" when clicked (the host answers
// its "Select" command), with looks for that mode and for the mouse over
// it; and a footer 20 high kept along the bottom edge of its parent (its
// fixed size comes first: the rule places the item when it is read).
const char* const kSkin = R"(
    <BaseItem name="Main">
      <Item classname="CZuItemPlain" name="card">
        <Rect>10,10,110,60</Rect>
        <ToolTip>A card</ToolTip>
        <Font><Color name="text">255,255,255</Color></Font>
        <State name="Hot"><TextColor>255,200,0</TextColor></State>
        <Commands name="Click"><Command kind="Card" command="Select" paramA="%ItemName%"/></Commands>
        <ItemMode name="Selected">
          <ArrangeSetting time="300"><Position>150,100</Position></ArrangeSetting>
          <ColorDepth>64</ColorDepth>
          <TextColor>255,0,0</TextColor>
          <ToolTip balloon="1">Chosen</ToolTip>
        </ItemMode>
      </Item>
      <Item classname="CZuItemPlain" name="footer">
        <Rect>0,0,50,20</Rect>
        <ArrangeFixedSize>0,20</ArrangeFixedSize>
        <AutoRearrange><Horizontal>5,5</Horizontal><Bottom>4</Bottom></AutoRearrange>
      </Item>
    </BaseItem>)";

constexpr COLORREF kWhite = 0xFFFFFFFF;
constexpr COLORREF kHotYellow = 0xFF00C8FF;
constexpr COLORREF kRed = 0xFF0000FF;

// Sets the mode "Selected" on the item a "Select" command names.
class CSelectingHost : public CZuCommandObserver {
public:
    explicit CSelectingHost(CZuStage& stage) : m_stage(stage) {}
    ~CSelectingHost() override { CloseCommands(); }
    CSelectingHost(const CSelectingHost&) = delete;
    CSelectingHost& operator=(const CSelectingHost&) = delete;
    void OnCommand(const CZuCommand& command) override
    {
        if (command.Command != u"Select")
            return;
        if (CZuItem* item = CZuItem::GetZuItem(m_stage.SearchItem(command.sPrm1, CString())))
            item->SetItemMode(u"Selected");
    }

private:
    CZuStage& m_stage;
};

struct StageLooks : zutest::StageTest {
    bool Load(const std::string& body)
    {
        const bool created = scene.Load(body);
        stage.GetCommandObservable().AddObserver(&host);
        CThreadLoop::RunUntilIdle();
        card = scene.Find("card");
        return created;
    }
    const CKDib& Draw() const
    {
        CThreadLoop::RunUntilIdle();
        scene.MainWnd()->DrawAll();
        return *scene.MainWnd()->GetDib();
    }
    // What the card answers when asked for its tooltip.
    CItemInterface::CToolTipInfo ToolTip() const
    {
        CItemInterface::CToolTipInfo info;
        card->OnToolTipProc(CPoint(1, 1), info);
        return info;
    }

    CSelectingHost host{stage};
    CItem* card = nullptr;
};

TEST_F(StageLooks, TheHostsModeChangeMovesTheItemAndChangesItsDepthColourAndTooltip)
{
    ASSERT_TRUE(Load(kSkin));
    EXPECT_EQ(card->GetRect(), CRect(10, 10, 110, 60));
    EXPECT_EQ(card->GetColorDepth(), CItem::COLORDEPTH_MAX);
    EXPECT_EQ(card->GetTextColor(), kWhite);
    EXPECT_EQ(ToolTip().m_sText, u"A card");

    scene.Click("card");
    EXPECT_EQ(scene.Mode("card"), "Selected");

    EXPECT_EQ(card->GetColorDepth(), 64);
    EXPECT_EQ(card->GetTextColor(), kRed);
    const CItemInterface::CToolTipInfo tip = ToolTip();
    EXPECT_TRUE(tip.m_bShow && tip.m_bBalloon);
    EXPECT_EQ(tip.m_sText, u"Chosen");

    // The place follows over the record's 300 ms.
    scene.Advance(150);
    const CRect midway = card->GetRect();
    EXPECT_GT(midway.left, 10);
    EXPECT_LT(midway.left, 150);
    scene.Advance(200);
    EXPECT_EQ(card->GetRect(), CRect(150, 100, 250, 150));
}

TEST_F(StageLooks, TheMouseOverTheItemAppliesItsHotLookAndLeavingItTheNormalOne)
{
    ASSERT_TRUE(Load(kSkin));
    scene.Move("card", CPoint(50, 25));
    EXPECT_EQ(card->GetItemStateText(), u"Hot");
    EXPECT_EQ(card->GetTextColor(), kHotYellow);

    scene.Move("card", CPoint(-5, -5));
    EXPECT_EQ(card->GetItemStateText(), u"Normal");
    EXPECT_EQ(card->GetTextColor(), kWhite);
}

TEST_F(StageLooks, ARearrangedItemFollowsItsParentsSize)
{
    ASSERT_TRUE(Load(kSkin));
    CItem* footer = scene.Find("footer");
    ASSERT_NE(footer, nullptr);
    const CSize parent = footer->GetParent()->GetSize();
    EXPECT_EQ(footer->GetRect(), CRect(5, parent.cy - 24, parent.cx - 5, parent.cy - 4));

    stage.SetSize(CSize(300, 200));
    scene.Advance(1000);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(footer->GetParent()->GetSize(), CSize(300, 200));
    EXPECT_EQ(footer->GetRect(), CRect(5, 176, 295, 196));
}

TEST_F(StageLooks, TheMouseRestingOnTheItemShowsTheTooltipOfItsMode)
{
    ASSERT_TRUE(Load(kSkin));
    scene.Move("card", CPoint(50, 25));
    scene.Advance(CItemsWnd::kToolTipDelayMs);
    std::optional<CItemsToolTip> tip = scene.MainWnd()->GetShownToolTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->m_sText, u"A card");
    EXPECT_FALSE(tip->m_bBalloon);

    scene.Click("card");  // the host selects it; the press takes the tooltip away
    EXPECT_FALSE(scene.MainWnd()->GetShownToolTip());
    scene.Advance(400);
    scene.Move("card", CPoint(-5, -5));  // off it: the press silenced it until then
    scene.Move("card", CPoint(10, 10));  // onto it where it stands now
    scene.Advance(CItemsWnd::kToolTipDelayMs);
    tip = scene.MainWnd()->GetShownToolTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->m_sText, u"Chosen");
    EXPECT_TRUE(tip->m_bBalloon);
}

// ---- Text ----

// A label in red DejaVu Sans whose text the host gives; `format` is its
// TextDrawFormat element.
std::string Label(const std::string& format, const std::string& more = "")
{
    return R"(<BaseItem name="Main"><Item classname="CZuItemPlain" name="label"><Rect>20,20,220,50</Rect>
        <Font><FaceName>DejaVu Sans</FaceName><Height>-12</Height><Color name="text">255,0,0</Color></Font>)" +
           format + R"(<CreateHook classname="CZuHookTextDraw">)" + more + "</CreateHook></Item></BaseItem>";
}

// The pixels that differ between two bitmaps, and where they lie.
struct CInk {
    int count = 0;
    CRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    bool exactColour = false;  // some pixel is exactly `colour`
};
CInk InkBetween(const CKDib& before, const CKDib& after, std::uint32_t colour)
{
    CInk ink;
    for (int y = 0; y < after.GetHeight(); ++y)
        for (int x = 0; x < after.GetWidth(); ++x) {
            if (before.GetPixel(x, y) == after.GetPixel(x, y))
                continue;
            ++ink.count;
            ink.box = CRect(std::min<int>(ink.box.left, x), std::min<int>(ink.box.top, y),
                            std::max<int>(ink.box.right, x + 1), std::max<int>(ink.box.bottom, y + 1));
            ink.exactColour = ink.exactColour || after.GetPixel(x, y) == colour;
        }
    return ink;
}

constexpr std::uint32_t kRedPixel = zutest::Bgra(255, 0, 0);

TEST_F(StageLooks, TheSkinsFontAndLayoutDrawTheHostsTextInThatColourAndPlace)
{
    struct Case {
        const char* format;
        std::function<void(const CRect& ink)> where;
    } cases[] = {
        {R"(<TextDrawFormat align="Left" valign="Top"/>)",
         [](const CRect& ink) {
             EXPECT_LT(ink.right, 120) << "in the left half";
             EXPECT_LT(ink.top, 26) << "at the top";
         }},
        {R"(<TextDrawFormat align="Right" valign="Bottom"/>)",
         [](const CRect& ink) {
             EXPECT_GT(ink.left, 120) << "in the right half";
             EXPECT_GT(ink.bottom, 44) << "at the bottom";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_TRUE(Load(Label(c.format)));
        CItem* label = scene.Find("label");
        const CKDib before = Draw();
        CIITextBox::GetModule(label)->SetText(u"Hi there");
        const CInk ink = InkBetween(before, Draw(), kRedPixel);
        EXPECT_GT(ink.count, 20);
        EXPECT_TRUE(ink.exactColour) << "the font's colour";
        EXPECT_TRUE(CRect(20, 20, 220, 50).PtInRect(ink.box.TopLeft()) &&
                    CRect(20, 20, 221, 51).PtInRect(ink.box.BottomRight()))
            << "inside the item";
        c.where(ink.box);
        stage.Destroy();
    }
}

TEST_F(StageLooks, ALongTextScrollsByOnTheClockAndComesBackToRest)
{
    ASSERT_TRUE(Load(Label("", R"(<HookTextDrawScrollSetting speed="10" loop="-1"/>)")));
    CItem* label = scene.Find("label");
    CZuHookTextDraw* hook = CZuHookTextDraw::GetModule(label);
    ASSERT_NE(hook, nullptr);
    CIITextBox::GetModule(label)->SetText(u"A status line far too long for its place, so that it scrolls by");
    const CKDib rest = Draw();
    ASSERT_TRUE(hook->ScrollPlay(0));

    scene.Advance(200);
    EXPECT_TRUE(hook->IsScrolling());
    scene.Advance(500);
    EXPECT_GT(InkBetween(rest, Draw(), kRedPixel).count, 0) << "the text has moved";

    const int pass = (hook->GetTextPixelSize().cx + 1) * 10;
    scene.Advance(pass);
    EXPECT_FALSE(hook->IsScrollMode()) << "one pass with a negative loop";
    EXPECT_EQ(InkBetween(rest, Draw(), kRedPixel).count, 0) << "at rest as before";
}

}  // namespace
