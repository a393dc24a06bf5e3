/*
 * Builds the wParam and lParam of Win32 mouse and key messages and hands them to DeliverInput. The
 * click, key press and text helpers are sequences of the single-message functions, so the rules
 * for flags and packing sit in one place.
 */
#include "platform/display/Inject.h"

#include "platform/winapi/Input.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/WindowPos.h"

namespace {

LPARAM Pack(int x, int y)
{
    // The casts keep the low 16 bits, so a negative coordinate survives as a signed word: -5 is
    // packed as 0xFFFB.
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

WPARAM ButtonFlag(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return MK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return MK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: return MK_MBUTTON;
    default: return 0;
    }
}

bool IsRelease(UINT message)
{
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

}  // namespace

LRESULT InjectMouse(HWND hwnd, UINT message, int x, int y, WPARAM keys)
{
    const WPARAM button = ButtonFlag(message);
    // The flags describe the state after the event: a left release given MK_LBUTTON | MK_SHIFT
    // sends MK_SHIFT alone. For a move the button is 0 and the keys pass unchanged.
    keys = IsRelease(message) ? (keys & ~button) : (keys | button);
    return DeliverInput(hwnd, message, keys, Pack(x, y));
}

void InjectClick(HWND hwnd, int x, int y, WPARAM keys)
{
    InjectMouse(hwnd, WM_LBUTTONDOWN, x, y, keys);
    InjectMouse(hwnd, WM_LBUTTONUP, x, y, keys);
}

void InjectRightClick(HWND hwnd, int x, int y, WPARAM keys)
{
    InjectMouse(hwnd, WM_RBUTTONDOWN, x, y, keys);
    InjectMouse(hwnd, WM_RBUTTONUP, x, y, keys);
}

void InjectDoubleClick(HWND hwnd, int x, int y, WPARAM keys)
{
    InjectClick(hwnd, x, y, keys);
    // The second press is sent as a plain WM_LBUTTONDOWN too; making it a double click is left to
    // the delivery.
    InjectClick(hwnd, x, y, keys);
}

LRESULT InjectWheel(HWND hwnd, int x, int y, int delta, WPARAM keys)
{
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    // The delta sits in the high word as a signed value: -120 becomes 0xFF88.
    return DeliverInput(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(delta)),
                        Pack(p.x, p.y));
}

LRESULT InjectKeyDown(HWND hwnd, UINT vk)
{
    return DeliverInput(hwnd, WM_KEYDOWN, vk, 1);
}

LRESULT InjectKeyUp(HWND hwnd, UINT vk)
{
    // A repeat count of 1 with bits 30 and 31 set, which in Win32 mean that the key was down and
    // is now being released.
    return DeliverInput(hwnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

LRESULT InjectChar(HWND hwnd, WCHAR ch)
{
    return DeliverInput(hwnd, WM_CHAR, ch, 1);
}

void InjectKeyPress(HWND hwnd, UINT vk)
{
    InjectKeyDown(hwnd, vk);
    InjectKeyUp(hwnd, vk);
}

void InjectText(HWND hwnd, std::u16string_view text)
{
    // A character outside the BMP arrives as two messages, high surrogate first.
    for (const char16_t c : text)
        InjectChar(hwnd, c);
}
