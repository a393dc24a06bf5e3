// Every exported header of platform/winapi/.
#pragma once

#include "platform/winapi/Clock.h"
#include "platform/winapi/Gdi.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/Menu.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/Paint.h"
#include "platform/winapi/Scan.h"
#include "platform/winapi/System.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/Time.h"
#include "platform/winapi/Types.h"
#include "platform/winapi/Wait.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
