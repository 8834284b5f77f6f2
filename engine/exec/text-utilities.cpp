#include "engine/exec/text-utilities.h"

#include "foundation/foundation.h"
#include "foundation/text-utilities.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

void TQCStringFree(void *block)
{
    TQMemoryDeallocate(block);
}

bool TQCStringClone(const char *cstring, char *&r_clone)
{
    if (cstring == nullptr)
    {
        r_clone = nullptr;
        return true;
    }
    size_t t_length = strlen(cstring);
    char *t_clone = nullptr;
    if (!TQMemoryAllocate(t_length + 1, t_clone))
        return false;
    memcpy(t_clone, cstring, t_length + 1);
    r_clone = t_clone;
    return true;
}

bool TQCStringAppend(char *&x_cstring, const char *suffix)
{
    if (suffix == nullptr)
        return true;
    size_t t_length = x_cstring != nullptr ? strlen(x_cstring) : 0;
    size_t t_suffix = strlen(suffix);
    char *t_grown = nullptr;
    if (!TQMemoryReallocate(x_cstring, t_length + t_suffix + 1, t_grown))
        return false;
    memcpy(t_grown + t_length, suffix, t_suffix + 1);
    x_cstring = t_grown;
    return true;
}

uindex_t TQCStringLength(const char *cstring)
{
    return cstring != nullptr ? uindex_t(strlen(cstring)) : 0;
}

bool TQCStringIsEmpty(const char *cstring)
{
    return cstring == nullptr || *cstring == '\0';
}

bool TQCStringIsEqual(const char *left, const char *right)
{
    return strcmp(left != nullptr ? left : "", right != nullptr ? right : "") == 0;
}

bool TQCStringIsEqualCaseless(const char *left, const char *right)
{
    return strcasecmp(left != nullptr ? left : "", right != nullptr ? right : "") == 0;
}

bool TQCStringIsEqualN(const char *left, const char *right, uindex_t count)
{
    return strncmp(left != nullptr ? left : "", right != nullptr ? right : "", count) == 0;
}

bool TQCStringIsEqualNCaseless(const char *left, const char *right, uindex_t count)
{
    return strncasecmp(left != nullptr ? left : "", right != nullptr ? right : "", count) == 0;
}

namespace
{

bool Affix(const char *cstring, const char *affix, bool at_end, bool caseless)
{
    if (cstring == nullptr || affix == nullptr)
        return false;
    size_t t_length = strlen(cstring);
    size_t t_affix = strlen(affix);
    if (t_affix > t_length)
        return false;
    const char *t_from = at_end ? cstring + t_length - t_affix : cstring;
    return caseless ? strncasecmp(t_from, affix, t_affix) == 0 : strncmp(t_from, affix, t_affix) == 0;
}

bool CloneBytes(const char *bytes, size_t count, char *&r_clone)
{
    char *t_clone = nullptr;
    if (!TQMemoryAllocate(count + 1, t_clone))
        return false;
    memcpy(t_clone, bytes, count);
    t_clone[count] = '\0';
    r_clone = t_clone;
    return true;
}

bool Push(char **&x_array, uindex_t &x_count, uindex_t &x_capacity, char *piece)
{
    if (x_count == x_capacity)
    {
        uindex_t t_capacity = x_capacity == 0 ? 4 : x_capacity * 2;
        char **t_grown = nullptr;
        if (!TQMemoryReallocate(x_array, t_capacity * sizeof(char *), t_grown))
            return false;
        x_array = t_grown;
        x_capacity = t_capacity;
    }
    x_array[x_count++] = piece;
    return true;
}

}  // namespace

bool TQCStringBeginsWith(const char *cstring, const char *prefix)
{
    return Affix(cstring, prefix, false, false);
}

bool TQCStringBeginsWithCaseless(const char *cstring, const char *prefix)
{
    return Affix(cstring, prefix, false, true);
}

