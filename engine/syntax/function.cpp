/*
 * Makes the node for a built-in function id and supplies what the nodes share: parsing of
 * parameters, evaluation of number lists and storing of results by type. A node is created first,
 * its parse then reads parameters from the lexer and keeps the expressions, and its eval runs an
 * operation on them and stores the answer. A parse failure records a parse error and returns 0. An
 * evaluation failure goes into the TQExecContext, so the status has to be checked after an
 * operation and before its result is stored. Nodes delete the parameters they have parsed in their
 * destructors.
 */
#include "engine/syntax/function.h"

#include "engine/exec/arrays.h"
#include "engine/exec/audio-clip-operations.h"
#include "engine/exec/clipboard-data.h"
#include "engine/exec/date-functions.h"
#include "engine/exec/engine-info.h"
#include "engine/exec/font-functions.h"
#include "engine/exec/interface-environment.h"
#include "engine/exec/interface-functions.h"
#include "engine/exec/math.h"
#include "engine/exec/media-queries.h"
#include "engine/exec/network.h"
#include "engine/exec/patterns.h"
#include "engine/exec/recording.h"
#include "engine/exec/security.h"
#include "engine/exec/stand-ins.h"
#include "engine/exec/strings-convert.h"
#include "engine/exec/strings-eval.h"
#include "engine/exec/text-filters.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/function-parse.h"
#include "engine/script/lexer.h"
#include "engine/syntax/function-classes.h"
#include "engine/syntax/function-table.h"
#include "engine/syntax/functions-engine.h"
#include "engine/syntax/functions-objects.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/string.h"

#include <new>

namespace
{

// The list of numbers as it grows.
struct NumberList
{
    // Stays null until the first add. The struct has no destructor, so whoever holds the list must
    // free the block or pass it on, as evalNumberList does.
    double *numbers = nullptr;
    uindex_t count = 0;
    // Counted in numbers, not bytes; count never passes it.
    uindex_t capacity = 0;

    // Appends one number, growing the block when it is full. The first add asks for room for 8
    // numbers and a full list asks for double, so with a capacity of 8 the ninth number asks for
    // 16. False means that the block could not grow.
    bool add(double number)
    {
        if (count == capacity)
        {
            // The resize works on local copies, so a failure leaves the members as they were and
            // the holder still has the pointer to free.
            void *t_block = numbers;
            uindex_t t_capacity = capacity;
            if (!TQMemoryResizeZeroedArray(capacity == 0 ? 8 : capacity * 2, sizeof(double), t_block, t_capacity))
                return false;
            numbers = static_cast<double *>(t_block);
            capacity = t_capacity;
        }
        numbers[count++] = number;
        return true;
    }
};

// One value as a number, or kTQExecErrorFunctionParameter.
bool AddNumber(TQExecContext &ctxt, TQValueRef value, NumberList &x_list)
{
    double t_number;
    if (!ctxt.convertToReal(value, t_number))
    {
        ctxt.throwError(kTQExecErrorFunctionParameter);
        return false;
    }
    // A failed add is a lack of memory and not a bad value, so it sets the status without throwing
    // the parameter error.
    if (!x_list.add(t_number))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    return true;
}

// The comma-separated items of a text; an empty item is 0.
bool AddItems(TQExecContext &ctxt, TQStringRef text, NumberList &x_list)
{
    // The text "3,,5" gives 3, 0 and 5. An empty text is one empty item, so it gives a single 0
    // and not an empty list.
    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_start = 0;
    for (;;)
    {
        uindex_t t_comma;
        // The last item has no comma after it, so it ends at the end of the text; that same value
        // ends the loop below.
        if (!TQStringFirstIndexOfChar(text, ',', t_start, kTQStringCompareExact, t_comma))
            t_comma = t_length;
        if (t_comma == t_start)
        {
            if (!x_list.add(0))
            {
                ctxt.status = kTQExecStatusError;
                return false;
            }
        }
        else
        {
            TQStringRef t_item;
            if (!TQStringCopySubstring(text, TQRange{t_start, t_comma - t_start}, t_item))
            {
                ctxt.status = kTQExecStatusError;
                return false;
            }
            // The substring is released before the outcome is looked at, so neither outcome leaks
            // it.
            bool t_added = AddNumber(ctxt, t_item, x_list);
            TQValueRelease(t_item);
            if (!t_added)
                return false;
        }
        if (t_comma >= t_length)
            return true;
        // After a trailing comma the start equals the length, and one more pass adds the empty
        // item: "3," gives 3 and 0.
        t_start = t_comma + 1;
    }
}

// One parameter's value; an absent expression is the empty text.
bool ParameterValue(TQExecContext &ctxt, TQParameter &parameter, TQValueRef &r_value)
{
    // When the evaluation fails r_value is not written, so callers set it to null beforehand. On
    // success the caller has a value to release.
    TQExecValue t_value = TQExecValueMakeNone();
    if (!TQParameterEvalToExecValue(parameter, ctxt, t_value))
        return false;
    bool t_converted = ctxt.convertExecValueToValue(t_value.type, t_value.payload, r_value);
    // Freed whether or not the conversion worked; the converted value in r_value is what outlives
    // this call.
    TQExecValueFree(t_value);
    return t_converted;
}

}  // namespace

