// A small host: it shows a skin in a window and prints the commands that
// the skin's items send; the skin's "App" "Quit" (or closing the window)
// ends it. Without an X display, or with --headless, nobody can click, so
// the host clicks the skin's "hello" and "quit" items itself.
//
//   zu_host SKIN [--headless]
#include <cstdio>
#include <string_view>

#include "Zu.h"

namespace {

// Prints each command; "Quit" ends the message loop.
class CPrinter : public CZuCommandObserver {
public:
    void OnCommand(const CZuCommand& command) override
    {
        std::printf("command: %s %s %s\n", command.Kind.ToUtf8().c_str(), command.Command.ToUtf8().c_str(),
                    command.sPrm1.ToUtf8().c_str());
        if (command.Command == u"Quit")
            PostQuitMessage(0);
    }
};

// The host window: closing it ends the message loop too.
LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A top-level window for the stage.
HWND CreateHostWindow()
{
    WNDCLASSEXW wc;
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = u"ZuHost";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, u"Zu host", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 240, 80,
                           nullptr, nullptr, nullptr, nullptr);
}

// A left click in the middle of the named item, handled before returning.
void Click(CZuStage& stage, const CString& name)
{
    CItem* item = stage.SearchItem(name, CString());
    CItemsWnd* wnd = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    if (!item || !wnd)
        return;
    const CPoint at = wnd->CalcScalePoint(item->GetRectBaseScale().CenterPoint(), 0);
    InjectClick(wnd->GetSafeHwnd(), at.x, at.y);
    CThreadLoop::RunUntilIdle();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zu_host SKIN [--headless]\n");
        return 2;
    }
    const bool headless = argc > 2 && std::string_view(argv[2]) == "--headless";
    const bool x11 = !headless && InstallX11Display();  // else windows stay in memory
    const HWND host = CreateHostWindow();

    CPrinter printer;
    CZuStage stage;
    stage.GetCommandObservable().AddObserver(&printer);
    if (!stage.Create(host, CString::FromUtf8(argv[1]), CString(), true)) {
        std::fprintf(stderr, "zu_host: %s\n", stage.GetCreateError().ToString().ToUtf8().c_str());
        return 1;
    }
    ShowWindow(host, SW_SHOW);

    if (!x11) {  // nobody can click: the host clicks its items itself
        Click(stage, u"hello");
        Click(stage, u"quit");
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0))
        DispatchMessageW(&msg);

    stage.Destroy();  // writes the skin's compiled copy beside it
    DestroyWindow(host);
    return 0;
}
