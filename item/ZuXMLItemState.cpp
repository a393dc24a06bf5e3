/*
 * Loads the looks of one state in two steps: OnXMLLoadBegin takes the state's name from the
 * element, then the child handlers store their looks under that mode and state. The handlers rely
 * on this order, as the state is empty until the name is read.
 */
#include "item/ZuXMLItemState.h"

#include "hook/ZuHookChangerDrawDIB.h"
#include "item/ZuXMLItemLooks.h"
#include "platform/wigo/Item.h"

const CXMLLoad::NODEFORMAT CZuItem::CXMLItemState::s_XMLNodeFormatTable[] = {
    {u"AnimeDIB",
     Handler<&CXMLItemState::OnXMLLoad_AnimeDIB>,
     kindContainer,
     {u"name", u"refer", u"colordepth", u"painter", u"fps", u"loopindex", u"targetrect"}},
    {u"Font", Handler<&CXMLItemState::OnXMLLoad_Font>, kindContainer, {}},
    {u"TextColor", Handler<&CXMLItemState::OnXMLLoad_TextColor>, kindValue, {}},
    {},
};

CZuItem::CXMLItemState::CXMLItemState(CItem* item, const CString& mode) : m_item(item), m_mode(mode)
{
    AddFormat(s_XMLNodeFormatTable, typeid(CXMLItemState));
}

void CZuItem::CXMLItemState::OnXMLLoadBegin(const CNodeData& node)
{
    node.GetAttributeString(u"name", m_state);
    // Done here and not in a child handler, so that an element without children still gives the
    // item its HotOut state.
    if (m_item && m_state == CItem::ItemState2Text(CItem::STATE_HOTOUT))
        m_item->SetItemStateHotOutExist(true);
    CString refer;
    // An "AnimeDIB" child is handled later and sets the same record, so it takes the place of this
    // name.
    if (node.GetAttributeString(u"referanimedib", refer))
        if (CZuHookChangerDrawDIB* changer = CZuHookChangerDrawDIB::CreateModule(m_item))
            changer->SetRefer(m_mode, m_state, refer);
}

bool CZuItem::CXMLItemState::OnXMLLoad_AnimeDIB(CNodeData& node)
{
    return zuitem::LoadAnimeDIB(m_item, m_mode, m_state, node);
}

bool CZuItem::CXMLItemState::OnXMLLoad_Font(CNodeData& node)
{
    return zuitem::LoadFont(m_item, m_mode, m_state, node);
}

bool CZuItem::CXMLItemState::OnXMLLoad_TextColor(CNodeData& node)
{
    return zuitem::LoadTextColor(m_item, m_mode, m_state, node);
}
