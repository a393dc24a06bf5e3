// The native edit control: the window class "Edit", a single-line text
// box drawn with the graphics layer into its window's pixels, so that it
// looks and behaves the same on every display backend.
//
// The class is registered when the library loads. A control is made with
// CreateWindowExW(0, u"Edit", text, WS_CHILD | WS_VISIBLE | ES_..., x, y,
// cx, cy, parent, (HMENU)id, nullptr, nullptr).
//
// Input: WM_CHAR puts printable characters in place of the selection
// (under X11 they come from the input method, so composed and CJK text
// arrives the same way); the editing keys act on WM_KEYDOWN: Left, Right,
// Home, End (Shift extends the selection, Ctrl moves by words), Backspace
// and Delete (Ctrl: a word), Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V (with
// Ctrl+Insert, Shift+Insert and Shift+Delete), Enter and Escape. A press
// places the caret (Shift extends), a drag selects, a double click selects
// a word. Like every message, WM_KEYDOWN passes the window's message
// observers (CKWindowMessageHook) before the control sees it; a hook that
// handles it keeps it from the control.
//
// Notifications go to the parent (a WS_POPUP control: its owner) as
// WM_COMMAND with MAKEWPARAM(control id, code) and the control's handle in
// lParam: EN_SETFOCUS, EN_KILLFOCUS, EN_CHANGE after every change of the
// text (also by WM_SETTEXT), EN_MAXTEXT when the limit cut an insertion,
// and, ours, EN_COMMIT for Enter and EN_CANCEL for Escape. The control
// itself neither closes nor restores its text on those: the parent decides
// (and may destroy the control while it handles them).
#pragma once

#include <string>
#include <vector>

#include "platform/winapi/Messages.h"
#include "platform/winapi/Types.h"

inline constexpr char16_t kEditClassName[] = u"Edit";

// Styles, as in Win32 (the low word of the window style).
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;  // always on: the text scrolls to keep the caret in view
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;  // typing and pasting accept the digits 0-9 only

// Messages, as in Win32.
// EM_GETSEL: MAKELONG(start, end); wParam and lParam may point at DWORDs
// that receive them.
constexpr UINT EM_GETSEL = 0x00B0;
// EM_SETSEL(anchor, caret): -1 as anchor selects nothing (the caret
// stays); -1 as caret stands for the end of the text.
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETMODIFY = 0x00B8;  // whether the user changed the text
constexpr UINT EM_SETMODIFY = 0x00B9;
// EM_REPLACESEL(0, LPCWSTR): the text in place of the selection, within
// the limit.
constexpr UINT EM_REPLACESEL = 0x00C2;
// EM_LIMITTEXT(limit): the most UTF-16 code units the user may enter (0:
// 0x7FFFFFFE); 32767 at first. Text already there, and WM_SETTEXT, are
// not cut.
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = 0x00C5;
constexpr UINT EM_SETREADONLY = 0x00CF;  // wParam TRUE or FALSE
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;

// Messages of ours.
// EM_SETCANDIDATES(0, const std::vector<std::u16string>*): the strings
// offered for completion (null: none). Typing at the end of the text
// completes it inline with the first candidate that starts with it (ASCII
// letters without regard to case): the added characters are selected, so
// typing on replaces them, Backspace drops them and Enter takes them.
constexpr UINT EM_SETCANDIDATES = WM_USER + 0x0100;
// EM_SETLOGFONT(0, const LOGFONTW*): the font (null: the default font).
constexpr UINT EM_SETLOGFONT = WM_USER + 0x0101;
// EM_SETCOLORS(text COLORREF, background COLORREF).
constexpr UINT EM_SETCOLORS = WM_USER + 0x0102;

// Notification codes (HIWORD of WM_COMMAND's wParam).
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_MAXTEXT = 0x0501;
constexpr WORD EN_COMMIT = 0x0A00;  // ours: Enter
constexpr WORD EN_CANCEL = 0x0A01;  // ours: Escape

// Registers the class "Edit"; the library does it when it loads, so a
// host never needs to. The class's atom (the same on every call).
ATOM RegisterEditControlClass();
