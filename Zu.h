// Zu: the one header a host includes.
#pragma once

#include "platform/winapi/All.h"
#include "platform/afx/All.h"
#include "platform/dom/All.h"
#include "platform/fundo/All.h"
#include "platform/pictra/All.h"
#include "platform/display/All.h"
#include "platform/wigo/All.h"
#include "xml/All.h"
#include "item/All.h"
#include "command/All.h"
#include "hook/All.h"
#include "stage/All.h"
#include "control/All.h"
#include "list/All.h"
#include "groupview/All.h"
