// The single-instance relay: running copies of a program announce themselves
// with pid files, and a starting copy hands its command line to one of them
// (WM_COPYDATA 1027) instead of running on its own.
#pragma once
#if defined(_WIN32)

#include <cstdint>
#include <string>

#include <windows.h>

#include "foundation/foundation.h"

// The copy-data number of a relaunch request.
inline constexpr ULONG_PTR kTQWin32RelaunchCopyData = 1027;

// A running copy's 56-byte record, the whole content of its pid file.
struct TQWin32InstanceRecord
{
    // The program file's volume serial and file index (else the MD5 of its
    // path), then the MD5 of the identity text.
    uint8_t identity[32];
    uint32_t ticks;
    uint32_t process_id;
    uint64_t window;
    // Kept by a reader in memory for the process it opened; 0 in the file.
    uint64_t process;
};
static_assert(sizeof(TQWin32InstanceRecord) == 56);

// The local application data folder (else the roaming one) with
// "\._Kestrix_." after it.
[[nodiscard]] bool TQWin32InstanceFolder(std::string &r_folder);

// This copy's record: identity from the running program file and the identity
// text (bytes in the native code page). False when the program's path does not
// fit 4,096 bytes.
[[nodiscard]] bool TQWin32InstanceRecordMake(const std::string &identity_text, HWND window,
                                             TQWin32InstanceRecord &r_record);

// "._<the identity as eight words of hexadecimal>_<process id>.pid"; with
// any_process, the search pattern for every copy of the same identity.
std::string TQWin32PidFileName(const TQWin32InstanceRecord &record, bool any_process);

// The relay in a given folder (made when missing): sends the command line to
// each running copy in turn until one accepts (true), passing over a record
// whose window is not its process's or whose process runs another program,
// and one that hangs or does not answer in time; when none does,
// registers this copy (kept until the process exits) and answers false. The
// window is this copy's main window, named to the receiver; 0 without one.
bool TQWin32RelayToRunningInstance(const std::string &folder, const std::string &identity_text, HWND window,
                                   const std::wstring &command_line);

// Where the program entry leaves what the relay needs: the command-line text
// after the program name and the main window (the UI driver's hidden one).
void TQWin32RelaySetCommandLine(const std::wstring &command_line);
void TQWin32RelaySetMainWindow(HWND window);

// Whether a WM_COPYDATA message is a relaunch request this copy takes: data
// numbered 1027 holding whole UTF-16 characters, named as coming from a window
// whose process runs this same program file. Any window may send the message,
// so the window procedure asks this before it reads the data.
[[nodiscard]] bool TQWin32RelayAcceptsCopyData(HWND sender, const COPYDATASTRUCT *data);

// The deployed start-up's call: true when a running copy took the relaunch and
// this copy should end with exit code 0.
bool TQWin32RelaunchToRunningInstance(TQStringRef identity_text);

#endif
