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
bool TQDataCreateWithBytes(const uint8_t *bytes, uindex_t count, TQDataRef &r_data);
// Takes over a block from TQMemoryAllocate as the buffer (only on success).
bool TQDataCreateWithBytesAndRelease(uint8_t *bytes, uindex_t count, TQDataRef &r_data);
bool TQDataCreateWithData(TQDataRef &r_data, TQDataRef first, TQDataRef second);
// The string's native single-byte form.
bool TQDataConvertStringToData(TQStringRef string, TQDataRef &r_data);
// A mutable value of count bytes that the caller fills in.
bool TQDataCreateMutable(uindex_t count, TQDataRef &r_data);

// Copies
bool TQDataCopy(TQDataRef data, TQDataRef &r_copy);
bool TQDataCopyAndRelease(TQDataRef data, TQDataRef &r_copy);
bool TQDataMutableCopy(TQDataRef data, TQDataRef &r_copy);
bool TQDataMutableCopyAndRelease(TQDataRef data, TQDataRef &r_copy);
// A one-byte range gives the shared value of that byte, an empty one kTQEmptyData.
bool TQDataCopyRange(TQDataRef data, uindex_t start, uindex_t count, TQDataRef &r_copy);
bool TQDataCopyRangeAndRelease(TQDataRef data, uindex_t start, uindex_t count, TQDataRef &r_copy);

// Access. The byte pointer may be written only through a direct mutable value
// (one fresh from TQDataCreateMutable or just changed).
bool TQDataIsMutable(TQDataRef data);
bool TQDataIsEmpty(TQDataRef data);
uindex_t TQDataGetLength(TQDataRef data);
uint8_t *TQDataGetBytePtr(TQDataRef data);
uint8_t TQDataGetByteAtIndex(TQDataRef data, uindex_t index);

// Changes
bool TQDataAppendBytes(TQDataRef data, const uint8_t *bytes, uindex_t count);
bool TQDataAppend(TQDataRef data, TQDataRef other);
bool TQDataAppendByte(TQDataRef data, uint8_t byte);
bool TQDataPrependBytes(TQDataRef data, const uint8_t *bytes, uindex_t count);
bool TQDataPrepend(TQDataRef data, TQDataRef other);
bool TQDataPrependByte(TQDataRef data, uint8_t byte);
bool TQDataInsertBytes(TQDataRef data, uindex_t offset, const uint8_t *bytes, uindex_t count);
bool TQDataInsert(TQDataRef data, uindex_t offset, TQDataRef other);
bool TQDataRemove(TQDataRef data, uindex_t start, uindex_t count);
bool TQDataReplaceBytes(TQDataRef data, uindex_t start, uindex_t count, const uint8_t *bytes, uindex_t byte_count);
bool TQDataReplace(TQDataRef data, uindex_t start, uindex_t count, TQDataRef other);
bool TQDataPad(TQDataRef data, uint8_t byte, uindex_t count);
bool TQDataReverse(TQDataRef data);

// Comparison and search. An empty part is always contained but has no index;
// the offsets given back count from the range start.
bool TQDataIsEqualTo(TQDataRef data, TQDataRef other);
int32_t TQDataCompareTo(TQDataRef data, TQDataRef other);
bool TQDataContains(TQDataRef data, TQDataRef part);
bool TQDataBeginsWith(TQDataRef data, TQDataRef part);
bool TQDataEndsWith(TQDataRef data, TQDataRef part);
bool TQDataFirstIndexOf(TQDataRef data, TQDataRef part, uindex_t start, uindex_t count, uindex_t &r_offset);
bool TQDataLastIndexOf(TQDataRef data, TQDataRef part, uindex_t start, uindex_t count, uindex_t &r_offset);
