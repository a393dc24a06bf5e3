// The stage's life, windows, sizes, folders and parts; its elements are in
// ZuStageElements.cpp, the extra skin in ZuStageSkin.cpp.
#include "stage/ZuStage.h"

#include <filesystem>

#include "hook/ZuHookChangerDrawDIB.h"
#include "item/ZuAttachZuStage.h"
#include "item/ZuItem.h"
#include "platform/afx/File.h"
#include "platform/fundo/KCommonAPI.h"
#include "platform/fundo/KCustomizeWindowFrame.h"
#include "platform/fundo/KFile.h"
#include "platform/fundo/KMachineInfo.h"
#include "platform/fundo/KThreadWindow.h"
#include "platform/fundo/KUniqueClassManager.h"
#include "platform/winapi/System.h"
#include "platform/wigo/ItemsFloatingWnd.h"
#include "stage/ZuClassFactory.h"
#include "stage/ZuSceneChanger.h"
#include "stage/ZuStageSkin.h"
#include "xml/XMLNodeDataMaster.h"

namespace {

constexpr const WCHAR* kCompiledSuffix = u".xml_";
constexpr const WCHAR* kDefaultBaseClass = u"CZuItemPlain";

// A skin named with the copy's suffix is its own copy's path: it is read
// as XML when it does not read as a copy, and never removed.
bool IsOwnCopy(const CString& skinXml)
{
    CString drive, folder, name, ext;
    CKFile::SplitPath(skinXml, drive, folder, name, ext);
    return ext == kCompiledSuffix;
}

// Why no copy is written at a path that is taken.
CString TakenCopyPath(const CString& copy, const CXMLNodeDataMaster* master)
{
    if (master && master->GetOpendXmlPath() == copy)
        return u"the skin is named as its own compiled copy, and is never written over";
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(CFile::NativePath(copy), ignored))
        return u"not a regular file, and in the way of the compiled copy";
    return u"a file is there already, made since the skin was read";
}

}  // namespace

CZuStage::CZuStage()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuStage));
}

CZuStage::~CZuStage()
{
    Destroy();
    m_pSkin.reset();  // one set on a stage never created
    m_aryRetiredSkin.clear();
    m_pThreadWindow.reset();
}

// ---- Life -------------------------------------------------------------------

bool CZuStage::Create(HWND parent, const CString& skinXml, const CString& dataFolder, bool useCompiledCopy)
{
    m_createError.Clear();
    if (!CreateItemsWnd(parent)) {
        m_createError.message = u"the stage's window cannot be made on the parent window";
        return false;
    }
    if (!m_strXmlFolder.IsEmpty()) {
        m_createError.message = u"the stage is created already";
        return false;
    }
    bool fromCopy = false;
    bool created = CreateFromSkin(skinXml, dataFolder, useCompiledCopy, true, fromCopy);
    if (!created && fromCopy) {
        // The copy read soundly but does not build the stage. It is only a
        // cache of the XML, and must never make a good skin fail: it goes,
        // as a copy that does not read does, and the XML decides. A skin
        // named as its own copy is never removed.
        const CString copy = m_strCompiledPath;
        ReleaseCreated(false);
        if (!IsOwnCopy(skinXml))
            CKFile::RemoveSafe(copy);
        m_createError.Clear();
        created = CreateItemsWnd(parent) && CreateFromSkin(skinXml, dataFolder, useCompiledCopy, false, fromCopy);
        if (!created && m_createError.IsEmpty())
            m_createError.message = u"the stage's window cannot be made on the parent window";
    }
    if (!created) {
        if (m_pFloatingWnd)
            Destroy();
        m_strDataFolder.Empty();
        return false;
    }
    OnCreateEnd();
    return true;
}

