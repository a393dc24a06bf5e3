// Parsing with libxml2: one set-up per process, an entity loader that opens
// local files only, the first error of a parse, and external parsed
// entities read when their content is first asked for.
#include <fcntl.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/dom/DomTree.h"

namespace dom_detail {
namespace {

// No entity substitution (references stay nodes), the DTD read, blanks
// dropped where libxml2 can, never the network. No XML_PARSE_HUGE: the
// parser's depth and expansion limits stay on.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_DTDLOAD | XML_PARSE_COMPACT;

// External entities nested deeper than this are left empty (libxml2's own
// limit for nested entities).
constexpr int kMaxEntityDepth = 40;

// The parse running on this thread: the document it builds and where its
// first error goes. The entity loader acts only for contexts of ours.
struct ActiveParse {
    DomState* state = nullptr;
    ParseErrorInfo* error = nullptr;
};
thread_local ActiveParse t_active;

class ActiveParseScope {
public:
    ActiveParseScope(DomState* state, ParseErrorInfo* error) : m_saved(t_active) { t_active = {state, error}; }
    ~ActiveParseScope() { t_active = m_saved; }
    ActiveParseScope(const ActiveParseScope&) = delete;
    ActiveParseScope& operator=(const ActiveParseScope&) = delete;

private:
    ActiveParse m_saved;
};

void SetError(ParseErrorInfo* error, LONG code, std::string reason, const char* url)
{
    if (!error || error->code != 0)
        return;
    error->code = code;
    error->reason = std::move(reason);
    error->url = url ? url : "";
}

// "scheme:" at the start: http:, ftp:, file:, any other. Such names are
// never opened; a file whose name looks so can be named "./x:y".
bool HasUrlScheme(const char* name)
{
    if (!name || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (const char* p = name + 1; *p; ++p) {
        if (*p == ':')
            return true;
        if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '+' && *p != '-' && *p != '.')
            return false;
    }
    return false;
}

// Opens a local regular file for reading; -1 with the error set otherwise.
// O_NONBLOCK keeps a FIFO from blocking the open; anything but a regular
// file is refused.
int OpenLocalFile(const char* path, ParseErrorInfo* error)
{
    if (!path || !*path) {
        SetError(error, XML_IO_LOAD_ERROR, "no file name", path);
        return -1;
    }
    if (HasUrlScheme(path)) {
        SetError(error, XML_IO_NETWORK_ATTEMPT, std::string("refused to load a URL: ") + path, path);
        return -1;
    }
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetError(error, XML_IO_LOAD_ERROR, std::string("cannot open ") + path + ": " + std::strerror(errno), path);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, XML_IO_LOAD_ERROR, std::string("not a regular file: ") + path, path);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool NamesRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Unescaped(const std::string& url)
{
    char* unescaped = xmlURIUnescapeString(url.c_str(), 0, nullptr);
    std::string path = unescaped ? unescaped : url;
    xmlFree(unescaped);
    return path;
}

// A path as a URI whose unescaping gives the path back.
std::string Escaped(const std::string& path)
{
    xmlChar* url =
        xmlURIEscapeStr(reinterpret_cast<const xmlChar*>(path.c_str()), reinterpret_cast<const xmlChar*>("/"));
    std::string escaped = url ? reinterpret_cast<const char*>(url) : path;
    xmlFree(url);
    return escaped;
}

xmlExternalEntityLoader g_previousLoader = nullptr;

// External DTDs and entities of our parses come from local files only.
// Other users of libxml2 in the process keep the loader they had.
xmlParserInputPtr LoadEntity(const char* url, const char* id, xmlParserCtxtPtr ctxt)
{
    if (!ctxt || !t_active.state || ctxt->_private != t_active.state)
        return g_previousLoader ? g_previousLoader(url, id, ctxt) : nullptr;
    ParseErrorInfo failure;
    int fd = OpenLocalFile(url, &failure);
    if (fd < 0) {
        // Entities are named by URIs built on the document's escaped path
        // (see Parse): the path that an escaped name stands for comes next.
        const std::string unescaped = Unescaped(url);
        if (unescaped != url) {
            ParseErrorInfo ignored;
            fd = OpenLocalFile(unescaped.c_str(), &ignored);
        }
    }
    if (fd < 0) {
        SetError(t_active.error, failure.code, std::move(failure.reason), url);
        return nullptr;
    }
    xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateFd(fd, XML_CHAR_ENCODING_NONE);
    if (!buffer) {
        ::close(fd);
        return nullptr;
    }
    xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
    if (!input) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    input->filename = reinterpret_cast<const char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(url)));
    return input;
}

