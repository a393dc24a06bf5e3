// Every exported header of list/.
#pragma once
#include "list/ZuElementDraw.h"
#include "list/ZuElementLayout.h"
#include "list/ZuElementModeData.h"
#include "list/ZuElementXMLLoad.h"
#include "list/ZuHookListViewElementDraw.h"
#include "list/ZuItemListBox.h"
#include "list/ZuItemListView.h"
#include "list/ZuItemListViewElement.h"
#include "list/ZuItemListViewFreeHeight.h"
#include "list/ZuItemTreeView.h"
#include "list/ZuTreeList.h"
#include "list/ZuItemTreeScrollView.h"
