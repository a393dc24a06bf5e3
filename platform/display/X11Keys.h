// X key symbols as Win32 virtual-key codes.
#pragma once

#include "platform/winapi/Types.h"

// The virtual key of a key symbol; 0 for one that has none. Left and
// right modifier keys give VK_SHIFT, VK_CONTROL and VK_MENU, as Win32's
// key messages carry them.
UINT VirtualKeyFromKeySym(unsigned long keysym);
// Whether the symbol belongs to the keypad (its meaning follows Num Lock).
bool IsKeypadKeySym(unsigned long keysym);