bool CZuStage::CreateFromSkin(const CString& skinXml, const CString& dataFolder, bool useCompiledCopy, bool readCopy,
                              bool& fromCopy)
{
    fromCopy = false;
    const CString skinPath = skinXml.IsEmpty() ? CKCommonAPI::GetExePath() : skinXml;
    CString drive, folder, name, ext;
    CKFile::SplitPath(skinPath, drive, folder, name, ext);
    // A skin named without a folder lies in the working folder; the XML
    // folder is never empty while the stage is created.
    m_strXmlFolder = drive + folder;
    CKFile::PathAddBackslashCString(m_strXmlFolder);
    if (m_strXmlFolder.IsEmpty())
        m_strXmlFolder = u"./";
    SetDataFolder(dataFolder.IsEmpty() ? drive + folder : dataFolder);
    if (useCompiledCopy && !skinXml.IsEmpty())
        m_strCompiledPath = drive + folder + name + kCompiledSuffix;

    bool readFromXml = false;
    if (!skinXml.IsEmpty()) {
        m_pNodeMaster = std::make_unique<CXMLNodeDataMaster>();
        // A copy that reads back soundly is used whatever the XML's date; one
        // that does not is removed, and written anew at Destroy.
        if (readCopy && !m_strCompiledPath.IsEmpty() && !m_pNodeMaster->OpenFileCompiledXML(m_strCompiledPath) &&
            !IsOwnCopy(skinXml))
            CKFile::RemoveSafe(m_strCompiledPath);
        fromCopy = m_pNodeMaster->IsOpened();
        if (!fromCopy) {
            if (!m_pNodeMaster->OpenFileXML(skinXml)) {
                m_createError = m_pNodeMaster->GetOpenError();
                return false;
            }
            readFromXml = true;
        }
        if (!XMLLoad(*m_pNodeMaster)) {
            m_createError = GetLoadFailure();
            if (m_createError.IsEmpty())
                m_createError = CXMLLoadError(m_pNodeMaster->GetOpendXmlPath(), u"the skin does not load");
            return false;
        }
    }

    CItemsWnd* main = GetItemsWnd(ITEMSWNDKIND_MAIN);
    CString why;
    if (!main->GetpCItemBase() && !CreateBaseItem(ITEMSWNDKIND_MAIN, kDefaultBaseClass, &why)) {
        m_createError = CXMLLoadError(skinXml, u"the default Main base item: " + why);
        return false;
    }
    m_bWriteCompiledCopy = readFromXml;
    return true;
}

void CZuStage::Destroy()
{
    if (!m_pFloatingWnd)
        return;
    OnDestroy();
    WriteCompiledCopyAtDestroy();
    ReleaseCreated(true);
    m_strDataFolder.Empty();
}

void CZuStage::ReleaseCreated(bool releaseObservers)
{
    for (ITEMSWNDKIND kind : {ITEMSWNDKIND_TITLEBAR, ITEMSWNDKIND_MAIN}) {
        if (CItemsWnd* wnd = GetItemsWnd(kind))
            delete wnd->GetpCItemBase();  // its children go with it
    }
    if (releaseObservers)
        m_observable.ReleaseAllObserver();
    else if (m_pSceneChanger)
        m_observable.ReleaseObserver(m_pSceneChanger.get());
    // The skin's unnamed AnimeDIBs are the stage's own; a Create that
    // follows makes them anew.
    for (const CString& name : m_aryOwnAnimeDIB)
        CZuHookChangerDrawDIB::CAnimeDIB::DeleteAnimeDIB(name);
    m_aryOwnAnimeDIB.clear();
    m_pSkin.reset();
    m_aryRetiredSkin.clear();
    if (m_pFloatingWnd && m_pFloatingWnd->GetSafeHwnd())
        m_pFloatingWnd->DestroyWindow();
    m_pFloatingWnd.reset();

    m_pClassFactory.reset();
    m_pSceneChanger.reset();
    m_pUniqueClassManager.reset();
    m_pNodeMaster.reset();
    // The owner window's frame goes with the object that gave it, as its
    // sizing limits do: the next Create starts from the window's own frame.
    if (m_pWindowFrame && m_pWindowFrame->GetTargetWindow())
        m_pWindowFrame->SetFrameInfo(CKCustomizeWindowFrame::CFrameInfo());
    m_pWindowFrame.reset();
    m_strXmlFolder.Empty();
    m_strCompiledPath.Empty();
    m_bWriteCompiledCopy = false;
}

void CZuStage::AddOwnAnimeDIB(const CString& name)
{
    m_aryOwnAnimeDIB.push_back(name);
}

