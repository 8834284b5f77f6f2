// Names: unique, immutable strings grouped caselessly, so exact equality is
// pointer equality and caseless equality is equality of the group keys.
#pragma once

#include "foundation/string.h"

extern TQNameRef kTQEmptyName;
extern TQNameRef kTQTrueName;
extern TQNameRef kTQFalseName;

[[nodiscard]] bool TQNameCreate(TQStringRef string, TQNameRef &r_name);
[[nodiscard]] bool TQNameCreateAndRelease(TQStringRef string, TQNameRef &r_name);
[[nodiscard]] bool TQNameCreateWithNativeChars(const char_t *chars, uindex_t count, TQNameRef &r_name);
[[nodiscard]] bool TQNameCreateWithChars(const unichar_t *chars, uindex_t count, TQNameRef &r_name);
[[nodiscard]] bool TQNameCreateWithIndex(index_t index, TQNameRef &r_name);
// A name made from a literal; the reference it hands out is never released.
TQNameRef TQNAME(const char *cstring);

TQNameRef TQNameLookupCaseless(TQStringRef string);
TQNameRef TQNameLookupIndex(index_t index);
// The index whose decimal text (no sign, no leading zero) the name is, for
// indexes below 2^20.
[[nodiscard]] bool TQNameGetListedIndex(TQNameRef name, index_t &r_index);
TQNameRef TQNameGetCaselessSearchKey(TQNameRef name);
TQStringRef TQNameGetString(TQNameRef name);
// Asked on every property and message: a comparison, not a call.
[[nodiscard]] inline bool TQNameIsEmpty(TQNameRef name)
{
    return name == kTQEmptyName;
}
[[nodiscard]] bool TQNameIsEqualToCaseless(TQNameRef name, TQNameRef other);
[[nodiscard]] bool TQNameIsEqualTo(TQNameRef name, TQNameRef other, TQStringCompareOption option);

// Diagnostics: the number of buckets of the name table (a power of two).
uindex_t TQNameTableGetBucketCount();
