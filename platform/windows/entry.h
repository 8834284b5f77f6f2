// The Windows program's entry: brings up the foundation, the system layer and
// the virtual machine, then runs engine initialisation and the main loop on
// fibers whose reserved stack is the "stacklimit" setting.
#pragma once
#if defined(_WIN32)

#include <cstdint>

#include <windows.h>

// WinMain's work; the exit status.
int TQWin32Main(HINSTANCE instance, const char *narrow_command_line);

// The module instance handle WinMain was given, for the window classes.
HINSTANCE TQWin32ModuleInstance();

// Whether a narrow command line asks for the elevated copy: "-elevated-slave"
// and the eight hexadecimal digits of the parent's thread, nothing else.
bool TQWin32IsElevatedCommandLine(const char *narrow_command_line);

// The next loop fiber's reserve for a requested stack size: at least 64 KiB,
// lowered in 1 MiB steps while make_fiber refuses it. False when none could be
// made; r_requested is the size tried last, which the setting keeps.
[[nodiscard]] bool TQWin32MakeLoopFiber(uint32_t requested, void *(*make_fiber)(uint32_t size, void *context),
                                        void *context, void *&r_fiber, uint32_t &r_requested);

// True once the program's static initialisation has registered its built-in
// extension modules (defined with their byte code, made by the module writer).
bool TQPlatformBuiltinModulesRegistered();

#endif
