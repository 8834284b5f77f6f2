// Makers of property-table rows, shared by every class's table. A file takes
// the ones it uses with `using tq_property_entries::Entry;` and so on.
#pragma once

#include "engine/objects/object/property-table.h"

namespace tq_property_entries
{

constexpr TQPropertyInfo Entry(uint32_t id, uint32_t type, TQPropertyGetPlain get, TQPropertySetPlain set = nullptr,
                               const void *type_info = nullptr, uint8_t effective = 0, uint8_t has_effective = 0)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.type = type;
    t_info.type_info = type_info;
    t_info.getter.plain = get;
    t_info.setter.plain = set;
    t_info.effective = effective;
    t_info.has_effective = has_effective;
    return t_info;
}

constexpr TQPropertyInfo Optional(uint32_t id, uint32_t type, TQPropertyGetOptional get,
                                  TQPropertySetPlain set = nullptr)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.type = type;
    t_info.getter.optional = get;
    t_info.setter.plain = set;
    return t_info;
}

constexpr TQPropertyInfo Counted(uint32_t id, uint32_t type, TQPropertyGetCounted get,
                                 TQPropertySetCounted set = nullptr, uint8_t effective = 0,
                                 uint8_t has_effective = 0)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.type = type;
    t_info.getter.counted = get;
    t_info.setter.counted = set;
    t_info.effective = effective;
    t_info.has_effective = has_effective;
    return t_info;
}

constexpr TQPropertyInfo Mixed(uint32_t id, uint32_t type, TQPropertyGetMixed get, TQPropertySetPlain set = nullptr,
                               const void *type_info = nullptr, uint8_t effective = 0, uint8_t has_effective = 0,
                               uint8_t is_array = 0)
{
    TQPropertyInfo t_info = Entry(id, type, nullptr, set, type_info, effective, has_effective);
    t_info.getter.mixed = get;
    t_info.is_array = is_array;
    return t_info;
}

constexpr TQPropertyInfo Typed(uint32_t id, TQPropertyGetTyped get, TQPropertySetTyped set, uint8_t is_array)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.type = kTQPropertyTypeExecValue;
    t_info.getter.typed = get;
    t_info.setter.typed = set;
    t_info.is_array = is_array;
    return t_info;
}

}  // namespace tq_property_entries
