// The machine's display.
#pragma once

#include "platform/afx/Geometry.h"

class CKMachineInfo {
public:
    // The display's width and height.
    static CSize GetDisplaySize();
    // The part of the display free for windows (without the task bar).
    static CRect GetWorkArea();
};
