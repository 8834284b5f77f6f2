// Foreign types and values: native (C-level) bytes with a type that says how
// big they are, how libffi passes them, how they are copied, compared, hashed
// and described, and how they convert to and from ordinary values.
#pragma once

#include "foundation/properlist.h"
#include "foundation/typeinfo.h"

#include <ffi.h>

// One element of a foreign type's layout, and the libffi type it maps to.
enum TQForeignPrimitiveType : uint8_t
{
    kTQForeignPrimitiveTypeVoid = 0,
    kTQForeignPrimitiveTypeBool = 1,
    kTQForeignPrimitiveTypeUInt8 = 2,
    kTQForeignPrimitiveTypeSInt8 = 3,
    kTQForeignPrimitiveTypeUInt16 = 4,
    kTQForeignPrimitiveTypeSInt16 = 5,
    kTQForeignPrimitiveTypeUInt32 = 6,
    kTQForeignPrimitiveTypeSInt32 = 7,
    kTQForeignPrimitiveTypeUInt64 = 8,
    kTQForeignPrimitiveTypeSInt64 = 9,
    kTQForeignPrimitiveTypeFloat = 10,
    kTQForeignPrimitiveTypeDouble = 11,
    kTQForeignPrimitiveTypePointer = 12,
};

// The record a foreign type is made from. A missing type is kTQNullTypeInfo
// (a null pointer is read as that too). Operations that take a descriptor get
// the copy held in the type info. Contents handed to move and copy as the
// destination are uninitialised storage of size bytes.
struct TQForeignTypeDescriptor
{
    uint32_t size;
    TQTypeInfoRef base_type;
    TQTypeInfoRef bridge_type;
    const uint8_t *layout;  // TQForeignPrimitiveType codes, layout_size of them
    uint32_t layout_size;
    bool (*initialize)(void *contents);                     // may be null
    void (*finalize)(void *contents);                       // may be null
    bool (*is_defined)(const void *contents);               // may be null
    bool (*move)(const TQForeignTypeDescriptor *descriptor, void *source, void *target);
    bool (*copy)(const TQForeignTypeDescriptor *descriptor, const void *source, void *target);
    bool (*equal)(const TQForeignTypeDescriptor *descriptor, const void *contents, const void *other, bool &r_equal);
    bool (*hash)(const TQForeignTypeDescriptor *descriptor, const void *contents, uint32_t &r_hash);
    // Contents to a value of the bridge type; may be null.
    bool (*import_value)(const TQForeignTypeDescriptor *descriptor, const void *contents, bool release,
                         TQValueRef &r_value);
    // A value of the bridge type to contents; with release set the value is
    // consumed on success. May be null.
    bool (*export_value)(const TQForeignTypeDescriptor *descriptor, TQValueRef value, bool release, void *contents);
    bool (*describe)(const TQForeignTypeDescriptor *descriptor, const void *contents, TQStringRef &r_description);  // may be null
    TQTypeInfoRef promoted_type;  // what a variadic argument of this type is passed as
    void (*promote)(void *contents);  // widens the contents in place to the promoted type; may be null
};

// The builtin foreign types (named types, lent by the accessors).
extern TQTypeInfoRef kTQUInt32TypeInfo;
extern TQTypeInfoRef kTQSInt32TypeInfo;
extern TQTypeInfoRef kTQDoubleTypeInfo;
extern TQTypeInfoRef kTQBoolTypeInfo;
extern TQTypeInfoRef kTQFloatTypeInfo;
extern TQTypeInfoRef kTQUInt8TypeInfo;
extern TQTypeInfoRef kTQSInt8TypeInfo;
extern TQTypeInfoRef kTQUInt16TypeInfo;
extern TQTypeInfoRef kTQSInt16TypeInfo;
extern TQTypeInfoRef kTQUInt64TypeInfo;
extern TQTypeInfoRef kTQSInt64TypeInfo;
extern TQTypeInfoRef kTQUIntSizeTypeInfo;
extern TQTypeInfoRef kTQSIntSizeTypeInfo;
extern TQTypeInfoRef kTQUIntPtrTypeInfo;
extern TQTypeInfoRef kTQSIntPtrTypeInfo;
extern TQTypeInfoRef kTQPointerTypeInfo;
extern TQTypeInfoRef kTQNaturalUIntTypeInfo;
extern TQTypeInfoRef kTQNaturalSIntTypeInfo;
extern TQTypeInfoRef kTQNaturalFloatTypeInfo;
extern TQTypeInfoRef kTQCBoolTypeInfo;
extern TQTypeInfoRef kTQCUCharTypeInfo;
extern TQTypeInfoRef kTQCSCharTypeInfo;
extern TQTypeInfoRef kTQCCharTypeInfo;
extern TQTypeInfoRef kTQCUShortTypeInfo;
extern TQTypeInfoRef kTQCSShortTypeInfo;
extern TQTypeInfoRef kTQCUIntTypeInfo;
extern TQTypeInfoRef kTQCSIntTypeInfo;
extern TQTypeInfoRef kTQCULongTypeInfo;
extern TQTypeInfoRef kTQCSLongTypeInfo;
extern TQTypeInfoRef kTQCULongLongTypeInfo;
extern TQTypeInfoRef kTQCSLongLongTypeInfo;
extern TQTypeInfoRef kTQUIntTypeInfo;
extern TQTypeInfoRef kTQSIntTypeInfo;

