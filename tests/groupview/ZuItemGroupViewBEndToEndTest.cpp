// Group view B end to end on a headless stage on the manual clock: a skin
// holds the view under a host class of its own, which the stage's class
// factory makes; the skin's kept nodes size the rows and the elements, the
// host fills the view with albums and their tracks and logs what it hears.
// The rows', the element lists' and the elements' rectangles are compared
// per view mode, from the XML and from the compiled copy; clicks and keys
// are injected on the items window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groupview/ZuItemGroupViewB.h"
#include "platform/display/Inject.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemScrollView.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/StageScene.h"

namespace {

using View = CZuItemGroupViewB;

std::string NameOf(const View::CID& id)
{
    if (View::CElementID e(id); !e.IsEmpty())
        return e.GetItem()->GetName().ToUtf8();
    if (View::CSubGroupID s(id); !s.IsEmpty())
        return s.GetItem()->GetName().ToUtf8();
    return "";
}

// The host's view: albums "a0" (3 tracks), "a1" (2, left closed) and "a2"
// (8), the tracks named "a0t0" and so on. Every callback is one line of
// its log; a selection line gives the number of members changed and names
// what is selected then.
class CAlbumView : public CZuItemGroupViewB {
public:
    std::vector<std::string> log;

    void Fill(int viewMode)
    {
        CSetting setting;
        setting.m_nViewMode = viewMode;
        setting.m_nOpenCloseMode = OPENCLOSE_HOST;
        SetSetting(setting);
        const int tracks[] = {3, 2, 8};
        for (int a = 0; a < 3; ++a) {
            CSubGroupID album = AddSubGroup();
            album.GetItem()->SetName(CString::FromUtf8("a" + std::to_string(a)));
            CArray<CElementID> ids;
            AddElement(album, tracks[a], ids);
            for (int t = 0; t < ids.GetSize(); ++t)
                ids[t].GetItem()->SetName(CString::FromUtf8("a" + std::to_string(a) + "t" + std::to_string(t)));
            if (a != 1)
                album.OpenClose(true);
        }
    }
    std::string Selection() const
    {
        std::string out;
        for (int i = 0; i < GetElementCount(); ++i)
            if (GetElement(i)->IsSelected())
                out += (out.empty() ? "" : " ") + NameOf(CID(GetElement(i)));
        return out;
    }

    void OnGroupViewModeChanged() override { log.push_back("mode " + std::to_string(GetSetting().m_nViewMode)); }
    void OnAddSubGroup(CSubGroupID id) override { log.push_back("add " + std::to_string(id.GetIndex())); }
    void OnZuItemGroupViewChangedSubGroupOpenClose(CSubGroupID id) override
    {
        log.push_back((id.IsOpened() ? "open " : "close ") + NameOf(id));
    }
    void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) override
    {
        const auto* scope = dynamic_cast<const CAfterNotify*>(notify);
        log.push_back("select " + std::to_string(notify->GetChangedElements().GetSize()) + " [" + Selection() + "]" +
                      (scope && scope->IsUserOperation() ? " user" : ""));
    }
};

class CAlbumFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CAlbumView")
            return new CAlbumView;
        return CZuClassFactory::NewItem(className);
    }
};

class CAlbumStage : public CZuStage {
protected:
    CZuClassFactory* CreateClassFactory() override { return new CAlbumFactory(this); }
};

// The view is 300 x 200 at (10, 10) of the base item. Title lines are 24
// high, tracks 20, icons 64 x 48 with a margin of 8; the ReportIcon blank
// is 4,30,4,4. No column headers. The rows are bare items: their
// "ListViewElement" template loads into none, yet it compiles.
const char* const kSkin =
    R"(<BaseItem name="Main"><Rect>0,0,400,300</Rect>)"
    R"(<Item name="gv" classname="CAlbumView"><Rect>10,10,310,210</Rect>)"
    R"(<GroupViewSubGroupListView><ListElementSize>0,24</ListElementSize><ColumnHeight>0</ColumnHeight>)"
    R"(<ListElementSize mode="IconView" margin="8,8">64,48</ListElementSize>)"
    R"(<ListViewElement><Visible>1</Visible></ListViewElement></GroupViewSubGroupListView>)"
    R"(<KeepNodeData name="ElementListView"><ListElementSize>0,20</ListElementSize>)"
    R"(<ColumnHeight>0</ColumnHeight></KeepNodeData>)"
    R"(<KeepNodeData name="ElementListView Addition"><ListElementSize>0,20</ListElementSize></KeepNodeData>)"
    R"(<KeepNodeData name="ReportIcon ElementListViewBlank">4,30,4,4</KeepNodeData>)"
    R"(<KeepNodeData name="ViewMode Report"><Visible>1</Visible></KeepNodeData>)"
    R"(<KeepNodeData name="ViewMode ReportIcon"><Visible>1</Visible></KeepNodeData>)"
    R"(<KeepNodeData name="ViewMode Icon"><Visible>1</Visible></KeepNodeData>)"
    R"(</Item></BaseItem>)";

