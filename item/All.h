// Every exported header of item/.
#pragma once

#include "item/ZuAttachActivateApp.h"
#include "item/ZuAttachMaximizedApp.h"
#include "item/ZuAttachModeManager.h"
#include "item/ZuAttachWatchWMCOMMAND.h"
#include "item/ZuAttachXML.h"
#include "item/ZuAttachZuStage.h"
#include "item/ZuItem.h"
#include "item/ZuItemHook.h"
#include "item/ZuItemPlain.h"
#include "item/ZuItemThreadLink.h"
#include "item/ZuOwnerWindowHook.h"
#include "item/ZuXMLItemCommands.h"
#include "item/ZuXMLItemMode.h"
