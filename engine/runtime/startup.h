// The start-up failure box: the one report the program can give before any
// window system is open.
#pragma once

#include <cstddef>

// The box's text, "Failed to load library '<library>' (tried <tried>)", and
// the shell command line that shows it in the background through the first
// of zenity, wish and xmessage that works. Both are cut to fit their buffers
// (which must hold at least one byte).
void TQStartupFailureBoxFormat(const char *library, const char *tried, char *message, size_t message_size,
                               char *command, size_t command_size);
