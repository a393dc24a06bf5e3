// CZuItemDrawDIB: a plain item that shows one picture
// ("Item" classname="CZuItemDrawDIB"); no elements of its own. The host
// sets the picture: from a file, an entry of the item's file list (names
// relative to the stage's data folder), a bitmap handle, header and bits,
// another CKDib or a picture object. The picture is drawn at the item's
// top-left corner, clipped, at the item's colour depth; without one the
// item draws the default look.
//
// Size: each SetDib keeps the size it is given and hands it to the painter
// (CSize(0, 0): the picture's own size). With the fixed ratio on, the
// source is first fitted into a bitmap of that size (of the source's own
// size when the width is below 1) by CKDibTools::DrawFixedRatio with the
// fixed-ratio parameter.
//
// Every SetDib returns whether the picture was taken and, when it was,
// requests a redraw. A failed load leaves the painter not created.
#pragma once

#include <memory>

#include "item/ZuItemPlain.h"
#include "platform/afx/Array.h"
#include "platform/afx/PictureHolder.h"
#include "platform/pictra/KDibChara.h"

class CZuItemDrawDIB : public CZuItemPlain {
public:
    CZuItemDrawDIB() = default;
    ~CZuItemDrawDIB() override;
    CZuItemDrawDIB(const CZuItemDrawDIB&) = delete;
    CZuItemDrawDIB& operator=(const CZuItemDrawDIB&) = delete;

    static const CString& GetClassNameW();
    // CZuItemPlain's names, then "CZuItemDrawDIB".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // The same path as the current file (compared exactly: file names are
    // case-sensitive) returns true and changes nothing, whatever the size.
    bool SetDib(const CString& path, const CSize& size);
    // index < 0: the picture goes and the result is false; an index not
    // below the file list's size: false; else the data-folder path of the
    // entry.
    bool SetDib(int index, const CSize& size);
    // These three empty the file, so that setting it again reloads it.
    bool SetDib(HBITMAP bitmap, const CSize& size);
    bool SetDib(const BITMAPINFOHEADER* header, const void* bits, const CSize& size);
    bool SetDib(const CKDib* dib, const CSize& size);
    // Null: false. Rendered whole at its pixel size into a bitmap, which
    // then goes as a CKDib.
    bool SetDib(const CPictureHolder* picture, const CSize& size);

    // The parameter goes unchanged to CKDibTools::DrawFixedRatio.
    void SetFixedRatio(bool fixed, unsigned long param)
    {
        m_fixedRatio = fixed;
        m_fixedRatioParam = param;
    }
    bool IsFixedRatio(unsigned long& param) const
    {
        param = m_fixedRatioParam;
        return m_fixedRatio;
    }

    // Empties the file and the file list.
    virtual void ClearStrings();

    const CString& GetFile() const { return m_file; }
    const CSize& GetDibSize() const { return m_size; }
    // The painter, null while there is no picture.
    const CKDibCharaApi* GetPainter() const { return m_painter.get(); }

    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;
    // The colour depth back to its default.
    void OnCreateEnd() override;

protected:
    // Called after every new picture the painter took.
    virtual void OnCreateDibEnd() {}

    void AddFileArrayString(const CString& name) { m_files.Add(name); }
    INT_PTR GetFileArraySize() const { return m_files.GetSize(); }
    // An index out of range throws, as CStringArray does.
    const CString& GetFileArrayString(unsigned int index) const { return m_files.GetAt(index); }

    // The file into the painter; without a file the picture goes (true).
    bool CreateDib();
    bool CreateBitmapDib(HBITMAP bitmap);
    bool CreateBitmapDib(const BITMAPINFOHEADER* header, const void* bits);
    bool CreateBitmapDib(const CKDib* dib);
    CKDibCharaApi* NewPainter();
    void DeletePainter() { m_painter.reset(); }

private:
    bool SetDibFixedRatio(const CKDib* source);
    // The painter's result: OnCreateDibEnd after a success.
    bool Took(bool created);
    bool Redrawn(bool done);

    std::unique_ptr<CKDibCharaApi> m_painter;
    CString m_file;
    CSize m_size;
    CStringArray m_files;
    bool m_fixedRatio = false;
    unsigned long m_fixedRatioParam = 0;
};
