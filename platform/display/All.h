// Every exported header of platform/display/.
#pragma once

#include "platform/display/DrawnMenu.h"
#include "platform/display/DrawnMessageBox.h"
#include "platform/display/DrawnToolTip.h"
#include "platform/display/EditControl.h"
#include "platform/display/EditText.h"
#include "platform/display/Headless.h"
#include "platform/display/Inject.h"
#include "platform/display/Surface.h"
#include "platform/display/X11Display.h"