TQTypeInfoRef TQForeignUInt32TypeInfo();
TQTypeInfoRef TQForeignSInt32TypeInfo();
TQTypeInfoRef TQForeignDoubleTypeInfo();
TQTypeInfoRef TQForeignBoolTypeInfo();
TQTypeInfoRef TQForeignFloatTypeInfo();
TQTypeInfoRef TQForeignUInt8TypeInfo();
TQTypeInfoRef TQForeignSInt8TypeInfo();
TQTypeInfoRef TQForeignUInt16TypeInfo();
TQTypeInfoRef TQForeignSInt16TypeInfo();
TQTypeInfoRef TQForeignUInt64TypeInfo();
TQTypeInfoRef TQForeignSInt64TypeInfo();
TQTypeInfoRef TQForeignUIntSizeTypeInfo();
TQTypeInfoRef TQForeignSIntSizeTypeInfo();
TQTypeInfoRef TQForeignUIntPtrTypeInfo();
TQTypeInfoRef TQForeignSIntPtrTypeInfo();
TQTypeInfoRef TQForeignPointerTypeInfo();
TQTypeInfoRef TQForeignNaturalUIntTypeInfo();
TQTypeInfoRef TQForeignNaturalSIntTypeInfo();
TQTypeInfoRef TQForeignNaturalFloatTypeInfo();
TQTypeInfoRef TQForeignCBoolTypeInfo();
TQTypeInfoRef TQForeignCUCharTypeInfo();
TQTypeInfoRef TQForeignCSCharTypeInfo();
TQTypeInfoRef TQForeignCCharTypeInfo();
TQTypeInfoRef TQForeignCUShortTypeInfo();
TQTypeInfoRef TQForeignCSShortTypeInfo();
TQTypeInfoRef TQForeignCUIntTypeInfo();
TQTypeInfoRef TQForeignCSIntTypeInfo();
TQTypeInfoRef TQForeignCULongTypeInfo();
TQTypeInfoRef TQForeignCSLongTypeInfo();
TQTypeInfoRef TQForeignCULongLongTypeInfo();
TQTypeInfoRef TQForeignCSLongLongTypeInfo();
TQTypeInfoRef TQForeignUIntTypeInfo();
TQTypeInfoRef TQForeignSIntTypeInfo();

extern TQTypeInfoRef kTQForeignImportErrorTypeInfo;
extern TQTypeInfoRef kTQForeignExportErrorTypeInfo;
extern TQTypeInfoRef kTQForeignAggregateExportErrorTypeInfo;

// Foreign type infos (creation is declared in typeinfo.h). The accessors follow
// a named type one level.
const TQForeignTypeDescriptor *TQForeignTypeInfoGetDescriptor(TQTypeInfoRef type);
// The libffi type of a single-element layout, else a structure type of the
// elements whose size and alignment libffi fills in when it first prepares a
// call interface with it. Lives as long as the type info.
ffi_type *TQForeignTypeInfoGetLayoutType(TQTypeInfoRef type);
// The libffi type of one layout code (null for codes above 12).
ffi_type *TQForeignPrimitiveTypeGetLayoutType(uint8_t code);

// Foreign values. The type info is stored retained; a named type is allowed.
[[nodiscard]] bool TQForeignValueCreate(TQTypeInfoRef type, const void *contents, TQForeignValueRef &r_value);
// Moves the contents in: the source contents are consumed on success.
[[nodiscard]] bool TQForeignValueCreateAndRelease(TQTypeInfoRef type, void *contents, TQForeignValueRef &r_value);
// Exports an ordinary value through the type's export operation; false without
// a pending error when the type has none.
[[nodiscard]] bool TQForeignValueExport(TQTypeInfoRef type, TQValueRef value, TQForeignValueRef &r_value);
// The contents (8-byte aligned) of a foreign value.
void *TQForeignValueGetContentsPtr(TQValueRef value);

// Aggregates: a C structure of primitive members described by one binding
// letter per member; it converts to and from a proper list. Members are placed
// as the platform's C compiler places them. An invalid letter gives false
// without a pending error. Every call makes a new type.
[[nodiscard]] bool TQAggregateTypeInfo(TQStringRef binding, TQTypeInfoRef &r_type);

// Packed items of a foreign type to a list: each item is imported when the
// type has an import operation, else made into a foreign value.
[[nodiscard]] bool TQProperListCreateWithForeignValues(TQTypeInfoRef type, const void *values, uindex_t count,
                                         TQProperListRef &r_list);
// A list to packed items of a foreign type in a new zero-filled block (free it
// with TQMemoryDeallocate; null when the list is empty). Each element must be
// a foreign value of exactly that type or a value of the type's bridge type.
[[nodiscard]] bool TQProperListConvertToForeignValues(TQProperListRef list, TQTypeInfoRef type, void *&r_values,
                                        uindex_t &r_count);
