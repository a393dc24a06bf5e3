// Picture painters: a picture drawn at the painter's size (stretched when
// that differs from the picture's own) and colour depth, with its alpha.
#pragma once

#include <memory>

#include "platform/pictra/KDibPainter.h"

class CKDibMapData;

// CKDibChara: a picture from an image file, a bitmap handle, DIB bits or
// another CKDib. Every Create takes a size: CSize(0, 0) is the picture's
// own size. A failed Create leaves the painter not created.
class CKDibChara : public CKDibPainter {
public:
    bool Create(const CString& path, const CSize& size = CSize(0, 0));
    bool Create(HBITMAP bitmap, const CSize& size);
    bool Create(const BITMAPINFOHEADER* header, const void* bits, const CSize& size);
    bool Create(const BITMAPINFO* info, const void* bits, const CSize& size);
    bool Create(const CKDib* dib, const CSize& size);
    // Shares a picture that is never changed (the bitmap store's).
    bool Create(std::shared_ptr<const CKDib> picture, const CSize& size);

    bool IsCreated() const override { return m_picture != nullptr; }
    void Destroy() override;
    // The picture's own size; (0, 0) when not created.
    CSize GetImageSize() const;
    const CKDib* GetImage() const { return m_picture.get(); }

    bool DrawToDib(CKDib* dib, const CPoint& pos, const CRect& clip) override;
    // An opaque picture drawn at its own size covers what it is drawn over.
    bool CoversOpaquely(const CRect& placed, const CRect& clip) const override;

private:
    bool Take(CKDib&& picture, const CSize& size, bool ok);

    std::shared_ptr<const CKDib> m_picture;
    bool m_opaque = false;
    CKDib m_scaled;  // the picture at the painter's size, when that is not its own
};

// CKDibCharaApi: the picture painter that can also read from a data
// folder's bitmap store.
class CKDibCharaApi : public CKDibChara {
public:
    using CKDibChara::Create;
    // The entry `fileName` of the store when it has one, else the file
    // `path`; at the picture's own size.
    bool Create(const CString& path, const CString& fileName, CKDibMapData* store);
};
