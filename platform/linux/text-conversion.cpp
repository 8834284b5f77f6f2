// Legacy character sets to UTF-16 through iconv, with one converter per
// source set kept open for the life of the process.

#include "platform/linux/text-conversion.h"

#include "foundation/memory.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace
{

struct CodePage
{
    uint32_t code_page;
    const char *name;
};

// Searched in this order.
const CodePage kCodePages[18] = {
    {437, "CP437"},
    {850, "CP850"},
    {932, "CP932"},
    {949, "CP949"},
    {1361, "CP1361"},
    {936, "CP936"},
    {950, "CP950"},
    {1253, "WINDOWS-1253"},
    {1254, "WINDOWS-1254"},
    {1258, "WINDOWS-1258"},
    {1255, "WINDOWS-1255"},
    {1256, "WINDOWS-1256"},
    {1257, "WINDOWS-1257"},
    {1251, "WINDOWS-1251"},
    {874, "CP874"},
    {1250, "WINDOWS-1250"},
    {1252, "WINDOWS-1252"},
    {10000, "MACINTOSH"},
};

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Most recently used first; entries are never removed. A set whose converter
// could not be opened stays cached as unusable.
struct Converter
{
    Converter *next;
    const char *name;
    iconv_t converter;
};

Converter *s_converters = nullptr;

Converter *FindConverter(const char *name)
{
    Converter *t_previous = nullptr;
    for (Converter *t_entry = s_converters; t_entry != nullptr; t_previous = t_entry, t_entry = t_entry->next)
    {
        // The names are the table's own constants, so equal names are one pointer.
        if (t_entry->name != name)
            continue;
        if (t_previous != nullptr)
        {
            t_previous->next = t_entry->next;
            t_entry->next = s_converters;
            s_converters = t_entry;
        }
        return t_entry;
    }

    Converter *t_entry = nullptr;
    if (!TQMemoryNew(sizeof(Converter), t_entry))
        return nullptr;
    t_entry->name = name;
    t_entry->converter = iconv_open("UTF-16LE", name);
    t_entry->next = s_converters;
    s_converters = t_entry;
    return t_entry;
}

} // namespace

const char *TQPosixTextEncodingName(uint32_t charset)
{
    if (charset > 0xFFFF)
    {
        uint32_t t_code_page = charset - 0x10000;
        for (const CodePage &t_row : kCodePages)
            if (t_row.code_page == t_code_page)
                return t_row.name;
        return nullptr;
    }
    if (charset >= 1024)
        return "MACINTOSH";
    return nullptr;
}

bool TQPosixConvertTextEncoding(uint32_t charset, const void *source, uindex_t source_length,
                                void *destination, const uindex_t *destination_size, uindex_t &r_written)
{
    if (source_length == 0)
    {
        r_written = 0;
        return true;
    }

    // Four bytes of UTF-16 per source byte always suffice.
    uindex_t t_failed = source_length > 0xFFFFFFFFu / 4 ? 0xFFFFFFFFu : source_length * 4;

    uindex_t t_capacity = destination_size != nullptr ? *destination_size : 0;
    if (t_capacity == 0 || destination == nullptr)
    {
        r_written = t_failed;
        return false;
    }

    const char *t_name = TQPosixTextEncodingName(charset);
    Converter *t_entry = t_name != nullptr ? FindConverter(t_name) : nullptr;
    if (t_entry == nullptr || t_entry->converter == kNoConverter)
    {
        r_written = t_failed;
        return false;
    }

    iconv(t_entry->converter, nullptr, nullptr, nullptr, nullptr);

    char *t_in = const_cast<char *>(static_cast<const char *>(source));
    size_t t_in_left = source_length;
    char *t_out = static_cast<char *>(destination);
    size_t t_out_left = t_capacity;
    if (iconv(t_entry->converter, &t_in, &t_in_left, &t_out, &t_out_left) == size_t(-1) ||
        iconv(t_entry->converter, nullptr, nullptr, &t_out, &t_out_left) == size_t(-1))
    {
        r_written = t_failed;
        return false;
    }

    r_written = uindex_t(t_capacity - t_out_left);
    return true;
}
