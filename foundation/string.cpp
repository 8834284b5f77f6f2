// Strings: storage, creation, copies and access.
#include "foundation/string-private.h"
#include "foundation/string-in-place.h"

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/literal-cache.h"
#include "foundation/memory.h"
#include "foundation/unicode.h"
#include "foundation/value-private.h"

#include <cstring>

// Builds, copies, edits and reads reference-counted strings whose text is held either as one-byte
// native characters or as UTF-16 units. A record is direct, with its own buffer or short text
// inside the record, or indirect, a mutable string that reads an immutable target's text. Copying
// a mutable string freezes its text into such a target, so both share one buffer, and
// TQStringResolveIndirect later gives the string a buffer of its own. New immutable text mostly
// comes from NewRecordWithBuffer followed by FinishRecord. TQStringInitialize creates the shared
// constants and TQStringFinalize gives them back.
TQStringRef kTQEmptyString = nullptr;
TQStringRef kTQTrueString = nullptr;
TQStringRef kTQFalseString = nullptr;
TQStringRef kTQMixedString = nullptr;
TQStringRef kTQCommaString = nullptr;
TQStringRef kTQLineEndString = nullptr;
TQStringRef kTQTabString = nullptr;
TQStringRef kTQNulString = nullptr;

// Leaves room for the terminating NUL: one unit more is 0x7FFFFFFF, which still fits a signed
// 32-bit count. TQStringExpandAt refuses to grow a string past it.
constexpr uindex_t kMaximumLength = 0x7FFFFFFEu;

// Turns unit counts into byte counts for arithmetic on native_chars. Meant for direct records: an
// indirect one carries just the indirect and mutable flags, so the answer would not describe its
// target's text.
static inline size_t UnitSize(const TQStringRecord *record)
{
    return TQStringRecordIsNative(record) ? sizeof(char_t) : sizeof(unichar_t);
}

// Rounds up to a multiple of 64 strictly greater than length, so the NUL fits as well: 0 and 63
// give 64, 64 gives 128.
static inline uindex_t GrownBufferUnits(uindex_t length)
{
    return (length + 64) & ~uindex_t(63);
}

