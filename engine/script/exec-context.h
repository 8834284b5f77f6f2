// The state of a running handler as the runtime services see it: the outcome
// so far, where in the script it is, and how it turns values into text,
// numbers and bytes. The script language fills in the rest of the record.
#pragma once

#include "engine/runtime/number-format.h"
#include "engine/runtime/pending-messages.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQObjectHandle;
struct TQDateTime;
struct TQParameter;

enum TQExecStatus : uint32_t
{
    kTQExecStatusError = 0,
    kTQExecStatusNormal = 1,
    kTQExecStatusNextRepeat = 2,
    kTQExecStatusExitRepeat = 3,
    kTQExecStatusExitHandler = 4,
    kTQExecStatusExitSwitch = 5,
    kTQExecStatusExitToTop = 6,
    kTQExecStatusReturn = 7,
    kTQExecStatusPass = 8,
    kTQExecStatusPassToTop = 9,
    kTQExecStatusNotHandled = 10,
    kTQExecStatusHandlerNotFound = 11,
};

// How the last handler returned its result; debugger messages keep it intact.
extern uint32_t g_result_mode;

class TQExecContext
{
public:
    // First field: the outcome of the last operation.
    TQExecStatus status = kTQExecStatusNormal;
    // "me"; null when no object's script runs. Not owned.
    TQObjectHandle *object = nullptr;
    // The object of the behaviour whose handler runs; null otherwise. Not owned.
    TQObjectHandle *parent_script_object = nullptr;
    // The running handler's name; null at script level. Not owned.
    TQNameRef handler_name = nullptr;
    uint16_t line = 0;
    uint16_t column = 0;
    TQNumberFormat number_format = {8, 6, 0};
    bool use_system_date = false;
    uint16_t century_cutoff = 35;
    // Set when the handler must stop (the debugger's abort).
    bool abort_requested = false;

    [[nodiscard]] bool hasError() const { return status == kTQExecStatusError; }
    [[nodiscard]] bool runsParentScript() const { return parent_script_object != nullptr; }

    // Records the error at the current position and fails the context.
    void throwError(uint16_t code, TQValueRef hint = nullptr);

    [[nodiscard]] bool convertToData(TQValueRef value, TQDataRef &r_data);
    [[nodiscard]] bool convertToString(TQValueRef value, TQStringRef &r_string);
    // False when the value is not a number.
    [[nodiscard]] bool convertToReal(TQValueRef value, double &r_real);

    void putMessageBox(TQStringRef text);

    // ---- debugger messages (the runtime's debugger unit) ----
    TQMessageStatus sendDebuggerMessage(TQNameRef message, TQParameter *parameters);
    TQMessageStatus notifyDebugger(TQNameRef message, uint16_t line, uint16_t column, uint16_t error_code,
                                   TQStringRef text);
    void debugStep(uint16_t line, uint16_t column);
    void sendTraceBreak(uint16_t line, uint16_t column);
    [[nodiscard]] bool sendTraceError(uint16_t line, uint16_t column, uint16_t error_code);
    void sendTraceDone();
    void sendUpdateVariable(TQNameRef name, TQValueRef value);
    void sendUpdateVariableList(TQNameRef name, TQProperListRef values);

    // Dates and times (date-time.cpp). Parsing gives a UTC record; formatting takes one.
    [[nodiscard]] bool evalDate(int32_t form, TQStringRef &r_string);
    [[nodiscard]] bool evalTime(int32_t form, TQStringRef &r_string);
    [[nodiscard]] bool evalMonthNames(int32_t form, TQStringRef &r_string);
    [[nodiscard]] bool evalWeekdayNames(int32_t form, TQStringRef &r_string);
    [[nodiscard]] bool parseDateTime(TQValueRef value, int32_t from_form, int32_t second_from_form, TQDateTime &r_record);
    [[nodiscard]] bool formatDateTime(const TQDateTime &record, int32_t to_form, int32_t second_to_form, TQValueRef &r_value);
    [[nodiscard]] bool convertDateTime(TQValueRef value, int32_t from_form, int32_t second_from_form, int32_t to_form,
                         int32_t second_to_form, TQValueRef &r_value);
};

// Empties the global result variable.
void TQResultSetEmpty(TQExecContext &ctxt);

// The script functions' digest entries. On failure the out parameter is left
// alone and the status becomes error without an error code.
[[nodiscard]] bool TQDigestEvalByName(TQExecContext &ctxt, TQDataRef data, TQNameRef algorithm, TQDataRef &r_digest);
[[nodiscard]] bool TQDigestEvalMD5(TQExecContext &ctxt, TQDataRef data, TQDataRef &r_digest);
[[nodiscard]] bool TQDigestEvalSHA1(TQExecContext &ctxt, TQDataRef data, TQDataRef &r_digest);
