// The path of the pointer-move benchmarks: a diagonal sweep folded at the
// card's edges, which enters and leaves controls all over the card.
#pragma once

#include <cstdint>
#include <vector>

namespace bench
{

struct SweepPoint
{
    int16_t x, y;
};

inline std::vector<SweepPoint> PointerSweep(int count, int width, int height)
{
    std::vector<SweepPoint> t_path;
    int t_x = 1, t_y = 1, t_dx = 7, t_dy = 5;
    for (int i = 0; i < count; i++)
    {
        t_path.push_back({int16_t(t_x), int16_t(t_y)});
        if (t_x + t_dx < 0 || t_x + t_dx >= width)
            t_dx = -t_dx;
        if (t_y + t_dy < 0 || t_y + t_dy >= height)
            t_dy = -t_dy;
        t_x += t_dx;
        t_y += t_dy;
    }
    return t_path;
}

}  // namespace bench
