// Writes the image fixtures of the graphics tests into the current folder:
//   g++ -std=c++20 make_fixtures.cpp $(pkg-config --cflags --libs stb) -o /tmp/make_fixtures && /tmp/make_fixtures
// The BMP files are written byte by byte, so that their layout (bottom-up
// rows, row padding, a 32-bit alpha channel) is exactly what the tests
// expect; the PNG and JPEG files come from stb_image_write.
#include <cstdint>
#include <cstdio>
#include <vector>

#include <stb_image_write.h>

namespace {

void Le16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void Le32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((v >> (8 * i)) & 0xFF);
}

// rgba: top-down rows of width x height pixels, 4 bytes each.
void WriteBmp(const char* path, int width, int height, int bpp, const std::uint8_t* rgba)
{
    const int stride = ((width * bpp + 31) / 32) * 4;
    std::vector<std::uint8_t> out{'B', 'M'};
    Le32(out, 54 + stride * height);
    Le32(out, 0);
    Le32(out, 54);
    Le32(out, 40);
    Le32(out, width);
    Le32(out, height);  // bottom-up
    Le16(out, 1);
    Le16(out, bpp);
    Le32(out, 0);  // BI_RGB
    Le32(out, stride * height);
    Le32(out, 2835);
    Le32(out, 2835);
    Le32(out, 0);
    Le32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = rgba + (y * width + x) * 4;
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            if (bpp == 32)
                out.push_back(p[3]);
        }
        while (out.size() - start < static_cast<std::size_t>(stride))
            out.push_back(0);
    }
    FILE* f = std::fopen(path, "wb");
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
}

}  // namespace

int main()
{
    // 3 x 2: red, green, blue over white, black, (10, 20, 30).
    const std::uint8_t rgb[] = {255, 0,   0,   255, 0, 255, 0, 255, 0,  0,  255, 255,
                                255, 255, 255, 255, 0, 0,   0, 255, 10, 20, 30,  255};
    WriteBmp("rgb24.bmp", 3, 2, 24, rgb);
    // 2 x 2 with alpha: opaque red, half-transparent green, transparent
    // blue, a quarter-opaque white.
    const std::uint8_t argb[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 64};
    WriteBmp("argb32.bmp", 2, 2, 32, argb);
    // 4 x 3 with alpha: each row one colour, alpha 255, 128, 0 and 32 along it.
    std::vector<std::uint8_t> png;
    const std::uint8_t colors[3][3] = {{200, 10, 10}, {10, 200, 10}, {10, 10, 200}};
    const std::uint8_t alphas[4] = {255, 128, 0, 32};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            png.insert(png.end(), {colors[y][0], colors[y][1], colors[y][2], alphas[x]});
    stbi_write_png("rgba.png", 4, 3, 4, png.data(), 4 * 4);
    // 16 x 16: the left half red, the right half blue.
    std::vector<std::uint8_t> jpg;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            jpg.insert(jpg.end(), {std::uint8_t(x < 8 ? 255 : 0), 0, std::uint8_t(x < 8 ? 0 : 255)});
    stbi_write_jpg("halves.jpg", 16, 16, 3, jpg.data(), 95);
    return 0;
}
