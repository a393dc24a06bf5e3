// The element table of every item class.
#include "item/ZuItem.h"

// The item elements, in table order, join this table with their handlers.
const CXMLLoad::NODEFORMAT CZuItem::s_XMLNodeFormatTable[] = {
    {},
};
