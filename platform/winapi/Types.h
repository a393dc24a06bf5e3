// The Win32 base types, handles, structures and constants that Zu uses.
// Values and packing are those of Win32, so that code and skins written
// against it keep their meaning.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Scalar types -------------------------------------------------------
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPTSTR = LPWSTR;
using LPCTSTR = LPCWSTR;
using LPSTR = char*;
using LPCSTR = const char*;
using TCHAR = WCHAR;

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = int;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using HRESULT = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using ATOM = WORD;
using LCID = DWORD;
using COLORREF = std::uint32_t;
using errno_t = int;
using LPVOID = void*;
using LPCVOID = const void*;

#ifndef TRUE
// Guarded because a header included earlier may already define it.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// ---- Handles ------------------------------------------------------------
// Opaque, pointer-sized. Window handles are never reused within a process.
#define ZU_DECLARE_HANDLE(name) \
    struct name##__ {           \
        int unused;             \
    };                          \
    using name = name##__*
// Each handle gets its own struct, so passing an HMENU where an HWND is expected does not compile.
// HANDLE and HGDIOBJ are void*, so these handles convert to them silently, but the way back needs
// a cast.
ZU_DECLARE_HANDLE(HWND);
ZU_DECLARE_HANDLE(HMENU);
ZU_DECLARE_HANDLE(HBITMAP);
ZU_DECLARE_HANDLE(HDC);
ZU_DECLARE_HANDLE(HCURSOR);
ZU_DECLARE_HANDLE(HINSTANCE);
ZU_DECLARE_HANDLE(HFONT);
ZU_DECLARE_HANDLE(HICON);
ZU_DECLARE_HANDLE(HBRUSH);
#undef ZU_DECLARE_HANDLE
using HANDLE = void*;
using HGDIOBJ = void*;
using HMODULE = HINSTANCE;

// ---- HRESULT ------------------------------------------------------------
constexpr HRESULT S_OK = 0;
// A success code although it is not 0: SUCCEEDED(S_FALSE) is true, while a comparison with S_OK
// fails.
constexpr HRESULT S_FALSE = 1;
// The failure codes have the top bit set. They are written unsigned and cast, which makes them
// negative in the 32-bit HRESULT, and that sign is what SUCCEEDED and FAILED test.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

// ---- Word packing -------------------------------------------------------
constexpr WORD LOWORD(std::uintptr_t v)
{
    return static_cast<WORD>(v & 0xFFFF);
}
// Takes bits 16-31 and ignores anything above them in a 64-bit value: 0x00010002 gives 1.
constexpr WORD HIWORD(std::uintptr_t v)
{
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(std::uintptr_t v)
{
    return static_cast<BYTE>(v & 0xFF);
}
constexpr BYTE HIBYTE(std::uintptr_t v)
{
    return static_cast<BYTE>((v >> 8) & 0xFF);
}
// The halves are widened to DWORD before the shift, because a WORD would promote to int and a high
// word from 0x8000 up would reach its sign bit. On a 64-bit build the result is zero-extended, so
// (0xFFFF, 0xFFFF) gives 0xFFFFFFFF and not -1.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi)
{
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi)
{
    return static_cast<WPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
// The low word comes first: MAKELONG(2, 1) is 0x00010002, which LOWORD and HIWORD take apart
// again.
constexpr DWORD MAKELONG(WORD lo, WORD hi)
{
    return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
}
// Signed coordinates packed in an LPARAM (mouse messages, WM_CONTEXTMENU).
constexpr int GET_X_LPARAM(LPARAM lp)
{
    // The cast to SHORT brings the sign back. On a monitor left of the primary one, x = -10
    // travels as 0xFFF6; LOWORD alone would read it as 65526.
    return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lp)));
}
constexpr int GET_Y_LPARAM(LPARAM lp)
{
    return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lp)));
}
// The wheel distance is signed as well: -120 travels as 0xFF88 in the high word. The low word
// holds the MK_ flags.
constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM wp)
{
    return static_cast<SHORT>(HIWORD(wp));
}

