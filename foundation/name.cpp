// Names: one global chained hash table owns the lookup. Every caseless group
// (texts equal under caseless-and-normalised comparison) lies adjacent in one
// chain, its key first, so lookups compare text only at group heads whose
// hash matches and exact text only inside the matching group. The names of
// small non-negative indexes (array keys made from counters, split's keys)
// live in a list by index instead: no text folds or normalises to ASCII
// digits, so each is a group of its own, and making or dropping one touches
// no chain.

#include "foundation/name.h"

#include <cstdio>
#include <cstring>

#include "foundation/error.h"
#include "foundation/literal-cache.h"
#include "foundation/memory.h"
#include "foundation/number-text.h"
#include "foundation/value-private.h"

struct TQNameRecord : TQNameObj
{
    union
    {
        TQNameRecord *next;
        uindex_t index;  // a name that lives only in the index list
    };
    TQNameRecord *key;  // first name of the caseless group; a key points to itself
    TQStringRef string;
    uint32_t hash;  // caseless-and-normalised hash of the text
};

TQNameRef kTQEmptyName = nullptr;
TQNameRef kTQTrueName = nullptr;
TQNameRef kTQFalseName = nullptr;

namespace
{
constexpr uindex_t kTQNameTableMinimumBucketCount = 1024;

// Names of small non-negative indexes by their index, so array keys made from
// counters find their name without formatting, hashing or walking a chain.
// It holds no references: a name marked as listed leaves it when destroyed.
// A name of such an index is made into the list alone (index only); only
// when the list could not grow does one go into the table, and from then on
// a miss in the list looks in the table too.
constexpr uindex_t kTQIndexNameLimit = 1u << 20;
constexpr uindex_t kTQIndexNameDigits = 7;  // of the largest listed index
constexpr uint32_t kTQNameFlagIndexListed = 0x1;
constexpr uint32_t kTQNameFlagIndexOnly = 0x2;
// In pages, so that one large index (a literal in a script) costs a page,
// not a list reaching up to it.
constexpr uindex_t kTQIndexPageBits = 8;
constexpr uindex_t kTQIndexPageSize = 1u << kTQIndexPageBits;
TQNameRecord **s_index_pages[kTQIndexNameLimit >> kTQIndexPageBits] = {};
uindex_t s_index_only_count = 0;
bool s_index_names_overflowed = false;

TQNameRecord **s_buckets = nullptr;
uindex_t s_bucket_count = 0;  // a power of two
uindex_t s_group_count = 0;   // names that are their own key

inline TQNameRecord *TQNameRecordOf(TQNameRef name)
{
    return static_cast<TQNameRecord *>(name);
}

inline uindex_t TQNameTableBucketOf(uint32_t hash)
{
    return hash & (s_bucket_count - 1);
}

// Moves every maximal run of chain nodes whose bucket under mask is not index
// to the head of its bucket. Runs keep their order, so groups stay adjacent.
void TQNameTableMoveRuns(uindex_t index, uindex_t mask)
{
    TQNameRecord **t_link = &s_buckets[index];
    while (*t_link != nullptr)
    {
        TQNameRecord *t_first = *t_link;
        uindex_t t_target = t_first->hash & mask;
        if (t_target == index)
        {
            t_link = &t_first->next;
            continue;
        }
        TQNameRecord *t_last = t_first;
        while (t_last->next != nullptr && (t_last->next->hash & mask) == t_target)
            t_last = t_last->next;
        *t_link = t_last->next;
        t_last->next = s_buckets[t_target];
        s_buckets[t_target] = t_first;
    }
}

// Resizes one of the tables' arrays. A failure here is absorbed by the
// callers, so the out-of-memory error the allocator throws is taken back and
// whatever was pending before is restored.
template <typename T>
bool TQNameResizeQuietly(uindex_t new_count, T *&x_block, uindex_t &x_count)
{
    TQErrorRef t_prior = TQErrorPeek();
    if (t_prior != nullptr)
        TQValueRetain(t_prior);

    bool t_success = TQMemoryResizeZeroedArray(new_count, x_block, x_count);

    if (!t_success)
    {
        if (t_prior != nullptr)
            TQErrorThrow(t_prior);
        else
            TQErrorReset();
    }
    TQValueRelease(t_prior);
    return t_success;
}

bool TQNameTableResizeBuckets(uindex_t new_count)
{
    uindex_t t_count = s_bucket_count;
    return TQNameResizeQuietly(new_count, s_buckets, t_count);
}

void TQNameTableEnlarge()
{
    uindex_t t_old_count = s_bucket_count;
    if (t_old_count > 0x80000000u / 2 || !TQNameTableResizeBuckets(t_old_count * 2))
        return;
    uindex_t t_mask = t_old_count * 2 - 1;
    for (uindex_t i = 0; i < t_old_count; i++)
        TQNameTableMoveRuns(i, t_mask);
    s_bucket_count = t_old_count * 2;
}

void TQNameTableHalve()
{
    uindex_t t_half = s_bucket_count / 2;
    uindex_t t_mask = t_half - 1;
    for (uindex_t i = t_half; i < s_bucket_count; i++)
        TQNameTableMoveRuns(i, t_mask);
    // The upper half is empty now; if the array cannot shrink it simply stays
    // larger than the count says, and a later enlarge reuses it.
    TQNameTableResizeBuckets(t_half);
    s_bucket_count = t_half;
}

// Starts a new group with name as its key at the head of its bucket.
void TQNameTableInsertGroup(TQNameRecord *name)
{
    if (s_group_count == s_bucket_count)
        TQNameTableEnlarge();
    s_group_count += 1;
    name->key = name;
    uindex_t t_bucket = TQNameTableBucketOf(name->hash);
    name->next = s_buckets[t_bucket];
    s_buckets[t_bucket] = name;
}

// Whether the two texts are the same code units: native texts compare their
// bytes.
inline bool TQNameSameText(TQStringRef string, TQStringRef other)
{
    if (string == other)
        return true;
    uindex_t t_length, t_other_length;
    const char_t *t_chars = TQStringPeekNativeChars(string, t_length);
    const char_t *t_other = TQStringPeekNativeChars(other, t_other_length);
    if (t_chars != nullptr && t_other != nullptr)
        return t_length == t_other_length && memcmp(t_chars, t_other, t_length) == 0;
    return TQStringIsEqualTo(string, other, kTQStringCompareExact);
}

// The name whose text is exactly string, or null: members of a group share
// its hash, so no caseless comparison is needed to find one.
TQNameRecord *TQNameTableFindExact(TQStringRef string, uint32_t hash)
{
    for (TQNameRecord *t_node = s_buckets[TQNameTableBucketOf(hash)]; t_node != nullptr; t_node = t_node->next)
        if (t_node->hash == hash && TQNameSameText(string, t_node->string))
            return t_node;
    return nullptr;
}

// Finds the key of the group whose text equals string caselessly, or null.
TQNameRecord *TQNameTableFindGroup(TQStringRef string, uint32_t hash)
{
    for (TQNameRecord *t_node = s_buckets[TQNameTableBucketOf(hash)]; t_node != nullptr; t_node = t_node->next)
    {
        // Only group heads are compared; members behind a key share its text caselessly.
        if (t_node->key != t_node || t_node->hash != hash)
            continue;
        if (TQStringIsEqualTo(string, t_node->string, kTQStringCompareCaselessNormalized))
            return t_node;
    }
    return nullptr;
}

// The decimal text of an index and its caseless hash. Digits and "-" are
// unchanged by folding and normalisation, so the hash is the plain UTF-16
// text hash: each character, then a zero high byte.
uindex_t TQNameFormatIndex(index_t index, char (&r_buffer)[20], uint32_t &r_hash)
{
    uindex_t t_length = TQIntegerToDecimal(index, r_buffer);
    uint32_t t_hash = kTQHashFNVBasis;
    for (uindex_t i = 0; i < t_length; i++)
    {
        t_hash = (t_hash ^ static_cast<uint8_t>(r_buffer[i])) * kTQHashFNVPrime;
        t_hash = t_hash * kTQHashFNVPrime;
    }
    r_hash = t_hash;
    return t_length;
}

TQNameRecord *TQNameTableFindIndex(const char *chars, uindex_t count, uint32_t hash)
{
    for (TQNameRecord *t_node = s_buckets[TQNameTableBucketOf(hash)]; t_node != nullptr; t_node = t_node->next)
    {
        if (t_node->key != t_node || t_node->hash != hash)
            continue;
        if (TQStringIsEqualToNativeChars(t_node->string, reinterpret_cast<const char_t *>(chars), count,
                                         kTQStringCompareExact))
            return t_node;
    }
    return nullptr;
}

// Lists name under index when the list reaches that far or can be made to;
// a list that cannot grow simply leaves the name out (false).
bool TQNameListIndex(index_t index, TQNameRecord *name)
{
    if (index < 0 || uindex_t(index) >= kTQIndexNameLimit)
        return false;
    TQNameRecord **&t_page = s_index_pages[uindex_t(index) >> kTQIndexPageBits];
    if (t_page == nullptr)
    {
        uindex_t t_count = 0;
        if (!TQNameResizeQuietly(kTQIndexPageSize, t_page, t_count))
            return false;
    }
    t_page[uindex_t(index) & (kTQIndexPageSize - 1)] = name;
    name->flags |= kTQNameFlagIndexListed;
    return true;
}

inline bool TQNameIsListable(index_t index)
{
    return index >= 0 && uindex_t(index) < kTQIndexNameLimit;
}

inline TQNameRecord *TQNameListed(index_t index)
{
    TQNameRecord **t_page = s_index_pages[uindex_t(index) >> kTQIndexPageBits];
    return t_page != nullptr ? t_page[uindex_t(index) & (kTQIndexPageSize - 1)] : nullptr;
}

// The listable index whose canonical decimal text (no sign, no leading zero)
// the string is.
bool TQNameListableIndexOfText(TQStringRef string, index_t &r_index)
{
    uindex_t t_length = TQStringGetLength(string);
    if (t_length == 0 || t_length > kTQIndexNameDigits)
        return false;
    uindex_t t_value = 0;
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(string, i);
        if (t_char < '0' || t_char > '9' || (i == 0 && t_char == '0' && t_length > 1))
            return false;
        t_value = t_value * 10 + uindex_t(t_char - '0');
    }
    if (t_value >= kTQIndexNameLimit)
        return false;
    r_index = index_t(t_value);
    return true;
}