static inline bool IsLeadSurrogate(unichar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

static inline bool IsTrailSurrogate(unichar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// ---- Record helpers ----

static bool NewRecord(TQStringRecord *&r_record)
{
    // Callers rely on the fields starting at zero: TQStringCreateMutable passes the new record
    // straight to TQStringExpandAt, which reads its length, capacity and native_chars.
    return TQValueAllocate(kTQValueTypeCodeString, r_record);
}

// Destroys a record that never escaped, buffer included.
static void DiscardRecord(TQStringRecord *record)
{
    // The record has a single reference, so this runs StringDestroy, which frees whatever buffer
    // was attached by then.
    TQValueRelease(record);
}

// A new record with a buffer of count + 1 native or UTF-16 units, the last
// one the terminating NUL; the caller writes the count before it.
static bool NewRecordWithBuffer(uindex_t count, bool native, TQStringRecord *&r_record)
{
    TQStringRecord *t_record;
    if (!NewRecord(t_record))
        return false;
    // Strictly less, so that the NUL at index count fits into the inline bytes too.
    if (native && count < kTQStringInlineBytes)
    {
        // Short text shares the record's block: one allocation, not two.
        t_record->native_chars = t_record->inline_chars;
        t_record->native_chars[count] = 0;
        t_record->flags |= kTQStringFlagInline;
        r_record = t_record;
        return true;
    }
    size_t t_unit = native ? sizeof(char_t) : sizeof(unichar_t);
    // Worked out in 64 bits: where size_t has 32 bits, a large UTF-16 count would wrap round to a
    // small size and the buffer would be too short.
    uint64_t t_bytes = (uint64_t(count) + 1) * t_unit;
    void *t_buffer = nullptr;
    if (t_bytes > SIZE_MAX || !TQMemoryAllocate(size_t(t_bytes), t_buffer))
    {
        // TQMemoryAllocate was not called when the size did not fit, so the error for that case
        // has to be raised here.
        if (t_bytes > SIZE_MAX)
            (void)TQErrorThrowOutOfMemory();
        DiscardRecord(t_record);
        return false;
    }
    // native_chars and chars share one pointer, so storing it once serves both forms; the flags
    // decide which of them may be read.
    t_record->native_chars = static_cast<char_t *>(t_buffer);
    if (native)
        t_record->native_chars[count] = 0;
    else
        t_record->chars[count] = 0;
    r_record = t_record;
    return true;
}

// Hands out a record whose buffer holds its text.
static bool FinishRecord(TQStringRecord *record, uindex_t length, uint32_t flags, TQStringRef &r_string)
{
    record->length = length;
    TQStringSetLowFlags(record, flags);
    r_string = record;
    return true;
}

// The empty string the creation functions hand out: the constant when it
// exists, else a new empty record.
static bool CreateEmpty(TQStringRef &r_string)
{
    // The constant is null while TQStringInitialize is creating it and again after
    // TQStringFinalize, so the code below is also what makes the first empty string.
    if (kTQEmptyString != nullptr)
    {
        r_string = TQValueRetain(kTQEmptyString);
        return true;
    }

    TQStringRecord *t_record;
    if (!NewRecordWithBuffer(0, true, t_record))
        return false;
    return FinishRecord(t_record, 0, kTQStringNativeFlags, r_string);
}

// Shrinks a direct string's buffer to length + 1 units.
static bool ShrinkToFit(TQStringRecord *record)
{
    // Inline text has no block of its own: reallocating here would pass on a pointer into the
    // middle of the record.
    if (TQStringRecordIsInline(record))
        return true;
    size_t t_size = (size_t(record->length) + 1) * UnitSize(record);
    void *t_buffer;
    if (!TQMemoryReallocate(record->native_chars, t_size, t_buffer))
        return false;
    // The capacity is not updated, although the spare room is gone: the callers set it to 0
    // afterwards.
    record->native_chars = static_cast<char_t *>(t_buffer);
    return true;
}

// ---- Creation ----

bool TQStringCreateWithNativeChars(const char_t *chars, uindex_t count, TQStringRef &r_string)
{
    // Null chars count as empty text whatever the count says.
    if (chars == nullptr || count == 0)
        return CreateEmpty(r_string);

    TQStringRecord *t_record;
    if (!NewRecordWithBuffer(count, true, t_record))
        return false;
    memcpy(t_record->native_chars, chars, count);
    return FinishRecord(t_record, count, kTQStringNativeFlags, r_string);
}

// Tries the one-byte form first and falls back to UTF-16 at the first unit that has none. For 'a'
// followed by U+0416 the first unit converts, the second does not, and both end up in a UTF-16
// buffer.
bool TQStringCreateWithChars(const unichar_t *chars, uindex_t count, TQStringRef &r_string)
{
    if (count == 0)
        return CreateEmpty(r_string);

    TQStringRecord *t_record;
    if (!NewRecordWithBuffer(count, true, t_record))
        return false;
    for (uindex_t i = 0; i < count; i++)
    {
        if (!TQStringUnitToNative(chars[i], t_record->native_chars[i]))
        {
            // A unit without a native form: the text keeps its UTF-16 units.
            DiscardRecord(t_record);
            return TQStringCreateUnicodeWithChars(chars, count, r_string);
        }
    }
    return FinishRecord(t_record, count, kTQStringNativeFlags, r_string);
}

// The buffer is freed on success only; after a failure it still belongs to the caller. The other
// creation functions that release their input keep the same rule.
bool TQStringCreateWithCharsAndRelease(unichar_t *chars, uindex_t count, TQStringRef &r_string)
{
    if (!TQStringCreateWithChars(chars, count, r_string))
        return false;
    TQMemoryDeallocate(chars);
    return true;
}

// Stores the units as they are, so even plain ASCII takes two bytes a unit, and leaves the
// attributes for TQStringComputeAttributes to find. A count of 0 still gives the empty string,
// which is native.
bool TQStringCreateUnicodeWithChars(const unichar_t *chars, uindex_t count, TQStringRef &r_string)
{
    if (count == 0)
        return CreateEmpty(r_string);

    TQStringRecord *t_record;
    if (!NewRecordWithBuffer(count, false, t_record))
        return false;
    memcpy(t_record->chars, chars, size_t(count) * sizeof(unichar_t));
    return FinishRecord(t_record, count, kTQStringFlagUnicode, r_string);
}

// The text must end in a zero unit; a zero inside it ends the string there.
static uindex_t WStringLength(const unichar_t *wstring)
{
    uindex_t t_length = 0;
    while (wstring[t_length] != 0)
        t_length++;
    return t_length;
}

bool TQStringCreateWithWString(const unichar_t *wstring, TQStringRef &r_string)
{
    return TQStringCreateWithChars(wstring, WStringLength(wstring), r_string);
}

bool TQStringCreateWithWStringAndRelease(unichar_t *wstring, TQStringRef &r_string)
{
    if (!TQStringCreateWithWString(wstring, r_string))
        return false;
    TQMemoryDeallocate(wstring);
    return true;
}

bool TQStringCreateWithCString(const char *cstring, TQStringRef &r_string)
{
    if (cstring == nullptr)
        return CreateEmpty(r_string);
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(cstring), uindex_t(strlen(cstring)), r_string);
}

// The text is freed with delete[], not with TQMemoryDeallocate as in the neighbouring functions,
// so it has to come from new[].
bool TQStringCreateWithCStringAndRelease(char *cstring, TQStringRef &r_string)
{
    if (!TQStringCreateWithCString(cstring, r_string))
        return false;
    delete[] cstring;
    return true;
}

// Takes the buffer over instead of copying it. The buffer must come from the TQMemory functions,
// since StringDestroy hands it back to them, and buffer_size counts all its bytes, used or not.
bool TQStringCreateWithNativeCharBufferAndRelease(char_t *buffer, uindex_t count, uindex_t buffer_size, TQStringRef &r_string)
{
    if (count == 0)
    {
        if (!CreateEmpty(r_string))
            return false;
        TQMemoryDeallocate(buffer);
        return true;
    }

    TQStringRecord *t_record;
    // The record is allocated before the buffer is resized: a resize may move the block, and
    // failing after that would leave the caller with a dead pointer.
    if (!NewRecord(t_record))
        return false;

    // Makes room for the NUL. With 5 characters in 5 bytes the buffer grows to 6 and the capacity
    // becomes 5; with 5 characters in 16 bytes it stays and the capacity becomes 15.
    if (buffer_size < count + 1)
    {
        if (!TQMemoryReallocate(buffer, size_t(count) + 1, buffer))
        {
            DiscardRecord(t_record);
            return false;
        }
        buffer_size = count + 1;
    }
    buffer[count] = 0;

    t_record->native_chars = buffer;
    t_record->length = count;
    t_record->capacity = buffer_size - 1;
    TQStringSetLowFlags(t_record, kTQStringNativeFlags);
    r_string = t_record;
    return true;
}

bool TQStringCreateWithNativeCharsAndRelease(char_t *chars, uindex_t count, TQStringRef &r_string)
{
    // Giving count as the buffer size says there is no room for the NUL, so text that is not empty
    // is reallocated to count + 1 bytes.
    return TQStringCreateWithNativeCharBufferAndRelease(chars, count, count, r_string);
}

namespace
{

TQLiteralSlot s_literal_strings[kTQLiteralSlotCount];

}  // namespace

// Asks the literal's cache slot first. On a miss it creates and interns a string and remembers it
// in the slot, so a later call that still finds it there skips both steps. A null cstring has no
// slot and gives the interned empty string. Null comes back when creating or interning fails.
TQStringRef TQSTR(const char *cstring)
{
    TQLiteralSlot *t_slot = cstring != nullptr ? &TQLiteralSlotFor(s_literal_strings, cstring) : nullptr;
    if (t_slot != nullptr && TQLiteralSlotHolds(*t_slot, cstring))
        return static_cast<TQStringRef>(TQValueRetain(t_slot->value));

    TQStringRef t_string;
    if (!TQStringCreateWithCString(cstring, t_string))
        return nullptr;

    // The interned string's reference is never given back: it lives until the
    // process ends.
    TQValueRef t_unique;
    bool t_interned = TQValueInter(t_string, t_unique);
    // t_unique may be an older record with the same text, so this function's own reference to the
    // new string is dropped whether or not interning worked.
    TQValueRelease(t_string);
    if (!t_interned)
        return nullptr;
    if (t_slot != nullptr)
        TQLiteralSlotRemember(*t_slot, cstring, t_unique, static_cast<TQStringRef>(t_unique));
    return static_cast<TQStringRef>(t_unique);
}

bool TQStringCreateMutable(uindex_t capacity_hint, TQStringRef &r_string)
{
    TQStringRecord *t_record;
    if (!NewRecord(t_record))
        return false;
    // The flags go in before TQStringExpandAt, which takes the unit size from them.
    TQStringSetLowFlags(t_record, kTQStringFlagMutable | kTQStringNativeFlags);

    if (!TQStringExpandAt(t_record, 0, capacity_hint))
    {
        DiscardRecord(t_record);
        return false;
    }
    // TQStringExpandAt counted the hint as text; going back to length 0 turns it into spare room.
    // A hint of 100 ends with length 0 and capacity 127.
    t_record->length = 0;
    t_record->native_chars[0] = 0;
    r_string = t_record;
    return true;
}

bool TQStringCreateWithDataBytes(TQDataRef data, TQStringRef &r_string)
{
    uindex_t t_count = TQDataGetLength(data);
    if (t_count == 0)
        return CreateEmpty(r_string);

    const uint8_t *t_bytes = TQDataGetBytePtr(data);
    TQStringRecord *t_record;
    if (!NewRecordWithBuffer(t_count, false, t_record))
        return false;
    // Each byte becomes the unit of the same value, 0xE9 giving U+00E9, with no character set
    // involved.
    for (uindex_t i = 0; i < t_count; i++)
        t_record->chars[i] = t_bytes[i];
    return FinishRecord(t_record, t_count, kTQStringFlagUnicode, r_string);
}

// ---- Internal operations ----

void TQStringComputeAttributes(TQStringRef string)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    uint32_t t_flags = TQStringGetLowFlags(t_record);
    // Nothing to scan: native storage answers the questions itself, and a can-be-native bit also
    // settles the trivial and basic tests.
    if ((t_flags & (kTQStringFlagAttributesKnown | kTQStringFlagCanBeNative)) != 0 || TQStringRecordIsNative(t_record))
        return;

    const unichar_t *t_chars = t_record->chars;
    uindex_t t_length = t_record->length;
    constexpr uint32_t kAttributes = kTQStringFlagBasic | kTQStringFlagTrivial | kTQStringFlagCanBeNative;

    uindex_t i = 0;
    // The three attributes are granted together when the scan reaches the end. A surrogate pair,
    // two neighbours within one grapheme cluster or a unit above 0xFF stops it early, and then
    // none is added.
    for (; i < t_length; i++)
    {
        if (i + 1 < t_length && IsLeadSurrogate(t_chars[i]) && IsTrailSurrogate(t_chars[i + 1]))
        {
            t_flags &= ~kAttributes;
            break;
        }
        if (i + 1 < t_length && !TQUnicodeIsGraphemeClusterBoundary(t_chars[i], t_chars[i + 1]))
        {
            t_flags &= ~(kTQStringFlagTrivial | kTQStringFlagCanBeNative);
            break;
        }
        if (t_chars[i] > 0xFF)
            break;
    }
    if (i == t_length)
        t_flags |= kAttributes;

    // The known bit is set however the scan ended, so a second call returns at once. Code that
    // changes the text has to write these flags anew, or the old answer would stand.
    TQStringSetLowFlags(t_record, t_flags | kTQStringFlagAttributesKnown);
}

