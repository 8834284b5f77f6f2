// Foreign values and the builtin foreign types.
//
// The builtin types' sizes follow the platform's C types: on 32-bit x86 every
// size, pointer, long and natural type is 4 bytes; on a 64-bit build those
// that are pointer-wide (and long, on LP64) are 8 bytes and use the 64-bit
// codes, and the natural float is a double.

#include "foundation/foreign.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/value-private.h"

#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

namespace
{

// ---------------------------------------------------------------------------
// Foreign value records

struct TQForeignValueRecord : TQForeignValueObj
{
    // Stays null until the contents are filled, so that a record whose fill
    // failed is freed without touching the contents or the type.
    TQTypeInfoRef type;
};

// Contents start 8-byte aligned (allocations are at least that aligned).
constexpr size_t kContentsOffset = (sizeof(TQForeignValueRecord) + 7) & ~size_t(7);

// The cast is unchecked, so the caller must already know that the value is a foreign value.
inline TQForeignValueRecord *RecordOf(TQValueRef value)
{
    return static_cast<TQForeignValueRecord *>(value);
}

// The contents live in the same allocation as the record, directly after the header padded to a
// multiple of 8. They have no lifetime of their own and vanish with the record.
inline void *ContentsOf(TQForeignValueRecord *record)
{
    return reinterpret_cast<uint8_t *>(record) + kContentsOffset;
}

// A new foreign value of the type whose contents `fill` writes (given the
// descriptor and the contents); a failed fill frees the record.
template <typename Fill>
bool CreateRecord(TQTypeInfoRef type, TQForeignValueRef &r_value, Fill fill)
{
    // The descriptor supplies the content size for the allocation and is passed on to fill, so the
    // fill lambdas below need to capture just their source.
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(type);
    TQValueRef t_value;
    if (!TQValueAllocate(kTQValueTypeCodeForeignValue, kContentsOffset + t_descriptor->size, t_value))
        return false;
    TQForeignValueRecord *t_record = RecordOf(t_value);
    if (!fill(t_descriptor, ContentsOf(t_record)))
    {
        TQValueRelease(t_record);
        return false;
    }
    // Set last, because a non-null type is what tells ForeignValueDestroy that the contents are
    // valid and must be finalized. The reference taken here keeps the type alive for as long as
    // the value.
    t_record->type = TQValueRetain(type);
    r_value = t_record;
    return true;
}

// ---------------------------------------------------------------------------
// Reading and writing contents of one layout code

template <typename T>
T Load(const void *contents)
{
    // Goes through memcpy because contents are untyped bytes that may sit at any address, such as
    // an item in a caller's array; a direct cast would demand alignment and the right effective
    // type.
    T t_value;
    std::memcpy(&t_value, contents, sizeof(T));
    return t_value;
}

template <typename T>
void Store(void *contents, T value)
{
    // T is usually spelled out at the call, since it decides how many bytes are written:
    // Store<uint8_t> of an int writes one byte, where a deduced int would write four.
    std::memcpy(contents, &value, sizeof(T));
}

// An integer code's contents widened to Wide: zero-extended (the bool byte
// too) for uint64_t, sign-extended for int64_t.
template <typename Wide>
Wide LoadInteger(uint8_t code, const void *contents)
{
    constexpr bool kSigned = std::is_signed_v<Wide>;
    switch (code)
    {
    case kTQForeignPrimitiveTypeBool:
    case kTQForeignPrimitiveTypeUInt8:
    case kTQForeignPrimitiveTypeSInt8:
        // The signedness comes from Wide and not from the code, so the caller must choose the
        // matching Wide. The byte FF reads as 255 through uint64_t and as -1 through int64_t.
        return Load<std::conditional_t<kSigned, int8_t, uint8_t>>(contents);
    case kTQForeignPrimitiveTypeUInt16:
    case kTQForeignPrimitiveTypeSInt16:
        return Load<std::conditional_t<kSigned, int16_t, uint16_t>>(contents);
    case kTQForeignPrimitiveTypeUInt32:
    case kTQForeignPrimitiveTypeSInt32:
        return Load<std::conditional_t<kSigned, int32_t, uint32_t>>(contents);
    default:
        // Reads a full 8 bytes, so a code that is not an integer code must not be passed in: a
        // float's contents, for one, are only 4 bytes long.
        return Load<Wide>(contents);
    }
}

double LoadReal(uint8_t code, const void *contents)
{
    // Codes other than float are read as 8 bytes, so callers pass float or double codes only.
    // Widening a float to double is exact.
    if (code == kTQForeignPrimitiveTypeFloat)
        return Load<float>(contents);
    return Load<double>(contents);
}

bool IsUnsignedCode(uint8_t code)
{
    // The bool code counts as neither unsigned nor signed, here and in IsSignedCode. Operations
    // that handle bool therefore do so in a case of their own before asking these two.
    return code == kTQForeignPrimitiveTypeUInt8 || code == kTQForeignPrimitiveTypeUInt16 ||
           code == kTQForeignPrimitiveTypeUInt32 || code == kTQForeignPrimitiveTypeUInt64;
}

bool IsSignedCode(uint8_t code)
{
    return code == kTQForeignPrimitiveTypeSInt8 || code == kTQForeignPrimitiveTypeSInt16 ||
           code == kTQForeignPrimitiveTypeSInt32 || code == kTQForeignPrimitiveTypeSInt64;
}

// ---------------------------------------------------------------------------
// Operations shared by the builtin types (their single layout code decides)

constexpr double kTwoTo53 = 9007199254740992.0;

uint8_t CodeOf(const TQForeignTypeDescriptor *descriptor)
{
    // Holds for the builtin types, whose layout has exactly one entry. Aggregates have their own
    // set of operations, as their layout may have many entries or none.
    return descriptor->layout[0];
}

bool BytesCopy(const TQForeignTypeDescriptor *descriptor, const void *source, void *target)
{
    // A builtin's contents are plain bytes with no owned resources, so copying and moving are the
    // same operation, and the source of a move needs no clean-up afterwards.
    std::memcpy(target, source, descriptor->size);
    return true;
}

bool BytesMove(const TQForeignTypeDescriptor *descriptor, void *source, void *target)
{
    std::memcpy(target, source, descriptor->size);
    return true;
}

// Builtin contents own nothing; this applies to the pointer type too, whose target is left alone
// when the value is destroyed.
void NoFinalize(void *) {}

bool PrimitiveEqual(const TQForeignTypeDescriptor *descriptor, const void *contents, const void *other,
                    bool &r_equal)
{
    uint8_t t_code = CodeOf(descriptor);
    switch (t_code)
    {
    case kTQForeignPrimitiveTypeFloat:
        // Compared as numbers and not as bits, so 0.0 equals -0.0 although their bytes differ, and
        // a NaN is unequal even to itself.
        r_equal = Load<float>(contents) == Load<float>(other);
        break;
    case kTQForeignPrimitiveTypeDouble:
        r_equal = Load<double>(contents) == Load<double>(other);
        break;
    case kTQForeignPrimitiveTypePointer:
        r_equal = Load<const void *>(contents) == Load<const void *>(other);
        break;
    default:
        // Integers and the bool byte: the same bits.
        r_equal = std::memcmp(contents, other, descriptor->size) == 0;
        break;
    }
    return true;
}

bool PrimitiveHash(const TQForeignTypeDescriptor *descriptor, const void *contents, uint32_t &r_hash)
{
    uint8_t t_code = CodeOf(descriptor);
    switch (t_code)
    {
    case kTQForeignPrimitiveTypeBool:
        // Any non-zero byte hashes as true, the same reading of the byte that PrimitiveImport and
        // DescribeRow use.
        r_hash = TQHashBool(Load<uint8_t>(contents) != 0);
        break;
    case kTQForeignPrimitiveTypeUInt64:
        r_hash = TQHashUInt64(Load<uint64_t>(contents));
        break;
    case kTQForeignPrimitiveTypeSInt64:
        r_hash = TQHashInt64(Load<int64_t>(contents));
        break;
    case kTQForeignPrimitiveTypeFloat:
    case kTQForeignPrimitiveTypeDouble:
        r_hash = TQHashDouble(LoadReal(t_code, contents));
        break;
    case kTQForeignPrimitiveTypePointer:
        r_hash = TQHashPointer(Load<const void *>(contents));
        break;
    default:
        // The codes left here are at most 32 bits wide, so the narrowing casts lose nothing. A
        // signed 8-bit FF is widened to -1 and hashed as the integer -1.
        if (IsUnsignedCode(t_code))
            r_hash = TQHashUInteger(uint32_t(LoadInteger<uint64_t>(t_code, contents)));
        else
            r_hash = TQHashInteger(int32_t(LoadInteger<int64_t>(t_code, contents)));
        break;
    }
    return true;
}

bool ThrowOverflow(TQTypeInfoRef error_type, TQTypeInfoRef type)
{
    // The keys "type" and "reason" match the placeholders in the messages of kErrorRows. The
    // caller picks the import or the export error; both carry the same reason text.
    return TQErrorCreateAndThrow(error_type, "type", static_cast<TQValueRef>(type), "reason",
                                 static_cast<TQValueRef>(TQSTR("numeric overflow")), nullptr);
}

bool PrimitiveImport(TQTypeInfoRef own_type, const TQForeignTypeDescriptor *descriptor, const void *contents,
                     TQValueRef &r_value)
{
    // own_type is needed only to name the type in an overflow error, since the descriptor does not
    // lead back to its type info. r_value is written on success alone.
    uint8_t t_code = CodeOf(descriptor);
    TQNumberRef t_number;
    bool t_success;
    switch (t_code)
    {
    case kTQForeignPrimitiveTypeBool:
        // Booleans are shared constants, so the result is a new reference to one of them and not a
        // new object.
        r_value = TQValueRetain(Load<uint8_t>(contents) != 0 ? kTQTrue : kTQFalse);
        return true;
    case kTQForeignPrimitiveTypeUInt64:
    {
        // Below 2^32 the value stays an exact unsigned integer, and up to 2^53 a double still
        // holds it exactly; beyond that it is refused. So 4294967295 is an integer, 4294967296 a
        // real, and 9007199254740993 an overflow.
        uint64_t t_value = Load<uint64_t>(contents);
        if (t_value < uint64_t(1) << 32)
            t_success = TQNumberCreateWithUnsignedInteger(uint32_t(t_value), t_number);
        else if (t_value > uint64_t(1) << 53)
            return ThrowOverflow(kTQForeignImportErrorTypeInfo, own_type);
        else
            t_success = TQNumberCreateWithReal(double(t_value), t_number);
        break;
    }
    case kTQForeignPrimitiveTypeSInt64:
    {
        // The signed counterpart: the int32 range gives an integer, the rest of the range from
        // -2^53 to 2^53 a real. -2147483648 is still an integer, while -2147483649 becomes a real.
        int64_t t_value = Load<int64_t>(contents);
        constexpr int64_t kLimit = int64_t(1) << 53;
        if (t_value >= INT32_MIN && t_value <= INT32_MAX)
            t_success = TQNumberCreateWithInteger(int32_t(t_value), t_number);
        else if (t_value < -kLimit || t_value > kLimit)
            return ThrowOverflow(kTQForeignImportErrorTypeInfo, own_type);
        else
            t_success = TQNumberCreateWithReal(double(t_value), t_number);
        break;
    }
    case kTQForeignPrimitiveTypeFloat:
    case kTQForeignPrimitiveTypeDouble:
        t_success = TQNumberCreateWithReal(LoadReal(t_code, contents), t_number);
        break;
    default:
        // Codes of 8, 16 and 32 bits fit a 32-bit number, so no range check is needed. Void and
        // pointer codes match neither test and fail without an error.
        if (IsUnsignedCode(t_code))
            t_success = TQNumberCreateWithUnsignedInteger(uint32_t(LoadInteger<uint64_t>(t_code, contents)), t_number);
        else if (IsSignedCode(t_code))
            t_success = TQNumberCreateWithInteger(int32_t(LoadInteger<int64_t>(t_code, contents)), t_number);
        else
            return false;
        break;
    }
    if (!t_success)
        return false;
    r_value = t_number;
    return true;
}

// The integer range of a code, within the ±2^53 every export is held to.
void IntegerBounds(uint8_t code, double &r_low, double &r_high)
{
    // The limits are doubles so that PrimitiveExport can test a value before converting it. Each
    // limit is exactly representable as a double, so the comparison at the edge is exact.
    switch (code)
    {
    case kTQForeignPrimitiveTypeUInt8: r_low = 0; r_high = 255; break;
    case kTQForeignPrimitiveTypeSInt8: r_low = -128; r_high = 127; break;
    case kTQForeignPrimitiveTypeUInt16: r_low = 0; r_high = 65535; break;
    case kTQForeignPrimitiveTypeSInt16: r_low = -32768; r_high = 32767; break;
    case kTQForeignPrimitiveTypeUInt32: r_low = 0; r_high = 4294967295.0; break;
    case kTQForeignPrimitiveTypeSInt32: r_low = -2147483648.0; r_high = 2147483647.0; break;
    // The 64-bit limits match those of PrimitiveImport, so an integer that can be exported to a
    // 64-bit type can also be imported back.
    case kTQForeignPrimitiveTypeUInt64: r_low = 0; r_high = kTwoTo53; break;
    default: r_low = -kTwoTo53; r_high = kTwoTo53; break;
    }
}

bool PrimitiveExport(TQTypeInfoRef own_type, const TQForeignTypeDescriptor *descriptor, TQValueRef value,
                     bool release, void *contents)
{
    // The value must already be of the bridge type, a boolean for the bool code and a number for
    // the others, because the casts below do not check it.
    uint8_t t_code = CodeOf(descriptor);
    switch (t_code)
    {
    case kTQForeignPrimitiveTypeBool:
        // Stores exactly 1 or 0, which matters because PrimitiveEqual compares the bool byte bit
        // for bit.
        Store<uint8_t>(contents, value == kTQTrue ? 1 : 0);
        break;
    case kTQForeignPrimitiveTypeFloat:
        Store<float>(contents, float(TQNumberFetchAsReal(static_cast<TQNumberRef>(value))));
        break;
    case kTQForeignPrimitiveTypeDouble:
        Store<double>(contents, TQNumberFetchAsReal(static_cast<TQNumberRef>(value)));
        break;
    default:
    {
        // The bounds are tested before the fraction is dropped. For uint8, 254.9 is stored as 254,
        // but 255.5 is above 255 and overflows, and -0.5 is below 0 and overflows too.
        double t_real = TQNumberFetchAsReal(static_cast<TQNumberRef>(value));
        double t_low, t_high;
        IntegerBounds(t_code, t_low, t_high);
        // Written so that NaN fails too: it would not survive the conversion.
        if (!(t_real >= t_low && t_real <= t_high))
            return ThrowOverflow(kTQForeignExportErrorTypeInfo, own_type);
        // Converting a double that is out of the target's range is undefined behaviour in C++, so
        // these casts rely on the check above. They truncate toward zero: -3.7 becomes -3.
        switch (t_code)
        {
        case kTQForeignPrimitiveTypeUInt8: Store<uint8_t>(contents, uint8_t(t_real)); break;
        case kTQForeignPrimitiveTypeSInt8: Store<int8_t>(contents, int8_t(t_real)); break;
        case kTQForeignPrimitiveTypeUInt16: Store<uint16_t>(contents, uint16_t(t_real)); break;
        case kTQForeignPrimitiveTypeSInt16: Store<int16_t>(contents, int16_t(t_real)); break;
        case kTQForeignPrimitiveTypeUInt32: Store<uint32_t>(contents, uint32_t(t_real)); break;
        case kTQForeignPrimitiveTypeSInt32: Store<int32_t>(contents, int32_t(t_real)); break;
        case kTQForeignPrimitiveTypeUInt64: Store<uint64_t>(contents, uint64_t(t_real)); break;
        default: Store<int64_t>(contents, int64_t(t_real)); break;
        }
        break;
    }
    }
    // Reached on success only: an overflow returns earlier, which leaves the caller still holding
    // its reference even when release was asked for.
    if (release)
        TQValueRelease(value);
    return true;
}

bool PointerInitialize(void *contents)
{
    // Gives a new pointer slot a null address, the state that PointerIsDefined reports as
    // undefined.
    Store<void *>(contents, nullptr);
    return true;
}

bool PointerIsDefined(const void *contents)
{
    // Lets an importer tell a null address from a real one; ImportMember uses it to turn a null
    // pointer member into the null value.
    return Load<void *>(contents) != nullptr;
}

template <typename From, typename To>
void Promote(void *contents)
{
    // Works in place: the narrow value is read in full before the wide one is written over it. The
    // buffer must have room for To, so promoting a uint8 needs 4 writable bytes and a float needs
    // 8.
    Store<To>(contents, To(Load<From>(contents)));
}

// ---------------------------------------------------------------------------
// The builtin rows

// How a row's contents are handed to its description format.
enum class Argument : uint8_t
{
    // Each enumerator fixes the C type passed to the variadic formatter. It must agree with the
    // conversion in the row's format, since a variadic call does not convert a mismatched
    // argument.
    kUnsigned,    // unsigned int
    kSigned,      // int
    kULong,       // unsigned long
    kSLong,       // long
    kULongLong,   // unsigned long long
    kSLongLong,   // long long
    kUSize,       // size_t
    kSSize,       // the signed size type
    kReal,        // double
    kPointer,     // void *
    // Differs from kSigned in the row's format alone: both pass an int, but this one is printed
    // with %c.
    kChar,        // int, printed as a character
    kBool,        // chooses between two fixed texts
};

// One line of the table that defines a builtin type. Size, code, argument and format describe the
// same C type from different sides and are not checked against each other, so they have to be
// changed together.
struct BuiltinRow
{
    const char *name;
    // Address of the global that receives the type info. Going through the address lets a constant
    // table refer to types that are created only at start-up.
    TQTypeInfoRef *slot;
    uint32_t size;
    uint8_t code;
    // Also the address of a global and not its value, because the promoted type does not exist yet
    // when the table is set up.
    TQTypeInfoRef *promoted;  // null for none
    // Must convert from this row's C type to that of the promoted row, and is null exactly when
    // promoted is.
    void (*promote)(void *contents);
    Argument argument;
    const char *format;        // the true text for the bool forms
    const char *false_text;    // the bool forms only
};

constexpr uint8_t CodeForUnsigned(size_t size)
{
    // Sizes other than 8 get the 32-bit code, so only widths of 4 and 8 make sense here. On a
    // 64-bit Windows build long is 4 bytes and takes the 32-bit code, while size_t takes the
    // 64-bit one.
    return size == 8 ? kTQForeignPrimitiveTypeUInt64 : kTQForeignPrimitiveTypeUInt32;
}

constexpr uint8_t CodeForSigned(size_t size)
{
    return size == 8 ? kTQForeignPrimitiveTypeSInt64 : kTQForeignPrimitiveTypeSInt32;
}

constexpr bool kWideNatural = sizeof(void *) == 8;
// Size and code are chosen by the same flag, so they stay in step. The table uses the flag a third
// time to promote the natural float to double only when it is a 4-byte float.
constexpr uint32_t kNaturalFloatSize = kWideNatural ? 8 : 4;
constexpr uint8_t kNaturalFloatCode = kWideNatural ? kTQForeignPrimitiveTypeDouble : kTQForeignPrimitiveTypeFloat;

// The table describes the uintptr and natural integer rows with the size formats %zu and %zd,
// which is right only while these widths are equal.
static_assert(sizeof(size_t) == sizeof(uintptr_t) && sizeof(uintptr_t) == sizeof(void *),
              "sizes, intptrs and pointers are one width");
static_assert(sizeof(void *) == 8 || (sizeof(long) == 4 && sizeof(size_t) == 4),
              "32-bit builds have the x86 sizes");

using ssize_type = std::make_signed_t<size_t>;

}  // namespace

