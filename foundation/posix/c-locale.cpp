// The C locale for number conversions on POSIX systems: a locale object.
#include "foundation/c-locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <locale.h>

namespace
{

// Parses and formats numbers under a "C" locale made once, on first use, so the process's locale
// cannot change the decimal point; if making it fails, both functions fall back to the current
// locale.
locale_t CLocale()
{
    static locale_t s_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return s_locale;
}

}  // namespace

double TQCLocaleStrtod(const char *text, char **r_end)
{
    if (CLocale() != locale_t(0))
        return strtod_l(text, r_end, CLocale());
    return strtod(text, r_end);
}

int TQCLocaleVsnprintf(char *buffer, size_t size, const char *format, va_list args)
{
    locale_t t_old = locale_t(0);
    if (CLocale() != locale_t(0))
        t_old = uselocale(CLocale());
    int t_length = vsnprintf(buffer, size, format, args);
    // Zero means no switch was made, so nothing is restored.
    if (t_old != locale_t(0))
        uselocale(t_old);
    return t_length;
}
