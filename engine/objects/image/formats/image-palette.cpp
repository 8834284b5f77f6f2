// Palette mapping with error diffusion, alpha dithering and flattening, and
// optimal palettes by box splitting.

#include "engine/objects/image/formats/image-palette.h"

#include "engine/runtime/colour.h"
#include "foundation/memory.h"
#include "foundation/properlist.h"
#include "foundation/string-split.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

// Squared differences of two 8-bit values, stored at a * 256 + b. Null until
// TQImageEnsureDistanceTable has run; Nearest reads it unchecked, so its callers must make sure of
// the table first.
uint32_t *s_distance = nullptr;

inline const uint32_t *RowOf(const TQImageBitmap *bitmap, uint32_t y)
{
    // The stride counts bytes, not pixels, so the row is found through a byte pointer.
    return reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(bitmap->pixels) +
                                              size_t(y) * bitmap->stride);
}

inline uint32_t *RowOf(TQImageBitmap *bitmap, uint32_t y)
{
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(bitmap->pixels) + size_t(y) * bitmap->stride);
}

// A pixel is a 32-bit word with alpha in bits 24-31, red in 16-23, green in 8-15 and blue in 0-7.
inline uint32_t Red(uint32_t pixel)
{
    return (pixel >> 16) & 0xFF;
}
inline uint32_t Green(uint32_t pixel)
{
    return (pixel >> 8) & 0xFF;
}
inline uint32_t Blue(uint32_t pixel)
{
    return pixel & 0xFF;
}

// Adds up the squared distance channel by channel and gives an entry up once its partial sum
// reaches the best so far, as the rest can only add. Equal distances keep the lower index, and an
// empty palette gives 0.
uint32_t Nearest(uint32_t red, uint32_t green, uint32_t blue, const TQColor *palette, uint32_t count)
{
    // Each pointer is the table row of one wanted value, so the high byte of a 16-bit palette
    // channel indexes its squared difference directly: 10 against 13 gives 9.
    const uint32_t *t_red = s_distance + red * 256;
    const uint32_t *t_green = s_distance + green * 256;
    const uint32_t *t_blue = s_distance + blue * 256;
    uint32_t t_best = 0, t_best_distance = UINT32_MAX;
    for (uint32_t i = 0; i < count; i++)
    {
        uint32_t t_distance = t_red[palette[i].red >> 8];
        if (t_distance >= t_best_distance)
            continue;
        t_distance += t_green[palette[i].green >> 8];
        if (t_distance >= t_best_distance)
            continue;
        t_distance += t_blue[palette[i].blue >> 8];
        if (t_distance >= t_best_distance)
            continue;
        t_best = i;
        t_best_distance = t_distance;
        if (t_distance == 0)
            break;
    }
    return t_best;
}

// Answers of Nearest for the colours met lately: neighbouring pixels mostly
// repeat a colour, and the search is the cost of a mapping.
struct NearestCache
{
    static constexpr uint32_t kSlots = 4096;
    // The key holds the colour alone, so a cache is good for one palette and count;
    // TQImageMapToPalette makes a new one per call. Values fit in bytes because it refuses more
    // than 256 colours.
    uint32_t keys[kSlots];
    uint8_t values[kSlots];

    // Colour keys have 24 bits, so this start value matches none and each slot begins as a miss.
    NearestCache() { std::fill_n(keys, kSlots, UINT32_MAX); }
    uint32_t Find(uint32_t red, uint32_t green, uint32_t blue, const TQColor *palette, uint32_t count)
    {
        uint32_t t_key = red << 16 | green << 8 | blue;
        // The product wraps at 32 bits and its top 12 bits give a slot from 0 to 4095: key 0 goes
        // to slot 0, key 1 to slot 2531. Colours that share a slot replace each other, which costs
        // another search but not a wrong answer.
        uint32_t t_slot = (t_key * 2654435761u) >> 20;
        if (keys[t_slot] != t_key)
        {
            keys[t_slot] = t_key;
            values[t_slot] = uint8_t(Nearest(red, green, blue, palette, count));
        }
        return values[t_slot];
    }
};

// Two rows of error values, swapped after every row.
struct ErrorRows
{
    int32_t *current = nullptr;
    int32_t *next = nullptr;
    size_t length = 0;

