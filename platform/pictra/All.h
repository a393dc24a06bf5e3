// Every exported header of platform/pictra/.
#pragma once

#include "platform/pictra/KDib.h"
#include "platform/pictra/KDibChara.h"
#include "platform/pictra/KDibCharaMono.h"
#include "platform/pictra/KDibCharaText.h"
#include "platform/pictra/KDibMapData.h"
#include "platform/pictra/KDibMonoAPI.h"
#include "platform/pictra/KDibPainter.h"
#include "platform/pictra/KDibPartitionDraw.h"
#include "platform/pictra/KDibTools.h"
#include "platform/pictra/PictraTools.h"
