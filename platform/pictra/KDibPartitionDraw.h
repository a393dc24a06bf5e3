// CKDibPartitionDraw: a nine-part frame drawn at the painter's size. Two
// division points split it into three columns and three rows: the left
// column is `left` pixels wide and the right one `right`, the top row
// `top` high and the bottom one `bottom`; the middle column and row take
// what is left (when the size is smaller than the two borders, they share
// it in proportion). Each part is a picture stretched over its area, a
// colour, or nothing, and may also hold an aligned picture: drawn at its
// own size, centred in the part.
#pragma once

#include <array>
#include <memory>

#include "platform/afx/String.h"
#include "platform/pictra/KDibChara.h"

class CKDibMapData;

class CKDibPartitionDraw : public CKDibPainter {
public:
    enum EPART {
        UpperLeft = 0,
        UpperSide = 1,
        UpperRight = 2,
        LeftSide = 3,
        Center = 4,
        RightSide = 5,
        LowerLeft = 6,
        LowerSide = 7,
        LowerRight = 8,
    };
    static constexpr int PART_COUNT = 9;

    CKDibPartitionDraw();
    ~CKDibPartitionDraw() override;

    bool Create(const CString& name);
    const CString& GetName() const { return m_name; }

    // left, top: from the left and top edges; right, bottom: from the
    // right and bottom edges. Until it is set, the borders are as wide as
    // the pictures of the corner and side parts.
    void SetDivisionPoint(const CRect& division);
    CRect GetDivisionPoint() const;

    // Empties a part (its picture, colour and aligned picture).
    void ResetPart(EPART part);
    // A picture stretched over the part, less `blank`, kept to the corner
    // `basePoint`; read from the store entry `name` when the store has it,
    // else from `path`. False (and no picture) when it cannot be read.
    bool SetPart(EPART part, const CString& path, const CSize& blank, enumBASEPOINT basePoint, const CString& name,
                 CKDibMapData* store);
    // A colour: red in the lowest byte, then green, blue, and the opacity
    // (0..255) in the highest.
    void SetPart(EPART part, DWORD rgba);
    // A picture at its own size centred in the part, shown only inside the
    // part less `alignBlank` on each side.
    bool SetPartAlignDib(EPART part, const CString& path, const CSize& alignBlank, const CString& name,
                         CKDibMapData* store);

    // Where a part lands at the painter's size, relative to its top-left
    // corner.
    CRect GetPartRect(EPART part) const;

    bool IsCreated() const override { return m_created; }
    void Destroy() override;
    bool DrawToDib(CKDib* dib, const CPoint& pos, const CRect& clip) override;

private:
    struct Part {
        std::unique_ptr<CKDibCharaApi> picture;
        CSize blank;
        int basePoint = BASEPOINT_LEFTTOP;
        bool hasColor = false;
        DWORD rgba = 0;
        std::unique_ptr<CKDibCharaApi> align;
        CSize alignBlank;
    };
    static bool IsPart(int part) { return part >= 0 && part < PART_COUNT; }
    int PictureWidth(int part) const;
    int PictureHeight(int part) const;

    CString m_name;
    bool m_created = false;
    bool m_hasDivision = false;
    CRect m_division;
    std::array<Part, PART_COUNT> m_parts;
};
