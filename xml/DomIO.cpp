/*
 * Wraps one COM XML document and reads DOM nodes. An object starts COM, creates the document and
 * holds two counted pointers to it, one as a document and one as a node; Open then fills it and
 * CreateNewNode makes nodes with it. The static readers need no object: they turn DOM answers into
 * strings, numbers and child lists, and the number readers that take a node fetch its text and
 * pass it to the string form. Nodes given out by CreateNewNode and GetNode carry a reference that
 * the caller must release.
 */
#include "xml/DomIO.h"

#include "platform/winapi/Scan.h"

CDomIO::CAryNodes::~CAryNodes()
{
    // The array's own references end here, so a child needed for longer must get an AddRef before
    // the array goes.
    for (IXMLDOMNode*& node : *this) {
        if (node) {
            node->Release();
            node = nullptr;
        }
    }
}

CDomIO::CDomIO()
{
    // S_FALSE, the answer when COM already runs on this thread, counts as success and needs its
    // own CoUninitialize; only a real failure leaves the flag false.
    m_bComInitialized = SUCCEEDED(CoInitialize(nullptr));
    m_pDocument = CreateXMLDOMDocument();
    // Without the node interface the document is given up too, so the two pointers are either both
    // set or both null.
    if (m_pDocument && FAILED(m_pDocument->QueryInterface(&m_pDocumentNode))) {
        m_pDocument->Release();
        m_pDocument = nullptr;
        m_pDocumentNode = nullptr;
    }
}

CDomIO::CDomIO(const CDomIO& other) : m_pDocument(other.m_pDocument), m_pDocumentNode(other.m_pDocumentNode)
{
    // Initialisation is counted per call, so the copy makes its own instead of taking the other's
    // flag, and its destructor undoes just that one.
    m_bComInitialized = SUCCEEDED(CoInitialize(nullptr));
    if (m_pDocument)
        m_pDocument->AddRef();
    if (m_pDocumentNode)
        m_pDocumentNode->AddRef();
}

CDomIO& CDomIO::operator=(const CDomIO& other)
{
    if (this == &other)
        return *this;
    if (other.m_pDocument)
        other.m_pDocument->AddRef();
    if (other.m_pDocumentNode)
        other.m_pDocumentNode->AddRef();
    if (m_pDocumentNode)
        m_pDocumentNode->Release();
    if (m_pDocument)
        m_pDocument->Release();
    // m_bComInitialized is not assigned: it records this object's own CoInitialize, which its
    // destructor still has to balance.
    m_pDocument = other.m_pDocument;
    m_pDocumentNode = other.m_pDocumentNode;
    return *this;
}

CDomIO::~CDomIO()
{
    // The interfaces must go before CoUninitialize, because the last such call on a thread may
    // unload the library that their Release runs in.
    if (m_pDocumentNode)
        m_pDocumentNode->Release();
    if (m_pDocument)
        m_pDocument->Release();
    if (m_bComInitialized)
        CoUninitialize();
}

HRESULT CDomIO::Open(const CString& path, CParseError& error)
{
    if (!m_pDocument)
        return E_FAIL;
    // With asynchronous loading, load could return before parsing ends, and neither the flag nor
    // the parse error would be final.
    HRESULT hr = m_pDocument->put_async(VARIANT_FALSE);
    if (FAILED(hr))
        return hr;
    VARIANT_BOOL ok = VARIANT_FALSE;
    hr = m_pDocument->load(VARIANT(path), &ok);
    // A file that does not parse can come back as S_FALSE, which SUCCEEDED accepts, so the flag is
    // tested as well.
    if (SUCCEEDED(hr) && ok)
        return hr;
    CDomPtr<IXMLDOMParseError> parseError;
    if (SUCCEEDED(m_pDocument->get_parseError(&parseError)) && parseError) {
        parseError->get_errorCode(&error.errorCode);
        parseError->get_filepos(&error.filepos);
        parseError->get_line(&error.line);
        parseError->get_linepos(&error.linepos);
        parseError->get_reason(&error.reason);
        parseError->get_srcText(&error.srcText);
        parseError->get_url(&error.url);
    }
    return E_FAIL;
}

