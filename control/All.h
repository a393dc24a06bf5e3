// Every exported header of control/.
#pragma once
#include "control/ZuItemModal.h"
#include "control/ZuItemRadioGroup.h"
#include "control/ZuItemSplitterView.h"
#include "control/ZuItemTab.h"
#include "control/ZuItemTitleBar.h"
