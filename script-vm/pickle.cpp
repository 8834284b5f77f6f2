// Pickle records.

#include "script-vm/pickle.h"

#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string-encoding.h"
#include "foundation/typeinfo.h"

#include <algorithm>
#include <cstring>

namespace
{

// These numbers are the wire format, so a changed number makes streams written earlier unreadable.
// The order matters too: ReadTypeInfo accepts the range from kTagAliasType to kTagErrorType as
// type infos, and the tags from kTagAnyType to kTagProperListType are computed as an offset into a
// table.
enum Tag : uint8_t
{
    kTagNull = 0,
    kTagTrue = 1,
    kTagFalse = 2,
    kTagIntegerZero = 3,
    kTagIntegerOne = 4,
    kTagIntegerMinusOne = 5,
    kTagPositiveInteger = 6,
    kTagNegativeInteger = 7,
    // The real constants have tags of their own, but reading maps them to the same shared objects
    // as the integer constants.
    kTagRealZero = 8,
    kTagRealOne = 9,
    kTagRealMinusOne = 10,
    kTagReal = 11,
    kTagName = 12,
    kTagString = 13,
    kTagData = 14,
    kTagArray = 15,
    kTagProperList = 16,
    kTagAliasType = 17,
    kTagNamedType = 18,
    kTagOptionalType = 19,
    // The start of the run of shared types. Its order must match the tables in both WriteTypeInfo
    // and ReadTagged.
    kTagAnyType = 20,
    kTagNullType = 21,
    kTagBooleanType = 22,
    kTagNumberType = 23,
    kTagNameType = 24,
    kTagStringType = 25,
    kTagDataType = 26,
    kTagArrayType = 27,
    kTagProperListType = 28,
    kTagRecordType = 29,
    kTagHandlerType = 30,
    kTagErrorType = 31,
};

// Values nest on the machine stack while they are read and written; outside
// bytes must not be able to nest them deep enough to exhaust it.
constexpr uint32_t kMaxNesting = 200;

// Where a count that the stream cannot vouch for starts; the block then grows
// only as elements arrive.
constexpr uindex_t kUnvouchedStep = 1024;

// position is an offset in bytes from the start of the record. Nothing checks that a T really lies
// there; that rests on the description matching the record's layout.
template <typename T>
T &SlotAt(void *record, uint32_t position)
{
    return *reinterpret_cast<T *>(static_cast<uint8_t *>(record) + position);
}

template <typename T>
const T &SlotAt(const void *record, uint32_t position)
{
    return *reinterpret_cast<const T *>(static_cast<const uint8_t *>(record) + position);
}

// Whether the stream can still hold count items of at least item_size bytes
// each; sets r_vouched when the stream could say.
bool MayHold(TQStreamRef stream, uindex_t count, uint64_t item_size, bool &r_vouched)
{
    // The product is taken in 64 bits, as 2147483648 items of 2 bytes would wrap to 0 in 32 bits
    // and pass. When the stream cannot say how much is left, the answer is true and r_vouched is
    // false, and the caller must then grow its block in steps.
    uindex_t t_available = 0;
    r_vouched = TQStreamGetAvailableForRead(stream, t_available);
    return !r_vouched || uint64_t(count) * item_size <= t_available;
}

// Reads count raw bytes into a new block (null for none).
bool ReadByteBlock(TQStreamRef stream, uindex_t count, uint8_t *&r_bytes)
{
    // Set first, so that the early exits leave the caller with null. The block is handed over only
    // when it is complete, and the caller then has to free it.
    r_bytes = nullptr;
    if (count == 0)
        return true;
    bool t_vouched = 0;
    if (!MayHold(stream, count, 1, t_vouched))
        return false;
    uint8_t *t_bytes = nullptr;
    uindex_t t_have = 0;
    // A vouched count is allocated at once; otherwise the first block is at most 1024 * 64 = 65536
    // bytes, whatever the stream claims.
    uindex_t t_capacity = t_vouched ? count : std::min(count, kUnvouchedStep * 64);
    for (;;)
    {
        uint8_t *t_grown = nullptr;
        if (!TQMemoryReallocate(t_bytes, t_capacity, t_grown))
        {
            // A failed reallocation leaves the old block in place, so it has to be freed here.
            TQMemoryDeallocate(t_bytes);
            return false;
        }
        // Taken over before the read, so that a failing read frees the new block and not the stale
        // pointer.
        t_bytes = t_grown;
        if (!TQStreamRead(stream, t_bytes + t_have, t_capacity - t_have))
        {
            TQMemoryDeallocate(t_bytes);
            return false;
        }
        t_have = t_capacity;
        if (t_have == count)
            break;
        // At most doubles, and never goes past count. An unvouched count of 200000 gives blocks of
        // 65536, 131072 and then 200000 bytes, each step paid for by bytes that really arrived.
        t_capacity = t_have + std::min(count - t_have, t_have);
    }
    r_bytes = t_bytes;
    return true;
}

bool WriteText(TQStreamRef stream, TQStringRef string)
{
    // A null string and an empty one give the same single zero on the wire, so a reader cannot
    // tell them apart.
    if (string == nullptr)
        return TQPickleWriteUInt(stream, 0);
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToUTF8(string, t_utf8, t_count))
        return false;
    // The count is in UTF-8 bytes, not characters: a string of the one letter "é" is written as 2
    // followed by two bytes.
    bool t_success = TQPickleWriteUInt(stream, t_count) && (t_count == 0 || TQStreamWrite(stream, t_utf8, t_count));
    TQMemoryDeallocate(t_utf8);
    return t_success;
}

bool WriteNameText(TQStreamRef stream, TQNameRef name)
{
    return WriteText(stream, name != nullptr ? TQNameGetString(name) : nullptr);
}

