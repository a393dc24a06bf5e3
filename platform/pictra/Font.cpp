/*
 * Turns a LOGFONTW into a face that can shape and draw text. Face::Get looks the request up in a
 * small cache; on a miss, FontSystem::Make lets fontconfig choose a font file, opens it in
 * FreeType and HarfBuzz at the same scale and works out line metrics and synthetic styles. Shape
 * then gives glyph indices and positions, and Render turns an index into a cached coverage map.
 * FontSystem's lock guards the library, the files and the face cache; Shape, Ellipsis, Render and
 * TrimCache change the face's own state without taking it.
 */
#include "platform/pictra/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include "platform/afx/String.h"
#include "platform/pictra/ImageFile.h"

namespace pictra {

// A font file read once and shared by every face and size made from it.
struct FontFile {
    // FreeType and HarfBuzz read these bytes in place without a copy, so they must not change or
    // move while a face uses them; each face holds its file through m_file.
    std::vector<std::uint8_t> data;
};

namespace {

constexpr double kDefaultEm = 12.0;
constexpr double kMaxEm = 1024.0;  // larger sizes are drawn at this one

// What the face of a LOGFONTW depends on; underline and strike-out are
// drawn by the layout and do not choose a face.
struct FaceKey {
    // Zero-filled to the end, because operator== compares the whole array and not just the text
    // before the terminator.
    WCHAR name[LF_FACESIZE] = {};
    LONG height = 0;
    LONG width = 0;
    LONG weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;

    bool operator==(const FaceKey& o) const
    {
        return height == o.height && width == o.width && weight == o.weight && italic == o.italic &&
               charset == o.charset && std::memcmp(name, o.name, sizeof name) == 0;
    }
};

struct FaceKeyHash {
    std::size_t operator()(const FaceKey& k) const noexcept
    {
        std::size_t h = std::hash<std::u16string_view>()(std::u16string_view(k.name));
        for (const long v : {long(k.height), long(k.width), long(k.weight), long(k.italic), long(k.charset)})
            h = h * 1000003u ^ static_cast<std::size_t>(v);
        return h;
    }
};

// The language that a Windows character set hints at.
const char* LanguageOf(BYTE charset)
{
    switch (charset) {
    case SHIFTJIS_CHARSET: return "ja";
    case HANGUL_CHARSET: return "ko";
    case GB2312_CHARSET: return "zh-cn";
    case CHINESEBIG5_CHARSET: return "zh-tw";
    default: return nullptr;
    }
}

struct Match {
    std::string file;
    int index = 0;
    std::string family;
};

bool MatchFace(FcConfig* config, const std::string& family, int weight, bool italic, BYTE charset, Match& out)
{
    FcPattern* pattern = config ? FcPatternCreate() : nullptr;
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (const char* lang = LanguageOf(charset))
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // fontconfig returns its nearest font even when the family is not installed, so the name read
    // below may differ from the one asked for.
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    const bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) {
        out.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch)
            out.index = 0;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
            out.family = reinterpret_cast<const char*>(name);
    }
    FcPatternDestroy(match);
    return ok;
}

int Round(double v)
{
    return static_cast<int>(std::lround(v));
}

}  // namespace

// FreeType, the font files and the faces chosen last. It is never
// destroyed, so no face can outlive the library that made it.
struct FontSystem {
    std::mutex lock;
    FT_Library library = nullptr;
    std::map<std::string, std::shared_ptr<FontFile>> files;
    // Every LOGFONTW that differs makes a face of its own (a size is part
    // of it), so only the kMaxFaces used last are kept; a face dropped
    // from here lives on while someone holds it.
    static constexpr std::size_t kMaxFaces = 32;
    struct Cached {
        std::shared_ptr<Face> face;
        std::uint64_t used = 0;
    };
    std::unordered_map<FaceKey, Cached, FaceKeyHash> faces;
    std::uint64_t uses = 0;

    static FontSystem& Get()
    {
        static FontSystem* system = new FontSystem;
        return *system;
    }

    // A configuration of our own, so that it can be handed back when the
    // process ends (fontconfig encodes the pointers inside it, which a leak
    // checker cannot follow) without touching the one that others in the
    // process, such as a toolkit's text renderer, may still hold.
    FcConfig* config = nullptr;

