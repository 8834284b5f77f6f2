// The statement ids of the command keyword table, by name.
#pragma once

#include "engine/script/id-tables.h"

#include <cstdint>

#define TQ_STATEMENT(id, name) constexpr uint16_t kTQStatement##name = id;
#include "engine/script/statement-ids.def"

constexpr uint16_t kTQStatementIdLast = TQIdTableLast({
#define TQ_STATEMENT(id, name) id,
#define TQ_STATEMENT_PLAIN(id) id,
#include "engine/script/statement-ids.def"
});

// Whether a command keyword gives the id; false for the ids without one and
// for those past the last.
constexpr bool TQStatementIdHasKeyword(uint32_t statement_id)
{
    switch (statement_id)
    {
#define TQ_STATEMENT(id, name) case id:
#define TQ_STATEMENT_UNSPELLED(id, name)
#include "engine/script/statement-ids.def"
        return true;
    default:
        return false;
    }
}
