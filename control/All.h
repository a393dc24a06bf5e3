// Every exported header of control/.
#pragma once

#include "control/ZuItemButton.h"
#include "control/ZuItemCheckBox.h"
#include "control/ZuItemClockBox.h"
#include "control/ZuItemColumnHeader.h"
#include "control/ZuItemComboBox.h"
#include "control/ZuItemModal.h"
#include "control/ZuItemRadioGroup.h"
#include "control/ZuItemScrollBar.h"
#include "control/ZuItemScrollView.h"
#include "control/ZuItemSlider.h"
#include "control/ZuItemSplitterView.h"
#include "control/ZuItemTab.h"
#include "control/ZuItemTextBox.h"
#include "control/ZuItemTitleBar.h"
