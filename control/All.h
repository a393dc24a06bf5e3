// Every exported header of control/.
#pragma once

#include "control/ZuItemButton.h"
#include "control/ZuItemTextBox.h"
