// Every exported header of control/.
#pragma once

#include "control/ZuItemScrollBar.h"
#include "control/ZuItemScrollView.h"
#include "control/ZuItemSlider.h"
