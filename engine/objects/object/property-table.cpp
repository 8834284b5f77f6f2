// Property tables of the object classes: finding a property and reading and
// writing it through its accessor.
#include "engine/objects/object/property-table.h"

#include "engine/objects/object/custom-property-sets.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler.h"
#include "engine/script/parameter.h"
#include "engine/script/property-ids.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/number.h"

const TQPropertyTable kTQSharedPropertyTable = {nullptr, 0, nullptr};

namespace
{

const TQPropertyInfo *FindInChain(const TQPropertyTable *table, uint32_t property_id, uint8_t effective,
                                  uint8_t is_array)
{
    for (; table != nullptr; table = table->parent)
    {
        const TQPropertyInfo *t_entry = table->entries;
        const TQPropertyInfo *t_end = t_entry + table->count;
        for (; t_entry != t_end; t_entry++)
            if (t_entry->property_id == property_id && t_entry->is_array == is_array && t_entry->chunk == 0 &&
                (t_entry->has_effective == 0 || t_entry->effective == effective))
                return t_entry;
    }
    return nullptr;
}

// Every property access searched a class's chain of a few hundred entries;
// the answers, misses included, are remembered. Tables are static and
// never change, so an answer never goes stale.
struct FindCacheSlot
{
    const TQPropertyTable *table = nullptr;
    uint32_t key = 0;
    const TQPropertyInfo *entry = nullptr;
};

constexpr uint32_t kFindCacheBits = 9;
constexpr uint32_t kFindCacheSize = 1u << kFindCacheBits;
thread_local FindCacheSlot s_find_cache[kFindCacheSize];

}  // namespace

const TQPropertyInfo *TQPropertyTableFind(const TQPropertyTable *table, uint32_t property_id, bool effective,
                                          bool is_array)
{
    if (table == nullptr)
        return nullptr;
    uint32_t t_key = (property_id << 2) | (effective ? 2u : 0u) | (is_array ? 1u : 0u);
    uint32_t t_hash = (uint32_t(reinterpret_cast<uintptr_t>(table) >> 3) ^ t_key) * 0x9E3779B1u;
    FindCacheSlot &t_slot = s_find_cache[t_hash >> (32 - kFindCacheBits)];
    if (t_slot.table == table && t_slot.key == t_key)
        return t_slot.entry;
    const TQPropertyInfo *t_entry = FindInChain(table, property_id, effective ? 1 : 0, is_array ? 1 : 0);
    t_slot.table = table;
    t_slot.key = t_key;
    t_slot.entry = t_entry;
    return t_entry;
}

const TQPropertyInfo *TQPropertyTableFindChunkProperty(const TQPropertyTable *table, uint32_t property_id,
                                                       bool effective, bool is_array, bool lines)
{
    uint32_t t_first = lines ? 2 : 1;
    const uint32_t t_levels[] = {t_first, 3 - t_first};
    for (uint32_t t_level : t_levels)
        for (const TQPropertyTable *t_table = table; t_table != nullptr; t_table = t_table->parent)
            for (uint32_t i = 0; i < t_table->count; i++)
            {
                const TQPropertyInfo &t_entry = t_table->entries[i];
                if (t_entry.chunk == t_level && t_entry.property_id == property_id &&
                    t_entry.is_array == uint8_t(is_array ? 1 : 0) &&
                    (t_entry.has_effective == 0 || t_entry.effective == uint8_t(effective ? 1 : 0)))
                    return &t_entry;
            }
    return nullptr;
}

const TQPropertyInfo *TQObjectFindProperty(TQObject *object, uint32_t property_id, bool effective, bool is_array)
{
    const TQPropertyInfo *t_entry =
        TQPropertyTableFind(object->getPropertyTable(), property_id, effective, is_array);
    if (t_entry == nullptr)
        t_entry = TQPropertyTableFind(object->getSecondaryPropertyTable(), property_id, effective, is_array);
    return t_entry;
}

const TQPropertyTable *TQObject::getPropertyTable() const
{
    return &kTQObjectPropertyTable;
}

const TQPropertyTable *TQObject::getSecondaryPropertyTable() const
{
    return &kTQSharedPropertyTable;
}

namespace
{

bool IsKey(TQNameRef index)
{
    return index != nullptr && !TQNameIsEmpty(index);
}

void AddPropertyError(uint16_t code)
{
    if (TQExecErrors != nullptr)
        TQExecErrors->addCode(code, 0, 0);
}

}  // namespace

