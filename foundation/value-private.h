// What the value core needs of each value kind, and the start-up and shut-down
// of the foundation's units.
#pragma once

#include "foundation/value.h"

// A kind's own operations, dispatched by type code. A null copy means the kind
// is immutable: the value itself is handed out.
struct TQValueKindOps
{
    void (*destroy)(TQValueRef value);
    bool (*copy)(TQValueRef value, bool release, TQValueRef &r_copy);
    bool (*equal)(TQValueRef value, TQValueRef other);
    uint32_t (*hash)(TQValueRef value);
    bool (*describe)(TQValueRef value, TQStringRef &r_description);
};

extern const TQValueKindOps kTQNumberKindOps;
extern const TQValueKindOps kTQNameKindOps;
extern const TQValueKindOps kTQStringKindOps;
extern const TQValueKindOps kTQDataKindOps;
extern const TQValueKindOps kTQArrayKindOps;
extern const TQValueKindOps kTQListKindOps;
extern const TQValueKindOps kTQSetKindOps;
extern const TQValueKindOps kTQProperListKindOps;
extern const TQValueKindOps kTQRecordKindOps;
extern const TQValueKindOps kTQTypeInfoKindOps;
extern const TQValueKindOps kTQErrorKindOps;
extern const TQValueKindOps kTQForeignValueKindOps;
extern const TQValueKindOps kTQHandlerKindOps;

// The capacity and fill-limit tables shared by the unique-value table and arrays.
constexpr unsigned kTQHashTableCapacityCount = 40;
extern const uint32_t kTQHashTableCapacities[kTQHashTableCapacityCount + 1];
extern const uint32_t kTQHashTableFillLimits[kTQHashTableCapacityCount + 1];

// The marker of a deleted slot in the foundation's hash tables.
inline TQValueRef TQValueTombstone()
{
    return reinterpret_cast<TQValueRef>(~uintptr_t(0));
}

// Units of the foundation, started in this order by TQFoundationInitialize and
// stopped in the reverse order by TQFoundationFinalize. Each finaliser also
// undoes a start of its unit that failed half-way.
[[nodiscard]] bool TQUnicodeInitialize();
void TQUnicodeFinalize();
[[nodiscard]] bool TQStringInitialize();
void TQStringFinalize();
[[nodiscard]] bool TQNameInitialize();
void TQNameFinalize();
[[nodiscard]] bool TQErrorInitialize();
void TQErrorFinalize();
[[nodiscard]] bool TQTypeInfoInitialize();
void TQTypeInfoFinalize();
[[nodiscard]] bool TQForeignInitialize();
void TQForeignFinalize();
[[nodiscard]] bool TQNumberInitialize();
void TQNumberFinalize();
[[nodiscard]] bool TQArrayInitialize();
void TQArrayFinalize();
[[nodiscard]] bool TQListInitialize();
void TQListFinalize();
[[nodiscard]] bool TQSetInitialize();
void TQSetFinalize();
[[nodiscard]] bool TQDataInitialize();
void TQDataFinalize();
[[nodiscard]] bool TQLocaleInitialize();
void TQLocaleFinalize();
[[nodiscard]] bool TQRecordInitialize();
void TQRecordFinalize();
[[nodiscard]] bool TQProperListInitialize();
void TQProperListFinalize();
[[nodiscard]] bool TQStreamInitialize();
void TQStreamFinalize();
[[nodiscard]] bool TQObjcInitialize();
void TQObjcFinalize();
[[nodiscard]] bool TQJavaInitialize();
void TQJavaFinalize();

// Internal accessors other units need.
uint32_t TQNameGetHash(TQNameRef name);
// TQNameCreate for a caller that hashed the text already (caselessly and
// normalised, as names hash theirs).
[[nodiscard]] bool TQNameCreateWithHash(TQStringRef string, uint32_t hash, TQNameRef &r_name);
