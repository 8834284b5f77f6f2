// add, subtract, multiply and divide; combine and split; union, intersect
// and difference.

#include "engine/exec/arithmetic.h"
#include "engine/exec/arrays.h"
#include "engine/exec/pending-operations.h"
#include "engine/runtime/script-state.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/syntax/operator.h"
#include "engine/script/variable-access.h"
#include "foundation/array.h"
#include "foundation/number.h"

#include <cmath>

namespace
{

// Per statement kind: add, subtract, multiply, divide.
struct ArithmeticCodes
{
    // The first three codes are raised while parsing, the other four while running. `array_source`
    // covers the one mix that exec refuses outright: an array as source with a plain number as
    // destination.
    uint16_t source_parse, keyword, destination_parse;
    uint16_t source, destination, store, array_source;
};
// Indexed directly by `m_kind`, so the order of the rows must match the numeric values of
// `TQArithmeticCommand::Kind`. A new kind needs its row here as well as a case in the switches
// below, whose default branch means divide.
const ArithmeticCodes kArithmetic[4] = {
    {kTQParseErrorAddBadSource, kTQParseErrorAddNoTo, kTQParseErrorAddBadDestination, kTQExecErrorAddBadSource,
     kTQExecErrorAddBadDestination, kTQExecErrorAddCannotStore, kTQExecErrorAddArrayToNumber},
    {kTQParseErrorSubtractBadSource, kTQParseErrorSubtractNoFrom, kTQParseErrorSubtractBadDestination,
     kTQExecErrorSubtractBadSource, kTQExecErrorSubtractBadDestination, kTQExecErrorSubtractCannotStore,
     kTQExecErrorSubtractArrayFromNumber},
    {kTQParseErrorMultiplyBadSource, kTQParseErrorMultiplyNoBy, kTQParseErrorMultiplyBadDestination,
     kTQExecErrorMultiplyBadSource, kTQExecErrorMultiplyBadDestination, kTQExecErrorMultiplyCannotStore,
     kTQExecErrorMultiplyNumberByArray},
    {kTQParseErrorDivideBadSource, kTQParseErrorDivideNoBy, kTQParseErrorDivideBadDestination,
     kTQExecErrorDivideBadSource, kTQExecErrorDivideBadDestination, kTQExecErrorDivideCannotStore,
     kTQExecErrorDivideNumberByArray},
};

// Passed as the last argument of Skip, together with a table and a token type. Each number has
// meaning only with the table and type used at its calls, so keep the three together when changing
// one.
constexpr uint16_t kRepeatWith = 7;
constexpr uint16_t kPrepositionBy = 13;
constexpr uint16_t kPrepositionAs = 2;
constexpr uint16_t kStartUsing = 8;
constexpr uint16_t kOperatorAnd = 25;
constexpr uint16_t kMiscRecursively = 24;

// A word naming a known variable, with its keys; null (nothing recorded by
// this, the lexer after the word) when it is none.
TQVariableReference *ParseVariable(TQScriptLexer &lexer)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken || t_type != kTQSymbolIdentifier)
        return nullptr;
    TQVariableReference *t_reference = nullptr;
    if (lexer.findVariable(lexer.getTokenName(), t_reference) != kTQLexToken)
        return nullptr;
    // The reference is already allocated at this point, so a failure in its keys has to delete it
    // here; the caller sees only null. The lexer is not rewound, which is why callers with a
    // second reading to try keep a saved copy.
    if (t_reference->parseKeys(lexer) != 1)
    {
        delete t_reference;
        return nullptr;
    }
    return t_reference;
}

// Success does not promise a double: exec still tests for `kTQExecTypeArray` after this call,
// since arrays take part in arithmetic too. On failure the value has already been freed here, so
// the caller must not free it again.
bool EvalNumeric(TQExecContext &ctxt, TQExecValue &x_value, uint16_t error)
{
    if (!ctxt.convertExecValueToReal(x_value))
    {
        TQExecValueFree(x_value);
        ctxt.throwError(error);
        return false;
    }
    return true;
}

