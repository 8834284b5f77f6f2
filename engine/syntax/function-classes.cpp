/*
 * Parses and evaluates the built-in functions that take several parameters: offsets, formatting,
 * binary packing, matching, text encodings, rounding, matrices and digests. TQFunctionCreateOwn
 * makes a node for an id, the node's parse fills either a fixed operand array or a linked
 * parameter chain, and its eval turns those into typed values, hands them to an evaluator and
 * passes the result to Deliver. The two base classes own the parsed expressions and free them on
 * destruction, so a parse that fails must leave the members either valid or null. Errors travel in
 * the context during eval: a helper that returns false has left the failure there, and eval then
 * returns without touching r_out. Values obtained during eval belong to that eval, which releases
 * them on success and failure alike.
 */
#include "engine/syntax/function-classes.h"

#include "engine/exec/arrays.h"
#include "engine/exec/binary-filters.h"
#include "engine/exec/math.h"
#include "engine/exec/patterns.h"
#include "engine/exec/stand-ins.h"
#include "engine/exec/strings-convert.h"
#include "engine/exec/strings-eval.h"
#include "engine/exec/strings-format.h"
#include "engine/exec/text-filters.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/function-parse.h"
#include "engine/script/lexer.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <initializer_list>
#include <new>

namespace
{

// Compared with m_chunk_type in TQChunkOffsetFunction::eval; this one chunk type makes the
// operands be read as data instead of strings, so it has to match the number its class is built
// with.
constexpr uint32_t kChunkByte = 71;

// The parameter's value; the code is recorded when it does not evaluate.
bool ParameterValue(TQExecContext &ctxt, TQParameter &parameter, uint16_t error, TQValueRef &r_value)
{
    // Two steps can fail here, the evaluation and the conversion to a value reference, and both
    // end in the same code. The caller gets a value to release only when the result is true.
    TQExecValue t_value = TQExecValueMakeNone();
    bool t_ok = TQParameterEvalToExecValue(parameter, ctxt, t_value);
    if (t_ok)
    {
        t_ok = ctxt.convertExecValueToValue(t_value.type, t_value.payload, r_value);
        TQExecValueFree(t_value);
    }
    if (!t_ok)
        ctxt.throwError(error);
    return t_ok;
}

// Evaluates the parameter through ParameterValue and converts the outcome to a string that the
// caller must release. Each failure is recorded once: ParameterValue has already recorded its own,
// so only a failed conversion adds the code here.
bool ParameterString(TQExecContext &ctxt, TQParameter &parameter, uint16_t error, TQStringRef &r_string)
{
    TQValueRef t_value = nullptr;
    if (!ParameterValue(ctxt, parameter, error, t_value))
        return false;
    bool t_ok = ctxt.convertToString(t_value, r_string);
    // The intermediate value is dropped before the outcome is looked at, so a failed conversion
    // does not leak it.
    TQValueRelease(t_value);
    if (!t_ok)
        ctxt.throwError(error);
    return t_ok;
}

// Values made for the function, all released by the destructor.
template <typename T>
struct RefList
{
    RefList() = default;
    // A copy would share the array, and both destructors would then release the same values and
    // free the same block.
    RefList(const RefList &) = delete;
    RefList &operator=(const RefList &) = delete;
    ~RefList()
    {
        // Null entries are normal: slots an evaluator did not fill, or the rest of a list whose
        // evaluation stopped early.
        for (uindex_t i = 0; i < count; i++)
            if (values[i] != nullptr)
                TQValueRelease(values[i]);
        TQMemoryFreeArray(values);
    }
    // Makes room for size null entries. Size 0 succeeds with values null and count 0, so a call
    // without extra parameters needs no special case. Call it at most once per list, because a
    // second call would overwrite values and lose the first block.
    bool allocate(TQExecContext &ctxt, uindex_t size)
    {
        if (size == 0)
            return true;
        void *t_block = nullptr;
        if (!TQMemoryAllocateZeroedArray(size, sizeof(T), t_block))
        {
            // Running out of memory sets the status directly and records no error code, unlike the
            // parameter failures.
            ctxt.status = kTQExecStatusError;
            return false;
        }
        values = static_cast<T *>(t_block);
        count = size;
        return true;
    }
    // The values of the parameters from the first given on.
    bool evalFrom(TQExecContext &ctxt, TQParameter *first, uint16_t error)
    {
        // The chain is walked twice, first for its length and then to fill the array, since the
        // array does not grow.
        uindex_t t_size = 0;
        for (TQParameter *p = first; p != nullptr; p = p->next)
            t_size++;
        if (!allocate(ctxt, t_size))
            return false;
        // Parameters are evaluated from left to right and the first failure ends the walk. If the
        // third of four fails, entries 0 and 1 hold values and the others stay null; count is
        // already 4, so the destructor sees all of them.
        uindex_t i = 0;
        for (TQParameter *p = first; p != nullptr; p = p->next)
            if (!ParameterValue(ctxt, *p, error, values[i++]))
                return false;
        return true;
    }

