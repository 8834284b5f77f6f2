// Natives of "com.kestrix.binary", "com.kestrix.byte", "com.kestrix.bitwise"
// and "com.kestrix.logic". A native whose foundation call fails has nothing
// more to do: that call left its error pending.

#include "script-vm/natives.h"

#include "foundation/system.h"
#include "foundation/text-chunk.h"

namespace
{

// Carries out script operations on raw bytes, 32-bit integers and booleans. A positional native
// first turns its script indexes into a zero-based start and count, then reads or changes just
// that range. Changes pass through Mutate, which edits a private copy and puts the result in the
// target at the end, so a failure on the way leaves the target as it was. Deleting is storing
// empty data, and the offset searches share one helper that answers with a 1-based position or 0.
// When an index does not resolve, the native returns without writing its result.
bool ResolveRange(TQDataRef data, int32_t first, int32_t last, uindex_t &r_start, uindex_t &r_count)
{
    return TQNativeChunkResolved(
        TQTextChunkResolveDataRange(data, nullptr, first, last, true, false, false, r_start, r_count));
}

// Indexes count from 1, and -1 names the last byte. Fetching and storing keep both allow flags
// off; only the searches after or before a position turn one of them on.
bool ResolveIndex(TQDataRef data, int32_t index, bool allow_before, bool allow_after, uindex_t &r_start,
                  uindex_t &r_count)
{
    return TQNativeChunkResolved(
        TQTextChunkResolveDataIndex(data, nullptr, index, true, allow_before, allow_after, r_start, r_count));
}

// A null target counts as empty data.
TQDataRef OrEmpty(TQDataRef data)
{
    // A value of another type counts as empty too, so Mutate has data to copy whatever the target
    // holds.
    return data != nullptr && TQValueGetTypeCode(data) == kTQValueTypeCodeData ? data : kTQEmptyData;
}

template <typename Change> void Mutate(TQDataRef *x_target, Change change)
{
    TQValueHolder<TQDataObj> t_copy;
    // The order protects the target: the change sees only the working copy, and the target is
    // replaced only after the change and the final copy have both succeeded.
    if (!TQDataMutableCopy(OrEmpty(*x_target), t_copy.Ref()) || !change(t_copy.Get()))
        return;
    TQDataRef t_result = nullptr;
    if (TQDataCopy(t_copy.Get(), t_result))
        TQNativeReplace(x_target, t_result);
}

void FetchRange(TQDataRef data, uindex_t start, uindex_t count, TQDataRef *r_value)
{
    (void)TQDataCopyRange(data, start, count, *r_value);
}

void FetchAt(TQDataRef data, int32_t index, TQDataRef *r_value)
{
    uindex_t t_start = 0, t_count = 0;
    if (ResolveIndex(data, index, false, false, t_start, t_count))
        FetchRange(data, t_start, t_count, r_value);
}

// Replaces the one indexed byte by all of value, whose length is not checked here. Empty data
// therefore deletes the byte, and three bytes in place of one make the data two bytes longer.
void StoreAt(TQDataRef value, int32_t index, TQDataRef *x_target)
{
    // The range is resolved on the target but used on the copy. Both hold the same bytes at that
    // moment, so start and count still fit.
    uindex_t t_start = 0, t_count = 0;
    if (ResolveIndex(*x_target, index, false, false, t_start, t_count))
        Mutate(x_target, [&](TQDataRef data) { return TQDataReplace(data, t_start, t_count, value); });
}

void StoreRange(TQDataRef value, int32_t first, int32_t last, TQDataRef *x_target)
{
    uindex_t t_start = 0, t_count = 0;
    if (ResolveRange(*x_target, first, last, t_start, t_count))
        Mutate(x_target, [&](TQDataRef data) { return TQDataReplace(data, t_start, t_count, value); });
}

// Looks only at the count bytes from start, yet answers with a position in the whole data.
uint32_t Search(TQDataRef data, TQDataRef needle, bool last, uindex_t start, uindex_t count)
{
    // An empty needle is reported as not found, and an empty range needs no search.
    if (TQDataIsEmpty(needle) || count == 0)
        return 0;
    uindex_t t_offset = 0;
    bool t_found = last ? TQDataLastIndexOf(data, needle, start, count, t_offset)
                        : TQDataFirstIndexOf(data, needle, start, count, t_offset);
    // t_offset counts from start, so start is added back before the step to a 1-based position. In
    // the bytes a b c a b c, looking for c from start 3 gives t_offset 2 and the answer 3 + 2 + 1
    // = 6.
    return t_found ? uint32_t(start + t_offset + 1) : 0;
}

// Serves both orderings: a negative sign asks whether left sorts before right, any other sign
// whether it sorts after. Equal data gives false either way.
void Compare(TQDataRef left, TQDataRef right, int sign, bool *r_value)
{
    int32_t t_order = TQDataCompareTo(left, right);
    *r_value = sign < 0 ? t_order < 0 : t_order > 0;
}

bool MakeByte(uint8_t byte, TQDataRef &r_data)
{
    return TQDataCreateWithBytes(&byte, 1, r_data);
}

}  // namespace

