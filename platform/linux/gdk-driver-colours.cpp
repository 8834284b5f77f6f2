// The colormap ramps.

#include "platform/linux/gdk-driver-colours.h"

void TQGreyRampFill(TQColor *r_colors, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
    {
        uint16_t t_level = uint16_t(uint64_t(i) * 0xFFFF / count);
        r_colors[i] = TQColor{t_level, t_level, t_level};
    }
}

void TQDirectRampEntry(uint32_t index, const TQDirectChannel (&channels)[3], uint32_t &r_pixel, TQColor &r_colour)
{
    uint32_t t_pixel = 0;
    uint16_t t_levels[3];
    for (int c = 0; c < 3; c++)
    {
        const TQDirectChannel &t_channel = channels[c];
        t_pixel |= (t_channel.shift < 32 ? index << t_channel.shift : 0) & t_channel.mask;
        // Wider than 16 bits would not fit the colour; none would divide by 0.
        uint32_t t_precision = t_channel.precision > 16 ? 16 : t_channel.precision;
        uint32_t t_largest = (uint32_t(1) << t_precision) - 1;
        t_levels[c] = t_largest == 0 ? 0 : uint16_t((index & t_largest) * 65535u / t_largest);
    }
    r_pixel = t_pixel;
    r_colour = TQColor{t_levels[0], t_levels[1], t_levels[2]};
}
