/*
 * Turns colour text into 16-bit channels, and lists the names it knows. A parse scans for
 * comma-separated numbers first: three make a colour, one picks a palette entry, and text that
 * does not start with a number goes on to the "#" forms and the name table. The palette is built
 * at compile time, and the name table is only read, so calls share no changing state. Each parse
 * works on its own native copy of the text and writes the caller's colour only once the whole text
 * is accepted.
 */
#include "engine/runtime/colour.h"

#include "engine/runtime/c-text.h"
#include "engine/runtime/colour-names.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"

namespace
{

// The ten levels of the red, green, blue and grey ramps after the cube.
constexpr uint8_t kRampLevels[10] = {238, 221, 187, 170, 136, 119, 85, 68, 34, 17};
// Brightest first, so the cube starts at white and runs down towards black.
constexpr uint8_t kCubeLevels[6] = {255, 204, 153, 102, 51, 0};

struct Rgb
{
    uint8_t red, green, blue;
};

struct IndexPalette
{
    Rgb entries[256];

    constexpr IndexPalette() : entries()
    {
        // The cube has 216 colours, but its last, black, is left out here and stored at 255
        // instead, which lets the ramps start at 215. Blue changes fastest: i = 37 gives levels 1,
        // 0 and 1, that is 204, 255, 204.
        for (uint32_t i = 0; i < 215; i++)
            entries[i] = Rgb{kCubeLevels[i / 36], kCubeLevels[(i / 6) % 6], kCubeLevels[i % 6]};
        for (uint32_t i = 0; i < 10; i++)
        {
            uint8_t t_level = kRampLevels[i];
            entries[215 + i] = Rgb{t_level, 0, 0};
            entries[225 + i] = Rgb{0, t_level, 0};
            entries[235 + i] = Rgb{0, 0, t_level};
            entries[245 + i] = Rgb{t_level, t_level, t_level};
        }
        entries[255] = Rgb{0, 0, 0};
    }
};

// Built at compile time, so there is no start-up order to respect.
constexpr IndexPalette kIndexPalette;

// Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080 and 255 becomes 0xFFFF.
// The arithmetic is unsigned and keeps the low 16 bits, so a value outside 0 to 255 wraps rather
// than clamps: 256 gives 0x0100.
inline uint16_t Widen(int32_t value)
{
    return uint16_t(uint32_t(value) * 257u);
}

inline bool IsSpace(char_t c)
{
    return (c >= 9 && c <= 13) || c == 32 || c == 160;
}

// Owns a native-encoded copy of a string for one scope. It is writable, so a lookup can fold case
// and squeeze out spaces in place without touching the caller's string; copying is disabled
// because two owners would free the same buffer.
class NativeText
{
public:
    NativeText() = default;
    NativeText(const NativeText &) = delete;
    NativeText &operator=(const NativeText &) = delete;
    ~NativeText() { TQMemoryDeallocate(m_chars); }

