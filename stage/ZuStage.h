// CZuStage: what a host creates to show a skin in one of its windows.
//
// The stage owns a floating items window with two items windows, "Main"
// and "TitleBar", each with at most one base item. Create reads the skin
// (or its compiled copy) and loads the root element, "ZuStage", into the
// stage itself: the stage's elements make the base items, and the items'
// elements everything below them. The items' commands reach the stage as a
// command observer and go on, unchanged, to the stage's own observable,
// where the host registers its observers:
//
//   CZuStage stage;
//   stage.GetCommandObservable().AddObserver(&hostObserver);
//   if (!stage.Create(hostWindow, u"/skins/app.xml", CString(), true))
//       Report(stage.GetCreateError().ToString());  // "file:line:column: why"
//   ...                                 // commands reach hostObserver
//   stage.Destroy();                    // writes app.xml_ beside the skin,
//                                       // or says why in GetCompiledCopyError
//
// A stage may be created and destroyed repeatedly. It lives on the thread
// that created it and takes no locks; its thread window queues work from
// other threads onto that thread.
#pragma once

#include <memory>
#include <vector>

#include "command/ZuCommandObservable.h"
#include "command/ZuCommandObserver.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/Map.h"
#include "platform/afx/String.h"
#include "platform/wigo/ItemPtrArray.h"
#include "xml/XMLLoad.h"

class CItem;
class CItemsFloatingWnd;
class CItemsWnd;
class CKCustomizeWindowFrame;
class CKThreadWindow;
class CKUniqueClassManager;
class CWnd;
class CXMLNodeDataMaster;
class CZuClassFactory;
class CZuItem;
class CZuSceneChanger;

class CZuStage : public CXMLLoad, public CZuCommandObserver {
public:
    enum ITEMSWNDKIND {
        ITEMSWNDKIND_MAIN = 0,
        ITEMSWNDKIND_TITLEBAR = 1,
    };

    // The extra skin (SetSkinXml): a second skin file loaded into the
    // created stage, whose items the stage deletes again when the extra
    // skin is replaced or the stage destroyed (stage/ZuStageSkin.h).
    class CSkin;

    // Nothing created, empty folders and define strings.
    CZuStage();
    // Destroy(), then the thread window is released.
    ~CZuStage() override;
    CZuStage(const CZuStage&) = delete;
    CZuStage& operator=(const CZuStage&) = delete;

    // ---- Life ----
    // Makes the floating window on `parent` (when there is none yet), reads
    // the skin and loads it into the stage; makes a plain Main base item
    // when the skin made none. An empty `skinXml` reads no skin (the
    // executable's folder stands for the skin's). An empty `dataFolder`
    // means the skin's folder. `useCompiledCopy`: read the compiled copy
    // (the skin's name with ".xml_") when there is a sound one, and write
    // it at Destroy when there was none. False when the stage is created
    // already (nothing changes), or when the skin cannot be read or its
    // load fails (the stage is destroyed then). A compiled copy that reads
    // soundly but does not build the stage is a cache gone bad: the stage
    // undoes what it built (the observers stay; OnDestroy is not called),
    // removes the copy and creates once more from the XML, whose result
    // the host sees. OnCreatedBaseItem may so come twice in one Create.
    bool Create(HWND parent, const CString& skinXml, const CString& dataFolder, bool useCompiledCopy);
    // Why the last Create failed: the file at fault (the skin, a DTD or an
    // entity file it reads, the file of a separate item's skin), where in
    // it when the parser knows, and what went wrong: not found, not a
    // regular file, not readable, the parser's message, a nesting limit,
    // the path of the element whose load failed and why (an unknown base
    // item class, say). Empty after a Create that succeeded.
    const CXMLLoadError& GetCreateError() const { return m_createError; }
    // Deletes the items, the windows and the parts, and writes the compiled
    // copy when the last Create read the skin from XML and succeeded. Keeps
    // the thread window, the define strings and the observable (without
    // observers). Nothing without a floating window.
    void Destroy();
    // Why the last Destroy wrote no compiled copy though it was to write
    // one: the first element (in the copy's order) whose subtree did not
    // compile and why (an element nothing reads, a "DefaultNode" file not
    // found, a kept node that nothing read), a file error, or a path taken
    // already. Empty when it wrote the copy or had none to write (no copy
    // asked for, or the skin read from its copy).
    const CXMLLoadError& GetCompiledCopyError() const { return m_copyError; }
    // The floating window on `parent`, its thread window and the
    // unique-class manager, when there is no floating window yet. True.
    bool CreateItemsWnd(HWND parent);