// The line of the input around the parser's position, and that position.
void RecordPosition(xmlParserCtxtPtr ctxt, ParseErrorInfo& error)
{
    xmlParserInputPtr input = ctxt ? ctxt->input : nullptr;
    if (!input || !input->base || !input->cur || input->cur < input->base)
        return;
    error.filepos = static_cast<LONG>(input->consumed + static_cast<unsigned long>(input->cur - input->base));
    const xmlChar* end = input->end ? input->end : input->cur;
    const xmlChar* cur = std::min(input->cur, end);
    const xmlChar* first = cur;
    while (first > input->base && first[-1] != '\n' && first[-1] != '\r' && cur - first < 200)
        --first;
    const xmlChar* last = cur;
    while (last < end && *last != '\n' && *last != '\r' && last - first < 400)
        ++last;
    error.srcText.assign(reinterpret_cast<const char*>(first), static_cast<std::size_t>(last - first));
}

// Keeps the first error of the active parse; warnings are ignored.
void OnParseError(void*, xmlErrorPtr e)
{
    ParseErrorInfo* error = t_active.error;
    if (!e || !error || error->code != 0 || e->level < XML_ERR_ERROR)
        return;
    std::string reason = e->message ? e->message : "parse error";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    // The file as a path again, not as the URI that libxml2 was given.
    char* file = e->file ? xmlURIUnescapeString(e->file, 0, nullptr) : nullptr;
    SetError(error, e->code ? e->code : XML_ERR_INTERNAL_ERROR, std::move(reason), file ? file : e->file);
    xmlFree(file);
    error->line = e->line;
    error->linepos = e->int2;
    if (e->domain == XML_FROM_PARSER || e->domain == XML_FROM_IO)
        RecordPosition(static_cast<xmlParserCtxtPtr>(e->ctxt), *error);
}

void InitLibxml()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        g_previousLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(LoadEntity);
    });
}

}  // namespace

DomState::~DomState()
{
    // Orphans first (their names may live in the document's dictionary);
    // an orphan that another orphan holds goes with its holder.
    std::vector<xmlNodePtr> roots;
    for (xmlNodePtr node : m_orphans) {
        if (!node->parent)
            roots.push_back(node);
    }
    for (xmlNodePtr node : roots)
        xmlFreeNode(node);
    if (m_doc)
        xmlFreeDoc(m_doc);
    if (m_ctxt) {
        m_ctxt->myDoc = nullptr;
        xmlFreeParserCtxt(m_ctxt);
    }
}

std::shared_ptr<DomState> DomState::CreateEmpty()
{
    InitLibxml();
    auto state = std::make_shared<DomState>();
    state->m_doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!state->m_doc)
        return nullptr;
    return state;
}

std::shared_ptr<DomState> DomState::Parse(const std::string& path, ParseErrorInfo& error)
{
    InitLibxml();
    auto state = std::make_shared<DomState>();
    state->m_ctxt = xmlNewParserCtxt();
    if (!state->m_ctxt) {
        SetError(&error, XML_ERR_NO_MEMORY, "out of memory", path.c_str());
        return nullptr;
    }
    state->m_ctxt->_private = state.get();
    state->m_ctxt->sax->serror = OnParseError;
    ActiveParseScope scope(state.get(), &error);

    const int fd = OpenLocalFile(path.c_str(), &error);
    if (fd < 0)
        return nullptr;
    state->m_folder = path.substr(0, path.rfind('/') + 1);
    // libxml2 takes the name as a URI, the base of the entities' names: a
    // path with a space, "%", "#", "?" or a non-ASCII letter would resolve
    // them elsewhere (or not at all) unless it is escaped.
    state->m_doc = xmlCtxtReadFd(state->m_ctxt, fd, Escaped(path).c_str(), nullptr, kParseOptions);
    ::close(fd);
    if (!state->m_doc) {
        SetError(&error, XML_ERR_DOCUMENT_EMPTY, "the document could not be parsed", path.c_str());
        return nullptr;
    }
    return state;
}

