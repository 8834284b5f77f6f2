// XBM: C source defining a width, a height and a bit array. A set bit is
// white, a clear one black.

#include "engine/objects/image/formats/image-format-support.h"
#include "engine/objects/image/formats/image-loader.h"
#include "engine/objects/image/formats/image-x11.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

using namespace image_format;

namespace
{

// Turns the text of an XBM source into a bitmap in two steps that must run in order. loadHeader
// reads "#define" lines through TQXBMParseDefine until the array declaration and leaves the stream
// just past it. loadFrames then reads hexadecimal numbers from the following lines, one for each
// eight pixels. Both share m_line, and the pixel bytes can be found only if the header step has
// stopped at the right line.
constexpr uint32_t kLineSize = 128;

// Optional white space, a sign, decimal digits or "0x" and hexadecimal ones.
bool ParseInteger(const char *text, int64_t &r_value)
{
    while (*text == ' ' || *text == '\t')
        text++;
    // Base 0 lets the prefix choose the base: "0x10" gives 16 and "010" gives 8. Text after the
    // number is ignored.
    char *t_end = nullptr;
    long long t_value = strtoll(text, &t_end, 0);
    // An end pointer still at the start means there were no digits. strtoll clamps on overflow, so
    // the range test refuses oversized numbers too and errno need not be read.
    if (t_end == text || t_value > INT32_MAX || t_value < INT32_MIN)
        return false;
    r_value = t_value;
    return true;
}

class XBMLoader : public TQImageLoader
{
public:
    explicit XBMLoader(TQFileHandle *stream) : TQImageLoader(stream) {}
    uint32_t getFormat() override { return kTQImageFormatXBM; }

protected:
    // The outputs are written only after every check has passed, so a refused header leaves the
    // caller's values as they were.
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y, TQStringRef &r_name,
                    uint32_t &r_frame_count, TQImageMetadata &r_metadata) override
    {
        TQFileHandle *t_stream = getStream();
        std::string t_prefix;
        bool t_have_prefix = false;
        int64_t t_width = -1, t_height = -1, t_hot_x = 0, t_hot_y = 0;
        for (;;)
        {
            if (!ReadLine(t_stream, m_line, kLineSize))
                return false;
            // The first line without "#" ends the definitions and stays in m_line for the test
            // after the loop.
            if (m_line[0] != '#')
                break;
            char t_name[kLineSize];
            uint32_t t_suffix;
            int64_t t_value;
            if (!TQXBMParseDefine(m_line, t_name, t_suffix, t_value))
                return false;
            if (t_suffix == 0)
                continue;
            // The first define with a known suffix fixes the prefix. Later ones count only if
            // theirs is the same, so in a file that starts with "a_width", "b_height" is passed
            // over.
            if (!t_have_prefix)
            {
                t_prefix = t_name;
                t_have_prefix = true;
            }
            else if (t_prefix != t_name)
                continue;
            switch (t_suffix)
            {
            case 1:
                t_width = t_value;
                // The hot spot defaults to the middle: a width of 15 gives 7. The last line to set
                // it wins, so a width that follows "_x_hot" sets it again.
                t_hot_x = t_value / 2;
                break;
            case 2:
                t_height = t_value;
                t_hot_y = t_value / 2;
                break;
            case 3:
                t_hot_x = t_value;
                break;
            case 4:
                t_hot_y = t_value;
                break;
            default:
                // Format, colour count and characters per pixel say nothing
                // about a bitmap.
                break;
            }
        }
        std::string t_start = t_prefix + "_bits[] = {";
        // The declaration may have anything before the prefix, such as "static char", but the
        // spacing from "_bits" to the brace must match exactly.
        if (!t_have_prefix || strstr(m_line, t_start.c_str()) == nullptr || !SizeIsAcceptable(t_width, t_height))
            return false;
        TQStringRef t_name = nullptr;
        if (!TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_prefix.data()),
                                           uindex_t(t_prefix.size()), t_name))
            return false;
        TQValueRelease(r_name);
        r_name = t_name;
        r_width = uint32_t(t_width);
        r_height = uint32_t(t_height);
        r_hot_x = int32_t(t_hot_x);
        r_hot_y = int32_t(t_hot_y);
        r_frame_count = 1;
        r_metadata = {};
        m_line[0] = '\0';
        return true;
    }

    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count) override
    {
        uint32_t t_width, t_height;
        TQImageBitmap *t_bitmap = nullptr;
        if (!getGeometry(t_width, t_height) || !TQImageBitmapCreate(t_width, t_height, t_bitmap))
            return false;
        TQFileHandle *t_stream = getStream();
        const char *t_at = m_line;
        bool t_ok = ReadLine(t_stream, m_line, kLineSize);
        // Each row starts on a new byte. A width of 10 takes (10 + 7) / 8 = 2 bytes, and the top
        // six bits of the second are ignored.
        uint32_t t_bytes = (t_width + 7) / 8;
        for (uint32_t y = 0; t_ok && y < t_height; y++)
        {
            uint32_t *t_row = RowOf(t_bitmap, y);
            for (uint32_t b = 0; t_ok && b < t_bytes; b++)
            {
                char *t_end = nullptr;
                unsigned long t_value = strtoul(t_at, &t_end, 16);
                // No digits at the current place means the line is used up or holds other text, so
                // lines are read until one starts with a number. The break below leaves just this
                // inner loop, which is why t_ok is tested again after it.
                while (t_end == t_at)
                {
                    if (!ReadLine(t_stream, m_line, kLineSize))
                    {
                        t_ok = false;
                        break;
                    }
                    t_at = m_line;
                    t_value = strtoul(t_at, &t_end, 16);
                }
                if (!t_ok)
                    break;
                // The comma after the number.
                t_at = *t_end != '\0' ? t_end + 1 : t_end;
                // The lowest bit is the leftmost pixel: 0x05 makes pixels 0 and 2 white. The width
                // test keeps the last byte from writing past the row.
                for (uint32_t i = 0; i < 8 && b * 8 + i < t_width; i++)
                    t_row[b * 8 + i] = (t_value >> i) & 1 ? 0xFFFFFFFF : 0xFF000000;
            }
        }
        if (!t_ok)
        {
            // No frame holds the bitmap yet, so it has to be destroyed here.
            TQImageBitmapDestroy(t_bitmap);
            return false;
        }
        t_bitmap->hasTransparency = t_bitmap->hasPartialAlpha = false;
        return MakeSingleFrame(t_bitmap, r_frames, r_count);
    }

