// Arrays: open addressing with linear probing over the shared prime capacity
// table. A mutable array hands its table to an immutable copy and reads
// through it (indirect) until its next change, so copies cost no table copy.
//
// An array whose keys are exactly 1 to n, stored in that order (a split's,
// a counting loop's), is kept as a sequence: slot i holds key i + 1, whose
// name is made only when one is given or needed. Anything a sequence cannot
// answer by position (another key, a removal, a walk in key order) first
// turns it into the table that storing its keys in order would have built,
// so key order is the same either way.

#include "foundation/array.h"

#include "foundation/error.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/value-private.h"

#include <utility>

namespace
{

constexpr uint32_t kCapacityIndexMask = 0x3F;
constexpr uint32_t kFlagMutable = 0x40;
constexpr uint32_t kFlagIndirect = 0x80;
constexpr uint32_t kFlagSequence = 0x100;
// Keys of a sequence are names of listed indexes.
constexpr uindex_t kSequenceLimit = (1u << 20) - 1;
constexpr uindex_t kNoSlot = 0xFFFFFFFFu;

// A table slot keeps its key's hash, so that probing compares hashes
// without reaching into each key met on the way.
struct Slot
{
    TQNameRef key;
    TQValueRef value;
    uint32_t hash;
};

struct TQArrayRecord : TQArrayObj
{
    union
    {
        Slot *table;
        TQArrayRecord *target;  // indirect arrays
    };
    uindex_t count;
};

inline TQArrayRecord *RecordOf(TQArrayRef array)
{
    return static_cast<TQArrayRecord *>(array);
}

inline bool IsIndirect(const TQArrayRecord *array)
{
    return (array->flags & kFlagIndirect) != 0;
}

inline bool IsMutable(const TQArrayRecord *array)
{
    return (array->flags & kFlagMutable) != 0;
}

inline bool IsSequence(const TQArrayRecord *array)
{
    return (array->flags & kFlagSequence) != 0;
}

inline uint32_t CapacityIndex(const TQArrayRecord *array)
{
    return array->flags & kCapacityIndexMask;
}

inline uindex_t Capacity(const TQArrayRecord *array)
{
    return kTQHashTableCapacities[CapacityIndex(array)];
}

inline void SetCapacityIndex(TQArrayRecord *array, uint32_t index)
{
    array->flags = (array->flags & ~kCapacityIndexMask) | index;
}

inline bool IsTombstone(const Slot &slot)
{
    return slot.key == nullptr && slot.value == TQValueTombstone();
}

inline bool IsLive(const Slot &slot)
{
    return slot.key != nullptr;
}

inline bool IsEmptySlot(const Slot &slot)
{
    return slot.value == nullptr;
}

// The array whose table holds the contents.
inline TQArrayRecord *Contents(TQArrayRef array)
{
    TQArrayRecord *t_array = RecordOf(array);
    return IsIndirect(t_array) ? t_array->target : t_array;
}

inline bool KeyMatches(TQNameRef slot_key, TQNameRef key, bool case_sensitive)
{
    if (slot_key == key)
        return true;
    return !case_sensitive && TQNameIsEqualToCaseless(slot_key, key);
}

// Probes a direct array for key. Returns the hit slot or kNoSlot; when
// r_insert is given it receives the first empty slot met, else the first
// tombstone passed, else kNoSlot.
uindex_t Probe(const TQArrayRecord *array, bool case_sensitive, TQNameRef key, uindex_t *r_insert)
{
    uindex_t t_capacity = Capacity(array);
    uindex_t t_tombstone = kNoSlot;
    uindex_t t_empty = kNoSlot;
    uindex_t t_hit = kNoSlot;
    if (t_capacity != 0 && array->table != nullptr)
    {
        uint32_t t_hash = TQNameGetHash(key);
        uindex_t t_slot = t_hash % t_capacity;
        for (uindex_t t_probes = 0; t_probes < t_capacity; t_probes++)
        {
            const Slot &t_entry = array->table[t_slot];
            if (IsEmptySlot(t_entry))
            {
                t_empty = t_slot;
                break;
            }
            if (IsTombstone(t_entry))
            {
                if (t_tombstone == kNoSlot)
                    t_tombstone = t_slot;
            }
            // Names equal caselessly share their hash.
            else if (t_entry.hash == t_hash && KeyMatches(t_entry.key, key, case_sensitive))
            {
                t_hit = t_slot;
                break;
            }
            t_slot = t_slot + 1 == t_capacity ? 0 : t_slot + 1;
        }
    }
    if (r_insert != nullptr)
        *r_insert = t_empty != kNoSlot ? t_empty : t_tombstone;
    return t_hit;
}

// Probes a direct table (no sequence) for the key whose name the text would
// be: names hash their text caselessly, and a name matches caselessly when
// its text does. Returns the hit slot or kNoSlot, with the text's hash; on a
// miss r_insert (when given) receives the slot Probe would give the name.
uindex_t ProbeText(const TQArrayRecord *array, bool case_sensitive, TQStringRef key, uint32_t &r_hash,
                   uindex_t *r_insert = nullptr)
{
    uindex_t t_capacity = Capacity(array);
    r_hash = TQStringHash(key, kTQStringCompareCaselessNormalized);
    if (r_insert != nullptr)
        *r_insert = kNoSlot;
    if (t_capacity == 0 || array->table == nullptr)
        return kNoSlot;
    uint32_t t_hash = r_hash;
    TQStringCompareOption t_option = case_sensitive ? kTQStringCompareExact : kTQStringCompareCaselessNormalized;
    uindex_t t_slot = t_hash % t_capacity;
    uindex_t t_tombstone = kNoSlot;
    for (uindex_t t_probes = 0; t_probes < t_capacity; t_probes++)
    {
        const Slot &t_entry = array->table[t_slot];
        if (IsEmptySlot(t_entry))
        {
            if (r_insert != nullptr)
                *r_insert = t_slot;
            return kNoSlot;
        }
        if (!IsLive(t_entry))
        {
            if (t_tombstone == kNoSlot)
                t_tombstone = t_slot;
        }
        else if (t_entry.hash == t_hash && TQStringIsEqualTo(TQNameGetString(t_entry.key), key, t_option))
            return t_slot;
        t_slot = t_slot + 1 == t_capacity ? 0 : t_slot + 1;
    }
    if (r_insert != nullptr)
        *r_insert = t_tombstone;
    return kNoSlot;
}

// Rebuilds the table at the smallest capacity whose fill limit holds the
// count (plus one when growing). On failure the array is unchanged.
bool Rehash(TQArrayRecord *array, bool grow)
{
    uindex_t t_target = grow ? array->count + 1 : array->count;
    uint32_t t_index = 0;
    while (t_index < kTQHashTableCapacityCount && kTQHashTableFillLimits[t_index] < t_target)
        t_index++;
    if (t_index == kTQHashTableCapacityCount)
        return TQErrorThrowOutOfMemory();

    uindex_t t_new_capacity = kTQHashTableCapacities[t_index];
    Slot *t_new_table = nullptr;
    if (t_new_capacity != 0 && !TQMemoryAllocateZeroedArray(t_new_capacity, t_new_table))
        return false;

    Slot *t_old_table = array->table;
    uindex_t t_old_capacity = Capacity(array);
    SetCapacityIndex(array, t_index);
    array->table = t_new_table;
    for (uindex_t i = 0; i < t_old_capacity; i++)
    {
        if (!IsLive(t_old_table[i]))
            continue;
        uindex_t t_slot = t_old_table[i].hash % t_new_capacity;
        while (!IsEmptySlot(t_new_table[t_slot]))
            t_slot = t_slot + 1 == t_new_capacity ? 0 : t_slot + 1;
        t_new_table[t_slot] = t_old_table[i];
    }
    TQMemoryFreeArray(t_old_table);
    return true;
}

// Puts a key and a value (whose references it takes) into a table that does
// not hold the key, growing it as a store would.
bool InsertNew(TQArrayRecord *array, TQNameRef key, TQValueRef value)
{
    uindex_t t_insert;
    Probe(array, true, key, &t_insert);
    if (t_insert == kNoSlot || array->count >= kTQHashTableFillLimits[CapacityIndex(array)])
    {
        if (!Rehash(array, true))
            return false;
        Probe(array, true, key, &t_insert);
    }
    array->table[t_insert].key = key;
    array->table[t_insert].value = value;
    array->table[t_insert].hash = TQNameGetHash(key);
    array->count++;
    return true;
}

void ReleaseSlots(Slot *table, uindex_t capacity, uindex_t count, bool sequence)
{
    // Keys and values lie scattered in memory, in no order the table's
    // follows: those of slots a little ahead are fetched while these go.
    constexpr uindex_t kAhead = 8;
    uindex_t t_seen = 0;
    for (uindex_t i = 0; i < capacity && t_seen < count; i++)
    {
        if (i + kAhead < capacity && table[i + kAhead].key != nullptr)
        {
            __builtin_prefetch(table[i + kAhead].key, 1);
            __builtin_prefetch(table[i + kAhead].value, 1);
        }
        if (!sequence && !IsLive(table[i]))
            continue;
        t_seen++;
        if (table[i].key != nullptr)
            TQValueRelease(table[i].key);
        TQValueRelease(table[i].value);
    }
}

// Turns a direct sequence into the table its keys stored in order make. On
// failure the sequence is as it was.
bool MakeTable(TQArrayRecord *array)
{
    if (!IsSequence(array))
        return true;
    TQArrayRecord t_table;
    t_table.flags = 0;
    t_table.table = nullptr;
    t_table.count = 0;
    for (uindex_t i = 0; i < array->count; i++)
    {
        Slot &t_slot = array->table[i];
        TQNameRef t_key = nullptr;
        bool t_made = t_slot.key != nullptr ? (t_key = TQValueRetain(t_slot.key), true)
                                            : TQNameCreateWithIndex(index_t(i + 1), t_key);
        if (t_made && !InsertNew(&t_table, t_key, TQValueRetain(t_slot.value)))
        {
            TQValueRelease(t_key);
            TQValueRelease(t_slot.value);
            t_made = false;
        }
        if (!t_made)
        {
            ReleaseSlots(t_table.table, Capacity(&t_table), t_table.count, false);
            TQMemoryFreeArray(t_table.table);
            return false;
        }
    }
    ReleaseSlots(array->table, Capacity(array), array->count, true);
    TQMemoryFreeArray(array->table);
    array->table = t_table.table;
    array->flags &= ~kFlagSequence;
    SetCapacityIndex(array, CapacityIndex(&t_table));
    return true;
}

// Appends the value (whose reference it takes) as key count + 1 of a direct
// sequence, or of an empty array with no table, which becomes one.
bool Append(TQArrayRecord *array, TQNameRef key, TQValueRef value)
{
    uint32_t t_index = CapacityIndex(array);
    if (array->count == Capacity(array))
    {
        uint32_t t_new_index = t_index + 1;
        if (t_new_index >= kTQHashTableCapacityCount)
            return TQErrorThrowOutOfMemory();
        uindex_t t_count = Capacity(array);
        if (!TQMemoryResizeZeroedArray(kTQHashTableCapacities[t_new_index], array->table, t_count))
            return false;
        SetCapacityIndex(array, t_new_index);
    }
    array->flags |= kFlagSequence;
    array->table[array->count].key = key != nullptr ? TQValueRetain(key) : nullptr;
    array->table[array->count].value = value;
    array->count++;
    return true;
}

// The position in a sequence of the key, or kNoSlot when it would not be
// one; count + 1 when it is the key an append makes.
uindex_t SequencePosition(const TQArrayRecord *array, TQNameRef key)
{
    index_t t_index;
    if (!TQNameGetListedIndex(key, t_index) || t_index < 1 || uindex_t(t_index) > array->count + 1)
        return kNoSlot;
    return uindex_t(t_index) - 1;
}

// Whether a direct array takes its keys by position: a sequence, or an
// empty array with no table yet.
inline bool TakesPositions(const TQArrayRecord *array)
{
    return IsSequence(array) || (array->table == nullptr && array->count == 0);
}

// The value under a key, case-sensitively, of either kind of array; null
// when there is none.
TQValueRef FindValue(TQArrayRecord *array, TQNameRef key, bool case_sensitive)
{
    if (IsSequence(array))
    {
        uindex_t t_position = SequencePosition(array, key);
        return t_position < array->count ? array->table[t_position].value : nullptr;
    }
    uindex_t t_slot = Probe(array, case_sensitive, key, nullptr);
    return t_slot != kNoSlot ? array->table[t_slot].value : nullptr;
}

// Makes a mutable indirect array direct again: takes the target's table over
// when nothing else holds it, else copies it slot for slot.
bool ResolveIndirect(TQArrayRecord *array)
{
    if (!IsIndirect(array))
        return true;
    TQArrayRecord *t_target = array->target;
    uint32_t t_index = CapacityIndex(t_target);
    Slot *t_table;
    uindex_t t_count = t_target->count;
    bool t_sequence = IsSequence(t_target);
    if (TQValueGetRetainCount(t_target) == 1)
    {
        t_table = t_target->table;
        t_target->table = nullptr;
        t_target->count = 0;
        t_target->flags &= ~kFlagSequence;
        SetCapacityIndex(t_target, 0);
    }
    else
    {
        uindex_t t_capacity = kTQHashTableCapacities[t_index];
        t_table = nullptr;
        if (t_capacity != 0 && !TQMemoryAllocateZeroedArray(t_capacity, t_table))
            return false;
        for (uindex_t i = 0; i < t_capacity; i++)
        {
            t_table[i] = t_target->table[i];
            if (t_sequence ? i < t_count : IsLive(t_table[i]))
            {
                if (t_table[i].key != nullptr)
                    TQValueRetain(t_table[i].key);
                TQValueRetain(t_table[i].value);
            }
        }
    }
    array->flags &= ~kFlagIndirect;
    if (t_sequence)
        array->flags |= kFlagSequence;
    SetCapacityIndex(array, t_index);
    array->table = t_table;
    array->count = t_count;
    TQValueRelease(t_target);
    return true;
}

// Replaces every live value of a direct array by its immutable copy.
bool FreezeValues(TQArrayRecord *array)
{
    uindex_t t_capacity = Capacity(array);
    uindex_t t_seen = 0;
    bool t_sequence = IsSequence(array);
    for (uindex_t i = 0; i < t_capacity && t_seen < array->count; i++)
    {
        Slot &t_slot = array->table[i];
        if (!t_sequence && !IsLive(t_slot))
            continue;
        t_seen++;
        TQValueRef t_copy;
        if (!TQValueCopyAndRelease(t_slot.value, t_copy))
            return false;
        t_slot.value = t_copy;
    }
    return true;
}

// Moves the table of a frozen mutable direct array into a new immutable
// array and makes the source indirect to it. The source holds the new
// array's only reference; it is lent through r_immutable.
bool MoveTableIntoImmutable(TQArrayRecord *array, TQArrayRecord *&r_immutable)
{
    TQArrayRecord *t_immutable;
    if (!TQValueAllocate(kTQValueTypeCodeArray, t_immutable))
        return false;
    t_immutable->table = array->table;
    t_immutable->count = array->count;
    SetCapacityIndex(t_immutable, CapacityIndex(array));
    if (IsSequence(array))
        t_immutable->flags |= kFlagSequence;
    array->target = t_immutable;
    array->flags = (array->flags & ~kFlagSequence) | kFlagIndirect;
    SetCapacityIndex(array, 0);
    r_immutable = t_immutable;
    return true;
}

// Freezes and splits a mutable direct array; lends the immutable half.
bool Split(TQArrayRecord *array, TQArrayRecord *&r_immutable)
{
    return FreezeValues(array) && MoveTableIntoImmutable(array, r_immutable);
}

}  // namespace

