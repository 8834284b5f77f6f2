// The built-in function ids of the factor keyword table, by name.
#pragma once

#include <cstdint>

#define TQ_FUNCTION(id, name) constexpr uint16_t kTQFunction##name = id;
#include "engine/script/function-ids.def"

constexpr uint16_t kTQFunctionIdLast = []() {
    uint16_t t_last = 0;
#define TQ_FUNCTION(id, name) t_last = id > t_last ? id : t_last;
#define TQ_FUNCTION_UNSPELLED(id) t_last = id > t_last ? id : t_last;
#include "engine/script/function-ids.def"
    return t_last;
}();

// Whether the id is one no function word gives (up to the last).
constexpr bool TQFunctionIdIsUnspelled(uint32_t function_id)
{
    switch (function_id)
    {
#define TQ_FUNCTION(id, name)
#define TQ_FUNCTION_UNSPELLED(id) case id:
#include "engine/script/function-ids.def"
        return true;
    default:
        return false;
    }
}
