// The process side of the Linux system interface that other units reach:
// the signal handler and the work it hands to the main thread.
#pragma once

#include <cstdint>

// Installs the handler for the fourteen signals the engine handles and makes
// the self-pipe that carries TERM and CHLD work to the main thread.
void TQPosixInstallSignalHandlers();
// The self-pipe's read end (-1 before installation); waitForEvent watches it.
int TQPosixSignalWorkDescriptor();
// Carries out the TERM and CHLD work the handler noted; main thread only.
void TQPosixRunSignalWork();

// Stand-ins until players and the elevated copy exist; both fail.
// The player list's share of SIGCHLD: true when a player's child was reaped.
[[nodiscard]] bool TQPlayerListReapChild(int32_t &r_pid);
// Starts a command with higher privileges: its pid and the descriptors of its
// output and input.
[[nodiscard]] bool TQPosixElevatedStart(const char *command, int32_t &r_pid, int &r_read, int &r_write);
