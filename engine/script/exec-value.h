// Typed execution values: what expressions evaluate into. A value travels
// either as a foundation value reference or unboxed (integers, reals,
// booleans, characters, points, colours, rectangles), tagged by its exec type.
#pragma once

#include "engine/runtime/colour.h"
#include "engine/runtime/geometry.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

enum TQExecType : uint32_t
{
    kTQExecTypeNone = 0,
    kTQExecTypeValue = 1,
    kTQExecTypeBoolean = 2,
    kTQExecTypeString = 3,
    kTQExecTypeName = 4,
    kTQExecTypeData = 5,
    kTQExecTypeArray = 6,
    kTQExecTypeNumber = 7,
    kTQExecTypeUInt = 8,
    kTQExecTypeInt = 9,
    kTQExecTypeBool = 10,
    kTQExecTypeDouble = 11,
    kTQExecTypeFloat = 12,
    kTQExecTypeChar = 13,
    kTQExecTypePoint = 14,
    kTQExecTypeColor = 15,
    kTQExecTypeRectangle = 16,
};

constexpr uint32_t kTQExecTypeLast = kTQExecTypeRectangle;

// Eight bytes in every build: pointers are four bytes on i386, so the
// 64-bit members set the size.
union TQExecPayload
{
    // Types 0-7; owned (one reference).
    TQValueRef valueref;
    TQBooleanRef booleanref;
    TQStringRef stringref;
    TQNameRef nameref;
    TQDataRef dataref;
    TQArrayRef arrayref;
    TQNumberRef numberref;
    uint32_t uint;
    int32_t sint;
    bool nbool;
    double real;
    float single;
    char_t nchar;
    TQPoint point;
    TQColor color;
    TQRectangle rectangle;
    uint64_t bits;
};

static_assert(sizeof(TQExecPayload) == 8, "the payload is eight bytes in every build");

struct TQExecValue
{
    TQExecPayload payload;
    TQExecType type;
};

inline bool TQExecValueTypeIsValueRef(uint32_t type)
{
    return type >= kTQExecTypeValue && type <= kTQExecTypeNumber;
}

inline bool TQExecValueTypeIsNumber(uint32_t type)
{
    return type == kTQExecTypeUInt || type == kTQExecTypeInt || type == kTQExecTypeDouble ||
           type == kTQExecTypeFloat;
}

// An empty value (type 0, no payload).
inline TQExecValue TQExecValueMakeNone()
{
    TQExecValue t_value;
    t_value.payload.bits = 0;
    t_value.type = kTQExecTypeNone;
    return t_value;
}

// Releases a reference payload (types 0-7), then zeroes payload and type.
inline void TQExecValueFree(TQExecValue &x_value)
{
    if (x_value.type <= kTQExecTypeNumber && x_value.payload.valueref != nullptr)
        TQValueRelease(x_value.payload.valueref);
    x_value.payload.bits = 0;
    x_value.type = kTQExecTypeNone;
}
// References are copied (TQValueCopy), plain payloads bit for bit. False,
// with the error pending, when a reference cannot be copied.
bool TQExecValueCopy(const TQExecValue &value, TQExecValue &r_copy);
// Takes over the reference; the type follows the value's kind.
inline void TQExecValueSetValueRef(TQExecValue &r_value, TQValueRef value)
{
    // The exec type of each value type code; the rest are plain values.
    static constexpr uint8_t kTypes[] = {kTQExecTypeNone,  kTQExecTypeBoolean, kTQExecTypeNumber,
                                         kTQExecTypeName,  kTQExecTypeString,  kTQExecTypeData,
                                         kTQExecTypeArray};
    r_value.payload.bits = 0;
    r_value.payload.valueref = value;
    if (value == nullptr)
    {
        r_value.type = kTQExecTypeNone;
        return;
    }
    uint32_t t_code = TQValueGetTypeCode(value);
    r_value.type = t_code < sizeof(kTypes) ? TQExecType(kTypes[t_code]) : kTQExecTypeValue;
}
// The value the payload stands for (a reference retained, a plain payload
// boxed); false when it cannot be made. Needs no context: no conversion
// depends on one.
[[nodiscard]] bool TQExecValueMakeValue(uint32_t type, const TQExecPayload &payload, TQValueRef &r_value);
