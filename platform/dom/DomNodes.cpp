// What the DOM reports about a libxml2 node: its type and name, the
// children it shows, its text and its attributes.
#include <string_view>

#include "platform/dom/DomTree.h"

namespace dom_detail {
namespace {

// Text longer than this (bytes of UTF-8) is refused rather than built.
constexpr std::size_t kMaxTextBytes = std::size_t(64) << 20;
// Deeper trees (possible only through appended nodes) end the walk.
constexpr int kMaxTextDepth = 4096;

// The view borrows libxml2's memory, so it must not outlive the node or buffer behind it. Null
// becomes an empty view.
std::string_view Utf8(const xmlChar* s)
{
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Consumes `utf8` from the front of `rest` when it matches there.
bool ConsumeUtf8(std::u16string_view& rest, std::string_view utf8)
{
    // An ASCII byte equals exactly one UTF-16 unit, so plain names are compared without building a
    // string. For "xé" the "x" is matched directly and only "é" is converted. After a mismatch
    // `rest` may be partly consumed, so callers must give up on it.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (static_cast<unsigned char>(utf8[i]) >= 0x80) {
            // Not ASCII: compare the converted rest of the name.
            const CString tail = CString::FromUtf8(utf8.substr(i));
            if (rest.substr(0, tail.View().size()) != tail.View())
                return false;
            rest.remove_prefix(tail.View().size());
            return true;
        }
        if (rest.empty() || rest.front() != static_cast<char16_t>(utf8[i]))
            return false;
        rest.remove_prefix(1);
    }
    return true;
}

// True when the qualified name ("prefix:name" or "name") is `name`.
bool QualifiedNameIs(const xmlNs* ns, const xmlChar* local, const CString& name)
{
    std::u16string_view rest = name.View();
    // With prefix "xlink" and local name "href", the name "xlink:href" shrinks to ":href", then
    // "href", then nothing.
    if (ns && ns->prefix) {
        if (!ConsumeUtf8(rest, Utf8(ns->prefix)) || rest.empty() || rest.front() != u':')
            return false;
        rest.remove_prefix(1);
    }
    // The check for an empty remainder rejects longer names: "idx" must not match the attribute
    // "id".
    return ConsumeUtf8(rest, Utf8(local)) && rest.empty();
}

// Builds the same form that QualifiedNameIs compares against; the two must change together, or a
// reported name would no longer find its attribute.
CString QualifiedName(const xmlNs* ns, const xmlChar* local)
{
    if (ns && ns->prefix) {
        std::string name(Utf8(ns->prefix));
        name += ':';
        name += Utf8(local);
        return CString::FromUtf8(name);
    }
    return CString::FromUtf8(Utf8(local));
}

bool IsReported(xmlNodePtr node)
{
    switch (node->type) {
    // Text made only of whitespace is hidden from child lists and sibling steps, wherever it came
    // from. CDATA sections are shown even when blank.
    case XML_TEXT_NODE: return !xmlIsBlankNode(node);
    case XML_ELEMENT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
    case XML_DTD_NODE: return true;
    default: return false;
    }
}

// Appends the text below `node` in document order. False means that a limit was hit, and it passes
// up through every level so that the whole walk stops.
bool AppendText(DomState& state, xmlNodePtr node, std::string& out, int depth)
{
    if (depth > kMaxTextDepth)
        return false;
    switch (node->type) {
    case XML_TEXT_NODE:
    // The size is checked after appending, so `out` may exceed the limit by one piece before the
    // walk ends.
    case XML_CDATA_SECTION_NODE: out += Utf8(node->content); return out.size() <= kMaxTextBytes;
    case XML_ENTITY_REF_NODE: {
        xmlEntityPtr entity = EntityOf(node);
        if (!entity)
            return true;
        // External entities are read on first use, so asking for text can open a file. An entity
        // that cannot be loaded has no children and adds nothing.
        state.EnsureEntityContent(entity);
        node = entity->children;
        break;
    }
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE: node = node->children; break;
    // Comments and processing instructions add no text, and that is not a failure.
    default: return true;
    }
    for (; node; node = node->next) {
        if (node->type != XML_DTD_NODE && !AppendText(state, node, out, depth + 1))
            return false;
    }
    return true;
}

}  // namespace

DOMNodeType NodeTypeOf(xmlNodePtr node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_DECL: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    default: return NODE_INVALID;
    }
}

