// CArchive: buffered binary reading and writing of a CFile in the MFC
// layout: little-endian integers, 16-bit counts with a 0xFFFF escape to 32
// bits, and strings marked as UTF-16 (FF FE FF, then a 1, 2+1 or 4+3 byte
// length, then the code units). Reading also takes the unmarked 8-bit form.
// Running out of data, or a length larger than the data left, throws
// CArchiveException(endOfFile) before anything is allocated for it.
#pragma once

#include <vector>

#include "platform/afx/Exception.h"
#include "platform/afx/File.h"
#include "platform/afx/String.h"

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // Closes a storing archive (errors then are swallowed; call Close to
    // see them).
    ~CArchive();

    bool IsLoading() const { return (m_mode & load) != 0; }
    bool IsStoring() const { return !IsLoading(); }
    CFile* GetFile() const { return m_file; }

    // Raw bytes. Read returns how many it got; Write throws on failure.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Reads exactly `count` bytes or throws CArchiveException(endOfFile).
    void ReadExact(void* buffer, UINT count);
    // Bytes not yet read (ours): the bound that every length is checked
    // against.
    ULONGLONG GetBytesLeft() const;

    void Flush();
    void Close();
    void Abort();

    CArchive& operator<<(BYTE v);
    CArchive& operator<<(WORD v);
    CArchive& operator<<(SHORT v) { return *this << static_cast<WORD>(v); }
    CArchive& operator<<(int v) { return *this << static_cast<DWORD>(v); }
    CArchive& operator<<(DWORD v);
    CArchive& operator<<(LONGLONG v) { return *this << static_cast<ULONGLONG>(v); }
    CArchive& operator<<(ULONGLONG v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(bool v) { return *this << static_cast<BYTE>(v ? 1 : 0); }
    CArchive& operator<<(const CString& s);

    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(SHORT& v);
    CArchive& operator>>(int& v);
    CArchive& operator>>(DWORD& v);
    CArchive& operator>>(LONGLONG& v);
    CArchive& operator>>(ULONGLONG& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(bool& v);
    CArchive& operator>>(CString& s);

    void WriteCount(DWORD_PTR count);
    DWORD_PTR ReadCount();

private:
    void FillBuffer(UINT need);
    void FlushBuffer();
    template <class T>
    void WriteLE(T v);
    template <class T>
    T ReadLE();

    CFile* m_file;
    UINT m_mode;
    std::vector<BYTE> m_buffer;
    std::size_t m_pos = 0;     // next byte to read, or bytes waiting to be written
    std::size_t m_end = 0;     // bytes valid in the buffer (loading)
    ULONGLONG m_fileLeft = 0;  // bytes of the file after the buffer (loading)
    bool m_closed = false;
};
