// CZuHookColumnHeaderSort: shows on a column header which column a list is
// sorted by and in which direction. The sort state of a column is its
// item's mode: the default mode (not sorted), "Ascend" or "Descend". The
// hook sorts nothing and ignores clicks: the host sorts its data and calls
// SetSortSingle.
//
// - Each column item gets a CIIColumn hook and a child item, the triangle
//   ("Triangle", 16 x 16, taking no mouse), that takes the column's mode
//   and state (CZuHookSyncModeParent) and sits beside the column's text:
//   the column's text blank leaves room for it. A skin styles it per mode,
//   from the header's "ColumnItem" description for instance.
// - The header's blank item gets a CIIBlank hook and the mode of the first
//   visible sorted column.
// - The chevron menu shows beside each column the bitmap of its sort state,
//   drawn from the animated bitmap the skin names for that state.
//
// Made by "CreateHook" on a column header, which then loads the node into
// it: "ColumnHeaderSortSetting" names a state ("name": the mode text; any
// other text counts as not sorted) and the animated bitmap of its chevron
// menu entry ("chevronmenuanimedib").
//
// Lifetime. The sort hook and its column and blank hooks know each other
// by plain pointers and unlink in their destructors, so the header's hook
// and the column items may end in either order; a column hook without its
// sort hook goes on placing its triangle. A column hook owns its triangle.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "item/ZuItemPlain.h"
#include "platform/afx/Bitmap.h"
#include "platform/wigo/ItemModule.h"
#include "xml/XMLLoad.h"

class CItemColumnHeader;

class CZuHookColumnHeaderSort : public CXMLLoad, public CModuleStatics<CZuHookColumnHeaderSort, CItemHookModule> {
public:
    enum enumSORT {
        SORT_NONE = 0,
        SORT_ASCEND = 1,
        SORT_DESCEND = 2,
    };
    static constexpr int kSortCount = 3;
    static constexpr int kTriangleSize = 16;

    // A chevron menu bitmap: the GDI bitmap (empty until the menu opens)
    // and the animated bitmap it is drawn from (empty: none).
    class CChevronMenuDIB {
    public:
        CBitmap m_bitmap;
        CString m_sAnimeDIB;
    };

    // The hook on a column item.
    class CIIColumn : public CModuleStatics<CIIColumn, CItemHookModule> {
    public:
        // The mark beside the column's text.
        class CTriangle : public CZuItemPlain {
        public:
            CTriangle() = default;
            ~CTriangle() override;
            static const CString& GetClassNameW();
            void GetClassNames(CStringArray* names) const override;
            bool ExistClassName(const CString& name) const override;
            void OnChangedRect() override;
            void OnShowItem() override;

        private:
            void LayoutInColumn();
        };

        // Makes the triangle when the column item is created.
        CIIColumn(CItem* column, CZuHookColumnHeaderSort* sort);
        ~CIIColumn() override;
        CIIColumn(const CIIColumn&) = delete;
        CIIColumn& operator=(const CIIColumn&) = delete;

        // The column's hook, made when absent, linked with `sort`.
        static CIIColumn* CreateModule(CItem* column, CZuHookColumnHeaderSort* sort);

        CTriangle* GetTriangle() const { return m_triangle.get(); }
        CZuHookColumnHeaderSort* GetSortHook() const { return m_sort; }
        // Places the triangle beside the text and leaves room for it in
        // the column's text blank; not again while it runs.
        void LayoutTriangle();

        void OnChangedRect() override;
        void OnTextBoxChangeText() override;

    private:
        friend class CZuHookColumnHeaderSort;
        void MakeTriangle();

        CZuHookColumnHeaderSort* m_sort;
        std::unique_ptr<CTriangle> m_triangle;
        bool m_laying = false;
    };

    // The hook on the header's blank item.
    class CIIBlank : public CModuleStatics<CIIBlank, CItemHookModule> {
    public:
        CIIBlank(CItem* blank, CZuHookColumnHeaderSort* sort);
        ~CIIBlank() override;
        CIIBlank(const CIIBlank&) = delete;
        CIIBlank& operator=(const CIIBlank&) = delete;

        static CIIBlank* CreateModule(CItem* blank, CZuHookColumnHeaderSort* sort);
        CZuHookColumnHeaderSort* GetSortHook() const { return m_sort; }

        void OnChangedRect() override;

    private:
        friend class CZuHookColumnHeaderSort;
        CZuHookColumnHeaderSort* m_sort;
    };

    // On a column header: the column and blank hooks of what it has now.
    explicit CZuHookColumnHeaderSort(CItem* header);
    ~CZuHookColumnHeaderSort() override;
    CZuHookColumnHeaderSort(const CZuHookColumnHeaderSort&) = delete;
    CZuHookColumnHeaderSort& operator=(const CZuHookColumnHeaderSort&) = delete;

    // The sort of a mode text (exactly), else SORT_NONE; the mode text of
    // a sort, else the default mode.
    static enumSORT GetIdByItemMode(const CString& mode);
    static const CString& GetItemModeById(int sort);

    // `sort` on the column named exactly `column`, none on every other
    // column (modes changed only where they differ); then the blank.
    void SetSortSingle(const CString& column, enumSORT sort);
    // False for no such column or one that is not of this library.
    bool GetSort(const CString& column, enumSORT& sort) const;
    // The animated bitmap named for a state's chevron menu entry.
    const CString& GetChevronMenuAnimeDIB(enumSORT sort) const;

    void OnColumnHeaderColumnAdded(CItem* column) override;
    void OnColumnHeaderChangedStatus(CStringArray& status) override;
    void OnColumnHeaderChevronMenu(CPopupMenuInfo& menu, bool& handled) override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_ColumnHeaderSortSetting(CNodeData& node);
    CItemColumnHeader* GetHeader() const;
    // The blank takes the mode of the first visible sorted column.
    void RefreshColumnBlank();
    void MakeChevronBitmap(int sort);
    void Unlink(CIIColumn* column);
    void Unlink(CIIBlank* blank);

    std::array<CChevronMenuDIB, kSortCount> m_chevronDIB;
    std::vector<CIIColumn*> m_columns;  // not owned: they unlink themselves
    std::vector<CIIBlank*> m_blanks;
};
