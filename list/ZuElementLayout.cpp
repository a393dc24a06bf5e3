// The element layout and the functions that apply it to an element draw.
#include "list/ZuElementLayout.h"

#include "list/ZuElementDraw.h"

namespace ZuEx {

namespace {

// The first draw info of that name; -1 when none.
int InfoIndexByName(const CZuElementDraw& draw, const CString& name)
{
    for (int i = 0; i < draw.GetDrawInfoCount(); ++i)
        if (draw.GetInfo(i)->GetName() == name)
            return i;
    return -1;
}

void ApplyEntry(CZuElementDraw& draw, int index, const CZuElementLayout::CInfo& entry)
{
    // Both pairings end here: InfoIndexByName's -1 for an unknown name and a position past the
    // last draw info are skipped alike, so a layout may hold more entries than the draw has infos.
    if (index < 0 || index >= draw.GetDrawInfoCount())
        return;
    draw.SetInfoVisible(index, entry.IsVisible());
    draw.SetInfoRearrange(index, entry.GetRearrangeRect());
}

}  // namespace

// ---- Lists ----

CZuElementLayout::CInfo* CZuElementLayout::CInfoArray::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    // The range check has to come first, since a negative index cast to size_t would become a huge
    // one.
    return m_infos[static_cast<size_t>(index)].get();
}

CZuElementLayout::CInfo* CZuElementLayout::CInfoArray::Add(std::unique_ptr<CInfo> info)
{
    // The list takes ownership. The vector holds pointers, so an entry's address stays valid when
    // later additions make the vector grow.
    m_infos.push_back(std::move(info));
    return m_infos.back().get();
}

CZuElementLayout::CInfoArray* CZuElementLayout::CArrayInfoMap::Lookup(const CString& mode) const
{
    const auto it = m_lists.find(mode);
    return it == m_lists.end() ? nullptr : it->second.get();
}

CZuElementLayout::CInfoArray* CZuElementLayout::CArrayInfoMap::Add(const CString& mode)
{
    // The subscript makes an empty slot for a new mode, which is filled at once so that Lookup
    // never finds a null list. For a known mode the list comes back with its entries kept.
    std::unique_ptr<CInfoArray>& list = m_lists[mode];
    if (!list)
        list = std::make_unique<CInfoArray>();
    return list.get();
}

// ---- CZuElementLayout ----

CZuElementLayout* CZuElementLayout::Clone() const
{
    // The caller owns the result. It is a plain CZuElementLayout, so a subclass that wants its own
    // type or entry class in the clone has to override this.
    auto* clone = new CZuElementLayout;
    Copy(clone);
    return clone;
}

bool CZuElementLayout::SetMode(const CString& mode)
{
    // The current list is replaced before the check. After SetMode("a") succeeds and SetMode("b")
    // finds no list, GetMode still gives "a" but GetCount gives 0.
    m_current = m_modes.Lookup(mode);
    if (!m_current)
        return false;
    m_mode = mode;
    return true;
}

int CZuElementLayout::GetCount() const
{
    return m_current ? m_current->GetCount() : 0;
}

CString CZuElementLayout::GetName(int index) const
{
    const CInfo* info = CurrentAt(index);
    return info ? info->GetName() : CString();
}

int CZuElementLayout::GetIndexByName(const CString& name) const
{
    // GetCount is 0 without a current list, so the body never dereferences a null m_current.
    for (int i = 0; i < GetCount(); ++i)
        if (m_current->GetAt(i)->GetName() == name)
            return i;
    return -1;
}

void CZuElementLayout::SetVisible(int index, bool visible)
{
    if (CInfo* info = CurrentAt(index))
        info->SetVisible(visible);
}

bool CZuElementLayout::IsVisible(int index) const
{
    const CInfo* info = CurrentAt(index);
    // False means either a hidden entry or an index out of range; compare with GetCount to tell
    // them apart.
    return info && info->IsVisible();
}

CKRearrangeRect* CZuElementLayout::GetRearangeRect(int index) const
{
    CInfo* info = CurrentAt(index);
    // This is the entry's own rule, not a copy: the XML loaders change the layout by writing
    // through it.
    return info ? &info->GetRearrangeRect() : nullptr;
}

CZuElementLayout::CInfo* CZuElementLayout::AddInfo(const CString& mode, bool visible, const CKRearrangeRect* rule)
{
    // Only looks the mode up, so AddInfoArray has to be called for a new mode first.
    CInfoArray* list = m_modes.Lookup(mode);
    if (!list)
        return nullptr;
    std::unique_ptr<CInfo> info = NewInfo();
    info->SetVisible(visible);
    if (rule)
        info->SetRearrangeRect(*rule);
    return list->Add(std::move(info));
}

void CZuElementLayout::CopyMap(CZuElementLayout* target) const
{
    for (const auto& [mode, list] : m_modes.GetMap()) {
        // Makes the list even when the source's is empty, and ensures that AddInfo below does not
        // return null before SetName is called on its result.
        target->AddInfoArray(mode);
        // Entries are appended, not replaced: 3 entries copied onto a target list of 2 give 5.
        // Each is made by the target's NewInfo and receives only the visible flag, rule and name.
        for (int i = 0; i < list->GetCount(); ++i) {
            const CInfo* info = list->GetAt(i);
            target->AddInfo(mode, info->IsVisible(), &info->GetRearrangeRect())->SetName(info->GetName());
        }
    }
}

void CZuElementLayout::Copy(CZuElementLayout* target) const
{
    target->m_mode = m_mode;
    CopyMap(target);
    // Looked up again in the target because m_current points into the source's own lists. It has
    // to follow CopyMap, which may only then have made the list.
    target->m_current = target->m_modes.Lookup(m_mode);
}

std::unique_ptr<CZuElementLayout::CInfo> CZuElementLayout::NewInfo()
{
    return std::make_unique<CInfo>();
}

CZuElementLayout::CInfo* CZuElementLayout::CurrentAt(int index) const
{
    return m_current ? m_current->GetAt(index) : nullptr;
}

// ---- CZuElementFunction ----

bool CZuElementFunction::SetElementLayout(CZuElementDraw& draw, CZuElementLayout& layout, const CString& mode)
{
    if (!layout.SetMode(mode))
        return false;
    // Not null here, as SetMode has just succeeded. The mode stays current in the layout after the
    // call.
    const CZuElementLayout::CInfoArray* list = layout.GetCurrentInfoArray();
    for (int i = 0; i < list->GetCount(); ++i)
        ApplyEntry(draw, i, *list->GetAt(i));
    return true;
}

bool CZuElementFunction::SetElementLayoutByName(CZuElementDraw& draw, CZuElementLayout& layout, const CString& mode)
{
    if (!layout.SetMode(mode))
        return false;
    const CZuElementLayout::CInfoArray* list = layout.GetCurrentInfoArray();
    for (int i = 0; i < list->GetCount(); ++i) {
        const CZuElementLayout::CInfo& entry = *list->GetAt(i);
        ApplyEntry(draw, InfoIndexByName(draw, entry.GetName()), entry);
    }
    return true;
}

}  // namespace ZuEx
