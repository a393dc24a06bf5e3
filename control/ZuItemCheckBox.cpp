/*
 * Keeps a check box, its check button and its text in step. A press or a click on the text asks
 * the box for the change; once the check has changed, UpdateMode gives the new mode to the box and
 * then to the button. With sync state on, the text passes its state changes to the button, which
 * reads the text's state back through GetItemStateText. Both children find the box by casting
 * their parent, so outside a box they act as a plain button and text.
 */
#include "control/ZuItemCheckBox.h"

#include "item/ZuAttachModeManager.h"
#include "platform/afx/TypeName.h"
#include "platform/wigo/IIButton.h"

namespace {

const CString& ModeOf(bool check)
{
    // Statics, so that the reference UpdateMode holds stays valid even if the box is destroyed on
    // the way.
    static const CString kOn(u"On");
    static const CString kOff(u"Off");
    return check ? kOn : kOff;
}

void SetModeAtOnce(CItem* item, const CString& mode)
{
    if (!item)
        return;
    CZuAttachModeManager* modes = CZuAttachModeManager::CreateModule(item);
    if (modes->GetMode() != mode)
        modes->SetMode(mode, -1);
}

// Loads the node into a child that is a CZuItem; a missing one is skipped.
bool LoadInto(CItem* child, CNodeData& node)
{
    CZuItem* zu = CZuItem::GetZuItem(child);
    return zu ? zu->XMLLoad(node) : true;
}

}  // namespace

// ---- The check button ----

const CString& CZuItemCheckBox::CButton::GetClassNameW()
{
    return ClassNameOf<CZuItemCheckBox::CButton>();
}

void CZuItemCheckBox::CButton::GetClassNames(CStringArray* names) const
{
    CZuItemButton::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemCheckBox::CButton::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemButton::ExistClassName(name);
}

CString CZuItemCheckBox::CButton::GetItemStateText()
{
    CString own = CZuItemButton::GetItemStateText();
    const auto* box = dynamic_cast<CZuItemCheckBox*>(GetParent());
    if (!box || !box->IsSetSyncItemState())
        return own;
    CItem* text = box->GetItemTextBox();
    // A box may return this very button as its text; asking it for its state would then call this
    // method again without end.
    if (!text || text == this)
        return own;
    CString shown = text->GetItemStateText();
    // A hovered text wins over the button, but with the text in the default state a press on the
    // button itself still shows.
    return shown != CItem::GetItemStateDefaultText() ? shown : own;
}

// ---- The text ----

const CString& CZuItemCheckBox::CText::GetClassNameW()
{
    return ClassNameOf<CZuItemCheckBox::CText>();
}

void CZuItemCheckBox::CText::GetClassNames(CStringArray* names) const
{
    CZuItemTextBox::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemCheckBox::CText::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemTextBox::ExistClassName(name);
}

CZuItemCheckBox* CZuItemCheckBox::CText::GetBox() const
{
    return dynamic_cast<CZuItemCheckBox*>(GetParent());
}

void CZuItemCheckBox::CText::OnCreateEnd()
{
    // Made before the base call, so that whatever runs at the end of creation already finds the
    // button module.
    CIIButton::CreateModule(this);
    CZuItemTextBox::OnCreateEnd();
}

void CZuItemCheckBox::CText::OnLButtonDown(UINT flags, CPoint point)
{
    const CGuard guard(this);
    CZuItemTextBox::OnLButtonDown(flags, point);
    if (!guard.IsAlive())
        return;
    // OnClick tests the same flag the other way round, so a press and the click that completes it
    // ask for one change, not two.
    if (CZuItemCheckBox* box = GetBox(); box && !box->IsTextClickEnable())
        box->SetCheckInquire();
}

