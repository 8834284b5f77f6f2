// Names: unique, immutable strings grouped caselessly, so exact equality is
// pointer equality and caseless equality is equality of the group keys.
#pragma once

#include "foundation/string.h"

extern TQNameRef kTQEmptyName;
extern TQNameRef kTQTrueName;
extern TQNameRef kTQFalseName;

bool TQNameCreate(TQStringRef string, TQNameRef &r_name);
bool TQNameCreateAndRelease(TQStringRef string, TQNameRef &r_name);
bool TQNameCreateWithNativeChars(const char_t *chars, uindex_t count, TQNameRef &r_name);
bool TQNameCreateWithChars(const unichar_t *chars, uindex_t count, TQNameRef &r_name);
bool TQNameCreateWithIndex(index_t index, TQNameRef &r_name);
// A name made from a literal; the reference it hands out is never released.
TQNameRef TQNAME(const char *cstring);

TQNameRef TQNameLookupCaseless(TQStringRef string);
TQNameRef TQNameLookupIndex(index_t index);
TQNameRef TQNameGetCaselessSearchKey(TQNameRef name);
TQStringRef TQNameGetString(TQNameRef name);
bool TQNameIsEmpty(TQNameRef name);
bool TQNameIsEqualToCaseless(TQNameRef name, TQNameRef other);
bool TQNameIsEqualTo(TQNameRef name, TQNameRef other, TQStringCompareOption option);

// Diagnostics: the number of buckets of the name table (a power of two).
uindex_t TQNameTableGetBucketCount();
