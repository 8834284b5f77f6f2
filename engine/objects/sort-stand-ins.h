// Sorting the lines of a field: the field object cannot sort itself yet. It
// fails, leaving what it was given unchanged; the sort command reports 551.
#pragma once

#include <cstdint>

class TQExecContext;
class TQExpression;
class TQObject;

// Lines, or items for chunk type 64, of the field's text for the part.
[[nodiscard]] bool TQFieldSort(TQExecContext &ctxt, TQObject *field, uint32_t part, uint32_t chunk_type,
                               uint32_t direction, uint32_t type, TQExpression *key);
