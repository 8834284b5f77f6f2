// Objective-C types on a platform without an Objective-C run time.

#include "foundation/foreign.h"
#include "foundation/objc.h"
#include "tests/foundation/test-support.h"

#include <cstring>
#include <string>

namespace
{

using tq_test::Describe;
using tq_test::ToStd;

class ObjcTest : public tq_test::NoPendingErrorTest
{
};

// Reads the name through the named-type accessor, so the type passed in has to be a named one.
std::string NameOf(TQTypeInfoRef type)
{
    return ToStd(TQNameGetString(TQNamedTypeInfoGetName(type)));
}

// Builds the expected text with the library's own formatter, so that a %p is spelled here just as
// it is in the descriptions under test. The text is copied out before the library string is
// released.
std::string Format(const char *format, void *pointer)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringFormat(t_string, format, pointer));
    std::string t_text = ToStd(t_string);
    TQValueRelease(t_string);
    return t_text;
}

// The foreign type's contents are one pointer-sized word, so the address of the local word is
// passed, not the word itself. Nothing here follows the word as a pointer, which lets callers use
// made-up numbers. The caller releases the result.
TQForeignValueRef MakeReference(TQTypeInfoRef type, uintptr_t word)
{
    void *t_word = reinterpret_cast<void *>(word);
    TQForeignValueRef t_value = nullptr;
    EXPECT_TRUE(TQForeignValueCreate(type, &t_word, t_value));
    return t_value;
}

TEST_F(ObjcTest, TypesExistUnderTheirNames)
{
    // The accessor function and the constant must name the same type info, since the tests use the
    // two interchangeably.
    EXPECT_EQ(TQObjcObjectTypeInfo(), kTQObjcObjectTypeInfo);
    EXPECT_EQ(NameOf(TQObjcObjectTypeInfo()), "com.kestrix.objc.ObjcObject");
    EXPECT_TRUE(TQTypeInfoIsCustom(TQNamedTypeInfoGetBoundTypeInfo(kTQObjcObjectTypeInfo)));
    EXPECT_EQ(TQCustomTypeInfoGetBaseTypeInfo(kTQObjcObjectTypeInfo), kTQNullTypeInfo);

    const struct
    {
        TQTypeInfoRef type;
        const char *name;
    } kReferences[] = {{TQObjcIdTypeInfo(), "com.kestrix.objc.Id"},
                       {TQObjcRetainedIdTypeInfo(), "com.kestrix.objc.RetainedId"},
                       {TQObjcAutoreleasedIdTypeInfo(), "com.kestrix.objc.AutoreleasedId"}};
    for (const auto &t_row : kReferences)
    {
        // A null type stops the test here, before the descriptor is fetched and dereferenced.
        ASSERT_NE(t_row.type, nullptr) << t_row.name;
        EXPECT_EQ(NameOf(t_row.type), t_row.name);
        const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_row.type);
        EXPECT_EQ(t_descriptor->size, sizeof(void *));
        EXPECT_EQ(t_descriptor->bridge_type, kTQObjcObjectTypeInfo);
        EXPECT_EQ(TQForeignTypeInfoGetLayoutType(t_row.type), &ffi_type_pointer);
        // The bridge makes the reference types and object values interchangeable.
        EXPECT_TRUE(TQTypeInfoConforms(t_row.type, kTQObjcObjectTypeInfo)) << t_row.name;
        // Conformance is asked in both directions, because one direction alone would not show that
        // the types are interchangeable.
        EXPECT_TRUE(TQTypeInfoConforms(kTQObjcObjectTypeInfo, t_row.type)) << t_row.name;
    }
}

TEST_F(ObjcTest, ObjectsHoldNoReference)
{
    // The address of a plain int serves as a non-null object pointer. Nothing may treat it as a
    // real object, since the pointer is expected to be dropped on creation.
    int t_object = 0;
    TQValueRef t_first = nullptr;
    TQValueRef t_second = nullptr;
    TQValueRef t_third = nullptr;
    ASSERT_TRUE(TQObjcObjectCreateWithId(&t_object, t_first));
    ASSERT_TRUE(TQObjcObjectCreateWithRetainedId(&t_object, t_second));
    ASSERT_TRUE(TQObjcObjectCreateWithAutoreleasedId(&t_object, t_third));
    // The three ways of creating an object must end in the same state: a null reference whichever
    // getter reads it, a description showing the null pointer, and the hash of a null pointer.
    for (TQValueRef t_value : {t_first, t_second, t_third})
    {
        EXPECT_EQ(TQValueGetTypeInfo(t_value), kTQObjcObjectTypeInfo);
        EXPECT_EQ(TQObjcObjectGetId(t_value), nullptr);
        EXPECT_EQ(TQObjcObjectGetRetainedId(t_value), nullptr);
        EXPECT_EQ(TQObjcObjectGetAutoreleasedId(t_value), nullptr);
        EXPECT_EQ(Describe(t_value), Format("<objc object %p>", nullptr));
        EXPECT_EQ(TQValueHash(t_value), TQHashPointer(nullptr));
    }
    EXPECT_TRUE(TQValueIsEqualTo(t_first, t_second));
    TQValueRef t_copy = nullptr;
    ASSERT_TRUE(TQValueCopy(t_first, t_copy));
    // Copying this immutable value gives back the same pointer, but the copy counts as a reference
    // of its own. That is why t_copy and t_first are both released below.
    EXPECT_EQ(t_copy, t_first);
    EXPECT_FALSE(TQValueIsMutable(t_first));
    TQValueRelease(t_copy);
    TQValueRelease(t_first);
    TQValueRelease(t_second);
    TQValueRelease(t_third);
}

