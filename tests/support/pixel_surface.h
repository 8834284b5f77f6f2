// A window surface over a buffer of pixels, for drawing without a display.
#pragma once

#include "engine/render/tile-cache.h"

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
