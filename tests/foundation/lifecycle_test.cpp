// Stopping and restarting the foundation inside one process. The test
// environment has already started it once; this test stops it and starts it
// again, so it must run in its own process (as every test does under CTest).

#include "foundation/foundation.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// What the step hook saw, and the step whose start it refuses.
struct StepLog
{
    std::vector<std::string> started;
    std::vector<std::string> stopped;
    std::string refused;
};

StepLog s_log;

bool RecordStep(const char *step, bool starting)
{
    (starting ? s_log.started : s_log.stopped).push_back(step);
    return !(starting && s_log.refused == step);
}

// Watches the steps for the length of one test.
class FoundationStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_log = StepLog();
        TQFoundationTestSetStepHook(RecordStep);
    }
    void TearDown() override { TQFoundationTestSetStepHook(nullptr); }
};

std::vector<std::string> Reversed(std::vector<std::string> steps)
{
    return std::vector<std::string>(steps.rbegin(), steps.rend());
}

TEST_F(FoundationStepsTest, StopIsTheReverseOfStart)
{
    TQFoundationFinalize();
    std::vector<std::string> t_stopped = s_log.stopped;
    ASSERT_TRUE(TQFoundationInitialize());

    ASSERT_FALSE(s_log.started.empty());
    EXPECT_EQ(s_log.started.front(), "unicode");
    EXPECT_EQ(t_stopped, Reversed(s_log.started));
}

TEST_F(FoundationStepsTest, FailedStartUndoesWhatItStarted)
{
    TQFoundationFinalize();

    // A unit in the middle: values of many kinds exist by then.
    s_log = StepLog();
    s_log.refused = "locale";
    EXPECT_FALSE(TQFoundationInitialize());
    ASSERT_EQ(s_log.started.back(), "locale");
    EXPECT_EQ(s_log.stopped, Reversed(s_log.started)) << "the failed unit and every one before it stop, last first";
    EXPECT_EQ(kTQNull, nullptr);
    EXPECT_EQ(kTQTrue, nullptr);
    EXPECT_EQ(kTQEmptyString, nullptr);
    EXPECT_EQ(kTQEmptyArray, nullptr);
    EXPECT_EQ(kTQEmptyData, nullptr);
    for (uint32_t t_code = 0; t_code < 8; ++t_code)
        EXPECT_EQ(TQValueTestGetPoolCount(TQValueTypeCode(t_code)), 0u) << t_code;

    // The last unit failing undoes all the others.
    s_log = StepLog();
    s_log.refused = "objc";
    EXPECT_FALSE(TQFoundationInitialize());
    EXPECT_EQ(s_log.stopped, Reversed(s_log.started));
    EXPECT_EQ(kTQNull, nullptr);

    // Nothing was left half-started: the next start succeeds.
    s_log = StepLog();
    ASSERT_TRUE(TQFoundationInitialize());
    EXPECT_TRUE(s_log.stopped.empty());
    EXPECT_TRUE(TQStringIsEmpty(kTQEmptyString));
    EXPECT_EQ(TQNumberFetchAsInteger(kTQOne), 1);
}

TEST(FoundationLifecycleTest, FinalizeThenInitializeAgain)
{
    TQFoundationFinalize();
    EXPECT_EQ(kTQNull, nullptr);
    EXPECT_EQ(kTQTrue, nullptr);
    EXPECT_EQ(kTQFalse, nullptr);
    for (uint32_t t_code = 0; t_code < 8; ++t_code)
        EXPECT_EQ(TQValueTestGetPoolCount(TQValueTypeCode(t_code)), 0u) << t_code;

    ASSERT_TRUE(TQFoundationInitialize());
    EXPECT_NE(TQValueTestGetUniqueTableCapacity(), 0u);

    // The constants of every unit exist again and behave.
    EXPECT_EQ(TQValueGetTypeCode(kTQNull), kTQValueTypeCodeNull);
    EXPECT_EQ(TQValueHash(kTQTrue), 0xFEEDBEEFu);
    EXPECT_EQ(TQValueGetTypeInfo(kTQFalse), kTQBooleanTypeInfo);
    EXPECT_TRUE(TQStringIsEmpty(kTQEmptyString));
    EXPECT_TRUE(TQNameIsEmpty(kTQEmptyName));
    EXPECT_EQ(TQNumberFetchAsInteger(kTQOne), 1);

    EXPECT_EQ(tq_test::Describe(kTQTrue), "true");

    // Values made, interned and released in the new life.
    TQStringRef t_first, t_second;
    ASSERT_TRUE(TQStringCreateWithCString("second life", t_first));
    ASSERT_TRUE(TQStringCreateWithCString("second life", t_second));
    TQValueRef t_first_unique, t_second_unique;
    ASSERT_TRUE(TQValueInterAndRelease(t_first, t_first_unique));
    ASSERT_TRUE(TQValueInterAndRelease(t_second, t_second_unique));
    EXPECT_EQ(t_first_unique, t_second_unique);
    TQValueRelease(t_first_unique);
    TQValueRelease(t_second_unique);

    TQNumberRef t_number;
    ASSERT_TRUE(TQNumberCreateWithReal(2.5, t_number));
    EXPECT_EQ(TQValueHash(t_number), TQHashDouble(2.5));
    TQValueRelease(t_number);

    TQErrorReset();
    EXPECT_FALSE(TQErrorIsPending());
}

}  // namespace