// ---- TQFunction ----

uint32_t TQFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    // After "the" a following "()" belongs to the rest of the expression.
    if (the_form)
    {
        initPosition(lexer);
        return 1;
    }
    // The parse helpers answer nonzero for success, as parse itself does.
    if (TQFunctionParseNoParameters(*this, lexer, false) != 0)
        return 1;
    lexer.recordParseError(kTQParseErrorFunctionNoParentheses);
    return 0;
}

// Builds the list in a local NumberList and writes r_numbers and r_count only when every value
// converted. With several parameters each must be a number by itself: commas are split, and arrays
// opened, only when there is a single parameter.
bool TQFunction::evalNumberList(TQExecContext &ctxt, TQParameter *parameters, double *&r_numbers, uindex_t &r_count)
{
    NumberList t_list;
    bool t_done = true;
    // A null parameters also takes the other branch, whose loop then does not run, giving a count
    // of 0 and a null r_numbers.
    if (parameters != nullptr && parameters->next == nullptr)
    {
        TQValueRef t_value = nullptr;
        t_done = ParameterValue(ctxt, *parameters, t_value);
        if (t_done && TQValueGetTypeCode(t_value) == kTQValueTypeCodeArray)
        {
            TQArrayRef t_array = static_cast<TQArrayRef>(t_value);
            uindex_t t_cursor = 0;
            TQNameRef t_key;
            TQValueRef t_element;
            // Keys are ignored and the numbers come in the order of the iteration. The first
            // element that is no number ends the loop.
            while (t_done && TQArrayIterate(t_array, t_cursor, t_key, t_element))
                t_done = AddNumber(ctxt, t_element, t_list);
        }
        else if (t_done)
        {
            TQStringRef t_text;
            t_done = ctxt.convertToString(t_value, t_text);
            if (!t_done)
                ctxt.throwError(kTQExecErrorFunctionParameter);
            else
            {
                // The text is a separate reference from t_value, so each gets its own release.
                t_done = AddItems(ctxt, t_text, t_list);
                TQValueRelease(t_text);
            }
        }
        TQValueRelease(t_value);
    }
    else
    {
        for (TQParameter *t_parameter = parameters; t_done && t_parameter != nullptr; t_parameter = t_parameter->next)
        {
            TQValueRef t_value = nullptr;
            // The value is converted only if it was evaluated, and the release below follows in
            // both cases. A failure stops the loop, so later parameters are not evaluated.
            t_done = ParameterValue(ctxt, *t_parameter, t_value) && AddNumber(ctxt, t_value, t_list);
            TQValueRelease(t_value);
        }
    }
    if (!t_done)
    {
        // Numbers gathered before the failure are dropped here, because the caller gets no pointer
        // to them.
        TQMemoryFreeArray(t_list.numbers);
        return false;
    }
    // The block now belongs to the caller.
    r_numbers = t_list.numbers;
    r_count = t_list.count;
    return true;
}

// ---- the families ----

TQUnaryFunctionBase::~TQUnaryFunctionBase()
{
    delete parameter;
}