    // Owned array of count entries, zeroed on allocation; every non-null entry is one reference
    // that the destructor gives back.
    T *values = nullptr;
    uindex_t count = 0;
};
using ValueList = RefList<TQValueRef>;

// Stores the value into the parameter's container; false when it names none.
bool StoreInto(TQExecContext &ctxt, TQParameter &parameter, TQValueRef value)
{
    // The parameter must evaluate to a container with a variable behind it, so an ordinary
    // expression such as a sum cannot receive a value. False does not say whether an error was
    // recorded; callers test isFailed first and add their own code only when nothing has failed
    // yet. The value still belongs to the caller's list afterwards.
    TQContainer t_container;
    TQContainer *t_place = &t_container;
    if (!TQParameterEvalContainer(parameter, ctxt, t_place) || t_place->variable == nullptr)
        return false;
    return t_place->set(ctxt, value, 0);
}

// Last step of the evals here. With the context failed, the result is released and r_out stays as
// it was; otherwise it is stored into r_out. R ranges over references and plain values such as
// double, bool and int32_t, so TQFunctionReleaseValue and TQFunctionStoreResult must accept each
// type passed in. Callers need not test for failure between the evaluator and this call.
template <typename R>
void Deliver(TQExecContext &ctxt, R &x_result, TQExecValue &r_out)
{
    if (ctxt.isFailed())
    {
        TQFunctionReleaseValue(x_result);
        return;
    }
    TQFunctionStoreResult(r_out, x_result);
}

}  // namespace

// ---- Bases ----

TQFixedFunctionBase::~TQFixedFunctionBase()
{
    // Operands that were never parsed are null, and deleting null does nothing. A parse that
    // deletes an operand itself must therefore also reset it to null.
    for (TQExpression *t_operand : operands)
        delete t_operand;
}

// Records the code at the node's own position and returns 0, so that a parse can fail with a
// single return statement. When no error list is set the parse still fails, only without a record.
uint32_t TQFixedFunctionBase::failAtNode(uint16_t code)
{
    if (TQParseErrors != nullptr)
        TQParseErrors->addCode(code, line, column);
    return 0;
}

TQChainFunctionBase::~TQChainFunctionBase()
{
    // Frees the whole chain; parseChain resets the pointer after freeing a rejected one, so the
    // chain is not freed a second time here.
    TQParameterFreeParsedList(parameters);
}

// Reads the chain and accepts it only with at least minimum parameters. The evals depend on this:
// with a minimum of 1 they use parameters without a null test, and with 2 also parameters->next.
// Lowering a minimum means adding those tests.
uint32_t TQChainFunctionBase::parseChain(TQScriptLexer &lexer, uindex_t minimum, uint16_t parse_error)
{
    // The position is taken before any parameter is read, so an error points at the function and
    // not at the place where reading stopped.
    initPosition(lexer);
    if (TQFunctionParseParameterChain(*this, lexer, parameters) != 0 && countParameters() >= minimum)
        return 1;
    // Reached both by a syntax error and by a chain that is too short, so there may be complete
    // parameters to free.
    TQParameterFreeParsedList(parameters);
    parameters = nullptr;
    if (TQParseErrors != nullptr)
        TQParseErrors->addCode(parse_error, line, column);
    return 0;
}

// Walks the list each time, as no length is kept.
uindex_t TQChainFunctionBase::countParameters() const
{
    uindex_t t_count = 0;
    for (TQParameter *p = parameters; p != nullptr; p = p->next)
        t_count++;
    return t_count;
}

// ---- The offset family ----

uint32_t TQChunkOffsetFunction::parse(TQScriptLexer &lexer, bool)
{
    // The third operand, the number to skip, may be missing; it then stays null and eval takes 0
    // for it.
    if (TQFunctionParseTwoOrThreeParameters(*this, lexer, operands) == 0)
        return failAtNode(kTQParseErrorOffsetParameters);
    return 1;
}

// Looks for the first operand inside the second, starting after the skipped part. The skip is
// evaluated first, then the part, then the text, so with several bad operands the error for the
// skip is the one raised.
void TQChunkOffsetFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    uint32_t t_skip = 0;
    if (!ctxt.evalAsOptionalUnsigned(operands[2], 0, kTQExecErrorOffsetBadSkip, t_skip))
        return;
    uint32_t t_result = 0;
    if (m_chunk_type == kChunkByte)
    {
        // The byte search compares raw data, so neither operand is converted to a string on this
        // path.
        TQDataRef t_part = nullptr, t_data = nullptr;
        if (!ctxt.evalAsData(operands[0], kTQExecErrorOffsetBadPart, t_part))
            return;
        if (!ctxt.evalAsData(operands[1], kTQExecErrorOffsetBadText, t_data))
        {
            // Only the part exists at this point; the second evaluation failed and gave nothing to
            // release.
            TQValueRelease(t_part);
            return;
        }
        TQStringsEvalByteOffset(ctxt, t_part, t_data, t_skip, t_result);
        TQValueRelease(t_part);
        TQValueRelease(t_data);
    }
    else
    {
        TQStringRef t_part = nullptr, t_text = nullptr;
        if (!ctxt.evalAsString(operands[0], kTQExecErrorOffsetBadPart, t_part))
            return;
        if (!ctxt.evalAsString(operands[1], kTQExecErrorOffsetBadText, t_text))
        {
            TQValueRelease(t_part);
            return;
        }
        TQStringsEvalChunkOffset(ctxt, m_chunk_type, t_part, t_text, t_skip, t_result);
        TQValueRelease(t_part);
        TQValueRelease(t_text);
    }
    Deliver(ctxt, t_result, r_out);
}

// ---- Chains ----