bool TQCStringEndsWith(const char *cstring, const char *suffix)
{
    return Affix(cstring, suffix, true, false);
}

bool TQCStringEndsWithCaseless(const char *cstring, const char *suffix)
{
    return Affix(cstring, suffix, true, true);
}

bool TQCStringSplit(const char *cstring, char separator, char **&r_pieces, uindex_t &r_count)
{
    r_pieces = nullptr;
    r_count = 0;
    if (cstring == nullptr)
        return true;
    uindex_t t_capacity = 0;
    const char *t_start = cstring;
    for (;;)
    {
        const char *t_end = strchr(t_start, separator);
        size_t t_length = t_end != nullptr ? size_t(t_end - t_start) : strlen(t_start);
        char *t_piece = nullptr;
        if (!CloneBytes(t_start, t_length, t_piece) || !Push(r_pieces, r_count, t_capacity, t_piece))
        {
            TQMemoryDeallocate(t_piece);
            TQCStringArrayFree(r_pieces, r_count);
            r_pieces = nullptr;
            r_count = 0;
            return false;
        }
        if (t_end == nullptr || separator == '\0')
            return true;
        t_start = t_end + 1;
    }
}

void TQCStringArrayFree(char **pieces, uindex_t count)
{
    if (pieces == nullptr)
        return;
    for (uindex_t i = 0; i < count; i++)
        TQMemoryDeallocate(pieces[i]);
    TQMemoryDeallocate(pieces);
}

bool TQCStringJoin(char *const *pieces, uindex_t count, char separator, char *&r_joined)
{
    size_t t_length = 0;
    for (uindex_t i = 0; i < count; i++)
        t_length += (pieces[i] != nullptr ? strlen(pieces[i]) : 0) + (i > 0 ? 1 : 0);
    char *t_joined = nullptr;
    if (!TQMemoryAllocate(t_length + 1, t_joined))
        return false;
    size_t t_at = 0;
    for (uindex_t i = 0; i < count; i++)
    {
        if (i > 0)
            t_joined[t_at++] = separator;
        if (pieces[i] != nullptr)
        {
            size_t t_piece = strlen(pieces[i]);
            memcpy(t_joined + t_at, pieces[i], t_piece);
            t_at += t_piece;
        }
    }
    t_joined[t_at] = '\0';
    r_joined = t_joined;
    return true;
}

bool TQCStringSplitArguments(const char *cstring, char **&r_words, uindex_t &r_count)
{
    r_words = nullptr;
    r_count = 0;
    if (cstring == nullptr)
        return true;
    uindex_t t_capacity = 0;
    const char *t_at = cstring;
    for (;;)
    {
        while (*t_at == ' ')
            t_at++;
        if (*t_at == '\0')
            return true;
        const char *t_start = t_at;
        if (*t_at == '"')
        {
            t_at++;
            while (*t_at != '\0' && *t_at != '"')
                t_at++;
            if (*t_at == '"')
                t_at++;
        }
        else
            while (*t_at != '\0' && *t_at != ' ')
                t_at++;
        char *t_word = nullptr;
        if (!CloneBytes(t_start, size_t(t_at - t_start), t_word) || !Push(r_words, r_count, t_capacity, t_word))
        {
            TQMemoryDeallocate(t_word);
            TQCStringArrayFree(r_words, r_count);
            r_words = nullptr;
            r_count = 0;
            return false;
        }
    }
}

bool TQCStringCloneBytes(const char *bytes, uindex_t count, char *&r_clone)
{
    return CloneBytes(bytes, count, r_clone);
}

bool TQCStringFormatV(char *&r_cstring, const char *format, va_list args)
{
    va_list t_measure;
    va_copy(t_measure, args);
    int t_length = vsnprintf(nullptr, 0, format, t_measure);
    va_end(t_measure);
    char *t_text = nullptr;
    if (t_length < 0 || !TQMemoryAllocate(size_t(t_length) + 1, t_text))
        return false;
    vsnprintf(t_text, size_t(t_length) + 1, format, args);
    r_cstring = t_text;
    return true;
}