TQArrayRef kTQEmptyArray = nullptr;

bool TQArrayCreateMutable(TQArrayRef &r_array)
{
    TQArrayRecord *t_array;
    if (!TQValueAllocate(kTQValueTypeCodeArray, t_array))
        return false;
    t_array->flags |= kFlagMutable;
    r_array = t_array;
    return true;
}

bool TQArrayCreate(bool case_sensitive, const TQNameRef *keys, const TQValueRef *values, uindex_t count,
                   TQArrayRef &r_array)
{
    if (count == 0 && kTQEmptyArray != nullptr)
    {
        r_array = TQValueRetain(kTQEmptyArray);
        return true;
    }
    TQArrayRef t_array;
    if (!TQArrayCreateMutable(t_array))
        return false;
    for (uindex_t i = 0; i < count; i++)
        if (!TQArrayStoreValue(t_array, case_sensitive, keys[i], values[i]))
        {
            TQValueRelease(t_array);
            return false;
        }
    if (!TQArrayCopyAndRelease(t_array, r_array))
    {
        TQValueRelease(t_array);
        return false;
    }
    return true;
}

bool TQArrayCopy(TQArrayRef array, TQArrayRef &r_copy)
{
    TQArrayRecord *t_array = RecordOf(array);
    if (!IsMutable(t_array))
    {
        r_copy = TQValueRetain(array);
        return true;
    }
    if (IsIndirect(t_array))
    {
        r_copy = TQValueRetain(t_array->target);
        return true;
    }
    TQArrayRecord *t_immutable;
    if (!Split(t_array, t_immutable))
        return false;
    r_copy = TQValueRetain(t_immutable);
    return true;
}