bool ReadText(TQStreamRef stream, TQStringRef &r_string)
{
    uint32_t t_count = 0;
    if (!TQPickleReadUInt(stream, t_count))
        return false;
    uint8_t *t_bytes = nullptr;
    if (!ReadByteBlock(stream, t_count, t_bytes))
        return false;
    // The block is freed below whether or not this succeeds, so the string must not adopt it.
    bool t_success = TQStringCreateWithBytes(t_bytes, t_count, kTQStringEncodingUTF8, false, r_string);
    TQMemoryDeallocate(t_bytes);
    return t_success;
}

bool ReadName(TQStreamRef stream, TQNameRef &r_name)
{
    TQStringRef t_string = nullptr;
    if (!ReadText(stream, t_string))
        return false;
    return TQNameCreateAndRelease(t_string, r_name);
}

// Declared ahead because the calls go round in a circle: an array entry or a type info needs the
// function that handles the value containing it.
bool WriteTaggedValue(TQStreamRef stream, TQValueRef value, uint32_t depth);
bool ReadTagged(TQStreamRef stream, uint8_t tag, TQValueRef &r_value, uint32_t depth);

bool WriteTag(TQStreamRef stream, uint8_t tag)
{
    return TQStreamWriteUInt8(stream, tag);
}

// Writes a tag and then whatever the type is made of, so an optional string becomes the two bytes
// 19 and 25. Record and error types are reduced to their tag. A type that fits none of the tests
// is refused before anything is written for it.
bool WriteTypeInfo(TQStreamRef stream, TQTypeInfoRef type, uint32_t depth)
{
    // Depth 0 to 200 is accepted. The reader counts levels the same way, so the limit does not
    // refuse on reading what it let through on writing.
    if (depth > kMaxNesting)
        return false;
    if (TQTypeInfoIsAlias(type))
        return WriteTag(stream, kTagAliasType) && WriteNameText(stream, TQAliasTypeInfoGetName(type)) &&
               WriteTypeInfo(stream, TQAliasTypeInfoGetTarget(type), depth + 1);
    if (TQTypeInfoIsNamed(type))
        return WriteTag(stream, kTagNamedType) && WriteNameText(stream, TQNamedTypeInfoGetName(type));
    if (TQTypeInfoIsOptional(type))
        return WriteTag(stream, kTagOptionalType) &&
               WriteTypeInfo(stream, TQOptionalTypeInfoGetBaseTypeInfo(type), depth + 1);
    if (TQTypeInfoIsRecord(type))
        return WriteTag(stream, kTagRecordType);
    if (TQTypeInfoIsHandler(type))
    {
        uindex_t t_count = TQHandlerTypeInfoGetParameterCount(type);
        if (!WriteTag(stream, kTagHandlerType) || !TQPickleWriteUInt(stream, t_count))
            return false;
        for (uindex_t i = 0; i < t_count; i++)
            if (!TQStreamWriteUInt8(stream, uint8_t(TQHandlerTypeInfoGetParameterMode(type, i))) ||
                !WriteTypeInfo(stream, TQHandlerTypeInfoGetParameterType(type, i), depth + 1))
                return false;
        // The reader expects a return type after the parameters in every case, so a missing one is
        // written as the null type.
        TQTypeInfoRef t_return = TQHandlerTypeInfoGetReturnType(type);
        return WriteTypeInfo(stream, t_return != nullptr ? t_return : kTQNullTypeInfo, depth + 1);
    }
    if (TQTypeInfoIsError(type))
        return WriteTag(stream, kTagErrorType);
    const TQTypeInfoRef t_shared[] = {kTQAnyTypeInfo,  kTQNullTypeInfo,   kTQBooleanTypeInfo,
                                      kTQNumberTypeInfo, kTQNameTypeInfo, kTQStringTypeInfo,
                                      kTQDataTypeInfo,  kTQArrayTypeInfo, kTQProperListTypeInfo};
    // The comparison is by identity, with the index giving the tag: the string type is entry 5, so
    // its tag is 20 + 5 = 25. A new shared type needs the same place here, in the enum and in the
    // table of ReadTagged.
    for (uint8_t i = 0; i < sizeof(t_shared) / sizeof(t_shared[0]); i++)
        if (type == t_shared[i])
            return WriteTag(stream, uint8_t(kTagAnyType + i));
    return false;
}

bool WriteNumber(TQStreamRef stream, TQNumberRef number)
{
    if (TQNumberIsInteger(number))
    {
        // The values 0, 1 and -1 take a single byte. Other integers are written as a sign in the
        // tag and a magnitude after it, which keeps small negative numbers short.
        int32_t t_value = TQNumberFetchAsInteger(number);
        if (t_value == 0)
            return WriteTag(stream, kTagIntegerZero);
        if (t_value == 1)
            return WriteTag(stream, kTagIntegerOne);
        if (t_value == -1)
            return WriteTag(stream, kTagIntegerMinusOne);
        if (t_value > 0)
            return WriteTag(stream, kTagPositiveInteger) && TQPickleWriteUInt(stream, uint32_t(t_value));
        // The subtraction is done unsigned, so -5 gives 5 and even -2147483648 gives 2147483648
        // without a signed overflow.
        return WriteTag(stream, kTagNegativeInteger) && TQPickleWriteUInt(stream, 0u - uint32_t(t_value));
    }
    double t_value = TQNumberFetchAsReal(number);
    // Negative zero compares equal to 0 and is therefore written as plain zero. A NaN equals none
    // of the three constants and goes out in full as kTagReal.
    if (t_value == 0)
        return WriteTag(stream, kTagRealZero);
    if (t_value == 1)
        return WriteTag(stream, kTagRealOne);
    if (t_value == -1)
        return WriteTag(stream, kTagRealMinusOne);
    return WriteTag(stream, kTagReal) && TQStreamWriteDouble(stream, t_value);
}