// Looks one token ahead so that a line ending right after the word gets kTQParseErrorFunctionOf,
// while other failures get the code of the function itself.
uint32_t TQUnaryFunctionBase::parseParameter(TQScriptLexer &lexer, bool the_form, uint16_t parse_error)
{
    // A line that ends at the word leaves nothing to read a parameter from.
    TQSymbolType t_type;
    // Only a real token is put back, so that the parameter parser reads it again.
    TQLexResult t_peek = lexer.next(t_type);
    if (t_peek == kTQLexToken)
        lexer.backup();
    if (t_peek == kTQLexEndOfLine)
    {
        lexer.recordParseError(kTQParseErrorFunctionOf);
        return 0;
    }
    if (TQFunctionParseOneParameter(*this, lexer, the_form, parameter) == 0)
    {
        lexer.recordParseError(parse_error);
        return 0;
    }
    return 1;
}

TQNumberListFunctionBase::~TQNumberListFunctionBase()
{
    TQParameterFreeParsedList(parameters);
}

// The position has to be set first, because the error is reported at the line and column of this
// node and not where the lexer stopped. Without an error list the 0 is the only sign of failure.
uint32_t TQNumberListFunctionBase::parseList(TQScriptLexer &lexer, uint16_t parse_error)
{
    initPosition(lexer);
    if (TQFunctionParseParameterChain(*this, lexer, parameters) != 0)
        return 1;
    if (TQParseErrors != nullptr)
        TQParseErrors->addCode(parse_error, line, column);
    return 0;
}

// An empty list is still handed to the operation, with a null pointer and a count of 0, so each
// operation must cope with that. r_result is written only on success, and callers must not read it
// otherwise.
bool TQNumberListFunctionBase::evalList(TQExecContext &ctxt, uint16_t list_error,
                                        void (*operation)(TQExecContext &, double *, uindex_t, double &),
                                        double &r_result)
{
    double *t_numbers = nullptr;
    uindex_t t_count = 0;
    if (!evalNumberList(ctxt, parameters, t_numbers, t_count))
    {
        // Thrown in addition to what evalNumberList has reported. A failing operation gets no list
        // error, since the list itself was good.
        ctxt.throwError(list_error);
        return false;
    }
    double t_result = 0;
    operation(ctxt, t_numbers, t_count, t_result);
    // Freed before the status check, so a failed operation does not leak the numbers.
    TQMemoryFreeArray(t_numbers);
    if (ctxt.isFailed())
        return false;
    r_result = t_result;
    return true;
}

// ---- results ----

void TQFunctionStoreResult(TQExecValue &r_out, TQValueRef value)
{
    // TQValueRef does not tell which kind of value it holds, so the type tag is left to this call;
    // the other overloads know theirs.
    TQExecValueSetValueRef(r_out, value);
}

// The static type of the result picks the overload. Payload member and type tag must be set as a
// pair, since the tag tells which member is valid. The reference is stored without taking another,
// so the caller must not release it afterwards.
void TQFunctionStoreResult(TQExecValue &r_out, TQStringRef value)
{
    r_out.payload.stringref = value;
    r_out.type = kTQExecTypeString;
}

void TQFunctionStoreResult(TQExecValue &r_out, TQNameRef value)
{
    r_out.payload.nameref = value;
    r_out.type = kTQExecTypeName;
}

void TQFunctionStoreResult(TQExecValue &r_out, TQDataRef value)
{
    r_out.payload.dataref = value;
    r_out.type = kTQExecTypeData;
}

void TQFunctionStoreResult(TQExecValue &r_out, TQArrayRef value)
{
    r_out.payload.arrayref = value;
    r_out.type = kTQExecTypeArray;
}

// Kept apart from the signed overload because a value such as 4000000000 does not fit an int32_t.
void TQFunctionStoreResult(TQExecValue &r_out, uint32_t value)
{
    r_out.payload.uint = value;
    r_out.type = kTQExecTypeUInt;
}

void TQFunctionStoreResult(TQExecValue &r_out, int32_t value)
{
    r_out.payload.sint = value;
    r_out.type = kTQExecTypeInt;
}

// Without this overload a bool would be promoted to int and stored as a number.
void TQFunctionStoreResult(TQExecValue &r_out, bool value)
{
    r_out.payload.nbool = value;
    r_out.type = kTQExecTypeBool;
}

void TQFunctionStoreResult(TQExecValue &r_out, double value)
{
    r_out.payload.real = value;
    r_out.type = kTQExecTypeDouble;
}

void TQFunctionStoreResult(TQExecValue &r_out, TQPoint value)
{
    r_out.payload.point = value;
    r_out.type = kTQExecTypePoint;
}

void TQFunctionStoreResult(TQExecValue &r_out, TQColor value)
{
    r_out.payload.color = value;
    r_out.type = kTQExecTypeColor;
}

