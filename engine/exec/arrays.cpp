/*
 * Turns arrays into text and back, combines them as sets, treats them as matrices and encodes them
 * as bytes. Most operations walk a snapshot of the elements, build a private mutable result and
 * hand it over in a last step; on failure that result is released and the context is marked as
 * failed. The matrix operations rest on the extents, which are parsed from keys such as 2,3.
 * Encoding picks one of two formats by version, and decoding picks its reader by the first byte.
 * Delimiters, comparison options and the case rule come from the context.
 */
#include "engine/exec/arrays.h"

#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/object-stream.h"
#include "engine/objects/object/stackfile-arrays.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string-split.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace
{

TQStringCompareOption OptionOf(TQExecContext &ctxt)
{
    return TQStringCompareOption(ctxt.options & 3);
}

// Accepts null, so operands and nested values can be tested directly. The set operations rely on
// it before they cast to TQArrayRef. An empty array counts as an array here, unlike in
// TQArraysEvalIsAnArray.
bool IsArray(TQValueRef value)
{
    return value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeArray;
}

template <typename T>
T *Retained(T *value)
{
    return static_cast<T *>(TQValueRetain(value));
}

void Fail(TQExecContext &ctxt)
{
    ctxt.status = kTQExecStatusError;
}

// One entry of a snapshot. Both references are borrowed from the array and not retained, so the
// array must stay alive and keep these entries while the snapshot is in use. key is null when
// ElementsByKeyText took the values by position.
struct Element
{
    TQNameRef key;
    TQValueRef value;
};

std::vector<Element> Elements(TQArrayRef array)
{
    std::vector<Element> t_elements;
    t_elements.reserve(TQArrayGetCount(array));
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
        t_elements.push_back(Element{t_key, t_value});
    return t_elements;
}

// The numbers 1 to count in the order of their texts: a walk of the decimal
// tree (1, 10, 100, ..., 101, ..., 11, ...), made without comparing.
template <typename Visit>
void InIndexTextOrder(size_t count, Visit visit)
{
    // For count 12 the visits are 1, 10, 11, 12, 2, 3 and so on to 9: a number is followed by ten
    // times itself when that is still in range, and otherwise by its next neighbour.
    uint64_t t_at = 1;
    for (size_t i = 0; i < count; i++)
    {
        visit(size_t(t_at));
        if (t_at * 10 <= count)
            t_at *= 10;
        else
        {
            // Climbs back to a parent when the last digit is 9 or the next number is past count:
            // after 12 of 12 the step is 12 / 10 = 1, then 2. After the final visit this can bring
            // t_at down to 0, where both conditions are false, so the climb ends there too.
            while (t_at % 10 == 9 || t_at + 1 > count)
                t_at /= 10;
            t_at++;
        }
    }
}

// Keys that are exactly the numbers 1 to n (a split's), in the order of
// their texts. False for any other keys.
bool ElementsByIndexText(const std::vector<Element> &elements, std::vector<Element> &r_ordered)
{
    size_t t_count = elements.size();
    if (t_count == 0 || t_count > 0x7FFFFFFF)
        return false;
    std::vector<Element> t_by_index(t_count, Element{nullptr, nullptr});
    for (const Element &t_element : elements)
    {
        TQStringRef t_text = TQNameGetString(t_element.key);
        const char_t *t_native = TQStringGetNativeCharPtr(t_text);
        uindex_t t_length = TQStringGetLength(t_text);
        // Ten digits are at most 9999999999, which fits the 64-bit index. A leading zero is
        // refused because 01 would be read as 1 although its text sorts elsewhere; that also
        // refuses 0 itself, which has no slot.
        if (t_native == nullptr || t_length == 0 || t_length > 10 || t_native[0] == '0')
            return false;
        uint64_t t_index = 0;
        for (uindex_t i = 0; i < t_length; i++)
        {
            if (t_native[i] < '0' || t_native[i] > '9')
                return false;
            t_index = t_index * 10 + uint64_t(t_native[i] - '0');
        }
        // n distinct keys in 1 to n are each of them once.
        if (t_index > t_count || t_by_index[size_t(t_index - 1)].key != nullptr)
            return false;
        t_by_index[size_t(t_index - 1)] = t_element;
    }
    r_ordered.clear();
    r_ordered.reserve(t_count);
    InIndexTextOrder(t_count, [&](size_t index) { r_ordered.push_back(t_by_index[index - 1]); });
    return true;
}

// In the order of the key texts. Without keys wanted, an array kept as the
// sequence 1 to n lends its values by position and makes no key names.
std::vector<Element> ElementsByKeyText(TQArrayRef array, bool keys_wanted = true)
{
    // The entries made here have a null key, so a caller may pass false only if it never reads the
    // key.
    if (!keys_wanted && TQArrayIsKeptAsSequence(array))
    {
        std::vector<Element> t_values;
        t_values.reserve(TQArrayGetCount(array));
        InIndexTextOrder(TQArrayGetCount(array), [&](size_t index) {
            TQValueRef t_value = nullptr;
            if (TQArrayFetchValueAtIndex(array, index_t(index), t_value))
                t_values.push_back(Element{nullptr, t_value});
        });
        return t_values;
    }
    std::vector<Element> t_elements = Elements(array);
    std::vector<Element> t_indexed;
    if (ElementsByIndexText(t_elements, t_indexed))
        return t_indexed;
    // Keys are looked up once. 8-bit keys (most are) compare as bytes, which
    // is their code-unit order, first by their leading eight bytes held in
    // the record: the sort then rarely touches the key texts themselves.
    struct Keyed
    {
        uint64_t prefix;
        const char_t *native;
        uindex_t length;
        TQStringRef text;
        Element element;
    };
    std::vector<Keyed> t_keyed;
    t_keyed.reserve(t_elements.size());
    for (const Element &t_element : t_elements)
    {
        TQStringRef t_text = TQNameGetString(t_element.key);
        const char_t *t_native = TQStringGetNativeCharPtr(t_text);
        uindex_t t_length = TQStringGetLength(t_text);
        uint64_t t_prefix = 0;
        // The first character lands in the highest byte, so comparing two prefixes as integers
        // gives the order of their bytes: ab becomes 0x6162 followed by six zero bytes. Short keys
        // are filled up with zeros.
        for (uindex_t i = 0; i < 8; i++)
            t_prefix = (t_prefix << 8) | (t_native != nullptr && i < t_length ? uint8_t(t_native[i]) : 0);
        t_keyed.push_back(Keyed{t_prefix, t_native, t_length, t_text, t_element});
    }
    std::sort(t_keyed.begin(), t_keyed.end(), [](const Keyed &l, const Keyed &r) {
        if (l.native != nullptr && r.native != nullptr)
        {
            if (l.prefix != r.prefix)
                return l.prefix < r.prefix;
            // Equal prefixes do not prove equal keys: the texts may differ after eight bytes, or
            // the zero filling of a short key may match real zero characters. The common part is
            // compared in full and then the shorter key goes first, so document comes before
            // document1.
            int t_order = memcmp(l.native, r.native, std::min(l.length, r.length));
            return t_order != 0 ? t_order < 0 : l.length < r.length;
        }
        // If either text is not 8-bit its bytes are not available, so the exact string comparison
        // decides for that pair.
        return TQStringCompareTo(l.text, r.text, kTQStringCompareExact) < 0;
    });
    t_elements.clear();
    for (const Keyed &t_one : t_keyed)
        t_elements.push_back(t_one.element);
    return t_elements;
}

// Ends the building of a string. On success built is used up by the copy; on failure it is still
// owned here and is released. built may be null when its creation failed, which is why callers set
// it to null first.
bool Finish(TQExecContext &ctxt, bool ok, TQStringRef built, TQStringRef &r_string)
{
    if (ok && TQStringCopyAndRelease(built, r_string))
        return true;
    if (built != nullptr)
        TQValueRelease(built);
    Fail(ctxt);
    return false;
}

}  // namespace

