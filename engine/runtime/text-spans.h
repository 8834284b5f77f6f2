// Small shared helpers: searching and splitting character spans, growing plain
// arrays, the language words through which scripts name 8-bit character sets,
// and sorted lists of integer ranges.
#pragma once

#include "engine/runtime/c-text.h"
#include "foundation/name.h"

#include <cstddef>
#include <cstdint>

// Writes the span's characters, Latin-1 lower-cased, into a buffer of at least
// the span's length.
void TQCharSpanCopyLowercase(char *r_buffer, const TQCharSpan &span);

// The first occurrence of the needle in the haystack; the offset is 0 unless
// one is found. An empty needle or haystack, or a needle longer than the
// haystack, is never found.
[[nodiscard]] bool TQCharSpanFind(const TQCharSpan &needle, const TQCharSpan &haystack, uint32_t &r_offset, bool case_sensitive);

// Cuts the span at its line feeds into a new array of lines (each without its
// line feed); a final line feed does not start an empty last line, and an
// empty span is one empty line. With wide set the span holds UTF-16 code
// units in host order, its length counts bytes (rounded down to even) and so
// do the lines' lengths. The previous array in x_lines is freed first; the new
// one comes from the C allocator. A span without characters gives no array
// and count 0. False, with no array, when the array cannot be allocated.
[[nodiscard]] bool TQCharSpanSplitLines(const TQCharSpan &span, TQCharSpan *&x_lines, uint32_t &r_count, bool wide);

// Replaces a C-allocated array by one of new_count elements holding the first
// min(old_count, new_count) old ones; elements beyond them are zeroed. A null
// array counts as empty. False, with the old array kept, when the new one
// cannot be allocated.
[[nodiscard]] bool TQMemoryResizeArray(void *&x_array, uint32_t old_count, uint32_t new_count, size_t element_size);

template <typename T>
[[nodiscard]] inline bool TQMemoryResizeArray(T *&x_array, uint32_t old_count, uint32_t new_count)
{
    void *t_array = x_array;
    if (!TQMemoryResizeArray(t_array, old_count, new_count, sizeof(T)))
        return false;
    x_array = static_cast<T *>(t_array);
    return true;
}

// Language character-set codes that are not 8-bit sets.
constexpr uint32_t kTQLanguageCharsetUnicode = 17;  // UTF-16, host order
constexpr uint32_t kTQLanguageCharsetUTF8 = 18;

// The first language word for the code (not retained); the empty name when
// none has it.
TQNameRef TQLanguageNameFromCharset(uint32_t charset);
// The code of the first language word equal to the text caselessly; 0 when
// none is.
uint32_t TQLanguageCharsetFromName(TQStringRef name);

// Converts between text in a language character set and UTF-16 data. False
// when the text cannot be converted or memory runs out.
[[nodiscard]] bool TQLanguageTextToUnicode(TQDataRef text, uint32_t charset, TQDataRef &r_unicode);
[[nodiscard]] bool TQUnicodeToLanguageText(TQDataRef unicode, uint32_t charset, TQDataRef &r_text);

// An inclusive range of a range list. A list is sorted, its ranges disjoint and
// not adjacent; its array comes from the C allocator and belongs to its holder.
struct TQRangeTableEntry
{
    int32_t first;
    int32_t last;
};

// Adds first..last, merging it with every range it overlaps or touches. False,
// with the list unchanged, when first > last or the new array cannot be
// allocated.
[[nodiscard]] bool TQRangeTableInsert(TQRangeTableEntry *&x_ranges, uint32_t &x_count, int32_t first, int32_t last);
// Whether the value lies in one of the ranges.
[[nodiscard]] bool TQRangeTableFind(const TQRangeTableEntry *ranges, uint32_t count, int32_t value);
