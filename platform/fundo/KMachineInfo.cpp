/*
 * Asks the system for the screen size and the work area on each call, keeping no copy.
 */
#include "platform/fundo/KMachineInfo.h"

#include "platform/winapi/System.h"

CSize CKMachineInfo::GetDisplaySize()
{
    return CSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

CRect CKMachineInfo::GetWorkArea()
{
    CRect work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, static_cast<RECT*>(&work), 0);
    return work;
}