    ~ErrorRows()
    {
        TQMemoryFreeArray(current);
        TQMemoryFreeArray(next);
    }
    bool Allocate(size_t count)
    {
        // Advance clears this many values. If the second allocation fails, the first row is left
        // to the destructor.
        length = count;
        return TQMemoryAllocateZeroedArray(uindex_t(count), current) &&
               TQMemoryAllocateZeroedArray(uindex_t(count), next);
    }
    void Advance()
    {
        // Errors gathered for the row below become the current ones. The used row is cleared to
        // collect afresh; otherwise its old errors would count again in a later row.
        std::swap(current, next);
        memset(next, 0, length * sizeof(int32_t));
    }
};

inline int32_t Clamp(int32_t value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

// Spreads one error over the neighbours in scan direction: x is the
// position, step +1 or -1, channels the values per pixel.
void Diffuse(ErrorRows &rows, uint32_t x, int32_t step, uint32_t width, bool last_row, uint32_t channels,
             uint32_t channel, int32_t error)
{
    // Ahead and behind change sides with the scan direction. Shares that would fall outside the
    // row are dropped, not given to another neighbour.
    bool t_has_ahead = step > 0 ? x + 1 < width : x > 0;
    bool t_has_behind = step > 0 ? x > 0 : x + 1 < width;
    // These are the Floyd-Steinberg weights, 7, 3, 5 and 1 sixteenths: an error of 16 gives 7
    // ahead, 3 below behind, 5 below and 1 below ahead. With step -1 the unsigned sum x + step
    // wraps round to x - 1.
    if (t_has_ahead)
        rows.current[(x + step) * channels + channel] += (7 * error + 8) / 16;
    if (last_row)
        return;
    if (t_has_behind)
        rows.next[(x - step) * channels + channel] += (3 * error + 8) / 16;
    rows.next[x * channels + channel] += (5 * error + 8) / 16;
    if (t_has_ahead)
        rows.next[(x + step) * channels + channel] += (error + 8) / 16;
}

}  // namespace

bool TQImageEnsureDistanceTable()
{
    if (s_distance != nullptr)
        return true;
    uint32_t *t_table = nullptr;
    if (!TQMemoryAllocateZeroedArray(256 * 256, t_table))
        return false;
    // The largest entry is 255 * 255 = 65025, so three channels add up to at most 195075, well
    // within 32 bits.
    for (int32_t i = 0; i < 256; i++)
        for (int32_t j = 0; j < 256; j++)
            t_table[i * 256 + j] = uint32_t((i - j) * (i - j));
    s_distance = t_table;
    return true;
}

uint32_t TQImageFindNearestColor(uint32_t pixel, const TQColor *palette, uint32_t count)
{
    // Index 0 is returned for a failed allocation too, the same value as a match on the first
    // entry.
    if (!TQImageEnsureDistanceTable())
        return 0;
    return Nearest(Red(pixel), Green(pixel), Blue(pixel), palette, count);
}

