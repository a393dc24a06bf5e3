// ZuEx::CZuElementDraw: paints one element (a tree row) as an ordered list
// of named draw infos, each a text or an image in a rectangle of the
// element. The element holds default text settings (font, colour, colour
// depth, DrawText format, anti-alias quality) that it hands down to its
// infos when it draws; each info can override each of them with an "Org"
// value. Infos follow the element's paint rectangle by a rearrange rule.
//
// Rendering: an info's painter renders once and is reused until what it
// shows changes. A text re-renders after a change of its size, text, font,
// format or quality; an image after a change of its size or path; moving an
// info or changing its colours or depth never re-renders. The painter is
// prepared lazily, at the first draw that reaches the DIB and the clip.
//
// Indexes: the info-level operations (GetInfo, SetInfoVisible, ...) count in
// the list of all infos; SetText, GetText and SetImage count among the infos
// of their kind. An index out of range is ignored (null, false or an empty
// rectangle).
//
// Life: the element owns its infos; an info ends through its own Destroy().
// Neither can be copied member-wise (two owners of the same infos or
// painters): Copy and Clone make the copies.
//
// Threads: the stage's thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"
#include "platform/fundo/KRearrangeRect.h"
#include "platform/pictra/KDib.h"
#include "platform/pictra/KDibChara.h"
#include "platform/pictra/KDibCharaText.h"

namespace ZuEx {

class CZuElementDraw {
public:
    // DT_END_ELLIPSIS | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE |
    // DT_WORDBREAK | DT_VCENTER.
    static constexpr UINT kDefaultTextFormat = 0x8934;
    static constexpr COLORREF kDefaultColor = 0xFFFFFF;
    static constexpr int kDefaultColorDepth = 128;
    static constexpr int kDefaultQuality = 1;

    class CDrawInfo {
    public:
        CDrawInfo(const CDrawInfo&) = delete;
        CDrawInfo& operator=(const CDrawInfo&) = delete;

        // A new info of the same class with the same fields, without a
        // rendered picture (an image draws from its path).
        virtual CDrawInfo* Clone() const = 0;
        // Called when the paint rectangle's size changes.
        virtual void OnPaintRectChanged() = 0;
        virtual void OnTextValueChanged() = 0;
        // Called when the effective font, format or quality may have changed.
        virtual void OnTextStateChanged() = 0;
        // Prepares the painter when it is not prepared.
        virtual bool Create() = 0;
        // Ends the info (deletes it).
        virtual void Destroy();

        // The text of a text info, the file path of an image info.
        void SetTextValue(const CString& text);
        const CString& GetTextValue() const { return m_textValue; }
        // In element coordinates; only a change of size re-renders.
        void SetPaintRect(const CRect& rect);
        const CRect& GetPaintRect() const { return m_paintRect; }
        // The text value set directly, then SetPaintRect.
        void Initialize(const CString& text, const CRect& rect);
        const CKRearrangeRect& GetPaintArrange() const { return m_paintArrange; }
        void SetPaintArrange(const CKRearrangeRect& rule) { m_paintArrange = rule; }
        // The paint rectangle placed by the paint arrange in a parent of
        // the size of `base`.
        void Rearrange(const CRect& base);

        // ---- Inherited settings (the element hands them down) ----
        // Re-render unless the matching Org is set, and only on a change.
        void SetLogFont(const LOGFONTW* font);
        void SetTextFormat(UINT format);
        void SetAntiAliasQaulity(int quality);
        // Plain stores: colours are set on the painter at every draw.
        void SetColor(COLORREF color) { m_color = color; }
        void SetColorDepth(int depth) { m_colorDepth = depth; }

