// The scene changer: its scenes, the changes between them and the
// "SceneChange" commands; a scene's own work is in ZuSceneChangerScene.cpp.
#include "stage/ZuSceneChanger.h"

#include "stage/ZuSceneWalk.h"

namespace {

constexpr const WCHAR* kCommandKind = u"SceneChange";

}  // namespace

bool CZuViewSceneChanger::OnSceneChanging(const CString&, const CString&)
{
    return true;
}

void CZuViewSceneChanger::OnSceneChanged(const CString&, const CString&) {}

// The empty last entry ends the table. "SceneDef" is a container because its child elements are
// read by the scene it creates, which has its own table and its own "Init".
const CXMLLoad::NODEFORMAT CZuSceneChanger::s_XMLNodeFormatTable[] = {
    {u"SceneDef", Handler<&CZuSceneChanger::OnXMLLoad_SceneDef>, kindContainer, {u"name"}},
    {u"Init", Handler<&CZuSceneChanger::OnXMLLoad_Init>, kindAttributes, {u"mode"}},
    {},
};

CZuSceneChanger::CZuSceneChanger(CZuStage* stage) : m_pStage(stage)
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuSceneChanger));
}

CZuSceneChanger::~CZuSceneChanger()
{
    // Commands are closed first because OnCommand works on the scenes that the next call deletes.
    CloseCommands();
    RemoveSceneAll();
}

void CZuSceneChanger::AddScene(const CString& name, std::unique_ptr<CScene> scene)
{
    m_mapScene[name] = std::move(scene);
    m_aryScene.Add(name);
}

void CZuSceneChanger::RemoveSceneAll()
{
    m_mapScene.clear();
}

CZuSceneChanger::CScene* CZuSceneChanger::GetScene(const CString& name) const
{
    const auto found = m_mapScene.find(name);
    return found == m_mapScene.end() ? nullptr : found->second.get();
}

// The checks come first, so an unknown name or a veto leaves the items and the current scene
// untouched.
bool CZuSceneChanger::ChangeScene(const CString& name)
{
    // Before any scene is entered the current name is empty, so an empty name also returns true
    // here and enters nothing. Init gives that result when no initial scene was set.
    if (name.CompareNoCase(m_strCurrentScene) == 0)
        return true;
    CScene* next = GetScene(name);
    if (!next)
        return false;
    if (m_pView && !m_pView->OnSceneChanging(name, m_strCurrentScene))
        return false;
    // The flag is cleared before Apply because the scene reads it to decide between showing and
    // hiding. The old scene goes before the new one so that an item listed in both ends up shown;
    // if it has begun to fade out, the new scene fades it back in with length 0.
    if (CScene* current = GetScene(m_strCurrentScene); current && current->IsActive()) {
        current->SetActive(false);
        current->Apply();
    }
    if (!next->IsActive()) {
        next->SetActive(true);
        next->Apply();
    }
    // Kept because the view is told both names after the current one is overwritten. While items
    // are being applied, GetCurrentScene still reports the old scene.
    const CString previous = m_strCurrentScene;
    m_strCurrentScene = name;
    if (m_pView)
        m_pView->OnSceneChanged(name, previous);
    return true;
}

void CZuSceneChanger::Update()
{
    if (CScene* current = GetScene(m_strCurrentScene))
        current->Apply();
}

bool CZuSceneChanger::ChangeMode(const CString& mode, const CString& scene)
{
    CScene* target = GetScene(scene.IsEmpty() ? m_strCurrentScene : scene);
    if (!target)
        return false;
    target->SetMode(mode);
    return true;
}

// With the order "intro", "main", "end" and "main" current, this enters "end"; called again, it
// returns false. A neighbour with an empty name counts as success but changes nothing.
bool CZuSceneChanger::SceneNext()
{
    CString target;
    if (!ZuSceneWalk::Next(m_aryScene, m_strCurrentScene, target))
        return false;
    return target.IsEmpty() || ChangeScene(target);
}

bool CZuSceneChanger::SceneBack()
{
    CString target;
    if (!ZuSceneWalk::Back(m_aryScene, m_strCurrentScene, target))
        return false;
    return target.IsEmpty() || ChangeScene(target);
}

bool CZuSceneChanger::ModeNext()
{
    CScene* current = GetScene(m_strCurrentScene);
    return current && current->ModeNext();
}

bool CZuSceneChanger::ModeBack()
{
    CScene* current = GetScene(m_strCurrentScene);
    return current && current->ModeBack();
}

// The results of the calls are dropped, so a veto or an unknown name is not reported to the
// sender. An empty third parameter makes "Change" "Mode" act on the current scene.
void CZuSceneChanger::OnCommand(const CZuCommand& command)
{
    if (command.Kind.CompareNoCase(kCommandKind) != 0)
        return;
    const bool scene = command.sPrm1.CompareNoCase(u"Scene") == 0;
    const bool mode = command.sPrm1.CompareNoCase(u"Mode") == 0;
    if (command.Command.CompareNoCase(u"Change") == 0) {
        if (scene)
            ChangeScene(command.sPrm2);
        else if (mode)
            ChangeMode(command.sPrm2, command.sPrm3);
    } else if (command.Command.CompareNoCase(u"Next") == 0) {
        if (scene)
            SceneNext();
        else if (mode)
            ModeNext();
    } else if (command.Command.CompareNoCase(u"Back") == 0) {
        if (scene)
            SceneBack();
        else if (mode)
            ModeBack();
    }
}

// The scene is loaded before it is stored, so GetScene cannot return one that is half read. It is
// still inactive at this point, so loading it hides its items instead of showing them.
bool CZuSceneChanger::OnXMLLoad_SceneDef(CNodeData& node)
{
    CString name;
    node.GetAttributeString(u"name", name);
    auto scene = std::make_unique<CScene>(m_pStage);
    scene->XMLLoad(node);  // a scene that loads in part still stands
    AddScene(name, std::move(scene));
    return true;
}

bool CZuSceneChanger::OnXMLLoad_Init(CNodeData& node)
{
    node.GetAttributeString(u"mode", m_strInitScene);
    return true;
}
