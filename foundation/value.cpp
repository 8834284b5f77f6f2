// The value core: allocation with per-kind record pools, reference counting,
// dispatch to each kind's operations, the unique-value table, custom values and
// the foundation's start-up and shut-down.

#include "foundation/value.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string-private.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "foundation/value-private.h"

#include <cassert>
#include <cstddef>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TQ_POISON_HEADER(record) ASAN_POISON_MEMORY_REGION((record), sizeof(TQValueObj))
#define TQ_UNPOISON_HEADER(record) ASAN_UNPOISON_MEMORY_REGION((record), sizeof(TQValueObj))
#else
#define TQ_POISON_HEADER(record) ((void)(record))
#define TQ_UNPOISON_HEADER(record) ((void)(record))
#endif

TQValueRef kTQNull = nullptr;
TQBooleanRef kTQTrue = nullptr;
TQBooleanRef kTQFalse = nullptr;

const uint32_t kTQHashTableCapacities[kTQHashTableCapacityCount + 1] = {
    0, 3, 7, 13, 23, 41, 71, 127, 191, 251, 383, 631, 1087, 1723, 2803, 4523, 7351, 11959, 19447, 31231,
    50683, 81919, 132607, 214519, 346607, 561109, 907759, 1468927, 2376191, 3845119, 6221311, 10066421,
    16287743, 26354171, 42641881, 68996069, 111638519, 180634607, 292272623, 472907251, 0xFFFFFFFFu,
};

const uint32_t kTQHashTableFillLimits[kTQHashTableCapacityCount + 1] = {
    0, 3, 6, 11, 19, 32, 52, 85, 118, 155, 237, 390, 672, 1065, 1732, 2795, 4543, 7391, 12019, 19302,
    31324, 50629, 81956, 132580, 214215, 346784, 561026, 907847, 1468567, 2376414, 3844982, 6221390,
    10066379, 16287773, 26354132, 42641916, 68996399, 111638327, 180634415, 292272755, 0xFFFFFFFFu,
};

