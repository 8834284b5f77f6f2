// JavaScript object values: equality by id, the description, and the release
// callback on the last reference.

#include "engine/exec/js-object.h"

#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Checks that JavaScript object values compare by id and report their end once, through a callback
// that records the id and counts its calls in the two statics below. The fixture registers the
// type before each test and zeroes the statics, so the counts belong to one test.
uint32_t s_released = 0;
uint32_t s_release_calls = 0;

void Released(uint32_t id)
{
    s_released = id;
    s_release_calls++;
}

class JSObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQJSObjectCreateTypeInfo());
        TQTypeInfoRef t_first = kTQJSObjectTypeInfo;
        // Creating the type a second time must succeed and keep the same type, so repeated
        // initialization does no harm.
        ASSERT_TRUE(TQJSObjectCreateTypeInfo());
        EXPECT_EQ(kTQJSObjectTypeInfo, t_first);
        s_released = 0;
        s_release_calls = 0;
    }
    void TearDown() override { TQJSObjectReleaseTypeInfo(); }
};

TEST_F(JSObjectTest, EqualByIdWhateverTheCallback)
{
    TQValueRef t_one = nullptr, t_two = nullptr;
    ASSERT_TRUE(TQJSObjectCreate(7, Released, t_one));
    ASSERT_TRUE(TQJSObjectCreate(7, nullptr, t_two));
    EXPECT_TRUE(TQValueIsEqualTo(t_one, t_two));
    EXPECT_EQ(TQValueHash(t_one), TQValueHash(t_two));
    EXPECT_EQ(TQJSObjectGetID(t_two), 7u);

    TQStringRef t_description = nullptr;
    ASSERT_TRUE(TQValueCopyDescription(t_one, t_description));
    char *t_text = nullptr;
    ASSERT_TRUE(TQStringConvertToUTF8String(t_description, t_text));
    EXPECT_EQ(std::string(t_text), "<javascript object 7>");
    TQMemoryDeallocate(t_text);
    TQValueRelease(t_description);

    // The equal value without a callback goes first: its end must not fire the callback that
    // belongs to the other one.
    TQValueRelease(t_two);
    EXPECT_EQ(s_release_calls, 0u);
    TQValueRelease(t_one);
    EXPECT_EQ(s_release_calls, 1u);
    EXPECT_EQ(s_released, 7u);
}

}  // namespace