        // ---- Overrides; null clears ----
        // Re-renders on a change.
        void SetLogFontOrg(const LOGFONTW* font);
        // No notification.
        void SetColorOrg(const COLORREF* color);
        void SetColorDepthOrg(const int* depth);
        // Null clears and re-renders; the value already set does nothing.
        void SetTextFormatOrg(const UINT* format);
        void SetAntiAliasQaulityOrg(const int* quality);
        const LOGFONTW* GetLogFontOrg() const { return m_fontOrg ? &*m_fontOrg : nullptr; }
        const COLORREF* GetColorOrg() const { return m_colorOrg ? &*m_colorOrg : nullptr; }
        const int* GetColorDepthOrg() const { return m_colorDepthOrg ? &*m_colorDepthOrg : nullptr; }
        const UINT* GetTextFormatOrg() const { return m_formatOrg ? &*m_formatOrg : nullptr; }
        const int* GetAntiAliasQaulityOrg() const { return m_qualityOrg ? &*m_qualityOrg : nullptr; }

        // ---- Effective settings: the Org value when set, else inherited ----
        const LOGFONTW* GetLogFont() const;
        COLORREF GetColor() const { return m_colorOrg.value_or(m_color); }
        int GetColorDepth() const { return m_colorDepthOrg.value_or(m_colorDepth); }
        UINT GetTextFormat() const { return m_formatOrg.value_or(m_format); }
        int GetAntiAliasQuality() const { return m_qualityOrg.value_or(m_quality); }

        // A new info is visible.
        void SetVisible(bool visible) { m_visible = visible; }
        bool IsVisible() const { return m_visible; }
        void SetName(const CString& name) { m_name = name; }
        const CString& GetName() const { return m_name; }
        // Added to the paint rectangle when drawing.
        void SetOffset(const CPoint& offset) { m_offset = offset; }
        const CPoint& GetOffset() const { return m_offset; }
        void SetPainter(CKDibPainter* painter) { m_painter = painter; }
        CKDibPainter* GetPainter() const { return m_painter; }
        void SetParamUserLong(long value) { m_paramUserLong = value; }
        long GetParamUserLong() const { return m_paramUserLong; }

        // Draws at origin + offset + the paint rectangle's corner. False
        // without a painter, when hidden, when nothing of the target lies in
        // the DIB and the clip (then nothing is prepared), or as the painter
        // answers.
        bool Draw(CKDib* dib, const CPoint& origin, const CRect& clip);

    protected:
        CDrawInfo() = default;
        virtual ~CDrawInfo() = default;
        // Every field but the painter into `target`.
        void Copy(CDrawInfo* target) const;
        // Drops what the painter rendered.
        void DropPicture();

    private:
        std::optional<LOGFONTW> m_font;
        COLORREF m_color = kDefaultColor;
        int m_colorDepth = kDefaultColorDepth;
        UINT m_format = kDefaultTextFormat;
        int m_quality = kDefaultQuality;
        CPoint m_offset;
        long m_paramUserLong = 0;
        std::optional<LOGFONTW> m_fontOrg;
        std::optional<COLORREF> m_colorOrg;
        std::optional<int> m_colorDepthOrg;
        std::optional<UINT> m_formatOrg;
        std::optional<int> m_qualityOrg;
        CString m_textValue;
        bool m_visible = true;
        CRect m_paintRect;
        CKRearrangeRect m_paintArrange;
        CKDibPainter* m_painter = nullptr;
        CString m_name;
    };

    // A text, rendered by its own CKDibCharaText.
    class CTextInfo : public CDrawInfo {
    public:
        CTextInfo();
        CDrawInfo* Clone() const override;
        void OnPaintRectChanged() override { DropPicture(); }
        void OnTextValueChanged() override { DropPicture(); }
        void OnTextStateChanged() override { DropPicture(); }
        // Anti-aliased when the effective quality is above 1.
        bool Create() override;
        CKDibCharaText& GetCharaText() { return m_text; }

    private:
        CKDibCharaText m_text;
    };

