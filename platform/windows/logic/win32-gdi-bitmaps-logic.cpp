#include "platform/windows/logic/win32-gdi-bitmaps-logic.h"

#include <cmath>
#include <numbers>

namespace
{

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr uint32_t kEnhancedSignature = 0x464D4520u;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kEnhancedSignatureOffset = 40;

uint32_t ReadU32(const uint8_t *data)
{
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

int32_t ReadI16(const uint8_t *data)
{
    return int16_t(uint16_t(data[0] | data[1] << 8));
}

// Units of the header's box to hundredths of a millimetre on a 96-dpi
// device, through points rounded up.
int32_t Extent(int32_t length, int32_t units_per_inch)
{
    return (length * 72 + units_per_inch - 1) / units_per_inch * 2540 / 96;
}

double Radians(double degrees)
{
    return degrees * 2.0 * std::numbers::pi / 360.0;
}

}  // namespace

void TQWin32FlattenOntoWhite(uint32_t *pixels, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        uint32_t t_pixel = pixels[i];
        uint32_t t_alpha = t_pixel >> 24;
        if (t_alpha == 255)
            continue;
        if (t_alpha == 0)
        {
            pixels[i] = 0xFFFFFFFFu;
            continue;
        }
        // Per channel, so that a channel above its alpha (not premultiplied
        // properly) saturates instead of borrowing from its neighbour.
        uint32_t t_result = 0xFF000000u;
        for (uint32_t t_shift = 0; t_shift < 24; t_shift += 8)
        {
            uint32_t t_channel = ((t_pixel >> t_shift) & 0xFF) + 255 - t_alpha;
            t_result |= (t_channel > 255 ? 255 : t_channel) << t_shift;
        }
        pixels[i] = t_result;
    }
}

void TQWin32AlphaFromBlackAndWhite(const uint32_t *over_black, const uint32_t *over_white, uint32_t *r_result,
                                   size_t count, bool &r_has_transparency, bool &r_has_partial_alpha)
{
    r_has_transparency = false;
    r_has_partial_alpha = false;
    for (size_t i = 0; i < count; i++)
    {
        uint32_t t_black = over_black[i];
        uint32_t t_alpha = (((t_black >> 16) & 0xFF) - ((over_white[i] >> 16) & 0xFF) - 1) & 0xFF;
        r_result[i] = t_alpha << 24 | (t_black & 0xFFFFFF);
        if (t_alpha != 255)
            r_has_transparency = true;
        if (t_alpha != 0 && t_alpha != 255)
            r_has_partial_alpha = true;
    }
}

void TQWin32ScanAlpha(const uint32_t *pixels, uint32_t width, uint32_t height, uint32_t stride,
                      bool &r_has_transparency, bool &r_has_partial_alpha)
{
    r_has_transparency = false;
    r_has_partial_alpha = false;
    for (uint32_t y = 0; y < height; y++)
    {
        const uint32_t *t_row =
            reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(pixels) + size_t(y) * stride);
        for (uint32_t x = 0; x < width; x++)
        {
            uint32_t t_alpha = t_row[x] >> 24;
            if (t_alpha == 255)
                continue;
            r_has_transparency = true;
            if (t_alpha != 0)
            {
                r_has_partial_alpha = true;
                return;
            }
        }
    }
}

TQWin32MetafileInfo TQWin32ReadMetafileInfo(const uint8_t *data, size_t size)
{
    TQWin32MetafileInfo t_info{TQWin32MetafileKind::kUnknown, 0, 0, 0};
    if (data == nullptr)
        return t_info;
    if (size > kPlaceableHeaderSize && ReadU32(data) == kPlaceableKey)
    {
        int32_t t_inch = int32_t(uint16_t(data[14] | data[15] << 8));
        if (t_inch == 0)
            return t_info;
        t_info.kind = TQWin32MetafileKind::kPlaceable;
        t_info.extent_x = Extent(ReadI16(data + 10) - ReadI16(data + 6), t_inch);
        t_info.extent_y = Extent(ReadI16(data + 12) - ReadI16(data + 8), t_inch);
        t_info.bits_offset = kPlaceableHeaderSize;
        return t_info;
    }
    if (size >= kEnhancedSignatureOffset + 4 && ReadU32(data + kEnhancedSignatureOffset) == kEnhancedSignature)
        t_info.kind = TQWin32MetafileKind::kEnhanced;
    return t_info;
}

TQWin32ArcPoints TQWin32ComputeArc(bool pie, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   double start_angle, double end_angle)
{
    TQWin32ArcPoints t_points{};
    if (start_angle == end_angle)
        return t_points;
    // GDI leaves a pie's right and bottom edges out.
    if (pie)
    {
        right += 1;
        bottom += 1;
    }
    int32_t t_cx = (left + right) / 2, t_cy = (top + bottom) / 2;
    double t_width = double(right - left), t_height = double(bottom - top);
    double t_start = Radians(start_angle), t_end = Radians(end_angle);
    t_points.draws = true;
    t_points.left = left;
    t_points.top = top;
    t_points.right = right;
    t_points.bottom = bottom;
    t_points.start_x = t_cx + int32_t(std::trunc(std::cos(t_start) * t_width));
    t_points.start_y = t_cy - int32_t(std::trunc(std::sin(t_start) * t_height));
    int32_t t_end_dx = int32_t(std::trunc(std::cos(t_end) * t_width));
    int32_t t_end_dy = int32_t(std::trunc(std::sin(t_end) * t_height));
    t_points.end_x = t_cx + t_end_dx;
    t_points.end_y = t_cy - t_end_dy;
    // A radial of no length leaves GDI without a direction.
    if (t_end_dy == 0 && t_points.end_x == t_cx)
        t_points.end_y += 1;
    return t_points;
}
