// CFile over a POSIX file descriptor, and CStdioFile for UTF-8 text.
// Paths may use "\" as a separator: it is turned into "/" when opened.
#pragma once

#include <string>

#include "platform/afx/Exception.h"
#include "platform/afx/String.h"

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,  // advisory only
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const WCHAR* path, UINT flags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    virtual BOOL Open(const WCHAR* path, UINT flags, CFileException* error = nullptr);
    bool IsOpen() const { return m_fd >= 0; }
    const CString& GetFilePath() const { return m_path; }

    // Reads up to `count` bytes; fewer at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // Moves to a new position; a position before the start throws
    // CFileException(badSeek).
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors.
    void Abort();

    static void Remove(const WCHAR* path);
    static void Rename(const WCHAR* oldPath, const WCHAR* newPath);
    // The path as Linux opens it: UTF-8, "\" turned into "/".
    static std::string NativePath(const WCHAR* path);

protected:
    [[noreturn]] void ThrowErrno(int err) const;

    int m_fd = -1;
    CString m_path;
};

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(const WCHAR* path, UINT flags) : CFile(path, flags) {}

    // Writes the text as UTF-8.
    void WriteString(const WCHAR* text);
    // Reads one line without its "\n" (and "\r"); false at the end.
    BOOL ReadString(CString& line);
};
