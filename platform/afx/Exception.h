// Exceptions of the MFC layer: thrown by value, caught by reference.
// Delete() is kept as a no-op so that handlers keep their usual shape.
#pragma once

#include <exception>

#include "platform/afx/String.h"

// Catching CException& takes in each class below, so a handler for a derived type has to stand
// before it.
class CException : public std::exception {
public:
    CException() = default;
    ~CException() override = default;
    void Delete() {}
    const char* what() const noexcept override { return "CException"; }
};

class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "CMemoryException"; }
};

class CInvalidArgException : public CException {
public:
    const char* what() const noexcept override { return "CInvalidArgException"; }
};

class CNotSupportedException : public CException {
public:
    const char* what() const noexcept override { return "CNotSupportedException"; }
};

class CArchiveException : public CException {
public:
    // These causes are numbered apart from those of CFileException: endOfFile is 3 here and 14
    // there. Check the exception's type before comparing m_cause.
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };
    explicit CArchiveException(int cause = none, const CString& fileName = CString())
        : m_cause(cause), m_strFileName(fileName)
    {}
    const char* what() const noexcept override { return "CArchiveException"; }

    int m_cause;
    CString m_strFileName;
};

class CFileException : public CException {
public:
    // Values follow from the order, starting at none = 0, so a new cause inserted in the middle
    // renumbers the ones after it.
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };
    // An osError of -1 means that no system error number was supplied; 0 would map to none in
    // OsErrorToException.
    explicit CFileException(int cause = none, long osError = -1, const CString& fileName = CString())
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {}
    const char* what() const noexcept override { return "CFileException"; }
    // The cause that an errno value stands for.
    static int OsErrorToException(long osError);

    int m_cause;
    long m_lOsError;
    CString m_strFileName;
};

// Being noreturn, these calls can end a branch of a function that returns a value without a dummy
// return after them.
[[noreturn]] void AfxThrowArchiveException(int cause, const WCHAR* fileName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, long osError = -1, const WCHAR* fileName = nullptr);
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
