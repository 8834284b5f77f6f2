// The web platform's JavaScript objects on a platform without them: values
// that exist convert to pointers and back, nothing else is taken for one,
// and running JavaScript always fails.

#include "engine/exec/js-object.h"
#include "engine/extensions/emscripten-natives.h"

#include "foundation/error.h"

#include <gtest/gtest.h>

namespace
{

TEST(EmscriptenNatives, ALiveObjectRoundTripsAndAStrayPointerIsRefused)
{
    ASSERT_NE(TQJSObjectTypeInfo(), nullptr);
    TQValueRef t_object = nullptr;
    ASSERT_TRUE(TQJSObjectCreate(7, nullptr, t_object));
    void *t_pointer = nullptr;
    TQEmscriptenPointerFromJSObject(t_object, &t_pointer);
    EXPECT_EQ(t_pointer, t_object);
    TQValueRef t_back = nullptr;
    TQEmscriptenPointerToJSObject(t_pointer, &t_back);
    ASSERT_EQ(t_back, t_object);
    EXPECT_EQ(TQJSObjectGetID(t_back), 7u);
    TQValueRelease(t_back);
    TQValueRelease(t_object);

    // Gone now: the same pointer is no longer an object.
    TQValueRef t_stray = nullptr;
    TQEmscriptenPointerToJSObject(t_pointer, &t_stray);
    EXPECT_EQ(t_stray, nullptr);
    TQErrorRef t_error = nullptr;
    ASSERT_TRUE(TQErrorCatch(t_error));
    TQValueRelease(t_error);
    int t_not_a_value = 0;
    TQEmscriptenPointerToJSObject(&t_not_a_value, &t_stray);
    EXPECT_EQ(t_stray, nullptr);
    ASSERT_TRUE(TQErrorCatch(t_error));
    TQValueRelease(t_error);
}

TEST(EmscriptenNatives, JavaScriptNeverRunsHere)
{
    TQValueRef t_result = nullptr;
    EXPECT_FALSE(TQEmscriptenEvaluateJavaScriptWithArguments(kTQEmptyString, nullptr, &t_result));
    EXPECT_FALSE(TQEmscriptenWrapJSEventHandler(kTQNull, &t_result));
    EXPECT_EQ(t_result, nullptr);
    EXPECT_FALSE(TQErrorIsPending());
}

}  // namespace
