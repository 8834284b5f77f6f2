// What the parts of the legacy card-stack importer share: the import log and
// the id counter.
#include "engine/objects/hypercard/hypercard-support.h"

#include "engine/runtime/stackfile-stream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Holds the importer's shared state and turns legacy bytes into native text and style words. The
// log is one string behind a file-local reference: lines are appended to it in place, the getter
// lends it out, the setter swaps in a private copy and the finalizer drops it. The text and style
// conversions touch none of that state and work from their arguments.
uint8_t g_hypercard_format = 1;
uint32_t g_hypercard_max_id = 0;

namespace
{

TQStringRef s_log = nullptr;

}  // namespace

void TQHyperCardLog(const char *p_format, ...)
{
    char t_line[512];
    va_list t_args;
    va_start(t_args, p_format);
    int t_length = vsnprintf(t_line, sizeof(t_line), p_format, t_args);
    va_end(t_args);
    if (t_length < 0)
        return;
    // vsnprintf returns the length the whole text would have had, so a longer line is cut to the
    // 511 characters that were written.
    if (size_t(t_length) >= sizeof(t_line))
        t_length = int(sizeof(t_line) - 1);

    // Appending needs a mutable string, so the first line creates one and an immutable log is
    // replaced by a mutable copy.
    if (s_log == nullptr || !TQStringIsMutable(s_log))
    {
        TQStringRef t_mutable = nullptr;
        bool t_made = s_log == nullptr ? TQStringCreateMutable(0, t_mutable) : TQStringMutableCopy(s_log, t_mutable);
        if (!t_made)
            return;
        TQValueRelease(s_log);
        s_log = t_mutable;
    }
    // The separator goes in front of each line but the first, so the log never ends in a newline
    // of its own.
    if (TQStringGetLength(s_log) != 0 && !TQStringAppendNativeChar(s_log, '\n'))
        return;
    (void)TQStringAppendNativeChars(s_log, reinterpret_cast<const char_t *>(t_line), uindex_t(t_length));
}

TQStringRef TQHyperCardGetLog()
{
    return s_log;
}

void TQHyperCardSetLog(TQStringRef p_log)
{
    // A copy, so that later lines never change a value a script holds.
    TQStringRef t_copy = nullptr;
    // Null clears the log; a failed copy leaves the old one in place.
    if (p_log != nullptr && !TQStringMutableCopy(p_log, t_copy))
        return;
    TQValueRelease(s_log);
    s_log = t_copy;
}

void TQHyperCardFinalizeLog()
{
    TQValueRelease(s_log);
    s_log = nullptr;
}

bool TQHyperCardReadCText(const uint8_t *p_data, size_t p_size, size_t p_offset, std::string &r_text, size_t &r_next)
{
    // Keeps the subtraction below from wrapping, and ends a chain of reads once r_next has reached
    // the size.
    if (p_offset >= p_size)
        return false;
    const void *t_zero = memchr(p_data + p_offset, 0, p_size - p_offset);
    if (t_zero == nullptr)
        return false;
    // For the bytes "AB" and a zero at offset 0, t_end is 2, the text is "AB" and r_next is 3.
    size_t t_end = size_t(static_cast<const uint8_t *>(t_zero) - p_data);
    r_text.assign(reinterpret_cast<const char *>(p_data + p_offset), t_end - p_offset);
    r_next = t_end + 1;
    return true;
}

std::string TQHyperCardConvertText(const uint8_t *p_bytes, size_t p_count, bool p_is_script)
{
    std::string t_text;
    // Only a first guess: a script operator can turn one byte into two characters.
    t_text.reserve(p_count);
    for (size_t i = 0; i < p_count; i++)
    {
        uint8_t t_byte = p_bytes[i];
        if (t_byte == 13)
            t_text += '\n';
        else if (t_byte < 128)
            t_text += char(t_byte);
        else if (p_is_script && t_byte == 173)
            t_text += "<>";
        else if (p_is_script && t_byte == 178)
            t_text += "<=";
        else if (p_is_script && t_byte == 179)
            t_text += ">=";
        else if (p_is_script && t_byte == 194)
            t_text += '\\';
        else
        {
            char_t t_native = t_byte;
            TQTextTranslateCharset(&t_native, 1);
            t_text += char(t_native);
        }
    }
    return t_text;
}

uint16_t TQHyperCardConvertStyle(uint16_t p_style_bits)
{
    constexpr uint16_t kPlain = 0x55, kBold = 0x57, kItalic = 0x155, kBoldItalic = 0x157;
    // Must come before the bit tests, which would read a high byte of FF as bold italic with both
    // extra bits.
    if (p_style_bits == 0xFFFF)
        return kPlain;
    // The low byte is ignored. 0x0500 gives 0x05, which is bold plus the 0x04 bit, so the result
    // is 0x57 | 0x1000 = 0x1057.
    uint8_t t_mac = uint8_t(p_style_bits >> 8);
    bool t_bold = (t_mac & 0x01) != 0;
    bool t_italic = (t_mac & 0x02) != 0;
    uint16_t t_style = t_italic ? (t_bold ? kBoldItalic : kItalic) : (t_bold ? kBold : kPlain);
    if ((t_mac & 0x04) != 0)
        t_style |= 0x1000;
    if ((t_mac & 0x80) != 0)
        t_style |= 0x4000;
    return t_style;
}
