// Every exported header of groupview/.
#pragma once
#include "groupview/ZuGroupViewCore.h"
#include "groupview/ZuItemGroupView.h"
#include "groupview/ZuItemGroupViewB.h"
#include "groupview/ZuItemVideoListView.h"