// ---- split and combine ----

void TQArraysExecCombine(TQExecContext &ctxt, TQArrayRef array, TQStringRef element_delimiter,
                         TQStringRef key_delimiter, TQStringRef &r_string)
{
    // Without a key delimiter no keys are read below, so the cheaper values-only form can be used;
    // each later read of an element's key stands behind the same test.
    std::vector<Element> t_elements = ElementsByKeyText(array, key_delimiter != nullptr);
    // Every value as text first: when everything joined is 8-bit the result is
    // made at its full length in one go instead of grown append by append.
    std::vector<TQStringRef> t_values;
    t_values.reserve(t_elements.size());
    auto t_release = [&t_values] {
        for (TQStringRef t_value : t_values)
            TQValueRelease(t_value);
    };
    auto t_native = [](TQStringRef string) { return TQStringGetNativeCharPtr(string) != nullptr; };
    bool t_all_native = t_native(element_delimiter) && (key_delimiter == nullptr || t_native(key_delimiter));
    // The length is summed in 64 bits and compared later, so a total too long for a 32-bit length
    // is noticed and does not wrap around. For 1=a and 2=b with the delimiters , and : it counts 3
    // + 1 + 3 = 7, the text 1:a,2:b.
    uint64_t t_length = 0;
    for (size_t i = 0; i < t_elements.size(); i++)
    {
        TQStringRef t_value;
        if (!ctxt.convertToString(t_elements[i].value, t_value))
        {
            t_release();
            Fail(ctxt);
            return;
        }
        t_values.push_back(t_value);
        t_all_native = t_all_native && t_native(t_value);
        t_length += TQStringGetLength(t_value);
        if (key_delimiter != nullptr)
        {
            TQStringRef t_key = TQNameGetString(t_elements[i].key);
            t_all_native = t_all_native && t_native(t_key);
            t_length += TQStringGetLength(t_key) + TQStringGetLength(key_delimiter);
        }
        if (i + 1 != t_elements.size())
            t_length += TQStringGetLength(element_delimiter);
    }

    if (t_all_native && t_length < UINT32_MAX)
    {
        char_t *t_buffer = nullptr;
        if (!TQMemoryAllocate(size_t(t_length) + 1, t_buffer))
        {
            t_release();
            Fail(ctxt);
            return;
        }
        size_t t_at = 0;
        auto t_put = [&t_buffer, &t_at](TQStringRef string) {
            uindex_t t_count = TQStringGetLength(string);
            if (t_count != 0)
                memcpy(t_buffer + t_at, TQStringGetNativeCharPtr(string), t_count);
            t_at += t_count;
        };
        for (size_t i = 0; i < t_values.size(); i++)
        {
            if (key_delimiter != nullptr)
            {
                t_put(TQNameGetString(t_elements[i].key));
                t_put(key_delimiter);
            }
            t_put(t_values[i]);
            if (i + 1 != t_values.size())
                t_put(element_delimiter);
        }
        t_release();
        if (!TQStringCreateWithNativeCharBufferAndRelease(t_buffer, uindex_t(t_length), uindex_t(t_length) + 1,
                                                          r_string))
        {
            // A successful call takes over t_buffer; only after a failed one does it have to be
            // freed here.
            TQMemoryDeallocate(t_buffer);
            Fail(ctxt);
        }
        return;
    }

    // Used when some text is not 8-bit or the total is too long. It is null at first so that
    // Finish can tell whether there is anything to release.
    TQStringRef t_text = nullptr;
    bool t_ok = TQStringCreateMutable(0, t_text);
    for (size_t i = 0; t_ok && i < t_values.size(); i++)
    {
        if (key_delimiter != nullptr)
            t_ok = TQStringAppend(t_text, TQNameGetString(t_elements[i].key)) && TQStringAppend(t_text, key_delimiter);
        t_ok = t_ok && TQStringAppend(t_text, t_values[i]) &&
               (i + 1 == t_values.size() || TQStringAppend(t_text, element_delimiter));
    }
    t_release();
    Finish(ctxt, t_ok, t_text, r_string);
}