// Binary.
void TQBinaryEvalConcatenateBytes(TQDataRef p_left, TQDataRef p_right, TQDataRef *r_result)
{
    (void)TQDataCreateWithData(*r_result, p_left, p_right);
}

void TQBinaryExecPutBytesBefore(TQDataRef p_source, TQDataRef *x_target)
{
    Mutate(x_target, [&](TQDataRef data) { return TQDataPrepend(data, p_source); });
}

void TQBinaryExecPutBytesAfter(TQDataRef p_source, TQDataRef *x_target)
{
    Mutate(x_target, [&](TQDataRef data) { return TQDataAppend(data, p_source); });
}

void TQBinaryEvalIsEqualTo(TQDataRef p_left, TQDataRef p_right, bool *r_value)
{
    *r_value = TQDataIsEqualTo(p_left, p_right);
}

void TQBinaryEvalIsNotEqualTo(TQDataRef p_left, TQDataRef p_right, bool *r_value)
{
    *r_value = !TQDataIsEqualTo(p_left, p_right);
}

void TQBinaryEvalIsLessThan(TQDataRef p_left, TQDataRef p_right, bool *r_value)
{
    Compare(p_left, p_right, -1, r_value);
}

void TQBinaryEvalIsGreaterThan(TQDataRef p_left, TQDataRef p_right, bool *r_value)
{
    Compare(p_left, p_right, 1, r_value);
}

// Hands out the shared empty data with a reference of its own for the receiver.
void TQDataEvalEmpty(TQDataRef *r_value)
{
    *r_value = static_cast<TQDataRef>(TQValueRetain(kTQEmptyData));
}

// Bytes.
void TQByteEvalNumberOfBytesIn(TQDataRef p_target, uint32_t *r_count)
{
    *r_count = uint32_t(TQDataGetLength(p_target));
}

void TQByteFetchByteOf(int32_t p_index, TQDataRef p_target, TQDataRef *r_value)
{
    FetchAt(p_target, p_index, r_value);
}

void TQByteFetchByteRangeOf(int32_t p_start, int32_t p_finish, TQDataRef p_target, TQDataRef *r_value)
{
    uindex_t t_start = 0, t_count = 0;
    if (ResolveRange(p_target, p_start, p_finish, t_start, t_count))
        FetchRange(p_target, t_start, t_count, r_value);
}

void TQByteFetchFirstByteOf(TQDataRef p_target, TQDataRef *r_value)
{
    FetchAt(p_target, 1, r_value);
}

void TQByteFetchLastByteOf(TQDataRef p_target, TQDataRef *r_value)
{
    FetchAt(p_target, -1, r_value);
}

void TQByteStoreByteOf(TQDataRef p_value, int32_t p_index, TQDataRef *x_target)
{
    StoreAt(p_value, p_index, x_target);
}

void TQByteStoreByteRangeOf(TQDataRef p_value, int32_t p_start, int32_t p_finish, TQDataRef *x_target)
{
    StoreRange(p_value, p_start, p_finish, x_target);
}

void TQByteStoreFirstByteOf(TQDataRef p_value, TQDataRef *x_target)
{
    StoreAt(p_value, 1, x_target);
}

void TQByteStoreLastByteOf(TQDataRef p_value, TQDataRef *x_target)
{
    StoreAt(p_value, -1, x_target);
}

// Deletion takes the same path as a store, so an index that does not resolve leaves the target
// alone.
void TQByteExecDeleteByteOf(int32_t p_index, TQDataRef *x_target)
{
    StoreAt(kTQEmptyData, p_index, x_target);
}

