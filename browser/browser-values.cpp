// Lists and dictionaries of typed elements. Storage grows through the
// layer's allocator hooks one slot at a time: they carry the handful of
// values of one call from a page.

#include "browser/browser-values.h"

#include "browser/browser-library.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace
{

// Implements the typed elements and the two reference-counted containers that hold them. An
// exported setter or append wraps its argument in a temporary element that borrows the caller's
// pointer, and Store turns that into an owned payload: a cloned string or a retained container. An
// exported getter finds an element by index or key and hands it to a reader that checks the type
// tag first. ReleasePayload undoes what Store took, both when a value is overwritten and when a
// container is destroyed, so releasing an outer container can cascade through nested ones.
// Failures come back as false, with the out parameters left unwritten.
void ReleasePayload(TQBrowserElement &x_element)
{
    switch (x_element.type)
    {
    case kTQBrowserValueTypeUTF8String:
        TQBrowserCStringFree(x_element.string);
        break;
    case kTQBrowserValueTypeList:
        TQBrowserListRelease(x_element.list);
        break;
    case kTQBrowserValueTypeDictionary:
        TQBrowserDictionaryRelease(x_element.dictionary);
        break;
    default:
        break;
    }
    // Clearing the payload pointer together with the tag means a second call on the same element
    // finds nothing to free.
    std::memset(&x_element, 0, sizeof(x_element));
    x_element.type = kTQBrowserValueTypeNone;
}

// The new payload is made (string copied, container retained) before the old
// one goes, so a failed copy leaves the element as it was and storing what
// the element already holds is safe.
bool Store(TQBrowserElement &x_element, const TQBrowserElement &p_value)
{
    // The shallow copy is complete for boolean and numeric values; a string pointer is replaced by
    // the clone below, and a container pointer gains a reference of its own.
    TQBrowserElement t_new = p_value;
    if (p_value.type == kTQBrowserValueTypeUTF8String && !TQBrowserCStringClone(p_value.string, t_new.string))
        return false;
    if (p_value.type == kTQBrowserValueTypeList)
        TQBrowserListRetain(p_value.list);
    if (p_value.type == kTQBrowserValueTypeDictionary)
        TQBrowserDictionaryRetain(p_value.dictionary);
    // If this slot holds the only reference to the list being stored, the count goes from 1 to 2
    // above and back to 1 here; releasing first would take it to 0 and destroy the list.
    ReleasePayload(x_element);
    x_element = t_new;
    return true;
}

// This maker and those that follow build short-lived arguments for Store. They own nothing, so
// giving their result to ReleasePayload would free or release something that still belongs to the
// caller.
TQBrowserElement Boolean(bool p_value)
{
    TQBrowserElement t_element{};
    t_element.type = kTQBrowserValueTypeBoolean;
    t_element.boolean = p_value;
    return t_element;
}

TQBrowserElement Integer(int32_t p_value)
{
    TQBrowserElement t_element{};
    t_element.type = kTQBrowserValueTypeInteger;
    t_element.integer = p_value;
    return t_element;
}

TQBrowserElement Real(double p_value)
{
    TQBrowserElement t_element{};
    t_element.type = kTQBrowserValueTypeDouble;
    t_element.real = p_value;
    return t_element;
}

// The cast only fits the pointer into the union member; Store reads the text to clone it.
TQBrowserElement String(const char *p_value)
{
    TQBrowserElement t_element{};
    t_element.type = kTQBrowserValueTypeUTF8String;
    t_element.string = const_cast<char *>(p_value);
    return t_element;
}

// No reference is added here, because Store retains the list only once a target element has been
// found.
TQBrowserElement List(TQBrowserListRef p_value)
{
    TQBrowserElement t_element{};
    t_element.type = kTQBrowserValueTypeList;
    t_element.list = p_value;
    return t_element;
}

TQBrowserElement Dictionary(TQBrowserDictionaryRef p_value)
{
    TQBrowserElement t_element{};
    t_element.type = kTQBrowserValueTypeDictionary;
    t_element.dictionary = p_value;
    return t_element;
}

// The result points into the elements array, so it is valid only until an append moves that array.
// With a count of 3, indexes 0 to 2 succeed and 3 gives null.
TQBrowserElement *ListElement(TQBrowserListRef p_list, uint32_t p_index)
{
    if (p_list == nullptr || p_index >= p_list->count)
        return nullptr;
    return &p_list->elements[p_index];
}

// Searches from the first key on, so the cost grows with the number of keys. DictionarySet looks
// here before it adds, which keeps "Name" and "name" from becoming two entries. The returned
// pointer goes stale when the values array grows.
TQBrowserElement *DictionaryElement(TQBrowserDictionaryRef p_dictionary, const char *p_key)
{
    if (p_dictionary == nullptr || p_key == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < p_dictionary->count; i++)
        if (strcasecmp(p_dictionary->keys[i], p_key) == 0)
            return &p_dictionary->values[i];
    return nullptr;
}

// Typed reads: another type, or no element, leaves the out value alone.
bool ReadBoolean(const TQBrowserElement *p_element, bool &r_value)
{
    if (p_element == nullptr || p_element->type != kTQBrowserValueTypeBoolean)
        return false;
    r_value = p_element->boolean;
    return true;
}

// There is no conversion: an integer element holding 3 is refused by ReadDouble, and a double
// element holding 3.0 is refused here.
bool ReadInteger(const TQBrowserElement *p_element, int32_t &r_value)
{
    if (p_element == nullptr || p_element->type != kTQBrowserValueTypeInteger)
        return false;
    r_value = p_element->integer;
    return true;
}

bool ReadDouble(const TQBrowserElement *p_element, double &r_value)
{
    if (p_element == nullptr || p_element->type != kTQBrowserValueTypeDouble)
        return false;
    r_value = p_element->real;
    return true;
}

bool ReadString(const TQBrowserElement *p_element, char *&r_value)
{
    if (p_element == nullptr || p_element->type != kTQBrowserValueTypeUTF8String)
        return false;
    // Cloning into a local keeps r_value unchanged when the copy fails.
    char *t_copy = nullptr;
    if (!TQBrowserCStringClone(p_element->string, t_copy))
        return false;
    r_value = t_copy;
    return true;
}

// Storing a null list is accepted, so an element of list type can hold a null pointer; the read
// then succeeds and yields null.
bool ReadList(const TQBrowserElement *p_element, TQBrowserListRef &r_value)
{
    if (p_element == nullptr || p_element->type != kTQBrowserValueTypeList)
        return false;
    r_value = p_element->list;
    return true;
}

bool ReadDictionary(const TQBrowserElement *p_element, TQBrowserDictionaryRef &r_value)
{
    if (p_element == nullptr || p_element->type != kTQBrowserValueTypeDictionary)
        return false;
    r_value = p_element->dictionary;
    return true;
}

// Overwrites only an element that already exists, possibly changing its type; growth is left to
// ListAppend.
bool ListSet(TQBrowserListRef p_list, uint32_t p_index, const TQBrowserElement &p_value)
{
    TQBrowserElement *t_element = ListElement(p_list, p_index);
    return t_element != nullptr && Store(*t_element, p_value);
}

// A failed store keeps the new element, as type none.
bool ListAppend(TQBrowserListRef p_list, const TQBrowserElement &p_value)
{
    // At the largest 32-bit count the increment below would wrap to 0 and lose track of the stored
    // elements.
    if (p_list == nullptr || p_list->count == UINT32_MAX)
        return false;
    void *t_block = nullptr;
    // p_value must not refer to an element of this same list, since the block may move here; the
    // callers pass temporaries.
    if (!TQBrowserReallocate(p_list->elements, sizeof(TQBrowserElement) * (size_t(p_list->count) + 1), t_block))
        return false;
    // Recorded at once, because the old address may no longer be valid after the reallocation.
    p_list->elements = static_cast<TQBrowserElement *>(t_block);
    TQBrowserElement &t_element = p_list->elements[p_list->count];
    // The added slot holds indeterminate bytes, and Store releases whatever the slot seems to
    // contain. Without the zeroing, a stray tag could make it free a stray pointer.
    std::memset(&t_element, 0, sizeof(t_element));
    p_list->count++;
    return Store(t_element, p_value);
}

// Reallocates a block and zeroes only the added tail: going from 2 to 3 slots clears the third and
// leaves the first two alone. A null block with an old count of 0 serves as a first allocation.
// x_block changes only on success. p_new_count must not be below p_old_count, or the unsigned
// difference would wrap.
bool GrowTo(void *&x_block, size_t p_element_size, uint32_t p_old_count, uint32_t p_new_count)
{
    void *t_block = nullptr;
    if (!TQBrowserReallocate(x_block, p_element_size * p_new_count, t_block))
        return false;
    std::memset(static_cast<char *>(t_block) + p_element_size * p_old_count, 0,
                p_element_size * (p_new_count - p_old_count));
    x_block = t_block;
    return true;
}

// Replaces the value of a matching key or adds the key at the end. With "Name" stored, setting
// "name" changes the value and keeps the first spelling. If Store fails for a new key, the key
// stays in the dictionary with a zeroed value.
bool DictionarySet(TQBrowserDictionaryRef p_dictionary, const char *p_key, const TQBrowserElement &p_value)
{
    if (p_dictionary == nullptr || p_key == nullptr)
        return false;
    TQBrowserElement *t_element = DictionaryElement(p_dictionary, p_key);
    if (t_element == nullptr)
    {
        uint32_t t_count = p_dictionary->count;
        if (t_count == UINT32_MAX)
            return false;
        // Growth waits until the reserved slots are used up: with capacity 4 the fourth key still
        // fits, and the fifth takes both arrays to 5 slots.
        if (t_count + 1 > p_dictionary->capacity)
        {
            void *t_values = p_dictionary->values;
            if (!GrowTo(t_values, sizeof(TQBrowserElement), p_dictionary->capacity, t_count + 1))
                return false;
            // The values pointer is updated before the keys are tried. If the keys then fail to
            // grow, capacity keeps its old number, which both arrays still satisfy, and a later
            // call repeats the growth.
            p_dictionary->values = static_cast<TQBrowserElement *>(t_values);
            void *t_keys = p_dictionary->keys;
            if (!GrowTo(t_keys, sizeof(char *), p_dictionary->capacity, t_count + 1))
                return false;
            p_dictionary->keys = static_cast<char **>(t_keys);
            p_dictionary->capacity = t_count + 1;
        }
        // The key is cloned before count is raised, so a failed copy leaves an unused slot rather
        // than a counted entry without a key, which the search would pass to strcasecmp.
        if (!TQBrowserCStringClone(p_key, p_dictionary->keys[t_count]))
            return false;
        p_dictionary->count++;
        t_element = &p_dictionary->values[t_count];
    }
    return Store(*t_element, p_value);
}

}  // namespace