struct GroupViewBEndToEnd : zutest::TStageTest<CAlbumStage> {
    CAlbumView* Load(bool compiled = false)
    {
        if (!scene.Load(kSkin, compiled))
            return nullptr;
        CThreadLoop::RunUntilIdle();
        return scene.Find<CAlbumView>("gv");
    }
    // The item's rectangle relative to the view's top-left, as it shows.
    static CRect InView(const View* view, const CItem* item)
    {
        CRect rect = item->GetRectResultBaseScale();
        rect.OffsetRect(-view->GetPositionBaseScale());
        return rect;
    }
    // Every row, element list and element that shows, one line each, in
    // the view's coordinates; element lists and elements of hidden lists
    // are left out.
    static std::vector<std::string> Rectangles(const View* view)
    {
        auto text = [](const CRect& r) {
            return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                   std::to_string(r.bottom);
        };
        std::vector<std::string> out;
        for (int a = 0; a < view->GetSubGroupCount(); ++a) {
            const View::CSubGroupID album = view->GetSubGroupID(a);
            out.push_back(NameOf(album) + " " + text(InView(view, album.GetItem())));
            CItemListView* list = album.GetElementListView();
            if (!list || !list->IsVisible())
                continue;
            out.push_back(NameOf(album) + " list " + text(InView(view, list)));
            CArray<View::CElementID> tracks;
            album.GetElementIDs(tracks);
            for (int t = 0; t < tracks.GetSize(); ++t)
                out.push_back(NameOf(tracks[t]) + " " + text(InView(view, tracks[t].GetItem())));
        }
        return out;
    }
    // A press and release at (5, 5) of the named item with the key flags
    // MK_SHIFT or MK_CONTROL, on the items window.
    void Click(const char* name, WPARAM keys = 0)
    {
        CItem* item = scene.Find(name);
        ASSERT_NE(item, nullptr) << name;
        CItemsWnd* wnd = item->GetItemsWnd();
        const HWND window = wnd->GetSafeHwnd();
        const CPoint client = wnd->CalcScalePoint(item->GetRectBaseScale().TopLeft() + CPoint(5, 5), 0);
        scene.Advance(1000);
        InjectMouse(window, WM_LBUTTONDOWN, client.x, client.y, MK_LBUTTON | keys);
        CThreadLoop::RunUntilIdle();
        InjectMouse(window, WM_LBUTTONUP, client.x, client.y, keys);
        CThreadLoop::RunUntilIdle();
    }
};

TEST_F(GroupViewBEndToEnd, TheHostHearsItsAlbumsAddedAndOpenedInOrder)
{
    CAlbumView* view = Load();
    ASSERT_NE(view, nullptr);
    view->log.clear();
    view->Fill(View::VIEWMODE_REPORT);
    CThreadLoop::RunUntilIdle();
    // Opening changes no selection: its scope reports none changed.
    EXPECT_EQ(view->log, (std::vector<std::string>{"mode 0", "add 0", "open a0", "select 0 []", "add 1", "add 2",
                                                   "open a2", "select 0 []"}));
    ASSERT_EQ(view->GetSubGroupCount(), 3);
    EXPECT_EQ(view->GetElementCount(), 3 + 3 + 2 + 8);
}

TEST_F(GroupViewBEndToEnd, RowsListsAndElementsLieWhereEachViewModePutsThemFromTheXmlAndFromTheCopy)
{
    struct Case {
        int mode;
        std::vector<std::string> rects;
    };
    // The rows overflow the view's 200 in both report modes, so the
    // vertical bar takes its width from the map: `kBar` below.
    const Case cases[] = {
        {View::VIEWMODE_REPORT,
         {"a0 0,0,@,84", "a0 list 0,24,300,84", "a0t0 0,24,300,44", "a0t1 0,44,300,64", "a0t2 0,64,300,84",
          "a1 0,84,@,108", "a2 0,108,@,292", "a2 list 0,132,300,292", "a2t0 0,132,300,152", "a2t1 0,152,300,172",
          "a2t2 0,172,300,192", "a2t3 0,192,300,212", "a2t4 0,212,300,232", "a2t5 0,232,300,252", "a2t6 0,252,300,272",
          "a2t7 0,272,300,292"}},
        {View::VIEWMODE_REPORTICON,
         {"a0 0,0,@,94", "a0 list 4,30,#,90", "a0t0 4,30,#,50", "a0t1 4,50,#,70", "a0t2 4,70,#,90", "a1 0,94,@,124",
          "a2 0,124,@,318", "a2 list 4,154,#,314", "a2t0 4,154,#,174", "a2t1 4,174,#,194", "a2t2 4,194,#,214",
          "a2t3 4,214,#,234", "a2t4 4,234,#,254", "a2t5 4,254,#,274", "a2t6 4,274,#,294", "a2t7 4,294,#,314"}},
        {View::VIEWMODE_ICON, {"a0 0,0,64,48", "a1 72,0,136,48", "a2 144,0,208,48"}},
    };
    for (bool compiled : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.mode) + (compiled ? " from the copy" : " from the XML"));
            CAlbumStage own;
            zutest::CStageScene fresh(own);
            if (compiled) {
                ASSERT_TRUE(fresh.Load(kSkin, true));
                ASSERT_TRUE(fresh.Reload()) << zutest::U8(own.GetCompiledCopyError().ToString());
            } else {
                ASSERT_TRUE(fresh.Load(kSkin));
            }
            CThreadLoop::RunUntilIdle();
            auto* view = fresh.Find<CAlbumView>("gv");
            ASSERT_NE(view, nullptr);
            view->Fill(c.mode);
            CThreadLoop::RunUntilIdle();
            const CItemScrollView* scroll = view->GetSubGroupListView()->GetItemScrollView();
            ASSERT_NE(scroll, nullptr);
            const int bar = scroll->GetLayout().m_nVerticalWidth;
            // "@": the rows' width, the map's; "#": the right of a
            // ReportIcon list, the blank and the bar taken off the view.
            std::vector<std::string> expected;
            for (std::string line : c.rects) {
                if (auto at = line.find('@'); at != std::string::npos)
                    line.replace(at, 1, std::to_string(300 - bar));
                if (auto at = line.find('#'); at != std::string::npos)
                    line.replace(at, 1, std::to_string(4 + 300 - bar - 8));
                expected.push_back(line);
            }
            EXPECT_EQ(Rectangles(view), expected);
        }
    }
}