uint32_t TQFormatFunction::parse(TQScriptLexer &lexer, bool)
{
    // A nested call ('format(x, format(y), "a\"b")') must leave the mode on
    // for the rest of the outer chain.
    bool t_outer = lexer.getKeepEscapes();
    // The mode has to be on before the first parameter is read, since it is the lexer that treats
    // the escapes while it makes the tokens.
    lexer.setKeepEscapes(true);
    uint32_t t_result = parseChain(lexer, 1, kTQParseErrorFormatParameters);
    // Put back on failure too, as no return lies between the two calls; otherwise the rest of the
    // script would be read in the wrong mode.
    lexer.setKeepEscapes(t_outer);
    return t_result;
}

// The first parameter is the format, and all that follow become the values for it, in order. With
// the format alone the evaluator gets a count of 0.
void TQFormatFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_format = nullptr;
    if (!ParameterString(ctxt, *parameters, kTQExecErrorFormatBadParameter, t_format))
        return;
    ValueList t_values;
    if (!t_values.evalFrom(ctxt, parameters->next, kTQExecErrorFormatBadParameter))
    {
        TQValueRelease(t_format);
        return;
    }
    TQStringRef t_result = nullptr;
    TQStringsEvalFormat(ctxt, t_format, t_values.values, t_values.count, t_result);
    // The format can go once the evaluator has returned, whatever the outcome; the values live on
    // until t_values leaves scope.
    TQValueRelease(t_format);
    Deliver(ctxt, t_result, r_out);
}

uint32_t TQBinaryEncodeFunction::parse(TQScriptLexer &lexer, bool)
{
    return parseChain(lexer, 1, kTQParseErrorBinaryEncodeParameters);
}

// Works like TQFormatFunction::eval but delivers data, and tells a bad format and a bad value
// apart by their codes.
void TQBinaryEncodeFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_format = nullptr;
    if (!ParameterString(ctxt, *parameters, kTQExecErrorBinaryEncodeBadFormat, t_format))
        return;
    ValueList t_values;
    if (!t_values.evalFrom(ctxt, parameters->next, kTQExecErrorBinaryEncodeNoValue))
    {
        TQValueRelease(t_format);
        return;
    }
    TQDataRef t_result = nullptr;
    TQFiltersEvalBinaryEncode(ctxt, t_format, t_values.values, t_values.count, t_result);
    TQValueRelease(t_format);
    Deliver(ctxt, t_result, r_out);
}

// Only the format is required here; eval copes with a chain that ends before the data or before
// the variables.
uint32_t TQBinaryDecodeFunction::parse(TQScriptLexer &lexer, bool)
{
    return parseChain(lexer, 1, kTQParseErrorBinaryDecodeParameters);
}

// Parameters are the format, the data, and then the variables that receive the decoded values. The
// evaluator fills t_slots, one per variable, and the filled slots are stored afterwards, so a
// decoding error leaves the variables unchanged. The result is the number of values converted, not
// the values themselves.
void TQBinaryDecodeFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_format = nullptr;
    if (!ParameterString(ctxt, *parameters, kTQExecErrorBinaryDecodeBadFormat, t_format))
        return;
    TQDataRef t_data = nullptr;
    // With a format alone there is no data parameter, and t_data goes to the evaluator as null.
    TQParameter *t_data_parameter = parameters->next;
    if (t_data_parameter != nullptr)
    {
        TQValueRef t_value = nullptr;
        bool t_ok = ParameterValue(ctxt, *t_data_parameter, kTQExecErrorBinaryDecodeBadData, t_value);
        if (t_ok)
        {
            t_ok = ctxt.convertToData(t_value, t_data);
            TQValueRelease(t_value);
            // Records only the failed conversion; when ParameterValue is what failed, it has
            // recorded the same code already.
            if (!t_ok)
                ctxt.throwError(kTQExecErrorBinaryDecodeBadData);
        }
        if (!t_ok)
        {
            TQValueRelease(t_format);
            return;
        }
    }
    TQParameter *t_variables = t_data_parameter != nullptr ? t_data_parameter->next : nullptr;
    ValueList t_slots;
    uindex_t t_wanted = 0;
    for (TQParameter *p = t_variables; p != nullptr; p = p->next)
        t_wanted++;
    int32_t t_converted = 0;
    // If the slots cannot be allocated, decoding is skipped but control still passes the releases
    // below before the failure check returns.
    if (t_slots.allocate(ctxt, t_wanted))
        TQFiltersEvalBinaryDecode(ctxt, t_format, t_data, t_slots.values, t_slots.count, t_converted);
    TQValueRelease(t_format);
    if (t_data != nullptr)
        TQValueRelease(t_data);
    if (ctxt.isFailed())
        return;
    int32_t t_result = t_converted;
    // Without variables there is nothing to store, so the count is returned as it is, with a
    // negative one turned into 0.
    if (t_variables == nullptr)
        t_result = t_converted < 0 ? 0 : t_converted;
    else if (t_converted < 1)
        t_result = 0;
    else
    {
        // Slots the format skipped are not counted.
        uindex_t t_last = uindex_t(t_converted) < t_slots.count ? uindex_t(t_converted) : t_slots.count;
        int32_t t_skipped = 0;
        TQParameter *p = t_variables;
        for (uindex_t i = 0; i < t_last; i++, p = p->next)
        {
            if (t_slots.values[i] == nullptr)
            {
                // A null slot leaves its variable with the value it had. The step in the for
                // statement still moves p on, so later slots keep matching their own variables.
                t_skipped++;
                continue;
            }
            if (!StoreInto(ctxt, *p, t_slots.values[i]))
            {
                // An error raised while storing is kept; the general code is added only when the
                // parameter simply named no container. Variables set before this one keep their
                // new values.
                if (!ctxt.isFailed())
                    ctxt.throwError(kTQExecErrorBinaryDecodeNoVariable);
                return;
            }
        }
        // With 3 variables, 3 converted and the second slot null, t_skipped is 1 and the result is
        // 2.
        t_result = t_converted - t_skipped < 0 ? 0 : t_converted - t_skipped;
    }
    Deliver(ctxt, t_result, r_out);
}