// Carries the stream and depth through the untyped context pointer of TQArrayApply. It lives on
// the stack of the call that writes the array.
struct ArrayWriteContext
{
    TQStreamRef stream;
    uint32_t depth;
};

// The key goes out as bare text without a tag, because the reader knows that a name comes at this
// point. The value is one level deeper than its array.
bool WriteArrayEntry(void *context, TQArrayRef, TQNameRef key, TQValueRef value)
{
    ArrayWriteContext *t_context = static_cast<ArrayWriteContext *>(context);
    return WriteNameText(t_context->stream, key) &&
           WriteTaggedValue(t_context->stream, value, t_context->depth + 1);
}

bool WriteTaggedValue(TQStreamRef stream, TQValueRef value, uint32_t depth)
{
    if (depth > kMaxNesting)
        return false;
    // A null pointer shares its tag with the null object, so it comes back as kTQNull and not as a
    // null pointer.
    if (value == nullptr)
        return WriteTag(stream, kTagNull);
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeNull:
        return WriteTag(stream, kTagNull);
    case kTQValueTypeCodeBoolean:
        // Compared with the one shared true object; any other boolean counts as false.
        return WriteTag(stream, value == kTQTrue ? kTagTrue : kTagFalse);
    case kTQValueTypeCodeNumber:
        return WriteNumber(stream, static_cast<TQNumberRef>(value));
    case kTQValueTypeCodeName:
        return WriteTag(stream, kTagName) && WriteNameText(stream, static_cast<TQNameRef>(value));
    case kTQValueTypeCodeString:
        return WriteTag(stream, kTagString) && WriteText(stream, static_cast<TQStringRef>(value));
    case kTQValueTypeCodeData:
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        uindex_t t_length = TQDataGetLength(t_data);
        return WriteTag(stream, kTagData) && TQPickleWriteUInt(stream, t_length) &&
               (t_length == 0 || TQStreamWrite(stream, TQDataGetBytePtr(t_data), t_length));
    }
    case kTQValueTypeCodeArray:
    {
        TQArrayRef t_array = static_cast<TQArrayRef>(value);
        ArrayWriteContext t_context = {stream, depth};
        // The count has to come before the entries, as there is no end mark and the reader loops
        // exactly that often.
        return WriteTag(stream, kTagArray) && TQPickleWriteUInt(stream, TQArrayGetCount(t_array)) &&
               TQArrayApply(t_array, WriteArrayEntry, &t_context);
    }
    case kTQValueTypeCodeProperList:
    {
        TQProperListRef t_list = static_cast<TQProperListRef>(value);
        uindex_t t_length = TQProperListGetLength(t_list);
        if (!WriteTag(stream, kTagProperList) || !TQPickleWriteUInt(stream, t_length))
            return false;
        for (uindex_t i = 0; i < t_length; i++)
            if (!WriteTaggedValue(stream, TQProperListFetchElementAtIndex(t_list, i), depth + 1))
                return false;
        return true;
    }
    case kTQValueTypeCodeTypeInfo:
        return WriteTypeInfo(stream, static_cast<TQTypeInfoRef>(value), depth);
    default:
        // A value of another type fails the whole write. Nothing has been written for this value
        // yet, but what came before it is already in the stream.
        return false;
    }
}

bool ReadTypeInfo(TQStreamRef stream, TQTypeInfoRef &r_type, uint32_t depth)
{
    uint8_t t_tag = 0;
    if (!TQStreamReadUInt8(stream, t_tag))
        return false;
    // This range check is what allows the cast below: for these tags ReadTagged gives a type info
    // or, for record and error types, null. Without it, a number or string in the stream would be
    // treated as a type.
    if (t_tag < kTagAliasType || t_tag > kTagErrorType)
        return false;
    TQValueRef t_value = nullptr;
    if (!ReadTagged(stream, t_tag, t_value, depth))
        return false;
    r_type = static_cast<TQTypeInfoRef>(t_value);
    return true;
}

// A type info that a larger type is made of must be there.
bool ReadInnerTypeInfo(TQStreamRef stream, TQTypeInfoRef &r_type, uint32_t depth)
{
    TQTypeInfoRef t_type = nullptr;
    if (!ReadTypeInfo(stream, t_type, depth))
        return false;
    // Record and error types read successfully but as null, so this check refuses them as the base
    // of an optional, the target of an alias or a part of a handler type.
    if (t_type == nullptr)
        return false;
    r_type = t_type;
    return true;
}

