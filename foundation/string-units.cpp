// Finding the n-th occurrence of a one-unit delimiter. A long string that
// cannot change keeps the offsets of every occurrence of a unit once it was
// searched for, so walking its items or lines one by one in a loop is not
// quadratic. Only strings that cannot change are indexed: a mutable string is
// walked every time, and a string made mutable again or freed drops its
// offsets.

#include "foundation/memory.h"
#include "foundation/string-private.h"

#include <algorithm>
#include <cstring>
#include <atomic>
#include <thread>

namespace
{

// Shorter texts are walked: one pass over them is as quick as an index.
constexpr uindex_t kIndexedLength = 4096;
constexpr uindex_t kIndexCount = 4;

struct UnitIndex
{
    const TQStringRecord *record;
    unichar_t unit;
    uindex_t count;
    uindex_t *offsets;
};

// Strings may be freed on any thread; the table is small and a lookup brief,
// so a waiter spins rather than sleeps.
std::atomic_flag s_lock = ATOMIC_FLAG_INIT;

class TableGuard
{
public:
    TableGuard()
    {
        while (s_lock.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    ~TableGuard() { s_lock.clear(std::memory_order_release); }
    TableGuard(const TableGuard &) = delete;
    TableGuard &operator=(const TableGuard &) = delete;
};
UnitIndex s_indexes[kIndexCount];
uindex_t s_next_index;

// Calls found(offset) for each occurrence in [from, end) until it answers
// false; the number of occurrences it was called for.
template <typename Found>
uindex_t Walk(const TQStringRecord *record, unichar_t unit, uindex_t from, uindex_t end, Found found)
{
    uindex_t t_seen = 0;
    if (TQStringRecordIsNative(record))
    {
        const char_t *t_chars = record->native_chars;
        uindex_t t_at = from;
        while (t_at < end)
        {
            const void *t_hit = memchr(t_chars + t_at, int(unit), end - t_at);
            if (t_hit == nullptr)
                break;
            uindex_t t_offset = uindex_t(static_cast<const char_t *>(t_hit) - t_chars);
            t_seen++;
            if (!found(t_offset))
                break;
            t_at = t_offset + 1;
        }
        return t_seen;
    }
    const unichar_t *t_chars = record->chars;
    for (uindex_t i = from; i < end; i++)
        if (t_chars[i] == unit)
        {
            t_seen++;
            if (!found(i))
                break;
        }
    return t_seen;
}

UnitIndex *FindIndex(const TQStringRecord *record, unichar_t unit)
{
    for (UnitIndex &t_index : s_indexes)
        if (t_index.record == record && t_index.unit == unit)
            return &t_index;
    return nullptr;
}

void FreeIndex(UnitIndex &x_index)
{
    TQMemoryDeallocate(x_index.offsets);
    x_index = UnitIndex();
}

// The offsets of the unit in the whole string, made now when needed; null when
// memory runs out (the caller walks instead).
UnitIndex *MakeIndex(TQStringRecord *record, unichar_t unit)
{
    uindex_t t_count = Walk(record, unit, 0, record->length, [](uindex_t) { return true; });
    uindex_t *t_offsets = nullptr;
    if (t_count != 0 && !TQMemoryAllocate(size_t(t_count) * sizeof(uindex_t), t_offsets))
        return nullptr;
    uindex_t t_filled = 0;
    Walk(record, unit, 0, record->length, [&](uindex_t offset) {
        t_offsets[t_filled++] = offset;
        return true;
    });
    UnitIndex &t_slot = s_indexes[s_next_index];
    s_next_index = (s_next_index + 1) % kIndexCount;
    if (t_slot.record != nullptr)
        FreeIndex(t_slot);
    t_slot = UnitIndex{record, unit, t_count, t_offsets};
    record->flags |= kTQStringFlagUnitIndexed;
    return &t_slot;
}

// Occurrences n and n + extra (counting from 0) of the unit in the range:
// how many of those two there are (0, 1 or 2), their offsets in r_offsets,
// and with none the number of occurrences in r_offsets[0].
uindex_t FindUnitPair(TQStringRef string, unichar_t unit, TQRange range, uindex_t n, uindex_t extra,
                      uindex_t (&r_offsets)[2])
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    uindex_t t_from, t_end;
    TQRangeClamp(range, t_record->length, t_from, t_end);
    uindex_t t_second = extra > UINT32_MAX - n ? UINT32_MAX : n + extra;
    if (t_record->length >= kIndexedLength && (t_record->flags & kTQStringFlagMutable) == 0)
    {
        TableGuard t_guard;
        UnitIndex *t_index = FindIndex(t_record, unit);
        if (t_index == nullptr)
            t_index = MakeIndex(t_record, unit);
        if (t_index != nullptr)
        {
            const uindex_t *t_offsets = t_index->offsets;
            // Every offset lies in the string: a range from its start or to
            // its end needs no search at that end.
            uindex_t t_first =
                t_from == 0 ? 0
                            : uindex_t(std::lower_bound(t_offsets, t_offsets + t_index->count, t_from) - t_offsets);
            uindex_t t_last =
                t_end == t_record->length
                    ? t_index->count
                    : uindex_t(std::lower_bound(t_offsets + t_first, t_offsets + t_index->count, t_end) - t_offsets);
            uindex_t t_count = t_last - t_first;
            if (t_count <= n)
            {
                r_offsets[0] = t_count;
                return 0;
            }
            r_offsets[0] = t_offsets[t_first + n];
            if (t_count <= t_second)
                return 1;
            r_offsets[1] = t_offsets[t_first + t_second];
            return 2;
        }
    }
    uindex_t t_number = 0;
    uindex_t t_found = 0;
    uindex_t t_seen = Walk(t_record, unit, t_from, t_end, [&](uindex_t offset) {
        if (t_number == n)
        {
            r_offsets[0] = offset;
            t_found = 1;
        }
        if (t_number++ == t_second)
        {
            r_offsets[1] = offset;
            t_found = 2;
            return false;
        }
        return true;
    });
    if (t_found == 0)
        r_offsets[0] = t_seen;
    return t_found;
}

}  // namespace

bool TQStringFindNthUnit(TQStringRef string, unichar_t unit, TQRange range, uindex_t n, uindex_t &r_offset)
{
    uindex_t t_offsets[2] = {0, 0};
    bool t_found = FindUnitPair(string, unit, range, n, 0, t_offsets) != 0;
    r_offset = t_offsets[0];
    return t_found;
}

uindex_t TQStringFindUnitPair(TQStringRef string, unichar_t unit, TQRange range, uindex_t n, uindex_t extra,
                              uindex_t &r_first, uindex_t &r_second)
{
    uindex_t t_offsets[2] = {0, 0};
    uindex_t t_found = FindUnitPair(string, unit, range, n, extra, t_offsets);
    r_first = t_offsets[0];
    r_second = t_offsets[1];
    return t_found;
}

void TQStringDropUnitIndexes(TQStringRecord *record)
{
    TableGuard t_guard;
    for (UnitIndex &t_index : s_indexes)
        if (t_index.record == record)
            FreeIndex(t_index);
    record->flags &= ~kTQStringFlagUnitIndexed;
}