bool TQStringMoveInlineChars(TQStringRecord *record)
{
    // A whole grown block: text moved out of the record is about to change.
    uindex_t t_units = GrownBufferUnits(record->length);
    char_t *t_buffer;
    // The record is changed only after the allocation succeeded, so a failure leaves the inline
    // text in use. Ten characters move to a block of 64 bytes with capacity 63.
    if (!TQMemoryAllocate(t_units, t_buffer))
        return false;
    memcpy(t_buffer, record->inline_chars, size_t(record->length) + 1);
    record->native_chars = t_buffer;
    record->capacity = t_units - 1;
    record->flags &= ~kTQStringFlagInline;
    return true;
}

// Gives an indirect string a buffer of its own. If nobody else holds the target, the buffer moves
// over without copying; otherwise the text is copied and the other holders keep theirs. When
// memory runs out the string stays indirect with its text unchanged.
bool TQStringResolveIndirect(TQStringRef string)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    if (!TQStringRecordIsIndirect(t_record))
        return true;

    TQStringRecord *t_target = t_record->target;
    uint32_t t_kept = TQStringGetLowFlags(t_record) & kTQStringFlagMutable;
    // What is known about the text carries over. The cached number does not: it is valid only for
    // text that cannot change.
    uint32_t t_target_flags = TQStringGetLowFlags(t_target) & ~(kTQStringFlagIndirect | kTQStringFlagMutable | kTQStringFlagNumericCached);

    // An interned target is left intact: the unique-value table still finds
    // it by its text until it is destroyed.
    if (TQValueGetRetainCount(t_target) == 1 && (t_target->flags & kTQValueFlagIsInterned) == 0 &&
        !TQStringRecordIsInline(t_target))
    {
        // Nobody else holds the target: take its buffer over.
        t_record->native_chars = t_target->native_chars;
        t_record->length = t_target->length;
        t_record->capacity = t_target->capacity;
        // Releasing the target below destroys it, and StringDestroy frees native_chars. Without
        // this the string would be left with a freed buffer.
        t_target->native_chars = nullptr;
        t_target->length = 0;
    }
    else
    {
        size_t t_unit_size = UnitSize(t_target);
        uindex_t t_length = t_target->length;
        char_t *t_buffer;
        if (!TQMemoryAllocate((size_t(t_length) + 1) * t_unit_size, t_buffer))
            return false;
        // The extra unit brings the target's NUL along.
        memcpy(t_buffer, t_target->native_chars, (size_t(t_length) + 1) * t_unit_size);
        t_record->native_chars = t_buffer;
        t_record->length = t_length;
        t_record->capacity = t_length;
    }

    TQStringSetLowFlags(t_record, t_kept | t_target_flags);
    TQValueRelease(t_target);
    return true;
}

