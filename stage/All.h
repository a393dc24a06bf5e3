// Every exported header of stage/.
#pragma once

#include "stage/ZuGlobals.h"

