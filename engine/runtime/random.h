// The engine's one random generator: a 48-bit linear congruential state of
// the drand48 kind, so that a given seed reproduces the C library's sequence.
#pragma once

#include <cstdint>

// The seed "randomseed" reads and writes; the seed in use after start-up.
extern uint32_t g_randomseed;

// Builds the outline generator's quarter-circle table, then seeds from the
// system's random bytes (or a mix of process id, time and an address when
// there are none) and stores the seed in g_randomseed.
void TQEngineInitializeTables();
// Restarts the sequence from g_randomseed.
void TQRandomSeed();
// In [0, 1); advances the state once.
double TQRandomReal();
// In [0, n) for n above 0 (0 for n = 0); advances the state once.
int32_t TQRandomScaledInteger(int32_t n);
