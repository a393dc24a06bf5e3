/*
 * Puts DOM interface objects in front of libxml2 nodes and implements the operations that node
 * objects and the document object share. An object pairs a raw node pointer with a shared
 * DomState, which owns the tree and keeps it alive as long as an object refers to it. The shared
 * methods reach both through State() and Node(), ask the tree functions for the answer and wrap
 * resulting nodes with WrapNode. Nodes made without a parent are registered as orphans with the
 * state; appendChild links nodes into a tree or copies them in from another document.
 */
#include "platform/dom/DomObjects.h"

namespace dom_detail {
namespace {

// One class serves every kind of node, although it implements the element interface. The node type
// decides at run time what is allowed.
class NodeObject final : public NodeBase<IXMLDOMElement> {
public:
    NodeObject(std::shared_ptr<DomState> state, xmlNodePtr node) : m_state(std::move(state)), m_node(node) {}

    const std::shared_ptr<DomState>& State() const override { return m_state; }
    xmlNodePtr Node() const override { return m_node; }

    HRESULT QueryInterface(IXMLDOMNode** out) override
    {
        if (!out)
            return E_POINTER;
        AddRef();
        *out = this;
        return S_OK;
    }
    HRESULT QueryInterface(IXMLDOMElement** out) override
    {
        if (!out)
            return E_POINTER;
        // Text, comments and the like share this class, so the type has to be checked here; the
        // C++ type alone would let them pass as elements.
        if (m_node->type != XML_ELEMENT_NODE) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *out = this;
        return S_OK;
    }
    HRESULT QueryInterface(IXMLDOMDocument** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT getAttribute(const BSTR& name, VARIANT* value) override
    {
        if (!value)
            return E_POINTER;
        // FindAttribute returns null for non-elements as well, so both cases give a Null variant
        // and S_FALSE.
        xmlAttrPtr attribute = FindAttribute(m_node, name);
        if (!attribute) {
            *value = VARIANT::Null();
            return S_FALSE;
        }
        *value = VARIANT(AttributeValue(attribute));
        return S_OK;
    }

private:
    std::shared_ptr<DomState> m_state;
    xmlNodePtr m_node;
};

// A snapshot: nodes appended after the list was made do not show up in it, and indices stay
// stable. The shared state keeps the listed nodes' tree alive.
class NodeListObject final : public RefCounted<IXMLDOMNodeList> {
public:
    NodeListObject(std::shared_ptr<DomState> state, std::vector<xmlNodePtr> nodes)
        : m_state(std::move(state)), m_nodes(std::move(nodes))
    {}

