#include "platform/pictra/Resample.h"

#include <algorithm>
#include <cmath>

// A resampler of our own: the stb_image_resize the system ships asserts
// (and so aborts the process) on ordinary ratios such as 2000 to 1304.
// Output pixels are filtered directly from the source; when shrinking by
// k each takes about (2k)^2 source pixels, which over the whole stretch
// is a few reads of every source pixel.
namespace pictra {
namespace {

struct Tap {
    int index;
    double weight;
};

struct Span {
    const Tap* begin;
    const Tap* end;
};

// One axis of a stretch from `source` pixels to `target`, for the output
// pixels [from, to). The taps are worked out once into a table, unless
// the table would be huge (shrinking a picture thousands of times): then
// at each use.
class Taps {
public:
    Taps(int source, int target, int from, int to)
        : m_last(source - 1), m_ratio(static_cast<double>(source) / target), m_radius(std::max(1.0, m_ratio)),
          m_from(from)
    {
        if ((to - from) * (2 * m_radius + 3) > kMaxTable)
            return;
        m_start.reserve(static_cast<std::size_t>(to - from) + 1);
        for (int x = from; x < to; ++x) {
            m_start.push_back(m_table.size());
            Compute(x, m_table);
        }
        m_start.push_back(m_table.size());
    }

    // The source pixels that output pixel x reads, with their weights;
    // `scratch` holds them when there is no table.
    Span At(int x, std::vector<Tap>& scratch) const
    {
        if (m_start.empty()) {
            scratch.clear();
            Compute(x, scratch);
            return Span{scratch.data(), scratch.data() + scratch.size()};
        }
        const auto i = static_cast<std::size_t>(x - m_from);
        return Span{m_table.data() + m_start[i], m_table.data() + m_start[i + 1]};
    }

private:
    static constexpr double kMaxTable = 1 << 22;

    // A triangle over the source pixels, source pixel i centred at i + 0.5,
    // its weights summing to 1; pixels past an edge read the edge pixel.
    void Compute(int x, std::vector<Tap>& out) const
    {
        const double centre = (x + 0.5) * m_ratio;
        const auto first = static_cast<long long>(std::floor(centre - m_radius - 0.5));
        const auto last = static_cast<long long>(std::ceil(centre + m_radius - 0.5));
        const std::size_t begin = out.size();
        double total = 0;
        for (long long i = first; i <= last; ++i) {
            const double weight = 1.0 - std::abs(static_cast<double>(i) + 0.5 - centre) / m_radius;
            if (weight > 0) {
                out.push_back(Tap{static_cast<int>(std::clamp<long long>(i, 0, m_last)), weight});
                total += weight;
            }
        }
        for (std::size_t k = begin; k < out.size(); ++k)
            out[k].weight /= total;
    }

    int m_last;
    double m_ratio;
    double m_radius;
    int m_from;
    std::vector<Tap> m_table;
    std::vector<std::size_t> m_start;
};

bool IsWindowOf(const CSize& size, const CRect& window)
{
    return size.cx > 0 && size.cy > 0 && window.left >= 0 && window.top >= 0 && window.right <= size.cx &&
           window.bottom <= size.cy && !window.IsRectEmpty() &&
           static_cast<long long>(window.Width()) * window.Height() <= CKDib::kMaxPixels;
}

// Calls filter(x, y, across, down) for each pixel of the window, x and y
// relative to the window, with the taps of its column and row.
template <class Filter>
void ForEachPixel(int w, int h, const CSize& size, const CRect& window, Filter&& filter)
{
    const Taps columns(w, size.cx, window.left, window.right), rows(h, size.cy, window.top, window.bottom);
    std::vector<Tap> columnScratch, rowScratch;
    for (int y = 0; y < window.Height(); ++y) {
        const Span down = rows.At(window.top + y, rowScratch);
        for (int x = 0; x < window.Width(); ++x)
            filter(x, y, columns.At(window.left + x, columnScratch), down);
    }
}

// A channel from a sum that lies in 0..255 (give or take rounding).
std::uint32_t Channel(double v)
{
    const int rounded = static_cast<int>(v + 0.5);
    return static_cast<std::uint32_t>(std::clamp(rounded, 0, 255));
}

}  // namespace

bool ResizeBgra(const CKDib& source, const CSize& size, const CRect& window, CKDib& out)
{
    if (!source.IsCreated() || !IsWindowOf(size, window) || !out.Create(window.Width(), window.Height()))
        return false;
    // Colours are summed premultiplied by alpha plus a trace, so that an
    // area that is wholly transparent keeps its colour.
    constexpr double kTrace = 1.0 / 256;
    ForEachPixel(source.GetWidth(), source.GetHeight(), size, window, [&](int x, int y, Span across, Span down) {
        double blue = 0, green = 0, red = 0, alpha = 0;
        for (const Tap* v = down.begin; v != down.end; ++v) {
            const std::uint32_t* row = source.GetRow(v->index);
            for (const Tap* h = across.begin; h != across.end; ++h) {
                const std::uint32_t p = row[h->index];
                const double w = v->weight * h->weight, a = w * ((p >> 24) + kTrace);
                blue += a * (p & 0xFF);
                green += a * ((p >> 8) & 0xFF);
                red += a * ((p >> 16) & 0xFF);
                alpha += a;
            }
        }
        const double inverse = 1 / alpha;
        out.GetRow(y)[x] = (Channel(alpha - kTrace) << 24) | (Channel(red * inverse) << 16) |
                           (Channel(green * inverse) << 8) | Channel(blue * inverse);
    });
    return true;
}

bool ResizeGray(const std::uint8_t* source, int w, int h, const CSize& size, const CRect& window,
                std::vector<std::uint8_t>& out)
{
    if (!source || w <= 0 || h <= 0 || !IsWindowOf(size, window))
        return false;
    const auto width = static_cast<std::size_t>(window.Width());
    out.assign(width * static_cast<std::size_t>(window.Height()), 0);
    ForEachPixel(w, h, size, window, [&](int x, int y, Span across, Span down) {
        double sum = 0;
        for (const Tap* v = down.begin; v != down.end; ++v) {
            const std::uint8_t* row = source + static_cast<std::size_t>(v->index) * static_cast<std::size_t>(w);
            for (const Tap* t = across.begin; t != across.end; ++t)
                sum += v->weight * t->weight * row[t->index];
        }
        out[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] =
            static_cast<std::uint8_t>(Channel(sum));
    });
    return true;
}

}  // namespace pictra
