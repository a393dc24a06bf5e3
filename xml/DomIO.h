// CDomIO: the one wrapper of the XML parser. One document, and static
// readers of names, texts, attributes, child lists and numbers of DOM nodes
// that never throw on DOM failures.
#pragma once

#include "platform/afx/Array.h"
#include "platform/afx/String.h"
#include "platform/dom/XMLDOM.h"

class CDomIO {
public:
    // Filled when a file fails to load. The numbers start at 0.
    class CParseError {
    public:
        LONG errorCode = 0;
        LONG filepos = 0;
        LONG line = 0;
        LONG linepos = 0;
        CString reason;
        CString srcText;
        CString url;
    };

    // Child nodes, one reference held per element.
    class CAryNodes : public CTypedPtrArray<CPtrArray, IXMLDOMNode*> {
    public:
        CAryNodes() = default;
        CAryNodes(const CAryNodes&) = delete;
        CAryNodes& operator=(const CAryNodes&) = delete;
        ~CAryNodes() override;
    };

    // Makes the document; a failure leaves both interfaces null.
    CDomIO();
    // A copy shares the document (holding its own references).
    CDomIO(const CDomIO& other);
    CDomIO& operator=(const CDomIO& other);
    virtual ~CDomIO();

    // Parses the file (the path goes to the parser as it is): S_OK, or
    // E_FAIL with the error record filled.
    HRESULT Open(const CString& path, CParseError& error);
    // A new node of the document (not yet in the tree), or null.
    IXMLDOMNode* CreateNewNode(DOMNodeType type, const CString& name);

    // The document and the document as a node (ours); no reference added.
    IXMLDOMDocument* GetDocument() const { return m_pDocument; }
    IXMLDOMNode* GetDocumentNode() const { return m_pDocumentNode; }

    // Appends every child with a reference; E_FAIL for a null node.
    static HRESULT GetChildNodes(IXMLDOMNode* node, CAryNodes* out);
    static HRESULT GetChildNodes(IXMLDOMNode* node, IXMLDOMNodeList** list, long* count);
    static bool GetNode(IXMLDOMNodeList* list, long index, IXMLDOMNode** node);
    // ours: how many children the node has, counting no further than
    // `limit`, and the type of the first.
    static long CountChildNodes(IXMLDOMNode* node, long limit, DOMNodeType* firstType = nullptr);

    // S_OK and the value when present; S_FALSE and an empty value when
    // absent; E_FAIL when the node is no element.
    static HRESULT GetAttribute(IXMLDOMElement* element, const CString& name, CString& value);
    static HRESULT GetAttribute(IXMLDOMNode* node, const CString& name, CString& value);
    // Present and equal to `value` ignoring case.
    static bool IsAttributeValueOf(IXMLDOMNode* node, const CString& name, const CString& value);

    static CString GetNodeName(IXMLDOMNode* node);
    // An element whose name equals `name` ignoring case; the flag has no
    // effect.
    static bool IsNodeNameOf(IXMLDOMNode* node, const CString& name, bool ignoreCase = true);
    static CString GetText(IXMLDOMNode* node);

    // Strict number readers: true only when every field was read.
    static bool Get1Hex(IXMLDOMNode* node, unsigned int& v);
    static bool Get1Hex(const CString& text, unsigned int& v);
    static bool Get1Number(IXMLDOMNode* node, int& v);
    static bool Get1Number(const CString& text, int& v);
    static bool Get2Number(IXMLDOMNode* node, int& v1, int& v2);
    static bool Get2Number(const CString& text, int& v1, int& v2);
    static bool Get3Number(IXMLDOMNode* node, int& v1, int& v2, int& v3);
    static bool Get3Number(const CString& text, int& v1, int& v2, int& v3);
    static bool Get4Number(IXMLDOMNode* node, int& v1, int& v2, int& v3, int& v4);
    static bool Get4Number(const CString& text, int& v1, int& v2, int& v3, int& v4);
    // Lenient: the outs start at 0; false only when the attribute is absent
    // or empty; the fields read before one fails are kept.
    static bool Get4NumberAttribute(IXMLDOMNode* node, const CString& name, int& v1, int& v2, int& v3, int& v4);

    // Copies the children of `source` into `target` with every entity
    // reference replaced by its content; a null target copies nothing.
    static void ExpandEntityReference(IXMLDOMNode* source, IXMLDOMNode* target);

private:
    IXMLDOMDocument* m_pDocument = nullptr;
    IXMLDOMNode* m_pDocumentNode = nullptr;
    bool m_bComInitialized = false;  // uninitialise only what was initialised
};
