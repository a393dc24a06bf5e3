// Every exported header of stage/.
#pragma once

#include "stage/ZuClassFactory.h"
#include "stage/ZuGlobals.h"
#include "stage/ZuSceneChanger.h"
#include "stage/ZuStage.h"
#include "stage/ZuStageSkin.h"
#include "stage/ZuStageThread.h"
#include "stage/ZuStageTimer.h"