void TQArraysExecCombineByRow(TQExecContext &ctxt, TQArrayRef array, TQStringRef &r_string)
{
    std::vector<Element> t_elements = ElementsByKeyText(array, false);
    TQListRef t_list;
    if (!TQListCreateMutableWithDelimiter(ctxt.row_delimiter, t_list))
    {
        Fail(ctxt);
        return;
    }
    bool t_ok = true;
    for (const Element &t_element : t_elements)
    {
        TQStringRef t_value;
        t_ok = ctxt.convertToString(t_element.value, t_value);
        if (!t_ok)
            break;
        t_ok = TQListAppend(t_list, t_value);
        TQValueRelease(t_value);
        if (!t_ok)
            break;
    }
    if (!t_ok || !TQListCopyAsStringAndRelease(t_list, r_string))
    {
        TQValueRelease(t_list);
        Fail(ctxt);
    }
}

void TQArraysExecCombineByColumn(TQExecContext &ctxt, TQArrayRef array, TQStringRef &r_string)
{
    // One input column together with the point where its next row starts. text is owned and
    // released at the end; value is borrowed from the array.
    struct Column
    {
        int32_t index;
        TQValueRef value;
        TQStringRef text;
        uindex_t offset;
    };
    std::vector<Column> t_columns;
    for (const Element &t_element : Elements(array))
    {
        TQNumberRef t_number;
        // A key that is no number, or whose number is below 1, fails the context, while numbers
        // with a gap between them only give an empty string below.
        if (!ctxt.convertToNumber(TQNameGetString(t_element.key), t_number))
        {
            Fail(ctxt);
            return;
        }
        int32_t t_index = TQNumberFetchAsInteger(t_number);
        TQValueRelease(t_number);
        if (t_index < 1)
        {
            Fail(ctxt);
            return;
        }
        t_columns.push_back(Column{t_index, t_element.value, nullptr, 0});
    }
    std::sort(t_columns.begin(), t_columns.end(), [](const Column &l, const Column &r) { return l.index < r.index; });
    // After the sort each index must be one more than the last. Keys 2, 3, 4 are accepted; 1 and 3
    // are not, nor are two keys that give the same number. The 64-bit sum avoids overflow at the
    // largest 32-bit index. No value has been converted yet, so this return has no text to
    // release.
    for (size_t i = 1; i < t_columns.size(); i++)
        if (int64_t(t_columns[i].index) != int64_t(t_columns[i - 1].index) + 1)
        {
            r_string = Retained(kTQEmptyString);
            return;
        }

    bool t_ok = true;
    for (Column &t_column : t_columns)
        if (t_ok)
            t_ok = ctxt.convertToString(t_column.value, t_column.text);
    TQStringRef t_result = nullptr;
    t_ok = t_ok && TQStringCreateMutable(0, t_result);
    TQStringCompareOption t_option = OptionOf(ctxt);
    bool t_first_row = true;
    // Each pass takes one row from every column. With column 1 holding the rows a and b and column
    // 2 only c, the passes give a and c, then b and an empty cell; a third pass finds nothing left
    // and ends the loop. With no columns the result stays empty.
    while (t_ok && !t_columns.empty())
    {
        TQStringRef t_row;
        if (!TQStringCreateMutable(0, t_row))
        {
            t_ok = false;
            break;
        }
        bool t_all_exhausted = true;
        for (size_t i = 0; t_ok && i < t_columns.size(); i++)
        {
            Column &t_column = t_columns[i];
            uindex_t t_length = TQStringGetLength(t_column.text);
            // The column delimiter is added before the test for an exhausted column, so a short
            // column still holds its place in the row.
            if (i != 0)
                t_ok = TQStringAppend(t_row, ctxt.column_delimiter);
            if (!t_ok || t_column.offset >= t_length)
                continue;
            t_all_exhausted = false;
            TQRange t_found;
            // With no further row delimiter the cell runs to the end, and t_next stays at the
            // length, which marks the column as exhausted. A delimiter at the very end of the text
            // does the same, so it adds no extra row.
            uindex_t t_end = t_length, t_next = t_length;
            if (TQStringFind(t_column.text, TQRangeMake(t_column.offset, t_length - t_column.offset),
                             ctxt.row_delimiter, t_option, t_found))
            {
                t_end = t_found.start;
                t_next = t_found.start + t_found.count;
            }
            t_ok = TQStringAppendSubstring(t_row, t_column.text, TQRangeMake(t_column.offset, t_end - t_column.offset));
            t_column.offset = t_next;
        }
        if (t_ok && !t_all_exhausted)
            t_ok = (t_first_row || TQStringAppend(t_result, ctxt.row_delimiter)) && TQStringAppend(t_result, t_row);
        t_first_row = false;
        TQValueRelease(t_row);
        if (t_all_exhausted)
            break;
    }
    for (Column &t_column : t_columns)
        if (t_column.text != nullptr)
            TQValueRelease(t_column.text);
    Finish(ctxt, t_ok, t_result, r_string);
}

void TQArraysExecCombineAsSet(TQExecContext &ctxt, TQArrayRef array, TQStringRef delimiter, TQStringRef &r_string)
{
    TQStringRef t_text = nullptr;
    bool t_ok = TQStringCreateMutable(0, t_text);
    bool t_first = true;
    // Only the keys are written, in the array's iteration order; the values are not looked at.
    for (const Element &t_element : Elements(array))
    {
        if (!t_ok)
            break;
        t_ok = (t_first || TQStringAppend(t_text, delimiter)) && TQStringAppend(t_text, TQNameGetString(t_element.key));
        t_first = false;
    }
    Finish(ctxt, t_ok, t_text, r_string);
}

void TQArraysExecSplit(TQExecContext &ctxt, TQStringRef text, TQStringRef element_delimiter, TQStringRef key_delimiter,
                       TQArrayRef &r_array)
{
    if (!TQStringSplit(text, element_delimiter, key_delimiter, OptionOf(ctxt), r_array))
        Fail(ctxt);
}