// Reads the parameters into a temporary array, then the return type, and builds the type from
// both. Every path after the first allocation falls through to the clean-up at the end instead of
// returning early.
bool ReadHandlerType(TQStreamRef stream, TQTypeInfoRef &r_type, uint32_t depth)
{
    uint32_t t_count = 0;
    if (!TQPickleReadUInt(stream, t_count))
        return false;
    // Each parameter takes a mode byte and a tag byte at least.
    bool t_vouched = 0;
    if (!MayHold(stream, t_count, 2, t_vouched))
        return false;
    TQHandlerTypeFieldInfo *t_parameters = nullptr;
    uindex_t t_read = 0;
    uindex_t t_capacity = 0;
    bool t_success = true;
    while (t_success && t_read < t_count)
    {
        if (t_read == t_capacity)
        {
            // The resize updates t_capacity. For an unvouched count of 2500 the array grows to
            // 1024, 2048 and then 2500 entries, each time only after the earlier ones have been
            // read.
            uindex_t t_new = t_vouched ? t_count : std::min(t_count, t_capacity + kUnvouchedStep);
            t_success = TQMemoryResizeZeroedArray(t_new, t_parameters, t_capacity);
            if (!t_success)
                break;
        }
        uint8_t t_mode = 0;
        // The mode is checked before it is cast to the enum, so that no value outside it gets in.
        // The type goes straight into its slot, which stays null if reading fails.
        t_success = TQStreamReadUInt8(stream, t_mode) && t_mode <= kTQHandlerParameterModeVariadic &&
                    ReadInnerTypeInfo(stream, t_parameters[t_read].type, depth + 1);
        if (t_success)
            t_parameters[t_read++].mode = TQHandlerParameterMode(t_mode);
    }
    TQTypeInfoRef t_return = nullptr;
    if (t_success)
        t_success = ReadInnerTypeInfo(stream, t_return, depth + 1);
    if (t_success)
        t_success = TQHandlerTypeInfoCreate(t_parameters, index_t(t_count), t_return, r_type);
    // The references taken while reading are dropped on success too; the finished type does not
    // take them over.
    TQValueRelease(t_return);
    for (uindex_t i = 0; i < t_read; i++)
        TQValueRelease(t_parameters[i].type);
    TQMemoryFreeArray(t_parameters);
    return t_success;
}

bool ReadTaggedValueAt(TQStreamRef stream, TQValueRef &r_value, uint32_t depth)
{
    uint8_t t_tag = 0;
    if (!TQStreamReadUInt8(stream, t_tag))
        return false;
    return ReadTagged(stream, t_tag, r_value, depth);
}

// On success r_value gets a reference that the caller owns, except for record and error types,
// which give null. On failure it is not assigned. Callers therefore have to start with an empty
// slot and cannot take success as proof of a value.
bool ReadTagged(TQStreamRef stream, uint8_t tag, TQValueRef &r_value, uint32_t depth)
{
    if (depth > kMaxNesting)
        return false;
    switch (tag)
    {
    case kTagNull:
        r_value = TQValueRetain(kTQNull);
        return true;
    case kTagTrue:
        r_value = TQValueRetain(kTQTrue);
        return true;
    case kTagFalse:
        r_value = TQValueRetain(kTQFalse);
        return true;
    // Integer and real zero end up as the same shared object, and likewise for one and minus one
    // below.
    case kTagIntegerZero:
    case kTagRealZero:
        r_value = TQValueRetain(kTQZero);
        return true;
    case kTagIntegerOne:
    case kTagRealOne:
        r_value = TQValueRetain(kTQOne);
        return true;
    case kTagIntegerMinusOne:
    case kTagRealMinusOne:
        r_value = TQValueRetain(kTQMinusOne);
        return true;
    case kTagPositiveInteger:
    case kTagNegativeInteger:
    {
        uint32_t t_magnitude = 0;
        if (!TQPickleReadUInt(stream, t_magnitude))
            return false;
        // Undoes the split into sign and magnitude: a magnitude of 5 with the negative tag becomes
        // 0xFFFFFFFB, which is -5 as an int32_t.
        uint32_t t_bits = tag == kTagPositiveInteger ? t_magnitude : 0u - t_magnitude;
        TQNumberRef t_number = nullptr;
        if (!TQNumberCreateWithInteger(static_cast<int32_t>(t_bits), t_number))
            return false;
        r_value = t_number;
        return true;
    }
    case kTagReal:
    {
        double t_real = 0;
        TQNumberRef t_number = nullptr;
        if (!TQStreamReadDouble(stream, t_real) || !TQNumberCreateWithReal(t_real, t_number))
            return false;
        r_value = t_number;
        return true;
    }
    case kTagName:
    {
        TQNameRef t_name = nullptr;
        if (!ReadName(stream, t_name))
            return false;
        r_value = t_name;
        return true;
    }
    case kTagString:
    {
        TQStringRef t_string = nullptr;
        if (!ReadText(stream, t_string))
            return false;
        r_value = t_string;
        return true;
    }
    case kTagData:
    {
        uint32_t t_count = 0;
        uint8_t *t_bytes = nullptr;
        if (!TQPickleReadUInt(stream, t_count) || !ReadByteBlock(stream, t_count, t_bytes))
            return false;
        TQDataRef t_data = nullptr;
        // A length of zero leaves the block null, and the shared empty data stands in for it.
        if (t_bytes == nullptr)
        {
            r_value = TQValueRetain(kTQEmptyData);
            return true;
        }
        // On success the data object takes over the block, so it must not be freed here. On
        // failure it still belongs to this function.
        if (!TQDataCreateWithBytesAndRelease(t_bytes, t_count, t_data))
        {
            TQMemoryDeallocate(t_bytes);
            return false;
        }
        r_value = t_data;
        return true;
    }
    case kTagArray:
    {
        uint32_t t_count = 0;
        if (!TQPickleReadUInt(stream, t_count))
            return false;
        // The holder releases the half-filled array on every early return; Take at the end gives
        // up its reference to the caller.
        TQValueHolder<TQArrayObj> t_array;
        if (!TQArrayCreateMutable(t_array.Ref()))
            return false;
        // The count is not checked against the stream because nothing is allocated from it. A
        // count that is too large ends in a failed read once the bytes run out.
        for (uint32_t i = 0; i < t_count; i++)
        {
            TQValueHolder<TQNameObj> t_key;
            TQValueHolder<TQValueObj> t_element;
            if (!ReadName(stream, t_key.Ref()) || !ReadTaggedValueAt(stream, t_element.Ref(), depth + 1))
                return false;
            // A type info whose contents are not kept has no value to hold.
            if (t_element.Get() == nullptr)
                t_element.Set(TQValueRetain(kTQNull));
            if (!TQArrayStoreValue(t_array.Get(), true, t_key.Get(), t_element.Get()))
                return false;
        }
        r_value = t_array.Take();
        return true;
    }
    case kTagProperList:
    {
        uint32_t t_count = 0;
        if (!TQPickleReadUInt(stream, t_count))
            return false;
        TQValueHolder<TQProperListObj> t_list;
        if (!TQProperListCreateMutable(t_list.Ref()))
            return false;
        // As with arrays, the list grows as elements arrive, so the count alone reserves no
        // memory.
        for (uint32_t i = 0; i < t_count; i++)
        {
            TQValueHolder<TQValueObj> t_element;
            if (!ReadTaggedValueAt(stream, t_element.Ref(), depth + 1))
                return false;
            if (t_element.Get() == nullptr)
                t_element.Set(TQValueRetain(kTQNull));
            if (!TQProperListPushElementOntoBack(t_list.Get(), t_element.Get()))
                return false;
        }
        r_value = t_list.Take();
        return true;
    }
    case kTagAliasType:
    {
        TQValueHolder<TQNameObj> t_name;
        TQValueHolder<TQTypeInfoObj> t_target;
        TQTypeInfoRef t_type = nullptr;
        // Name before target, as WriteTypeInfo writes them. The holders release both parts
        // whatever happens, and only the finished type leaves this block.
        if (!ReadName(stream, t_name.Ref()) || !ReadInnerTypeInfo(stream, t_target.Ref(), depth + 1) ||
            !TQAliasTypeInfoCreate(t_name.Get(), t_target.Get(), t_type))
            return false;
        r_value = t_type;
        return true;
    }
    case kTagNamedType:
    {
        TQValueHolder<TQNameObj> t_name;
        TQTypeInfoRef t_type = nullptr;
        if (!ReadName(stream, t_name.Ref()) || !TQNamedTypeInfoCreate(t_name.Get(), t_type))
            return false;
        r_value = t_type;
        return true;
    }
    case kTagOptionalType:
    {
        TQValueHolder<TQTypeInfoObj> t_base;
        TQTypeInfoRef t_type = nullptr;
        if (!ReadInnerTypeInfo(stream, t_base.Ref(), depth + 1) || !TQOptionalTypeInfoCreate(t_base.Get(), t_type))
            return false;
        r_value = t_type;
        return true;
    }
    case kTagAnyType:
    case kTagNullType:
    case kTagBooleanType:
    case kTagNumberType:
    case kTagNameType:
    case kTagStringType:
    case kTagDataType:
    case kTagArrayType:
    case kTagProperListType:
    {
        const TQTypeInfoRef t_shared[] = {TQAnyTypeInfo(),    TQNullTypeInfo(),   TQBooleanTypeInfo(),
                                          TQNumberTypeInfo(), TQNameTypeInfo(),   TQStringTypeInfo(),
                                          TQDataTypeInfo(),   TQArrayTypeInfo(),  TQProperListTypeInfo()};
        // Tag 25 gives index 5, the string type, the same place as in WriteTypeInfo.
        r_value = TQValueRetain(t_shared[tag - kTagAnyType]);
        return true;
    }
    case kTagRecordType:
    case kTagErrorType:
        // Their contents are not kept: the slot stays empty.
        r_value = nullptr;
        return true;
    case kTagHandlerType:
    {
        TQTypeInfoRef t_type = nullptr;
        // The depth is passed on unchanged, since ReadHandlerType adds the level itself for
        // parameters and return type.
        if (!ReadHandlerType(stream, t_type, depth))
            return false;
        r_value = t_type;
        return true;
    }
    default:
        return false;
    }
}

