/*
 * Loads an extra skin's file into an existing stage and takes its items out again. Load feeds the
 * document to the stage's own loader, and OnXMLItemCreated keeps a CItemRef for each item reported
 * to it. Deletion goes through those references and asks the stage for its windows, so the stage
 * has to outlive this object.
 */
#include "stage/ZuStageSkin.h"

#include "platform/fundo/KCustomizeWindowFrame.h"
#include "platform/wigo/IIChildItemManager.h"
#include "platform/wigo/ItemsWnd.h"

CZuStage::CSkin::CSkin(CZuStage* stage, const CString& skinXml, const CString& fullPath)
    : m_stage(stage), m_strSkinXml(skinXml), m_strFullPath(fullPath)
{}

CZuStage::CSkin::~CSkin()
{
    DeleteItems();
}

void CZuStage::CSkin::DeleteItems()
{
    std::vector<CItemRef> items;
    // The member list is emptied before the first deletion, so whatever a deletion sets off cannot
    // disturb this loop or delete an item twice.
    items.swap(m_aryItem);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Only items of the stage's own windows.
        CItem* item = it->GetAlive();
        const CItemsWnd* wnd = item ? item->GetItemsWnd() : nullptr;
        if (!wnd ||
            (wnd != m_stage->GetItemsWnd(ITEMSWNDKIND_MAIN) && wnd != m_stage->GetItemsWnd(ITEMSWNDKIND_TITLEBAR)))
            continue;
        if (CIIChildItemManager* manager = CIIChildItemManager::GetModule(item->GetParent()))
            manager->DeleteChildItem(item);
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
        m_aryItem.emplace_back(created);
}
