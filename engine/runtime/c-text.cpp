// C text and character spans.

#include "engine/runtime/c-text.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

// The Windows program folds caseless C-text comparisons through the C library
// under its current locale; the Linux program uses the Latin-1 table.
inline char_t FoldForCompare(char_t c)
{
#ifdef _WIN32
    return isupper(c) ? char_t(tolower(c)) : c;
#else
    return kTQLowercaseTable[c];
#endif
}

}  // namespace

// Two equal pointers settle the matter before any byte is read, which also covers both being null;
// strcmp must not be given a null.
bool TQCStringEqual(const char *left, const char *right)
{
    if (left == right)
        return true;
    if (left == nullptr || right == nullptr)
        return false;
    return strcmp(left, right) == 0;
}

bool TQCStringEqualN(const char *left, const char *right, size_t count)
{
    if (left == nullptr && right == nullptr)
        return true;
    if (left == nullptr || right == nullptr)
        return false;
    return strncmp(left, right, count) == 0;
}

bool TQCStringEqualCaseless(const char *left, const char *right)
{
    if (left == right)
        return true;
    if (left == nullptr || right == nullptr)
        return false;
    return TQCStringCompareCaseless(left, right) == 0;
}

// Walks both texts until the folded bytes differ or one text ends. "Ab" against "aC" gives 98 - 99
// = -1; "ab" against "abc" gives 0 - 99 = -99. Neither pointer may be null: TQCStringEqualCaseless
// checks that before calling.
int32_t TQCStringCompareCaseless(const char *left, const char *right)
{
    const char_t *t_left = reinterpret_cast<const char_t *>(left);
    const char_t *t_right = reinterpret_cast<const char_t *>(right);
    for (;; t_left++, t_right++)
    {
        int32_t t_difference = int32_t(FoldForCompare(*t_left)) - int32_t(FoldForCompare(*t_right));
        if (t_difference != 0 || *t_left == 0 || *t_right == 0)
            return t_difference;
    }
}

// A NUL does not stop the loop, so both blocks must hold count bytes. A count of 0 gives 0 without
// touching either pointer.
int32_t TQCStringCompareCaselessN(const char *left, const char *right, size_t count)
{
    const char_t *t_left = reinterpret_cast<const char_t *>(left);
    const char_t *t_right = reinterpret_cast<const char_t *>(right);
    for (size_t i = 0; i < count; i++)
    {
        int32_t t_difference = int32_t(FoldForCompare(t_left[i])) - int32_t(FoldForCompare(t_right[i]));
        if (t_difference != 0)
            return t_difference;
    }
    return 0;
}

char *TQCStringDuplicate(const char *cstring)
{
    if (cstring == nullptr)
        return nullptr;
    return TQCStringDuplicateN(cstring, strlen(cstring));
}

char *TQCStringDuplicateN(const char *chars, size_t count)
{
    // One byte more than the text, for the NUL. With count 0 the source is not read, so an empty
    // span whose pointer is null still yields an empty C string.
    char *t_copy = new (std::nothrow) char[count + 1];
    if (t_copy == nullptr)
        return nullptr;
    if (count != 0)
        memcpy(t_copy, chars, count);
    t_copy[count] = '\0';
    return t_copy;
}

void *TQMemoryDuplicate(const void *bytes, size_t size)
{
    // For a size of 0 the C library may return null, so null means failure only when size is not
    // 0.
    void *t_block = malloc(size);
    if (t_block != nullptr && size != 0)
        memcpy(t_block, bytes, size);
    return t_block;
}

void TQCharSpanSetCString(TQCharSpan &x_span, const char *cstring)
{
    if (cstring == nullptr || *cstring == '\0')
    {
        x_span.length = 0;
        return;
    }
    x_span.chars = cstring;
    x_span.length = uint32_t(strlen(cstring));
}

bool TQCharSpanInitialize(TQCharSpan &r_span, const char *cstring)
{
    // A null text is stored as it is with length 0, unlike TQCharSpanSetCString, which keeps the
    // span's earlier pointer. The result is true in either case.
    r_span.chars = cstring;
    r_span.length = cstring != nullptr ? uint32_t(strlen(cstring)) : 0;
    return true;
}

char *TQCharSpanToCString(const TQCharSpan &span)
{
    return TQCStringDuplicateN(span.chars, span.length);
}

bool TQCharSpanEqual(const TQCharSpan &left, const TQCharSpan &right)
{
    // Lengths are compared first, so the comparison below cannot read past the shorter span.
    if (left.length != right.length)
        return false;
    if (left.chars == right.chars)
        return true;
    return strncmp(left.chars, right.chars, left.length) == 0;
}

bool TQCharSpanEqualCaseless(const TQCharSpan &left, const TQCharSpan &right)
{
    if (left.length != right.length)
        return false;
    if (left.chars == right.chars)
        return true;
    return TQCStringCompareCaselessN(left.chars, right.chars, left.length) == 0;
}

// Folds by table: 0x41 becomes 0x61, and 0x10000C0 becomes 0xE0 + 0x1000000 = 0x10000E0. A plain
// code above 127, such as 0xC0, comes back unchanged.
uint32_t TQKeysymFoldCase(uint32_t keysym)
{
    // Unicode key codes carry the code point in their low 24 bits; only the
    // Latin-1 ones have a fold in the table.
    if (keysym >= 0x1000000 && keysym <= 0x10000FF)
        return kTQLowercaseTable[keysym & 0xFF] + 0x1000000u;
    if (keysym <= 127)
        return kTQLowercaseTable[keysym];
    return keysym;
}

bool TQCharSpanFindChar(TQCharSpan &x_span, uint32_t character, bool is_unicode)
{
    if (is_unicode)
    {
        // Steps by whole 16-bit units; an odd last byte is never read. For the units "a,b" (length
        // 6) a search for the comma stops at offset 2 and leaves length 4, with the comma as the
        // first unit.
        for (uint32_t t_offset = 0; t_offset + 1 < x_span.length; t_offset += 2)
        {
            uint16_t t_unit;
            // Copied out because the span's bytes need not be aligned for a 16-bit read.
            memcpy(&t_unit, x_span.chars + t_offset, sizeof(t_unit));
            if (t_unit == character)
            {
                x_span.chars += t_offset;
                x_span.length -= t_offset;
                return true;
            }
        }
        return false;
    }

    for (uint32_t t_offset = 0; t_offset < x_span.length; t_offset++)
        if (char_t(x_span.chars[t_offset]) == character)
        {
            x_span.chars += t_offset;
            x_span.length -= t_offset;
            return true;
        }
    return false;
}
