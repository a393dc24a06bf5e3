// CKDrawTextFormat: the flag word of the Win32 DrawText function, with
// accessors for the alignments and the flags that skin fonts use.
#pragma once

#include "platform/winapi/Types.h"

class CKDrawTextFormat {
public:
    enum enumHAlign { HALIGN_LEFT = 0, HALIGN_CENTER = 1, HALIGN_RIGHT = 2 };
    enum enumVAlign { VALIGN_TOP = 0, VALIGN_CENTER = 1, VALIGN_BOTTOM = 2 };

    CKDrawTextFormat() = default;  // no flags
    explicit CKDrawTextFormat(UINT flags) : m_flags(flags) {}
    CKDrawTextFormat(const CKDrawTextFormat&) = default;
    CKDrawTextFormat& operator=(const CKDrawTextFormat&) = default;
    virtual ~CKDrawTextFormat() = default;

    void Set(UINT flags) { m_flags = flags; }
    operator unsigned int() const { return m_flags; }  // NOLINT(google-explicit-constructor)

    // 0 left, 1 centre (DT_CENTER), 2 right (DT_RIGHT); any other value
    // changes nothing. Centre wins when a word holds both bits.
    void SetHAlign(int align);
    enumHAlign GetHAlign() const;
    // 0 top, 1 centre (DT_VCENTER), 2 bottom (DT_BOTTOM); any other value
    // changes nothing.
    void SetVAlign(int align);
    enumVAlign GetVAlign() const;

    void SetWorkBreak(bool on) { SetFlag(DT_WORDBREAK, on); }
    void SetSingleLine(bool on) { SetFlag(DT_SINGLELINE, on); }
    void SetNoPrefix(bool on) { SetFlag(DT_NOPREFIX, on); }
    void SetEndEllipsis(bool on) { SetFlag(DT_END_ELLIPSIS, on); }
    bool IsSingleLine() const { return (m_flags & DT_SINGLELINE) != 0; }
    bool IsNoPrefix() const { return (m_flags & DT_NOPREFIX) != 0; }
    bool IsEndEllipsis() const { return (m_flags & DT_END_ELLIPSIS) != 0; }

private:
    void SetFlag(UINT flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    UINT m_flags = 0;
};
