/*
 * Sorts strings, key/value pairs, container text and field content with one stable merge sort that
 * orders indices rather than the values themselves. Keys are worked out once per item before the
 * sort starts, as doubles for numbers and dates and as bytes or strings for the rest; a key that
 * cannot be made falls back to a substitute instead of stopping the sort. Text is cut at the line
 * or item delimiter, its pieces are sorted and then joined again, with a shorter route for native
 * text that has no key expression. Field lines are sorted as text first, and the resulting order
 * is then applied to the paragraphs. Conversions save and restore the status of the context, so a
 * value that does not convert leaves no error behind.
 */
#include "engine/exec/sorting.h"

#include "engine/exec/patterns.h"
#include "engine/objects/field/field.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/date-time.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number-text.h"
#include "foundation/text-utilities.h"
#include "foundation/unicode.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{

// The comparison option sits in the low two bits of the options word and the higher bits are
// dropped, so 6 gives 2.
TQStringCompareOption OptionOf(uint32_t options)
{
    return TQStringCompareOption(options & 3);
}

// ---- the stable merge sort ----

// Sorts count indices; ties keep their order in both directions. compare
// gives <0, 0, >0 for the keys of two indices.
template <typename Compare>
bool MergeSort(uindex_t *indices, uindex_t count, bool descending, Compare compare)
{
    // Zero or one index is in order already, and returning here also avoids an allocation that
    // could fail.
    if (count < 2)
        return true;
    uindex_t *t_work = new (std::nothrow) uindex_t[count];
    if (t_work == nullptr)
        return false;
    // Each pass merges runs out of t_from into t_to, then the two swap roles. t_work keeps the
    // allocated address throughout, so the delete at the end is right whichever buffer holds the
    // result.
    uindex_t *t_from = indices, *t_to = t_work;
    for (uindex_t t_width = 1; t_width < count; t_width *= 2)
    {
        for (uindex_t t_low = 0; t_low < count; t_low += 2 * t_width)
        {
            // Both bounds are clamped to count. With 5 indices and width 2, the last round starts
            // at 4 and gets mid 5 and high 5, so its right run is empty and the lone index is just
            // copied across.
            uindex_t t_mid = t_low + t_width < count ? t_low + t_width : count;
            uindex_t t_high = t_mid + t_width < count ? t_mid + t_width : count;
            uindex_t l = t_low, r = t_mid, o = t_low;
            while (l < t_mid && r < t_high)
            {
                int32_t t_order = compare(t_from[l], t_from[r]);
                // On a tie the left run wins in both directions, which is what keeps the sort
                // stable. Reversing an ascending result instead would also reverse the items with
                // equal keys.
                bool t_take_left = descending ? t_order >= 0 : t_order <= 0;
                t_to[o++] = t_take_left ? t_from[l++] : t_from[r++];
            }
            while (l < t_mid)
                t_to[o++] = t_from[l++];
            while (r < t_high)
                t_to[o++] = t_from[r++];
        }
        uindex_t *t_swap = t_from;
        t_from = t_to;
        t_to = t_swap;
    }
    // After an odd number of passes the result lies in the work buffer and must be copied back: 2
    // indices take one pass and need the copy, 3 take two passes and do not.
    if (t_from != indices)
        memcpy(indices, t_from, count * sizeof(uindex_t));
    delete[] t_work;
    return true;
}

// Compares rather than subtracts, as a difference cut down to an integer would make 0.5 and 0.2 a
// tie.
int32_t CompareDoubles(double left, double right)
{
    return left < right ? -1 : left > right ? 1 : 0;
}

// Orders by unsigned byte value; when one key is the beginning of the other the shorter comes
// first, so "ab" sorts before "abc".
int32_t CompareBytes(const uint8_t *left, uindex_t left_length, const uint8_t *right, uindex_t right_length)
{
    uindex_t t_common = left_length < right_length ? left_length : right_length;
    // With no common bytes memcmp is not called, so a null pointer with length 0 is accepted.
    // TQSortValueList passes exactly that for a pair without a key.
    int t_order = t_common != 0 ? memcmp(left, right, t_common) : 0;
    if (t_order != 0)
        return t_order;
    return left_length < right_length ? -1 : left_length > right_length ? 1 : 0;
}

// ---- keys ----

// Conversions used as tests must not leave the context failed.
bool ToReal(TQExecContext &ctxt, TQValueRef value, double &r_real)
{
    TQExecStatus t_status = ctxt.status;
    bool t_ok = ctxt.convertToReal(value, r_real);
    ctxt.status = t_status;
    return t_ok;
}

// When this returns true the caller owns r_string and must release it; when it returns false
// r_string must not be read.
bool ToString(TQExecContext &ctxt, TQValueRef value, TQStringRef &r_string)
{
    TQExecStatus t_status = ctxt.status;
    bool t_ok = ctxt.convertToString(value, r_string);
    ctxt.status = t_status;
    return t_ok;
}

