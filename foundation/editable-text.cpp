// The gap buffer and its delimiter offsets. The units are UTF-16 whatever
// the string they came from, so an edit never has to widen the text.

#include "foundation/editable-text.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string-private.h"

#include <cstring>
#include <new>

namespace
{

// Offsets of one unit. Those before the gap are offsets from the start, in
// order; those after it are distances from the end of the text, the one
// nearest the gap last. An edit at the gap changes neither kind.
struct OffsetList
{
    uindex_t *data = nullptr;
    uindex_t count = 0;
    uindex_t capacity = 0;
};

struct UnitOffsets
{
    unichar_t unit = 0;
    bool built = false;
    OffsetList front;
    OffsetList back;
};

constexpr uindex_t kSlotCount = 2;
// Room left in a new or grown buffer, so that a run of growing edits is not
// a copy each.
constexpr uindex_t kMinimumGap = 64;
// Units a buffer may hold, gap included: its size in bytes fits in 31 bits.
constexpr uindex_t kMaximumUnits = uindex_t(INT32_MAX / sizeof(unichar_t));

bool Reserve(OffsetList &x_list, uindex_t capacity)
{
    if (capacity <= x_list.capacity)
        return true;
    uindex_t t_capacity = x_list.capacity < 16 ? 16 : x_list.capacity;
    while (t_capacity < capacity)
        t_capacity = t_capacity > UINT32_MAX / 2 ? capacity : t_capacity * 2;
    uindex_t *t_data;
    if (!TQMemoryReallocate(x_list.data, size_t(t_capacity) * sizeof(uindex_t), t_data))
        return false;
    x_list.data = t_data;
    x_list.capacity = t_capacity;
    return true;
}

bool Push(OffsetList &x_list, uindex_t value)
{
    if (x_list.count == x_list.capacity && !Reserve(x_list, x_list.count + 1))
        return false;
    x_list.data[x_list.count++] = value;
    return true;
}

void FreeList(OffsetList &x_list)
{
    TQMemoryDeallocate(x_list.data);
    x_list = OffsetList();
}

// Offsets are a cache: when they cannot be kept they are dropped, to be
// found again by the next lookup.
void Drop(UnitOffsets &x_offsets)
{
    FreeList(x_offsets.front);
    FreeList(x_offsets.back);
    x_offsets.built = false;
}

}  // namespace

struct TQEditableText
{
    uint32_t references;
    unichar_t *chars;
    uindex_t capacity;
    // The gap is [gap_start, gap_end) of the buffer.
    uindex_t gap_start;
    uindex_t gap_end;
    uindex_t length;
    UnitOffsets offsets[kSlotCount];
    uindex_t next_slot;
};

