// The state of a running handler: the outcome so far, "me", the handler and
// its list, how text is cut into chunks and numbers into text, the options,
// and where in the script it is. Every execution operation takes one; it is
// rebuilt with the defaults for every handler run.
#pragma once

#include "engine/runtime/exec-errors.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/pending-messages.h"
#include "engine/script/exec-value.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQBehaviorLocals;
class TQExpression;
class TQHandlerList;
class TQObjectHandle;
class TQScriptHandler;
class TQVariable;
class TQVariableReference;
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
    kTQExecStatusExitAll = 6,
    kTQExecStatusReturn = 7,
    kTQExecStatusPass = 8,
    kTQExecStatusPassAll = 9,
    kTQExecStatusNotHandled = 10,
    kTQExecStatusHandlerNotFound = 11,
};

// Error, not handled and handler not found all stop the caller.
inline bool TQExecStatusIsFailed(uint32_t status)
{
    return status == kTQExecStatusError || status == kTQExecStatusNotHandled ||
           status == kTQExecStatusHandlerNotFound;
}

// How the last handler returned its result: 0 plain, 1 "for value", 2 "for
// error". Debugger messages keep it intact.
extern uint32_t TQReturnMode;
constexpr uint32_t kTQReturnModePlain = 0;
constexpr uint32_t kTQReturnModeForValue = 1;
constexpr uint32_t kTQReturnModeForError = 2;

// An exit to the top is in progress.
extern bool TQExitAllFlag;
// Number of try statements running.
extern int32_t TQTryDepth;

// Bits of the options word: set means the comparison ignores the difference.
constexpr uint32_t kTQExecOptionFormInsensitive = 1u << 0;
constexpr uint32_t kTQExecOptionCaseInsensitive = 1u << 1;
// Bits of the flags byte.
constexpr uint8_t kTQExecFlagConvertOctals = 1u << 0;
constexpr uint8_t kTQExecFlagWholeMatches = 1u << 1;
constexpr uint8_t kTQExecFlagUseSystemDate = 1u << 2;
constexpr uint8_t kTQExecFlagUseUnicode = 1u << 3;
constexpr uint8_t kTQExecFlagsDefined = 0x0F;

struct TQParsedDoText;
// Frees the texts "do" keeps parsed for the handler list or handler (every
// one for null); a text still running goes when its run ends.
void TQExecForgetParsedTexts(const void *owner);

class TQExecContext
{
public:
    // The defaults of a handler start: comma, tab and line ends as
    // delimiters, numberFormat 8/6/0, centuryCutoff 35, every option false.
    TQExecContext();
    // The copy retains the delimiters (the "do" command runs on a copy).
    TQExecContext(const TQExecContext &other);
    TQExecContext &operator=(const TQExecContext &other);
    ~TQExecContext()
    {
        if (m_counted != 0)
            releaseDelimiters();
    }

    // The defaults, set once, for one run of the handler (its name kept for
    // the debugger).
    TQExecContext(TQObjectHandle *me, TQHandlerList *list, TQScriptHandler *running_handler,
                  TQObjectHandle *parent_script_use);
    // Clears the record and fills it for one run of a handler of the list.
    void initForHandler(TQObjectHandle *me, TQHandlerList *list, TQScriptHandler *running_handler,
                        TQObjectHandle *parent_script_use);

    // ---- fields, in record order ----
    TQExecStatus status;
    // "me"; not owned.
    TQObjectHandle *object;
    // The behaviour whose handler runs; null otherwise. Not owned.
    TQObjectHandle *parent_script_object;
    // The use whose copies of the behaviour's script locals the handler
    // sees; null otherwise. Not owned.
    TQBehaviorLocals *behavior_use;
    TQHandlerList *handler_list;
    // Null at script level.
    TQScriptHandler *handler;
    // Owned: one reference each, but for the defaults a handler run starts
    // with, which live as long as the engine (see m_counted).
    TQStringRef item_delimiter;
    TQStringRef column_delimiter;
    TQStringRef line_delimiter;
    TQStringRef row_delimiter;
    TQNumberFormat number_format;
    uint16_t century_cutoff;
    uint16_t line;
    uint16_t column;
    uint32_t options;
    uint8_t flags;
    // ---- kept for the debugger ----
    // The running handler's name; null at script level. Not owned.
    TQNameRef handler_name;
    // Set when the handler must stop (the debugger's abort).
    bool abort_requested;

