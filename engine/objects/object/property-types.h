// Property table entries and the typed fetch and store that turn an
// accessor's native value into a script value and back, by the entry's
// property value type code.
//
// One accessor ABI: each shape of accessor has one function-pointer type,
// and an entry holds the member of its code's shape. Native storage is
// passed untyped; the code says what it holds:
//   0 TQValueRef; 1, 25, 47, 52 bool; 2, 27, 48, 53 int16_t; 3, 54 int32_t;
//   4, 8, 29, 49, 51, 57 uint32_t; 5, 28, 50, 56 uint16_t; 26, 55 uint8_t;
//   9, 30 double; 10 char_t; 11, 31, 58 TQStringRef; 12 TQDataRef;
//   13, 34 TQColor; 14, 32 TQRectangle; 15 TQRectangle32; 16, 33 TQPoint;
//   17 TQPoint32; 18, 20 TQQuad32; 21 TQArrayRef; 22 uint32_t (bit set);
//   23, 35, 60, 61 int32_t; 24, 59 the custom type's value (value_size
//   bytes); 36 TQNameRef; 37, 43 TQProperListRef. Counted codes hand over
//   arrays of TQStringRef (38, 46, 63), int32_t (39, 44, 62, 64), double
//   (41) or TQPoint (42, 66).
#pragma once

#include "engine/runtime/colour.h"
#include "engine/runtime/geometry.h"
#include "engine/script/exec-value.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
enum TQExecStatus : uint32_t;
class TQObject;

enum TQPropertyValueType : uint32_t
{
    kTQPropertyTypeAny = 0,
    kTQPropertyTypeBool = 1,
    kTQPropertyTypeInt16 = 2,
    kTQPropertyTypeInt32 = 3,
    kTQPropertyTypeUInt = 4,
    kTQPropertyTypeUInt16 = 5,
    kTQPropertyTypeUInt32 = 8,
    kTQPropertyTypeDouble = 9,
    kTQPropertyTypeChar = 10,
    kTQPropertyTypeString = 11,
    kTQPropertyTypeBinaryString = 12,
    kTQPropertyTypeColor = 13,
    kTQPropertyTypeRectangle = 14,
    kTQPropertyTypeRectangle32 = 15,
    kTQPropertyTypePoint = 16,
    kTQPropertyTypeInt32X2 = 17,
    kTQPropertyTypeInt32X4 = 18,
    kTQPropertyTypeRectangle32Parsed = 20,
    kTQPropertyTypeArray = 21,
    kTQPropertyTypeSet = 22,
    kTQPropertyTypeEnum = 23,
    kTQPropertyTypeCustom = 24,
    kTQPropertyTypeOptionalBool = 25,
    kTQPropertyTypeOptionalUInt8 = 26,
    kTQPropertyTypeOptionalInt16 = 27,
    kTQPropertyTypeOptionalUInt16 = 28,
    kTQPropertyTypeOptionalUInt32 = 29,
    kTQPropertyTypeOptionalDouble = 30,
    kTQPropertyTypeOptionalString = 31,
    kTQPropertyTypeOptionalRectangle = 32,
    kTQPropertyTypeOptionalPoint = 33,
    kTQPropertyTypeOptionalColor = 34,
    kTQPropertyTypeOptionalEnum = 35,
    kTQPropertyTypeName = 36,
    kTQPropertyTypeProperLinesOfString = 37,
    kTQPropertyTypeLinesOfString = 38,
    kTQPropertyTypeLinesOfLong = 39,
    kTQPropertyTypeLinesOfDouble = 41,
    kTQPropertyTypeLinesOfPoint = 42,
    kTQPropertyTypeProperItemsOfString = 43,
    kTQPropertyTypeItemsOfLong = 44,
    kTQPropertyTypeItemsOfString = 46,
    kTQPropertyTypeMixedBool = 47,
    kTQPropertyTypeMixedInt16 = 48,
    kTQPropertyTypeMixedUInt = 49,
    kTQPropertyTypeMixedUInt16 = 50,
    kTQPropertyTypeMixedUInt32 = 51,
    kTQPropertyTypeMixedOptionalBool = 52,
    kTQPropertyTypeMixedOptionalInt16 = 53,
    kTQPropertyTypeMixedOptionalInt32 = 54,
    kTQPropertyTypeMixedOptionalUInt8 = 55,
    kTQPropertyTypeMixedOptionalUInt16 = 56,
    kTQPropertyTypeMixedOptionalUInt32 = 57,
    kTQPropertyTypeMixedOptionalString = 58,
    kTQPropertyTypeMixedCustom = 59,
    kTQPropertyTypeMixedEnum = 60,
    kTQPropertyTypeMixedOptionalEnum = 61,
    kTQPropertyTypeMixedItemsOfLong = 62,
    kTQPropertyTypeMixedItemsOfString = 63,
    kTQPropertyTypeMixedLinesOfLong = 64,
    kTQPropertyTypeExecValue = 65,
    kTQPropertyTypeLinesOfPoints = 66,
};

constexpr uint32_t kTQPropertyTypeLast = 66;

// Native records of the codes that have no engine type of their own.
struct TQRectangle32
{
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
};

struct TQPoint32
{
    int32_t x;
    int32_t y;
};

struct TQQuad32
{
    int32_t values[4];
};

