// What the runtime's services tell a script, through the language core that
// sits above them: the result ("the result" and the URL result variables),
// execution errors, and a value turned into the text or bytes a script sees.
// The core installs its table when the engine opens
// (TQScriptInstallOutcomeSeam). Until it does, nothing is told: puts and
// conversions answer false, reads find no result, clears and errors do
// nothing.
#pragma once

#include "foundation/value.h"

#include <cstdint>

struct TQNumberFormat;

struct TQScriptOutcomeSeam
{
    // The result becomes the text or a copy of the value; false (the result
    // as it was) when it cannot.
    bool (*set_result_text)(const char *text);
    bool (*set_result_value)(TQValueRef value);
    // The result becomes empty.
    void (*clear_result)();
    // A new reference to the value of the result or of the URL result; false
    // while it has none.
    bool (*copy_result)(TQValueRef &r_value);
    bool (*copy_url_result)(TQValueRef &r_value);
    // Records an execution error at the line and column.
    void (*add_error)(uint16_t code, uint16_t line, uint16_t column);
    // The value as a script's text or bytes, numbers formatted with the
    // number format; false when it has no such form.
    bool (*convert_to_text)(TQValueRef value, const TQNumberFormat &format, TQStringRef &r_text);
    bool (*convert_to_data)(TQValueRef value, const TQNumberFormat &format, TQDataRef &r_data);
};

// Null restores the defaults; a null entry takes its default.
void TQScriptSetOutcomeSeam(const TQScriptOutcomeSeam *seam);
const TQScriptOutcomeSeam &TQScriptGetOutcomeSeam();
// Whether every entry is an installed one rather than its default.
[[nodiscard]] bool TQScriptOutcomeSeamIsInstalled();

// The result as a message (best effort: a message that cannot be put leaves
// the result as it was), and the result cleared.
void TQScriptOutcomePutResult(const char *text);
void TQScriptOutcomeClearResult();
