// Mask spread and blur.

#include "graphics/blur.h"

#include "foundation/memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr uint32_t kMaximumSpread = 254;
// Far beyond any effect size; keeps every size and bound computation finite.
constexpr float kMaximumRadius = 65536.0f;

float Magnitude(float radius)
{
    if (std::isnan(radius))
        return 0.0f;
    return std::min(std::fabs(radius), kMaximumRadius);
}

uint32_t SpreadOf(float radius, float fraction)
{
    float t_spread = std::floor(radius * fraction);
    if (!(t_spread > 0.0f))
        return 0;
    return std::min(uint32_t(t_spread), kMaximumSpread);
}

uint32_t BlurOf(float radius, uint32_t spread)
{
    float t_blur = std::ceil(radius - float(spread));
    return t_blur > 0.0f ? uint32_t(t_blur) : 0;
}

// Three box radii adding up to the blur radius.
void BoxRadii(uint32_t blur, uint32_t r_radii[3])
{
    r_radii[0] = (blur + 2) / 3;
    r_radii[1] = (blur - r_radii[0] + 1) / 2;
    r_radii[2] = blur - r_radii[0] - r_radii[1];
}

int32_t ClampBound(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

uint32_t TQGBoxBlurPass(const uint8_t *source, uint32_t source_stride, uint8_t *destination, uint32_t left,
                        uint32_t right, uint32_t width, uint32_t height, bool transpose)
{
    uint32_t t_diameter = left + right;
    uint32_t t_kernel = t_diameter + 1;
    // Fixed point instead of a division per pixel; sum · scale stays below
    // 255 · 2^24.
    uint32_t t_scale = (uint32_t(1) << 24) / t_kernel;
    uint32_t t_out_width = width + 2 * std::max(left, right);
    // Transposed output walks down a column.
    size_t t_step = transpose ? height : 1;

    for (uint32_t y = 0; y < height; y++)
    {
        const uint8_t *t_row = source + size_t(y) * source_stride;
        uint8_t *t_out = destination + (transpose ? size_t(y) : size_t(y) * t_out_width);
        auto t_write = [&](uint32_t value) {
            *t_out = uint8_t(value);
            t_out += t_step;
        };
        for (uint32_t i = right; i > left; i--)
            t_write(0);

        // The window ends at source position p and starts diameter pixels
        // before it: it grows, then slides (or holds still over a row
        // shorter than it), then shrinks.
        uint32_t t_sum = 0;
        uint32_t p = 0;
        uint32_t t_end = width + t_diameter;
        for (; p < std::min(width, t_kernel); p++)
        {
            t_sum += t_row[p];
            t_write((t_sum * t_scale) >> 24);
        }
        for (; p < width; p++)
        {
            t_sum += t_row[p];
            t_sum -= t_row[p - t_kernel];
            t_write((t_sum * t_scale) >> 24);
        }
        for (; p < t_kernel && p < t_end; p++)
            t_write((t_sum * t_scale) >> 24);
        for (; p < t_end; p++)
        {
            t_sum -= t_row[p - t_kernel];
            t_write((t_sum * t_scale) >> 24);
        }

        for (uint32_t i = left; i > right; i--)
            t_write(0);
    }
    return t_out_width;
}

bool TQGSpreadMask(const uint8_t *source, uint32_t source_stride, uint8_t *destination, uint32_t sx, uint32_t sy,
                   uint32_t width, uint32_t height, uint32_t &r_width, uint32_t &r_height)
{
    uint32_t t_width = width + 2 * sx;
    uint32_t t_height = height + 2 * sy;
    size_t t_size = size_t(t_width) * t_height;

    // Distance in columns to the nearest covered pixel of the same row,
    // capped at 255.
    uint8_t *t_distances = nullptr;
    if (!TQMemoryAllocate(t_size, t_distances))
        return false;
    std::memset(t_distances, 255, t_size);
    for (uint32_t y = 0; y < height; y++)
    {
        const uint8_t *t_row = source + size_t(y) * source_stride;
        uint8_t *t_out = t_distances + size_t(y + sy) * t_width;
        uint32_t t_distance = 255;
        for (uint32_t x = 0; x < t_width; x++)
        {
            if (x >= sx && x - sx < width && t_row[x - sx] != 0)
                t_distance = 0;
            else if (t_distance < 255)
                t_distance += 1;
            t_out[x] = uint8_t(t_distance);
        }
        t_distance = 255;
        for (uint32_t x = t_width; x-- > 0;)
        {
            if (x >= sx && x - sx < width && t_row[x - sx] != 0)
                t_distance = 0;
            else if (t_distance < 255)
                t_distance += 1;
            t_out[x] = uint8_t(std::min<uint32_t>(t_out[x], t_distance));
        }
    }

    // Inside the ellipse: d² · sy² + e² · sx² < sx² · sy² for column distance
    // d and row distance e. With one radius 0 the ellipse is a line along the
    // other axis: rows within sy of a covered pixel, or columns within sx.
    constexpr uint64_t kInfinite = UINT64_MAX / 4;
    uint64_t t_column_cost[256];
    uint64_t t_row_cost[256];
    for (uint32_t i = 0; i < 255; i++)
    {
        uint64_t t_square = uint64_t(i) * i;
        t_column_cost[i] = t_square * sy * sy;
        t_row_cost[i] = t_square * sx * sx;
    }
    t_column_cost[255] = t_row_cost[255] = kInfinite;
    uint64_t t_threshold = uint64_t(sx) * sx * sy * sy;
    uint32_t t_row_reach = std::max<uint32_t>(sy, 1);

    auto t_hit = [&](uint32_t distance, uint32_t row_distance) {
        if (sx != 0 && sy != 0)
            return t_column_cost[distance] + t_row_cost[row_distance] < t_threshold;
        if (sy == 0)
            return distance < sx;
        return distance == 0;
    };

    for (uint32_t y = 0; y < t_height; y++)
    {
        uint8_t *t_out = destination + size_t(y) * t_width;
        for (uint32_t x = 0; x < t_width; x++)
        {
            bool t_covered = false;
            for (uint32_t e = 0; e < t_row_reach && !t_covered; e++)
            {
                if (y + e < t_height && t_hit(t_distances[size_t(y + e) * t_width + x], e))
                    t_covered = true;
                else if (e != 0 && y >= e && t_hit(t_distances[size_t(y - e) * t_width + x], e))
                    t_covered = true;
            }
            t_out[x] = t_covered ? 255 : 0;
        }
    }

    TQMemoryDeallocate(t_distances);
    r_width = t_width;
    r_height = t_height;
    return true;
}

bool TQGBlurMask(const TQGMask &source, float rx, float ry, float fx, float fy, TQGMask &r_mask)
{
    float t_rx = Magnitude(rx);
    float t_ry = Magnitude(ry);
    uint32_t t_sx = SpreadOf(t_rx, fx);
    uint32_t t_sy = SpreadOf(t_ry, fy);
    uint32_t t_bx = BlurOf(t_rx, t_sx);
    uint32_t t_by = BlurOf(t_ry, t_sy);

    TQGMask t_mask{};
    t_mask.left = ClampBound(int64_t(source.left) - t_sx - t_bx);
    t_mask.right = ClampBound(int64_t(source.right) + t_sx + t_bx);
    t_mask.top = ClampBound(int64_t(source.top) - t_sy - t_by);
    t_mask.bottom = ClampBound(int64_t(source.bottom) + t_sy + t_by);
    t_mask.row_bytes = uint32_t(std::max<int64_t>(int64_t(t_mask.right) - t_mask.left, 0));
    t_mask.format = kTQGMaskFormatEightBit;
    t_mask.image = nullptr;
    r_mask = t_mask;
    if (source.image == nullptr)
        return true;

    int64_t t_source_width = int64_t(source.right) - source.left;
    int64_t t_source_height = int64_t(source.bottom) - source.top;
    int64_t t_height = int64_t(t_mask.bottom) - t_mask.top;
    if (t_source_width <= 0 || t_source_height <= 0)
        return false;
    uint64_t t_size = uint64_t(t_height) * t_mask.row_bytes;
    if (t_size == 0 || t_size > UINT32_MAX)
        return false;

    uint8_t *t_first = nullptr;
    uint8_t *t_second = nullptr;
    if (!TQGMaskAllocateImage(size_t(t_size), t_first))
        return false;
    if (!TQGMaskAllocateImage(size_t(t_size), t_second))
    {
        TQGMaskFreeImage(t_first);
        return false;
    }

    const uint8_t *t_pixels = source.image;
    uint32_t t_stride = source.row_bytes;
    uint32_t t_width = uint32_t(t_source_width);
    uint32_t t_rows = uint32_t(t_source_height);
    if (t_sx != 0 || t_sy != 0)
    {
        if (!TQGSpreadMask(source.image, source.row_bytes, t_first, t_sx, t_sy, t_width, t_rows, t_width, t_rows))
        {
            TQGMaskFreeImage(t_first);
            TQGMaskFreeImage(t_second);
            return false;
        }
        t_pixels = t_first;
        t_stride = t_width;
    }

    uint32_t t_radii[3];
    BoxRadii(t_bx, t_radii);
    t_width = TQGBoxBlurPass(t_pixels, t_stride, t_second, t_radii[0], t_radii[0], t_width, t_rows, false);
    t_width = TQGBoxBlurPass(t_second, t_width, t_first, t_radii[1], t_radii[1], t_width, t_rows, false);
    t_width = TQGBoxBlurPass(t_first, t_width, t_second, t_radii[2], t_radii[2], t_width, t_rows, true);

    // Transposed: t_width rows of t_rows pixels.
    BoxRadii(t_by, t_radii);
    t_rows = TQGBoxBlurPass(t_second, t_rows, t_first, t_radii[0], t_radii[0], t_rows, t_width, false);
    t_rows = TQGBoxBlurPass(t_first, t_rows, t_second, t_radii[1], t_radii[1], t_rows, t_width, false);
    TQGBoxBlurPass(t_second, t_rows, t_first, t_radii[2], t_radii[2], t_rows, t_width, true);

    TQGMaskFreeImage(t_second);
    r_mask.image = t_first;
    return true;
}
