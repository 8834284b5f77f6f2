// What the statement, function and property id tables share.
#pragma once

#include <cstdint>
#include <initializer_list>

// The largest of a table's ids.
constexpr uint16_t TQIdTableLast(std::initializer_list<uint16_t> ids)
{
    uint16_t t_last = 0;
    for (uint16_t t_id : ids)
        t_last = t_id > t_last ? t_id : t_last;
    return t_last;
}