    bool Load(TQStringRef string) { return TQStringConvertToNative(string, m_chars, m_length); }
    char_t *chars() { return m_chars; }
    uindex_t length() const { return m_length; }
    void setLength(uindex_t length) { m_length = length; }

private:
    char_t *m_chars = nullptr;
    uindex_t m_length = 0;
};

// Takes lower case only, as the lookup folds the whole text before it gets here. Gives -1 for
// anything else.
int HexDigit(char_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Repeats the digits' bits until all 16 are filled: "f" is 0xFFFF, "abc"
// 0xABCA.
uint16_t WidenHex(uint32_t value, uint32_t digits)
{
    int32_t t_step = int32_t(4 * digits);
    int32_t t_shift = 16 - t_step;
    uint32_t t_result = value << t_shift;
    // For "abc" the shift starts at 4, giving 0xABC0, then falls to -8, where the value moves
    // right instead and its top digit fills the gap: 0xABCA. Four digits start at shift 0 and skip
    // the loop.
    while (t_shift > 0)
    {
        t_shift -= t_step;
        t_result |= t_shift >= 0 ? value << t_shift : value >> -t_shift;
    }
    return uint16_t(t_result);
}

// The length alone decides the digits per channel: 4, 7, 10 or 13 characters, counting the "#",
// mean one to four. "#f80" gives 0xFFFF, 0x8888, 0x0000. The caller has already checked the "#".
bool ParseHex(const char_t *chars, uindex_t length, TQColor &x_colour)
{
    if (length != 4 && length != 7 && length != 10 && length != 13)
        return false;
    uint32_t t_digits = (length - 1) / 3;
    uint16_t t_channels[3];
    for (uint32_t c = 0; c < 3; c++)
    {
        uint32_t t_value = 0;
        for (uint32_t d = 0; d < t_digits; d++)
        {
            int t_digit = HexDigit(chars[1 + c * t_digits + d]);
            if (t_digit < 0)
                return false;
            t_value = (t_value << 4) | uint32_t(t_digit);
        }
        t_channels[c] = WidenHex(t_value, t_digits);
    }
    x_colour = TQColor{t_channels[0], t_channels[1], t_channels[2]};
    return true;
}

// Caseless over the shorter length plus one byte, the key ending in a NUL
// like the table's names.
int CompareName(const char_t *key, uindex_t key_length, const char *name)
{
    for (uindex_t i = 0;; i++)
    {
        char_t t_key = i < key_length ? TQNativeCharLowercase(key[i]) : 0;
        char_t t_name = TQNativeCharLowercase(char_t(name[i]));
        if (t_key != t_name)
            return int(t_key) - int(t_name);
        if (i >= key_length || name[i] == 0)
            return 0;
    }
}

// Binary search over the half-open range from low to high. It relies on the table being sorted by
// the same folded byte order that CompareName uses; an entry out of place could be missed.
bool FindName(const char_t *key, uindex_t key_length, TQColor &x_colour)
{
    uint32_t t_low = 0;
    uint32_t t_high = kTQColorNameCount;
    while (t_low < t_high)
    {
        uint32_t t_mid = t_low + (t_high - t_low) / 2;
        int t_order = CompareName(key, key_length, kTQColorNames[t_mid].name);
        if (t_order == 0)
        {
            const TQColorNameEntry &t_entry = kTQColorNames[t_mid];
            x_colour = TQColor{Widen(t_entry.red), Widen(t_entry.green), Widen(t_entry.blue)};
            return true;
        }
        if (t_order < 0)
            t_high = t_mid;
        else
            t_low = t_mid + 1;
    }
    return false;
}

}  // namespace

// Indexes count from 1: 1 is white, 216 the brightest of the red ramp (238, 0, 0) and 256 black.
// Zero and negatives are taken as 1.
TQColor TQColorIndexPaletteEntry(int32_t index)
{
    if (index > 256)
        index = 256;
    if (index <= 0)
        index = 1;
    const Rgb &t_entry = kIndexPalette.entries[index - 1];
    return TQColor{Widen(t_entry.red), Widen(t_entry.green), Widen(t_entry.blue)};
}

bool TQColorLookupName(TQStringRef text, TQColor &x_colour)
{
    NativeText t_text;
    if (!t_text.Load(text))
        return false;
    char_t *t_chars = t_text.chars();
    uindex_t t_length = t_text.length();
    for (uindex_t i = 0; i < t_length; i++)
        t_chars[i] = TQNativeCharLowercase(t_chars[i]);

    // Tested before spaces are removed, so the "#" must be the very first character and a space
    // anywhere in the hexadecimal form makes it fail.
    if (t_length > 0 && t_chars[0] == '#')
        return ParseHex(t_chars, t_length, x_colour);

    // Names match whatever their spacing: "Light Blue" is looked up as "lightblue". The write
    // position never passes the read position, so compacting in place is sound.
    uindex_t t_kept = 0;
    for (uindex_t i = 0; i < t_length; i++)
        if (!IsSpace(t_chars[i]))
            t_chars[t_kept++] = t_chars[i];
    return FindName(t_chars, t_kept, x_colour);
}

bool TQColorParse(TQStringRef text, TQColor &x_colour, TQStringRef *x_name)
{
    if (x_name != nullptr && *x_name != nullptr)
    {
        TQValueRelease(*x_name);
        *x_name = nullptr;
    }

    NativeText t_text;
    if (!t_text.Load(text))
        return false;

    // The cursor points into the native copy and each scan moves it on; what remains afterwards
    // tells whether the whole text was used.
    TQCharSpan t_cursor{reinterpret_cast<const char *>(t_text.chars()), t_text.length()};
    bool t_found = false;
    int32_t t_first = TQNumberScanWithDelimiter(t_cursor, ',', t_found, false);
    if (t_found)
    {
        int32_t t_second = TQNumberScanWithDelimiter(t_cursor, ',', t_found, false);
        if (t_found)
        {
            int32_t t_third = TQNumberScanWithDelimiter(t_cursor, ',', t_found, false);
            // Two numbers, or anything left after the third, fail outright; text that began with a
            // number is never tried as a name.
            if (!t_found || t_cursor.length != 0)
                return false;
            x_colour = TQColor{Widen(t_first), Widen(t_second), Widen(t_third)};
            return true;
        }
        if (t_cursor.length != 0)
            return false;
        x_colour = TQColorIndexPaletteEntry(t_first);
        return true;
    }

    if (!TQColorLookupName(text, x_colour))
        return false;
    // Set only after the lookup succeeds, with a reference the caller must release. The numeric
    // forms return earlier and leave the name null.
    if (x_name != nullptr)
        *x_name = TQValueRetain(text);
    return true;
}

bool TQColorParseNoName(TQStringRef text, TQColor &x_colour)
{
    return TQColorParse(text, x_colour, nullptr);
}

bool TQColorListNames(TQStringRef &r_names)
{
    TQStringRef t_list = nullptr;
    if (!TQStringCreateMutable(0, t_list))
        return false;
    for (uint32_t i = 0; i < kTQColorNameCount; i++)
    {
        const char *t_name = kTQColorNames[i].name;
        uindex_t t_length = 0;
        while (t_name[t_length] != 0)
            t_length++;
        // The line feed goes before every name but the first, so the list does not end in one.
        if ((i > 0 && !TQStringAppendNativeChar(t_list, '\n')) ||
            !TQStringAppendNativeChars(t_list, reinterpret_cast<const char_t *>(t_name), t_length))
        {
            TQValueRelease(t_list);
            return false;
        }
    }
    return TQStringCopyAndRelease(t_list, r_names);
}

bool TQUIDriver::parseColor(TQStringRef text, TQColor &x_colour, TQStringRef *x_name)
{
    return TQColorParse(text, x_colour, x_name);
}

bool TQUIDriver::parseColorNoName(TQStringRef text, TQColor &x_colour)
{
    return TQColorParseNoName(text, x_colour);
}

bool TQUIDriver::lookupColorName(TQStringRef text, TQColor &x_colour)
{
    return TQColorLookupName(text, x_colour);
}

bool TQUIDriver::listColorNames(TQStringRef &r_names)
{
    return TQColorListNames(r_names);
}
