// The system character set and its converters on Windows: the code-page
// conversions.
#include "foundation/memory.h"
#include "foundation/string-private.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <windows.h>

// ---- The system character set ----

// Windows converts through the console's code page (the ANSI one when the
// process has no console); a converter is its direction.
static bool s_converters_open = false;
// Holds "CP" plus at most ten digits and the NUL, 13 bytes, so a 32-bit code page number cannot be
// cut short.
static char s_sys_charset[16];

// Asked afresh on each use rather than cached, so a change of the console's output code page takes
// effect at the next conversion. GetConsoleOutputCP gives 0 when it fails.
static UINT SysCodePage()
{
    UINT t_code_page = GetConsoleOutputCP();
    return t_code_page != 0 ? t_code_page : GetACP();
}

// The name, such as "CP1252", sits in one static buffer that the next call rewrites; callers must
// not free it.
const char *TQStringGetSysCharset()
{
    snprintf(s_sys_charset, sizeof s_sys_charset, "CP%u", SysCodePage());
    return s_sys_charset;
}

// No system object is acquired: opening only lets TQStringGetSysConverter hand out converters.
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
    // One is added so that the first direction is not a null pointer; TQStringRunSysConverter
    // takes it off again.
    return reinterpret_cast<void *>(uintptr_t(which) + 1);
}

// UTF-16 units to the code page; a character the page lacks fails rather
// than becoming a look-alike or "?".
static bool FromUTF16(const wchar_t *units, size_t count, char *&r_output, size_t &r_output_size)
{
    // WideCharToMultiByte fails on a zero length, so empty input is answered here, with a one-byte
    // block the caller can still free.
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
    // The first pass only measures. The count is explicit, so no NUL is added and embedded NULs
    // convert like other characters.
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
    // Handles run from 1 to 3; null and the all-ones value given while closed are both refused
    // here.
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
            // With MB_ERR_INVALID_CHARS malformed input fails instead of being converted with
            // replacements.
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
            // Sizes cross this interface in bytes: three UTF-16 units are reported as 6.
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
            // The extra unit keeps the request above zero bytes for empty input.
            if (!TQMemoryAllocate((input_size + 1) * sizeof(wchar_t), t_units))
                return false;
            for (size_t i = 0; i < input_size; i++)
                t_units[i] = wchar_t(static_cast<unsigned char>(input[i]));
            // Going through unsigned char keeps 0xE9 as 0x00E9; a signed char would widen to
            // 0xFFE9.
            bool t_success = FromUTF16(t_units, input_size, r_output, r_output_size);
            TQMemoryDeallocate(t_units);
            return t_success;
        }
    }
    return false;
}