bool TQStringExpandAt(TQStringRef string, uindex_t index, uindex_t count)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    uindex_t t_length = t_record->length;
    if (count > kMaximumLength || t_length > kMaximumLength - count)
        return TQErrorThrowOutOfMemory();
    if (!TQStringEnsureOwnBuffer(t_record))
        return false;

    size_t t_unit_size = UnitSize(t_record);
    uindex_t t_new_length = t_length + count;
    // An index past the end means the end, which makes the call an append.
    if (index > t_length)
        index = t_length;

    // Capacity 0 means that no spare room is recorded, or that there is no buffer yet, so the
    // buffer is reallocated even if the length does not change.
    if (t_record->capacity == 0 || t_record->capacity < t_new_length)
    {
        // At 32 bits the largest UTF-16 buffers do not fit the address space.
        // A string that has grown before is being built up: half as much
        // room again keeps appending linear in the text.
        uindex_t t_room = t_new_length;
        // Going from 120 to 130 units with capacity 127 asks for 130 + 65 = 195 units and gets
        // 256, so the capacity becomes 255. With capacity 0 the same length would get 192 units
        // and capacity 191.
        if (t_record->capacity != 0)
            t_room = t_new_length / 2 < kMaximumLength - t_new_length ? t_new_length + t_new_length / 2
                                                                      : kMaximumLength;
        uint64_t t_bytes = uint64_t(GrownBufferUnits(t_room)) * t_unit_size;
        if (t_bytes > SIZE_MAX)
            return TQErrorThrowOutOfMemory();
        bool t_had_buffer = t_record->native_chars != nullptr;
        void *t_buffer;
        if (!TQMemoryReallocate(t_record->native_chars, size_t(t_bytes), t_buffer))
            return false;
        t_record->native_chars = static_cast<char_t *>(t_buffer);
        // Matches GrownBufferUnits, less the unit for the NUL: 195 gives a block of 256 and a
        // capacity of 255.
        t_record->capacity = t_room | 63;
        // A first buffer has undefined contents; the zero unit gives the move below a NUL to carry
        // along.
        if (!t_had_buffer)
            memset(t_buffer, 0, t_unit_size);
    }

    // The tail, terminating NUL included, moves right by count units.
    char_t *t_base = t_record->native_chars;
    // The two regions can overlap, hence memmove. Opening 2 units at index 1 of "abc" moves "bc"
    // and the NUL to index 3; units 1 and 2 keep old contents until the caller writes them.
    memmove(t_base + (size_t(index) + count) * t_unit_size, t_base + size_t(index) * t_unit_size,
            (size_t(t_length - index) + 1) * t_unit_size);
    t_record->length = t_new_length;
    return true;
}

// Swaps native storage for UTF-16 within the record, in immutable strings too. A pointer from
// TQStringGetNativeCharPtr or TQStringPeekNativeChars must not be used afterwards, since the
// buffer behind it may be gone.
bool TQStringConvertStorageToUnicode(TQStringRef string)
{
    if (!TQStringResolveIndirect(string))
        return false;

    TQStringRecord *t_record = TQStringRecordOf(string);
    if (!TQStringRecordIsNative(t_record))
        return true;

    // Capacity counts units, not bytes, so keeping the same number preserves the spare room in the
    // wider buffer. The zeroed extra unit is the NUL.
    uindex_t t_units = t_record->capacity != 0 ? t_record->capacity : t_record->length;
    unichar_t *t_chars;
    if (!TQMemoryAllocateZeroedArray(t_units + 1, t_chars))
        return false;
    TQUnicodeConvertNativeToUTF16(t_record->native_chars, t_record->length, t_chars);
    // Inline characters are part of the record and cannot be freed; clearing the mark is enough.
    if (TQStringRecordIsInline(t_record))
        t_record->flags &= ~kTQStringFlagInline;
    else
        TQMemoryDeallocate(t_record->native_chars);
    t_record->chars = t_chars;

    uint32_t t_kept = TQStringGetLowFlags(t_record) & (kTQStringFlagIndirect | kTQStringFlagMutable);
    // Text that was native has all three attributes, so TQStringComputeAttributes need not scan
    // it. A cached number is not carried over.
    TQStringSetLowFlags(t_record, t_kept | kTQStringFlagUnicode | kTQStringFlagBasic | kTQStringFlagTrivial | kTQStringFlagCanBeNative);
    return true;
}

