// CBitmap: an object that owns a GDI bitmap (platform/winapi/Gdi.h).
#pragma once

#include "platform/winapi/Gdi.h"

class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap() { DeleteObject(); }
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    HBITMAP m_hObject = nullptr;
    operator HBITMAP() const { return m_hObject; }  // NOLINT(google-explicit-constructor)
    HBITMAP GetSafeHandle() const { return m_hObject; }

    // Takes ownership; FALSE when the object already holds a bitmap.
    BOOL Attach(HBITMAP bitmap)
    {
        if (m_hObject || !bitmap)
            return FALSE;
        m_hObject = bitmap;
        return TRUE;
    }
    HBITMAP Detach()
    {
        const HBITMAP bitmap = m_hObject;
        m_hObject = nullptr;
        return bitmap;
    }
    // Deletes the bitmap held; FALSE when there is none.
    BOOL DeleteObject()
    {
        const HBITMAP bitmap = Detach();
        return bitmap ? ::DeleteObject(bitmap) : FALSE;
    }
};