IXMLDOMNode* CDomIO::CreateNewNode(DOMNodeType type, const CString& name)
{
    IXMLDOMNode* node = nullptr;
    if (!m_pDocument || FAILED(m_pDocument->createNode(VARIANT(static_cast<LONG>(type)), name, CString(), &node)))
        return nullptr;
    return node;
}

HRESULT CDomIO::GetChildNodes(IXMLDOMNode* node, CAryNodes* out)
{
    if (!node || !out)
        return E_FAIL;
    CDomPtr<IXMLDOMNodeList> list;
    HRESULT hr = node->get_childNodes(&list);
    // Success without a list becomes E_FAIL, so a caller never gets a success code with nothing
    // behind it.
    if (FAILED(hr) || !list)
        return FAILED(hr) ? hr : E_FAIL;
    long length = 0;
    hr = list->get_length(&length);
    if (FAILED(hr))
        return hr;
    for (long i = 0; i < length; ++i) {
        IXMLDOMNode* child = nullptr;
        // The reference that get_item hands over passes to the array. An index that yields no node
        // is skipped, so fewer than length entries may be added.
        if (list->get_item(i, &child) == S_OK && child)
            out->Add(child);
    }
    return hr;
}

HRESULT CDomIO::GetChildNodes(IXMLDOMNode* node, IXMLDOMNodeList** list, long* count)
{
    // Zeroed before the checks, so a loop up to count does nothing after a failure.
    if (count)
        *count = 0;
    if (!node || !list)
        return E_FAIL;
    HRESULT hr = node->get_childNodes(list);
    if (FAILED(hr) || !*list)
        return FAILED(hr) ? hr : E_FAIL;
    long length = 0;
    hr = (*list)->get_length(&length);
    if (SUCCEEDED(hr) && count)
        *count = length;
    return hr;
}

bool CDomIO::GetNode(IXMLDOMNodeList* list, long index, IXMLDOMNode** node)
{
    // The test is for S_OK itself, since an index past the end gives S_FALSE, which SUCCEEDED
    // would let through.
    return list && node && list->get_item(index, node) == S_OK && *node;
}

long CDomIO::CountChildNodes(IXMLDOMNode* node, long limit, DOMNodeType* firstType)
{
    if (firstType)
        *firstType = NODE_INVALID;
    if (!node || limit <= 0)
        return 0;
    VARIANT_BOOL has = VARIANT_FALSE;
    if (FAILED(node->hasChildNodes(&has)) || !has)
        return 0;
    // hasChildNodes has already proved that there is one child; the walk is needed only to count
    // further or to learn the first type.
    if (limit == 1 && !firstType)
        return 1;
    CDomPtr<IXMLDOMNode> child;
    if (node->get_firstChild(&child) != S_OK || !child)
        return 0;
    if (firstType)
        child->get_nodeType(firstType);
    long count = 1;
    // Stopping at limit bounds the work: with five children and a limit of 3, two steps along the
    // siblings give 3.
    while (count < limit) {
        CDomPtr<IXMLDOMNode> next;
        if (child->get_nextSibling(&next) != S_OK || !next)
            break;
        child = std::move(next);
        ++count;
    }
    return count;
}

HRESULT CDomIO::GetAttribute(IXMLDOMElement* element, const CString& name, CString& value)
{
    if (!element)
        return E_FAIL;
    VARIANT v;
    const HRESULT hr = element->getAttribute(name, &v);
    // An absent attribute gives S_FALSE and an empty value; the code is passed on unchanged, so
    // callers can tell it from an attribute that is present but empty.
    if (hr == S_OK && v.vt == VT_BSTR)
        value = std::move(v.bstrVal);
    else
        value.Empty();
    return hr;
}

HRESULT CDomIO::GetAttribute(IXMLDOMNode* node, const CString& name, CString& value)
{
    CDomPtr<IXMLDOMElement> element;
    // Only elements have getAttribute, so a text or comment node fails this query.
    if (!node || FAILED(node->QueryInterface(&element)) || !element) {
        value.Empty();
        return E_FAIL;
    }
    return GetAttribute(element.Get(), name, value);
}

bool CDomIO::IsAttributeValueOf(IXMLDOMNode* node, const CString& name, const CString& value)
{
    CString actual;
    // Testing for S_OK keeps an absent attribute from matching an empty value.
    return GetAttribute(node, name, actual) == S_OK && actual.CompareNoCase(value) == 0;
}