CString NodeNameOf(xmlNodePtr node)
{
    switch (node->type) {
    case XML_TEXT_NODE: return CString(u"#text");
    case XML_CDATA_SECTION_NODE: return CString(u"#cdata-section");
    case XML_COMMENT_NODE: return CString(u"#comment");
    case XML_DOCUMENT_NODE: return CString(u"#document");
    case XML_DOCUMENT_FRAG_NODE: return CString(u"#document-fragment");
    // Only these two types may have `ns` read here: documents, DTDs and entity declarations have
    // other fields after the common ones.
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: return QualifiedName(node->ns, node->name);
    default: return CString::FromUtf8(Utf8(node->name));
    }
}

namespace {

// The list that holds a node's children as the DOM sees them.
xmlNodePtr ChildList(DomState& state, xmlNodePtr node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE: return node->children;
    case XML_ENTITY_REF_NODE:
        if (xmlEntityPtr entity = EntityOf(node)) {
            state.EnsureEntityContent(entity);
            // The entity's own list is returned, not the reference's `children`, which in libxml2
            // points to the declaration itself. All references to one entity therefore show the
            // same nodes.
            return entity->children;
        }
        return nullptr;
    // Attributes end here too: libxml2 keeps their value as child nodes, but they are reported as
    // having none.
    default: return nullptr;
    }
}

xmlNodePtr SkipUnreported(xmlNodePtr node)
{
    while (node && !IsReported(node))
        node = node->next;
    return node;
}

}  // namespace

void ReportedChildren(DomState& state, xmlNodePtr node, std::vector<xmlNodePtr>& out)
{
    out.clear();
    // Each step goes through SkipUnreported, so for <a> holding a blank text, <b/>, a blank text
    // and <c/> the result is b, c.
    for (xmlNodePtr child = SkipUnreported(ChildList(state, node)); child; child = SkipUnreported(child->next))
        out.push_back(child);
}

xmlNodePtr FirstReportedChild(DomState& state, xmlNodePtr node)
{
    return SkipUnreported(ChildList(state, node));
}

xmlNodePtr NextReported(xmlNodePtr node)
{
    // The document's and the entities' own lists end at their last node.
    if (!node || node->type == XML_DOCUMENT_NODE)
        return nullptr;
    return SkipUnreported(node->next);
}

bool TextOf(DomState& state, xmlNodePtr node, CString& text)
{
    // Most nodes hold one piece of text: it needs no gathering.
    std::string_view piece;
    // Declared out here because `piece` may point into it until the final conversion.
    std::string gathered;
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
        piece = Utf8(node->content);
    } else if (node->type == XML_ELEMENT_NODE && node->children && !node->children->next &&
               (node->children->type == XML_TEXT_NODE || node->children->type == XML_CDATA_SECTION_NODE)) {
        piece = Utf8(node->children->content);
    } else {
        if (!AppendText(state, node, gathered, 0)) {
            text.Empty();
            return false;
        }
        piece = gathered;
    }
    // Only the ends are trimmed, and only of the four XML space characters: "  a  b\n" becomes "a
    // b". The view is narrowed, so nothing is copied before the conversion.
    while (!piece.empty() && IsXmlSpace(piece.front()))
        piece.remove_prefix(1);
    while (!piece.empty() && IsXmlSpace(piece.back()))
        piece.remove_suffix(1);
    text = CString::FromUtf8(piece);
    return true;
}

xmlAttrPtr FindAttribute(xmlNodePtr element, const CString& name)
{
    // Null and non-element nodes are accepted and have no attributes; `properties` is meaningful
    // for elements only.
    if (!element || element->type != XML_ELEMENT_NODE)
        return nullptr;
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
        if (QualifiedNameIs(attribute->ns, attribute->name, name))
            return attribute;
    }
    return nullptr;
}

CString AttributeValue(xmlAttrPtr attribute)
{
    xmlNodePtr value = attribute->children;
    // An attribute written as a="" may have no value nodes at all. The attribute itself must not
    // be null.
    if (!value)
        return CString();
    if (!value->next && value->type == XML_TEXT_NODE)
        return CString::FromUtf8(Utf8(value->content));
    // Entity references inside the value: libxml2 expands them.
    xmlChar* expanded = xmlNodeListGetString(attribute->doc, value, 1);
    // A null result becomes an empty string through Utf8. The conversion has to come before
    // xmlFree, since the view points into that buffer.
    CString result = CString::FromUtf8(Utf8(expanded));
    xmlFree(expanded);
    return result;
}

}  // namespace dom_detail