// The fewest bytes a record of the description takes on the wire; every
// field kind that is read takes one byte at least.
uint64_t LeastWireSize(const TQPickleDescription *description)
{
    uint64_t t_size = 0;
    // Relies on the order of the field kinds: those up to kTQPickleFieldKindVariantArray are the
    // ones that are read. A record with three such fields needs at least 3 bytes.
    for (const TQPickleField *t_field = description->fields; t_field->kind != kTQPickleFieldKindEnd; t_field++)
        if (t_field->kind <= kTQPickleFieldKindVariantArray)
            t_size++;
    return t_size;
}

// The case list ends with a kind of -1. The loop stops there before comparing, so a stored kind of
// 0xFFFFFFFF finds nothing. Callers must handle null, and also a case that has no description.
const TQPickleCase *FindCase(const TQPickleVariant *variant, uint32_t kind)
{
    for (const TQPickleCase *t_case = variant->cases; t_case->kind != -1; t_case++)
        if (uint32_t(t_case->kind) == kind)
            return t_case;
    return nullptr;
}

// The distance between elements in the array's block. Records lie in the block itself, while
// variants are separate allocations and the block holds pointers to them, because their sizes
// differ.
size_t ElementSize(const TQPickleField *field)
{
    switch (field->kind)
    {
    case kTQPickleFieldKindBytes:
        return 1;
    case kTQPickleFieldKindUIntArray:
        return sizeof(uint32_t);
    case kTQPickleFieldKindValueArray:
    case kTQPickleFieldKindNameArray:
    case kTQPickleFieldKindTypeInfoArray:
    case kTQPickleFieldKindVariantArray:
        return sizeof(void *);
    case kTQPickleFieldKindRecordArray:
        return static_cast<const TQPickleDescription *>(field->nested)->record_size;
    default:
        return 0;
    }
}

bool WriteRecord(TQStreamRef stream, const TQPickleDescription *description, const void *record);

