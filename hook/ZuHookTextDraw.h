// CZuHookTextDraw: the hook module that paints an item's text. The text is
// the item's CIITextBox text; the font, colours, DrawText format, blanks,
// anti-alias quality, colour depth and state are the item's. The text is
// rendered once into a cached text image, dropped when the item's
// rectangle, font or text changes, and drawn with an optional one-pixel
// shadow. The hook can fit the item to its text, and scroll a text that
// does not fit.
//
//   CZuHookTextDraw* text = CZuHookTextDraw::CreateModule(item);
//   CIITextBox::GetModule(item)->SetText(u"Now playing: ...");
//   text->ScrollPlay(0);
//
// Drawing, in the items window's bitmap:
// - the draw rectangle is the item's rectangle less its text blanks
//   (CItem::GetTextDrawBlank), and nothing lands outside it;
// - the depth is the item's colour depth times the text colour's top byte
//   (its opacity, 0 to 255) / 255, halved by the translucency: always
//   (TRANSLUCENT_ALWAYS), or while the item is not enabled
//   (TRANSLUCENT_DISABLED, the default);
// - a shadow colour with a top byte above 0 draws the text once more at
//   +1,+1 under it, at that opacity of the text's depth;
// - while the item is pushed (CItem::STATE_PUSHED) the text moves by the
//   pushed offset;
// - with multi-line vertical alignment on, a multi-line format asking for
//   DT_VCENTER (which the layout honours for single lines only) is centred
//   by the hook.
// An empty text draws nothing and makes no image. An adjustable hook whose
// text does not fit the draw rectangle draws nothing and raises the item's
// minimum size to the fitted size instead (see AdjustItemRect).
//
// Scrolling. A pass moves a one-line strip of the text leftwards one pixel
// per tick of the scroll speed, followed without a gap by the text itself,
// which stands at rest again when the pass ends; a pass of a strip W pixels
// wide takes (W + 1) ticks. Each pass is preceded by a wait of at least
// 200 ms (an item message, ZuGlobals::MSGID_TEXTSCROLL). After a pass a
// loop of 0 or more waits that long (at least 200 ms) for the next one; a
// negative loop ends the scrolling. The strip is at most 32767 pixels wide
// (a longer text scrolls its first 32767 pixels, then the text comes to
// rest); a strip that cannot be made ends the scrolling, and the text stands
// at rest. Everything runs on the item's thread.
#pragma once

#include <memory>

#include "platform/fundo/KTimer.h"
#include "platform/pictra/KDibCharaMono.h"
#include "platform/pictra/KDibCharaText.h"
#include "platform/wigo/ItemModule.h"
#include "xml/XMLLoad.h"

class CZuHookTextDraw : public CXMLLoad, public CModuleStatics<CZuHookTextDraw, CItemHookModule> {
public:
    enum enumTRANSLUCENT {
        TRANSLUCENT_NONE = 0,      // always at full depth
        TRANSLUCENT_ALWAYS = 1,    // always at half depth
        TRANSLUCENT_DISABLED = 2,  // at half depth while the item is not enabled
    };

    // The scroller's rules, compared and copied as a whole.
    struct CScrollSetting {
        int m_nSpeed = 10;              // ms per pixel: the period of the strip's timer (1 at least)
        int m_nLoop = -1;               // ms between passes; negative: one pass, then the scrolling ends
        int m_nScrollDelayTime = 3000;  // kept for the host; the hook's timing does not read it
        bool m_bClickScroll = false;    // a click on an item that is not scrolling starts a pass
        friend bool operator==(const CScrollSetting&, const CScrollSetting&) = default;
    };

    // The scroller: present while the hook is in scroll mode. Its timer
    // runs during a pass and is stopped during a wait. Deleting it stops
    // the timer, releases the strip and drops the item's queued scrolling
    // messages.
    class CScrolling : public CKTimer {
    public:
        explicit CScrolling(CZuHookTextDraw& hook) : m_hook(hook) {}
        ~CScrolling() override;
        CScrolling(const CScrolling&) = delete;
        CScrolling& operator=(const CScrolling&) = delete;

        // A tick of a pass; may delete the scroller.
        void OnTimer() override;

        CZuHookTextDraw& m_hook;
        CKDibCharaMono m_strip;  // the text's coverage, one line, at most kMaxStripWidth wide
        CSize m_stripFor;        // the draw rectangle's size the strip was built for
        int m_nOffset = 0;       // pixels the strip has moved in this pass
    };

    // The widest strip, in pixels; a text wider than this scrolls only its
    // first kMaxStripWidth pixels.
    static constexpr int kMaxStripWidth = 32767;
    // The shortest wait before a pass, in ms.
    static constexpr int kMinScrollWaitMs = 200;

    // Creates the item's CIIButton (so that it has a pushed state) and
    // CIITextBox (its text).
    explicit CZuHookTextDraw(CItem* item);
    ~CZuHookTextDraw() override;

    // ---- Switches; each setter redraws the item only when the value changes ----
    void SetVisible(bool visible);
    bool IsVisible() const { return m_bVisible; }
    void SetTranslucent(enumTRANSLUCENT translucent);
    enumTRANSLUCENT GetTranslucent() const { return m_translucent; }
    // true: TRANSLUCENT_DISABLED; false: TRANSLUCENT_NONE.
    void SetDisableTranslucent(bool on) { SetTranslucent(on ? TRANSLUCENT_DISABLED : TRANSLUCENT_NONE); }
    bool IsDisableTranslucent() const { return m_translucent == TRANSLUCENT_DISABLED; }
    void SetMultiLineVAlign(bool on);
    bool IsMultiLineVAlign() const { return m_bMultiLineVAlign; }