bool TQImageMapToPalette(const TQImageBitmap *bitmap, const TQColor *palette, uint32_t count, bool dither,
                         bool transparency, TQImageIndexed *&r_raster)
{
    // Pixels of the raster are byte indices, which reach 256 entries at most.
    if (count > 256 || !TQImageEnsureDistanceTable())
        return false;
    TQImageIndexed *t_raster = nullptr;
    if (!TQImageIndexedCreate(bitmap->width, bitmap->height, t_raster))
        return false;
    if (count != 0)
        memcpy(t_raster->colors, palette, count * sizeof(TQColor));
    t_raster->colorCount = count;

    ErrorRows t_rows;
    NearestCache *t_cache = new (std::nothrow) NearestCache;
    if (t_cache == nullptr || (dither && !t_rows.Allocate(size_t(bitmap->width) * 3)))
    {
        delete t_cache;
        TQImageIndexedFree(t_raster);
        return false;
    }
    bool t_ok = true;
    for (uint32_t y = 0; t_ok && y < bitmap->height; y++)
    {
        const uint32_t *t_in = RowOf(bitmap, y);
        uint8_t *t_out = t_raster->pixels + size_t(y) * t_raster->stride;
        // Dithering scans odd rows from right to left, so that errors do not drift to one side. i
        // counts the steps, x is the real column.
        bool t_backwards = dither && (y & 1) != 0;
        int32_t t_step = t_backwards ? -1 : 1;
        bool t_last_row = y + 1 == bitmap->height;
        for (uint32_t i = 0; i < bitmap->width; i++)
        {
            uint32_t x = t_backwards ? bitmap->width - 1 - i : i;
            uint32_t t_pixel = t_in[x];
            // A fully transparent pixel is not matched by colour: errors waiting for it are
            // dropped and it spreads none.
            if (transparency && (t_pixel >> 24) == 0)
            {
                // The break leaves only this row; t_ok then ends the outer loop, and the raster is
                // freed below.
                if (!TQImageIndexedAddTransparent(t_raster))
                {
                    t_ok = false;
                    break;
                }
                t_out[x] = uint8_t(t_raster->transparentIndex);
                continue;
            }
            if (!dither)
            {
                t_out[x] = uint8_t(t_cache->Find(Red(t_pixel), Green(t_pixel), Blue(t_pixel), palette, count));
                continue;
            }
            // Clamping makes the sum a valid index into the distance table and limits the error
            // passed on to 255 in either direction.
            int32_t t_red = Clamp(int32_t(Red(t_pixel)) + t_rows.current[x * 3]);
            int32_t t_green = Clamp(int32_t(Green(t_pixel)) + t_rows.current[x * 3 + 1]);
            int32_t t_blue = Clamp(int32_t(Blue(t_pixel)) + t_rows.current[x * 3 + 2]);
            uint32_t t_index = t_cache->Find(uint32_t(t_red), uint32_t(t_green), uint32_t(t_blue), palette, count);
            t_out[x] = uint8_t(t_index);
            // With no colours the index is 0, but there is no palette[0] to compare with, so no
            // error is spread.
            if (count == 0)
                continue;
            // The error is the wanted value minus the chosen one: 130 matched to 100 leaves 30,
            // which brightens the neighbours.
            Diffuse(t_rows, x, t_step, bitmap->width, t_last_row, 3, 0, t_red - (palette[t_index].red >> 8));
            Diffuse(t_rows, x, t_step, bitmap->width, t_last_row, 3, 1, t_green - (palette[t_index].green >> 8));
            Diffuse(t_rows, x, t_step, bitmap->width, t_last_row, 3, 2, t_blue - (palette[t_index].blue >> 8));
        }
        if (dither)
            t_rows.Advance();
    }
    delete t_cache;
    if (!t_ok)
    {
        TQImageIndexedFree(t_raster);
        return false;
    }
    r_raster = t_raster;
    return true;
}

// Turns each alpha into 0 or 255 with the same alternating scan as the dithered mapping; colour
// bits stay. With two pixels of alpha 100 in a one-row bitmap, the first becomes 0 and passes 44
// on, so the second counts as 144 and becomes 255.
bool TQImageDitherAlpha(TQImageBitmap *bitmap)
{
    ErrorRows t_rows;
    if (!t_rows.Allocate(bitmap->width))
        return false;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *t_row = RowOf(bitmap, y);
        bool t_backwards = (y & 1) != 0;
        int32_t t_step = t_backwards ? -1 : 1;
        for (uint32_t i = 0; i < bitmap->width; i++)
        {
            uint32_t x = t_backwards ? bitmap->width - 1 - i : i;
            int32_t t_value = int32_t(t_row[x] >> 24) + t_rows.current[x];
            int32_t t_error;
            if (t_value >= 128)
            {
                t_row[x] |= 0xFF000000u;
                t_error = t_value - 255;
            }
            else
            {
                t_row[x] &= 0x00FFFFFFu;
                t_error = t_value;
            }
            Diffuse(t_rows, x, t_step, bitmap->width, y + 1 == bitmap->height, 1, 0, t_error);
        }
        t_rows.Advance();
    }
    // Only 0 and 255 remain; hasTransparency keeps its earlier value.
    bitmap->hasPartialAlpha = false;
    return true;
}

// Builds a cube of six levels per channel with red changing fastest: the index is red + 6 * green
// + 36 * blue, so red 5, green 0, blue 1 is entry 41. A null x_colors is allocated for the caller;
// an array passed in needs room for 216 entries.
bool TQImagePaletteCreateFixed(TQColor *&x_colors, uint32_t &r_count)
{
    if (x_colors == nullptr && !TQMemoryAllocateZeroedArray(216, x_colors))
        return false;
    uint32_t t_index = 0;
    // Levels are 51 apart, and the factor 257 widens a byte to 16 bits: 51 becomes 13107 and 255
    // becomes 65535.
    for (uint32_t blue = 0; blue < 6; blue++)
        for (uint32_t green = 0; green < 6; green++)
            for (uint32_t red = 0; red < 6; red++)
                x_colors[t_index++] = TQColor{uint16_t(red * 51 * 257), uint16_t(green * 51 * 257),
                                              uint16_t(blue * 51 * 257)};
    r_count = 216;
    return true;
}

