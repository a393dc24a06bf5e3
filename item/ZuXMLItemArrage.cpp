/*
 * Reads position, size and rearrange elements into a setting record and stores it in the item's
 * arrange changer under a mode. The same three static readers serve two paths. A loader object
 * copies the record in its constructor, changes the copy in OnXMLLoadBegin and its handlers, and
 * stores it in its destructor; SetElementOf does the whole round for a single element in one call.
 */
#include "item/ZuXMLItemArrage.h"

namespace {

using CSetting = CZuItem::CXMLItemArrage::CSetting;

// The changer's record for (mode, default state), else a new record.
CSetting RecordOf(const CZuHookChangerArrange* changer, const CString& mode)
{
    CSetting setting;
    if (changer)
        changer->GetSetting(mode, setting);
    return setting;
}

// Exactly two numbers of the text.
bool ReadTwo(const CNodeData& node, int& a, int& b)
{
    // Locals take the numbers first, so a failed read leaves the caller's pair whole: with 40,10
    // stored, a text that is not two numbers keeps 40,10.
    int first = 0;
    int second = 0;
    if (!node.GetNumber(first, second))
        return false;
    a = first;
    b = second;
    return true;
}

}  // namespace

const CXMLLoad::NODEFORMAT CZuItem::CXMLItemArrage::s_XMLNodeFormatTable[] = {
    {u"Position", Handler<&CXMLItemArrage::OnXMLLoad_Position>, kindValue, {}},
    {u"Size", Handler<&CXMLItemArrage::OnXMLLoad_Size>, kindValue, {}},
    {u"AutoRearrange", Handler<&CXMLItemArrage::OnXMLLoad_AutoRearrange>, kindContainer, {u"deflatesize"}},
    {},
};

CZuItem::CXMLItemArrage::CXMLItemArrage(CItem* item, const CString& mode)
    : m_item(item), m_mode(mode), m_setting(RecordOf(CZuHookChangerArrange::CreateModule(item), mode))
{
    AddFormat(s_XMLNodeFormatTable, typeid(CXMLItemArrage));
}

CZuItem::CXMLItemArrage::~CXMLItemArrage()
{
    // Applying the record reaches the item and its modules; whatever they
    // throw must not leave a destructor.
    try {
        // The changer is looked up again through the item reference instead of being kept from the
        // constructor, because the item may have gone during the load.
        if (CZuHookChangerArrange* changer = CZuHookChangerArrange::CreateModule(m_item.Get()))
            changer->SetSetting(m_mode, m_setting);
    } catch (...) {
    }
}

void CZuItem::CXMLItemArrage::OnXMLLoadBegin(const CNodeData& node)
{
    node.GetAttributeNumber(u"time", m_setting.m_nTime);
    double ease = 0;
    // A missing or unreadable "ease" keeps the value copied from the changer's record.
    if (node.GetAttributeDouble(u"ease", ease))
        m_setting.m_dEase = ease;
}

bool CZuItem::CXMLItemArrage::OnXMLLoad_Position(CNodeData& node)
{
    return ReadPosition(m_item.Get(), node, m_setting);
}

bool CZuItem::CXMLItemArrage::OnXMLLoad_Size(CNodeData& node)
{
    return ReadSize(m_item.Get(), node, m_setting);
}

bool CZuItem::CXMLItemArrage::OnXMLLoad_AutoRearrange(CNodeData& node)
{
    return ReadAutoRearrange(m_item.Get(), node, m_setting);
}

bool CZuItem::CXMLItemArrage::ReadPosition(CItem*, CNodeData& node, CSetting& setting)
{
    // The flag is only raised here, so a text that does not read keeps both the position and the
    // flag of the copied record.
    if (ReadTwo(node, setting.m_ptPosition.x, setting.m_ptPosition.y))
        setting.m_bPositionExist = true;
    return true;
}

bool CZuItem::CXMLItemArrage::ReadSize(CItem*, CNodeData& node, CSetting& setting)
{
    if (ReadTwo(node, setting.m_szSize.cx, setting.m_szSize.cy))
        setting.m_bSizeExist = true;
    return true;
}

bool CZuItem::CXMLItemArrage::ReadAutoRearrange(CItem* item, CNodeData& node, CSetting& setting)
{
    CXMLItemAutoRearrage rule(item);
    // The rule starts from the record's present one and is copied back only after a successful
    // load, so a failure cannot leave a half-read rule in the setting.
    rule.SetKRearrangeRect(setting.m_rearrangeRect);
    if (!rule.XMLLoad(node))
        return false;
    setting.m_rearrangeRect = rule.GetKRearrangeRect();
    setting.m_bRearrange = true;
    return true;
}

bool CZuItem::CXMLItemArrage::SetElementOf(CItem* item, const CString& mode, CNodeData& node, Reader read)
{
    CZuHookChangerArrange* changer = CZuHookChangerArrange::CreateModule(item);
    if (!changer)
        return true;
    CSetting setting = RecordOf(changer, mode);
    const bool result = read(item, node, setting);
    // The earlier flag is put back instead of plain true, so a changer whose moves were already
    // off stays that way.
    const bool moves = changer->IsMoveEnabled();
    changer->EnableMove(false);
    changer->SetSetting(mode, setting);
    changer->EnableMove(moves);
    return result;
}

void CZuItem::CXMLItemAutoRearrage::GetBaseRect(CRect& rect, CSize& size)
{
    // Without an item neither output is written, and without a parent only the rectangle is, so
    // the caller's values stand for the rest.
    if (!m_item)
        return;
    rect = m_item->GetRect();
    if (const CItem* parent = m_item->GetParent())
        size = parent->GetSize();
}
