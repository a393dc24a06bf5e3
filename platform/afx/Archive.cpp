/*
 * Stores and loads numbers, counts and strings as little-endian bytes through one buffer in front
 * of a CFile. When storing, m_pos is the number of bytes waiting to be written; when loading, the
 * unread bytes lie between m_pos and m_end, and m_fileLeft counts those still to be fetched from
 * the file. The typed operators go through WriteLE and ReadLE or the raw Write and Read, which
 * flush or refill the buffer as needed. Data must be read back in the order and with the types it
 * was written. Close should end a storing archive, since the destructor swallows write errors.
 */
#include "platform/afx/Archive.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

// The buffer has at least 16 bytes, so the widest value ReadLE asks for, 8 bytes, fits whole.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file), m_mode(mode), m_buffer(static_cast<std::size_t>(std::max(bufferSize, 16)))
{
    if (!m_file || !m_file->IsOpen())
        AfxThrowArchiveException(CArchiveException::genericException);
    if (IsLoading()) {
        const ULONGLONG length = m_file->GetLength();
        const ULONGLONG position = m_file->GetPosition();
        // Loading starts at the file's current position. The comparison keeps the unsigned
        // subtraction from wrapping when the position is past the end.
        m_fileLeft = length > position ? length - position : 0;
    }
}

CArchive::~CArchive()
{
    // A closed or aborted archive writes nothing here, nor does one made with bNoFlushOnDelete.
    if (!m_closed && IsStoring() && !(m_mode & bNoFlushOnDelete)) {
        try {
            FlushBuffer();
        } catch (...) {
            // A destructor reports nothing; Close() is the place to see errors.
        }
    }
}

ULONGLONG CArchive::GetBytesLeft() const
{
    return IsLoading() ? m_fileLeft + (m_end - m_pos) : 0;
}

// Throws endOfFile when fewer than `need` bytes are available afterwards; a `need` of 0 never
// throws for that. `need` must not exceed the buffer size.
void CArchive::FillBuffer(UINT need)
{
    // Keep the unread bytes, then top the buffer up from the file.
    const std::size_t kept = m_end - m_pos;
    // memmove, because the two ranges can overlap. With 16 bytes of buffer and 2 unread at offset
    // 14, those 2 move to the front and 14 more can be read.
    if (kept && m_pos)
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, kept);
    m_pos = 0;
    m_end = kept;
    const std::size_t room = m_buffer.size() - m_end;
    const std::size_t want = static_cast<std::size_t>(std::min<ULONGLONG>(room, m_fileLeft));
    if (want) {
        const UINT got = m_file->Read(m_buffer.data() + m_end, static_cast<UINT>(want));
        m_end += got;
        // A short read is taken as the end of the file, so GetBytesLeft stops promising bytes that
        // will not come.
        m_fileLeft = got < want ? 0 : m_fileLeft - got;
    }
    if (m_end < need)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_file->GetFilePath());
}

