// CZuHookListViewElementDraw: draws the cells of a list element, one
// column at a time (OnListViewElementDraw): an optional picture at one
// side of the cell or in its centre, and an optional text with its own
// colours, font, DrawText format and blank.
//
// Where cells live. A row of a list whose owner keeps cells
// (CZuListViewCellsOwner: CZuItemListView) keeps its cells in the list's
// CZuListViewCells, so that they outlast the row's element item; the hook
// on an element item of such a list reads and writes that row's cells. An
// element outside such a list keeps its cells in the hook. The hook holds
// only the rendered painters, made at the next draw and dropped whenever
// their source, setting or size changes.
//
// Drawing one cell (r starts as the cell rectangle):
//   picture (skipped without a painter; w, h its size; divisions truncate)
//     0 left    at (left, (top + bottom) / 2 - h / 2)        r.left += w
//     1 top     at ((left + right) / 2 - w / 2, top)         r.top += h
//     2 right   at (right - w, (top + bottom) / 2 - h / 2)   r.right -= w
//     3 bottom  at ((left + right) / 2 - w / 2, bottom - h)  r.bottom -= h
//     4 centre  at (left + (width - w) / 2, top + (height - h) / 2)
//     other positions are drawn as left: a picture that is there shows
//   text: the element's font record with the cell's own text setting, or
//   else the column's default on the list (never both); r deflated by both
//   blanks; an empty text draws nothing; a shadow at +1,+1 only when the
//   shadow colour's top byte is non-zero. Everything at the element's
//   colour depth, clipped.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/pictra/KDibChara.h"
#include "platform/pictra/KDibCharaText.h"
#include "platform/wigo/ItemListViewColumnInfo.h"
#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemsFontInfo.h"

class CIIGroupElement;
class CZuListViewCells;

class CZuHookListViewElementDraw : public CModuleStatics<CZuHookListViewElementDraw, CItemHookModule> {
public:
    enum enumDIBPOSITION {
        DIBPOSITION_LEFT = 0,
        DIBPOSITION_TOP = 1,
        DIBPOSITION_RIGHT = 2,
        DIBPOSITION_BOTTOM = 3,
        DIBPOSITION_CENTER = 4,
    };

    // A cell's or a column's text setting: each field counts only when its
    // flag is set. Copied and compared as a whole.
    class CTextSetting {
    public:
        CTextSetting() = default;
        virtual ~CTextSetting() = default;
        CTextSetting(const CTextSetting&) = default;
        CTextSetting& operator=(const CTextSetting&) = default;
        friend bool operator==(const CTextSetting& a, const CTextSetting& b);
        friend bool operator!=(const CTextSetting& a, const CTextSetting& b) { return !(a == b); }

        void SetColor(COLORREF color) { m_bColor = true, m_color = color; }
        void SetSelectedColor(COLORREF color) { m_bSelectedColor = true, m_selectedColor = color; }
        void SetFont(const LOGFONTW& font) { m_bFont = true, m_font = font; }
        void SetFormat(UINT format) { m_bFormat = true, m_format = format; }
        void SetBlank(const CRect& blank) { m_bBlank = true, m_blank = blank; }

        // Writes the set fields into the font record: the selected colour
        // (selected, when set) or the colour (not selected) as the text
        // colour, the font, the format, the blank as blank 1.
        void UpdateFontInfo(CItemsFontInfo& info, bool selected) const;
        // Each field, or the item's own where the flag is clear.
        void GetInfo(const CItem* item, COLORREF& color, COLORREF& selectedColor, LOGFONTW& font, UINT& format,
                     CRect& blank) const;

        bool m_bColor = false;
        COLORREF m_color = 0;
        bool m_bSelectedColor = false;
        COLORREF m_selectedColor = 0;
        bool m_bFont = false;
        LOGFONTW m_font{};
        bool m_bFormat = false;
        UINT m_format = 0;
        bool m_bBlank = false;
        CRect m_blank;
    };
    using CMapString2TextSetting = std::map<CString, CTextSetting>;

    // The column defaults, on the list view item.
    class CZuAttachListViewElementDrawDefault
        : public CModuleStatics<CZuAttachListViewElementDrawDefault, CItemsAttachModule> {
    public:
        explicit CZuAttachListViewElementDrawDefault(CItem* item) : CModuleStatics(item) {}
        void SetTextSetting(const CString& column, const CTextSetting& setting) { m_map[column] = setting; }
        bool GetTextSetting(const CString& column, CTextSetting& setting) const;

    private:
        CMapString2TextSetting m_map;
    };

    // The rendered parts of one cell while the element item exists.
    class CPartBase {
    public:
        virtual ~CPartBase() = default;
        virtual void DropPainter() = 0;
    };
    class CPartDIB : public CPartBase {
    public:
        void DropPainter() override { m_painter.reset(); }
        CString m_file;
        CSize m_size;
        int m_position = DIBPOSITION_LEFT;
        std::unique_ptr<CKDibCharaApi> m_painter;
    };
    class CPartText : public CPartBase {
    public:
        void DropPainter() override { m_painter.reset(); }
        std::unique_ptr<CKDibCharaText> m_painter;
    };
    class CInfo {
    public:
        CPartDIB m_dib;
        CPartText m_text;
    };
    using CMapColumnName2Info = std::map<CString, std::unique_ptr<CInfo>>;

    explicit CZuHookListViewElementDraw(CItem* item);
    ~CZuHookListViewElementDraw() override;

