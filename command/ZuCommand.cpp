/*
 * Compares, resets, prints and builds commands, and does the same groundwork for arrays of them.
 * Host records become commands through one conversion, which the array version applies to each
 * record in turn. Array equality rests on the equality of single commands, so a change there
 * changes both.
 */
#include "command/ZuCommand.h"

// The delay and the enabled flag count too, so a posted command differs from the same one sent at
// once. Pointers compare by address, doubles exactly.
bool operator==(const CZuCommand& a, const CZuCommand& b)
{
    return a.m_postDelay == b.m_postDelay && a.m_enabled == b.m_enabled && a.Kind == b.Kind && a.Command == b.Command &&
           a.sPrm1 == b.sPrm1 && a.sPrm2 == b.sPrm2 && a.sPrm3 == b.sPrm3 && a.nPrm1 == b.nPrm1 && a.nPrm2 == b.nPrm2 &&
           a.nPrm3 == b.nPrm3 && a.pPrm1 == b.pPrm1 && a.pPrm2 == b.pPrm2 && a.pPrm3 == b.pPrm3 && a.dPrm1 == b.dPrm1 &&
           a.dPrm2 == b.dPrm2 && a.dPrm3 == b.dPrm3;
}

void CZuCommand::Reset()
{
    // Copying a whole fresh command also resets the private fields: the delay returns to -1,
    // making it a send command.
    CZuCommand fresh(Kind, Command);
    *this = fresh;
}

CString CZuCommand::GetMemberString() const
{
    return FormatCString(
        u"Kind=\"%s\" Command=\"%s\" sPrm=\"%s\" \"%s\" \"%s\" nPrm=%d,%d,%d pPrm=%p,%p,%p dPrm=%f,%f,%f", Kind,
        Command, sPrm1, sPrm2, sPrm3, nPrm1, nPrm2, nPrm3, pPrm1, pPrm2, pPrm3, dPrm1, dPrm2, dPrm3);
}

CZuCommand CZuCommand::CreateZuCommand(const ZUCOMMANDFORMAT& format)
{
    // The record has no doubles, delay or flag, so these keep their defaults.
    CZuCommand c(CString(format.Kind), CString(format.Command));
    c.sPrm1 = CString(format.sPrm1);
    c.sPrm2 = CString(format.sPrm2);
    c.sPrm3 = CString(format.sPrm3);
    c.nPrm1 = format.nPrm1;
    c.nPrm2 = format.nPrm2;
    c.nPrm3 = format.nPrm3;
    c.pPrm1 = format.pPrm1;
    c.pPrm2 = format.pPrm2;
    c.pPrm3 = format.pPrm3;
    return c;
}

CZuCommandArray& CZuCommandArray::operator=(const CZuCommandArray& other)
{
    // Assigning an array to itself keeps it as it is.
    if (this != &other) {
        // Append adds at the end, so the old commands must go first.
        RemoveAll();
        Append(other);
    }
    return *this;
}

bool operator==(const CZuCommandArray& a, const CZuCommandArray& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (INT_PTR i = a.GetSize() - 1; i >= 0; --i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

void CZuCommandArray::CreateZuCommandArray(CZuCommandArray& target, const CZuCommand::ZUCOMMANDFORMAT* formats,
                                           int count)
{
    // Emptied even when `formats` is null or `count` is 0. The records must not point at strings
    // held by `target`, as they are read afterwards.
    target.RemoveAll();
    for (int i = 0; formats && i < count; ++i)
        target.Add(CZuCommand::CreateZuCommand(formats[i]));
}
