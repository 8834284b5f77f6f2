// Type infos: interned, immutable type descriptions. Equal type infos are one
// record, so types compare by pointer; named types are bound at run time.
#pragma once

#include "foundation/value.h"

enum TQTypeInfoKind : uint32_t
{
    // 0 to 9: the builtin value kinds (the value type code they describe).
    kTQTypeInfoKindCustom = 10,
    kTQTypeInfoKindRecord = 11,
    kTQTypeInfoKindHandler = 12,
    kTQTypeInfoKindError = 14,
    kTQTypeInfoKindForeign = 251,
    kTQTypeInfoKindOptional = 252,
    kTQTypeInfoKindAlias = 253,
    kTQTypeInfoKindNamed = 254,
    kTQTypeInfoKindAny = 255,
};

enum TQHandlerParameterMode : uint32_t
{
    kTQHandlerParameterModeIn = 0,
    kTQHandlerParameterModeOut = 1,
    kTQHandlerParameterModeInOut = 2,
    kTQHandlerParameterModeVariadic = 3,
};

struct TQRecordTypeFieldInfo
{
    TQNameRef name;
    TQTypeInfoRef type;
};

struct TQHandlerTypeFieldInfo
{
    TQTypeInfoRef type;
    TQHandlerParameterMode mode;
};

struct TQResolvedTypeInfo
{
    bool is_optional;
    TQTypeInfoRef named_type;  // null when no named type was met
    TQTypeInfoRef type;
};

// Describes a foreign (native) type; defined with the foreign values.
struct TQForeignTypeDescriptor;

extern TQTypeInfoRef kTQNullTypeInfo;
extern TQTypeInfoRef kTQBooleanTypeInfo;
extern TQTypeInfoRef kTQNumberTypeInfo;
extern TQTypeInfoRef kTQStringTypeInfo;
extern TQTypeInfoRef kTQNameTypeInfo;
extern TQTypeInfoRef kTQDataTypeInfo;
extern TQTypeInfoRef kTQArrayTypeInfo;
extern TQTypeInfoRef kTQListTypeInfo;
extern TQTypeInfoRef kTQSetTypeInfo;
extern TQTypeInfoRef kTQProperListTypeInfo;
extern TQTypeInfoRef kTQAnyTypeInfo;

TQTypeInfoRef TQNullTypeInfo();
TQTypeInfoRef TQBooleanTypeInfo();
TQTypeInfoRef TQNumberTypeInfo();
TQTypeInfoRef TQStringTypeInfo();
TQTypeInfoRef TQNameTypeInfo();
TQTypeInfoRef TQDataTypeInfo();
TQTypeInfoRef TQArrayTypeInfo();
TQTypeInfoRef TQListTypeInfo();
TQTypeInfoRef TQSetTypeInfo();
TQTypeInfoRef TQProperListTypeInfo();
TQTypeInfoRef TQAnyTypeInfo();

// Creation; every result is interned.
[[nodiscard]] bool TQBuiltinTypeInfoCreate(uint32_t kind, TQTypeInfoRef &r_type);
[[nodiscard]] bool TQAliasTypeInfoCreate(TQNameRef name, TQTypeInfoRef target, TQTypeInfoRef &r_type);
[[nodiscard]] bool TQNamedTypeInfoCreate(TQNameRef name, TQTypeInfoRef &r_type);
[[nodiscard]] bool TQOptionalTypeInfoCreate(TQTypeInfoRef base, TQTypeInfoRef &r_type);
[[nodiscard]] bool TQRecordTypeInfoCreate(const TQRecordTypeFieldInfo *fields, index_t count, TQTypeInfoRef &r_type);
[[nodiscard]] bool TQHandlerTypeInfoCreate(const TQHandlerTypeFieldInfo *parameters, index_t count, TQTypeInfoRef return_type, TQTypeInfoRef &r_type);
[[nodiscard]] bool TQForeignHandlerTypeInfoCreate(const TQHandlerTypeFieldInfo *parameters, index_t count, TQTypeInfoRef return_type, TQTypeInfoRef &r_type);
[[nodiscard]] bool TQErrorTypeInfoCreate(TQNameRef domain, TQStringRef message, TQTypeInfoRef &r_type);
[[nodiscard]] bool TQNamedErrorTypeInfoCreate(TQNameRef name, TQNameRef domain, TQStringRef message, TQTypeInfoRef &r_type);
[[nodiscard]] bool TQCustomTypeInfoCreate(TQTypeInfoRef base, const TQValueCustomCallbacks *callbacks, TQTypeInfoRef &r_type);
// Copies the descriptor (and its layout codes) into a new foreign type info;
// layout codes above 12 are refused. The descriptor is read through foreign.h.
[[nodiscard]] bool TQForeignTypeInfoCreate(const TQForeignTypeDescriptor *descriptor, TQTypeInfoRef &r_type);
[[nodiscard]] bool TQNamedForeignTypeInfoCreate(TQNameRef name, const TQForeignTypeDescriptor *descriptor, TQTypeInfoRef &r_type);
[[nodiscard]] bool TQNamedCustomTypeInfoCreate(TQNameRef name, TQTypeInfoRef base, const TQValueCustomCallbacks *callbacks, TQTypeInfoRef &r_type);