    FontSystem()
    {
        config = FcInitLoadConfigAndFonts();
        std::atexit([] {
            FontSystem& system = Get();
            std::lock_guard guard(system.lock);
            if (system.config)
                FcConfigDestroy(system.config);
            // MatchFace fails on a null config, so a request after this point can still get a
            // cached face but no new one.
            system.config = nullptr;
        });
    }

    std::shared_ptr<FontFile> File(const std::string& path)
    {
        // When reading fails the slot stays behind as null, so the next request for the path tries
        // again.
        std::shared_ptr<FontFile>& slot = files[path];
        if (!slot) {
            auto file = std::make_shared<FontFile>();
            if (!ReadWholeFile(CString::FromUtf8(path), file->data) || file->data.empty())
                return nullptr;
            slot = std::move(file);
        }
        return slot;
    }

    std::shared_ptr<Face> Make(const LOGFONTW& font);
};

std::shared_ptr<Face> FontSystem::Make(const LOGFONTW& font)
{
    if (!library && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return nullptr;
    }
    const std::string family = CString(std::u16string_view(font.lfFaceName)).ToUtf8();
    const int weight = font.lfWeight > 0 ? std::clamp<int>(font.lfWeight, 1, 1000) : FW_NORMAL;
    const bool italic = font.lfItalic != 0;
    Match match;
    std::shared_ptr<FontFile> file;
    // The face asked for, else the face fontconfig prefers.
    const auto choose = [&](const std::string& name) {
        return MatchFace(config, name, weight, italic, font.lfCharSet, match) && (file = File(match.file)) != nullptr;
    };
    if (!choose(family) && !choose(""))
        return nullptr;
    FT_Face ft = nullptr;
    if (FT_New_Memory_Face(library, file->data.data(), static_cast<FT_Long>(file->data.size()), match.index, &ft) != 0)
        return nullptr;
    // From here on Make must not return early: dropping the face would run its destructor, which
    // takes the lock that Get already holds.
    std::shared_ptr<Face> face(new Face);
    face->m_file = file;
    face->m_ft = ft;
    face->m_family = match.family;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));

    const double upem = ft->units_per_EM > 0 ? ft->units_per_EM : 2048.0;
    double asc = ft->ascender;
    double desc = -static_cast<double>(ft->descender);
    // A font may carry no usable ascender and descender; the bounding box, then a fixed 80 : 20
    // split, keeps the divisor below above zero.
    if (asc + desc <= 0) {
        asc = static_cast<double>(ft->bbox.yMax);
        desc = -static_cast<double>(ft->bbox.yMin);
        if (asc + desc <= 0) {
            asc = upem * 0.8;
            desc = upem * 0.2;
        }
    }
    double em = kDefaultEm;
    // A negative height is the em size itself, a positive one the height of the whole line. With
    // 1000 units per em, an ascender of 900 and a descender of 300, height 20 gives em = 20 * 1000
    // / 1200 = 16.67. Height 0 keeps kDefaultEm.
    if (font.lfHeight < 0)
        em = -static_cast<double>(font.lfHeight);
    else if (font.lfHeight > 0)
        em = font.lfHeight * upem / (asc + desc);
    em = std::clamp(em, 1.0, kMaxEm);
    const double unit = em / upem;  // pixels per font unit

    double xScale = 1.0;
    if (font.lfWidth != 0) {
        // lfWidth asks for an average character width and stretches the face sideways only: 10
        // against a natural average of 8 pixels gives 1.25.
        const double average = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth * unit : em / 2;
        xScale = std::clamp(std::abs(static_cast<double>(font.lfWidth)) / average, 0.05, 20.0);
    }
    // Sizes are in 1/64 pixel, so em 16 becomes 1024. At 72 dpi a point equals a pixel, which
    // makes FreeType take them as pixels.
    const long xSize = std::max(1L, std::lround(em * xScale * 64));
    const long ySize = std::max(1L, std::lround(em * 64));
    FT_Set_Char_Size(ft, xSize, ySize, 72, 72);

    face->m_blob = hb_blob_create(reinterpret_cast<const char*>(file->data.data()),
                                  static_cast<unsigned>(file->data.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(face->m_blob, static_cast<unsigned>(match.index));
    face->m_hb = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // The same scale as FreeType's, so that shaped advances fit the rendered glyphs, also in 1/64
    // pixel.
    hb_font_set_scale(face->m_hb, static_cast<int>(xSize), static_cast<int>(ySize));

    // Line metrics from the face's ascender and descender: the cell of a
    // positive height is exactly that height.
    face->m_ascent = Round(asc * unit);
    // Rounds the sum and not the descent: 14.6 + 3.6 = 18.2 gives 15 and 3, a line of 18, where
    // rounding each would give 19.
    face->m_descent = std::max(0, Round((asc + desc) * unit) - face->m_ascent);

    const double ulThickness = ft->underline_thickness > 0 ? ft->underline_thickness * unit : em / 14;
    // FreeType gives the middle of the underline, negative below the baseline; the tops here count
    // downward from it. A position of 1.6 and a thickness of 1 give row 1, and a strike-out at 4.8
    // above the baseline gives -Round(5.3) = -5.
    const double ulPosition = ft->underline_thickness > 0 ? -ft->underline_position * unit : em / 10;
    face->m_underlineThickness = std::max(1, Round(ulThickness));
    face->m_underlineTop = Round(ulPosition - face->m_underlineThickness / 2.0);
    const double stThickness = os2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutSize * unit : ulThickness;
    const double stPosition = os2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutPosition * unit : em * 0.25;
    face->m_strikeThickness = std::max(1, Round(stThickness));
    face->m_strikeTop = -Round(stPosition + face->m_strikeThickness / 2.0);

    // Synthetic styles when the chosen face lacks them (judged from the face
    // itself: fontconfig reports the style asked for when it would
    // synthesise it): bold widens each stroke (and each advance) by an
    // em/24, at least a pixel; italic slants by about 12 degrees.
    const bool faceBold = (ft->style_flags & FT_STYLE_FLAG_BOLD) || (os2 && os2->usWeightClass >= 600);
    // In 1/64 pixel: em 48 gives 128, two pixels, while 24 and below stay at 64, one pixel.
    if (weight >= 600 && !faceBold)
        face->m_emboldenStrength = std::max(64, Round(em * 64 / 24));
    face->m_synthItalic = italic && !(ft->style_flags & FT_STYLE_FLAG_ITALIC);
    return face;
}

std::shared_ptr<Face> Face::Get(const LOGFONTW* font)
{
    // A null font becomes an all-zero LOGFONTW: the default size, normal weight and fontconfig's
    // choice for sans-serif.
    const LOGFONTW f = font ? *font : LOGFONTW{};
    FaceKey key;
    // The name up to its terminator; the rest of the array may hold anything.
    for (int i = 0; i < LF_FACESIZE - 1 && f.lfFaceName[i]; ++i)
        key.name[i] = f.lfFaceName[i];
    key.height = f.lfHeight;
    key.width = f.lfWidth;
    key.weight = f.lfWeight;
    key.italic = f.lfItalic ? 1 : 0;
    key.charset = f.lfCharSet;
    FontSystem& system = FontSystem::Get();
    std::shared_ptr<Face> dropped;  // released after the lock: its destructor takes it
    std::lock_guard guard(system.lock);
    const auto it = system.faces.find(key);
    if (it != system.faces.end()) {
        it->second.used = ++system.uses;
        return it->second.face;
    }
    if (system.faces.size() >= FontSystem::kMaxFaces) {
        const auto byUse = [](const auto& a, const auto& b) { return a.second.used < b.second.used; };
        const auto oldest = std::min_element(system.faces.begin(), system.faces.end(), byUse);
        // Moved out before the erase, which would otherwise destroy a face nobody else holds while
        // the lock is taken; the mutex is not recursive.
        dropped = std::move(oldest->second.face);
        system.faces.erase(oldest);
    }
    // Make gets the name with its tail cleared, so it is terminated even when all LF_FACESIZE
    // characters were filled.
    LOGFONTW clean = f;
    std::copy(std::begin(key.name), std::end(key.name), clean.lfFaceName);
    std::shared_ptr<Face> face = system.Make(clean);
    system.faces.emplace(key, FontSystem::Cached{face, ++system.uses});  // a failure is remembered too
    return face;
}

Face::~Face()
{
    // The member m_file is destroyed only after this body, so HarfBuzz and FreeType let go of the
    // font data while it is still there.
    if (m_hb)
        hb_font_destroy(m_hb);
    if (m_blob)
        hb_blob_destroy(m_blob);
    if (m_ft) {
        FontSystem& system = FontSystem::Get();
        std::lock_guard guard(system.lock);
        FT_Done_Face(m_ft);
    }
}

void Face::Shape(const char32_t* text, int length, std::vector<ShapedGlyph>& out)
{
    out.clear();
    if (length <= 0)
        return;
    struct Buffer {
        hb_buffer_t* buffer = hb_buffer_create();
        ~Buffer() { hb_buffer_destroy(buffer); }
    };
    thread_local Buffer local;
    hb_buffer_t* buffer = local.buffer;
    // Each call on this thread reuses the buffer, so the run before has to be emptied out along
    // with its direction and script, which are guessed anew below.
    hb_buffer_clear_contents(buffer);
    // At this level marks are not merged into the cluster of their base, so each glyph's cluster
    // leads back to an index in text.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_add_codepoints(buffer, reinterpret_cast<const hb_codepoint_t*>(text), length, 0, length);
    hb_buffer_guess_segment_properties(buffer);
    // Value 0 switches off kerning and the optional ligatures, which HarfBuzz applies by default.
    static const hb_feature_t features[] = {
        {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb_shape(m_hb, buffer, features, static_cast<unsigned>(std::size(features)));
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    out.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph& g = out[i];
        g.glyph = infos[i].codepoint;
        g.cluster = infos[i].cluster;
        // Synthetic bold adds its strength to the advance too: 512 (8 pixels) plus 64 gives 576. A
        // zero advance, as combining marks have, stays zero so that the mark does not push the
        // text on.
        g.advance = positions[i].x_advance + (positions[i].x_advance ? m_emboldenStrength : 0);
        g.offsetX = positions[i].x_offset;
        g.offsetY = positions[i].y_offset;
    }
}

const std::vector<ShapedGlyph>& Face::Ellipsis()
{
    // Shaped once per face, as three full stops and not the single ellipsis character.
    if (!m_haveEllipsis) {
        static const char32_t dots[] = {U'.', U'.', U'.'};
        Shape(dots, 3, m_ellipsis);
        m_haveEllipsis = true;
    }
    return m_ellipsis;
}

void Face::TrimCache()
{
    if (m_cacheBytes <= kCacheBudget)
        return;
    // Empties both caches at once, which ends the life of every Glyph reference that Render
    // returned; call it only when none is in use.
    m_grey.clear();
    m_mono.clear();
    m_cacheBytes = 0;
}

const Glyph& Face::Render(std::uint32_t glyphIndex, bool antialias)
{
    auto& cache = antialias ? m_grey : m_mono;
    const auto found = cache.find(glyphIndex);
    if (found != cache.end())
        return found->second;
    // Entered before loading, so a glyph that fails to load or render stays cached as created and
    // is not tried again until TrimCache clears it.
    Glyph& glyph = cache[glyphIndex];
    const FT_Int32 flags = antialias ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(m_ft, glyphIndex, flags) != 0)
        return glyph;
    FT_GlyphSlot slot = m_ft->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (m_emboldenStrength)
            FT_Outline_EmboldenXY(&slot->outline, m_emboldenStrength, m_emboldenStrength);
        if (m_synthItalic) {
            // 0x366A / 0x10000 is 0.2126, the tangent of 12 degrees: a point 10 pixels above the
            // baseline moves about 2 pixels right.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, antialias ? FT_RENDER_MODE_LIGHT : FT_RENDER_MODE_MONO) != 0)
        return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // Copied out of the slot, which the next FT_Load_Glyph on this face overwrites.
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height), 0);
    m_cacheBytes += glyph.coverage.size();
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* out = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
        for (int x = 0; x < glyph.width; ++x) {
            // Mono rows hold eight pixels a byte, leftmost in the top bit: x = 10 is bit 0x20 of
            // byte 1. Grey with fewer levels is stretched to 0..255: with 16 levels, 8 gives 8 *
            // 255 / 15 = 136.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                out[x] =
                    static_cast<std::uint8_t>(bitmap.num_grays == 256 ? row[x] : row[x] * 255 / (bitmap.num_grays - 1));
        }
    }
    return glyph;
}

}  // namespace pictra