void TQNameUnlist(uindex_t index, TQNameRecord *name)
{
    if (index >= kTQIndexNameLimit)
        return;
    TQNameRecord **t_page = s_index_pages[index >> kTQIndexPageBits];
    if (t_page != nullptr && t_page[index & (kTQIndexPageSize - 1)] == name)
        t_page[index & (kTQIndexPageSize - 1)] = nullptr;
}

// The index a listed name is listed under: its text is the index's digits.
void TQNameUnlistIndex(TQNameRecord *name)
{
    uindex_t t_index = 0;
    uindex_t t_length = TQStringGetLength(name->string);
    for (uindex_t i = 0; i < t_length; i++)
        t_index = t_index * 10 + uindex_t(TQStringGetCharAtIndex(name->string, i) - '0');
    TQNameUnlist(t_index, name);
}

// Runs when the last reference to a name goes.
void TQNameDestroy(TQValueRef value)
{
    TQNameRecord *t_name = static_cast<TQNameRecord *>(value);

    if ((t_name->flags & kTQNameFlagIndexOnly) != 0)
    {
        TQNameUnlist(t_name->index, t_name);
        s_index_only_count -= 1;
        TQValueRelease(t_name->string);
        return;
    }

    if ((t_name->flags & kTQNameFlagIndexListed) != 0)
        TQNameUnlistIndex(t_name);

    if (s_buckets != nullptr)
    {
        TQNameRecord **t_link = &s_buckets[TQNameTableBucketOf(t_name->hash)];
        while (*t_link != nullptr && *t_link != t_name)
            t_link = &(*t_link)->next;
        if (*t_link == t_name)
            *t_link = t_name->next;
    }

    if (t_name->key == t_name)
    {
        s_group_count -= 1;
        if (s_bucket_count > kTQNameTableMinimumBucketCount &&
            uint64_t(s_group_count) * 16 < uint64_t(s_bucket_count) * 5)
            TQNameTableHalve();
    }
    else
        TQValueRelease(t_name->key);

    TQValueRelease(t_name->string);
}