void TQByteExecDeleteByteRangeOf(int32_t p_start, int32_t p_finish, TQDataRef *x_target)
{
    StoreRange(kTQEmptyData, p_start, p_finish, x_target);
}

void TQByteExecDeleteFirstByteOf(TQDataRef *x_target)
{
    StoreAt(kTQEmptyData, 1, x_target);
}

void TQByteExecDeleteLastByteOf(TQDataRef *x_target)
{
    StoreAt(kTQEmptyData, -1, x_target);
}

void TQByteEvalOffsetOfBytes(bool p_islast, TQDataRef p_needle, TQDataRef p_target, uint32_t *r_offset)
{
    *r_offset = Search(p_target, p_needle, p_islast, 0, TQDataGetLength(p_target));
}

void TQByteEvalOffsetOfBytesAfter(bool p_islast, TQDataRef p_needle, int32_t p_after, TQDataRef p_target,
                                  uint32_t *r_offset)
{
    uindex_t t_start = 0, t_count = 0;
    if (!ResolveIndex(p_target, p_after, true, false, t_start, t_count))
        return;
    // The search begins just behind the named byte: p_after 2 resolves to start 1 and count 1, so
    // t_from is 2 and the third byte is the first one looked at. Behind the last byte nothing is
    // left, and Search answers 0.
    uindex_t t_from = t_start + t_count;
    *r_offset = Search(p_target, p_needle, p_islast, t_from, TQDataGetLength(p_target) - t_from);
}

// IsLast reads the other way round here: the nearest match unless set.
void TQByteEvalOffsetOfBytesBefore(bool p_islast, TQDataRef p_needle, int32_t p_before, TQDataRef p_target,
                                   uint32_t *r_offset)
{
    // The length is the starting value because p_before 0 stands for the end: no index is resolved
    // then, and the whole target is searched.
    uindex_t t_start = TQDataGetLength(p_target), t_count = 0;
    // Otherwise t_start becomes the number of bytes ahead of the named one. With p_before 4 it is
    // 3, so the first three bytes are searched; with p_before 1 it is 0 and nothing can be found.
    if (p_before != 0 && !ResolveIndex(p_target, p_before, false, true, t_start, t_count))
        return;
    *r_offset = Search(p_target, p_needle, !p_islast, 0, t_start);
}

void TQByteEvalContainsBytes(TQDataRef p_target, TQDataRef p_needle, bool *r_value)
{
    *r_value = TQDataContains(p_target, p_needle);
}

void TQByteEvalBeginsWithBytes(TQDataRef p_target, TQDataRef p_needle, bool *r_value)
{
    *r_value = TQDataBeginsWith(p_target, p_needle);
}

void TQByteEvalEndsWithBytes(TQDataRef p_target, TQDataRef p_needle, bool *r_value)
{
    *r_value = TQDataEndsWith(p_target, p_needle);
}

// Comparing the finding with p_isnot inverts it on demand: a byte that is present gives true when
// p_isnot is unset and false when it is set.
void TQByteEvalIsAmongTheBytesOf(TQDataRef p_needle, TQDataRef p_target, bool p_isnot, bool *r_value)
{
    // Empty needles are refused along with longer ones, and the result stays unwritten.
    if (TQDataGetLength(p_needle) != 1)
    {
        TQNativeThrow("needle must be a single byte");
        return;
    }
    *r_value = TQDataContains(p_target, p_needle) != p_isnot;
}

// False ends the loop in two cases: the bytes have run out, or the byte's data could not be made,
// which leaves an error pending.
bool TQByteRepeatForEachByte(void **x_iterator, TQDataRef *r_iterand, TQDataRef p_container)
{
    // The iterator slot holds the position itself, cast to a pointer, and must start as null for
    // position 0. It is never dereferenced and owns nothing, so a loop may be left early.
    uintptr_t t_position = reinterpret_cast<uintptr_t>(*x_iterator);
    if (t_position >= TQDataGetLength(p_container))
        return false;
    if (!MakeByte(TQDataGetByteAtIndex(p_container, uindex_t(t_position)), *r_iterand))
        return false;
    *x_iterator = reinterpret_cast<void *>(t_position + 1);
    return true;
}

void TQDataExecRandomBytes(uint32_t p_count, TQDataRef *r_value)
{
    (void)TQSRandomData(p_count, *r_value);
}

void TQDataExecReverseBytesOf(TQDataRef *x_target)
{
    Mutate(x_target, [](TQDataRef data) { return TQDataReverse(data); });
}

