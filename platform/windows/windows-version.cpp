#if defined(_WIN32)

#include "platform/windows/windows-version.h"

#include <windows.h>

uint32_t TQWin32VersionWord()
{
    OSVERSIONINFOW t_version = {};
    t_version.dwOSVersionInfoSize = sizeof t_version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&t_version))
        return 0;
#pragma GCC diagnostic pop
    return (uint32_t(t_version.dwMajorVersion) << 16) | (uint32_t(t_version.dwMinorVersion) << 8);
}

#endif