    // ---- Cells (columns by exact name; the setters make missing cells) ----
    // Stores the picture file (read at the next draw), drops the rendered
    // one and redraws. True.
    bool SetDIB(const CString& column, const CString& file, const CSize& size, enumDIBPOSITION position);
    // Renders the picture at once from the bitmap at `size`; false when the
    // element is not on a stage or the bitmap cannot be read.
    bool SetDIB(const CString& column, HBITMAP bitmap, const CSize& size, enumDIBPOSITION position);
    bool SetDIB(const CString& column, const BITMAPINFOHEADER* header, const void* bits, const CSize& size,
                enumDIBPOSITION position);
    // An equal text (case-sensitive) changes and redraws nothing.
    bool SetText(const CString& column, const CString& text);
    // False without a cell; the text (empty without one) otherwise.
    bool GetText(const CString& column, CString& text) const;
    // Stores the cell's own setting; a different one drops the rendered
    // text. Redraws in any case.
    void SetTextSetting(const CString& column, const CTextSetting& setting);
    // The text's extent in the effective font plus both blanks on every
    // side; (0, 0) without a text. The picture does not count.
    CSize GetJustSize(const CString& column) const;
    // Deletes every cell.
    void Destroy();
    CIIGroupElement* GetIIGroupElement() const;

    // The rendered parts of the column go (its cell changed elsewhere).
    void OnCellChanged(const CString& column);
    void OnAllCellsChanged();

    // The font record of a cell's text: `base` with the cell's own setting
    // when it has one, else with the column's default (never both).
    static CItemsFontInfo EffectiveFont(CItemsFontInfo base, const CTextSetting* own,
                                        const CZuAttachListViewElementDrawDefault* defaults, const CString& column,
                                        bool selected);
    // The text's extent in the record's font plus both its blanks.
    static CSize MeasureText(const CItemsFontInfo& info, const CString& text);

    // The process-wide element-memory maximum (100), kept for hosts; the
    // drawing does not read it.
    static void SetOnMemoryElementMax(int max);
    static int GetOnMemoryElementMax();

    void OnDestroy() override { m_parts.clear(); }
    void OnToolTipProc(CPoint point, CToolTipInfo& info) override;
    void OnListViewElementDraw(CKDib* dib, const CRect& rect, const CRect& clip,
                               const CItemListViewColumnInfo& column) override;

private:
    // The store of the element's cells and its row there.
    CZuListViewCells* Cells(int& row) const;
    CInfo& Part(const CString& column);
    // The font record a cell's text is drawn with.
    CItemsFontInfo CellFont(const CString& column, int row, const CZuListViewCells& cells) const;
    CString PicturePath(const CString& file) const;
    void Redraw();

    mutable std::unique_ptr<CZuListViewCells> m_own;
    CMapColumnName2Info m_parts;
};

// The cells of a list's rows, column by column, so that a row costs its
// texts and a byte per column; pictures and own text settings are kept
// apart for the few cells that have them.
class CZuListViewCells {
public:
    struct CPicture {
        CString file;
        CSize size;
        int position = CZuHookListViewElementDraw::DIBPOSITION_LEFT;
        // A picture rendered from a bitmap, which cannot be read again.
        std::shared_ptr<CKDibCharaApi> rendered;
    };

    CZuListViewCells();
    ~CZuListViewCells();

    bool HasCell(int row, const CString& column) const;
    // Null without a text part.
    const CString* GetText(int row, const CString& column) const;
    // True when the text changed (a missing cell is made).
    bool SetText(int row, const CString& column, const CString& text);
    const CPicture* GetPicture(int row, const CString& column) const;
    void SetPicture(int row, const CString& column, const CPicture& picture);
    const CZuHookListViewElementDraw::CTextSetting* GetTextSetting(int row, const CString& column) const;
    // True when the setting differs from the previous one.
    bool SetTextSetting(int row, const CString& column, const CZuHookListViewElementDraw::CTextSetting& setting);
    void DeleteRow(int row);
    // Rows come and go: the later rows' cells move with them.
    void InsertRows(int at, int count);
    void DeleteRows(int first, int count);
    // The rows were reordered: `order` holds the old row at each new one.
    void ReorderRows(const std::vector<int>& order);
    // Calls f(row, text) for every cell of the column that has a text.
    template <class F>
    void ForEachText(const CString& column, F&& f) const
    {
        const auto it = m_columns.find(column);
        if (it == m_columns.end())
            return;
        const CColumn& c = it->second;
        for (std::size_t i = 0; i < c.flags.size(); ++i)
            if (c.flags[i] & kText)
                f(static_cast<int>(i), c.texts[i]);
    }

private:
    static constexpr std::uint8_t kCell = 1, kText = 2;
    struct CExtra {
        std::unique_ptr<CPicture> picture;
        std::unique_ptr<CZuHookListViewElementDraw::CTextSetting> setting;
    };
    // The vectors grow only as far as the last row with a cell.
    struct CColumn {
        std::vector<CString> texts;
        std::vector<std::uint8_t> flags;
        std::map<int, CExtra> extras;
    };
    CColumn& Column(int row, const CString& column);
    const CColumn* Find(int row, const CString& column) const;

    std::map<CString, CColumn> m_columns;
};

// A list whose rows keep their cells in a CZuListViewCells.
class CZuListViewCellsOwner {
public:
    virtual CZuListViewCells* GetListViewCells() = 0;

protected:
    ~CZuListViewCellsOwner() = default;
};