    // ---- Windows ----
    CItemsFloatingWnd* GetItemsFloatingWnd() const { return m_pFloatingWnd.get(); }
    // Null without a floating window, or for another kind.
    CItemsWnd* GetItemsWnd(ITEMSWNDKIND kind) const;
    // The floating window's parent; null without a floating window.
    CWnd* GetParentWindow() const;
    // The top-level window that holds the Main items window; null without.
    CWnd* GetSafeOwner() const;

    // ---- Size (nothing without a floating window) ----
    // The floating window's size; its position stays.
    void SetSize(const CSize& size);
    // The floating window's position and size.
    void SetRect(const CRect& rect);
    // Whether the floating window follows its parent's client area, less
    // the margins.
    void SetAutoResize(bool autoResize, const CRect& margins);
    // The Main base item's minimum size, from the minimum size wanted of
    // the owner window: less the owner's frame, the floating window's
    // margins and the title bar.
    void SetMinimumSize(const CSize& size);

    // ---- Items ----
    // The items of that name and class in that items window (an empty name
    // or class matches every item), depth first from the base item.
    bool SearchItem(CItemPtrArray& out, const CString& name, const CString& className,
                    ITEMSWNDKIND kind = ITEMSWNDKIND_MAIN) const;
    // The first of them, or null.
    CItem* SearchItem(const CString& name, const CString& className, ITEMSWNDKIND kind = ITEMSWNDKIND_MAIN) const;
    // True while the TitleBar or the Main items window holds the item.
    bool IsCreatedItem(const CItem* item) const;

    // ---- Parts ----
    // The class factory, made on first use by CreateClassFactory.
    CZuClassFactory* GetClassFactory();
    // The scene changer, made once and registered as an observer of the
    // stage's commands ("SceneChanger" makes it); deleted with Destroy.
    CZuSceneChanger* CreateSceneChanger();
    // Null until made.
    CZuSceneChanger* GetSceneChanger() const { return m_pSceneChanger.get(); }
    // The node tree of the skin; null while no skin is read.
    const CXMLNodeDataMaster* GetXMLNodeDataMaster() const { return m_pNodeMaster.get(); }
    // The owner window's frame, made by the first "OwnerWindow" element.
    CKCustomizeWindowFrame* GetKCustomizeWindowFrame() const { return m_pWindowFrame.get(); }
    // The objects the stage's items share by name; made with the floating window.
    CKUniqueClassManager* GetKUniqueClassManager() const { return m_pUniqueClassManager.get(); }
    // The queue into the stage's thread.
    std::shared_ptr<CKThreadWindow> GetThreadWindow() const { return m_pThreadWindow; }
    // Where the host and others register their command observers.
    CZuCommandObservable& GetCommandObservable() { return m_observable; }
    const CZuCommandObservable& GetCommandObservable() const { return m_observable; }

    // ---- Folders (each ends with "/" once set) ----
    const CString& GetDataPath() const { return m_strDataFolder; }
    // The data folder followed by the name.
    CString GetDataFullPath(const CString& name) const { return m_strDataFolder + name; }
    // The skin's folder; not empty exactly while the stage is created.
    const CString& GetXmlFolder() const { return m_strXmlFolder; }
    // The compiled copy's path; empty when none is used.
    const CString& GetCompiledXMLPath() const { return m_strCompiledPath; }

    // ---- Animated bitmaps ----
    // An AnimeDIB that the skin defined without a name, under the unique
    // name it was given: the stage deletes it from the thread's AnimeDIBs
    // when it is taken apart. Named ones stay, shared by the thread.
    void AddOwnAnimeDIB(const CString& name);

    // ---- Define strings: name to text, set by the host and by the skin ----
    void SetDefineString(const CString& name, const CString& text);
    // The text, or an empty string.
    CString GetDefineString(const CString& name) const;

    // ---- Extra skin ----
    // Replaces the extra skin by the skin at `path` (relative to the skin's
    // folder), loaded with the stage's elements; an empty path only removes
    // it. The same path again does nothing. A replaced skin's items go at
    // once, its node tree with Destroy, as the skin's own tree does.
    void SetSkinXml(const CString& path);
    // The path as the host gave it (empty when none), and the full path.
    CString GetSkinXml(CString& fullPath) const;

