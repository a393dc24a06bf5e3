// Every exported header of list/.
#pragma once
#include "list/ZuTreeList.h"
#include "list/ZuElementDraw.h"
#include "list/ZuElementLayout.h"
#include "list/ZuElementModeData.h"
#include "list/ZuElementXMLLoad.h"
#include "list/ZuItemTreeView.h"
