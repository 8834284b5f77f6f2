// The two containers that carry structured values across the browser layer
// (the arguments of a page's call of a script handler): an indexed list and a
// dictionary whose keys compare ignoring case. Elements are typed; nothing
// converts between the numeric types.
#pragma once

#include "browser/browser.h"

// Declares a tagged element, the list and dictionary built from it, and the functions that work on
// them. Both containers are reference counted: retain and release control their lifetime, and
// their destructors give up what the elements own. A list addresses elements by position, while a
// dictionary pairs each key with the value at the same position of a second array. Calls that can
// fail are marked nodiscard and return whether they succeeded, with data delivered through a
// reference parameter.
struct TQBrowserElement
{
    // Says which union member is valid, so tag and payload have to change together.
    TQBrowserValueType type;
    union
    {
        bool boolean;
        int32_t integer;
        double real;
        // Inside a container this is an owned copy, freed when the element is overwritten or the
        // container destroyed.
        char *string;
        // An element holds one reference to its container, and the pointer may be null.
        TQBrowserList *list;
        TQBrowserDictionary *dictionary;
    };
};

// Keeps no spare capacity, so every append reallocates the block.
class TQBrowserList : public TQBrowserRefCounted
{
public:
    // The base class deletes the object through its own type in destroy(), so the destructor has
    // to be virtual for the elements to be released.
    ~TQBrowserList() override;
    TQBrowserElement *elements = nullptr;
    uint32_t count = 0;
};

class TQBrowserDictionary : public TQBrowserRefCounted
{
public:
    ~TQBrowserDictionary() override;
    // Runs parallel to keys: values[i] belongs to keys[i].
    TQBrowserElement *values = nullptr;
    char **keys = nullptr;
    // Number of slots usable in both arrays, never below count. Created with 4 and given two keys,
    // a dictionary has capacity 4 and count 2.
    uint32_t capacity = 0;
    uint32_t count = 0;
};

// Strings handed out are new copies the caller frees with TQMemoryDeallocate;
// lists and dictionaries handed out are not retained.
[[nodiscard]] bool TQBrowserListCreate(TQBrowserListRef &r_list, uint32_t p_size);
TQBrowserListRef TQBrowserListRetain(TQBrowserListRef p_list);
void TQBrowserListRelease(TQBrowserListRef p_list);
// Fails only for a null list; an empty one yields 0.
[[nodiscard]] bool TQBrowserListGetSize(TQBrowserListRef p_list, uint32_t &r_size);
[[nodiscard]] bool TQBrowserListGetType(TQBrowserListRef p_list, uint32_t p_index, TQBrowserValueType &r_type);
// A typed getter fails on a null list, an index out of range or another type, and its result does
// not tell which; TQBrowserListGetType can separate the last case.
[[nodiscard]] bool TQBrowserListGetBoolean(TQBrowserListRef p_list, uint32_t p_index, bool &r_value);
[[nodiscard]] bool TQBrowserListGetInteger(TQBrowserListRef p_list, uint32_t p_index, int32_t &r_value);
[[nodiscard]] bool TQBrowserListGetDouble(TQBrowserListRef p_list, uint32_t p_index, double &r_value);
[[nodiscard]] bool TQBrowserListGetUTF8String(TQBrowserListRef p_list, uint32_t p_index, char *&r_value);
[[nodiscard]] bool TQBrowserListGetList(TQBrowserListRef p_list, uint32_t p_index, TQBrowserListRef &r_value);
[[nodiscard]] bool TQBrowserListGetDictionary(TQBrowserListRef p_list, uint32_t p_index,
                                              TQBrowserDictionaryRef &r_value);
