/*
 * Turns a load error into the one line a user reads: the loader describes each element on the way
 * out of a failed load, joins the descriptions into a path and puts that path in front of the
 * reason.
 */
#include "xml/XMLLoadError.h"

#include <utility>

#include "xml/NodeData.h"
#include "xml/XMLGlobals.h"

namespace {

// A path longer than this shows its first and last elements only: a load
// that ran into the nesting limit is hundreds of elements deep.
constexpr std::size_t kPathEnds = 6;

}  // namespace

CXMLLoadError::CXMLLoadError(CString file, CString message, int line, int column)
    : file(std::move(file)), line(line), column(column), message(std::move(message))
{}

CString CXMLLoadError::ToString() const
{
    CString text = file;
    if (!file.IsEmpty() && line > 0) {
        text.AppendFormat(u":%d", line);
        if (column > 0)
            text.AppendFormat(u":%d", column);
    }
    if (!text.IsEmpty())
        text += u": ";
    return text + message;
}

CString CXMLLoadError::DescribeElement(const CNodeData& node)
{
    // The compile step makes an entity reference into a node whose refer attribute holds the
    // entity's name; without that attribute the node is described like an ordinary element.
    CString refer;
    if (node.GetNodeName() == ZuGlobals::XmlIncludeNodeName() &&
        node.GetAttributeString(ZuGlobals::XmlIncludeReferAttribute(), refer))
        return u"&" + refer + u";";
    CString name;
    if (node.GetAttributeString(u"name", name))
        return node.GetNodeName() + u"[" + name + u"]";
    return node.GetNodeName();
}

CString CXMLLoadError::JoinPath(const std::vector<CString>& outermostFirst)
{
    CString path;
    const std::size_t count = outermostFirst.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (count > 2 * kPathEnds && i == kPathEnds) {
            path += u"/...";
            // The loop's increment then lands on count - 6: of 13 elements, 0 to 5 and 7 to 12 are
            // shown. Twelve are shown whole.
            i = count - kPathEnds - 1;
            continue;
        }
        if (i > 0)
            path += u'/';
        path += outermostFirst[i];
    }
    return path;
}
