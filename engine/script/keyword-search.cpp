/*
 * Finds script words by caseless binary search in tables sorted by lower-cased native spelling.
 * One template serves both the keyword entries and the built-in constants, with TQKeywordCompare
 * as the order for each. Tokens come as a pointer and a length, as they need not end in 0.
 */
#include "engine/runtime/c-text.h"
#include "engine/script/keyword-tables.h"
#include "foundation/name.h"

int32_t TQKeywordCompare(const char *entry, const char_t *token, uindex_t length)
{
    const char_t *t_entry = reinterpret_cast<const char_t *>(entry);
    for (uindex_t i = 0; i < length; i++)
    {
        // An entry shorter than the token ends in 0, which sorts first.
        char_t t_left = TQNativeCharLowercase(t_entry[i]);
        char_t t_right = TQNativeCharLowercase(token[i]);
        if (t_left != t_right)
            return int32_t(t_left) - int32_t(t_right);
        // Both sides are 0 here, so the token itself holds a 0; going on would read past the
        // entry's end.
        if (t_entry[i] == 0)
            return 0;
    }
    char_t t_after = t_entry[length];
    if (t_after == 0)
        return 0;
    // For the token "end", an entry "ending" gives 1, so the search goes on below it.
    return t_after < 128 ? 1 : -1;
}

namespace
{

template <typename Entry>
int32_t Search(const Entry *entries, uint32_t count, const char_t *token, uindex_t length)
{
    if (length == 0)
        return -1;
    uint32_t t_low = 0;
    uint32_t t_high = count;
    while (t_low < t_high)
    {
        uint32_t t_middle = t_low + (t_high - t_low) / 2;
        int32_t t_order = TQKeywordCompare(entries[t_middle].name, token, length);
        if (t_order == 0)
            return int32_t(t_middle);
        if (t_order < 0)
            t_low = t_middle + 1;
        else
            t_high = t_middle;
    }
    return -1;
}

}  // namespace

int32_t TQKeywordSearch(const TQKeywordEntry *table, uint32_t count, const char_t *token, uindex_t length)
{
    return Search(table, count, token, length);
}

int32_t TQBuiltinConstantSearch(const char_t *token, uindex_t length)
{
    return Search(kTQBuiltinConstants, kTQBuiltinConstantCount, token, length);
}

bool TQTheFormPropertyName(uint16_t property_id, TQNameRef &r_name)
{
    if (property_id != kTQPropertyTheUrl)
        return false;
    r_name = TQNAME("url");
    return true;
}
