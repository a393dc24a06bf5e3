// Every exported header of groupview/.
#pragma once
#include "groupview/ZuGroupViewCore.h"
#include "groupview/ZuGroupViewHandles.h"
#include "groupview/ZuGroupViewModel.h"
#include "groupview/ZuGroupViewTwoLevel.h"
#include "groupview/ZuItemGroupView.h"
#include "groupview/ZuItemGroupViewB.h"
#include "groupview/ZuItemGroupViewC.h"
#include "groupview/ZuItemVideoListView.h"
