/*
 * Connects a skin's text box to the text-draw hook: XML elements set the hook's scroll and offset
 * settings, and changes of text or font can refit the item. The XML handlers write either into the
 * hook or into m_bAutoAdjust, and the two change events read that flag before they pass the event
 * to CItemTextBox. The hook is kept in no member here; each use asks CreateModule for it again.
 */
#include "control/ZuItemTextBox.h"

#include "hook/ZuHookTextDraw.h"
#include "platform/afx/TypeName.h"
#include "platform/wigo/IIButton.h"

const CXMLLoad::NODEFORMAT CZuItemTextBox::s_XMLNodeFormatTable[] = {
    {u"TextScroll", Handler<&CZuItemTextBox::OnXMLLoad_TextScroll>, kindValue, {}},
    {u"TextAutoAdjust",
     Handler<&CZuItemTextBox::OnXMLLoad_TextAutoAdjust>,
     kindAttributes,
     {u"adjustrect", u"offsetrect"}},
    {},
};

CZuItemTextBox::CZuItemTextBox()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemTextBox));
    CIIButton::CreateModule(this);
    CZuHookTextDraw::CreateModule(this);
}

CZuItemTextBox::~CZuItemTextBox()
{
    Destroy();
}

const CString& CZuItemTextBox::GetClassNameW()
{
    return ClassNameOf<CZuItemTextBox>();
}

void CZuItemTextBox::GetClassNames(CStringArray* names) const
{
    CItemTextBox::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemTextBox::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItemTextBox::ExistClassName(name);
}

CZuHookTextDraw* CZuItemTextBox::GetTextDrawHook()
{
    return CZuHookTextDraw::CreateModule(this);
}

void CZuItemTextBox::Adjust()
{
    GetTextDrawHook()->AdjustItemRect(nullptr, true);
}

// Fitting resizes the item, whose reactions may delete it: the event goes
// on only while it lives.
void CZuItemTextBox::OnTextBoxChangeText()
{
    const CGuard guard(this);
    if (m_bAutoAdjust)
        Adjust();
    if (guard.IsAlive())
        CItemTextBox::OnTextBoxChangeText();
}

void CZuItemTextBox::OnChangedFont()
{
    const CGuard guard(this);
    if (m_bAutoAdjust)
        Adjust();
    if (guard.IsAlive())
        CItemTextBox::OnChangedFont();
}

bool CZuItemTextBox::OnXMLLoad_TextScroll(CNodeData& node)
{
    int value = 0;
    if (!node.GetNumber(value))
        return true;
    CZuHookTextDraw* hook = GetTextDrawHook();
    // The whole setting is read first, so that writing it back alters the click switch and leaves
    // its other fields as they were.
    CZuHookTextDraw::CScrollSetting setting = hook->GetScrollSetting();
    if (setting.m_bClickScroll != (value != 0)) {
        setting.m_bClickScroll = value != 0;
        hook->SetScrollSetting(setting);
    }
    return true;
}

bool CZuItemTextBox::OnXMLLoad_TextAutoAdjust(CNodeData& node)
{
    int adjust = 0;
    // Only the flag is stored; nothing is fitted at this point. OnTextBoxChangeText and
    // OnChangedFont read it at the next change. The two attributes are independent, so an
    // unreadable one does not stop the other.
    if (node.GetAttributeNumber(u"adjustrect", adjust))
        m_bAutoAdjust = adjust != 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    if (node.GetAttributeNumber(u"offsetrect", left, top, right, bottom)) {
        const CRect offset(left, top, right, bottom);
        CZuHookTextDraw* hook = GetTextDrawHook();
        if (hook->GetAdjustRectOffset() != offset)
            hook->SetAdjustRectOffset(offset);
    }
    return true;
}
