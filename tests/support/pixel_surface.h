// A window surface over a buffer of pixels, for drawing without a display.
#pragma once

#include "engine/render/tile-cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class PixelSurface : public TQWindowSurface
{
public:
    PixelSurface(int32_t width, int32_t height) : width(width), height(height), pixels(size_t(width) * height, 0) {}
    bool lock(const TQGIntegerRectangle &, TQGRaster &r_raster, int32_t &r_x, int32_t &r_y) override
    {
        r_raster = TQGRaster{1, uint32_t(width), uint32_t(height), uint32_t(width) * 4, pixels.data()};
        r_x = r_y = 0;
        return true;
    }
    void unlock(const TQGIntegerRectangle &, const TQGRaster &) override { unlocks++; }

    int32_t width, height;
    std::vector<uint32_t> pixels;
    int unlocks = 0;
};

// Byte for byte, with the first differing pixel when they differ.
inline ::testing::AssertionResult SamePixels(const PixelSurface &window, const PixelSurface &reference)
{
    size_t t_differences = 0, t_first = 0;
    for (size_t i = 0; i < reference.pixels.size(); i++)
        if (reference.pixels[i] != window.pixels[i] && t_differences++ == 0)
            t_first = i;
    if (t_differences == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << t_differences << " pixels differ, the first at ("
                                         << t_first % size_t(window.width) << ", " << t_first / size_t(window.width)
                                         << ") " << std::hex << window.pixels[t_first] << " instead of "
                                         << reference.pixels[t_first];
}