void TQArraysExecSplitByColumn(TQExecContext &ctxt, TQStringRef text, TQArrayRef &r_array)
{
    uindex_t t_length = TQStringGetLength(text);
    // Without this return the loop below would turn empty text into one column holding an empty
    // cell.
    if (t_length == 0)
    {
        r_array = Retained(kTQEmptyArray);
        return;
    }
    TQStringCompareOption t_option = OptionOf(ctxt);
    // One growing string per column. After row r, counted from 0, each holds r row delimiters of
    // its own, so the cells of one row stand at the same place in every column. With a first row
    // of a and b and a second of just c, column 1 becomes a, c and column 2 becomes b and an empty
    // cell.
    std::vector<TQStringRef> t_columns;
    bool t_ok = true;
    uindex_t t_row_start = 0;
    for (uindex_t t_row = 0; t_ok; t_row++)
    {
        TQRange t_found;
        uindex_t t_row_end = t_length, t_next_row = t_length;
        if (TQStringFind(text, TQRangeMake(t_row_start, t_length - t_row_start), ctxt.row_delimiter, t_option,
                         t_found))
        {
            t_row_end = t_found.start;
            t_next_row = t_found.start + t_found.count;
        }
        uindex_t t_cell_start = t_row_start;
        size_t t_column = 0;
        for (;; t_column++)
        {
            uindex_t t_cell_end = t_row_end, t_next_cell = t_row_end;
            // A match of no characters would leave t_cell_start where it was and the loop would
            // not end, so it counts as having no more cells.
            bool t_more = TQStringFind(text, TQRangeMake(t_cell_start, t_row_end - t_cell_start),
                                       ctxt.column_delimiter, t_option, t_found) &&
                          t_found.count != 0;
            if (t_more)
            {
                t_cell_end = t_found.start;
                t_next_cell = t_found.start + t_found.count;
            }
            if (t_column == t_columns.size())
            {
                // A column first seen in row r stands below r empty cells.
                TQStringRef t_new;
                t_ok = TQStringCreateMutable(0, t_new);
                if (!t_ok)
                    break;
                t_columns.push_back(t_new);
                for (uindex_t r = 0; t_ok && r < t_row; r++)
                    t_ok = TQStringAppend(t_new, ctxt.row_delimiter);
            }
            else
                t_ok = TQStringAppend(t_columns[t_column], ctxt.row_delimiter);
            t_ok = t_ok && TQStringAppendSubstring(t_columns[t_column], text,
                                                   TQRangeMake(t_cell_start, t_cell_end - t_cell_start));
            if (!t_ok || !t_more)
                break;
            t_cell_start = t_next_cell;
        }
        // Columns this row did not reach get an empty cell, which keeps their row count equal to
        // the others.
        for (size_t c = t_column + 1; t_ok && c < t_columns.size(); c++)
            t_ok = TQStringAppend(t_columns[c], ctxt.row_delimiter);
        // A row delimiter at the very end of the text starts no further row.
        if (t_next_row >= t_length)
            break;
        t_row_start = t_next_row;
    }
    TQArrayRef t_array = nullptr;
    t_ok = t_ok && TQArrayCreateMutable(t_array);
    for (size_t c = 0; t_ok && c < t_columns.size(); c++)
    {
        TQNameRef t_key;
        t_ok = TQNameCreateWithIndex(index_t(c + 1), t_key);
        if (t_ok)
        {
            t_ok = TQArrayStoreValue(t_array, true, t_key, t_columns[c]);
            TQValueRelease(t_key);
        }
    }
    for (TQStringRef t_column : t_columns)
        TQValueRelease(t_column);
    if (!t_ok || !TQArrayCopyAndRelease(t_array, r_array))
    {
        if (t_array != nullptr)
            TQValueRelease(t_array);
        Fail(ctxt);
    }
}

void TQArraysExecSplitAsSet(TQExecContext &ctxt, TQStringRef text, TQStringRef delimiter, TQArrayRef &r_array)
{
    TQArrayRef t_elements;
    if (!TQStringSplit(text, delimiter, nullptr, OptionOf(ctxt), t_elements))
    {
        Fail(ctxt);
        return;
    }
    TQArrayRef t_set = nullptr;
    bool t_ok = TQArrayCreateMutable(t_set);
    // The values of the split become the keys, so repeated pieces fall together into one; whether
    // a and A do so as well depends on the context's case rule. t_elements has to live until the
    // loop ends because the snapshot borrows from it.
    for (const Element &t_element : Elements(t_elements))
    {
        if (!t_ok)
            break;
        TQNameRef t_key;
        t_ok = ctxt.convertToName(t_element.value, t_key);
        if (t_ok)
        {
            t_ok = TQArrayStoreValue(t_set, ctxt.getCaseSensitive(), t_key, kTQTrue);
            TQValueRelease(t_key);
        }
    }
    TQValueRelease(t_elements);
    if (!t_ok || !TQArrayCopyAndRelease(t_set, r_array))
    {
        if (t_set != nullptr)
            TQValueRelease(t_set);
        Fail(ctxt);
    }
}

// ---- set operations ----

