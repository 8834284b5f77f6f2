// Stopping and restarting the foundation inside one process. The test
// environment has already started it once; this test stops it and starts it
// again, so it must run in its own process (as every test does under CTest).

#include "foundation/foundation.h"
#include "test-support.h"

#include <gtest/gtest.h>

namespace
{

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
