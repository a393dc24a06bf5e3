// The item elements that configure the item library's modules on the item.
#include "item/ZuItem.h"

// These take effect once the item library's window-resize, sync-rect,
// key-focus, edit-box and resize modules are in; until then they are
// accepted as they stand.
bool CZuItem::OnXMLLoad_WindowResize(CNodeData&) { return true; }
bool CZuItem::OnXMLLoad_SyncRect(CNodeData&) { return true; }
bool CZuItem::OnXMLLoad_SyncRectDangle(CNodeData&) { return true; }
bool CZuItem::OnXMLLoad_KeyFocusManager(CNodeData&) { return true; }
bool CZuItem::OnXMLLoad_EditBox(CNodeData&) { return true; }
bool CZuItem::OnXMLLoad_Resize(CNodeData&) { return true; }