    bool isFailed() const { return TQExecStatusIsFailed(status); }
    [[nodiscard]] bool hasError() const { return status == kTQExecStatusError; }
    [[nodiscard]] bool runsParentScript() const { return parent_script_object != nullptr; }

    bool getCaseSensitive() const { return (options & kTQExecOptionCaseInsensitive) == 0; }
    bool getFormSensitive() const { return (options & kTQExecOptionFormInsensitive) == 0; }
    bool getConvertOctals() const { return (flags & kTQExecFlagConvertOctals) != 0; }
    bool getWholeMatches() const { return (flags & kTQExecFlagWholeMatches) != 0; }
    bool getUseSystemDate() const { return (flags & kTQExecFlagUseSystemDate) != 0; }
    bool getUseUnicode() const { return (flags & kTQExecFlagUseUnicode) != 0; }
    void setCaseSensitive(bool value) { setOption(kTQExecOptionCaseInsensitive, !value); }
    void setFormSensitive(bool value) { setOption(kTQExecOptionFormInsensitive, !value); }
    void setConvertOctals(bool value) { setFlag(kTQExecFlagConvertOctals, value); }
    void setWholeMatches(bool value) { setFlag(kTQExecFlagWholeMatches, value); }
    void setUseSystemDate(bool value) { setFlag(kTQExecFlagUseSystemDate, value); }
    void setUseUnicode(bool value) { setFlag(kTQExecFlagUseUnicode, value); }
    // Retains the new delimiter and releases the old.
    void setItemDelimiter(TQStringRef value) { replace(item_delimiter, value); }
    void setColumnDelimiter(TQStringRef value) { replace(column_delimiter, value); }
    void setLineDelimiter(TQStringRef value) { replace(line_delimiter, value); }
    void setRowDelimiter(TQStringRef value) { replace(row_delimiter, value); }

    // ---- errors (each fails the context) ----
    // Records the code at the context's position, the hint's text after it.
    void throwError(uint16_t code, TQValueRef hint = nullptr);
    void throwErrorWithNumber(uint16_t code, uint32_t number);
    // Replaces the execution errors by the text and locks them (throw).
    void throwUserError(TQStringRef text);

    // ---- value conversions: false when the value has no such form; none
    // records an error ----
    [[nodiscard]] bool convertToString(TQValueRef value, TQStringRef &r_string);
    bool convertToNumber(TQValueRef value, TQNumberRef &r_number);
    [[nodiscard]] bool convertToReal(TQValueRef value, double &r_real);
    bool convertToInteger(TQValueRef value, int32_t &r_integer);
    bool convertToUnsigned(TQValueRef value, uint32_t &r_unsigned);
    bool convertToBoolean(TQValueRef value, TQBooleanRef &r_boolean);
    [[nodiscard]] bool convertToData(TQValueRef value, TQDataRef &r_data);
    bool convertToName(TQValueRef value, TQNameRef &r_name);
    // Without strict, any value with a text form gives the empty array.
    bool convertToArray(TQValueRef value, bool strict, TQArrayRef &r_array);
    // Into exec type 11; an array (or empty value) that is no number becomes
    // type 6 and counts as success.
    bool convertExecValueToReal(TQExecValue &x_value);
    bool formatReal(double real, TQStringRef &r_string);

    // The try forms always answer true; r_found says whether it converted.
    bool tryConvertToUnsigned(TQValueRef value, bool &r_found, uint32_t &r_unsigned);
    bool tryConvertToReal(TQValueRef value, bool &r_found, double &r_real);
    bool tryConvertToColor(TQValueRef value, bool &r_found, TQColor &r_color);
    bool tryConvertToPoint(TQValueRef value, bool &r_found, TQPoint &r_point);
    // Width and height as computed, even when zero or negative.
    bool tryConvertToRectangle(TQValueRef value, bool &r_found, TQRectangle &r_rectangle);

