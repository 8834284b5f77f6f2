// The process side of the Linux system interface that other units reach:
// the signal handler and the work it hands to the main thread.
#pragma once

#include "foundation/value.h"

#include <cstdint>

// Installs the handler for the fourteen signals the engine handles and makes
// the self-pipe that carries TERM and CHLD work to the main thread.
void TQPosixInstallSignalHandlers();
// The self-pipe's read end (-1 before installation); waitForEvent watches it.
int TQPosixSignalWorkDescriptor();
// Carries out the TERM and CHLD work the handler noted; main thread only.
void TQPosixRunSignalWork();

class TQSystemInterface;

// The words of a command line, as open process takes them: white space
// separates them; a word that begins with a double quote runs to the next
// one (or the end), quotes dropped. r_words ends with a null pointer; each
// word and the vector are foundation memory. On failure the words made so
// far are still in r_words and r_count.
[[nodiscard]] bool TQPosixSplitCommandLine(const char *text, char **&r_words, uindex_t &r_count);

// Starts the program of a null-terminated word vector (searched on the PATH)
// in an open mode and appends its process-table entry under the name. False,
// with no entry and no child left, when it cannot start.
[[nodiscard]] bool TQPosixStartChild(TQSystemInterface &system, TQNameRef name, char **words, uint32_t mode);

// The player list's share of SIGCHLD: each listed player whose child has
// ended is told (a play-command player stops, any other is posted
// "playStopped"). Without listed players a leftover movie window goes.
// True when a player's child was reaped.
bool TQPlayerListReapChildren();
// The GNOME branch of the launches: libgnome was loaded with the display.
[[nodiscard]] bool TQPosixGnomeAvailable();

struct termios;
// The terminal attributes a device opens with: eight data bits, receiver on,
// modem lines ignored, 9600 baud, then the serial control string's
// "name=value" pieces (baud, parity, data, stop; a name may be shortened).
void TQPosixSerialAttributes(const char *settings, struct termios &x_attributes);
