// Data: byte strings, immutable or mutable; a mutable value shares an
// immutable value's bytes until its first change.
//
// Ranges are (start, count) and clamped: start becomes min(start, length), the
// end start + count (saturating) and then min(end, length). The changing
// operations expect a mutable value and do not check.
#pragma once

#include "foundation/value.h"

extern TQDataRef kTQEmptyData;

// Creation
[[nodiscard]] bool TQDataCreateWithBytes(const uint8_t *bytes, uindex_t count, TQDataRef &r_data);
// Takes over a block from TQMemoryAllocate as the buffer (only on success).
[[nodiscard]] bool TQDataCreateWithBytesAndRelease(uint8_t *bytes, uindex_t count, TQDataRef &r_data);
[[nodiscard]] bool TQDataCreateWithData(TQDataRef &r_data, TQDataRef first, TQDataRef second);
// The string's native single-byte form.
[[nodiscard]] bool TQDataConvertStringToData(TQStringRef string, TQDataRef &r_data);
// A mutable value of count bytes that the caller fills in.
[[nodiscard]] bool TQDataCreateMutable(uindex_t count, TQDataRef &r_data);

// Copies
[[nodiscard]] bool TQDataCopy(TQDataRef data, TQDataRef &r_copy);
[[nodiscard]] bool TQDataCopyAndRelease(TQDataRef data, TQDataRef &r_copy);
[[nodiscard]] bool TQDataMutableCopy(TQDataRef data, TQDataRef &r_copy);
[[nodiscard]] bool TQDataMutableCopyAndRelease(TQDataRef data, TQDataRef &r_copy);
// A one-byte range gives the shared value of that byte, an empty one kTQEmptyData.
[[nodiscard]] bool TQDataCopyRange(TQDataRef data, uindex_t start, uindex_t count, TQDataRef &r_copy);
[[nodiscard]] bool TQDataCopyRangeAndRelease(TQDataRef data, uindex_t start, uindex_t count, TQDataRef &r_copy);

// Access. The byte pointer may be written only through a direct mutable value
// (one fresh from TQDataCreateMutable or just changed).
[[nodiscard]] bool TQDataIsMutable(TQDataRef data);
[[nodiscard]] bool TQDataIsEmpty(TQDataRef data);
uindex_t TQDataGetLength(TQDataRef data);
uint8_t *TQDataGetBytePtr(TQDataRef data);
uint8_t TQDataGetByteAtIndex(TQDataRef data, uindex_t index);

// Changes
[[nodiscard]] bool TQDataAppendBytes(TQDataRef data, const uint8_t *bytes, uindex_t count);
[[nodiscard]] bool TQDataAppend(TQDataRef data, TQDataRef other);
[[nodiscard]] bool TQDataAppendByte(TQDataRef data, uint8_t byte);
[[nodiscard]] bool TQDataPrependBytes(TQDataRef data, const uint8_t *bytes, uindex_t count);
[[nodiscard]] bool TQDataPrepend(TQDataRef data, TQDataRef other);
[[nodiscard]] bool TQDataPrependByte(TQDataRef data, uint8_t byte);
[[nodiscard]] bool TQDataInsertBytes(TQDataRef data, uindex_t offset, const uint8_t *bytes, uindex_t count);
[[nodiscard]] bool TQDataInsert(TQDataRef data, uindex_t offset, TQDataRef other);
[[nodiscard]] bool TQDataRemove(TQDataRef data, uindex_t start, uindex_t count);
[[nodiscard]] bool TQDataReplaceBytes(TQDataRef data, uindex_t start, uindex_t count, const uint8_t *bytes, uindex_t byte_count);
[[nodiscard]] bool TQDataReplace(TQDataRef data, uindex_t start, uindex_t count, TQDataRef other);
[[nodiscard]] bool TQDataPad(TQDataRef data, uint8_t byte, uindex_t count);
[[nodiscard]] bool TQDataReverse(TQDataRef data);

// Comparison and search. An empty part is always contained but has no index;
// the offsets given back count from the range start.
[[nodiscard]] bool TQDataIsEqualTo(TQDataRef data, TQDataRef other);
int32_t TQDataCompareTo(TQDataRef data, TQDataRef other);
[[nodiscard]] bool TQDataContains(TQDataRef data, TQDataRef part);
[[nodiscard]] bool TQDataBeginsWith(TQDataRef data, TQDataRef part);
[[nodiscard]] bool TQDataEndsWith(TQDataRef data, TQDataRef part);
[[nodiscard]] bool TQDataFirstIndexOf(TQDataRef data, TQDataRef part, uindex_t start, uindex_t count, uindex_t &r_offset);
[[nodiscard]] bool TQDataLastIndexOf(TQDataRef data, TQDataRef part, uindex_t start, uindex_t count, uindex_t &r_offset);