// Null until TQForeignInitialize fills them through the table's slots, and null again after
// TQForeignFinalize. Each one holds a reference to its type info in between.
TQTypeInfoRef kTQUInt32TypeInfo = nullptr;
TQTypeInfoRef kTQSInt32TypeInfo = nullptr;
TQTypeInfoRef kTQDoubleTypeInfo = nullptr;
TQTypeInfoRef kTQBoolTypeInfo = nullptr;
TQTypeInfoRef kTQFloatTypeInfo = nullptr;
TQTypeInfoRef kTQUInt8TypeInfo = nullptr;
TQTypeInfoRef kTQSInt8TypeInfo = nullptr;
TQTypeInfoRef kTQUInt16TypeInfo = nullptr;
TQTypeInfoRef kTQSInt16TypeInfo = nullptr;
TQTypeInfoRef kTQUInt64TypeInfo = nullptr;
TQTypeInfoRef kTQSInt64TypeInfo = nullptr;
TQTypeInfoRef kTQUIntSizeTypeInfo = nullptr;
TQTypeInfoRef kTQSIntSizeTypeInfo = nullptr;
TQTypeInfoRef kTQUIntPtrTypeInfo = nullptr;
TQTypeInfoRef kTQSIntPtrTypeInfo = nullptr;
TQTypeInfoRef kTQPointerTypeInfo = nullptr;
TQTypeInfoRef kTQNaturalUIntTypeInfo = nullptr;
TQTypeInfoRef kTQNaturalSIntTypeInfo = nullptr;
TQTypeInfoRef kTQNaturalFloatTypeInfo = nullptr;
TQTypeInfoRef kTQCBoolTypeInfo = nullptr;
TQTypeInfoRef kTQCUCharTypeInfo = nullptr;
TQTypeInfoRef kTQCSCharTypeInfo = nullptr;
TQTypeInfoRef kTQCCharTypeInfo = nullptr;
TQTypeInfoRef kTQCUShortTypeInfo = nullptr;
TQTypeInfoRef kTQCSShortTypeInfo = nullptr;
TQTypeInfoRef kTQCUIntTypeInfo = nullptr;
TQTypeInfoRef kTQCSIntTypeInfo = nullptr;
TQTypeInfoRef kTQCULongTypeInfo = nullptr;
TQTypeInfoRef kTQCSLongTypeInfo = nullptr;
TQTypeInfoRef kTQCULongLongTypeInfo = nullptr;
TQTypeInfoRef kTQCSLongLongTypeInfo = nullptr;
TQTypeInfoRef kTQUIntTypeInfo = nullptr;
TQTypeInfoRef kTQSIntTypeInfo = nullptr;

