// Sorting the cards of a stack and the lines of a field: neither the card
// order nor the field object can sort itself yet. Both fail, leaving what
// they were given unchanged; the sort command reports 551.
#pragma once

#include <cstdint>

class TQExecContext;
class TQExpression;
class TQObject;
class TQStack;

// Direction 12 or 13, sort types 7-11. The stack is the default stack when
// null.
[[nodiscard]] bool TQStackSortCards(TQExecContext &ctxt, TQStack *stack, uint32_t direction, uint32_t type,
                                    TQExpression *key, bool marked_only);
// Lines, or items for chunk type 64, of the field's text for the part.
[[nodiscard]] bool TQFieldSort(TQExecContext &ctxt, TQObject *field, uint32_t part, uint32_t chunk_type,
                               uint32_t direction, uint32_t type, TQExpression *key);