// The result as the operation gives it; one that is not finite goes through
// Calculate, which decides whether it is an error.
inline double Compute(TQArithmeticCommand::Kind kind, double left, double right)
{
    switch (kind)
    {
    case TQArithmeticCommand::kAdd:
        return left + right;
    case TQArithmeticCommand::kSubtract:
        return left - right;
    case TQArithmeticCommand::kMultiply:
        return left * right;
    default:
        return left / right;
    }
}

// Same choice as Compute, but through evaluators that take the context and can fail. Left is the
// destination's value and right the source's: subtracting 3 from a variable holding 10 calls this
// with left 10 and right 3, giving 7.
bool Calculate(TQExecContext &ctxt, TQArithmeticCommand::Kind kind, double left, double right, double &r_number)
{
    switch (kind)
    {
    case TQArithmeticCommand::kAdd:
        return TQEvalPlus(ctxt, left, right, r_number);
    case TQArithmeticCommand::kSubtract:
        return TQEvalMinus(ctxt, left, right, r_number);
    case TQArithmeticCommand::kMultiply:
        return TQEvalTimes(ctxt, left, right, r_number);
    default:
        return TQEvalOver(ctxt, left, right, r_number);
    }
}

// Stores an operation's result through the store given and lets it go; no
// result, or a failure without an error of its own, stops the run.
template <typename Store>
void StoreResult(TQExecContext &ctxt, TQValueRef result, Store store)
{
    // Takes over the caller's reference to `result` on every path, so callers must not release it
    // afterwards. A result that arrives together with a failed context is dropped and never
    // stored.
    if (result == nullptr || ctxt.isFailed())
    {
        if (result != nullptr)
            TQValueRelease(result);
        if (!ctxt.isFailed())
            ctxt.status = kTQExecStatusError;
        return;
    }
    // The error status is set only when the store left none, so that a more precise error it threw
    // is kept.
    if (!store(result) && !ctxt.isFailed())
        ctxt.status = kTQExecStatusError;
    TQValueRelease(result);
}

}  // namespace

// ---- add, subtract, multiply, divide ----

TQArithmeticCommand::~TQArithmeticCommand()
{
    // `m_variable` has two possible owners. Parsed on its own it belongs to this command; taken
    // from `m_destination` as its root variable it goes with the chunk, and deleting it here as
    // well would free it twice.
    delete m_source;
    delete m_destination;
    if (m_owns_variable)
        delete m_variable;
}

// Leaves one of three states for exec: an owned variable and no chunk, a chunk that is a plain
// container with its root variable borrowed, or a chunk with `m_variable` null.
bool TQArithmeticCommand::parseDestination(TQScriptLexer &lexer)
{
    TQScriptLexer t_saved;
    t_saved.copy(lexer);
    // The lock is held only around the attempt to read a variable, because a failure there is not
    // final: the same words are read again as a chunk below. It must be lowered again before that
    // second attempt, whose errors count.
    TQErrorLockCount += 1;
    TQVariableReference *t_variable = ParseVariable(lexer);
    TQErrorLockCount -= 1;
    if (t_variable != nullptr)
    {
        t_saved.finalize();
        m_variable = t_variable;
        m_owns_variable = true;
        return true;
    }
    // The attempt has consumed at least one word, so the lexer goes back to the saved position
    // before the chunk is parsed.
    lexer.assign(t_saved);
    t_saved.finalize();
    m_destination = new TQChunk(kTQChunkKindDestination);
    if (m_destination->parse(lexer, false) != 1)
        return false;
    // Borrowed from the chunk, so `m_owns_variable` stays as it was. With this set, exec can treat
    // such a chunk just like a variable.
    if (m_destination->isPlainContainer())
        m_variable = m_destination->getRootVariable();
    return true;
}

