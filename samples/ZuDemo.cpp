// The demo host: a program that gives Zu a window and the sample skin.
//
// It creates a stage from the skin, gives the items their texts, puts a
// column header of its own above the cards (made through the host's class
// factory; a click on a column sends "List" "Sort" with its name), renders the
// stage to a PNG file, sends a scripted click to one item, then one to the
// check box "loop" when the skin has it, drags the volume slider's thumb, and
// prints the commands that reach the host; each scripted click also moves
// the progress bar below the status line a step. The host answers "Player" "Play"
// by putting card1 in the mode "Selected", while the click turns the toggle
// "play" from "Stopped" to "Playing" (its title, strip and blinking lamp); a
// second PNG (the first's name with "-clicked") shows the stage after the
// click, once the card's slide ends.
// Beside the genres the host fills a library (a group view A of its own
// subclass, made by its class factory: collections, shelves and books);
// the scripted run scrolls to it, renders a PNG ("-library") of its
// brackets and stripes, clicks a book and prints the selection the view's
// host hears.
// Below the cards the host fills an album view (a group view B of its own
// subclass, made by its class factory); the scripted run clicks a track,
// prints the selection the view's host hears, switches the view to
// ReportIcon and renders a third PNG ("-albums") that shows its rows.
// With an X display (and without --headless) it then shows the stage in a
// real window until that window is closed. The stage keeps the skin's
// compiled copy beside the skin: the first run reads the XML and writes the
// copy at the end, later runs read the copy. When the skin does not load,
// or no copy can be written, it prints why ("file:line:column: message").
// The host enters the skin's first scene (its two cards are two scenes),
// and watches its own window's WM_COMMANDs: the scripted run sends one,
// which reaches the host as a command of the stage's base item. Each
// printed command says on which thread it reached the host.
//
// With --thread the stage runs on a CZuStageThread: the host's work goes
// to it as tasks, and its commands come back as commands of a host item.
//
//   zu_demo [--headless] [--thread] [--skin FILE] [--png FILE] [--click ITEM]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Zu.h"

namespace {

struct COptions {
    bool headless = false;
    bool thread = false;
    std::string skin;
    std::string png = "zu-demo.png";
    std::string click = "play";
};

void Usage()
{
    std::fprintf(stderr, "usage: zu_demo [--headless] [--thread] [--skin FILE] [--png FILE] [--click ITEM]\n"
                         "  --headless    never open a real window, even with a display\n"
                         "  --thread      run the stage on a thread of its own (no compiled copy)\n"
                         "  --skin FILE   the skin to show (default: skin/demo.xml beside the program)\n"
                         "  --png FILE    where the rendered stage goes (default: zu-demo.png); the stage after\n"
                         "                the click goes beside it, \"-clicked\" added to its name\n"
                         "  --click ITEM  the item that the scripted click goes to (default: play)\n");
}

// False with the reason when an option is unknown or lacks its value.
bool ParseOptions(int argc, char** argv, COptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string* value = nullptr;
        if (arg == "--headless" || arg == "--thread") {
            (arg == "--headless" ? options.headless : options.thread) = true;
            continue;
        }
        if (arg == "--skin")
            value = &options.skin;
        else if (arg == "--png")
            value = &options.png;
        else if (arg == "--click")
            value = &options.click;
        if (!value) {
            error = "unknown option " + arg;
            return false;
        }
        if (i + 1 >= argc) {
            error = "option " + arg + " needs a value";
            return false;
        }
        *value = argv[++i];
    }
    return true;
}

std::string DefaultSkin()
{
    CString drive, folder, name, ext;
    CKFile::SplitPath(CKCommonAPI::GetExePath(), drive, folder, name, ext);
    return (drive + folder).ToUtf8() + "skin/demo.xml";
}

// The texts of the skin's items, given through their CIITextBox (the skin
// makes each one's text draw hook, and with it the text box); the buttons
// have their titles from the skin.
void SetTexts(CZuStage& stage)
{
    const struct {
        const char16_t* item;
        const char16_t* text;
    } texts[] = {
        {u"card1", u"Card 1"},
        {u"card2", u"Card 2"},
        {u"card3", u"Card 3"},
        {u"card4", u"Card 4"},
        {u"card5", u"Card 5"},
        {u"card6", u"Card 6"},
        {u"status", u"Now playing: a status line too long for its place, so that it scrolls by from right to left "
                    u"and comes back to rest, again and again"},
    };
    for (const auto& t : texts)
        if (CIITextBox* box = CIITextBox::GetModule(stage.SearchItem(t.item, CString())))
            box->SetText(t.text);
}

void SelectCard1(CZuStage& stage)
{
    if (CZuItem* card = CZuItem::GetZuItem(stage.SearchItem(u"card1", CString())))
        card->SetItemMode(u"Selected");
}

// Prints the volume slider's position.
void PrintVolume(CZuStage& stage)
{
    if (auto* volume = dynamic_cast<CItemSlider*>(stage.SearchItem(u"volume", CString())))
        std::printf("    volume: %d\n", volume->GetPos());
}

// Opens the modal about panel once the command's delivery is over; its
// "ok" or "cancel" ends it.
void OpenAboutPanel(CZuStage& stage)
{
    CItemRef panel(stage.SearchItem(u"aboutpanel", CString()));
    CThreadLoop::Current().PostTask([panel] {
        if (CItem* item = panel.GetAlive(); item && !item->IsModalItem())
            std::printf("  about panel closed with %d\n", item->DoModalItem());
    });
}

