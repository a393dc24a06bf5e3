#include "item/ZuXMLItemCommands.h"

#include "command/ZuHookCommandSender.h"

const CXMLLoad::NODEFORMAT CZuItem::CXMLItemCommands::s_XMLNodeFormatTable[] = {
    {u"Command",
     Handler<&CXMLItemCommands::OnXMLLoad_Command>,
     kindAttributes,
     {u"command", u"kind", u"paramA", u"paramB", u"paramC", u"nparamA", u"nparamB", u"nparamC", u"post"}},
    {},
};

CZuItem::CXMLItemCommands::CXMLItemCommands(CItem* item, const CString& mode) : m_item(item), m_mode(mode)
{
    AddFormat(s_XMLNodeFormatTable, typeid(CXMLItemCommands));
}

CZuItem::CXMLItemCommands::~CXMLItemCommands()
{
    // A list without a name is set for the empty event all the same: the
    // mode gets an event map of its own, so its events no longer fall back
    // to the default mode's commands. Whatever the load gave is handed on; a failure there (the list's
    // copy cannot be made) must not leave a destructor.
    try {
        if (CZuHookCommandSender* sender = CZuHookCommandSender::CreateModule(m_item.Get()))
            sender->SetCommand(m_mode, m_event, m_commands);
    } catch (...) {
    }
}

void CZuItem::CXMLItemCommands::OnXMLLoadBegin(const CNodeData& node)
{
    node.GetAttributeString(u"name", m_event);
}

bool CZuItem::CXMLItemCommands::OnXMLLoad_Command(CNodeData& node)
{
    m_commands.Add(ReadCommand(node));
    return true;
}

CZuCommand CZuItem::CXMLItemCommands::ReadCommand(const CNodeData& node)
{
    CZuCommand command;
    node.GetAttributeString(u"kind", command.Kind);
    node.GetAttributeString(u"command", command.Command);
    node.GetAttributeString(u"paramA", command.sPrm1);
    node.GetAttributeString(u"paramB", command.sPrm2);
    node.GetAttributeString(u"paramC", command.sPrm3);
    node.GetAttributeNumber(u"nparamA", command.nPrm1);
    node.GetAttributeNumber(u"nparamB", command.nPrm2);
    node.GetAttributeNumber(u"nparamC", command.nPrm3);
    int post = 0;
    if (node.GetAttributeNumber(u"post", post))
        command.SetPost(post);
    return command;
}

bool CZuItem::CXMLItemCommands::SetCommandOf(CItem* item, const CString& mode, const CNodeData& node)
{
    CString event;
    if (!node.GetAttributeString(u"name", event))
        return true;
    CZuCommandArray commands;
    commands.Add(ReadCommand(node));
    if (CZuHookCommandSender* sender = CZuHookCommandSender::CreateModule(item))
        sender->SetCommand(mode, event, commands);
    return true;
}