uint32_t TQArithmeticCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    const ArithmeticCodes &t_codes = kArithmetic[m_kind];
    // Add and subtract name the source first ("add 5 to x"); multiply and divide name the
    // destination first ("multiply x by 5"). Either way `m_source` ends up as the right operand
    // and the destination as the left.
    if (m_kind == kAdd || m_kind == kSubtract)
    {
        if (lexer.parseExpression(false, true, m_source) != 1)
            return Fail(lexer, t_codes.source_parse);
        bool t_word = m_kind == kAdd ? Skip(lexer, kTQTableFactor, kTQTokenTo, 0)
                                     : Skip(lexer, kTQTableFactor, kTQTokenFrom, 0);
        if (!t_word)
            return Fail(lexer, t_codes.keyword);
        if (!parseDestination(lexer))
            return Fail(lexer, t_codes.destination_parse);
        return 1;
    }
    if (!parseDestination(lexer))
        return Fail(lexer, t_codes.destination_parse);
    if (!Skip(lexer, kTQTableFactor, kTQTokenPreposition, 0))
        return Fail(lexer, t_codes.keyword);
    if (lexer.parseExpression(false, true, m_source) != 1)
        return Fail(lexer, t_codes.source_parse);
    return 1;
}

void TQArithmeticCommand::exec(TQExecContext &ctxt)
{
    const ArithmeticCodes &t_codes = kArithmetic[m_kind];
    TQExecValue t_source = TQExecValueMakeNone();
    // A variable holding a number is read as it is (a literal's text is
    // read under the context's options).
    if (!m_source_known)
    {
        // Worked out once, on the first run, and kept for later ones. A variable with keys is
        // excluded, because its value is an element and not what the variable itself holds.
        m_source_variable = dynamic_cast<TQVariableReference *>(m_source);
        if (m_source_variable != nullptr && m_source_variable->getKeyCount() != 0)
            m_source_variable = nullptr;
        m_source_known = true;
    }
    double t_peeked;
    // With no plain source variable, a constant makes this condition false on purpose and goes to
    // the full evaluation below; the number that `getConstantNumber` wrote to `t_peeked` is then
    // ignored. Other expressions are peeked first and evaluated only if that fails.
    if (m_source_variable != nullptr ? TQVariableReferencePeekNumber(*m_source_variable, ctxt, t_peeked)
                                     : !m_source->getConstantNumber(t_peeked) && m_source->peekNumber(ctxt, t_peeked))
    {
        t_source.type = kTQExecTypeDouble;
        t_source.payload.real = t_peeked;
    }
    else if (!ctxt.evalToExecValue(m_source, t_codes.source, t_source) ||
             !EvalNumeric(ctxt, t_source, t_codes.source))
        return;
    // A plain variable holding a number takes the result in place: no copy
    // of its value, no conversion, no boxing.
    TQVariable *t_plain = t_source.type == kTQExecTypeDouble && m_variable != nullptr
                              ? TQVariableReferencePlain(*m_variable, ctxt)
                              : nullptr;
    // Both sides must already be doubles. Text that looks like a number, an array, or a chunk that
    // is no plain container takes the general path below. As the source is a bare double here, the
    // returns in this block have nothing to free.
    if (t_plain != nullptr && t_plain->getExecValue().type == kTQExecTypeDouble)
    {
        double t_left = t_plain->getExecValue().payload.real;
        double t_number = Compute(m_kind, t_left, t_source.payload.real);
        // Dividing 1 by 0 gives infinity in Compute, so Calculate is asked. If it accepts the
        // case, its own result replaces `t_number`; if not, the variable keeps its old value.
        if (!std::isfinite(t_number) && !Calculate(ctxt, m_kind, t_left, t_source.payload.real, t_number))
        {
            if (!ctxt.isFailed())
                ctxt.status = kTQExecStatusError;
            return;
        }
        // The value is written before the change is announced, so whatever reacts to the notice
        // finds the new number.
        t_plain->setReal(t_number);
        t_plain->notifyChanged(ctxt);
        return;
    }
    TQExecValue t_destination = TQExecValueMakeNone();
    bool t_evaluated;
    if (m_variable != nullptr)
    {
        m_variable->eval(ctxt, t_destination);
        // Success is read from the context here, not from a return value, unlike in the chunk
        // branch below.
        t_evaluated = !ctxt.isFailed();
    }
    else
        t_evaluated = ctxt.evalToExecValue(m_destination, t_codes.destination, t_destination);
    if (!t_evaluated || !EvalNumeric(ctxt, t_destination, t_codes.destination))
    {
        // The conversion records the code itself.
        if (!t_evaluated && m_variable != nullptr)
            ctxt.throwError(t_codes.destination);
        // Only the source is left to free: when the conversion is what failed, EvalNumeric has
        // already freed the destination.
        TQExecValueFree(t_source);
        return;
    }

    bool t_source_array = t_source.type == kTQExecTypeArray;
    bool t_destination_array = t_destination.type == kTQExecTypeArray;
    TQValueRef t_result = nullptr;
    double t_real_result = 0;
    bool t_ok;
    // Four pairings reach this point. Array source with number destination is an error, two
    // numbers give a number, and an array destination accepts either a number or another array and
    // gives an array.
    if (t_source_array && !t_destination_array)
    {
        ctxt.throwError(t_codes.array_source);
        t_ok = false;
    }
    else if (!t_destination_array)
    {
        double t_number = 0;
        t_ok = Calculate(ctxt, m_kind, t_destination.payload.real, t_source.payload.real, t_number);
        // A variable holds the number itself; a chunk takes it boxed.
        if (t_ok && m_destination != nullptr && !m_destination->isPlainContainer())
        {
            TQNumberRef t_boxed = nullptr;
            t_ok = TQNumberCreateWithReal(t_number, t_boxed);
            t_result = t_boxed;
        }
        // For a variable `t_result` stays null and the number travels in `t_real_result`; the
        // storing code below takes a null result as the sign to look there.
        t_real_result = t_number;
    }
    else
    {
        TQArrayRef t_array = nullptr;
        TQArrayRef t_left = t_destination.payload.arrayref;
        if (!t_source_array)
        {
            double t_number = t_source.payload.real;
            switch (m_kind)
            {
            case kAdd:
                t_ok = TQEvalArrayPlusNumber(ctxt, t_left, t_number, t_array);
                break;
            case kSubtract:
                t_ok = TQEvalArrayMinusNumber(ctxt, t_left, t_number, t_array);
                break;
            case kMultiply:
                t_ok = TQEvalArrayTimesNumber(ctxt, t_left, t_number, t_array);
                break;
            default:
                t_ok = TQEvalArrayOverNumber(ctxt, t_left, t_number, t_array);
                break;
            }
        }
        else
        {
            TQArrayRef t_right = t_source.payload.arrayref;
            switch (m_kind)
            {
            case kAdd:
                t_ok = TQEvalArrayPlusArray(ctxt, t_right, t_left, t_array);
                break;
            case kSubtract:
                // The destination array is the left operand, as with numbers. Swapping the two
                // would change the sign of a difference and invert a quotient.
                t_ok = TQEvalArrayMinusArray(ctxt, t_left, t_right, t_array);
                break;
            case kMultiply:
                t_ok = TQEvalArrayTimesArray(ctxt, t_left, t_right, t_array);
                break;
            default:
                t_ok = TQEvalArrayOverArray(ctxt, t_left, t_right, t_array);
                break;
            }
        }
        t_result = t_array;
    }
    // `t_left` and `t_right` only point into these two values, so neither may be used after this.
    // From here on just `t_result` or `t_real_result` counts.
    TQExecValueFree(t_source);
    TQExecValueFree(t_destination);
    if (!t_ok)
    {
        if (!ctxt.isFailed())
            ctxt.status = kTQExecStatusError;
        if (t_result != nullptr)
            TQValueRelease(t_result);
        return;
    }

    // `m_variable` cannot be null here: a destination without one is a chunk that is no plain
    // container, and its number was boxed above, which makes `t_result` non-null.
    if (t_result == nullptr)
    {
        TQExecValue t_number = TQExecValueMakeNone();
        t_number.type = kTQExecTypeDouble;
        t_number.payload.real = t_real_result;
        if (!m_variable->giveValue(ctxt, t_number, kTQVariableModeInto))
            ctxt.status = kTQExecStatusError;
        return;
    }
    // What remains is an array, or a boxed number for a chunk. A variable, or a chunk that amounts
    // to one, is set directly; any other chunk goes through its own `set`, whose failure is
    // reported with the store code.
    if (m_destination == nullptr || m_destination->isPlainContainer())
    {
        if (!m_variable->setWithMode(ctxt, t_result, kTQVariableModeInto))
            ctxt.status = kTQExecStatusError;
    }
    else if (!m_destination->set(ctxt, kTQPrepositionInto, t_result, false))
        ctxt.throwError(t_codes.store);
    TQValueRelease(t_result);
}

