// Every exported header of hook/.
#pragma once

#include "hook/DrawTextFormat.h"
#include "hook/ZuHookChangerArrange.h"
#include "hook/ZuHookChangerBase.h"
#include "hook/ZuHookChangerColorDepth.h"
#include "hook/ZuHookChangerDrawDIB.h"
#include "hook/ZuHookChangerFont.h"
#include "hook/ZuHookChangerToolTip.h"
#include "hook/ZuHookColumnHeaderSort.h"
#include "hook/ZuHookConditionChanger.h"
#include "hook/ZuHookGroupElementModeChange.h"
#include "hook/ZuHookKeyFocusElementModeChange.h"
#include "hook/ZuHookSyncModeOfAllChildren.h"
#include "hook/ZuHookSyncModeParent.h"
#include "hook/ZuHookTextChanger.h"
#include "hook/ZuHookTextDraw.h"
#include "hook/ZuHookToggleModeChange.h"
