// Processes started with administrator rights: a second, elevated copy of the
// engine starts the command on the first copy's behalf and hands its pipes
// back. The copies speak through thread messages 1034 and WM_NULL, and the
// command line and environment travel over the child's input pipe before the
// child exists.
#pragma once

#include <windows.h>

#include <string>

// What the starting copy receives: its ends of the child's pipes and the
// child, all valid in this process.
struct TQWin32ElevatedChild
{
    HANDLE input_write;
    HANDLE output_read;
    HANDLE process;
    DWORD process_id;
};

// Runs the program (the engine itself) elevated with "-elevated-slave" and
// this thread's id, and has it start the command line. False when any step
// fails; r_refused tells that the user (or the system) refused elevation.
[[nodiscard]] bool TQWin32StartElevated(const std::wstring &program, const std::wstring &command_line,
                                        TQWin32ElevatedChild &r_child, bool &r_refused);

// The elevated copy's work, for a command line that begins "-elevated-slave"
// followed by the starting thread's id in hexadecimal (nothing else); any
// other command line starts nothing. Answers the copy's exit code, 0. Needs
// nothing of the engine.
int TQWin32ElevatedHelperMain(const wchar_t *command_line);
