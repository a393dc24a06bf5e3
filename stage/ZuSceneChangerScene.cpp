// One scene of the scene changer: its records, how it shows and hides
// their items, and the poll that waits for the "All" items.
#include "item/ZuAttachModeManager.h"
#include "platform/wigo/Item.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuSceneChanger.h"
#include "stage/ZuSceneWalk.h"
#include "stage/ZuStage.h"

namespace {

using CSceneData = CZuSceneChanger::CScene::CSceneData;

struct CFadeName {
    const WCHAR* name;
    int fade;
};
constexpr CFadeName kFadeNames[] = {
    {u"in", CSceneData::FADE_IN},
    {u"out", CSceneData::FADE_OUT},
    {u"both", CSceneData::FADE_BOTH},
};

// Case is ignored, and text that matches no entry means no fade.
int ReadFade(const CString& text)
{
    for (const CFadeName& fade : kFadeNames)
        if (text.CompareNoCase(fade.name) == 0)
            return fade.fade;
    return CSceneData::FADE_NONE;
}

bool FadesIn(const CSceneData& data)
{
    return data.m_nFade == CSceneData::FADE_IN || data.m_nFade == CSceneData::FADE_BOTH;
}

bool FadesOut(const CSceneData& data)
{
    return data.m_nFade == CSceneData::FADE_OUT || data.m_nFade == CSceneData::FADE_BOTH;
}

}  // namespace

namespace ZuSceneWalk {

// Writes the target only when it returns true. The comparison is exact and the first match
// decides: in the order "a", "b", "c", current "b" gives "c", while "c" or an unlisted name gives
// false.
bool Next(const CStringArray& order, const CString& current, CString& target)
{
    if (order.GetSize() < 1)
        return false;
    if (current.IsEmpty()) {
        target = order[0];
        return true;
    }
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        if (order[i] != current)
            continue;
        if (i + 1 >= order.GetSize())
            return false;
        target = order[i + 1];
        return true;
    }
    return false;
}

// Needs two entries, since a single one has nothing before it. An empty current name gets no
// special treatment here, unlike in Next.
bool Back(const CStringArray& order, const CString& current, CString& target)
{
    if (order.GetSize() < 2)
        return false;
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        if (order[i] != current)
            continue;
        if (i == 0)
            return false;
        target = order[i - 1];
        return true;
    }
    return false;
}

}  // namespace ZuSceneWalk

const CXMLLoad::NODEFORMAT CZuSceneChanger::CScene::s_XMLNodeFormatTable[] = {
    {u"SceneItem",
     Handler<&CZuSceneChanger::CScene::OnXMLLoad_SceneItem>,
     kindAttributes,
     {u"mode", u"arrangemode", u"itemname", u"classname", u"visible", u"fade"}},
    {u"Init", Handler<&CZuSceneChanger::CScene::OnXMLLoad_Init>, kindAttributes, {u"mode"}},
    {},
};

CZuSceneChanger::CScene::CScene(CZuStage* stage) : m_pStage(stage)
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuSceneChanger::CScene));
}

CZuSceneChanger::CScene::~CScene() = default;

void CZuSceneChanger::CScene::AddSceneItem(const CSceneData& data, const CString& mode)
{
    // Only a mode not stored yet is reported as added, which keeps each mode once in the mode
    // order however many records it has. Modes are keyed by exact spelling.
    auto [records, added] = m_mapRecords.try_emplace(mode);
    if (added)
        m_aryMode.Add(mode);
    records->second.push_back(data);
    // Once there is a current mode, adding a record applies nothing; the record takes effect at
    // the next Apply.
    if (m_strCurrentMode.IsEmpty()) {
        m_strCurrentMode = mode;
        if (m_bActive)
            Apply();
    }
}

// In an inactive scene ApplyItem reports every item as settled, so the "All" items and the current
// mode's items are both hidden in one pass without polling. In an active scene, an "All" item that
// is still hidden delays the current mode until a later tick.
void CZuSceneChanger::CScene::Apply()
{
    if (!m_pStage)
        return;
    if (!ApplyMode(kAllModeName)) {
        // Without a current mode nothing waits for the "All" items, so no poll is started.
        if (!m_strCurrentMode.IsEmpty()) {
            if (!m_pTimer) {
                m_pTimer = std::make_unique<CZuStageTimer>();
                m_pTimer->SetNotify(this);
            }
            m_pTimer->SetTimer(kPollMs, 0);
        }
        return;
    }
    ApplyMode(m_strCurrentMode);
}

// Each tick applies the "All" records again, which both checks the items and starts any that were
// hidden meanwhile. Returning early leaves the timer running for the next look.
void CZuSceneChanger::CScene::OnStageTimer()
{
    if (!m_pStage || !ApplyMode(kAllModeName))
        return;
    // Stopped first: applying the mode may reach this scene again.
    m_pTimer->SetTimer(0, 0);
    ApplyMode(m_strCurrentMode);
}

