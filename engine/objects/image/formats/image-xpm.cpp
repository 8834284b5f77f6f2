// XPM version 3: C source of quoted strings, a colour table keyed by
// characters, then one string of keys a row.

#include "engine/objects/image/formats/image-format-support.h"
#include "engine/objects/image/formats/image-loader.h"
#include "engine/objects/image/formats/image-x11.h"
#include "engine/runtime/colour.h"
#include "foundation/memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

using namespace image_format;

namespace
{

// Decodes XPM text by building a colour table and then replacing each group of key characters in
// the pixel rows with its colour. loadHeader has to come first: through readColors it fills the
// sizes and the parallel arrays m_keys and m_colors, and leaves the stream at the first row.
// loadFrames sorts a copy of the keys and finds each pixel's colour by binary search. Both pass
// their lines through m_line, so a span found in it is valid only until the next read.
constexpr uint32_t kLineSize = 2048;

// Packs the characters into one number, first character highest, so that keys compare as integers:
// "ab" becomes 0x6162. Up to four characters fit without loss. The cast to uint8_t keeps bytes
// above 127 from being added as negative numbers.
uint32_t KeyOf(const char *chars, uint32_t count)
{
    uint32_t t_key = 0;
    for (uint32_t i = 0; i < count; i++)
        t_key = (t_key << 8) + uint8_t(chars[i]);
    return t_key;
}

// Applied only to the text after the key characters, so a space or a comma can itself be a key.
bool IsSeparator(char c)
{
    return c == ',' || c == '\t' || c == ' ' || c == '"';
}

// The visual key's position in s, m, g4, g, c; -1 for no key.
int KeyPosition(const char *token, uint32_t length)
{
    // The order is a ranking: readColorLine keeps the value whose position is highest, so "c"
    // beats all others. Lengths are compared first because tokens have no terminator and "g" also
    // begins "g4".
    static const char *const s_keys[] = {"s", "m", "g4", "g", "c"};
    for (int i = 0; i < 5; i++)
        if (strlen(s_keys[i]) == length && memcmp(s_keys[i], token, length) == 0)
            return i;
    return -1;
}

// Pairs a packed key with its place in the colour table. Ordering by index within equal keys puts
// the earliest definition of a duplicate key first, which the search in loadFrames relies on.
struct Entry
{
    uint32_t key;
    uint32_t index;
    bool operator<(const Entry &other) const
    {
        return key != other.key ? key < other.key : index < other.index;
    }
};

class XPMLoader : public TQImageLoader
{
public:
    explicit XPMLoader(TQFileHandle *stream) : TQImageLoader(stream) {}
    // readColors returns early on errors without freeing the arrays; they are left for this
    // destructor.
    ~XPMLoader() override
    {
        TQMemoryDeallocate(m_colors);
        TQMemoryDeallocate(m_keys);
    }
    uint32_t getFormat() override { return kTQImageFormatXPM; }

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y, TQStringRef &,
                    uint32_t &r_frame_count, TQImageMetadata &r_metadata) override
    {
        TQFileHandle *t_stream = getStream();
        // The search for the comment's end starts after the six characters already matched.
        if (!ReadLine(t_stream, m_line, kLineSize) || strncmp(m_line, "/* XPM", 6) != 0 ||
            strstr(m_line + 6, " */") == nullptr)
            return false;
        if (!readColors())
            return false;
        r_width = m_width;
        r_height = m_height;
        r_hot_x = r_hot_y = 0;
        r_frame_count = 1;
        r_metadata = {};
        return true;
    }

    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count) override;

private:
    bool readColors();
    bool readColorLine(uint32_t index);
    // The next line that is not a comment start.
    bool readContentLine()
    {
        do
        {
            if (!ReadLine(getStream(), m_line, kLineSize))
                return false;
        } while (strncmp(m_line, "/*", 2) == 0);
        return true;
    }

    char m_line[kLineSize] = {};
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_chars_per_pixel = 0;
    uint32_t m_color_count = 0;
    // m_colors[i] is the pixel for the key m_keys[i]. Both stay null when the image declares no
    // colours.
    uint32_t *m_colors = nullptr;
    uint32_t *m_keys = nullptr;
};

