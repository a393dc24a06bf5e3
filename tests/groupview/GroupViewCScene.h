// The scene of group view C's tests: a host subclass that logs its
// callbacks, made by the stage's class factory as "CHostViewC", in a view of
// 300 x 200 whose sub group list has report rows of 20, two columns
// ("Title" 100 wide, "Size" 80 wide and editable inline) and no header row.
// Sub groups are named "s0", "s1" ..., elements "e0_0", "e0_1" ...
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "groupview/ZuItemGroupViewC.h"
#include "platform/display/Inject.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/StageScene.h"

namespace gvc {

using View = CZuItemGroupViewC;

// Every logged callback adds one line to log in the order of the calls, so a test can compare both
// what was reported and in which sequence.
class CHostViewC : public CZuItemGroupViewC {
public:
    // The words are what the tests compare, for example "open 0", "select 2 user" or "confirm e0_0
    // Size". Clear it to look only at what a later step reports.
    std::vector<std::string> log;
    // When set, the host turns down inline edits at the confirm step.
    bool refuseEdit = false;

    // Tries the id as an element and then as a sub group, since a CID can hold either. An empty id
    // gives "", so a log line may end in a blank.
    static std::string NameOf(const CID& id)
    {
        if (CElementID e(id); !e.IsEmpty())
            return e.GetItem()->GetName().ToUtf8();
        if (CSubGroupID s(id); !s.IsEmpty())
            return s.GetItem()->GetName().ToUtf8();
        return "";
    }
    // This and the other callbacks that only log do not call the base.
    void OnGroupViewModeChanged() override { log.push_back("mode"); }
    void OnAddSubGroup(CSubGroupID id) override { log.push_back("add " + std::to_string(id.GetIndex())); }
    void OnZuItemGroupViewChangedSubGroupOpenClose(CSubGroupID id) override
    {
        log.push_back((id.IsOpened() ? "open " : "close ") + std::to_string(id.GetIndex()));
    }
    void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) override
    {
        // The cast gives null for a notification of another type; the line then lacks " user",
        // just as it does for a change made by the program.
        const auto* scope = dynamic_cast<const CAfterNotify*>(notify);
        log.push_back("select " + std::to_string(notify->GetChangedElements().GetSize()) +
                      (scope && scope->IsUserOperation() ? " user" : ""));
    }
    bool OnZuGroupView_InlineEditConfirm(const CID& id, const CString& column,
                                         CZuItemListView::CInlineEditInfo& info) override
    {
        // Logged before the answer is known, so a refused edit leaves its line too. On a refusal
        // the base is not called at all.
        log.push_back("confirm " + NameOf(id) + " " + column.ToUtf8());
        return !refuseEdit && CZuItemGroupViewC::OnZuGroupView_InlineEditConfirm(id, column, info);
    }
    void OnZuGroupView_InlineEditShowEditBox(const CID& id, const CString& column, HWND edit) override
    {
        // The suffix marks a call that came with a null edit window.
        log.push_back("shown " + NameOf(id) + " " + column.ToUtf8() + (edit ? "" : " without window"));
    }
    void OnZuGroupView_InlineEditFinished() override { log.push_back("finished"); }
    // Host overrides a test may set; without them the view's defaults run.
    std::function<void(CElementListViewRect&)> rearrange;
    // Changes the rectangle in place after the call has been logged. Without it the rectangle
    // stays as the view passed it.
    std::function<void(CRect&)> moveViewForRect;
    std::function<void(bool)> selectAll;
    void OnRearrangeElementListView(const CElementListViewRect* previous, CElementListViewRect& rect) override
    {
        // The base works out the rectangle first, so a test's function adjusts a finished result
        // instead of being overwritten by it.
        CZuItemGroupViewC::OnRearrangeElementListView(previous, rect);
        if (rearrange)
            rearrange(rect);
    }
    void OnMoveViewForRect(const CID& id, CRect& rect) override
    {
        log.push_back("move view " + NameOf(id));
        if (moveViewForRect)
            moveViewForRect(rect);
    }
    void OnZuGroupSelectAll(bool select) override
    {
        // Here the test's function takes the place of the base, so nothing is selected unless it
        // does so.
        if (selectAll)
            selectAll(select);
        else
            CZuItemGroupViewC::OnZuGroupSelectAll(select);
    }
    void OnZuGroupViewTextChanged(const CID& id, const CString& column, const CString& text) override
    {
        log.push_back("text " + NameOf(id) + " " + column.ToUtf8() + " " + text.ToUtf8());
    }
};

class CFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    // Adds one class name and leaves the rest to the base factory, so ordinary items in the same
    // skin are made as usual.
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CHostViewC")
            return new CHostViewC;
        return CZuClassFactory::NewItem(className);
    }
};

class CStage : public CZuStage {
protected:
    // The stage asks for its factory through this virtual call, which is what lets a skin name
    // "CHostViewC".
    CZuClassFactory* CreateClassFactory() override { return new CFactory(this); }
};