bool TQArrayCopyAndRelease(TQArrayRef array, TQArrayRef &r_copy)
{
    TQArrayRecord *t_array = RecordOf(array);
    if (!IsMutable(t_array))
    {
        r_copy = array;
        return true;
    }
    if (IsIndirect(t_array))
    {
        r_copy = TQValueRetain(t_array->target);
        TQValueRelease(array);
        return true;
    }
    if (!FreezeValues(t_array))
        return false;
    if (TQValueGetRetainCount(array) == 1)
    {
        t_array->flags &= ~kFlagMutable;
        r_copy = array;
        return true;
    }
    TQArrayRecord *t_immutable;
    if (!MoveTableIntoImmutable(t_array, t_immutable))
        return false;
    r_copy = TQValueRetain(t_immutable);
    TQValueRelease(array);
    return true;
}

bool TQArrayMutableCopy(TQArrayRef array, TQArrayRef &r_copy)
{
    TQArrayRecord *t_array = RecordOf(array);
    TQArrayRecord *t_shared;
    if (!IsMutable(t_array))
        t_shared = t_array;
    else if (IsIndirect(t_array))
        t_shared = t_array->target;
    else if (!Split(t_array, t_shared))
        return false;

    TQArrayRecord *t_copy;
    if (!TQValueAllocate(kTQValueTypeCodeArray, t_copy))
        return false;
    t_copy->flags |= kFlagMutable | kFlagIndirect;
    t_copy->target = TQValueRetain(t_shared);
    t_copy->count = t_shared->count;
    r_copy = t_copy;
    return true;
}