// Writes one element of an array field from its place in the block. Values and types start again
// at depth 0 here, as the nesting limit counts within one value.
bool WriteElement(TQStreamRef stream, const TQPickleField *field, const uint8_t *element)
{
    switch (field->kind)
    {
    case kTQPickleFieldKindUIntArray:
        return TQPickleWriteUInt(stream, *reinterpret_cast<const uint32_t *>(element));
    case kTQPickleFieldKindValueArray:
        return WriteTaggedValue(stream, *reinterpret_cast<const TQValueRef *>(element), 0);
    case kTQPickleFieldKindNameArray:
        return WriteNameText(stream, *reinterpret_cast<const TQNameRef *>(element));
    case kTQPickleFieldKindTypeInfoArray:
    {
        TQTypeInfoRef t_type = *reinterpret_cast<const TQTypeInfoRef *>(element);
        // A null type has no tag of its own, unlike a null value, so it fails the write.
        return t_type != nullptr && WriteTypeInfo(stream, t_type, 0);
    }
    case kTQPickleFieldKindRecordArray:
        return WriteRecord(stream, static_cast<const TQPickleDescription *>(field->nested), element);
    case kTQPickleFieldKindVariantArray:
    {
        const void *t_element = *reinterpret_cast<void *const *>(element);
        if (t_element == nullptr)
            return false;
        const TQPickleVariant *t_variant = static_cast<const TQPickleVariant *>(field->nested);
        // The element itself says which case it is. The kind must lie at the same offset in every
        // case's record, since it is read before the case is known.
        uint32_t t_kind = SlotAt<uint32_t>(t_element, t_variant->kind_position);
        const TQPickleCase *t_case = FindCase(t_variant, t_kind);
        if (t_case == nullptr || t_case->description == nullptr)
            return false;
        return TQPickleWriteUInt(stream, t_kind) && WriteRecord(stream, t_case->description, t_element);
    }
    default:
        return false;
    }
}

// Writes one field as its kind demands, with no field number or name in the stream. Each case here
// has its mirror image in ReadField, and changing one without the other shifts everything that
// follows.
bool WriteField(TQStreamRef stream, const TQPickleField *field, const void *record)
{
    switch (field->kind)
    {
    case kTQPickleFieldKindByte:
        return TQStreamWriteUInt8(stream, SlotAt<uint8_t>(record, field->value_position));
    case kTQPickleFieldKindUInt:
    case kTQPickleFieldKindEnum:
        return TQPickleWriteUInt(stream, SlotAt<uint32_t>(record, field->value_position));
    case kTQPickleFieldKindValue:
        return WriteTaggedValue(stream, SlotAt<TQValueRef>(record, field->value_position), 0);
    case kTQPickleFieldKindString:
        return WriteText(stream, SlotAt<TQStringRef>(record, field->value_position));
    case kTQPickleFieldKindName:
        return WriteNameText(stream, SlotAt<TQNameRef>(record, field->value_position));
    case kTQPickleFieldKindTypeInfo:
    {
        TQTypeInfoRef t_type = SlotAt<TQTypeInfoRef>(record, field->value_position);
        return t_type != nullptr && WriteTypeInfo(stream, t_type, 0);
    }
    case kTQPickleFieldKindBytes:
    {
        const uint8_t *t_bytes = SlotAt<const uint8_t *>(record, field->value_position);
        // The length of the block is kept in a slot of its own in the record, and is written ahead
        // of the contents.
        uint32_t t_count = SlotAt<uint32_t>(record, field->count_position);
        return TQPickleWriteUInt(stream, t_count) && (t_count == 0 || TQStreamWrite(stream, t_bytes, t_count));
    }
    case kTQPickleFieldKindUIntArray:
    case kTQPickleFieldKindValueArray:
    case kTQPickleFieldKindNameArray:
    case kTQPickleFieldKindTypeInfoArray:
    case kTQPickleFieldKindRecordArray:
    case kTQPickleFieldKindVariantArray:
    {
        const uint8_t *t_block = SlotAt<const uint8_t *>(record, field->value_position);
        uint32_t t_count = SlotAt<uint32_t>(record, field->count_position);
        if (!TQPickleWriteUInt(stream, t_count))
            return false;
        size_t t_size = ElementSize(field);
        for (uint32_t i = 0; i < t_count; i++)
            if (!WriteElement(stream, field, t_block + size_t(i) * t_size))
                return false;
        return true;
    }
    default:
        // Other kinds put nothing into the stream and still succeed; ReadField passes over them in
        // the same way.
        return true;
    }
}

// A record is just its fields in the order of the description, without a tag or a length. The same
// description is therefore needed to read it back.
bool WriteRecord(TQStreamRef stream, const TQPickleDescription *description, const void *record)
{
    for (const TQPickleField *t_field = description->fields; t_field->kind != kTQPickleFieldKindEnd; t_field++)
        if (!WriteField(stream, t_field, record))
            return false;
    return true;
}

bool ReadRecord(TQStreamRef stream, const TQPickleDescription *description, void *record);

