/*
 * Splits and completes path strings in their "/" form, and tests or deletes files after refusing
 * names the system cannot express.
 */
#include "platform/fundo/KFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/afx/File.h"

void CKFile::SplitPath(const CString& path, CString& drive, CString& folder, CString& name, CString& ext)
{
    CString p(path);
    p.Replace(u'\\', u'/');
    drive.Empty();
    // Without a slash the index is -1, so the folder becomes empty and the whole path is the file
    // name. "a\b.tar.gz" gives folder "a/", name "b.tar" and extension ".gz"; ".cfg" gives an
    // empty name and extension ".cfg".
    const int slash = p.ReverseFind(u'/');
    folder = p.Left(slash + 1);
    const CString file = p.Mid(slash + 1);
    const int dot = file.ReverseFind(u'.');
    if (dot < 0) {
        name = file;
        ext.Empty();
    } else {
        name = file.Left(dot);
        ext = file.Mid(dot);
    }
}

void CKFile::PathAddBackslashCString(CString& folder)
{
    if (folder.IsEmpty())
        return;
    const int last = folder.GetLength() - 1;
    if (folder[last] == u'\\')
        folder.SetAt(last, u'/');
    else if (folder[last] != u'/')
        folder += u'/';
}

namespace {

// A path the system can name: not empty and without a NUL, which would cut
// it short and name another file.
bool IsNameable(const CString& path)
{
    return !path.IsEmpty() && path.Find(u'\0') < 0;
}

}  // namespace

bool CKFile::IsPathExist(const CString& path)
{
    if (!IsNameable(path))
        return false;
    struct stat st {};
    return ::stat(CFile::NativePath(path).c_str(), &st) == 0;
}

void CKFile::RemoveSafe(const CString& path)
{
    if (IsNameable(path))
        ::unlink(CFile::NativePath(path).c_str());
}