bool TQArrayMutableCopyAndRelease(TQArrayRef array, TQArrayRef &r_copy)
{
    // An interned array is in the unique-value table, which it must not
    // change under; only a private one may become mutable in place.
    if (TQValueGetRetainCount(array) == 1 && (array->flags & kTQValueFlagIsInterned) == 0)
    {
        array->flags |= kFlagMutable;
        r_copy = array;
        return true;
    }
    if (!TQArrayMutableCopy(array, r_copy))
        return false;
    TQValueRelease(array);
    return true;
}

bool TQArrayIsKeptAsSequence(TQArrayRef array)
{
    return IsSequence(Contents(array));
}

bool TQArrayIsMutable(TQArrayRef array)
{
    return IsMutable(RecordOf(array));
}

uindex_t TQArrayGetCount(TQArrayRef array)
{
    return Contents(array)->count;
}

bool TQArrayIsEmpty(TQArrayRef array)
{
    return TQArrayGetCount(array) == 0;
}

bool TQArrayFetchValueOnPath(TQArrayRef array, bool case_sensitive, const TQNameRef *path, uindex_t path_length,
                             TQValueRef &r_value)
{
    if (path_length == 0)
        return false;
    TQArrayRecord *t_array = Contents(array);
    for (uindex_t i = 0;; i++)
    {
        TQValueRef t_value = FindValue(t_array, path[i], case_sensitive);
        if (t_value == nullptr)
            return false;
        if (i + 1 == path_length)
        {
            r_value = t_value;
            return true;
        }
        if (TQValueGetTypeCode(t_value) != kTQValueTypeCodeArray)
            return false;
        t_array = Contents(static_cast<TQArrayRef>(t_value));
    }
}