// Tries the whole value as a number first, then the number at the start of its text. Whatever
// yields neither gets the lowest key, so such items tie and keep their order among themselves.
double NumericKey(TQExecContext &ctxt, TQValueRef value)
{
    if (value == nullptr || TQValueIsEmpty(value))
        return kTQSortKeyLowest;
    double t_real;
    if (ToReal(ctxt, value, t_real))
        return t_real;
    TQStringRef t_text;
    if (!ToString(ctxt, value, t_text))
        return kTQSortKeyLowest;
    // The run of number characters after leading white space: " 12abc" is 12.
    uindex_t t_length = TQStringGetLength(t_text);
    uindex_t t_start = 0;
    while (t_start < t_length && TQUnicodeIsWhitespace(TQStringGetCharAtIndex(t_text, t_start)))
        t_start++;
    // The run is gathered by character alone, without checking that it forms a number: "3.5kg"
    // gives "3.5", while "12-3x" gives "12-3", and the conversion below decides whether that
    // counts.
    uindex_t t_end = t_start;
    for (; t_end < t_length; t_end++)
    {
        unichar_t c = TQStringGetCharAtIndex(t_text, t_end);
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == '+'))
            break;
    }
    double t_key = kTQSortKeyLowest;
    TQStringRef t_run;
    // An empty run, as from "abc", skips the conversion and leaves the key at its lowest value.
    if (t_end > t_start && TQStringCopySubstring(t_text, TQRangeMake(t_start, t_end - t_start), t_run))
    {
        if (!ToReal(ctxt, t_run, t_key))
            t_key = kTQSortKeyLowest;
        TQValueRelease(t_run);
    }
    TQValueRelease(t_text);
    return t_key;
}

// The key is a count of seconds, so dates written in different forms compare by the moment they
// mean. Values that do not parse share the lowest key and keep their relative order.
double DateTimeKey(TQExecContext &ctxt, TQValueRef value)
{
    if (value == nullptr)
        return kTQSortKeyLowest;
    TQExecStatus t_status = ctxt.status;
    TQDateTime t_record;
    double t_seconds;
    // The record is filled by the parse, so the conversion to seconds may run only after the parse
    // has succeeded.
    bool t_ok = ctxt.parseDateTime(value, 0, 0, t_record) && t_record.universalToSeconds(t_seconds);
    ctxt.status = t_status;
    return t_ok ? t_seconds : kTQSortKeyLowest;
}

// The text of a value, or empty text.
TQStringRef TextKey(TQExecContext &ctxt, TQValueRef value)
{
    TQStringRef t_text;
    if (value != nullptr && ToString(ctxt, value, t_text))
        return t_text;
    // The shared empty string is retained here so that callers can release the result without
    // knowing which way it came.
    return static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
}

// The bytes of a value, or no bytes.
std::string BinaryKey(TQExecContext &ctxt, TQValueRef value)
{
    TQDataRef t_data;
    TQExecStatus t_status = ctxt.status;
    bool t_ok = value != nullptr && ctxt.convertToData(value, t_data);
    ctxt.status = t_status;
    // t_data is set only by a successful conversion, so this return has to come before its first
    // use.
    if (!t_ok)
        return std::string();
    // The bytes are copied out, which lets the data be released before returning.
    std::string t_bytes(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), TQDataGetLength(t_data));
    TQValueRelease(t_data);
    return t_bytes;
}

// Gives null on failure, and both users carry on without a collator: InternationalKey uses code
// units and TQSortValueList compares the strings exactly. A collator that is returned must be
// destroyed by the caller.
TQUnicodeCollatorRef CreateCollator(uint32_t options)
{
    TQUnicodeCollatorRef t_collator = nullptr;
    if (!TQUnicodeCreateCollator(g_text_locales[0], TQUnicodeCollateFlagsForOption(OptionOf(options)), t_collator))
        return nullptr;
    return t_collator;
}

// The buffer gets its full size first because the characters are written straight into it. Empty
// text leaves r_units empty and reads nothing from the string.
bool StringUnits(TQStringRef string, std::u16string &r_units)
{
    uindex_t t_length = TQStringGetLength(string);
    r_units.resize(t_length);
    if (t_length != 0)
        TQStringGetChars(string, TQRangeMake(0, t_length), reinterpret_cast<unichar_t *>(r_units.data()));
    return true;
}

// The collator's sort key; without a collator the code units, high byte first,
// which orders as the units do.
std::string InternationalKey(TQUnicodeCollatorRef collator, TQStringRef text)
{
    std::u16string t_units;
    StringUnits(text, t_units);
    if (collator != nullptr)
    {
        uint8_t *t_key = nullptr;
        uindex_t t_length = 0;
        if (TQUnicodeCreateSortKeyWithCollator(collator, reinterpret_cast<const unichar_t *>(t_units.data()),
                                               uindex_t(t_units.size()), t_key, t_length))
        {
            // The key buffer belongs to this function once created, so it is copied and then freed
            // here.
            std::string t_bytes(reinterpret_cast<const char *>(t_key), t_length);
            TQMemoryDeallocate(t_key);
            return t_bytes;
        }
    }
    std::string t_bytes;
    // The high byte has to come first for a byte comparison to follow the units: 0x00FF gives 00
    // FF and 0x0100 gives 01 00, in the right order. Low byte first would give FF 00 and 00 01,
    // the wrong way round.
    for (char16_t t_unit : t_units)
    {
        t_bytes += char(t_unit >> 8);
        t_bytes += char(t_unit & 0xFF);
    }
    return t_bytes;
}

// Finds the global variable through which a key expression sees its item. A null result makes
// EvalKeyExpression fail for every item, which its callers handle as they do any failed key.
TQVariable *EachVariable()
{
    TQVariable *t_each = nullptr;
    if (!TQVariableLookupGlobal(kTQEachName != nullptr ? kTQEachName : TQNAME("each"), t_each))
        return nullptr;
    return t_each;
}