TEST_F(GroupViewBEndToEnd, InjectedClicksAndKeysChangeTheSelectionTheHostHears)
{
    CAlbumView* view = Load();
    ASSERT_NE(view, nullptr);
    view->Fill(View::VIEWMODE_REPORT);
    CThreadLoop::RunUntilIdle();
    struct Step {
        const char* what;
        const char* click;  // or a key
        WPARAM flags;
        UINT key;
        UINT held;
        std::vector<std::string> heard;
    };
    // The press and the click are two handlers, and so are the held key's
    // press and the key's: the host hears each, changes or none.
    const Step steps[] = {
        {"a click", "a0t0", 0, 0, 0, {"select 1 [a0t0] user", "select 0 [a0t0] user"}},
        {"ctrl adds", "a0t2", MK_CONTROL, 0, 0, {"select 0 [a0t0] user", "select 1 [a0t0 a0t2] user"}},
        {"shift ranges from the anchor", "a0t1", MK_SHIFT, 0, 0, {"select 2 [a0t1 a0t2] user"}},
        {"ctrl in another album", "a2t0", MK_CONTROL, 0, 0, {"select 0 [a0t1 a0t2] user", "select 3 [a2t0] user"}},
        {"shift+down", nullptr, 0, VK_DOWN, VK_SHIFT, {"select 0 [a2t0] user", "select 1 [a2t0 a2t1] user"}},
        {"ctrl+a",
         nullptr,
         0,
         'A',
         VK_CONTROL,
         {"select 0 [a2t0 a2t1] user", "select 6 [a2t0 a2t1 a2t2 a2t3 a2t4 a2t5 a2t6 a2t7] user"}},
        {"an album", "a1", 0, 0, 0, {"select 9 [a1] user", "select 0 [a1] user"}},
        {"down to the next album past a closed one", nullptr, 0, VK_DOWN, 0, {"select 2 [a2] user"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        view->log.clear();
        if (s.click) {
            Click(s.click, s.flags);
        } else {
            ASSERT_TRUE(view->SetFocus());
            if (s.held)
                scene.PressKey(s.key, {s.held});
            else
                scene.PressKey(s.key);
        }
        EXPECT_EQ(view->log, s.heard);
    }
}

TEST_F(GroupViewBEndToEnd, EndAndHomeBringTheirMembersIntoTheVisiblePart)
{
    CAlbumView* view = Load();
    ASSERT_NE(view, nullptr);
    view->Fill(View::VIEWMODE_REPORT);
    CThreadLoop::RunUntilIdle();
    CItemListView* rows = view->GetSubGroupListView();
    Click("a0t0");
    ASSERT_TRUE(view->SetFocus());

    scene.PressKey(VK_END);
    const View::CElementID last = view->GetSubGroupID(2).GetElementID(7);
    EXPECT_EQ(View::CID(view->GetCursor()), last);
    EXPECT_TRUE(last.IsInView());
    EXPECT_GT(rows->GetViewofMap().top, 0);
    EXPECT_EQ(rows->GetViewofMap().bottom, 292);
    EXPECT_EQ(view->log.back(), "select 2 [a2t7] user");

    scene.PressKey(VK_HOME);
    scene.Advance(View::kMoveViewRetryMs);
    EXPECT_EQ(View::CID(view->GetCursor()), view->GetSubGroupID(0));
    EXPECT_EQ(rows->GetViewofMap().top, 0);
    EXPECT_EQ(view->log.back(), "select 2 [a0] user");
}

}  // namespace