// Makes the array held in a slot mutable in place so that a path can go on
// into it; an immutable one is replaced by its mutable copy.
static bool MakeSlotArrayMutable(Slot &x_slot)
{
    TQArrayRef t_nested = static_cast<TQArrayRef>(x_slot.value);
    if (TQArrayIsMutable(t_nested))
        return true;
    TQArrayRef t_mutable;
    if (!TQArrayMutableCopyAndRelease(t_nested, t_mutable))
        return false;
    x_slot.value = t_mutable;
    return true;
}

// A new mutable array holding the value on the path.
static bool CreateNested(bool case_sensitive, const TQNameRef *path, uindex_t path_length, TQValueRef value,
                         TQArrayRef &r_array)
{
    TQArrayRef t_array;
    if (!TQArrayCreateMutable(t_array))
        return false;
    if (!TQArrayStoreValueOnPath(t_array, case_sensitive, path, path_length, value))
    {
        TQValueRelease(t_array);
        return false;
    }
    r_array = t_array;
    return true;
}

bool TQArrayStoreValueOnPath(TQArrayRef array, bool case_sensitive, const TQNameRef *path, uindex_t path_length,
                             TQValueRef value)
{
    if (path_length == 0)
        return false;
    TQArrayRecord *t_array = RecordOf(array);
    if (!ResolveIndirect(t_array))
        return false;

    TQNameRef t_key = path[0];
    bool t_nested = path_length > 1;
    uindex_t t_insert = kNoSlot;
    uindex_t t_slot = kNoSlot;
    if (TakesPositions(t_array))
    {
        uindex_t t_position = SequencePosition(t_array, t_key);
        if (t_position != kNoSlot && t_position == t_array->count && t_position < kSequenceLimit)
        {
            TQValueRef t_stored = value;
            if (t_nested)
            {
                TQArrayRef t_new;
                if (!CreateNested(case_sensitive, path + 1, path_length - 1, value, t_new))
                    return false;
                t_stored = t_new;
            }
            else
                TQValueRetain(t_stored);
            if (!Append(t_array, t_key, t_stored))
            {
                TQValueRelease(t_stored);
                return false;
            }
            return true;
        }
        if (t_position != kNoSlot && t_position < t_array->count)
            t_slot = t_position;
        else if (!MakeTable(t_array))
            return false;
    }
    if (t_slot == kNoSlot)
        t_slot = Probe(t_array, case_sensitive, t_key, &t_insert);
    if (t_slot != kNoSlot)
    {
        Slot &t_entry = t_array->table[t_slot];
        if (!t_nested)
        {
            TQValueRetain(value);
            TQValueRelease(t_entry.value);
            t_entry.value = value;
            return true;
        }
        if (TQValueGetTypeCode(t_entry.value) == kTQValueTypeCodeArray)
        {
            if (!MakeSlotArrayMutable(t_entry))
                return false;
            return TQArrayStoreValueOnPath(static_cast<TQArrayRef>(t_entry.value), case_sensitive, path + 1,
                                           path_length - 1, value);
        }
        TQArrayRef t_new;
        if (!CreateNested(case_sensitive, path + 1, path_length - 1, value, t_new))
            return false;
        TQValueRelease(t_entry.value);
        t_entry.value = t_new;
        return true;
    }

    // The nested levels are built before the table changes, so that a
    // failure leaves the table as it was.
    TQValueRef t_stored = value;
    TQArrayRef t_new = nullptr;
    if (t_nested)
    {
        if (!CreateNested(case_sensitive, path + 1, path_length - 1, value, t_new))
            return false;
        t_stored = t_new;
    }
    if (t_insert == kNoSlot || t_array->count >= kTQHashTableFillLimits[CapacityIndex(t_array)])
    {
        if (!Rehash(t_array, true))
        {
            TQValueRelease(t_new);
            return false;
        }
        Probe(t_array, case_sensitive, t_key, &t_insert);
    }
    Slot &t_entry = t_array->table[t_insert];
    t_entry.key = TQValueRetain(t_key);
    t_entry.value = t_nested ? t_stored : TQValueRetain(t_stored);
    t_entry.hash = TQNameGetHash(t_key);
    t_array->count++;
    return true;
}