// The tree view of the skin's "folders" scroll view, or null.
CZuItemTreeView* FolderView(CZuStage& stage)
{
    auto* scroll = dynamic_cast<CZuItemTreeScrollView*>(stage.SearchItem(u"folders", CString()));
    return scroll ? scroll->GetTreeView() : nullptr;
}

// The folder tree of the skin's "folders" view: two folders of files, the
// labels given by the host. The rows move to their places at once; the
// host waits for them before it renders.
void FillFolders(CZuStage& stage, CZuTreeList& tree)
{
    CZuItemTreeView* view = FolderView(stage);
    if (!view)
        return;
    tree.Initialize(u"");
    CZuTreeListElement* root = tree.GetElementRoot();
    root->Expand(true);
    const struct {
        const char16_t* folder;
        const char16_t* files[2];
    } folders[] = {{u"Music", {u"intro.ogg", u"theme.ogg"}}, {u"Pictures", {u"cover.png", u"stage.png"}}};
    std::vector<std::pair<CZuTreeListElement*, const char16_t*>> labels;
    for (const auto& f : folders) {
        CZuTreeListElement* folder = tree.AddChildElement(root, u"Folder", -1);
        labels.emplace_back(folder, f.folder);
        for (const char16_t* file : f.files)
            labels.emplace_back(tree.AddChildElement(folder, u"File", -1), file);
    }
    view->Initialize(&tree);
    for (const auto& [element, label] : labels)
        if (auto* row = dynamic_cast<CZuItemTreeView::CElement*>(element->GetView()))
            row->SetElementText(label);
}

// The host's observer: prints every command that the stage passes on,
// selects card1 on the skin's "Player" "Play" (`onPlay`), opens the about
// panel on its "App" "About" (`onAbout`), prints the volume slider's
// position on "Player" "Volume" (`onVolume`) and closes the host window on its
// "App" "Quit".
class CHostObserver : public CZuCommandObserver {
public:
    CHostObserver(HWND host, std::function<void()> onPlay, std::function<void()> onAbout = {},
                  std::function<void()> onVolume = {})
        : m_host(host), m_onPlay(std::move(onPlay)), m_onAbout(std::move(onAbout)), m_onVolume(std::move(onVolume)),
          m_thread(GetCurrentThreadId())
    {}
    int GetCount() const { return m_count; }
    void OnCommand(const CZuCommand& command) override
    {
        ++m_count;
        if (command.Kind == u"App" && command.Command == u"Quit")
            PostMessageW(m_host, WM_CLOSE, 0, 0);
        if (command.Kind == u"App" && command.Command == u"About" && m_onAbout)
            m_onAbout();
        if (command.Kind == u"Player" && command.Command == u"Play")
            m_onPlay();
        std::printf("  command: Kind=%s Command=%s", command.Kind.ToUtf8().c_str(), command.Command.ToUtf8().c_str());
        const CString* params[] = {&command.sPrm1, &command.sPrm2, &command.sPrm3};
        for (int i = 0; i < 3; ++i)
            if (!params[i]->IsEmpty())
                std::printf(" sPrm%d=%s", i + 1, params[i]->ToUtf8().c_str());
        std::printf(" (%s)\n", GetCurrentThreadId() == m_thread ? "on the host's thread" : "on another thread");
        if (command.Kind == u"Player" && command.Command == u"Volume" && m_onVolume)
            m_onVolume();
    }

private:
    HWND m_host;
    std::function<void()> m_onPlay;
    std::function<void()> m_onAbout;
    std::function<void()> m_onVolume;
    const DWORD m_thread;
    int m_count = 0;
};

// The days panel: a group view C that prints what its host hears. Days
// are sub groups, pictures their elements.
class CDemoDays : public CZuItemGroupViewC {
public:
    static std::string NameOf(const CID& id)
    {
        if (const CElementID element(id); !element.IsEmpty())
            return "picture " + std::to_string(element.GetSerialIndex() + 1);
        if (const CSubGroupID day(id); !day.IsEmpty())
            return "day " + std::to_string(day.GetIndex() + 1);
        return "nothing";
    }
    void OnGroupViewModeChanged() override { std::printf("  days: view mode %d\n", GetSetting().m_nViewMode); }
    void OnZuItemGroupViewChangedSubGroupOpenClose(CSubGroupID id) override
    {
        std::printf("  days: %s %s\n", NameOf(id).c_str(), id.IsOpened() ? "opened" : "closed");
    }
    void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) override
    {
        if (notify->GetChangedElements().GetSize() > 0)
            std::printf("  days: %d selection change(s)\n", static_cast<int>(notify->GetChangedElements().GetSize()));
    }
    void OnZuGroupView_InlineEditShowEditBox(const CID& id, const CString& column, HWND edit) override
    {
        (void)edit;
        std::printf("  days: editing %s of %s\n", column.ToUtf8().c_str(), NameOf(id).c_str());
    }
    void OnZuGroupViewTextChanged(const CID& id, const CString& column, const CString& text) override
    {
        std::printf("  days: %s of %s is now \"%s\"\n", column.ToUtf8().c_str(), NameOf(id).c_str(),
                    text.ToUtf8().c_str());
    }
    void OnZuGroupView_InlineEditFinished() override { std::printf("  days: edit finished\n"); }
};