// ---- descriptors (the type info of an entry) ----

struct TQCustomPropertyType
{
    const char *name;
    uint32_t value_size;
    // False with the status set when the text is no such value.
    bool (*parse)(TQExecContext &ctxt, TQStringRef text, void *r_value);
    bool (*format)(TQExecContext &ctxt, const void *value, TQStringRef &r_text);
    void (*free)(TQExecContext &ctxt, void *value);
};

struct TQEnumPropertyTypeEntry
{
    const char *name;
    int32_t value;
    // Non-zero: reported by fetch, refused by store.
    int32_t fetch_only;
};

struct TQEnumPropertyType
{
    const char *name;
    uint32_t count;
    const TQEnumPropertyTypeEntry *entries;
};

struct TQSetPropertyTypeEntry
{
    const char *name;
    int32_t bit;
};

struct TQSetPropertyType
{
    const char *name;
    uint32_t count;
    const TQSetPropertyTypeEntry *entries;
};

// ---- the target and the accessor shapes ----

struct TQPropertyTarget
{
    TQObject *object;
    // The card the object acts for; 0 the current one.
    uint32_t part_id;
    // The key of a keyed entry; null otherwise.
    TQNameRef index;
    // The text range of a chunk entry (code units, each paragraph break
    // one); the whole text for the others.
    int32_t start = 0;
    int32_t end = INT32_MAX;
};

// Plain and local: the native value written into the storage given.
typedef void (*TQPropertyGetPlain)(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native);
typedef void (*TQPropertyGetLocal)(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native);
// Optional: x_native designates storage; the getter sets it to null for
// "no value".
typedef void (*TQPropertyGetOptional)(TQExecContext &ctxt, const TQPropertyTarget &target, void *&x_native);
// Counted: an array from TQMemoryAllocate (null when empty), handed over.
typedef void (*TQPropertyGetCounted)(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t &r_count,
                                     void *&r_array);
// Mixed: r_mixed first; otherwise the value as the matching plain form
// (into *x_native), optional form (x_native may become null) or counted
// form (the array into x_native, its length into r_count).
typedef void (*TQPropertyGetMixed)(TQExecContext &ctxt, const TQPropertyTarget &target, bool &r_mixed,
                                   void *&x_native, uindex_t &r_count);
typedef void (*TQPropertyGetTyped)(TQExecContext &ctxt, const TQPropertyTarget &target, TQExecValue &r_value);

// Plain setters take the native value's storage; optional codes pass null
// for "no value".
typedef void (*TQPropertySetPlain)(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native);
typedef void (*TQPropertySetCounted)(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t count,
                                     const void *array);
// The value is the setter's to keep or free.
typedef void (*TQPropertySetTyped)(TQExecContext &ctxt, const TQPropertyTarget &target, TQExecValue &x_value);

union TQPropertyGetter
{
    const void *none;
    TQPropertyGetPlain plain;
    TQPropertyGetLocal local;
    TQPropertyGetOptional optional;
    TQPropertyGetCounted counted;
    TQPropertyGetMixed mixed;
    TQPropertyGetTyped typed;
};

union TQPropertySetter
{
    const void *none;
    TQPropertySetPlain plain;
    TQPropertySetCounted counted;
    TQPropertySetTyped typed;
};

struct TQPropertyInfo
{
    uint32_t property_id;
    uint8_t effective;
    uint32_t type;
    // The TQEnumPropertyType, TQSetPropertyType or TQCustomPropertyType of
    // the codes that need one.
    const void *type_info;
    TQPropertyGetter getter;
    TQPropertySetter setter;
    uint8_t has_effective;
    uint8_t is_array;
    uint32_t chunk;
};

// A class's property table: its entries in lookup order, then the parent's.
struct TQPropertyTable
{
    const TQPropertyTable *parent;
    uint32_t count;
    const TQPropertyInfo *entries;
};

// The name of the first entry with the value, as a string; false, leaving
// the value untouched, when no entry has it (or, with the status error, when
// the string cannot be made).
bool TQEnumTableNameOfValue(TQExecContext &ctxt, const TQEnumPropertyType *table, int32_t value,
                            TQExecValue &r_value);
// The names of the entries whose bit the mask has, in table order, joined by
// ","; the status becomes error when the text cannot be made.
void TQEnumTableNamesOfSet(TQExecStatus &r_status, const TQSetPropertyType *table, uint32_t mask,
                           TQExecValue &r_value);
// The value as text matched caselessly against the entries that store
// accepts; 855 when none matches.
bool TQExecValueToEnum(TQExecContext &ctxt, const TQEnumPropertyType *type, TQExecValue &x_value,
                       int32_t &r_value);
// The element of the key as TQExecValueToEnum reads it; false when the key
// is missing, as the other array fetches of exec-context.h.
bool TQArrayFetchEnum(TQExecContext &ctxt, TQArrayRef array, TQNameRef key, bool case_sensitive,
                      const TQEnumPropertyType *type, int32_t &r_value);

void TQPropertyFetchTyped(TQExecContext &ctxt, const TQPropertyInfo &info, const TQPropertyTarget &target,
                          TQExecValue &r_value);
// Consumes the value.
void TQPropertyStoreTyped(TQExecContext &ctxt, const TQPropertyInfo &info, const TQPropertyTarget &target,
                          TQExecValue &x_value);