// Filled after the builtin types during start-up. Conversions throw through these, so values
// should not be converted before start-up has finished.
TQTypeInfoRef kTQForeignImportErrorTypeInfo = nullptr;
TQTypeInfoRef kTQForeignExportErrorTypeInfo = nullptr;
TQTypeInfoRef kTQForeignAggregateExportErrorTypeInfo = nullptr;

namespace
{

// In creation order: uint32, sint32 and double first, since later rows
// promote to them.
const BuiltinRow kBuiltinRows[] = {
    {"__builtin__.uint32", &kTQUInt32TypeInfo, 4, 6, nullptr, nullptr, Argument::kUnsigned,
     "<foreign 32-bit unsigned integer %u>", nullptr},
    {"__builtin__.sint32", &kTQSInt32TypeInfo, 4, 7, nullptr, nullptr, Argument::kSigned,
     "<foreign 32-bit signed integer %d>", nullptr},
    {"__builtin__.double", &kTQDoubleTypeInfo, 8, 11, nullptr, nullptr, Argument::kReal, "<foreign double %lg>",
     nullptr},
    {"__builtin__.bool", &kTQBoolTypeInfo, 1, 1, &kTQUInt32TypeInfo, Promote<uint8_t, uint32_t>, Argument::kBool,
     "<foreign bool true>", "<foreign bool false>"},
    {"__builtin__.float", &kTQFloatTypeInfo, 4, 10, &kTQDoubleTypeInfo, Promote<float, double>, Argument::kReal,
     "<foreign float %lg>", nullptr},
    {"__builtin__.uint8", &kTQUInt8TypeInfo, 1, 2, &kTQUInt32TypeInfo, Promote<uint8_t, uint32_t>,
     Argument::kUnsigned, "<foreign 8-bit unsigned integer %u>", nullptr},
    {"__builtin__.sint8", &kTQSInt8TypeInfo, 1, 3, &kTQSInt32TypeInfo, Promote<int8_t, int32_t>, Argument::kSigned,
     "<foreign 8-bit signed integer %d>", nullptr},
    {"__builtin__.uint16", &kTQUInt16TypeInfo, 2, 4, &kTQUInt32TypeInfo, Promote<uint16_t, uint32_t>,
     Argument::kUnsigned, "<foreign 16-bit unsigned integer %u>", nullptr},
    {"__builtin__.sint16", &kTQSInt16TypeInfo, 2, 5, &kTQSInt32TypeInfo, Promote<int16_t, int32_t>,
     Argument::kSigned, "<foreign 16-bit signed integer %d>", nullptr},
    {"__builtin__.uint64", &kTQUInt64TypeInfo, 8, 8, nullptr, nullptr, Argument::kULongLong,
     "<foreign 64-bit unsigned integer %llu>", nullptr},
    {"__builtin__.sint64", &kTQSInt64TypeInfo, 8, 9, nullptr, nullptr, Argument::kSLongLong,
     "<foreign 64-bit signed integer %lld>", nullptr},
    {"__builtin__.uintsize", &kTQUIntSizeTypeInfo, sizeof(size_t), CodeForUnsigned(sizeof(size_t)), nullptr,
     nullptr, Argument::kUSize, "<foreign unsigned size %zu>", nullptr},
    {"__builtin__.sintsize", &kTQSIntSizeTypeInfo, sizeof(size_t), CodeForSigned(sizeof(size_t)), nullptr,
     nullptr, Argument::kSSize, "<foreign signed size %zd>", nullptr},
    {"__builtin__.uintptr", &kTQUIntPtrTypeInfo, sizeof(uintptr_t), CodeForUnsigned(sizeof(uintptr_t)), nullptr,
     nullptr, Argument::kUSize, "<foreign unsigned intptr %zu>", nullptr},
    {"__builtin__.sintptr", &kTQSIntPtrTypeInfo, sizeof(intptr_t), CodeForSigned(sizeof(intptr_t)), nullptr,
     nullptr, Argument::kSSize, "<foreign signed intptr %zd>", nullptr},
    {"__builtin__.pointer", &kTQPointerTypeInfo, sizeof(void *), 12, nullptr, nullptr, Argument::kPointer,
     "<foreign pointer %p>", nullptr},
    {"__builtin__.naturaluint", &kTQNaturalUIntTypeInfo, sizeof(uintptr_t), CodeForUnsigned(sizeof(uintptr_t)),
     nullptr, nullptr, Argument::kUSize, "<foreign natural unsigned integer %zu>", nullptr},
    {"__builtin__.naturalsint", &kTQNaturalSIntTypeInfo, sizeof(intptr_t), CodeForSigned(sizeof(intptr_t)),
     nullptr, nullptr, Argument::kSSize, "<foreign natural signed integer %zd>", nullptr},
    {"__builtin__.naturalfloat", &kTQNaturalFloatTypeInfo, kNaturalFloatSize, kNaturalFloatCode,
     kWideNatural ? nullptr : &kTQDoubleTypeInfo, kWideNatural ? nullptr : Promote<float, double>, Argument::kReal,
     "<foreign natural float %lg>", nullptr},
    {"__builtin__.cbool", &kTQCBoolTypeInfo, 1, 1, &kTQUInt32TypeInfo, Promote<uint8_t, uint32_t>, Argument::kBool,
     "<foreign c bool true>", "<foreign c bool false>"},
    {"__builtin__.cuchar", &kTQCUCharTypeInfo, 1, 2, &kTQUInt32TypeInfo, Promote<uint8_t, uint32_t>,
     Argument::kUnsigned, "<foreign c unsigned char %u>", nullptr},
    {"__builtin__.cschar", &kTQCSCharTypeInfo, 1, 3, &kTQSInt32TypeInfo, Promote<int8_t, int32_t>,
     Argument::kSigned, "<foreign c signed char %d>", nullptr},
    {"__builtin__.cchar", &kTQCCharTypeInfo, 1, 3, &kTQSInt32TypeInfo, Promote<int8_t, int32_t>, Argument::kChar,
     "<foreign c char '%c'>", nullptr},
    {"__builtin__.cushort", &kTQCUShortTypeInfo, 2, 4, &kTQUInt32TypeInfo, Promote<uint16_t, uint32_t>,
     Argument::kUnsigned, "<foreign c unsigned short %u>", nullptr},
    {"__builtin__.csshort", &kTQCSShortTypeInfo, 2, 5, &kTQSInt32TypeInfo, Promote<int16_t, int32_t>,
     Argument::kSigned, "<foreign c signed short %d>", nullptr},
    {"__builtin__.cuint", &kTQCUIntTypeInfo, 4, 6, nullptr, nullptr, Argument::kUnsigned,
     "<foreign c unsigned int %u>", nullptr},
    {"__builtin__.csint", &kTQCSIntTypeInfo, 4, 7, nullptr, nullptr, Argument::kSigned, "<foreign c signed int %d>",
     nullptr},
    {"__builtin__.culong", &kTQCULongTypeInfo, sizeof(unsigned long), CodeForUnsigned(sizeof(unsigned long)),
     nullptr, nullptr, Argument::kULong, "<foreign c unsigned long %lu>", nullptr},
    {"__builtin__.cslong", &kTQCSLongTypeInfo, sizeof(long), CodeForSigned(sizeof(long)), nullptr, nullptr,
     Argument::kSLong, "<foreign c signed long %ld>", nullptr},
    {"__builtin__.culonglong", &kTQCULongLongTypeInfo, 8, 8, nullptr, nullptr, Argument::kULongLong,
     "<foreign c unsigned long long %llu>", nullptr},
    {"__builtin__.cslonglong", &kTQCSLongLongTypeInfo, 8, 9, nullptr, nullptr, Argument::kSLongLong,
     "<foreign c signed long long %lld>", nullptr},
    {"__builtin__.uint", &kTQUIntTypeInfo, 4, 6, nullptr, nullptr, Argument::kUnsigned,
     "<foreign unsigned integer %u>", nullptr},
    {"__builtin__.sint", &kTQSIntTypeInfo, 4, 7, nullptr, nullptr, Argument::kSigned,
     "<foreign signed integer %d>", nullptr},
};
constexpr unsigned kBuiltinRowCount = sizeof(kBuiltinRows) / sizeof(kBuiltinRows[0]);
// Catches a row that is added or dropped by accident. The per-row operations are generated from
// the same count, so they follow the table without further edits.
static_assert(kBuiltinRowCount == 33, "one row per builtin foreign type");

bool DescribeRow(const BuiltinRow &row, const TQForeignTypeDescriptor *descriptor, const void *contents,
                 TQStringRef &r_description)
{
    // Integer contents are widened by code first and then cast to the exact C type the format
    // expects. This way one branch serves each width: a uint8 of FF is widened to 255 and passed
    // as an unsigned int.
    uint8_t t_code = CodeOf(descriptor);
    const char *t_format = row.format;
    switch (row.argument)
    {
    case Argument::kUnsigned:
        return TQStringFormat(r_description, t_format, unsigned(LoadInteger<uint64_t>(t_code, contents)));
    case Argument::kSigned:
        return TQStringFormat(r_description, t_format, int(LoadInteger<int64_t>(t_code, contents)));
    case Argument::kULong:
        return TQStringFormat(r_description, t_format,
                              static_cast<unsigned long>(LoadInteger<uint64_t>(t_code, contents)));
    case Argument::kSLong:
        return TQStringFormat(r_description, t_format, static_cast<long>(LoadInteger<int64_t>(t_code, contents)));
    case Argument::kULongLong:
        return TQStringFormat(r_description, t_format,
                              static_cast<unsigned long long>(LoadInteger<uint64_t>(t_code, contents)));
    case Argument::kSLongLong:
        return TQStringFormat(r_description, t_format, static_cast<long long>(LoadInteger<int64_t>(t_code, contents)));
    case Argument::kUSize:
        return TQStringFormat(r_description, t_format, static_cast<size_t>(LoadInteger<uint64_t>(t_code, contents)));
    // The cast to ssize_type gives %zd the signed type of size_t's width; passing the int64_t
    // itself would be too wide on a 32-bit build.
    case Argument::kSSize:
        return TQStringFormat(r_description, t_format, static_cast<ssize_type>(LoadInteger<int64_t>(t_code, contents)));
    case Argument::kReal:
        return TQStringFormat(r_description, t_format, LoadReal(t_code, contents));
    case Argument::kPointer:
        return TQStringFormat(r_description, t_format, Load<void *>(contents));
    case Argument::kChar:
        return TQStringFormat(r_description, t_format, int(LoadInteger<int64_t>(t_code, contents)));
    case Argument::kBool:
        // The text is used as it stands and not as a format, so no argument goes with it. Any
        // non-zero byte counts as true.
        return TQStringCreateWithCString(Load<uint8_t>(contents) != 0 ? row.format : row.false_text,
                                         r_description);
    }
    // Reached only if the argument is none of the enumerators, as each of them returns from within
    // the switch.
    return false;
}

// Per-row entry points, so that each operation knows its own row (for the
// description format and the type named in conversion errors).
template <unsigned kRow>
bool RowImport(const TQForeignTypeDescriptor *descriptor, const void *contents, bool, TQValueRef &r_value)
{
    // The function pointers in a descriptor carry no row number, and several rows share one code,
    // so the row is baked in as a template argument. The slot is read at call time, after start-up
    // has filled it.
    return PrimitiveImport(*kBuiltinRows[kRow].slot, descriptor, contents, r_value);
}

template <unsigned kRow>
bool RowExport(const TQForeignTypeDescriptor *descriptor, TQValueRef value, bool release, void *contents)
{
    // Passes release on, unlike RowImport, which can ignore its flag because primitive contents
    // own nothing that would need releasing.
    return PrimitiveExport(*kBuiltinRows[kRow].slot, descriptor, value, release, contents);
}

template <unsigned kRow>
bool RowDescribe(const TQForeignTypeDescriptor *descriptor, const void *contents, TQStringRef &r_description)
{
    return DescribeRow(kBuiltinRows[kRow], descriptor, contents, r_description);
}

// The three operations that differ from row to row; the others work from the layout code alone and
// are shared by the builtin types.
struct RowOperations
{
    decltype(TQForeignTypeDescriptor::import_value) import_value;
    decltype(TQForeignTypeDescriptor::export_value) export_value;
    decltype(TQForeignTypeDescriptor::describe) describe;
};

template <unsigned... kRows>
constexpr auto MakeRowOperations(std::integer_sequence<unsigned, kRows...>)
{
    // The pack expands to one entry per index in ascending order, so entry i belongs to row i of
    // kBuiltinRows. CreateBuiltin relies on that when it uses one index for both tables.
    return std::array<RowOperations, sizeof...(kRows)>{{{RowImport<kRows>, RowExport<kRows>, RowDescribe<kRows>}...}};
}

}  // namespace