    // ---- exec value conversions: a failure sets the status to 0 ----
    // Consumes the source payload.
    bool convertExecValue(uint32_t from_type, TQExecPayload &x_from, uint32_t to_type, TQExecPayload &r_to);
    // Consumes the value.
    bool convertValueToExecValue(TQValueRef value, uint32_t to_type, TQExecPayload &r_to);
    // Leaves the payload alone (references are retained, not moved).
    bool convertExecValueToValue(uint32_t type, const TQExecPayload &payload, TQValueRef &r_value);
    // Between the numeric exec types by the rounding rules.
    void convertNumericExecValue(uint32_t from_type, const TQExecPayload &from, uint32_t to_type,
                                 TQExecPayload &r_to);
    // A string to a numeric exec type; releases the string.
    bool convertTextToNumeric(TQStringRef string, uint32_t to_type, TQExecPayload &r_to);

    // ---- evaluation: on failure the code is recorded at the context's
    // position, the status is 0 and the answer false ----
    bool evalToExecValue(TQExpression *expression, uint16_t error, TQExecValue &r_value);
    bool evalAsValue(TQExpression *expression, uint16_t error, TQValueRef &r_value);
    bool evalAsBooleanRef(TQExpression *expression, uint16_t error, TQBooleanRef &r_value);
    bool evalAsString(TQExpression *expression, uint16_t error, TQStringRef &r_value);
    bool evalAsMutableString(TQExpression *expression, uint16_t error, TQStringRef &r_value);
    bool evalAsName(TQExpression *expression, uint16_t error, TQNameRef &r_value);
    bool evalAsData(TQExpression *expression, uint16_t error, TQDataRef &r_value);
    bool evalAsArray(TQExpression *expression, uint16_t error, TQArrayRef &r_value);
    bool evalAsUnsigned(TQExpression *expression, uint16_t error, uint32_t &r_value);
    bool evalAsNonEmptyUnsigned(TQExpression *expression, uint16_t error, uint32_t &r_value);
    bool evalAsInteger(TQExpression *expression, uint16_t error, int32_t &r_value);
    bool evalAsBoolean(TQExpression *expression, uint16_t error, bool &r_value);
    bool evalAsDouble(TQExpression *expression, uint16_t error, double &r_value);
    bool evalAsPoint(TQExpression *expression, uint16_t error, TQPoint &r_value);
    bool evalAsRectangle(TQExpression *expression, uint16_t error, TQRectangle &r_value);
    // True exactly for "true" (caseless); other text is false, not a failure.
    bool evalAsBooleanString(TQExpression *expression, uint16_t error, bool &r_value);
    // Never fails: a failure is forgotten and gives the empty array.
    void evalAsArrayOrEmpty(TQExpression *expression, uint16_t error, TQArrayRef &r_value);

    // Optional forms: a null expression gives the default (references
    // retained) without evaluating.
    bool evalAsOptionalValue(TQExpression *expression, TQValueRef default_value, uint16_t error,
                             TQValueRef &r_value);
    bool evalAsOptionalStringOrDefault(TQExpression *expression, TQStringRef default_value, uint16_t error,
                                       TQStringRef &r_value);
    bool evalAsNameOrDefault(TQExpression *expression, TQNameRef default_value, uint16_t error,
                             TQNameRef &r_value);
    bool evalAsOptionalArray(TQExpression *expression, TQArrayRef default_value, uint16_t error,
                             TQArrayRef &r_value);
    bool evalAsOptionalString(TQExpression *expression, uint16_t error, TQStringRef &r_value);
    bool evalAsOptionalName(TQExpression *expression, uint16_t error, TQNameRef &r_value);
    bool evalAsOptionalArrayOrNone(TQExpression *expression, uint16_t error, TQArrayRef &r_value);
    bool evalAsOptionalUnsigned(TQExpression *expression, uint32_t default_value, uint16_t error,
                                uint32_t &r_value);
    bool evalAsOptionalInteger(TQExpression *expression, int32_t default_value, uint16_t error,
                               int32_t &r_value);
    bool evalAsOptionalDouble(TQExpression *expression, double default_value, uint16_t error, double &r_value);
    // A present expression writes into the storage x_value designates; an
    // absent one sets x_value to the default pointer.
    bool evalAsOptionalPoint(TQExpression *expression, TQPoint *default_value, uint16_t error, TQPoint *&x_value);
    bool evalAsOptionalRectangle(TQExpression *expression, TQRectangle *default_value, uint16_t error,
                                 TQRectangle *&x_value);
    // A colour that fails is recorded, then forgotten: status 1, x_value null.
    bool evalAsOptionalColor(TQExpression *expression, TQColor *default_value, uint16_t error, TQColor *&x_value);