// The key expression's value for an item, or null when it fails. The error
// lock is the caller's.
TQValueRef EvalKeyExpression(TQExecContext &ctxt, TQVariable *each, TQExpression *key, TQValueRef item)
{
    TQValueRef t_value = nullptr;
    // The item must be stored in the variable before the key is evaluated, since the expression
    // reads it from there. The tests run left to right, so a missing variable or a failed store
    // skips the evaluation.
    if (each == nullptr || !each->modify(ctxt, item, 0) || !ctxt.evalAsValue(key, 0, t_value))
    {
        // The status goes back to normal so that one failing key does not end the sort; the
        // callers choose what stands in for it. A value that is returned belongs to the caller.
        ctxt.status = kTQExecStatusNormal;
        return nullptr;
    }
    return t_value;
}

// Byte keys live in one pool, in item order, so that comparisons during the
// sort read memory close together.
struct ItemKey
{
    // Set only for text sorts. The key holds a reference, which TQStringsSortItems releases during
    // its cleanup.
    TQStringRef text = nullptr;
    // A position in the pool rather than a pointer, because the pool may move in memory while
    // later keys are appended.
    size_t offset = 0;
    size_t length = 0;
    double number = 0;
    // Native text whose folded form goes straight into the pool.
    bool fold_native = false;
};

// The offset is the pool's size before the append, so it must be read first.
void PoolAppend(std::string &x_pool, ItemKey &x_key, const std::string &bytes)
{
    x_key.offset = x_pool.size();
    x_key.length = bytes.size();
    x_pool += bytes;
}

}  // namespace