bool TQNameKindIsEqual(TQValueRef value, TQValueRef other)
{
    return value == other;
}

uint32_t TQNameKindHash(TQValueRef value)
{
    return static_cast<TQNameRecord *>(value)->hash;
}

bool TQNameKindDescribe(TQValueRef value, TQStringRef &r_description)
{
    return TQStringCopy(static_cast<TQNameRecord *>(value)->string, r_description);
}
}  // namespace

const TQValueKindOps kTQNameKindOps = {
    TQNameDestroy,
    nullptr,
    TQNameKindIsEqual,
    TQNameKindHash,
    TQNameKindDescribe,
};

namespace
{

// The table's part of TQNameCreate: the text is no listable index.
bool TQNameCreateInTable(TQStringRef string, uint32_t hash, TQNameRef &r_name)
{
    if (TQNameRecord *t_existing = TQNameTableFindExact(string, hash))
    {
        r_name = TQValueRetain(t_existing);
        return true;
    }

    TQNameRecord *t_key = TQNameTableFindGroup(string, hash);
    if (t_key != nullptr)
    {
        for (TQNameRecord *t_member = t_key; t_member != nullptr && t_member->key == t_key; t_member = t_member->next)
        {
            if (TQStringIsEqualTo(string, t_member->string, kTQStringCompareExact))
            {
                r_name = TQValueRetain(t_member);
                return true;
            }
        }
    }

    TQStringRef t_copy;
    if (!TQStringCopy(string, t_copy))
        return false;

    TQNameRecord *t_name;
    if (!TQValueAllocate(kTQValueTypeCodeName, t_name))
    {
        TQValueRelease(t_copy);
        return false;
    }
    t_name->string = t_copy;
    t_name->hash = hash;

    if (t_key != nullptr)
    {
        t_name->key = TQValueRetain(t_key);
        t_name->next = t_key->next;
        t_key->next = t_name;
    }
    else
        TQNameTableInsertGroup(t_name);

    r_name = t_name;
    return true;
}

// The empty name and the names of listable indexes live outside the table;
// hash gives the text's hash only for a name the table holds.
template <typename Hash> bool TQNameCreateWith(TQStringRef string, Hash hash, TQNameRef &r_name)
{
    if (kTQEmptyName != nullptr && TQStringGetLength(string) == 0)
    {
        r_name = TQValueRetain(kTQEmptyName);
        return true;
    }
    index_t t_index;
    if (TQNameListableIndexOfText(string, t_index))
        return TQNameCreateWithIndex(t_index, r_name);
    return TQNameCreateInTable(string, hash(), r_name);
}

}  // namespace

