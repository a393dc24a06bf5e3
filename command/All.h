// Every exported header of command/.
#pragma once

#include "command/ZuCommand.h"