// On success r_items is a new array whose strings each carry their own reference, and the caller
// releases both; the input array is left as it was. With a count of 0 the call succeeds without
// setting r_items or r_count, so callers start them at null and 0.
bool TQStringsSortItems(TQExecContext &ctxt, uint32_t direction, uint32_t type, TQStringRef *items, uindex_t count,
                        TQExpression *key, TQStringRef *&r_items, uindex_t &r_count)
{
    if (count == 0)
        return true;
    // A type outside the known range sorts as text. TQExecSortTextChunks applies the same rule
    // when it chooses its route, so the two must stay in step.
    if (type < kTQSortTypeText || type > kTQSortTypeDateTime)
        type = kTQSortTypeText;

    ItemKey *t_keys = new (std::nothrow) ItemKey[count];
    uindex_t *t_indices = new (std::nothrow) uindex_t[count];
    // The trailing parentheses set the array to nulls, as they do for the values below, where the
    // cleanup relies on null to tell which slots were filled.
    TQStringRef *t_sorted = new (std::nothrow) TQStringRef[count]();
    bool t_ok = t_keys != nullptr && t_indices != nullptr && t_sorted != nullptr;

    // The key values: the items, or what the expression makes of each.
    TQValueRef *t_values = t_ok ? new (std::nothrow) TQValueRef[count]() : nullptr;
    t_ok = t_ok && t_values != nullptr;
    if (t_ok)
    {
        // The variable is looked up once and reused for all the items.
        TQVariable *t_each = key != nullptr ? EachVariable() : nullptr;
        // The lock is held across the whole loop, as EvalKeyExpression expects, and nothing
        // between here and the matching decrement leaves the function.
        if (key != nullptr)
            TQErrorLockCount++;
        for (uindex_t i = 0; i < count; i++)
        {
            TQValueRef t_value = key != nullptr ? EvalKeyExpression(ctxt, t_each, key, items[i]) : nullptr;
            // When the key expression fails the item itself becomes the key. It is retained so
            // that each filled slot holds one reference for the cleanup to release.
            t_values[i] = t_value != nullptr ? t_value : TQValueRetain(items[i]);
        }
        if (key != nullptr)
            TQErrorLockCount--;
    }

    TQUnicodeCollatorRef t_collator = t_ok && type == kTQSortTypeInternational ? CreateCollator(ctxt.options) : nullptr;
    std::string t_pool;
    for (uindex_t i = 0; t_ok && i < count; i++)
    {
        t_indices[i] = i;
        switch (type)
        {
        case kTQSortTypeNumeric:
            t_keys[i].number = NumericKey(ctxt, t_values[i]);
            break;
        case kTQSortTypeDateTime:
            t_keys[i].number = DateTimeKey(ctxt, t_values[i]);
            break;
        case kTQSortTypeBinary:
            PoolAppend(t_pool, t_keys[i], BinaryKey(ctxt, t_values[i]));
            break;
        case kTQSortTypeInternational:
        {
            TQStringRef t_text = TextKey(ctxt, t_values[i]);
            PoolAppend(t_pool, t_keys[i], InternationalKey(t_collator, t_text));
            TQValueRelease(t_text);
            break;
        }
        default:
        {
            TQStringRef t_text = TextKey(ctxt, t_values[i]);
            // Native text folds through the lower-case table, as the
            // string's own fold would, on its way into the pool.
            if (OptionOf(ctxt.options) != kTQStringCompareExact && TQStringIsNative(t_text))
                t_keys[i].fold_native = (OptionOf(ctxt.options) & kTQStringCompareCaseless) != 0;
            else if (OptionOf(ctxt.options) != kTQStringCompareExact)
            {
                TQStringRef t_folded;
                t_ok = TQStringMutableCopyAndRelease(t_text, t_folded) &&
                       TQStringFold(t_folded, OptionOf(ctxt.options));
                t_text = t_ok ? t_folded : nullptr;
                if (!t_ok && t_folded != nullptr)
                    TQValueRelease(t_folded);
            }
            t_keys[i].text = t_text;
            break;
        }
        }
    }
    // The pool now holds finished sort keys, so the comparisons no longer need the collator.
    if (t_collator != nullptr)
        TQUnicodeDestroyCollator(t_collator);

    // Text keys compare as bytes: native bytes when every key is native, else
    // UTF-16 high byte first; either way in the order of their code units.
    if (t_ok && type != kTQSortTypeNumeric && type != kTQSortTypeDateTime && type != kTQSortTypeBinary &&
        type != kTQSortTypeInternational)
    {
        // One key that is not native forces two bytes per unit on all of them, because keys of
        // different widths cannot be compared byte by byte. "ab" is 61 62 in an all-native pool
        // and 00 61 00 62 otherwise.
        bool t_all_native = true;
        size_t t_total = 0;
        for (uindex_t i = 0; i < count; i++)
        {
            t_all_native = t_all_native && TQStringIsNative(t_keys[i].text);
            t_total += TQStringGetLength(t_keys[i].text);
        }
        // The pool gets its final size in one step, so addresses into it stay valid while the keys
        // are written.
        t_pool.resize(t_all_native ? t_total : 2 * t_total);
        size_t t_offset = 0;
        for (uindex_t i = 0; i < count; i++)
        {
            TQStringRef t_text = t_keys[i].text;
            uindex_t t_length = TQStringGetLength(t_text);
            t_keys[i].offset = t_offset;
            if (t_all_native)
            {
                // For an empty last key the offset equals the pool's size, a position std::string
                // lets us refer to; nothing is written there because the length is 0.
                char_t *t_key = reinterpret_cast<char_t *>(&t_pool[t_offset]);
                if (t_length != 0)
                    TQStringGetNativeChars(t_text, TQRangeMake(0, t_length), t_key);
                // The table maps one byte to one byte, so folding in place leaves the length as it
                // was summed above.
                if (t_keys[i].fold_native)
                    for (uindex_t k = 0; k < t_length; k++)
                        t_key[k] = kTQNativeLowercaseTable[t_key[k]];
                t_keys[i].length = t_length;
            }
            else
            {
                std::u16string t_units;
                StringUnits(t_text, t_units);
                if (t_keys[i].fold_native)
                    for (char16_t &t_unit : t_units)
                        t_unit = kTQNativeLowercaseTable[t_unit & 0xFF];
                for (size_t k = 0; k < t_units.size(); k++)
                {
                    t_pool[t_offset + 2 * k] = char(t_units[k] >> 8);
                    t_pool[t_offset + 2 * k + 1] = char(t_units[k] & 0xFF);
                }
                t_keys[i].length = 2 * t_units.size();
            }
            t_offset += t_keys[i].length;
        }
    }

    if (t_ok)
    {
        bool t_descending = direction == kTQSortDescending;
        if (type == kTQSortTypeNumeric || type == kTQSortTypeDateTime)
        {
            // The numbers side by side, as the byte keys are.
            double *t_numbers = new (std::nothrow) double[count];
            // A failed allocation skips both the copy and the sort, and deleting the null pointer
            // afterwards does nothing.
            t_ok = t_numbers != nullptr;
            for (uindex_t i = 0; t_ok && i < count; i++)
                t_numbers[i] = t_keys[i].number;
            t_ok = t_ok && MergeSort(t_indices, count, t_descending, [&](uindex_t l, uindex_t r) {
                       return CompareDoubles(t_numbers[l], t_numbers[r]);
                   });
            delete[] t_numbers;
        }
        else
        {
            // The comparisons read through this pointer, so the pool must not grow from here until
            // the sort is done.
            const uint8_t *t_bytes = reinterpret_cast<const uint8_t *>(t_pool.data());
            t_ok = MergeSort(t_indices, count, t_descending, [&](uindex_t l, uindex_t r) {
                return CompareBytes(t_bytes + t_keys[l].offset, uindex_t(t_keys[l].length),
                                    t_bytes + t_keys[r].offset, uindex_t(t_keys[r].length));
            });
        }
    }
    // Indices turn into strings only after every step that can fail. Each string is retained, so
    // the caller can release the input and the result separately.
    if (t_ok)
        for (uindex_t i = 0; i < count; i++)
            t_sorted[i] = static_cast<TQStringRef>(TQValueRetain(items[t_indices[i]]));

    if (t_values != nullptr)
        for (uindex_t i = 0; i < count; i++)
            if (t_values[i] != nullptr)
                TQValueRelease(t_values[i]);
    if (t_keys != nullptr)
        for (uindex_t i = 0; i < count; i++)
            if (t_keys[i].text != nullptr)
                TQValueRelease(t_keys[i].text);
    delete[] t_values;
    delete[] t_keys;
    delete[] t_indices;
    // On failure t_sorted holds no references yet, so freeing the array alone is enough.
    if (!t_ok)
    {
        delete[] t_sorted;
        return false;
    }
    r_items = t_sorted;
    r_count = count;
    return true;
}

// ---- key/value pairs ----

