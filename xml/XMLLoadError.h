// CXMLLoadError: why a skin file did not open, load or compile, as far as
// the loaders know it: the file at fault, the line and column when the
// parser gave them, and what went wrong. Empty when nothing did.
//
//   skins/app.xml:12:5: Opening and ending tag mismatch: BaseItem line 3 and ZuStage
//   skins/app.xml: ZuStage/BaseItem[Main]: unknown item class "CZuItemPlian"
//   parts/list.xml: not found; a relative path is taken from the working folder /home/me
//
// Elements are named by their path from the loaded node: each element's
// name, with its "name" attribute in brackets when it has one, and "&e;"
// for the content of the entity e.
#pragma once

#include <vector>

#include "platform/afx/String.h"

class CNodeData;

class CXMLLoadError {
public:
    CXMLLoadError() = default;
    CXMLLoadError(CString file, CString message, int line = 0, int column = 0);

    bool IsEmpty() const { return message.IsEmpty(); }
    void Clear() { *this = CXMLLoadError(); }
    // "file:line:column: message"; a part that is not known is left out
    // with its colon (no column without a line, no file: the message).
    CString ToString() const;

    // The element as a path names it: "BaseItem[Main]", "&e;".
    static CString DescribeElement(const CNodeData& node);
    // Element descriptions, outermost first, joined by "/". A very deep
    // path keeps its outer and inner ends around "...".
    static CString JoinPath(const std::vector<CString>& outermostFirst);

    CString file;     // as it was named when opened; empty when unknown
    int line = 0;     // from 1; 0 when unknown
    int column = 0;   // from 1; 0 when unknown
    CString message;  // empty exactly when there is no error
};
