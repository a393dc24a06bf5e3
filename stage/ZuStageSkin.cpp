#include "stage/ZuStageSkin.h"

#include "platform/fundo/KCustomizeWindowFrame.h"
#include "platform/wigo/IIChildItemManager.h"
#include "platform/wigo/ItemsWnd.h"

CZuStage::CSkin::CSkin(CZuStage* stage, const CString& skinXml, const CString& fullPath)
    : m_stage(stage), m_strSkinXml(skinXml), m_strFullPath(fullPath)
{
}

CZuStage::CSkin::~CSkin()
{
    DeleteItems();
}

void CZuStage::CSkin::DeleteItems()
{
    std::vector<CRecord> items;
    items.swap(m_aryItem);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Only the stage's own windows are asked: a window the stage no
        // longer has may be gone.
        const bool held = it->wnd && (it->wnd == m_stage->GetItemsWnd(ITEMSWNDKIND_MAIN) ||
                                      it->wnd == m_stage->GetItemsWnd(ITEMSWNDKIND_TITLEBAR));
        if (!held || !it->wnd->IsCreatedCItem(it->item, it->serial))
            continue;
        CItem* parent = it->item->GetParent();
        if (CIIChildItemManager* manager = CIIChildItemManager::GetModule(parent))
            manager->DeleteChildItem(it->item);
    }
}

bool CZuStage::CSkin::Load()
{
    const bool loaded = OpenFileXML(m_strFullPath) && m_stage->XMLLoad(*this);
    for (ITEMSWNDKIND kind : {ITEMSWNDKIND_MAIN, ITEMSWNDKIND_TITLEBAR}) {
        CItemsWnd* wnd = m_stage->GetItemsWnd(kind);
        if (CItem* base = wnd ? wnd->GetpCItemBase() : nullptr)
            base->UpdateItem(false);
    }
    if (CKCustomizeWindowFrame* frame = m_stage->GetKCustomizeWindowFrame())
        frame->AdjustWindowSize();
    return loaded;
}

void CZuStage::CSkin::OnXMLItemCreated(CZuItem* item)
{
    CItem* created = CZuItem::GetItem(item);
    if (created)
        m_aryItem.push_back({created, created->GetItemsWnd(), created->GetSerial()});
}
