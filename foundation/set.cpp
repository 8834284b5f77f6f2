// Sets of indices as bit sets: index i is bit (i mod 32) of limb (i div 32).

#include "foundation/set.h"

#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/value-private.h"

namespace
{

// Implements a value kind for sets of indices on a growable array of 32-bit limbs. Limbs past the
// end count as zero and trailing zero limbs are allowed, so equality, emptiness and hashing ignore
// the array's length. Creation usually fills a mutable set and then freezes it through the
// copy-and-release path. Changing operations test the mutable flag first and grow the limbs when
// needed. One shared empty set, kTQEmptySet, exists between initialization and finalization.
constexpr uint32_t kFlagMutable = 0x1;

struct TQSetRecord : TQSetObj
{
    // Owned by the set and freed with it; null in a set created empty.
    uint32_t *limbs;
    uindex_t limb_count;
};

inline TQSetRecord *RecordOf(TQSetRef set)
{
    return static_cast<TQSetRecord *>(set);
}

// Reading past the end as zero lets sets of different lengths be compared without growing either.
inline uint32_t LimbAt(const TQSetRecord *set, uindex_t index)
{
    return index < set->limb_count ? set->limbs[index] : 0;
}

inline uindex_t Min(uindex_t a, uindex_t b)
{
    return a < b ? a : b;
}

// The limbs up to and including the last non-zero one.
uindex_t SignificantLimbs(const TQSetRecord *set)
{
    uindex_t t_count = set->limb_count;
    while (t_count > 0 && set->limbs[t_count - 1] == 0)
        t_count--;
    return t_count;
}

bool CreateWithLimbs(const TQSetRecord *source, bool is_mutable, TQSetRef &r_set)
{
    uint32_t *t_limbs = nullptr;
    // An empty or null source allocates no limbs, so the new set starts with a null pointer and a
    // count of 0.
    if (source != nullptr && source->limb_count != 0)
    {
        void *t_block;
        if (!TQMemoryAllocateCopy(source->limbs, size_t(source->limb_count) * sizeof(uint32_t), t_block))
            return false;
        t_limbs = static_cast<uint32_t *>(t_block);
    }
    TQSetRecord *t_set;
    if (!TQValueAllocate(kTQValueTypeCodeSet, t_set))
    {
        TQMemoryDeallocate(t_limbs);
        return false;
    }
    if (is_mutable)
        t_set->flags |= kFlagMutable;
    t_set->limbs = t_limbs;
    // The source is read only if limbs were copied, which is what makes a null source valid here.
    t_set->limb_count = t_limbs != nullptr ? source->limb_count : 0;
    r_set = t_set;
    return true;
}

// Grows the limbs to at least count (new limbs zero); a failure keeps the old ones.
bool EnsureLimbs(TQSetRecord *set, uindex_t count)
{
    if (count <= set->limb_count)
        return true;
    return TQMemoryResizeZeroedArray(count, set->limbs, set->limb_count);
}

}  // namespace

TQSetRef kTQEmptySet = nullptr;

bool TQSetCreateMutable(TQSetRef &r_set)
{
    return CreateWithLimbs(nullptr, true, r_set);
}

bool TQSetCreateWithLimbsAndRelease(uint32_t *limbs, uindex_t limb_count, TQSetRef &r_set)
{
    TQSetRecord *t_set;
    if (!TQValueAllocate(kTQValueTypeCodeSet, t_set))
        return false;
    // The block is adopted, not copied, and trailing zero limbs are kept. A null block forces the
    // count to 0 whatever was passed.
    t_set->limbs = limbs;
    t_set->limb_count = limbs != nullptr ? limb_count : 0;
    r_set = t_set;
    return true;
}