// A mode without records, or a stage without its Main window, counts as settled, so that Apply and
// the poll do not wait for items that cannot come.
bool CZuSceneChanger::CScene::ApplyMode(const CString& mode)
{
    const auto found = m_mapRecords.find(mode);
    CItemsWnd* main = m_pStage ? m_pStage->GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN) : nullptr;
    if (found == m_mapRecords.end() || !main)
        return true;
    // A copy: a reaction to a fade or a mode may add records to this scene.
    const std::vector<CSceneData> records = found->second;
    bool settled = true;
    for (const CSceneData& data : records) {
        CItemPtrArray items;
        main->SearchItem(items, data.m_strItemName, data.m_strClassName);
        // References are taken to all the found items before the first is changed, since a
        // reaction to one item may delete another. Those that are gone are skipped in the loop
        // below.
        std::vector<CItemRef> refs;
        refs.reserve(static_cast<std::size_t>(items.GetSize()));
        for (INT_PTR i = 0; i < items.GetSize(); ++i)
            refs.emplace_back(items[i]);
        for (const CItemRef& ref : refs)
            if (CItem* item = ref.GetAlive())
                settled = ApplyItem(item, data) && settled;
    }
    return settled;
}

// A hidden item with fade "in" is given a 1000 ms fade and reported unsettled, stays unsettled
// while it fades in or moves, and settles on a later pass. Even a fade of length 0 reports
// unsettled on the pass that starts it, so the "All" items then need at least one more look.
bool CZuSceneChanger::CScene::ApplyItem(CItem* item, const CSceneData& data) const
{
    bool settled = true;
    const CItemRef ref(item);
    if (data.m_bVisible && m_bActive) {
        // Tested before visibility, because an item on its way out can still be visible and would
        // otherwise pass for settled.
        if (item->IsFadingOut()) {
            item->FadeIn(0);
            settled = false;
        } else if (!item->IsVisible()) {
            item->FadeIn(FadesIn(data) ? kFadeMs : 0);
            settled = false;
        } else if (item->IsFadingIn() || item->IsMoving()) {
            settled = false;
        }
    } else if (item->IsVisible()) {
        // Reached when the record hides its items or the scene is inactive. Hiding never makes the
        // result false, so nothing waits for a fade-out to finish.
        if (FadesOut(data))
            item->FadeOut(kFadeMs, true);
        else
            item->SetVisible(false);
    }
    // Showing or hiding may have destroyed the item, so it is checked before being used again. The
    // item mode is set on hidden items too.
    if (!ref.IsAlive() || data.m_strArrangeMode.CompareNoCase(CSceneData::kKeepModeName) == 0)
        return settled;
    if (CZuAttachModeManager* manager = CZuAttachModeManager::CreateModule(item))
        manager->SetMode(data.m_strArrangeMode, -1);
    return settled;
}

// Applying covers the "All" records and those of the new mode only. Items shown by the mode left
// behind stay as they are unless one of these records hides them.
void CZuSceneChanger::CScene::SetMode(const CString& mode)
{
    if (m_strCurrentMode.CompareNoCase(mode) == 0)
        return;
    m_strCurrentMode = mode;
    if (m_bActive)
        Apply();
}

// An empty target is a mode stored without a name; stepping onto it counts as success but leaves
// the current mode alone.
bool CZuSceneChanger::CScene::StepMode(const CString& target)
{
    if (!target.IsEmpty())
        SetMode(target);
    return true;
}

// The order holds every mode that has records, "All" included. With "All" then "Detail" stored and
// "All" current, this steps to "Detail", and ModeBack returns to "All".
bool CZuSceneChanger::CScene::ModeNext()
{
    CString target;
    return ZuSceneWalk::Next(m_aryMode, m_strCurrentMode, target) && StepMode(target);
}

bool CZuSceneChanger::CScene::ModeBack()
{
    CString target;
    return ZuSceneWalk::Back(m_aryMode, m_strCurrentMode, target) && StepMode(target);
}

bool CZuSceneChanger::CScene::OnXMLLoad_SceneItem(CNodeData& node)
{
    CSceneData data;
    CString mode, visible, fade;
    node.GetAttributeString(u"mode", mode);
    node.GetAttributeString(u"arrangemode", data.m_strArrangeMode);
    node.GetAttributeString(u"itemname", data.m_strItemName);
    node.GetAttributeString(u"classname", data.m_strClassName);
    // Only "no", in any case, hides the items; any other text shows them, and without the
    // attribute the default of visible stands.
    if (node.GetAttributeString(u"visible", visible))
        data.m_bVisible = visible.CompareNoCase(u"no") != 0;
    if (node.GetAttributeString(u"fade", fade))
        data.m_nFade = ReadFade(fade);
    AddSceneItem(data, mode);
    return true;
}

bool CZuSceneChanger::CScene::OnXMLLoad_Init(CNodeData& node)
{
    node.GetAttributeString(u"mode", m_strInitMode);
    return true;
}

// AddSceneItem has already made the first record's mode current, and the initial mode replaces it
// here. With records for "All" and then "Detail" and an "Init" of "Detail", the current mode goes
// from "All" to "Detail" before the scene is applied.
void CZuSceneChanger::CScene::OnXMLLoadEnd()
{
    if (m_strInitMode.CompareNoCase(m_strCurrentMode) != 0)
        m_strCurrentMode = m_strInitMode;
    Apply();
}