void CZuStage::WriteCompiledCopyAtDestroy()
{
    // Only a tree that a successful Create read from the XML is written:
    // after a failed or partial load the tree is not the skin.
    const bool write = m_bWriteCompiledCopy && !m_strCompiledPath.IsEmpty();
    m_bWriteCompiledCopy = false;
    m_copyError.Clear();
    if (!write)
        return;
    if (CKFile::IsPathExist(m_strCompiledPath)) {
        m_copyError = CXMLLoadError(m_strCompiledPath, TakenCopyPath(m_strCompiledPath, m_pNodeMaster.get()));
        return;
    }
    try {
        WriteCompiledXML(m_strCompiledPath);
    } catch (...) {
        // Any failure (archive, file, memory) leaves no copy, and the
        // teardown goes on: the skin simply has no compiled copy.
        m_copyError = m_pNodeMaster ? m_pNodeMaster->GetWriteError() : CXMLLoadError();
        if (m_copyError.IsEmpty())
            m_copyError = CXMLLoadError(m_strCompiledPath, u"the copy cannot be written");
        CKFile::RemoveSafe(m_strCompiledPath);
    }
}

bool CZuStage::CreateItemsWnd(HWND parent)
{
    if (m_pFloatingWnd)
        return true;
    auto floating = std::make_unique<CItemsFloatingWnd>();
    if (!floating->Create(parent))
        return false;
    m_pFloatingWnd = std::move(floating);
    m_pThreadWindow = CKThreadWindow::CreateInstance(m_pFloatingWnd->GetSafeHwnd());
    m_pUniqueClassManager = std::make_unique<CKUniqueClassManager>();
    return true;
}

// ---- Windows ----------------------------------------------------------------

CItemsWnd* CZuStage::GetItemsWnd(ITEMSWNDKIND kind) const
{
    if (!m_pFloatingWnd || (kind != ITEMSWNDKIND_MAIN && kind != ITEMSWNDKIND_TITLEBAR))
        return nullptr;
    return m_pFloatingWnd->GetItemsWnd(kind);
}

CWnd* CZuStage::GetParentWindow() const
{
    return m_pFloatingWnd ? m_pFloatingWnd->GetParent() : nullptr;
}

CWnd* CZuStage::GetSafeOwner() const
{
    CItemsWnd* main = GetItemsWnd(ITEMSWNDKIND_MAIN);
    return main ? main->GetParentOwner() : nullptr;
}

// ---- Size -------------------------------------------------------------------

