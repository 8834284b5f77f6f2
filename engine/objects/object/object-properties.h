// The object table every object class names as its parent: identity,
// script, custom properties, colours, patterns, text attributes and
// geometry, with the value types they convert through and the per-class
// lists of the "properties" array.
#pragma once

#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/property-types.h"
#include "engine/script/property-ids.h"

#include <cstdint>

class TQObject;

constexpr uint32_t kTQObjectPropertyCount = 157;
extern const TQPropertyInfo kTQObjectPropertyEntries[kTQObjectPropertyCount];

// The shadow as a boolean or an offset.
struct TQShadowValue
{
    uint8_t is_boolean;
    uint8_t boolean;
    int16_t offset;
};

// Layer numbers: "top" 32767, "bottom" 1, or a number (349 otherwise).
extern const TQCustomPropertyType kTQInterfaceLayerType;
// The 16-bit style word from comma-separated names (346 for an unknown one).
extern const TQCustomPropertyType kTQInterfaceTextStyleType;
extern const TQCustomPropertyType kTQInterfaceShadowType;
extern const TQEnumPropertyType kTQInterfaceTextAlignType;
extern const TQEnumPropertyType kTQInterfaceInkNamesType;
extern const TQEnumPropertyType kTQInterfaceEncodingType;
extern const TQEnumPropertyType kTQInterfaceThemeType;
extern const TQEnumPropertyType kTQInterfaceControlTypeType;
extern const TQEnumPropertyType kTQInterfaceScriptStatusType;

constexpr uint32_t kTQInkCount = 50;

// The text style word as names; 0 is empty, 85 "plain". False out of memory.
bool TQTextStyleFormat(uint16_t style, TQStringRef &r_text);
// Records 346 for a name that is no style.
bool TQTextStyleParse(TQExecContext &ctxt, TQStringRef text, uint16_t &r_style);

// The names of the "properties" array of an object type, in stored order;
// none for types without a list.
struct TQObjectPropertyList
{
    int32_t type;
    uint32_t count;
    const char *const *names;
};
const TQObjectPropertyList *TQObjectPropertyListForType(int32_t type);

// Properties set before all others when "properties" is set, in this order.
struct TQPriorityProperty
{
    const char *key;
    uint32_t property_id;
};
constexpr uint32_t kTQPriorityPropertyCount = 29;
extern const TQPriorityProperty kTQPriorityProperties[kTQPriorityPropertyCount];