// Kind tests look at the type info itself, without following a named type.
uint32_t TQTypeInfoGetKind(TQTypeInfoRef type);
[[nodiscard]] bool TQTypeInfoIsAlias(TQTypeInfoRef type);
[[nodiscard]] bool TQTypeInfoIsNamed(TQTypeInfoRef type);
[[nodiscard]] bool TQTypeInfoIsOptional(TQTypeInfoRef type);
[[nodiscard]] bool TQTypeInfoIsHandler(TQTypeInfoRef type);
[[nodiscard]] bool TQTypeInfoIsRecord(TQTypeInfoRef type);
[[nodiscard]] bool TQTypeInfoIsError(TQTypeInfoRef type);
[[nodiscard]] bool TQTypeInfoIsForeign(TQTypeInfoRef type);
[[nodiscard]] bool TQTypeInfoIsCustom(TQTypeInfoRef type);

// Accessors lend their results; the record, handler, error and custom ones
// follow one named type to its bound type first.
TQNameRef TQAliasTypeInfoGetName(TQTypeInfoRef type);
TQTypeInfoRef TQAliasTypeInfoGetTarget(TQTypeInfoRef type);
TQNameRef TQNamedTypeInfoGetName(TQTypeInfoRef type);
[[nodiscard]] bool TQNamedTypeInfoIsBound(TQTypeInfoRef type);
TQTypeInfoRef TQNamedTypeInfoGetBoundTypeInfo(TQTypeInfoRef type);
TQTypeInfoRef TQOptionalTypeInfoGetBaseTypeInfo(TQTypeInfoRef type);
uindex_t TQRecordTypeInfoGetFieldCount(TQTypeInfoRef type);
TQNameRef TQRecordTypeInfoGetFieldName(TQTypeInfoRef type, uindex_t index);
TQTypeInfoRef TQRecordTypeInfoGetFieldType(TQTypeInfoRef type, uindex_t index);
[[nodiscard]] bool TQHandlerTypeInfoIsForeign(TQTypeInfoRef type);
[[nodiscard]] bool TQHandlerTypeInfoIsVariadic(TQTypeInfoRef type);
TQTypeInfoRef TQHandlerTypeInfoGetReturnType(TQTypeInfoRef type);
uindex_t TQHandlerTypeInfoGetParameterCount(TQTypeInfoRef type);
TQHandlerParameterMode TQHandlerTypeInfoGetParameterMode(TQTypeInfoRef type, uindex_t index);
TQTypeInfoRef TQHandlerTypeInfoGetParameterType(TQTypeInfoRef type, uindex_t index);
TQNameRef TQErrorTypeInfoGetDomain(TQTypeInfoRef type);
TQStringRef TQErrorTypeInfoGetMessage(TQTypeInfoRef type);
const TQValueCustomCallbacks *TQCustomTypeInfoGetCallbacks(TQTypeInfoRef type);
TQTypeInfoRef TQCustomTypeInfoGetBaseTypeInfo(TQTypeInfoRef type);

// Binding and resolution.
[[nodiscard]] bool TQNamedTypeInfoBind(TQTypeInfoRef named_type, TQTypeInfoRef type);
[[nodiscard]] bool TQNamedTypeInfoUnbind(TQTypeInfoRef named_type);
[[nodiscard]] bool TQNamedTypeInfoResolve(TQTypeInfoRef named_type, TQTypeInfoRef &r_bound_type);
[[nodiscard]] bool TQTypeInfoResolve(TQTypeInfoRef type, TQResolvedTypeInfo &r_resolved);

[[nodiscard]] bool TQTypeInfoConforms(TQTypeInfoRef source, TQTypeInfoRef target);
[[nodiscard]] bool TQResolvedTypeInfoConforms(const TQResolvedTypeInfo &source, const TQResolvedTypeInfo &target);

// The default value of a type, lent; null when the type has none.
TQValueRef TQTypeInfoGetDefault(TQTypeInfoRef type);