// Payloads go before the block, since the elements hold the pointers needed to release them.
TQBrowserList::~TQBrowserList()
{
    for (uint32_t i = 0; i < count; i++)
        ReleasePayload(elements[i]);
    TQBrowserDeallocate(elements);
}

TQBrowserDictionary::~TQBrowserDictionary()
{
    // The walk stops at count, not capacity, because reserved slots past count hold no entry.
    for (uint32_t i = 0; i < count; i++)
    {
        ReleasePayload(values[i]);
        TQBrowserCStringFree(keys[i]);
    }
    TQBrowserDeallocate(values);
    TQBrowserDeallocate(keys);
}

// The p_size elements count as present at once: after a size of 3 the valid indexes are 0 to 2,
// and the first append lands at 3. A size of 0 allocates no block.
bool TQBrowserListCreate(TQBrowserListRef &r_list, uint32_t p_size)
{
    TQBrowserList *t_list = new (std::nothrow) TQBrowserList;
    if (t_list == nullptr)
        return false;
    if (p_size != 0)
    {
        void *t_block = nullptr;
        if (!TQBrowserAllocate(sizeof(TQBrowserElement) * size_t(p_size), t_block))
        {
            // No other holder has seen the list yet, so it is deleted directly; elements is still
            // null and count 0, and the destructor finds no payloads.
            delete t_list;
            return false;
        }
        // A setter releases the old payload of its slot, so untouched elements must not contain
        // stray pointers.
        std::memset(t_block, 0, sizeof(TQBrowserElement) * size_t(p_size));
        t_list->elements = static_cast<TQBrowserElement *>(t_block);
        t_list->count = p_size;
    }
    r_list = t_list;
    return true;
}