// ---- Colours ------------------------------------------------------------
// Bits 0-7 red, 8-15 green, 16-23 blue; Zu reads bits 24-31 as opacity
// where a Part says so.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    // Red is in the lowest byte, the reverse of the usual RRGGBB notation: RGB(255, 128, 0) is
    // 0x000080FF. Bits 24-31 come out as 0, which matters wherever they are read as opacity.
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c)
{
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
// The mask drops bits 24-31, so an opacity stored there does not leak into the blue value.
constexpr BYTE GetBValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// ---- Plain structures ---------------------------------------------------
struct POINT {
    // POINT, SIZE and RECT have no default values: a local declared without braces holds garbage,
    // while POINT{} is zero.
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
// By Win32 convention right and bottom lie just outside the area, so the width is right - left: 10
// to 30 covers the columns 10 to 29.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// Counted in UTF-16 units with the terminator, which leaves 31 for the name.
constexpr int LF_FACESIZE = 32;
// Unlike the structures above, this one starts zeroed. A member added here must also be added to
// operator== in Types.cpp, or fonts that differ only in it will compare equal.
struct LOGFONTW {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    WCHAR lfFaceName[LF_FACESIZE] = {};
};
// Field by field; the face name exactly, up to its terminator.
bool operator==(const LOGFONTW& a, const LOGFONTW& b);
// Defined through ==, so the two cannot disagree.
inline bool operator!=(const LOGFONTW& a, const LOGFONTW& b)
{
    return !(a == b);
}
using LOGFONT = LOGFONTW;

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
// Not the value of a fresh LOGFONTW: its lfCharSet is 0, which is ANSI_CHARSET, so the default
// character set has to be asked for explicitly.
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGUL_CHARSET = 129;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;

// The defaults describe an uncompressed 32-bit image with one plane, so a caller has only the
// width and height left to set. The members add up to 40 bytes without padding.
struct BITMAPINFOHEADER {
    // Default member initialisers see the complete class, so sizeof is allowed here. Readers of
    // the format tell header variants apart by this size.
    DWORD biSize = sizeof(BITMAPINFOHEADER);
    LONG biWidth = 0;
    LONG biHeight = 0;  // negative: top-down
    WORD biPlanes = 1;
    WORD biBitCount = 32;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
// Blue comes first in memory, whereas a COLORREF has red in its low byte. Copying one over the
// other swaps red and blue; convert channel by channel.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Stands last so that a longer colour table can follow in the same allocation; an uncompressed
    // 32-bit image needs no table.
    RGBQUAD bmiColors[1];
};
constexpr DWORD BI_RGB = 0;

// Months count from 1 and weekdays from 0 for Sunday. wDayOfWeek sits between month and day, so a
// braced list such as {2024, 3, 5} sets the weekday to 5 and leaves the day 0. SystemTimeToMs does
// not depend on the weekday, and MsToSystemTime fills it in.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// ---- DrawText flags -----------------------------------------------------
// Left and top are the absence of bits.
constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_EXPANDTABS = 0x40;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// ---- Window styles ------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// Uses the top bit, so a style held in a signed LONG turns negative; keep styles in a DWORD.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, equal to WS_BORDER | WS_DLGFRAME. A window with only a border also gives a nonzero
// result for style & WS_CAPTION, so compare the result with WS_CAPTION itself.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Adds up to 0x00CF0000; WS_OVERLAPPED is 0 and contributes no bit.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// The extended styles form a separate word, and their bits overlap the plain ones: 0x00080000 is
// WS_SYSMENU there and WS_EX_LAYERED here. Do not mix the two sets.
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
// Indices of a window's built-in values, negative in Win32 because offsets into a window's extra
// bytes count up from 0.
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWLP_USERDATA = -21;
// The smallest int, which no sensible coordinate or size uses.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// GetWindow and GetAncestor.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
// GA_ values overlap the GW_ ones: 1 is GA_PARENT and also GW_HWNDLAST, so the number alone does
// not tell which function it is meant for.
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_NOCLOSE = 0x0200;

// ---- SetWindowPos and ShowWindow ----------------------------------------
constexpr UINT SWP_NOSIZE = 0x0001;
// The SWP_NO flags switch things off, so passing 0 asks for the move, the resize, the new z-order
// and the activation all at once.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
// HWND_TOP is the null handle, so a null passed as the window to insert after means the top. These
// are markers and must not be dereferenced. They are inline const because reinterpret_cast is not
// allowed in a constant expression.
inline const HWND HWND_TOP = reinterpret_cast<HWND>(0);
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

constexpr int SW_HIDE = 0;
// Plain numbers, not bits: SW_SHOW is 5, which is also SW_SHOWNORMAL | SW_SHOWNOACTIVATE, so
// compare the whole value.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
constexpr int SW_MAX = 11;

// ---- System commands, metrics, parameters -------------------------------
constexpr UINT SC_SIZE = 0xF000;
// The low four bits of these codes are 0. Win32 uses them internally in WM_SYSCOMMAND, so mask
// wParam with 0xFFF0 before comparing.
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
// The origin of the virtual screen is negative when a monitor lies left of or above the primary
// one.
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CMONITORS = 80;
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr DWORD LWA_COLORKEY = 0x1;
constexpr DWORD LWA_ALPHA = 0x2;

// ---- Menus --------------------------------------------------------------
constexpr UINT MF_STRING = 0x0000;
// The flags with value 0 cannot be found with &. Test for the opposite bit instead: no
// MF_BYPOSITION means by command, no MF_CHECKED means unchecked.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
// The menu call then returns the chosen command, with 0 for no choice, so an item with id 0 could
// not be told apart from a cancelled menu.
constexpr UINT TPM_RETURNCMD = 0x0100;

// ---- Message boxes ------------------------------------------------------
constexpr UINT MB_OK = 0x0000;
// The button sets are numbers in the low four bits, not flags: MB_YESNOCANCEL is 3, the same as 1
// | 2. Mask with MB_TYPEMASK and compare.
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
// The icons are likewise numbers, held in bits 4-7: MB_ICONWARNING equals MB_ICONERROR |
// MB_ICONQUESTION, so testing a single bit confuses them.
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---- Virtual keys and mouse key flags -----------------------------------
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
// The Alt key.
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
// Page Up, with VK_NEXT as Page Down.
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_CAPITAL = 0x14;
// The sided codes differ from VK_SHIFT and VK_CONTROL, so a comparison with the general code does
// not match them.
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_RWIN = 0x5C;
constexpr UINT VK_APPS = 0x5D;
constexpr UINT VK_NUMPAD0 = 0x60;  // to VK_NUMPAD9 0x69
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;  // to VK_F24 0x87
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
// The characters noted on the VK_OEM_ codes are those of the US layout. Other layouts put
// different ones on these keys, so do not derive text from the codes.
constexpr UINT VK_OEM_1 = 0xBA;       // ; :
constexpr UINT VK_OEM_PLUS = 0xBB;    // = +
constexpr UINT VK_OEM_COMMA = 0xBC;   // , <
constexpr UINT VK_OEM_MINUS = 0xBD;   // - _
constexpr UINT VK_OEM_PERIOD = 0xBE;  // . >
constexpr UINT VK_OEM_2 = 0xBF;       // / ?
constexpr UINT VK_OEM_3 = 0xC0;       // ` ~
constexpr UINT VK_OEM_4 = 0xDB;       // [ {
constexpr UINT VK_OEM_5 = 0xDC;       // \ |
constexpr UINT VK_OEM_6 = 0xDD;       // ] }
constexpr UINT VK_OEM_7 = 0xDE;       // ' "

// Bits that are combined in the wParam of mouse messages, unrelated to the VK_ codes: MK_MBUTTON
// is 0x10, which is VK_SHIFT as a key code.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// ---- Locale and time ----------------------------------------------------
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
// Has the same value as DATE_LONGDATE, so each belongs only to its own function. GetTimeFormatW
// and GetDateFormatW look at them only when the format is null.
constexpr DWORD TIME_NOSECONDS = 0x2;
constexpr DWORD DATE_LONGDATE = 0x2;

// ---- Waits --------------------------------------------------------------
constexpr DWORD INFINITE = 0xFFFFFFFF;
// In a wait on several objects this is the base to which the index of the signalled one is added.
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
// Same bits as INFINITE, but this is a result and INFINITE a timeout argument.
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD CREATE_SUSPENDED = 0x4;

// Includes the terminator, so a path has at most 259 units.
constexpr DWORD MAX_PATH = 260;
