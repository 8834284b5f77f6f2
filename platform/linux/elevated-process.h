// A process started with administrator rights. The engine cannot raise its
// own rights: the desktop's authorisation program ("gksu") starts a second
// copy of this program as the elevated side, which meets the engine at two
// named pipes in a fresh folder under /tmp, takes the command's words over
// them and becomes the command. The pipes then carry the command's output
// and input. Integers on the pipes are 32-bit big-endian.
#pragma once

#include <cstdint>

// The words of a command text: separated by single spaces; a word that begins
// with a double quote runs to and includes the next one. Null-terminated, for
// TQCStringArrayFree; false out of memory.
[[nodiscard]] bool TQElevatedSplitWords(const char *command, char **&r_words, uint32_t &r_count);

// The engine side: the authorisation program's process id, the descriptor to
// read the command's output from and the one to write its input to. False
// when the command did not start (the user refused, or the program is
// missing); the folder and its pipes are gone either way.
[[nodiscard]] bool TQPosixElevatedStart(const char *command, int32_t &r_pid, int &r_read, int &r_write);

// The elevated side, run by the program entry when it is started with
// "-elevated-slave" and a folder: returns -1 when the command could not be
// started; does not return when it was.
int TQPosixElevatedSlave(const char *folder);
