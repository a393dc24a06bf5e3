// CZuItemDevTool: a skin author's tool ("Item" classname="CZuItemDevTool"),
// no elements of its own. A small menu button at (5, 5, 15, 15) opens a
// menu of two entries:
// - "ShowItemInfo" (checked while on): outlines the item under the mouse
//   and up to six of its ancestors, each in its colour and labelled with
//   its name, depth from the root and class, redrawn every 500 ms;
// - "Benchmark ListViewScroll": a menu of the outermost list views of the
//   tool's items window; the chosen one is scrolled page by page, each page
//   drawn at once, and the times are shown in a message box.
// The tool itself takes no mouse events (its children do) and lies at
// z-order level 0. It owns its menu button.
#pragma once

#include <memory>

#include "control/ZuItemButton.h"
#include "item/ZuItemPlain.h"
#include "platform/fundo/KTimer.h"
#include "platform/wigo/ItemModule.h"

class CItemListViewBase;

class CZuItemDevTool : public CZuItemPlain {
public:
    // The tool's menu button: a button with the default look.
    class CMenuButton : public CZuItemButton {
    public:
        explicit CMenuButton(CZuItemDevTool* tool);
        ~CMenuButton() override;
        CMenuButton(const CMenuButton&) = delete;
        CMenuButton& operator=(const CMenuButton&) = delete;

        static const CString& GetClassNameW();
        // "CZuItemButton"'s names, then "CZuItemDevTool::CMenuButton".
        void GetClassNames(CStringArray* names) const override;
        bool ExistClassName(const CString& name) const override;
        // The hooks first, then the tool's menu.
        void OnClick(UINT flags, CPoint point) override;

    private:
        CZuItemDevTool* m_tool;  // the owner, which deletes the button
    };

    // The outlines of the item under the mouse, on the tool item.
    class CIIShowItemInfo : public CModuleStatics<CIIShowItemInfo, CItemHookModule>, public CKTimer {
    public:
        // The most items outlined: the one under the mouse and its ancestors.
        static constexpr int kShown = 7;
        static constexpr int kPeriodMs = 500;
        explicit CIIShowItemInfo(CItem* item);
        void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;
        using CItemHookModule::OnTimer;  // the item's timers, unused here
        void OnTimer() override;
    };

    // The ids of the menu's entries.
    enum : UINT { MENU_SHOWITEMINFO = 1, MENU_BENCHLISTVIEWSCROLL = 2 };

    CZuItemDevTool();
    ~CZuItemDevTool() override;
    CZuItemDevTool(const CZuItemDevTool&) = delete;
    CZuItemDevTool& operator=(const CZuItemDevTool&) = delete;

    static const CString& GetClassNameW();
    // CZuItemPlain's names, then "CZuItemDevTool".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    CMenuButton* GetMenuButton() const { return m_button.get(); }
    // Shows the tool's menu at the button and carries out the choice.
    void ShowMenu();
    // The list views of the tool's items window that lie in no list view.
    std::vector<CItemListViewBase*> GetOutermostListViews() const;
    // Scrolls the view to its end and back, then page by page from the
    // top, each page drawn at once; the class, name and times in a message
    // box. A view with no visible height shows no page. Returns the pages.
    static int BenchListViewScroll(CItemListViewBase* view);

    void OnCreateEnd() override;

private:
    void MenuCreateShowItemInfo(UINT& flags, CString& text);
    void MenuPushedShowItemInfo();
    void MenuCreateBenchListViewScroll(UINT& flags, CString& text);
    void MenuPushedBenchListViewScroll();

    std::unique_ptr<CMenuButton> m_button;
};