bool TQNameCreate(TQStringRef string, TQNameRef &r_name)
{
    return TQNameCreateWith(
        string, [string] { return TQStringHash(string, kTQStringCompareCaselessNormalized); }, r_name);
}

bool TQNameCreateWithHash(TQStringRef string, uint32_t hash, TQNameRef &r_name)
{
    return TQNameCreateWith(string, [hash] { return hash; }, r_name);
}

bool TQNameCreateAndRelease(TQStringRef string, TQNameRef &r_name)
{
    if (!TQNameCreate(string, r_name))
        return false;
    TQValueRelease(string);
    return true;
}

bool TQNameCreateWithNativeChars(const char_t *chars, uindex_t count, TQNameRef &r_name)
{
    TQStringRef t_string;
    if (!TQStringCreateWithNativeChars(chars, count, t_string))
        return false;
    if (!TQNameCreateAndRelease(t_string, r_name))
    {
        TQValueRelease(t_string);
        return false;
    }
    return true;
}

bool TQNameCreateWithChars(const unichar_t *chars, uindex_t count, TQNameRef &r_name)
{
    TQStringRef t_string;
    if (!TQStringCreateWithChars(chars, count, t_string))
        return false;
    if (!TQNameCreateAndRelease(t_string, r_name))
    {
        TQValueRelease(t_string);
        return false;
    }
    return true;
}

bool TQNameCreateWithIndex(index_t index, TQNameRef &r_name)
{
    bool t_listable = TQNameIsListable(index);
    if (t_listable)
    {
        TQNameRecord *t_listed = TQNameListed(index);
        if (t_listed != nullptr)
        {
            r_name = TQValueRetain(t_listed);
            return true;
        }
    }

    char t_chars[20];
    uint32_t t_hash;
    uindex_t t_count = TQNameFormatIndex(index, t_chars, t_hash);

    TQNameRecord *t_found =
        !t_listable || s_index_names_overflowed ? TQNameTableFindIndex(t_chars, t_count, t_hash) : nullptr;
    if (t_found != nullptr)
    {
        (void)TQNameListIndex(index, t_found);
        r_name = TQValueRetain(t_found);
        return true;
    }

    TQStringRef t_string;
    if (!TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_chars), t_count, t_string))
        return false;

    TQNameRecord *t_name;
    if (!TQValueAllocate(kTQValueTypeCodeName, t_name))
    {
        TQValueRelease(t_string);
        return false;
    }
    t_name->string = t_string;
    t_name->hash = t_hash;
    if (t_listable && TQNameListIndex(index, t_name))
    {
        t_name->flags |= kTQNameFlagIndexOnly;
        t_name->key = t_name;
        t_name->index = uindex_t(index);
        s_index_only_count += 1;
    }
    else
    {
        if (t_listable)
            s_index_names_overflowed = true;
        TQNameTableInsertGroup(t_name);
    }

    r_name = t_name;
    return true;
}

namespace
{

TQLiteralSlot s_literal_names[kTQLiteralSlotCount];

}  // namespace

