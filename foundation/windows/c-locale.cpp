// The C locale for number conversions on Windows: the calling thread's own
// locale, switched only while the user's decimal point is not ".".
#include "foundation/c-locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>

namespace
{

bool DecimalPointIsDot()
{
    const lconv *t_conventions = localeconv();
    return t_conventions == nullptr || strcmp(t_conventions->decimal_point, ".") == 0;
}

// Puts this thread in the C locale's numeric rules for its lifetime.
class ThreadCNumeric
{
public:
    ThreadCNumeric()
    {
        if (DecimalPointIsDot())
            return;
        m_old_mode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
        const char *t_old = setlocale(LC_NUMERIC, nullptr);
        m_old_name = t_old != nullptr ? t_old : "C";
        setlocale(LC_NUMERIC, "C");
        m_switched = true;
    }
    ~ThreadCNumeric()
    {
        if (!m_switched)
            return;
        setlocale(LC_NUMERIC, m_old_name.c_str());
        _configthreadlocale(m_old_mode);
    }
    ThreadCNumeric(const ThreadCNumeric &) = delete;
    ThreadCNumeric &operator=(const ThreadCNumeric &) = delete;

private:
    bool m_switched = false;
    int m_old_mode = 0;
    std::string m_old_name;
};

}  // namespace

double TQCLocaleStrtod(const char *text, char **r_end)
{
    ThreadCNumeric t_numeric;
    return __mingw_strtod(text, r_end);
}

int TQCLocaleVsnprintf(char *buffer, size_t size, const char *format, va_list args)
{
    ThreadCNumeric t_numeric;
    return __mingw_vsnprintf(buffer, size, format, args);
}