    // ---- Fitting and offsets; these redraw nothing ----
    // Returns the previous value.
    bool SetAdjustable(bool adjustable);
    bool IsAdjustable() const { return m_bAdjustable; }
    // The margin added on each side when the item is fitted to its text
    // (1, 0, 1, 0 at first).
    void SetAdjustRectOffset(const CRect& offset) { m_adjustOffset = offset; }
    const CRect& GetAdjustRectOffset() const { return m_adjustOffset; }
    // Added to the text's place while the item is pushed.
    void SetPushedOffset(const CPoint& offset) { m_pushedOffset = offset; }
    const CPoint& GetPushedOffset() const { return m_pushedOffset; }

    // ---- Measuring ----
    // The pixel size of the item's text (or of `text`) in the item's font;
    // (0, 0) for an empty text.
    CSize GetTextPixelSize() const;
    CSize GetTextPixelSize(const CString& text) const;
    // The draw rectangle is at least as wide as the text.
    bool IsTextPixelSizeEnough() const;
    // When the text fits and `fixMaximum` is false: true, and nothing
    // changes. Otherwise the fitted size (text + blanks + adjust margins)
    // becomes the item's minimum size (and with `fixMaximum` its maximum
    // size too), is written to `size` when given, and the answer is false.
    bool AdjustItemRect(CSize* size, bool fixMaximum);
    // The rectangle the text covers at rest, in the item's coordinates:
    // the laid-out lines where they are drawn (the hook's multi-line
    // centring included, the pushed offset and a pass's shift not). Makes
    // the text image when it is missing; empty when none can be made.
    CRect GetExtentRect();

    // ---- Scrolling ----
    // False, and nothing done, when the loop is negative and the text
    // cannot scroll (a single-line text that fits). Otherwise makes the
    // scroller when there is none and starts a wait of max(delay, 200) ms
    // before the next pass: true.
    bool ScrollPlay(int delay);
    // Ends the scrolling: the text stands at rest.
    void ScrollStop();
    bool IsScrollMode() const { return m_scrolling != nullptr; }
    // In a pass (not waiting).
    bool IsScrolling() const { return m_scrolling && m_scrolling->IsRunning(); }
    // Stored when it differs; a running pass keeps its speed.
    void SetScrollSetting(const CScrollSetting& setting);
    const CScrollSetting& GetScrollSetting() const { return m_scrollSetting; }

    // ---- XML ----
    // "HookTextDrawSetting": "disabletranslucent" (a number; above 0:
    // TRANSLUCENT_DISABLED, else TRANSLUCENT_NONE).
    bool OnXMLLoad_HookTextDrawSetting(CNodeData& node);
    // "HookTextDrawScrollSetting": "speed", "loop", "scrolldelaytime" and
    // "clickscroll" (non-zero: on) replace those fields of the setting;
    // then "play": 0 stops the scrolling, another number ScrollPlay(-1).
    bool OnXMLLoad_HookTextDrawScrollSetting(CNodeData& node);
    static const NODEFORMAT s_XMLNodeFormatTable[];

    // ---- The item's events ----
    void OnChangedRect() override;
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;
    void OnNotifyMessage(const CItemsMsg& msg) override;
    void OnTextBoxChangeText() override;
    void OnClick(UINT flags, CPoint point) override;
    void OnChangedFont() override;

private:
    // The item's rectangle at (0, 0) less its text blanks.
    CRect GetDrawRect() const;
    const CString& GetText() const;
    // The text's depth: step 2 of the drawing rules.
    int GetTextDepth() const;
    // The top of the text image's box for a draw rectangle: its top, or
    // lower for multi-line text that the hook centres.
    int GetTextTop(const CRect& drawRect) const;
    // Makes the text image when it is missing; false when there is none.
    bool CreateDIB();
    void DeleteDIB() { m_textImage.reset(); }
    // Raises the minimum size when the hook is adjustable and the text
    // does not fit.
    void AdjustIfNeeded();

    // Scrolling (ZuHookTextDrawScroll.cpp).
    bool CanScroll() const;
    void StartWait(int delay);
    void OnScrollMessage();
    void OnScrollTick();
    // Deletes the scroller and redraws the item.
    void EndScroll();
    bool BuildStrip(const CRect& drawRect);
    // Draws the strip of a running pass at the draw rectangle (in the
    // bitmap) and returns how far right of its rest the text stands.
    int DrawStrip(CKDib* dib, const CRect& drawRect, const CRect& clip, int depth);

    std::unique_ptr<CScrolling> m_scrolling;
    std::unique_ptr<CKDibCharaText> m_textImage;
    CPoint m_pushedOffset;
    CRect m_adjustOffset{1, 0, 1, 0};
    enumTRANSLUCENT m_translucent = TRANSLUCENT_DISABLED;
    bool m_bAdjustable = false;
    bool m_bMultiLineVAlign = false;
    bool m_bVisible = true;
    CScrollSetting m_scrollSetting;
};
