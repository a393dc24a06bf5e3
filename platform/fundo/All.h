// Every exported header of platform/fundo/.
#pragma once

#include "platform/fundo/KCommonAPI.h"
#include "platform/fundo/KCustomizeWindowFrame.h"
#include "platform/fundo/KFile.h"
#include "platform/fundo/KGroup.h"
#include "platform/fundo/KLine.h"
#include "platform/fundo/KLocalMessageHook.h"
#include "platform/fundo/KMachineInfo.h"
#include "platform/fundo/KPassCounterPerformance.h"
#include "platform/fundo/KRange.h"
#include "platform/fundo/KRearrangeRect.h"
#include "platform/fundo/KString.h"
#include "platform/fundo/KThreadWindow.h"
#include "platform/fundo/KTimer.h"
#include "platform/fundo/KUniqueClassManager.h"
#include "platform/fundo/KWindowMessageHook.h"