// Setters replace existing elements and never lengthen the list.
[[nodiscard]] bool TQBrowserListSetBoolean(TQBrowserListRef p_list, uint32_t p_index, bool p_value);
[[nodiscard]] bool TQBrowserListSetInteger(TQBrowserListRef p_list, uint32_t p_index, int32_t p_value);
[[nodiscard]] bool TQBrowserListSetDouble(TQBrowserListRef p_list, uint32_t p_index, double p_value);
[[nodiscard]] bool TQBrowserListSetUTF8String(TQBrowserListRef p_list, uint32_t p_index, const char *p_value);
[[nodiscard]] bool TQBrowserListSetList(TQBrowserListRef p_list, uint32_t p_index, TQBrowserListRef p_value);
[[nodiscard]] bool TQBrowserListSetDictionary(TQBrowserListRef p_list, uint32_t p_index,
                                              TQBrowserDictionaryRef p_value);
[[nodiscard]] bool TQBrowserListAppendBoolean(TQBrowserListRef p_list, bool p_value);
[[nodiscard]] bool TQBrowserListAppendInteger(TQBrowserListRef p_list, int32_t p_value);
[[nodiscard]] bool TQBrowserListAppendDouble(TQBrowserListRef p_list, double p_value);
// If copying the string fails, the result is false although the list may already be one element
// longer.
[[nodiscard]] bool TQBrowserListAppendUTF8String(TQBrowserListRef p_list, const char *p_value);
[[nodiscard]] bool TQBrowserListAppendList(TQBrowserListRef p_list, TQBrowserListRef p_value);
[[nodiscard]] bool TQBrowserListAppendDictionary(TQBrowserListRef p_list, TQBrowserDictionaryRef p_value);

[[nodiscard]] bool TQBrowserDictionaryCreate(TQBrowserDictionaryRef &r_dictionary, uint32_t p_capacity);
TQBrowserDictionaryRef TQBrowserDictionaryRetain(TQBrowserDictionaryRef p_dictionary);
void TQBrowserDictionaryRelease(TQBrowserDictionaryRef p_dictionary);
// The dictionary's own key array, which moves when a key is added.
[[nodiscard]] bool TQBrowserDictionaryGetKeys(TQBrowserDictionaryRef p_dictionary, char **&r_keys, uint32_t &r_count);
[[nodiscard]] bool TQBrowserDictionaryGetKeyCount(TQBrowserDictionaryRef p_dictionary, uint32_t &r_count);
// Valid indexes run from 0 to one below the key count.
[[nodiscard]] bool TQBrowserDictionaryGetKey(TQBrowserDictionaryRef p_dictionary, uint32_t p_index, char *&r_key);
[[nodiscard]] bool TQBrowserDictionaryGetType(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                              TQBrowserValueType &r_type);
// An absent key and a value of another type both give false, so a default placed in r_value
// beforehand survives.
[[nodiscard]] bool TQBrowserDictionaryGetBoolean(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                                 bool &r_value);
[[nodiscard]] bool TQBrowserDictionaryGetInteger(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                                 int32_t &r_value);
[[nodiscard]] bool TQBrowserDictionaryGetDouble(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                                double &r_value);
[[nodiscard]] bool TQBrowserDictionaryGetUTF8String(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                                    char *&r_value);
[[nodiscard]] bool TQBrowserDictionaryGetList(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                              TQBrowserListRef &r_value);
[[nodiscard]] bool TQBrowserDictionaryGetDictionary(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                                    TQBrowserDictionaryRef &r_value);
// Adds the key if no stored key matches, otherwise replaces the value whatever its type was.
[[nodiscard]] bool TQBrowserDictionarySetBoolean(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                                 bool p_value);
[[nodiscard]] bool TQBrowserDictionarySetInteger(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                                 int32_t p_value);
[[nodiscard]] bool TQBrowserDictionarySetDouble(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                                double p_value);
[[nodiscard]] bool TQBrowserDictionarySetUTF8String(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                                    const char *p_value);
[[nodiscard]] bool TQBrowserDictionarySetList(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                              TQBrowserListRef p_value);
[[nodiscard]] bool TQBrowserDictionarySetDictionary(TQBrowserDictionaryRef p_dictionary, const char *p_key,
                                                    TQBrowserDictionaryRef p_value);