TQNameRef TQNAME(const char *cstring)
{
    TQLiteralSlot *t_slot = cstring != nullptr ? &TQLiteralSlotFor(s_literal_names, cstring) : nullptr;
    if (t_slot != nullptr && TQLiteralSlotHolds(*t_slot, cstring))
        return static_cast<TQNameRef>(TQValueRetain(t_slot->value));
    TQStringRef t_string = TQSTR(cstring);
    TQNameRef t_name;
    if (t_string == nullptr || !TQNameCreate(t_string, t_name))
        return nullptr;
    if (t_slot != nullptr)
        TQLiteralSlotRemember(*t_slot, cstring, t_name, TQNameGetString(t_name));
    return t_name;
}

TQNameRef TQNameLookupCaseless(TQStringRef string)
{
    if (s_bucket_count == 0)
        return nullptr;
    index_t t_index;
    if (TQNameListableIndexOfText(string, t_index))
        return TQNameLookupIndex(t_index);
    return TQNameTableFindGroup(string, TQStringHash(string, kTQStringCompareCaselessNormalized));
}

TQNameRef TQNameLookupIndex(index_t index)
{
    if (s_bucket_count == 0)
        return nullptr;
    if (TQNameIsListable(index))
    {
        TQNameRecord *t_listed = TQNameListed(index);
        if (t_listed != nullptr || !s_index_names_overflowed)
            return t_listed;
    }
    char t_chars[20];
    uint32_t t_hash;
    uindex_t t_count = TQNameFormatIndex(index, t_chars, t_hash);
    return TQNameTableFindIndex(t_chars, t_count, t_hash);
}

bool TQNameGetListedIndex(TQNameRef name, index_t &r_index)
{
    TQNameRecord *t_name = TQNameRecordOf(name);
    if ((t_name->flags & kTQNameFlagIndexOnly) != 0)
    {
        r_index = index_t(t_name->index);
        return true;
    }
    // Only while the list could not grow does such a name live in the table.
    return s_index_names_overflowed && TQNameListableIndexOfText(t_name->string, r_index);
}

TQNameRef TQNameGetCaselessSearchKey(TQNameRef name)
{
    return TQNameRecordOf(name)->key;
}

TQStringRef TQNameGetString(TQNameRef name)
{
    return TQNameRecordOf(name)->string;
}

bool TQNameIsEqualToCaseless(TQNameRef name, TQNameRef other)
{
    return name == other || TQNameRecordOf(name)->key == TQNameRecordOf(other)->key;
}

bool TQNameIsEqualTo(TQNameRef name, TQNameRef other, TQStringCompareOption option)
{
    if (name == other)
        return true;
    switch (option)
    {
        case kTQStringCompareExact:
            return false;
        case kTQStringCompareCaselessNormalized:
            return TQNameRecordOf(name)->key == TQNameRecordOf(other)->key;
        default:
            return TQStringIsEqualTo(TQNameRecordOf(name)->string, TQNameRecordOf(other)->string, option);
    }
}

uint32_t TQNameGetHash(TQNameRef name)
{
    return TQNameRecordOf(name)->hash;
}

bool TQNameInitialize()
{
    // Names that outlived an earlier shut-down keep the old table, which is
    // still consistent; otherwise start afresh.
    if (s_buckets == nullptr)
    {
        if (!TQMemoryAllocateZeroedArray(kTQNameTableMinimumBucketCount, s_buckets))
            return false;
        s_bucket_count = kTQNameTableMinimumBucketCount;
        s_group_count = 0;
    }

    return TQNameCreate(kTQEmptyString, kTQEmptyName) &&
           TQNameCreate(kTQTrueString, kTQTrueName) &&
           TQNameCreate(kTQFalseString, kTQFalseName);
}

void TQNameFinalize()
{
    TQValueRelease(kTQFalseName);
    TQValueRelease(kTQTrueName);
    TQValueRelease(kTQEmptyName);
    kTQFalseName = nullptr;
    kTQTrueName = nullptr;
    kTQEmptyName = nullptr;

    // Names made from literals live until the process ends; while any remain,
    // the table stays as it is so they stay reachable and consistent.
    if (s_group_count != 0 || s_index_only_count != 0)
        return;
    TQMemoryFreeArray(s_buckets);
    s_buckets = nullptr;
    s_bucket_count = 0;
    for (TQNameRecord **&t_page : s_index_pages)
    {
        TQMemoryFreeArray(t_page);
        t_page = nullptr;
    }
    s_index_names_overflowed = false;
}

uindex_t TQNameTableGetBucketCount()
{
    return s_bucket_count;
}