bool TQCStringFormat(char *&r_cstring, const char *format, ...)
{
    va_list t_args;
    va_start(t_args, format);
    bool t_made = TQCStringFormatV(r_cstring, format, t_args);
    va_end(t_args);
    return t_made;
}

bool TQCStringAppendFormat(char *&x_cstring, const char *format, ...)
{
    va_list t_args;
    va_start(t_args, format);
    char *t_suffix = nullptr;
    bool t_made = TQCStringFormatV(t_suffix, format, t_args);
    va_end(t_args);
    t_made = t_made && TQCStringAppend(x_cstring, t_suffix);
    TQMemoryDeallocate(t_suffix);
    return t_made;
}

bool TQCStringFirstIndexOfChar(const char *cstring, char c, uindex_t &r_index)
{
    const char *t_found = cstring != nullptr ? strchr(cstring, c) : nullptr;
    if (t_found == nullptr || c == '\0')
        return false;
    r_index = uindex_t(t_found - cstring);
    return true;
}

bool TQCStringLastIndexOfChar(const char *cstring, char c, uindex_t &r_index)
{
    const char *t_found = cstring != nullptr ? strrchr(cstring, c) : nullptr;
    if (t_found == nullptr || c == '\0')
        return false;
    r_index = uindex_t(t_found - cstring);
    return true;
}

bool TQCStringFirstIndexOf(const char *cstring, const char *sought, uindex_t &r_index)
{
    const char *t_found = cstring != nullptr && sought != nullptr ? strstr(cstring, sought) : nullptr;
    if (t_found == nullptr)
        return false;
    r_index = uindex_t(t_found - cstring);
    return true;
}

bool TQCStringLastIndexOf(const char *cstring, const char *sought, uindex_t &r_index)
{
    if (cstring == nullptr || sought == nullptr)
        return false;
    size_t t_length = strlen(cstring);
    size_t t_sought = strlen(sought);
    if (t_sought > t_length)
        return false;
    for (size_t t_at = t_length - t_sought + 1; t_at-- > 0;)
        if (memcmp(cstring + t_at, sought, t_sought) == 0)
        {
            r_index = uindex_t(t_at);
            return true;
        }
    return false;
}

bool TQCStringContains(const char *cstring, const char *sought)
{
    uindex_t t_index;
    return TQCStringFirstIndexOf(cstring, sought, t_index);
}

bool TQNativeBytesCopyAsUTF8(const uint8_t *bytes, uindex_t count, char *&r_utf8)
{
    char *t_utf8 = nullptr;
    if (!TQMemoryAllocate(size_t(count) * 2 + 1, t_utf8))
        return false;
    size_t t_at = 0;
    for (uindex_t i = 0; i < count; i++)
    {
        uint8_t t_byte = bytes[i];
        if (t_byte < 0x80)
            t_utf8[t_at++] = char(t_byte);
        else
        {
            t_utf8[t_at++] = char(0xC0 + (t_byte >> 6));
            t_utf8[t_at++] = char(0x80 + (t_byte & 0x3F));
        }
    }
    t_utf8[t_at] = '\0';
    r_utf8 = t_utf8;
    return true;
}

bool TQCStringCopyAsUTF8(const char *cstring, char *&r_utf8)
{
    const char *t_text = cstring != nullptr ? cstring : "";
    return TQNativeBytesCopyAsUTF8(reinterpret_cast<const uint8_t *>(t_text), uindex_t(strlen(t_text)), r_utf8);
}