namespace
{

// Makes the gap start at the offset: the units between move across it, and
// their delimiters from one list to the other.
void MoveGap(TQEditableText *x_text, uindex_t offset)
{
    if (offset < x_text->gap_start)
    {
        uindex_t t_moved = x_text->gap_start - offset;
        memmove(x_text->chars + x_text->gap_end - t_moved, x_text->chars + offset, size_t(t_moved) * sizeof(unichar_t));
        for (UnitOffsets &t_offsets : x_text->offsets)
        {
            if (!t_offsets.built)
                continue;
            OffsetList &t_front = t_offsets.front;
            while (t_front.count != 0 && t_front.data[t_front.count - 1] >= offset)
            {
                if (!Push(t_offsets.back, x_text->length - t_front.data[t_front.count - 1]))
                {
                    Drop(t_offsets);
                    break;
                }
                t_front.count -= 1;
            }
        }
        x_text->gap_start = offset;
        x_text->gap_end -= t_moved;
    }
    else if (offset > x_text->gap_start)
    {
        uindex_t t_moved = offset - x_text->gap_start;
        memmove(x_text->chars + x_text->gap_start, x_text->chars + x_text->gap_end, size_t(t_moved) * sizeof(unichar_t));
        for (UnitOffsets &t_offsets : x_text->offsets)
        {
            if (!t_offsets.built)
                continue;
            OffsetList &t_back = t_offsets.back;
            while (t_back.count != 0 && x_text->length - t_back.data[t_back.count - 1] < offset)
            {
                if (!Push(t_offsets.front, x_text->length - t_back.data[t_back.count - 1]))
                {
                    Drop(t_offsets);
                    break;
                }
                t_back.count -= 1;
            }
        }
        x_text->gap_start = offset;
        x_text->gap_end += t_moved;
    }
}

// A gap of at least the size, in a larger buffer when needed.
bool EnsureGap(TQEditableText *x_text, uindex_t size)
{
    uindex_t t_gap = x_text->gap_end - x_text->gap_start;
    if (t_gap >= size)
        return true;
    if (size > kMaximumUnits - x_text->length)
        return TQErrorThrowOutOfMemory();
    uindex_t t_needed = x_text->length + size;
    uindex_t t_capacity = x_text->capacity > kMaximumUnits / 2 ? kMaximumUnits : x_text->capacity * 2;
    if (t_capacity < t_needed + kMinimumGap)
        t_capacity = t_needed + kMinimumGap;
    if (t_capacity > kMaximumUnits)
        t_capacity = kMaximumUnits;
    unichar_t *t_chars;
    if (!TQMemoryAllocate(size_t(t_capacity) * sizeof(unichar_t), t_chars))
        return false;
    uindex_t t_after = x_text->capacity - x_text->gap_end;
    memcpy(t_chars, x_text->chars, size_t(x_text->gap_start) * sizeof(unichar_t));
    memcpy(t_chars + t_capacity - t_after, x_text->chars + x_text->gap_end, size_t(t_after) * sizeof(unichar_t));
    TQMemoryDeallocate(x_text->chars);
    x_text->chars = t_chars;
    x_text->capacity = t_capacity;
    x_text->gap_end = t_capacity - t_after;
    return true;
}

bool Build(TQEditableText *x_text, UnitOffsets &x_offsets, unichar_t unit)
{
    Drop(x_offsets);
    x_offsets.unit = unit;
    uindex_t t_before = 0, t_after = 0;
    for (uindex_t i = 0; i < x_text->gap_start; i++)
        t_before += x_text->chars[i] == unit ? 1 : 0;
    for (uindex_t i = x_text->gap_end; i < x_text->capacity; i++)
        t_after += x_text->chars[i] == unit ? 1 : 0;
    if (!Reserve(x_offsets.front, t_before) || !Reserve(x_offsets.back, t_after))
    {
        Drop(x_offsets);
        return false;
    }
    for (uindex_t i = 0; i < x_text->gap_start; i++)
        if (x_text->chars[i] == unit)
            x_offsets.front.data[x_offsets.front.count++] = i;
    // From the end back to the gap: distances from the end grow.
    for (uindex_t i = x_text->capacity; i > x_text->gap_end; i--)
        if (x_text->chars[i - 1] == unit)
            x_offsets.back.data[x_offsets.back.count++] = x_text->capacity - (i - 1);
    x_offsets.built = true;
    return true;
}

UnitOffsets *OffsetsOf(TQEditableText *x_text, unichar_t unit)
{
    for (UnitOffsets &t_offsets : x_text->offsets)
        if (t_offsets.built && t_offsets.unit == unit)
            return &t_offsets;
    UnitOffsets &t_slot = x_text->offsets[x_text->next_slot];
    x_text->next_slot = (x_text->next_slot + 1) % kSlotCount;
    return Build(x_text, t_slot, unit) ? &t_slot : nullptr;
}

}  // namespace

bool TQEditableTextCreateWithString(TQStringRef string, TQEditableTextRef &r_text)
{
    uindex_t t_length = TQStringGetLength(string);
    if (t_length > kMaximumUnits - kMinimumGap)
        return TQErrorThrowOutOfMemory();
    uindex_t t_capacity = t_length + kMinimumGap;
    TQEditableText *t_text;
    if (!TQMemoryNew(sizeof(TQEditableText), t_text))
        return false;
    new (t_text) TQEditableText();
    if (!TQMemoryAllocate(size_t(t_capacity) * sizeof(unichar_t), t_text->chars))
    {
        TQMemoryDelete(t_text);
        return false;
    }
    // The text sits after the gap: the first edit moves only what lies
    // before it.
    uindex_t t_gap = t_capacity - t_length;
    (void)TQStringGetChars(string, TQRangeMake(0, t_length), t_text->chars + t_gap);
    t_text->references = 1;
    t_text->capacity = t_capacity;
    t_text->gap_start = 0;
    t_text->gap_end = t_gap;
    t_text->length = t_length;
    r_text = t_text;
    return true;
}

TQEditableTextRef TQEditableTextRetain(TQEditableTextRef text)
{
    text->references += 1;
    return text;
}

void TQEditableTextRelease(TQEditableTextRef text)
{
    if (--text->references != 0)
        return;
    for (UnitOffsets &t_offsets : text->offsets)
        Drop(t_offsets);
    TQMemoryDeallocate(text->chars);
    TQMemoryDelete(text);
}

bool TQEditableTextIsShared(TQEditableTextRef text)
{
    return text->references > 1;
}

uindex_t TQEditableTextGetLength(TQEditableTextRef text)
{
    return text->length;
}

