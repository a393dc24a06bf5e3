/*
 * Carries out file operations on a POSIX descriptor and reports failures as CFileException. m_fd
 * is the sole mark of an open file: it is -1 before Open succeeds and after Close or Abort, and
 * the operations on an open file test it first. Open reports failure by returning FALSE, whereas
 * reading, writing and seeking throw. CStdioFile adds UTF-8 text on top of Read and Write.
 */
#include "platform/afx/File.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::CFile(const WCHAR* path, UINT flags)
{
    CFileException error;
    if (!Open(path, flags, &error))
        throw error;
}

CFile::~CFile()
{
    Abort();
}

std::string CFile::NativePath(const WCHAR* path)
{
    CString p(path);
    p.Replace(u'\\', u'/');
    return p.ToUtf8();
}

BOOL CFile::Open(const WCHAR* path, UINT flags, CFileException* error)
{
    // Whatever was open is closed first, so a failed Open leaves the object closed rather than on
    // its former file.
    Abort();
    int oflags = O_CLOEXEC;
    // The low two bits choose the access. The share, inherit and text or binary flags have no
    // effect here, and every descriptor is close-on-exec.
    switch (flags & 0x3) {
    case modeWrite: oflags |= O_WRONLY; break;
    case modeReadWrite: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
    }
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    const std::string native = NativePath(path);
    int fd;
    do {
        fd = ::open(native.c_str(), oflags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        // POSIX lets a directory be opened for reading, so it is turned away here. errno is set
        // after the close, which could otherwise overwrite it.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            fd = -1;
            errno = EISDIR;
        }
    }
    if (fd < 0) {
        if (error) {
            error->m_lOsError = errno;
            error->m_cause = CFileException::OsErrorToException(errno);
            error->m_strFileName = CString(path);
        }
        return FALSE;
    }
    m_fd = fd;
    m_path = CString(path);
    return TRUE;
}

void CFile::ThrowErrno(int err) const
{
    AfxThrowFileException(CFileException::OsErrorToException(err), err, m_path);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_path);
    auto* out = static_cast<char*>(buffer);
    UINT done = 0;
    // One read may deliver less than asked, so it repeats until the count is met or a read of 0
    // marks the end. A signal that interrupts it (EINTR) is no error.
    while (done < count) {
        const ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_path);
    const auto* in = static_cast<const char*>(buffer);
    UINT done = 0;
    // A write may be partial too: if 3000 of 4096 bytes go out, the next round sends the 1096
    // left, starting at in + 3000.
    while (done < count) {
        const ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_path);
    const int whence = from == end ? SEEK_END : (from == current ? SEEK_CUR : SEEK_SET);
    const off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_path);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_path);
    return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CFile::GetPosition() const
{
    const off_t pos = m_fd < 0 ? -1 : ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_path);
    return static_cast<ULONGLONG>(pos);
}

// CFile keeps no buffer of its own: every Write has reached the system
// already, so a flush only checks that the file is open.
void CFile::Flush()
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_path);
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    // Cleared before closing, so that if this throws, the destructor doesn't close the same
    // descriptor number again. m_path is emptied last because ThrowErrno still needs it.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno);
    m_path.Empty();
}

void CFile::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.Empty();
}

void CFile::Remove(const WCHAR* path)
{
    if (::unlink(NativePath(path).c_str()) != 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, path);
}

void CFile::Rename(const WCHAR* oldPath, const WCHAR* newPath)
{
    if (::rename(NativePath(oldPath).c_str(), NativePath(newPath).c_str()) != 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, oldPath);
}

void CStdioFile::WriteString(const WCHAR* text)
{
    const std::string utf8 = CString(text).ToUtf8();
    Write(utf8.data(), static_cast<UINT>(utf8.size()));
}

BOOL CStdioFile::ReadString(CString& line)
{
    std::string bytes;
    char c;
    bool any = false;
    while (Read(&c, 1) == 1) {
        // Tells an empty line from the end of the file: "\n" alone gives TRUE with an empty line,
        // and a last line without "\n" is still returned.
        any = true;
        if (c == '\n')
            break;
        bytes += c;
    }
    if (!any)
        return FALSE;
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    line = CString::FromUtf8(bytes);
    return TRUE;
}
