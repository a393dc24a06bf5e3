// Every exported header of control/.
#pragma once

#include "control/ZuItemButton.h"
#include "control/ZuItemCheckBox.h"
#include "control/ZuItemClockBox.h"
#include "control/ZuItemScrollBar.h"
#include "control/ZuItemScrollView.h"
#include "control/ZuItemSlider.h"
#include "control/ZuItemTextBox.h"
