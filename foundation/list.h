// String lists: delimited text built one element at a time. The delimiter
// goes before every element but the first; only the joined text is kept.
#pragma once

#include "foundation/string.h"

extern TQListRef kTQEmptyList;

[[nodiscard]] bool TQListCreateMutableWithDelimiterChar(char_t delimiter, TQListRef &r_list);
[[nodiscard]] bool TQListCreateMutableWithDelimiter(TQStringRef delimiter, TQListRef &r_list);

// Appends expect a mutable list. Booleans, names, strings and lists append
// their text; any other value its description.
[[nodiscard]] bool TQListAppend(TQListRef list, TQValueRef element);
[[nodiscard]] bool TQListAppendNativeChars(TQListRef list, const char_t *chars, uindex_t count);
[[nodiscard]] bool TQListAppendFormat(TQListRef list, const char *format, ...);
// The clamped range of the string, as one element.
[[nodiscard]] bool TQListAppendSubstring(TQListRef list, TQStringRef string, TQRange range);

// The text as an immutable string; kTQEmptyString before the first append.
[[nodiscard]] bool TQListCopyAsString(TQListRef list, TQStringRef &r_string);
[[nodiscard]] bool TQListCopyAsStringAndRelease(TQListRef list, TQStringRef &r_string);
[[nodiscard]] bool TQListCopy(TQListRef list, TQListRef &r_copy);
[[nodiscard]] bool TQListCopyAndRelease(TQListRef list, TQListRef &r_copy);
[[nodiscard]] bool TQListIsEmpty(TQListRef list);
