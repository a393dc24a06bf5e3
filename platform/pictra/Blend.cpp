/*
 * Blends solid colours, images and coverage maps into 32-bit bitmaps. A painter first cuts its
 * target with ClipArea, then passes the clipped area to FillArea, BlendImage or BlendCoverage,
 * which turn it into row pointers and run a row kernel on each, apart from narrow fills and opaque
 * copies. The kernels take several pixels at a time where SSE2 is there and finish the row with
 * scalar code that rounds alike, so a pixel's result does not depend on its place in the row. The
 * area forms check no bounds: an unclipped area would write outside the bitmap.
 */
#include "platform/pictra/Blend.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/pictra/KDib.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pictra {

unsigned WeightOfRatio(double ratio)
{
    if (!(ratio > 0.0))  // also NaN
        return 0;
    if (ratio >= 1.0)
        return kFullWeight;
    // Rounded to nearest, so 0.5 gives 128, and 0.999 (255.74) already gives the full 256 that
    // replaces the destination.
    return static_cast<unsigned>(std::lround(ratio * kFullWeight));
}

#if defined(__SSE2__)
namespace {

// Four pixels at a time: each channel d*(256-w) + s*w + 128, shifted down
// by 8, in 16-bit lanes (no lane can overflow: the sum stays below 65536).
inline __m128i Lerp4(__m128i d, __m128i s, __m128i w16lo, __m128i w16hi)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(static_cast<short>(kFullWeight));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i dlo = _mm_unpacklo_epi8(d, zero);
    const __m128i dhi = _mm_unpackhi_epi8(d, zero);
    const __m128i slo = _mm_unpacklo_epi8(s, zero);
    const __m128i shi = _mm_unpackhi_epi8(s, zero);
    // The low 16 bits that mullo keeps are the whole product here: the largest sum is 255 * 256 +
    // 128 = 65408. The unsigned shift brings it back to at most 255, so the pack never saturates.
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(dlo, _mm_sub_epi16(full, w16lo)), _mm_mullo_epi16(slo, w16lo));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(dhi, _mm_sub_epi16(full, w16hi)), _mm_mullo_epi16(shi, w16hi));
    lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
    return _mm_packus_epi16(lo, hi);
}

// Four 32-bit weights spread over the four channels of each pixel.
inline void SpreadWeights(__m128i w32, __m128i& w16lo, __m128i& w16hi)
{
    // Weights are at most 256, so the signed pack keeps them exact. Each ends up four times in a
    // row, w0 and w1 in w16lo, w2 and w3 in w16hi, to match the unpacked channels in Lerp4.
    const __m128i packed = _mm_packs_epi32(w32, w32);          // w0 w1 w2 w3 w0 w1 w2 w3
    const __m128i pairs = _mm_unpacklo_epi16(packed, packed);  // w0 w0 w1 w1 w2 w2 w3 w3
    w16lo = _mm_unpacklo_epi32(pairs, pairs);
    w16hi = _mm_unpackhi_epi32(pairs, pairs);
}

// Weight() for four values in 32-bit lanes, with depth2 = depth * 2.
inline __m128i Weights4(__m128i value32, __m128i depth2)
{
    // Works in the low 16 bits of each lane while the high half stays zero. That needs depth <=
    // 128: 255 * 256 + 128 = 65408 still fits, while depth 129 would wrap. Alpha 128 at depth 128
    // gives 32896, and 32896 * 257 >> 16 is 129.
    const __m128i p = _mm_add_epi32(_mm_mullo_epi16(value32, depth2), _mm_set1_epi32(128));
    return _mm_mulhi_epu16(p, _mm_set1_epi32(257));
}

}  // namespace
#endif

void FillRow(std::uint32_t* dst, int n, std::uint32_t bgra, unsigned w)
{
    if (n <= 0 || w == 0)
        return;
    int i = 0;
    // Full weight stores the colour as it is, alpha included, and never reads the destination.
    if (w >= kFullWeight) {
#if defined(__SSE2__)
        const __m128i s = _mm_set1_epi32(static_cast<int>(bgra));
        for (; i + 8 <= n; i += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), s);
        }
        for (; i + 4 <= n; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
#endif
        std::fill(dst + i, dst + n, bgra);
        return;
    }
