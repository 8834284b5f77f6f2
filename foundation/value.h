// Foundation values: the common header of every value, the type codes and the
// operations every value supports whatever its kind.
#pragma once

#include <cassert>
#include <cstdarg>
#include <cstddef>
#include <cstdint>

using uindex_t = uint32_t;
using index_t = int32_t;
using codepoint_t = uint32_t;
using unichar_t = char16_t;
using char_t = unsigned char;  // a native (8-bit) character

// Every value record begins with this header. The fields belong to the value
// core; everything else reads them through the functions below.
struct TQValueObj
{
    uint32_t references;
    uint32_t flags;
};

// Opaque reference types. Each kind's record extends its type privately.
struct TQBooleanObj : TQValueObj {};
struct TQNumberObj : TQValueObj {};
struct TQNameObj : TQValueObj {};
struct TQStringObj : TQValueObj {};
struct TQDataObj : TQValueObj {};
struct TQArrayObj : TQValueObj {};
struct TQListObj : TQValueObj {};
struct TQSetObj : TQValueObj {};
struct TQProperListObj : TQValueObj {};
struct TQRecordObj : TQValueObj {};
struct TQHandlerObj : TQValueObj {};
struct TQTypeInfoObj : TQValueObj {};
struct TQErrorObj : TQValueObj {};
struct TQForeignValueObj : TQValueObj {};

typedef TQValueObj *TQValueRef;
typedef TQBooleanObj *TQBooleanRef;
typedef TQNumberObj *TQNumberRef;
typedef TQNameObj *TQNameRef;
typedef TQStringObj *TQStringRef;
typedef TQDataObj *TQDataRef;
typedef TQArrayObj *TQArrayRef;
typedef TQListObj *TQListRef;
typedef TQSetObj *TQSetRef;
typedef TQProperListObj *TQProperListRef;
typedef TQRecordObj *TQRecordRef;
typedef TQHandlerObj *TQHandlerRef;
typedef TQTypeInfoObj *TQTypeInfoRef;
typedef TQErrorObj *TQErrorRef;
typedef TQForeignValueObj *TQForeignValueRef;

enum TQValueTypeCode : uint32_t
{
    kTQValueTypeCodeNull = 0,
    kTQValueTypeCodeBoolean = 1,
    kTQValueTypeCodeNumber = 2,
    kTQValueTypeCodeName = 3,
    kTQValueTypeCodeString = 4,
    kTQValueTypeCodeData = 5,
    kTQValueTypeCodeArray = 6,
    kTQValueTypeCodeList = 7,
    kTQValueTypeCodeSet = 8,
    kTQValueTypeCodeProperList = 9,
    kTQValueTypeCodeCustom = 10,
    kTQValueTypeCodeRecord = 11,
    kTQValueTypeCodeHandler = 12,
    kTQValueTypeCodeTypeInfo = 13,
    kTQValueTypeCodeError = 14,
    kTQValueTypeCodeForeignValue = 15,
};

// Header flag layout.
constexpr uint32_t kTQValueFlagsTypeCodeShift = 28;
constexpr uint32_t kTQValueFlagIsInterned = 0x08000000;
constexpr uint32_t kTQValueFlagsKindMask = 0x07FFFFFF;

// Behaviour of custom values (type code 10), copied into their custom type info.
struct TQValueCustomCallbacks
{
    uint32_t flags;  // bit 0: every value of the type counts as unique
    void (*destroy)(TQValueRef value);
    bool (*copy)(TQValueRef value, bool release, TQValueRef &r_copy);
    bool (*equal)(TQValueRef value, TQValueRef other);
    uint32_t (*hash)(TQValueRef value);
    bool (*describe)(TQValueRef value, TQStringRef &r_description);
    bool (*is_mutable)(TQValueRef value);
    bool (*mutable_copy)(TQValueRef value, bool release, TQValueRef &r_copy);
};
constexpr uint32_t kTQValueCustomFlagIsUnique = 1;

extern TQValueRef kTQNull;
extern TQBooleanRef kTQTrue;
extern TQBooleanRef kTQFalse;