    // A picture from its path (the text value), or from a bitmap the host
    // gave, copied at once.
    class CImageInfo : public CDrawInfo {
    public:
        CImageInfo();
        CDrawInfo* Clone() const override;
        void OnPaintRectChanged() override { DropPicture(); }
        void OnTextValueChanged() override { DropPicture(); }
        void OnTextStateChanged() override {}
        bool Create() override;
        // Copies the header and bits at once, so that the host may change or
        // free its buffer; draws from the copy afterwards. A null argument or
        // a bitmap that cannot be read leaves no source (the path is drawn).
        void SetImage(const BITMAPINFO* info, const BYTE* bits);
        // Forgets the bitmap source.
        virtual void Clear();
        bool HasImageSource() const { return m_source != nullptr; }

    private:
        CKDibCharaApi m_picture;
        std::unique_ptr<CKDib> m_source;
    };

    CZuElementDraw() = default;
    // A new element draw that is a copy of this one (Copy).
    virtual CZuElementDraw* Clone() const;
    virtual ~CZuElementDraw();
    CZuElementDraw(const CZuElementDraw&) = delete;
    CZuElementDraw& operator=(const CZuElementDraw&) = delete;

    // On a change, every info is rearranged against the new rectangle.
    void SetPaintRect(const CRect& rect);
    const CRect& GetPaintRect() const { return m_paintRect; }
    void UpdateDrawInfo();

    // The defaults handed down at the next Draw. Null clears the font.
    void SetLogFont(const LOGFONTW* font);
    const LOGFONTW* GetLogFont() const { return m_font ? &*m_font : nullptr; }
    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetColor() const { return m_color; }
    void SetColorDepth(int depth) { m_colorDepth = depth; }
    int GetColorDepth() const { return m_colorDepth; }
    void SetTextFormat(UINT format) { m_format = format; }
    UINT GetTextFormat() const { return m_format; }
    void SetAntiAliasQaulity(int quality) { m_quality = quality; }
    int GetAntiAliasQuality() const { return m_quality; }

    // A new info (NewTextInfo, NewImageInfo) with that text value and paint
    // rectangle, appended; its paint arrange is the default rule.
    CTextInfo* AddText(const CString& text, const CRect& rect, const CString& name);
    CImageInfo* AddImage(const CString& path, const CRect& rect, const CString& name);

    int GetDrawInfoCount() const { return static_cast<int>(m_infos.size()); }
    CDrawInfo* GetInfo(int index) const;
    CRect GetInfoRect(int index) const;
    bool IsInfoVisible(int index) const;
    void SetInfoVisible(int index, bool visible);
    void SetInfoTextValue(int index, const CString& text);
    void SetOffset(int index, const CPoint& offset);
    // Stores the rule and rearranges the info at once.
    void SetInfoRearrange(int index, const CKRearrangeRect& rule);

    // Indexed among the text infos.
    void SetText(int index, const CString& text);
    bool GetText(int index, CString& text) const;
    // Indexed among the image infos.
    void SetImage(int index, const CString& path);
    void SetImage(int index, const BITMAPINFO* info, const BYTE* bits);

    // Hands the defaults down to every info and draws each at origin + the
    // paint rectangle's corner. Always true.
    bool Draw(CKDib* dib, const CPoint& origin, const CRect& clip);
    // The paint rectangle and defaults into `target`, then a clone of every
    // info appended after the target's own.
    void Copy(CZuElementDraw* target) const;

protected:
    virtual CImageInfo* NewImageInfo();
    virtual CTextInfo* NewTextInfo();

private:
    // Appends to the list of all infos and to the list of its kind.
    void Append(CDrawInfo* info);

    CRect m_paintRect;
    std::optional<LOGFONTW> m_font;
    COLORREF m_color = kDefaultColor;
    int m_colorDepth = kDefaultColorDepth;
    UINT m_format = kDefaultTextFormat;
    int m_quality = kDefaultQuality;
    std::vector<CDrawInfo*> m_infos;  // owned; ended by Destroy()
    std::vector<CTextInfo*> m_texts;
    std::vector<CImageInfo*> m_images;
};

}  // namespace ZuEx