void TQExecContextEvalSortKey(TQExecContext &ctxt, TQSortValue *pairs, uindex_t &x_index, uint32_t type,
                              TQValueRef item, void *item_tag, TQExpression *key)
{
    // Fills the next slot and moves x_index past it; the caller provides the room. The kind of key
    // depends on type, and TQSortValueList casts it back on that basis, so both calls must be
    // given the same type. TQSortValueListClear releases the keys.
    TQSortValue &t_pair = pairs[x_index++];
    t_pair.key = nullptr;
    t_pair.number = 0;
    t_pair.item = item_tag;

    TQValueRef t_value = nullptr;
    if (key != nullptr)
    {
        TQErrorLockCount++;
        // Unlike in TQStringsSortItems, a failed expression is not replaced by the item: t_value
        // stays null, and the pair gets the lowest number, no bytes or empty text.
        t_value = EvalKeyExpression(ctxt, EachVariable(), key, item);
        TQErrorLockCount--;
    }
    else if (item != nullptr)
        t_value = TQValueRetain(item);

    switch (type)
    {
    case kTQSortTypeNumeric:
        t_pair.number = NumericKey(ctxt, t_value);
        break;
    case kTQSortTypeDateTime:
        t_pair.number = DateTimeKey(ctxt, t_value);
        break;
    case kTQSortTypeBinary:
    {
        std::string t_bytes = BinaryKey(ctxt, t_value);
        TQDataRef t_data;
        // If the data cannot be created the key stays null, which the sort reads as no bytes.
        if (TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(t_bytes.data()), t_bytes.size(), t_data))
            t_pair.key = t_data;
        break;
    }
    default:
    {
        // International keys come through here too and are kept as strings; TQSortValueList
        // applies the collator to them later.
        TQStringRef t_text = TextKey(ctxt, t_value);
        if (!ctxt.getCaseSensitive())
        {
            // Case is folded into the key now, because the later comparison is exact. If the copy
            // or the lowering fails, the text as it stands remains the key, and either way exactly
            // one string is kept.
            TQStringRef t_lower;
            if (TQStringMutableCopy(t_text, t_lower))
            {
                if (TQStringLowercase(t_lower, g_text_locales[0]))
                {
                    TQValueRelease(t_text);
                    t_text = t_lower;
                }
                else
                    TQValueRelease(t_lower);
            }
        }
        t_pair.key = t_text;
        break;
    }
    }
    if (t_value != nullptr)
        TQValueRelease(t_value);
}

// Sorts the pairs in place. They are written back only once the whole sort has succeeded, so a
// false result leaves them in their former order with their keys intact.
bool TQSortValueList(TQSortValue *pairs, uindex_t count, uint32_t direction, uint32_t type, uint32_t options)
{
    if (count < 2)
        return true;
    uindex_t *t_indices = new (std::nothrow) uindex_t[count];
    TQSortValue *t_work = new (std::nothrow) TQSortValue[count];
    bool t_ok = t_indices != nullptr && t_work != nullptr;
    TQUnicodeCollatorRef t_collator = t_ok && type == kTQSortTypeInternational ? CreateCollator(options) : nullptr;
    if (t_ok)
    {
        for (uindex_t i = 0; i < count; i++)
            t_indices[i] = i;
        bool t_descending = direction == kTQSortDescending;
        // A null key reads as empty text. No reference is taken, so the comparisons have nothing
        // to release.
        auto t_text = [&](uindex_t i) {
            return pairs[i].key != nullptr ? static_cast<TQStringRef>(pairs[i].key) : kTQEmptyString;
        };
        switch (type)
        {
        case kTQSortTypeNumeric:
        case kTQSortTypeDateTime:
            t_ok = MergeSort(t_indices, count, t_descending, [&](uindex_t l, uindex_t r) {
                return CompareDoubles(pairs[l].number, pairs[r].number);
            });
            break;
        case kTQSortTypeBinary:
            t_ok = MergeSort(t_indices, count, t_descending, [&](uindex_t l, uindex_t r) {
                // The cast holds because TQExecContextEvalSortKey stores data under this type; a
                // missing key becomes a null pointer with length 0.
                TQDataRef a = static_cast<TQDataRef>(pairs[l].key), b = static_cast<TQDataRef>(pairs[r].key);
                return CompareBytes(a != nullptr ? TQDataGetBytePtr(a) : nullptr, a != nullptr ? TQDataGetLength(a) : 0,
                                    b != nullptr ? TQDataGetBytePtr(b) : nullptr, b != nullptr ? TQDataGetLength(b) : 0);
            });
            break;
        case kTQSortTypeInternational:
            if (t_collator != nullptr)
            {
                // The units are fetched anew for each comparison, so these keys cost more to
                // compare than the ready-made sort keys TQStringsSortItems uses.
                t_ok = MergeSort(t_indices, count, t_descending, [&](uindex_t l, uindex_t r) {
                    std::u16string a, b;
                    StringUnits(t_text(l), a);
                    StringUnits(t_text(r), b);
                    return TQUnicodeCollateWithCollator(t_collator, reinterpret_cast<const unichar_t *>(a.data()),
                                                        uindex_t(a.size()), reinterpret_cast<const unichar_t *>(b.data()),
                                                        uindex_t(b.size()));
                });
                break;
            }
            // The break above belongs to the collator branch, so without a collator control
            // reaches the exact comparison below.
            [[fallthrough]];
        default:
            t_ok = MergeSort(t_indices, count, t_descending, [&](uindex_t l, uindex_t r) {
                return TQStringCompareTo(t_text(l), t_text(r), kTQStringCompareExact);
            });
            break;
        }
    }
    if (t_collator != nullptr)
        TQUnicodeDestroyCollator(t_collator);
    if (t_ok)
    {
        // The new order is built aside, since writing straight into pairs would overwrite entries
        // still to be read. Indices 2, 0, 1 put the old third pair first.
        for (uindex_t i = 0; i < count; i++)
            t_work[i] = pairs[t_indices[i]];
        // The bits are copied without touching reference counts. That is right because each pair
        // appears exactly once in the new order, so every key still has one holder.
        memcpy(static_cast<void *>(pairs), t_work, count * sizeof(TQSortValue));
    }
    delete[] t_indices;
    delete[] t_work;
    return t_ok;
}

