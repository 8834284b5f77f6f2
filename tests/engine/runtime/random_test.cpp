/*
 * Checks the engine's random numbers against the C library's drand48, draw by draw. SeedBoth puts
 * both generators in the same state, and after that a test must advance them equally or every
 * later comparison is off. Other tests replay the engine's own sequence from a stored seed.
 */
#include "engine/runtime/random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

void SeedBoth(uint32_t seed)
{
    g_randomseed = seed;
    TQRandomSeed();
    // The C library keeps only the low 32 bits of a wider long.
    srand48(static_cast<long>(static_cast<int32_t>(seed)));
}

TEST(Random, SequenceEqualsDrand48FromTheSameSeed)
{
    const uint32_t kSeeds[] = {0, 1, 42, 0x330E, 123456789, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (uint32_t t_seed : kSeeds)
    {
        SeedBoth(t_seed);
        for (int i = 0; i < 5000; i++)
        {
            double t_ours = TQRandomReal();
            double t_theirs = drand48();
            ASSERT_EQ(t_ours, t_theirs) << "seed " << t_seed << " draw " << i;
            ASSERT_GE(t_ours, 0.0);
            ASSERT_LT(t_ours, 1.0);
        }
    }
}

TEST(Random, SeedZeroFirstDrawIsOneStepFromTheFixedLowLimb)
{
    SeedBoth(0);
    // One step of the 48-bit generator by hand: seed 0 leaves 0x330E as the whole starting state.
    // The mask keeps 48 bits, and dividing by 2 to the 48th gives a value below 1.
    const uint64_t t_next = (0x5DEECE66Dull * 0x330Eull + 0xBull) & 0xFFFFFFFFFFFFull;
    EXPECT_EQ(TQRandomReal(), double(t_next) / 281474976710656.0);
}

TEST(Random, ReseedingRestartsTheSequence)
{
    g_randomseed = 987654;
    TQRandomSeed();
    double t_first[4];
    for (double &t_value : t_first)
        t_value = TQRandomReal();
    g_randomseed = 987654;
    TQRandomSeed();
    for (double t_value : t_first)
        EXPECT_EQ(TQRandomReal(), t_value);
}

TEST(Random, ScaledIntegerStaysInRangeAndAdvancesOnce)
{
    SeedBoth(2024);
    for (int i = 0; i < 2000; i++)
    {
        // Runs through bounds from 1 to 1000; i = 1 gives 1 + 919 = 920.
        int32_t t_n = 1 + (i * 7919) % 1000;
        double t_r = drand48();
        int32_t t_value = TQRandomScaledInteger(t_n);
        ASSERT_GE(t_value, 0);
        ASSERT_LT(t_value, t_n);
        ASSERT_EQ(t_value, int32_t(t_n * static_cast<long double>(t_r)));
    }
    // Equal draws here show that each scaled integer used exactly one step.
    EXPECT_EQ(TQRandomReal(), drand48());
}

TEST(Random, ScaledIntegerOfOneOrZeroIsZero)
{
    SeedBoth(5);
    for (int i = 0; i < 100; i++)
    {
        EXPECT_EQ(TQRandomScaledInteger(1), 0);
        EXPECT_EQ(TQRandomScaledInteger(0), 0);
    }
}

TEST(Random, StartUpSeedIsStoredAndInUse)
{
    TQEngineInitializeTables();
    // Read before any reseeding, so that replaying this seed must give the same two draws.
    uint32_t t_seed = g_randomseed;
    double t_first = TQRandomReal();
    double t_second = TQRandomReal();
    SeedBoth(t_seed);
    EXPECT_EQ(t_first, TQRandomReal());
    EXPECT_EQ(t_second, TQRandomReal());
}

}  // namespace