namespace
{

const auto kRowOperations = MakeRowOperations(std::make_integer_sequence<unsigned, kBuiltinRowCount>());

bool CreateName(const char *text, TQNameRef &r_name)
{
    // The length comes from strlen, so the name excludes the terminating zero. On success the
    // caller owns the new name and has to release it.
    return TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(text), uindex_t(std::strlen(text)), r_name);
}

bool CreateBuiltin(unsigned index)
{
    const BuiltinRow &t_row = kBuiltinRows[index];
    // Starts out all null, so a pointer type ends up without import and export operations, and a
    // number type without initialize and is_defined.
    TQForeignTypeDescriptor t_descriptor = {};
    t_descriptor.size = t_row.size;
    t_descriptor.base_type = kTQNullTypeInfo;
    // Points into the constant table, so the one-entry layout stays valid for the whole run of the
    // program.
    t_descriptor.layout = &t_row.code;
    t_descriptor.layout_size = 1;
    t_descriptor.finalize = NoFinalize;
    t_descriptor.move = BytesMove;
    t_descriptor.copy = BytesCopy;
    t_descriptor.equal = PrimitiveEqual;
    t_descriptor.hash = PrimitiveHash;
    t_descriptor.describe = kRowOperations[index].describe;
    // Reads the promoted type's slot now, so that row must have been created already. A row placed
    // before its target would pick up a null type here.
    t_descriptor.promoted_type = t_row.promoted != nullptr ? *t_row.promoted : kTQNullTypeInfo;
    t_descriptor.promote = t_row.promote;
    // A null bridge type marks pointers as having no native counterpart. Code elsewhere takes this
    // as the sign to wrap the address in a foreign value, or to accept the null value in its
    // place.
    if (t_row.code == kTQForeignPrimitiveTypePointer)
    {
        t_descriptor.bridge_type = kTQNullTypeInfo;
        t_descriptor.initialize = PointerInitialize;
        t_descriptor.is_defined = PointerIsDefined;
    }
    else
    {
        // The bridge decides which native values the exporter will see: booleans for the two bool
        // rows, numbers for the rest. PrimitiveExport casts on that basis.
        t_descriptor.bridge_type = t_row.code == kTQForeignPrimitiveTypeBool ? kTQBooleanTypeInfo : kTQNumberTypeInfo;
        t_descriptor.import_value = kRowOperations[index].import_value;
        t_descriptor.export_value = kRowOperations[index].export_value;
    }

    TQNameRef t_name;
    if (!CreateName(t_row.name, t_name))
        return false;
    // The type info goes straight into the global. The local name reference is dropped on success
    // and on failure alike.
    bool t_success = TQNamedForeignTypeInfoCreate(t_name, &t_descriptor, *t_row.slot);
    TQValueRelease(t_name);
    return t_success;
}

