// The system character set and its converters on POSIX systems: iconv over
// the locale's codeset.
#include "foundation/memory.h"
#include "foundation/string-private.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

// ---- The system character set ----

static const iconv_t kClosedConverter = reinterpret_cast<iconv_t>(~uintptr_t(0));

// nl_langinfo's answer may be overwritten by a later setlocale, so keep a copy.
static char s_sys_charset[64];
static bool s_sys_charset_known = false;

static iconv_t s_converters[3] = {kClosedConverter, kClosedConverter, kClosedConverter};
// Each converter is opened on its first use: ASCII text, most of what a run
// converts, needs none.
static bool s_converters_open = false;

const char *TQStringGetSysCharset()
{
    if (!s_sys_charset_known)
    {
        setlocale(LC_CTYPE, "");
        const char *t_codeset = nl_langinfo(CODESET);
        if (t_codeset == nullptr || *t_codeset == '\0' || strlen(t_codeset) >= sizeof(s_sys_charset))
            return nullptr;
        strcpy(s_sys_charset, t_codeset);
        s_sys_charset_known = true;
    }
    return s_sys_charset;
}

bool TQStringOpenSysConverters()
{
    s_converters_open = TQStringGetSysCharset() != nullptr;
    return s_converters_open;
}

void TQStringCloseSysConverters()
{
    for (iconv_t &t_converter : s_converters)
    {
        if (t_converter != kClosedConverter)
            iconv_close(t_converter);
        t_converter = kClosedConverter;
    }
    s_converters_open = false;
}

bool TQStringSysConvertersAreOpen()
{
    return s_converters_open;
}

void *TQStringGetSysConverter(TQStringSysConverter which)
{
    iconv_t &t_converter = s_converters[which];
    if (t_converter == kClosedConverter && s_converters_open)
    {
        // A set the converter does not know leaves it closed: the conversion
        // fails.
        const char *t_charset = s_sys_charset;
        switch (which)
        {
        case kTQStringSysConverterToUTF16:
            t_converter = iconv_open("UTF-16LE", t_charset);
            break;
        case kTQStringSysConverterFromUTF16:
            t_converter = iconv_open(t_charset, "UTF-16LE");
            break;
        case kTQStringSysConverterFromNative:
            t_converter = iconv_open(t_charset, "ISO-8859-1");
            break;
        }
    }
    return t_converter;
}

// Grows a conversion buffer by 64 bytes, keeping the write position.
static bool GrowSysBuffer(char *&x_buffer, size_t &x_capacity, char *&x_output, size_t &x_output_left)
{
    size_t t_used = size_t(x_output - x_buffer);
    char *t_buffer;
    if (!TQMemoryReallocate(x_buffer, x_capacity + 64, t_buffer))
        return false;
    x_buffer = t_buffer;
    x_capacity += 64;
    x_output = t_buffer + t_used;
    x_output_left = x_capacity - t_used;
    return true;
}

bool TQStringRunSysConverter(void *p_converter, const char *input, size_t input_size, char *&r_output, size_t &r_output_size)
{
    iconv_t converter = static_cast<iconv_t>(p_converter);
    if (converter == kClosedConverter)
        return false;

    // Converters keep shift state between calls.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);

    size_t t_capacity = input_size;
    char *t_buffer;
    if (!TQMemoryAllocate(t_capacity, t_buffer))
        return false;

    char *t_input = const_cast<char *>(input);
    size_t t_input_left = input_size;
    char *t_output = t_buffer;
    size_t t_output_left = t_capacity;
    // After the input, one round without input writes what brings a stateful
    // set back to its initial shift state.
    bool t_flushing = false;
    for (;;)
    {
        size_t t_result = t_flushing ? iconv(converter, nullptr, nullptr, &t_output, &t_output_left)
                                     : iconv(converter, &t_input, &t_input_left, &t_output, &t_output_left);
        if (t_result != size_t(-1))
        {
            if (t_flushing)
                break;
            t_flushing = true;
            continue;
        }
        if (errno != E2BIG || !GrowSysBuffer(t_buffer, t_capacity, t_output, t_output_left))
        {
            TQMemoryDeallocate(t_buffer);
            return false;
        }
    }

    r_output = t_buffer;
    r_output_size = size_t(t_output - t_buffer);
    return true;
}
