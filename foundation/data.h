// Data: byte strings, immutable or mutable; a mutable value shares an
// immutable value's bytes until its first change.
#pragma once

#include "foundation/value.h"

extern TQDataRef kTQEmptyData;

bool TQDataCreateWithBytes(const uint8_t *bytes, uindex_t count, TQDataRef &r_data);
bool TQDataCopy(TQDataRef data, TQDataRef &r_copy);
bool TQDataCopyAndRelease(TQDataRef data, TQDataRef &r_copy);
bool TQDataIsMutable(TQDataRef data);
bool TQDataIsEmpty(TQDataRef data);
uindex_t TQDataGetLength(TQDataRef data);
const uint8_t *TQDataGetBytePtr(TQDataRef data);
bool TQDataIsEqualTo(TQDataRef data, TQDataRef other);
