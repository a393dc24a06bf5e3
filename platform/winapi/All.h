// Every exported header of platform/winapi/.
#pragma once

#include "platform/winapi/Gdi.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/Scan.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/Types.h"