// Expects a fixed order: the declaration, optional comments, the line of four numbers, then one
// line for each colour.
bool XPMLoader::readColors()
{
    TQFileHandle *t_stream = getStream();
    if (!ReadLine(t_stream, m_line, kLineSize) || strncmp(m_line, "static char", 11) != 0)
        return false;
    for (;;)
    {
        if (!ReadLine(t_stream, m_line, kLineSize))
            return false;
        if (strncmp(m_line, "/*", 2) != 0)
            break;
        while (strstr(m_line, "*/") == nullptr)
            if (!ReadLine(t_stream, m_line, kLineSize))
                return false;
    }
    int t_width, t_height, t_colors, t_chars;
    // sscanf counts conversions only, so the closing quote is not enforced and further numbers
    // after the fourth are accepted.
    if (sscanf(m_line, "\"%d %d %d %d\",", &t_width, &t_height, &t_colors, &t_chars) != 4)
        return false;
    // The numbers are read as signed so that negative ones are refused before the casts to
    // uint32_t below. No colours at all is allowed.
    if (!SizeIsAcceptable(t_width, t_height) || t_colors < 0 || t_chars < 1)
        return false;
    // Every colour takes a line of at least its key: more colours than the
    // bytes left can hold are refused before the table is made.
    if (uint64_t(t_colors) * (uint64_t(t_chars) + 1) > BytesLeft(t_stream))
        return false;
    m_width = uint32_t(t_width);
    m_height = uint32_t(t_height);
    m_chars_per_pixel = uint32_t(t_chars);
    m_color_count = uint32_t(t_colors);
    // Without a table, loadFrames finds no key and paints every pixel opaque black.
    if (m_color_count == 0)
        return true;
    if (!TQMemoryAllocate(size_t(m_color_count) * 4, m_colors) ||
        !TQMemoryAllocate(size_t(m_color_count) * 4, m_keys))
        return false;
    for (uint32_t i = 0; i < m_color_count; i++)
    {
        if (!ReadLine(t_stream, m_line, kLineSize))
            return false;
        if (strncmp(m_line, "/*", 2) == 0 && !ReadLine(t_stream, m_line, kLineSize))
            return false;
        if (!readColorLine(i))
            return false;
    }
    return true;
}

// Splits one colour line into visual keys and values, and stores the value of the highest ranked
// key. In "a m white c #FF0000" white is stored first and then replaced by red.
bool XPMLoader::readColorLine(uint32_t index)
{
    uint32_t t_start, t_length;
    // A span shorter than the key is refused, so neither KeyOf nor the start of the token scan can
    // pass its end.
    if (!TQXPMQuotedSpan(m_line, t_start, t_length) || t_length < m_chars_per_pixel)
        return false;
    const char *t_text = m_line + t_start;
    m_keys[index] = KeyOf(t_text, m_chars_per_pixel);
    const char *t_at = t_text + m_chars_per_pixel;
    const char *t_end = t_text + t_length;
    int t_best = -1;
    bool t_first = true;
    while (t_at < t_end)
    {
        while (t_at < t_end && IsSeparator(*t_at))
            t_at++;
        if (t_at == t_end)
            break;
        const char *t_token = t_at;
        while (t_at < t_end && !IsSeparator(*t_at))
            t_at++;
        int t_position = KeyPosition(t_token, uint32_t(t_at - t_token));
        // Only the first token can fail here: the value loop below consumes words until it meets a
        // key, so later rounds always begin at one.
        if (t_position < 0)
            return false;
        t_first = false;
        // The value: the tokens up to the next key, one space between.
        char t_value[kLineSize];
        // The joined value fits the buffer, since each word had at least one separator before it
        // in a line of the same size limit.
        uint32_t t_value_length = 0;
        for (;;)
        {
            // Looks ahead without moving t_at, so that a word that proves to be a key is left for
            // the outer loop.
            const char *t_peek = t_at;
            while (t_peek < t_end && IsSeparator(*t_peek))
                t_peek++;
            if (t_peek == t_end)
                break;
            const char *t_word = t_peek;
            while (t_peek < t_end && !IsSeparator(*t_peek))
                t_peek++;
            uint32_t t_word_length = uint32_t(t_peek - t_word);
            if (KeyPosition(t_word, t_word_length) >= 0)
                break;
            if (t_value_length != 0)
                t_value[t_value_length++] = ' ';
            memcpy(t_value + t_value_length, t_word, t_word_length);
            t_value_length += t_word_length;
            t_at = t_peek;
        }
        // A lower ranked value is dropped without being parsed: after "c red", "m white" changes
        // nothing. An equal rank replaces the earlier value.
        if (t_position < t_best)
            continue;
        uint32_t t_pixel;
        if (t_value_length == 0 || !TQXPMParseColor(t_value, t_value_length, t_pixel))
            return false;
        m_colors[index] = t_pixel;
        t_best = t_position;
    }
    return !t_first && t_best >= 0;
}

