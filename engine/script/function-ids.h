// The built-in function ids of the factor keyword table, by name.
#pragma once

#include "engine/script/id-tables.h"

#include <cstdint>

#define TQ_FUNCTION(id, name) constexpr uint16_t kTQFunction##name = id;
#include "engine/script/function-ids.def"

constexpr uint16_t kTQFunctionIdLast = TQIdTableLast({
#define TQ_FUNCTION(id, name) id,
#define TQ_FUNCTION_UNSPELLED(id) id,
#include "engine/script/function-ids.def"
});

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
