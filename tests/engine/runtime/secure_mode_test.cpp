/*
 * Tests the mask of forbidden categories behind secure mode. Two families of functions read it:
 * the checks return false and add an error made of a code and the caller's two numbers, while the
 * can functions just answer. The tables pair each function with its bit, and the tests set the
 * mask and run whole tables against it. The fixture puts its own error list and an empty mask in
 * the globals and restores the old ones afterwards.
 */
#include "engine/runtime/secure-mode.h"

#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct CheckCase
{
    uint32_t bit;
    bool (*check)(uint16_t, uint16_t);
    uint16_t code;
};

// Reading and writing the registry share code 682, so the error text alone cannot tell them apart;
// the returned bool does.
const CheckCase kChecks[] = {
    {kTQSecurityDisk, TQSecurityCheckDisk, 679},
    {kTQSecurityNetwork, TQSecurityCheckNetwork, 680},
    {kTQSecurityProcess, TQSecurityCheckProcess, 681},
    {kTQSecurityRegistryRead, TQSecurityCheckRegistryRead, 682},
    {kTQSecurityRegistryWrite, TQSecurityCheckRegistryWrite, 682},
    {kTQSecurityPrinting, TQSecurityCheckPrinting, 684},
    {kTQSecurityPrivacy, TQSecurityCheckPrivacy, 685},
    {kTQSecurityAppleScript, TQSecurityCheckAppleScript, 696},
    {kTQSecurityDoAlternate, TQSecurityCheckDoAlternate, 697},
};

struct CanCase
{
    uint32_t bit;
    bool (*can)();
};

// Plain shifts instead of the named constants pin the bit positions down. Externals and extensions
// appear here and not in kChecks.
const CanCase kCans[] = {
    {1u << 0, TQSecurityCanAccessDisk},
    {1u << 1, TQSecurityCanAccessNetwork},
    {1u << 5, TQSecurityCanPrint},
    {1u << 7, TQSecurityCanUseAppleScript},
    {1u << 8, TQSecurityCanDoAlternate},
    {1u << 9, TQSecurityCanUseExternals},
    {1u << 10, TQSecurityCanLoadExtensions},
};

class SecureMode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the assertion below can leave SetUp early, because TearDown still runs then
        // and writes these values back.
        m_saved_errors = TQExecErrors;
        m_saved_mask = g_secure_mode_mask;
        m_saved_flag = g_secure_mode;
        ASSERT_TRUE(TQErrorListCreate(m_errors));
        TQExecErrors = m_errors;
        g_secure_mode_mask = 0;
        g_secure_mode = false;
    }

    void TearDown() override
    {
        // The global is pointed back at the old list before the test's own list is deleted.
        TQExecErrors = m_saved_errors;
        g_secure_mode_mask = m_saved_mask;
        g_secure_mode = m_saved_flag;
        TQErrorListDelete(m_errors);
    }

    // Returns the list as text, one error per line. A failure yields a marker that no test
    // expects, so it surfaces as a mismatch.
    std::string Errors()
    {
        TQStringRef t_text;
        if (!m_errors->copyText(t_text))
            return "<failed>";
        char *t_utf8;
        uindex_t t_length;
        std::string t_result = "<unconvertible>";
        if (TQStringConvertToUTF8(t_text, t_utf8, t_length))
        {
            // Copies by length before the converted buffer is freed.
            t_result.assign(t_utf8, t_length);
            TQMemoryDeallocate(t_utf8);
        }
        TQValueRelease(t_text);
        return t_result;
    }

    TQErrorList *m_errors = nullptr;
    TQErrorList *m_saved_errors = nullptr;
    uint32_t m_saved_mask = 0;
    bool m_saved_flag = false;
};

// With one bit set, each check is run and one alone may refuse. The list must then hold a single
// entry, such as "679,12,3" for disk, which also shows that passing checks add nothing.
TEST_F(SecureMode, EachBitRefusesOnlyItsOwnCheckWithItsCode)
{
    for (const CheckCase &t_case : kChecks)
    {
        g_secure_mode_mask = t_case.bit;
        // Keeps the entry of the previous mask out of the comparison.
        m_errors->clear();
        for (const CheckCase &t_other : kChecks)
        {
            bool t_refused = t_other.bit == t_case.bit;
            EXPECT_EQ(t_other.check(12, 3), !t_refused) << "mask " << t_case.bit << " check of " << t_other.bit;
        }
        EXPECT_EQ(Errors(), std::to_string(t_case.code) + ",12,3") << "mask " << t_case.bit;
    }
}