bool TQObject::getProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, TQNameRef index,
                           bool effective, TQExecValue &r_value)
{
    bool t_keyed = IsKey(index);
    const TQPropertyInfo *t_entry = TQObjectFindProperty(this, property_id, effective, t_keyed);
    if (t_entry == nullptr || t_entry->getter.none == nullptr)
    {
        AddPropertyError(kTQExecErrorPropertyNotReadable);
        return false;
    }
    TQPropertyTarget t_target{this, part_id, t_keyed ? index : nullptr};
    TQPropertyFetchTyped(ctxt, *t_entry, t_target, r_value);
    return !ctxt.isFailed();
}

bool TQObject::setProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, TQNameRef index,
                           bool effective, TQExecValue &x_value)
{
    bool t_keyed = IsKey(index);
    const TQPropertyInfo *t_entry = TQObjectFindProperty(this, property_id, effective, t_keyed);
    if (t_entry == nullptr || t_entry->setter.none == nullptr)
    {
        TQExecValueFree(x_value);
        AddPropertyError(kTQExecErrorPropertyNotSettable);
        return false;
    }
    TQPropertyTarget t_target{this, part_id, t_keyed ? index : nullptr};
    TQPropertyStoreTyped(ctxt, *t_entry, t_target, x_value);
    return !ctxt.isFailed();
}

// ---- custom properties ----

namespace
{

// One message's road for getProp (kind 3) and setProp (kind 4).
TQMessageStatus SendPropMessage(TQObject *object, TQExecContext &ctxt, uint32_t kind, TQNameRef set_name,
                                TQNameRef property_name, TQValueRef value)
{
    bool t_named_set = set_name != nullptr && !TQNameIsEmpty(set_name);
    TQNameRef t_message = t_named_set ? set_name : property_name;
    TQNameRef t_key = t_named_set ? property_name : kTQEmptyName;

    if (g_lockmessages)
        return kTQMessageStatusNotHandled;
    // A handler reading or setting its own property reaches the stored value.
    TQObject *t_me = ctxt.object != nullptr ? ctxt.object->get() : nullptr;
    if (t_me == object && ctxt.handler_name != nullptr && TQNameIsEqualToCaseless(ctxt.handler_name, t_message))
        return kTQMessageStatusNotHandled;
    // No script could take it: the walk would change nothing (the default
    // stack it sets is put back when there is one to put back).
    if (g_default_stack != nullptr && g_default_stack->isValid() && TQObjectNobodyHandles(kind, t_message))
        return kTQMessageStatusNotHandled;

    TQParameter *t_parameters = nullptr;
    if (!TQParameterCreate(t_key, t_parameters))
    {
        ctxt.status = kTQExecStatusError;
        return kTQMessageStatusError;
    }
    if (kind == kTQHandlerKindSetProp &&
        !TQParameterCreate(value != nullptr ? value : kTQEmptyString, t_parameters->next))
    {
        TQParameterFreeChain(t_parameters);
        ctxt.status = kTQExecStatusError;
        return kTQMessageStatusError;
    }

    TQObjectHandle *t_old_default = g_default_stack != nullptr ? g_default_stack->retain() : nullptr;
    TQObjectHandle *t_stack = object->getStack();
    if (t_stack != g_default_stack)
    {
        if (t_stack != nullptr)
            t_stack->retain();
        if (g_default_stack != nullptr)
            g_default_stack->release();
        g_default_stack = t_stack;
    }
    TQObjectPartHandle t_old_target;
    t_old_target.set(TQTarget.object, TQTarget.part_id);
    TQTarget.set(object->getHandle(), 0);
    bool t_pushed = g_debug_context_count < kTQDebugContextLimit;
    if (t_pushed)
        TQCallStack[g_debug_context_count++] = &ctxt;

    TQObjectHandle *t_self = object->getHandle()->retain();
    auto t_status = static_cast<TQMessageStatus>(TQFrontScriptsHandleMessage(kind, t_message, t_parameters));
    if (t_status == kTQMessageStatusPassed || t_status == kTQMessageStatusNotHandled)
        t_status = t_self->isValid() ? object->handle(kind, t_message, t_parameters, object)
                                     : kTQMessageStatusHandled;

    if (t_old_default != nullptr && t_old_default->isValid() && t_old_default != g_default_stack)
    {
        if (g_default_stack != nullptr)
            g_default_stack->release();
        g_default_stack = t_old_default->retain();
    }
    TQTarget.set(t_old_target.object, t_old_target.part_id);
    t_old_target.clear();
    if (t_pushed)
        g_debug_context_count--;
    t_self->release();
    if (t_stack != nullptr)
        t_stack->release();
    if (t_old_default != nullptr)
        t_old_default->release();
    TQParameterFreeChain(t_parameters);
    return t_status;
}

}  // namespace

