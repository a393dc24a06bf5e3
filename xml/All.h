// Every exported header of xml/.
#pragma once

#include "xml/DomIO.h"
#include "xml/NodeData.h"
#include "xml/XMLGlobals.h"
#include "xml/XMLLoad.h"
#include "xml/XMLLoadItemsFontInfo.h"
#include "xml/XMLLoadRearrangeRect.h"
#include "xml/XMLNodeDataMaster.h"
