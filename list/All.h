// Every exported header of list/.
#pragma once
#include "list/ZuHookListViewElementDraw.h"
#include "list/ZuItemListBox.h"
#include "list/ZuItemListView.h"
#include "list/ZuItemListViewElement.h"
#include "list/ZuItemListViewFreeHeight.h"