struct ErrorRow
{
    const char *name;
    // The names inside %{...} must match the keys given when the error is thrown: "type" and
    // "reason" in ThrowOverflow, "field" and "reason" for aggregates.
    const char *message;
    TQTypeInfoRef *slot;
};

const ErrorRow kErrorRows[] = {
    {"kestrix.lang.ForeignTypeImportError", "error importing foreign '%{type}' value: %{reason}",
     &kTQForeignImportErrorTypeInfo},
    {"kestrix.lang.ForeignTypeExportError", "error exporting foreign '%{type}' value: %{reason}",
     &kTQForeignExportErrorTypeInfo},
    {"kestrix.lang.ForeignAggregateExportError", "error exporting aggregate field %{field}: %{reason}",
     &kTQForeignAggregateExportErrorTypeInfo},
};

// The domain is borrowed and shared by the error types; TQForeignInitialize creates it once and
// releases it after the last of them.
bool CreateErrorType(const ErrorRow &row, TQNameRef domain)
{
    TQNameRef t_name;
    if (!CreateName(row.name, t_name))
        return false;
    TQStringRef t_message;
    bool t_success = TQStringCreateWithCString(row.message, t_message);
    // The message exists only if its creation succeeded, so it is used and released inside this
    // branch, while the name is released on both paths.
    if (t_success)
    {
        t_success = TQNamedErrorTypeInfoCreate(t_name, domain, t_message, *row.slot);
        TQValueRelease(t_message);
    }
    TQValueRelease(t_name);
    return t_success;
}