#if defined(__SSE2__)
    // The source's share, s * w + 128, is the same for every pixel.
    const __m128i zero = _mm_setzero_si128();
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(kFullWeight - w));
    // A channel of 100 moving to 200 at w = 64 gives (100 * 192 + 200 * 64 + 128) >> 8 = 125; only
    // the first product changes from pixel to pixel.
    const __m128i share = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(bgra)), zero),
                                                        _mm_set1_epi16(static_cast<short>(w))),
                                        _mm_set1_epi16(128));
    const auto blend = [&](__m128i d) {
        const __m128i lo =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverse), share), 8);
        const __m128i hi =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverse), share), 8);
        return _mm_packus_epi16(lo, hi);
    };
    for (; i + 8 <= n; i += 8) {
        const __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blend(d0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), blend(d1));
    }
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         blend(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i))));
#endif
    for (; i < n; ++i)
        dst[i] = LerpPixel(dst[i], bgra, w);
}

void BlendImageRow(std::uint32_t* dst, const std::uint32_t* src, int n, unsigned depth)
{
    if (n <= 0 || depth == 0)
        return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i depth2 = _mm_set1_epi32(static_cast<int>(depth * 2));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i w32 = Weights4(_mm_srli_epi32(s, 24), depth2);
        const __m128i zero = _mm_setzero_si128();
        // Four weights of 0 leave the destination as it is, so it is neither read nor written. At
        // depth 128 only alpha 0 gets there; at depth 1 every alpha below 64 does.
        const int none = _mm_movemask_epi8(_mm_cmpeq_epi32(w32, zero));
        if (none == 0xFFFF)
            continue;
        // Weight 256 comes out only for alpha 255 at depth 128 (alpha 254 gives 255), so these
        // source pixels are already opaque and can be stored unchanged.
        const int all = _mm_movemask_epi8(_mm_cmpeq_epi32(w32, _mm_set1_epi32(kFullWeight)));
        if (all == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i w16lo, w16hi;
        SpreadWeights(w32, w16lo, w16hi);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // The source's alpha is already spent in the weight. Forcing it to 255 makes the opacity
        // grow: a destination alpha of 100 under a source alpha of 128 becomes (100 * 127 + 255 *
        // 129 + 128) >> 8 = 178.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Lerp4(d, _mm_or_si128(s, opaque), w16lo, w16hi));
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t s = src[i];
        const unsigned w = Weight(s >> 24, depth);
        if (w)
            dst[i] = LerpPixel(dst[i], s | 0xFF000000u, w);
    }
}

void BlendCoverageRow(std::uint32_t* dst, const std::uint8_t* coverage, int n, std::uint32_t bgra, unsigned depth)
{
    if (n <= 0 || depth == 0)
        return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i depth2 = _mm_set1_epi32(static_cast<int>(depth * 2));
    const __m128i s = _mm_set1_epi32(static_cast<int>(bgra));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        std::uint32_t four;
        // memcpy reads four coverage bytes at whatever alignment the row has; if all are zero, the
        // pixels stay untouched.
        std::memcpy(&four, coverage + i, 4);
        if (four == 0)
            continue;
        __m128i c = _mm_cvtsi32_si128(static_cast<int>(four));
        c = _mm_unpacklo_epi16(_mm_unpacklo_epi8(c, zero), zero);
        const __m128i w32 = Weights4(c, depth2);
        __m128i w16lo, w16hi;
        SpreadWeights(w32, w16lo, w16hi);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Lerp4(d, s, w16lo, w16hi));
    }
#endif
    for (; i < n; ++i) {
        const unsigned w = Weight(coverage[i], depth);
        if (w)
            dst[i] = LerpPixel(dst[i], bgra, w);
    }
}

CRect ClampedRect(long long left, long long top, long long right, long long bottom)
{
    // The clamp has to happen in 64 bits, before the cast: a right edge of 2147483647 + 10 becomes
    // 2147483647 instead of a negative number.
    const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    return CRect(clamp(left), clamp(top), clamp(right), clamp(bottom));
}

