// Every exported header of platform/dom/.
#pragma once

#include "platform/dom/Com.h"
#include "platform/dom/XMLDOM.h"