// Releases the keys but not the array or the items. Setting each key to null means a second call
// releases nothing twice.
void TQSortValueListClear(TQSortValue *pairs, uindex_t count)
{
    for (uindex_t i = 0; i < count; i++)
        if (pairs[i].key != nullptr)
        {
            TQValueRelease(pairs[i].key);
            pairs[i].key = nullptr;
        }
}

// ---- the sort command ----

namespace
{

// The numeric key of native text, as NumericKey gives it for a string of
// these characters.
double NativeNumericKey(const TQExecContext &ctxt, const char_t *chars, uindex_t count)
{
    double t_real;
    if (count == 0)
        return kTQSortKeyLowest;
    if (TQTypeConvertNativeCharsToReal(chars, count, ctxt.getConvertOctals(), t_real))
        return t_real;
    // Reached when the chunk does not convert as a whole. For "7.5kg" the run goes from 0 to 3 and
    // the key is 7.5; a run that is empty or does not convert gives the lowest key.
    uindex_t t_start = 0;
    while (t_start < count && TQUnicodeIsWhitespace(codepoint_t(chars[t_start])))
        t_start++;
    uindex_t t_end = t_start;
    while (t_end < count && ((chars[t_end] >= '0' && chars[t_end] <= '9') || chars[t_end] == '-' ||
                             chars[t_end] == '.' || chars[t_end] == '+'))
        t_end++;
    if (t_end > t_start &&
        TQTypeConvertNativeCharsToReal(chars + t_start, t_end - t_start, ctxt.getConvertOctals(), t_real))
        return t_real;
    return kTQSortKeyLowest;
}

// Native text sorted as text or as numbers by its own chunks, as the items
// would sort: the keys are the chunks' bytes, folded when caseless, or the
// numbers they read as, and the result is made from the chunks' ranges,
// without a string per chunk.
bool SortNativeTextChunks(TQExecContext &ctxt, const char_t *chars, uindex_t length, const char_t *delimiter,
                          uindex_t delimiter_length, bool lines, bool numeric, uint32_t direction,
                          TQStringRef &r_text)
{
    // The chunks' starts, then one past the last chunk's end.
    std::vector<uindex_t> t_starts, t_ends;
    // Records where each chunk starts and ends. For "b,a" with a comma the starts are 0 and 2 and
    // the ends 1 and 3.
    uindex_t t_at = 0;
    for (;;)
    {
        t_starts.push_back(t_at);
        const char_t *t_found = nullptr;
        for (uindex_t t_from = t_at; t_from < length && length - t_from >= delimiter_length;)
        {
            // Jumps to the next place the delimiter's first byte occurs, then compares the whole
            // delimiter there. This reads delimiter[0], so the delimiter must not be empty;
            // TQExecSortTextChunks turns an empty one away beforehand.
            const void *t_first = memchr(chars + t_from, delimiter[0], length - t_from);
            if (t_first == nullptr)
                break;
            uindex_t t_offset = uindex_t(static_cast<const char_t *>(t_first) - chars);
            if (length - t_offset < delimiter_length)
                break;
            if (memcmp(chars + t_offset, delimiter, delimiter_length) == 0)
            {
                t_found = chars + t_offset;
                break;
            }
            // After a partial match the search moves on by one byte, not by the delimiter's
            // length, or it could step over a real match: "aab" within "aaab" begins at 1, just
            // after the failed try at 0.
            t_from = t_offset + 1;
        }
        if (t_found == nullptr)
        {
            t_ends.push_back(length);
            break;
        }
        t_ends.push_back(uindex_t(t_found - chars));
        // A delimiter at the very end puts t_at at length, and the next round records an empty
        // last chunk there. The trailing test below recognises a final line end by that start.
        t_at = uindex_t(t_found - chars) + delimiter_length;
    }
    uindex_t t_count = uindex_t(t_starts.size());
    // A text ending in a line end keeps it there.
    bool t_trailing = lines && t_count > 1 && t_starts[t_count - 1] == length;
    uindex_t t_sort_count = t_trailing ? t_count - 1 : t_count;

    std::vector<uindex_t> t_indices(t_sort_count);
    for (uindex_t i = 0; i < t_sort_count; i++)
        t_indices[i] = i;
    bool t_descending = direction == kTQSortDescending;
    if (numeric)
    {
        std::vector<double> t_numbers(t_sort_count);
        for (uindex_t i = 0; i < t_sort_count; i++)
            t_numbers[i] = NativeNumericKey(ctxt, chars + t_starts[i], t_ends[i] - t_starts[i]);
        if (!MergeSort(t_indices.data(), t_sort_count, t_descending,
                       [&](uindex_t l, uindex_t r) { return CompareDoubles(t_numbers[l], t_numbers[r]); }))
            return false;
    }
    else
    {
        const uint8_t *t_keys = reinterpret_cast<const uint8_t *>(chars);
        std::vector<uint8_t> t_folded;
        // The folded copy covers the whole text at the same offsets, so the chunk ranges fit
        // either buffer. It serves only for comparing; the result is built from chars and keeps
        // its case.
        if ((OptionOf(ctxt.options) & kTQStringCompareCaseless) != 0)
        {
            t_folded.resize(length);
            for (uindex_t i = 0; i < length; i++)
                t_folded[i] = kTQNativeLowercaseTable[chars[i]];
            t_keys = t_folded.data();
        }
        if (!MergeSort(t_indices.data(), t_sort_count, t_descending, [&](uindex_t l, uindex_t r) {
                return CompareBytes(t_keys + t_starts[l], t_ends[l] - t_starts[l], t_keys + t_starts[r],
                                    t_ends[r] - t_starts[r]);
            }))
            return false;
    }

    // The same pieces and delimiters: the result is as long as the text.
    char_t *t_result = nullptr;
    if (!TQMemoryAllocate(size_t(length) + 1, t_result))
        return false;
    char_t *t_out = t_result;
    // Delimiters go between pieces, and a held-back line end is added after the last. Items "b,a,"
    // split into "b", "a" and an empty piece, and come out as ",a,b", again 4 bytes.
    for (uindex_t i = 0; i < t_sort_count; i++)
    {
        if (i != 0)
        {
            memcpy(t_out, delimiter, delimiter_length);
            t_out += delimiter_length;
        }
        uindex_t t_piece = t_indices[i];
        memcpy(t_out, chars + t_starts[t_piece], t_ends[t_piece] - t_starts[t_piece]);
        t_out += t_ends[t_piece] - t_starts[t_piece];
    }
    if (t_trailing)
        memcpy(t_out, delimiter, delimiter_length);
    // On success the string takes over the buffer; on failure it is still ours and has to be
    // freed.
    if (!TQStringCreateWithNativeCharBufferAndRelease(t_result, length, length + 1, r_text))
    {
        TQMemoryDeallocate(t_result);
        return false;
    }
    return true;
}

}  // namespace

