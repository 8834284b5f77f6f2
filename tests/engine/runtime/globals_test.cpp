/*
 * Checks the values TQEngineInitializeGlobals gives the engine's globals, and the guard against
 * runaway recursion. One guard test covers the distance arithmetic alone, on made-up addresses.
 * The other runs the live check, which measures how far the current stack position lies from
 * g_stack_base and compares that with g_recursionlimit. It changes process-wide globals, so it
 * puts the base and the limit back at the end.
 */
#include "engine/boot/engine-life.h"
#include "engine/exec/global-settings.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/globals.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

TEST(EngineGlobals, StartValues)
{
    // Both start with values that differ from the expected ones, so the checks fail unless the
    // initializer really writes them.
    g_quit = true;
    g_idlerate = 1;
    TQEngineInitializeGlobals();
    EXPECT_FALSE(g_quit);
    EXPECT_EQ(g_idlerate, 200u);
    EXPECT_EQ(g_recursionlimit, 400000u);
    EXPECT_EQ(g_stackfileversion, 8100u);
    EXPECT_EQ(g_tool, kTQToolBrowse);
    EXPECT_EQ(g_recordcompression, 0x72617720u);  // "raw "
    EXPECT_EQ(g_linkvisitedcolor.red, 0x5144);
    EXPECT_EQ(g_linkvisitedcolor.blue, 0x8038);
    EXPECT_TRUE(g_memory_map);
    EXPECT_DOUBLE_EQ(g_maximum_wait, 60.0);
    ASSERT_NE(g_logmessage, nullptr);
    EXPECT_TRUE(TQStringIsEqualToCString(TQNameGetString(g_logmessage), "log", kTQStringCompareExact));
    TQEngineFinalizeGlobals();
}

TEST(RecursionGuard, StackDistanceNeverWrapsNearEitherEndOfTheAddressSpace)
{
    constexpr uintptr_t kTop = UINTPTR_MAX;
    const struct
    {
        // The distance is the absolute difference: 5000 and 1000 give 4000 in either order, where
        // a plain subtraction would wrap one way.
        uintptr_t base, position, distance;
    } t_cases[] = {
        {5000, 1000, 4000},            // grown downwards
        {1000, 5000, 4000},            // grown upwards
        {kTop, kTop - 500000, 500000},  // a base at the very top
        {kTop - 500000, kTop, 500000},
        {400000, 0, 400000},
        {0, 400000, 400000},
        {kTop, 0, kTop},
        {0, kTop, kTop},
        {1234, 1234, 0},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(TQEngineStackDistance(t_case.base, t_case.position), t_case.distance)
            << t_case.base << " " << t_case.position;
}

TEST(RecursionGuard, MeasuresFromTheStackBaseAndCanBeSwitchedOff)
{
    uintptr_t t_saved_base = g_stack_base;
    uint32_t t_saved_limit = g_recursionlimit;
    char t_marker;
    const uintptr_t t_here = reinterpret_cast<uintptr_t>(&t_marker);
    g_recursionlimit = 400000;

    // The base goes on either side of here that has room, so no address the
    // test makes wraps, wherever the stack lies.
    int t_sides = 0;
    for (bool t_above : {true, false})
    {
        if (t_above ? t_here > UINTPTR_MAX - 500000 : t_here < 500000)
            continue;
        t_sides++;
        SCOPED_TRACE(t_above ? "base above" : "base below");
        auto t_base = [&](uintptr_t distance) { return t_above ? t_here + distance : t_here - distance; };
        // The limit is 400000, so 1000 must pass and 500000 must trip. Both stay far from the
        // limit because the callee's own frame shifts the measured distance a little.
        g_stack_base = t_base(1000);
        EXPECT_FALSE(TQEngineRecursionLimitExceeded());
        g_stack_base = t_base(500000);
        EXPECT_TRUE(TQEngineRecursionLimitExceeded());
        g_recursion_check = false;
        EXPECT_FALSE(TQEngineRecursionLimitExceeded());
        g_recursion_check = true;
    }
    // Without this the test would pass unchecked if both sides were skipped.
    EXPECT_GT(t_sides, 0);

    g_stack_base = t_saved_base;
    g_recursionlimit = t_saved_limit;
}

