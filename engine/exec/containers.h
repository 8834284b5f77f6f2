// The data-moving commands: get into "it", put into the message box, and
// the value function.
#pragma once

#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <cstdint>

class TQObject;

// Message box changes: 1 and 4 replace, 2 append, 3 prepend.
constexpr uint32_t kTQMessageBoxReplace = 1;
constexpr uint32_t kTQMessageBoxAppend = 2;
constexpr uint32_t kTQMessageBoxPrepend = 3;
constexpr uint32_t kTQMessageBoxSet = 4;

// Writes the global "msg"; without a user interface the change reaches
// standard output unless a "msgchanged" handler takes it. False for any
// other kind or when the value cannot be stored.
[[nodiscard]] bool TQMessageBoxModify(TQExecContext &ctxt, uint32_t kind, TQValueRef value);

void TQEngineExecGet(TQExecContext &ctxt, TQExecValue &x_value);
void TQEngineExecPutOutput(TQExecContext &ctxt, TQStringRef text);
// UTF-16 code units in the machine's order; an odd last byte is dropped.
void TQEngineExecPutOutputUnicode(TQExecContext &ctxt, TQDataRef data);
// Preposition 7 into, 4 before, 1 after.
void TQEngineExecPutIntoMessage(TQExecContext &ctxt, TQStringRef text, uint32_t preposition);
// An empty text is empty; kTQExecErrorValueBadExpression with the text as
// hint when it fails.
void TQEngineEvalValue(TQExecContext &ctxt, TQStringRef text, TQValueRef &r_value);
void TQEngineEvalValueInObject(TQExecContext &ctxt, TQStringRef text, TQObject *object, uint32_t part,
                               TQValueRef &r_value);
