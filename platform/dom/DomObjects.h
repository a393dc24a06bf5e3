// Inside the DOM layer: the objects behind the interfaces. Not part of the
// exported interface.
#pragma once

#include <atomic>

#include "platform/dom/DomTree.h"

namespace dom_detail {

template <class Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (!left)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> m_refs{1};
};

// What every node object can tell about the libxml2 node behind it.
class NodeSource {
public:
    virtual const std::shared_ptr<DomState>& State() const = 0;
    virtual xmlNodePtr Node() const = 0;

protected:
    ~NodeSource() = default;
};

// The node operations, shared by node objects and the document object.
template <class Interface>
class NodeBase : public RefCounted<Interface>, public NodeSource {
public:
    HRESULT get_nodeType(DOMNodeType* type) override;
    HRESULT get_nodeName(BSTR* name) override;
    HRESULT get_text(BSTR* text) override;
    HRESULT get_childNodes(IXMLDOMNodeList** list) override;
    HRESULT hasChildNodes(VARIANT_BOOL* has) override;
    HRESULT get_firstChild(IXMLDOMNode** child) override;
    HRESULT get_nextSibling(IXMLDOMNode** sibling) override;
    HRESULT cloneNode(VARIANT_BOOL deep, IXMLDOMNode** clone) override;
    HRESULT appendChild(IXMLDOMNode* child, IXMLDOMNode** out) override;
};

// A new node object with one reference.
IXMLDOMNode* WrapNode(const std::shared_ptr<DomState>& state, xmlNodePtr node);

}  // namespace dom_detail