TEST_F(SecureMode, EachBitAnswersOnlyItsOwnCan)
{
    for (const CanCase &t_case : kCans)
    {
        g_secure_mode_mask = t_case.bit;
        for (const CanCase &t_other : kCans)
            EXPECT_EQ(t_other.can(), t_other.bit != t_case.bit) << "mask " << t_case.bit;
    }
    // Unlike the checks, these leave no error even when the answer is no.
    EXPECT_TRUE(m_errors->isEmpty());
}

TEST_F(SecureMode, FullSecureModeRefusesEverything)
{
    TQSecuritySetSecureMode();
    EXPECT_TRUE(g_secure_mode);
    EXPECT_TRUE(TQSecurityGetSecureMode());
    EXPECT_EQ(TQSecurityGetPermissions(), 0u);
    for (const CanCase &t_case : kCans)
        EXPECT_FALSE(t_case.can());
    for (const CheckCase &t_case : kChecks)
        EXPECT_FALSE(t_case.check(0, 0));
    // Errors appear in the order of kChecks, and both registry checks leave their own line.
    EXPECT_EQ(Errors(), "679,0,0\n680,0,0\n681,0,0\n682,0,0\n682,0,0\n684,0,0\n685,0,0\n696,0,0\n697,0,0");
}

// Permissions are the eleven category bits, 2047 in total, minus the mask. Taking disk away leaves
// 2046, and asking for 2047 again does not bring it back.
TEST_F(SecureMode, PermissionsCanOnlyBeTakenAway)
{
    EXPECT_FALSE(TQSecurityGetSecureMode());
    EXPECT_EQ(TQSecurityGetCategories(), 2047u);
    EXPECT_EQ(TQSecurityGetPermissions(), 2047u);

    TQSecuritySetPermissions(2047u & ~kTQSecurityDisk);
    EXPECT_FALSE(TQSecurityCanAccessDisk());
    EXPECT_EQ(TQSecurityGetPermissions(), 2046u);

    TQSecuritySetPermissions(2047);
    EXPECT_FALSE(TQSecurityCanAccessDisk());
    EXPECT_TRUE(TQSecurityCanAccessNetwork());

    // Bits beyond the eleven neither grant nor forbid anything.
    TQSecuritySetPermissions(0xFFFFFFFFu & ~kTQSecurityNetwork);
    // Disk is still set from the first call, and network has joined it; the high bits left no
    // trace.
    EXPECT_EQ(g_secure_mode_mask, kTQSecurityDisk | kTQSecurityNetwork);

    // Forbidding each category one way or the other amounts to secure mode, without a call to
    // TQSecuritySetSecureMode.
    TQSecuritySetPermissions(0);
    EXPECT_TRUE(TQSecurityGetSecureMode());
}

// The refusal depends on the mask and not on whether the error could be recorded: a locked list
// stays empty, yet the check returns false.
TEST_F(SecureMode, LockedListStillRefuses)
{
    g_secure_mode_mask = kTQSecurityNetwork;
    m_errors->setLocked(true);
    EXPECT_FALSE(TQSecurityCheckNetwork(1, 1));
    EXPECT_TRUE(TQSecurityCheckDisk(1, 1));
    EXPECT_TRUE(m_errors->isEmpty());
}

TEST(SecureModeNames, CategoryNamesInBitOrder)
{
    // The index is the bit number. The loop runs to kTQSecurityCategoryCount, so a new category
    // needs its name here too.
    const char *const kExpected[] = {"disk", "network", "process", "registryRead", "registryWrite", "printing",
                                     "privacy", "applescript", "doalternate", "external", "extension"};
    for (uint32_t i = 0; i < kTQSecurityCategoryCount; i++)
        EXPECT_STREQ(kTQSecurityCategoryNames[i], kExpected[i]);
}

}  // namespace