TEST_F(ObjcTest, ImportingAnyWordGivesANullObject)
{
    for (TQTypeInfoRef t_type : {kTQObjcIdTypeInfo, kTQObjcRetainedIdTypeInfo, kTQObjcAutoreleasedIdTypeInfo})
    {
        const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_type);
        // Neither 0x1234 nor 0x5678 is the address of an object, so importing must not look behind
        // the word.
        void *t_word = reinterpret_cast<void *>(uintptr_t(0x1234));
        TQValueRef t_first = nullptr;
        TQValueRef t_second = nullptr;
        ASSERT_TRUE(t_descriptor->import_value(t_descriptor, &t_word, false, t_first));
        t_word = reinterpret_cast<void *>(uintptr_t(0x5678));
        // Import is run with its flag both false and true and with different words, and the two
        // results must still be equal.
        ASSERT_TRUE(t_descriptor->import_value(t_descriptor, &t_word, true, t_second));
        EXPECT_EQ(TQObjcObjectGetId(t_first), nullptr);
        EXPECT_TRUE(TQValueIsEqualTo(t_first, t_second));

        // Exports write the object's (null) reference.
        t_word = &t_word;
        // The word was just pointed at itself, which is not null, so the null checked next can
        // only have come from this export.
        ASSERT_TRUE(t_descriptor->export_value(t_descriptor, t_first, false, &t_word));
        EXPECT_EQ(t_word, nullptr);
        TQValueRelease(t_first);
        TQValueRelease(t_second);
    }
}

// Equality and hash are checked separately: 0x1000 and 0x2000 compare equal, yet each value hashes
// as its own word.
TEST_F(ObjcTest, ReferenceValuesAreAllEqualButHashTheirWord)
{
    TQForeignValueRef t_first = MakeReference(kTQObjcIdTypeInfo, 0x1000);
    TQForeignValueRef t_second = MakeReference(kTQObjcIdTypeInfo, 0x2000);
    EXPECT_TRUE(TQValueIsEqualTo(t_first, t_second));
    EXPECT_EQ(TQValueHash(t_first), TQHashPointer(reinterpret_cast<void *>(uintptr_t(0x1000))));
    EXPECT_NE(TQValueHash(t_first), TQValueHash(t_second));
    TQValueRelease(t_first);
    TQValueRelease(t_second);
}

// Unlike an object value, a reference value keeps its word and shows it, with a different prefix
// for each of the three types.
TEST_F(ObjcTest, ReferenceDescriptions)
{
    void *t_word = reinterpret_cast<void *>(uintptr_t(0xABC0));
    const struct
    {
        TQTypeInfoRef type;
        const char *format;
    } kRows[] = {{kTQObjcIdTypeInfo, "<objc id %p>"},
                 {kTQObjcRetainedIdTypeInfo, "<objc retained id %p>"},
                 {kTQObjcAutoreleasedIdTypeInfo, "<objc autoreleased id %p>"}};
    for (const auto &t_row : kRows)
    {
        TQForeignValueRef t_value = MakeReference(t_row.type, uintptr_t(t_word));
        EXPECT_EQ(Describe(t_value), Format(t_row.format, t_word));
        TQValueRelease(t_value);
    }
}

// The delegate calls report failure by their result alone, with no error raised, so a caller has
// to look at the returned bool.
TEST_F(ObjcTest, DelegatesAndProxiesAreStubs)
{
    TQValueRef t_delegate = nullptr;
    EXPECT_FALSE(TQObjcCreateDelegate(kTQEmptyString, kTQEmptyArray, t_delegate));
    EXPECT_FALSE(TQObjcCreateDelegateWithContext(kTQEmptyString, kTQEmptyArray, kTQNull, t_delegate));
    EXPECT_FALSE(TQObjcCreateInformalDelegate(kTQEmptyProperList, kTQEmptyArray, t_delegate));
    EXPECT_FALSE(TQObjcCreateInformalDelegateWithContext(kTQEmptyProperList, kTQEmptyArray, kTQNull, t_delegate));
    // The four calls share one output variable, so a null here shows that none of them wrote to
    // it.
    EXPECT_EQ(t_delegate, nullptr);
    EXPECT_FALSE(TQErrorIsPending());

    // The proxy call does hand back a value, even for a null context. It is an ordinary object
    // with a null reference, and the test has to release it.
    TQValueRef t_proxy = TQObjcObjectCreateActionProxy(nullptr, kTQNull);
    ASSERT_NE(t_proxy, nullptr);
    EXPECT_EQ(TQValueGetTypeInfo(t_proxy), kTQObjcObjectTypeInfo);
    EXPECT_EQ(TQObjcObjectGetId(t_proxy), nullptr);
    EXPECT_EQ(TQObjcObjectGetActionProxySelector(), nullptr);
    TQValueRelease(t_proxy);
}

}  // namespace
