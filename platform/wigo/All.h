// Every exported header of platform/wigo/.
#pragma once

#include "platform/wigo/IIChildItemManager.h"
#include "platform/wigo/IITabOrder.h"
#include "platform/wigo/IITextBox.h"
#include "platform/wigo/Item.h"
#include "platform/wigo/ItemInterface.h"
#include "platform/wigo/ItemListViewColumnInfo.h"
#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemPtrArray.h"
#include "platform/wigo/ItemsFontInfo.h"
#include "platform/wigo/ItemsMsg.h"
#include "platform/wigo/ItemsWnd.h"