void CZuStage::SetSize(const CSize& size)
{
    if (m_pFloatingWnd)
        m_pFloatingWnd->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void CZuStage::SetRect(const CRect& rect)
{
    if (m_pFloatingWnd)
        m_pFloatingWnd->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
}

void CZuStage::SetAutoResize(bool autoResize, const CRect& margins)
{
    if (m_pFloatingWnd)
        m_pFloatingWnd->SetAutoResize(autoResize, margins);
}

void CZuStage::SetMinimumSize(const CSize& size)
{
    if (!m_pFloatingWnd)
        return;
    CSize result = size;
    // A size of the whole display or more means the work area, plus the excess.
    const CSize display = CKMachineInfo::GetDisplaySize();
    const CRect work = CKMachineInfo::GetWorkArea();
    if (result.cx >= display.cx)
        result.cx = work.Width() + (result.cx - display.cx);
    if (result.cy >= display.cy)
        result.cy = work.Height() + (result.cy - display.cy);
    if (CWnd* parent = m_pFloatingWnd->GetParent()) {
        CRect client, window;
        parent->GetClientRect(&client);
        parent->GetWindowRect(&window);
        result.cx += client.Width() - window.Width();
        result.cy += client.Height() - window.Height();
    }
    bool autoResize = false;
    CRect margins;
    m_pFloatingWnd->GetAutoResize(autoResize, margins);
    if (autoResize) {
        result.cx -= margins.left + margins.right;
        result.cy -= margins.top + margins.bottom;
    }
    if (m_pFloatingWnd->IsTitleBarVisible())
        result.cy -= m_pFloatingWnd->GetTitleBarHeight();
    if (CItem* base = GetItemsWnd(ITEMSWNDKIND_MAIN)->GetpCItemBase())
        base->SetMinimumSize(result);
}

// ---- Items ------------------------------------------------------------------

bool CZuStage::SearchItem(CItemPtrArray& out, const CString& name, const CString& className, ITEMSWNDKIND kind) const
{
    CItemsWnd* wnd = GetItemsWnd(kind);
    return wnd && wnd->SearchItem(out, name, className);
}

CItem* CZuStage::SearchItem(const CString& name, const CString& className, ITEMSWNDKIND kind) const
{
    CItemsWnd* wnd = GetItemsWnd(kind);
    return wnd ? wnd->SearchItem(name, className) : nullptr;
}

bool CZuStage::IsCreatedItem(const CItem* item) const
{
    for (ITEMSWNDKIND kind : {ITEMSWNDKIND_TITLEBAR, ITEMSWNDKIND_MAIN}) {
        CItemsWnd* wnd = GetItemsWnd(kind);
        if (wnd && wnd->IsCreatedCItem(item))
            return true;
    }
    return false;
}

CZuItem* CZuStage::CreateBaseItem(ITEMSWNDKIND kind, const CString& className, CString* why)
{
    CString ignored;
    CString& reason = why ? *why : ignored;
    CItemsWnd* wnd = GetItemsWnd(kind);
    if (!wnd) {
        reason = u"the stage has no such items window";
        return nullptr;
    }
    delete wnd->GetpCItemBase();
    CZuClassFactory* factory = GetClassFactory();
    CZuItem* made = factory ? factory->NewItem(className) : nullptr;
    CItem* item = CZuItem::GetItem(made);
    if (!item) {
        delete made;
        reason =
            className.IsEmpty() ? CString(u"no \"classname\" is given") : u"unknown item class \"" + className + u"\"";
        return nullptr;
    }
    CZuAttachZuStage::CreateModule(item)->SetZuStage(this);
    if (!item->Create(wnd)) {
        delete made;  // never part of the tree: nobody else would free it
        reason = u"the item of class \"" + className + u"\" cannot be created";
        return nullptr;
    }
    OnCreatedBaseItem(kind);
    return made;
}

// ---- Parts ------------------------------------------------------------------

CZuClassFactory* CZuStage::GetClassFactory()
{
    if (!m_pClassFactory)
        m_pClassFactory.reset(CreateClassFactory());
    return m_pClassFactory.get();
}

CZuClassFactory* CZuStage::CreateClassFactory()
{
    return new CZuClassFactory(this);
}

CZuSceneChanger* CZuStage::CreateSceneChanger()
{
    if (!m_pSceneChanger) {
        m_pSceneChanger = std::make_unique<CZuSceneChanger>(this);
        m_observable.AddObserver(m_pSceneChanger.get());
    }
    return m_pSceneChanger.get();
}

// ---- Folders, define strings ------------------------------------------------

void CZuStage::SetDataFolder(const CString& folder)
{
    CString ended(folder);
    CKFile::PathAddBackslashCString(ended);
    if (ended == m_strDataFolder)
        return;
    m_strDataFolder = ended;
    OnChangedDataFolder();
}

void CZuStage::SetDefineString(const CString& name, const CString& text)
{
    m_mapDefineString.SetAt(name, text);
}

CString CZuStage::GetDefineString(const CString& name) const
{
    CString text;
    m_mapDefineString.Lookup(name, text);
    return text;
}

// ---- Extra skin, compiled copy ----------------------------------------------

void CZuStage::SetSkinXml(const CString& path)
{
    const CString fullPath = PathIsRelativeW(path) ? m_strXmlFolder + path : path;
    if (m_pSkin && m_pSkin->GetSkinXml().CompareNoCase(path) == 0 &&
        m_pSkin->GetFullPath().CompareNoCase(fullPath) == 0)
        return;
    if (m_pSkin) {
        m_pSkin->DeleteItems();
        m_aryRetiredSkin.push_back(std::move(m_pSkin));
    }
    if (path.IsEmpty())
        return;
    m_pSkin = std::make_unique<CSkin>(this, path, fullPath);
    m_pSkin->Load();
}

CString CZuStage::GetSkinXml(CString& fullPath) const
{
    if (!m_pSkin) {
        fullPath.Empty();
        return CString();
    }
    fullPath = m_pSkin->GetFullPath();
    return m_pSkin->GetSkinXml();
}

void CZuStage::WriteCompiledXML(const CString& path) const
{
    if (!m_pNodeMaster)
        throw CArchiveException(CArchiveException::genericException, path);
    m_pNodeMaster->WriteCompiledXML(path);
}

// ---- Commands, extension points ---------------------------------------------

void CZuStage::OnCommand(const CZuCommand& command)
{
    // A posted command reaches the stage after its delay: the host's
    // observers get it at once, not after the delay once more.
    m_observable.PassOnCommand(command);
}

void CZuStage::OnCreatedBaseItem(ITEMSWNDKIND) {}

void CZuStage::OnCreateEnd() {}

void CZuStage::OnDestroy() {}

void CZuStage::OnChangedDataFolder() {}
