#include "hook/DrawTextFormat.h"

namespace {

// The alignments are each a pair of exclusive bits: value 1 sets the first,
// 2 the second, 0 neither; any other value changes nothing.
UINT SetPair(UINT flags, UINT first, UINT second, int value)
{
    switch (value) {
    case 0: return flags & ~(first | second);
    case 1: return (flags | first) & ~second;
    case 2: return (flags | second) & ~first;
    default: return flags;
    }
}

// The first bit wins when both are set.
int GetPair(UINT flags, UINT first, UINT second)
{
    if (flags & first)
        return 1;
    return (flags & second) ? 2 : 0;
}

}  // namespace

void CKDrawTextFormat::SetHAlign(int align)
{
    m_flags = SetPair(m_flags, DT_CENTER, DT_RIGHT, align);
}

CKDrawTextFormat::enumHAlign CKDrawTextFormat::GetHAlign() const
{
    return static_cast<enumHAlign>(GetPair(m_flags, DT_CENTER, DT_RIGHT));
}

void CKDrawTextFormat::SetVAlign(int align)
{
    m_flags = SetPair(m_flags, DT_VCENTER, DT_BOTTOM, align);
}

CKDrawTextFormat::enumVAlign CKDrawTextFormat::GetVAlign() const
{
    return static_cast<enumVAlign>(GetPair(m_flags, DT_VCENTER, DT_BOTTOM));
}