bool TQEditableTextReplace(TQEditableTextRef text, TQRange range, TQStringRef replacement)
{
    uindex_t t_start, t_end;
    t_start = range.start < text->length ? range.start : text->length;
    t_end = range.count < text->length - t_start ? t_start + range.count : text->length;
    uindex_t t_inserted = TQStringGetLength(replacement);
    uindex_t t_removed = t_end - t_start;
    // Room first: a failure changes nothing.
    if (t_inserted > t_removed && !EnsureGap(text, t_inserted - t_removed))
        return false;
    MoveGap(text, t_start);
    if (t_removed != 0)
    {
        // The removed delimiters are the ones nearest the gap after it.
        for (UnitOffsets &t_offsets : text->offsets)
        {
            OffsetList &t_back = t_offsets.back;
            while (t_offsets.built && t_back.count != 0 && text->length - t_back.data[t_back.count - 1] < t_end)
                t_back.count -= 1;
        }
        text->gap_end += t_removed;
        text->length -= t_removed;
    }
    if (t_inserted != 0)
    {
        unichar_t *t_at = text->chars + text->gap_start;
        uindex_t t_native_length;
        const char_t *t_native = TQStringPeekNativeChars(replacement, t_native_length);
        if (t_native != nullptr)
            for (uindex_t i = 0; i < t_inserted; i++)
                t_at[i] = TQStringNativeToUnit(t_native[i]);
        else
            (void)TQStringGetChars(replacement, TQRangeMake(0, t_inserted), t_at);
        for (UnitOffsets &t_offsets : text->offsets)
            for (uindex_t i = 0; t_offsets.built && i < t_inserted; i++)
                if (t_at[i] == t_offsets.unit && !Push(t_offsets.front, t_start + i))
                    Drop(t_offsets);
        text->gap_start += t_inserted;
        text->length += t_inserted;
    }
    return true;
}

bool TQEditableTextCopySubstring(TQEditableTextRef text, TQRange range, TQStringRef &r_string)
{
    uindex_t t_start = range.start < text->length ? range.start : text->length;
    uindex_t t_end = range.count < text->length - t_start ? t_start + range.count : text->length;
    uindex_t t_gap = text->gap_end - text->gap_start;
    if (t_end <= text->gap_start)
        return TQStringCreateWithChars(text->chars + t_start, t_end - t_start, r_string);
    if (t_start >= text->gap_start)
        return TQStringCreateWithChars(text->chars + t_start + t_gap, t_end - t_start, r_string);
    // Across the gap: the gap moves out of the way, which changes no unit.
    MoveGap(text, t_end);
    return TQStringCreateWithChars(text->chars + t_start, t_end - t_start, r_string);
}

bool TQEditableTextCopyString(TQEditableTextRef text, TQStringRef &r_string)
{
    return TQEditableTextCopySubstring(text, TQRangeMake(0, text->length), r_string);
}

namespace
{

// Calls found(offset) for each occurrence in [from, end) until it answers
// false; the number of occurrences it was called for.
template <typename Found>
uindex_t Walk(const TQEditableText *text, unichar_t unit, uindex_t from, uindex_t end, Found found)
{
    uindex_t t_seen = 0;
    uindex_t t_gap = text->gap_end - text->gap_start;
    for (uindex_t i = from; i < end && i < text->gap_start; i++)
        if (text->chars[i] == unit)
        {
            t_seen++;
            if (!found(i))
                return t_seen;
        }
    const unichar_t *t_after = text->chars + t_gap;
    for (uindex_t i = from > text->gap_start ? from : text->gap_start; i < end; i++)
        if (t_after[i] == unit)
        {
            t_seen++;
            if (!found(i))
                return t_seen;
        }
    return t_seen;
}

// The n-th occurrence in the offsets, or their count.
inline bool NthOffset(const TQEditableText *text, const UnitOffsets &offsets, uindex_t n, uindex_t &r_offset)
{
    uindex_t t_front = offsets.front.count;
    if (n < t_front)
    {
        r_offset = offsets.front.data[n];
        return true;
    }
    uindex_t t_back = offsets.back.count;
    if (n - t_front < t_back)
    {
        r_offset = text->length - offsets.back.data[t_back - 1 - (n - t_front)];
        return true;
    }
    r_offset = t_front + t_back;
    return false;
}

}  // namespace

uindex_t TQEditableTextFindUnitPair(TQEditableTextRef text, unichar_t unit, TQRange range, uindex_t n, uindex_t extra,
                                    uindex_t &r_first, uindex_t &r_second)
{
    uindex_t t_from = range.start < text->length ? range.start : text->length;
    uindex_t t_end = range.count < text->length - t_from ? t_from + range.count : text->length;
    uindex_t t_second = extra > UINT32_MAX - n ? UINT32_MAX : n + extra;
    if (t_from == 0 && t_end == text->length)
    {
        UnitOffsets *t_offsets = OffsetsOf(text, unit);
        if (t_offsets != nullptr)
        {
            if (!NthOffset(text, *t_offsets, n, r_first))
                return 0;
            return NthOffset(text, *t_offsets, t_second, r_second) ? 2 : 1;
        }
    }
    uindex_t t_number = 0;
    uindex_t t_found = 0;
    uindex_t t_seen = Walk(text, unit, t_from, t_end, [&](uindex_t offset) {
        if (t_number == n)
        {
            r_first = offset;
            t_found = 1;
        }
        if (t_number++ == t_second)
        {
            r_second = offset;
            t_found = 2;
            return false;
        }
        return true;
    });
    if (t_found == 0)
        r_first = t_seen;
    return t_found;
}

bool TQEditableTextFindNthUnit(TQEditableTextRef text, unichar_t unit, uindex_t n, uindex_t &r_offset)
{
    uindex_t t_unused;
    return TQEditableTextFindUnitPair(text, unit, TQRangeMake(0, text->length), n, 0, r_offset, t_unused) != 0;
}