bool TQSetCreateWithIndices(const uindex_t *indices, uindex_t count, TQSetRef &r_set)
{
    // The shared set does not exist before TQSetInitialize or after TQSetFinalize; a fresh empty
    // set is built then.
    if (count == 0 && kTQEmptySet != nullptr)
    {
        r_set = TQValueRetain(kTQEmptySet);
        return true;
    }
    TQSetRef t_set;
    if (!TQSetCreateMutable(t_set))
        return false;
    // Indices may come in any order and may repeat, since setting a bit twice changes nothing.
    for (uindex_t i = 0; i < count; i++)
        if (!TQSetIncludeIndex(t_set, indices[i]))
        {
            TQValueRelease(t_set);
            return false;
        }
    // On failure the mutable set still belongs to this function, hence the release.
    if (!TQSetCopyAndRelease(t_set, r_set))
    {
        TQValueRelease(t_set);
        return false;
    }
    return true;
}

bool TQSetCreateSingleton(uindex_t index, TQSetRef &r_set)
{
    // The parameter's own address serves as an array of one element.
    return TQSetCreateWithIndices(&index, 1, r_set);
}

bool TQSetCopy(TQSetRef set, TQSetRef &r_copy)
{
    if (!TQSetIsMutable(set))
    {
        r_copy = TQValueRetain(set);
        return true;
    }
    return CreateWithLimbs(RecordOf(set), false, r_copy);
}

bool TQSetCopyAndRelease(TQSetRef set, TQSetRef &r_copy)
{
    if (!TQSetIsMutable(set))
    {
        r_copy = set;
        return true;
    }
    // A sole reference means that no other holder can notice the set becoming immutable, so the
    // limbs are not copied.
    if (TQValueGetRetainCount(set) == 1)
    {
        set->flags &= ~kFlagMutable;
        r_copy = set;
        return true;
    }
    // A failed copy leaves the source reference with the caller.
    if (!TQSetCopy(set, r_copy))
        return false;
    TQValueRelease(set);
    return true;
}

bool TQSetMutableCopy(TQSetRef set, TQSetRef &r_copy)
{
    return CreateWithLimbs(RecordOf(set), true, r_copy);
}

bool TQSetMutableCopyAndRelease(TQSetRef set, TQSetRef &r_copy)
{
    // An interned set must not change under the unique-value table, nor may
    // the shared empty set.
    if (TQValueGetRetainCount(set) == 1 && (set->flags & kTQValueFlagIsInterned) == 0 && set != kTQEmptySet)
    {
        set->flags |= kFlagMutable;
        r_copy = set;
        return true;
    }
    if (!TQSetMutableCopy(set, r_copy))
        return false;
    TQValueRelease(set);
    return true;
}

bool TQSetIsMutable(TQSetRef set)
{
    return (RecordOf(set)->flags & kFlagMutable) != 0;
}

bool TQSetIsEmpty(TQSetRef set)
{
    return SignificantLimbs(RecordOf(set)) == 0;
}

bool TQSetIsEqualTo(TQSetRef set, TQSetRef other)
{
    const TQSetRecord *t_a = RecordOf(set);
    const TQSetRecord *t_b = RecordOf(other);
    // The longer length is used so that extra limbs are checked too. {3} stored in one limb equals
    // {3} stored in two if the second is zero.
    uindex_t t_count = t_a->limb_count > t_b->limb_count ? t_a->limb_count : t_b->limb_count;
    for (uindex_t i = 0; i < t_count; i++)
        if (LimbAt(t_a, i) != LimbAt(t_b, i))
            return false;
    return true;
}

bool TQSetContains(TQSetRef set, TQSetRef other)
{
    const TQSetRecord *t_set = RecordOf(set);
    const TQSetRecord *t_other = RecordOf(other);
    // Masks out what set has and looks for leftovers: other 0b110 against set 0b010 leaves 0b100,
    // so index 2 is missing. Limbs of set beyond other's cannot affect the answer.
    for (uindex_t i = 0; i < t_other->limb_count; i++)
        if ((t_other->limbs[i] & ~LimbAt(t_set, i)) != 0)
            return false;
    return true;
}

