// Inside the DOM layer: one parsed libxml2 document with what its nodes
// share, and the node operations that the interfaces forward to. Not part
// of the exported interface.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/dom/XMLDOM.h"

namespace dom_detail {

// The first error of one parse, as the parse error object reports it.
struct ParseErrorInfo {
    LONG code = 0;
    LONG filepos = 0;
    LONG line = 0;
    LONG linepos = 0;
    std::string reason;
    std::string srcText;
    std::string url;
};

// Everything the nodes of one document share. Nodes hold it through a
// shared pointer, so it lives until the last of them is released.
class DomState {
public:
    DomState() = default;
    DomState(const DomState&) = delete;
    DomState& operator=(const DomState&) = delete;
    ~DomState();

    // An empty document (before a load, or after a failed one).
    static std::shared_ptr<DomState> CreateEmpty();
    // Parses the file; false with `error` filled when it fails.
    static std::shared_ptr<DomState> Parse(const std::string& path, ParseErrorInfo& error);

    xmlDocPtr Doc() const { return m_doc; }
    // A node made outside the tree (created or cloned): freed with the
    // document unless it has been given a parent by then.
    void AddOrphan(xmlNodePtr node) { m_orphans.push_back(node); }
    // Reads the content of an external parsed entity when it has none yet.
    void EnsureEntityContent(xmlEntityPtr entity, int depth = 0);

private:
    enum class EntityLoad { Loading, Loaded, Failed };
    bool ReachesLoadingEntity(xmlNodePtr list, std::unordered_set<xmlEntityPtr>& seen, int depth);
    xmlNodePtr ParseExternalEntity(xmlEntityPtr entity);
    std::string EntitySource(xmlEntityPtr entity) const;

    xmlDocPtr m_doc = nullptr;
    std::string m_folder;  // of the parsed file, with its final "/"
    // The context of the parse, kept to read external entities later with
    // the document's dictionary and limits.
    xmlParserCtxtPtr m_ctxt = nullptr;
    std::vector<xmlNodePtr> m_orphans;
    std::unordered_map<xmlEntityPtr, EntityLoad> m_entityLoad;
    ParseErrorInfo m_entityError;  // errors of entities read after the load
};

// The entity that an entity reference stands for, or null.
xmlEntityPtr EntityOf(xmlNodePtr reference);

DOMNodeType NodeTypeOf(xmlNodePtr node);
CString NodeNameOf(xmlNodePtr node);
// The children that the DOM reports: no white-space-only text, no
// declarations; for an entity reference, the entity's content.
void ReportedChildren(DomState& state, xmlNodePtr node, std::vector<xmlNodePtr>& out);
// The first reported child, and the reported node after `node` in its list.
xmlNodePtr FirstReportedChild(DomState& state, xmlNodePtr node);
xmlNodePtr NextReported(xmlNodePtr node);
// False when the text grew beyond the layer's limit.
bool TextOf(DomState& state, xmlNodePtr node, CString& text);
// The attribute of an element by its qualified name, or null.
xmlAttrPtr FindAttribute(xmlNodePtr element, const CString& name);
CString AttributeValue(xmlAttrPtr attribute);

}  // namespace dom_detail
