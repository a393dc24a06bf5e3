// The compile step: DOM children become CNodeData nodes, filtered by the
// loading object's tables, with entity references, default nodes, subsets
// and included files expanded on the way.
#include <algorithm>
#include <filesystem>

#include "platform/winapi/System.h"
#include "xml/DomIO.h"
#include "xml/XMLGlobals.h"
#include "xml/XMLLoadInternal.h"
#include "xml/XMLNodeDataMaster.h"

namespace {

constexpr std::u16string_view kDefineDefaultNode = u"Define_DefaultNode";
constexpr std::u16string_view kSubset = u"Subset";
constexpr std::u16string_view kDefaultNode = u"DefaultNode";
constexpr const WCHAR* kName = u"name";
constexpr const WCHAR* kRefer = u"refer";
constexpr const WCHAR* kFile = u"file";
constexpr const WCHAR* kXmlDeclaration = u"xml";
constexpr const WCHAR* kTextName = u"#text";

bool IsKeyword(const CString& name, std::u16string_view keyword)
{
    return name.View().size() == keyword.size() && name.CompareNoCase(keyword.data()) == 0;
}

// The file whose nodes are being compiled: the innermost "DefaultNode"
// file, else the master's own.
const CString& CompilingFile(const CNodeData* parent, const std::vector<std::pair<bool, CString>>& scope)
{
    for (auto it = scope.rbegin(); it != scope.rend(); ++it) {
        if (it->first)
            return it->second;
    }
    return parent->GetMaster()->GetOpendXmlPath();
}

// The compile of `parent`'s children fails at `element` for `reason`;
// kept for the copy's writer, which names the first node it cannot write.
bool CompileFails(CNodeData* parent, const std::vector<std::pair<bool, CString>>& scope, const CString& element,
                  const CString& reason)
{
    CXMLNodeDataMaster* master = parent->GetMaster();
    if (!master->HasCompileFailure(parent))
        master->NoteCompileFailure(parent, CXMLLoadError(CompilingFile(parent, scope), element + u": " + reason));
    return false;
}

// An expansion that could not be entered: it is being expanded already,
// or expansions nest too deeply.
CString NotEntered(bool tooDeep, const CString& what)
{
    return tooDeep ? CString(u"default nodes and \"DefaultNode\" files nest too deeply") : what + u" includes itself";
}

// A "DefaultNode" file that did not open. A relative path is taken from
// the working folder, which is rarely the skin's: that is said.
CXMLLoadError DefaultNodeFileError(const CString& path, const CXMLLoadError& open)
{
    CXMLLoadError error = open;
    if (error.file == path && PathIsRelativeW(path)) {
        std::error_code ignored;
        error.message += u"; a relative path is taken from the working folder " +
                         CString::FromUtf8(std::filesystem::current_path(ignored).string());
    }
    return error;
}

}  // namespace

bool CXMLLoad::XMLLoad_CompileChild(IXMLDOMNode* source, CNodeData* parent, std::vector<CNodeData*>& out,
                                    CompileScope& scope)
{
    if (!source)
        return false;
    // Child by child, in document order (the list that GetChildNodes would
    // make, without making it).
    bool all = true;
    CDomPtr<IXMLDOMNode> child;
    for (source->get_firstChild(&child); child;) {
        if (!XMLLoad_Compile(child.Get(), parent, out, scope))
            all = false;
        CDomPtr<IXMLDOMNode> next;
        child->get_nextSibling(&next);
        child = std::move(next);
    }
    // The parent is compiled once its own children all compiled. Spliced
    // content (a subset, a default node, an included file) compiled into it
    // does not decide that alone: its other children may still fail.
    if (all && source == parent->GetDOMNode())
        parent->ReleaseDOMNode();
    return all;
}

bool CXMLLoad::XMLLoad_Compile(IXMLDOMNode* node, CNodeData* parent, std::vector<CNodeData*>& out, CompileScope& scope)
{
    DOMNodeType type = NODE_INVALID;
    node->get_nodeType(&type);
    switch (type) {
    case NODE_COMMENT:
    case NODE_DOCUMENT_TYPE: return true;
    case NODE_TEXT: return XMLLoad_CompileElement(node, kTextName, parent, out, scope);
    case NODE_ENTITY_REFERENCE: {
        // One tree per entity name and master, compiled when first loaded;
        // each reference becomes a small node that the dispatch follows.
        CXMLNodeDataMaster* master = parent->GetMaster();
        const CString name = CDomIO::GetNodeName(node);
        CXMLNodeDataMaster::CMapIncludeNode& includes = master->GetMapIncludeNode();
        if (!includes.PLookupValue(name)) {
            auto* tree = new (master) CNodeData(master);
            includes.SetAt(name, tree);
            tree->SetNodeName(name);
            tree->SetDOMNode(node);
        }
        auto* include = new (master) CNodeData(master);
        out.push_back(include);
        include->SetNodeName(ZuGlobals::XmlIncludeNodeName());
        include->SetAttribute(ZuGlobals::XmlIncludeReferAttribute(), name);
        return true;
    }
    default: break;
    }

    const CString name = CDomIO::GetNodeName(node);
    if (IsKeyword(name, kDefineDefaultNode)) {
        CString defaultName;
        CXMLNodeDataMaster::CMapDefaultNode* defaults = parent->GetMaster()->GetMapDefaultNode();
        if (!defaults || CDomIO::GetAttribute(node, kName, defaultName) != S_OK)
            return CompileFails(parent, scope.m_stack, name, u"has no \"name\"");
        defaults->SetNode(defaultName, node);
        return true;
    }
    if (IsKeyword(name, kSubset))
        return XMLLoad_CompileChild(node, parent, out, scope);
    if (IsKeyword(name, kDefaultNode))
        return XMLLoad_DefaultNode(node, parent, out, scope);
    return XMLLoad_CompileElement(node, name, parent, out, scope);
}