bool TQSetIntersects(TQSetRef set, TQSetRef other)
{
    const TQSetRecord *t_set = RecordOf(set);
    const TQSetRecord *t_other = RecordOf(other);
    // A limb present in one set only cannot hold a common member.
    uindex_t t_count = Min(t_set->limb_count, t_other->limb_count);
    for (uindex_t i = 0; i < t_count; i++)
        if ((t_set->limbs[i] & t_other->limbs[i]) != 0)
            return true;
    return false;
}

bool TQSetContainsIndex(TQSetRef set, uindex_t index)
{
    // Index 37 is limb 1, bit 5, so the mask is 0x20. An index past the limbs reads as absent.
    return (LimbAt(RecordOf(set), index / 32) & (uint32_t(1) << (index % 32))) != 0;
}

bool TQSetIncludeIndex(TQSetRef set, uindex_t index)
{
    if (!TQSetIsMutable(set))
        return false;
    TQSetRecord *t_set = RecordOf(set);
    uindex_t t_limb = index / 32;
    // Index 70 falls in limb 2, so at least 3 limbs are needed. A failed growth leaves the members
    // unchanged.
    if (!EnsureLimbs(t_set, t_limb + 1))
        return false;
    t_set->limbs[t_limb] |= uint32_t(1) << (index % 32);
    return true;
}

bool TQSetExcludeIndex(TQSetRef set, uindex_t index)
{
    if (!TQSetIsMutable(set))
        return false;
    TQSetRecord *t_set = RecordOf(set);
    uindex_t t_limb = index / 32;
    // An index beyond the limbs is already absent, so the set is not grown and the call still
    // succeeds.
    if (t_limb < t_set->limb_count)
        t_set->limbs[t_limb] &= ~(uint32_t(1) << (index % 32));
    return true;
}

bool TQSetUnion(TQSetRef set, TQSetRef other)
{
    if (!TQSetIsMutable(set))
        return false;
    TQSetRecord *t_set = RecordOf(set);
    const TQSetRecord *t_other = RecordOf(other);
    // Growing first makes every limb of other addressable in set below, and a failure happens
    // before any bit is changed.
    if (!EnsureLimbs(t_set, t_other->limb_count))
        return false;
    for (uindex_t i = 0; i < t_other->limb_count; i++)
        t_set->limbs[i] |= t_other->limbs[i];
    return true;
}

bool TQSetIntersect(TQSetRef set, TQSetRef other)
{
    if (!TQSetIsMutable(set))
        return false;
    TQSetRecord *t_set = RecordOf(set);
    const TQSetRecord *t_other = RecordOf(other);
    // Shrink first, so that a failure leaves the set as it was.
    if (t_other->limb_count < t_set->limb_count &&
        !TQMemoryResizeZeroedArray(t_other->limb_count, t_set->limbs, t_set->limb_count))
        return false;
    // After the shrink set has no more limbs than other, so other can be indexed directly. The
    // limbs cut off had nothing to match in other.
    for (uindex_t i = 0; i < t_set->limb_count; i++)
        t_set->limbs[i] &= t_other->limbs[i];
    return true;
}

bool TQSetDifference(TQSetRef set, TQSetRef other)
{
    if (!TQSetIsMutable(set))
        return false;
    TQSetRecord *t_set = RecordOf(set);
    const TQSetRecord *t_other = RecordOf(other);
    // Limbs of set beyond other's have nothing to remove and stay as they are.
    uindex_t t_count = Min(t_set->limb_count, t_other->limb_count);
    for (uindex_t i = 0; i < t_count; i++)
        t_set->limbs[i] &= ~t_other->limbs[i];
    return true;
}