namespace
{

// The smallest record: the header and the one word a pooled record needs for
// its link.
struct TQMinimalRecord : TQValueObj
{
    void *word;
};

struct TQPooledRecord : TQValueObj
{
    TQPooledRecord *next;
};

// Custom values (and errors, records, handlers and foreign values) keep their
// type info in the word after the header.
struct TQTypedValueRecord : TQValueObj
{
    TQTypeInfoRef type;
};

// A custom value's body follows this record.
struct TQCustomValueRecord : TQValueObj
{
    TQTypeInfoRef type;
};

constexpr uint32_t kPooledKindCount = 8;
constexpr uint32_t kPoolCapacity = 32;

struct TQValuePool
{
    TQPooledRecord *head;
    uint32_t count;
};

TQValuePool s_pools[kPooledKindCount];

#if defined(__SANITIZE_ADDRESS__)
#define TQ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TQ_ADDRESS_SANITIZER 1
#endif
#endif

#if !defined(TQ_ADDRESS_SANITIZER)
// Records of the pooled kinds are carved from blocks of many: growing an
// array by thousands of keys would otherwise cost a trip through the
// system allocator per string, name and number. A carved record never goes
// back to the system: past its pool's capacity it joins its kind's spares,
// which have no cap, and so do the pooled ones when the foundation stops.
// The address sanitizer keeps one allocation per record, to see each use
// after the last release and each leak.
#define TQ_VALUE_SLABS 1
constexpr size_t kSlabRecords = 64;

struct TQValueSlab
{
    // The next record not yet handed out, and the end of its block.
    char *next;
    char *end;
    TQPooledRecord *spares;
};

TQValueSlab s_slabs[kPooledKindCount];

bool SlabAllocate(TQValueTypeCode code, size_t size, void *&r_block)
{
    TQValueSlab &t_slab = s_slabs[code];
    if (t_slab.spares != nullptr)
    {
        TQPooledRecord *t_record = t_slab.spares;
        t_slab.spares = t_record->next;
        std::memset(static_cast<void *>(t_record), 0, size);
        r_block = t_record;
        return true;
    }
    // Each record starts where any record may.
    size = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (t_slab.next == t_slab.end)
    {
        void *t_block = nullptr;
        // Fresh blocks come zeroed.
        if (!TQMemoryNew(size * kSlabRecords, t_block))
            return false;
        t_slab.next = static_cast<char *>(t_block);
        t_slab.end = t_slab.next + size * kSlabRecords;
    }
    r_block = t_slab.next;
    t_slab.next += size;
    return true;
}
#endif

#ifndef NDEBUG
// A pooled record is handed to any later allocation of its kind, so every
// record of a pooled kind must have one size.
size_t s_pooled_record_sizes[kPooledKindCount];
#endif

struct TQUniqueSlot
{
    uint32_t hash;
    TQValueRef value;
};

struct TQUniqueTable
{
    TQUniqueSlot *slots;
    uint8_t capacity_index;
    uint32_t used;
};

TQUniqueTable s_unique_table;

inline TQValueTypeCode TypeCodeOf(TQValueRef value)
{
    return TQValueTypeCode(value->flags >> kTQValueFlagsTypeCodeShift);
}

inline bool IsInterned(TQValueRef value)
{
    return (value->flags & kTQValueFlagIsInterned) != 0;
}

inline uint32_t UniqueTableCapacity()
{
    return kTQHashTableCapacities[s_unique_table.capacity_index];
}

inline bool IsLiveSlot(const TQUniqueSlot &slot)
{
    return slot.value != nullptr && slot.value != TQValueTombstone();
}

////////////////////////////////////////////////////////////////////////////////
// Custom values

TQTypeInfoRef CustomGetType(TQValueRef value)
{
    return static_cast<TQCustomValueRecord *>(value)->type;
}

// The operations come from the type info, through one named type; an entry
// (or a whole table) that is missing means the default behaviour.
const TQValueCustomCallbacks *CustomGetCallbacks(TQValueRef value)
{
    return TQCustomTypeInfoGetCallbacks(CustomGetType(value));
}

void CustomDestroy(TQValueRef value)
{
    const TQValueCustomCallbacks *t_callbacks = CustomGetCallbacks(value);
    if (t_callbacks != nullptr && t_callbacks->destroy != nullptr)
        t_callbacks->destroy(value);
    TQValueRelease(CustomGetType(value));
}

bool CustomIsMutable(TQValueRef value)
{
    const TQValueCustomCallbacks *t_callbacks = CustomGetCallbacks(value);
    return t_callbacks != nullptr && t_callbacks->is_mutable != nullptr && t_callbacks->is_mutable(value);
}

bool CustomCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    const TQValueCustomCallbacks *t_callbacks = CustomGetCallbacks(value);
    if (t_callbacks != nullptr && t_callbacks->copy != nullptr)
        return t_callbacks->copy(value, release, r_copy);

