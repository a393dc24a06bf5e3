// Every exported header of platform/fundo/.
#pragma once

#include "platform/fundo/KCommonAPI.h"
#include "platform/fundo/KFile.h"
#include "platform/fundo/KLine.h"
#include "platform/fundo/KRange.h"
#include "platform/fundo/KString.h"