void TQByteEvalByteWithCode(uint32_t p_count, TQDataRef *r_value)
{
    // Testing before the cast keeps 256 from wrapping round to byte 0.
    if (p_count > 255)
        TQNativeThrow("overflow in byte operation");
    else
        (void)MakeByte(uint8_t(p_count), *r_value);
}

void TQByteEvalCodeOfByte(TQDataRef p_target, uint32_t *r_count)
{
    // Empty data is refused as well, so there is a byte at index 0 to read.
    if (TQDataGetLength(p_target) != 1)
        TQNativeThrow("not a single byte");
    else
        *r_count = TQDataGetByteAtIndex(p_target, 0);
}

// Bitwise.
void TQBitwiseEvalBitwiseAnd(int32_t p_left, int32_t p_right, int32_t *r_value)
{
    *r_value = p_left & p_right;
}

void TQBitwiseEvalBitwiseOr(int32_t p_left, int32_t p_right, int32_t *r_value)
{
    *r_value = p_left | p_right;
}

void TQBitwiseEvalBitwiseXor(int32_t p_left, int32_t p_right, int32_t *r_value)
{
    *r_value = p_left ^ p_right;
}

// Flips all 32 bits, the sign included: 5 becomes -6.
void TQBitwiseEvalBitwiseNot(int32_t p_operand, int32_t *r_value)
{
    *r_value = ~p_operand;
}

void TQBitwiseEvalBitwiseShiftLeft(int32_t p_target, uint32_t p_shift, int32_t *r_value)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, so larger counts are held at 31.
    uint32_t t_shift = p_shift > 31 ? 31 : p_shift;
    // The shift is done unsigned because shifting a negative signed value left was undefined
    // before C++20. For 5 and a shift of 2 the result is 20, which shifts back to 5 and passes.
    int32_t t_result = int32_t(uint32_t(p_target) << t_shift);
    // Shifting back must give the operand, else bits or the sign were lost.
    if ((t_result >> t_shift) != p_target)
    {
        // 3 shifted by 30 ends here: the result is -1073741824, which shifts back to -1 and not to
        // 3.
        TQNativeThrow("overflow in bitwise operation");
        return;
    }
    *r_value = t_result;
}

// The sign is kept, so -8 shifted by 1 is -4. Counts above 31 act as 31, which leaves 0 for a
// non-negative operand and -1 for a negative one.
void TQBitwiseEvalBitwiseShiftRight(int32_t p_target, uint32_t p_shift, int32_t *r_value)
{
    *r_value = p_target >> (p_shift > 31 ? 31 : p_shift);
}

// Logic.
void TQLogicEvalNot(bool p_operand, bool *r_value)
{
    *r_value = !p_operand;
}

void TQLogicEvalIsEqualTo(bool p_left, bool p_right, bool *r_value)
{
    *r_value = p_left == p_right;
}

void TQLogicEvalIsNotEqualTo(bool p_left, bool p_right, bool *r_value)
{
    *r_value = p_left != p_right;
}

TQStringRef TQLogicExecFormatBoolAsString(bool p_target)
{
    return static_cast<TQStringRef>(TQValueRetain(p_target ? kTQTrueString : kTQFalseString));
}

void TQLogicEvalBoolFormattedAsString(bool p_target, TQStringRef *r_value)
{
    *r_value = TQLogicExecFormatBoolAsString(p_target);
}

// Text that matches neither word is no error; it gives kTQNull, so a script can tell it from
// false.
TQBooleanRef TQLogicExecParseStringAsBool(TQStringRef p_target)
{
    if (TQStringIsEqualTo(p_target, kTQTrueString, kTQStringCompareCaselessNormalized))
        return static_cast<TQBooleanRef>(TQValueRetain(kTQTrue));
    if (TQStringIsEqualTo(p_target, kTQFalseString, kTQStringCompareCaselessNormalized))
        return static_cast<TQBooleanRef>(TQValueRetain(kTQFalse));
    // This is the null value, not a null pointer, and the cast only fits it to the return type. A
    // caller has to check for it before reading the result as a boolean.
    return static_cast<TQBooleanRef>(TQValueRetain(kTQNull));
}

void TQLogicEvalStringParsedAsBool(TQStringRef p_target, TQBooleanRef *r_value)
{
    *r_value = TQLogicExecParseStringAsBool(p_target);
}