// Returns its argument so that a retain can stand inside an expression; null passes through.
TQBrowserListRef TQBrowserListRetain(TQBrowserListRef p_list)
{
    if (p_list != nullptr)
        p_list->retain();
    return p_list;
}

void TQBrowserListRelease(TQBrowserListRef p_list)
{
    if (p_list != nullptr)
        p_list->release();
}

bool TQBrowserListGetSize(TQBrowserListRef p_list, uint32_t &r_size)
{
    if (p_list == nullptr)
        return false;
    r_size = p_list->count;
    return true;
}

// Reports the tag without touching the payload, which lets a caller pick the matching typed
// getter.
bool TQBrowserListGetType(TQBrowserListRef p_list, uint32_t p_index, TQBrowserValueType &r_type)
{
    TQBrowserElement *t_element = ListElement(p_list, p_index);
    if (t_element == nullptr)
        return false;
    r_type = t_element->type;
    return true;
}

bool TQBrowserListGetBoolean(TQBrowserListRef p_list, uint32_t p_index, bool &r_value)
{
    return ReadBoolean(ListElement(p_list, p_index), r_value);
}

bool TQBrowserListGetInteger(TQBrowserListRef p_list, uint32_t p_index, int32_t &r_value)
{
    return ReadInteger(ListElement(p_list, p_index), r_value);
}

