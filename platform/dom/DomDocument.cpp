// The document object, its parse error object and the factory.
#include "platform/afx/File.h"
#include "platform/dom/DomObjects.h"

// No set-up happens here, so this and CoUninitialize need no pairing; libxml2 is initialised when
// a DomState is created or parsed.
HRESULT CoInitialize(void*)
{
    return S_OK;
}

void CoUninitialize() {}

namespace dom_detail {
namespace {

CString FromUtf8(const std::string& s)
{
    return CString::FromUtf8(s);
}

// Holds its own copy of the error, so a later load() on the document does not change an object
// already handed out. Code 0 means that no error was recorded.
class ParseErrorObject final : public RefCounted<IXMLDOMParseError> {
public:
    explicit ParseErrorObject(ParseErrorInfo info) : m_info(std::move(info)) {}

    HRESULT get_errorCode(LONG* v) override { return Give(v, m_info.code); }
    HRESULT get_filepos(LONG* v) override { return Give(v, m_info.filepos); }
    HRESULT get_line(LONG* v) override { return Give(v, m_info.line); }
    HRESULT get_linepos(LONG* v) override { return Give(v, m_info.linepos); }
    HRESULT get_reason(BSTR* v) override { return Give(v, FromUtf8(m_info.reason)); }
    HRESULT get_srcText(BSTR* v) override { return Give(v, FromUtf8(m_info.srcText)); }
    HRESULT get_url(BSTR* v) override { return Give(v, FromUtf8(m_info.url)); }

private:
    template <class T>
    static HRESULT Give(T* out, T value)
    {
        if (!out)
            return E_POINTER;
        *out = std::move(value);
        return S_OK;
    }

    ParseErrorInfo m_info;
};

class DocumentObject final : public NodeBase<IXMLDOMDocument> {
public:
    explicit DocumentObject(std::shared_ptr<DomState> state) : m_state(std::move(state)) {}

    const std::shared_ptr<DomState>& State() const override { return m_state; }
    // libxml2 gives xmlDoc and xmlNode the same leading fields (type, children, parent, next,
    // doc), so the shared node code may treat the document as a node. Fields after those must not
    // be read through this pointer.
    xmlNodePtr Node() const override { return reinterpret_cast<xmlNodePtr>(m_state->Doc()); }

    HRESULT QueryInterface(IXMLDOMNode** out) override { return Give(out); }
    HRESULT QueryInterface(IXMLDOMDocument** out) override { return Give(out); }
    HRESULT QueryInterface(IXMLDOMElement** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return E_NOINTERFACE;
    }

    // Accepted and ignored: load() has always finished parsing when it returns.
    HRESULT put_async(VARIANT_BOOL) override { return S_OK; }

    HRESULT load(const VARIANT& path, VARIANT_BOOL* ok) override
    {
        if (ok)
            *ok = VARIANT_FALSE;
        if (path.vt != VT_BSTR)
            return E_INVALIDARG;
        // Must be cleared before parsing: SetError keeps the first error only, so one left from an
        // earlier load would hide the new one.
        m_error = ParseErrorInfo();
        std::shared_ptr<DomState> parsed = DomState::Parse(CFile::NativePath(path.bstrVal), m_error);
        if (!parsed) {
            // A failed load leaves an empty document, not the previous one. Node objects handed
            // out earlier share the old state and keep that tree alive.
            if (std::shared_ptr<DomState> empty = DomState::CreateEmpty())
                m_state = std::move(empty);
            return S_FALSE;
        }
        m_state = std::move(parsed);
        m_error = ParseErrorInfo();  // what went wrong without failing is not reported
        if (ok)
            *ok = VARIANT_TRUE;
        return S_OK;
    }

    HRESULT get_parseError(IXMLDOMParseError** error) override
    {
        if (!error)
            return E_POINTER;
        *error = new ParseErrorObject(m_error);
        return S_OK;
    }

    HRESULT createNode(const VARIANT& type, const BSTR& name, const BSTR& namespaceURI, IXMLDOMNode** node) override
    {
        if (!node)
            return E_POINTER;
        *node = nullptr;
        if (type.vt != VT_I4 || !namespaceURI.IsEmpty())
            return E_INVALIDARG;
        // Has to outlive the switch below, because xname points into its buffer.
        const std::string utf8 = name.ToUtf8();
        const auto* xname = reinterpret_cast<const xmlChar*>(utf8.c_str());
        xmlDocPtr doc = m_state->Doc();
        xmlNodePtr made = nullptr;
        switch (type.lVal) {
        // The name goes in whole and no namespace is set, so "a:b" becomes a local name of "a:b".
        // An empty name leaves made null and ends in E_FAIL.
        case NODE_ELEMENT: made = utf8.empty() ? nullptr : xmlNewDocNode(doc, nullptr, xname, nullptr); break;
        case NODE_TEXT: made = xmlNewDocText(doc, reinterpret_cast<const xmlChar*>("")); break;
        case NODE_CDATA_SECTION: made = xmlNewCDataBlock(doc, reinterpret_cast<const xmlChar*>(""), 0); break;
        case NODE_ENTITY_REFERENCE: made = utf8.empty() ? nullptr : xmlNewReference(doc, xname); break;
        case NODE_PROCESSING_INSTRUCTION: made = utf8.empty() ? nullptr : xmlNewDocPI(doc, xname, nullptr); break;
        case NODE_COMMENT: made = xmlNewDocComment(doc, reinterpret_cast<const xmlChar*>("")); break;
        default: return E_INVALIDARG;
        }
        if (!made)
            return E_FAIL;
        // The new node has no parent yet. Registering it lets the state's destructor free it if it
        // is never appended; once it has a parent, it is freed with that parent.
        m_state->AddOrphan(made);
        *node = WrapNode(m_state, made);
        return S_OK;
    }

private:
    template <class T>
    HRESULT Give(T** out)
    {
        if (!out)
            return E_POINTER;
        // The caller receives a reference of its own and must release it.
        AddRef();
        *out = this;
        return S_OK;
    }

    std::shared_ptr<DomState> m_state;
    ParseErrorInfo m_error;
};

}  // namespace
}  // namespace dom_detail

// Returns a document without a root element, holding one reference that the caller owns, or null
// when the empty state cannot be created.
IXMLDOMDocument* CreateXMLDOMDocument()
{
    std::shared_ptr<dom_detail::DomState> state = dom_detail::DomState::CreateEmpty();
    return state ? new dom_detail::DocumentObject(std::move(state)) : nullptr;
}
