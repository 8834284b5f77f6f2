// C text and character spans.

#include "engine/runtime/c-text.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

const char_t kTQLowercaseTable[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xD7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xDF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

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
        for (uint32_t t_offset = 0; t_offset + 1 < x_span.length; t_offset += 2)
        {
            uint16_t t_unit;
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