// ---------------------------------------------------------------------------
// Value kind operations

void ForeignValueDestroy(TQValueRef value)
{
    TQForeignValueRecord *t_record = RecordOf(value);
    if (t_record->type == nullptr)
        return;
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_record->type);
    if (t_descriptor->finalize != nullptr)
        t_descriptor->finalize(ContentsOf(t_record));
    // The descriptor is reached through the type, so this reference is given up only after
    // finalize has run.
    TQValueRelease(t_record->type);
}

bool ForeignValueEqual(TQValueRef value, TQValueRef other)
{
    TQForeignValueRecord *t_a = RecordOf(value);
    TQForeignValueRecord *t_b = RecordOf(other);
    // Types are compared by identity before the contents are looked at. This ensures that one
    // descriptor fits both values, and it makes values of different builtin types unequal even
    // when their bytes agree.
    if (t_a->type != t_b->type)
        return false;
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_a->type);
    bool t_equal = false;
    // A comparison that fails counts as unequal, since this operation has no way to report
    // failure.
    if (!t_descriptor->equal(t_descriptor, ContentsOf(t_a), ContentsOf(t_b), t_equal))
        return false;
    return t_equal;
}

uint32_t ForeignValueHash(TQValueRef value)
{
    TQForeignValueRecord *t_record = RecordOf(value);
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_record->type);
    uint32_t t_hash = 0;
    // A hash that fails gives 0; the answer is then still usable, just no longer distinctive.
    if (!t_descriptor->hash(t_descriptor, ContentsOf(t_record), t_hash))
        return 0;
    return t_hash;
}