// ---- combine and split ----

TQCombineSplitCommand::~TQCombineSplitCommand()
{
    delete m_container;
    delete m_element_delimiter;
    delete m_key_delimiter;
}

// Builds up `m_form`: bits 1 to 4 hold the delimiter choice (0 for expressions, 1 for row, 2 for
// column) and bit 5 marks "as set". Bit 0, which exec reads as combine rather than split, is left
// untouched. With bit 0 set, "by row" gives 1 + 2 = 3, and exec gets back (3 >> 1) & 0xF = 1.
uint32_t TQCombineSplitCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    m_container = ParseVariable(lexer);
    if (m_container == nullptr)
        return Fail(lexer, kTQParseErrorArrayBadVariable);
    if (!Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) &&
        !Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionBy) &&
        !Skip(lexer, kTQTableStart, kTQTokenWord, kStartUsing))
        return Fail(lexer, kTQParseErrorArrayNoWith);
    TQSymbolType t_type;
    bool t_read = lexer.next(t_type) == kTQLexToken;
    if (t_read && lexer.tokenEquals("row"))
        m_form |= 1 << 1;
    else if (t_read && lexer.tokenEquals("column"))
        m_form |= 2 << 1;
    else
    {
        // The word was consumed to test for "row" and "column", so it has to be put back as the
        // start of the expression. If nothing was read there is nothing to return.
        if (t_read)
            lexer.backup();
        if (lexer.parseExpression(false, false, m_element_delimiter) != 1)
            return Fail(lexer, kTQParseErrorArrayBadOperand);
        // The expression takes "and" as its operator, lowest of all: its
        // operands are the two delimiters.
        auto *t_and = dynamic_cast<TQOperator *>(m_element_delimiter);
        if (t_and != nullptr && t_and->getId() == kTQOperatorAnd && t_and->left != nullptr &&
            t_and->right != nullptr)
        {
            m_element_delimiter = t_and->left;
            m_key_delimiter = t_and->right;
            // Both operands now belong to this command. They are detached first so that deleting
            // the operator cannot take them along.
            t_and->left = nullptr;
            t_and->right = nullptr;
            delete t_and;
        }
        else if (Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorAnd) &&
            lexer.parseExpression(false, false, m_key_delimiter) != 1)
            return Fail(lexer, kTQParseErrorArrayBadOperand);
    }
    if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionAs))
    {
        // A set has no separate keys, so a key delimiter rules this form out. Row and column leave
        // `m_key_delimiter` null and may be followed by "as set".
        if (!Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementSet) || m_key_delimiter != nullptr)
            return Fail(lexer, kTQParseErrorCombineBadAs);
        m_form |= 1 << 5;
    }
    return 1;
}

