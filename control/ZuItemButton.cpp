/*
 * Joins the XML loading half to an item and passes title and pushed offset on to two modules
 * attached to it, so the class keeps no copy of either. The setters go through CreateModule, the
 * getters through GetModule with a fallback for a missing module. The XML handlers end in the same
 * setters that a host calls.
 */
#include "control/ZuItemButton.h"

#include "hook/ZuHookTextDraw.h"
#include "platform/afx/TypeName.h"
#include "platform/wigo/IIButton.h"
#include "platform/wigo/IITabOrder.h"

// New elements go before the empty entry that closes the table.
const CXMLLoad::NODEFORMAT CZuItemButton::s_XMLNodeFormatTable[] = {
    {u"Title", Handler<&CZuItemButton::OnXMLLoad_Title>, kindValue, {}},
    {u"DownOffset", Handler<&CZuItemButton::OnXMLLoad_DownOffset>, kindValue, {}},
    {},
};

CZuItemButton::CZuItemButton()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemButton));
    CIIButton::CreateModule(this);
    CZuHookTextDraw::CreateModule(this)->SetPushedOffset(kDefaultPushedOffset);
}

CZuItemButton::~CZuItemButton()
{
    Destroy();
}

const CString& CZuItemButton::GetClassNameW()
{
    return ClassNameOf<CZuItemButton>();
}

void CZuItemButton::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemButton::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

void CZuItemButton::SetButtonTitle(const CString& title)
{
    CIIButton::CreateModule(this)->SetButtonTitle(title);
}

const CString& CZuItemButton::GetButtonTitle() const
{
    // The result is a reference, so the fallback must be a static that outlives the call.
    static const CString kNone;
    const CIIButton* button = CIIButton::GetModule(this);
    return button ? button->GetButtonTitle() : kNone;
}

void CZuItemButton::SetButtonTitleDrawOffsetPushed(const CPoint& offset)
{
    CZuHookTextDraw::CreateModule(this)->SetPushedOffset(offset);
}

CPoint CZuItemButton::GetButtonTitleDrawOffsetPushed() const
{
    const CZuHookTextDraw* hook = CZuHookTextDraw::GetModule(this);
    return hook ? hook->GetPushedOffset() : CPoint();
}

void CZuItemButton::OnDrawAfterChildDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    const CGuard guard(this);
    CItem::OnDrawAfterChildDraw(dib, rect, clip);
    // The base call can run code that destroys the button, so the guard is asked before any member
    // is touched.
    if (!guard.IsAlive() || GetFocusItem() != this || !IsEnabled())
        return;
    if (const CIITabOrder* tabOrder = CIITabOrder::GetModule(this))
        tabOrder->DrawFocusRect(dib, clip);
}

bool CZuItemButton::OnXMLLoad_Title(CNodeData& node)
{
    SetButtonTitle(node.GetText());
    return true;
}

bool CZuItemButton::OnXMLLoad_DownOffset(CNodeData& node)
{
    int x = 0;
    int y = 0;
    // A text such as "3" with one number leaves the offset alone, and the element still counts as
    // loaded.
    if (node.GetNumber(x, y))
        SetButtonTitleDrawOffsetPushed(CPoint(x, y));
    return true;
}