    // The skin's node tree as a compiled copy at `path`. Throws
    // CArchiveException when there is no tree or it cannot be written, and
    // lets file errors through; a failed write leaves no file.
    void WriteCompiledXML(const CString& path) const;

    // Passes the command on, unchanged, through the stage's observable; a
    // posted one has waited for its delay already and goes on at once.
    void OnCommand(const CZuCommand& command) override;

    // The stage's elements.
    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    // The host's extension points; empty here.
    // A base item of that kind was made, before its XML is loaded.
    virtual void OnCreatedBaseItem(ITEMSWNDKIND kind);
    // Create is about to return true.
    virtual void OnCreateEnd();
    // Destroy begins; everything still exists.
    virtual void OnDestroy();
    // The data folder took a new value.
    virtual void OnChangedDataFolder();
    // A new factory for this stage; a host with item classes of its own
    // returns a factory that knows them.
    virtual CZuClassFactory* CreateClassFactory();

private:
    // One object of the stage's parts, deleted with Destroy.
    template <class T>
    using Owned = std::unique_ptr<T>;

    // Ends the folder with "/"; a change calls OnChangedDataFolder.
    void SetDataFolder(const CString& folder);
    // The base item of that kind, replacing the one there; null for an
    // unknown class or when the item cannot be created, `why` saying which.
    CZuItem* CreateBaseItem(ITEMSWNDKIND kind, const CString& className, CString* why = nullptr);
    // Create's steps from the folders to the Main base item. False with
    // the create error set; the caller takes the stage apart. `readCopy`:
    // the compiled copy may be read; `fromCopy` tells whether it was.
    bool CreateFromSkin(const CString& skinXml, const CString& dataFolder, bool useCompiledCopy, bool readCopy,
                        bool& fromCopy);
    // Takes apart what Create made, as Destroy does after writing the copy;
    // the observers are released too when asked. The data folder stays.
    void ReleaseCreated(bool releaseObservers);
    // Writes the compiled copy at Destroy; every failure is absorbed, and
    // kept as the compiled copy's error.
    void WriteCompiledCopyAtDestroy();

    // The elements.
    bool OnXMLLoad_ZuStage(CNodeData& node);
    bool OnXMLLoad_BaseItem(CNodeData& node);
    bool OnXMLLoad_Define_AnimeDIB(CNodeData& node);
    bool OnXMLLoad_ScalableWindow(CNodeData& node);
    bool OnXMLLoad_DefaultDefaultDrawEnable(CNodeData& node);
    bool OnXMLLoad_SceneChanger(CNodeData& node);
    bool OnXMLLoad_ReferItem(CNodeData& node);
    bool OnXMLLoad_SetDataFolder(CNodeData& node);
    bool OnXMLLoad_OwnerWindow(CNodeData& node);

    Owned<CItemsFloatingWnd> m_pFloatingWnd;
    CString m_strDataFolder;
    CString m_strXmlFolder;
    CString m_strCompiledPath;
    Owned<CZuClassFactory> m_pClassFactory;
    Owned<CZuSceneChanger> m_pSceneChanger;
    Owned<CKUniqueClassManager> m_pUniqueClassManager;
    Owned<CXMLNodeDataMaster> m_pNodeMaster;
    CMapStringToString m_mapDefineString{10};
    Owned<CKCustomizeWindowFrame> m_pWindowFrame;
    Owned<CSkin> m_pSkin;
    // Extra skins replaced since Create, their items deleted: the items
    // that stay may keep nodes of their trees ("KeepNodeData" through a
    // "ReferItem"), so the trees live until Destroy.
    std::vector<Owned<CSkin>> m_aryRetiredSkin;
    std::shared_ptr<CKThreadWindow> m_pThreadWindow;
    CZuCommandObservable m_observable;
    // The unnamed AnimeDIBs the skin defined (AddOwnAnimeDIB).
    std::vector<CString> m_aryOwnAnimeDIB;
    // Set when a Create read the skin from XML and succeeded; only then
    // does Destroy write the compiled copy.
    bool m_bWriteCompiledCopy = false;
    CXMLLoadError m_createError;
    CXMLLoadError m_copyError;
};