    // Retrying forms: while a debugger is active and no try runs, a failure
    // is offered to it as "traceError" at the statement's position, and
    // evaluated again when the debugger handled it.
    bool evalAsValueRetrying(TQExpression *expression, uint16_t line, uint16_t column, uint16_t error,
                             TQValueRef &r_value);
    bool evalAsBooleanStringRetrying(TQExpression *expression, uint16_t line, uint16_t column, uint16_t error,
                                     bool &r_value);
    bool evalAsDoubleRetrying(TQExpression *expression, uint16_t line, uint16_t column, uint16_t error,
                              double &r_value);
    // An actual parameter's expression (null when the parameter has none,
    // which gives the empty string); its own failure records
    // kTQExecErrorBadParameter first.
    bool evalParameterRetrying(TQExpression *expression, uint16_t line, uint16_t column, uint16_t error,
                               TQExecValue &r_value);
    bool evalContainerRetrying(TQExpression *expression, uint16_t line, uint16_t column, uint16_t error,
                               TQValueRef &r_value);

    // ---- script text at run time; completed with the statements ----
    void doScript(TQStringRef text, uint16_t at_line, uint16_t at_column);
    void runParsedDoText(TQParsedDoText &entry, TQStringRef text, uint16_t at_line, uint16_t at_column);
    bool evalTextAsExpression(TQStringRef text, TQValueRef &r_value);
    bool evalTextAsExpressionToExecValue(TQStringRef text, TQExecValue &r_value);
    // "it" of the running handler; without one, setting it fails the
    // context. findVariable resolves a name as the running handler (or, at
    // script level, the handler list) would while parsing.
    TQVariableReference *getItReference();
    void setIt(TQValueRef value);
    void setItToExecValue(TQExecValue &x_value);
    void clearIt();
    bool findVariable(TQNameRef name, TQVariable *&r_variable);

    void putMessageBox(TQStringRef text);

    // ---- debugger messages (over the runtime's debugger state, debugger.h) ----
    TQMessageStatus sendDebuggerMessage(TQNameRef message, TQParameter *parameters);
    TQMessageStatus notifyDebugger(TQNameRef message, uint16_t line, uint16_t column, uint16_t error_code,
                                   TQStringRef text);
    void debugStep(uint16_t line, uint16_t column);
    void sendTraceBreak(uint16_t line, uint16_t column);
    [[nodiscard]] bool sendTraceError(uint16_t line, uint16_t column, uint16_t error_code);
    void sendTraceDone();
    void sendUpdateVariable(TQNameRef name, TQValueRef value);
    void sendUpdateVariableList(TQNameRef name, TQProperListRef values);

