// A stage from a small skin whose items change look and place with their
// mode and state: the host switches modes in answer to commands, the mouse
// changes states, the parent's size moves rearranged items; all on the
// manual clock with injected input.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/Inject.h"
#include "platform/winapi/Messages.h"
#include "tests/stage/StageTestSupport.h"

using namespace stagetest;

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

struct StageLooks : ::testing::Test {
    void SetUp() override
    {
        stage.GetCommandObservable().AddObserver(&host);
        skin = WriteFile(TestFolder() + "skin.xml", Skin(kSkin));
        ASSERT_TRUE(stage.Create(window.hwnd, skin, CString(), false));
        CThreadLoop::RunUntilIdle();
        card = stage.SearchItem(u"card", CString());
        ASSERT_NE(card, nullptr);
    }
    void TearDown() override { stage.Destroy(); }

    HWND Hwnd() const { return stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN)->GetSafeHwnd(); }
    CPoint CentreOf(const CItem& item) const
    {
        return stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN)->CalcScalePoint(item.GetRectBaseScale().CenterPoint(), 0);
    }
    void MoveMouse(const CPoint& at)
    {
        InjectMouse(Hwnd(), WM_MOUSEMOVE, at.x, at.y);
        CThreadLoop::RunUntilIdle();
    }
    // What the item answers when asked for its tooltip.
    CItemInterface::CToolTipInfo ToolTip() const
    {
        CItemInterface::CToolTipInfo info;
        card->OnToolTipProc(CPoint(1, 1), info);
        return info;
    }

    CHostWindow window{400, 300};
    CTestStage stage;
    CSelectingHost host{stage};
    CString skin;
    CItem* card = nullptr;
};

TEST_F(StageLooks, TheHostsModeChangeMovesTheItemAndChangesItsDepthColourAndTooltip)
{
    EXPECT_EQ(card->GetRect(), CRect(10, 10, 110, 60));
    EXPECT_EQ(card->GetColorDepth(), CItem::COLORDEPTH_MAX);
    EXPECT_EQ(card->GetTextColor(), kWhite);
    EXPECT_EQ(ToolTip().m_sText, u"A card");

    const CPoint at = CentreOf(*card);
    CThreadLoop::AdvanceTime(1000);
    InjectClick(Hwnd(), at.x, at.y);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(CZuItem::GetZuItem(card)->GetItemMode(), u"Selected");

    EXPECT_EQ(card->GetColorDepth(), 64);
    EXPECT_EQ(card->GetTextColor(), kRed);
    const CItemInterface::CToolTipInfo tip = ToolTip();
    EXPECT_TRUE(tip.m_bShow && tip.m_bBalloon);
    EXPECT_EQ(tip.m_sText, u"Chosen");

    // The place follows over the record's 300 ms.
    CThreadLoop::AdvanceTime(150);
    const CRect midway = card->GetRect();
    EXPECT_GT(midway.left, 10);
    EXPECT_LT(midway.left, 150);
    CThreadLoop::AdvanceTime(200);
    EXPECT_EQ(card->GetRect(), CRect(150, 100, 250, 150));
}

TEST_F(StageLooks, TheMouseOverTheItemAppliesItsHotLookAndLeavingItTheNormalOne)
{
    MoveMouse(CentreOf(*card));
    EXPECT_EQ(card->GetItemStateText(), u"Hot");
    EXPECT_EQ(card->GetTextColor(), kHotYellow);

    MoveMouse(CPoint(300, 250));
    EXPECT_EQ(card->GetItemStateText(), u"Normal");
    EXPECT_EQ(card->GetTextColor(), kWhite);
}

TEST_F(StageLooks, ARearrangedItemFollowsItsParentsSize)
{
    CItem* footer = stage.SearchItem(u"footer", CString());
    ASSERT_NE(footer, nullptr);
    const CSize parent = footer->GetParent()->GetSize();
    EXPECT_EQ(footer->GetRect(), CRect(5, parent.cy - 24, parent.cx - 5, parent.cy - 4));

    stage.SetSize(CSize(300, 200));
    CThreadLoop::AdvanceTime(1000);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(footer->GetParent()->GetSize(), CSize(300, 200));
    EXPECT_EQ(footer->GetRect(), CRect(5, 176, 295, 196));
}

}  // namespace
