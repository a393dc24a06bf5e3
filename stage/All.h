// Every exported header of stage/.
#pragma once

#include "stage/ZuClassFactory.h"
#include "stage/ZuGlobals.h"
#include "stage/ZuStage.h"
#include "stage/ZuStageSkin.h"