// The host's album view: albums are its sub groups, their tracks its
// elements. Its rows are skin items, so that they take the skin's row look;
// it prints each selection change it hears and each change of view mode.
class CDemoAlbumView : public CZuItemGroupViewB {
public:
    CItem* NewSubGroup() override { return new CZuItemPlain; }
    void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) override
    {
        if (notify->GetChangedElements().GetSize() == 0)
            return;
        std::string names;
        CArray<CElementID> tracks;
        GetSelectedElementIDs(tracks);
        for (int i = 0; i < tracks.GetSize(); ++i) {
            CString text;
            if (CIITextBox* box = CIITextBox::GetModule(tracks[i].GetItem()))
                text = box->GetText();
            names += (names.empty() ? "\"" : ", \"") + text.ToUtf8() + "\"";
        }
        const auto* scope = dynamic_cast<const CAfterNotify*>(notify);
        std::printf("  albums: the host hears %s selected (%s)\n", names.empty() ? "nothing" : names.c_str(),
                    scope && scope->IsUserOperation() ? "by the user" : "not by the user");
    }
    void OnGroupViewModeChanged() override
    {
        const int mode = GetSetting().m_nViewMode;
        std::printf("  albums: view mode %s\n", mode == VIEWMODE_REPORT       ? "Report"
                                                : mode == VIEWMODE_REPORTICON ? "ReportIcon"
                                                : mode == VIEWMODE_ICON       ? "Icon"
                                                                              : "none");
    }
};

// The host's library: collections are its super groups, shelves its sub
// groups, books its elements. It prints each selection change it hears.
class CDemoLibraryView : public CZuItemGroupView {
public:
    void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) override
    {
        if (notify->GetChangedElements().GetSize() == 0)
            return;
        std::string names;
        CArray<CElementID> books;
        GetSelectedElementIDs(books);
        for (int i = 0; i < books.GetSize(); ++i)
            names += (names.empty() ? "\"" : ", \"") + books[i].GetItem()->GetName().ToUtf8() + "\"";
        const auto* scope = dynamic_cast<const CAfterNotify*>(notify);
        std::printf("  library: the host hears %s selected (%s)\n", names.empty() ? "nothing" : names.c_str(),
                    scope && scope->IsUserOperation() ? "by the user" : "not by the user");
    }
};

// The host's class factory: it also makes column headers, which the
// stage's own factory leaves to the views that hold one, and makes the
// skin's group views A as its library, group views B as its album view
// and group views C as its days panel.
class CDemoFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        if (className.CompareNoCase(CZuItemColumnHeader::GetClassNameW()) == 0)
            return new CZuItemColumnHeader;
        if (className.CompareNoCase(CZuItemGroupView::GetClassNameW()) == 0)
            return new CDemoLibraryView;
        if (className.CompareNoCase(CZuItemGroupViewB::GetClassNameW()) == 0)
            return new CDemoAlbumView;
        if (className.CompareNoCase(CZuItemGroupViewC::GetClassNameW()) == 0)
            return new CDemoDays;
        return CZuClassFactory::NewItem(className);
    }
};

class CDemoStage : public CZuStage {
protected:
    CZuClassFactory* CreateClassFactory() override { return new CDemoFactory(this); }
};

// The column header above the cards, made by the host through its factory
// under the base item: three columns whose clicks send "List" "Sort" with
// the column's name.
void AddColumnHeader(CZuStage& stage)
{
    CZuItem* base = CZuItem::GetZuItem(stage.SearchItem(u"Main", CString()));
    auto* header = base ? dynamic_cast<CZuItemColumnHeader*>(
                              base->CreateChildItem(CZuItemColumnHeader::GetClassNameW(), u"columns"))
                        : nullptr;
    if (!header)
        return;
    header->SetRect(10, 44, 462, 64);
    header->SetSetting(CItemColumnHeader::CSetting(true, CItemColumnHeader::OVERFLOWSCHEME_USECHEVRON));
    CZuCommand sort;
    sort.Kind = u"List";
    sort.Command = u"Sort";
    sort.sPrm1 = u"%ItemName%";
    CZuCommandArray commands;
    commands.Add(sort);
    const struct {
        const char16_t* name;
        int width;
    } columns[] = {{u"Title", 226}, {u"Artist", 140}, {u"Length", 86}};
    for (const auto& c : columns) {
        header->AddColumn(c.name);
        CItemColumnHeader::CColumnInfo info;
        header->GetColumnInfo(c.name, info);
        info.m_nWidth = c.width;
        header->SetColumnInfo(info);
        CZuHookCommandSender::CreateModule(header->GetColumn(c.name))->SetCommand(CString(), u"Click", commands);
    }
}

// The host's menu command that the scripted run sends to the host window.
constexpr WORD kIdAbout = 101;
const CZuAttachWatchWMCOMMAND::WATCHFORMAT kWatchTable[] = {
    {MAKEWPARAM(kIdAbout, 0), {u"Menu", u"About", nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, nullptr}},
};

// The host window's WM_COMMANDs of the watch table become commands of the
// stage's base item.
void WatchHostCommands(CZuStage& stage, HWND host)
{
    CItemsWnd* main = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    CItem* base = main ? main->GetpCItemBase() : nullptr;
    if (CZuAttachWatchWMCOMMAND* watch = base ? CZuAttachWatchWMCOMMAND::CreateModule(base) : nullptr) {
        watch->SetWatchFormatTable(kWatchTable, static_cast<int>(std::size(kWatchTable)));
        watch->SetHookWindow(host);
    }
}

// The host window: closing it ends the stage (or the stage thread) first,
// then the program.
CZuStage* g_stage = nullptr;
std::unique_ptr<CZuStageThread> g_thread;

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        if (g_stage)
            g_stage->Destroy();
        g_thread.reset();
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

HWND CreateHostWindow()
{
    WNDCLASSEXW wc;
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = u"ZuDemoHost";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, u"Zu demo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 480, 340,
                           nullptr, nullptr, nullptr, nullptr);
}

