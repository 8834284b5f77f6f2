/*
 * Translates between charset numbers, Windows language identifiers and ANSI code pages, and
 * converts text to and from UTF-16. One table serves both lookup directions, and the charset
 * conversions reach their code page through it: charset to language, then language to code page by
 * way of the locale database. TQWin32ConvertTextEncoding bypasses the table and derives the code
 * page from the encoding number itself.
 */
#include "platform/windows/win32-text.h"

namespace
{

struct CharsetLanguage
{
    uint32_t charset;
    uint32_t language;
};

// Lookups take the first match either way, so the order is binding.
const CharsetLanguage kCharsetLanguages[] = {
    {0, 1033},  {1, 1033},  {2, 1041},  {3, 1028}, {5, 1025},  {7, 1049},  {8, 1055},  {9, 1026},
    {11, 1045}, {10, 1058}, {6, 1037}, {12, 1032}, {4, 1042}, {14, 1054}, {13, 2052}, {17, 1024},
};

}  // namespace

uint32_t TQWin32LanguageFromCharset(uint32_t charset)
{
    for (const CharsetLanguage &t_row : kCharsetLanguages)
        if (t_row.charset == charset)
            return t_row.language;
    return 0;
}

uint32_t TQWin32CharsetFromLanguage(uint32_t language)
{
    // Language 1033 stands in the rows of charsets 0 and 1, so it answers 0. The mask lets a full
    // locale identifier match by its language half.
    for (const CharsetLanguage &t_row : kCharsetLanguages)
        if (t_row.language == (language & 0xFFFF))
            return t_row.charset;
    return 0;
}

#if defined(_WIN32)

#include <windows.h>

#include <cwchar>

uint32_t TQWin32CodePageOfCharset(uint32_t charset)
{
    // Windows returns the code page as decimal text; five digits and the terminator fit in the
    // seven units.
    wchar_t t_text[7] = {};
    LCID t_locale = MAKELCID(TQWin32LanguageFromCharset(charset), SORT_DEFAULT);
    if (GetLocaleInfoW(t_locale, LOCALE_IDEFAULTANSICODEPAGE, t_text, 7) == 0)
        return 0;
    return uint32_t(wcstoul(t_text, nullptr, 10));
}

uindex_t TQWin32UnicodeToCharset(const void *text, uindex_t byte_length, void *destination, uindex_t capacity,
                                 uint32_t charset)
{
    // The API counts UTF-16 units, so an odd last byte is dropped: 5 bytes give 2 units.
    int t_units = int(byte_length / 2);
    if (t_units == 0)
        return 0;
    int t_made = WideCharToMultiByte(TQWin32CodePageOfCharset(charset), 0, static_cast<const wchar_t *>(text),
                                     t_units, static_cast<char *>(destination), int(capacity), nullptr, nullptr);
    return t_made > 0 ? uindex_t(t_made) : 0;
}

uindex_t TQWin32ConvertText(const void *source, uindex_t length, void *destination, uindex_t capacity,
                            uint32_t from_charset, uint32_t to_charset)
{
    if (from_charset == kTQWin32CharsetUnicode)
        return TQWin32UnicodeToCharset(source, length, destination, capacity, to_charset);
    if (length == 0)
        return 0;
    int t_made = MultiByteToWideChar(TQWin32CodePageOfCharset(from_charset), 0, static_cast<const char *>(source),
                                     int(length), static_cast<wchar_t *>(destination), int(capacity / 2));
    return t_made > 0 ? uindex_t(t_made) * 2 : 0;
}

bool TQWin32ConvertTextEncoding(uint32_t encoding, const void *source, uindex_t length, void *destination,
                                const uindex_t *capacity, uindex_t &r_produced)
{
    r_produced = 0;
    if (length == 0 || encoding < 1024)
        return true;
    // Encoding 1024 gives code page 10000; 65536 + 1252 gives 1252.
    UINT t_code_page = encoding < 0x10000 ? UINT(encoding + 8976) : UINT(encoding - 0x10000);
    // MultiByteToWideChar rejects MB_PRECOMPOSED for UTF-8.
    DWORD t_flags = t_code_page == CP_UTF8 ? 0 : MB_PRECOMPOSED;
    int t_needed = MultiByteToWideChar(t_code_page, t_flags, static_cast<const char *>(source), int(length),
                                       nullptr, 0);
    // r_produced is still 0 here, which tells a failed conversion from a buffer that is too small.
    if (t_needed <= 0)
        return false;
    // A null capacity counts as no room and so turns the call into a size query.
    uindex_t t_room = capacity != nullptr ? *capacity / 2 : 0;
    if (t_room < uindex_t(t_needed))
    {
        r_produced = uindex_t(t_needed) * 2;
        return false;
    }
    int t_made = MultiByteToWideChar(t_code_page, t_flags, static_cast<const char *>(source), int(length),
                                     static_cast<wchar_t *>(destination), t_needed);
    if (t_made <= 0)
        return false;
    r_produced = uindex_t(t_made) * 2;
    return true;
}

#endif
