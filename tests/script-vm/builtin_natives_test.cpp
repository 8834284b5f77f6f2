// The virtual machine's own natives: the NUL-terminated string types of
// "com.kestrix.foreign" and the error types the module initialisers make.

#include "script-vm/builtin-natives.h"

#include "tests/script-vm/vm-test-support.h"

#include "foundation/foreign.h"
#include "foundation/name.h"

#include <gtest/gtest.h>

namespace
{

// Runs one set of checks over three NUL-terminated string types. The parameter is the function
// that returns a type and not the type itself, because the types exist only between
// TQForeignModuleInitialize and TQForeignModuleFinalize, while the parameter list is built outside
// that span. Export turns a string into a foreign value, and the import_value of the type's
// descriptor turns its contents back. The tests after the suite set up and finalize their modules
// themselves.
class StringTypes : public ::testing::TestWithParam<TQTypeInfoRef (*)()>
{
protected:
    void SetUp() override { ASSERT_TRUE(TQForeignModuleInitialize()); }
    void TearDown() override
    {
        // An error still pending after a failed check is dropped here, so that it cannot show up
        // in the next test.
        TQForeignModuleFinalize();
        TQErrorReset();
    }
    // The first call yields the function and the second the type, looked up afresh at each use.
    TQTypeInfoRef Type() const { return GetParam()(); }
};

TEST_P(StringTypes, RoundTripText)
{
    TQStringRef t_text = nullptr;
    // The byte above 0x7F makes the round trip depend on the type's encoding, which plain ASCII
    // would not show. The space after it ends the hex escape.
    ASSERT_TRUE(TQStringCreateWithCString("caf\xe9 au lait", t_text));
    TQForeignValueRef t_foreign = nullptr;
    ASSERT_TRUE(TQForeignValueExport(Type(), t_text, t_foreign));
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(Type());
    TQValueRef t_back = nullptr;
    ASSERT_TRUE(t_descriptor->import_value(t_descriptor, TQForeignValueGetContentsPtr(t_foreign), false, t_back));
    EXPECT_TRUE(TQValueIsEqualTo(t_back, t_text)) << vmtest::Text(static_cast<TQStringRef>(t_back));
    TQValueRelease(t_back);
    TQValueRelease(t_foreign);
    TQValueRelease(t_text);
}

TEST_P(StringTypes, ExportRefusesAnEmbeddedNul)
{
    // The text is built from an array and the count 3, since a C string would end at the zero in
    // the middle.
    const unichar_t t_chars[] = {'a', 0, 'b'};
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithChars(t_chars, 3, t_text));
    TQForeignValueRef t_foreign = nullptr;
    EXPECT_FALSE(TQForeignValueExport(Type(), t_text, t_foreign));
    TQErrorRef t_error = nullptr;
    // The caught error belongs to the test, which releases it below.
    ASSERT_TRUE(TQErrorCatch(t_error));
    EXPECT_EQ(TQErrorGetType(t_error), kTQForeignNullInZStringErrorTypeInfo);
    EXPECT_EQ(vmtest::Text(TQErrorGetMessage(t_error)), "cannot export char U+0000 in nul-terminated string buffer");
    TQValueRelease(t_error);
    TQValueRelease(t_text);
}

