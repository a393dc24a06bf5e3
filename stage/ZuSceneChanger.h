// CZuSceneChanger: a stage's named scenes, one of them current. A scene
// lists, per scene mode, items of the stage's Main items window (by name
// and class) to show, hide or fade, and the item mode each is to take.
// Changing the scene hides (or fades out) the old scene's items and shows
// (or fades in) the new one's; a scene's mode can be set, stepped forward
// or back. The items of the mode "All" belong to every mode of their
// scene and come first: the current mode's items follow once the "All"
// items have settled (shown, and no longer fading in or moving), looked at
// again every 100 ms.
//
// The stage's "SceneChanger" element makes the changer (CZuStage::
// CreateSceneChanger) and registers it as an observer of the stage's
// commands, so that commands of kind "SceneChange" drive it:
//
//   <SceneChanger>
//     <SceneDef name="intro">
//       <SceneItem mode="All" itemname="title" fade="in"/>
//       <SceneItem mode="Detail" itemname="panel" arrangemode="Wide" fade="both"/>
//       <Init mode="Detail"/>
//     </SceneDef>
//     <Init mode="intro"/>
//   </SceneChanger>
//
//   stage.GetSceneChanger()->Init();        // enters "intro"; the host's call
//
// Names: scene names are looked up exactly, but a change to the current
// scene's name in any case does nothing; the walks (Next, Back) match
// exactly and never wrap. Items named by a record that do not exist are
// skipped. Everything runs on the stage's thread.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "command/ZuCommandObserver.h"
#include "platform/afx/Array.h"
#include "platform/afx/String.h"
#include "stage/ZuStageTimer.h"
#include "xml/XMLLoad.h"

class CItem;
class CZuStage;

// The host's view of scene changes.
class CZuViewSceneChanger {
public:
    virtual ~CZuViewSceneChanger() = default;
    // Before the current scene `current` (empty for none) gives way to
    // `next`; false vetoes the change. True by default.
    virtual bool OnSceneChanging(const CString& next, const CString& current);
    // After `now` took the place of `previous` (empty for none).
    virtual void OnSceneChanged(const CString& now, const CString& previous);
};

class CZuSceneChanger : public CXMLLoad, public CZuCommandObserver {
public:
    class CScene;

    explicit CZuSceneChanger(CZuStage* stage);
    // Deletes every scene.
    ~CZuSceneChanger() override;
    CZuSceneChanger(const CZuSceneChanger&) = delete;
    CZuSceneChanger& operator=(const CZuSceneChanger&) = delete;

    // The host's view, not owned; null for none.
    void SetViewSceneChanger(CZuViewSceneChanger* view) { m_pView = view; }
    CZuViewSceneChanger* GetViewSceneChanger() const { return m_pView; }
    // Empty until a scene was entered.
    const CString& GetCurrentScene() const { return m_strCurrentScene; }
    // The scene given by "Init", entered by Init.
    const CString& GetInitScene() const { return m_strInitScene; }

    // Stores the scene under the name, deleting a scene stored there before
    // (the current one too: the new scene stays inactive until entered by
    // another name and back), and appends the name to the scene order.
    void AddScene(const CString& name, std::unique_ptr<CScene> scene);
    void RemoveSceneAll();
    // The scene stored under the name exactly, or null.
    CScene* GetScene(const CString& name) const;
    // Every name added, in order, a replaced one as often as it was added.
    const CStringArray& GetSceneOrder() const { return m_aryScene; }

    // Enters the scene: true at once for the current name in any case;
    // false for a name not stored exactly or when the view vetoes. The old
    // scene's items are hidden, the new one's shown, then the view told.
    bool ChangeScene(const CString& name);
    // Enters the scene given by "Init".
    bool Init() { return ChangeScene(m_strInitScene); }
    // Applies the current scene again; nothing without one.
    void Update();
    // Sets the mode of the scene (the current one when `scene` is empty):
    // a mode that differs, case ignored, is stored, and an active scene
    // applied. False when there is no such scene.
    bool ChangeMode(const CString& mode, const CString& scene);
    // The next or previous scene of the order after the current one (with
    // no current scene, Next enters the first); false at either end, for a
    // current name that is not in the order, or when the change fails.
    bool SceneNext();
    bool SceneBack();
    // The current scene's next or previous mode, in the same way.
    bool ModeNext();
    bool ModeBack();