namespace
{

// The copy of the left array the operations change; null when memory fails.
TQArrayRef CopyOfLeft(TQValueRef left)
{
    TQArrayRef t_copy;
    return TQArrayMutableCopy(static_cast<TQArrayRef>(left), t_copy) ? t_copy : nullptr;
}

// The last step of the set operations, the counterpart of Finish: the copy is used up on success
// and released on failure, and r_result is written only on success. A null copy means that the
// copying itself failed.
bool Deliver(TQExecContext &ctxt, bool ok, TQArrayRef copy, TQValueRef &r_result)
{
    TQArrayRef t_result;
    if (ok && copy != nullptr && TQArrayCopyAndRelease(copy, t_result))
    {
        r_result = t_result;
        return true;
    }
    if (copy != nullptr)
        TQValueRelease(copy);
    Fail(ctxt);
    return false;
}

// On a shared key left wins: a=1 with a=2, b=3 gives a=1, b=3. In the recursive form two arrays
// under one key are merged, and an array beats a plain value from either side, because an operand
// that is no array yields to one that is.
bool Union(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool recursive, TQValueRef &r_result)
{
    if (!IsArray(right))
    {
        r_result = TQValueRetain(left);
        return true;
    }
    if (!IsArray(left))
    {
        r_result = TQValueRetain(right);
        return true;
    }
    TQArrayRef t_copy = CopyOfLeft(left);
    bool t_ok = t_copy != nullptr;
    bool t_case = ctxt.getCaseSensitive();
    for (const Element &t_element : Elements(static_cast<TQArrayRef>(right)))
    {
        if (!t_ok)
            break;
        TQValueRef t_left;
        if (!TQArrayFetchValue(t_copy, t_case, t_element.key, t_left))
            t_ok = TQArrayStoreValue(t_copy, t_case, t_element.key, t_element.value);
        else if (recursive)
        {
            TQValueRef t_merged;
            // t_left is borrowed from t_copy, so the merge is finished and holds its own reference
            // before the store replaces that entry.
            t_ok = Union(ctxt, t_left, t_element.value, true, t_merged);
            if (t_ok)
            {
                t_ok = TQArrayStoreValue(t_copy, t_case, t_element.key, t_merged);
                TQValueRelease(t_merged);
            }
        }
    }
    return Deliver(ctxt, t_ok, t_copy, r_result);
}

// Right decides which keys stay, and the values come from left. In the recursive form a shared key
// whose left value is an array and whose right value is not becomes the empty string, while a
// plain left value stays whatever right holds.
bool Intersect(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool recursive, TQValueRef &r_result)
{
    if (!IsArray(left))
    {
        r_result = TQValueRetain(left);
        return true;
    }
    if (!IsArray(right))
    {
        r_result = TQValueRetain(kTQEmptyString);
        return true;
    }
    TQArrayRef t_copy = CopyOfLeft(left);
    bool t_ok = t_copy != nullptr;
    bool t_case = ctxt.getCaseSensitive();
    for (const Element &t_element : Elements(static_cast<TQArrayRef>(left)))
    {
        if (!t_ok)
            break;
        TQValueRef t_right;
        if (!TQArrayFetchValue(static_cast<TQArrayRef>(right), t_case, t_element.key, t_right))
            t_ok = TQArrayRemoveValue(t_copy, t_case, t_element.key);
        else if (recursive)
        {
            TQValueRef t_common;
            t_ok = Intersect(ctxt, t_element.value, t_right, true, t_common);
            if (t_ok)
            {
                t_ok = TQArrayStoreValue(t_copy, t_case, t_element.key, t_common);
                TQValueRelease(t_common);
            }
        }
    }
    return Deliver(ctxt, t_ok, t_copy, r_result);
}

}  // namespace

void TQArraysExecUnion(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result)
{
    (void)Union(ctxt, left, right, false, r_result);
}

void TQArraysExecUnionRecursively(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result)
{
    (void)Union(ctxt, left, right, true, r_result);
}

// The recursive union for callers that need to know whether it worked; the Exec forms drop the
// answer and leave it to the context's status.
bool TQArraysUnionElements(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result)
{
    return Union(ctxt, left, right, true, r_result);
}

void TQArraysExecIntersect(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result)
{
    (void)Intersect(ctxt, left, right, false, r_result);
}

void TQArraysExecIntersectRecursively(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result)
{
    (void)Intersect(ctxt, left, right, true, r_result);
}

bool TQArraysIntersectElements(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result)
{
    return Intersect(ctxt, left, right, true, r_result);
}

void TQArraysExecDifference(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result)
{
    if (!IsArray(left) || !IsArray(right))
    {
        r_result = TQValueRetain(left);
        return;
    }
    TQArrayRef t_copy = CopyOfLeft(left);
    bool t_ok = t_copy != nullptr;
    bool t_case = ctxt.getCaseSensitive();
    for (const Element &t_element : Elements(static_cast<TQArrayRef>(left)))
    {
        TQValueRef t_right;
        if (t_ok && TQArrayFetchValue(static_cast<TQArrayRef>(right), t_case, t_element.key, t_right))
            t_ok = TQArrayRemoveValue(t_copy, t_case, t_element.key);
    }
    Deliver(ctxt, t_ok, t_copy, r_result);
}

void TQArraysExecSymmetricDifference(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result)
{
    if (!IsArray(right))
    {
        r_result = TQValueRetain(left);
        return;
    }
    if (!IsArray(left))
    {
        r_result = TQValueRetain(right);
        return;
    }
    TQArrayRef t_copy = CopyOfLeft(left);
    bool t_ok = t_copy != nullptr;
    bool t_case = ctxt.getCaseSensitive();
    for (const Element &t_element : Elements(static_cast<TQArrayRef>(right)))
    {
        if (!t_ok)
            break;
        TQValueRef t_left;
        // The test reads left and not t_copy, because the copy also receives keys from right and
        // such a key must not be taken for a shared one.
        if (TQArrayFetchValue(static_cast<TQArrayRef>(left), t_case, t_element.key, t_left))
            t_ok = TQArrayRemoveValue(t_copy, t_case, t_element.key);
        else
            t_ok = TQArrayStoreValue(t_copy, t_case, t_element.key, t_element.value);
    }
    Deliver(ctxt, t_ok, t_copy, r_result);
}

// ---- keys, extents and matrices ----

bool TQArraysParseKeyTuple(TQNameRef key, TQArrayKeyTuple &r_tuple)
{
    TQStringRef t_text = TQNameGetString(key);
    uindex_t t_length = TQStringGetLength(t_text);
    // The empty key parses as a tuple of no numbers and is accepted here; TQArraysComputeExtents
    // refuses it.
    r_tuple.count = 0;
    if (t_length == 0)
        return true;
    uindex_t t_start = 0;
    for (;;)
    {
        uindex_t t_comma;
        if (!TQStringFirstIndexOfChar(t_text, ',', t_start, kTQStringCompareExact, t_comma))
            t_comma = t_length;
        if (r_tuple.count == kTQArrayKeyMaxDimensions)
            return false;
        TQStringRef t_piece;
        if (!TQStringCopySubstring(t_text, TQRangeMake(t_start, t_comma - t_start), t_piece))
            return false;
        TQNumberRef t_number;
        // An empty piece is refused before parsing, so 1,,2 fails, and so does a key that ends in
        // a comma, because the rest after that comma is an empty piece.
        bool t_ok = TQStringGetLength(t_piece) != 0 && TQNumberParse(t_piece, t_number);
        TQValueRelease(t_piece);
        if (!t_ok)
            return false;
        r_tuple.values[r_tuple.count++] = TQNumberFetchAsInteger(t_number);
        TQValueRelease(t_number);
        if (t_comma == t_length)
            return true;
        t_start = t_comma + 1;
    }
}