TQMessageStatus TQObject::sendGetProp(TQExecContext &ctxt, TQNameRef set_name, TQNameRef property_name,
                                      TQValueRef &r_value)
{
    TQMessageStatus t_status =
        SendPropMessage(this, ctxt, kTQHandlerKindGetProp, set_name, property_name, nullptr);
    if (t_status != kTQMessageStatusHandled)
        return t_status;
    if (TQresult == nullptr || !TQresult->copyValueFor(ctxt, r_value))
        return kTQMessageStatusError;
    return kTQMessageStatusHandled;
}

TQMessageStatus TQObject::sendSetProp(TQExecContext &ctxt, TQNameRef set_name, TQNameRef property_name,
                                      TQValueRef value)
{
    return SendPropMessage(this, ctxt, kTQHandlerKindSetProp, set_name, property_name, value);
}

bool TQObject::getCustomProperty(TQExecContext &ctxt, TQNameRef set_name, TQNameRef property_name,
                                 TQNameRef *path, TQExecValue &r_value)
{
    if (path != nullptr)
        return false;
    TQValueRef t_value = nullptr;
    TQMessageStatus t_status = sendGetProp(ctxt, set_name, property_name, t_value);
    if (t_status == kTQMessageStatusPassed || t_status == kTQMessageStatusNotHandled)
    {
        TQCustomPropertySet *t_set;
        TQValueRef t_stored;
        if (findCustomPropertySet(set_name != nullptr ? set_name : kTQEmptyName, false, t_set) &&
            t_set->fetch(ctxt, property_name, t_stored))
        {
            r_value.payload.bits = 0;
            r_value.payload.valueref = TQValueRetain(t_stored);
            r_value.type = kTQExecTypeValue;
        }
        else
        {
            r_value.payload.bits = 0;
            r_value.payload.stringref = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
            r_value.type = kTQExecTypeString;
        }
        return true;
    }
    if (t_status == kTQMessageStatusHandled)
    {
        r_value.payload.bits = 0;
        r_value.payload.valueref = t_value;
        r_value.type = kTQExecTypeValue;
        return true;
    }
    return false;
}

bool TQObject::setCustomProperty(TQExecContext &ctxt, TQNameRef set_name, TQNameRef property_name,
                                 TQNameRef *path, TQExecValue &x_value)
{
    if (path != nullptr)
    {
        TQExecValueFree(x_value);
        return false;
    }
    TQExecPayload t_payload;
    t_payload.bits = 0;
    // A value that is a reference already is taken over as it is.
    bool t_converted;
    if (x_value.type >= kTQExecTypeValue && x_value.type <= kTQExecTypeNumber && x_value.payload.valueref != nullptr &&
        !ctxt.isFailed())
    {
        t_payload.valueref = x_value.payload.valueref;
        t_converted = true;
    }
    else
        t_converted = ctxt.convertExecValue(x_value.type, x_value.payload, kTQExecTypeValue, t_payload);
    x_value = TQExecValueMakeNone();
    if (!t_converted)
        return false;
    TQValueRef t_value = t_payload.valueref;

    bool t_success;
    TQMessageStatus t_status = sendSetProp(ctxt, set_name, property_name, t_value);
    if (t_status == kTQMessageStatusPassed || t_status == kTQMessageStatusNotHandled)
    {
        TQCustomPropertySet *t_set;
        t_success = findOrCreateCustomPropertySet(set_name != nullptr ? set_name : kTQEmptyName, false, t_set) &&
                    t_set->store(ctxt, property_name, t_value);
    }
    else
        t_success = t_status == kTQMessageStatusHandled;
    TQValueRelease(t_value);
    return t_success;
}

// ---- typed shortcuts ----

namespace
{

bool GetConverted(TQObject *object, TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                  TQExecType type, TQExecPayload &r_payload)
{
    TQExecValue t_value = TQExecValueMakeNone();
    if (!object->getProperty(ctxt, part_id, property_id, nullptr, effective, t_value))
        return false;
    bool t_success = ctxt.convertExecValue(t_value.type, t_value.payload, type, r_payload);
    TQExecValueFree(t_value);
    return t_success;
}

bool SetFrom(TQObject *object, TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
             TQExecType type, TQExecPayload payload)
{
    TQExecValue t_value;
    t_value.payload = payload;
    t_value.type = type;
    if (object->setProperty(ctxt, part_id, property_id, nullptr, effective, t_value))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

// References handed to a setter travel retained; the caller keeps its own.
TQExecPayload RetainedPayload(TQValueRef value)
{
    TQExecPayload t_payload;
    t_payload.bits = 0;
    t_payload.valueref = TQValueRetain(value);
    return t_payload;
}

}  // namespace

bool TQObject::getBoolProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                               bool &r_value)
{
    TQExecPayload t_payload;
    if (!GetConverted(this, ctxt, part_id, property_id, effective, kTQExecTypeBool, t_payload))
        return false;
    r_value = t_payload.nbool;
    return true;
}