bool ReadElement(TQStreamRef stream, const TQPickleField *field, uint8_t *element)
{
    switch (field->kind)
    {
    case kTQPickleFieldKindUIntArray:
        return TQPickleReadUInt(stream, *reinterpret_cast<uint32_t *>(element));
    case kTQPickleFieldKindValueArray:
        return TQPickleReadValue(stream, *reinterpret_cast<TQValueRef *>(element));
    case kTQPickleFieldKindNameArray:
        return ReadName(stream, *reinterpret_cast<TQNameRef *>(element));
    case kTQPickleFieldKindTypeInfoArray:
        return ReadTypeInfo(stream, *reinterpret_cast<TQTypeInfoRef *>(element), 0);
    case kTQPickleFieldKindRecordArray:
        return ReadRecord(stream, static_cast<const TQPickleDescription *>(field->nested), element);
    case kTQPickleFieldKindVariantArray:
    {
        const TQPickleVariant *t_variant = static_cast<const TQPickleVariant *>(field->nested);
        uint32_t t_kind = 0;
        // Refuses large kinds before the lookup, including 0xFFFFFFFF, which has the same bits as
        // the end mark of the case list.
        if (!TQPickleReadUInt(stream, t_kind) || t_kind > 2147483646u)
            return false;
        const TQPickleCase *t_case = FindCase(t_variant, t_kind);
        if (t_case == nullptr || t_case->description == nullptr)
            return false;
        void *t_element = nullptr;
        if (!TQMemoryNew(t_case->description->record_size, t_element))
            return false;
        if (!ReadRecord(stream, t_case->description, t_element))
        {
            // The release walks over every field, also those that were not reached, so it relies
            // on the new record starting out zero-filled. It frees what the fields own; the record
            // itself is deleted separately.
            TQPickleRelease(t_case->description, t_element);
            TQMemoryDelete(t_element);
            return false;
        }
        // The kind is stored after the fields, and the pointer goes into the block last. Until
        // then the element stays null, so a release of the array never meets a half-read variant.
        SlotAt<uint32_t>(t_element, t_variant->kind_position) = t_kind;
        *reinterpret_cast<void **>(element) = t_element;
        return true;
    }
    default:
        return false;
    }
}

// Fills two slots of the record, the block and its count. They must agree at every moment, because
// a failure makes the caller release the record by what these slots say.
bool ReadArrayField(TQStreamRef stream, const TQPickleField *field, void *record)
{
    uint32_t t_count = 0;
    if (!TQPickleReadUInt(stream, t_count))
        return false;
    void *&t_block = SlotAt<void *>(record, field->value_position);
    uint32_t &t_count_slot = SlotAt<uint32_t>(record, field->count_position);
    if (field->kind == kTQPickleFieldKindBytes)
    {
        uint8_t *t_bytes = nullptr;
        if (!ReadByteBlock(stream, t_count, t_bytes))
            return false;
        // Raw bytes arrive complete or not at all, so both slots are set together at the end.
        t_block = t_bytes;
        t_count_slot = t_count;
        return true;
    }

    // A larger minimum size refuses false counts earlier: 1000 records of three fields need at
    // least 3000 bytes. The lower bound of 1 matters for a description without any read field,
    // where a size of 0 would let every count pass.
    uint64_t t_least = field->kind == kTQPickleFieldKindRecordArray
                           ? std::max<uint64_t>(1, LeastWireSize(static_cast<const TQPickleDescription *>(field->nested)))
                           : 1;
    bool t_vouched = 0;
    if (!MayHold(stream, t_count, t_least, t_vouched))
        return false;
    size_t t_size = ElementSize(field);
    // The count slot always says how many zero-filled elements the block has,
    // so that releasing after a failure part way stays inside it.
    t_count_slot = 0;
    uindex_t t_capacity = 0;
    for (uint32_t i = 0; i < t_count; i++)
    {
        if (i == t_capacity)
        {
            uindex_t t_new = t_vouched ? t_count : std::min(t_count, t_capacity + kUnvouchedStep);
            if (!TQMemoryResizeZeroedArray(t_new, t_size, t_block, t_capacity))
                return false;
            // Set before the new elements are read. With an unvouched count of 1500 the slot says
            // 1024 and later 1500; if element 1100 fails, the release covers all 1500 and finds
            // the rest zero-filled.
            t_count_slot = t_capacity;
        }
        if (!ReadElement(stream, field, static_cast<uint8_t *>(t_block) + size_t(i) * t_size))
            return false;
    }
    t_count_slot = t_count;
    return true;
}

// Reads straight into the record's slots. After a failure the fields read so far remain filled,
// and it is up to the caller to release them.
bool ReadField(TQStreamRef stream, const TQPickleField *field, void *record)
{
    switch (field->kind)
    {
    case kTQPickleFieldKindByte:
        return TQStreamReadUInt8(stream, SlotAt<uint8_t>(record, field->value_position));
    case kTQPickleFieldKindUInt:
    case kTQPickleFieldKindEnum:
        return TQPickleReadUInt(stream, SlotAt<uint32_t>(record, field->value_position));
    case kTQPickleFieldKindValue:
        return TQPickleReadValue(stream, SlotAt<TQValueRef>(record, field->value_position));
    case kTQPickleFieldKindString:
        return ReadText(stream, SlotAt<TQStringRef>(record, field->value_position));
    case kTQPickleFieldKindName:
        return ReadName(stream, SlotAt<TQNameRef>(record, field->value_position));
    case kTQPickleFieldKindTypeInfo:
        return ReadTypeInfo(stream, SlotAt<TQTypeInfoRef>(record, field->value_position), 0);
    case kTQPickleFieldKindBytes:
    case kTQPickleFieldKindUIntArray:
    case kTQPickleFieldKindValueArray:
    case kTQPickleFieldKindNameArray:
    case kTQPickleFieldKindTypeInfoArray:
    case kTQPickleFieldKindRecordArray:
    case kTQPickleFieldKindVariantArray:
        return ReadArrayField(stream, field, record);
    default:
        return true;
    }
}

bool ReadRecord(TQStreamRef stream, const TQPickleDescription *description, void *record)
{
    for (const TQPickleField *t_field = description->fields; t_field->kind != kTQPickleFieldKindEnd; t_field++)
        if (!ReadField(stream, t_field, record))
            return false;
    return true;
}