// Needs a text and a pattern, and keeps escapes for the whole chain in the same way as
// TQFormatFunction::parse, so backslashes in a literal pattern reach the pattern engine.
uint32_t TQMatchTextFunction::parse(TQScriptLexer &lexer, bool)
{
    bool t_outer = lexer.getKeepEscapes();
    lexer.setKeepEscapes(true);
    uint32_t t_result = parseChain(lexer, 2, kTQParseErrorMatchParameters);
    lexer.setKeepEscapes(t_outer);
    return t_result;
}

// Matches the text against the pattern, then stores one captured piece per variable and delivers
// whether it matched. Variables are written only after a match, so a failed match leaves them as
// they were.
void TQMatchTextFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQValueRef t_value = nullptr;
    if (!ParameterValue(ctxt, *parameters, kTQExecErrorMatchBadText, t_value))
        return;
    TQStringRef t_text = nullptr;
    bool t_ok;
    // Bytes read as the characters of the same codes.
    if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeData)
    {
        // ISO 8859-1 maps each byte to the code point of equal number, so byte 0xE9 becomes U+00E9
        // and positions in the text equal positions in the data. An ordinary string conversion
        // need not give that.
        TQDataRef t_data = static_cast<TQDataRef>(t_value);
        t_ok = TQStringCreateWithBytes(TQDataGetBytePtr(t_data), TQDataGetLength(t_data), kTQStringEncodingISO8859_1,
                                       false, t_text);
    }
    else
        t_ok = ctxt.convertToString(t_value, t_text);
    TQValueRelease(t_value);
    if (!t_ok)
    {
        ctxt.throwError(kTQExecErrorMatchBadText);
        return;
    }
    TQStringRef t_pattern = nullptr;
    if (!ParameterString(ctxt, *parameters->next, kTQExecErrorBadPattern, t_pattern))
    {
        TQValueRelease(t_text);
        return;
    }
    // There may be none; the slot array is then empty and only the match itself is reported.
    TQParameter *t_variables = parameters->next->next;
    uindex_t t_wanted = 0;
    for (TQParameter *p = t_variables; p != nullptr; p = p->next)
        t_wanted++;
    RefList<TQStringRef> t_slots;
    bool t_match = false;
    if (t_slots.allocate(ctxt, t_wanted))
    {
        // The flag chooses what fills the slots: positions of the captured pieces, or their text.
        if (m_positions)
            TQStringsEvalMatchChunk(ctxt, t_text, t_pattern, t_slots.values, t_slots.count, t_match);
        else
            TQStringsEvalMatchText(ctxt, t_text, t_pattern, t_slots.values, t_slots.count, t_match);
    }
    TQValueRelease(t_text);
    TQValueRelease(t_pattern);
    if (ctxt.isFailed())
        return;
    if (t_match)
    {
        TQParameter *p = t_variables;
        for (uindex_t i = 0; i < t_slots.count; i++, p = p->next)
        {
            // Unlike in the binary decoding above, a null slot is stored, as the empty string, so
            // after a match no variable keeps an old value. With 3 variables and one group
            // captured, the last two are emptied. The constant is not in the list, so the list
            // does not release it.
            TQValueRef t_slot = t_slots.values[i] != nullptr ? TQValueRef(t_slots.values[i]) : TQValueRef(kTQEmptyString);
            if (!StoreInto(ctxt, *p, t_slot))
            {
                if (!ctxt.isFailed())
                    ctxt.throwError(kTQExecErrorMatchCannotStore);
                return;
            }
        }
    }
    Deliver(ctxt, t_match, r_out);
}

// ---- Text and encodings ----

uint32_t TQReplaceTextFunction::parse(TQScriptLexer &lexer, bool)
{
    if (TQFunctionParseTwoOrThreeParameters(*this, lexer, operands) == 0)
        return failAtNode(kTQParseErrorReplaceTextParameters);
    // The shared parser also accepts two parameters, but here all three are required, so a missing
    // third is turned into a parse error.
    if (operands[2] == nullptr)
    {
        delete operands[0];
        delete operands[1];
        // Without this the base destructor would delete both expressions again.
        operands[0] = operands[1] = nullptr;
        return failAtNode(kTQParseErrorReplaceTextParameters);
    }
    return 1;
}

void TQReplaceTextFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_text = nullptr, t_pattern = nullptr, t_replacement = nullptr;
    // Evaluation stops at the first failure. The references start as null, so the loop at the end
    // releases just those that were obtained.
    if (ctxt.evalAsString(operands[0], kTQExecErrorReplaceTextBadText, t_text) &&
        ctxt.evalAsString(operands[1], kTQExecErrorReplaceTextBadPattern, t_pattern) &&
        ctxt.evalAsString(operands[2], kTQExecErrorReplaceTextBadText, t_replacement))
    {
        TQStringRef t_result = nullptr;
        TQStringsEvalReplaceText(ctxt, t_text, t_pattern, t_replacement, t_result);
        Deliver(ctxt, t_result, r_out);
    }
    for (TQStringRef t_string : {t_text, t_pattern, t_replacement})
        if (t_string != nullptr)
            TQValueRelease(t_string);
}

// The encoding is optional; if it is left out, operands[1] is null and eval uses "native".
uint32_t TQTextDecodeFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    if (TQFunctionParseOneOrTwoRequired(*this, lexer, the_form, operands[0], operands[1]) == 0)
        return failAtNode(kTQParseErrorTextDecodeParameters);
    return 1;
}

// Turns data into a string by the named encoding; TQTextEncodeFunction does the reverse with the
// same default.
void TQTextDecodeFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQDataRef t_data = nullptr;
    if (!ctxt.evalAsData(operands[0], kTQExecErrorTextDecodeBadData, t_data))
        return;
    TQStringRef t_encoding = nullptr;
    if (ctxt.evalAsOptionalStringOrDefault(operands[1], TQSTR("native"), kTQExecErrorTextDecodeBadEncoding, t_encoding))
    {
        TQStringRef t_result = nullptr;
        TQStringsEvalTextDecode(ctxt, t_encoding, t_data, t_result);
        TQValueRelease(t_encoding);
        Deliver(ctxt, t_result, r_out);
    }
    // Stands outside the condition so that the data is released when the encoding fails to
    // evaluate as well.
    TQValueRelease(t_data);
}

uint32_t TQTextEncodeFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    if (TQFunctionParseOneOrTwoRequired(*this, lexer, the_form, operands[0], operands[1]) == 0)
        return failAtNode(kTQParseErrorTextEncodeParameters);
    return 1;
}

void TQTextEncodeFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_text = nullptr;
    if (!ctxt.evalAsString(operands[0], kTQExecErrorTextEncodeBadText, t_text))
        return;
    TQStringRef t_encoding = nullptr;
    if (ctxt.evalAsOptionalStringOrDefault(operands[1], TQSTR("native"), kTQExecErrorTextEncodeBadEncoding, t_encoding))
    {
        TQDataRef t_result = nullptr;
        TQStringsEvalTextEncode(ctxt, t_encoding, t_text, t_result);
        TQValueRelease(t_encoding);
        Deliver(ctxt, t_result, r_out);
    }
    TQValueRelease(t_text);
}

uint32_t TQNormalizeTextFunction::parse(TQScriptLexer &lexer, bool)
{
    if (TQFunctionParseTwoParameters(*this, lexer, operands[0], operands[1]) == 0)
        return failAtNode(kTQParseErrorNormalizeTextParameters);
    return 1;
}

void TQNormalizeTextFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_text = nullptr, t_form = nullptr;
    if (!ctxt.evalAsString(operands[0], kTQExecErrorNormalizeTextBadText, t_text))
        return;
    if (ctxt.evalAsString(operands[1], kTQExecErrorNormalizeTextBadForm, t_form))
    {
        TQStringRef t_result = nullptr;
        TQStringsEvalNormalizeText(ctxt, t_text, t_form, t_result);
        TQValueRelease(t_form);
        Deliver(ctxt, t_result, r_out);
    }
    TQValueRelease(t_text);
}

uint32_t TQCodepointPropertyFunction::parse(TQScriptLexer &lexer, bool)
{
    if (TQFunctionParseTwoParameters(*this, lexer, operands[0], operands[1]) == 0)
        return failAtNode(kTQParseErrorCodepointPropertyParameters);
    return 1;
}

// The result is a general value reference, since the kind of value depends on the property asked
// for.
void TQCodepointPropertyFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_character = nullptr, t_name = nullptr;
    if (!ctxt.evalAsString(operands[0], kTQExecErrorCodepointPropertyBadCharacter, t_character))
        return;
    if (ctxt.evalAsString(operands[1], kTQExecErrorCodepointPropertyBadName, t_name))
    {
        TQValueRef t_result = nullptr;
        TQStringsEvalCodepointProperty(ctxt, t_character, t_name, t_result);
        TQValueRelease(t_name);
        Deliver(ctxt, t_result, r_out);
    }
    TQValueRelease(t_character);
}

uint32_t TQUniDecodeFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    if (TQFunctionParseOneOrTwoRequired(*this, lexer, the_form, operands[0], operands[1]) == 0)
        return failAtNode(kTQParseErrorUniCodeParameters);
    return 1;
}

// The type of the result depends on the second operand: with a language it is data, without one a
// string. An empty name counts as no language.
void TQUniDecodeFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    // The language comes first.
    TQNameRef t_language = nullptr;
    if (!ctxt.evalAsNameOrDefault(operands[1], kTQEmptyName, kTQExecErrorUniDecodeBadLanguage, t_language))
        return;
    TQDataRef t_data = nullptr;
    if (ctxt.evalAsData(operands[0], kTQExecErrorUniDecodeBadData, t_data))
    {
        if (!TQNameIsEmpty(t_language))
        {
            TQDataRef t_result = nullptr;
            TQFiltersEvalUniDecodeWithLanguage(ctxt, t_language, t_data, t_result);
            Deliver(ctxt, t_result, r_out);
        }
        else
        {
            TQStringRef t_result = nullptr;
            TQFiltersEvalUniDecode(ctxt, t_data, t_result);
            Deliver(ctxt, t_result, r_out);
        }
        TQValueRelease(t_data);
    }
    TQValueRelease(t_language);
}