bool AnyMoving(const CItem& item)
{
    if (item.IsMoving() || item.IsFadingIn() || item.IsFadingOut())
        return true;
    for (int i = 0; i < item.GetChildCount(); ++i)
        if (AnyMoving(*item.GetChild(i)))
            return true;
    return false;
}

// Runs the loop until no item moves or fades any more (at most two
// seconds), so that a slide or a scene change the click started has ended.
void WaitForMoves(const CItem& base)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    CThreadLoop::RunUntilIdle();
    while (AnyMoving(base) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        CThreadLoop::RunUntilIdle();
    }
}

// The path with "-clicked" put before its extension.
std::string ClickedPng(const std::string& path)
{
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + "-clicked" + p.extension().string())).string();
}

bool SavePng(HWND hwnd, const std::string& path, bool x11)
{
    CThreadLoop::RunUntilIdle();  // the stage paints
    CWindowImage image;
    const bool read =
        x11 ? CX11Display::Get()->GetWindowImage(hwnd, image) : CHeadlessDisplay::Get()->GetWindowImage(hwnd, image);
    if (!read || !image.SavePng(path))
        return false;
    std::printf("rendered the stage (%dx%d) to %s\n", image.width, image.height, path.c_str());
    return true;
}

// The file list under the cards: 100,000 rows filled through the row API,
// which makes no item for a row out of view.
void FillFiles(CZuStage& stage)
{
    auto* files = dynamic_cast<CZuItemListView*>(stage.SearchItem(u"files", CString()));
    if (!files)
        return;
    constexpr int kFiles = 100000;
    files->CreateElements(kFiles, nullptr);
    for (int i = 0; i < kFiles; ++i) {
        files->SetElementText(i, u"Name", CString::FromUtf8("track" + std::to_string(i + 1) + ".ogg"));
        files->SetElementText(i, u"Size", CString::FromUtf8(std::to_string(1000 + (i * 37) % 9000) + " kB"));
    }
}

// Scrolls the cards to the file list, clicks its third row and prints the
// first rows in view.
bool ClickFileRow(CZuStage& stage)
{
    auto* content = dynamic_cast<CItemScrollView*>(stage.SearchItem(u"content", CString()));
    auto* files = dynamic_cast<CZuItemListView*>(stage.SearchItem(u"files", CString()));
    CItemsWnd* wnd = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    if (!content || !files || !wnd)
        return false;
    content->SetViewPos(CPoint(0, files->GetRect().top));
    CThreadLoop::RunUntilIdle();
    CItem* row = files->GetElementIfExists(2);
    if (!row)
        return false;
    const CPoint at = wnd->CalcScalePoint(row->GetRectBaseScale().CenterPoint(), 0);
    std::printf("clicking row 3 of the file list (%d rows, %d with items); the commands that reach the host:\n",
                files->GetElementCount(), files->GetElementItemCount());
    InjectClick(wnd->GetSafeHwnd(), at.x, at.y);
    CThreadLoop::RunUntilIdle();
    int first = 0, last = -1;
    files->GetElementsInRect(files->GetViewofMap(), first, last);
    for (int i = first; i <= last && i < first + 3; ++i) {
        CString name, size;
        files->GetElementText(i, u"Name", name);
        files->GetElementText(i, u"Size", size);
        std::printf("  row %d: %s, %s%s\n", i + 1, name.ToUtf8().c_str(), size.ToUtf8().c_str(),
                    files->IsElementSelected(i) ? " (selected)" : "");
    }
    content->SetViewPos(CPoint(0, 0));
    CThreadLoop::RunUntilIdle();
    return true;
}

// The skin's album view, or null.
CDemoAlbumView* AlbumView(CZuStage& stage)
{
    return dynamic_cast<CDemoAlbumView*>(stage.SearchItem(u"albums", CString()));
}

// Three albums of tracks in the album view, in Report mode, every album
// open; the host gives the titles.
void FillAlbums(CZuStage& stage)
{
    CDemoAlbumView* view = AlbumView(stage);
    if (!view)
        return;
    const struct {
        const char16_t* title;
        std::vector<const char16_t*> tracks;
    } albums[] = {
        {u"Harbour Lights", {u"Low Tide", u"Fog Horn", u"Pier at Night"}},
        {u"Paper Kites", {u"Updraft", u"String", u"Tailwind", u"Landing"}},
        {u"Night Trains", {u"Departure", u"Sleeper", u"Border"}},
    };
    CZuItemGroupViewB::CSetting setting;
    setting.m_nViewMode = CZuItemGroupViewB::VIEWMODE_REPORT;
    setting.m_nOpenCloseMode = CZuItemGroupViewB::OPENCLOSE_OPEN;
    view->SetSetting(setting);
    for (const auto& album : albums) {
        const CZuItemGroupViewB::CSubGroupID id = view->AddSubGroup();
        if (CIITextBox* box = CIITextBox::GetModule(id.GetItem()))
            box->SetText(album.title);
        CArray<CZuItemGroupViewB::CElementID> tracks;
        view->AddElement(id, static_cast<int>(album.tracks.size()), tracks);
        for (int i = 0; i < tracks.GetSize(); ++i)
            if (CIITextBox* box = CIITextBox::GetModule(tracks[i].GetItem()))
                box->SetText(album.tracks[static_cast<std::size_t>(i)]);
    }
    CThreadLoop::RunUntilIdle();
}

// The path with `suffix` put before its extension.
std::string PngBeside(const std::string& path, const std::string& suffix)
{
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + suffix + p.extension().string())).string();
}

constexpr int kAlbumsHeaderCover = 24;