void ReleaseField(const TQPickleField *field, void *record)
{
    switch (field->kind)
    {
    case kTQPickleFieldKindValue:
    case kTQPickleFieldKindString:
    case kTQPickleFieldKindName:
    case kTQPickleFieldKindTypeInfo:
    {
        // Strings, names and type infos are released through the same base reference type as
        // values. The slot is cleared so that a second release finds null.
        TQValueRef &t_slot = SlotAt<TQValueRef>(record, field->value_position);
        TQValueRelease(t_slot);
        t_slot = nullptr;
        return;
    }
    case kTQPickleFieldKindBytes:
    case kTQPickleFieldKindUIntArray:
    {
        void *&t_block = SlotAt<void *>(record, field->value_position);
        // Neither bytes nor unsigned integers own anything, so freeing the block is enough.
        TQMemoryDeallocate(t_block);
        t_block = nullptr;
        return;
    }
    case kTQPickleFieldKindValueArray:
    case kTQPickleFieldKindNameArray:
    case kTQPickleFieldKindTypeInfoArray:
    case kTQPickleFieldKindRecordArray:
    case kTQPickleFieldKindVariantArray:
    {
        void *&t_block = SlotAt<void *>(record, field->value_position);
        uint32_t &t_count = SlotAt<uint32_t>(record, field->count_position);
        if (t_block != nullptr)
        {
            size_t t_size = ElementSize(field);
            // The count may include zero-filled elements that were never read, so each kind below
            // has to cope with an empty slot.
            for (uint32_t i = 0; i < t_count; i++)
            {
                uint8_t *t_element = static_cast<uint8_t *>(t_block) + size_t(i) * t_size;
                // A nested record lies inside the block, so only its fields are released here; its
                // memory goes with the block.
                if (field->kind == kTQPickleFieldKindRecordArray)
                    TQPickleRelease(static_cast<const TQPickleDescription *>(field->nested), t_element);
                else if (field->kind == kTQPickleFieldKindVariantArray)
                {
                    void *t_variant_element = *reinterpret_cast<void **>(t_element);
                    if (t_variant_element == nullptr)
                        continue;
                    const TQPickleVariant *t_variant = static_cast<const TQPickleVariant *>(field->nested);
                    // The kind has to be looked up while the element still exists, as it decides
                    // which fields to release. Only then is the element's own memory deleted.
                    const TQPickleCase *t_case =
                        FindCase(t_variant, SlotAt<uint32_t>(t_variant_element, t_variant->kind_position));
                    if (t_case != nullptr && t_case->description != nullptr)
                        TQPickleRelease(t_case->description, t_variant_element);
                    TQMemoryDelete(t_variant_element);
                }
                else
                    TQValueRelease(*reinterpret_cast<TQValueRef *>(t_element));
            }
            TQMemoryDeallocate(t_block);
        }
        t_block = nullptr;
        t_count = 0;
        return;
    }
    default:
        return;
    }
}

}  // namespace

// Writes seven bits per byte, lowest group first, with the high bit set while more follow. 300
// gives 0xAC 0x02: the low group 0x2C with the mark, then 2. The loop tests at its end, so that 0
// still takes one byte.
bool TQPickleWriteUInt(TQStreamRef stream, uint32_t value)
{
    // Five groups of seven bits make 35, enough for the 32 bits of any value.
    uint8_t t_bytes[5];
    uindex_t t_count = 0;
    do
    {
        uint8_t t_group = value & 0x7F;
        value >>= 7;
        t_bytes[t_count++] = value != 0 ? uint8_t(t_group | 0x80) : t_group;
    } while (value != 0);
    return TQStreamWrite(stream, t_bytes, t_count);
}

// Puts the groups back together: 0xAC 0x02 gives 44 + (2 << 7) = 300. r_value is set only when a
// byte without the high bit ends the number; on failure it keeps what it had.
bool TQPickleReadUInt(TQStreamRef stream, uint32_t &r_value)
{
    uint32_t t_value = 0;
    // Five groups carry 32 bits; a longer varint is refused rather than
    // guessed at.
    for (uint32_t t_shift = 0; t_shift < 35; t_shift += 7)
    {
        uint8_t t_byte = 0;
        if (!TQStreamReadUInt8(stream, t_byte))
            return false;
        t_value |= uint32_t(t_byte & 0x7F) << t_shift;
        if ((t_byte & 0x80) == 0)
        {
            r_value = t_value;
            return true;
        }
    }
    return false;
}

bool TQPickleWriteValue(TQStreamRef stream, TQValueRef value)
{
    return WriteTaggedValue(stream, value, 0);
}

// The caller owns the reference it gets. The result may be null even on success, when the stream
// holds a record or error type.
bool TQPickleReadValue(TQStreamRef stream, TQValueRef &r_value)
{
    return ReadTaggedValueAt(stream, r_value, 0);
}

// Fields go to the stream as they are reached, so after a failure part of the record may already
// have been written.
bool TQPickleWrite(TQStreamRef stream, const TQPickleDescription *description, const void *record)
{
    return WriteRecord(stream, description, record);
}

// The record must be zero-filled on entry. If a field fails, all fields are released, including
// those not yet reached, and whatever stood in their slots would be taken for references and
// blocks. After a failure the reference and block slots are null again.
bool TQPickleRead(TQStreamRef stream, const TQPickleDescription *description, void *record)
{
    if (ReadRecord(stream, description, record))
        return true;
    TQPickleRelease(description, record);
    return false;
}

// Releases what the fields own and clears those slots, but does not free the record itself. Nested
// records call back into this function through ReleaseField, so one call takes down the whole
// tree.
void TQPickleRelease(const TQPickleDescription *description, void *record)
{
    for (const TQPickleField *t_field = description->fields; t_field->kind != kTQPickleFieldKindEnd; t_field++)
        ReleaseField(t_field, record);
}
