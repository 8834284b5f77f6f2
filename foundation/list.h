// String lists: delimited text built one element at a time. The delimiter
// goes before every element but the first; only the joined text is kept.
#pragma once

#include "foundation/string.h"

extern TQListRef kTQEmptyList;

bool TQListCreateMutableWithDelimiterChar(char_t delimiter, TQListRef &r_list);
bool TQListCreateMutableWithDelimiter(TQStringRef delimiter, TQListRef &r_list);

// Appends expect a mutable list. Booleans, names, strings and lists append
// their text; any other value its description.
bool TQListAppend(TQListRef list, TQValueRef element);
bool TQListAppendNativeChars(TQListRef list, const char_t *chars, uindex_t count);
bool TQListAppendFormat(TQListRef list, const char *format, ...);
// The clamped range of the string, as one element.
bool TQListAppendSubstring(TQListRef list, TQStringRef string, TQRange range);

// The text as an immutable string; kTQEmptyString before the first append.
bool TQListCopyAsString(TQListRef list, TQStringRef &r_string);
bool TQListCopyAsStringAndRelease(TQListRef list, TQStringRef &r_string);
bool TQListCopy(TQListRef list, TQListRef &r_copy);
bool TQListCopyAndRelease(TQListRef list, TQListRef &r_copy);
bool TQListIsEmpty(TQListRef list);
