/*
 * Checks that bitmap and surface device context handles give back the pixels and clip they were
 * made with, stop resolving once deleted, and are refused for sizes that cannot work.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/winapi/Gdi.h"

namespace {

TEST(Gdi, BitmapsLiveUntilDeleted)
{
    const std::uint32_t pixels[] = {0xFF0000FF, 0xFF00FF00};
    HBITMAP b = CreateBitmapFromPixels(2, 1, pixels);
    ASSERT_NE(b, nullptr);
    int w = 0, h = 0;
    const std::uint32_t* bits = nullptr;
    ASSERT_TRUE(GetBitmapPixels(b, &w, &h, &bits));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(bits[1], 0xFF00FF00u);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_FALSE(GetBitmapPixels(b, &w, &h, &bits));
    EXPECT_FALSE(DeleteObject(b));
    EXPECT_EQ(CreateBitmapFromPixels(0, 5, nullptr), nullptr);
}

TEST(Gdi, SurfaceDeviceContexts)
{
    std::vector<std::uint8_t> pixels(4 * 4 * 4);
    HDC dc = CreateSurfaceDC(pixels.data(), 4, 4, 16);
    ASSERT_NE(dc, nullptr);
    // The clip is cut to the 4 x 4 surface: left -5 becomes 0 and bottom 100 becomes 4, while top
    // 1 and right 3 lie inside and stay.
    SetDeviceContextClip(dc, RECT{-5, 1, 3, 100});
    DeviceContextSurface s;
    ASSERT_TRUE(GetDeviceContextSurface(dc, &s));
    EXPECT_EQ(s.bits, pixels.data());
    EXPECT_EQ(s.clip.left, 0);
    EXPECT_EQ(s.clip.top, 1);
    EXPECT_EQ(s.clip.right, 3);
    EXPECT_EQ(s.clip.bottom, 4);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(GetDeviceContextSurface(dc, &s));
    EXPECT_EQ(CreateSurfaceDC(pixels.data(), 4, 4, 8), nullptr);  // stride too small
    // At 4 bytes a pixel, 0x40000000 pixels make a row of 2^32 bytes.
    EXPECT_EQ(CreateSurfaceDC(pixels.data(), 0x40000000, 1, 16), nullptr) << "rows wider than an int holds";
}

}  // namespace
