// Every exported header of command/.
#pragma once

#include "command/ZuCommand.h"
#include "command/ZuCommandObservable.h"
#include "command/ZuCommandObserver.h"
#include "command/ZuHookCommandSender.h"
