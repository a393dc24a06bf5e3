// The XML DOM: documents, nodes, elements, node lists and parse errors,
// reference-counted, over libxml2. Every node holds a shared reference to
// its document, so nodes stay valid after the document object is released.
// A document and its nodes are used on one thread.
//
// Parsing keeps entity references as nodes whose children are the entity's
// content, reads the internal and external DTD, resolves external entities
// and DTDs from local files only (a URL of any scheme is refused; nothing
// touches the network), keeps CDATA sections, and does not report text
// nodes that hold only white space. The XML declaration is not a node.
#pragma once

#include "platform/dom/Com.h"

enum DOMNodeType : int {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};

class IXMLDOMDocument;
class IXMLDOMElement;
class IXMLDOMNodeList;

class IXMLDOMNode : public IUnknown {
public:
    // The node as another interface: S_OK with a new reference, or
    // E_NOINTERFACE (an element interface exists only for elements).
    virtual HRESULT QueryInterface(IXMLDOMNode** out) = 0;
    virtual HRESULT QueryInterface(IXMLDOMElement** out) = 0;
    virtual HRESULT QueryInterface(IXMLDOMDocument** out) = 0;

    virtual HRESULT get_nodeType(DOMNodeType* type) = 0;
    // "#text", "#comment", "#cdata-section", "#document", the entity's name,
    // the element's qualified name, a processing instruction's target.
    virtual HRESULT get_nodeName(BSTR* name) = 0;
    // The text of the node and its descendants, entity references expanded,
    // without leading or trailing white space.
    virtual HRESULT get_text(BSTR* text) = 0;
    virtual HRESULT get_childNodes(IXMLDOMNodeList** list) = 0;
    // The first of the children that get_childNodes lists, and the next
    // node of such a list: S_OK, or S_FALSE and null when there is none.
    virtual HRESULT hasChildNodes(VARIANT_BOOL* has) = 0;
    virtual HRESULT get_firstChild(IXMLDOMNode** child) = 0;
    virtual HRESULT get_nextSibling(IXMLDOMNode** sibling) = 0;
    // A copy in the same document, not yet in the tree; a shallow copy
    // keeps the attributes.
    virtual HRESULT cloneNode(VARIANT_BOOL deep, IXMLDOMNode** clone) = 0;
    // Moves `child` to the end of this node's children. A node of another
    // document is copied in instead; `out` (may be null) gets the node that
    // now stands in the tree. A node cannot take its own ancestor, and only
    // documents and elements take children.
    virtual HRESULT appendChild(IXMLDOMNode* child, IXMLDOMNode** out) = 0;
};

class IXMLDOMElement : public IXMLDOMNode {
public:
    // S_OK and the value (entity references expanded) when present; S_FALSE
    // and a null value when absent.
    virtual HRESULT getAttribute(const BSTR& name, VARIANT* value) = 0;
};

class IXMLDOMNodeList : public IUnknown {
public:
    virtual HRESULT get_length(long* length) = 0;
    // S_FALSE and null for an index out of range.
    virtual HRESULT get_item(long index, IXMLDOMNode** item) = 0;
};

class IXMLDOMParseError : public IUnknown {
public:
    virtual HRESULT get_errorCode(LONG* code) = 0;
    // Byte offset of the error in the file that holds it.
    virtual HRESULT get_filepos(LONG* pos) = 0;
    virtual HRESULT get_line(LONG* line) = 0;
    virtual HRESULT get_linepos(LONG* column) = 0;
    virtual HRESULT get_reason(BSTR* reason) = 0;
    // The line of the input where the error was found.
    virtual HRESULT get_srcText(BSTR* text) = 0;
    virtual HRESULT get_url(BSTR* url) = 0;
};

class IXMLDOMDocument : public IXMLDOMNode {
public:
    // Loading is always synchronous; the setting is accepted and ignored.
    virtual HRESULT put_async(VARIANT_BOOL async) = 0;
    // Parses the file at the path (a string variant; "\" is taken as "/";
    // a relative path is relative to the current directory). S_OK and
    // true on success; otherwise S_FALSE, false, an empty document and the
    // error in get_parseError.
    virtual HRESULT load(const VARIANT& path, VARIANT_BOOL* ok) = 0;
    // The error of the last load (code 0 after a success).
    virtual HRESULT get_parseError(IXMLDOMParseError** error) = 0;
    // A new node of this document, not yet in the tree: an element, text,
    // CDATA section, entity reference, processing instruction or comment.
    // The type is an integer variant; the namespace must be empty.
    virtual HRESULT createNode(const VARIANT& type, const BSTR& name, const BSTR& namespaceURI, IXMLDOMNode** node) = 0;
};

// Makes an empty document (stands for creating the DOM document class);
// null when it cannot be made. The caller owns the one reference.
IXMLDOMDocument* CreateXMLDOMDocument();