bool TQArrayRemoveValueOnPath(TQArrayRef array, bool case_sensitive, const TQNameRef *path, uindex_t path_length)
{
    if (path_length == 0)
        return true;
    TQArrayRecord *t_array = RecordOf(array);
    if (!ResolveIndirect(t_array) || !MakeTable(t_array))
        return false;
    uindex_t t_slot = Probe(t_array, case_sensitive, path[0], nullptr);
    if (t_slot == kNoSlot)
        return true;

    Slot &t_entry = t_array->table[t_slot];
    if (path_length > 1)
    {
        if (TQValueGetTypeCode(t_entry.value) != kTQValueTypeCodeArray)
            return true;
        if (!MakeSlotArrayMutable(t_entry))
            return false;
        return TQArrayRemoveValueOnPath(static_cast<TQArrayRef>(t_entry.value), case_sensitive, path + 1,
                                        path_length - 1);
    }

    TQValueRelease(t_entry.key);
    TQValueRelease(t_entry.value);
    t_entry.key = nullptr;
    t_entry.value = TQValueTombstone();
    t_array->count--;

    uint32_t t_index = CapacityIndex(t_array);
    if (t_index > 2 && t_array->count < kTQHashTableFillLimits[t_index - 2])
    {
        // A table that stays large is still correct; the removal stands.
        Rehash(t_array, false);
    }
    return true;
}

bool TQArrayFetchValueOnPath(TQArrayRef array, bool case_sensitive, TQSpan<TQNameRef> path, TQValueRef &r_value)
{
    return TQArrayFetchValueOnPath(array, case_sensitive, path.data, path.count, r_value);
}

bool TQArrayStoreValueOnPath(TQArrayRef array, bool case_sensitive, TQSpan<TQNameRef> path, TQValueRef value)
{
    return TQArrayStoreValueOnPath(array, case_sensitive, path.data, path.count, value);
}

bool TQArrayRemoveValueOnPath(TQArrayRef array, bool case_sensitive, TQSpan<TQNameRef> path)
{
    return TQArrayRemoveValueOnPath(array, case_sensitive, path.data, path.count);
}

bool TQArrayFetchValue(TQArrayRef array, bool case_sensitive, TQNameRef key, TQValueRef &r_value)
{
    return TQArrayFetchValueOnPath(array, case_sensitive, &key, 1, r_value);
}

bool TQArrayStoreValue(TQArrayRef array, bool case_sensitive, TQNameRef key, TQValueRef value)
{
    return TQArrayStoreValueOnPath(array, case_sensitive, &key, 1, value);
}

bool TQArrayRemoveValue(TQArrayRef array, bool case_sensitive, TQNameRef key)
{
    return TQArrayRemoveValueOnPath(array, case_sensitive, &key, 1);
}

bool TQArrayFetchValueAtIndex(TQArrayRef array, index_t index, TQValueRef &r_value)
{
    TQArrayRecord *t_contents = Contents(array);
    if (IsSequence(t_contents))
    {
        if (index < 1 || uindex_t(index) > t_contents->count)
            return false;
        r_value = t_contents->table[index - 1].value;
        return true;
    }
    TQNameRef t_key = TQNameLookupIndex(index);
    if (t_key == nullptr)
        return false;
    return TQArrayFetchValue(array, true, t_key, r_value);
}

bool TQArrayStoreValueAtIndex(TQArrayRef array, index_t index, TQValueRef value)
{
    // The next key of a sequence needs no name.
    TQArrayRecord *t_array = RecordOf(array);
    if (index >= 1 && uindex_t(index) < kSequenceLimit && ResolveIndirect(t_array) && TakesPositions(t_array))
    {
        if (uindex_t(index) == t_array->count + 1)
        {
            if (!Append(t_array, nullptr, TQValueRetain(value)))
            {
                TQValueRelease(value);
                return false;
            }
            return true;
        }
        if (uindex_t(index) <= t_array->count)
        {
            Slot &t_slot = t_array->table[index - 1];
            TQValueRetain(value);
            TQValueRelease(t_slot.value);
            t_slot.value = value;
            return true;
        }
    }
    TQNameRef t_key;
    if (!TQNameCreateWithIndex(index, t_key))
        return false;
    bool t_success = TQArrayStoreValue(array, true, t_key, value);
    TQValueRelease(t_key);
    return t_success;
}

