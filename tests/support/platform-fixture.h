#pragma once
// The platform layer the engine's tests stand on: its seams and its real
// system interface, Linux's or Windows's. Tests name these rather than a
// platform's own classes, so that one test file serves both programs.

#if defined(_WIN32)
#include "platform/windows/clipboard-types.h"
#include "platform/windows/seams.h"
#include "platform/windows/win32-system.h"
#else
#include "platform/linux/clipboard-types.h"
#include "platform/linux/posix-system.h"
#include "platform/linux/seams.h"
#endif

namespace testsupport
{

#if defined(_WIN32)
using PlatformSystemInterface = TQWin32SystemInterface;
#else
using PlatformSystemInterface = TQPosixSystemInterface;
#endif

// The platform's clipboard names, as its seam brings them, on clipboards
// that stay local.
inline void InstallPlatformClipboardNames()
{
#if defined(_WIN32)
    static const TQClipboardPlatformSeam s_seam = {nullptr, nullptr, nullptr, &TQWin32ClipboardTypeNames()};
#else
    static const TQClipboardPlatformSeam s_seam = {nullptr, nullptr, nullptr, &TQLinuxClipboardTypeNames()};
#endif
    TQClipboardSetPlatformSeam(&s_seam);
}

}  // namespace testsupport