bool TQArraysComputeExtents(TQArrayRef array, TQArrayExtents &r_extents)
{
    r_extents.count = 0;
    bool t_first = true;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
    {
        TQArrayKeyTuple t_tuple;
        // The keys must agree on the number of dimensions, which the first one sets; mixing 1,2
        // with 3 gives false. r_extents may then be partly filled and must not be used.
        if (!TQArraysParseKeyTuple(t_key, t_tuple) || t_tuple.count == 0 ||
            (!t_first && t_tuple.count != r_extents.count))
            return false;
        if (t_first)
        {
            r_extents.count = t_tuple.count;
            for (uindex_t d = 0; d < t_tuple.count; d++)
                r_extents.minimum[d] = r_extents.maximum[d] = t_tuple.values[d];
            t_first = false;
            continue;
        }
        for (uindex_t d = 0; d < t_tuple.count; d++)
        {
            r_extents.minimum[d] = std::min(r_extents.minimum[d], t_tuple.values[d]);
            r_extents.maximum[d] = std::max(r_extents.maximum[d], t_tuple.values[d]);
        }
    }
    return !t_first;
}

bool TQArraysExtentsAsList(const TQArrayExtents &extents, TQStringRef &r_string)
{
    TQListRef t_list;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
        return false;
    bool t_ok = true;
    for (uindex_t d = 0; t_ok && d < extents.count; d++)
        t_ok = TQListAppendFormat(t_list, "%d,%d", extents.minimum[d], extents.maximum[d]);
    if (!t_ok || !TQListCopyAsStringAndRelease(t_list, r_string))
    {
        TQValueRelease(t_list);
        return false;
    }
    return true;
}

namespace
{

bool CellKey(int64_t row, int64_t column, TQNameRef &r_key)
{
    // A coordinate that fits 32 bits takes at most 11 characters, so two of them with the comma
    // and the terminator need 24 bytes. The lookups depend on this plain decimal spelling: a key
    // spelled otherwise is not found by it, even if it parses to the same numbers.
    char t_text[32];
    snprintf(t_text, sizeof t_text, "%lld,%lld", static_cast<long long>(row), static_cast<long long>(column));
    return TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text), uindex_t(strlen(t_text)), r_key);
}

// Rows and columns of a two-dimensional array whose cells are all present,
// counted in 64 bits: a span such as -2147483648 to 1 does not fit 32.
bool CompleteTable(TQArrayRef array, TQArrayExtents &r_extents, int64_t &r_rows, int64_t &r_columns)
{
    if (!TQArraysComputeExtents(array, r_extents) || r_extents.count != 2)
        return false;
    // Both ends count: rows 0 to 2 are 2 - 0 + 1 = 3. With columns 1 to 2 the array must then hold
    // 3 * 2 = 6 elements.
    r_rows = int64_t(r_extents.maximum[0]) - r_extents.minimum[0] + 1;
    r_columns = int64_t(r_extents.maximum[1]) - r_extents.minimum[1] + 1;
    // Both at most 2^32, so the product cannot overflow 64 bits.
    return r_rows * r_columns == int64_t(TQArrayGetCount(array));
}

}  // namespace

// Reads the cells in row-major order, so cell r, c, counted from the lowest indices, sits at r *
// columns + c. On success the caller owns values and frees it with TQMatrixDestroy; on failure
// r_matrix is not touched.
bool TQMatrixCreateFromArray(TQExecContext &ctxt, TQArrayRef array, TQMatrix &r_matrix)
{
    TQArrayExtents t_extents;
    int64_t t_rows, t_columns;
    if (!CompleteTable(array, t_extents, t_rows, t_columns))
        return false;
    // As many cells as elements: both counts fit the array's index type.
    double *t_values = new (std::nothrow) double[size_t(t_rows * t_columns)];
    if (t_values == nullptr)
        return false;
    for (int64_t r = 0; r < t_rows; r++)
        for (int64_t c = 0; c < t_columns; c++)
        {
            TQNameRef t_key;
            TQValueRef t_value;
            bool t_ok = CellKey(t_extents.minimum[0] + r, t_extents.minimum[1] + c, t_key);
            if (t_ok)
            {
                // The element count can match while a cell is missing, when two keys parse to the
                // same cell; the failing fetch catches that case.
                t_ok = TQArrayFetchValue(array, true, t_key, t_value) &&
                       ctxt.convertToReal(t_value, t_values[r * t_columns + c]);
                TQValueRelease(t_key);
            }
            if (!t_ok)
            {
                delete[] t_values;
                return false;
            }
        }
    r_matrix = TQMatrix{int32_t(t_rows), t_extents.minimum[0], int32_t(t_columns), t_extents.minimum[1], t_values};
    return true;
}

bool TQMatrixCopyAsArray(const TQMatrix &matrix, TQArrayRef &r_array)
{
    TQArrayRef t_array;
    if (!TQArrayCreateMutable(t_array))
        return false;
    bool t_ok = true;
    for (int64_t r = 0; t_ok && r < matrix.rows; r++)
        for (int64_t c = 0; t_ok && c < matrix.columns; c++)
        {
            TQNameRef t_key;
            TQNumberRef t_number;
            t_ok = CellKey(int64_t(matrix.first_row) + r, int64_t(matrix.first_column) + c, t_key);
            if (!t_ok)
                break;
            t_ok = TQNumberCreateWithReal(matrix.values[r * matrix.columns + c], t_number);
            if (t_ok)
            {
                t_ok = TQArrayStoreValue(t_array, true, t_key, t_number);
                TQValueRelease(t_number);
            }
            TQValueRelease(t_key);
        }
    if (!t_ok || !TQArrayCopyAndRelease(t_array, r_array))
    {
        TQValueRelease(t_array);
        return false;
    }
    return true;
}

void TQMatrixDestroy(TQMatrix &x_matrix)
{
    // Deleting null is allowed and the pointer is cleared afterwards, so this works on a zeroed
    // matrix and may be called twice. TQArraysEvalMatrixMultiply depends on the first.
    delete[] x_matrix.values;
    x_matrix.values = nullptr;
}

