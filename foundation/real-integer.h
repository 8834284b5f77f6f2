// The one rule by which a real becomes a 32-bit integer. A plain cast of NaN,
// an infinity or an out-of-range real is undefined, and scripts reach such
// values, so every conversion goes through these.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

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

// Truncated toward zero; NaN gives 0; beyond the range saturates.
inline int32_t TQRealTruncateToInteger(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return int32_t(value);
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

// Whether the real is a whole number of magnitude below 2^63, and which
// (negative zero gives 0). Read from the bits: on i386 a conversion through
// the FPU switches its rounding mode twice, which costs more than the rest.
inline bool TQRealIsWhole(double value, int64_t &r_whole)
{
    uint64_t t_bits;
    std::memcpy(&t_bits, &value, sizeof t_bits);
    int32_t t_exponent = int32_t((t_bits >> 52) & 0x7FF) - 1023;
    if (t_exponent < 0)
    {
        r_whole = 0;
        return (t_bits << 1) == 0;
    }
    if (t_exponent > 62)
        return false;
    uint64_t t_magnitude = (t_bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
    if (t_exponent < 52)
    {
        if ((t_magnitude & ((uint64_t(1) << (52 - t_exponent)) - 1)) != 0)
            return false;
        t_magnitude >>= 52 - t_exponent;
    }
    else
        t_magnitude <<= t_exponent - 52;
    r_whole = (t_bits >> 63) != 0 ? -int64_t(t_magnitude) : int64_t(t_magnitude);
    return true;
}

// Whether the real is a whole number within the 32-bit range, negative zero
// apart, and which. Cheaper than the test above: adding 1.5 * 2^52 leaves the
// rounded value in the low bits of the sum, and only a whole value gives
// itself back.
inline bool TQRealIsSmallWhole(double value, int32_t &r_whole)
{
    if (!(value >= -2147483648.0 && value <= 2147483647.0))
        return false;
    double t_shifted = value + 6755399441055744.0;
    uint64_t t_bits;
    std::memcpy(&t_bits, &t_shifted, sizeof t_bits);
    int32_t t_whole = int32_t(uint32_t(t_bits));
    if (double(t_whole) != value || (t_whole == 0 && std::signbit(value)))
        return false;
    r_whole = t_whole;
    return true;
}