bool ClipArea(const CKDib& dib, const CRect& target, const CRect& clip, CRect& area)
{
    if (!dib.IsCreated())
        return false;
    // Works on a local rectangle, so area is left alone on failure and may be the same object as
    // target or clip.
    CRect r;
    if (!r.IntersectRect(target, clip) || !r.IntersectRect(r, dib.GetRect()))
        return false;
    area = r;
    return true;
}

namespace {

// Rows this narrow are filled and copied inline: a call per row would cost
// more than its few stores.
constexpr int kNarrow = 16;

inline void FillNarrow(std::uint32_t* dst, int n, std::uint32_t bgra)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi32(static_cast<int>(bgra));
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
#endif
    for (; i < n; ++i)
        dst[i] = bgra;
}

inline void CopyNarrow(std::uint32_t* dst, const std::uint32_t* src, int n)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
#endif
    for (; i < n; ++i)
        dst[i] = src[i];
}

// Rows of a bitmap lie a whole row apart, often on another page, where the
// hardware does not prefetch: ask for the row after next while blending.
inline void PrefetchRow(const std::uint32_t* row, int n)
{
    for (int i = 0; i < n; i += 16)
        __builtin_prefetch(row + i, 1);
}

}  // namespace

void FillArea(CKDib& dib, const CRect& area, std::uint32_t bgra, unsigned w)
{
    const int n = area.Width();
    if (w >= kFullWeight && n > 0 && n <= kNarrow && area.bottom > area.top) {
        // Frames and small items: stores without a call per row.
        std::uint32_t* row = dib.GetRow(area.top) + area.left;
        // Adding the width steps to the next row, which relies on rows lying top down without
        // padding.
        const std::ptrdiff_t stride = dib.GetWidth();
        for (int y = area.top; y < area.bottom; ++y, row += stride)
            FillNarrow(row, n, bgra);
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        if (w < kFullWeight && y + 2 < area.bottom)
            PrefetchRow(dib.GetRow(y + 2) + area.left, n);
        FillRow(dib.GetRow(y) + area.left, n, bgra, w);
    }
}

void BlendImage(CKDib& dib, const CPoint& at, const std::uint32_t* src, int stride, const CRect& area, unsigned depth,
                bool opaque)
{
    const int n = area.Width();
    // opaque is the caller's word that every source alpha is 255; nothing here checks it, and a
    // copied row takes the source's alpha with it.
    const bool copy = opaque && depth >= 128;
    for (int y = area.top; y < area.bottom; ++y) {
        // Maps the bitmap position back into the image: with at = (-3, -2), the pixel drawn at (0,
        // 0) comes from src + 2 * stride + 3. The cast keeps the product from overflowing an int.
        const std::uint32_t* s = src + static_cast<std::ptrdiff_t>(y - at.y) * stride + (area.left - at.x);
        std::uint32_t* d = dib.GetRow(y) + area.left;
        if (copy) {
            if (n <= kNarrow)
                CopyNarrow(d, s, n);
            else
                std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
            continue;
        }
        if (y + 2 < area.bottom) {
            PrefetchRow(dib.GetRow(y + 2) + area.left, n);
            PrefetchRow(s + 2 * static_cast<std::ptrdiff_t>(stride), n);
        }
        BlendImageRow(d, s, n, depth);
    }
}

void BlendCoverage(CKDib& dib, const CPoint& at, const std::uint8_t* coverage, int stride, const CRect& area,
                   std::uint32_t bgra, unsigned depth)
{
    const int n = area.Width();
    for (int y = area.top; y < area.bottom; ++y) {
        // Same mapping as in BlendImage, but stride and offset count bytes, one per pixel.
        const std::uint8_t* c = coverage + static_cast<std::ptrdiff_t>(y - at.y) * stride + (area.left - at.x);
        BlendCoverageRow(dib.GetRow(y) + area.left, c, n, bgra, depth);
    }
}

}  // namespace pictra
