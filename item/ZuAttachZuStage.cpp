/*
 * Keeps a stage pointer paired with its factory function and calls that function on request.
 */
#include "item/ZuAttachZuStage.h"

void CZuAttachZuStage::SetZuStage(CZuStage* stage, GetFactoryFunc getFactory)
{
    m_stage = stage;
    m_getFactory = stage ? getFactory : nullptr;
}

CZuClassFactory* CZuAttachZuStage::GetClassFactory() const
{
    return m_stage && m_getFactory ? m_getFactory(m_stage) : nullptr;
}
