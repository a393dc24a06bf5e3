// Faces at a size: what a LOGFONTW chooses through fontconfig, shaped by
// HarfBuzz and rendered by FreeType, with a glyph cache per face and size.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/winapi/Types.h"

struct FT_FaceRec_;
struct hb_font_t;
struct hb_blob_t;

namespace pictra {

// A rendered glyph: coverage rows (0..255), placed with its top-left
// corner at (pen x + left, baseline - top).
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

// One glyph of shaped text, in 1/64 pixel.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;  // the index of the first character it stands for
    int advance = 0;
    int offsetX = 0;
    int offsetY = 0;  // upwards
};

struct FontFile;

class Face {
public:
    // The face and size that `font` chooses (null: the default font, as an
    // all-zero LOGFONTW). Heights are pixels at 96 DPI: negative is the em
    // size, positive the cell height (ascent plus descent), 0 the default
    // of 12 pixels em. A face name that no font has falls back to the face
    // fontconfig prefers. Null only when no face at all can be loaded.
    // Faces are shared; the ones used last stay cached.
    static std::shared_ptr<Face> Get(const LOGFONTW* font);

    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // Held while shaping and rendering: a face is used by one thread at a
    // time.
    std::mutex& Lock() { return m_lock; }

    // Shapes code points without kerning and without optional ligatures,
    // so that each character keeps its own advance. Synthetic bold widens
    // every advancing glyph. Locked.
    void Shape(const char32_t* text, int length, std::vector<ShapedGlyph>& out);
    // "..." shaped once. Locked.
    const std::vector<ShapedGlyph>& Ellipsis();
    // The glyph rendered with grey-scale coverage or monochrome, cached:
    // the reference holds until TrimCache. Locked.
    const Glyph& Render(std::uint32_t glyph, bool antialias);
    // The bytes of coverage the cache holds, and the budget TrimCache keeps
    // it to by emptying it (a glyph at a huge size is megabytes).
    std::size_t CacheBytes() const { return m_cacheBytes; }
    static constexpr std::size_t kCacheBudget = std::size_t{8} << 20;
    void TrimCache();

    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    int LineHeight() const { return m_ascent + m_descent; }
    // Rules drawn from the face's metrics: the top of the rule relative to
    // the baseline (positive downwards) and its thickness, in pixels.
    int UnderlineTop() const { return m_underlineTop; }
    int UnderlineThickness() const { return m_underlineThickness; }
    int StrikeTop() const { return m_strikeTop; }
    int StrikeThickness() const { return m_strikeThickness; }
    bool IsSyntheticBold() const { return m_emboldenStrength != 0; }
    bool IsSyntheticItalic() const { return m_synthItalic; }
    // The family fontconfig chose, UTF-8.
    const std::string& GetFamily() const { return m_family; }

private:
    Face() = default;
    friend struct FontSystem;

    std::mutex m_lock;
    std::shared_ptr<FontFile> m_file;
    FT_FaceRec_* m_ft = nullptr;
    hb_blob_t* m_blob = nullptr;
    hb_font_t* m_hb = nullptr;
    std::string m_family;
    int m_ascent = 0;
    int m_descent = 0;
    int m_underlineTop = 0;
    int m_underlineThickness = 1;
    int m_strikeTop = 0;
    int m_strikeThickness = 1;
    int m_emboldenStrength = 0;  // 1/64 pixel; 0 without synthetic bold
    bool m_synthItalic = false;
    bool m_haveEllipsis = false;
    std::vector<ShapedGlyph> m_ellipsis;
    std::unordered_map<std::uint32_t, Glyph> m_grey;
    std::unordered_map<std::uint32_t, Glyph> m_mono;
    std::size_t m_cacheBytes = 0;
};

}  // namespace pictra