void TQCombineSplitCommand::exec(TQExecContext &ctxt)
{
    uint32_t t_delimiters = (m_form >> 1) & 0xF;
    TQStringRef t_element = nullptr;
    TQStringRef t_key = nullptr;
    // Expressions are evaluated only when neither row nor column was chosen. The key delimiter may
    // be absent, leaving `t_key` null. If it fails after the element delimiter succeeded, the
    // latter must still be released.
    if (t_delimiters == 0 && (!ctxt.evalAsString(m_element_delimiter, kTQExecErrorArrayBadOperand, t_element) ||
                              !ctxt.evalAsOptionalString(m_key_delimiter, kTQExecErrorArrayBadOperand, t_key)))
    {
        if (t_element != nullptr)
            TQValueRelease(t_element);
        return;
    }
    // Retained so that `t_element` is an owned reference whichever way it was obtained, and the
    // single release further down fits both.
    if (t_delimiters != 0)
        t_element = static_cast<TQStringRef>(
            TQValueRetain(t_delimiters == 1 ? ctxt.row_delimiter : ctxt.column_delimiter));
    TQContainer t_container;
    TQValueRef t_value = nullptr;
    // The container resolved here serves twice: its value is read now, and the result is stored
    // back through it at the end.
    if (!m_container->resolve(ctxt, t_container) || !t_container.eval(ctxt, t_value))
    {
        TQValueRelease(t_element);
        if (t_key != nullptr)
            TQValueRelease(t_key);
        ctxt.throwError(kTQExecErrorArrayBadOperand);
        return;
    }
    bool t_as_set = (m_form & (1 << 5)) != 0;
    TQValueRef t_result = nullptr;
    if ((m_form & 1) != 0)
    {
        TQArrayRef t_array = nullptr;
        // A value that is not an array is combined as if it were the empty array, without an
        // error. Split is stricter: a value that cannot become a string throws.
        if (!ctxt.convertToArray(t_value, false, t_array))
            t_array = static_cast<TQArrayRef>(TQValueRetain(kTQEmptyArray));
        TQStringRef t_string = nullptr;
        if (t_as_set)
            TQArraysExecCombineAsSet(ctxt, t_array, t_element, t_string);
        else if (t_delimiters == 1)
            TQArraysExecCombineByRow(ctxt, t_array, t_string);
        else if (t_delimiters == 2)
            TQArraysExecCombineByColumn(ctxt, t_array, t_string);
        else
            TQArraysExecCombine(ctxt, t_array, t_element, t_key, t_string);
        TQValueRelease(t_array);
        t_result = t_string;
    }
    else
    {
        TQStringRef t_string = nullptr;
        TQArrayRef t_array = nullptr;
        if (!ctxt.convertToString(t_value, t_string))
            ctxt.throwError(kTQExecErrorArrayBadOperand);
        else
        {
            // "As set" is tested first, so it wins over column. Row needs no branch of its own:
            // `t_element` already holds the row delimiter and `t_key` is null, which the general
            // split takes as it is.
            if (t_as_set)
                TQArraysExecSplitAsSet(ctxt, t_string, t_element, t_array);
            else if (t_delimiters == 2)
                TQArraysExecSplitByColumn(ctxt, t_string, t_array);
            else
                TQArraysExecSplit(ctxt, t_string, t_element, t_key, t_array);
            TQValueRelease(t_string);
        }
        t_result = t_array;
    }
    TQValueRelease(t_value);
    TQValueRelease(t_element);
    if (t_key != nullptr)
        TQValueRelease(t_key);
    // A failed conversion or operation arrives here with a null result or a failed context;
    // StoreResult then leaves the container as it was.
    StoreResult(ctxt, t_result,
                [&](TQValueRef result) { return t_container.set(ctxt, result, kTQVariableModeInto); });
}