xmlNodePtr DomState::ParseExternalEntity(xmlEntityPtr entity)
{
    if (!m_ctxt || !m_doc)
        return nullptr;
    const std::string source = EntitySource(entity);
    if (source.empty())
        return nullptr;
    const auto* url = reinterpret_cast<const xmlChar*>(source.c_str());
    ActiveParseScope scope(this, &m_entityError);
    m_entityError = ParseErrorInfo();
    m_ctxt->myDoc = m_doc;
    xmlNodePtr list = nullptr;
    const int result = xmlParseCtxtExternalEntity(m_ctxt, url, entity->ExternalID, &list);
    m_ctxt->myDoc = nullptr;
    if (result != 0 && list) {
        xmlFreeNodeList(list);
        list = nullptr;
    }
    return list;
}

// libxml2 resolves an entity's system name as a URI beside the document: a
// name that is no URI (a space, a non-ASCII letter) gets no URI at all, and
// a "%" in a plain file name reads as an escape. Skins name files, so the
// name is also taken as a path beside the document. The first of the two
// that names a file is read; when neither does, the URI is, for its error.
// What is returned is a URI: libxml2 unescapes the name it is given.
std::string DomState::EntitySource(xmlEntityPtr entity) const
{
    const std::string uri = entity->URI ? reinterpret_cast<const char*>(entity->URI) : "";
    if (!uri.empty() && !HasUrlScheme(uri.c_str()) && (NamesRegularFile(uri) || NamesRegularFile(Unescaped(uri))))
        return uri;
    if (entity->SystemID) {
        std::string path = reinterpret_cast<const char*>(entity->SystemID);
        if (!path.empty() && path.front() != '/' && !HasUrlScheme(path.c_str()))
            path.insert(0, m_folder);
        if (!HasUrlScheme(path.c_str()) && NamesRegularFile(path))
            return Escaped(path);
        if (uri.empty())
            return path;
    }
    return uri;
}

void DomState::EnsureEntityContent(xmlEntityPtr entity, int depth)
{
    if (!entity || entity->etype != XML_EXTERNAL_GENERAL_PARSED_ENTITY || entity->children)
        return;
    if (!m_entityLoad.try_emplace(entity, EntityLoad::Loading).second)
        return;  // read before (perhaps empty), or being read further up
    xmlNodePtr list = depth < kMaxEntityDepth ? ParseExternalEntity(entity) : nullptr;
    // Content that leads back to an entity being read would make the tree
    // endless: the entity stays empty. Only content nobody has seen yet is
    // dropped.
    std::unordered_set<xmlEntityPtr> seen;
    if (list && ReachesLoadingEntity(list, seen, depth + 1)) {
        xmlFreeNodeList(list);
        list = nullptr;
    }
    if (!list) {
        m_entityLoad[entity] = EntityLoad::Failed;
        return;
    }
    entity->children = list;
    entity->owner = 1;
    for (xmlNodePtr node = list; node; node = node->next) {
        node->parent = reinterpret_cast<xmlNodePtr>(entity);
        xmlSetTreeDoc(node, m_doc);
        entity->last = node;
    }
    m_entityLoad[entity] = EntityLoad::Loaded;
}

bool DomState::ReachesLoadingEntity(xmlNodePtr list, std::unordered_set<xmlEntityPtr>& seen, int depth)
{
    for (xmlNodePtr node = list; node; node = node->next) {
        if (node->type == XML_ENTITY_REF_NODE) {
            xmlEntityPtr entity = EntityOf(node);
            if (!entity)
                continue;
            const auto it = m_entityLoad.find(entity);
            if (it != m_entityLoad.end() && it->second == EntityLoad::Loading)
                return true;
            if (!seen.insert(entity).second)
                continue;
            EnsureEntityContent(entity, depth);
            if (ReachesLoadingEntity(entity->children, seen, depth + 1))
                return true;
        } else if (node->type == XML_ELEMENT_NODE && ReachesLoadingEntity(node->children, seen, depth)) {
            return true;
        }
    }
    return false;
}

xmlEntityPtr EntityOf(xmlNodePtr reference)
{
    if (!reference || reference->type != XML_ENTITY_REF_NODE)
        return nullptr;
    if (reference->children && reference->children->type == XML_ENTITY_DECL)
        return reinterpret_cast<xmlEntityPtr>(reference->children);
    return reference->doc ? xmlGetDocEntity(reference->doc, reference->name) : nullptr;
}

}  // namespace dom_detail
