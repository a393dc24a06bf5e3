/*
 * Owns polymorphic objects by name; the pointers handed out stay good until the entry is removed.
 */
#include "platform/fundo/KUniqueClassManager.h"

bool CKUniqueClassManager::Regist(const CString& name, std::unique_ptr<CObject> object)
{
    if (!object)
        return false;
    // emplace leaves an existing entry alone, so its pointers stay valid.
    return m_objects.emplace(name, std::move(object)).second;
}

CKUniqueClassManager::CObject* CKUniqueClassManager::Find(const CString& name) const
{
    const auto it = m_objects.find(name);
    return it == m_objects.end() ? nullptr : it->second.get();
}

bool CKUniqueClassManager::Remove(const CString& name)
{
    return m_objects.erase(name) != 0;
}

void CKUniqueClassManager::RemoveAll()
{
    m_objects.clear();
}