void CZuItemCheckBox::CText::OnClick(UINT flags, CPoint point)
{
    const CGuard guard(this);
    CZuItemTextBox::OnClick(flags, point);
    if (!guard.IsAlive())
        return;
    if (CZuItemCheckBox* box = GetBox(); box && box->IsTextClickEnable())
        box->SetCheckInquire();
}

void CZuItemCheckBox::CText::OnChangeState()
{
    const CGuard guard(this);
    CZuItemTextBox::OnChangeState();
    if (!guard.IsAlive())
        return;
    CZuItemCheckBox* box = GetBox();
    if (!box || !box->IsSetSyncItemState())
        return;
    if (CItem* button = box->GetCheckButton(); button && button != this) {
        // The button needs a guard of its own: its handler may destroy it while the text lives on.
        const CGuard buttonGuard(button);
        // The button's own state has not changed; the call makes it react as if it had, now that
        // GetItemStateText may give another answer.
        button->OnChangeState();
        if (buttonGuard.IsAlive())
            button->UpdateItem(false);
    }
}

// ---- The box ----

const CXMLLoad::NODEFORMAT CZuItemCheckBox::s_XMLNodeFormatTable[] = {
    {u"CheckButton", Handler<&CZuItemCheckBox::OnXMLLoad_CheckButton>, kindContainer, {}},
    {u"CheckBoxText", Handler<&CZuItemCheckBox::OnXMLLoad_CheckBoxText>, kindContainer, {}},
    {u"CheckSetOnClick", Handler<&CZuItemCheckBox::OnXMLLoad_CheckSetOnClick>, kindValue, {}},
    {},
};

CZuItemCheckBox::CZuItemCheckBox()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemCheckBox));
}

CZuItemCheckBox::~CZuItemCheckBox()
{
    Destroy();
}

const CString& CZuItemCheckBox::GetClassNameW()
{
    return ClassNameOf<CZuItemCheckBox>();
}

void CZuItemCheckBox::GetClassNames(CStringArray* names) const
{
    CItemCheckBox::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemCheckBox::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItemCheckBox::ExistClassName(name);
}

void CZuItemCheckBox::OnCreateEnd()
{
    const CGuard guard(this);
    CItemCheckBox::OnCreateEnd();
    // Sets the first mode here, since a box whose check is never changed would not reach
    // UpdateMode through OnChangeCheck.
    if (guard.IsAlive())
        UpdateMode();
}

void CZuItemCheckBox::OnChangeCheck()
{
    const CGuard guard(this);
    CItemCheckBox::OnChangeCheck();
    if (guard.IsAlive())
        UpdateMode();
}

void CZuItemCheckBox::UpdateMode()
{
    const CString& mode = ModeOf(m_bCheck);
    const CGuard guard(this);
    SetModeAtOnce(this, mode);
    // The box's mode change may run commands that destroy the box, and m_checkButton is a member
    // of it.
    if (guard.IsAlive())
        SetModeAtOnce(m_checkButton.GetAlive(), mode);
}

bool CZuItemCheckBox::GetCheckButtonArea(CRect& area)
{
    (void)area;
    return false;
}

bool CZuItemCheckBox::GetTextBoxArea(CRect& area)
{
    (void)area;
    return false;
}

CItem* CZuItemCheckBox::NewCheckButton()
{
    // The nested class is needed here, because the state syncing lives in its GetItemStateText.
    return new CButton;
}

CItem* CZuItemCheckBox::NewText()
{
    return new CText;
}

bool CZuItemCheckBox::OnXMLLoad_CheckButton(CNodeData& node)
{
    return LoadInto(m_checkButton.GetAlive(), node);
}

bool CZuItemCheckBox::OnXMLLoad_CheckBoxText(CNodeData& node)
{
    return LoadInto(m_text.GetAlive(), node);
}

bool CZuItemCheckBox::OnXMLLoad_CheckSetOnClick(CNodeData& node)
{
    int value = 0;
    if (node.GetNumber(value))
        m_bCheckSetOnClick = value != 0;
    return true;
}
