// The process's environment variables as the tests set them, on either
// system (Windows's C run-time has no setenv).
#pragma once

#include <cstdlib>

namespace testsupport
{

// True when the variable was set.
inline bool SetProcessVariable(const char *name, const char *value)
{
#if defined(_WIN32)
    return _putenv_s(name, value) == 0;
#else
    return setenv(name, value, 1) == 0;
#endif
}

inline void UnsetProcessVariable(const char *name)
{
#if defined(_WIN32)
    // An empty value removes the variable there.
    (void)_putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

}  // namespace testsupport