// Scrolls the cards to the album view, clicks the second track of the
// second album, switches the view to ReportIcon and renders the stage
// ("-albums" beside the first picture), then scrolls back.
bool ShowAlbums(CZuStage& stage, HWND host, const std::string& png, bool x11)
{
    auto* content = dynamic_cast<CItemScrollView*>(stage.SearchItem(u"content", CString()));
    CDemoAlbumView* view = AlbumView(stage);
    CItemsWnd* wnd = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    if (!content || !view || !wnd)
        return false;
    // The host's column header covers the top of the cards.
    content->SetViewPos(CPoint(0, view->GetRect().top - kAlbumsHeaderCover));
    CThreadLoop::RunUntilIdle();
    const CZuItemGroupViewB::CElementID track = view->GetSubGroupID(1).GetElementID(1);
    CIITextBox* title = CIITextBox::GetModule(track.GetItem());
    CIITextBox* album = CIITextBox::GetModule(track.GetSubGroupID().GetItem());
    if (!title || !album)
        return false;
    const CPoint at = wnd->CalcScalePoint(track.GetItem()->GetRectResultBaseScale().CenterPoint(), 0);
    std::printf("clicking the track \"%s\" of \"%s\"; what the album view's host hears:\n",
                title->GetText().ToUtf8().c_str(), album->GetText().ToUtf8().c_str());
    InjectClick(wnd->GetSafeHwnd(), at.x, at.y);
    CThreadLoop::RunUntilIdle();
    CZuItemGroupViewB::CSetting setting = view->GetSetting();
    setting.m_nViewMode = CZuItemGroupViewB::VIEWMODE_REPORTICON;
    std::printf("switching the album view to ReportIcon:\n");
    view->SetSetting(setting);
    CThreadLoop::RunUntilIdle();
    if (const CItem* base = stage.SearchItem(u"Main", CString()))
        WaitForMoves(*base);  // the folder tree's rows have ended their slide
    const bool saved = SavePng(host, PngBeside(png, "-albums"), x11);
    content->SetViewPos(CPoint(0, 0));
    CThreadLoop::RunUntilIdle();
    return saved;
}

// The library: two collections, the first with two shelves, the second
// with one, a few books each; narrow brackets and short title lines.
void FillLibrary(CZuStage& stage)
{
    auto* view = dynamic_cast<CDemoLibraryView*>(stage.SearchItem(u"library", CString()));
    if (!view)
        return;
    CZuItemGroupView::CLayout layout = view->GetLayout();
    layout.m_nSuperGroupWidth = 14;
    layout.m_nTitleHeight = 12;
    view->SetLayout(layout);
    const struct {
        int collection;
        const char* shelf;
        int books;
    } shelves[] = {{0, "Poetry", 3}, {0, "Plays", 4}, {1, "Maps", 2}};
    const CZuItemGroupView::CSuperGroupID collections[] = {view->AddSuperGroup(), view->AddSuperGroup()};
    for (const auto& shelf : shelves) {
        const CZuItemGroupView::CSubGroupID id = view->AddSubGroup(collections[shelf.collection]);
        id.SetText(CString::FromUtf8(shelf.shelf));
        CArray<CZuItemGroupView::CElementID> books;
        view->AddElement(id, shelf.books, books);
        for (int i = 0; i < books.GetSize(); ++i)
            books[i].GetItem()->SetName(CString::FromUtf8(std::string(shelf.shelf) + " " + std::to_string(i + 1)));
    }
    CThreadLoop::RunUntilIdle();
}

// The header rows above the cards that the host's column header covers.
constexpr int kLibraryHeaderCover = 24;

// Scrolls the cards to the library, renders the stage ("-library" beside
// the first picture), clicks the second book of the second shelf, then
// scrolls back.
bool ShowLibrary(CZuStage& stage, HWND host, const std::string& png, bool x11)
{
    auto* content = dynamic_cast<CItemScrollView*>(stage.SearchItem(u"content", CString()));
    auto* view = dynamic_cast<CDemoLibraryView*>(stage.SearchItem(u"library", CString()));
    CItemsWnd* wnd = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    if (!content || !view || !wnd)
        return false;
    content->SetViewPos(CPoint(0, view->GetRect().top - kLibraryHeaderCover));
    CThreadLoop::RunUntilIdle();
    if (const CItem* base = stage.SearchItem(u"Main", CString()))
        WaitForMoves(*base);  // the folder tree's rows have ended their slide
    const bool saved = SavePng(host, PngBeside(png, "-library"), x11);
    const CZuItemGroupView::CElementID book = view->GetSubGroupID(1).GetElementID(1);
    if (book.IsEmpty())
        return false;
    const CPoint at = wnd->CalcScalePoint(book.GetItem()->GetRectResultBaseScale().CenterPoint(), 0);
    std::printf("clicking the book \"%s\" on the shelf \"%s\"; what the library's host hears:\n",
                book.GetItem()->GetName().ToUtf8().c_str(), book.GetSubGroupID().GetText().ToUtf8().c_str());
    InjectClick(wnd->GetSafeHwnd(), at.x, at.y);
    CThreadLoop::RunUntilIdle();
    content->SetViewPos(CPoint(0, 0));
    CThreadLoop::RunUntilIdle();
    return saved;
}

// A left click in the middle of the first row of the folder tree, which
// expands that folder.
bool ClickFirstFolder(CZuStage& stage)
{
    CZuItemTreeView* view = FolderView(stage);
    CItemsWnd* wnd = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    CZuTreeList* tree = view ? view->GetTreeList() : nullptr;
    CZuTreeListElement* first = tree ? tree->GetElementChild(tree->GetElementRoot(), 0) : nullptr;
    auto* row = first ? dynamic_cast<CZuItemTreeView::CElement*>(first->GetView()) : nullptr;
    if (!row || !wnd)
        return false;
    const CPoint at = wnd->CalcScalePoint(row->GetRectBaseScale().CenterPoint(), 0);
    std::printf("clicking the folder row \"%s\"; the commands that reach the host:\n",
                row->GetElementText().ToUtf8().c_str());
    InjectClick(wnd->GetSafeHwnd(), at.x, at.y);
    CThreadLoop::RunUntilIdle();
    std::printf("the folder is %s\n", first->IsExpanded() ? "expanded" : "collapsed");
    return true;
}