bool CXMLLoad::XMLLoad_DefaultNode(IXMLDOMNode* node, CNodeData* parent, std::vector<CNodeData*>& out,
                                   CompileScope& scope)
{
    CXMLNodeDataMaster* master = parent->GetMaster();
    CString value;
    if (CDomIO::GetAttribute(node, kRefer, value) == S_OK) {
        // Definitions are recorded as they are compiled: a name defined
        // later in the document is not known yet.
        CXMLNodeDataMaster::CMapDefaultNode* defaults = master->GetMapDefaultNode();
        IXMLDOMNode* definition = nullptr;
        if (!defaults || !defaults->Lookup(value, definition) || !definition)
            return CompileFails(parent, scope.m_stack, kDefaultNode.data(),
                                u"refers to \"" + value + u"\", which no Define_DefaultNode before it defines");
        const CompileScope::Entry entry(scope, false, value);
        if (!entry.Entered())
            return CompileFails(
                parent, scope.m_stack, kDefaultNode.data(),
                NotEntered(scope.m_stack.size() >= CompileScope::kMaxDepth, u"the default node \"" + value + u"\""));
        return XMLLoad_CompileChild(definition, parent, out, scope);
    }
    if (CDomIO::GetAttribute(node, kFile, value) != S_OK)
        return CompileFails(parent, scope.m_stack, kDefaultNode.data(), u"has neither \"refer\" nor \"file\"");
    master->GetMapRelapceString().ForEach(
        [&value](const CString& key, const CString& replacement) { value.Replace(key, replacement); });
    const CompileScope::Entry entry(scope, true, value);
    if (!entry.Entered())
        return CompileFails(
            parent, scope.m_stack, kDefaultNode.data(),
            NotEntered(scope.m_stack.size() >= CompileScope::kMaxDepth, u"the file \"" + value + u"\""));
    // The included file's top-level nodes join the outer tree; its master
    // only parses it. Entities and default nodes inside use the outer
    // master's maps.
    CXMLNodeDataMaster included;
    if (!included.OpenFileXML(value)) {
        if (!master->HasCompileFailure(parent))
            master->NoteCompileFailure(parent, DefaultNodeFileError(value, included.GetOpenError()));
        return false;
    }
    return XMLLoad_CompileChild(included.GetDOMNode(), parent, out, scope);
}

bool CXMLLoad::XMLLoad_CompileElement(IXMLDOMNode* node, const CString& name, CNodeData* parent,
                                      std::vector<CNodeData*>& out, const CompileScope& scope)
{
    auto* data = new (parent->GetMaster()) CNodeData(parent->GetMaster());
    out.push_back(data);
    data->SetNodeName(name);
    data->SetDOMNode(node);

    const CNodeInfo* info = FindNodeInfo(*data);
    if (!info) {
        if (name == kXmlDeclaration) {
            out.pop_back();
            delete data;
            return true;
        }
        // It stays DOM-backed: offered to OnXMLLoad_Node only.
        return CompileFails(parent, scope.m_stack, name,
                            name == kTextName ? u"no text is read here" : u"nothing here reads this element");
    }

    // Only the attributes that the row declares reach the handler.
    if (!info->m_aryAttribute.IsEmpty()) {
        CDomPtr<IXMLDOMElement> element;
        if (SUCCEEDED(node->QueryInterface(&element)) && element) {
            data->m_aryAttribute.reserve(std::min<std::size_t>(info->m_aryAttribute.GetSize(), 4));
            for (const CString& attribute : info->m_aryAttribute) {
                CString value;
                if (CDomIO::GetAttribute(element.Get(), attribute, value) == S_OK)
                    data->SetAttribute(attribute, std::move(value));
            }
        }
    }

    // Only whether there are children, and for a value whether there is one
    // text, decides: two are counted at most.
    DOMNodeType firstType = NODE_INVALID;
    const long count =
        info->m_nKind == kindValue ? CDomIO::CountChildNodes(node, 2, &firstType) : CDomIO::CountChildNodes(node, 1);
    switch (info->m_nKind) {
    case kindAttributes:
        if (count != 0)
            return CompileFails(parent, scope.m_stack, CXMLLoadError::DescribeElement(*data),
                                u"takes attributes only, no content");
        break;
    case kindContainer:
        if (count != 0)
            return true;  // its children are compiled when it is loaded
        break;
    case kindValue:
        if (count > 1 || (count == 1 && firstType != NODE_TEXT && firstType != NODE_ENTITY_REFERENCE))
            return CompileFails(parent, scope.m_stack, CXMLLoadError::DescribeElement(*data), u"takes one text only");
        data->SetText(CDomIO::GetText(node));
        break;
    default: return true;  // unknown kind: left on the DOM
    }
    data->ReleaseDOMNode();
    return true;
}