CString CDomIO::GetNodeName(IXMLDOMNode* node)
{
    CString name;
    if (node && FAILED(node->get_nodeName(&name)))
        name.Empty();
    return name;
}

bool CDomIO::IsNodeNameOf(IXMLDOMNode* node, const CString& name, bool)
{
    DOMNodeType type = NODE_INVALID;
    // Other node kinds have names too, such as "#text", so the type is checked before the name.
    if (!node || FAILED(node->get_nodeType(&type)) || type != NODE_ELEMENT)
        return false;
    return GetNodeName(node).CompareNoCase(name) == 0;
}

CString CDomIO::GetText(IXMLDOMNode* node)
{
    CString text;
    if (node && FAILED(node->get_text(&text)))
        text.Empty();
    return text;
}

bool CDomIO::Get1Hex(IXMLDOMNode* node, unsigned int& v)
{
    return Get1Hex(GetText(node), v);
}

bool CDomIO::Get1Hex(const CString& text, unsigned int& v)
{
    return ScanFormat(text, u"%x", &v) == 1;
}

bool CDomIO::Get1Number(IXMLDOMNode* node, int& v)
{
    return Get1Number(GetText(node), v);
}

bool CDomIO::Get1Number(const CString& text, int& v)
{
    return ScanFormat(text, u"%d", &v) == 1;
}

bool CDomIO::Get2Number(IXMLDOMNode* node, int& v1, int& v2)
{
    return Get2Number(GetText(node), v1, v2);
}

bool CDomIO::Get2Number(const CString& text, int& v1, int& v2)
{
    // The result is the number of fields read: "10,20" gives 2 and true, "10" gives 1 and false,
    // with v1 already changed.
    return ScanFormat(text, u"%d,%d", &v1, &v2) == 2;
}

bool CDomIO::Get3Number(IXMLDOMNode* node, int& v1, int& v2, int& v3)
{
    return Get3Number(GetText(node), v1, v2, v3);
}

bool CDomIO::Get3Number(const CString& text, int& v1, int& v2, int& v3)
{
    return ScanFormat(text, u"%d,%d,%d", &v1, &v2, &v3) == 3;
}

bool CDomIO::Get4Number(IXMLDOMNode* node, int& v1, int& v2, int& v3, int& v4)
{
    return Get4Number(GetText(node), v1, v2, v3, v4);
}

bool CDomIO::Get4Number(const CString& text, int& v1, int& v2, int& v3, int& v4)
{
    return ScanFormat(text, u"%d,%d,%d,%d", &v1, &v2, &v3, &v4) == 4;
}

bool CDomIO::Get4NumberAttribute(IXMLDOMNode* node, const CString& name, int& v1, int& v2, int& v3, int& v4)
{
    v1 = v2 = v3 = v4 = 0;
    CString value;
    if (GetAttribute(node, name, value) != S_OK || value.IsEmpty())
        return false;
    // The field count is not tested: "5,6" leaves 5, 6, 0, 0 and still returns true.
    ScanFormat(value, u"%d,%d,%d,%d", &v1, &v2, &v3, &v4);
    return true;
}

void CDomIO::ExpandEntityReference(IXMLDOMNode* source, IXMLDOMNode* target)
{
    CAryNodes children;
    GetChildNodes(source, &children);
    for (IXMLDOMNode* child : children) {
        DOMNodeType type = NODE_INVALID;
        child->get_nodeType(&type);
        if (type == NODE_ENTITY_REFERENCE) {
            // The reference itself is not copied; its children go to target where it stood. If a
            // source holds a, a reference to x and y, then b, target receives a, x, y, b.
            ExpandEntityReference(child, target);
            continue;
        }
        CDomPtr<IXMLDOMNode> placed;
        if (target) {
            CDomPtr<IXMLDOMNode> clone;
            // The clone is shallow, as a deep one would bring along the references below it
            // unexpanded; the recursion adds the children.
            if (SUCCEEDED(child->cloneNode(VARIANT_FALSE, &clone)) && clone)
                target->appendChild(clone.Get(), &placed);
        }
        // With no target or no clone, placed stays null and the levels below are walked without
        // copying.
        ExpandEntityReference(child, placed.Get());
    }
}
