// Every exported header of hook/.
#pragma once

#include "hook/DrawTextFormat.h"
#include "hook/ZuHookTextDraw.h"