// The days panel filled with three days of four pictures in Icon mode;
// then one day is focused (ReportFocused), the view goes back to Icon and a
// picture is renamed in place.
void ShowDays(CZuStage& stage)
{
    auto* days = dynamic_cast<CDemoDays*>(stage.SearchItem(u"days", CString()));
    if (!days)
        return;
    std::printf("filling the days panel with three days of four pictures, as icons; the host hears:\n");
    CZuItemGroupViewC::CSetting setting = days->GetSetting();
    setting.m_nOpenCloseMode = CZuItemGroupViewC::OPENCLOSE_HOST;
    setting.m_nViewMode = CZuItemGroupViewC::VIEWMODE_ICON;
    days->SetSetting(setting);
    CArray<CZuItemGroupViewC::CSubGroupID> ids;
    days->AddSubGroup(3, ids);
    auto* rows = dynamic_cast<CZuItemListView*>(days->GetSubGroupListView());
    for (int d = 0; d < ids.GetSize() && rows; ++d) {
        rows->SetElementText(d, u"Name", CString::FromUtf8("Day " + std::to_string(d + 1)));
        rows->SetElementText(d, u"Count", u"4");
        CArray<CZuItemGroupViewC::CElementID> pictures;
        days->AddElement(ids[d], 4, pictures);
        if (auto* list = dynamic_cast<CZuItemListView*>(ids[d].GetElementListView()))
            for (int p = 0; p < pictures.GetSize(); ++p)
                list->SetElementText(p, u"Name", CString::FromUtf8("IMG_" + std::to_string(d * 4 + p + 1)));
    }
    CThreadLoop::RunUntilIdle();
    std::printf("focusing day 2 of the days panel; the host hears:\n");
    setting = days->GetSetting();
    setting.m_FocusedSubGroupID = ids[1];
    setting.SetIconOrFocusedView();
    days->SetSetting(setting);
    CThreadLoop::RunUntilIdle();
    std::printf("back to the icons; the host hears:\n");
    setting.m_FocusedSubGroupID = CZuItemGroupViewC::CSubGroupID();
    setting.SetIconOrFocusedView();
    days->SetSetting(setting);
    CThreadLoop::RunUntilIdle();
    std::printf("opening day 2 in Report mode and renaming picture 6 in place; the host hears:\n");
    setting.m_nViewMode = CZuItemGroupViewC::VIEWMODE_REPORT;
    days->SetSetting(setting);
    ids[1].OpenClose(true);
    const CZuItemGroupViewC::CElementID picture = ids[1].GetElementID(1);
    auto* list = dynamic_cast<CZuItemListView*>(ids[1].GetElementListView());
    int edited = -1;
    CString column;
    CIIEditBox* box = nullptr;
    if (list && days->DoTextEditMode(picture, u"Name") && list->IsTextEditMode(edited, column, &box) && box) {
        SetWindowTextW(box->GetControl(), u"Harbour at dawn");
        list->EndTextEditMode(true);
    }
    CThreadLoop::RunUntilIdle();
}

// The skin's progress bar "progress" moved one step along its range, back
// to its start after its end; a skin without it is left alone.
void StepProgress(CZuStage& stage)
{
    auto* progress = dynamic_cast<CZuItemProgressBar*>(stage.SearchItem(u"progress", CString()));
    if (!progress || progress->GetBarNum() == 0)
        return;
    int low = 0, high = 0;
    progress->GetRange(low, high);
    const int next = progress->GetBarPosition(0) >= high ? low : progress->GetBarPosition(0) + 1;
    progress->SetBarPosition(next, true, 0);
    std::printf("progress: %d of %d..%d\n", next, low, high);
}

// A left click in the middle of the named item of the Main items window;
// each such click also moves the progress bar a step.
bool ClickItem(CZuStage& stage, const std::string& name)
{
    CItem* item = stage.SearchItem(CString::FromUtf8(name), CString());
    CItemsWnd* wnd = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    if (!item || !wnd)
        return false;
    const CPoint at = wnd->CalcScalePoint(item->GetRectBaseScale().CenterPoint(), 0);
    std::printf("clicking \"%s\" at (%ld,%ld); the commands that reach the host:\n", name.c_str(),
                static_cast<long>(at.x), static_cast<long>(at.y));
    InjectClick(wnd->GetSafeHwnd(), at.x, at.y);
    CThreadLoop::RunUntilIdle();
    StepProgress(stage);
    return true;
}