bool TQCStringCopyAsUTF16(const char *cstring, unichar_t *&r_units)
{
    const char *t_text = cstring != nullptr ? cstring : "";
    const uint8_t *t_bytes = reinterpret_cast<const uint8_t *>(t_text);
    uindex_t t_length = uindex_t(strlen(t_text));
    uindex_t t_size = TQUTF8DecodeToUTF16(t_bytes, t_length, nullptr, 0);
    unichar_t *t_units = nullptr;
    if (!TQMemoryAllocate(size_t(t_size) + sizeof(unichar_t), t_units))
        return false;
    uindex_t t_written = TQUTF8DecodeToUTF16(t_bytes, t_length, t_units, t_size);
    t_units[t_written / sizeof(unichar_t)] = 0;
    r_units = t_units;
    return true;
}

bool TQUnicodeCopyAsUTF8CString(const unichar_t *units, uindex_t count, char *&r_utf8)
{
    uindex_t t_size = TQUTF16EncodeToUTF8(units, count, nullptr, 0);
    char *t_utf8 = nullptr;
    if (!TQMemoryAllocate(size_t(t_size) + 1, t_utf8))
        return false;
    uindex_t t_written = TQUTF16EncodeToUTF8(units, count, reinterpret_cast<uint8_t *>(t_utf8), t_size);
    t_utf8[t_written] = '\0';
    r_utf8 = t_utf8;
    return true;
}

bool TQUnicodeCopyAsUTF8CStringZ(const unichar_t *units, char *&r_utf8)
{
    if (units == nullptr)
        return false;
    uindex_t t_count = 0;
    while (units[t_count] != 0)
        t_count++;
    return TQUnicodeCopyAsUTF8CString(units, t_count, r_utf8);
}

// ---- singly linked nodes ----

void TQListAppendNode(TQListNode *&x_list, TQListNode *node)
{
    node->next = nullptr;
    TQListNode **t_link = &x_list;
    while (*t_link != nullptr)
        t_link = &(*t_link)->next;
    *t_link = node;
}

void TQListPushNode(TQListNode *&x_list, TQListNode *node)
{
    node->next = x_list;
    x_list = node;
}

TQListNode *TQListPopNode(TQListNode *&x_list)
{
    TQListNode *t_head = x_list;
    x_list = t_head->next;
    t_head->next = nullptr;
    return t_head;
}

void TQListRemoveNode(TQListNode *&x_list, TQListNode *node)
{
    for (TQListNode **t_link = &x_list; *t_link != nullptr; t_link = &(*t_link)->next)
        if (*t_link == node)
        {
            *t_link = node->next;
            node->next = nullptr;
            return;
        }
}

// ---- lists and values ----

bool TQListAppendCString(TQListRef list, const char *cstring)
{
    const char *t_text = cstring != nullptr ? cstring : "";
    return TQListAppendNativeChars(list, reinterpret_cast<const char_t *>(t_text), uindex_t(strlen(t_text)));
}

bool TQListAppendUnsigned(TQListRef list, uint32_t value)
{
    return TQListAppendFormat(list, "%u", unsigned(value));
}

bool TQValueIsArray(TQValueRef value)
{
    return value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeArray;
}

bool TQNativeStringCopyAsString(const char_t *chars, uindex_t count, TQStringRef &r_string)
{
    return TQStringCreateWithNativeChars(chars, count, r_string);
}

bool TQNativeCharsIsEqual(TQStringRef string, const char_t *chars, uindex_t count, TQStringCompareOption option)
{
    return TQStringIsEqualToNativeChars(string, chars, count, option);
}

void TQDataGetSpan(TQDataRef data, const uint8_t *&r_bytes, uindex_t &r_count)
{
    r_bytes = TQDataGetBytePtr(data);
    r_count = TQDataGetLength(data);
}

bool TQNumberIsNaN(double number)
{
    return std::isnan(number);
}

bool TQNumberIsFinite(double number)
{
    return std::isfinite(number);
}