    // Dates and times (over the runtime's date records, date-time.h). Parsing
    // gives a UTC record; formatting takes one.
    [[nodiscard]] bool evalDate(int32_t form, TQStringRef &r_string);
    [[nodiscard]] bool evalTime(int32_t form, TQStringRef &r_string);
    [[nodiscard]] bool evalMonthNames(int32_t form, TQStringRef &r_string);
    [[nodiscard]] bool evalWeekdayNames(int32_t form, TQStringRef &r_string);
    [[nodiscard]] bool parseDateTime(TQValueRef value, int32_t from_form, int32_t second_from_form, TQDateTime &r_record);
    [[nodiscard]] bool formatDateTime(const TQDateTime &record, int32_t to_form, int32_t second_to_form, TQValueRef &r_value);
    [[nodiscard]] bool convertDateTime(TQValueRef value, int32_t from_form, int32_t second_from_form, int32_t to_form,
                         int32_t second_to_form, TQValueRef &r_value);

private:
    void setOption(uint32_t bit, bool value) { options = value ? (options | bit) : (options & ~bit); }
    void setFlag(uint8_t bit, bool value) { flags = uint8_t(value ? (flags | bit) : (flags & ~bit)); }
    void replace(TQStringRef &x_slot, TQStringRef value);
    // The bit of m_counted for one of the four delimiter fields.
    uint8_t countedBit(const TQStringRef &slot) const
    {
        return uint8_t(1u << (&slot == &item_delimiter     ? 0
                              : &slot == &column_delimiter ? 1
                              : &slot == &line_delimiter   ? 2
                                                           : 3));
    }
    void releaseDelimiters();
    void clearRecord();
    void setDefaults();
    // Everything setDefaults sets but the delimiters.
    void setPlainDefaults();
    // Records the code at the context's position and fails.
    bool fail(uint16_t error);
    // The retrying loop around one plain evaluation.
    template <typename Eval>
    bool retry(uint16_t line, uint16_t column, uint16_t error, bool record_each, Eval eval);

    // The delimiters holding a reference: a handler run's defaults are held
    // without one, so starting a run changes no reference counts.
    uint8_t m_counted = 0;
};

// The text of a value as convertToString makes it, with an explicit format.
bool TQValueConvertToStringWithNumberFormat(TQValueRef value, const TQNumberFormat &format, TQStringRef &r_string);

// Text whose number a reading already found (a literal's, say), as a numeric
// exec type, as convertExecValue would give it; false, with nothing taken,
// when no number is known yet.
[[nodiscard]] bool TQExecCachedTextToNumeric(TQStringRef text, uint32_t to_type, TQExecPayload &r_to);

// Elements of an array converted as the context conversions do; false when
// the key is missing or the element has no such form.
bool TQArrayFetchBoolean(TQExecContext &ctxt, TQArrayRef array, TQNameRef key, bool case_sensitive, bool &r_value);
bool TQArrayFetchString(TQExecContext &ctxt, TQArrayRef array, TQNameRef key, bool case_sensitive,
                        TQStringRef &r_value);
bool TQArrayFetchInteger(TQExecContext &ctxt, TQArrayRef array, TQNameRef key, bool case_sensitive,
                         int32_t &r_value);
bool TQArrayFetchUnsigned(TQExecContext &ctxt, TQArrayRef array, TQNameRef key, bool case_sensitive,
                          uint32_t &r_value);

// ---- the result ("TQresult" and the return mode) ----
void TQResultSetEmpty(TQExecContext &ctxt);
void TQResultSetValue(TQExecContext &ctxt, TQValueRef value);
void TQResultSetCString(TQExecContext &ctxt, const char *text);
void TQResultSetCStringChecked(TQExecContext &ctxt, const char *text);
void TQResultSetReal(TQExecContext &ctxt, double value);
void TQResultSetForValue(TQExecContext &ctxt, TQValueRef value);
void TQResultSetForError(TQExecContext &ctxt, TQValueRef value);

// ---- secure mode seen from a context: the refusal is recorded at line 0,
// column 0 and fails the context ----
bool TQExecContextCheckSecurityDisk(TQExecContext &ctxt);
bool TQExecContextCheckSecurityNetwork(TQExecContext &ctxt);
bool TQExecContextCheckSecurityProcess(TQExecContext &ctxt);
bool TQExecContextCheckSecurityPrinting(TQExecContext &ctxt);
bool TQExecContextCheckSecurityPrivacy(TQExecContext &ctxt);

// The script functions' digest entries. On failure the out parameter is left
// alone and the status becomes error without an error code.
[[nodiscard]] bool TQDigestEvalByName(TQExecContext &ctxt, TQDataRef data, TQNameRef algorithm, TQDataRef &r_digest);
[[nodiscard]] bool TQDigestEvalMD5(TQExecContext &ctxt, TQDataRef data, TQDataRef &r_digest);
[[nodiscard]] bool TQDigestEvalSHA1(TQExecContext &ctxt, TQDataRef data, TQDataRef &r_digest);