// The left button pressed on the thumb of the named slider, the mouse
// moved along the track with it held in `steps` steps, and let go.
bool DragSlider(CZuStage& stage, const std::string& name, int steps)
{
    auto* slider = dynamic_cast<CItemSlider*>(stage.SearchItem(CString::FromUtf8(name), CString()));
    CItemsWnd* wnd = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    if (!slider || !slider->GetThumb() || !wnd)
        return false;
    const HWND hwnd = wnd->GetSafeHwnd();
    const CPoint from = wnd->CalcScalePoint(slider->GetThumb()->GetRectBaseScale().CenterPoint(), 0);
    const CRect track = slider->GetRectBaseScale();
    const CPoint end = wnd->CalcScalePoint(CPoint(track.left + track.Width() * 3 / 4, from.y), 0);
    std::printf("dragging the thumb of \"%s\" from (%ld,%ld) to (%ld,%ld); the commands that reach the host:\n",
                name.c_str(), static_cast<long>(from.x), static_cast<long>(from.y), static_cast<long>(end.x),
                static_cast<long>(end.y));
    InjectMouse(hwnd, WM_LBUTTONDOWN, from.x, from.y);
    for (int i = 1; i <= steps; ++i)
        InjectMouse(hwnd, WM_MOUSEMOVE, from.x + (end.x - from.x) * i / steps, from.y, MK_LBUTTON);
    InjectMouse(hwnd, WM_LBUTTONUP, end.x, end.y);
    CThreadLoop::RunUntilIdle();
    return true;
}

// ---- The stage on a thread of its own ----

// Work for the stage thread that the host waits for, handling only the
// sends made to it meanwhile.
class CStageWork : public CZuStageThread::CCommand {
public:
    explicit CStageWork(std::function<void(CZuStage&)> work)
        : m_work(std::move(work)), m_done(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {}
    ~CStageWork() override { CloseHandle(m_done); }
    void OnEvent() override
    {
        m_work(*GetZuStage());
        SetEvent(m_done);
    }
    HANDLE Done() const { return m_done; }

private:
    std::function<void(CZuStage&)> m_work;
    const HANDLE m_done;
};

// False when the stage thread has ended (a skin that did not load, or the
// host window closed) or has no stage.
bool RunOnStage(const std::function<void(CZuStage&)>& work)
{
    if (!g_thread)
        return false;
    auto task = std::make_shared<CStageWork>(work);
    g_thread->SendCommand(task, false);
    const HANDLE waited[] = {task->Done(), g_thread->m_hThread};
    return WaitForMultipleObjects(2, waited, FALSE, INFINITE) == WAIT_OBJECT_0;
}

// The demo's stage thread: its stage knows the demo's item classes. As a
// class derived from CZuStageThread it ends the thread first in its own
// destructor.
class CDemoStageThread : public CZuStageThread {
public:
    ~CDemoStageThread() override { EndStageThread(); }

private:
    CZuStage* NewZuStage(const CCreateInfo&) override { return new CDemoStage; }
};

// The host's item: the stage thread's commands come back as its commands,
// and it hands them to the host's observer.
class CHostItem : public CItem, public CZuCommandObserver {
public:
    explicit CHostItem(CZuCommandObserver& observer) : m_observer(observer) {}
    ~CHostItem() override { CloseCommands(); }
    void OnCommand(const CZuCommand& command) override { m_observer.OnCommand(command); }

private:
    CZuCommandObserver& m_observer;
};

int RunOnStageThread(const COptions& options, HWND host, bool x11)
{
    CHostObserver observer(host, [] {
        if (g_thread)
            g_thread->SendCommand(std::make_shared<CStageWork>(SelectCard1), false);
    });
    CItemsWnd hostWnd;
    CHostItem hostItem(observer);
    if (!host || !hostWnd.Create(host, CRect(0, 0, 0, 0)) || !hostItem.Create(&hostWnd)) {
        std::fprintf(stderr, "zu_demo: the host window cannot be made\n");
        return 1;
    }
    CZuStageThread::CCreateInfo info;
    info.m_hParent = host;
    info.m_strSkinXml = CString::FromUtf8(options.skin);
    info.m_pHostItem = &hostItem;
    g_thread = std::make_unique<CDemoStageThread>();
    // The folder tree's model, filled and used on the stage thread only.
    CZuTreeList folders;
    bool loaded = false;
    if (g_thread->Create(info))
        RunOnStage([&](CZuStage& stage) {
            loaded = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN) != nullptr;
            if (!loaded)
                return;
            SetTexts(stage);
            AddColumnHeader(stage);
            if (CZuSceneChanger* scenes = stage.GetSceneChanger())
                scenes->Init();
            WatchHostCommands(stage, host);
            FillFolders(stage, folders);
        });
    if (!loaded) {
        std::fprintf(stderr, "zu_demo: the skin %s does not load on the stage thread\n", options.skin.c_str());
        g_thread.reset();
        return 1;
    }
    std::printf("stage created from %s on a thread of its own\n", options.skin.c_str());
    ShowWindow(host, SW_SHOW);

    // The stage thread paints the stage and saves the pictures; the host
    // waits meanwhile.
    bool saved = false;
    RunOnStage([&](CZuStage& stage) {
        if (const CItem* base = stage.SearchItem(u"Main", CString()))
            WaitForMoves(*base);
        saved = SavePng(host, options.png, x11);
    });
    if (!saved) {
        std::fprintf(stderr, "zu_demo: cannot write %s\n", options.png.c_str());
        g_thread.reset();
        return 1;
    }
    bool clicked = false;
    RunOnStage([&](CZuStage& stage) { clicked = ClickItem(stage, options.click); });
    CThreadLoop::RunUntilIdle();  // the commands come back to the host's thread
    if (!clicked) {
        std::fprintf(stderr, "zu_demo: the skin has no item named %s\n", options.click.c_str());
        g_thread.reset();
        return 1;
    }
    if (IsWindow(host)) {
        std::printf("sending the host window WM_COMMAND %d; the commands that reach the host:\n", kIdAbout);
        SendMessageW(host, WM_COMMAND, MAKEWPARAM(kIdAbout, 0), 0);
        RunOnStage([](CZuStage&) {});  // the command has gone through the stage
        CThreadLoop::RunUntilIdle();
    }
    std::printf("%d command(s) reached the host\n", observer.GetCount());
    if (IsWindow(host)) {
        const std::string png = ClickedPng(options.png);
        RunOnStage([&](CZuStage& stage) {
            if (const CItem* base = stage.SearchItem(u"Main", CString()))
                WaitForMoves(*base);
            saved = SavePng(host, png, x11);
        });
        if (!saved) {
            std::fprintf(stderr, "zu_demo: cannot write %s\n", png.c_str());
            g_thread.reset();
            return 1;
        }
    }

