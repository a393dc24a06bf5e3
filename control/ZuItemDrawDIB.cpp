/*
 * Holds one painter and fills it from whichever picture source the host sets. The SetDib overloads
 * note size and file, then a create step loads the source into the painter directly or, with the
 * fixed ratio on, by way of a fitted bitmap. The overloads for a list index and a picture object
 * first turn their input into a path or a CKDib and end in another overload. After a success, Took
 * calls the hook for derived classes and Redrawn requests the redraw, in that order.
 */
#include "control/ZuItemDrawDIB.h"

#include <cstdlib>

#include "platform/afx/TypeName.h"
#include "platform/pictra/KDibTools.h"
#include "stage/ZuStage.h"

CZuItemDrawDIB::~CZuItemDrawDIB()
{
    // OnDraw copes with a null painter, so the painter can go before the item is taken down.
    m_painter.reset();
    Destroy();
}

const CString& CZuItemDrawDIB::GetClassNameW()
{
    return ClassNameOf<CZuItemDrawDIB>();
}

void CZuItemDrawDIB::GetClassNames(CStringArray* names) const
{
    CZuItemPlain::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemDrawDIB::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemPlain::ExistClassName(name);
}

// ---- Setting the picture ----

bool CZuItemDrawDIB::SetDib(const CString& path, const CSize& size)
{
    if (path == m_file)
        return true;
    m_file = path;
    m_size = size;
    if (!m_fixedRatio)
        return Redrawn(CreateDib());
    CKDib source;
    return Redrawn(source.Create(path) && SetDibFixedRatio(&source));
}

bool CZuItemDrawDIB::SetDib(int index, const CSize& size)
{
    if (index < 0) {
        DeletePainter();
        return false;
    }
    // Both bounds are tested before the cast to unsigned, so GetFileArrayString does not throw
    // here.
    if (index >= GetFileArraySize())
        return false;
    const CZuStage* stage = GetZuStage();
    const CString& name = GetFileArrayString(static_cast<unsigned int>(index));
    return SetDib(stage ? stage->GetDataFullPath(name) : name, size);
}

bool CZuItemDrawDIB::SetDib(HBITMAP bitmap, const CSize& size)
{
    m_size = size;
    m_file.Empty();
    return Redrawn(CreateBitmapDib(bitmap));
}

bool CZuItemDrawDIB::SetDib(const BITMAPINFOHEADER* header, const void* bits, const CSize& size)
{
    m_size = size;
    m_file.Empty();
    return Redrawn(CreateBitmapDib(header, bits));
}

bool CZuItemDrawDIB::SetDib(const CKDib* dib, const CSize& size)
{
    m_size = size;
    m_file.Empty();
    return Redrawn(CreateBitmapDib(dib));
}

bool CZuItemDrawDIB::SetDib(const CPictureHolder* picture, const CSize& size)
{
    if (!picture)
        return false;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // A picture object gives its size in units of 0.01 mm, which the device context converts by
    // its resolution: 2540 units are one inch, or 96 pixels at 96 dpi.
    SIZE pixels{static_cast<LONG>(picture->GetWidth()), static_cast<LONG>(picture->GetHeight())};
    dc.HIMETRICtoDP(&pixels);
    CKDib rendered;
    if (!rendered.Create(pixels.cx, pixels.cy))
        return false;
    CDC target;
    target.Attach(rendered.GetDC());
    const CRect whole(0, 0, pixels.cx, pixels.cy);
    picture->Render(&target, whole, whole);
    // The context belongs to the bitmap. Without the detach, the CDC destructor would delete it.
    target.Detach();
    return SetDib(&rendered, size);
}

void CZuItemDrawDIB::ClearStrings()
{
    m_file.Empty();
    m_files.RemoveAll();
}

// ---- The painter ----

bool CZuItemDrawDIB::CreateDib()
{
    // Clearing the picture bypasses Took: the result is true and a redraw follows, but
    // OnCreateDibEnd is not called.
    if (m_file.IsEmpty()) {
        DeletePainter();
        return true;
    }
    return Took(NewPainter()->Create(m_file, m_size));
}

bool CZuItemDrawDIB::CreateBitmapDib(HBITMAP bitmap)
{
    if (!m_fixedRatio)
        return Took(NewPainter()->Create(bitmap, m_size));
    CKDib source;
    return source.Create(bitmap, nullptr) && SetDibFixedRatio(&source);
}

bool CZuItemDrawDIB::CreateBitmapDib(const BITMAPINFOHEADER* header, const void* bits)
{
    if (!m_fixedRatio)
        return Took(NewPainter()->Create(header, bits, m_size));
    CKDib source;
    return source.Create(header, bits) && SetDibFixedRatio(&source);
}

bool CZuItemDrawDIB::CreateBitmapDib(const CKDib* dib)
{
    if (!m_fixedRatio)
        return Took(NewPainter()->Create(dib, m_size));
    return SetDibFixedRatio(dib);
}

CKDibCharaApi* CZuItemDrawDIB::NewPainter()
{
    // The painter object is made once and reused for later pictures until DeletePainter drops it.
    if (!m_painter)
        m_painter = std::make_unique<CKDibCharaApi>();
    return m_painter.get();
}

bool CZuItemDrawDIB::SetDibFixedRatio(const CKDib* source)
{
    if (!source || !source->IsCreated())
        return false;
    NewPainter();
    // A bitmap's height can be negative when its rows run top-down, hence the absolute value: a
    // 200 by -100 source with m_size (0, 0) is fitted into 200 by 100.
    const CSize fit = m_size.cx < 1 ? CSize(source->GetWidth(), std::abs(source->GetHeight())) : m_size;
    CKDib fitted;
    if (!fitted.Create(fit.cx, fit.cy) || !CKDibTools::DrawFixedRatio(&fitted, source, m_fixedRatioParam))
        return false;
    return Took(m_painter->Create(&fitted, m_size));
}

bool CZuItemDrawDIB::Took(bool created)
{
    if (created)
        OnCreateDibEnd();
    return created;
}

bool CZuItemDrawDIB::Redrawn(bool done)
{
    if (done)
        UpdateItem(false);
    return done;
}

// ---- Events ----

void CZuItemDrawDIB::OnDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    if (!m_painter) {
        CZuItemPlain::OnDraw(dib, rect, clip);
        return;
    }
    // The depth is set at every draw, so a change of the item's colour depth shows without
    // reloading the picture.
    m_painter->SetColorDepth(GetColorDepth());
    m_painter->DrawToDib(dib, rect.TopLeft(), clip);
}

void CZuItemDrawDIB::OnCreateEnd()
{
    CZuItemPlain::OnCreateEnd();
    SetColorDepth(-1, true);
}