uint32_t TQUniEncodeFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    if (TQFunctionParseOneOrTwoRequired(*this, lexer, the_form, operands[0], operands[1]) == 0)
        return failAtNode(kTQParseErrorUniCodeParameters);
    return 1;
}

// Here the language decides how the first operand is read, as data with a language and as a string
// without, which is why it must be known first. Both ways deliver data.
void TQUniEncodeFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQNameRef t_language = nullptr;
    if (!ctxt.evalAsNameOrDefault(operands[1], kTQEmptyName, kTQExecErrorUniEncodeBadLanguage, t_language))
        return;
    TQDataRef t_result = nullptr;
    if (!TQNameIsEmpty(t_language))
    {
        TQDataRef t_data = nullptr;
        if (ctxt.evalAsData(operands[0], kTQExecErrorUniEncodeBadValue, t_data))
        {
            TQFiltersEvalUniEncodeWithLanguage(ctxt, t_language, t_data, t_result);
            TQValueRelease(t_data);
            Deliver(ctxt, t_result, r_out);
        }
    }
    else
    {
        TQStringRef t_text = nullptr;
        if (ctxt.evalAsString(operands[0], kTQExecErrorUniEncodeBadValue, t_text))
        {
            TQFiltersEvalUniEncode(ctxt, t_text, t_result);
            TQValueRelease(t_text);
            Deliver(ctxt, t_result, r_out);
        }
    }
    TQValueRelease(t_language);
}

uint32_t TQBaseConvertFunction::parse(TQScriptLexer &lexer, bool)
{
    if (TQFunctionParseTwoOrThreeParameters(*this, lexer, operands) == 0)
        return failAtNode(kTQParseErrorBaseConvertParameters);
    if (operands[2] == nullptr)
    {
        delete operands[0];
        delete operands[1];
        operands[0] = operands[1] = nullptr;
        return failAtNode(kTQParseErrorBaseConvertParameters);
    }
    return 1;
}

// Operands are written as number, source base, destination base, but evaluated in reverse. If both
// bases are bad, the code for the destination is the one raised.
void TQBaseConvertFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    // The bases before the number, the destination first.
    uint32_t t_destination = 0, t_source = 0;
    if (!ctxt.evalAsUnsigned(operands[2], kTQExecErrorBaseConvertBadDestinationBase, t_destination) ||
        !ctxt.evalAsUnsigned(operands[1], kTQExecErrorBaseConvertBadSourceBase, t_source))
        return;
    TQStringRef t_text = nullptr;
    if (!ctxt.evalAsString(operands[0], kTQExecErrorBaseConvertBadNumber, t_text))
        return;
    TQStringRef t_result = nullptr;
    // The source base goes in before the destination, the opposite of the order in which they were
    // evaluated.
    TQEvalBaseConvert(ctxt, t_text, t_source, t_destination, t_result);
    TQValueRelease(t_text);
    Deliver(ctxt, t_result, r_out);
}

uint32_t TQArrayEncodeFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    if (TQFunctionParseOneOrTwoRequired(*this, lexer, the_form, operands[0], operands[1]) == 0)
        return failAtNode(kTQParseErrorArrayEncodeParameters);
    return 1;
}

void TQArrayEncodeFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQArrayRef t_array = nullptr;
    if (!ctxt.evalAsArray(operands[0], kTQExecErrorArrayEncodeBadParameter, t_array))
        return;
    TQStringRef t_version = nullptr;
    // Success does not mean that a version was given; t_version may still be null, is passed on
    // like that, and is tested before its release.
    if (ctxt.evalAsOptionalString(operands[1], kTQExecErrorArrayEncodeBadParameter, t_version))
    {
        TQDataRef t_result = nullptr;
        TQArraysEvalArrayEncode(ctxt, t_array, t_version, t_result);
        if (t_version != nullptr)
            TQValueRelease(t_version);
        Deliver(ctxt, t_result, r_out);
    }
    TQValueRelease(t_array);
}

// Reads a general parameter list and accepts exactly two. The expressions stay in a local array
// until the count is known, so operands never holds a rejected one.
uint32_t TQMessageDigestFunction::parse(TQScriptLexer &lexer, bool)
{
    initPosition(lexer);
    TQExpression *t_parameters[kTQFunctionParameterLimit] = {};
    uint32_t t_count = 0;
    bool t_parsed = TQFunctionParseParameterList(*this, lexer, t_parameters, t_count) != 0;
    if (t_parsed && t_count == 2)
    {
        // From here the node owns both expressions, and the base destructor deletes them.
        operands[0] = t_parameters[0];
        operands[1] = t_parameters[1];
        return 1;
    }
    // None of these reached operands, so nobody else would delete them. With three parameters, all
    // three are deleted and the parse error is recorded.
    for (uint32_t i = 0; i < t_count; i++)
        delete t_parameters[i];
    return failAtNode(kTQParseErrorMessageDigestParameters);
}

void TQMessageDigestFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    // The name comes first.
    TQNameRef t_name = nullptr;
    if (!ctxt.evalAsName(operands[1], kTQExecErrorMessageDigestBadName, t_name))
        return;
    TQDataRef t_data = nullptr;
    if (ctxt.evalAsData(operands[0], kTQExecErrorMessageDigestBadData, t_data))
    {
        TQDataRef t_digest = nullptr;
        // The digest is delivered only when the evaluator reports success; the data and the name
        // are released either way.
        if (TQDigestEvalByName(ctxt, t_data, t_name, t_digest))
            Deliver(ctxt, t_digest, r_out);
        TQValueRelease(t_data);
    }
    TQValueRelease(t_name);
}

// ---- Math ----

namespace
{

// Two operands as numbers, then the operation.
void EvalPair(TQExecContext &ctxt, TQExpression *const (&operands)[3], uint16_t first_error, uint16_t second_error,
              void (*operation)(TQExecContext &, double, double, double &), TQExecValue &r_out)
{
    // The second operand is not evaluated if the first fails, and each has its own error code. The
    // operation reports trouble through the context, which Deliver checks, so no test is needed
    // after the call.
    double t_first = 0, t_second = 0;
    if (!ctxt.evalAsDouble(operands[0], first_error, t_first) || !ctxt.evalAsDouble(operands[1], second_error, t_second))
        return;
    double t_result = 0;
    operation(ctxt, t_first, t_second, t_result);
    Deliver(ctxt, t_result, r_out);
}

// The number and, when given, the digits.
void EvalRounding(TQExecContext &ctxt, TQExpression *const (&operands)[3],
                  void (*plain)(TQExecContext &, double, double &),
                  void (*to_precision)(TQExecContext &, double, double, double &), TQExecValue &r_out)
{
    // A missing second operand selects the plain operation, which is not the same path as passing
    // 0 digits. Number and digits share one error code.
    double t_number = 0;
    if (!ctxt.evalAsDouble(operands[0], kTQExecErrorRandomOrRoundBadNumber, t_number))
        return;
    double t_result = 0;
    if (operands[1] == nullptr)
        plain(ctxt, t_number, t_result);
    else
    {
        double t_digits = 0;
        if (!ctxt.evalAsDouble(operands[1], kTQExecErrorRandomOrRoundBadNumber, t_digits))
            return;
        to_precision(ctxt, t_number, t_digits, t_result);
    }
    Deliver(ctxt, t_result, r_out);
}

}  // namespace

// Defines parse and eval for a function of exactly two numbers. The class must derive from the
// fixed base, and the operation must have the signature EvalPair expects. Operands reach it in the
// written order.
#define TQ_PAIR_FUNCTION(name, parse_error, first_error, second_error, operation)                                  \
    uint32_t name::parse(TQScriptLexer &lexer, bool)                                                               \
    {                                                                                                              \
        if (TQFunctionParseTwoParameters(*this, lexer, operands[0], operands[1]) == 0)                            \
            return failAtNode(parse_error);                                                                        \
        return 1;                                                                                                  \
    }                                                                                                              \
    void name::eval(TQExecContext &ctxt, TQExecValue &r_out)                                                       \
    {                                                                                                              \
        EvalPair(ctxt, operands, first_error, second_error, operation, r_out);                                     \
    }
// The order of the error codes follows the operands: the rate comes before the periods, and for
// the arc tangent y comes before x. The compound function uses one code for both.
TQ_PAIR_FUNCTION(TQAnnuityFunction, kTQParseErrorAnnuityParameters, kTQExecErrorAnnuityBadRate,
                 kTQExecErrorAnnuityBadPeriods, TQEvalAnnuity)
TQ_PAIR_FUNCTION(TQAtan2Function, kTQParseErrorAtan2Parameters, kTQExecErrorAtan2BadY, kTQExecErrorAtan2BadX,
                 TQEvalAtan2)
TQ_PAIR_FUNCTION(TQCompoundFunction, kTQParseErrorCompoundParameters, kTQExecErrorCompoundBadParameter,
                 kTQExecErrorCompoundBadParameter, TQEvalCompound)
#undef TQ_PAIR_FUNCTION

uint32_t TQRoundFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    if (TQFunctionParseOneOrTwoRequired(*this, lexer, the_form, operands[0], operands[1]) == 0)
        return failAtNode(kTQParseErrorRoundParameters);
    return 1;
}

// Differs from TQStatRoundFunction only in the pair of operations passed on; parsing, evaluation
// order and error codes are the same.
void TQRoundFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    EvalRounding(ctxt, operands, TQEvalRound, TQEvalRoundToDigits, r_out);
}

uint32_t TQStatRoundFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    if (TQFunctionParseOneOrTwoRequired(*this, lexer, the_form, operands[0], operands[1]) == 0)
        return failAtNode(kTQParseErrorRoundParameters);
    return 1;
}

void TQStatRoundFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    EvalRounding(ctxt, operands, TQEvalStatRound, TQEvalStatRoundToDigits, r_out);
}

uint32_t TQMatrixMultiplyFunction::parse(TQScriptLexer &lexer, bool)
{
    if (TQFunctionParseTwoParameters(*this, lexer, operands[0], operands[1]) == 0)
        return failAtNode(kTQParseErrorMatrixMultiplyParameters);
    return 1;
}

