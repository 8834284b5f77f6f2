// An object's named custom property sets: the list, its values and records.
#include "engine/objects/object/custom-property-sets.h"

#include "engine/objects/object/object-stream.h"
#include "engine/objects/object/object.h"
#include "engine/objects/object/stackfile-arrays.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <new>

// ---- one set ----

TQCustomPropertySet::~TQCustomPropertySet()
{
    if (array != nullptr)
        TQValueRelease(array);
    if (name != nullptr)
        TQValueRelease(name);
}

TQCustomPropertySet *TQCustomPropertySet::create(TQNameRef name)
{
    return createTakingName(TQValueRetain(name));
}

TQCustomPropertySet *TQCustomPropertySet::createTakingName(TQNameRef name)
{
    TQCustomPropertySet *t_set = new (std::nothrow) TQCustomPropertySet;
    if (t_set == nullptr)
    {
        TQValueRelease(name);
        return nullptr;
    }
    t_set->name = name;
    return t_set;
}

TQCustomPropertySet *TQCustomPropertySet::createCopy(const TQCustomPropertySet &source)
{
    TQCustomPropertySet *t_set = create(source.name);
    if (t_set == nullptr)
        return nullptr;
    if (source.array != nullptr && !TQArrayMutableCopy(source.array, t_set->array))
    {
        delete t_set;
        return nullptr;
    }
    return t_set;
}

bool TQCustomPropertySet::ensureArray()
{
    return array != nullptr || TQArrayCreateMutable(array);
}

bool TQCustomPropertySet::fetch(TQExecContext &ctxt, TQNameRef key, TQValueRef &r_value)
{
    TQValueRef t_value;
    if (array == nullptr || !TQArrayFetchValue(array, ctxt.getCaseSensitive(), key, t_value))
        return false;
    r_value = t_value;
    return true;
}

bool TQCustomPropertySet::store(TQExecContext &ctxt, TQNameRef key, TQValueRef value)
{
    return ensureArray() && TQArrayStoreValue(array, ctxt.getCaseSensitive(), key, value);
}

bool TQCustomPropertySet::listKeys(TQStringRef &r_text)
{
    if (array == nullptr)
    {
        r_text = TQValueRetain(kTQEmptyString);
        return true;
    }
    return TQArrayJoinKeys(array, '\n', r_text);
}

bool TQCustomPropertySet::setKeys(TQStringRef text)
{
    TQArrayRef t_new;
    if (!TQArrayCreateMutable(t_new))
        return false;
    bool t_ok = true;
    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_start = 0;
    while (t_ok && t_start < t_length)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && TQStringGetCharAtIndex(text, t_end) != '\n')
            t_end++;
        TQStringRef t_piece = nullptr;
        TQNameRef t_key = nullptr;
        t_ok = TQStringCopySubstring(text, TQRange{t_start, t_end - t_start}, t_piece) &&
               TQNameCreateAndRelease(t_piece, t_key);
        if (!t_ok)
        {
            if (t_piece != nullptr)
                TQValueRelease(t_piece);
            break;
        }
        TQValueRef t_value;
        if (array == nullptr || !TQArrayFetchValue(array, false, t_key, t_value))
            t_value = kTQEmptyString;
        t_ok = TQArrayStoreValue(t_new, false, t_key, t_value);
        TQValueRelease(t_key);
        t_start = t_end + 1;
    }
    if (!t_ok)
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
        r_array = TQValueRetain(kTQEmptyArray);
        return true;
    }
    return TQArrayCopy(array, r_array);
}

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

// ---- the object's list ----

bool TQObject::findCustomPropertySet(TQNameRef name, bool empty_is_current, TQCustomPropertySet *&r_set) const
{
    if (empty_is_current && TQNameIsEmpty(name))
    {
        if (m_custom_properties == nullptr)
            return false;
        r_set = m_custom_properties;
        return true;
    }
    for (TQCustomPropertySet *t_set = m_custom_properties; t_set != nullptr; t_set = t_set->next)
        if (t_set->name == name || (t_set->name != nullptr && TQNameIsEqualToCaseless(t_set->name, name)))
        {
            r_set = t_set;
            return true;
        }
    return false;
}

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

TQNameRef TQObject::getCurrentCustomPropertySetName() const
{
    return m_custom_properties != nullptr ? m_custom_properties->name : kTQEmptyName;
}

bool TQObject::makeCustomPropertySetCurrent(TQNameRef name)
{
    TQCustomPropertySet *t_set;
    if (!findOrCreateCustomPropertySet(name, false, t_set))
        return false;
    if (t_set == m_custom_properties)
        return true;
    TQCustomPropertySet *t_before = m_custom_properties;
    while (t_before->next != t_set)
        t_before = t_before->next;
    t_before->next = t_set->next;
    t_set->next = m_custom_properties;
    m_custom_properties = t_set;
    return true;
}

