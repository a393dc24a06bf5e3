#include "platform/pictra/Resample.h"

#include <stb_image_resize.h>

namespace pictra {

bool ResizeBgra(const CKDib& source, const CSize& size, CKDib& out)
{
    if (!source.IsCreated() || !out.Create(size.cx, size.cy))
        return false;
    if (stbir_resize_uint8_generic(reinterpret_cast<const unsigned char*>(source.GetBits()), source.GetWidth(),
                                   source.GetHeight(), source.GetStride(),
                                   reinterpret_cast<unsigned char*>(out.GetBits()), size.cx, size.cy, out.GetStride(),
                                   4, 3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR,
                                   nullptr) != 0)
        return true;
    out.Destroy();
    return false;
}

bool ResizeGray(const std::uint8_t* source, int w, int h, const CSize& size, std::vector<std::uint8_t>& out)
{
    if (!source || w <= 0 || h <= 0 || size.cx <= 0 || size.cy <= 0)
        return false;
    out.assign(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy), 0);
    return stbir_resize_uint8_generic(source, w, h, w, out.data(), size.cx, size.cy, size.cx, 1,
                                      STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE,
                                      STBIR_COLORSPACE_LINEAR, nullptr) != 0;
}

}  // namespace pictra