bool TQObject::getIntProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                              int32_t &r_value)
{
    TQExecPayload t_payload;
    if (!GetConverted(this, ctxt, part_id, property_id, effective, kTQExecTypeInt, t_payload))
        return false;
    r_value = t_payload.sint;
    return true;
}

bool TQObject::getUIntProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                               uint32_t &r_value)
{
    TQExecPayload t_payload;
    if (!GetConverted(this, ctxt, part_id, property_id, effective, kTQExecTypeUInt, t_payload))
        return false;
    r_value = t_payload.uint;
    return true;
}

bool TQObject::getDoubleProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                                 double &r_value)
{
    TQExecPayload t_payload;
    if (!GetConverted(this, ctxt, part_id, property_id, effective, kTQExecTypeDouble, t_payload))
        return false;
    r_value = t_payload.real;
    return true;
}

bool TQObject::getNumberProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                                 TQNumberRef &r_value)
{
    TQExecPayload t_payload;
    if (!GetConverted(this, ctxt, part_id, property_id, effective, kTQExecTypeNumber, t_payload))
        return false;
    r_value = t_payload.numberref;
    return true;
}

bool TQObject::getStringProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                                 TQStringRef &r_value)
{
    TQExecPayload t_payload;
    if (!GetConverted(this, ctxt, part_id, property_id, effective, kTQExecTypeString, t_payload))
        return false;
    r_value = t_payload.stringref;
    return true;
}

bool TQObject::getArrayProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                                TQArrayRef &r_value)
{
    TQExecPayload t_payload;
    if (!GetConverted(this, ctxt, part_id, property_id, effective, kTQExecTypeArray, t_payload))
        return false;
    r_value = t_payload.arrayref;
    return true;
}

bool TQObject::getValueProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                                TQValueRef &r_value)
{
    TQExecPayload t_payload;
    if (!GetConverted(this, ctxt, part_id, property_id, effective, kTQExecTypeValue, t_payload))
        return false;
    r_value = t_payload.valueref;
    return true;
}

bool TQObject::getPointProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                                TQPoint &r_value)
{
    TQExecPayload t_payload;
    if (!GetConverted(this, ctxt, part_id, property_id, effective, kTQExecTypePoint, t_payload))
        return false;
    r_value = t_payload.point;
    return true;
}

bool TQObject::setBoolProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                               bool value)
{
    TQExecPayload t_payload;
    t_payload.bits = 0;
    t_payload.nbool = value;
    return SetFrom(this, ctxt, part_id, property_id, effective, kTQExecTypeBool, t_payload);
}

bool TQObject::setIntProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                              int32_t value)
{
    TQExecPayload t_payload;
    t_payload.bits = 0;
    t_payload.sint = value;
    return SetFrom(this, ctxt, part_id, property_id, effective, kTQExecTypeInt, t_payload);
}

bool TQObject::setUIntProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                               uint32_t value)
{
    TQExecPayload t_payload;
    t_payload.bits = 0;
    t_payload.uint = value;
    return SetFrom(this, ctxt, part_id, property_id, effective, kTQExecTypeUInt, t_payload);
}

bool TQObject::setStringPropertyTyped(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                                      TQStringRef value)
{
    return SetFrom(this, ctxt, part_id, property_id, effective, kTQExecTypeString, RetainedPayload(value));
}

bool TQObject::setValueProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                                TQValueRef value)
{
    return SetFrom(this, ctxt, part_id, property_id, effective, kTQExecTypeValue, RetainedPayload(value));
}

bool TQObject::setDataProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                               TQDataRef value)
{
    return SetFrom(this, ctxt, part_id, property_id, effective, kTQExecTypeData, RetainedPayload(value));
}

bool TQObject::setPointProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                                TQPoint value)
{
    TQExecPayload t_payload;
    t_payload.bits = 0;
    t_payload.point = value;
    return SetFrom(this, ctxt, part_id, property_id, effective, kTQExecTypePoint, t_payload);
}