// Both arrays are held until the product is made. If the right one fails to evaluate, only the
// left one is released.
void TQMatrixMultiplyFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQArrayRef t_left = nullptr, t_right = nullptr;
    if (!ctxt.evalAsArray(operands[0], kTQExecErrorMatrixMultiplyBadArray, t_left))
        return;
    if (ctxt.evalAsArray(operands[1], kTQExecErrorMatrixMultiplyBadArray, t_right))
    {
        TQArrayRef t_result = nullptr;
        TQArraysEvalMatrixMultiply(ctxt, t_left, t_right, t_result);
        TQValueRelease(t_right);
        Deliver(ctxt, t_result, r_out);
    }
    TQValueRelease(t_left);
}

uint32_t TQVectorDotProductFunction::parse(TQScriptLexer &lexer, bool)
{
    if (TQFunctionParseTwoParameters(*this, lexer, operands[0], operands[1]) == 0)
        return failAtNode(kTQParseErrorVectorDotProductParameters);
    return 1;
}

// Same course as the matrix product, but it delivers a plain double and has a separate error code
// for each operand.
void TQVectorDotProductFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQArrayRef t_left = nullptr, t_right = nullptr;
    if (!ctxt.evalAsArray(operands[0], kTQExecErrorVectorDotProductBadFirst, t_left))
        return;
    if (ctxt.evalAsArray(operands[1], kTQExecErrorVectorDotProductBadSecond, t_right))
    {
        double t_result = 0;
        TQArraysEvalVectorDotProduct(ctxt, t_left, t_right, t_result);
        TQValueRelease(t_right);
        Deliver(ctxt, t_result, r_out);
    }
    TQValueRelease(t_left);
}

// ---- The factory ----

TQExpression *TQFunctionCreateOwn(uint16_t id)
{
    // The caller owns the node and must still call its parse before eval. Null means either an id
    // that is not handled here or a failed allocation, as the nothrow form of new returns null
    // instead of throwing. A new function class needs a case here to be reachable through this
    // factory.
    switch (id)
    {
    case kTQFunctionAnnuity:
        return new (std::nothrow) TQAnnuityFunction;
    case kTQFunctionAtan2:
        return new (std::nothrow) TQAtan2Function;
    case kTQFunctionBaseConvert:
        return new (std::nothrow) TQBaseConvertFunction;
    case kTQFunctionBinaryDecode:
        return new (std::nothrow) TQBinaryDecodeFunction;
    case kTQFunctionBinaryEncode:
        return new (std::nothrow) TQBinaryEncodeFunction;
    case kTQFunctionByteOffset:
        return new (std::nothrow) TQByteOffsetFunction;
    case kTQFunctionCodepointOffset:
        return new (std::nothrow) TQCodepointOffsetFunction;
    case kTQFunctionCodeunitOffset:
        return new (std::nothrow) TQCodeunitOffsetFunction;
    case kTQFunctionCompound:
        return new (std::nothrow) TQCompoundFunction;
    case kTQFunctionFormat:
        return new (std::nothrow) TQFormatFunction;
    case kTQFunctionItemOffset:
        return new (std::nothrow) TQItemOffsetFunction;
    case kTQFunctionLineOffset:
        return new (std::nothrow) TQLineOffsetFunction;
    case kTQFunctionMatchChunk:
        return new (std::nothrow) TQMatchChunkFunction;
    case kTQFunctionMatchText:
        return new (std::nothrow) TQMatchTextFunction;
    case kTQFunctionMatrixMultiply:
        return new (std::nothrow) TQMatrixMultiplyFunction;
    case kTQFunctionOffset:
        return new (std::nothrow) TQOffsetFunction;
    case kTQFunctionParagraphOffset:
        return new (std::nothrow) TQParagraphOffsetFunction;
    case kTQFunctionReplaceText:
        return new (std::nothrow) TQReplaceTextFunction;
    case kTQFunctionRound:
        return new (std::nothrow) TQRoundFunction;
    case kTQFunctionSentenceOffset:
        return new (std::nothrow) TQSentenceOffsetFunction;
    case kTQFunctionStatRound:
        return new (std::nothrow) TQStatRoundFunction;
    case kTQFunctionTextDecode:
        return new (std::nothrow) TQTextDecodeFunction;
    case kTQFunctionTextEncode:
        return new (std::nothrow) TQTextEncodeFunction;
    case kTQFunctionTokenOffset:
        return new (std::nothrow) TQTokenOffsetFunction;
    case kTQFunctionTruewordOffset:
        return new (std::nothrow) TQTruewordOffsetFunction;
    case kTQFunctionUniDecode:
        return new (std::nothrow) TQUniDecodeFunction;
    case kTQFunctionUniEncode:
        return new (std::nothrow) TQUniEncodeFunction;
    case kTQFunctionWordOffset:
        return new (std::nothrow) TQWordOffsetFunction;
    case kTQFunctionArrayEncode:
        return new (std::nothrow) TQArrayEncodeFunction;
    case kTQFunctionNormalizeText:
        return new (std::nothrow) TQNormalizeTextFunction;
    case kTQFunctionCodepointProperty:
        return new (std::nothrow) TQCodepointPropertyFunction;
    case kTQFunctionMessageDigest:
        return new (std::nothrow) TQMessageDigestFunction;
    case kTQFunctionVectorDotProduct:
        return new (std::nothrow) TQVectorDotProductFunction;
    default:
        return nullptr;
    }
}
