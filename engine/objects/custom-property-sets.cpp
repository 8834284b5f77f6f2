/*
 * Keeps an object's custom properties as a linked list of sets, each with a retained name and an
 * array made when first needed. The head of the list is the current set, so a new set goes in
 * behind it and leaves the current one as it was. setKeys and setArray build the replacement array
 * first and swap it in last, which keeps the old contents whole when memory runs out. Deleting a
 * node frees that node alone; the list functions walk the links.
 */
#include "engine/objects/custom-property-sets.h"

#include "engine/objects/object.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <new>

// A null name is stored as the empty name, so a set made here counts as unnamed.
TQCustomPropertySet *TQCustomPropertySet::create(TQNameRef name)
{
    TQCustomPropertySet *t_set = new (std::nothrow) TQCustomPropertySet;
    if (t_set != nullptr)
        t_set->name = static_cast<TQNameRef>(TQValueRetain(name != nullptr ? name : kTQEmptyName));
    return t_set;
}

// The copy's link stays null for the caller to chain. A source without an array gives a copy
// without one.
TQCustomPropertySet *TQCustomPropertySet::createCopy(const TQCustomPropertySet &source)
{
    TQCustomPropertySet *t_set = create(source.name);
    if (t_set != nullptr && source.array != nullptr && !TQArrayMutableCopy(source.array, t_set->array))
    {
        delete t_set;
        return nullptr;
    }
    return t_set;
}

// Leaves next alone: deleting a head by itself would lose the rest of the list.
TQCustomPropertySet::~TQCustomPropertySet()
{
    if (name != nullptr)
        TQValueRelease(name);
    if (array != nullptr)
        TQValueRelease(array);
}

bool TQCustomPropertySet::fetch(TQExecContext &ctxt, TQNameRef key, TQValueRef &r_value)
{
    if (array == nullptr)
        return false;
    return TQArrayFetchValue(array, ctxt.getCaseSensitive(), key, r_value);
}

// If the store fails after the array was made, the empty array left behind reads the same as null.
bool TQCustomPropertySet::store(TQExecContext &ctxt, TQNameRef key, TQValueRef value)
{
    if (array == nullptr && !TQArrayCreateMutable(array))
        return false;
    return TQArrayStoreValue(array, ctxt.getCaseSensitive(), key, value);
}

bool TQCustomPropertySet::listKeys(TQStringRef &r_text)
{
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
        return false;
    bool t_success = true;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (t_success && array != nullptr && TQArrayIterate(array, t_cursor, t_key, t_value))
        t_success = TQListAppend(t_list, t_key);
    if (t_success)
        return TQListCopyAsStringAndRelease(t_list, r_text);
    TQValueRelease(t_list);
    return false;
}

// Each line is a key: "a\n\nb" gives a, the empty key and b, while the line feed that ends "a\n"
// adds nothing, because the loop stops at the length. Empty text leaves an empty array.
bool TQCustomPropertySet::setKeys(TQStringRef text)
{
    TQArrayRef t_new = nullptr;
    if (!TQArrayCreateMutable(t_new))
        return false;
    bool t_success = true;
    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_start = 0;
    while (t_success && t_start < t_length)
    {
        uindex_t t_end;
        if (!TQStringFirstIndexOfChar(text, '\n', t_start, kTQStringCompareExact, t_end))
            t_end = t_length;
        TQStringRef t_piece = nullptr;
        TQNameRef t_key = nullptr;
        t_success = TQStringCopySubstring(text, TQRange{t_start, t_end - t_start}, t_piece) &&
                    TQNameCreate(t_piece, t_key);
        if (t_success)
        {
            // Borrowed from the old array, which therefore has to outlive the loop.
            TQValueRef t_value = nullptr;
            if (array == nullptr || !TQArrayFetchValue(array, false, t_key, t_value))
                t_value = kTQEmptyString;
            t_success = TQArrayStoreValue(t_new, false, t_key, t_value);
        }
        if (t_key != nullptr)
            TQValueRelease(t_key);
        if (t_piece != nullptr)
            TQValueRelease(t_piece);
        t_start = t_end + 1;
    }
    if (!t_success)
    {
        TQValueRelease(t_new);
        return false;
    }
    if (array != nullptr)
        TQValueRelease(array);
    array = t_new;
    return true;
}