// ---- Copies ----

// Makes a mutable direct string's characters into a new immutable record and
// the mutable string indirect to it. r_frozen carries the reference the
// mutable string now holds.
static bool FreezeMutableContents(TQStringRecord *record, TQStringRecord *&r_frozen)
{
    // Empty text needs no frozen record of its own. The old buffer is freed after the empty string
    // is in hand, so a failure changes nothing.
    if (record->length == 0)
    {
        TQStringRef t_empty;
        if (!CreateEmpty(t_empty))
            return false;
        TQMemoryDeallocate(record->native_chars);
        r_frozen = TQStringRecordOf(t_empty);
    }
    else
    {
        TQStringRecord *t_frozen;
        // Allocated before the buffer is touched: once ShrinkToFit succeeds nothing more can fail,
        // and until then the mutable string still owns its text.
        if (!NewRecord(t_frozen))
            return false;
        if (!ShrinkToFit(record))
        {
            DiscardRecord(t_frozen);
            return false;
        }
        // The buffer moves, it is not copied. Its pointer is cleared in the mutable string below,
        // so that it has one owner.
        t_frozen->native_chars = record->native_chars;
        t_frozen->length = record->length;
        if (TQStringRecordIsNative(record))
            TQStringSetLowFlags(t_frozen, kTQStringNativeFlags);
        else
            TQStringSetLowFlags(t_frozen, kTQStringFlagUnicode | (TQStringGetLowFlags(record) & kTQStringFlagCanBeNative));
        r_frozen = t_frozen;
    }

    record->target = r_frozen;
    record->native_chars = nullptr;
    record->capacity = 0;
    TQStringSetLowFlags(record, kTQStringFlagIndirect | kTQStringFlagMutable);
    return true;
}

// Shares text instead of duplicating it. An immutable string is retained, an indirect one hands
// out its target, and a direct mutable one is frozen first, which changes how the source is stored
// but not what it says.
bool TQStringCopy(TQStringRef string, TQStringRef &r_copy)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    if (!TQStringIsMutable(string))
    {
        r_copy = TQValueRetain(string);
        return true;
    }
    if (TQStringRecordIsIndirect(t_record))
    {
        r_copy = TQValueRetain(static_cast<TQStringRef>(t_record->target));
        return true;
    }

    TQStringRecord *t_frozen;
    if (!FreezeMutableContents(t_record, t_frozen))
        return false;
    r_copy = TQValueRetain(static_cast<TQStringRef>(t_frozen));
    return true;
}

bool TQStringCopyAndRelease(TQStringRef string, TQStringRef &r_copy)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    if (!TQStringIsMutable(string))
    {
        r_copy = string;
        return true;
    }
    if (TQStringRecordIsIndirect(t_record))
    {
        // Retained before the release: that may destroy the string, and with it the reference that
        // kept the target alive.
        r_copy = TQValueRetain(static_cast<TQStringRef>(t_record->target));
        TQValueRelease(string);
        return true;
    }
    if (TQValueGetRetainCount(string) == 1)
    {
        // Nobody else holds it: freeze it in place.
        if (!ShrinkToFit(t_record))
            return false;
        // The shrink gave the spare room back, and 0 records that there is none.
        t_record->capacity = 0;
        TQStringSetLowFlags(t_record, TQStringGetLowFlags(t_record) & ~kTQStringFlagMutable);
        r_copy = string;
        return true;
    }

    TQStringRecord *t_frozen;
    if (!FreezeMutableContents(t_record, t_frozen))
        return false;
    r_copy = TQValueRetain(static_cast<TQStringRef>(t_frozen));
    TQValueRelease(string);
    return true;
}

static bool CreateIndirectTo(TQStringRecord *target, TQStringRef &r_copy)
{
    TQStringRecord *t_record;
    if (!NewRecord(t_record))
        return false;
    // This reference is given back by StringDestroy, or by TQStringResolveIndirect when the copy
    // gets its own buffer.
    t_record->target = TQValueRetain(target);
    TQStringSetLowFlags(t_record, kTQStringFlagIndirect | kTQStringFlagMutable);
    r_copy = t_record;
    return true;
}

bool TQStringMutableCopy(TQStringRef string, TQStringRef &r_copy)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    if (!TQStringIsMutable(string))
        return CreateIndirectTo(t_record, r_copy);
    // Points at the target rather than at the string, so an indirect string reaches its text in
    // one step.
    if (TQStringRecordIsIndirect(t_record))
        return CreateIndirectTo(t_record->target, r_copy);

    // Both the source and the copy become indirect to the frozen contents.
    TQStringRecord *t_frozen;
    if (!FreezeMutableContents(t_record, t_frozen))
        return false;
    // The frozen record now has two references, one from the source and one from the copy. If this
    // step fails the source stays indirect, with the same text.
    return CreateIndirectTo(t_frozen, r_copy);
}

bool TQStringMutableCopyAndRelease(TQStringRef string, TQStringRef &r_copy)
{
    // A sole reference lets the string itself become the mutable copy. An interned one must keep
    // its text, because the unique-value table finds it by that text.
    if (TQValueGetRetainCount(string) == 1 && (string->flags & kTQValueFlagIsInterned) == 0)
    {
        TQStringRecord *t_record = TQStringRecordOf(string);
        if (!TQStringEnsureOwnBuffer(t_record))
            return false;
        // Recorded unit offsets hold only while the text cannot change, so they are dropped before
        // the string becomes mutable.
        TQStringForgetUnitIndexes(t_record);
        TQStringSetLowFlags(t_record, (TQStringGetLowFlags(t_record) | kTQStringFlagMutable) & ~kTQStringFlagNumericCached);
        r_copy = string;
        return true;
    }

    if (!TQStringMutableCopy(string, r_copy))
        return false;
    TQValueRelease(string);
    return true;
}