// Takes the native route when it can, else splits into strings, sorts them and joins them again.
// On success r_text is a reference the caller must release, including for empty text.
bool TQExecSortTextChunks(TQExecContext &ctxt, TQStringRef text, uint32_t chunk_type, uint32_t direction,
                          uint32_t type, TQExpression *key, TQStringRef &r_text)
{
    if (TQStringIsEmpty(text))
    {
        r_text = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
        return true;
    }
    // Every chunk type other than items is handled as lines.
    bool t_lines = chunk_type != kTQSortChunkItems;
    TQStringRef t_delimiter = t_lines ? ctxt.line_delimiter : ctxt.item_delimiter;
    if (TQStringIsEmpty(t_delimiter))
        return false;

    uindex_t t_length, t_delimiter_length;
    const char_t *t_chars = TQStringPeekNativeChars(text, t_length);
    const char_t *t_delimiter_chars = TQStringPeekNativeChars(t_delimiter, t_delimiter_length);
    bool t_as_text = type < kTQSortTypeText || type > kTQSortTypeDateTime || type == kTQSortTypeText;
    bool t_numeric = type == kTQSortTypeNumeric;
    // A key expression needs each piece as a value of its own, so only sorts without one can work
    // on the raw characters. A null from either peek also leads to the general route.
    if (key == nullptr && (t_as_text || t_numeric) && t_chars != nullptr && t_delimiter_chars != nullptr)
        return SortNativeTextChunks(ctxt, t_chars, t_length, t_delimiter_chars, t_delimiter_length, t_lines,
                                    t_numeric, direction, r_text);

    TQStringRef *t_pieces = nullptr;
    uindex_t t_count = 0;
    if (!TQStringSplitByString(text, t_delimiter, t_pieces, t_count))
        return false;
    // A text ending in a line end keeps it there rather than sorting an empty
    // line to the front; items have no such ending.
    bool t_trailing = t_lines && t_count > 1 && TQStringIsEmpty(t_pieces[t_count - 1]);
    uindex_t t_sort_count = t_trailing ? t_count - 1 : t_count;

    TQStringRef *t_sorted = nullptr;
    uindex_t t_sorted_count = 0;
    bool t_ok = TQStringsSortItems(ctxt, direction, type, t_pieces, t_sort_count, key, t_sorted, t_sorted_count);
    TQStringRef t_result = nullptr;
    // The text's own length is the size to ask for, since the result is made of the same pieces
    // and delimiters.
    t_ok = t_ok && TQStringCreateMutable(TQStringGetLength(text), t_result);
    for (uindex_t i = 0; t_ok && i < t_sorted_count; i++)
        t_ok = (i == 0 || TQStringAppend(t_result, t_delimiter)) && TQStringAppend(t_result, t_sorted[i]);
    if (t_ok && t_trailing)
        t_ok = TQStringAppend(t_result, t_delimiter);
    TQStringPiecesRelease(t_sorted, t_sorted_count);
    // Takes the full count, not the sorted count, so that a held-back empty last piece is released
    // as well.
    TQStringPiecesRelease(t_pieces, t_count);
    if (!t_ok || !TQStringCopyAndRelease(t_result, r_text))
    {
        if (t_result != nullptr)
            TQValueRelease(t_result);
        return false;
    }
    return true;
}

