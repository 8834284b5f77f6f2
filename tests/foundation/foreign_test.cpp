/*
 * Checks foreign types, which describe C values in memory, and the conversions between such values
 * and ordinary runtime values. A type's descriptor carries its size, layout codes and operations;
 * export turns an ordinary value into C contents, and import turns contents back. The tests go
 * from the builtin scalar types through a self-made type with counted operations to aggregates
 * built from binding strings, and end with lists packed into C arrays. Sizes and offsets are
 * compared with the compiler's own structs and with libffi. Failures are told apart by whether an
 * error is pending and of which type, so tables reset the pending slot between rows where it
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "test-support.h"

namespace
{
using tq_test::Describe;
using tq_test::ExpectValueCopyIsSame;
using tq_test::MakeName;
using tq_test::MakeString;
using tq_test::ToStd;

// Selects the expected column wherever a size or layout code depends on the pointer width.
constexpr bool kIs32Bit = sizeof(void *) == 4;

// Catches the pending error, which also clears the slot, and copies its text before the reference
// is released. Returns an empty string when nothing is pending, so tables can use "" for a failure
// without an error.
std::string TakePendingMessage()
{
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
        return "";
    std::string t_text = ToStd(TQErrorGetMessage(t_error));
    TQValueRelease(t_error);
    return t_text;
}

// Looks without catching, so the error stays pending afterwards. Null stands for no error, which
// lets a table row expect null.
TQTypeInfoRef PendingErrorType()
{
    return TQErrorIsPending() ? TQErrorGetType(TQErrorPeek()) : nullptr;
}

// Makes the number from a real even for whole values; the caller releases it.
TQNumberRef Number(double value)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithReal(value, t_number));
    return t_number;
}

// The contents are copied into the new value, so callers may pass the address of a local variable.
// The caller releases the result.
TQForeignValueRef Foreign(TQTypeInfoRef type, const void *contents)
{
    TQForeignValueRef t_value = nullptr;
    EXPECT_TRUE(TQForeignValueCreate(type, contents, t_value));
    return t_value;
}

// The list holds references of its own: callers still release the elements they created, besides
// the list.
TQProperListRef List(std::initializer_list<TQValueRef> values)
{
    TQProperListRef t_list = nullptr;
    EXPECT_TRUE(TQProperListCreate(values.begin(), uindex_t(values.size()), t_list));
    return t_list;
}

// Each letter of the binding string stands for one field. Two calls with the same string give two
// different types, and the caller releases each.
TQTypeInfoRef Aggregate(const char *binding)
{
    TQStringRef t_binding = MakeString(binding);
    TQTypeInfoRef t_type = nullptr;
    EXPECT_TRUE(TQAggregateTypeInfo(t_binding, t_type)) << binding;
    TQValueRelease(t_binding);
    return t_type;
}

ffi_type *ExpectedLayoutType(uint8_t code)
{
    // Indexed by layout code, 0 to 12, so the order of the entries matters. Codes 1 and 2 share
    // the unsigned byte because a bool is stored as one byte. The index is not checked here.
    ffi_type *const t_types[] = {&ffi_type_void,   &ffi_type_uint8,  &ffi_type_uint8,  &ffi_type_sint8,
                                 &ffi_type_uint16, &ffi_type_sint16, &ffi_type_uint32, &ffi_type_sint32,
                                 &ffi_type_uint64, &ffi_type_sint64, &ffi_type_float,  &ffi_type_double,
                                 &ffi_type_pointer};
    return t_types[code];
}

using ForeignTest = tq_test::ResetErrorTest;

// ---------------------------------------------------------------------------
// Builtin types

struct BuiltinCase
{
    TQTypeInfoRef *type;
    const char *name;
    // Paired columns hold the value for 32-bit and 64-bit builds; the test reads one of the two.
    uint32_t size32, size64;
    uint8_t code32, code64;
    TQTypeInfoRef *bridge;
    TQTypeInfoRef *promoted32, *promoted64;
};

TEST_F(ForeignTest, BuiltinTypesHaveTheirSizesCodesBridgesAndPromotions)
{
    // The condition groups as (long is 8 bytes or pointers are 4 bytes) ? 8 : 4. It yields 4 only
    // in a 64-bit build with a 4-byte long. In a 32-bit build the result goes into a column that
    // is not read.
    constexpr uint32_t kLongSize64 = sizeof(long) == 8 || sizeof(void *) == 4 ? 8 : 4;
    // The null type stands for "no such type" in the bridge and promotion columns.
    TQTypeInfoRef *const kNone = &kTQNullTypeInfo;
    TQTypeInfoRef *const kNumber = &kTQNumberTypeInfo;
    // Types narrower than 32 bits promote to the 32-bit type of the same signedness, bools to the
    // unsigned one, and float to double. Size and pointer types take the codes of the fixed-size
    // integers of their width, for example 6 in a 32-bit build and 8 in a 64-bit one. The natural
    // float is a float that promotes in 32-bit builds and a double that does not in 64-bit ones.
    const BuiltinCase kCases[] = {
        {&kTQUInt32TypeInfo, "__builtin__.uint32", 4, 4, 6, 6, kNumber, kNone, kNone},
        {&kTQSInt32TypeInfo, "__builtin__.sint32", 4, 4, 7, 7, kNumber, kNone, kNone},
        {&kTQDoubleTypeInfo, "__builtin__.double", 8, 8, 11, 11, kNumber, kNone, kNone},
        {&kTQBoolTypeInfo, "__builtin__.bool", 1, 1, 1, 1, &kTQBooleanTypeInfo, &kTQUInt32TypeInfo, &kTQUInt32TypeInfo},
        {&kTQFloatTypeInfo, "__builtin__.float", 4, 4, 10, 10, kNumber, &kTQDoubleTypeInfo, &kTQDoubleTypeInfo},
        {&kTQUInt8TypeInfo, "__builtin__.uint8", 1, 1, 2, 2, kNumber, &kTQUInt32TypeInfo, &kTQUInt32TypeInfo},
        {&kTQSInt8TypeInfo, "__builtin__.sint8", 1, 1, 3, 3, kNumber, &kTQSInt32TypeInfo, &kTQSInt32TypeInfo},
        {&kTQUInt16TypeInfo, "__builtin__.uint16", 2, 2, 4, 4, kNumber, &kTQUInt32TypeInfo, &kTQUInt32TypeInfo},
        {&kTQSInt16TypeInfo, "__builtin__.sint16", 2, 2, 5, 5, kNumber, &kTQSInt32TypeInfo, &kTQSInt32TypeInfo},
        {&kTQUInt64TypeInfo, "__builtin__.uint64", 8, 8, 8, 8, kNumber, kNone, kNone},
        {&kTQSInt64TypeInfo, "__builtin__.sint64", 8, 8, 9, 9, kNumber, kNone, kNone},
        {&kTQUIntSizeTypeInfo, "__builtin__.uintsize", 4, 8, 6, 8, kNumber, kNone, kNone},
        {&kTQSIntSizeTypeInfo, "__builtin__.sintsize", 4, 8, 7, 9, kNumber, kNone, kNone},
        {&kTQUIntPtrTypeInfo, "__builtin__.uintptr", 4, 8, 6, 8, kNumber, kNone, kNone},
        {&kTQSIntPtrTypeInfo, "__builtin__.sintptr", 4, 8, 7, 9, kNumber, kNone, kNone},
        {&kTQPointerTypeInfo, "__builtin__.pointer", 4, 8, 12, 12, kNone, kNone, kNone},
        {&kTQNaturalUIntTypeInfo, "__builtin__.naturaluint", 4, 8, 6, 8, kNumber, kNone, kNone},
        {&kTQNaturalSIntTypeInfo, "__builtin__.naturalsint", 4, 8, 7, 9, kNumber, kNone, kNone},
        {&kTQNaturalFloatTypeInfo, "__builtin__.naturalfloat", 4, 8, 10, 11, kNumber, &kTQDoubleTypeInfo, kNone},
        {&kTQCBoolTypeInfo, "__builtin__.cbool", 1, 1, 1, 1, &kTQBooleanTypeInfo, &kTQUInt32TypeInfo, &kTQUInt32TypeInfo},
        {&kTQCUCharTypeInfo, "__builtin__.cuchar", 1, 1, 2, 2, kNumber, &kTQUInt32TypeInfo, &kTQUInt32TypeInfo},
        {&kTQCSCharTypeInfo, "__builtin__.cschar", 1, 1, 3, 3, kNumber, &kTQSInt32TypeInfo, &kTQSInt32TypeInfo},
        {&kTQCCharTypeInfo, "__builtin__.cchar", 1, 1, 3, 3, kNumber, &kTQSInt32TypeInfo, &kTQSInt32TypeInfo},
        {&kTQCUShortTypeInfo, "__builtin__.cushort", 2, 2, 4, 4, kNumber, &kTQUInt32TypeInfo, &kTQUInt32TypeInfo},
        {&kTQCSShortTypeInfo, "__builtin__.csshort", 2, 2, 5, 5, kNumber, &kTQSInt32TypeInfo, &kTQSInt32TypeInfo},
        {&kTQCUIntTypeInfo, "__builtin__.cuint", 4, 4, 6, 6, kNumber, kNone, kNone},
        {&kTQCSIntTypeInfo, "__builtin__.csint", 4, 4, 7, 7, kNumber, kNone, kNone},
        // long stays 32 bits in 64-bit Windows programs.
        {&kTQCULongTypeInfo, "__builtin__.culong", 4, kLongSize64, 6, uint8_t(kLongSize64 == 8 ? 8 : 6), kNumber, kNone, kNone},
        {&kTQCSLongTypeInfo, "__builtin__.cslong", 4, kLongSize64, 7, uint8_t(kLongSize64 == 8 ? 9 : 7), kNumber, kNone, kNone},
        {&kTQCULongLongTypeInfo, "__builtin__.culonglong", 8, 8, 8, 8, kNumber, kNone, kNone},
        {&kTQCSLongLongTypeInfo, "__builtin__.cslonglong", 8, 8, 9, 9, kNumber, kNone, kNone},
        {&kTQUIntTypeInfo, "__builtin__.uint", 4, 4, 6, 6, kNumber, kNone, kNone},
        {&kTQSIntTypeInfo, "__builtin__.sint", 4, 4, 7, 7, kNumber, kNone, kNone},
    };
    for (const BuiltinCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQTypeInfoRef t_type = *t_case.type;
        ASSERT_NE(t_type, nullptr);
        ASSERT_TRUE(TQTypeInfoIsNamed(t_type));
        EXPECT_EQ(ToStd(TQNameGetString(TQNamedTypeInfoGetName(t_type))), t_case.name);
        EXPECT_TRUE(TQTypeInfoIsForeign(TQNamedTypeInfoGetBoundTypeInfo(t_type)));

        // The descriptor can be asked of the named type directly; the call looks through the name
        // to the bound type.
        const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_type);
        uint32_t t_size = kIs32Bit ? t_case.size32 : t_case.size64;
        uint8_t t_code = kIs32Bit ? t_case.code32 : t_case.code64;
        EXPECT_EQ(t_descriptor->size, t_size);
        // A scalar has a single layout code; a longer layout means a structure.
        ASSERT_EQ(t_descriptor->layout_size, 1u);
        EXPECT_EQ(t_descriptor->layout[0], t_code);
        EXPECT_EQ(TQForeignTypeInfoGetLayoutType(t_type), ExpectedLayoutType(t_code));
        // libffi moves arguments by its own idea of the size, so that must agree with the
        // descriptor's.
        EXPECT_EQ(ExpectedLayoutType(t_code)->size, t_size);
        EXPECT_EQ(t_descriptor->base_type, kTQNullTypeInfo);
        EXPECT_EQ(t_descriptor->bridge_type, *t_case.bridge);
        EXPECT_EQ(t_descriptor->promoted_type, kIs32Bit ? *t_case.promoted32 : *t_case.promoted64);
        // A promotion function exists exactly when there is a type to promote to, so testing
        // either one is enough.
        EXPECT_EQ(t_descriptor->promote != nullptr, t_descriptor->promoted_type != kTQNullTypeInfo);
        bool t_has_bridge = t_descriptor->bridge_type != kTQNullTypeInfo;
        // Import and export come with a bridge type. The pointer type has no bridge and thus
        // neither operation.
        EXPECT_EQ(t_descriptor->import_value != nullptr, t_has_bridge);
        EXPECT_EQ(t_descriptor->export_value != nullptr, t_has_bridge);
    }
}

TEST_F(ForeignTest, PlatformTypesMatchTheCompilersTypes)
{
    EXPECT_EQ(TQForeignTypeInfoGetDescriptor(kTQPointerTypeInfo)->size, sizeof(void *));
    EXPECT_EQ(TQForeignTypeInfoGetDescriptor(kTQUIntSizeTypeInfo)->size, sizeof(size_t));
    EXPECT_EQ(TQForeignTypeInfoGetDescriptor(kTQCSLongTypeInfo)->size, sizeof(long));
    EXPECT_EQ(TQForeignTypeInfoGetDescriptor(kTQCSIntTypeInfo)->size, sizeof(int));
    EXPECT_EQ(TQForeignTypeInfoGetDescriptor(kTQCSLongLongTypeInfo)->size, sizeof(long long));
    // The accessor functions must return the same objects as the globals, since types are compared
    // by address.
    EXPECT_EQ(TQForeignUInt8TypeInfo(), kTQUInt8TypeInfo);
    EXPECT_EQ(TQForeignPointerTypeInfo(), kTQPointerTypeInfo);
}

TEST_F(ForeignTest, ErrorTypesAreNamedAndCarryTheirTemplates)
{
    struct
    {
        TQTypeInfoRef type;
        const char *name;
        const char *message;
    } const kCases[] = {
        {kTQForeignImportErrorTypeInfo, "kestrix.lang.ForeignTypeImportError",
         "error importing foreign '%{type}' value: %{reason}"},
        {kTQForeignExportErrorTypeInfo, "kestrix.lang.ForeignTypeExportError",
         "error exporting foreign '%{type}' value: %{reason}"},
        {kTQForeignAggregateExportErrorTypeInfo, "kestrix.lang.ForeignAggregateExportError",
         "error exporting aggregate field %{field}: %{reason}"},
    };
    for (const auto &t_case : kCases)
    {
        ASSERT_TRUE(TQTypeInfoIsNamed(t_case.type));
        EXPECT_EQ(ToStd(TQNameGetString(TQNamedTypeInfoGetName(t_case.type))), t_case.name);
        EXPECT_EQ(ToStd(TQNameGetString(TQErrorTypeInfoGetDomain(t_case.type))), "runtime");
        EXPECT_EQ(ToStd(TQErrorTypeInfoGetMessage(t_case.type)), t_case.message);
    }
}

// ---------------------------------------------------------------------------
// Export (ordinary value to contents)

struct ExportCase
{
    TQTypeInfoRef *type;
    double number;
    // When false, the row expects a pending export error and its stored column is not read.
    bool succeeds;
    double stored;  // read back from the contents as the type's own C type
};

// Reads the contents as the C type that belongs to the layout code and widens the result to
// double. The argument given to Load only picks the type; its value is overwritten. Integers of 64
// bits are exact in a double up to 2^53, and the export rows stay within that.
double ReadBack(TQTypeInfoRef type, const void *contents)
{
    auto Load = [contents](auto t_value) {
        std::memcpy(&t_value, contents, sizeof(t_value));
        return double(t_value);
    };
    switch (TQForeignTypeInfoGetDescriptor(type)->layout[0])
    {
    case 1: case 2: return Load(uint8_t());
    case 3: return Load(int8_t());
    case 4: return Load(uint16_t());
    case 5: return Load(int16_t());
    case 6: return Load(uint32_t());
    case 7: return Load(int32_t());
    case 8: return Load(uint64_t());
    case 9: return Load(int64_t());
    case 10: return Load(float());
    default: return Load(double());
    }
}

TEST_F(ForeignTest, ExportChecksTheRangeBeforeTruncating)
{
    // Above 2^53 a double can no longer hold each whole number. The next one it can hold is 2
    // further on, so the rows just outside the range use + 2 and - 2; adding 1 would round back to
    // the limit.
    constexpr double k2p53 = 9007199254740992.0;
    // The range is tested on the number as given, then the fraction is cut off towards zero: -0.5
    // is refused for an unsigned byte although it would truncate to 0, while 3.9 is stored as 3
    // and -3.9 as -3. The 64-bit types stop at 2^53 in either direction, not at their own limits.
    // Floating types have no range check, so 1e300 becomes a float infinity and NaN passes,
    // whereas an integer type refuses NaN.
    const ExportCase kCases[] = {
        {&kTQUInt8TypeInfo, 255, true, 255},
        {&kTQUInt8TypeInfo, 256, false, 0},
        {&kTQUInt8TypeInfo, -1, false, 0},
        {&kTQUInt8TypeInfo, -0.5, false, 0},
        {&kTQUInt8TypeInfo, 3.9, true, 3},
        {&kTQSInt8TypeInfo, -3.9, true, -3},
        {&kTQSInt8TypeInfo, -128, true, -128},
        {&kTQSInt8TypeInfo, 128, false, 0},
        {&kTQUInt16TypeInfo, 65535, true, 65535},
        {&kTQSInt16TypeInfo, -32769, false, 0},
        {&kTQUInt32TypeInfo, 4294967295.0, true, 4294967295.0},
        {&kTQUInt32TypeInfo, 4294967296.0, false, 0},
        {&kTQSInt32TypeInfo, -2147483648.0, true, -2147483648.0},
        {&kTQSInt32TypeInfo, 2147483648.0, false, 0},
        {&kTQUInt64TypeInfo, k2p53, true, k2p53},
        {&kTQUInt64TypeInfo, k2p53 + 2, false, 0},
        {&kTQUInt64TypeInfo, -1, false, 0},
        {&kTQSInt64TypeInfo, -k2p53, true, -k2p53},
        {&kTQSInt64TypeInfo, -k2p53 - 2, false, 0},
        {&kTQCULongTypeInfo, 4294967295.0, true, 4294967295.0},
        {&kTQCULongTypeInfo, -1, false, 0},
        {&kTQUIntSizeTypeInfo, 70000, true, 70000},
        {&kTQFloatTypeInfo, 0.1, true, double(0.1f)},
        {&kTQFloatTypeInfo, 1e300, true, double(HUGE_VALF)},
        {&kTQNaturalFloatTypeInfo, 0.5, true, 0.5},
        {&kTQDoubleTypeInfo, -2.75, true, -2.75},
        {&kTQDoubleTypeInfo, NAN, true, NAN},
        {&kTQSInt32TypeInfo, NAN, false, 0},
    };
    for (const ExportCase &t_case : kCases)
    {
        TQTypeInfoRef t_type = *t_case.type;
        SCOPED_TRACE(Describe(t_type) + " " + std::to_string(t_case.number));
        // A refused row leaves its error pending, and the next successful row checks that none is.
        TQErrorReset();
        TQNumberRef t_number = Number(t_case.number);
        TQForeignValueRef t_value = nullptr;
        ASSERT_EQ(TQForeignValueExport(t_type, t_number, t_value), t_case.succeeds);
        if (t_case.succeeds)
        {
            EXPECT_FALSE(TQErrorIsPending());
            double t_stored = ReadBack(t_type, TQForeignValueGetContentsPtr(t_value));
            // NaN is not equal to itself, so it needs a check of its own.
            if (std::isnan(t_case.stored))
                EXPECT_TRUE(std::isnan(t_stored));
            else
                EXPECT_EQ(t_stored, t_case.stored);
            EXPECT_EQ(TQValueGetTypeInfo(t_value), t_type);
            TQValueRelease(t_value);
        }
        else
        {
            EXPECT_EQ(PendingErrorType(), kTQForeignExportErrorTypeInfo);
            // A refused export must not keep a reference to the number. No foreign value was made
            // either, so there is none to release.
            EXPECT_EQ(TQValueGetRetainCount(t_number), 1u);
        }
        TQValueRelease(t_number);
    }
}

TEST_F(ForeignTest, ExportOverflowNamesTheType)
{
    // 256 is one more than an unsigned byte can hold.
    TQNumberRef t_number = Number(256);
    TQForeignValueRef t_value = nullptr;
    EXPECT_FALSE(TQForeignValueExport(kTQUInt8TypeInfo, t_number, t_value));
    EXPECT_EQ(TakePendingMessage(), "error exporting foreign '<type: __builtin__.uint8>' value: numeric overflow");
    TQValueRelease(t_number);
}

TEST_F(ForeignTest, BoolExportsOnlyTrueAsOne)
{
    struct
    {
        TQValueRef value;
        // The number 1 exports as 0 without an error: a value other than the true constant counts
        // as false.
        uint8_t byte;
    } const kCases[] = {{kTQTrue, 1}, {kTQFalse, 0}, {kTQOne, 0}};
    for (const auto &t_case : kCases)
    {
        TQForeignValueRef t_value = nullptr;
        ASSERT_TRUE(TQForeignValueExport(kTQCBoolTypeInfo, t_case.value, t_value));
        EXPECT_EQ(*static_cast<uint8_t *>(TQForeignValueGetContentsPtr(t_value)), t_case.byte);
        TQValueRelease(t_value);
    }
}

TEST_F(ForeignTest, ExportWithReleaseConsumesTheValueOnlyOnSuccess)
{
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(kTQUInt8TypeInfo);
    TQNumberRef t_number = Number(7);
    // The second reference lets the count be read after the export has consumed one: 2 goes down
    // to 1.
    TQValueRetain(t_number);
    uint8_t t_byte = 0;
    // Calls the descriptor's operation directly, because the release flag is one of its parameters
    // and TQForeignValueExport does not offer it.
    ASSERT_TRUE(t_descriptor->export_value(t_descriptor, t_number, true, &t_byte));
    EXPECT_EQ(t_byte, 7);
    EXPECT_EQ(TQValueGetRetainCount(t_number), 1u);
    TQValueRelease(t_number);

    TQNumberRef t_big = Number(300);
    // On failure the caller still owns its reference, even though it asked for the release, and
    // has to drop it.
    EXPECT_FALSE(t_descriptor->export_value(t_descriptor, t_big, true, &t_byte));
    EXPECT_EQ(TQValueGetRetainCount(t_big), 1u);
    TQValueRelease(t_big);
}

TEST_F(ForeignTest, PointerTypeHasNoConversions)
{
    TQForeignValueRef t_value = nullptr;
    // With no export operation the call fails quietly: false, and no error pending. Callers cannot
    // count on an error after every failed export.
    EXPECT_FALSE(TQForeignValueExport(kTQPointerTypeInfo, kTQZero, t_value));
    EXPECT_FALSE(TQErrorIsPending());

    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(kTQPointerTypeInfo);
    // Starts non-null so that the null written by the initializer can be seen.
    void *t_pointer = &t_value;
    ASSERT_TRUE(t_descriptor->initialize(&t_pointer));
    EXPECT_EQ(t_pointer, nullptr);
    EXPECT_FALSE(t_descriptor->is_defined(&t_pointer));
    t_pointer = &t_value;
    EXPECT_TRUE(t_descriptor->is_defined(&t_pointer));
}

// ---------------------------------------------------------------------------
// Import (contents to ordinary value)

struct ImportCase
{
    TQTypeInfoRef *type;
    uint64_t bits;  // the contents, little-endian, the type's size of them used
    bool succeeds;
    double number;
    // Whether the resulting number is held as an integer or as a real.
    bool is_integer;
};

TEST_F(ForeignTest, ImportMakesNumbersWithinTheExactRange)
{
    constexpr uint64_t k2p53 = uint64_t(1) << 53;
    // A result within the signed 32-bit range is held as an integer, otherwise as a real:
    // 4294967295 becomes a real, but 5 from a 64-bit type stays an integer. Values beyond 2^53 on
    // either side are refused, since a real could not hold them exactly. The bits are
    // reinterpreted by the type, so 0xFE in a signed byte is 254 - 256 = -2.
    const ImportCase kCases[] = {
        {&kTQUInt8TypeInfo, 200, true, 200, true},
        {&kTQSInt8TypeInfo, 0xFE, true, -2, true},
        {&kTQSInt16TypeInfo, 0x8000, true, -32768, true},
        {&kTQUInt32TypeInfo, 4294967295u, true, 4294967295.0, false},
        {&kTQSInt32TypeInfo, 0x80000000u, true, -2147483648.0, true},
        {&kTQUInt64TypeInfo, uint64_t(1) << 32, true, 4294967296.0, false},
        {&kTQUInt64TypeInfo, 5, true, 5, true},
        {&kTQUInt64TypeInfo, k2p53, true, 9007199254740992.0, false},
        {&kTQUInt64TypeInfo, k2p53 + 1, false, 0, false},
        {&kTQSInt64TypeInfo, ~uint64_t(0), true, -1, true},
        {&kTQSInt64TypeInfo, uint64_t(-(int64_t(1) << 40)), true, -1099511627776.0, false},
        {&kTQSInt64TypeInfo, uint64_t(-int64_t(k2p53) - 1), false, 0, false},
        {&kTQCSLongLongTypeInfo, k2p53 + 1, false, 0, false},
    };
    for (const ImportCase &t_case : kCases)
    {
        TQTypeInfoRef t_type = *t_case.type;
        SCOPED_TRACE(Describe(t_type) + " " + std::to_string(t_case.bits));
        TQErrorReset();
        const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_type);
        TQValueRef t_value = nullptr;
        ASSERT_EQ(t_descriptor->import_value(t_descriptor, &t_case.bits, false, t_value), t_case.succeeds);
        if (!t_case.succeeds)
        {
            EXPECT_EQ(PendingErrorType(), kTQForeignImportErrorTypeInfo);
            // A refused import hands out no value, so there is nothing to check or release.
            continue;
        }
        ASSERT_EQ(TQValueGetTypeCode(t_value), kTQValueTypeCodeNumber);
        TQNumberRef t_number = static_cast<TQNumberRef>(t_value);
        EXPECT_EQ(TQNumberFetchAsReal(t_number), t_case.number);
        EXPECT_EQ(TQNumberIsInteger(t_number), t_case.is_integer);
        TQValueRelease(t_value);
    }
}

TEST_F(ForeignTest, ImportOverflowNamesTheType)
{
    // 2^53 + 1 is the first whole number that a double cannot represent.
    uint64_t t_bits = (uint64_t(1) << 53) + 1;
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(kTQUInt64TypeInfo);
    TQValueRef t_value = nullptr;
    EXPECT_FALSE(t_descriptor->import_value(t_descriptor, &t_bits, false, t_value));
    EXPECT_EQ(TakePendingMessage(), "error importing foreign '<type: __builtin__.uint64>' value: numeric overflow");
}

TEST_F(ForeignTest, ExportThenImportGivesTheValueBack)
{
    struct
    {
        TQTypeInfoRef *type;
        TQValueRef value;
    } const kCases[] = {
        {&kTQBoolTypeInfo, kTQTrue},        {&kTQCBoolTypeInfo, kTQFalse},   {&kTQUInt8TypeInfo, kTQOne},
        {&kTQSInt16TypeInfo, kTQMinusOne},  {&kTQDoubleTypeInfo, kTQOne},    {&kTQFloatTypeInfo, kTQMinusOne},
        {&kTQSIntPtrTypeInfo, kTQMinusOne}, {&kTQCULongTypeInfo, kTQZero},   {&kTQSInt64TypeInfo, kTQMinusOne},
    };
    for (const auto &t_case : kCases)
    {
        TQTypeInfoRef t_type = *t_case.type;
        SCOPED_TRACE(Describe(t_type));
        TQForeignValueRef t_foreign = nullptr;
        ASSERT_TRUE(TQForeignValueExport(t_type, t_case.value, t_foreign));
        const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_type);
        TQValueRef t_back = nullptr;
        ASSERT_TRUE(t_descriptor->import_value(t_descriptor, TQForeignValueGetContentsPtr(t_foreign), false, t_back));
        // Compares by value, because the import may return a different object from the one
        // exported.
        EXPECT_TRUE(TQValueIsEqualTo(t_back, t_case.value)) << Describe(t_back);
        TQValueRelease(t_back);
        TQValueRelease(t_foreign);
    }
}

// ---------------------------------------------------------------------------
// Value operations

struct DescribeCase
{
    TQTypeInfoRef *type;
    uint64_t bits;
    // Written to the contents in place of bits when the layout code is 10 or 11.
    double real;  // used for the floating types
    const char *text;
};

TEST_F(ForeignTest, DescriptionsFollowEachTypesFormat)
{
    // Types with the same storage keep their own wording: the size, pointer-sized and natural
    // integers are not described by their bit width. A bool reads as true for a nonzero byte, here
    // 2. Signed types extend the sign, so 0xFFFE in 16 bits is -2.
    const DescribeCase kCases[] = {
        {&kTQUInt8TypeInfo, 200, 0, "<foreign 8-bit unsigned integer 200>"},
        {&kTQSInt8TypeInfo, 0xFF, 0, "<foreign 8-bit signed integer -1>"},
        {&kTQUInt32TypeInfo, 4000000000u, 0, "<foreign 32-bit unsigned integer 4000000000>"},
        {&kTQSInt16TypeInfo, 0xFFFE, 0, "<foreign 16-bit signed integer -2>"},
        {&kTQUInt64TypeInfo, uint64_t(1) << 40, 0, "<foreign 64-bit unsigned integer 1099511627776>"},
        {&kTQSInt64TypeInfo, ~uint64_t(0), 0, "<foreign 64-bit signed integer -1>"},
        {&kTQSIntSizeTypeInfo, ~uint64_t(0), 0, "<foreign signed size -1>"},
        {&kTQUIntPtrTypeInfo, 12, 0, "<foreign unsigned intptr 12>"},
        {&kTQNaturalSIntTypeInfo, ~uint64_t(0), 0, "<foreign natural signed integer -1>"},
        {&kTQBoolTypeInfo, 2, 0, "<foreign bool true>"},
        {&kTQBoolTypeInfo, 0, 0, "<foreign bool false>"},
        {&kTQCBoolTypeInfo, 1, 0, "<foreign c bool true>"},
        {&kTQCCharTypeInfo, 'A', 0, "<foreign c char 'A'>"},
        {&kTQCSLongTypeInfo, ~uint64_t(0), 0, "<foreign c signed long -1>"},
        {&kTQCULongLongTypeInfo, 9, 0, "<foreign c unsigned long long 9>"},
        {&kTQUIntTypeInfo, 3, 0, "<foreign unsigned integer 3>"},
        {&kTQDoubleTypeInfo, 0, 1.5, "<foreign double 1.5>"},
        {&kTQFloatTypeInfo, 0, 0.25, "<foreign float 0.25>"},
        {&kTQNaturalFloatTypeInfo, 0, -2, "<foreign natural float -2>"},
    };
    for (const DescribeCase &t_case : kCases)
    {
        TQTypeInfoRef t_type = *t_case.type;
        // Eight bytes, enough for the widest scalar. A narrower type reads its own size from the
        // start, which for the bits column relies on the low byte coming first.
        uint8_t t_bytes[8];
        uint8_t t_code = TQForeignTypeInfoGetDescriptor(t_type)->layout[0];
        // Chosen by layout code and not by type, because the natural float is code 10 in 32-bit
        // builds and 11 in 64-bit ones. A float must be narrowed before copying, as the first four
        // bytes of a double are not its float value.
        if (t_code == 10)
        {
            float t_float = float(t_case.real);
            std::memcpy(t_bytes, &t_float, sizeof(t_float));
        }
        else if (t_code == 11)
            std::memcpy(t_bytes, &t_case.real, sizeof(double));
        else
            std::memcpy(t_bytes, &t_case.bits, sizeof(t_bytes));
        TQForeignValueRef t_value = Foreign(t_type, t_bytes);
        EXPECT_EQ(Describe(t_value), t_case.text);
        TQValueRelease(t_value);
    }
}

TEST_F(ForeignTest, NullPointerIsUndefinedAndDescribedWithItsAddress)
{
    void *t_null = nullptr;
    TQForeignValueRef t_value = Foreign(kTQPointerTypeInfo, &t_null);
    char t_expected[64];
    // The text for "%p" differs between C libraries, so the expected string is made with the same
    // format at run time.
    std::snprintf(t_expected, sizeof(t_expected), "<foreign pointer %p>", t_null);
    EXPECT_EQ(Describe(t_value), t_expected);
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(kTQPointerTypeInfo);
    EXPECT_FALSE(t_descriptor->is_defined(TQForeignValueGetContentsPtr(t_value)));
    TQValueRelease(t_value);
}

TEST_F(ForeignTest, EqualityNeedsTheSameTypeAndEqualContents)
{
    uint32_t t_five = 5, t_six = 6;
    TQForeignValueRef t_a = Foreign(kTQUInt32TypeInfo, &t_five);
    TQForeignValueRef t_b = Foreign(kTQUInt32TypeInfo, &t_five);
    TQForeignValueRef t_c = Foreign(kTQUInt32TypeInfo, &t_six);
    // Same size, layout and number as uint32, but a different type, which is enough to make the
    // values unequal.
    TQForeignValueRef t_other_type = Foreign(kTQCUIntTypeInfo, &t_five);
    EXPECT_TRUE(TQValueIsEqualTo(t_a, t_b));
    EXPECT_EQ(TQValueHash(t_a), TQValueHash(t_b));
    // The hash is that of the widened number, not of the raw bytes.
    EXPECT_EQ(TQValueHash(t_a), TQHashUInteger(5));
    EXPECT_FALSE(TQValueIsEqualTo(t_a, t_c));
    EXPECT_FALSE(TQValueIsEqualTo(t_a, t_other_type));
    EXPECT_FALSE(TQValueIsEqualTo(t_a, kTQZero));

    // Immutable: a copy is the value itself.
    ExpectValueCopyIsSame(t_a);

    for (TQValueRef t_value : {t_a, t_b, t_c, t_other_type})
        TQValueRelease(t_value);
}

TEST_F(ForeignTest, FloatingEqualityIsNumericAndHashesTheWidenedValue)
{
    // Numeric comparison differs from comparing bytes in two cases: the two zeros have different
    // bits and are equal, and a NaN is unequal to one with the same bits.
    float t_zero = 0.0f, t_negative_zero = -0.0f, t_nan = NAN;
    TQForeignValueRef t_a = Foreign(kTQFloatTypeInfo, &t_zero);
    TQForeignValueRef t_b = Foreign(kTQFloatTypeInfo, &t_negative_zero);
    TQForeignValueRef t_c = Foreign(kTQFloatTypeInfo, &t_nan);
    TQForeignValueRef t_d = Foreign(kTQFloatTypeInfo, &t_nan);
    EXPECT_TRUE(TQValueIsEqualTo(t_a, t_b));
    EXPECT_FALSE(TQValueIsEqualTo(t_c, t_d));
    EXPECT_EQ(TQValueHash(t_a), TQHashDouble(0.0));
    float t_quarter = 0.25f;
    TQForeignValueRef t_e = Foreign(kTQFloatTypeInfo, &t_quarter);
    // 0.25 is exact in a float, so widening it gives the same double as the literal. A value such
    // as 0.1 would not match its double literal.
    EXPECT_EQ(TQValueHash(t_e), TQHashDouble(0.25));
    for (TQValueRef t_value : {t_a, t_b, t_c, t_d, t_e})
        TQValueRelease(t_value);
}

// A type of its own whose operations count their calls and can be made to fail.
struct CountingType
{
    // The operations are plain function pointers with no place for test data, so they report
    // through static members. These outlive a test: counters must be zeroed before use, and
    // fail_copy has to be set back.
    static inline int finalized = 0;
    static inline int moved = 0;
    static inline bool fail_copy = false;

    // Just counts; the contents are plain bytes and own nothing.
    static void Finalize(void *) { finalized += 1; }
    static bool Copy(const TQForeignTypeDescriptor *descriptor, const void *source, void *target)
    {
        // Throwing returns false, so the failure and its error are passed on in one step.
        if (fail_copy)
            return TQErrorThrowGeneric(TQSTR("copy refused"));
        std::memcpy(target, source, descriptor->size);
        return true;
    }
    static bool Move(const TQForeignTypeDescriptor *descriptor, void *source, void *target)
    {
        moved += 1;
        std::memcpy(target, source, descriptor->size);
        // Clearing the source lets a test tell a move from a copy.
        std::memset(source, 0, descriptor->size);
        return true;
    }
    // The outcome goes into r_equal; the return value says whether the comparison itself worked.
    static bool Equal(const TQForeignTypeDescriptor *descriptor, const void *a, const void *b, bool &r_equal)
    {
        r_equal = std::memcmp(a, b, descriptor->size) == 0;
        return true;
    }
    // Fails on purpose, so the caller's handling of a failing hash can be seen.
    static bool Hash(const TQForeignTypeDescriptor *, const void *, uint32_t &) { return false; }

    // Fields not set here stay null, which covers the base, bridge and promoted types and the
    // optional operations. The layout pointer is stored as given, so the array has to stay alive
    // until a type has been created from the descriptor.
    static TQForeignTypeDescriptor Descriptor(const uint8_t *layout, uint32_t count, uint32_t size)
    {
        TQForeignTypeDescriptor t_descriptor = {};
        t_descriptor.size = size;
        t_descriptor.layout = layout;
        t_descriptor.layout_size = count;
        t_descriptor.finalize = Finalize;
        t_descriptor.move = Move;
        t_descriptor.copy = Copy;
        t_descriptor.equal = Equal;
        t_descriptor.hash = Hash;
        return t_descriptor;
    }
};

TEST_F(ForeignTest, ValuesOfATypeOfOurOwnUseItsOperations)
{
    const uint8_t kLayout[] = {6, 6};
    // Two codes of 4 bytes each match the size of 8.
    TQForeignTypeDescriptor t_descriptor = CountingType::Descriptor(kLayout, 2, 8);
    TQTypeInfoRef t_type = nullptr;
    ASSERT_TRUE(TQForeignTypeInfoCreate(&t_descriptor, t_type));
    // The descriptor was copied: missing types read as the undefined type.
    const TQForeignTypeDescriptor *t_copy = TQForeignTypeInfoGetDescriptor(t_type);
    EXPECT_NE(t_copy, &t_descriptor);
    // The layout array is copied as well as the descriptor, so neither local has to outlive the
    // creation call.
    EXPECT_NE(t_copy->layout, kLayout);
    EXPECT_EQ(t_copy->bridge_type, kTQNullTypeInfo);
    EXPECT_EQ(t_copy->promoted_type, kTQNullTypeInfo);

    // Two types made from one descriptor are two types.
    TQTypeInfoRef t_twin = nullptr;
    ASSERT_TRUE(TQForeignTypeInfoCreate(&t_descriptor, t_twin));
    EXPECT_NE(t_twin, t_type);

    uint32_t t_words[2] = {1, 2};
    CountingType::finalized = 0;
    CountingType::moved = 0;
    TQForeignValueRef t_moved = nullptr;
    ASSERT_TRUE(TQForeignValueCreateAndRelease(t_type, t_words, t_moved));
    EXPECT_EQ(CountingType::moved, 1);
    // The source was cleared, so the contents were moved and not copied.
    EXPECT_EQ(t_words[0], 0u);
    // Contents must be aligned for the strictest scalar, whatever the layout is.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(TQForeignValueGetContentsPtr(t_moved)) % 8, 0u);
    EXPECT_EQ(static_cast<uint32_t *>(TQForeignValueGetContentsPtr(t_moved))[1], 2u);
    EXPECT_EQ(TQValueHash(t_moved), 0u);  // a failing hash counts as 0

    char t_expected[64];
    // With no describe operation the text falls back to the address of the value itself, not of
    // its contents.
    std::snprintf(t_expected, sizeof(t_expected), "<foreign: %p>", static_cast<void *>(t_moved));
    EXPECT_EQ(Describe(t_moved), t_expected);

    uint32_t t_same[2] = {0, 2};
    TQForeignValueRef t_twin_value = Foreign(t_twin, t_same);
    EXPECT_FALSE(TQValueIsEqualTo(t_moved, t_twin_value));

    // A failing copy frees the new record and leaves the type alone.
    uint32_t t_count = TQValueGetRetainCount(t_type);
    CountingType::fail_copy = true;
    TQForeignValueRef t_failed = nullptr;
    EXPECT_FALSE(TQForeignValueCreate(t_type, t_words, t_failed));
    // Set back at once, because the flag would make later copies of this type fail too.
    CountingType::fail_copy = false;
    EXPECT_EQ(TakePendingMessage(), "copy refused");
    EXPECT_EQ(TQValueGetRetainCount(t_type), t_count);
    // The contents of the failed value were never completed, so they must not be finalized.
    EXPECT_EQ(CountingType::finalized, 0);

    TQValueRelease(t_moved);
    TQValueRelease(t_twin_value);
    // One for each of the two values that were really made; the failed one adds nothing.
    EXPECT_EQ(CountingType::finalized, 2);
    TQValueRelease(t_type);
    TQValueRelease(t_twin);
}

TEST_F(ForeignTest, StructureLayoutTypesListTheirElements)
{
    const uint8_t kLayout[] = {2, 11, 4};
    // The size of 0 does not matter here: the structure's elements come from the layout codes, and
    // no value of the type is made.
    TQForeignTypeDescriptor t_descriptor = CountingType::Descriptor(kLayout, 3, 0);
    TQTypeInfoRef t_type = nullptr;
    ASSERT_TRUE(TQForeignTypeInfoCreate(&t_descriptor, t_type));
    ffi_type *t_layout = TQForeignTypeInfoGetLayoutType(t_type);
    EXPECT_EQ(t_layout->type, FFI_TYPE_STRUCT);
    ASSERT_NE(t_layout->elements, nullptr);
    EXPECT_EQ(t_layout->elements[0], &ffi_type_uint8);
    EXPECT_EQ(t_layout->elements[1], &ffi_type_double);
    EXPECT_EQ(t_layout->elements[2], &ffi_type_uint16);
    // libffi finds the end of a structure's elements by this null entry.
    EXPECT_EQ(t_layout->elements[3], nullptr);
    TQValueRelease(t_type);
}

TEST_F(ForeignTest, LayoutCodesAboveTwelveAreRefused)
{
    // The first code is valid and 13 is one past the last, so each code has to be checked, not
    // just the first.
    const uint8_t kLayout[] = {6, 13};
    TQForeignTypeDescriptor t_descriptor = CountingType::Descriptor(kLayout, 2, 8);
    TQTypeInfoRef t_type = nullptr;
    EXPECT_FALSE(TQForeignTypeInfoCreate(&t_descriptor, t_type));
    EXPECT_EQ(PendingErrorType(), kTQGenericErrorTypeInfo);
}

TEST_F(ForeignTest, NamingAForeignTypeTwiceFailsToBind)
{
    const uint8_t kLayout[] = {6};
    TQForeignTypeDescriptor t_descriptor = CountingType::Descriptor(kLayout, 1, 4);
    TQNameRef t_name = MakeName("test.foreign.twice");
    TQTypeInfoRef t_first = nullptr, t_second = nullptr;
    ASSERT_TRUE(TQNamedForeignTypeInfoCreate(t_name, &t_descriptor, t_first));
    EXPECT_TRUE(TQTypeInfoIsNamed(t_first));
    EXPECT_EQ(TQForeignTypeInfoGetDescriptor(t_first)->size, 4u);
    // The name is already bound by the first call and a binding cannot be replaced, so the same
    // descriptor is refused as well.
    EXPECT_FALSE(TQNamedForeignTypeInfoCreate(t_name, &t_descriptor, t_second));
    // Searching backwards from position 0 can match at the very start alone, so this tests a
    // prefix. The rest of the message describes the type already bound.
    EXPECT_EQ(TakePendingMessage().rfind("Can't bind typeinfo test.foreign.twice: already bound to", 0), 0u);
    TQValueRelease(t_first);
    TQValueRelease(t_name);
}

TEST_F(ForeignTest, PromotionWidensInPlace)
{
    // Promotion writes the wider type over the narrow one, so the buffer must have room for the
    // result. The double member provides the eight bytes that a promoted float needs.
    union
    {
        uint8_t byte;
        int8_t signed_byte;
        float real;
        uint32_t word;
        int32_t signed_word;
        double wide;
    } t_contents;

    t_contents.wide = 0;
    // 200 has its top bit set: widened as a signed byte it would come out as -56.
    t_contents.byte = 200;
    TQForeignTypeInfoGetDescriptor(kTQUInt8TypeInfo)->promote(&t_contents);
    EXPECT_EQ(t_contents.word, 200u);

    t_contents.wide = 0;
    // The sign must be extended, from FE to FFFFFFFE.
    t_contents.signed_byte = -2;
    TQForeignTypeInfoGetDescriptor(kTQCCharTypeInfo)->promote(&t_contents);
    EXPECT_EQ(t_contents.signed_word, -2);

    t_contents.real = 0.5f;
    TQForeignTypeInfoGetDescriptor(kTQFloatTypeInfo)->promote(&t_contents);
    EXPECT_EQ(t_contents.wide, 0.5);
}

// ---------------------------------------------------------------------------
// Conformance

TEST_F(ForeignTest, ConformanceGoesThroughBridgesAndBases)
{
    const uint8_t kLayout[] = {6};
    TQForeignTypeDescriptor t_descriptor = CountingType::Descriptor(kLayout, 1, 4);
    // Gives the derived type a base but no bridge of its own.
    t_descriptor.base_type = kTQUInt32TypeInfo;
    TQTypeInfoRef t_derived = nullptr;
    ASSERT_TRUE(TQForeignTypeInfoCreate(&t_descriptor, t_derived));
    TQTypeInfoRef t_aggregate = Aggregate("ci");

    struct
    {
        TQTypeInfoRef source, target;
        bool conforms;
    } const kCases[] = {
        {kTQNumberTypeInfo, kTQUInt32TypeInfo, true},
        {kTQUInt32TypeInfo, kTQNumberTypeInfo, true},
        {kTQUInt32TypeInfo, kTQSInt8TypeInfo, true},
        {kTQDoubleTypeInfo, kTQCULongTypeInfo, true},
        {kTQBooleanTypeInfo, kTQCBoolTypeInfo, true},
        {kTQBoolTypeInfo, kTQUInt32TypeInfo, false},
        {kTQStringTypeInfo, kTQUInt32TypeInfo, false},
        {kTQPointerTypeInfo, kTQNumberTypeInfo, false},
        {kTQNumberTypeInfo, kTQPointerTypeInfo, false},
        {kTQNullTypeInfo, kTQPointerTypeInfo, false},
        {t_derived, kTQUInt32TypeInfo, true},
        {t_derived, kTQNumberTypeInfo, false},
        {t_derived, kTQSInt32TypeInfo, false},
        {t_aggregate, kTQProperListTypeInfo, true},
        {kTQProperListTypeInfo, t_aggregate, true},
    };
    for (const auto &t_case : kCases)
        EXPECT_EQ(TQTypeInfoConforms(t_case.source, t_case.target), t_case.conforms)
            << Describe(t_case.source) << " -> " << Describe(t_case.target);
    TQValueRelease(t_derived);
    TQValueRelease(t_aggregate);
}

// ---------------------------------------------------------------------------
// Aggregates

struct Mixed
{
    // The wide member in the middle forces padding after this byte, and more padding at the end.
    // With doubles aligned to 8 the offsets are 0, 8 and 16 and the size is 24.
    uint8_t a;
    double b;
    uint16_t c;
};

struct Wide
{
    // Mixes wide and narrow members so that a wrong offset shows. In a 64-bit build they lie at 0,
    // 8, 12, 16 and 24, and the size is rounded up to 32.
    int64_t a;
    uint8_t b;
    float c;
    void *d;
    int16_t e;
};

TEST_F(ForeignTest, AggregatesAreLaidOutAsTheCompilerDoes)
{
    struct
    {
        const char *binding;
        size_t size;
    } const kCases[] = {
        {"", 0},
        {"c", 1},
        {"ci", 4},
        {"cN", kIs32Bit ? 12 : 16},
        {"Nc", kIs32Bit ? 12 : 16},
        {"cNd", sizeof(Mixed)},
        {"KcqrI", sizeof(Wide)},
        {"aEgn", kIs32Bit ? 20 : 24},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.binding);
        TQTypeInfoRef t_type = Aggregate(t_case.binding);
        const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_type);
        EXPECT_EQ(t_descriptor->size, t_case.size);
        // There is one layout code for each letter; padding is not listed.
        EXPECT_EQ(t_descriptor->layout_size, strlen(t_case.binding));
        EXPECT_EQ(t_descriptor->bridge_type, kTQProperListTypeInfo);
        TQValueRelease(t_type);
    }
}

TEST_F(ForeignTest, AggregateStructureTypeAgreesWithLibffiAndTheCompiler)
{
    TQTypeInfoRef t_type = Aggregate("cNd");
    ffi_type *t_layout = TQForeignTypeInfoGetLayoutType(t_type);
    ffi_cif t_cif;
    // Preparing a call makes libffi fill in the size and alignment of the structure, which is why
    // they are read afterwards. The type is passed as the return type, so no arguments are needed.
    ASSERT_EQ(ffi_prep_cif(&t_cif, FFI_DEFAULT_ABI, 0, t_layout, nullptr), FFI_OK);
    EXPECT_EQ(t_layout->size, sizeof(Mixed));
    EXPECT_EQ(t_layout->alignment, alignof(Mixed));
    EXPECT_EQ(TQForeignTypeInfoGetDescriptor(t_type)->size, sizeof(Mixed));

    TQNumberRef t_b = Number(2.5);
    // 40000 does not fit a signed 16-bit field, so the unsigned reading of the last member is
    // tested too.
    TQNumberRef t_c = Number(40000);
    // List elements are matched to fields by position.
    TQProperListRef t_list = List({kTQOne, t_b, t_c});
    TQForeignValueRef t_value = nullptr;
    ASSERT_TRUE(TQForeignValueExport(t_type, t_list, t_value));
    Mixed t_mixed;
    std::memcpy(&t_mixed, TQForeignValueGetContentsPtr(t_value), sizeof(t_mixed));
    EXPECT_EQ(t_mixed.a, 1);
    EXPECT_EQ(t_mixed.b, 2.5);
    EXPECT_EQ(t_mixed.c, 40000);
    EXPECT_EQ(Describe(t_value), "<foreign aggregate>");

    // And back to a list.
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_type);
    TQValueRef t_back = nullptr;
    ASSERT_TRUE(t_descriptor->import_value(t_descriptor, &t_mixed, false, t_back));
    EXPECT_TRUE(TQValueIsEqualTo(t_back, t_list)) << Describe(t_back);
    // The imported list is immutable.
    EXPECT_FALSE(TQProperListIsMutable(static_cast<TQProperListRef>(t_back)));

    // A braced list in a range loop needs elements of one type, hence the casts to the common
    // value type.
    for (TQValueRef t_held : {static_cast<TQValueRef>(t_type), static_cast<TQValueRef>(t_b),
                              static_cast<TQValueRef>(t_c), static_cast<TQValueRef>(t_list),
                              static_cast<TQValueRef>(t_value), t_back})
        TQValueRelease(t_held);
}

TEST_F(ForeignTest, AggregateMembersLandAtTheCompilersOffsets)
{
    TQTypeInfoRef t_type = Aggregate("KcqrI");
    int t_target = 0;
    void *t_address = &t_target;
    // A pointer field takes a foreign pointer value, which holds the address as its contents.
    TQForeignValueRef t_pointer = Foreign(kTQPointerTypeInfo, &t_address);
    // Too large for 32 bits, so a field stored in half its width would show.
    TQNumberRef t_a = Number(-5000000000.0);
    TQNumberRef t_c = Number(0.75);
    TQProperListRef t_list = List({t_a, kTQOne, t_c, t_pointer, kTQMinusOne});
    TQForeignValueRef t_value = nullptr;
    ASSERT_TRUE(TQForeignValueExport(t_type, t_list, t_value));
    const uint8_t *t_bytes = static_cast<const uint8_t *>(TQForeignValueGetContentsPtr(t_value));
    Wide t_wide;
    std::memcpy(&t_wide, t_bytes, sizeof(t_wide));
    EXPECT_EQ(t_wide.a, -5000000000LL);
    EXPECT_EQ(t_wide.b, 1);
    EXPECT_EQ(t_wide.c, 0.75f);
    EXPECT_EQ(t_wide.d, &t_target);
    EXPECT_EQ(t_wide.e, -1);
    EXPECT_EQ(t_bytes[offsetof(Wide, b)], 1);

    for (TQValueRef t_held : {static_cast<TQValueRef>(t_type), static_cast<TQValueRef>(t_pointer),
                              static_cast<TQValueRef>(t_a), static_cast<TQValueRef>(t_c),
                              static_cast<TQValueRef>(t_list), static_cast<TQValueRef>(t_value)})
        TQValueRelease(t_held);
}

TEST_F(ForeignTest, InvalidBindingLettersMakeNoType)
{
    // "cx" shows that a valid start does not save a bad letter, and "c " that spaces are not
    // skipped.
    for (const char *t_binding : {"x", "1", "cx", "c "})
    {
        TQStringRef t_string = MakeString(t_binding);
        TQTypeInfoRef t_type = nullptr;
        EXPECT_FALSE(TQAggregateTypeInfo(t_string, t_type)) << t_binding;
        // A bad binding is reported by the return value alone.
        EXPECT_FALSE(TQErrorIsPending());
        TQValueRelease(t_string);
    }
}

struct AggregateExportCase
{
    const char *binding;
    // Borrowed values: the vector takes no references, so the locals in it must live until the
    // loop is done.
    std::vector<TQValueRef> elements;
    bool succeeds;
    const char *message;  // the pending error's, "" for none
};

TEST_F(ForeignTest, AggregateExportFailuresNameTheField)
{
    TQNumberRef t_big = Number(70000);
    TQStringRef t_text = MakeString("text");
    uint8_t t_byte = 9;
    TQForeignValueRef t_uint8 = Foreign(kTQUInt8TypeInfo, &t_byte);
    // Fields are counted from 1. When a field's own conversion fails, its full message becomes the
    // reason inside the aggregate's message, as with 70000 for a 16-bit field. A list of the wrong
    // length fails without an error. A foreign value of the field's own type is taken directly,
    // but a uint8 value is refused for "j". The "a" field wants a boolean, not 1, and "r" accepts
    // null but not zero.
    const AggregateExportCase kCases[] = {
        {"ci", {kTQOne, kTQOne}, true, ""},
        {"ci", {kTQOne, t_big}, false,
         "error exporting aggregate field 2: error exporting foreign '<type: __builtin__.uint16>' value: numeric "
         "overflow"},
        {"ci", {kTQOne}, false, ""},
        {"c", {t_text}, false, "error exporting aggregate field 1: type mismatch"},
        {"j", {t_uint8}, false, "error exporting aggregate field 1: type mismatch"},
        {"c", {t_uint8}, true, ""},
        {"a", {kTQOne}, false, "error exporting aggregate field 1: type mismatch"},
        {"a", {kTQTrue}, true, ""},
        {"r", {kTQNull}, true, ""},
        {"r", {kTQZero}, false, "error exporting aggregate field 1: type mismatch"},
    };
    for (const AggregateExportCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.binding);
        TQErrorReset();
        TQTypeInfoRef t_type = Aggregate(t_case.binding);
        TQProperListRef t_list = nullptr;
        ASSERT_TRUE(TQProperListCreate(t_case.elements.data(), uindex_t(t_case.elements.size()), t_list));
        TQForeignValueRef t_value = nullptr;
        EXPECT_EQ(TQForeignValueExport(t_type, t_list, t_value), t_case.succeeds);
        // Taking the message also empties the slot.
        EXPECT_EQ(TakePendingMessage(), t_case.message);
        TQValueRelease(t_value);
        TQValueRelease(t_list);
        TQValueRelease(t_type);
    }
    TQValueRelease(t_big);
    TQValueRelease(t_text);
    TQValueRelease(t_uint8);
}

TEST_F(ForeignTest, AggregateExportBridgesOtherForeignTypesOfTheSameBridge)
{
    // An unnamed type with the uint16 operations: its values reach a "j"
    // member through their number.
    TQTypeInfoRef t_unnamed = nullptr;
    // Reuses the uint16 descriptor, so the operations are the same but the new type is separate
    // and has no name. The named uint8 type is refused for a "j" field, which makes this case a
    // distinct one.
    ASSERT_TRUE(TQForeignTypeInfoCreate(TQForeignTypeInfoGetDescriptor(kTQUInt16TypeInfo), t_unnamed));
    uint16_t t_half = 1234;
    TQForeignValueRef t_element = Foreign(t_unnamed, &t_half);
    TQTypeInfoRef t_type = Aggregate("j");
    TQProperListRef t_list = List({t_element});
    TQForeignValueRef t_value = nullptr;
    ASSERT_TRUE(TQForeignValueExport(t_type, t_list, t_value));
    // Read as 32 bits although the element had 16: the value was converted to the field's type and
    // not copied byte by byte.
    uint32_t t_word = 0;
    std::memcpy(&t_word, TQForeignValueGetContentsPtr(t_value), sizeof(t_word));
    EXPECT_EQ(t_word, 1234u);
    for (TQValueRef t_held : {static_cast<TQValueRef>(t_unnamed), static_cast<TQValueRef>(t_element),
                              static_cast<TQValueRef>(t_type), static_cast<TQValueRef>(t_list),
                              static_cast<TQValueRef>(t_value)})
        TQValueRelease(t_held);
}

TEST_F(ForeignTest, AggregateImportOfPointersAndWideIntegers)
{
    TQTypeInfoRef t_type = Aggregate("rr");
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_type);
    int t_target = 0;
    void *t_pointers[2] = {nullptr, &t_target};
    TQValueRef t_list = nullptr;
    ASSERT_TRUE(t_descriptor->import_value(t_descriptor, t_pointers, false, t_list));
    TQProperListRef t_elements = static_cast<TQProperListRef>(t_list);
    ASSERT_EQ(TQProperListGetLength(t_elements), 2u);
    // In an aggregate a null pointer is imported as the null value, while another address becomes
    // a foreign pointer value. Lists of packed pointers differ: there null stays a foreign value.
    EXPECT_EQ(TQProperListFetchElementAtIndex(t_elements, 0), kTQNull);
    TQValueRef t_second = TQProperListFetchElementAtIndex(t_elements, 1);
    ASSERT_EQ(TQValueGetTypeInfo(t_second), kTQPointerTypeInfo);
    EXPECT_EQ(*static_cast<void **>(TQForeignValueGetContentsPtr(t_second)), &t_target);
    TQValueRelease(t_list);
    TQValueRelease(t_type);

    TQTypeInfoRef t_wide = Aggregate("cg");
    const TQForeignTypeDescriptor *t_wide_descriptor = TQForeignTypeInfoGetDescriptor(t_wide);
    // The compiler's struct supplies the padding that the binding "cg" has to reproduce. The
    // second field holds 2^53 + 1, which cannot become a number, so the whole import fails even
    // though the first field converts.
    struct
    {
        uint8_t a;
        uint64_t b;
    } t_contents = {1, (uint64_t(1) << 53) + 1};
    TQValueRef t_result = nullptr;
    EXPECT_FALSE(t_wide_descriptor->import_value(t_wide_descriptor, &t_contents, false, t_result));
    // The field's import error comes through as it is; it is not wrapped in an error that names
    // the field, as happens on export.
    EXPECT_EQ(PendingErrorType(), kTQForeignImportErrorTypeInfo);
    TQValueRelease(t_wide);
}

TEST_F(ForeignTest, AggregateValuesCompareByTypeAndBytes)
{
    TQTypeInfoRef t_first = Aggregate("ci");
    TQTypeInfoRef t_second = Aggregate("ci");
    EXPECT_NE(t_first, t_second);
    // Byte 1 is the padding between the one-byte and the two-byte field. The hash below runs over
    // all four bytes, padding included, so it must have a known value.
    uint8_t t_bytes[4] = {1, 0, 2, 0};
    TQForeignValueRef t_a = Foreign(t_first, t_bytes);
    TQForeignValueRef t_b = Foreign(t_first, t_bytes);
    // Same bytes and same binding string, but a separately created type, so the values are
    // unequal.
    TQForeignValueRef t_c = Foreign(t_second, t_bytes);
    EXPECT_TRUE(TQValueIsEqualTo(t_a, t_b));
    EXPECT_EQ(TQValueHash(t_a), TQHashBytes(t_bytes, 4));
    EXPECT_FALSE(TQValueIsEqualTo(t_a, t_c));
    for (TQValueRef t_held : {static_cast<TQValueRef>(t_first), static_cast<TQValueRef>(t_second),
                              static_cast<TQValueRef>(t_a), static_cast<TQValueRef>(t_b),
                              static_cast<TQValueRef>(t_c)})
        TQValueRelease(t_held);
}

// ---------------------------------------------------------------------------
// Proper lists of packed items

TEST_F(ForeignTest, PackedItemsBecomeListElements)
{
    // 300 does not fit one byte, so reading the items with the wrong step would show.
    const int16_t kItems[] = {-1, 2, 300};
    TQProperListRef t_list = nullptr;
    ASSERT_TRUE(TQProperListCreateWithForeignValues(kTQSInt16TypeInfo, kItems, 3, t_list));
    ASSERT_EQ(TQProperListGetLength(t_list), 3u);
    for (uindex_t i = 0; i < 3; i++)
    {
        TQValueRef t_element = TQProperListFetchElementAtIndex(t_list, i);
        ASSERT_EQ(TQValueGetTypeCode(t_element), kTQValueTypeCodeNumber);
        EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_element)), kItems[i]);
    }

    // Back again, with a foreign value of the type among the numbers.
    int16_t t_seven = 7;
    TQForeignValueRef t_foreign = Foreign(kTQSInt16TypeInfo, &t_seven);
    // Packing accepts ordinary numbers and foreign values of the exact item type side by side.
    TQProperListRef t_mixed = List({kTQMinusOne, t_foreign, kTQOne});
    void *t_block = nullptr;
    uindex_t t_count = 0;
    // The block is newly allocated for the caller and must be given back with TQMemoryDeallocate.
    // The count is in items, not bytes.
    ASSERT_TRUE(TQProperListConvertToForeignValues(t_mixed, kTQSInt16TypeInfo, t_block, t_count));
    ASSERT_EQ(t_count, 3u);
    const int16_t *t_packed = static_cast<const int16_t *>(t_block);
    EXPECT_EQ(t_packed[0], -1);
    EXPECT_EQ(t_packed[1], 7);
    EXPECT_EQ(t_packed[2], 1);
    TQMemoryDeallocate(t_block);

    TQValueRelease(t_list);
    TQValueRelease(t_mixed);
    TQValueRelease(t_foreign);
}

TEST_F(ForeignTest, PackedPointersStayForeignValues)
{
    int t_target = 0;
    // The second item is null and still has to come back as a foreign pointer value, because the
    // pointer type has no bridge to convert through.
    void *const kItems[] = {&t_target, nullptr};
    TQProperListRef t_list = nullptr;
    ASSERT_TRUE(TQProperListCreateWithForeignValues(kTQPointerTypeInfo, kItems, 2, t_list));
    for (uindex_t i = 0; i < 2; i++)
    {
        TQValueRef t_element = TQProperListFetchElementAtIndex(t_list, i);
        ASSERT_EQ(TQValueGetTypeInfo(t_element), kTQPointerTypeInfo);
        EXPECT_EQ(*static_cast<void **>(TQForeignValueGetContentsPtr(t_element)), kItems[i]);
    }

    // When packing pointers, the null value is accepted beside foreign pointers and becomes a null
    // address. The head is borrowed from the first list, so it is not released separately.
    TQProperListRef t_with_null = List({TQProperListFetchHead(t_list), kTQNull});
    void *t_block = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TQProperListConvertToForeignValues(t_with_null, kTQPointerTypeInfo, t_block, t_count));
    ASSERT_EQ(t_count, 2u);
    EXPECT_EQ(static_cast<void **>(t_block)[0], &t_target);
    EXPECT_EQ(static_cast<void **>(t_block)[1], nullptr);
    TQMemoryDeallocate(t_block);
    TQValueRelease(t_with_null);
    TQValueRelease(t_list);
}

TEST_F(ForeignTest, PackingRefusesOtherElementsAndOverflow)
{
    TQStringRef t_text = MakeString("1");
    uint32_t t_word = 1;
    TQForeignValueRef t_other = Foreign(kTQUInt32TypeInfo, &t_word);
    // One more than a signed byte can hold.
    TQNumberRef t_big = Number(128);
    struct
    {
        TQValueRef element;
        TQTypeInfoRef error;
    } const kCases[] = {
        {t_text, nullptr},
        {t_other, nullptr},
        {kTQTrue, nullptr},
        {t_big, kTQForeignExportErrorTypeInfo},
    };
    for (const auto &t_case : kCases)
    {
        TQErrorReset();
        // The valid first element makes the failure happen partway through the list.
        TQProperListRef t_list = List({kTQOne, t_case.element});
        void *t_block = nullptr;
        uindex_t t_count = 0;
        EXPECT_FALSE(TQProperListConvertToForeignValues(t_list, kTQSInt8TypeInfo, t_block, t_count))
            << Describe(t_case.element);
        EXPECT_EQ(PendingErrorType(), t_case.error);
        TQValueRelease(t_list);
    }
    TQValueRelease(t_text);
    TQValueRelease(t_other);
    TQValueRelease(t_big);
}

}  // namespace