// ---- the factory ----

namespace
{

// "me" reads nothing, not even "()"; the word takes no "the"
// (kTQParseErrorMeWithThe).
class TQMeFunction : public TQNullaryFunction<kTQFunctionMe, TQEngineEvalMe, TQStringRef>
{
public:
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override
    {
        // Comes before the check, so the node has its position in either case.
        initPosition(lexer);
        if (!the_form)
            return 1;
        lexer.recordParseError(kTQParseErrorMeWithThe);
        return 0;
    }
};

// driverNames and drives accept one parameter, which nothing reads; with
// "the" they read nothing.
template <uint16_t Id, auto Operation, uint16_t ParseError>
class TQOptionalParameterNullaryFunction : public TQNullaryFunction<Id, Operation, TQStringRef>
{
public:
    ~TQOptionalParameterNullaryFunction() override { delete m_parameter; }

    uint32_t parse(TQScriptLexer &lexer, bool the_form) override
    {
        // The base class depends on the template parameters, so its members are found only through
        // this->.
        this->initPosition(lexer);
        if (the_form)
            return 1;
        if (TQFunctionParseOptionalParameter(*this, lexer, false, m_parameter) != 0)
            return 1;
        lexer.recordParseError(ParseError);
        return 0;
    }

private:
    // Held only so that it can be deleted with the node; eval is inherited and does not evaluate
    // it. Null when no parameter was given.
    TQExpression *m_parameter = nullptr;
};

}  // namespace

// Tries the classes known here first, then asks the other factories in turn and takes the first
// node offered. The allocations here do not throw, so null can also mean a lack of memory and
// callers must check for it.
TQExpression *TQFunctionCreate(uint16_t id)
{
    switch (id)
    {
    case kTQFunctionMe:
        return new (std::nothrow) TQMeFunction;
    case kTQFunctionDriverNames:
        return new (std::nothrow) TQOptionalParameterNullaryFunction<kTQFunctionDriverNames, TQFilesEvalDriverNames,
                                                                     kTQParseErrorDriverNamesParameters>;
    case kTQFunctionDrives:
        return new (std::nothrow)
            TQOptionalParameterNullaryFunction<kTQFunctionDrives, TQFilesEvalDrives, kTQParseErrorDrivesParameters>;
// Each table entry becomes one case with its own template instance. An id may stand in only one of
// the tables and not among the cases above, as a duplicate case label does not compile.
#define TQ_NULLARY_CASE(id, operation, result)                                                                     \
    case id:                                                                                                       \
        return new (std::nothrow) TQNullaryFunction<id, operation, result>;
        TQ_NULLARY_FUNCTIONS(TQ_NULLARY_CASE)
#undef TQ_NULLARY_CASE
#define TQ_UNARY_CASE(id, operation, parameter, parameter_error, parse_error, result)                              \
    case id:                                                                                                       \
        return new (std::nothrow) TQUnaryFunction<id, operation, parameter, parameter_error, parse_error, result>;
        TQ_UNARY_FUNCTIONS(TQ_UNARY_CASE)
#undef TQ_UNARY_CASE
#define TQ_NUMBER_LIST_CASE(id, operation, parse_error, list_error)                                                \
    case id:                                                                                                       \
        return new (std::nothrow) TQNumberListFunction<id, operation, parse_error, list_error>;
        TQ_NUMBER_LIST_FUNCTIONS(TQ_NUMBER_LIST_CASE)
#undef TQ_NUMBER_LIST_CASE
    default:
        // Not an error yet: the id may belong to one of the factories below.
        break;
    }
    if (TQExpression *t_engine = TQEngineFunctionCreate(id))
        return t_engine;
    if (TQExpression *t_objects = TQObjectFunctionCreate(id))
        return t_objects;
    // The ids without a spelling, the template words and those above the
    // last are the deployment's to offer.
    if (TQExpression *t_own = TQFunctionCreateOwn(id); t_own != nullptr)
        return t_own;
    // The remaining classes of their own come with the command vocabulary;
    // until then their words have no class.
    if (TQFunctionIdIsUnspelled(id) || (id >= kTQFunctionTemplateButton && id <= kTQFunctionTemplateStack) ||
        id > kTQFunctionIdLast)
        return TQModeExtraFunction(id);
    // Reached by an ordinary spelled id that no factory claimed.
    return nullptr;
}
