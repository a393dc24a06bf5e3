// Every exported header of hook/.
#pragma once

#include "hook/DrawTextFormat.h"
