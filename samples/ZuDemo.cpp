// The demo host: a program that gives Zu a window and the sample skin.
//
// It creates a stage from the skin, gives the items their texts, renders the
// stage to a PNG file, sends a scripted click to one item and prints the
// commands that reach the host. The host answers "Player" "Play" by putting
// card1 in the mode "Selected", while the click turns the toggle "play"
// from "Stopped" to "Playing" (its face, text and blinking lamp); a second
// PNG (the first's name with "-clicked") shows the stage after the click,
// once the card's slide ends.
// With an X display (and without --headless) it then shows the stage in a
// real window until that window is closed. The stage keeps the skin's
// compiled copy beside the skin: the first run reads the XML and writes the
// copy at the end, later runs read the copy. When the skin does not load,
// or no copy can be written, it prints why ("file:line:column: message").
//
//   zu_demo [--headless] [--skin FILE] [--png FILE] [--click ITEM]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "Zu.h"

namespace {

struct COptions {
    bool headless = false;
    std::string skin;
    std::string png = "zu-demo.png";
    std::string click = "play";
};

void Usage()
{
    std::fprintf(stderr, "usage: zu_demo [--headless] [--skin FILE] [--png FILE] [--click ITEM]\n"
                         "  --headless    never open a real window, even with a display\n"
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
        if (arg == "--headless") {
            options.headless = true;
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
// makes each one's text draw hook, and with it the text box).
void SetTexts(CZuStage& stage)
{
    const struct {
        const char16_t* item;
        const char16_t* text;
    } texts[] = {
        {u"play", u"Play"},
        {u"stop", u"Stop"},
        {u"quit", u"Quit"},
        {u"card1", u"Card 1"},
        {u"card2", u"Card 2"},
        {u"status", u"Now playing: a status line too long for its place, so that it scrolls by from right to left "
                    u"and comes back to rest, again and again"},
    };
    for (const auto& t : texts)
        if (CIITextBox* box = CIITextBox::GetModule(stage.SearchItem(t.item, CString())))
            box->SetText(t.text);
}

// The host's observer: prints every command that the stage passes on,
// selects card1 on the skin's "Player" "Play", and closes the host window
// on its "App" "Quit".
class CHostObserver : public CZuCommandObserver {
public:
    CHostObserver(HWND host, CZuStage& stage) : m_host(host), m_stage(stage) {}
    int GetCount() const { return m_count; }
    void OnCommand(const CZuCommand& command) override
    {
        ++m_count;
        if (command.Kind == u"App" && command.Command == u"Quit")
            PostMessageW(m_host, WM_CLOSE, 0, 0);
        if (command.Kind == u"Player" && command.Command == u"Play")
            if (CZuItem* card = CZuItem::GetZuItem(m_stage.SearchItem(u"card1", CString())))
                card->SetItemMode(u"Selected");
        std::printf("  command: Kind=%s Command=%s", command.Kind.ToUtf8().c_str(), command.Command.ToUtf8().c_str());
        const CString* params[] = {&command.sPrm1, &command.sPrm2, &command.sPrm3};
        for (int i = 0; i < 3; ++i)
            if (!params[i]->IsEmpty())
                std::printf(" sPrm%d=%s", i + 1, params[i]->ToUtf8().c_str());
        std::printf("\n");
    }

private:
    HWND m_host;
    CZuStage& m_stage;
    int m_count = 0;
};

// The host window: closing it ends the stage first, then the program.
CZuStage* g_stage = nullptr;

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        if (g_stage)
            g_stage->Destroy();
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
    if (item.IsMoving())
        return true;
    for (int i = 0; i < item.GetChildCount(); ++i)
        if (AnyMoving(*item.GetChild(i)))
            return true;
    return false;
}

// Runs the loop until no item moves any more (at most two seconds), so
// that a slide the click started has ended.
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

// A left click in the middle of the named item of the Main items window.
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
    return true;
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
    CZuStage stage;
    g_stage = &stage;
    CHostObserver observer(host, stage);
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
    ShowWindow(host, SW_SHOW);

    if (!SavePng(host, options.png, x11)) {
        std::fprintf(stderr, "zu_demo: cannot write %s\n", options.png.c_str());
        return 1;
    }
    if (!ClickItem(stage, options.click)) {
        std::fprintf(stderr, "zu_demo: the skin has no item named %s\n", options.click.c_str());
        return 1;
    }
    std::printf("%d command(s) reached the host\n", observer.GetCount());
    // A click that closed the window leaves nothing to render.
    if (IsWindow(host)) {
        if (const CItem* base = stage.SearchItem(u"Main", CString()))
            WaitForMoves(*base);
        const std::string clicked = ClickedPng(options.png);
        if (!SavePng(host, clicked, x11)) {
            std::fprintf(stderr, "zu_demo: cannot write %s\n", clicked.c_str());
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
