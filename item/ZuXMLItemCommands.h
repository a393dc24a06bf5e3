// CZuItem::CXMLItemCommands: the loader of a "Commands" element. Its
// "name" names the event; each "Command" child adds one command, in
// document order. When the loader goes, after the load and whatever its
// result, the list (also an empty one) becomes the item's commands for
// (mode, event) in its CZuHookCommandSender:
//
//   <Commands name="Click">
//     <Command kind="Panel" command="Open" paramA="%ItemName%"/>
//     <Command kind="Panel" command="Close" post="100"/>
//   </Commands>
#pragma once

#include "command/ZuCommand.h"
#include "item/ZuItem.h"
#include "platform/wigo/ItemRef.h"

class CZuItem::CXMLItemCommands : public CXMLLoad {
public:
    CXMLItemCommands(CItem* item, const CString& mode);
    ~CXMLItemCommands() override;
    CXMLItemCommands(const CXMLItemCommands&) = delete;
    CXMLItemCommands& operator=(const CXMLItemCommands&) = delete;

    // Reads "name" as the event.
    void OnXMLLoadBegin(const CNodeData& node) override;

    // A command from a "Command" element: "kind", "command", "paramA" to
    // "paramC", "nparamA" to "nparamC", and "post" (the post delay; absent:
    // sent at once).
    static CZuCommand ReadCommand(const CNodeData& node);
    // A "Command" element with its event in "name": the item's commands for
    // (mode, event) become that one command. Nothing without "name".
    static bool SetCommandOf(CItem* item, const CString& mode, const CNodeData& node);

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_Command(CNodeData& node);

    CItemRef m_item;  // the destructor commits after the load: the item may be gone
    CString m_mode;
    CString m_event;
    CZuCommandArray m_commands;
};