// ---- themes ----

uint32_t TQObject::getEffectiveTheme() const
{
    for (const TQObject *t_object = this; t_object != nullptr; t_object = t_object->getOwner())
        if (t_object->m_theme != 0)
            return t_object->m_theme;
    return kTQThemeNative;
}

uint32_t TQObject::getThemeState()
{
    uint32_t t_state = 0;
    if ((getFlags() & kTQObjectFlagDisabled) != 0)
        t_state |= kTQThemeStateDisabled;

    const TQPropertyThemeSeam &t_seam = TQPropertyThemeGetSeam();
    TQObject *t_card = t_seam.card_of(this);
    TQObject *t_mouse_stack = t_seam.mouse_stack();
    TQObjectHandle *t_stack_handle = getStack();
    TQObject *t_stack = t_stack_handle != nullptr ? t_stack_handle->get() : nullptr;
    if (t_stack_handle != nullptr)
        t_stack_handle->release();

    if (t_stack != nullptr && t_stack == t_mouse_stack && t_card != nullptr &&
        t_card == t_seam.current_card(t_stack))
    {
        int16_t t_x, t_y;
        t_seam.mouse_position(t_x, t_y);
        const TQRectangle &t_rect = getRect();
        int32_t t_right = int32_t(t_rect.x) + t_rect.width;
        int32_t t_bottom = int32_t(t_rect.y) + t_rect.height;
        if (t_x >= t_rect.x && t_x < t_right && t_y >= t_rect.y && t_y < t_bottom)
            t_state |= kTQThemeStateHover;
        if (t_seam.mouse_focus(t_card) == this)
            t_state |= kTQThemeStatePressed;
    }
    if (t_stack != nullptr && t_card != nullptr && t_card == t_seam.current_card(t_stack) &&
        t_seam.stack_has_focus(t_stack))
        t_state |= kTQThemeStateFocused;
    if (getEffectiveTheme() == kTQThemeLegacy)
        t_state |= kTQThemeStateLegacy;
    return t_state;
}

bool TQObject::getThemePropertyInfo(uint32_t property_id, uint32_t &r_class, uint32_t &r_part, uint32_t &r_state,
                                    uint32_t &r_kind, uint32_t &r_type)
{
    uint32_t t_kind, t_type = 1;
    bool t_hilite = false;
    switch (property_id)
    {
    case kTQPropertyForegroundPixel: case kTQPropertyForeColor: t_kind = 1; break;
    case kTQPropertyBackgroundPixel: case kTQPropertyBackColor: t_kind = 3; break;
    case kTQPropertyHilitePixel: case kTQPropertyHiliteColor: t_kind = 3; t_hilite = true; break;
    case kTQPropertyFourthPixel: case kTQPropertyBorderColor: t_kind = 6; break;
    case kTQPropertyShadowPixel: case kTQPropertyShadowColor: t_kind = 5; break;
    case kTQPropertyFocusPixel: case kTQPropertyFocusColor: t_kind = 7; break;
    case kTQPropertyTopColor: t_kind = 8; break;
    case kTQPropertyBottomColor: t_kind = 9; break;
    case kTQPropertyTextFont: t_kind = 0; t_type = 0; break;
    case kTQPropertyTextSize: t_kind = 2; t_type = 2; break;
    default:
        return false;
    }
    r_class = getThemeClass();
    r_part = getThemePart();
    r_state = getThemeState();
    if (t_hilite)
        r_state |= kTQThemeStateHilited;
    r_kind = t_kind;
    r_type = t_type;
    return true;
}

// ---- the theme seam ----

namespace
{

TQObject *NoCard(TQObject *)
{
    return nullptr;
}

TQObject *NoStack()
{
    return nullptr;
}

void NoPosition(int16_t &r_x, int16_t &r_y)
{
    r_x = 0;
    r_y = 0;
}

bool NoFocus(TQObject *)
{
    return false;
}

const TQPropertyThemeSeam kStandInSeam = {NoCard, NoStack, NoCard, NoPosition, NoCard, NoFocus};
const TQPropertyThemeSeam *s_theme_seam = &kStandInSeam;

}  // namespace

void TQPropertyThemeSetSeam(const TQPropertyThemeSeam *seam)
{
    s_theme_seam = seam != nullptr ? seam : &kStandInSeam;
}

bool TQPropertyThemeSeamIsInstalled()
{
    return s_theme_seam != &kStandInSeam;
}

const TQPropertyThemeSeam &TQPropertyThemeGetSeam()
{
    return *s_theme_seam;
}
