#pragma once
// Numbers are read and written with "." whatever the user's locale: these run
// the C library's conversions in the C locale.

#include <cstdarg>
#include <cstddef>

// strtod in the C locale.
double TQCLocaleStrtod(const char *text, char **r_end);
// vsnprintf in the C locale, with C99 conversions and answer.
int TQCLocaleVsnprintf(char *buffer, size_t size, const char *format, va_list args);