bool XPMLoader::loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count)
{
    TQImageBitmap *t_bitmap = nullptr;
    Entry *t_entries = nullptr;
    if (!TQImageBitmapCreate(m_width, m_height, t_bitmap))
        return false;
    bool t_ok = m_color_count == 0 || TQMemoryAllocate(size_t(m_color_count) * sizeof(Entry), t_entries);
    if (t_ok)
    {
        for (uint32_t i = 0; i < m_color_count; i++)
            t_entries[i] = {m_keys[i], i};
        // Only this temporary copy is sorted; m_colors stays in file order and is reached through
        // the stored index.
        std::sort(t_entries, t_entries + m_color_count);
    }
    bool t_transparent = false;
    // In 64 bits: the characters of a row wrap 32 bits long before any
    // line holds them.
    uint64_t t_row_length = uint64_t(m_chars_per_pixel) * m_width;
    for (uint32_t y = 0; t_ok && y < m_height; y++)
    {
        uint32_t t_start, t_length;
        // Longer rows are accepted and their extra characters ignored.
        if (!readContentLine() || !TQXPMQuotedSpan(m_line, t_start, t_length) || t_length < t_row_length)
        {
            t_ok = false;
            break;
        }
        uint32_t *t_row = RowOf(t_bitmap, y);
        for (uint32_t x = 0; x < m_width; x++)
        {
            uint32_t t_key = KeyOf(m_line + t_start + size_t(x) * m_chars_per_pixel, m_chars_per_pixel);
            // Index 0 sorts before or equal to every entry with this key, so the search lands on
            // its first definition. With "a" defined at 1 and 5, it finds {0x61, 1}.
            Entry *t_found = std::lower_bound(t_entries, t_entries + m_color_count, Entry{t_key, 0});
            // Keys that are not in the table become opaque black instead of failing the image.
            uint32_t t_pixel = 0xFF000000;
            if (t_found != t_entries + m_color_count && t_found->key == t_key)
                t_pixel = m_colors[t_found->index];
            // Zero is the value TQXPMParseColor gives for "none".
            if (t_pixel == 0)
                t_transparent = true;
            t_row[x] = t_pixel;
        }
    }
    // Freed before the result is tested, so that both outcomes release it.
    TQMemoryDeallocate(t_entries);
    if (!t_ok)
    {
        TQImageBitmapDestroy(t_bitmap);
        return false;
    }
    t_bitmap->hasTransparency = t_transparent;
    t_bitmap->hasPartialAlpha = false;
    return MakeSingleFrame(t_bitmap, r_frames, r_count);
}

// The digit's value, or -1 for any other character.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool TQXPMQuotedSpan(const char *line, uint32_t &r_start, uint32_t &r_length)
{
    const char *t_open = strchr(line, '"');
    if (t_open == nullptr)
        return false;
    const char *t_close = strchr(t_open + 1, '"');
    if (t_close == nullptr)
        return false;
    // The start is an offset into line and the quotes are left out: "\"ab\"," gives start 1 and
    // length 2.
    r_start = uint32_t(t_open + 1 - line);
    r_length = uint32_t(t_close - t_open - 1);
    return true;
}

// Tries six hexadecimal digits first, then the colour names, and "none" last. The text has no
// terminator, so each test goes by length.
bool TQXPMParseColor(const char *text, uint32_t length, uint32_t &r_pixel)
{
    if (length == 7 && text[0] == '#')
    {
        uint32_t t_channels[3];
        for (int i = 0; i < 3; i++)
        {
            int t_high = HexDigit(text[1 + 2 * i]), t_low = HexDigit(text[2 + 2 * i]);
            if (t_high < 0 || t_low < 0)
                return false;
            // Two digits make one channel: "1a" is 1 * 16 + 10 = 26.
            t_channels[i] = uint32_t(t_high * 16 + t_low);
        }
        r_pixel = Pixel(t_channels[0], t_channels[1], t_channels[2]);
        return true;
    }
    TQStringRef t_text = nullptr;
    if (!TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text), length, t_text))
        return false;
    TQColor t_colour = {};
    bool t_named = TQColorLookupName(t_text, t_colour);
    TQValueRelease(t_text);
    if (t_named)
    {
        // The shift keeps the high byte of each component: 0xFFFF becomes 255.
        r_pixel = Pixel(t_colour.red >> 8, t_colour.green >> 8, t_colour.blue >> 8);
        return true;
    }
    if (length == 4 && memcmp(text, "none", 4) == 0)
    {
        r_pixel = 0;
        return true;
    }
    return false;
}

bool TQImageLoaderCreateXPM(TQFileHandle *stream, TQImageLoader *&r_loader)
{
    TQImageLoader *t_loader = new (std::nothrow) XPMLoader(stream);
    if (t_loader == nullptr)
        return false;
    r_loader = t_loader;
    return true;
}