    // Commands of kind "SceneChange" (case ignored, as the command and the
    // first parameter): "Change" "Scene" name; "Change" "Mode" mode
    // [scene]; "Next" or "Back" with "Scene" or "Mode". Others are ignored.
    void OnCommand(const CZuCommand& command) override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_SceneDef(CNodeData& node);
    bool OnXMLLoad_Init(CNodeData& node);
    void OnXMLLoadEnd() override {}

    CZuStage* const m_pStage;
    std::unordered_map<CString, std::unique_ptr<CScene>> m_mapScene;
    CStringArray m_aryScene;
    CString m_strCurrentScene;
    CString m_strInitScene;
    CZuViewSceneChanger* m_pView = nullptr;
};

// One scene: its records per scene mode, its active flag and its mode.
class CZuSceneChanger::CScene : public CXMLLoad, public CZuStageTimer::CNotify {
public:
    // One "SceneItem": which items, shown or hidden, how they fade, and
    // the item mode they take.
    class CSceneData {
    public:
        enum FADE { FADE_NONE = 0, FADE_IN = 1, FADE_OUT = 2, FADE_BOTH = 3 };
        // Leaves the item's mode alone (case ignored).
        static constexpr const WCHAR* kKeepModeName = u"SceneChangeControlerEmptyMode";

        bool m_bVisible = true;
        int m_nFade = FADE_NONE;
        CString m_strItemName;
        CString m_strClassName;
        // The item mode the items take whenever the record is applied;
        // empty: the default mode.
        CString m_strArrangeMode;
    };

    // The mode whose records belong to every mode, applied first.
    static constexpr const WCHAR* kAllModeName = u"All";
    // How often the "All" items are looked at while they settle.
    static constexpr int kPollMs = 100;
    // The fades' length.
    static constexpr int kFadeMs = 1000;

    explicit CScene(CZuStage* stage);
    ~CScene() override;
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // Appends the record to the mode's list (a new mode joins the mode
    // order); an empty current mode becomes this mode, and an active scene
    // is applied.
    void AddSceneItem(const CSceneData& data, const CString& mode);
    // Brings the items up to date: "All" first; once those are settled,
    // the current mode (a poll every 100 ms until then, when there is a
    // current mode).
    void Apply();
    // Applies the mode's records; true when every item they show is
    // settled.
    bool ApplyMode(const CString& mode);
    // Sets the mode when it differs, case ignored; an active scene is
    // applied.
    void SetMode(const CString& mode);
    // The next or previous mode of the order; see CZuSceneChanger.
    bool ModeNext();
    bool ModeBack();

    bool IsActive() const { return m_bActive; }
    void SetActive(bool active) { m_bActive = active; }
    const CString& GetCurrentMode() const { return m_strCurrentMode; }
    const CString& GetInitMode() const { return m_strInitMode; }
    const CStringArray& GetModeOrder() const { return m_aryMode; }
    // While the "All" items are awaited.
    bool IsPolling() const { return m_pTimer && m_pTimer->IsRunning(); }

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    void OnStageTimer() override;
    // Shows or hides one item as the record says; false when a shown item
    // has not settled.
    bool ApplyItem(CItem* item, const CSceneData& data) const;
    // Steps the mode to `target` (nothing for an empty one).
    bool StepMode(const CString& target);

    bool OnXMLLoad_SceneItem(CNodeData& node);
    bool OnXMLLoad_Init(CNodeData& node);
    // The initial mode becomes the current one, and the scene is applied:
    // an inactive scene hides its items.
    void OnXMLLoadEnd() override;

    CZuStage* const m_pStage;
    std::unique_ptr<CZuStageTimer> m_pTimer;
    std::unordered_map<CString, std::vector<CSceneData>> m_mapRecords;
    CStringArray m_aryMode;
    bool m_bActive = false;
    CString m_strCurrentMode;
    CString m_strInitMode;
};
