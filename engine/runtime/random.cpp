/*
 * Drives one shared 48-bit state: a draw steps it first, then reads it as a fraction. Start-up
 * picks a seed, and seeding rebuilds the state from g_randomseed, so a new value there has no
 * effect until TQRandomSeed runs.
 */
#include "engine/runtime/random.h"

#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/system-interface.h"
#include "foundation/data.h"
#include "foundation/system.h"

#include <cstring>
#include <ctime>

uint32_t g_randomseed = 0;

namespace
{

// Limbs low first, as drand48 keeps them.
uint16_t s_x[3] = {0x330E, 0xABCD, 0x1234};
uint16_t s_a[3] = {0xE66D, 0xDEEC, 0x0005};
uint16_t s_c = 0x000B;

void Advance()
{
    uint64_t t_x = uint64_t(s_x[0]) | (uint64_t(s_x[1]) << 16) | (uint64_t(s_x[2]) << 32);
    uint64_t t_a = uint64_t(s_a[0]) | (uint64_t(s_a[1]) << 16) | (uint64_t(s_a[2]) << 32);
    // The product may wrap at 64 bits; the low 48 bits kept by the mask are still exact.
    t_x = (t_a * t_x + s_c) & 0xFFFFFFFFFFFFull;
    s_x[0] = uint16_t(t_x);
    s_x[1] = uint16_t(t_x >> 16);
    s_x[2] = uint16_t(t_x >> 32);
}

long double Fraction()
{
    // State over 2^48: 48 bits fit a double exactly, so the result never rounds up to 1.
    return ((s_x[0] / 65536.0L + s_x[1]) / 65536.0L + s_x[2]) / 65536.0L;
}

}  // namespace

void TQRandomSeed()
{
    s_x[0] = 0x330E;
    // Seed 0x12345678 gives limbs 0x330E, 0x5678, 0x1234.
    s_x[1] = uint16_t(g_randomseed);
    s_x[2] = uint16_t(g_randomseed >> 16);
    s_a[0] = 0xE66D;
    s_a[1] = 0xDEEC;
    s_a[2] = 0x0005;
    s_c = 0x000B;
}

void TQEngineInitializeTables()
{
    TQQuarterCircleTableFill();

    uint32_t t_seed;
    TQDataRef t_bytes = nullptr;
    if (TQSRandomData(4, t_bytes) && TQDataGetLength(t_bytes) == 4)
    {
        std::memcpy(&t_seed, TQDataGetBytePtr(t_bytes), 4);
    }
    else
    {
        // Without random bytes, a mix that still differs between runs where
        // addresses are randomised.
        uint32_t t_pid = g_system_interface != nullptr ? uint32_t(g_system_interface->getProcessId()) : 0;
        uint32_t t_now = g_system_interface != nullptr ? uint32_t(int64_t(g_system_interface->getCurrentTime()))
                                                       : uint32_t(std::time(nullptr));
        t_seed = t_pid + t_now + uint32_t(reinterpret_cast<uintptr_t>(&g_randomseed));
    }
    // Data of the wrong length also reaches here and must be released.
    if (t_bytes != nullptr)
        TQValueRelease(t_bytes);
    // Stored first, because TQRandomSeed reads it.
    g_randomseed = t_seed;
    TQRandomSeed();
}

double TQRandomReal()
{
    Advance();
    return double(Fraction());
}

int32_t TQRandomScaledInteger(int32_t n)
{
    Advance();
    // The cast truncates toward zero: n = 10 with fraction 0.57 gives 5.
    return int32_t(n * Fraction());
}
