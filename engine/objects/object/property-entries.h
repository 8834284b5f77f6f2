// Makers of property-table rows, shared by every class's table. A file takes
// the ones it uses with `using tq_property_entries::Entry;` and so on.
#pragma once

#include "engine/objects/object/property-table.h"

#include <cstddef>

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

// The getter in the member its shape uses: the codes read into a local
// record (15, 17, 18, 20-24, 31, 37, 43) take the local form.
constexpr bool IsLocalCode(uint32_t code)
{
    return code == 15 || code == 17 || code == 18 || (code >= 20 && code <= 24) || code == 31 || code == 37 ||
           code == 43;
}

constexpr TQPropertyGetter MakeGetter(uint32_t code, TQPropertyGetPlain getter)
{
    TQPropertyGetter t_getter{};
    if (IsLocalCode(code))
        t_getter.local = getter;
    else
        t_getter.plain = getter;
    return t_getter;
}

constexpr TQPropertyGetter MakeGetter(uint32_t, TQPropertyGetOptional getter)
{
    TQPropertyGetter t_getter{};
    t_getter.optional = getter;
    return t_getter;
}

constexpr TQPropertyGetter MakeGetter(uint32_t, TQPropertyGetCounted getter)
{
    TQPropertyGetter t_getter{};
    t_getter.counted = getter;
    return t_getter;
}

constexpr TQPropertyGetter MakeGetter(uint32_t, std::nullptr_t)
{
    TQPropertyGetter t_getter{};
    t_getter.none = nullptr;
    return t_getter;
}

constexpr TQPropertySetter MakeSetter(TQPropertySetPlain setter)
{
    TQPropertySetter t_setter{};
    t_setter.plain = setter;
    return t_setter;
}

constexpr TQPropertySetter MakeSetter(TQPropertySetCounted setter)
{
    TQPropertySetter t_setter{};
    t_setter.counted = setter;
    return t_setter;
}

constexpr TQPropertySetter MakeSetter(std::nullptr_t)
{
    TQPropertySetter t_setter{};
    t_setter.none = nullptr;
    return t_setter;
}

// A row of a table written as one line per property: the getter and setter
// in whichever shape their code takes.
template <typename G, typename S>
constexpr TQPropertyInfo Row(uint32_t id, uint8_t effective, uint32_t code, const void *type_info, G getter,
                             S setter, uint8_t has_effective, uint8_t is_array)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.effective = effective;
    t_info.type = code;
    t_info.type_info = type_info;
    t_info.getter = MakeGetter(code, getter);
    t_info.setter = MakeSetter(setter);
    t_info.has_effective = has_effective;
    t_info.is_array = is_array;
    t_info.chunk = 0;
    return t_info;
}

}  // namespace tq_property_entries
