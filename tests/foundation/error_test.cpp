/*
 * Checks the runtime's error values and the single slot that holds a pending one. Errors are built
 * from a type, a message template and a list of key/value pairs, and the expanded message is read
 * back. Thrown errors then go through the slot by way of throw, peek, catch and reset, with retain
 * counts showing who holds a reference at each step. The remaining tests cover the builtin error
 * types, backtrace levels and the general value operations. Some tests end with an error still
 * pending, so what the slot holds carries over from one step to the next unless it is caught or
 * reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "test-support.h"

namespace
{
using tq_test::Describe;
using tq_test::MakeString;
using tq_test::ToStd;

// Ends a key/value list. It is read where the next key would stand, hence the character pointer
// type; a null in a value's place does not end the list.
const char *const kEnd = nullptr;

// Returns a reference the caller must release. The generic type's own template is "%{reason}", so
// the message comes out as the given text. A failed creation is reported without stopping the
// test, because the fatal gtest checks cannot be used in a function that returns a value.
TQErrorRef MakeGenericError(const char *reason)
{
    TQStringRef t_reason = MakeString(reason);
    TQErrorRef t_error = nullptr;
    EXPECT_TRUE(TQErrorCreateS(t_error, kTQGenericErrorTypeInfo, "reason", static_cast<TQValueRef>(t_reason), kEnd));
    TQValueRelease(t_reason);
    return t_error;
}

using ErrorTest = tq_test::ResetErrorTest;
}  // namespace

TEST_F(ErrorTest, MessageTemplateExpansion)
{
    TQStringRef t_boom = MakeString("boom");
    TQNumberRef t_integer, t_real;
    ASSERT_TRUE(TQNumberCreateWithInteger(42, t_integer));
    ASSERT_TRUE(TQNumberCreateWithReal(2.5, t_real));

    // A row with a null key goes through the creator that takes an info array and passes none,
    // while the other rows pass one key/value pair.
    struct Case
    {
        const char *message;
        const char *key;  // null: no info array at all
        TQValueRef value;
        const char *expected;
    };
    // Key lookup ignores case, and a key that is not found expands to nothing. "%%" is consumed
    // first, so "%%{reason}" leaves "{reason}" as plain text behind one percent sign. A percent
    // sign before other text stays as it is. Without a closing brace the name itself is written,
    // as in "ab%{reason" giving "abreason", but a bare "%{" at the end is kept.
    const Case kCases[] = {
        {"%{reason}", "reason", t_boom, "boom"},
        {"%{reason}", "REASON", t_boom, "boom"},
        {"%{REASON}", "reason", t_boom, "boom"},
        {"%{reason}", nullptr, nullptr, ""},
        {"<%{reason}>", "other", t_boom, "<>"},
        {"a%{reason}b%{reason}c", "reason", t_boom, "aboombboomc"},
        {"n=%{n}", "n", t_integer, "n=42"},
        {"r=%{r}", "r", t_real, "r=2.500000"},
        {"100%%", nullptr, nullptr, "100%"},
        {"%%{reason}", "reason", t_boom, "%{reason}"},
        {"50% off", nullptr, nullptr, "50% off"},
        {"50%", nullptr, nullptr, "50%"},
        {"%", nullptr, nullptr, "%"},
        {"ab%{", nullptr, nullptr, "ab%{"},
        {"ab%{reason", "reason", t_boom, "abreason"},
        {"ab%{k", "k", t_boom, "abk"},
        {"%x%{reason}%", "reason", t_boom, "%xboom%"},
        {"no placeholders", nullptr, nullptr, "no placeholders"},
        {"", nullptr, nullptr, ""},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.message);
        TQStringRef t_message = MakeString(t_case.message);
        TQErrorRef t_error = nullptr;
        if (t_case.key != nullptr)
            ASSERT_TRUE(TQErrorCreateWithMessageS(t_error, kTQGenericErrorTypeInfo, t_message, t_case.key,
                                                  t_case.value, kEnd));
        else
            ASSERT_TRUE(TQErrorCreateWithMessage(kTQGenericErrorTypeInfo, t_message, nullptr, t_error));
        EXPECT_EQ(ToStd(TQErrorGetMessage(t_error)), t_case.expected);
        // The info array is null exactly in the rows that supplied no pairs.
        EXPECT_EQ(TQErrorGetInfo(t_error) == nullptr, t_case.key == nullptr);
        // Creating an error must not make it pending; that takes a throw.
        EXPECT_FALSE(TQErrorIsPending());
        TQValueRelease(t_error);
        TQValueRelease(t_message);
    }

    TQValueRelease(t_real);
    TQValueRelease(t_integer);
    TQValueRelease(t_boom);
}

TEST_F(ErrorTest, PairsSkipNullValuesAndKeepKeysCaseSensitively)
{
    TQStringRef t_a = MakeString("a");
    TQStringRef t_b = MakeString("b");
    TQErrorRef t_error;
    // The null value drops its own pair and expands to nothing, yet the pairs behind it still
    // arrive, so two of three entries remain.
    ASSERT_TRUE(TQErrorCreateWithMessageS(t_error, kTQGenericErrorTypeInfo, TQSTR("[%{skipped}]"), "skipped",
                                          static_cast<TQValueRef>(nullptr), "Key", static_cast<TQValueRef>(t_a),
                                          "KEY", static_cast<TQValueRef>(t_b), kEnd));
    EXPECT_EQ(ToStd(TQErrorGetMessage(t_error)), "[]");

    TQArrayRef t_info = TQErrorGetInfo(t_error);
    ASSERT_NE(t_info, nullptr);
    EXPECT_EQ(TQArrayGetCount(t_info), 2u);
    TQValueRef t_value;
    // With the flag set, "Key" and "KEY" are separate entries, although template expansion ignores
    // case. The fetched value is the very object passed in and is borrowed, so it is not released
    // here.
    EXPECT_TRUE(TQArrayFetchValue(t_info, true, TQNAME("Key"), t_value));
    EXPECT_EQ(t_value, t_a);
    EXPECT_TRUE(TQArrayFetchValue(t_info, true, TQNAME("KEY"), t_value));
    EXPECT_EQ(t_value, t_b);
    EXPECT_FALSE(TQArrayFetchValue(t_info, true, TQNAME("skipped"), t_value));

    TQValueRelease(t_error);
    TQValueRelease(t_b);
    TQValueRelease(t_a);
}

TEST_F(ErrorTest, ThrowAndCatch)
{
    TQErrorRef t_first = MakeGenericError("first");
    TQErrorRef t_second = MakeGenericError("second");

    // Throwing returns false, which lets a failing function end with "return TQErrorThrow(...)".
    EXPECT_FALSE(TQErrorThrow(t_first));
    EXPECT_FALSE(TQErrorThrow(t_second));
    // The last throw wins; the first is no longer held by the slot.
    EXPECT_EQ(TQErrorPeek(), t_second);
    // The first error went from 1 to 2 when thrown and back to 1 when it was replaced. The second
    // has the local reference and the slot's.
    EXPECT_EQ(TQValueGetRetainCount(t_first), 1u);
    EXPECT_EQ(TQValueGetRetainCount(t_second), 2u);

    TQErrorRef t_caught = nullptr;
    ASSERT_TRUE(TQErrorCatch(t_caught));
    EXPECT_EQ(t_caught, t_second);
    EXPECT_FALSE(TQErrorIsPending());
    EXPECT_EQ(TQErrorPeek(), nullptr);
    // Catching hands a reference to the caller. It is the same object as t_second, so two releases
    // are due: this one and the one for the creation.
    TQValueRelease(t_caught);

    TQValueRelease(t_second);
    TQValueRelease(t_first);
}

TEST_F(ErrorTest, RethrowingThePendingErrorKeepsItAlive)
{
    TQErrorRef t_error = MakeGenericError("again");
    TQErrorThrow(t_error);
    TQValueRelease(t_error);  // the slot holds the only reference now

    // The slot must take its new reference before dropping the old one. In the other order the
    // count would go from 1 to 0 and the error would be freed while being thrown.
    EXPECT_FALSE(TQErrorThrow(TQErrorPeek()));
    ASSERT_EQ(TQErrorPeek(), t_error);
    EXPECT_EQ(TQValueGetRetainCount(t_error), 1u);
    EXPECT_EQ(ToStd(TQErrorGetMessage(t_error)), "again");
}

TEST_F(ErrorTest, CatchWithNothingPendingLeavesTheOutParameterAlone)
{
    TQErrorRef t_sentinel = MakeGenericError("sentinel");
    // Starting from a known non-null value shows that a failed catch does not even write null.
    TQErrorRef t_out = t_sentinel;
    EXPECT_FALSE(TQErrorCatch(t_out));
    EXPECT_EQ(t_out, t_sentinel);
    TQErrorReset();
    EXPECT_FALSE(TQErrorIsPending());
    TQValueRelease(t_sentinel);
}

TEST_F(ErrorTest, ThrowHelpersUseTheBuiltinTypes)
{
    TQStringRef t_reason = MakeString("it broke");
    struct Case
    {
        bool (*thrower)(TQStringRef);
        // Address of the global, so the type is read when the row runs.
        TQTypeInfoRef *type;
    };
    const Case kCases[] = {{TQErrorThrowGeneric, &kTQGenericErrorTypeInfo},
                           {TQErrorThrowUnimplemented, &kTQUnimplementedErrorTypeInfo}};
    for (const Case &t_case : kCases)
    {
        EXPECT_FALSE(t_case.thrower(t_reason));
        // Peek lends the slot's reference, so nothing is released here; the reset below ends its
        // life.
        TQErrorRef t_error = TQErrorPeek();
        ASSERT_NE(t_error, nullptr);
        EXPECT_EQ(TQErrorGetType(t_error), *t_case.type);
        EXPECT_EQ(ToStd(TQErrorGetMessage(t_error)), "it broke");
        EXPECT_TRUE(TQStringIsEqualToCString(TQNameGetString(TQErrorGetDomain(t_error)), "runtime",
                                             kTQStringCompareExact));
        TQErrorReset();
    }

    // "%{Why}" finds the key "why" because expansion ignores case.
    EXPECT_FALSE(TQErrorThrowGenericWithMessage(TQSTR("why: %{Why}"), "why", static_cast<TQValueRef>(t_reason), kEnd));
    ASSERT_TRUE(TQErrorIsPending());
    EXPECT_EQ(ToStd(TQErrorGetMessage(TQErrorPeek())), "why: it broke");
    TQValueRelease(t_reason);
}

TEST_F(ErrorTest, UnboundTypeErrorNamesTheType)
{
    TQTypeInfoRef t_named;
    // The name is created but bound to no type, which is the state this error reports.
    ASSERT_TRUE(TQNamedTypeInfoCreate(TQNAME("error.test.Unbound"), t_named));
    EXPECT_FALSE(TQErrorThrowUnboundType(t_named));
    ASSERT_TRUE(TQErrorIsPending());
    EXPECT_EQ(TQErrorGetType(TQErrorPeek()), kTQUnboundTypeErrorTypeInfo);
    // The bare name is filled in, not the "<type: ...>" form that describing a type gives.
    EXPECT_EQ(ToStd(TQErrorGetMessage(TQErrorPeek())), "attempt to use unbound named type error.test.Unbound");
    TQErrorReset();
    TQValueRelease(t_named);
}

TEST_F(ErrorTest, BuiltinTypes)
{
    struct Case
    {
        TQTypeInfoRef *type;
        const char *name;
        const char *message;
    };
    const Case kCases[] = {
        {&kTQOutOfMemoryErrorTypeInfo, "kestrix.lang.OutOfMemoryError", "out of memory"},
        {&kTQGenericErrorTypeInfo, "kestrix.lang.GenericError", "%{reason}"},
        {&kTQUnboundTypeErrorTypeInfo, "kestrix.lang.UnboundTypeError", "attempt to use unbound named type %{type}"},
        {&kTQUnimplementedErrorTypeInfo, "kestrix.lang.UnimplementedError", "%{reason}"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQTypeInfoRef t_type = *t_case.type;
        ASSERT_NE(t_type, nullptr);
        ASSERT_TRUE(TQTypeInfoIsNamed(t_type));
        EXPECT_TRUE(
            TQStringIsEqualToCString(TQNameGetString(TQNamedTypeInfoGetName(t_type)), t_case.name, kTQStringCompareExact));
        // The type returns its template unexpanded; placeholders are filled only for an error made
        // from it.
        EXPECT_EQ(ToStd(TQErrorTypeInfoGetMessage(t_type)), t_case.message);
        EXPECT_TRUE(TQStringIsEqualToCString(TQNameGetString(TQErrorTypeInfoGetDomain(t_type)), "runtime",
                                             kTQStringCompareExact));
    }
}

TEST_F(ErrorTest, OutOfMemoryIsOnePreallocatedError)
{
    EXPECT_FALSE(TQErrorThrowOutOfMemory());
    TQErrorRef t_first;
    ASSERT_TRUE(TQErrorCatch(t_first));
    EXPECT_EQ(TQErrorGetType(t_first), kTQOutOfMemoryErrorTypeInfo);
    EXPECT_EQ(ToStd(TQErrorGetMessage(t_first)), "out of memory");

    EXPECT_FALSE(TQErrorThrowOutOfMemory());
    // The second throw must give the same object, which shows that reporting exhausted memory does
    // not build a new error.
    EXPECT_EQ(TQErrorPeek(), t_first);
    TQValueRelease(t_first);
    TQErrorReset();

    // The slot's references come and go; the error itself stays.
    EXPECT_FALSE(TQErrorThrowOutOfMemory());
    EXPECT_EQ(TQErrorPeek(), t_first);
}

TEST_F(ErrorTest, BacktraceLevels)
{
    TQErrorRef t_error = MakeGenericError("trace");
    EXPECT_EQ(TQErrorGetDepth(t_error), 0u);
    EXPECT_EQ(TQErrorGetTargetAtLevel(t_error, 0), nullptr);

    TQStringRef t_targets[3] = {MakeString("one"), MakeString("two"), MakeString("three")};
    // Level i gets row 10 + i and column 20 + i, so level 2 holds 12 and 22. Level 0 is the first
    // one added.
    for (uindex_t i = 0; i < 3; i++)
        ASSERT_TRUE(TQErrorUnwind(t_error, t_targets[i], 10 + i, 20 + i));
    // Each node holds its target.
    EXPECT_EQ(TQValueGetRetainCount(t_targets[0]), 2u);

    EXPECT_EQ(TQErrorGetDepth(t_error), 3u);
    for (uindex_t i = 0; i < 3; i++)
    {
        EXPECT_EQ(TQErrorGetTargetAtLevel(t_error, i), t_targets[i]);
        EXPECT_EQ(TQErrorGetRowAtLevel(t_error, i), 10 + i);
        EXPECT_EQ(TQErrorGetColumnAtLevel(t_error, i), 20 + i);
    }
    // A level equal to the depth is already past the end and gives null or 0 rather than failing.
    EXPECT_EQ(TQErrorGetTargetAtLevel(t_error, 3), nullptr);
    EXPECT_EQ(TQErrorGetRowAtLevel(t_error, 3), 0u);
    EXPECT_EQ(TQErrorGetColumnAtLevel(t_error, 3), 0u);

    // Freeing the error must drop its hold on the targets, which brings their counts from 2 back
    // to 1.
    TQValueRelease(t_error);
    for (TQStringRef t_target : t_targets)
    {
        EXPECT_EQ(TQValueGetRetainCount(t_target), 1u);
        TQValueRelease(t_target);
    }
}

TEST_F(ErrorTest, ValueOperations)
{
    TQErrorRef t_a = MakeGenericError("one message");
    TQErrorRef t_b = MakeGenericError("another message");
    TQErrorRef t_c;
    ASSERT_TRUE(TQErrorCreateS(t_c, kTQUnimplementedErrorTypeInfo, "reason", static_cast<TQValueRef>(TQSTR("x")), kEnd));

    EXPECT_EQ(TQValueGetTypeCode(t_a), kTQValueTypeCodeError);
    EXPECT_EQ(TQValueGetTypeInfo(t_a), kTQGenericErrorTypeInfo);
    // Equality looks at the error type alone: different messages still compare equal. The hash
    // must therefore not depend on the message, and it is 0 for both types here.
    EXPECT_TRUE(TQValueIsEqualTo(t_a, t_b));
    EXPECT_FALSE(TQValueIsEqualTo(t_a, t_c));
    EXPECT_EQ(TQValueHash(t_a), 0u);
    EXPECT_EQ(TQValueHash(t_c), 0u);

    EXPECT_EQ(Describe(t_a), "one message");

    TQValueRelease(t_c);
    TQValueRelease(t_b);
    TQValueRelease(t_a);
}
