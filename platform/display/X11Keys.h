// X key symbols as Win32 virtual-key codes.
#pragma once

#include "platform/winapi/Types.h"

// Virtual keys that platform/winapi/Types.h leaves out, with their Win32
// values.
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_RWIN = 0x5C;
constexpr UINT VK_APPS = 0x5D;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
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
constexpr UINT VK_OEM_102 = 0xE2;     // < > beside the left Shift

// The virtual key of a key symbol; 0 for one that has none. Left and
// right modifier keys give VK_SHIFT, VK_CONTROL and VK_MENU, as Win32's
// key messages carry them.
UINT VirtualKeyFromKeySym(unsigned long keysym);
// Whether the symbol belongs to the keypad (its meaning follows Num Lock).
bool IsKeypadKeySym(unsigned long keysym);