// One colour per line, all or nothing: more than 256 lines, or a single line that does not parse,
// fails the call and leaves the outputs untouched. On success the caller owns the array.
bool TQImagePaletteParseLines(TQStringRef text, uint32_t &r_count, TQColor *&r_colors)
{
    if (TQStringIsEmpty(text))
        return false;
    TQProperListRef t_lines = nullptr;
    if (!TQStringSplitByDelimiter(text, TQSTR("\n"), kTQStringCompareExact, t_lines))
        return false;
    uindex_t t_count = TQProperListGetLength(t_lines);
    TQColor *t_colors = nullptr;
    bool t_ok = t_count <= 256 && TQMemoryAllocateZeroedArray(t_count == 0 ? 1 : t_count, t_colors);
    for (uindex_t i = 0; t_ok && i < t_count; i++)
    {
        TQValueRef t_line = TQProperListFetchElementAtIndex(t_lines, i);
        // The type is tested first because the cast that follows does not check it.
        t_ok = TQValueGetTypeCode(t_line) == kTQValueTypeCodeString &&
               TQColorParseNoName(static_cast<TQStringRef>(t_line), t_colors[i]);
    }
    TQValueRelease(t_lines);
    if (!t_ok)
    {
        TQMemoryFreeArray(t_colors);
        return false;
    }
    r_count = t_count;
    r_colors = t_colors;
    return true;
}

