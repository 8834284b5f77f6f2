// Delimited chunks: the region of the n-th chunk, the chunk that holds an
// occurrence, splitting into arrays and lists, and cutting a string in two.
// Every delimiter and needle search follows the comparison option.
#pragma once

#include "foundation/string.h"

// An immutable array of the elements under the keys 1, 2, 3 ...; with a key
// delimiter, each element's text before it is the (case-sensitive) key and the
// text after it the value. A trailing delimiter adds no element; two adjacent
// ones add an empty element.
[[nodiscard]] bool TQStringSplit(TQStringRef string, TQStringRef delimiter, TQStringRef key_delimiter, TQStringCompareOption option, TQArrayRef &r_array);
// The elements as an immutable proper list of strings.
[[nodiscard]] bool TQStringSplitByDelimiter(TQStringRef string, TQStringRef delimiter, TQStringCompareOption option, TQProperListRef &r_list);

// The first occurrence of the needle in the range after the skip-th
// delimiter: r_delimiter_count is the zero-based chunk that holds it. False,
// writing nothing, when the needle is empty, the skip-th delimiter is missing
// or the needle does not occur.
[[nodiscard]] bool TQStringDelimitedOffset(TQStringRef string, TQRange range, TQStringRef needle, TQStringRef delimiter, uindex_t skip, TQStringCompareOption option, uindex_t &r_delimiter_count, TQRange *r_found = nullptr, TQRange *r_preceding = nullptr, TQRange *r_following = nullptr);

// The region of count chunks after the first skip chunks of the range.
[[nodiscard]] bool TQStringForwardDelimitedRegion(TQStringRef string, TQRange range, TQStringRef delimiter, uindex_t skip, uindex_t count, TQStringCompareOption option, TQRange &r_region);

// A new table of the chunks between the delimiter characters (free it with
// TQMemoryFreeArray); an empty string is one empty chunk.
[[nodiscard]] bool TQStringBreakIntoChunks(TQStringRef string, codepoint_t delimiter, TQStringCompareOption option, TQRange *&r_chunks, uindex_t &r_count);

// The units before and after the index; the unit at the index is dropped.
[[nodiscard]] bool TQStringDivideAtIndex(TQStringRef string, uindex_t index, TQStringRef &r_head, TQStringRef &r_tail);
// Divides at the first occurrence of the character, which is dropped; without
// one the head is the whole string and the tail is empty.
[[nodiscard]] bool TQStringDivideAtChar(TQStringRef string, codepoint_t separator, TQStringCompareOption option, TQStringRef &r_head, TQStringRef &r_tail);