bool TQBrowserListGetDouble(TQBrowserListRef p_list, uint32_t p_index, double &r_value)
{
    return ReadDouble(ListElement(p_list, p_index), r_value);
}

bool TQBrowserListGetUTF8String(TQBrowserListRef p_list, uint32_t p_index, char *&r_value)
{
    return ReadString(ListElement(p_list, p_index), r_value);
}

bool TQBrowserListGetList(TQBrowserListRef p_list, uint32_t p_index, TQBrowserListRef &r_value)
{
    return ReadList(ListElement(p_list, p_index), r_value);
}

bool TQBrowserListGetDictionary(TQBrowserListRef p_list, uint32_t p_index, TQBrowserDictionaryRef &r_value)
{
    return ReadDictionary(ListElement(p_list, p_index), r_value);
}

// The typed setters differ only in the maker they use, and they fail for a null list or an index
// at or past the count.
bool TQBrowserListSetBoolean(TQBrowserListRef p_list, uint32_t p_index, bool p_value)
{
    return ListSet(p_list, p_index, Boolean(p_value));
}

bool TQBrowserListSetInteger(TQBrowserListRef p_list, uint32_t p_index, int32_t p_value)
{
    return ListSet(p_list, p_index, Integer(p_value));
}

bool TQBrowserListSetDouble(TQBrowserListRef p_list, uint32_t p_index, double p_value)
{
    return ListSet(p_list, p_index, Real(p_value));
}

// The list stores a clone, so the caller keeps its own string and may free it afterwards.
bool TQBrowserListSetUTF8String(TQBrowserListRef p_list, uint32_t p_index, const char *p_value)
{
    return ListSet(p_list, p_index, String(p_value));
}

bool TQBrowserListSetList(TQBrowserListRef p_list, uint32_t p_index, TQBrowserListRef p_value)
{
    return ListSet(p_list, p_index, List(p_value));
}

bool TQBrowserListSetDictionary(TQBrowserListRef p_list, uint32_t p_index, TQBrowserDictionaryRef p_value)
{
    return ListSet(p_list, p_index, Dictionary(p_value));
}

// The new element lands at the index equal to the old count.
bool TQBrowserListAppendBoolean(TQBrowserListRef p_list, bool p_value)
{
    return ListAppend(p_list, Boolean(p_value));
}

bool TQBrowserListAppendInteger(TQBrowserListRef p_list, int32_t p_value)
{
    return ListAppend(p_list, Integer(p_value));
}

bool TQBrowserListAppendDouble(TQBrowserListRef p_list, double p_value)
{
    return ListAppend(p_list, Real(p_value));
}

bool TQBrowserListAppendUTF8String(TQBrowserListRef p_list, const char *p_value)
{
    return ListAppend(p_list, String(p_value));
}

bool TQBrowserListAppendList(TQBrowserListRef p_list, TQBrowserListRef p_value)
{
    return ListAppend(p_list, List(p_value));
}

bool TQBrowserListAppendDictionary(TQBrowserListRef p_list, TQBrowserDictionaryRef p_value)
{
    return ListAppend(p_list, Dictionary(p_value));
}

// p_capacity only reserves slots. Unlike the size given to TQBrowserListCreate it adds no entries,
// so the key count starts at 0 whatever the capacity.
bool TQBrowserDictionaryCreate(TQBrowserDictionaryRef &r_dictionary, uint32_t p_capacity)
{
    TQBrowserDictionary *t_dictionary = new (std::nothrow) TQBrowserDictionary;
    if (t_dictionary == nullptr)
        return false;
    if (p_capacity != 0)
    {
        void *t_values = nullptr;
        void *t_keys = nullptr;
        // The operands run in order, so a failure can leave the values block allocated and the
        // keys block not. The dictionary does not own either yet, which is why t_values is given
        // back by hand below.
        if (!GrowTo(t_values, sizeof(TQBrowserElement), 0, p_capacity) ||
            !GrowTo(t_keys, sizeof(char *), 0, p_capacity))
        {
            TQBrowserDeallocate(t_values);
            delete t_dictionary;
            return false;
        }
        t_dictionary->values = static_cast<TQBrowserElement *>(t_values);
        t_dictionary->keys = static_cast<char **>(t_keys);
        t_dictionary->capacity = p_capacity;
    }
    r_dictionary = t_dictionary;
    return true;
}