// Asked on nearly every value passed around, so it is inline.
inline TQValueTypeCode TQValueGetTypeCode(TQValueRef value)
{
    return TQValueTypeCode(value->flags >> kTQValueFlagsTypeCodeShift);
}
TQTypeInfoRef TQValueGetTypeInfo(TQValueRef value);
uint32_t TQValueGetRetainCount(TQValueRef value);
// Counting happens on every value passed around, so it is inline; only the
// last reference's destruction is a call.
void TQValueDestroyLastReference(TQValueRef value);
inline TQValueRef TQValueRetain(TQValueRef value)
{
    assert(value->references != 0);
    value->references += 1;
    return value;
}
inline void TQValueRelease(TQValueRef value)
{
    if (value == nullptr)
        return;
    assert(value->references != 0);
    // The last reference destroys without counting down to zero first.
    if (value->references == 1)
        TQValueDestroyLastReference(value);
    else
        value->references -= 1;
}

[[nodiscard]] bool TQValueCopy(TQValueRef value, TQValueRef &r_copy);
[[nodiscard]] bool TQValueCopyAndRelease(TQValueRef value, TQValueRef &r_copy);
[[nodiscard]] bool TQValueMutableCopy(TQValueRef value, TQValueRef &r_copy);
[[nodiscard]] bool TQValueMutableCopyAndRelease(TQValueRef value, TQValueRef &r_copy);
[[nodiscard]] bool TQValueIsMutable(TQValueRef value);
[[nodiscard]] bool TQValueIsUnique(TQValueRef value);
[[nodiscard]] bool TQValueIsEqualTo(TQValueRef value, TQValueRef other);
uint32_t TQValueHash(TQValueRef value);
[[nodiscard]] bool TQValueCopyDescription(TQValueRef value, TQStringRef &r_description);
void TQValueLog(TQValueRef value);
[[nodiscard]] bool TQValueInter(TQValueRef value, TQValueRef &r_unique);
[[nodiscard]] bool TQValueInterAndRelease(TQValueRef value, TQValueRef &r_unique);

// The custom value's body (body size bytes, zero-filled at creation).
[[nodiscard]] bool TQValueCreateCustom(TQTypeInfoRef type, size_t body_size, TQValueRef &r_value);
void *TQValueGetCustomBody(TQValueRef value);

[[nodiscard]] bool TQBooleanCreateWithBool(bool value, TQBooleanRef &r_boolean);

// Used by every kind's creation function: a zero-filled record of size bytes
// with count 1 and the type code set, from the kind's pool when it has one.
[[nodiscard]] bool TQValueAllocate(TQValueTypeCode code, size_t size, TQValueRef &r_value);

[[nodiscard]] bool TQFoundationInitialize();
void TQFoundationFinalize();

// Typed conveniences over the value operations, so that callers need no casts.
template <typename T>
inline T *TQValueRetain(T *value)
{
    return static_cast<T *>(TQValueRetain(static_cast<TQValueRef>(value)));
}

// Owns one reference to a value and releases it on every way out of a scope.
template <typename T>
class TQValueHolder
{
public:
    TQValueHolder() = default;
    TQValueHolder(const TQValueHolder &) = delete;
    TQValueHolder &operator=(const TQValueHolder &) = delete;
    ~TQValueHolder() { TQValueRelease(m_value); }

    // For out-parameters; anything held before is the caller's to release.
    T *&Ref() { return m_value; }
    T *Get() const { return m_value; }
    // Takes over the reference, releasing the one held.
    void Set(T *value)
    {
        TQValueRelease(m_value);
        m_value = value;
    }
    // Hands the reference on: the holder no longer releases it.
    T *Take()
    {
        T *t_value = m_value;
        m_value = nullptr;
        return t_value;
    }

private:
    T *m_value = nullptr;
};

template <typename T>
[[nodiscard]] inline bool TQValueAllocate(TQValueTypeCode code, T *&r_record)
{
    TQValueRef t_value;
    if (!TQValueAllocate(code, sizeof(T), t_value))
        return false;
    r_record = static_cast<T *>(t_value);
    return true;
}
