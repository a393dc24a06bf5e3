// Group view A on a headless stage, its model and its host side: a host
// subclass, made by the stage's class factory, logs its callbacks; the
// tests fill the view through its handles and compare the log, the
// manager order and the rows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "groupview/ZuItemGroupView.h"
#include "platform/afx/Exception.h"
#include "platform/winapi/MessageLoop.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/StageScene.h"

namespace {

using View = CZuItemGroupView;

// Logs every callback as one line; members are named by their text.
class CHostView : public CZuItemGroupView {
public:
    std::vector<std::string> log;

    static std::string Name(const CID& id)
    {
        if (CSubGroupID sub(id); !sub.IsEmpty())
            return sub.GetText().ToUtf8();
        if (CElementID element(id); !element.IsEmpty())
            return element.GetItem()->GetName().ToUtf8();
        return "?";
    }
    void OnGroupViewModeChanged() override { log.push_back("mode"); }
    void OnAddSuperGroup(CSuperGroupID id) override { log.push_back("super " + id.GetText().ToUtf8()); }
    void OnAddSubGroup(CSubGroupID id) override { log.push_back("add " + std::to_string(id.GetIndex())); }
    void OnZuItemGroupViewChangedSubGroupOpenClose(CSubGroupID id) override
    {
        log.push_back((id.IsOpened() ? "open " : "close ") + std::to_string(id.GetIndex()));
    }
    void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) override
    {
        const auto* scope = dynamic_cast<const CAfterNotify*>(notify);
        log.push_back("select " + std::to_string(notify->GetChangedElements().GetSize()) +
                      (scope && scope->IsUserOperation() ? " user" : ""));
    }
    void OnZuGroupViewElementOrderChanged(CSubGroupID id, int index, const CUIntArray& moved,
                                          const CKRange<int>& range, const CUIntArray& order) override
    {
        (void)index, (void)moved, (void)range, (void)order;
        log.push_back("order " + std::to_string(id.GetIndex()));
    }
};

class CFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CHostView")
            return new CHostView;
        return CZuClassFactory::NewItem(className);
    }
};

class CStage : public CZuStage {
protected:
    CZuClassFactory* CreateClassFactory() override { return new CFactory(this); }
};

struct GroupViewA : zutest::TStageTest<CStage> {
    CHostView* view = nullptr;

    void SetUp() override { view = LoadInto(scene); }
    static CHostView* LoadInto(zutest::CStageScene& scene, const std::string& inside = "")
    {
        if (!scene.Load(R"(<BaseItem name="Main"><Rect>0,0,400,300</Rect><Item name="gv" classname="CHostView">)"
                        R"(<Rect>0,0,300,200</Rect>)" +
                        inside + "</Item></BaseItem>"))
            return nullptr;
        CThreadLoop::RunUntilIdle();
        return scene.Find<CHostView>("gv");
    }
    static void SetOpenCloseMode(View* v, int mode)
    {
        View::CSetting setting = v->GetSetting();
        setting.m_nOpenCloseMode = mode;
        v->SetSetting(setting);
    }
    static View::CSuperGroupID Super(View* v, const char* name)
    {
        View::CSuperGroupID id = v->AddSuperGroup();
        id.SetText(CString::FromUtf8(name));
        return id;
    }
    static View::CSubGroupID Sub(View* v, const View::CSuperGroupID& super, const std::string& name, int elements)
    {
        View::CSubGroupID id = v->AddSubGroup(super);
        id.SetText(CString::FromUtf8(name));
        CArray<View::CElementID> ids;
        v->AddElement(id, elements, ids);
        for (int i = 0; i < ids.GetSize(); ++i)
            ids[i].GetItem()->SetName(CString::FromUtf8(name + "." + std::to_string(i)));
        return id;
    }
    // The manager order by names: "S<row>" for a super group, a sub
    // group's text, an element's item name.
    static std::string Order(View* v)
    {
        std::string out;
        for (int i = 0; i < v->GetElementCount(); ++i) {
            CKGroup::CElement* member = v->GetElement(i);
            std::string name;
            if (auto* super = dynamic_cast<View::CIISuperGroup*>(member))
                name = "S" + std::to_string(super->GetIndex());
            else if (auto* sub = dynamic_cast<View::CIISubGroup*>(member))
                name = v->GetSubGroupID(sub->GetIndex()).GetText().ToUtf8();
            else if (auto* element = dynamic_cast<View::CIIElement*>(member))
                name = element->GetItem()->GetName().ToUtf8();
            out += (out.empty() ? "" : " ") + name;
        }
        return out;
    }
};

TEST_F(GroupViewA, IsMadeByItsClassNameWithItsPartsAndDefaults)
{
    ASSERT_NE(view, nullptr);
    CStringArray names;
    view->GetClassNames(&names);
    ASSERT_GE(names.GetSize(), 2);
    EXPECT_EQ(names[names.GetSize() - 2], CString(u"CZuItemPlain"));
    EXPECT_EQ(names[names.GetSize() - 1], CString(u"CZuItemGroupView"));
    EXPECT_TRUE(view->ExistClassName(u"CZuItemGroupView"));
    EXPECT_EQ(view->GetSetting(), View::CSetting());
    View::CLayout defaults;
    defaults.SetDefault();
    EXPECT_EQ(view->GetLayout(), defaults);
    EXPECT_NE(view->GetColumnHeader(), nullptr);
    EXPECT_NE(view->GetHScrollBar(), nullptr);
    EXPECT_NE(view->GetSuperGroupListView(), nullptr);
    EXPECT_NE(view->GetSubGroupListView(), nullptr);
    // A new layout is zero until SetDefault.
    const View::CLayout zero;
    EXPECT_EQ(zero.m_nTitleHeight, 0);
    EXPECT_EQ(zero.m_nSuperGroupWidth, 0);
    EXPECT_NE(zero, defaults);
}

TEST_F(GroupViewA, SmokeFill)
{
    ASSERT_NE(view, nullptr);
    View::CSuperGroupID a = Super(view, "A");
    View::CSubGroupID a1 = Sub(view, a, "a1", 3);
    EXPECT_EQ(Order(view), "S0 a1 a1.0 a1.1 a1.2");
    EXPECT_TRUE(a1.IsOpened());
}

}  // namespace