// ---- union, intersect, difference ----

TQUnionCommand::~TQUnionCommand()
{
    delete m_destination;
    delete m_first;
    delete m_second;
}

uint32_t TQUnionCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    // `m_operation` is set before parsing: 1 is union, 3 intersect, 5 difference and 6 symmetric
    // difference, which needs this second word. 2 and 4 are the recursive forms, reached by the
    // increment below.
    if (m_operation == 6 && !Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementDifference))
        return Fail(lexer, kTQParseErrorSymmetricNoDifference);
    {
        TQScriptLexer t_saved;
        t_saved.copy(lexer);
        TQErrorLockCount += 1;
        m_destination = ParseVariable(lexer);
        TQErrorLockCount -= 1;
        // A variable that a chunk or operator continues is an expression.
        if (m_destination != nullptr && !Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) &&
            !Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionBy))
        {
            // The variable was followed by neither "with" nor "by", so it was just the start of a
            // longer expression. It is dropped and the whole text is read again from the saved
            // position.
            delete m_destination;
            m_destination = nullptr;
        }
        else if (m_destination != nullptr)
            lexer.backup();
        if (m_destination == nullptr)
        {
            // From here the first operand is a mere value with nowhere to store a result, so the
            // statement is valid only if "into" follows.
            lexer.assign(t_saved);
            if (lexer.parseExpression(false, false, m_first) != 1)
            {
                t_saved.finalize();
                return Fail(lexer, kTQParseErrorArrayBadVariable);
            }
        }
        t_saved.finalize();
    }
    if (!Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) &&
        !Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionBy))
        return Fail(lexer, kTQParseErrorArrayNoWith);
    if (lexer.parseExpression(false, false, m_second) != 1)
        return Fail(lexer, kTQParseErrorArrayBadOperand);
    if (Skip(lexer, kTQTableOptions, kTQTokenWord, kMiscRecursively))
    {
        // Only union and intersect have a recursive form: adding one turns 1 into 2 and 3 into 4.
        // For difference the same step would turn 5 into 6, another operation altogether, hence
        // the refusal.
        if (m_operation != 1 && m_operation != 3)
            return Fail(lexer, kTQParseErrorRecursivelyNotAllowed);
        m_operation += 1;
    }
    if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kTQPrepositionInto))
    {
        if (m_destination != nullptr)
        {
            // With "into", the variable parsed first is only read. Ownership moves to `m_first`,
            // and the old pointer is cleared so that the destructor does not delete it twice if
            // parsing the new destination fails.
            m_first = m_destination;
            m_destination = nullptr;
        }
        m_destination = ParseVariable(lexer);
        if (m_destination == nullptr)
            return Fail(lexer, kTQParseErrorArrayBadVariable);
        m_into = 1;
        return 1;
    }
    if (m_destination == nullptr)
        return Fail(lexer, kTQParseErrorUnionNoVariable);
    return 1;
}