TEST_P(StringTypes, EqualTextEqualsAndHashesAlikeAndNullsAreEqual)
{
    TQForeignValueRef t_one = nullptr, t_two = nullptr, t_other = nullptr;
    ASSERT_TRUE(TQForeignValueExport(Type(), TQSTR("same"), t_one));
    ASSERT_TRUE(TQForeignValueExport(Type(), TQSTR("same"), t_two));
    // Same length and a different last character: a comparison of lengths or of a prefix would
    // wrongly find it equal.
    ASSERT_TRUE(TQForeignValueExport(Type(), TQSTR("samf"), t_other));
    EXPECT_TRUE(TQValueIsEqualTo(t_one, t_two));
    EXPECT_EQ(TQValueHash(t_one), TQValueHash(t_two));
    EXPECT_FALSE(TQValueIsEqualTo(t_one, t_other));

    // The contents of these types are a pointer, so the value is created from the address of a
    // pointer variable, here one that holds null.
    void *t_null = nullptr;
    TQForeignValueRef t_null_one = nullptr, t_null_two = nullptr;
    ASSERT_TRUE(TQForeignValueCreate(Type(), &t_null, t_null_one));
    ASSERT_TRUE(TQForeignValueCreate(Type(), &t_null, t_null_two));
    EXPECT_TRUE(TQValueIsEqualTo(t_null_one, t_null_two));
    EXPECT_FALSE(TQValueIsEqualTo(t_null_one, t_one));
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(Type());
    EXPECT_FALSE(t_descriptor->is_defined(TQForeignValueGetContentsPtr(t_null_one)));
    EXPECT_TRUE(t_descriptor->is_defined(TQForeignValueGetContentsPtr(t_one)));
    for (TQValueRef t_value : {t_one, t_two, t_other, t_null_one, t_null_two})
        TQValueRelease(t_value);
}

INSTANTIATE_TEST_SUITE_P(Each, StringTypes,
                         ::testing::Values(TQNativeCStringTypeInfo, TQWStringTypeInfo, TQUTF8StringTypeInfo));

TEST(StringTypesTest, WideCopyOfEmptyTextIsOneTerminator)
{
    ASSERT_TRUE(TQForeignModuleInitialize());
    TQForeignValueRef t_empty = nullptr;
    ASSERT_TRUE(TQForeignValueExport(TQWStringTypeInfo(), kTQEmptyString, t_empty));
    // The contents pointer leads to the slot that holds the string pointer, hence the cast to a
    // pointer to a pointer and one dereference.
    const unichar_t *t_chars = *static_cast<unichar_t **>(TQForeignValueGetContentsPtr(t_empty));
    ASSERT_NE(t_chars, nullptr);
    EXPECT_EQ(t_chars[0], 0);
    TQValueRelease(t_empty);
    TQForeignModuleFinalize();
}

TEST(StringTypesTest, TypesAreNamedInTheForeignModule)
{
    ASSERT_TRUE(TQForeignModuleInitialize());
    EXPECT_EQ(vmtest::Text(TQNameGetString(TQNamedTypeInfoGetName(TQUTF8StringTypeInfo()))),
              "com.kestrix.foreign.UTF8String");
    TQForeignModuleFinalize();
    // Finalizing sets both the type and the error type back to null, so neither may be fetched
    // once and kept across it.
    EXPECT_EQ(TQUTF8StringTypeInfo(), nullptr);
    EXPECT_EQ(kTQForeignNullInZStringErrorTypeInfo, nullptr);
}

TEST(MathModuleTest, DomainErrorHasItsNameDomainAndMessage)
{
    ASSERT_TRUE(TQMathModuleInitialize());
    TQErrorRef t_error = nullptr;
    // Only the type and a null are passed, so the message and the domain checked below come from
    // the error type.
    ASSERT_TRUE(TQErrorCreate(kTQMathDomainErrorTypeInfo, nullptr, t_error));
    EXPECT_EQ(vmtest::Text(TQErrorGetMessage(t_error)), "mathematical function domain error");
    EXPECT_EQ(vmtest::Text(TQNameGetString(TQErrorGetDomain(t_error))), "math");
    EXPECT_EQ(vmtest::Text(TQNameGetString(TQNamedTypeInfoGetName(kTQMathDomainErrorTypeInfo))),
              "com.kestrix.math.DomainError");
    TQValueRelease(t_error);
    TQMathModuleFinalize();
    EXPECT_EQ(kTQMathDomainErrorTypeInfo, nullptr);
}

}  // namespace