inline std::string Skin(const std::string& extra = "")
{
    // The extra text goes inside the view's item, after its sub group list, so it can add settings
    // or child nodes of the view.
    return R"(<BaseItem name="Main"><Rect>0,0,400,300</Rect>)"
           R"(<Item name="gv" classname="CHostViewC"><Rect>0,0,300,200</Rect>)"
           R"(<GroupViewSubGroupListView><ListElementSize>0,20</ListElementSize><ColumnHeight>0</ColumnHeight>)"
           R"(<ColumnData name="Title" width="100"/><ColumnData name="Size" width="80" inlineedittable="1"/>)"
           R"(</GroupViewSubGroupListView>)" +
           extra + "</Item></BaseItem>";
}

// The helpers below reach through view, so Load must have succeeded before any of them is called.
struct Scene : zutest::TStageTest<CStage> {
    CHostViewC* view = nullptr;

    // Returns null when the skin does not load; check that before going on, because view is set
    // only after a successful load.
    CHostViewC* Load(const std::string& extra = "", bool compiled = false)
    {
        if (!scene.Load(Skin(extra), compiled))
            return nullptr;
        CThreadLoop::RunUntilIdle();
        view = scene.Find<CHostViewC>("gv");
        return view;
    }
    void SetMode(int viewMode, int openClose = View::OPENCLOSE_HOST, View::CSubGroupID focused = {})
    {
        // Starts from the present setting, so the other fields survive. The focused sub group is
        // written on every call: left out, it is reset to none.
        View::CSetting setting = view->GetSetting();
        setting.m_nViewMode = viewMode;
        setting.m_nOpenCloseMode = openClose;
        setting.m_FocusedSubGroupID = focused;
        view->SetSetting(setting);
        CThreadLoop::RunUntilIdle();
    }
    // `n` sub groups of `elements` elements each, named, opened when told.
    void Fill(int n, int elements, bool open = true)
    {
        // Names are counted from s0 on each call, so a second call in one test would give the same
        // names twice and a search by name could not tell them apart.
        for (int s = 0; s < n; ++s) {
            View::CSubGroupID sub = view->AddSubGroup();
            sub.GetItem()->SetName(CString::FromUtf8("s" + std::to_string(s)));
            CArray<View::CElementID> ids;
            view->AddElement(sub, elements, ids);
            for (int e = 0; e < ids.GetSize(); ++e)
                ids[e].GetItem()->SetName(CString::FromUtf8("e" + std::to_string(s) + "_" + std::to_string(e)));
            if (open)
                sub.OpenClose(true);
        }
        CThreadLoop::RunUntilIdle();
        // Time moves on between two runs of the loop, so that timed work started by the filling is
        // over before the test acts.
        scene.Advance(2000);
        CThreadLoop::RunUntilIdle();
    }
    // The selected members' names in manager order.
    std::string Selection() const
    {
        // Names are joined by single blanks, for example "e0_0 e0_2"; nothing selected gives "".
        std::string out;
        for (int i = 0; i < view->GetElementCount(); ++i)
            if (view->GetElement(i)->IsSelected())
                out += (out.empty() ? "" : " ") + CHostViewC::NameOf(View::CID(view->GetElement(i)));
        return out;
    }
    // A press and release at `at` of the item with MK_SHIFT / MK_CONTROL;
    // by default right of the first column, where an element list shows
    // its elements (the list lies shifted back under the first column).
    void Click(const char* name, WPARAM keys = 0, CPoint at = CPoint(150, 5))
    {
        CItem* item = scene.Find(name);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(item, nullptr) << name;
        CItemsWnd* wnd = item->GetItemsWnd();
        ASSERT_NE(wnd, nullptr);
        const HWND window = wnd->GetSafeHwnd();
        // The point is relative to the item's corner, and the injected message needs window
        // coordinates, so the sum is put through the window's scale.
        const CPoint client = wnd->CalcScalePoint(item->GetRectBaseScale().TopLeft() + at, 0);
        // A second passes before each press, so two calls in a row are two clicks and not a double
        // click.
        scene.Advance(1000);
        InjectMouse(window, WM_LBUTTONDOWN, client.x, client.y, MK_LBUTTON | keys);
        CThreadLoop::RunUntilIdle();
        // The release carries the held keys without MK_LBUTTON, as Windows reports the buttons'
        // state after the event.
        InjectMouse(window, WM_LBUTTONUP, client.x, client.y, keys);
        CThreadLoop::RunUntilIdle();
    }
    void Key(UINT key, std::initializer_list<UINT> held = {})
    {
        // Key messages go to the focused item, so without the focus the view would not hear them.
        ASSERT_TRUE(view->SetFocus());
        scene.PressKey(key, held);
        CThreadLoop::RunUntilIdle();
    }
    std::string Cursor() const { return CHostViewC::NameOf(view->GetCursor()); }
    // The first id is the fixed end from which a range selection is stretched; the cursor is its
    // moving end.
    std::string Anchor() const { return CHostViewC::NameOf(view->GetFirstID()); }
    View::CSubGroupID Sub(int row) const { return view->GetSubGroupID(row); }
    // Rows are those of the sub group list, in its own coordinates.
    CRect Row(int row) const { return view->GetSubGroupListView()->GetElementRect(row); }
};

}  // namespace gvc