    if (x11) {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    g_thread.reset();
    hostWnd.DestroyWindow();
    if (IsWindow(host))
        DestroyWindow(host);
    CThreadLoop::RunUntilIdle();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Each line goes out when it is printed, so that a piped run shows the
    // lines of stdout and stderr in the order they came.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    COptions options;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        Usage();
        return 0;
    }
    std::string optionError;
    if (!ParseOptions(argc, argv, options, optionError)) {
        std::fprintf(stderr, "zu_demo: %s\n", optionError.c_str());
        Usage();
        return 2;
    }
    if (options.skin.empty())
        options.skin = DefaultSkin();
    const bool x11 = !options.headless && InstallX11Display();
    std::printf("display: %s\n", x11 ? "X11 (close the window to end)" : "headless");

    const HWND host = CreateHostWindow();
    if (options.thread)
        return RunOnStageThread(options, host, x11);
    CDemoStage stage;
    g_stage = &stage;
    CHostObserver observer(
        host, [&stage] { SelectCard1(stage); }, [&stage] { OpenAboutPanel(stage); }, [&stage] { PrintVolume(stage); });
    stage.GetCommandObservable().AddObserver(&observer);
    const CString skin = CString::FromUtf8(options.skin);
    if (!host || !stage.Create(host, skin, CString(), true)) {
        if (!stage.GetCreateError().IsEmpty())
            std::fprintf(stderr, "zu_demo: %s\n", stage.GetCreateError().ToString().ToUtf8().c_str());
        std::fprintf(stderr, "zu_demo: the skin %s does not load\n", options.skin.c_str());
        return 1;
    }
    const bool fromCopy = stage.GetXMLNodeDataMaster()->GetOpendXmlPath() != skin;
    std::printf("stage created from %s (%s)\n", options.skin.c_str(),
                fromCopy ? "read from its compiled copy" : "read from the XML");
    const CString copy = stage.GetCompiledXMLPath();  // Destroy forgets it
    SetTexts(stage);
    AddColumnHeader(stage);
    if (CZuSceneChanger* scenes = stage.GetSceneChanger())
        scenes->Init();
    WatchHostCommands(stage, host);
    CZuTreeList folders;
    FillFolders(stage, folders);
    FillFiles(stage);
    FillLibrary(stage);
    FillAlbums(stage);
    ShowWindow(host, SW_SHOW);
    if (const CItem* base = stage.SearchItem(u"Main", CString()))
        WaitForMoves(*base);

    if (!SavePng(host, options.png, x11)) {
        std::fprintf(stderr, "zu_demo: cannot write %s\n", options.png.c_str());
        return 1;
    }
    if (!ClickItem(stage, options.click)) {
        std::fprintf(stderr, "zu_demo: the skin has no item named %s\n", options.click.c_str());
        return 1;
    }
    if (IsWindow(host)) {
        std::printf("sending the host window WM_COMMAND %d; the commands that reach the host:\n", kIdAbout);
        SendMessageW(host, WM_COMMAND, MAKEWPARAM(kIdAbout, 0), 0);
    }
    std::printf("%d command(s) reached the host\n", observer.GetCount());
    // The check box, when the click left the window and the skin has one.
    if (IsWindow(host) && stage.SearchItem(u"loop", CString())) {
        const int before = observer.GetCount();
        ClickItem(stage, "loop");
        std::printf("%d command(s) reached the host\n", observer.GetCount() - before);
    }
    // A click that closed the window leaves nothing to drag or render.
    if (const int before = observer.GetCount(); IsWindow(host) && DragSlider(stage, "volume", 2))
        std::printf("%d command(s) reached the host\n", observer.GetCount() - before);
    if (IsWindow(host)) {
        if (const CItem* base = stage.SearchItem(u"Main", CString()))
            WaitForMoves(*base);
        const std::string clicked = ClickedPng(options.png);
        if (!SavePng(host, clicked, x11)) {
            std::fprintf(stderr, "zu_demo: cannot write %s\n", clicked.c_str());
            return 1;
        }
        ClickFirstFolder(stage);
        ClickFileRow(stage);
        if (stage.SearchItem(u"library", CString()) && !ShowLibrary(stage, host, options.png, x11)) {
            std::fprintf(stderr, "zu_demo: cannot show the library\n");
            return 1;
        }
        if (AlbumView(stage) && !ShowAlbums(stage, host, options.png, x11)) {
            std::fprintf(stderr, "zu_demo: the album view cannot be shown\n");
            return 1;
        }
        ShowDays(stage);
    }

    if (x11) {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    stage.Destroy();
    g_stage = nullptr;
    if (IsWindow(host))
        DestroyWindow(host);
    CThreadLoop::RunUntilIdle();
    if (!stage.GetCompiledCopyError().IsEmpty()) {
        std::fprintf(stderr, "zu_demo: no compiled copy written: %s\n",
                     stage.GetCompiledCopyError().ToString().ToUtf8().c_str());
    } else if (!fromCopy && !copy.IsEmpty() && std::filesystem::is_regular_file(CFile::NativePath(copy))) {
        std::printf("wrote the compiled copy %s\n", copy.ToUtf8().c_str());
    }
    return 0;
}