bool ForeignValueDescribe(TQValueRef value, TQStringRef &r_description)
{
    TQForeignValueRecord *t_record = RecordOf(value);
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_record->type);
    // The describe operation is optional. Without it the description shows the address of the
    // value object itself, not that of its contents.
    if (t_descriptor->describe != nullptr)
        return t_descriptor->describe(t_descriptor, ContentsOf(t_record), r_description);
    return TQStringFormat(r_description, "<foreign: %p>", static_cast<void *>(value));
}

}  // namespace

// The entries are positional, so their order must follow the members of TQValueKindOps.
const TQValueKindOps kTQForeignValueKindOps = {
    ForeignValueDestroy, nullptr, ForeignValueEqual, ForeignValueHash, ForeignValueDescribe,
};

// ---------------------------------------------------------------------------
// Layout types

ffi_type *TQForeignPrimitiveTypeGetLayoutType(uint8_t code)
{
    // The returned objects are libffi's own static descriptions and must not be freed. Bool has no
    // libffi type of its own and is passed as an unsigned byte.
    switch (code)
    {
    case kTQForeignPrimitiveTypeVoid: return &ffi_type_void;
    case kTQForeignPrimitiveTypeBool: return &ffi_type_uint8;
    case kTQForeignPrimitiveTypeUInt8: return &ffi_type_uint8;
    case kTQForeignPrimitiveTypeSInt8: return &ffi_type_sint8;
    case kTQForeignPrimitiveTypeUInt16: return &ffi_type_uint16;
    case kTQForeignPrimitiveTypeSInt16: return &ffi_type_sint16;
    case kTQForeignPrimitiveTypeUInt32: return &ffi_type_uint32;
    case kTQForeignPrimitiveTypeSInt32: return &ffi_type_sint32;
    case kTQForeignPrimitiveTypeUInt64: return &ffi_type_uint64;
    case kTQForeignPrimitiveTypeSInt64: return &ffi_type_sint64;
    case kTQForeignPrimitiveTypeFloat: return &ffi_type_float;
    case kTQForeignPrimitiveTypeDouble: return &ffi_type_double;
    case kTQForeignPrimitiveTypePointer: return &ffi_type_pointer;
    // MemberCursor dereferences the result without a test, so a layout may contain only the codes
    // listed above. TQAggregateTypeInfo ensures this by refusing unknown letters.
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Foreign values

bool TQForeignValueCreate(TQTypeInfoRef type, const void *contents, TQForeignValueRef &r_value)
{
    // The contents are copied by the type's own operation, so the caller keeps its original. The
    // capture by value is enough, because the lambda runs before CreateRecord returns.
    return CreateRecord(type, r_value, [contents](const TQForeignTypeDescriptor *descriptor, void *target) {
        return descriptor->copy(descriptor, contents, target);
    });
}

bool TQForeignValueCreateAndRelease(TQTypeInfoRef type, void *contents, TQForeignValueRef &r_value)
{
    // Uses move in place of copy, handing the contents over to the new value. If the allocation
    // fails, move is not reached and the contents remain with the caller untouched.
    return CreateRecord(type, r_value, [contents](const TQForeignTypeDescriptor *descriptor, void *target) {
        return descriptor->move(descriptor, contents, target);
    });
}

bool TQForeignValueExport(TQTypeInfoRef type, TQValueRef value, TQForeignValueRef &r_value)
{
    // Types without an exporter, such as the builtin pointer, are refused here without an error
    // being thrown.
    if (TQForeignTypeInfoGetDescriptor(type)->export_value == nullptr)
        return false;
    return CreateRecord(type, r_value, [value](const TQForeignTypeDescriptor *descriptor, void *target) {
        // Passes false for release, so the caller keeps its reference. The value must be of the
        // type's bridge type, since the exporters cast it without looking.
        return descriptor->export_value(descriptor, value, false, target);
    });
}

void *TQForeignValueGetContentsPtr(TQValueRef value)
{
    // Points into the record itself, so it is valid only as long as the value is alive, and it
    // must not be freed.
    return ContentsOf(RecordOf(value));
}

// ---------------------------------------------------------------------------
// Proper lists of foreign items

bool TQProperListCreateWithForeignValues(TQTypeInfoRef type, const void *values, uindex_t count,
                                         TQProperListRef &r_list)
{
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(type);
    TQProperListRef t_list;
    if (!TQProperListCreateMutable(t_list))
        return false;
    const uint8_t *t_item = static_cast<const uint8_t *>(values);
    // Items are packed at intervals of the type's size: for a 2-byte type the third item is read
    // at byte 4. With a count of 0 the values are not read at all.
    for (uindex_t i = 0; i < count; i++, t_item += t_descriptor->size)
    {
        TQValueRef t_element;
        bool t_made;
        // Types with an importer give native values such as numbers; those without one, such as
        // pointers, have each item wrapped in a foreign value instead.
        if (t_descriptor->import_value != nullptr)
            t_made = t_descriptor->import_value(t_descriptor, t_item, false, t_element);
        else
        {
            TQForeignValueRef t_value;
            t_made = TQForeignValueCreate(type, t_item, t_value);
            t_element = t_value;
        }
        // The element exists only if t_made is true, so both the push and the release depend on
        // it. The local reference is dropped even when the push failed.
        bool t_added = t_made && TQProperListPushElementOntoBack(t_list, t_element);
        if (t_made)
            TQValueRelease(t_element);
        if (!t_added)
        {
            TQValueRelease(t_list);
            return false;
        }
    }
    return TQProperListCopyAndRelease(t_list, r_list);
}

bool TQProperListConvertToForeignValues(TQProperListRef list, TQTypeInfoRef type, void *&r_values,
                                        uindex_t &r_count)
{
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(type);
    uindex_t t_count = TQProperListGetLength(list);
    // No block is allocated, but the count is still reported: three elements of a type of size 0
    // give a null pointer with a count of 3. A null result therefore does not mean failure.
    if (t_count == 0 || t_descriptor->size == 0)
    {
        r_values = nullptr;
        r_count = t_count;
        return true;
    }

    void *t_block;
    // The zero fill is needed: a null element of a type without a bridge writes nothing and relies
    // on the bytes already being zero.
    if (!TQMemoryAllocateZeroedArray(t_count, t_descriptor->size, t_block))
        return false;

    uint8_t *t_item = static_cast<uint8_t *>(t_block);
    uindex_t t_written = 0;
    for (; t_written < t_count; t_written++, t_item += t_descriptor->size)
    {
        TQValueRef t_element = TQProperListFetchElementAtIndex(list, t_written);
        bool t_success = false;
        // Mirrors the test in ExportMember: a type info must not be asked for its own type info,
        // so such an element counts as a failure.
        if (TQValueGetTypeCode(t_element) != kTQValueTypeCodeTypeInfo)
        {
            TQTypeInfoRef t_element_type = TQValueGetTypeInfo(t_element);
            // An element already of the target type is duplicated with the type's copy operation,
            // and the list keeps its own. Native values go through the exporter, likewise without
            // being released.
            if (t_element_type == type)
                t_success = t_descriptor->copy(t_descriptor, TQForeignValueGetContentsPtr(t_element), t_item);
            else if (t_element_type == t_descriptor->bridge_type)
            {
                // An undefined element of a type without a bridge keeps the
                // zero bytes (a null pointer).
                if (t_descriptor->bridge_type == kTQNullTypeInfo)
                    t_success = true;
                else if (t_descriptor->export_value != nullptr)
                    t_success = t_descriptor->export_value(t_descriptor, t_element, false, t_item);
            }
        }
        // Leaves the loop before t_written is advanced, so t_written counts exactly the items that
        // were completed.
        if (!t_success)
            break;
    }

    if (t_written != t_count)
    {
        // Only completed items are finalized. If the third element fails, t_written is 2 and items
        // 0 and 1 are cleaned up, while the slot that failed is skipped.
        if (t_descriptor->finalize != nullptr)
            for (uindex_t i = 0; i < t_written; i++)
                t_descriptor->finalize(static_cast<uint8_t *>(t_block) + size_t(i) * t_descriptor->size);
        TQMemoryFreeArray(t_block);
        return false;
    }
    // The results are set on success only. The block now belongs to the caller, who has to
    // finalize the items and free it.
    r_values = t_block;
    r_count = t_count;
    return true;
}

// ---------------------------------------------------------------------------
// Accessors

TQTypeInfoRef TQForeignUInt32TypeInfo() { return kTQUInt32TypeInfo; }
// The accessors return the global as it is, without taking a reference, so the caller must not
// release the result. Before start-up and after shut-down they return null.
TQTypeInfoRef TQForeignSInt32TypeInfo() { return kTQSInt32TypeInfo; }
TQTypeInfoRef TQForeignDoubleTypeInfo() { return kTQDoubleTypeInfo; }
TQTypeInfoRef TQForeignBoolTypeInfo() { return kTQBoolTypeInfo; }
TQTypeInfoRef TQForeignFloatTypeInfo() { return kTQFloatTypeInfo; }
TQTypeInfoRef TQForeignUInt8TypeInfo() { return kTQUInt8TypeInfo; }
TQTypeInfoRef TQForeignSInt8TypeInfo() { return kTQSInt8TypeInfo; }
TQTypeInfoRef TQForeignUInt16TypeInfo() { return kTQUInt16TypeInfo; }
TQTypeInfoRef TQForeignSInt16TypeInfo() { return kTQSInt16TypeInfo; }
TQTypeInfoRef TQForeignUInt64TypeInfo() { return kTQUInt64TypeInfo; }
TQTypeInfoRef TQForeignSInt64TypeInfo() { return kTQSInt64TypeInfo; }
TQTypeInfoRef TQForeignUIntSizeTypeInfo() { return kTQUIntSizeTypeInfo; }
TQTypeInfoRef TQForeignSIntSizeTypeInfo() { return kTQSIntSizeTypeInfo; }
TQTypeInfoRef TQForeignUIntPtrTypeInfo() { return kTQUIntPtrTypeInfo; }
TQTypeInfoRef TQForeignSIntPtrTypeInfo() { return kTQSIntPtrTypeInfo; }
TQTypeInfoRef TQForeignPointerTypeInfo() { return kTQPointerTypeInfo; }
TQTypeInfoRef TQForeignNaturalUIntTypeInfo() { return kTQNaturalUIntTypeInfo; }
TQTypeInfoRef TQForeignNaturalSIntTypeInfo() { return kTQNaturalSIntTypeInfo; }
TQTypeInfoRef TQForeignNaturalFloatTypeInfo() { return kTQNaturalFloatTypeInfo; }
TQTypeInfoRef TQForeignCBoolTypeInfo() { return kTQCBoolTypeInfo; }
TQTypeInfoRef TQForeignCUCharTypeInfo() { return kTQCUCharTypeInfo; }
TQTypeInfoRef TQForeignCSCharTypeInfo() { return kTQCSCharTypeInfo; }
TQTypeInfoRef TQForeignCCharTypeInfo() { return kTQCCharTypeInfo; }
TQTypeInfoRef TQForeignCUShortTypeInfo() { return kTQCUShortTypeInfo; }
TQTypeInfoRef TQForeignCSShortTypeInfo() { return kTQCSShortTypeInfo; }
TQTypeInfoRef TQForeignCUIntTypeInfo() { return kTQCUIntTypeInfo; }
TQTypeInfoRef TQForeignCSIntTypeInfo() { return kTQCSIntTypeInfo; }
TQTypeInfoRef TQForeignCULongTypeInfo() { return kTQCULongTypeInfo; }
TQTypeInfoRef TQForeignCSLongTypeInfo() { return kTQCSLongTypeInfo; }
TQTypeInfoRef TQForeignCULongLongTypeInfo() { return kTQCULongLongTypeInfo; }
TQTypeInfoRef TQForeignCSLongLongTypeInfo() { return kTQCSLongLongTypeInfo; }
TQTypeInfoRef TQForeignUIntTypeInfo() { return kTQUIntTypeInfo; }
TQTypeInfoRef TQForeignSIntTypeInfo() { return kTQSIntTypeInfo; }

// ---------------------------------------------------------------------------
// Start-up and shut-down

bool TQForeignInitialize()
{
    // The table order matters, as CreateBuiltin reads the slots of rows made earlier. A failure
    // stops at once and leaves the earlier slots filled.
    for (unsigned i = 0; i < kBuiltinRowCount; i++)
        if (!CreateBuiltin(i))
            return false;

    TQNameRef t_domain;
    if (!CreateName("runtime", t_domain))
        return false;
    bool t_success = true;
    // After a first failure the remaining rows are skipped, but the loop still runs to its end so
    // that the domain is released on one common path.
    for (const ErrorRow &t_row : kErrorRows)
        if (t_success)
            t_success = CreateErrorType(t_row, t_domain);
    TQValueRelease(t_domain);
    return t_success;
}

void TQForeignFinalize()
{
    // Drops the references held by the globals. A foreign value that still exists keeps its type
    // through the reference taken in CreateRecord, so it can still be destroyed afterwards.
    for (const BuiltinRow &t_row : kBuiltinRows)
    {
        TQValueRelease(*t_row.slot);
        *t_row.slot = nullptr;
    }
    for (const ErrorRow &t_row : kErrorRows)
    {
        // Clearing the slot after the release keeps the accessors from handing out a stale type
        // and lets TQForeignInitialize fill it afresh.
        TQValueRelease(*t_row.slot);
        *t_row.slot = nullptr;
    }
}