    HRESULT get_length(long* length) override
    {
        if (!length)
            return E_POINTER;
        *length = static_cast<long>(m_nodes.size());
        return S_OK;
    }
    HRESULT get_item(long index, IXMLDOMNode** item) override
    {
        if (!item)
            return E_POINTER;
        // The sign is tested first, because a negative index cast to size_t would become a huge
        // number.
        if (index < 0 || static_cast<std::size_t>(index) >= m_nodes.size()) {
            *item = nullptr;
            return S_FALSE;
        }
        *item = WrapNode(m_state, m_nodes[static_cast<std::size_t>(index)]);
        return S_OK;
    }

private:
    std::shared_ptr<DomState> m_state;
    std::vector<xmlNodePtr> m_nodes;
};

bool TakesChildren(xmlNodePtr node)
{
    return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE;
}

// Documents, attributes, DTDs and declarations are excluded, so cloneNode and appendChild fail for
// them with E_FAIL.
bool IsMovable(xmlNodePtr node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE: return true;
    default: return false;
    }
}

// Entity content is shared by every reference to it and stays as parsed;
// declarations are no place for tree nodes either.
bool InsideDeclarations(xmlNodePtr node)
{
    for (; node; node = node->parent) {
        if (node->type == XML_ENTITY_DECL || node->type == XML_DTD_NODE)
            return true;
    }
    return false;
}

// Climbs from `node` to the root. If b lies inside a, appending a to b finds a on the way up;
// linking it would close a loop in the tree.
bool IsAncestorOrSelf(xmlNodePtr candidate, xmlNodePtr node)
{
    for (; node; node = node->parent) {
        if (node == candidate)
            return true;
    }
    return false;
}

// Links by hand: xmlAddChild would merge adjacent text nodes and free the
// one being added, which a node object may still hold.
void LinkLast(xmlNodePtr parent, xmlNodePtr child)
{
    // Must come before parent->last is read, since the child may already be there. With children
    // A, B, appending A first leaves B alone, then links A behind it: B, A.
    xmlUnlinkNode(child);
    child->parent = parent;
    child->prev = parent->last;
    child->next = nullptr;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

}  // namespace

// Nothing is cached: two calls for the same node give two objects, so comparing interface pointers
// does not tell whether nodes are the same.
IXMLDOMNode* WrapNode(const std::shared_ptr<DomState>& state, xmlNodePtr node)
{
    return new NodeObject(state, node);
}

template <class Interface>
HRESULT NodeBase<Interface>::get_nodeType(DOMNodeType* type)
{
    if (!type)
        return E_POINTER;
    *type = NodeTypeOf(Node());
    return S_OK;
}

template <class Interface>
HRESULT NodeBase<Interface>::get_nodeName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = NodeNameOf(Node());
    return S_OK;
}

template <class Interface>
HRESULT NodeBase<Interface>::get_text(BSTR* text)
{
    if (!text)
        return E_POINTER;
    // False comes from the size or depth limit in the gathering walk, and is reported as lack of
    // memory.
    return TextOf(*State(), Node(), *text) ? S_OK : E_OUTOFMEMORY;
}

template <class Interface>
HRESULT NodeBase<Interface>::get_childNodes(IXMLDOMNodeList** list)
{
    if (!list)
        return E_POINTER;
    std::vector<xmlNodePtr> children;
    ReportedChildren(*State(), Node(), children);
    *list = new NodeListObject(State(), std::move(children));
    return S_OK;
}

template <class Interface>
HRESULT NodeBase<Interface>::hasChildNodes(VARIANT_BOOL* has)
{
    if (!has)
        return E_POINTER;
    const bool any = FirstReportedChild(*State(), Node()) != nullptr;
    *has = any ? VARIANT_TRUE : VARIANT_FALSE;
    return any ? S_OK : S_FALSE;
}

template <class Interface>
HRESULT NodeBase<Interface>::get_firstChild(IXMLDOMNode** child)
{
    if (!child)
        return E_POINTER;
    xmlNodePtr first = FirstReportedChild(*State(), Node());
    *child = first ? WrapNode(State(), first) : nullptr;
    return first ? S_OK : S_FALSE;
}

template <class Interface>
HRESULT NodeBase<Interface>::get_nextSibling(IXMLDOMNode** sibling)
{
    if (!sibling)
        return E_POINTER;
    xmlNodePtr next = NextReported(Node());
    *sibling = next ? WrapNode(State(), next) : nullptr;
    return next ? S_OK : S_FALSE;
}

template <class Interface>
HRESULT NodeBase<Interface>::cloneNode(VARIANT_BOOL deep, IXMLDOMNode** clone)
{
    if (!clone)
        return E_POINTER;
    *clone = nullptr;
    if (!IsMovable(Node()))
        return E_FAIL;
    // 1: the node with its children; 2: with its attributes only.
    xmlNodePtr copy = xmlDocCopyNode(Node(), State()->Doc(), deep ? 1 : 2);
    if (!copy)
        return E_OUTOFMEMORY;
    // The copy has no parent, so the state must know of it to free it if it is never appended.
    State()->AddOrphan(copy);
    *clone = WrapNode(State(), copy);
    return S_OK;
}

template <class Interface>
HRESULT NodeBase<Interface>::appendChild(IXMLDOMNode* child, IXMLDOMNode** out)
{
    if (out)
        *out = nullptr;
    // A cross-cast to the internal side of the object. It gives null for a null child and for
    // implementations of the interface that are not ours.
    const auto* source = dynamic_cast<const NodeSource*>(child);
    if (!source)
        return E_INVALIDARG;
    xmlNodePtr parent = Node();
    xmlNodePtr node = source->Node();
    if (!TakesChildren(parent) || InsideDeclarations(parent) || !IsMovable(node))
        return E_FAIL;
    if (source->State() != State()) {
        // From another document: a deep copy comes in instead.
        node = xmlDocCopyNode(node, State()->Doc(), 1);
        if (!node)
            return E_OUTOFMEMORY;
        // The copy gets its parent at once, so it is not registered as an orphan. The caller's
        // `child` still stands for the original in its own document; only `out` gives access to
        // the copy.
        LinkLast(parent, node);
        if (out)
            *out = WrapNode(State(), node);
        return S_OK;
    }
    if (InsideDeclarations(node) || IsAncestorOrSelf(node, parent))
        return E_FAIL;
    // Within one document the node itself moves, leaving its old place, and existing objects for
    // it remain valid.
    LinkLast(parent, node);
    if (out) {
        child->AddRef();
        *out = child;
    }
    return S_OK;
}

// The method bodies are in this file only, while the document class that inherits them is compiled
// elsewhere. Without these instantiations it would not link.
template class NodeBase<IXMLDOMElement>;
template class NodeBase<IXMLDOMDocument>;

}  // namespace dom_detail