// Blends partly transparent pixels onto black and makes them opaque. Pixels of alpha 0 become an
// all-zero word when keep_transparent is set, opaque black otherwise. Works in place.
void TQImageBitmapFlattenAlpha(TQImageBitmap *bitmap, bool keep_transparent)
{
    if (keep_transparent && !bitmap->hasPartialAlpha)
        return;
    // Saved here because the flag is cleared before hasTransparency is worked out from it.
    bool t_had_partial = bitmap->hasPartialAlpha;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *t_row = RowOf(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint32_t t_pixel = t_row[x];
            uint32_t t_alpha = t_pixel >> 24;
            if (t_alpha == 0)
                t_row[x] = keep_transparent ? 0 : 0xFF000000u;
            else if (t_alpha != 255)
            {
                // Red and blue are multiplied in one word with 16 bits each: 255 * 255 + 128 =
                // 65153 does not carry into the other. Adding the high byte before the shift
                // divides by 255 with rounding: 200 at alpha 128 gives 25728, then 25828 >> 8 =
                // 100.
                uint32_t t_rb = (t_pixel & 0x00FF00FFu) * t_alpha + 0x00800080u;
                t_rb = ((t_rb + ((t_rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
                uint32_t t_g = ((t_pixel >> 8) & 0xFF) * t_alpha + 0x80;
                t_g = ((t_g + (t_g >> 8)) >> 8) & 0xFF;
                t_row[x] = 0xFF000000u | t_rb | (t_g << 8);
            }
        }
    }
    bitmap->hasPartialAlpha = false;
    bitmap->hasTransparency = keep_transparent && t_had_partial;
}

void TQImageBitmapFlattenIfTransparent(TQImageBitmap *bitmap, bool keep_transparent)
{
    if (bitmap->hasTransparency)
        TQImageBitmapFlattenAlpha(bitmap, keep_transparent);
}

void TQImageBitmapSetConstantAlpha(TQImageBitmap *bitmap, uint8_t alpha)
{
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *t_row = RowOf(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
            t_row[x] = (t_row[x] & 0x00FFFFFFu) | uint32_t(alpha) << 24;
    }
    // Alpha 0 counts as transparency but not as partial alpha; 255 is neither. The colour bits are
    // not scaled.
    bitmap->hasTransparency = alpha != 255;
    bitmap->hasPartialAlpha = alpha != 0 && alpha != 255;
}

// Works on a copy because flattening rewrites pixels and the caller's bitmap must stay as it is.
// r_raster is set only if the mapping succeeds.
bool TQImageQuantize(const TQImageBitmap *bitmap, const TQImagePaletteSpec &spec, bool dither, bool keep_transparent,
                     TQImageIndexed *&r_raster)
{
    TQImageBitmap *t_copy = nullptr;
    if (!TQImageBitmapCopy(bitmap, t_copy))
        return false;
    if (t_copy->hasTransparency)
        TQImageBitmapFlattenAlpha(t_copy, keep_transparent);
    // Read after flattening, which may have changed the flag.
    bool t_transparent = keep_transparent && t_copy->hasTransparency;
    uint32_t n = spec.requested;
    // The limit is what 1, 2, 4 or 8 bits can index, less one place kept for the transparent
    // entry. With transparency, a request for 4 colours gets 3, while a request for 3 still gets
    // 3.
    uint32_t t_limit = n <= 2 ? 2 : n <= 4 ? 4 : n <= 16 ? 16 : 256;
    if (t_transparent)
        t_limit--;
    uint32_t t_count = std::min(n, t_limit);

    TQColor *t_palette = nullptr;
    bool t_owned = true;
    bool t_ok;
    switch (spec.kind)
    {
    case kTQImagePaletteOptimal:
        t_ok = TQImageBuildOptimalPalette(t_copy, t_count, t_palette);
        break;
    case kTQImagePaletteGiven:
        // These colours belong to the spec; t_owned keeps them from being freed below.
        t_palette = spec.colors;
        t_owned = false;
        t_count = std::min(t_count, spec.colorCount);
        t_ok = true;
        break;
    case kTQImagePaletteFixed:
    {
        uint32_t t_fixed = 0;
        t_ok = TQImagePaletteCreateFixed(t_palette, t_fixed);
        t_count = std::min(t_count, t_fixed);
        break;
    }
    default:
        t_ok = false;
        break;
    }
    t_ok = t_ok && TQImageMapToPalette(t_copy, t_palette, t_count, dither, t_transparent, r_raster);
    TQImageBitmapDestroy(t_copy);
    if (t_owned)
        TQMemoryFreeArray(t_palette);
    return t_ok;
}

// Copying with memcpy asks nothing of the alignment, and comparing instead of subtracting cannot
// overflow on values as far apart as INT32_MIN and 1.
int TQImageCompareInts(const void *a, const void *b)
{
    int32_t t_a, t_b;
    memcpy(&t_a, a, 4);
    memcpy(&t_b, b, 4);
    return t_a < t_b ? -1 : t_a > t_b ? 1 : 0;
}

// ---- box splitting ----

namespace
{

// The stored palette's word: red low, blue in bits 16-23.
inline int32_t ItemWord(const TQImagePaletteItem &item)
{
    // Equal words mean equal channels, alpha included, so sorting by the word brings duplicates
    // together. An alpha of 128 or more sets the sign bit, so those items sort first.
    return int32_t(uint32_t(item.channels[0]) | uint32_t(item.channels[1]) << 8 | uint32_t(item.channels[2]) << 16 |
                   uint32_t(item.channels[3]) << 24);
}

// A run of items, first to last inclusive, with the range of its red, green and blue values. Runs
// of different boxes do not overlap, so the items of one can be reordered without disturbing
// another.
struct Box
{
    // Pixel totals and channel sums are 64-bit: a box may hold every pixel
    // of the largest bitmap.
    uint64_t total;
    uint64_t offset;
    uint32_t first;
    uint32_t last;
    uint8_t minimum[3];
    uint8_t maximum[3];
    uint8_t longest;
    uint8_t axis;
    // The number of levels per channel multiplied: 1 for a single colour, at most 256 * 256 * 256
    // = 16777216, which fits 32 bits.
    uint32_t volume;
};

void MeasureBox(const TQImagePaletteItem *items, Box &x_box)
{
    x_box.total = 0;
    for (int c = 0; c < 3; c++)
    {
        x_box.minimum[c] = 255;
        x_box.maximum[c] = 0;
    }
    if (x_box.first > x_box.last)
    {
        for (int c = 0; c < 3; c++)
            x_box.minimum[c] = x_box.maximum[c] = 0;
    }
    for (uint32_t i = x_box.first; i <= x_box.last && x_box.first <= x_box.last; i++)
    {
        x_box.total += items[i].count;
        for (int c = 0; c < 3; c++)
        {
            x_box.minimum[c] = std::min(x_box.minimum[c], items[i].channels[c]);
            x_box.maximum[c] = std::max(x_box.maximum[c], items[i].channels[c]);
        }
    }
    // Only a strictly wider channel takes over the axis, so ties go to red, then green.
    x_box.axis = 0;
    x_box.longest = uint8_t(x_box.maximum[0] - x_box.minimum[0]);
    for (uint8_t c = 1; c < 3; c++)
        if (x_box.maximum[c] - x_box.minimum[c] > x_box.longest)
        {
            x_box.longest = uint8_t(x_box.maximum[c] - x_box.minimum[c]);
            x_box.axis = c;
        }
    x_box.volume = uint32_t(x_box.maximum[0] - x_box.minimum[0] + 1) * uint32_t(x_box.maximum[1] - x_box.minimum[1] + 1) *
                   uint32_t(x_box.maximum[2] - x_box.minimum[2] + 1);
}

// Positive when a should be split before b, ranking by pixel share times volume. The larger total
// is scaled to 255: 100 pixels with volume 512 score 510, 50 pixels with volume 2048 score 1016,
// so the second goes first. Scores depend on the pair and cannot be stored per box.
int64_t Compare(const Box &a, const Box &b)
{
    uint64_t m = std::max(a.total, b.total);
    if (m == 0)
        return 0;
    uint64_t t_a = (a.total * 255 / m) * a.volume / 256;
    uint64_t t_b = (b.total * 255 / m) * b.volume / 256;
    return int64_t(t_a) - int64_t(t_b);
}

// The channel value of the pixel at position (0-based, pixels weighted by
// their counts) in channel order, by weighted selection.
uint8_t WeightedSelect(TQImagePaletteItem *items, uint32_t first, uint32_t last, uint32_t axis, uint64_t position)
{
    // position must be below the pixel total of the range. Each turn keeps the side that holds it;
    // the pivot's own items are on neither side, so the range shrinks. For values 10, 20, 30 with
    // counts 3, 1, 2 and position 2, pivot 20 has 3 pixels below it, and the answer is 10.
    uint32_t lo = first, hi = last;
    for (;;)
    {
        if (lo == hi)
            return items[lo].channels[axis];
        uint8_t t_pivot = items[lo + (hi - lo) / 2].channels[axis];
        // Three ways: below the pivot, equal, above.
        uint32_t t_less = lo, t_scan = lo, t_greater = hi + 1;
        // An item swapped in from the right end has not been looked at yet, so t_scan stays where
        // it is in that case.
        while (t_scan < t_greater)
        {
            uint8_t t_value = items[t_scan].channels[axis];
            if (t_value < t_pivot)
                std::swap(items[t_less++], items[t_scan++]);
            else if (t_value > t_pivot)
                std::swap(items[t_scan], items[--t_greater]);
            else
                t_scan++;
        }
        uint64_t t_below = 0, t_equal = 0;
        for (uint32_t i = lo; i < t_less; i++)
            t_below += items[i].count;
        for (uint32_t i = t_less; i < t_greater; i++)
            t_equal += items[i].count;
        // Here t_below is above 0, so at least one item lies below the pivot and t_less - 1 cannot
        // fall under lo.
        if (position < t_below)
            hi = t_less - 1;
        else if (position < t_below + t_equal)
            return t_pivot;
        else
        {
            // The position now counts from the first item above the pivot.
            position -= t_below + t_equal;
            lo = t_greater;
        }
    }
}

uint32_t Partition(TQImagePaletteItem *items, uint32_t axis, uint32_t first, uint32_t last, uint32_t limit)
{
    // Items up to the limit move to the front; the result is the index of the first one above it,
    // where the right box begins.
    uint32_t t_front = first;
    for (uint32_t i = first; i <= last; i++)
        if (items[i].channels[axis] <= limit)
            std::swap(items[t_front++], items[i]);
    return t_front;
}

// Lists of box indices; new boxes go before the first box that does not
// outrank them.
void InsertActive(uint32_t *list, uint32_t &x_count, const Box *boxes, uint32_t box)
{
    // The list stays in falling rank, so its head is the next box to split. The array must have
    // room for one more index.
    uint32_t t_at = 0;
    while (t_at < x_count && Compare(boxes[list[t_at]], boxes[box]) > 0)
        t_at++;
    memmove(list + t_at + 1, list + t_at, (x_count - t_at) * sizeof(uint32_t));
    list[t_at] = box;
    x_count++;
}

void InsertHead(uint32_t *list, uint32_t &x_count, uint32_t box)
{
    memmove(list + 1, list, x_count * sizeof(uint32_t));
    list[0] = box;
    x_count++;
}

}  // namespace

// Cuts the highest-ranked box in two until n boxes exist or none can be cut, then averages each.
// item_count must be at least 1, which holds for TQImageBuildOptimalPalette as it calls only with
// more items than n. The items are reordered; the entries belong to the caller, and those without
// a box stay zero.
bool TQImageBoxSplitPalette(TQImagePaletteItem *items, uint32_t item_count, uint32_t n,
                            TQImagePaletteItem *&r_entries)
{
    // Every split adds one box, and at most n boxes exist.
    uint32_t t_capacity = 2 * n + 1;
    Box *t_boxes = nullptr;
    uint32_t *t_active = nullptr, *t_finished = nullptr;
    TQImagePaletteItem *t_entries = nullptr;
    if (!TQMemoryAllocateZeroedArray(t_capacity, t_boxes) || !TQMemoryAllocateZeroedArray(t_capacity, t_active) ||
        !TQMemoryAllocateZeroedArray(t_capacity, t_finished) || !TQMemoryAllocateZeroedArray(n == 0 ? 1 : n, t_entries))
    {
        TQMemoryFreeArray(t_boxes);
        TQMemoryFreeArray(t_active);
        TQMemoryFreeArray(t_finished);
        TQMemoryFreeArray(t_entries);
        return false;
    }
    uint32_t t_box_count = 0, t_active_count = 0, t_finished_count = 0;

    Box &t_root = t_boxes[t_box_count++];
    t_root.first = 0;
    t_root.last = item_count - 1;
    MeasureBox(items, t_root);
    // A volume of 1 is a single colour, which cannot be cut.
    if (t_root.volume < 2)
        InsertHead(t_finished, t_finished_count, 0);
    else
        InsertActive(t_active, t_active_count, t_boxes, 0);
    uint32_t t_boxes_made = 1;

    while (t_boxes_made < n && t_active_count != 0)
    {
        uint32_t t_parent_index = t_active[0];
        memmove(t_active, t_active + 1, (t_active_count - 1) * sizeof(uint32_t));
        t_active_count--;
        // A copy, because the left box overwrites this slot while the parent's bounds are still
        // needed for the right one.
        Box t_parent = t_boxes[t_parent_index];
        uint32_t a = t_parent.axis;
        uint32_t lo = t_parent.minimum[a], hi = t_parent.maximum[a];
        // Takes the lower median pixel: a total of 6 gives position 2.
        uint32_t md = WeightedSelect(items, t_parent.first, t_parent.last, a, (t_parent.total - 1) / 2);
        // Cuts halfway into the wider side of the median: lo 0, md 80, hi 100 gives 40, and 10,
        // 30, 200 gives 115. The limit is at least lo and below hi, so the lowest item goes left
        // and the highest right. Neither box is empty, which the division by its total later
        // needs.
        uint32_t t_limit = hi - md < md - lo ? (lo + md) / 2 : (md + hi) / 2;
        uint32_t t_split = Partition(items, a, t_parent.first, t_parent.last, t_limit);

        // The parent's slot is reused for the left box.
        Box &t_left = t_boxes[t_parent_index];
        t_left.first = t_parent.first;
        t_left.last = t_split - 1;
        MeasureBox(items, t_left);
        t_left.offset = t_parent.offset;
        uint32_t t_right_index = t_box_count++;
        Box &t_right = t_boxes[t_right_index];
        t_right.first = t_split;
        t_right.last = t_parent.last;
        MeasureBox(items, t_right);
        t_right.offset = t_parent.offset + t_left.total;
        for (uint32_t t_new : {t_parent_index, t_right_index})
        {
            if (t_boxes[t_new].volume < 2)
                InsertHead(t_finished, t_finished_count, t_new);
            else
                InsertActive(t_active, t_active_count, t_boxes, t_new);
        }
        t_boxes_made++;
    }
    // Boxes that could still be cut end up ahead of the single colours, lowest rank first; this
    // sets the order of the palette.
    for (uint32_t i = 0; i < t_active_count; i++)
        InsertHead(t_finished, t_finished_count, t_active[i]);

    for (uint32_t k = 0; k < t_finished_count && k < n; k++)
    {
        const Box &t_box = t_boxes[t_finished[k]];
        // The average is weighted by pixel counts, with half the total added for rounding: 3
        // pixels of 10 and 1 of 20 give (50 + 2) / 4 = 13.
        uint64_t t_sums[3] = {0, 0, 0};
        for (uint32_t i = t_box.first; i <= t_box.last; i++)
            for (int c = 0; c < 3; c++)
                t_sums[c] += uint64_t(items[i].channels[c]) * items[i].count;
        for (int c = 0; c < 3; c++)
            t_entries[k].channels[c] = uint8_t((t_sums[c] + t_box.total / 2) / t_box.total);
    }
    TQMemoryFreeArray(t_boxes);
    TQMemoryFreeArray(t_active);
    TQMemoryFreeArray(t_finished);
    r_entries = t_entries;
    return true;
}

bool TQImageBuildOptimalPalette(const TQImageBitmap *bitmap, uint32_t n, TQColor *&x_colors)
{
    // x_colors may come in as an array of at least n entries; a null one is allocated here, and it
    // stays null on failure.
    uint64_t t_pixels = uint64_t(bitmap->width) * bitmap->height;
    TQImagePaletteItem *t_items = nullptr;
    if (t_pixels > UINT32_MAX || !TQMemoryAllocateZeroedArray(uindex_t(t_pixels == 0 ? 1 : t_pixels), t_items))
        return false;
    uint32_t t_count = 0;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        const uint32_t *t_row = RowOf(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint32_t t_pixel = t_row[x];
            // Fully transparent pixels have no say in the palette.
            if ((t_pixel >> 24) == 0)
                continue;
            t_items[t_count++] = TQImagePaletteItem{
                {uint8_t(Red(t_pixel)), uint8_t(Green(t_pixel)), uint8_t(Blue(t_pixel)), uint8_t(t_pixel >> 24)}, 1};
        }
    }
    uint32_t t_distinct = t_count;
    if (t_count >= 2)
    {
        std::sort(t_items, t_items + t_count, [](const TQImagePaletteItem &a, const TQImagePaletteItem &b) {
            return ItemWord(a) < ItemWord(b);
        });
        t_distinct = 0;
        // Each run of equal items shrinks to one that carries its length: A A B B B becomes A with
        // 2 and B with 3. t_distinct never passes i, so no unread item is overwritten.
        for (uint32_t i = 0; i < t_count;)
        {
            uint32_t j = i + 1;
            while (j < t_count && ItemWord(t_items[j]) == ItemWord(t_items[i]))
                j++;
            TQImagePaletteItem t_merged = t_items[i];
            t_merged.count = j - i;
            t_items[t_distinct++] = t_merged;
            i = j;
        }
    }

    TQImagePaletteItem *t_entries = nullptr;
    // When the distinct colours fit into n entries they are used exactly, without averaging.
    bool t_split = t_distinct > n;
    if (t_split && !TQImageBoxSplitPalette(t_items, t_distinct, n, t_entries))
    {
        TQMemoryFreeArray(t_items);
        return false;
    }
    TQColor *t_colors = x_colors;
    if (t_colors == nullptr && !TQMemoryAllocateZeroedArray(n == 0 ? 1 : n, t_colors))
    {
        TQMemoryFreeArray(t_items);
        TQMemoryFreeArray(t_entries);
        return false;
    }
    for (uint32_t k = 0; k < n; k++)
    {
        // Without splitting, entries past the array read as zero.
        TQImagePaletteItem t_entry = t_split ? t_entries[k] : k < t_pixels ? t_items[k] : TQImagePaletteItem{};
        // Multiplying by 257 repeats the byte: 128 becomes 0x8080, and the shift by 8 in Nearest
        // gives 128 back.
        t_colors[k] = TQColor{uint16_t(t_entry.channels[0] * 257), uint16_t(t_entry.channels[1] * 257),
                              uint16_t(t_entry.channels[2] * 257)};
    }
    TQMemoryFreeArray(t_items);
    TQMemoryFreeArray(t_entries);
    x_colors = t_colors;
    return true;
}