bool TQStringCopySubstring(TQStringRef string, TQRange range, TQStringRef &r_copy)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    uindex_t t_length = t_record->length;
    if (range.start == 0 && range.count > t_length)
        return TQStringCopy(t_record, r_copy);

    uindex_t t_start, t_end;
    TQRangeClamp(range, t_length, t_start, t_end);
    if (TQStringRecordIsNative(t_record))
        return TQStringCreateWithNativeChars(t_record->native_chars + t_start, t_end - t_start, r_copy);
    // The copy picks its storage afresh: taking "b" out of a UTF-16 string that also holds U+0416
    // gives a native string.
    return TQStringCreateWithChars(t_record->chars + t_start, t_end - t_start, r_copy);
}

bool TQStringCopySubstringAndRelease(TQStringRef string, TQRange range, TQStringRef &r_copy)
{
    if (!TQStringCopySubstring(string, range, r_copy))
        return false;
    TQValueRelease(string);
    return true;
}

// Keeps the storage form of the source, unlike TQStringCopySubstring, and makes a new record even
// for an empty range, because the caller is going to change it.
bool TQStringMutableCopySubstring(TQStringRef string, TQRange range, TQStringRef &r_copy)
{
    TQStringRecord *t_source = TQStringRecordDirect(string);
    uindex_t t_start, t_end;
    TQRangeClamp(range, t_source->length, t_start, t_end);
    uindex_t t_count = t_end - t_start;

    TQStringRecord *t_record;
    if (!NewRecord(t_record))
        return false;
    bool t_native = TQStringRecordIsNative(t_source);
    // Set before TQStringExpandAt, which sizes the buffer by these flags; the same storage form on
    // both sides is what lets memcpy do the copying.
    TQStringSetLowFlags(t_record, kTQStringFlagMutable | (t_native ? kTQStringNativeFlags : kTQStringFlagUnicode));
    if (!TQStringExpandAt(t_record, 0, t_count))
    {
        DiscardRecord(t_record);
        return false;
    }
    size_t t_unit_size = UnitSize(t_record);
    memcpy(t_record->native_chars, t_source->native_chars + size_t(t_start) * t_unit_size, size_t(t_count) * t_unit_size);
    memset(t_record->native_chars + size_t(t_count) * t_unit_size, 0, t_unit_size);
    r_copy = t_record;
    return true;
}

bool TQStringMutableCopySubstringAndRelease(TQStringRef string, TQRange range, TQStringRef &r_copy)
{
    if (!TQStringMutableCopySubstring(string, range, r_copy))
        return false;
    TQValueRelease(string);
    return true;
}

// ---- Access ----

uindex_t TQStringGetLength(TQStringRef string)
{
    // Counts units, not characters: U+1F600 in UTF-16 storage counts as 2.
    return TQStringRecordDirect(string)->length;
}

bool TQStringIsEmpty(TQStringRef string)
{
    return string == nullptr || TQStringGetLength(string) == 0;
}

bool TQStringIsMutable(TQStringRef string)
{
    return (string->flags & kTQStringFlagMutable) != 0;
}

bool TQStringSetNativeChars(TQStringRef string, const char_t *chars, uindex_t count)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    // Works in place if the recorded capacity suffices. Capacity 0 records no spare room, so such
    // a string takes the longer way below. The flags written here include the mutable one, so the
    // string has to be mutable already.
    if (!TQStringRecordIsIndirect(t_record) && TQStringRecordIsNative(t_record) && t_record->capacity != 0 &&
        t_record->capacity >= count)
    {
        memcpy(t_record->native_chars, chars, count);
        t_record->native_chars[count] = 0;
        t_record->length = count;
        TQStringSetLowFlags(t_record, kTQStringFlagMutable | kTQStringNativeFlags);
        return true;
    }
    // The buffer grows or changes its storage: the new text goes in before
    // the old goes, so that a failure leaves the old.
    uindex_t t_old = TQStringGetLength(string);
    // Setting "xy" over "abc" passes through "abcxy" before the first 3 units are removed.
    return TQStringAppendNativeChars(string, chars, count) && TQStringRemove(string, TQRangeMake(0, t_old));
}

// True when a change to the buffer would be seen by nobody else: one reference, no entry in the
// unique-value table and no text borrowed from a target. It does not ask whether the string is
// mutable.
bool TQStringIsSoleHolderOfItsText(TQStringRef string)
{
    return TQValueGetRetainCount(string) == 1 && (string->flags & kTQValueFlagIsInterned) == 0 &&
           !TQStringRecordIsIndirect(TQStringRecordOf(string));
}

bool TQStringIsNative(TQStringRef string)
{
    return TQStringRecordIsNative(TQStringRecordDirect(string));
}

// Reads the flag without scanning, so UTF-16 text that would fit may answer false until
// TQStringComputeAttributes has run.
bool TQStringCanBeNative(TQStringRef string)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    return TQStringRecordIsNative(t_record) || (t_record->flags & kTQStringFlagCanBeNative) != 0;
}

// Text whose every unit has a native form is one code point and one character
// per unit, so a set can-be-native bit answers both tests even when a copy
// carried it over without the other attribute bits.
bool TQStringIsTrivial(TQStringRef string)
{
    TQStringComputeAttributes(string);
    TQStringRecord *t_record = TQStringRecordDirect(string);
    return TQStringRecordIsNative(t_record) || (t_record->flags & (kTQStringFlagTrivial | kTQStringFlagCanBeNative)) != 0;
}