bool TQArrayRemoveValueAtIndex(TQArrayRef array, index_t index)
{
    // A key of a sequence may have no name yet.
    if (IsSequence(Contents(array)) && (!ResolveIndirect(RecordOf(array)) || !MakeTable(RecordOf(array))))
        return false;
    TQNameRef t_key = TQNameLookupIndex(index);
    if (t_key == nullptr)
        return true;
    return TQArrayRemoveValue(array, true, t_key);
}

bool TQArrayFetchValueWithText(TQArrayRef array, bool case_sensitive, TQStringRef key, TQValueRef &r_value)
{
    TQArrayRecord *t_contents = Contents(array);
    if (!IsSequence(t_contents))
    {
        uint32_t t_hash;
        uindex_t t_slot = ProbeText(t_contents, case_sensitive, key, t_hash);
        if (t_slot == kNoSlot)
            return false;
        r_value = t_contents->table[t_slot].value;
        return true;
    }
    // A sequence's keys may have no names: found by the name's position.
    TQNameRef t_key;
    if (!TQNameCreate(key, t_key))
        return false;
    bool t_found = TQArrayFetchValue(array, case_sensitive, t_key, r_value);
    TQValueRelease(t_key);
    return t_found;
}

bool TQArrayStoreValueWithText(TQArrayRef array, bool case_sensitive, TQStringRef key, TQValueRef value)
{
    TQArrayRecord *t_array = RecordOf(array);
    if (!ResolveIndirect(t_array))
        return false;
    if (!TakesPositions(t_array))
    {
        uint32_t t_hash;
        uindex_t t_insert;
        uindex_t t_slot = ProbeText(t_array, case_sensitive, key, t_hash, &t_insert);
        if (t_slot != kNoSlot)
        {
            Slot &t_entry = t_array->table[t_slot];
            TQValueRetain(value);
            TQValueRelease(t_entry.value);
            t_entry.value = value;
            return true;
        }
        // A new key: its name is made with the hash at hand and goes where
        // the probe stopped, as a store of the name would put it.
        TQNameRef t_key;
        if (!TQNameCreateWithHash(key, t_hash, t_key))
            return false;
        bool t_full = t_insert == kNoSlot || t_array->count >= kTQHashTableFillLimits[CapacityIndex(t_array)];
        if (t_full && !Rehash(t_array, true))
        {
            TQValueRelease(t_key);
            return false;
        }
        if (t_full || TQNameGetHash(t_key) != t_hash)
            Probe(t_array, case_sensitive, t_key, &t_insert);
        Slot &t_entry = t_array->table[t_insert];
        t_entry.key = t_key;
        t_entry.value = TQValueRetain(value);
        t_entry.hash = TQNameGetHash(t_key);
        t_array->count++;
        return true;
    }
    TQNameRef t_key;
    if (!TQNameCreate(key, t_key))
        return false;
    bool t_stored = TQArrayStoreValue(array, case_sensitive, t_key, value);
    TQValueRelease(t_key);
    return t_stored;
}

bool TQArrayIterate(TQArrayRef array, uindex_t &x_cursor, TQNameRef &r_key, TQValueRef &r_value)
{
    TQArrayRecord *t_array = Contents(array);
    // Key order is the table's.
    if (!MakeTable(t_array))
        return false;
    uindex_t t_capacity = Capacity(t_array);
    while (x_cursor < t_capacity)
    {
        const Slot &t_entry = t_array->table[x_cursor++];
        if (IsLive(t_entry))
        {
            r_key = t_entry.key;
            r_value = t_entry.value;
            return true;
        }
    }
    return false;
}

bool TQArrayApply(TQArrayRef array, TQArrayApplyCallback callback, void *context)
{
    TQArrayRecord *t_array = Contents(array);
    if (!MakeTable(t_array))
        return false;
    uindex_t t_capacity = Capacity(t_array);
    uindex_t t_count = t_array->count;
    uindex_t t_seen = 0;
    for (uindex_t i = 0; i < t_capacity && t_seen < t_count; i++)
    {
        const Slot &t_entry = t_array->table[i];
        if (!IsLive(t_entry))
            continue;
        t_seen++;
        if (!callback(context, array, t_entry.key, t_entry.value))
            return false;
    }
    return true;
}