// x_text is replaced only when the sort has succeeded; after an error the caller still holds the
// old text.
void TQInterfaceExecSortContainer(TQExecContext &ctxt, TQStringRef &x_text, uint32_t chunk_type, bool ascending,
                                  uint32_t type, TQExpression *key)
{
    TQStringRef t_sorted;
    if (!TQExecSortTextChunks(ctxt, x_text, chunk_type, ascending ? kTQSortAscending : kTQSortDescending, type, key,
                              t_sorted))
    {
        ctxt.throwError(kTQExecErrorSortCannotSort);
        return;
    }
    TQValueRelease(x_text);
    x_text = t_sorted;
}

namespace
{

// The field's lines sorted as its paragraphs, so that their styles travel
// with them; an empty last line stays last.
bool SortFieldParagraphs(TQExecContext &ctxt, TQField *field, uint32_t part, uint32_t direction, uint32_t type,
                         TQExpression *key)
{
    TQParagraph *t_ring = field->getCardParagraphs(part);
    if (t_ring == nullptr)
        return false;
    std::vector<TQStringRef> t_lines;
    bool t_ok = true;
    TQFieldForEachParagraph(t_ring, [&](TQParagraph *p) {
        // Once a copy fails the remaining paragraphs are skipped, but the lines gathered so far
        // stay in t_lines and are released below.
        TQStringRef t_line = nullptr;
        t_ok = t_ok && p->copyText(t_line);
        if (t_line != nullptr)
            t_lines.push_back(t_line);
    });
    uindex_t t_count = uindex_t(t_lines.size());
    // The last line is left out of the count only; it stays in t_lines so that its reference is
    // still released.
    if (t_ok && t_count > 1 && TQStringIsEmpty(t_lines.back()))
        t_count--;
    TQStringRef *t_sorted = nullptr;
    uindex_t t_sorted_count = 0;
    t_ok = t_ok && TQStringsSortItems(ctxt, direction, type, t_lines.data(), t_count, key, t_sorted, t_sorted_count) &&
           t_sorted_count == t_count;
    // Each sorted line is the first paragraph of that text not placed yet.
    std::vector<uint32_t> t_order;
    // Marks used paragraphs so that equal lines map to different ones. Lines "b", "a", "b" sort to
    // "a", "b", "b" and give the order 1, 0, 2: the second "b" passes over 0, which is taken. The
    // match is exact, so lines differing only in case are not mixed up.
    std::vector<bool> t_placed(t_count, false);
    for (uindex_t i = 0; t_ok && i < t_sorted_count; i++)
    {
        uindex_t j = 0;
        while (j < t_count && (t_placed[j] || !TQStringIsEqualTo(t_lines[j], t_sorted[i], kTQStringCompareExact)))
            j++;
        t_ok = j < t_count;
        if (t_ok)
        {
            t_placed[j] = true;
            t_order.push_back(uint32_t(j));
        }
    }
    if (t_sorted != nullptr)
        TQStringPiecesRelease(t_sorted, t_sorted_count);
    for (TQStringRef t_line : t_lines)
        TQValueRelease(t_line);
    // t_order lists old paragraph positions in their new sequence, and the field is changed only
    // after every line has found its paragraph.
    return t_ok && (t_count == 0 || field->reorderParagraphs(part, t_order.data(), uint32_t(t_count)));
}

}  // namespace

void TQInterfaceExecSortField(TQExecContext &ctxt, TQObject *field, uint32_t part, uint32_t chunk_type, bool ascending,
                              uint32_t type, TQExpression *key)
{
    uint32_t t_direction = ascending ? kTQSortAscending : kTQSortDescending;
    // The type test guards the cast on the next line: t_field is used only while t_ok holds.
    bool t_ok = field != nullptr && field->getType() == kTQObjectTypeField;
    TQField *t_field = static_cast<TQField *>(field);
    if (t_ok && chunk_type != kTQSortChunkItems)
        t_ok = SortFieldParagraphs(ctxt, t_field, part, t_direction, type, key);
    else if (t_ok)
    {
        // Items cross paragraphs: the plain text is sorted and set back.
        TQStringRef t_text = nullptr, t_sorted = nullptr;
        // The steps are chained, so a failed sort never reaches setPlainText and the field keeps
        // its text.
        t_ok = t_field->copyText(part, t_text) &&
               TQExecSortTextChunks(ctxt, t_text, chunk_type, t_direction, type, key, t_sorted) &&
               t_field->setPlainText(part, t_sorted);
        if (t_text != nullptr)
            TQValueRelease(t_text);
        if (t_sorted != nullptr)
            TQValueRelease(t_sorted);
    }
    // An error already raised further down is kept; the general sort error is thrown only when
    // there is none.
    if (!t_ok && !ctxt.isFailed())
        ctxt.throwError(kTQExecErrorSortCannotSort);
}

// A null stack stands for the default stack, and having neither counts as a failure. sortCards
// reports through the context, so its outcome is read from isFailed.
void TQInterfaceExecSortCardsOfStack(TQExecContext &ctxt, TQStack *stack, bool ascending, uint32_t type,
                                     TQExpression *key, bool marked_only)
{
    TQStack *t_stack = stack != nullptr ? stack : TQStackGetDefault();
    if (t_stack != nullptr)
        t_stack->sortCards(ctxt, ascending ? kTQSortAscending : kTQSortDescending, type, key, marked_only);
    if (t_stack == nullptr || ctxt.isFailed())
        ctxt.throwError(kTQExecErrorSortCannotSort);
}