TQBrowserDictionaryRef TQBrowserDictionaryRetain(TQBrowserDictionaryRef p_dictionary)
{
    if (p_dictionary != nullptr)
        p_dictionary->retain();
    return p_dictionary;
}

void TQBrowserDictionaryRelease(TQBrowserDictionaryRef p_dictionary)
{
    if (p_dictionary != nullptr)
        p_dictionary->release();
}

// Hands out internal storage, so the caller must not free the array or its strings. A dictionary
// created with capacity 0 and still empty succeeds with a null array and a count of 0.
bool TQBrowserDictionaryGetKeys(TQBrowserDictionaryRef p_dictionary, char **&r_keys, uint32_t &r_count)
{
    if (p_dictionary == nullptr)
        return false;
    r_keys = p_dictionary->keys;
    r_count = p_dictionary->count;
    return true;
}

bool TQBrowserDictionaryGetKeyCount(TQBrowserDictionaryRef p_dictionary, uint32_t &r_count)
{
    if (p_dictionary == nullptr)
        return false;
    r_count = p_dictionary->count;
    return true;
}

// Indexes follow the order in which keys were first added, because DictionarySet appends new keys
// and leaves existing ones in place.
bool TQBrowserDictionaryGetKey(TQBrowserDictionaryRef p_dictionary, uint32_t p_index, char *&r_key)
{
    if (p_dictionary == nullptr || p_index >= p_dictionary->count)
        return false;
    char *t_copy = nullptr;
    if (!TQBrowserCStringClone(p_dictionary->keys[p_index], t_copy))
        return false;
    r_key = t_copy;
    return true;
}

bool TQBrowserDictionaryGetType(TQBrowserDictionaryRef p_dictionary, const char *p_key, TQBrowserValueType &r_type)
{
    TQBrowserElement *t_element = DictionaryElement(p_dictionary, p_key);
    if (t_element == nullptr)
        return false;
    r_type = t_element->type;
    return true;
}

bool TQBrowserDictionaryGetBoolean(TQBrowserDictionaryRef p_dictionary, const char *p_key, bool &r_value)
{
    return ReadBoolean(DictionaryElement(p_dictionary, p_key), r_value);
}

bool TQBrowserDictionaryGetInteger(TQBrowserDictionaryRef p_dictionary, const char *p_key, int32_t &r_value)
{
    return ReadInteger(DictionaryElement(p_dictionary, p_key), r_value);
}

bool TQBrowserDictionaryGetDouble(TQBrowserDictionaryRef p_dictionary, const char *p_key, double &r_value)
{
    return ReadDouble(DictionaryElement(p_dictionary, p_key), r_value);
}

bool TQBrowserDictionaryGetUTF8String(TQBrowserDictionaryRef p_dictionary, const char *p_key, char *&r_value)
{
    return ReadString(DictionaryElement(p_dictionary, p_key), r_value);
}

bool TQBrowserDictionaryGetList(TQBrowserDictionaryRef p_dictionary, const char *p_key, TQBrowserListRef &r_value)
{
    return ReadList(DictionaryElement(p_dictionary, p_key), r_value);
}

bool TQBrowserDictionaryGetDictionary(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                      TQBrowserDictionaryRef &r_value)
{
    return ReadDictionary(DictionaryElement(p_dictionary, p_key), r_value);
}

// Unlike the list setters, the dictionary setters create a missing entry instead of failing.
bool TQBrowserDictionarySetBoolean(TQBrowserDictionaryRef p_dictionary, const char *p_key, bool p_value)
{
    return DictionarySet(p_dictionary, p_key, Boolean(p_value));
}

bool TQBrowserDictionarySetInteger(TQBrowserDictionaryRef p_dictionary, const char *p_key, int32_t p_value)
{
    return DictionarySet(p_dictionary, p_key, Integer(p_value));
}

bool TQBrowserDictionarySetDouble(TQBrowserDictionaryRef p_dictionary, const char *p_key, double p_value)
{
    return DictionarySet(p_dictionary, p_key, Real(p_value));
}

bool TQBrowserDictionarySetUTF8String(TQBrowserDictionaryRef p_dictionary, const char *p_key, const char *p_value)
{
    return DictionarySet(p_dictionary, p_key, String(p_value));
}

// The dictionary adds its own reference, so the caller still has to release the one it holds.
bool TQBrowserDictionarySetList(TQBrowserDictionaryRef p_dictionary, const char *p_key, TQBrowserListRef p_value)
{
    return DictionarySet(p_dictionary, p_key, List(p_value));
}

bool TQBrowserDictionarySetDictionary(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                      TQBrowserDictionaryRef p_value)
{
    return DictionarySet(p_dictionary, p_key, Dictionary(p_value));
}
