// The one rule by which a real becomes a 32-bit integer. A plain cast of NaN,
// an infinity or an out-of-range real is undefined, and scripts reach such
// values, so every conversion goes through these.
#pragma once

#include <cmath>
#include <cstdint>

// Rounded half away from zero; NaN gives 0; beyond the range saturates.
inline int32_t TQRealToInteger(double value)
{
    if (std::isnan(value))
        return 0;
    double t_rounded = value < 0.0 ? value - 0.5 : value + 0.5;
    if (t_rounded >= 2147483648.0)
        return INT32_MAX;
    if (t_rounded <= -2147483649.0)
        return INT32_MIN;
    return int32_t(t_rounded);
}

// 0 below 0 (and for NaN); otherwise rounded half up and kept to its low 32
// bits while the rounded value is below 2^63; UINT32_MAX beyond.
inline uint32_t TQRealToUnsignedInteger(double value)
{
    if (!(value >= 0.0))
        return 0;
    double t_rounded = value + 0.5;
    if (t_rounded >= 9223372036854775808.0)
        return UINT32_MAX;
    return uint32_t(uint64_t(int64_t(t_rounded)));
}