bool TQCustomPropertySet::clear()
{
    if (array != nullptr)
        TQValueRelease(array);
    array = nullptr;
    return true;
}

bool TQCustomPropertySet::copyArray(TQArrayRef &r_array)
{
    if (array == nullptr)
    {
        r_array = static_cast<TQArrayRef>(TQValueRetain(kTQEmptyArray));
        return true;
    }
    return TQArrayCopy(array, r_array);
}

// Copying before the release also lets a set be given its own array.
bool TQCustomPropertySet::setArray(TQArrayRef new_array)
{
    TQArrayRef t_copy;
    if (!TQArrayMutableCopy(new_array, t_copy))
        return false;
    if (array != nullptr)
        TQValueRelease(array);
    array = t_copy;
    return true;
}

TQCustomPropertySet *TQCustomPropertySetsCopy(const TQCustomPropertySet *list)
{
    TQCustomPropertySet *t_head = nullptr;
    // Points at the link to fill next, first t_head and then the next of the newest copy, so the
    // order is kept with no special case for the first node.
    TQCustomPropertySet **t_tail = &t_head;
    for (const TQCustomPropertySet *t_set = list; t_set != nullptr; t_set = t_set->next)
    {
        TQCustomPropertySet *t_copy = TQCustomPropertySet::createCopy(*t_set);
        if (t_copy == nullptr)
            break;
        *t_tail = t_copy;
        t_tail = &t_copy->next;
    }
    return t_head;
}

void TQCustomPropertySetsFree(TQCustomPropertySet *list)
{
    while (list != nullptr)
    {
        TQCustomPropertySet *t_next = list->next;
        delete list;
        list = t_next;
    }
}

// ---- the object's list ----

namespace
{

bool IsUnnamed(const TQCustomPropertySet *set)
{
    return set->name == nullptr || TQNameIsEmpty(set->name);
}

}  // namespace

// With a current set "colors" followed by the unnamed set, an empty name gives "colors" when
// empty_is_current is true and the unnamed set when it is false. r_set is not written when the
// loop finds nothing.
bool TQObject::findCustomPropertySet(TQNameRef name, bool empty_is_current, TQCustomPropertySet *&r_set)
{
    bool t_empty = name == nullptr || TQNameIsEmpty(name);
    if (empty_is_current && t_empty)
    {
        r_set = m_custom_properties;
        return r_set != nullptr;
    }
    // The empty name finds the unnamed set; other names the named sets only.
    for (TQCustomPropertySet *t_set = m_custom_properties; t_set != nullptr; t_set = t_set->next)
        if (t_empty ? IsUnnamed(t_set) : !IsUnnamed(t_set) && TQNameIsEqualToCaseless(t_set->name, name))
        {
            r_set = t_set;
            return true;
        }
    return false;
}

// An object without sets first gets an unnamed one as its current set, even when a named one is
// asked for: "colors" then becomes the second node. That head stays if creating the second fails.
bool TQObject::findOrCreateCustomPropertySet(TQNameRef name, bool empty_is_current, TQCustomPropertySet *&r_set)
{
    if (m_custom_properties == nullptr)
    {
        m_custom_properties = TQCustomPropertySet::create(kTQEmptyName);
        if (m_custom_properties == nullptr)
            return false;
    }
    if (findCustomPropertySet(name, empty_is_current, r_set))
        return true;
    TQCustomPropertySet *t_set = TQCustomPropertySet::create(name);
    if (t_set == nullptr)
        return false;
    t_set->next = m_custom_properties->next;
    m_custom_properties->next = t_set;
    r_set = t_set;
    return true;
}

// Borrowed from the set; a caller that keeps the name longer than the set must retain it.
TQNameRef TQObject::getCurrentCustomPropertySetName() const
{
    return m_custom_properties != nullptr ? m_custom_properties->name : kTQEmptyName;
}

void TQObject::freeCustomPropertySets()
{
    TQCustomPropertySetsFree(m_custom_properties);
    m_custom_properties = nullptr;
}