    // Without a copy operation only an immutable value can be its own copy.
    if (CustomIsMutable(value))
        return false;
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

bool CustomIsEqualTo(TQValueRef value, TQValueRef other)
{
    if (CustomGetType(value) != CustomGetType(other))
        return false;
    const TQValueCustomCallbacks *t_callbacks = CustomGetCallbacks(value);
    if (t_callbacks != nullptr && t_callbacks->equal != nullptr)
        return t_callbacks->equal(value, other);
    return value == other;
}

uint32_t CustomHash(TQValueRef value)
{
    const TQValueCustomCallbacks *t_callbacks = CustomGetCallbacks(value);
    if (t_callbacks != nullptr && t_callbacks->hash != nullptr)
        return t_callbacks->hash(value);
    return TQHashPointer(value);
}

bool CustomDescribe(TQValueRef value, TQStringRef &r_description)
{
    const TQValueCustomCallbacks *t_callbacks = CustomGetCallbacks(value);
    if (t_callbacks != nullptr && t_callbacks->describe != nullptr)
        return t_callbacks->describe(value, r_description);
    return TQStringFormat(r_description, "<custom: %p>", static_cast<void *>(value));
}

bool CustomIsAlwaysUnique(TQValueRef value)
{
    const TQValueCustomCallbacks *t_callbacks = CustomGetCallbacks(value);
    return t_callbacks != nullptr && (t_callbacks->flags & kTQValueCustomFlagIsUnique) != 0;
}

////////////////////////////////////////////////////////////////////////////////
// Null and booleans: unique by construction, so equality never reaches them.

uint32_t NullHash(TQValueRef)
{
    return 0xDEADBEEFu;
}

bool NullDescribe(TQValueRef, TQStringRef &r_description)
{
    return TQStringCopy(TQSTR("<null>"), r_description);
}

uint32_t BooleanHash(TQValueRef value)
{
    return value == kTQTrue ? 0xFEEDBEEFu : 0xDEADFEEDu;
}

bool BooleanDescribe(TQValueRef value, TQStringRef &r_description)
{
    return TQStringCopy(TQSTR(value == kTQTrue ? "true" : "false"), r_description);
}

const TQValueKindOps kTQNullKindOps = {nullptr, nullptr, nullptr, NullHash, NullDescribe};
const TQValueKindOps kTQBooleanKindOps = {nullptr, nullptr, nullptr, BooleanHash, BooleanDescribe};
const TQValueKindOps kTQCustomKindOps = {CustomDestroy, CustomCopy, CustomIsEqualTo, CustomHash, CustomDescribe};

// By type code.
const TQValueKindOps *const s_kind_ops[16] = {
    &kTQNullKindOps,
    &kTQBooleanKindOps,
    &kTQNumberKindOps,
    &kTQNameKindOps,
    &kTQStringKindOps,
    &kTQDataKindOps,
    &kTQArrayKindOps,
    &kTQListKindOps,
    &kTQSetKindOps,
    &kTQProperListKindOps,
    &kTQCustomKindOps,
    &kTQRecordKindOps,
    &kTQHandlerKindOps,
    &kTQTypeInfoKindOps,
    &kTQErrorKindOps,
    &kTQForeignValueKindOps,
};

const TQValueKindOps &KindOpsOf(TQValueRef value)
{
    const TQValueKindOps *t_ops = s_kind_ops[TypeCodeOf(value)];
    assert(t_ops != nullptr && "value of a kind that has no operations yet");
    return *t_ops;
}

////////////////////////////////////////////////////////////////////////////////
// Copy by kind: kinds without a copy operation are immutable.

bool CopyByKind(TQValueRef value, bool release, TQValueRef &r_copy)
{
    const TQValueKindOps &t_ops = KindOpsOf(value);
    if (t_ops.copy != nullptr)
        return t_ops.copy(value, release, r_copy);
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

////////////////////////////////////////////////////////////////////////////////
// The unique-value table. It holds no references: an entry leaves it when the
// value is destroyed.

inline uint32_t NextSlot(uint32_t index, uint32_t capacity)
{
    return index + 1 == capacity ? 0 : index + 1;
}

// The first tombstone or empty slot on the probe path of hash, or null when
// every slot is live.
TQUniqueSlot *UniqueTableFindFreeSlot(uint32_t hash)
{
    uint32_t t_capacity = UniqueTableCapacity();
    if (t_capacity == 0)
        return nullptr;
    uint32_t t_index = hash % t_capacity;
    for (uint32_t t_probes = 0; t_probes < t_capacity; ++t_probes)
    {
        TQUniqueSlot &t_slot = s_unique_table.slots[t_index];
        if (!IsLiveSlot(t_slot))
            return &t_slot;
        t_index = NextSlot(t_index, t_capacity);
    }
    return nullptr;
}

bool UniqueTableGrow()
{
    uint32_t t_needed = s_unique_table.used + 1;
    unsigned t_new_index = 1;
    while (t_new_index < kTQHashTableCapacityCount && kTQHashTableFillLimits[t_new_index] < t_needed)
        ++t_new_index;
    uint32_t t_new_capacity = kTQHashTableCapacities[t_new_index];

    TQUniqueSlot *t_new_slots;
    if (!TQMemoryAllocateZeroedArray(t_new_capacity, t_new_slots))
        return false;

    uint32_t t_old_capacity = UniqueTableCapacity();
    for (uint32_t i = 0; i < t_old_capacity; ++i)
    {
        const TQUniqueSlot &t_slot = s_unique_table.slots[i];
        if (!IsLiveSlot(t_slot))
            continue;
        uint32_t t_index = t_slot.hash % t_new_capacity;
        while (t_new_slots[t_index].value != nullptr)
            t_index = NextSlot(t_index, t_new_capacity);
        t_new_slots[t_index] = t_slot;
    }

    TQMemoryFreeArray(s_unique_table.slots);
    s_unique_table.slots = t_new_slots;
    s_unique_table.capacity_index = uint8_t(t_new_index);
    return true;
}

void UniqueTableRemove(TQValueRef value)
{
    uint32_t t_capacity = UniqueTableCapacity();
    if (t_capacity != 0)
    {
        uint32_t t_index = TQValueHash(value) % t_capacity;
        for (uint32_t t_probes = 0; t_probes < t_capacity; ++t_probes)
        {
            TQUniqueSlot &t_slot = s_unique_table.slots[t_index];
            if (t_slot.value == nullptr)
                break;
            if (t_slot.value == value)
            {
                t_slot.hash = 0;
                t_slot.value = TQValueTombstone();
                s_unique_table.used -= 1;
                break;
            }
            t_index = NextSlot(t_index, t_capacity);
        }
    }
    value->flags &= ~kTQValueFlagIsInterned;
}

bool ValueInter(TQValueRef value, bool release, TQValueRef &r_unique)
{
    if (TQValueIsUnique(value))
    {
        r_unique = release ? value : TQValueRetain(value);
        return true;
    }

    uint32_t t_hash = TQValueHash(value);
    uint32_t t_capacity = UniqueTableCapacity();
    bool t_has_free_slot = false;
    uint32_t t_index = t_capacity != 0 ? t_hash % t_capacity : 0;
    for (uint32_t t_probes = 0; t_probes < t_capacity; ++t_probes)
    {
        const TQUniqueSlot &t_slot = s_unique_table.slots[t_index];
        if (t_slot.value == nullptr)
        {
            t_has_free_slot = true;
            break;
        }
        if (t_slot.value == TQValueTombstone())
            t_has_free_slot = true;
        else if (t_slot.value == value || (t_slot.hash == t_hash && TQValueIsEqualTo(t_slot.value, value)))
        {
            TQValueRef t_stored = t_slot.value;
            if (!release || t_stored != value)
                TQValueRetain(t_stored);
            if (release && t_stored != value)
                TQValueRelease(value);
            r_unique = t_stored;
            return true;
        }
        t_index = NextSlot(t_index, t_capacity);
    }

    // The table grows only when a new entry finds no free slot at all.
    if (!t_has_free_slot && !UniqueTableGrow())
        return false;

    TQValueRef t_copy;
    if (!CopyByKind(value, release, t_copy))
        return false;

    // Looked up after the copy: a kind's copy may itself have interned values
    // and so moved or filled the slots. Without that, this is the slot the
    // probe above met first.
    TQUniqueSlot *t_target = UniqueTableFindFreeSlot(t_hash);
    if (t_target == nullptr)
    {
        if (!UniqueTableGrow())
        {
            TQValueRelease(t_copy);
            return false;
        }
        t_target = UniqueTableFindFreeSlot(t_hash);
    }

    t_copy->flags |= kTQValueFlagIsInterned;
    t_target->hash = t_hash;
    t_target->value = t_copy;
    s_unique_table.used += 1;
    r_unique = t_copy;
    return true;
}

////////////////////////////////////////////////////////////////////////////////
// Destruction

void ValueDestroy(TQValueRef value)
{
    TQValueTypeCode t_code = TypeCodeOf(value);

    // Names keep their own table.
    if (IsInterned(value) && t_code != kTQValueTypeCodeName)
        UniqueTableRemove(value);

    const TQValueKindOps &t_ops = KindOpsOf(value);
    if (t_ops.destroy != nullptr)
        t_ops.destroy(value);

    if (t_code < kPooledKindCount && s_pools[t_code].count < kPoolCapacity)
    {
        TQPooledRecord *t_record = static_cast<TQPooledRecord *>(value);
        t_record->next = s_pools[t_code].head;
        // The header stays unreadable while pooled, so a use after the last
        // release is still reported by the address sanitizer.
        TQ_POISON_HEADER(t_record);
        s_pools[t_code].head = t_record;
        s_pools[t_code].count += 1;
        return;
    }
#if defined(TQ_VALUE_SLABS)
    if (t_code < kPooledKindCount)
    {
        TQPooledRecord *t_record = static_cast<TQPooledRecord *>(value);
        t_record->next = s_slabs[t_code].spares;
        s_slabs[t_code].spares = t_record;
        return;
    }
#endif

    TQMemoryDelete(value);
}

////////////////////////////////////////////////////////////////////////////////
// Start-up and shut-down of this unit.

bool ValueInitialize()
{
    for (TQValuePool &t_pool : s_pools)
        t_pool = TQValuePool{nullptr, 0};

    TQValueRef t_null, t_true, t_false;
    if (!TQValueAllocate(kTQValueTypeCodeNull, sizeof(TQMinimalRecord), t_null))
        return false;
    kTQNull = t_null;
    if (!TQValueAllocate(kTQValueTypeCodeBoolean, sizeof(TQMinimalRecord), t_true))
        return false;
    kTQTrue = static_cast<TQBooleanRef>(t_true);
    if (!TQValueAllocate(kTQValueTypeCodeBoolean, sizeof(TQMinimalRecord), t_false))
        return false;
    kTQFalse = static_cast<TQBooleanRef>(t_false);

    // A table kept alive by values from an earlier start-up is still valid.
    if (s_unique_table.capacity_index == 0 && !UniqueTableGrow())
        return false;

    return true;
}

void ValueFinalize()
{
    TQValueRelease(kTQFalse);
    kTQFalse = nullptr;
    TQValueRelease(kTQTrue);
    kTQTrue = nullptr;
    TQValueRelease(kTQNull);
    kTQNull = nullptr;

    // Values made from literals live for the whole process and stay interned.
    // While any remain, the table is kept whole: it keeps them reachable, and a
    // later start-up finds them again.
    if (s_unique_table.used == 0)
    {
        TQMemoryFreeArray(s_unique_table.slots);
        s_unique_table = TQUniqueTable{nullptr, 0, 0};
    }

    for (uint32_t t_code = 0; t_code < kPooledKindCount; t_code++)
    {
        TQValuePool &t_pool = s_pools[t_code];
        while (t_pool.head != nullptr)
        {
            TQPooledRecord *t_record = t_pool.head;
            t_pool.head = t_record->next;
            TQ_UNPOISON_HEADER(t_record);
#if defined(TQ_VALUE_SLABS)
            // Its block may also hold values that live on (the literals').
            t_record->next = s_slabs[t_code].spares;
            s_slabs[t_code].spares = t_record;
#else
            TQMemoryDelete(t_record);
#endif
        }
        t_pool.count = 0;
    }
}

}  // namespace

////////////////////////////////////////////////////////////////////////////////

TQTypeInfoRef TQValueGetTypeInfo(TQValueRef value)
{
    switch (TypeCodeOf(value))
    {
    case kTQValueTypeCodeNull:
        return kTQNullTypeInfo;
    case kTQValueTypeCodeBoolean:
        return kTQBooleanTypeInfo;
    case kTQValueTypeCodeNumber:
        return kTQNumberTypeInfo;
    case kTQValueTypeCodeName:
        return kTQNameTypeInfo;
    case kTQValueTypeCodeString:
        return kTQStringTypeInfo;
    case kTQValueTypeCodeData:
        return kTQDataTypeInfo;
    case kTQValueTypeCodeArray:
        return kTQArrayTypeInfo;
    case kTQValueTypeCodeList:
        return kTQListTypeInfo;
    case kTQValueTypeCodeSet:
        return kTQSetTypeInfo;
    case kTQValueTypeCodeProperList:
        return kTQProperListTypeInfo;
    case kTQValueTypeCodeCustom:
    case kTQValueTypeCodeRecord:
    case kTQValueTypeCodeHandler:
    case kTQValueTypeCodeError:
    case kTQValueTypeCodeForeignValue:
        return static_cast<TQTypedValueRecord *>(value)->type;
    case kTQValueTypeCodeTypeInfo:
        break;
    }
    assert(false && "a type info has no type info");
    return nullptr;
}

uint32_t TQValueGetRetainCount(TQValueRef value)
{
    return value->references;
}

void TQValueDestroyLastReference(TQValueRef value)
{
    assert(value->references == 1);
    ValueDestroy(value);
}

bool TQValueAllocate(TQValueTypeCode code, size_t size, TQValueRef &r_value)
{
    if (size < sizeof(TQMinimalRecord))
        size = sizeof(TQMinimalRecord);

    void *t_block = nullptr;
    if (code < kPooledKindCount)
    {
#ifndef NDEBUG
        if (s_pooled_record_sizes[code] == 0)
            s_pooled_record_sizes[code] = size;
        assert(s_pooled_record_sizes[code] == size && "records of one kind must have one size");
#endif
        TQValuePool &t_pool = s_pools[code];
        if (t_pool.head != nullptr)
        {
            TQPooledRecord *t_record = t_pool.head;
            TQ_UNPOISON_HEADER(t_record);
            t_pool.head = t_record->next;
            t_pool.count -= 1;
            t_block = t_record;
            std::memset(t_block, 0, size);
        }
#if defined(TQ_VALUE_SLABS)
        else if (!SlabAllocate(code, size, t_block))
            return false;
#else
        else if (!TQMemoryNew(size, t_block))
            return false;
#endif
    }
    else if (!TQMemoryNew(size, t_block))
        return false;

    TQValueRef t_value = static_cast<TQValueRef>(t_block);
    t_value->references = 1;
    t_value->flags = uint32_t(code) << kTQValueFlagsTypeCodeShift;
    r_value = t_value;
    return true;
}

bool TQValueCopy(TQValueRef value, TQValueRef &r_copy)
{
    // Text that cannot change, copied by every put, is shared without the
    // string unit's round.
    if (TypeCodeOf(value) == kTQValueTypeCodeString && (value->flags & kTQStringFlagMutable) == 0)
    {
        r_copy = TQValueRetain(value);
        return true;
    }
    return CopyByKind(value, false, r_copy);
}

bool TQValueCopyAndRelease(TQValueRef value, TQValueRef &r_copy)
{
    return CopyByKind(value, true, r_copy);
}

bool TQValueMutableCopy(TQValueRef value, TQValueRef &r_copy)
{
    if (TypeCodeOf(value) != kTQValueTypeCodeCustom)
        return false;
    const TQValueCustomCallbacks *t_callbacks = CustomGetCallbacks(value);
    if (t_callbacks == nullptr || t_callbacks->mutable_copy == nullptr)
        return false;
    return t_callbacks->mutable_copy(value, false, r_copy);
}

bool TQValueMutableCopyAndRelease(TQValueRef value, TQValueRef &r_copy)
{
    if (TypeCodeOf(value) != kTQValueTypeCodeCustom)
        return false;
    const TQValueCustomCallbacks *t_callbacks = CustomGetCallbacks(value);
    if (t_callbacks == nullptr || t_callbacks->mutable_copy == nullptr)
        return false;
    return t_callbacks->mutable_copy(value, true, r_copy);
}

bool TQValueIsMutable(TQValueRef value)
{
    return TypeCodeOf(value) == kTQValueTypeCodeCustom && CustomIsMutable(value);
}

bool TQValueIsUnique(TQValueRef value)
{
    switch (TypeCodeOf(value))
    {
    case kTQValueTypeCodeNull:
    case kTQValueTypeCodeBoolean:
    case kTQValueTypeCodeName:
        return true;
    case kTQValueTypeCodeCustom:
        if (CustomIsAlwaysUnique(value))
            return true;
        break;
    default:
        break;
    }
    return IsInterned(value);
}

bool TQValueIsEqualTo(TQValueRef value, TQValueRef other)
{
    if (value == other)
        return true;
    if (TypeCodeOf(value) != TypeCodeOf(other))
        return false;
    // Two distinct unique values are never equal.
    if (TQValueIsUnique(value) && TQValueIsUnique(other))
        return false;
    const TQValueKindOps &t_ops = KindOpsOf(value);
    if (t_ops.equal == nullptr)
        return false;
    return t_ops.equal(value, other);
}

uint32_t TQValueHash(TQValueRef value)
{
    const TQValueKindOps &t_ops = KindOpsOf(value);
    assert(t_ops.hash != nullptr);
    return t_ops.hash(value);
}

bool TQValueCopyDescription(TQValueRef value, TQStringRef &r_description)
{
    const TQValueKindOps &t_ops = KindOpsOf(value);
    assert(t_ops.describe != nullptr);
    return t_ops.describe(value, r_description);
}

void TQValueLog(TQValueRef value)
{
    TQStringRef t_description;
    if (TQValueCopyDescription(value, t_description))
        TQValueRelease(t_description);
}

bool TQValueInter(TQValueRef value, TQValueRef &r_unique)
{
    return ValueInter(value, false, r_unique);
}

bool TQValueInterAndRelease(TQValueRef value, TQValueRef &r_unique)
{
    return ValueInter(value, true, r_unique);
}

bool TQValueCreateCustom(TQTypeInfoRef type, size_t body_size, TQValueRef &r_value)
{
    // Never pooled: custom records differ in size.
    if (body_size > UINT32_MAX - sizeof(TQCustomValueRecord))
        return TQErrorThrowOutOfMemory();
    TQValueRef t_value;
    if (!TQValueAllocate(kTQValueTypeCodeCustom, sizeof(TQCustomValueRecord) + body_size, t_value))
        return false;
    static_cast<TQCustomValueRecord *>(t_value)->type = TQValueRetain(type);
    r_value = t_value;
    return true;
}

void *TQValueGetCustomBody(TQValueRef value)
{
    assert(TypeCodeOf(value) == kTQValueTypeCodeCustom);
    return reinterpret_cast<char *>(static_cast<TQCustomValueRecord *>(value)) + sizeof(TQCustomValueRecord);
}

bool TQBooleanCreateWithBool(bool value, TQBooleanRef &r_boolean)
{
    r_boolean = TQValueRetain(value ? kTQTrue : kTQFalse);
    return true;
}

namespace
{

// The foundation's units in start-up order; they stop in the reverse order,
// so each unit stops while everything it was started on still stands.
struct TQFoundationStep
{
    const char *name;
    bool (*initialize)();
    void (*finalize)();
};

const TQFoundationStep kFoundationSteps[] = {
    {"unicode", TQUnicodeInitialize, TQUnicodeFinalize},
    {"value", ValueInitialize, ValueFinalize},
    {"string", TQStringInitialize, TQStringFinalize},
    {"name", TQNameInitialize, TQNameFinalize},
    {"error", TQErrorInitialize, TQErrorFinalize},
    {"typeinfo", TQTypeInfoInitialize, TQTypeInfoFinalize},
    {"foreign", TQForeignInitialize, TQForeignFinalize},
    {"number", TQNumberInitialize, TQNumberFinalize},
    {"array", TQArrayInitialize, TQArrayFinalize},
    {"list", TQListInitialize, TQListFinalize},
    {"set", TQSetInitialize, TQSetFinalize},
    {"data", TQDataInitialize, TQDataFinalize},
    {"record", TQRecordInitialize, TQRecordFinalize},
    {"locale", TQLocaleInitialize, TQLocaleFinalize},
    {"properlist", TQProperListInitialize, TQProperListFinalize},
    {"stream", TQStreamInitialize, TQStreamFinalize},
    {"objc", TQObjcInitialize, TQObjcFinalize},
    {"java", TQJavaInitialize, TQJavaFinalize},
};
constexpr size_t kFoundationStepCount = sizeof(kFoundationSteps) / sizeof(kFoundationSteps[0]);

// Tests watch the steps through this, and make a start fail by answering false.
bool (*s_step_hook)(const char *step, bool starting) = nullptr;

void FinalizeSteps(size_t count)
{
    while (count > 0)
    {
        const TQFoundationStep &t_step = kFoundationSteps[--count];
        if (s_step_hook != nullptr)
            s_step_hook(t_step.name, false);
        t_step.finalize();
    }
}

}  // namespace

bool TQFoundationInitialize()
{
    for (size_t i = 0; i < kFoundationStepCount; i++)
    {
        const TQFoundationStep &t_step = kFoundationSteps[i];
        bool t_started = (s_step_hook == nullptr || s_step_hook(t_step.name, true)) && t_step.initialize();
        if (!t_started)
        {
            // A unit's finaliser copes with a half-made start, so the failed
            // step is undone with the ones before it.
            FinalizeSteps(i + 1);
            return false;
        }
    }
    return true;
}

void TQFoundationFinalize()
{
    FinalizeSteps(kFoundationStepCount);
}

////////////////////////////////////////////////////////////////////////////////
// Test hooks: the pools and the unique table are otherwise invisible. Declared
// by the tests that use them.

uint32_t TQValueTestGetPoolCount(TQValueTypeCode code)
{
    return code < kPooledKindCount ? s_pools[code].count : 0;
}

void TQFoundationTestSetStepHook(bool (*hook)(const char *step, bool starting))
{
    s_step_hook = hook;
}

uint32_t TQValueTestGetUniqueTableCapacity()
{
    return UniqueTableCapacity();
}

uint32_t TQValueTestGetUniqueTableUsed()
{
    return s_unique_table.used;
}

uint32_t TQValueTestGetUniqueTableTombstoneCount()
{
    uint32_t t_count = 0;
    uint32_t t_capacity = UniqueTableCapacity();
    for (uint32_t i = 0; i < t_capacity; ++i)
        if (s_unique_table.slots[i].value == TQValueTombstone())
            t_count += 1;
    return t_count;
}
