// The property ids of the factor keyword table, and those no word gives, by
// name.
#pragma once

#include <cstdint>

#define TQ_PROPERTY(id, name, group) constexpr uint32_t kTQProperty##name = id;
#include "engine/script/property-ids.def"

// What may follow a property word.
enum class TQPropertyGroup : uint8_t
{
    kAdjective,       // a date, time, name, id or owner form
    kGlobal,          // nothing
    kGlobalOrObject,  // "of" and an object make it an object property
    kKeyedGlobal,     // an optional "[" key "]"
    kTool,            // an optional "()"
    kFolder,          // the word "folder"
    kObject,          // an optional index, then the object
};

// The group of an id; object for the ids outside the table.
constexpr TQPropertyGroup TQPropertyGetGroup(uint32_t property_id)
{
    switch (property_id)
    {
#define TQ_PROPERTY(id, name, group)                                                                                \
    case id:                                                                                                       \
        return TQPropertyGroup::k##group;
#include "engine/script/property-ids.def"
    default:
        return TQPropertyGroup::kObject;
    }
}