bool TQStringIsBasic(TQStringRef string)
{
    TQStringComputeAttributes(string);
    TQStringRecord *t_record = TQStringRecordDirect(string);
    return TQStringRecordIsNative(t_record) || (t_record->flags & (kTQStringFlagBasic | kTQStringFlagCanBeNative)) != 0;
}

// The index is not checked against the length. It counts units, so it can land on one half of a
// surrogate pair.
unichar_t TQStringGetCharAtIndex(TQStringRef string, uindex_t index)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    if (TQStringRecordIsNative(t_record))
        return TQStringNativeToUnit(t_record->native_chars[index]);
    return t_record->chars[index];
}

char_t TQStringGetNativeCharAtIndex(TQStringRef string, uindex_t index)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    if (TQStringRecordIsNative(t_record))
        return t_record->native_chars[index];
    return TQUnicodeNativeCharFromUnit(t_record->chars[index]);
}

codepoint_t TQStringGetCodepointAtIndex(TQStringRef string, uindex_t index)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    if (TQStringRecordIsNative(t_record))
        return TQStringNativeToUnit(t_record->native_chars[index]);
    // The NUL after the last unit keeps index + 1 readable.
    unichar_t t_unit = t_record->chars[index];
    // A lead without a trail, or an index that lands on the trail, gives the single unit as it is.
    if (IsLeadSurrogate(t_unit) && IsTrailSurrogate(t_record->chars[index + 1]))
        return TQStringSurrogatesToCodepoint(t_unit, t_record->chars[index + 1]);
    return t_unit;
}

// Returns the number of units written after clamping the range. No NUL is added, and the caller
// provides room for the count.
uindex_t TQStringGetChars(TQStringRef string, TQRange range, unichar_t *r_chars)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    uindex_t t_start, t_end;
    TQRangeClamp(range, t_record->length, t_start, t_end);
    uindex_t t_count = t_end - t_start;
    if (t_count == 0)
        return 0;
    if (TQStringRecordIsNative(t_record))
        TQUnicodeConvertNativeToUTF16(t_record->native_chars + t_start, t_count, r_chars);
    else
        memcpy(r_chars, t_record->chars + t_start, size_t(t_count) * sizeof(unichar_t));
    return t_count;
}

uindex_t TQStringGetNativeChars(TQStringRef string, TQRange range, char_t *r_chars)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    uindex_t t_start, t_end;
    TQRangeClamp(range, t_record->length, t_start, t_end);
    uindex_t t_count = t_end - t_start;
    if (t_count == 0)
        return 0;
    if (TQStringRecordIsNative(t_record))
        memcpy(r_chars, t_record->native_chars + t_start, t_count);
    else
        (void)TQUnicodeConvertUTF16ToNative(t_record->chars + t_start, t_count, r_chars, '?');  // lossy by design
    return t_count;
}

const char_t *TQStringGetNativeCharPtr(TQStringRef string)
{
    // An indirect string gets its own buffer first, so the pointer leads into this string and not
    // into a shared target. UTF-16 storage gives null, even for text that could be native.
    if (!TQStringResolveIndirect(string))
        return nullptr;
    TQStringRecord *t_record = TQStringRecordOf(string);
    return TQStringRecordIsNative(t_record) ? t_record->native_chars : nullptr;
}

// Leaves an indirect string as it is, so the pointer may belong to the target's buffer and has to
// be dropped once the string changes. With UTF-16 storage the result is null and r_length is not
// written.
const char_t *TQStringPeekNativeChars(TQStringRef string, uindex_t &r_length)
{
    const TQStringRecord *t_record = TQStringRecordDirect(string);
    if (!TQStringRecordIsNative(t_record))
        return nullptr;
    r_length = t_record->length;
    return t_record->native_chars;
}

bool TQStringReuseWithNativeChars(TQStringRef string, const char_t *chars, uindex_t count)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    // Each test protects somebody: other holders would see the text change, the unique-value table
    // would lose its entry, and an indirect string has no buffer to write to.
    if (TQValueGetRetainCount(string) != 1 || (string->flags & kTQValueFlagIsInterned) != 0 ||
        TQStringRecordIsIndirect(t_record) || !TQStringRecordIsNative(t_record) || t_record->native_chars == nullptr)
        return false;
    // With capacity 0 the old length is the room that is certain to exist.
    uindex_t t_room = t_record->capacity != 0 ? t_record->capacity : t_record->length;
    // Text kept in the record has no block to grow.
    if (count > t_room && !TQStringEnsureOwnBuffer(t_record))
        return false;
    // Read again, because moving inline text out of the record may have given it a larger buffer.
    t_room = t_record->capacity != 0 ? t_record->capacity : t_record->length;
    if (count > t_room)
    {
        void *t_buffer;
        if (!TQMemoryReallocate(t_record->native_chars, size_t(count) + 1, t_buffer))
            return false;
        t_record->native_chars = static_cast<char_t *>(t_buffer);
        t_room = count;
    }
    // The offsets describe the old text and would give wrong positions for the new one.
    TQStringForgetUnitIndexes(t_record);
    if (count != 0)
        memmove(t_record->native_chars, chars, count);
    t_record->native_chars[count] = 0;
    t_record->length = count;
    // Keeps the room after the text gets shorter: "hello" replaced by "hi" has length 2 and
    // capacity 5, so "world" fits later without a new buffer.
    t_record->capacity = t_room;
    // Writing the flags anew drops a number cached for the old text, while the string stays
    // mutable or immutable as it was.
    TQStringSetLowFlags(t_record, (t_record->flags & kTQStringFlagMutable) | kTQStringNativeFlags);
    return true;
}

// Converts native storage for good, so the string takes two bytes a unit from then on. Null means
// that memory ran out.
const unichar_t *TQStringGetCharPtr(TQStringRef string)
{
    if (!TQStringConvertStorageToUnicode(string))
        return nullptr;
    return TQStringRecordOf(string)->chars;
}