namespace
{

bool NativeCString(TQStringRef string, char *&r_text)
{
    char_t *t_native = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToNative(string, t_native, t_count))
        return false;
    char *t_text = nullptr;
    bool t_ok = CloneBytes(reinterpret_cast<const char *>(t_native), t_count, t_text) && strlen(t_text) == t_count;
    TQMemoryDeallocate(t_native);
    if (!t_ok)
    {
        TQMemoryDeallocate(t_text);
        return false;
    }
    r_text = t_text;
    return true;
}

}  // namespace

bool TQStringToIntegerStrict(TQStringRef string, int32_t &r_integer)
{
    char *t_text = nullptr;
    if (!NativeCString(string, t_text))
        return false;
    char *t_end = nullptr;
    errno = 0;
    long t_value = strtol(t_text, &t_end, 10);
    bool t_ok = *t_text != '\0' && *t_end == '\0' && errno == 0 && t_value >= INT32_MIN && t_value <= INT32_MAX;
    TQMemoryDeallocate(t_text);
    if (t_ok)
        r_integer = int32_t(t_value);
    return t_ok;
}

bool TQStringToRealStrict(TQStringRef string, double &r_real)
{
    char *t_text = nullptr;
    if (!NativeCString(string, t_text))
        return false;
    char *t_end = nullptr;
    double t_value = strtod(t_text, &t_end);
    bool t_ok = *t_text != '\0' && *t_end == '\0';
    TQMemoryDeallocate(t_text);
    if (t_ok)
        r_real = t_value;
    return t_ok;
}

bool TQBufferAppendBytes(TQByteBuffer &x_buffer, const void *bytes, uindex_t count)
{
    if (count == 0)
        return true;
    if (uint64_t(x_buffer.length) + count > UINT32_MAX)
        return false;
    if (x_buffer.length + count > x_buffer.capacity)
    {
        uint8_t *t_grown = nullptr;
        if (!TQMemoryReallocate(x_buffer.bytes, x_buffer.length + count, t_grown))
            return false;
        x_buffer.bytes = t_grown;
        x_buffer.capacity = x_buffer.length + count;
    }
    memcpy(x_buffer.bytes + x_buffer.length, bytes, count);
    x_buffer.length += count;
    return true;
}

bool TQBufferAppendInt32(TQByteBuffer &x_buffer, int32_t value)
{
    return TQBufferAppendBytes(x_buffer, &value, 4);
}

bool TQBufferAppendBlock(TQByteBuffer &x_buffer, const void *bytes, uindex_t count)
{
    return TQBufferAppendInt32(x_buffer, int32_t(count)) && TQBufferAppendBytes(x_buffer, bytes, count);
}

bool TQBufferReadBytes(TQByteCursor &x_cursor, void *r_bytes, uindex_t count)
{
    if (x_cursor.offset > x_cursor.length || x_cursor.length - x_cursor.offset < count)
        return false;
    if (count != 0)
        memcpy(r_bytes, x_cursor.bytes + x_cursor.offset, count);
    x_cursor.offset += count;
    return true;
}

bool TQBufferReadInt32(TQByteCursor &x_cursor, int32_t &r_value)
{
    return TQBufferReadBytes(x_cursor, &r_value, 4);
}

bool TQBufferReadBlock(TQByteCursor &x_cursor, uint8_t *&r_bytes, uindex_t &r_count)
{
    TQByteCursor t_cursor = x_cursor;
    int32_t t_length = 0;
    if (!TQBufferReadInt32(t_cursor, t_length) || t_length < 0)
        return false;
    uint8_t *t_bytes = nullptr;
    if (t_length > 0)
    {
        if (uindex_t(t_length) > t_cursor.length - t_cursor.offset || !TQMemoryAllocate(size_t(t_length), t_bytes))
            return false;
        if (!TQBufferReadBytes(t_cursor, t_bytes, uindex_t(t_length)))
        {
            TQMemoryDeallocate(t_bytes);
            return false;
        }
    }
    x_cursor = t_cursor;
    r_bytes = t_bytes;
    r_count = uindex_t(t_length);
    return true;
}