// For storing only: when loading, m_pos is a read position, so callers check the mode first.
void CArchive::FlushBuffer()
{
    if (m_pos) {
        const std::size_t n = m_pos;
        // Reset before the write, so if Write throws, the destructor does not send the same bytes
        // again.
        m_pos = 0;
        m_file->Write(m_buffer.data(), static_cast<UINT>(n));
    }
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!IsLoading() || m_closed)
        AfxThrowArchiveException(CArchiveException::writeOnly, m_file->GetFilePath());
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_pos == m_end) {
            if (!m_fileLeft)
                break;
            // Asks for 0 bytes, so that reaching the end gives a short count and not an exception.
            FillBuffer(0);
            if (m_pos == m_end)
                break;
        }
        const std::size_t n = std::min<std::size_t>(count - done, m_end - m_pos);
        std::memcpy(out + done, m_buffer.data() + m_pos, n);
        m_pos += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::ReadExact(void* buffer, UINT count)
{
    // Tested before anything is consumed, so a request that is too long leaves the read position
    // alone. The second test catches a file that delivers less than its length promised.
    if (count > GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::endOfFile, m_file->GetFilePath());
    if (Read(buffer, count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_file->GetFilePath());
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (!IsStoring() || m_closed)
        AfxThrowArchiveException(CArchiveException::readOnly, m_file->GetFilePath());
    const auto* in = static_cast<const BYTE*>(buffer);
    while (count) {
        // A full buffer is flushed only when more bytes follow. From an empty 16-byte buffer,
        // writing 40 bytes flushes twice and leaves 8 waiting.
        if (m_pos == m_buffer.size())
            FlushBuffer();
        const std::size_t n = std::min<std::size_t>(count, m_buffer.size() - m_pos);
        std::memcpy(m_buffer.data() + m_pos, in, n);
        m_pos += n;
        in += n;
        count -= static_cast<UINT>(n);
    }
}

void CArchive::Flush()
{
    if (IsStoring() && !m_closed) {
        FlushBuffer();
        m_file->Flush();
    }
}

void CArchive::Close()
{
    if (m_closed)
        return;
    // If flushing throws, the archive is not marked closed and the caller sees the error. The
    // CFile itself stays open.
    Flush();
    m_closed = true;
}

void CArchive::Abort()
{
    // Drops buffered bytes unwritten; with m_closed set, the destructor will not flush either.
    m_pos = m_end = 0;
    m_closed = true;
}

// Shifting takes the lowest byte first whatever the machine's byte order: the WORD 0x1234 is
// written as 34 12.
template <class T>
void CArchive::WriteLE(T v)
{
    BYTE bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<BYTE>(v >> (8 * i));
    Write(bytes, sizeof(T));
}

template <class T>
T CArchive::ReadLE()
{
    if (!IsLoading() || m_closed)
        AfxThrowArchiveException(CArchiveException::writeOnly, m_file->GetFilePath());
    // Refills when the value is not wholly in the buffer, so the loop below can index it without
    // crossing a boundary.
    if (m_end - m_pos < sizeof(T))
        FillBuffer(sizeof(T));
    T v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<T>(static_cast<T>(m_buffer[m_pos + i]) << (8 * i));
    m_pos += sizeof(T);
    return v;
}

CArchive& CArchive::operator<<(BYTE v)
{
    Write(&v, 1);
    return *this;
}
CArchive& CArchive::operator<<(WORD v)
{
    WriteLE(v);
    return *this;
}
CArchive& CArchive::operator<<(DWORD v)
{
    WriteLE(v);
    return *this;
}
CArchive& CArchive::operator<<(ULONGLONG v)
{
    WriteLE(v);
    return *this;
}
CArchive& CArchive::operator<<(float v)
{
    // The bit pattern is stored, not a converted number: 1.0f is 0x3F800000 and is written as 00
    // 00 80 3F.
    WriteLE(std::bit_cast<DWORD>(v));
    return *this;
}
CArchive& CArchive::operator<<(double v)
{
    WriteLE(std::bit_cast<ULONGLONG>(v));
    return *this;
}

CArchive& CArchive::operator>>(BYTE& v)
{
    v = ReadLE<BYTE>();
    return *this;
}
CArchive& CArchive::operator>>(WORD& v)
{
    v = ReadLE<WORD>();
    return *this;
}
CArchive& CArchive::operator>>(SHORT& v)
{
    // Read as unsigned, then converted: FF FF becomes 65535 and then -1.
    v = static_cast<SHORT>(ReadLE<WORD>());
    return *this;
}
CArchive& CArchive::operator>>(int& v)
{
    v = static_cast<int>(ReadLE<DWORD>());
    return *this;
}
CArchive& CArchive::operator>>(DWORD& v)
{
    v = ReadLE<DWORD>();
    return *this;
}
CArchive& CArchive::operator>>(LONGLONG& v)
{
    v = static_cast<LONGLONG>(ReadLE<ULONGLONG>());
    return *this;
}
CArchive& CArchive::operator>>(ULONGLONG& v)
{
    v = ReadLE<ULONGLONG>();
    return *this;
}
CArchive& CArchive::operator>>(float& v)
{
    v = std::bit_cast<float>(ReadLE<DWORD>());
    return *this;
}
CArchive& CArchive::operator>>(double& v)
{
    v = std::bit_cast<double>(ReadLE<ULONGLONG>());
    return *this;
}
CArchive& CArchive::operator>>(bool& v)
{
    v = ReadLE<BYTE>() != 0;
    return *this;
}

void CArchive::WriteCount(DWORD_PTR count)
{
    // 0xFFFF is kept as the sign that a DWORD follows. 65534 is written as FE FF, and 65535 as FF
    // FF FF FF 00 00.
    if (count < 0xFFFF) {
        *this << static_cast<WORD>(count);
        return;
    }
    if (count > 0xFFFFFFFEu)
        AfxThrowArchiveException(CArchiveException::badIndex, m_file->GetFilePath());
    *this << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(count);
}

DWORD_PTR CArchive::ReadCount()
{
    const WORD w = ReadLE<WORD>();
    if (w != 0xFFFF)
        return w;
    return ReadLE<DWORD>();
}

CArchive& CArchive::operator<<(const CString& s)
{
    // The length counts UTF-16 units, not bytes. "abc" is written as FF FE FF 03 61 00 62 00 63
    // 00, and a length of 300 as FF FE FF FF 2C 01 before the text.
    const std::size_t length = static_cast<std::size_t>(s.GetLength());
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    if (length < 0xFF) {
        *this << static_cast<BYTE>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else {
        if (length > 0xFFFFFFFEu)
            AfxThrowArchiveException(CArchiveException::badIndex, m_file->GetFilePath());
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(length);
    }
    if constexpr (std::endian::native == std::endian::little) {
        Write(s.GetString(), static_cast<UINT>(length * 2));
    } else {
        for (char16_t unit : s.Std())
            WriteLE(static_cast<WORD>(unit));
    }
    return *this;
}

CArchive& CArchive::operator>>(CString& s)
{
    // The length prefix: 1 byte, or FF and 2 bytes, or FF FFFF and 4 bytes;
    // FF FEFF in front of it marks UTF-16 text.
    std::size_t unitSize = 1;
    ULONGLONG length = ReadLE<BYTE>();
    if (length == 0xFF) {
        WORD w = ReadLE<WORD>();
        // The marker is followed by a fresh length, so `w` is read again if that length is also
        // escaped. Without the marker, `w` is already the length of a one-byte text: FF 2C 01
        // means 300.
        if (w == 0xFFFE) {
            unitSize = 2;
            length = ReadLE<BYTE>();
            if (length == 0xFF)
                w = ReadLE<WORD>();
        }
        if (length == 0xFF)
            length = w < 0xFFFF ? w : ReadLE<DWORD>();
    }
    // Checked before the string is allocated, so a damaged length cannot ask for more memory than
    // the remaining data justifies.
    if (length * unitSize > GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::endOfFile, m_file->GetFilePath());

    // The text is read in one piece (the length was checked above).
    if (unitSize == 1) {
        std::string bytes(static_cast<std::size_t>(length), '\0');
        ReadExact(bytes.data(), static_cast<UINT>(length));
        s = CString::FromAnsi(bytes);
        return *this;
    }
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    ReadExact(text.data(), static_cast<UINT>(length * 2));
    if constexpr (std::endian::native == std::endian::big) {
        // The stored units are little-endian, so a big-endian machine swaps the two bytes of each.
        for (auto& unit : text)
            unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
    }
    s = CString(std::move(text));
    return *this;
}