void TQArraysEvalKeys(TQExecContext &ctxt, TQArrayRef array, TQStringRef &r_string)
{
    TQListRef t_list;
    bool t_ok = TQListCreateMutableWithDelimiterChar('\n', t_list);
    if (!t_ok)
    {
        Fail(ctxt);
        return;
    }
    for (const Element &t_element : Elements(array))
        if (t_ok)
            t_ok = TQListAppend(t_list, TQNameGetString(t_element.key));
    if (!t_ok || !TQListCopyAsStringAndRelease(t_list, r_string))
    {
        TQValueRelease(t_list);
        Fail(ctxt);
    }
}

void TQArraysEvalExtents(TQExecContext &ctxt, TQArrayRef array, TQStringRef &r_string)
{
    TQArrayExtents t_extents;
    if (!TQArraysComputeExtents(array, t_extents))
    {
        r_string = Retained(kTQEmptyString);
        return;
    }
    if (!TQArraysExtentsAsList(t_extents, r_string))
        Fail(ctxt);
}

void TQArraysEvalMatrixMultiply(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array)
{
    if (TQArrayIsEmpty(left) && TQArrayIsEmpty(right))
    {
        r_array = Retained(kTQEmptyArray);
        return;
    }
    // Zeroed so that the destroy calls at the end work however far the chain of tests got.
    TQMatrix t_left{}, t_right{};
    // A left of 2 by 3 needs a right with 3 rows. Both must also start at the same row index and
    // the same column index, which the product then takes over. A single empty operand fails here
    // as a mismatch.
    bool t_ok = !TQArrayIsEmpty(left) && !TQArrayIsEmpty(right) && TQMatrixCreateFromArray(ctxt, left, t_left) &&
                TQMatrixCreateFromArray(ctxt, right, t_right) && t_left.columns == t_right.rows &&
                t_left.first_row == t_right.first_row && t_left.first_column == t_right.first_column;
    TQMatrix t_product{t_left.rows, t_left.first_row, t_right.columns, t_left.first_column, nullptr};
    if (t_ok)
    {
        t_product.values = new (std::nothrow) double[size_t(int64_t(t_product.rows) * t_product.columns)];
        t_ok = t_product.values != nullptr;
    }
    if (t_ok)
    {
        for (int64_t i = 0; i < t_product.rows; i++)
            for (int64_t j = 0; j < t_product.columns; j++)
            {
                // Row i of left against column j of right: the row 1, 2 and the column 3, 4 give 1
                // * 3 + 2 * 4 = 11.
                double t_sum = 0;
                for (int64_t k = 0; k < t_left.columns; k++)
                    t_sum += t_left.values[i * t_left.columns + k] * t_right.values[k * t_right.columns + j];
                t_product.values[i * t_product.columns + j] = t_sum;
            }
        t_ok = TQMatrixCopyAsArray(t_product, r_array);
    }
    TQMatrixDestroy(t_left);
    TQMatrixDestroy(t_right);
    TQMatrixDestroy(t_product);
    if (!t_ok)
        ctxt.throwError(kTQExecErrorMatrixMultiplyMismatch);
}

void TQArraysEvalVectorDotProduct(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, double &r_result)
{
    double t_sum = 0;
    // The keys of left lead: each must be in right, while extra keys in right are ignored. x=1,
    // y=2 with x=3, y=4 gives 3 + 8 = 11, and an empty left gives 0.
    for (const Element &t_element : Elements(left))
    {
        double t_left, t_right;
        TQValueRef t_value;
        if (!ctxt.convertToReal(t_element.value, t_left) ||
            !TQArrayFetchValue(right, ctxt.getCaseSensitive(), t_element.key, t_value) ||
            !ctxt.convertToReal(t_value, t_right))
        {
            ctxt.throwError(kTQExecErrorVectorDotProductMismatch);
            return;
        }
        t_sum += t_left * t_right;
    }
    r_result = t_sum;
}

void TQArraysEvalTranspose(TQExecContext &ctxt, TQArrayRef array, TQArrayRef &r_array)
{
    TQArrayExtents t_extents;
    int64_t t_rows, t_columns;
    TQArrayRef t_result = nullptr;
    bool t_ok = CompleteTable(array, t_extents, t_rows, t_columns) && TQArrayCreateMutable(t_result);
    // The counters are 64-bit, so a maximum of 2147483647 still lets the loop end.
    for (int64_t r = t_extents.minimum[0]; t_ok && r <= t_extents.maximum[0]; r++)
        for (int64_t c = t_extents.minimum[1]; t_ok && c <= t_extents.maximum[1]; c++)
        {
            // Both keys start as null because the chain may stop between creating them, and only
            // those that were created are released. The value of 1,3 is stored under 3,1 as it is,
            // without conversion to a number.
            TQNameRef t_from = nullptr, t_to = nullptr;
            TQValueRef t_value;
            t_ok = CellKey(r, c, t_from) && CellKey(c, r, t_to) && TQArrayFetchValue(array, true, t_from, t_value) &&
                   TQArrayStoreValue(t_result, true, t_to, t_value);
            if (t_from != nullptr)
                TQValueRelease(t_from);
            if (t_to != nullptr)
                TQValueRelease(t_to);
        }
    if (!t_ok || !TQArrayCopyAndRelease(t_result, r_array))
    {
        if (t_result != nullptr)
            TQValueRelease(t_result);
        ctxt.throwError(kTQExecErrorTransposeNotRectangular);
    }
}

void TQArraysEvalIsAnArray(TQExecContext &, TQValueRef value, bool &r_result)
{
    // An empty array answers false, so a script sees it as no array.
    r_result = value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeArray &&
               TQArrayGetCount(static_cast<TQArrayRef>(value)) != 0;
}

void TQArraysEvalIsNotAnArray(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    bool t_array;
    TQArraysEvalIsAnArray(ctxt, value, t_array);
    r_result = !t_array;
}

void TQArraysEvalIsAmongTheKeysOf(TQExecContext &ctxt, TQNameRef key, TQArrayRef array, bool &r_result)
{
    TQValueRef t_value;
    r_result = TQArrayFetchValue(array, ctxt.getCaseSensitive(), key, t_value);
}

void TQArraysEvalIsNotAmongTheKeysOf(TQExecContext &ctxt, TQNameRef key, TQArrayRef array, bool &r_result)
{
    bool t_among;
    TQArraysEvalIsAmongTheKeysOf(ctxt, key, array, t_among);
    r_result = !t_among;
}

