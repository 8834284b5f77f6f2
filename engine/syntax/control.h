// The statements that steer execution and declare names: if, repeat,
// switch, try, exit, next, pass, break, throw, global, local and constant;
// and the runner of nested statement lists they share.
#pragma once

#include "engine/script/statement.h"

#include <cstdint>

class TQExecContext;

// The status a statement list ends with; a failing statement is recorded
// with the list's code after its own errors. An empty list gives 1.
uint32_t TQExecStatementList(TQExecContext &ctxt, TQStatement *first, uint16_t error);
// One round of a loop body and the checks after it; true when the loop
// stops, with its status in r_status.
bool TQExecRunLoopRound(TQExecContext &ctxt, TQStatement *body, uint16_t line, uint16_t column, uint32_t &r_status);

// A statement of one of the classes here for its id; null for other ids.
TQStatement *TQControlStatementCreate(uint16_t id);
