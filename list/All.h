// Every exported header of list/.
#pragma once
#include "list/ZuTreeList.h"
