// Scaling (nearest, bilinear, cubic spline), flips and rotation.

#include "engine/objects/image/formats/image-transform.h"

#include "foundation/memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// The stride counts bytes, so the step is taken on a byte pointer, and size_t keeps the product
// from wrapping at 32 bits. The row number isn't checked: y must be below the height. A const
// bitmap still yields writable pixels.
inline uint32_t *RowOf(const TQImageBitmap *bitmap, uint32_t y)
{
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(bitmap->pixels) + size_t(y) * bitmap->stride);
}

// Weights out of 255 on two channels at a time: (w1 v1 + w2 v2 + 128) / 255.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight_b)
{
    uint32_t t_weight_a = 255 - weight_b;
    // Bytes 0 and 2 are weighted together here, bytes 1 and 3 below, each in a 16-bit lane.
    // weight_b must lie in 0..255: the weights then sum to 255 and a lane reaches at most 255 x
    // 255 + 128 = 65153, so nothing carries into its neighbour.
    uint32_t t_rb = (a & 0x00FF00FFu) * t_weight_a + (b & 0x00FF00FFu) * weight_b + 0x00800080u;
    // Divides each lane by 255 with shifts alone: 65153 + (65153 >> 8) = 65407, and 65407 >> 8 =
    // 255, so a full byte stays full.
    t_rb = ((t_rb + ((t_rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t t_ga = ((a >> 8) & 0x00FF00FFu) * t_weight_a + ((b >> 8) & 0x00FF00FFu) * weight_b + 0x00800080u;
    t_ga = ((t_ga + ((t_ga >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return t_rb | (t_ga << 8);
}

// Steps through the source in 1/65536 pixel, rounded down, so the last index stays inside. From 5
// pixels to 3 the step is 109226 and pixels 0, 1 and 3 are taken. Both destination sizes must be
// nonzero, which TQImageBitmapScale checks first.
void ScaleNearest(const TQImageBitmap *source, TQImageBitmap *destination)
{
    uint32_t xs = uint32_t(uint64_t(source->width) * 65536 / destination->width);
    uint32_t ys = uint32_t(uint64_t(source->height) * 65536 / destination->height);
    uint32_t t_y = 0;
    for (uint32_t k = 0; k < destination->height; k++, t_y += ys)
    {
        const uint32_t *t_in = RowOf(source, t_y >> 16);
        uint32_t *t_out = RowOf(destination, k);
        uint32_t t_x = 0;
        for (uint32_t i = 0; i < destination->width; i++, t_x += xs)
            t_out[i] = t_in[t_x >> 16];
    }
}

// Source positions in 1/256 pixel, floor(i x source x 256 / destination),
// stepped exactly: whole step plus a carried remainder.
struct ExactStep
{
    uint32_t position = 0;
    uint32_t step;
    uint32_t remainder;
    // Lies between -destination and -1 after each step; reaching zero means the remainders have
    // added up to one more whole unit.
    int64_t error;
    uint32_t destination;

    ExactStep(uint32_t source, uint32_t destination_size)
        : step(uint32_t(uint64_t(source) * 256 / destination_size)),
          remainder(uint32_t(uint64_t(source) * 256 % destination_size)), error(-int64_t(destination_size)),
          destination(destination_size)
    {
    }
    void Advance()
    {
        position += step;
        error += remainder;
        // The remainder is smaller than the destination, so one carry a step is enough. From 3 to
        // 7, 768 / 7 gives step 109 and remainder 5: error goes -7, -2, 3, the second step
        // carries, and the positions are 0, 109, 219.
        if (error >= 0)
        {
            position++;
            error -= destination;
        }
    }
};

void ScaleBilinear(const TQImageBitmap *source, TQImageBitmap *destination)
{
    ExactStep t_y(source->height, destination->height);
    for (uint32_t k = 0; k < destination->height; k++, t_y.Advance())
    {
        uint32_t y0 = t_y.position >> 8, fy = t_y.position & 255;
        const uint32_t *t_top = RowOf(source, y0);
        // The last row has none below it and blends with itself; x1 does the same for the last
        // column.
        const uint32_t *t_bottom = y0 + 1 < source->height ? RowOf(source, y0 + 1) : t_top;
        uint32_t *t_out = RowOf(destination, k);
        ExactStep t_x(source->width, destination->width);
        for (uint32_t i = 0; i < destination->width; i++, t_x.Advance())
        {
            uint32_t x0 = t_x.position >> 8, fx = t_x.position & 255;
            uint32_t x1 = x0 + 1 < source->width ? x0 + 1 : x0;
            uint32_t v = fx * fy + 128;
            // K is fx x fy / 255, rounded. Taking the other three weights from it makes the four
            // sum to exactly 255, so flat areas keep their colour and the lanes below cannot
            // overflow. With fx = 128 and fy = 64, K = 32 and the weights are 95, 96, 32 and 32.
            uint32_t K = (v + (v >> 8)) >> 8;
            uint32_t t_br = K & 255, t_bl = (fy - K) & 255, t_tr = (fx - K) & 255, t_tl = (255 - fx - fy + K) & 255;
            uint32_t TL = t_top[x0], TR = t_top[x1], BL = t_bottom[x0], BR = t_bottom[x1];
            uint32_t t_rb = (TL & 0x00FF00FFu) * t_tl + (TR & 0x00FF00FFu) * t_tr + (BL & 0x00FF00FFu) * t_bl +
                            (BR & 0x00FF00FFu) * t_br + 0x00800080u;
            t_rb = ((t_rb + ((t_rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            uint32_t t_ga = ((TL >> 8) & 0x00FF00FFu) * t_tl + ((TR >> 8) & 0x00FF00FFu) * t_tr +
                            ((BL >> 8) & 0x00FF00FFu) * t_bl + ((BR >> 8) & 0x00FF00FFu) * t_br + 0x00800080u;
            t_ga = ((t_ga + ((t_ga >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            t_out[i] = t_rb | (t_ga << 8);
        }
    }
}

// The spline can swing past its samples, so values outside 0..1 are clamped before rounding to the
// nearest byte; 0.5 gives 128.
inline uint32_t OutputByte(double value)
{
    if (value < 0)
        return 0;
    if (value > 1)
        return 255;
    return uint32_t(value * 255 + 0.5);
}

// One cubic piece of the spline, a + bt + ct² + dt³, with t running from 0 at one sample to 1 at
// the next. Enlarging evaluates it at points; shrinking takes differences of its integral.
struct Segment
{
    double a, b, c, d;
    double At(double t) const { return a + t * (b + t * (c + t * d)); }
    // The integral from 0 to r.
    double Integral(double r) const { return r * (a + r * (b / 2 + r * (c / 3 + r * d / 4))); }
};

}  // namespace

namespace
{

// The diagonal 2, 4, ..., 4, 2 after elimination from the last row upwards
// depends only on the length: its reciprocals serve every line and channel.
void EliminatedDiagonal(uint32_t n, double *r_inverse)
{
    // Needs n of at least 1; callers come here only for n above 2. Reciprocals are stored so that
    // solving a line multiplies instead of dividing.
    double t_diagonal = 2.0;
    r_inverse[n - 1] = 1.0 / t_diagonal;
    for (uint32_t i = n - 1; i > 0; i--)
    {
        // Each row loses the reciprocal of the row after it, as the entries beside the diagonal
        // are all 1. For n = 3 the diagonal becomes 2, 3.5, 1.714 from the last row up, stored as
        // 0.5, 0.286, 0.583.
        t_diagonal = (i - 1 == 0 ? 2.0 : 4.0) - r_inverse[i];
        r_inverse[i - 1] = 1.0 / t_diagonal;
    }
}

// C channels at once (their recurrences interleave): shifts[c] names each.
// samples may share storage with inverse, which is not read once the
// derivatives are solved.
template <uint32_t C>
void SplineLine(const uint32_t *source, size_t source_step, uint32_t n, uint32_t *destination,
                size_t destination_step, uint32_t m, const uint32_t *shifts, const double *inverse, double *right,
                double *samples)
{
    auto y = [&](uint32_t i, uint32_t c) {
        return double((source[i * source_step] >> shifts[c]) & 0xFF) / 255.0;
    };
    // Bits are ORed in so that channels can share a pixel. The destination's bits for these
    // channels must therefore be zero beforehand, and each output may be put only once.
    auto put = [&](uint32_t k, uint32_t c, double value) {
        destination[k * destination_step] |= OutputByte(value) << shifts[c];
    };
    if (m == 0 || n == 0)
        return;
    // Equal lengths copy the bytes exactly; the general path would sample at steps of (n - 1) / m
    // and alter them.
    if (m == n)
    {
        for (uint32_t k = 0; k < m; k++)
            for (uint32_t c = 0; c < C; c++)
                destination[k * destination_step] |= ((source[k * source_step] >> shifts[c]) & 0xFF) << shifts[c];
        return;
    }
    // These lengths never read inverse, right or samples, which is why callers may skip preparing
    // the diagonal for n up to 2. One sample is repeated, a single output gets the plain mean, and
    // two samples are joined by a straight line. m is at least 2 on that line, so m - 1 is never
    // zero.
    if (n == 1 || m == 1 || n == 2)
    {
        for (uint32_t c = 0; c < C; c++)
        {
            if (n == 1)
                for (uint32_t k = 0; k < m; k++)
                    put(k, c, y(0, c));
            else if (m == 1)
            {
                double t_sum = 0;
                for (uint32_t i = 0; i < n; i++)
                    t_sum += y(i, c);
                put(0, c, t_sum / n);
            }
            else
                for (uint32_t k = 0; k < m; k++)
                    put(k, c, y(0, c) + (y(1, c) - y(0, c)) * k / (m - 1));
        }
        return;
    }

    // Derivatives of the natural spline, eliminating from the last row
    // upwards and substituting from the first row down.
    for (uint32_t c = 0; c < C; c++)
    {
        // right starts as the right-hand side of the system and is turned in place into the slope
        // at each sample. The end rows use one-sided differences, matching the 2 at both ends of
        // the diagonal.
        right[c] = 3 * (y(1, c) - y(0, c));
        right[(n - 1) * C + c] = 3 * (y(n - 1, c) - y(n - 2, c));
    }
    for (uint32_t i = 1; i + 1 < n; i++)
        for (uint32_t c = 0; c < C; c++)
            right[i * C + c] = 3 * (y(i + 1, c) - y(i - 1, c));
    // Going upwards, each row's reciprocal removes the next slope from the row before, until the
    // first row holds only its own. Samples 0, 1, 0 give right sides 3, 0, -3, which become 2.571,
    // 1.5, -3 here and slopes 1.5, 0, -1.5 after the pass down.
    for (uint32_t i = n - 1; i > 0; i--)
        for (uint32_t c = 0; c < C; c++)
            right[(i - 1) * C + c] -= inverse[i] * right[i * C + c];
    for (uint32_t c = 0; c < C; c++)
        right[c] *= inverse[0];
    for (uint32_t i = 1; i < n; i++)
    {
        double t_inverse = inverse[i];
        for (uint32_t c = 0; c < C; c++)
            right[i * C + c] = (right[i * C + c] - right[(i - 1) * C + c]) * t_inverse;
    }
    for (uint32_t i = 0; i < n; i++)
        for (uint32_t c = 0; c < C; c++)
            samples[i * C + c] = y(i, c);
    // Builds the cubic that meets both samples with both slopes. It reads entry i + 1, so i may be
    // at most n - 2. For samples 0, 1, 0 the first piece is 1.5t - 0.5t³, which reaches 1 with
    // slope 0 at t = 1.
    auto segment = [&](uint32_t i, uint32_t c) {
        double a = samples[i * C + c], b = right[i * C + c];
        double t_next = samples[(i + 1) * C + c], t_next_d = right[(i + 1) * C + c];
        return Segment{a, b, 3 * (t_next - a) - 2 * b - t_next_d, 2 * (a - t_next) + b + t_next_d};
    };

    // The n - 1 gaps between samples are shared out over m outputs. Enlarging 3 to 4 gives 0.5 and
    // reads at 0, 0.5, 1 and 1.5, so the last output stops short of the last sample.
    double s = double(n - 1) / m;
    if (n < m)
    {
        uint32_t t_index = 0;
        double x = 0;
        for (uint32_t k = 0; k < m; k++, x += s)
        {
            // x is a running sum and may land just under a whole number; the tolerance moves on to
            // the next piece anyway. The second test stops at the last piece, n - 2.
            while (x - t_index >= 0.99999999 && t_index + 2 < n)
                t_index++;
            for (uint32_t c = 0; c < C; c++)
                put(k, c, segment(t_index, c).At(x - t_index));
        }
        return;
    }
    // Shrinking averages the curve over a stretch of length s for each output. t_index and t_start
    // carry over between outputs, so the stretches join without gap or overlap. From 4 to 2, s =
    // 1.5: the first output takes piece 0 and half of piece 1, the second takes the rest.
    uint32_t t_index = 0;
    double t_start = 0;
    for (uint32_t k = 0; k < m; k++)
    {
        double t_room = s, t_sums[C] = {};
        while (t_room > 1e-8 && t_index + 1 < n)
        {
            double t_left = 1 - t_start;
            // The tolerance lets a piece count as finished when rounding leaves a tiny remainder,
            // so the next output doesn't start on a sliver.
            bool t_whole = t_left <= t_room + 1e-8;
            double t_end = t_whole ? 1.0 : t_start + t_room;
            for (uint32_t c = 0; c < C; c++)
            {
                Segment t_segment = segment(t_index, c);
                t_sums[c] += t_segment.Integral(t_end) - t_segment.Integral(t_start);
            }
            if (t_whole)
            {
                t_room -= t_left;
                t_index++;
                t_start = 0;
            }
            else
            {
                t_start += t_room;
                t_room = 0;
            }
        }
        // Dividing by the length turns the integral into a mean.
        for (uint32_t c = 0; c < C; c++)
            put(k, c, t_sums[c] / s);
    }
}

}  // namespace

void TQImageSplineResampleLine(const uint32_t *source, size_t source_step, uint32_t n, uint32_t *destination,
                               size_t destination_step, uint32_t m, uint32_t shift, double *diagonal, double *right)
{
    // diagonal and right each need room for n doubles. diagonal is also passed as the samples
    // buffer, which fits because a single channel needs just n entries.
    if (n > 2)
        EliminatedDiagonal(n, diagonal);
    SplineLine<1>(source, source_step, n, destination, destination_step, m, &shift, diagonal, right, diagonal);
}

void TQImageSplineResampleRow(const uint32_t *source, uint32_t source_count, uint32_t *destination,
                              uint32_t destination_count, uint32_t shift, double *scratch_diagonal,
                              double *scratch_right)
{
    TQImageSplineResampleLine(source, 1, source_count, destination, 1, destination_count, shift, scratch_diagonal,
                              scratch_right);
}

uint32_t TQImageResizeQualityToFilter(uint32_t quality)
{
    return quality == 1 ? 2 : quality == 2 ? 3 : 0;
}

// On success the caller owns the new bitmap; on failure r_bitmap is left untouched. Qualities
// other than bilinear and spline scale by nearest pixel.
bool TQImageBitmapScale(const TQImageBitmap *source, uint32_t width, uint32_t height, uint32_t quality,
                        TQImageBitmap *&r_bitmap)
{
    TQImageBitmap *t_result = nullptr;
    if (!TQImageBitmapCreateCleared(width, height, t_result))
        return false;
    t_result->hasTransparency = source->hasTransparency;
    // Blending a clear pixel with an opaque one creates alphas in between, so for these filters
    // any transparency in the source counts as partial alpha. Nearest only copies pixels and keeps
    // the flag.
    t_result->hasPartialAlpha =
        (quality == kTQImageScaleBilinear || quality == kTQImageScaleSpline) ? source->hasTransparency
                                                                             : source->hasPartialAlpha;
    // An empty size on either side returns the cleared bitmap and keeps the scalers from dividing
    // by zero.
    if (width == 0 || height == 0 || source->width == 0 || source->height == 0)
    {
        r_bitmap = t_result;
        return true;
    }
    if (quality == kTQImageScaleBilinear)
        ScaleBilinear(source, t_result);
    else if (quality == kTQImageScaleSpline)
    {
        TQImageBitmap *t_middle = nullptr;
        double *t_row_inverse = nullptr, *t_column_inverse = nullptr, *t_right = nullptr, *t_samples = nullptr;
        uint32_t *t_column_in = nullptr, *t_column_out = nullptr;
        // Both passes share right and samples, so these are sized for the longer side, with four
        // channels per entry.
        uint32_t t_longest = std::max(source->width, source->height);
        // The middle bitmap has the new width and the old height: rows are resampled into it, then
        // its columns into the result. It must start cleared because SplineLine ORs its output.
        if (!TQImageBitmapCreateCleared(width, source->height, t_middle) ||
            !TQMemoryAllocateZeroedArray(source->width, t_row_inverse) ||
            !TQMemoryAllocateZeroedArray(source->height, t_column_inverse) ||
            !TQMemoryAllocateZeroedArray(t_longest * 4, t_right) ||
            !TQMemoryAllocateZeroedArray(t_longest * 4, t_samples) ||
            !TQMemoryAllocateZeroedArray(source->height, t_column_in) ||
            !TQMemoryAllocateZeroedArray(height, t_column_out))
        {
            // t_column_out is missing here because it comes last in the chain: whenever this
            // branch runs, it was never allocated.
            TQImageBitmapDestroy(t_middle);
            TQMemoryFreeArray(t_row_inverse);
            TQMemoryFreeArray(t_column_inverse);
            TQMemoryFreeArray(t_right);
            TQMemoryFreeArray(t_samples);
            TQMemoryFreeArray(t_column_in);
            TQImageBitmapDestroy(t_result);
            return false;
        }
        // The four shifts cover the whole pixel. Channels are computed independently, so their
        // order doesn't affect the result.
        static const uint32_t kShifts[] = {16, 8, 0, 24};
        if (source->width > 2)
            EliminatedDiagonal(source->width, t_row_inverse);
        if (source->height > 2)
            EliminatedDiagonal(source->height, t_column_inverse);
        for (uint32_t y = 0; y < source->height; y++)
            SplineLine<4>(RowOf(source, y), 1, source->width, RowOf(t_middle, y), 1, width, kShifts, t_row_inverse,
                          t_right, t_samples);
        // Columns are gathered once and scattered once: walking them in
        // place misses the cache at every pixel.
        for (uint32_t x = 0; x < width; x++)
        {
            for (uint32_t y = 0; y < source->height; y++)
                t_column_in[y] = RowOf(t_middle, y)[x];
            // The buffer still holds the previous column, whose bits would otherwise be ORed into
            // this one.
            std::fill_n(t_column_out, height, 0u);
            SplineLine<4>(t_column_in, 1, source->height, t_column_out, 1, height, kShifts, t_column_inverse, t_right,
                          t_samples);
            for (uint32_t y = 0; y < height; y++)
                RowOf(t_result, y)[x] = t_column_out[y];
        }
        TQImageBitmapDestroy(t_middle);
        TQMemoryFreeArray(t_row_inverse);
        TQMemoryFreeArray(t_column_inverse);
        TQMemoryFreeArray(t_right);
        TQMemoryFreeArray(t_samples);
        TQMemoryFreeArray(t_column_in);
        TQMemoryFreeArray(t_column_out);
    }
    else
        ScaleNearest(source, t_result);
    r_bitmap = t_result;
    return true;
}

// ---- flips ----

void TQImageBitmapFlipVertical(TQImageBitmap *bitmap)
{
    if (bitmap == nullptr)
        return;
    // Stops at half the height, or rows would be swapped back. With 5 rows, 0 and 4 then 1 and 3
    // change places and row 2 stays. Only width pixels move, not any padding in the stride.
    for (uint32_t i = 0; i < bitmap->height / 2; i++)
        std::swap_ranges(RowOf(bitmap, i), RowOf(bitmap, i) + bitmap->width, RowOf(bitmap, bitmap->height - 1 - i));
}

void TQImageBitmapFlipHorizontal(TQImageBitmap *bitmap)
{
    if (bitmap == nullptr)
        return;
    for (uint32_t y = 0; y < bitmap->height; y++)
        std::reverse(RowOf(bitmap, y), RowOf(bitmap, y) + bitmap->width);
}

void TQImageBitmapRotateHalf(TQImageBitmap *bitmap)
{
    // Two flips make a half turn without a second bitmap; either order gives the same result. Null
    // is accepted, as both flips return on it.
    TQImageBitmapFlipVertical(bitmap);
    TQImageBitmapFlipHorizontal(bitmap);
}

void TQImageBitmapFlip(TQImageBitmap *bitmap, bool horizontal, bool vertical)
{
    if (horizontal)
        TQImageBitmapFlipHorizontal(bitmap);
    if (vertical)
        TQImageBitmapFlipVertical(bitmap);
}

// ---- rotation ----

void TQImageRotatedSize(uint32_t width, uint32_t height, double angle, uint32_t &r_width, uint32_t &r_height)
{
    // The size of the upright box around the turned image, rounded up so that no edge is cut. The
    // absolute values make every quadrant work alike: 100 x 50 at 30 degrees needs 111.6 by 93.3
    // and gets 112 x 94.
    double t_radians = angle * 3.141592653589793 / 180.0;
    double c = std::fabs(std::cos(t_radians)), s = std::fabs(std::sin(t_radians));
    r_width = uint16_t(int64_t(std::ceil(width * c + height * s)));
    r_height = uint16_t(int64_t(std::ceil(width * s + height * c)));
}

namespace
{

// Destination pixel (i, k) reads source position (sx, sy) in 1/256 pixel.
template <typename Sample>
void Sampled(const TQImageBitmap *source, TQImageBitmap *destination, double angle, Sample sample)
{
    double t_radians = angle * 3.141592653589793 / 180.0;
    // The cosine and sine are cut to whole 1/256 steps, 181 each at 45 degrees, so the loops below
    // need only integer additions.
    int32_t C = int32_t(std::cos(t_radians) * 256), S = int32_t(std::sin(t_radians) * 256);
    int32_t hw = int32_t(destination->width / 2), hh = int32_t(destination->height / 2);
    // Chosen so that destination pixel (hw, hh) lands on the source's centre: width x 128 is half
    // the width in 1/256 pixel.
    int32_t t_row_x = int32_t(source->width * 128) - C * hw + S * hh;
    int32_t t_row_y = int32_t(source->height * 128) - S * hw - C * hh;
    // One pixel right moves the source position by (C, S), one row down by (-S, C). This is the
    // turn undone, so with row 0 at the top a positive angle turns the image counter-clockwise.
    for (uint32_t k = 0; k < destination->height; k++, t_row_x -= S, t_row_y += C)
    {
        uint32_t *t_out = RowOf(destination, k);
        int32_t sx = t_row_x, sy = t_row_y;
        for (uint32_t i = 0; i < destination->width; i++, sx += C, sy += S)
            t_out[i] = sample(sx, sy);
    }
}

// One quarter turns counter-clockwise, in line with Sampled, and three turn clockwise. In a 3 x 2
// bitmap the top right pixel goes to row 0, column 0 for one quarter and to row 2, column 1 for
// three. Each destination pixel is written once, so the bitmap needs no clearing.
bool QuarterTurn(const TQImageBitmap *bitmap, uint32_t quarters, TQImageBitmap *&r_bitmap)
{
    uint32_t w = bitmap->width, h = bitmap->height;
    TQImageBitmap *t_result = nullptr;
    if (!TQImageBitmapCreate(quarters == 2 ? w : h, quarters == 2 ? h : w, t_result))
        return false;
    for (uint32_t y = 0; y < h; y++)
    {
        const uint32_t *t_in = RowOf(bitmap, y);
        for (uint32_t x = 0; x < w; x++)
        {
            if (quarters == 1)
                RowOf(t_result, w - 1 - x)[y] = t_in[x];
            else if (quarters == 2)
                RowOf(t_result, h - 1 - y)[w - 1 - x] = t_in[x];
            else
                RowOf(t_result, x)[h - 1 - y] = t_in[x];
        }
    }
    t_result->hasTransparency = bitmap->hasTransparency;
    t_result->hasPartialAlpha = bitmap->hasPartialAlpha;
    r_bitmap = t_result;
    return true;
}

}  // namespace

bool TQImageBitmapRotateNearest(const TQImageBitmap *bitmap, double angle, uint32_t background,
                                TQImageBitmap *&r_bitmap)
{
    if (angle == 0)
        return TQImageBitmapCopy(bitmap, r_bitmap);
    uint32_t t_width, t_height;
    TQImageRotatedSize(bitmap->width, bitmap->height, angle, t_width, t_height);
    TQImageBitmap *t_result = nullptr;
    if (!TQImageBitmapCreate(t_width, t_height, t_result))
        return false;
    Sampled(bitmap, t_result, angle, [&](int32_t sx, int32_t sy) {
        // Negative positions must be caught before the casts to unsigned.
        if (sx < 0 || sy < 0)
            return background;
        uint32_t x = uint32_t(sx) >> 8, y = uint32_t(sy) >> 8;
        return x < bitmap->width && y < bitmap->height ? RowOf(bitmap, y)[x] : background;
    });
    // Both flags are set without looking at the pixels, since the background shows in the corners
    // and may have any alpha.
    t_result->hasTransparency = true;
    t_result->hasPartialAlpha = true;
    r_bitmap = t_result;
    return true;
}

bool TQImageBitmapRotate(const TQImageBitmap *bitmap, double angle, bool smooth, uint32_t background,
                         TQImageBitmap *&r_bitmap)
{
    // Quarter turns move pixels without loss and leave a rest above -45 and up to 45 degrees: 100
    // becomes one turn and 10 degrees, 315 three turns and 45. Angles outside these ranges, such
    // as -30 or 350, are sampled as they are.
    uint32_t t_quarters = 0;
    if (angle > 45 && angle <= 135)
        t_quarters = 1;
    else if (angle > 135 && angle <= 225)
        t_quarters = 2;
    else if (angle > 225 && angle <= 315)
        t_quarters = 3;
    TQImageBitmap *t_turned = nullptr;
    if (t_quarters != 0)
    {
        if (!QuarterTurn(bitmap, t_quarters, t_turned))
            return false;
        angle -= 90.0 * t_quarters;
    }
    if (angle == 0)
    {
        // Exact multiples need no sampling, so the turned bitmap itself passes to the caller;
        // without a turn the caller gets a copy.
        if (t_turned != nullptr)
        {
            r_bitmap = t_turned;
            return true;
        }
        return TQImageBitmapCopy(bitmap, r_bitmap);
    }
    const TQImageBitmap *t_source = t_turned != nullptr ? t_turned : bitmap;
    bool t_ok;
    if (!smooth)
        t_ok = TQImageBitmapRotateNearest(t_source, angle, background, r_bitmap);
    else
    {
        uint32_t t_width, t_height;
        TQImageRotatedSize(t_source->width, t_source->height, angle, t_width, t_height);
        TQImageBitmap *t_result = nullptr;
        t_ok = TQImageBitmapCreate(t_width, t_height, t_result);
        if (t_ok)
        {
            int32_t w = int32_t(t_source->width), h = int32_t(t_source->height);
            Sampled(t_source, t_result, angle, [&](int32_t sx, int32_t sy) {
                // The shift rounds downwards, so -1 becomes -1 and counts as outside; dividing by
                // 256 would give 0 and smear the first column outwards.
                int32_t x0 = sx >> 8, y0 = sy >> 8;
                if (x0 < 0 || x0 >= w || y0 < 0 || y0 >= h)
                    return background;
                uint32_t fx = uint32_t(sx & 255), fy = uint32_t(sy & 255);
                const uint32_t *t_row = RowOf(t_source, uint32_t(y0));
                // Past the last column and row the background stands in for the missing neighbour,
                // so those edges fade into it. The corner pixel takes this branch too, which is
                // why the row below is tested here as well.
                if (x0 == w - 1)
                {
                    uint32_t t_below = y0 == h - 1 ? background : RowOf(t_source, uint32_t(y0 + 1))[x0];
                    return Blend(Blend(t_row[x0], t_below, fy), background, fx);
                }
                if (y0 == h - 1)
                    return Blend(Blend(t_row[x0], t_row[x0 + 1], fx), background, fy);
                const uint32_t *t_next = RowOf(t_source, uint32_t(y0 + 1));
                return Blend(Blend(t_row[x0], t_next[x0], fy), Blend(t_row[x0 + 1], t_next[x0 + 1], fy), fx);
            });
            t_result->hasTransparency = true;
            t_result->hasPartialAlpha = true;
            r_bitmap = t_result;
        }
    }
    // Only now may the turned bitmap go, as t_source can point to it during sampling. It is an
    // intermediate on this path and is dropped whether or not the rotation succeeded.
    TQImageBitmapDestroy(t_turned);
    return t_ok;
}
