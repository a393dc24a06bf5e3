// Path and file helpers of the base library. Folders end with "/"; a "\"
// in a path given by a skin or a host counts as "/".
#pragma once

#include "platform/afx/String.h"

class CKFile {
public:
    // Splits a path into drive (always empty), folder (ending with "/"),
    // name and extension (with its dot).
    static void SplitPath(const CString& path, CString& drive, CString& folder, CString& name, CString& ext);
    // Ends a non-empty folder with "/" (a trailing "\" is turned into "/").
    static void PathAddBackslashCString(CString& folder);
    static bool IsPathExist(const CString& path);
    // Deletes a file; an absent file is no error.
    static void RemoveSafe(const CString& path);
};