private:
    // t_at in loadFrames points into this buffer, so it must be set back to the start after each
    // read.
    char m_line[kLineSize] = {};
};

}  // namespace

bool TQXBMParseDefine(const char *line, char *r_name, uint32_t &r_suffix, int64_t &r_value)
{
    if (strncmp(line, "#define ", 8) != 0)
        return false;
    const char *t_at = line + 8;
    while (*t_at == ' ')
        t_at++;
    const char *t_name = t_at;
    while (*t_at != ' ' && *t_at != '\0')
        t_at++;
    size_t t_length = size_t(t_at - t_name);
    // Checked before r_name is written; a define without a value fails here, which makes
    // loadHeader refuse the stream.
    if (t_length == 0 || !ParseInteger(t_at, r_value))
        return false;
    // The position plus one is the code that loadHeader switches on, so the order must not change.
    static const char *const s_suffixes[] = {"_width", "_height", "_x_hot", "_y_hot", "_format", "_ncolors",
                                             "_chars_per_pixel"};
    r_suffix = 0;
    for (uint32_t i = 0; i < 7; i++)
    {
        size_t t_suffix_length = strlen(s_suffixes[i]);
        // The length test keeps memcmp from starting before the name. "cat_x_hot" matches the
        // third entry, giving code 3 and the name "cat".
        if (t_length >= t_suffix_length &&
            memcmp(t_name + t_length - t_suffix_length, s_suffixes[i], t_suffix_length) == 0)
        {
            r_suffix = i + 1;
            t_length -= t_suffix_length;
            break;
        }
    }
    memcpy(r_name, t_name, t_length);
    r_name[t_length] = '\0';
    return true;
}

bool TQImageLoaderCreateXBM(TQFileHandle *stream, TQImageLoader *&r_loader)
{
    TQImageLoader *t_loader = new (std::nothrow) XBMLoader(stream);
    if (t_loader == nullptr)
        return false;
    // Set only on success; the caller's pointer is untouched when the allocation fails.
    r_loader = t_loader;
    return true;
}