TQCustomPropertySet *TQObject::copyCustomPropertySets() const
{
    TQCustomPropertySet *t_head = nullptr;
    TQCustomPropertySet **t_tail = &t_head;
    for (const TQCustomPropertySet *t_set = m_custom_properties; t_set != nullptr; t_set = t_set->next)
    {
        TQCustomPropertySet *t_copy = TQCustomPropertySet::createCopy(*t_set);
        if (t_copy == nullptr)
            break;
        *t_tail = t_copy;
        t_tail = &t_copy->next;
    }
    return t_head;
}

void TQObject::freeCustomPropertySets()
{
    while (m_custom_properties != nullptr)
    {
        TQCustomPropertySet *t_next = m_custom_properties->next;
        delete m_custom_properties;
        m_custom_properties = t_next;
    }
}

// ---- stored forms ----

namespace
{

// The unnamed set: the first with the empty name.
TQCustomPropertySet *UnnamedSet(TQCustomPropertySet *sets)
{
    for (TQCustomPropertySet *t_set = sets; t_set != nullptr; t_set = t_set->next)
        if (t_set->name == nullptr || TQNameIsEmpty(t_set->name))
            return t_set;
    return nullptr;
}

bool HasNestedArrays(const TQCustomPropertySet *set)
{
    return set->array != nullptr && TQArrayHasNestedArrays(set->array);
}

}  // namespace

bool TQCustomPropertySetsNeedExtendedBlock(const TQObject *object)
{
    for (const TQCustomPropertySet *t_set = object->getCustomPropertySets(); t_set != nullptr; t_set = t_set->next)
        if (HasNestedArrays(t_set))
            return true;
    return false;
}

uint32_t TQCustomPropertySetsMeasureExtended(const TQObject *object)
{
    uint32_t t_size = 0;
    for (const TQCustomPropertySet *t_set = object->getCustomPropertySets(); t_set != nullptr; t_set = t_set->next)
        if (HasNestedArrays(t_set))
            t_size += 4 + TQArrayMeasureTyped(t_set->array, true);
    return t_size;
}