void TQUnionCommand::exec(TQExecContext &ctxt)
{
    TQValueRef t_second;
    // The second operand is evaluated before the first, so its error is the one reported when both
    // would fail, and it has to be released if the first then fails.
    if (!ctxt.evalAsValue(m_second, kTQExecErrorArrayBadOperand, t_second))
        return;
    TQValueRef t_first = nullptr;
    TQContainer t_container;
    bool t_ok;
    if (m_into != 0)
        t_ok = ctxt.evalAsValue(m_first, kTQExecErrorArrayBadOperand, t_first);
    else
    {
        // Without "into" the variable is both first operand and destination, so the container
        // resolved here is kept for the store at the end.
        t_ok = m_destination->resolve(ctxt, t_container) && t_container.eval(ctxt, t_first);
        if (!t_ok)
            ctxt.throwError(kTQExecErrorArrayBadOperand);
    }
    if (!t_ok)
    {
        TQValueRelease(t_second);
        return;
    }
    TQValueRef t_result = nullptr;
    switch (m_operation)
    {
    case 1:
        TQArraysExecUnion(ctxt, t_first, t_second, t_result);
        break;
    case 2:
        TQArraysExecUnionRecursively(ctxt, t_first, t_second, t_result);
        break;
    case 3:
        TQArraysExecIntersect(ctxt, t_first, t_second, t_result);
        break;
    case 4:
        TQArraysExecIntersectRecursively(ctxt, t_first, t_second, t_result);
        break;
    case 5:
        TQArraysExecDifference(ctxt, t_first, t_second, t_result);
        break;
    default:
        TQArraysExecSymmetricDifference(ctxt, t_first, t_second, t_result);
        break;
    }
    TQValueRelease(t_first);
    TQValueRelease(t_second);
    // The operands are released by now, so the result must not depend on them. With "into" the
    // named variable is set; otherwise the container that supplied the first operand is
    // overwritten.
    StoreResult(ctxt, t_result, [&](TQValueRef result) {
        return m_into != 0 ? m_destination->setWithMode(ctxt, result, kTQVariableModeInto)
                           : t_container.set(ctxt, result, kTQVariableModeInto);
    });
}