bool TQArrayConvertToProperList(TQArrayRef array, TQProperListRef &r_list)
{
    TQProperListRef t_list;
    if (!TQProperListCreateMutable(t_list))
        return false;
    uindex_t t_count = TQArrayGetCount(array);
    for (uindex_t i = 1; i <= t_count; i++)
    {
        TQValueRef t_value;
        // Indices past the largest index_t cannot be keys of a sequence.
        if (i > uindex_t(INT32_MAX) || !TQArrayFetchValueAtIndex(array, index_t(i), t_value))
        {
            TQValueRelease(t_list);
            r_list = nullptr;
            return true;
        }
        if (!TQProperListPushElementOntoBack(t_list, t_value))
        {
            TQValueRelease(t_list);
            return false;
        }
    }
    if (!TQProperListCopyAndRelease(t_list, r_list))
    {
        TQValueRelease(t_list);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Value kind operations

static void ArrayDestroy(TQValueRef value)
{
    TQArrayRecord *t_array = RecordOf(static_cast<TQArrayRef>(value));
    if (IsIndirect(t_array))
    {
        TQValueRelease(t_array->target);
        return;
    }
    ReleaseSlots(t_array->table, Capacity(t_array), t_array->count, IsSequence(t_array));
    TQMemoryFreeArray(t_array->table);
}

static bool ArrayCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    TQArrayRef t_copy;
    TQArrayRef t_array = static_cast<TQArrayRef>(value);
    if (!(release ? TQArrayCopyAndRelease(t_array, t_copy) : TQArrayCopy(t_array, t_copy)))
        return false;
    r_copy = t_copy;
    return true;
}

static bool ArrayEqual(TQValueRef value, TQValueRef other)
{
    TQArrayRecord *t_a = Contents(static_cast<TQArrayRef>(value));
    TQArrayRecord *t_b = Contents(static_cast<TQArrayRef>(other));
    if (t_a->count != t_b->count)
        return false;
    // Walked by position when a is a sequence: a key without a name is in b
    // only when b is a sequence too, or its name exists.
    if (IsSequence(t_a) && IsSequence(t_b))
    {
        for (uindex_t i = 0; i < t_a->count; i++)
            if (!TQValueIsEqualTo(t_a->table[i].value, t_b->table[i].value))
                return false;
        return true;
    }
    if (IsSequence(t_b))
        std::swap(t_a, t_b);
    uindex_t t_capacity = Capacity(t_a);
    uindex_t t_seen = 0;
    bool t_sequence = IsSequence(t_a);
    for (uindex_t i = 0; i < t_capacity && t_seen < t_a->count; i++)
    {
        const Slot &t_entry = t_a->table[i];
        if (!t_sequence && !IsLive(t_entry))
            continue;
        t_seen++;
        TQNameRef t_key = t_entry.key != nullptr ? t_entry.key : TQNameLookupIndex(index_t(i + 1));
        TQValueRef t_other = t_key != nullptr ? FindValue(t_b, t_key, true) : nullptr;
        if (t_other == nullptr || !TQValueIsEqualTo(t_entry.value, t_other))
            return false;
    }
    return true;
}

static uint32_t ArrayHash(TQValueRef value)
{
    return TQArrayGetCount(static_cast<TQArrayRef>(value));
}

static bool ArrayDescribe(TQValueRef value, TQStringRef &r_description)
{
    TQArrayRef t_array = static_cast<TQArrayRef>(value);
    if (TQArrayIsEmpty(t_array))
        return TQStringFormat(r_description, "{}");

    TQListRef t_list;
    if (!TQListCreateMutableWithDelimiter(TQSTR(", "), t_list))
        return false;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(t_array, t_cursor, t_key, t_value))
    {
        TQStringRef t_description;
        if (!TQValueCopyDescription(t_value, t_description))
        {
            TQValueRelease(t_list);
            return false;
        }
        bool t_appended = TQListAppendFormat(t_list, "%@: %@", static_cast<TQValueRef>(t_key),
                                             static_cast<TQValueRef>(t_description));
        TQValueRelease(t_description);
        if (!t_appended)
        {
            TQValueRelease(t_list);
            return false;
        }
    }
    TQStringRef t_text;
    if (!TQListCopyAsStringAndRelease(t_list, t_text))
    {
        TQValueRelease(t_list);
        return false;
    }
    bool t_success = TQStringFormat(r_description, "{%@}", static_cast<TQValueRef>(t_text));
    TQValueRelease(t_text);
    return t_success;
}

const TQValueKindOps kTQArrayKindOps = {
    ArrayDestroy, ArrayCopy, ArrayEqual, ArrayHash, ArrayDescribe,
};

bool TQArrayInitialize()
{
    return TQArrayCreate(true, nullptr, nullptr, 0, kTQEmptyArray);
}

void TQArrayFinalize()
{
    TQValueRelease(kTQEmptyArray);
    kTQEmptyArray = nullptr;
}
