/*
 * Translates errno values into CFileException causes and gives the rest of the layer plain
 * functions that throw each exception by value.
 */
#include "platform/afx/Exception.h"

#include <cerrno>

int CFileException::OsErrorToException(long osError)
{
    // Several errno values share a cause, so the original number has to be kept in m_lOsError if
    // it matters. EINVAL maps to badSeek whichever call failed, and unlisted values become
    // genericException.
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case ENOSPC: return diskFull;
    case EIO: return hardIO;
    case EINVAL: return badSeek;
    default: return genericException;
    }
}

void AfxThrowArchiveException(int cause, const WCHAR* fileName)
{
    throw CArchiveException(cause, CString(fileName));
}

void AfxThrowFileException(int cause, long osError, const WCHAR* fileName)
{
    throw CFileException(cause, osError, CString(fileName));
}

void AfxThrowMemoryException()
{
    throw CMemoryException();
}

void AfxThrowInvalidArgException()
{
    throw CInvalidArgException();
}
