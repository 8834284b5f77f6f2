// The system character set and its converters: iconv over the locale's
// codeset on POSIX systems, the code-page conversions on Windows.
#include "foundation/memory.h"
#include "foundation/string-private.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)

#include <windows.h>

// ---- The system character set ----

// Windows converts through the console's code page (the ANSI one when the
// process has no console); a converter is its direction.
static bool s_converters_open = false;
static char s_sys_charset[16];

static UINT SysCodePage()
{
    UINT t_code_page = GetConsoleOutputCP();
    return t_code_page != 0 ? t_code_page : GetACP();
}

const char *TQStringGetSysCharset()
{
    snprintf(s_sys_charset, sizeof s_sys_charset, "CP%u", SysCodePage());
    return s_sys_charset;
}

bool TQStringOpenSysConverters()
{
    s_converters_open = true;
    return true;
}

void TQStringCloseSysConverters()
{
    s_converters_open = false;
}

bool TQStringSysConvertersAreOpen()
{
    return s_converters_open;
}

void *TQStringGetSysConverter(TQStringSysConverter which)
{
    if (!s_converters_open)
        return reinterpret_cast<void *>(~uintptr_t(0));
    return reinterpret_cast<void *>(uintptr_t(which) + 1);
}

// UTF-16 units to the code page; a character the page lacks fails rather
// than becoming a look-alike or "?".
static bool FromUTF16(const wchar_t *units, size_t count, char *&r_output, size_t &r_output_size)
{
    if (count == 0)
    {
        r_output_size = 0;
        return TQMemoryAllocate(1, r_output);
    }
    if (count > 0x7FFFFFFF)
        return false;
    UINT t_code_page = SysCodePage();
    // UTF-7 and UTF-8 take neither flag nor the default-character check.
    bool t_utf = t_code_page == CP_UTF8 || t_code_page == CP_UTF7;
    DWORD t_flags = t_utf ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL t_used_default = FALSE;
    int t_size = WideCharToMultiByte(t_code_page, t_flags, units, int(count), nullptr, 0, nullptr,
                                     t_utf ? nullptr : &t_used_default);
    if (t_size <= 0 || t_used_default)
        return false;
    char *t_buffer;
    if (!TQMemoryAllocate(size_t(t_size), t_buffer))
        return false;
    if (WideCharToMultiByte(t_code_page, t_flags, units, int(count), t_buffer, t_size, nullptr,
                            t_utf ? nullptr : &t_used_default) != t_size || t_used_default)
    {
        TQMemoryDeallocate(t_buffer);
        return false;
    }
    r_output = t_buffer;
    r_output_size = size_t(t_size);
    return true;
}

bool TQStringRunSysConverter(void *converter, const char *input, size_t input_size, char *&r_output,
                             size_t &r_output_size)
{
    uintptr_t t_which = reinterpret_cast<uintptr_t>(converter);
    if (t_which == 0 || t_which > 3)
        return false;
    switch (TQStringSysConverter(t_which - 1))
    {
        case kTQStringSysConverterToUTF16:
        {
            if (input_size == 0)
            {
                r_output_size = 0;
                return TQMemoryAllocate(1, r_output);
            }
            if (input_size > 0x7FFFFFFF)
                return false;
            int t_count = MultiByteToWideChar(SysCodePage(), MB_ERR_INVALID_CHARS, input, int(input_size), nullptr, 0);
            if (t_count <= 0)
                return false;
            char *t_buffer;
            if (!TQMemoryAllocate(size_t(t_count) * sizeof(wchar_t), t_buffer))
                return false;
            if (MultiByteToWideChar(SysCodePage(), MB_ERR_INVALID_CHARS, input, int(input_size),
                                    reinterpret_cast<wchar_t *>(t_buffer), t_count) != t_count)
            {
                TQMemoryDeallocate(t_buffer);
                return false;
            }
            r_output = t_buffer;
            r_output_size = size_t(t_count) * sizeof(wchar_t);
            return true;
        }
        case kTQStringSysConverterFromUTF16:
            return FromUTF16(reinterpret_cast<const wchar_t *>(input), input_size / sizeof(wchar_t), r_output,
                             r_output_size);
        case kTQStringSysConverterFromNative:
        {
            // Native characters are Latin-1: each is its own UTF-16 unit.
            wchar_t *t_units;
            if (!TQMemoryAllocate((input_size + 1) * sizeof(wchar_t), t_units))
                return false;
            for (size_t i = 0; i < input_size; i++)
                t_units[i] = wchar_t(static_cast<unsigned char>(input[i]));
            bool t_success = FromUTF16(t_units, input_size, r_output, r_output_size);
            TQMemoryDeallocate(t_units);
            return t_success;
        }
    }
    return false;
}

#else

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

#endif
