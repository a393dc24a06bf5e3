// CItemProgressBar: an item that keeps one or more progress bars over a
// range: each bar's position, colour, colour depth (0..128) and refresh
// interval, and a back colour that may be hidden. It draws nothing of its
// own beyond the default look: a class above it draws the bars, from
// GetBarRect or from the positions.
//
// Bars are numbered from 0 in the order AddBar makes them. An operation
// on a number that is no bar does nothing and a getter returns 0 (an
// empty rectangle). The range starts as 0..100 and a new bar at its
// minimum, white, opaque, refreshed at once.
//
// Positions are held inside the range (a later SetRange moves them in);
// every bar runs from the range's start to its position, left to right
// across the item. A position set with `redraw` redraws at most once per
// its bar's refresh interval: at once when that much time has passed since
// the bar's last redraw (or the interval is 0), else when it has, on an
// item timer.
#pragma once

#include <vector>

#include "platform/wigo/Item.h"

class CItemProgressBar : public CItem {
public:
    CItemProgressBar() = default;
    ~CItemProgressBar() override;
    CItemProgressBar(const CItemProgressBar&) = delete;
    CItemProgressBar& operator=(const CItemProgressBar&) = delete;

    static const CString& GetClassNameW();
    // CItem's names, then "CItemProgressBar".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // A range with max below min is taken as given; an empty one (equal
    // ends) gives every bar an empty rectangle.
    void SetRange(int min, int max);
    void GetRange(int& min, int& max) const;

    // A new bar; returns its number.
    int AddBar();
    int GetBarNum() const { return static_cast<int>(m_bars.size()); }

    void SetBarPosition(int position, bool redraw, int no);
    int GetBarPosition(int no) const;
    void SetBarColor(COLORREF color, bool redraw, int no);
    COLORREF GetBarColor(int no) const;
    // Held in 0..128.
    void SetBarColorDepth(int depth, bool redraw, int no);
    int GetBarColorDepth(int no) const;
    // Milliseconds; a negative interval counts as 0.
    void SetRefreshInterval(int ms, int no);
    int GetRefreshInterval(int no) const;

    void SetBarBackColor(COLORREF color, bool redraw);
    COLORREF GetBarBackColor() const { return m_backColor; }
    void SetBackVisible(bool visible);
    bool IsBackVisible() const { return m_backVisible; }

    // The bar numbers by ascending position, equal positions by number.
    std::vector<int> GetAscendBarNo() const;
    // In item coordinates: from the left edge to the position's share of
    // the width, over the whole height.
    CRect GetBarRect(int no) const;

    void OnTimer(int id) override;
    void OnDestroy() override;

private:
    struct SBar {
        int position = 0;
        COLORREF color = 0x00FFFFFFu;
        int depth = 128;
        int interval = 0;
        bool drawn = false;  // redrawn once: `lastDraw` holds when
        bool pending = false;
        DWORD lastDraw = 0;
    };

    const SBar* Bar(int no) const;
    SBar* Bar(int no);
    int Clamp(int position) const;
    // The redraw of a moved bar, now or on the timer.
    void RedrawBar(SBar& bar);
    void ArmTimer();

    int m_min = 0;
    int m_max = 100;
    std::vector<SBar> m_bars;
    COLORREF m_backColor = 0x00FFFFFFu;
    bool m_backVisible = true;
    int m_timerID = 0;
};