// Native text has no surrogates, and the last unit has no partner, so both answer false.
bool TQStringIsValidSurrogatePair(TQStringRef string, uindex_t index)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    if (TQStringRecordIsNative(t_record) || index + 1 >= t_record->length)
        return false;
    return IsLeadSurrogate(t_record->chars[index]) && IsTrailSurrogate(t_record->chars[index + 1]);
}

codepoint_t TQStringSurrogatesToCodepoint(unichar_t lead, unichar_t trail)
{
    // For D83D DE00: 0x3D shifted left by 10 is 0xF400, adding 0x10000 gives 0x1F400, and the
    // trail's 0x200 makes 0x1F600. The low ten bits are still zero before the OR.
    return ((codepoint_t(lead & 0x3FF) << 10) + 0x10000) | (trail & 0x3FF);
}

// Returns the number of units written, so r_units needs room for two. 0x1F600 less 0x10000 is
// 0xF600; its upper bits 0x3D give D83D and its low ten bits 0x200 give DE00.
uindex_t TQStringCodepointToSurrogates(codepoint_t codepoint, unichar_t *r_units)
{
    if (codepoint < 0x10000)
    {
        r_units[0] = static_cast<unichar_t>(codepoint);
        return 1;
    }
    r_units[0] = static_cast<unichar_t>(((codepoint - 0x10000) >> 10) + 0xD800);
    r_units[1] = static_cast<unichar_t>((codepoint & 0x3FF) | 0xDC00);
    return 2;
}

bool TQStringSetNumericValue(TQStringRef string, double value)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    // A number stored for text that can change would go stale. An indirect mutable string passes
    // this test because the number is kept on its immutable target.
    if ((t_record->flags & kTQStringFlagMutable) != 0)
        return false;
    t_record->numeric_value = value;
    t_record->flags |= kTQStringFlagNumericCached;
    return true;
}

bool TQStringGetNumericValue(TQStringRef string, double &r_value)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    if ((t_record->flags & kTQStringFlagNumericCached) == 0)
        return false;
    r_value = t_record->numeric_value;
    return true;
}

// ---- Kind operations ----

static void StringDestroy(TQValueRef value)
{
    TQStringRecord *t_record = TQStringRecordOf(static_cast<TQStringRef>(value));
    // Comes first, while the record still exists: a later record at the same address could
    // otherwise be matched with these offsets.
    TQStringForgetUnitIndexes(t_record);
    // An indirect string owns a reference and not a buffer, and inline text goes with the record
    // itself, so neither may reach TQMemoryDeallocate.
    if (TQStringRecordIsIndirect(t_record))
        TQValueRelease(t_record->target);
    else if (!TQStringRecordIsInline(t_record))
        TQMemoryDeallocate(t_record->native_chars);
}

static bool StringCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    TQStringRef t_copy;
    bool t_success = release ? TQStringCopyAndRelease(static_cast<TQStringRef>(value), t_copy)
                             : TQStringCopy(static_cast<TQStringRef>(value), t_copy);
    // r_copy is written on success only, so a failed copy leaves the caller's variable alone.
    if (t_success)
        r_copy = t_copy;
    return t_success;
}

static bool StringEqual(TQValueRef value, TQValueRef other)
{
    return TQStringIsEqualTo(static_cast<TQStringRef>(value), static_cast<TQStringRef>(other), kTQStringCompareExact);
}

// Uses the same exact comparison as StringEqual; with different options, equal strings could hash
// differently and lookups would miss them.
static uint32_t StringHash(TQValueRef value)
{
    return TQStringHash(static_cast<TQStringRef>(value), kTQStringCompareExact);
}

static bool StringDescribe(TQValueRef value, TQStringRef &r_description)
{
    return TQStringFormat(r_description, "\"%@\"", value);
}

// Filled in by position, so the order must match the members of TQValueKindOps.
const TQValueKindOps kTQStringKindOps = {StringDestroy, StringCopy, StringEqual, StringHash, StringDescribe};

// ---- Start-up and shut-down ----

bool TQStringInitialize()
{
    if (!TQStringOpenSysConverters())
        return false;

    struct Constant
    {
        TQStringRef *slot;
        const char *text;
        uindex_t length;
    };
    // The lengths are written out because strlen would give 0 for the NUL string.
    static const Constant kConstants[] = {
        {&kTQEmptyString, "", 0},        {&kTQTrueString, "true", 4},     {&kTQFalseString, "false", 5},
        {&kTQMixedString, "mixed", 5},   {&kTQCommaString, ",", 1},       {&kTQLineEndString, "\n", 1},
        {&kTQTabString, "\t", 1},        {&kTQNulString, "\0", 1},
    };
    for (const Constant &t_constant : kConstants)
    {
        TQStringRef t_string;
        if (!TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_constant.text), t_constant.length, t_string))
        {
            // Constants not reached yet are still null, and TQStringFinalize skips those, so it
            // can undo a start-up that got only part of the way.
            TQStringFinalize();
            return false;
        }
        *t_constant.slot = t_string;
    }
    return true;
}

void TQStringFinalize()
{
    TQStringRef *const kOrder[] = {&kTQFalseString, &kTQTrueString, &kTQEmptyString, &kTQMixedString,
                                   &kTQCommaString, &kTQLineEndString, &kTQTabString, &kTQNulString};
    for (TQStringRef *t_slot : kOrder)
    {
        // Clearing each slot makes a second call harmless to the constants and sends CreateEmpty
        // back to making new records.
        if (*t_slot != nullptr)
            TQValueRelease(*t_slot);
        *t_slot = nullptr;
    }
    TQStringCloseSysConverters();
}