bool TQSetIterate(TQSetRef set, uindex_t &x_cursor, uindex_t &r_index)
{
    const TQSetRecord *t_set = RecordOf(set);
    uindex_t t_limb = x_cursor / 32;
    if (t_limb >= t_set->limb_count)
        return false;
    // The bits below the cursor in its first limb are already passed.
    uint32_t t_bits = t_set->limbs[t_limb] & (~uint32_t(0) << (x_cursor % 32));
    // Skips empty limbs. It also ensures a non-zero value for __builtin_ctz, whose result is
    // undefined for zero.
    while (t_bits == 0)
    {
        if (++t_limb == t_set->limb_count)
            return false;
        t_bits = t_set->limbs[t_limb];
    }
    // Counting trailing zeros finds the lowest remaining member, so members come out in ascending
    // order: limb 1 with bits 0x20 gives 32 + 5 = 37.
    uindex_t t_index = t_limb * 32 + uindex_t(__builtin_ctz(t_bits));
    r_index = t_index;
    x_cursor = t_index + 1;
    return true;
}

// ---------------------------------------------------------------------------
// Value kind operations

static void SetDestroy(TQValueRef value)
{
    TQMemoryFreeArray(RecordOf(static_cast<TQSetRef>(value))->limbs);
}

static bool SetCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    TQSetRef t_set = static_cast<TQSetRef>(value);
    TQSetRef t_copy;
    if (!(release ? TQSetCopyAndRelease(t_set, t_copy) : TQSetCopy(t_set, t_copy)))
        return false;
    r_copy = t_copy;
    return true;
}

static bool SetEqual(TQValueRef value, TQValueRef other)
{
    return TQSetIsEqualTo(static_cast<TQSetRef>(value), static_cast<TQSetRef>(other));
}

static uint32_t SetHash(TQValueRef value)
{
    const TQSetRecord *t_set = RecordOf(static_cast<TQSetRef>(value));
    // Trailing zero limbs are left out, because sets that compare equal may differ in them and
    // must still hash alike.
    return TQHashBytes(t_set->limbs, size_t(SignificantLimbs(t_set)) * sizeof(uint32_t));
}

static bool SetDescribe(TQValueRef value, TQStringRef &r_description)
{
    TQSetRef t_set = static_cast<TQSetRef>(value);
    TQStringRef t_text;
    if (!TQStringCreateMutable(0, t_text))
        return false;
    bool t_success = TQStringAppendNativeChar(t_text, '{');
    // Empty before the first member and a comma afterwards, so members 1 and 5 give {1,5} and an
    // empty set gives {}.
    const char *t_prefix = "";
    uindex_t t_cursor = 0;
    uindex_t t_index;
    while (t_success && TQSetIterate(t_set, t_cursor, t_index))
    {
        t_success = TQStringAppendFormat(t_text, "%s%d", t_prefix, int(t_index));
        t_prefix = ",";
        // The last possible index leaves no cursor beyond it.
        if (t_cursor == 0)
            break;
    }
    t_success = t_success && TQStringAppendNativeChar(t_text, '}');
    // Both a failed append and a failed conversion leave the text owned here, so one release
    // covers the two cases.
    if (!t_success || !TQStringCopyAndRelease(t_text, r_description))
    {
        TQValueRelease(t_text);
        return false;
    }
    return true;
}

const TQValueKindOps kTQSetKindOps = {
    SetDestroy, SetCopy, SetEqual, SetHash, SetDescribe,
};

bool TQSetInitialize()
{
    TQSetRef t_set;
    if (!TQSetCreateMutable(t_set))
        return false;
    // Freezes the new set into the shared variable, from which TQSetCreateWithIndices then hands
    // out references.
    if (!TQSetCopyAndRelease(t_set, kTQEmptySet))
    {
        TQValueRelease(t_set);
        return false;
    }
    return true;
}

void TQSetFinalize()
{
    TQValueRelease(kTQEmptySet);
    // Clearing the pointer makes later empty creations build their own set instead of retaining a
    // released one.
    kTQEmptySet = nullptr;
}