uint32_t TQObject::saveCustomPropertySets(TQFileHandle *handle, uint32_t version)
{
    bool t_unicode = version >= 7000;
    TQCustomPropertySet *t_unnamed = UnnamedSet(m_custom_properties);
    for (TQCustomPropertySet *t_set = m_custom_properties; t_set != nullptr; t_set = t_set->next)
    {
        TQNameRef t_name = t_set->name != nullptr ? t_set->name : kTQEmptyName;
        // Old files keep the unnamed set in the base record. Any other set
        // gets its record, even without a name, so that the numbering of the
        // extended block finds each set again.
        if (!t_unicode && t_set == t_unnamed)
            continue;
        uint32_t t_status = TQFileHandleWriteUInt8(kTQCustomPropertySetRecordTag, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteName(t_name, t_unicode, 2, handle);
        TQArrayRef t_array = t_set->array != nullptr ? t_set->array : kTQEmptyArray;
        if (t_status == kTQStreamStatusSuccess)
            t_status = t_unicode ? TQFileHandleWriteValue(t_array, handle) : TQArraySaveLegacy(t_array, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    return kTQStreamStatusSuccess;
}

uint32_t TQObject::loadCustomPropertySets(TQFileHandle *handle, uint32_t version)
{
    bool t_unicode = version >= 7000;
    // New files append after the sets there are; old ones lay the named sets
    // after the unnamed one, over the placeholders of the extended block.
    TQCustomPropertySet *t_cursor = nullptr;
    bool t_made_unnamed = false;
    if (!t_unicode)
    {
        if (m_custom_properties == nullptr)
        {
            m_custom_properties = TQCustomPropertySet::create(kTQEmptyName);
            if (m_custom_properties == nullptr)
                return kTQStreamStatusError;
            t_made_unnamed = true;
        }
        t_cursor = m_custom_properties;
    }
    else
        for (t_cursor = m_custom_properties; t_cursor != nullptr && t_cursor->next != nullptr;)
            t_cursor = t_cursor->next;

    uint32_t t_result = [&]() -> uint32_t {
        for (;;)
        {
            // A record that ends its data has no set records after it.
            if (TQFileHandleIsAtEnd(handle))
                return kTQStreamStatusSuccess;
            uint8_t t_tag;
            uint32_t t_status = TQFileHandleReadUInt8(t_tag, handle);
            if (t_status != kTQStreamStatusSuccess)
                return t_status;
            if (t_tag != kTQCustomPropertySetRecordTag)
                return TQFileHandleSeekCurrent(handle, -1);

            TQNameRef t_name;
            t_status = TQFileHandleReadName(t_unicode, 2, t_name, handle);
            if (t_status != kTQStreamStatusSuccess)
                return t_status;
            TQCustomPropertySet *t_set = t_unicode || t_cursor->next == nullptr ? nullptr : t_cursor->next;
            if (t_set != nullptr)
            {
                TQValueRelease(t_set->name);
                t_set->name = t_name;
            }
            else
            {
                t_set = TQCustomPropertySet::createTakingName(t_name);
                if (t_set == nullptr)
                    return kTQStreamStatusError;
                if (t_cursor == nullptr)
                    m_custom_properties = t_set;
                else
                    t_cursor->next = t_set;
            }
            t_cursor = t_set;

            if (t_unicode)
            {
                TQValueRef t_value;
                t_status = TQFileHandleReadValue(t_value, handle);
                if (t_status != kTQStreamStatusSuccess)
                    return t_status;
                bool t_ok = TQValueGetTypeCode(t_value) == kTQValueTypeCodeArray &&
                            t_set->setArray(static_cast<TQArrayRef>(t_value));
                TQValueRelease(t_value);
                if (!t_ok)
                    return kTQStreamStatusError;
            }
            else
            {
                if (!t_set->ensureArray())
                    return kTQStreamStatusError;
                t_status = TQArrayLoadLegacy(t_set->array, handle);
                if (t_status != kTQStreamStatusSuccess)
                    return t_status;
            }
        }
    }();
    // The unnamed set made only to lay named ones after, left alone and
    // empty, is none: the object writes back as it was read.
    if (t_made_unnamed && m_custom_properties != nullptr && m_custom_properties->next == nullptr &&
        (m_custom_properties->array == nullptr || TQArrayIsEmpty(m_custom_properties->array)))
        freeCustomPropertySets();
    return t_result;
}

uint32_t TQObject::saveUnnamedCustomPropertySet(TQFileHandle *handle)
{
    TQCustomPropertySet *t_unnamed = UnnamedSet(m_custom_properties);
    TQArrayRef t_array = t_unnamed != nullptr && t_unnamed->array != nullptr ? t_unnamed->array : kTQEmptyArray;
    return TQArraySaveLegacy(t_array, handle);
}

uint32_t TQObject::loadUnnamedCustomPropertySet(TQFileHandle *handle)
{
    if (m_custom_properties == nullptr)
    {
        m_custom_properties = TQCustomPropertySet::create(kTQEmptyName);
        if (m_custom_properties == nullptr)
            return kTQStreamStatusError;
    }
    if (!m_custom_properties->ensureArray())
        return kTQStreamStatusError;
    return TQArrayLoadLegacy(m_custom_properties->array, handle);
}

uint32_t TQObject::saveCustomPropertySetsExtended(TQObjectOutputStream &stream)
{
    TQCustomPropertySet *t_unnamed = UnnamedSet(m_custom_properties);
    uint32_t t_status = kTQStreamStatusSuccess;
    if (t_unnamed != nullptr && HasNestedArrays(t_unnamed))
    {
        t_status = stream.writeU32(1);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQArraySaveTyped(t_unnamed->array, true, stream);
    }
    uint32_t t_index = 2;
    for (TQCustomPropertySet *t_set = m_custom_properties; t_status == kTQStreamStatusSuccess && t_set != nullptr;
         t_set = t_set->next)
    {
        if (t_set == t_unnamed)
            continue;
        if (HasNestedArrays(t_set))
        {
            t_status = stream.writeU32(t_index);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQArraySaveTyped(t_set->array, true, stream);
        }
        t_index++;
    }
    return t_status;
}

uint32_t TQObject::loadCustomPropertySetsExtended(TQObjectInputStream &stream)
{
    if (m_custom_properties == nullptr)
    {
        m_custom_properties = TQCustomPropertySet::create(kTQEmptyName);
        if (m_custom_properties == nullptr)
            return kTQStreamStatusError;
    }
    TQCustomPropertySet *t_set = m_custom_properties;
    uint32_t t_position = 1;
    for (;;)
    {
        uint32_t t_index;
        uint32_t t_status = stream.readU32(t_index);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        if (t_index == 0)
            return kTQStreamStatusSuccess;
        // Indices only grow, and each set passed over has a set record of
        // its own later in the file: an index behind us or beyond the bytes
        // left is false, and would otherwise make sets without end.
        if (t_index < t_position || t_index - t_position > stream.availableInHandle())
            return kTQStreamStatusError;
        for (; t_position < t_index; t_position++)
        {
            if (t_set->next == nullptr)
            {
                TQCustomPropertySet *t_placeholder = TQCustomPropertySet::create(kTQEmptyName);
                if (t_placeholder == nullptr)
                    return kTQStreamStatusError;
                t_set->next = t_placeholder;
            }
            t_set = t_set->next;
        }
        if (!t_set->ensureArray())
            return kTQStreamStatusError;
        t_status = TQArrayLoadTyped(t_set->array, stream);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
}