// ---- encoding ----

namespace
{

// major.minor[.patch] as major * 1000 + minor * 100 + patch * 10; false for
// fewer than two numbers or a version no stack format has.
bool ParseVersion(TQStringRef version, uint32_t &r_version)
{
    uint64_t t_parts[3] = {0, 0, 0};
    uindex_t t_count = 0;
    uindex_t t_length = TQStringGetLength(version);
    bool t_digits = false;
    for (uindex_t i = 0; i <= t_length; i++)
    {
        // A dot supplied past the end closes the last number. A text that is empty or ends in a
        // dot meets this one with no digits before it and fails.
        unichar_t c = i < t_length ? TQStringGetCharAtIndex(version, i) : '.';
        if (c >= '0' && c <= '9')
        {
            if (t_count == 3)
                return false;
            t_parts[t_count] = t_parts[t_count] * 10 + (c - '0');
            if (t_parts[t_count] > 100000)
                return false;
            t_digits = true;
        }
        else if (c == '.' && t_digits)
        {
            t_count++;
            t_digits = false;
        }
        else
            return false;
    }
    if (t_count < 2)
        return false;
    // 8.1 gives 8000 + 100 = 8100 and 7.0.5 gives 7000 + 0 + 50 = 7050. A lone 7 has been refused
    // above for having only one number.
    uint64_t t_version = t_parts[0] * 1000 + t_parts[1] * 100 + t_parts[2] * 10;
    if ((t_version < 2400 || t_version > 8098) && t_version != 8100)
        return false;
    r_version = uint32_t(t_version);
    return true;
}

}  // namespace

void TQArraysEvalArrayEncode(TQExecContext &ctxt, TQArrayRef array, TQStringRef version, TQDataRef &r_data)
{
    uint32_t t_version = 8100;
    if (version != nullptr && !ParseVersion(version, t_version))
    {
        ctxt.throwError(kTQExecErrorBadStackFileVersion);
        return;
    }
    TQFileHandle *t_handle = TQMemoryFileHandleCreate();
    if (t_handle == nullptr)
    {
        Fail(ctxt);
        return;
    }
    uint32_t t_status;
    // From 7000 on, the bytes are a 6 followed by the value. Below that, as with 6.7 giving 6700,
    // they are a 5 followed by the typed array, written through an object stream.
    // TQArraysEvalArrayDecode chooses its reader by this first byte.
    if (t_version >= 7000)
    {
        t_status = TQFileHandleWriteUInt8(6, t_handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteValue(array, t_handle);
    }
    else
    {
        TQObjectOutputStream *t_stream = nullptr;
        t_status = TQModeCreateObjectOutputStream(t_handle, t_stream) ? t_stream->writeU8(5) : kTQStreamStatusError;
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQArraySaveTyped(array, false, *t_stream);
        // The stream has to be flushed before the handle's buffer is taken, or bytes still held in
        // the stream would be missing.
        if (t_status == kTQStreamStatusSuccess)
            t_status = t_stream->flush(true);
        delete t_stream;
    }
    void *t_bytes = nullptr;
    uindex_t t_length = 0;
    // The buffer is taken before the handle is closed and belongs to this function from then on;
    // it is freed once the data value has been made from it.
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQMemoryFileHandleTakeBufferChecked(t_handle, t_bytes, t_length);
    TQFileHandleClose(t_handle);
    TQDataRef t_data;
    bool t_ok = t_status == kTQStreamStatusSuccess &&
                TQDataCreateWithBytes(static_cast<const uint8_t *>(t_bytes), t_length, t_data);
    TQMemoryDeallocate(t_bytes);
    if (!t_ok)
    {
        Fail(ctxt);
        return;
    }
    r_data = t_data;
}

void TQArraysEvalArrayDecode(TQExecContext &ctxt, TQDataRef data, TQValueRef &r_value)
{
    uindex_t t_length = TQDataGetLength(data);
    TQMemoryFileHandle *t_memory = t_length != 0 ? TQMemoryFileHandleCreateWithData(TQDataGetBytePtr(data),
                                                                                     uint32_t(t_length))
                                                 : nullptr;
    TQFileHandle *t_handle = t_memory;
    uint8_t t_tag = 0;
    if (t_handle == nullptr || TQFileHandleReadUInt8(t_tag, t_handle) != kTQStreamStatusSuccess)
    {
        TQFileHandleClose(t_handle);
        Fail(ctxt);
        return;
    }
    uint32_t t_status = kTQStreamStatusError;
    TQValueRef t_value = nullptr;
    if (t_tag == 2)
    {
        t_value = Retained(kTQEmptyArray);
        t_status = kTQStreamStatusSuccess;
    }
    else if (t_tag <= 5)
    {
        TQArrayRef t_array = nullptr;
        // The object stream is given the full length and reads the first byte itself, so the byte
        // used for the choice has to go back first.
        if (TQFileHandlePutBack(char(t_tag), t_handle) == kTQStreamStatusSuccess && TQArrayCreateMutable(t_array))
        {
            TQObjectInputStream *t_stream = nullptr;
            t_status = TQModeCreateObjectInputStream(t_handle, uint32_t(t_length), false, t_stream)
                           ? t_stream->readU8(nullptr)
                           : kTQStreamStatusError;
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQArrayLoadTyped(t_array, *t_stream);
            delete t_stream;
            TQArrayRef t_immutable;
            if (t_status == kTQStreamStatusSuccess && TQArrayCopyAndRelease(t_array, t_immutable))
            {
                t_value = t_immutable;
                // The copy has used up t_array; clearing it keeps the release below from touching
                // it again.
                t_array = nullptr;
            }
            else
                t_status = kTQStreamStatusError;
        }
        if (t_array != nullptr)
            TQValueRelease(t_array);
    }
    else
        t_status = TQFileHandleReadValue(t_value, t_handle);
    TQFileHandleClose(t_handle);
    if (t_status != kTQStreamStatusSuccess)
    {
        if (t_value != nullptr)
            TQValueRelease(t_value);
        Fail(ctxt);
        return;
    }
    r_value = t_value;
}
