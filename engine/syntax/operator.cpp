/*
 * Builds and evaluates the expression nodes of the script language's operators. TQOperatorCreate
 * turns an operator id into a node with its rank, nodes with syntax of their own read further
 * tokens in parse, and eval then takes its values from the left and right child nodes. Shared
 * operand helpers evaluate and convert each side, and on failure record the operator's own error
 * code at the node's position. Text joins take the longest path: a nested chain is flattened and
 * gathered in one buffer, with entry points that write the result straight into a variable. Join
 * nodes remember what they learn about their operands on first use, so the tree below them must
 * not be rearranged afterwards.
 */
#include "engine/syntax/operator.h"

#include "engine/exec/arithmetic.h"
#include "engine/exec/arrays.h"
#include "engine/exec/clipboard-data.h"
#include "engine/exec/comparison.h"
#include "engine/exec/date-functions.h"
#include "engine/exec/files.h"
#include "engine/exec/geometry-tests.h"
#include "engine/exec/strings-eval.h"
#include "engine/objects/object/chunk-objects.h"
#include "engine/runtime/file-services.h"
#include "engine/script/exec-context.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "engine/script/literal.h"
#include "engine/script/parse-helpers.h"
#include "engine/script/variable.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/object-chunks.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/number-text.h"
#include "foundation/number.h"
#include "foundation/real-integer.h"
#include "foundation/string-in-place.h"
#include "foundation/string.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace
{

// TQOperatorRank indexes this table by operator id, so an entry has to stand at the position of
// its id. The size check below catches a missing or surplus entry, but not two entries that
// changed places.
constexpr int32_t kRanks[] = {
    14,  // no operator
    1,  13, 13, 12, 13, 11, 11, 11, 11, 10, 10, 9, 9, 8, 8,
    8,  8,  8,  7,  7,  7,  6,  5,  4,  3,  2,  11, 8, 8,
};
static_assert(sizeof(kRanks) / sizeof(kRanks[0]) == 30, "one rank per operator id");

// TQIsOperator::parse writes this over the rank the factory gave the node, once it knows that the
// operator is "is in" or "is among the chars of".
constexpr int32_t kRankIsIn = 8;

// Type codes of "is a".
constexpr uint32_t kTypeColor = 2;
constexpr uint32_t kTypeDate = 3;
constexpr uint32_t kTypeInteger = 4;
constexpr uint32_t kTypeBoolean = 5;
constexpr uint32_t kTypeNumber = 6;
constexpr uint32_t kTypePoint = 7;
constexpr uint32_t kTypeRectangle = 8;
constexpr uint32_t kTypeArray = 9;
constexpr uint32_t kTypeAscii = 10;

// Table-31 words.
constexpr uint16_t kTypesArticle = 0;
// The type codes above are ids of this same table and start at 2, so parse can tell a type word
// from the article and "among" by comparing with this value. That also leaves 0 free to mean that
// no type was named.
constexpr uint16_t kTypesAmong = 1;

// File-system kinds of "there is".
constexpr uint16_t kThereFolder = 1;
constexpr uint16_t kThereFile = 2;
constexpr uint16_t kThereProcess = 3;
constexpr uint16_t kThereUrl = 4;

// The property ids that follow "among the keys of the", in form order.
constexpr uint16_t kKeysOfProperties[] = {kTQPropertyDragData,          kTQPropertyClipboardData,
                                          kTQPropertyRawClipboardData,  kTQPropertyRawDragData,
                                          kTQPropertyFullClipboardData, kTQPropertyFullDragData};

// Errors of a node are recorded at its own position; the context's own
// position is back when the scope ends.
class NodePosition
{
public:
    // Operand builds one of these only after the child has been evaluated, so this node's position
    // is not in force while the child runs. Keep that order in new code: evaluate first, then take
    // the position, then throw.
    NodePosition(TQExecContext &ctxt, const TQExpression &node)
        : m_ctxt(ctxt), m_line(ctxt.line), m_column(ctxt.column)
    {
        ctxt.line = node.line;
        ctxt.column = node.column;
    }
    ~NodePosition()
    {
        m_ctxt.line = m_line;
        m_ctxt.column = m_column;
    }
    // A copy would put the saved position back a second time, from its own destructor.
    NodePosition(const NodePosition &) = delete;
    NodePosition &operator=(const NodePosition &) = delete;

private:
    TQExecContext &m_ctxt;
    uint16_t m_line;
    uint16_t m_column;
};

// Evaluates one operand into the exec type (none: as it comes); on failure
// records the code at the node's position.
[[gnu::always_inline]] inline bool Operand(TQExecContext &ctxt, const TQExpression &node, TQExpression *operand,
                                          TQExecType type, uint16_t code, TQExecValue &r_value)
{
    // Starting from none gives the free after a failure something valid to work on, even when the
    // child failed before writing anything.
    r_value = TQExecValueMakeNone();
    // A missing operand is treated like one that cannot be evaluated and gets the same code.
    if (operand == nullptr)
    {
        NodePosition t_at(ctxt, node);
        ctxt.throwError(code);
        return false;
    }
    if (type == kTQExecTypeNone)
        operand->eval(ctxt, r_value);
    else
        TQExpressionEvalAsType(operand, ctxt, type, r_value);
    if (!ctxt.isFailed())
        return true;
    // The child can have produced a value and failed all the same. It is freed here, so a caller
    // owns r_value only when the result is true. Throwing the code after the child's own failure
    // means that each operator on the way up adds its entry.
    TQExecValueFree(r_value);
    NodePosition t_at(ctxt, node);
    ctxt.throwError(code);
    return false;
}

// This and the wrappers after it ask Operand for one exec type and then read the payload field
// that belongs to it. With values and strings the caller takes over a reference and has to release
// it; numbers need no release. On failure r_value is not written.
bool ValueOperand(TQExecContext &ctxt, const TQExpression &node, TQExpression *operand, uint16_t code,
                  TQValueRef &r_value)
{
    TQExecValue t_value;
    if (!Operand(ctxt, node, operand, kTQExecTypeValue, code, t_value))
        return false;
    r_value = t_value.payload.valueref;
    return true;
}

bool StringOperand(TQExecContext &ctxt, const TQExpression &node, TQExpression *operand, uint16_t code,
                   TQStringRef &r_value)
{
    TQExecValue t_value;
    if (!Operand(ctxt, node, operand, kTQExecTypeString, code, t_value))
        return false;
    r_value = t_value.payload.stringref;
    return true;
}

bool UnsignedOperand(TQExecContext &ctxt, const TQExpression &node, TQExpression *operand, uint16_t code,
                     uint32_t &r_value)
{
    TQExecValue t_value;
    if (!Operand(ctxt, node, operand, kTQExecTypeUInt, code, t_value))
        return false;
    r_value = t_value.payload.uint;
    return true;
}

bool DoubleOperand(TQExecContext &ctxt, const TQExpression &node, TQExpression *operand, uint16_t code,
                   double &r_value)
{
    TQExecValue t_value;
    if (!Operand(ctxt, node, operand, kTQExecTypeDouble, code, t_value))
        return false;
    r_value = t_value.payload.real;
    return true;
}

// "true" in any case is true; any other text is false and no error.
bool BooleanOperand(TQExecContext &ctxt, const TQExpression &node, TQExpression *operand, uint16_t code,
                    bool &r_value)
{
    // The operand is read as text and not as a bool, so the number 1 and the word "yes" both count
    // as false. The only error is an operand that fails to evaluate or to become text.
    TQStringRef t_text;
    if (!StringOperand(ctxt, node, operand, code, t_text))
        return false;
    r_value = TQStringIsEqualToCString(t_text, "true", kTQStringCompareCaseless);
    TQValueRelease(t_text);
    return true;
}

void SetBoolean(TQExecValue &r_value, bool result)
{
    // The whole payload is cleared before the narrower field is written, so nothing of an earlier
    // value stays beside it. What r_value held is not freed: call this, and the two setters below,
    // only on a value that owns nothing.
    r_value.payload.bits = 0;
    r_value.payload.nbool = result;
    r_value.type = kTQExecTypeBool;
}

void SetDouble(TQExecValue &r_value, double result)
{
    r_value.payload.bits = 0;
    r_value.payload.real = result;
    r_value.type = kTQExecTypeDouble;
}

void SetUnsigned(TQExecValue &r_value, uint32_t result)
{
    r_value.payload.bits = 0;
    r_value.payload.uint = result;
    r_value.type = kTQExecTypeUInt;
}

// A number (exec type 11) or an array (6).
[[gnu::always_inline]] inline bool NumberOrArrayOperand(TQExecContext &ctxt, const TQExpression &node,
                                                       TQExpression *operand, uint16_t code, TQExecValue &r_value)
{
    // Three routes are tried, cheapest first: a number that can be peeked without evaluating, a
    // value that converts straight to a real, and the general conversion. EvalArithmetic relies on
    // the outcome being either an array or a double, since it reads payload.real from whatever is
    // not an array.
    double t_constant;
    if (operand != nullptr && operand->peekNumber(ctxt, t_constant))
    {
        SetDouble(r_value, t_constant);
        return true;
    }
    if (!Operand(ctxt, node, operand, kTQExecTypeNone, code, r_value))
        return false;
    // The common case, read without making a number value.
    double t_real;
    if (TQExecValueTypeIsValueRef(r_value.type) && ctxt.convertToReal(r_value.payload.valueref, t_real))
    {
        // The reference has to go before SetDouble overwrites the payload, or it would leak.
        TQExecValueFree(r_value);
        SetDouble(r_value, t_real);
        return true;
    }
    // The context is looked at as well as the result, because a conversion that reports success in
    // a failed context still has to end as a bad operand.
    if (ctxt.convertExecValueToReal(r_value) && !ctxt.isFailed())
        return true;
    TQExecValueFree(r_value);
    NodePosition t_at(ctxt, node);
    ctxt.throwError(code);
    return false;
}

bool IsIdentifier(TQScriptLexer &lexer, const char *word)
{
    // Testing the symbol type first keeps another kind of symbol with the same characters from
    // passing as the word.
    return lexer.getLastSymbolType() == kTQSymbolIdentifier && lexer.tokenEquals(word);
}

// Looks at the token already read and does not move on, so parse can put several questions to one
// token. A negative id accepts every entry of the token type, which is how "the" and "in" are
// looked for.
bool FactorIs(TQScriptLexer &lexer, TQTokenType type, int32_t id)
{
    const TQKeywordEntry *t_entry;
    return lexer.lookupFactor(t_entry) == kTQLexToken && t_entry->token_type == type &&
           (id < 0 || t_entry->id == uint16_t(id));
}

// Reads one token; false at a line end or the end of the text.
bool NextToken(TQScriptLexer &lexer)
{
    TQSymbolType t_type;
    return lexer.next(t_type) == kTQLexToken;
}

// ---- "(" ----

class TQGroupOperator final : public TQOperator
{
public:
    TQGroupOperator() : TQOperator(kTQOperatorGroup) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override
    {
        // The operand keeps whatever type it has, and ownership passes to r_value. Going through a
        // local leaves r_value alone when the operand fails.
        TQExecValue t_value;
        if (Operand(ctxt, *this, right, kTQExecTypeNone, kTQExecErrorGroupingBadOperand, t_value))
            r_value = t_value;
    }
};

// ---- unary ----

class TQNotOperator final : public TQUnaryOperator
{
public:
    TQNotOperator() : TQUnaryOperator(kTQOperatorNot) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override
    {
        // Since BooleanOperand reads any text other than "true" as false, "not" of an unrelated
        // word such as "maybe" gives true.
        bool t_value;
        if (BooleanOperand(ctxt, *this, right, kTQExecErrorNotBadOperand, t_value))
            SetBoolean(r_value, TQEvalNot(t_value));
    }
};

class TQBitNotOperator final : public TQUnaryOperator
{
public:
    TQBitNotOperator() : TQUnaryOperator(kTQOperatorBitNot) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override
    {
        // The operand is converted to a 32-bit unsigned number first, so the result owns nothing
        // and has nothing to free.
        uint32_t t_value;
        if (UnsignedOperand(ctxt, *this, right, kTQExecErrorBitNotBadOperand, t_value))
            SetUnsigned(r_value, TQEvalBitNot(t_value));
    }
};

// ---- arithmetic ----

using NumberOperation = bool (*)(TQExecContext &, double, double, double &);
using ArrayNumberOperation = bool (*)(TQExecContext &, TQArrayRef, double, TQArrayRef &);
using ArrayArrayOperation = bool (*)(TQExecContext &, TQArrayRef, TQArrayRef, TQArrayRef &);

// What sets one arithmetic operator apart inside EvalArithmetic: the codes for its two sides and
// one function for each mix of operands. There is no function for a number on the left of an
// array. Times and plus call by_number with the sides swapped, so 2 * list is worked out as list *
// 2, while the others throw number_by_array_code.
struct ArithmeticKind
{
    uint16_t left_code;
    uint16_t right_code;
    // A number on the left of an array; 0 where the operands may swap.
    uint16_t number_by_array_code;
    NumberOperation number;
    ArrayNumberOperation by_number;
    ArrayArrayOperation by_array;
};

const ArithmeticKind kTimes = {kTQExecErrorTimesBadLeft, kTQExecErrorTimesBadRight, 0,
                               TQEvalTimes, TQEvalArrayTimesNumber, TQEvalArrayTimesArray};
const ArithmeticKind kOver = {kTQExecErrorOverBadLeft, kTQExecErrorOverBadRight, kTQExecErrorOverNumberByArray,
                              TQEvalOver, TQEvalArrayOverNumber, TQEvalArrayOverArray};
const ArithmeticKind kDiv = {kTQExecErrorDivBadLeft, kTQExecErrorDivBadRight, kTQExecErrorDivNumberByArray,
                             TQEvalDiv, TQEvalArrayDivNumber, TQEvalArrayDivArray};
const ArithmeticKind kMod = {kTQExecErrorModBadLeft, kTQExecErrorModBadRight, kTQExecErrorModNumberByArray,
                             TQEvalMod, TQEvalArrayModNumber, TQEvalArrayModArray};
const ArithmeticKind kPlus = {kTQExecErrorPlusBadLeft, kTQExecErrorPlusBadRight, 0,
                              TQEvalPlus, TQEvalArrayPlusNumber, TQEvalArrayPlusArray};
const ArithmeticKind kMinus = {kTQExecErrorMinusBadLeft, kTQExecErrorMinusBadRight, kTQExecErrorMinusNumberByArray,
                               TQEvalMinus, TQEvalArrayMinusNumber, TQEvalArrayMinusArray};
const ArithmeticKind kWrap = {kTQExecErrorWrapBadLeft, kTQExecErrorWrapBadRight, kTQExecErrorWrapNumberByArray,
                              TQEvalWrap, TQEvalArrayWrapNumber, TQEvalArrayWrapArray};

// Evaluates the left side, then the right, and only then picks a function by which sides are
// arrays. A missing left operand stands for the unary sign, but a missing right one is an error.
// r_value is written only when the operation succeeds.
void EvalArithmetic(TQExecContext &ctxt, const TQExpression &node, const ArithmeticKind &kind,
                    TQExecValue &r_value)
{
    // Two numbers at hand (literals, variables holding numbers): nothing to
    // evaluate, convert or free.
    double t_left_real, t_right_real;
    // Both sides have to be peekable for this route. When only the left is, its number is dropped
    // and read again below, still before the right is evaluated, so the order of evaluation is the
    // same on both routes.
    if (node.left != nullptr && node.right != nullptr && node.left->peekNumber(ctxt, t_left_real) &&
        node.right->peekNumber(ctxt, t_right_real))
    {
        NodePosition t_at(ctxt, node);
        double t_result;
        // The operation can refuse its numbers and record an error of its own, which is why the
        // node's position is taken before the call and the result is tested.
        if (kind.number(ctxt, t_left_real, t_right_real, t_result))
            SetDouble(r_value, t_result);
        return;
    }
    TQExecValue t_left;
    if (node.left == nullptr)
        // The unary sign: 0 on the left.
        SetDouble(t_left, 0.0);
    else if (!NumberOrArrayOperand(ctxt, node, node.left, kind.left_code, t_left))
        return;
    TQExecValue t_right;
    if (!NumberOrArrayOperand(ctxt, node, node.right, kind.right_code, t_right))
    {
        // The left may already hold an array reference, so it cannot simply be abandoned when the
        // right fails.
        TQExecValueFree(t_left);
        return;
    }
    // Both operands are finished by now, so errors from here on belong to this operator and are
    // recorded at its position.
    NodePosition t_at(ctxt, node);
    bool t_left_array = t_left.type == kTQExecTypeArray;
    bool t_right_array = t_right.type == kTQExecTypeArray;
    // With no array on either side both operands are plain doubles, so this branch can return
    // without freeing them.
    if (!t_left_array && !t_right_array)
    {
        double t_result;
        if (kind.number(ctxt, t_left.payload.real, t_right.payload.real, t_result))
            SetDouble(r_value, t_result);
        return;
    }
    // The array functions borrow their operands and hand back a new reference through t_result, so
    // both operands are freed below whatever the outcome.
    TQArrayRef t_result = nullptr;
    bool t_done;
    if (t_left_array && t_right_array)
        t_done = kind.by_array(ctxt, t_left.payload.arrayref, t_right.payload.arrayref, t_result);
    else if (t_left_array)
        t_done = kind.by_number(ctxt, t_left.payload.arrayref, t_right.payload.real, t_result);
    else if (kind.number_by_array_code == 0)
        t_done = kind.by_number(ctxt, t_right.payload.arrayref, t_left.payload.real, t_result);
    else
    {
        // Nothing is computed here, but control still has to reach the frees below, so this sets
        // t_done instead of returning.
        ctxt.throwError(kind.number_by_array_code);
        t_done = false;
    }
    TQExecValueFree(t_left);
    TQExecValueFree(t_right);
    // t_result belongs to this function only when the operation reported success. If it did so in
    // a failed context, the array is released here because nobody else will see it.
    if (!t_done || ctxt.isFailed())
    {
        if (t_done)
            TQValueRelease(t_result);
        return;
    }
    r_value.payload.bits = 0;
    r_value.payload.arrayref = t_result;
    r_value.type = kTQExecTypeArray;
}

// Each use defines a node class with the same eval, differing only in its id and its
// ArithmeticKind. A change to how arithmetic behaves therefore belongs in EvalArithmetic, and a
// change to one operator in its kind.
#define RV_ARITHMETIC(Class, Id, Kind)                                                                      \
    class Class final : public TQArithmeticOperator                                                        \
    {                                                                                                      \
    public:                                                                                                \
        Class() : TQArithmeticOperator(Id) {}                                                              \
        void eval(TQExecContext &ctxt, TQExecValue &r_value) override                                      \
        {                                                                                                  \
            EvalArithmetic(ctxt, *this, Kind, r_value);                                                    \
        }                                                                                                  \
    };

RV_ARITHMETIC(TQTimesOperator, kTQOperatorMultiply, kTimes)
RV_ARITHMETIC(TQOverOperator, kTQOperatorDivide, kOver)
RV_ARITHMETIC(TQDivOperator, kTQOperatorDiv, kDiv)
RV_ARITHMETIC(TQModOperator, kTQOperatorMod, kMod)
RV_ARITHMETIC(TQPlusOperator, kTQOperatorPlus, kPlus)
RV_ARITHMETIC(TQMinusOperator, kTQOperatorMinus, kMinus)
RV_ARITHMETIC(TQWrapOperator, kTQOperatorWrap, kWrap)

#undef RV_ARITHMETIC

class TQPowerOperator final : public TQBinaryOperator
{
public:
    TQPowerOperator() : TQBinaryOperator(kTQOperatorPower) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override
    {
        // Unlike the arithmetic above, both sides are required here and both are converted to
        // doubles, with no route for arrays. The right is not evaluated when the left fails.
        double t_left, t_right, t_result;
        if (!DoubleOperand(ctxt, *this, left, kTQExecErrorPowerBadLeft, t_left) ||
            !DoubleOperand(ctxt, *this, right, kTQExecErrorPowerBadRight, t_right))
            return;
        NodePosition t_at(ctxt, *this);
        if (TQEvalPower(ctxt, t_left, t_right, t_result))
            SetDouble(r_value, t_result);
    }
};

// ---- bit operations ----

using BitOperation = uint32_t (*)(uint32_t, uint32_t);

void EvalBits(TQExecContext &ctxt, const TQExpression &node, uint16_t left_code, uint16_t right_code,
              BitOperation operation, TQExecValue &r_value)
{
    // The left is converted before the right is evaluated, and a left that fails keeps the right
    // from running at all. Both are plain 32-bit numbers, so the early return leaves nothing to
    // free.
    uint32_t t_left, t_right;
    if (!UnsignedOperand(ctxt, node, node.left, left_code, t_left) ||
        !UnsignedOperand(ctxt, node, node.right, right_code, t_right))
        return;
    SetUnsigned(r_value, operation(t_left, t_right));
}

// The operation takes no context and returns its result directly, so operands are the only thing
// that can fail in these classes.
#define RV_BITS(Class, Id, Left, Right, Operation)                                                          \
    class Class final : public TQBinaryOperator                                                            \
    {                                                                                                      \
    public:                                                                                                \
        Class() : TQBinaryOperator(Id) {}                                                                  \
        void eval(TQExecContext &ctxt, TQExecValue &r_value) override                                      \
        {                                                                                                  \
            EvalBits(ctxt, *this, Left, Right, Operation, r_value);                                        \
        }                                                                                                  \
    };

RV_BITS(TQBitAndOperator, kTQOperatorBitAnd, kTQExecErrorBitAndBadLeft, kTQExecErrorBitAndBadRight, TQEvalBitAnd)
RV_BITS(TQBitXorOperator, kTQOperatorBitXor, kTQExecErrorBitXorBadLeft, kTQExecErrorBitXorBadRight, TQEvalBitXor)
RV_BITS(TQBitOrOperator, kTQOperatorBitOr, kTQExecErrorBitOrBadLeft, kTQExecErrorBitOrBadRight, TQEvalBitOr)

#undef RV_BITS

// ---- comparisons ----

using Comparison = bool (*)(TQExecContext &, TQValueRef, TQValueRef, bool &);
// What an ordering makes of two numbers' order (-1, 0 or 1).
using OrderTest = bool (*)(int32_t);

// A side that is a number already, read without making a number value.
bool ReadNumber(const TQExecValue &value, double &r_real)
{
    // Only values that are numbers already count. Text that looks like a number, such as "10" held
    // as a string, gives false here and is left for the full comparison to judge.
    if (value.type == kTQExecTypeDouble)
    {
        r_real = value.payload.real;
        return true;
    }
    if (!TQExecValueTypeIsValueRef(value.type) || value.payload.valueref == nullptr ||
        TQValueGetTypeCode(value.payload.valueref) != kTQValueTypeCodeNumber)
        return false;
    r_real = TQNumberFetchAsReal(static_cast<TQNumberRef>(value.payload.valueref));
    return true;
}

// Turns x_value into a value reference that the caller owns. x_value is consumed whether or not
// this works, so the caller must not free it afterwards. A conversion that succeeds in a failed
// context has its new reference released again before the code is thrown.
bool BoxedOperand(TQExecContext &ctxt, const TQExpression &node, uint16_t code, TQExecValue &x_value,
                  TQValueRef &r_value)
{
    bool t_ok = ctxt.convertExecValueToValue(x_value.type, x_value.payload, r_value);
    TQExecValueFree(x_value);
    if (t_ok && !ctxt.isFailed())
        return true;
    if (t_ok)
        TQValueRelease(r_value);
    NodePosition t_at(ctxt, node);
    ctxt.throwError(code);
    return false;
}

// One side of a comparison. A number literal is left unevaluated, with its
// number; it has no effects, so evaluating it later changes no order.
bool ComparisonSide(TQExecContext &ctxt, const TQExpression &node, TQExpression *operand, uint16_t code,
                    TQExecValue &r_value, bool &r_number, double &r_real)
{
    // For a literal r_value stays none and only r_real is filled. EvalComparison has to evaluate
    // the literal itself if it ends up taking the long way, or it would box an empty value.
    if (operand != nullptr && operand->getConstantNumber(r_real))
    {
        r_value = TQExecValueMakeNone();
        r_number = true;
        return true;
    }
    // A variable holding a number: the number as evaluating it would give.
    if (operand != nullptr && operand->peekNumber(ctxt, r_real))
    {
        // Unlike a literal, a variable can change while the right side is evaluated, so its number
        // is put into r_value now.
        SetDouble(r_value, r_real);
        r_number = true;
        return true;
    }
    if (!Operand(ctxt, node, operand, kTQExecTypeNone, code, r_value))
        return false;
    // r_real means something only when r_number is true.
    r_number = ReadNumber(r_value, r_real);
    return true;
}

// Two numbers are ordered as they are, as the comparison would order them
// once made values; anything else goes to the comparison.
void EvalComparison(TQExecContext &ctxt, const TQExpression &node, Comparison comparison, TQExecValue &r_value,
                    OrderTest by_order = nullptr)
{
    // Each side is fetched with a flag that says whether it is a number. Two numbers are settled
    // by by_order from their order alone; without by_order, or with anything else on either side,
    // the values are boxed and handed to the comparison function.
    TQExecValue t_left_value, t_right_value;
    bool t_left_number, t_right_number;
    double t_left_real, t_right_real;
    if (!ComparisonSide(ctxt, node, node.left, kTQExecErrorCompareBadLeft, t_left_value, t_left_number, t_left_real))
        return;
    if (!ComparisonSide(ctxt, node, node.right, kTQExecErrorCompareBadRight, t_right_value, t_right_number,
                        t_right_real))
    {
        TQExecValueFree(t_left_value);
        return;
    }
    // A NaN goes the long way: there a value compared with itself is equal.
    if (by_order != nullptr && t_left_number && t_right_number && !std::isnan(t_left_real) &&
        !std::isnan(t_right_real))
    {
        TQExecValueFree(t_left_value);
        TQExecValueFree(t_right_value);
        // The tolerance test comes first, so two numbers that are nearly equal have order 0 and
        // satisfy both "<=" and ">=" but neither "<" nor ">". For 3 < 5 the order is -1, and the
        // test order < 0 gives true.
        int32_t t_order = TQRealsApproximatelyEqual(t_left_real, t_right_real) ? 0
                          : t_left_real < t_right_real                          ? -1
                                                                                : 1;
        SetBoolean(r_value, by_order(t_order));
        return;
    }
    // The comparison itself takes a literal as its text.
    double t_unused;
    // Both operands are known to exist here, because ComparisonSide fails on a null one; that is
    // why they are used without a check.
    if (node.left->getConstantNumber(t_unused))
        node.left->eval(ctxt, t_left_value);
    if (node.right->getConstantNumber(t_unused))
        node.right->eval(ctxt, t_right_value);
    TQValueRef t_left, t_right;
    if (!BoxedOperand(ctxt, node, kTQExecErrorCompareBadLeft, t_left_value, t_left))
    {
        // BoxedOperand has consumed the left value already, so the right one is all that remains
        // to free.
        TQExecValueFree(t_right_value);
        return;
    }
    if (!BoxedOperand(ctxt, node, kTQExecErrorCompareBadRight, t_right_value, t_right))
    {
        // Now it is the boxed left that is owned, so it is released as a value and not freed as an
        // exec value.
        TQValueRelease(t_left);
        return;
    }
    bool t_result;
    bool t_done = comparison(ctxt, t_left, t_right, t_result);
    TQValueRelease(t_left);
    TQValueRelease(t_right);
    // A comparison can report success and still have failed the context, so both are asked before
    // r_value is written.
    if (t_done && !ctxt.isFailed())
        SetBoolean(r_value, t_result);
}

// Each class passes the full comparison and a small test that reads the same relation from -1, 0
// or 1. The two have to agree, or a pair of numbers would give one answer on the short way and
// another on the long way.
#define RV_COMPARISON(Class, Id, Function, ByOrder)                                                         \
    class Class final : public TQBinaryOperator                                                            \
    {                                                                                                      \
    public:                                                                                                \
        Class() : TQBinaryOperator(Id) {}                                                                  \
        void eval(TQExecContext &ctxt, TQExecValue &r_value) override                                      \
        {                                                                                                  \
            EvalComparison(ctxt, *this, Function, r_value, ByOrder);                                       \
        }                                                                                                  \
    };

RV_COMPARISON(TQLessOperator, kTQOperatorLess, TQEvalIsLessThan,
              [](int32_t order) { return order < 0; })
RV_COMPARISON(TQLessOrEqualOperator, kTQOperatorLessOrEqual, TQEvalIsLessThanOrEqualTo,
              [](int32_t order) { return order <= 0; })
RV_COMPARISON(TQGreaterOrEqualOperator, kTQOperatorGreaterOrEqual, TQEvalIsGreaterThanOrEqualTo,
              [](int32_t order) { return order >= 0; })
RV_COMPARISON(TQGreaterOperator, kTQOperatorGreater, TQEvalIsGreaterThan,
              [](int32_t order) { return order > 0; })
RV_COMPARISON(TQNotEqualOperator, kTQOperatorNotEqual, TQEvalIsNotEqualTo,
              [](int32_t order) { return order != 0; })
RV_COMPARISON(TQEqualOperator, kTQOperatorEqual, TQEvalIsEqualTo,
              [](int32_t order) { return order == 0; })

#undef RV_COMPARISON

// ---- logic ----

class TQAndOperator final : public TQOperator
{
public:
    TQAndOperator() : TQOperator(kTQOperatorAnd) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override
    {
        // t_right starts out false so that TQEvalAnd gets a defined value when the right side is
        // skipped.
        bool t_left, t_right = false;
        if (!BooleanOperand(ctxt, *this, left, kTQExecErrorAndBadLeft, t_left))
            return;
        // A false left settles it: the right is not evaluated.
        if (t_left && !BooleanOperand(ctxt, *this, right, kTQExecErrorAndBadRight, t_right))
            return;
        SetBoolean(r_value, TQEvalAnd(t_left, t_right));
    }
};

class TQOrOperator final : public TQOperator
{
public:
    TQOrOperator() : TQOperator(kTQOperatorOr) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override
    {
        bool t_left, t_right = false;
        if (!BooleanOperand(ctxt, *this, left, kTQExecErrorOrBadLeft, t_left))
            return;
        // The right is looked at only after a false left. With a true left the result is true even
        // if evaluating the right would have failed.
        if (!t_left && !BooleanOperand(ctxt, *this, right, kTQExecErrorOrBadRight, t_right))
            return;
        SetBoolean(r_value, TQEvalOr(t_left, t_right));
    }
};

// ---- strings ----

// The text of a chain of joins: native pieces gather in a local buffer; a
// piece that is not native, or a text outgrowing the buffer, moves what is
// gathered into a string of its own.
class JoinedText
{
public:
    JoinedText() = default;
    // Every piece goes to the end of a mutable string the caller holds, once
    // flush is called.
    explicit JoinedText(TQStringRef target) : m_string(target), m_external(true) {}
    // A copy would share m_string and release it a second time.
    JoinedText(const JoinedText &) = delete;
    JoinedText &operator=(const JoinedText &) = delete;
    ~JoinedText()
    {
        // A string passed to the constructor stays the caller's; only one made by flush is
        // released here.
        if (m_string != nullptr && !m_external)
            TQValueRelease(m_string);
    }

    bool appendNative(const char_t *chars, uindex_t count)
    {
        // m_length never exceeds the buffer size, so the subtraction cannot wrap, and comparing
        // with the room left avoids adding to a large count. With 250 characters gathered, a piece
        // of 6 just fits, while a piece of 7 sends the 250 to the string first and then goes
        // straight there itself.
        if (count <= sizeof(m_local) - m_length)
        {
            // Most pieces are a few characters: a call to memcpy costs more.
            char_t *t_to = m_local + m_length;
            if (count <= 8)
                for (uindex_t i = 0; i < count; i++)
                    t_to[i] = chars[i];
            else
                memcpy(t_to, chars, count);
            m_length += count;
            return true;
        }
        // The flush comes first because the characters gathered so far stand before this piece in
        // the text.
        return flush() && TQStringAppendNativeChars(m_string, chars, count);
    }

    bool appendSpace()
    {
        if (m_length < sizeof(m_local))
        {
            m_local[m_length++] = ' ';
            return true;
        }
        return flush() && TQStringAppendNativeChar(m_string, ' ');
    }

    bool appendString(TQStringRef text)
    {
        uindex_t t_length;
        // A null result means the characters cannot be read as native ones, so the string is
        // appended whole behind what is gathered. The buffer is empty after that, and later native
        // pieces gather in it again until the next flush.
        const char_t *t_chars = TQStringPeekNativeChars(text, t_length);
        if (t_chars != nullptr)
            return appendNative(t_chars, t_length);
        return flush() && TQStringAppend(m_string, text);
    }

    // A number as the number format shows it, as formatReal would make it.
    bool appendReal(TQExecContext &ctxt, double real)
    {
        // A whole number shown without padding needs only its digits.
        constexpr size_t kRoom = 64;
        const TQNumberFormat &t_format = ctxt.number_format;
        int32_t t_whole;
        // Whole numbers take this way only when the width cannot call for padding: with six
        // decimals allowed a width up to 8 passes, with none a width up to 1. The 11 characters of
        // room are a sign and the ten digits of the largest 32-bit magnitude.
        if (t_format.min_decimals == 0 && t_format.width <= (t_format.max_decimals != 0 ? 2u + t_format.max_decimals : 1u) &&
            sizeof(m_local) - m_length >= 11 && TQRealIsSmallWhole(real, t_whole))
        {
            char *t_to = reinterpret_cast<char *>(m_local + m_length);
            uint32_t t_magnitude = uint32_t(t_whole);
            if (t_whole < 0)
            {
                *t_to++ = '-';
                // Negating as an unsigned number is defined for every input. The lowest 32-bit
                // integer, -2147483648, is held as 2147483648 and comes out as 2147483648 again,
                // where negating the signed value would overflow.
                t_magnitude = 0 - t_magnitude;
                m_length++;
            }
            m_length += TQUInt32ToDecimal(t_magnitude, t_to);
            return true;
        }
        // Formatted in place when the buffer has room for the usual texts.
        char t_chars[kRoom];
        // With less room than that the text is formatted into t_chars and appended from there, so
        // the formatter never writes past the end of the buffer.
        bool t_in_place = sizeof(m_local) - m_length >= kRoom;
        char *t_out = t_in_place ? reinterpret_cast<char *>(m_local + m_length) : t_chars;
        size_t t_start = 0;
        int t_length = TQRealFormatChars(real, ctxt.number_format.width, ctxt.number_format.max_decimals,
                                         ctxt.number_format.min_decimals, t_out, kRoom, t_start);
        if (t_length > 0 && t_in_place)
        {
            // The formatter can start the text some way into the area it was given. It has to move
            // down to follow the gathered characters directly, and memmove is used because the two
            // stretches can overlap.
            if (t_start != 0)
                memmove(t_out, t_out + t_start, size_t(t_length));
            m_length += uindex_t(t_length);
            return true;
        }
        if (t_length > 0)
            return appendNative(reinterpret_cast<const char_t *>(t_chars + t_start), uindex_t(t_length));
        // Reached when the quick formatter gave no text. m_length was not advanced, so whatever it
        // may have written past the gathered characters does not count, and the context formats
        // the number into a string instead.
        TQStringRef t_text;
        if (!ctxt.formatReal(real, t_text))
            return false;
        bool t_appended = appendString(t_text);
        TQValueRelease(t_text);
        return t_appended;
    }

    // The text while it is still native characters of its own; null once
    // it went into a string.
    const char_t *peekNative(uindex_t &r_length) const
    {
        // The length is set even when the result is null, and then it counts only what was
        // gathered since the last flush. Test the pointer before using it.
        r_length = m_length;
        return m_string == nullptr ? m_local : nullptr;
    }

    // What is gathered goes to the string (a new one when there is none).
    bool flush()
    {
        // The string is created even when nothing is gathered, because the append methods write to
        // m_string right after calling this. A text given a target never gets here with a null
        // string.
        if (m_string == nullptr && !TQStringCreateMutable(m_length, m_string))
        {
            m_string = nullptr;
            return false;
        }
        if (m_length == 0)
            return true;
        uindex_t t_length = m_length;
        // The count is cleared before the append is tried, so a flush that fails has dropped what
        // was gathered. Callers have to give up the join rather than flush again.
        m_length = 0;
        return TQStringAppendNativeChars(m_string, m_local, t_length);
    }

    // The text takes the place of the mutable string's own; a failure
    // leaves it as it was.
    bool assignTo(TQStringRef target)
    {
        if (m_string == nullptr)
            return TQStringSetNativeChars(target, m_local, m_length);
        // A text that went into a string is put behind the old one, and the old part is cut off
        // afterwards. An old text of 3 characters and a new one of 300 make 303 for a moment, and
        // then the first 3 are removed.
        uindex_t t_old = TQStringGetLength(target);
        return flush() && TQStringAppend(target, m_string) && TQStringRemove(target, TQRangeMake(0, t_old));
    }

    // Hands the text over as a new reference. This is for a text with a string of its own: for one
    // built on a caller's target it would release a string the caller still holds.
    bool finish(TQStringRef &r_text)
    {
        if (m_string == nullptr)
            return TQStringCreateWithNativeChars(m_local, m_length, r_text);
        if (!flush())
            return false;
        // m_string is given up before the call that releases it, or the destructor would release
        // it once more.
        TQStringRef t_string = m_string;
        m_string = nullptr;
        return TQStringCopyAndRelease(t_string, r_text);
    }

private:
    // Its size is used directly as a count of characters, so the arithmetic in the append methods
    // depends on char_t being one byte.
    char_t m_local[256];
    uindex_t m_length = 0;
    TQStringRef m_string = nullptr;
    bool m_external = false;
};

// "&" and "&&". A chain of them, left-nested as parsed, is joined left to
// right into one text instead of a new string per join; each operand is
// evaluated and turned into text at the moment, and each failure recorded
// with the codes, that one join at a time would give.
class TQJoinOperator : public TQBinaryOperator
{
public:
    explicit TQJoinOperator(uint16_t id) : TQBinaryOperator(id) {}
    // m_pieces is null until plainPieces succeeds, and deleting null does nothing. The pieces only
    // point at literal text and variable nodes, so nothing inside them needs releasing.
    ~TQJoinOperator() override { delete[] m_pieces; }
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override;
    // r_done tells the caller who finishes the work. A false result with r_done false means the
    // target's text is as it was and the chain can be evaluated as usual; a false result with
    // r_done true means the join failed and its error is recorded. putIntoVariable follows the
    // same rule.
    bool appendToVariable(TQExecContext &ctxt, TQVariable *target, bool &r_done);
    bool putIntoVariable(TQExecContext &ctxt, TQVariable *target, bool &r_done);
    // A true result with r_put true means the variable already holds the text. A true result with
    // r_put false leaves the joined value in r_value for the caller to store and own. A false
    // result means that the join failed.
    bool putAnyIntoVariable(TQExecContext &ctxt, TQVariableReference &target, TQExecValue &r_value, bool &r_put);
    bool readsOnlyLiteralsAndVariables();
    void giveJoined(TQExecContext &ctxt, JoinedText &text, TQExecValue &r_value);

private:
    // Joins nested deeper than this evaluate their own part of the chain.
    static constexpr uint32_t kChainDepth = 32;

    // The chain's joins, innermost first; their number.
    uint32_t collectChain(TQJoinOperator *(&r_chain)[kChainDepth]);
    // Joins the chain's operands into the text. A lone join of two texts
    // may make their string at once (r_direct); data joined with data is
    // held as it came (r_holding).
    bool joinChain(TQExecContext &ctxt, TQJoinOperator *const *chain, uint32_t count, bool allow_direct,
                   JoinedText &x_text, TQExecValue &r_held, bool &r_holding, TQStringRef &r_direct);

    // One operand of a chain of native text written in the script and plain
    // variables, as the chain reads it each time.
    struct Piece
    {
        // The text written in the script; null for a variable.
        const char_t *chars;
        uindex_t length;
        // Set exactly when chars is null. appendPlain tests this pointer to decide which of the
        // two kinds of piece it has.
        TQVariableReference *variable;
        // The join whose right operand this is (the first join for the
        // first operand).
        TQJoinOperator *join;
    };
    // kNotPlain means that nothing was appended and nothing recorded, so the general join may
    // still run. After kFailed it must not, since the error would be recorded twice.
    enum class Plain
    {
        kNotPlain,
        kJoined,
        kFailed,
    };
    // The chain's pieces, made the first time; false when the chain is not
    // of such operands.
    bool plainPieces();
    // Each variable's value, when every one holds text or a number and none
    // is the target; false leaves the chain to the general join, which turns
    // other kinds into text as a join does. Reading a plain variable changes
    // nothing, so all are looked at before anything is joined.
    bool plainValues(TQExecContext &ctxt, const TQVariable *target, const TQExecValue **r_values);
    // Joins the pieces straight from the text written in the script and the
    // values; kNotPlain when the chain is not of such operands or values.
    Plain joinPlain(TQExecContext &ctxt, JoinedText &x_text, const TQVariable *target);
    // Expects values filled by plainValues for the same chain. It works on any JoinedText, whether
    // the text is new or goes to the end of a variable's string.
    Plain appendPlain(TQExecContext &ctxt, const TQExecValue *const *values, JoinedText &x_text);

    bool isSpace() const { return getId() == kTQOperatorConcatSpace; }
    uint16_t leftCode() const
    {
        return isSpace() ? kTQExecErrorConcatSpaceBadLeft : kTQExecErrorConcatBadLeft;
    }
    // The join the left operand is, when it is one; found once.
    TQJoinOperator *leftJoin()
    {
        // The flag is kept apart from the pointer because null is a valid answer here. Once it is
        // set, a new left operand would go unnoticed.
        if (m_left_join_known == 0)
        {
            m_left_join = dynamic_cast<TQJoinOperator *>(left);
            m_left_join_known = 1;
        }
        return m_left_join;
    }

    TQJoinOperator *m_left_join = nullptr;
    uint8_t m_left_join_known = 0;
    // 1 when every operand of the chain is text written in the script or a
    // plain variable, 2 when one is not; found once, with the operands that
    // are each (bit i: the left of the first join, then each right).
    uint8_t m_reads_only = 0;
    // A full chain of 32 joins has 33 operands, which is why the masks are 64 bits wide. For name
    // & "x" & place the operands are numbered 0, 1 and 2, so the variables give bits 0 and 2
    // (value 5) and the literal gives bit 1 (value 2).
    uint64_t m_variable_operands = 0;
    uint64_t m_literal_operands = 0;
    // 1 when m_pieces holds the chain's pieces, 2 when it has none.
    uint8_t m_plain = 0;
    uint8_t m_piece_count = 0;
    Piece *m_pieces = nullptr;
};

bool IsData(const TQExecValue &value)
{
    return TQExecValueTypeIsValueRef(value.type) && value.payload.valueref != nullptr &&
           TQValueGetTypeCode(value.payload.valueref) == kTQValueTypeCodeData;
}

// Text and names (literals among them) are their own text.
bool IsText(const TQExecValue &value, TQStringRef &r_text)
{
    // r_text is borrowed from the value and not retained, so it has to be used before the value is
    // freed.
    uint32_t t_code = TQExecValueTypeIsValueRef(value.type) && value.payload.valueref != nullptr
                          ? TQValueGetTypeCode(value.payload.valueref)
                          : kTQValueTypeCodeNull;
    if (t_code == kTQValueTypeCodeString)
        r_text = value.payload.stringref;
    else if (t_code == kTQValueTypeCodeName)
        r_text = TQNameGetString(value.payload.nameref);
    else
        return false;
    return true;
}

// kNoText and kNoMemory are kept apart because they are reported differently: the first with the
// code of the operand, the second as a failed join. Inside joinChain, t_literal uses kNoText for
// an operand that it left alone.
enum class Appended
{
    kDone,
    kNoText,
    kNoMemory,
};

// Appends the value's text, consuming the value. A value with no text fails
// the context without recording anything.
Appended AppendExecValue(TQExecContext &ctxt, TQExecValue &x_value, JoinedText &x_text)
{
    if (x_value.type == kTQExecTypeDouble)
    {
        double t_real = x_value.payload.real;
        x_value = TQExecValueMakeNone();
        return x_text.appendReal(ctxt, t_real) ? Appended::kDone : Appended::kNoMemory;
    }
    TQStringRef t_own;
    if (IsText(x_value, t_own))
    {
        // The text is borrowed from x_value, so it is appended before the value is freed.
        bool t_appended = x_text.appendString(t_own);
        TQExecValueFree(x_value);
        return t_appended ? Appended::kDone : Appended::kNoMemory;
    }
    TQExecPayload t_text;
    t_text.bits = 0;
    bool t_made = ctxt.convertExecValue(x_value.type, x_value.payload, kTQExecTypeString, t_text);
    TQExecValueFree(x_value);
    if (!t_made)
    {
        ctxt.status = kTQExecStatusError;
        return Appended::kNoText;
    }
    bool t_appended = x_text.appendString(t_text.stringref);
    TQValueRelease(t_text.stringref);
    return t_appended ? Appended::kDone : Appended::kNoMemory;
}

// As above at the join's position; a value with no text records the code
// (none for 0).
bool AppendOperand(TQExecContext &ctxt, const TQExpression &node, TQExecValue &x_value, JoinedText &x_text,
                   uint16_t code)
{
    // x_value is gone after this call whatever it returns, so callers that fail here have only
    // their other operand left to free.
    Appended t_appended = AppendExecValue(ctxt, x_value, x_text);
    if (t_appended == Appended::kDone)
        return true;
    NodePosition t_position(ctxt, node);
    if (t_appended == Appended::kNoMemory)
        return TQStringsEvalJoinFailed(ctxt);
    // With code 0 the context stays failed but this join adds no entry. "&" passes 0 when it turns
    // an operand into text, while "&&" passes the code of the side concerned.
    if (code != 0)
        ctxt.throwError(code);
    return false;
}

uint32_t TQJoinOperator::collectChain(TQJoinOperator *(&r_chain)[kChainDepth])
{
    // The walk goes from this node down the left operands and the result is then reversed. First &
    // second & third is parsed as (first & second) & third, so the walk meets the outer join first
    // and the swap puts the inner one at index 0. If 40 joins are nested, the outer 32 are taken,
    // and the left operand of r_chain[0] is then a join evaluated like any other operand.
    uint32_t t_count = 0;
    for (TQJoinOperator *t_node = this; t_node != nullptr && t_count < kChainDepth; t_node = t_node->leftJoin())
        r_chain[t_count++] = t_node;
    for (uint32_t i = 0; i < t_count / 2; i++)
        std::swap(r_chain[i], r_chain[t_count - 1 - i]);
    // The count is at least 1, since the walk begins with this node; joinChain uses chain[0]
    // without asking.
    return t_count;
}

// After success the result is in one of three places, to be looked for in this order: r_held when
// r_holding is true, r_direct when it is not null, otherwise x_text. The caller then owns what it
// finds. After failure nothing is held, but x_text may contain the pieces that were joined before
// it.
bool TQJoinOperator::joinChain(TQExecContext &ctxt, TQJoinOperator *const *chain, uint32_t count, bool allow_direct,
                               JoinedText &x_text, TQExecValue &r_held, bool &r_holding, TQStringRef &r_direct)
{
    // The left operand of an innermost "&", or the data every "&" so far
    // joined, kept as it came: two data join as data.
    TQExecValue &t_held = r_held;
    bool &t_holding = r_holding;
    t_held = TQExecValueMakeNone();
    t_holding = false;
    r_direct = nullptr;
    // Text written in the script is appended as it is, without evaluating
    // its node; a lone join of two texts makes their string below instead.
    (void)readsOnlyLiteralsAndVariables();
    // The call above is made for the literal mask it fills and not for its answer. The bits are
    // numbered for the chain collected from this node, so a chain collected from another one must
    // not be passed in.
    bool t_literals = !(allow_direct && count == 1);
    // Appended::kNoText when the operand is not such text.
    auto t_literal = [&](TQJoinOperator &node, TQExpression *operand, uint32_t index) {
        // index numbers the operands: 0 is the left side of the first join, and i + 1 is the right
        // side of chain[i].
        if (!t_literals || (m_literal_operands & (uint64_t(1) << index)) == 0)
            return Appended::kNoText;
        // The cast is sound because the bit is set only for operands found to be TQLiteral nodes.
        // A literal whose value is neither a string nor a name is left for ordinary evaluation.
        TQValueRef t_value = static_cast<TQLiteral *>(operand)->getValue();
        uint32_t t_code = t_value != nullptr ? TQValueGetTypeCode(t_value) : kTQValueTypeCodeNull;
        if (t_code != kTQValueTypeCodeString && t_code != kTQValueTypeCodeName)
            return Appended::kNoText;
        if (x_text.appendString(t_code == kTQValueTypeCodeString ? static_cast<TQStringRef>(t_value)
                                                                  : TQNameGetString(static_cast<TQNameRef>(t_value))))
            return Appended::kDone;
        NodePosition t_position(ctxt, node);
        (void)TQStringsEvalJoinFailed(ctxt);
        return Appended::kNoMemory;
    };
    // A "&&" takes its left operand as text before evaluating its right.
    auto t_space_operand = [&](TQJoinOperator &node, TQExpression *operand, uint32_t index, uint16_t code) {
        Appended t_appended = t_literal(node, operand, index);
        if (t_appended != Appended::kNoText)
            return t_appended == Appended::kDone;
        TQExecValue t_value;
        if (!Operand(ctxt, node, operand, kTQExecTypeNone, code, t_value))
            return false;
        return AppendOperand(ctxt, node, t_value, x_text, code);
    };
    // Adds one right operand to what is joined so far, which is in t_held or in x_text but never
    // in both. While t_holding is true x_text is still empty, and once it has become false it
    // stays false for the rest of the chain.
    auto t_join = [&](TQJoinOperator &node, uint32_t index) {
        if (node.isSpace())
        {
            if (t_holding)
            {
                // Cleared before the call, because AppendOperand consumes t_held even when it
                // fails and the cleanup at the end would otherwise free it again.
                t_holding = false;
                if (!AppendOperand(ctxt, node, t_held, x_text, kTQExecErrorConcatSpaceBadLeft))
                    return false;
            }
            if (!x_text.appendNative(reinterpret_cast<const char_t *>(" "), 1))
            {
                NodePosition t_position(ctxt, node);
                return TQStringsEvalJoinFailed(ctxt);
            }
            return t_space_operand(node, node.right, index, kTQExecErrorConcatSpaceBadRight);
        }
        if (t_literals && (m_literal_operands & (uint64_t(1) << index)) != 0)
        {
            // Text is never data: what is held goes in as text first.
            if (t_holding)
            {
                t_holding = false;
                if (!AppendOperand(ctxt, node, t_held, x_text, 0))
                    return false;
            }
            Appended t_appended = t_literal(node, node.right, index);
            if (t_appended != Appended::kNoText)
                return t_appended == Appended::kDone;
        }
        TQExecValue t_right;
        if (!Operand(ctxt, node, node.right, kTQExecTypeNone, kTQExecErrorConcatBadRight, t_right))
            return false;
        // In data & data & text, the first two become one piece of data that stays in t_held. The
        // text then finds no second piece of data, so t_held is turned into text in x_text and the
        // new operand follows it.
        if (t_holding && IsData(t_held) && IsData(t_right))
        {
            NodePosition t_position(ctxt, node);
            TQDataRef t_data;
            bool t_joined = TQStringsEvalConcatenateData(ctxt, t_held.payload.dataref, t_right.payload.dataref, t_data);
            TQExecValueFree(t_held);
            TQExecValueFree(t_right);
            // Both inputs have been freed, so t_held counts as owned only if the join gave it new
            // data. Leaving t_holding true after a failure would free it twice.
            t_holding = t_joined;
            if (t_joined)
                TQExecValueSetValueRef(t_held, t_data);
            return t_joined;
        }
        // A lone join of two texts makes their string at once.
        TQStringRef t_left_text, t_right_text;
        // Callers that need the text in x_text, because it goes to a variable, pass allow_direct
        // as false and never receive r_direct.
        if (allow_direct && count == 1 && t_holding && IsText(t_held, t_left_text) && IsText(t_right, t_right_text))
        {
            NodePosition t_position(ctxt, node);
            bool t_joined = TQStringsEvalConcatenate(ctxt, t_left_text, t_right_text, r_direct);
            TQExecValueFree(t_held);
            TQExecValueFree(t_right);
            t_holding = false;
            return t_joined;
        }
        if (t_holding)
        {
            t_holding = false;
            if (!AppendOperand(ctxt, node, t_held, x_text, 0))
            {
                // The right operand has been evaluated already and nobody else knows about it, so
                // it is freed before giving up.
                TQExecValueFree(t_right);
                return false;
            }
        }
        return AppendOperand(ctxt, node, t_right, x_text, 0);
    };

    TQJoinOperator &t_first = *chain[0];
    uint32_t t_at = 0;
    bool t_ok;
    // The answer is kept because t_literal appends the text as it answers; asking twice would add
    // the first operand twice.
    Appended t_first_text = Appended::kNoText;
    if (t_first.isSpace())
        t_ok = t_space_operand(t_first, t_first.left, 0, kTQExecErrorConcatSpaceBadLeft);
    else if ((t_first_text = t_literal(t_first, t_first.left, 0)) != Appended::kNoText)
        t_ok = t_first_text == Appended::kDone;
    else
        t_holding = t_ok = Operand(ctxt, t_first, t_first.left, kTQExecTypeNone, kTQExecErrorConcatBadLeft, t_held);
    // t_at moves on only after success, so after a failure it is the index of the join that
    // failed. If chain[0] of three joins fails, on either side, it has recorded its own error and
    // chain[1] and chain[2] then each report a bad left operand, innermost first.
    while (t_ok && t_at < count)
    {
        t_ok = t_join(*chain[t_at], t_at + 1);
        if (t_ok)
            t_at++;
    }

    if (!t_ok)
    {
        if (t_holding)
            TQExecValueFree(t_held);
        t_holding = false;
        // Each join around the one that failed reports its left operand.
        for (uint32_t i = t_at + 1; i < count; i++)
        {
            NodePosition t_position(ctxt, *chain[i]);
            ctxt.throwError(chain[i]->leftCode());
        }
        return false;
    }
    return true;
}

bool TQJoinOperator::plainPieces()
{
    if (m_plain != 0)
        return m_plain == 1;
    // The answer is set to "none" before the work, so each early return below leaves it
    // remembered, a failed allocation included. From then on this node uses the general join.
    m_plain = 2;
    if (!readsOnlyLiteralsAndVariables())
        return false;
    TQJoinOperator *t_chain[kChainDepth];
    uint32_t t_count = collectChain(t_chain);
    // There is one operand more than there are joins.
    Piece *t_pieces = new (std::nothrow) Piece[t_count + 1];
    if (t_pieces == nullptr)
        return false;
    for (uint32_t i = 0; i <= t_count; i++)
    {
        TQExpression *t_operand = i == 0 ? t_chain[0]->left : t_chain[i - 1]->right;
        Piece &t_piece = t_pieces[i];
        // The first two pieces share the innermost join, as its left and right side. In a chain of
        // two joins, pieces 0 and 1 belong to t_chain[0] and piece 2 belongs to t_chain[1].
        t_piece = Piece{nullptr, 0, nullptr, t_chain[i == 0 ? 0 : i - 1]};
        if ((m_variable_operands & (uint64_t(1) << i)) != 0)
        {
            // The node is stored, not the variable it names, because the variable is looked up
            // again in the context of each evaluation.
            t_piece.variable = static_cast<TQVariableReference *>(t_operand);
            continue;
        }
        // Text the script holds for as long as the node: read in place.
        TQValueRef t_value = static_cast<TQLiteral *>(t_operand)->getValue();
        uint32_t t_code = t_value != nullptr ? TQValueGetTypeCode(t_value) : kTQValueTypeCodeNull;
        TQStringRef t_text = t_code == kTQValueTypeCodeString ? static_cast<TQStringRef>(t_value)
                             : t_code == kTQValueTypeCodeName ? TQNameGetString(static_cast<TQNameRef>(t_value))
                                                              : nullptr;
        if (t_text != nullptr)
            t_piece.chars = TQStringPeekNativeChars(t_text, t_piece.length);
        // One literal that is not text, or whose characters cannot be read in place, rules out the
        // whole chain. Pieces are kept only when all of them qualify.
        if (t_piece.chars == nullptr)
        {
            delete[] t_pieces;
            return false;
        }
    }
    // Stored only now that the array is complete, so an abandoned attempt leaves m_pieces null for
    // the destructor.
    m_pieces = t_pieces;
    m_piece_count = uint8_t(t_count + 1);
    m_plain = 1;
    return true;
}

bool TQJoinOperator::plainValues(TQExecContext &ctxt, const TQVariable *target, const TQExecValue **r_values)
{
    for (uint32_t i = 0; i < m_piece_count; i++)
    {
        // The entry for a written piece is left unset in r_values, so only entries of variables
        // may be read.
        if (m_pieces[i].variable == nullptr)
            continue;
        TQVariable *t_variable = m_pieces[i].variable->getPlainVariable(ctxt);
        // The target is refused because its string is about to be changed while the pieces are
        // read. eval passes a null target, which lets every variable through.
        if (t_variable == nullptr || t_variable == target)
            return false;
        const TQExecValue &t_value = t_variable->getExecValue();
        if (t_value.type != kTQExecTypeDouble && t_value.type != kTQExecTypeString && t_value.type != kTQExecTypeName)
            return false;
        // This points into the variable's own storage, so it holds only until that variable
        // changes. The values have to be joined before anything else is evaluated.
        r_values[i] = &t_value;
    }
    return true;
}

TQJoinOperator::Plain TQJoinOperator::appendPlain(TQExecContext &ctxt, const TQExecValue *const *values,
                                                  JoinedText &x_text)
{
    for (uint32_t i = 0; i < m_piece_count; i++)
    {
        const Piece &t_piece = m_pieces[i];
        // The space of a "&&" goes in front of its right operand. Piece 0 is left out because it
        // shares its join with piece 1, and would otherwise start the text with a space.
        bool t_ok = i == 0 || !t_piece.join->isSpace() || x_text.appendSpace();
        if (t_ok && t_piece.variable == nullptr)
            t_ok = x_text.appendNative(t_piece.chars, t_piece.length);
        else if (t_ok && values[i]->type == kTQExecTypeDouble)
            t_ok = x_text.appendReal(ctxt, values[i]->payload.real);
        else if (t_ok)
            t_ok = x_text.appendString(values[i]->type == kTQExecTypeName ? TQNameGetString(values[i]->payload.nameref)
                                                                          : values[i]->payload.stringref);
        if (!t_ok)
        {
            // As the general join records it: where it failed, then each
            // join after it reporting its left operand.
            {
                NodePosition t_position(ctxt, *t_piece.join);
                (void)TQStringsEvalJoinFailed(ctxt);
            }
            // Begins with the first join outside the failing one. Pieces 0 and 1 belong to the
            // same join, so in a chain of three pieces a failure at either of them reports only
            // the join of piece 2.
            for (uint32_t j = i == 0 ? 1 : i; j + 1 < m_piece_count; j++)
            {
                NodePosition t_position(ctxt, *m_pieces[j + 1].join);
                ctxt.throwError(m_pieces[j + 1].join->leftCode());
            }
            return Plain::kFailed;
        }
    }
    return Plain::kJoined;
}

TQJoinOperator::Plain TQJoinOperator::joinPlain(TQExecContext &ctxt, JoinedText &x_text, const TQVariable *target)
{
    const TQExecValue *t_values[kChainDepth + 1];
    // The pieces are a lasting property of the chain, but the values are checked anew each time,
    // since a variable may hold text now and an array later.
    if (!plainPieces() || !plainValues(ctxt, target, t_values))
        return Plain::kNotPlain;
    return appendPlain(ctxt, t_values, x_text);
}

// The joined text as the value, or the join's failure recorded.
void TQJoinOperator::giveJoined(TQExecContext &ctxt, JoinedText &text, TQExecValue &r_value)
{
    TQStringRef t_joined;
    if (text.finish(t_joined))
        TQExecValueSetValueRef(r_value, t_joined);
    else
    {
        NodePosition t_position(ctxt, *this);
        (void)TQStringsEvalJoinFailed(ctxt);
    }
}

void TQJoinOperator::eval(TQExecContext &ctxt, TQExecValue &r_value)
{
    // 2 means an earlier attempt found the chain unsuitable for good. Otherwise the quick way is
    // tried, and because it inspects every operand before appending any, falling through to the
    // general join evaluates nothing twice.
    if (m_plain != 2)
    {
        JoinedText t_text;
        Plain t_plain = joinPlain(ctxt, t_text, nullptr);
        if (t_plain == Plain::kFailed)
            return;
        if (t_plain == Plain::kJoined)
        {
            giveJoined(ctxt, t_text, r_value);
            return;
        }
    }

    TQJoinOperator *t_chain[kChainDepth];
    uint32_t t_count = collectChain(t_chain);
    JoinedText t_text;
    TQExecValue t_held;
    bool t_holding;
    TQStringRef t_direct;
    if (!joinChain(ctxt, t_chain, t_count, true, t_text, t_held, t_holding, t_direct))
        return;
    // Still holding after the last join means every operand was data, so the result is data too
    // and not text.
    if (t_holding)
    {
        r_value = t_held;
        return;
    }
    if (t_direct != nullptr)
    {
        TQExecValueSetValueRef(r_value, t_direct);
        return;
    }
    giveJoined(ctxt, t_text, r_value);
}

bool TQJoinOperator::readsOnlyLiteralsAndVariables()
{
    // Worked out for the chain that starts at this node; an inner join asked separately keeps
    // masks of its own, numbered from its own first operand.
    if (m_reads_only == 0)
    {
        TQJoinOperator *t_chain[kChainDepth];
        uint32_t t_count = collectChain(t_chain);
        bool t_only = true;
        // The masks are filled in even when the answer turns out to be no, because joinChain uses
        // the literal bits in any chain. A chain deeper than kChainDepth has a join as its first
        // operand and so never counts as literals and variables only.
        for (uint32_t i = 0; i <= t_count; i++)
        {
            TQExpression *t_operand = i == 0 ? t_chain[0]->left : t_chain[i - 1]->right;
            // A variable read through a key is not plain, as its keys would have to be evaluated
            // as well.
            auto *t_variable = dynamic_cast<TQVariableReference *>(t_operand);
            if (dynamic_cast<TQLiteral *>(t_operand) != nullptr)
                m_literal_operands |= uint64_t(1) << i;
            else if (t_variable != nullptr && t_variable->getKeyCount() == 0)
                m_variable_operands |= uint64_t(1) << i;
            else
                t_only = false;
        }
        m_reads_only = t_only ? 1 : 2;
    }
    return m_reads_only == 1;
}

bool TQJoinOperator::putIntoVariable(TQExecContext &ctxt, TQVariable *target, bool &r_done)
{
    r_done = false;
    // Besides the condition explained below, each operand has to be text or a plain variable other
    // than the target. Joining a variable into itself therefore leaves r_done false.
    const TQExecValue &t_held = target->getExecValue();
    const TQExecValue *t_values[kChainDepth + 1];
    // Only a string the variable alone holds, with its characters in its own
    // record, is written over; any other goes the usual way.
    if (target->never_set || t_held.type != kTQExecTypeString || !TQStringIsSoleHolderOfItsText(t_held.payload.stringref) ||
        !plainPieces() || !plainValues(ctxt, target, t_values))
        return false;
    // From here the call answers for the whole statement: every failure below is recorded, so the
    // caller must not evaluate the chain again.
    r_done = true;
    TQStringRef t_target;
    if (!target->ensureMutableString(ctxt, t_target))
    {
        NodePosition t_position(ctxt, *this);
        return TQStringsEvalJoinFailed(ctxt);
    }
    // The text is whole before it replaces the old: a join that fails leaves
    // the variable as it was.
    JoinedText t_text;
    Plain t_plain = appendPlain(ctxt, t_values, t_text);
    if (t_plain == Plain::kFailed)
        return false;
    if (!t_text.assignTo(t_target))
    {
        NodePosition t_position(ctxt, *this);
        return TQStringsEvalJoinFailed(ctxt);
    }
    // Announced only once the new text is in place, so a join that failed does not report a
    // change.
    target->notifyChanged(ctxt);
    return true;
}

bool TQJoinOperator::appendToVariable(TQExecContext &ctxt, TQVariable *target, bool &r_done)
{
    r_done = false;
    // Operands that are only literals and variables can be read again without effect, which is
    // what allows this method to give up halfway and leave the chain to the caller. The target
    // must already hold a string, since there is nothing to append to otherwise.
    if (!readsOnlyLiteralsAndVariables() || target->never_set || target->getExecValue().type != kTQExecTypeString)
        return false;
    // The first route serves variables that hold text or numbers. Variables holding other kinds of
    // value fall through to joinChain, which converts them.
    const TQExecValue *t_values[kChainDepth + 1];
    if (plainPieces() && plainValues(ctxt, target, t_values))
    {
        r_done = true;
        TQStringRef t_target;
        if (!target->ensureMutableString(ctxt, t_target))
        {
            NodePosition t_position(ctxt, *this);
            return TQStringsEvalJoinFailed(ctxt);
        }
        // The old length is the way back. The pieces go straight into the variable's string, so
        // after a failure everything from this point on is cut off and the old text remains.
        uindex_t t_before = TQStringGetLength(t_target);
        JoinedText t_text(t_target);
        Plain t_plain = appendPlain(ctxt, t_values, t_text);
        // A short text may still be entirely in the buffer, so without the flush nothing of it
        // would reach the variable.
        if (t_plain == Plain::kJoined && !t_text.flush())
        {
            NodePosition t_position(ctxt, *this);
            (void)TQStringsEvalJoinFailed(ctxt);
            t_plain = Plain::kFailed;
        }
        if (t_plain != Plain::kJoined)
        {
            (void)TQStringRemove(t_target, TQRangeMake(t_before, UINT32_MAX));
            return false;
        }
        target->notifyChanged(ctxt);
        return true;
    }
    TQJoinOperator *t_chain[kChainDepth];
    uint32_t t_count = collectChain(t_chain);
    // An operand that is the target itself (a parameter may be any variable)
    // would see its text grow while it is read.
    auto t_other = [&](TQExpression *operand, uint32_t index) {
        // The chain is known to hold only literals and plain variables by now, so an operand
        // without a variable bit is a literal and cannot be the target.
        if ((m_variable_operands & (uint64_t(1) << index)) == 0)
            return true;
        // A reference that yields no plain variable counts as a clash as well, because it cannot
        // be shown to differ from the target.
        TQVariable *t_read = static_cast<TQVariableReference *>(operand)->getPlainVariable(ctxt);
        return t_read != nullptr && t_read != target;
    };
    bool t_apart = t_other(t_chain[0]->left, 0);
    for (uint32_t i = 0; t_apart && i < t_count; i++)
        t_apart = t_other(t_chain[i]->right, i + 1);
    // Nothing has been changed yet, and r_done is still false, so the caller evaluates the chain
    // in the usual way.
    if (!t_apart)
        return false;

    // Unshared first: a variable holding the same string keeps it as it is.
    TQStringRef t_target;
    if (!target->ensureMutableString(ctxt, t_target))
    {
        r_done = true;
        NodePosition t_position(ctxt, *this);
        return TQStringsEvalJoinFailed(ctxt);
    }
    uindex_t t_before = TQStringGetLength(t_target);
    JoinedText t_text(t_target);
    TQExecValue t_held;
    bool t_holding;
    TQStringRef t_direct;
    // Direct joining is turned off because a string made on its own would bypass the target.
    bool t_ok = joinChain(ctxt, t_chain, t_count, false, t_text, t_held, t_holding, t_direct);
    // Data joined with data stays data: reading plain operands again is not
    // seen, so the caller evaluates the chain as usual.
    if (t_ok && t_holding)
    {
        TQExecValueFree(t_held);
        t_ok = false;
    }
    else
    {
        // Set for success and failure alike: in both cases the chain has been dealt with and the
        // return value says how.
        r_done = true;
        if (t_ok && !t_text.flush())
        {
            NodePosition t_position(ctxt, *this);
            t_ok = TQStringsEvalJoinFailed(ctxt);
        }
    }
    if (!t_ok)
    {
        (void)TQStringRemove(t_target, TQRangeMake(t_before, UINT32_MAX));
        return false;
    }
    target->notifyChanged(ctxt);
    return true;
}

bool TQJoinOperator::putAnyIntoVariable(TQExecContext &ctxt, TQVariableReference &target, TQExecValue &r_value,
                                        bool &r_put)
{
    // This one takes any chain, including operands whose evaluation has effects, so it can never
    // ask the caller to evaluate again. The result always ends in the variable, in r_value or as a
    // failure.
    r_put = false;
    r_value = TQExecValueMakeNone();
    TQJoinOperator *t_chain[kChainDepth];
    uint32_t t_count = collectChain(t_chain);
    JoinedText t_text;
    TQExecValue t_held;
    bool t_holding;
    TQStringRef t_direct;
    if (!joinChain(ctxt, t_chain, t_count, false, t_text, t_held, t_holding, t_direct) || ctxt.isFailed())
    {
        // After a failure of its own joinChain holds nothing. This free is for a join that
        // succeeded while the context had failed.
        if (t_holding)
            TQExecValueFree(t_held);
        return false;
    }
    if (t_holding)
    {
        r_value = t_held;
        return true;
    }
    // Every operand has been read: the target may have been one of them.
    uindex_t t_length;
    // Only a text that never left the buffer, so at most 256 characters, is written straight into
    // the variable. A longer or non-native text, or a target without a plain variable, goes back
    // through r_value.
    const char_t *t_chars = t_text.peekNative(t_length);
    TQVariable *t_variable = t_chars != nullptr ? target.getPlainVariable(ctxt) : nullptr;
    if (t_variable != nullptr)
    {
        if (!t_variable->setNativeString(t_chars, t_length))
        {
            NodePosition t_position(ctxt, *this);
            return TQStringsEvalJoinFailed(ctxt);
        }
        // The variable has its new text by now, so whoever is told about the change sees the
        // finished value.
        t_variable->notifyChanged(ctxt);
        r_put = true;
        return true;
    }
    TQStringRef t_joined;
    if (!t_text.finish(t_joined))
    {
        NodePosition t_position(ctxt, *this);
        return TQStringsEvalJoinFailed(ctxt);
    }
    TQExecValueSetValueRef(r_value, t_joined);
    return true;
}

class TQContainsOperator final : public TQBinaryOperator
{
public:
    TQContainsOperator() : TQBinaryOperator(kTQOperatorContains) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override
    {
        TQStringRef t_left, t_right;
        if (!StringOperand(ctxt, *this, left, kTQExecErrorContainsBadLeft, t_left))
            return;
        if (!StringOperand(ctxt, *this, right, kTQExecErrorContainsBadRight, t_right))
        {
            TQValueRelease(t_left);
            return;
        }
        bool t_result;
        // The text being searched comes first, so the left side is passed first. "is in" uses the
        // same function with its sides the other way round.
        TQStringsEvalContains(ctxt, t_left, t_right, t_result);
        TQValueRelease(t_left);
        TQValueRelease(t_right);
        SetBoolean(r_value, t_result);
    }
};

// "begins with" and "ends with" share their parse.
class TQBeginsEndsOperator : public TQBinaryOperator
{
public:
    using TQBinaryOperator::TQBinaryOperator;
    uint32_t parse(TQScriptLexer &lexer, bool) override
    {
        // Takes the position from the operator word before reading on; errors in eval are recorded
        // there.
        initPosition(lexer);
        if (!NextToken(lexer) || !IsIdentifier(lexer, "with"))
            return Fail(lexer, kTQParseErrorBeginsOrEndsNoWith);
        // The result 1 leaves the right operand for the parser to read. kTQParseOperatorComplete,
        // used further down, says that the operator already has everything it needs.
        return 1;
    }

protected:
    using Test = void (*)(TQExecContext &, TQStringRef, TQStringRef, bool &);
    void evalTest(TQExecContext &ctxt, Test test, TQExecValue &r_value)
    {
        TQStringRef t_left, t_right;
        if (!StringOperand(ctxt, *this, left, kTQExecErrorBeginsOrEndsBadLeft, t_left))
            return;
        if (!StringOperand(ctxt, *this, right, kTQExecErrorBeginsOrEndsBadRight, t_right))
        {
            // The left string is owned from the moment its operand succeeded, so it is released
            // when the right one fails.
            TQValueRelease(t_left);
            return;
        }
        bool t_result;
        test(ctxt, t_left, t_right, t_result);
        TQValueRelease(t_left);
        TQValueRelease(t_right);
        SetBoolean(r_value, t_result);
    }
};

class TQBeginsOperator final : public TQBeginsEndsOperator
{
public:
    TQBeginsOperator() : TQBeginsEndsOperator(kTQOperatorBegins) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override
    {
        evalTest(ctxt, TQStringsEvalBeginsWith, r_value);
    }
};

class TQEndsOperator final : public TQBeginsEndsOperator
{
public:
    TQEndsOperator() : TQBeginsEndsOperator(kTQOperatorEnds) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override
    {
        evalTest(ctxt, TQStringsEvalEndsWith, r_value);
    }
};

bool IsNegative(uint32_t form)
{
    switch (form)
    {
    case kTQIsFormNotAmong:
    case kTQIsFormNot:
    case kTQIsFormNotIn:
    case kTQIsFormNotWithin:
    case kTQIsFormNotStrictly:
        return true;
    default:
        // The forms for the clipboard and drag properties come in pairs, the positive one first,
        // so an odd distance from the first form is a negative. Distance 5 is the negative form of
        // the third property, just as parse computes it.
        return form >= kTQIsFormKeysOfFirst && form <= kTQIsFormKeysOfLast && (form - kTQIsFormKeysOfFirst) % 2 == 1;
    }
}

}  // namespace

bool TQJoinAppendToVariable(TQExecContext &ctxt, TQExpression *join, TQVariable *target, bool &r_done)
{
    // The cast is unchecked, here and in the two functions that follow, so the caller must already
    // know the node is a join, for instance from TQExpressionIsJoin.
    return static_cast<TQJoinOperator *>(join)->appendToVariable(ctxt, target, r_done);
}

bool TQJoinPutIntoVariable(TQExecContext &ctxt, TQExpression *join, TQVariable *target, bool &r_done)
{
    return static_cast<TQJoinOperator *>(join)->putIntoVariable(ctxt, target, r_done);
}

bool TQJoinPutAnyIntoVariable(TQExecContext &ctxt, TQExpression *join, TQVariableReference *target,
                              TQExecValue &r_value, bool &r_put)
{
    return static_cast<TQJoinOperator *>(join)->putAnyIntoVariable(ctxt, *target, r_value, r_put);
}

bool TQExpressionIsJoin(TQExpression *expression)
{
    // TQJoinOperator is private to this source file, so other code cannot make this test for
    // itself.
    return dynamic_cast<TQJoinOperator *>(expression) != nullptr;
}

bool TQJoinReadsOnlyLiteralsAndVariables(TQExpression *expression)
{
    auto *t_join = dynamic_cast<TQJoinOperator *>(expression);
    return t_join != nullptr && t_join->readsOnlyLiteralsAndVariables();
}

// ---- "is" ----

TQIsOperator::TQIsOperator() : TQOperator(kTQOperatorIs) {}

// Chooses m_form from the words after "is", with an optional "not" first. Forms that need a second
// operand return 1; those settled by the words alone, such as "is a number" or "is strictly a
// string", return kTQParseOperatorComplete. For these complete forms eval finds the value being
// tested in right and leaves left unused.
uint32_t TQIsOperator::parse(TQScriptLexer &lexer, bool)
{
    initPosition(lexer);
    if (!NextToken(lexer))
        return Fail(lexer, kTQParseErrorIsNoOperand);
    bool t_negative = false;
    if (FactorIs(lexer, kTQTokenUnary, kTQOperatorNot))
    {
        t_negative = true;
        if (!NextToken(lexer))
            return Fail(lexer, kTQParseErrorIsNoOperand);
    }
    // Captures t_negative by value, so it has to be made after a "not" has been read.
    auto t_pick = [t_negative](uint32_t positive, uint32_t negative) { return t_negative ? negative : positive; };

    if (IsIdentifier(lexer, "strictly"))
    {
        m_form = t_pick(kTQIsFormStrictly, kTQIsFormNotStrictly);
        if (!NextToken(lexer))
            return Fail(lexer, kTQParseErrorStrictlyNoA);
        // "nothing" is accepted both directly after "strictly" and after an article, so "is
        // strictly nothing" and "is strictly a nothing" mean the same.
        if (IsIdentifier(lexer, "nothing"))
        {
            m_type_code = kTQStrictNothing;
            return kTQParseOperatorComplete;
        }
        if (!IsIdentifier(lexer, "a") && !IsIdentifier(lexer, "an"))
            return Fail(lexer, kTQParseErrorStrictlyNoA);
        if (!NextToken(lexer))
            return Fail(lexer, kTQParseErrorStrictlyBadType);
        if (IsIdentifier(lexer, "nothing"))
            m_type_code = kTQStrictNothing;
        else if (IsIdentifier(lexer, "binary"))
        {
            if (!NextToken(lexer) || !IsIdentifier(lexer, "string"))
                return Fail(lexer, kTQParseErrorStrictlyBinaryNoString);
            m_type_code = kTQStrictBinaryString;
        }
        else if (IsIdentifier(lexer, "boolean") || IsIdentifier(lexer, "logical"))
            m_type_code = kTQStrictBoolean;
        else if (IsIdentifier(lexer, "array"))
            m_type_code = kTQStrictArray;
        else if (IsIdentifier(lexer, "string"))
            m_type_code = kTQStrictString;
        else if (IsIdentifier(lexer, "integer"))
            m_type_code = kTQStrictInteger;
        else if (IsIdentifier(lexer, "real"))
            m_type_code = kTQStrictReal;
        else
            return Fail(lexer, kTQParseErrorStrictlyBadType);
        return kTQParseOperatorComplete;
    }

    if (FactorIs(lexer, kTQTokenIn, -1))
    {
        m_form = t_pick(kTQIsFormIn, kTQIsFormNotIn);
        rank = kRankIsIn;
        return 1;
    }
    if (IsIdentifier(lexer, "within"))
    {
        m_form = t_pick(kTQIsFormWithin, kTQIsFormNotWithin);
        return 1;
    }

    const TQKeywordEntry *t_word;
    // A word that is not in the types table already begins the right operand, so it goes back to
    // the lexer. No type code is set on this path, and that is how eval tells a comparison from
    // "is a".
    if (lexer.getLastSymbolType() != kTQSymbolIdentifier || lexer.lookup(kTQTableTypes, t_word) != kTQLexToken)
    {
        // Plain "is" / "is not": the parser reads the right operand.
        lexer.backup();
        m_form = t_pick(kTQIsFormPlain, kTQIsFormNot);
        return 1;
    }

    if (t_word->id == kTypesAmong)
    {
        if (!NextToken(lexer))
            return Fail(lexer, kTQParseErrorIsBadWord);
        if (FactorIs(lexer, kTQTokenThe, -1) && !NextToken(lexer))
            return Fail(lexer, kTQParseErrorIsBadWord);
        const TQKeywordEntry *t_entry;
        if (lexer.lookupFactor(t_entry) != kTQLexToken)
            return Fail(lexer, kTQParseErrorIsAmongBadChunk);
        if (t_entry->token_type == kTQTokenPlural && t_entry->id == kTQChunkChar)
        {
            // Asking for a character among characters becomes the test of "is in": "b" among the
            // chars of "abc" asks whether "abc" contains "b". That is why the rank changes too.
            m_form = t_pick(kTQIsFormIn, kTQIsFormNotIn);
            rank = kRankIsIn;
        }
        else if (t_entry->token_type == kTQTokenPlural && t_entry->id >= kTQChunkLine && t_entry->id <= kTQChunkByte)
        {
            // The range test depends on the plural ids lying in one run from line to byte, so a
            // chunk id added between them would be accepted here.
            m_form = t_pick(kTQIsFormAmong, kTQIsFormNotAmong);
            m_chunk_type = t_entry->id;
        }
        else if (t_entry->token_type == kTQTokenFunction && t_entry->id == kTQIsChunkKeys)
        {
            m_form = t_pick(kTQIsFormAmong, kTQIsFormNotAmong);
            m_chunk_type = kTQIsChunkKeys;
        }
        else
            // "elements", the object plurals and every other word.
            return Fail(lexer, kTQParseErrorIsAmongBadChunk);

        // An optional "of"; after "keys of", "the" and a clipboard or drag
        // data property make a form that takes no further operand.
        TQScriptLexer t_saved;
        // The next words are read on trial, so the lexer's state is saved and put back if "of"
        // does not follow. The saved copy has to be finalized on every way out.
        t_saved.copy(lexer);
        if (!NextToken(lexer) || !FactorIs(lexer, kTQTokenOf, 8))
        {
            lexer.assign(t_saved);
            t_saved.finalize();
            return 1;
        }
        if (m_chunk_type == kTQIsChunkKeys)
        {
            // The point to return to moves past the "of". If the words after it do not name one of
            // the listed properties, the parser reads its operand from just behind "of".
            t_saved.finalize();
            t_saved.copy(lexer);
            if (NextToken(lexer) && FactorIs(lexer, kTQTokenThe, -1) && NextToken(lexer))
            {
                const TQKeywordEntry *t_property;
                if (lexer.lookupFactor(t_property) == kTQLexToken && t_property->token_type == kTQTokenProperty)
                    for (uint32_t i = 0; i < sizeof(kKeysOfProperties) / sizeof(kKeysOfProperties[0]); i++)
                        if (t_property->id == kKeysOfProperties[i])
                        {
                            // Each property takes two form numbers, the positive one first. A
                            // negated test of the third property (i is 2) gives the first form
                            // plus 5, and eval halves that distance to get back to 2.
                            m_form = kTQIsFormKeysOfFirst + 2 * i + (t_negative ? 1 : 0);
                            t_saved.finalize();
                            return kTQParseOperatorComplete;
                        }
            }
            lexer.assign(t_saved);
        }
        t_saved.finalize();
        return 1;
    }

    if (t_word->id == kTypesArticle)
    {
        m_form = t_pick(kTQIsFormPlain, kTQIsFormNot);
        if (!NextToken(lexer))
            return Fail(lexer, kTQParseErrorIsBadWord);
        const TQKeywordEntry *t_type;
        // Ids up to kTypesAmong are the article and "among", which stand in the same table but
        // name no type.
        if (lexer.getLastSymbolType() != kTQSymbolIdentifier || lexer.lookup(kTQTableTypes, t_type) != kTQLexToken ||
            t_type->id <= kTypesAmong)
            return Fail(lexer, kTQParseErrorIsBadType);
        m_type_code = t_type->id;
        if (m_type_code == kTypeAscii && (!NextToken(lexer) || !IsIdentifier(lexer, "string")))
            return Fail(lexer, kTQParseErrorIsBadType);
        return kTQParseOperatorComplete;
    }

    // A type word straight after "is".
    return Fail(lexer, kTQParseErrorIsBadWord);
}

bool TQIsOperator::evalTyped(TQExecContext &ctxt, bool &r_result)
{
    // The operator takes no second operand, so the value tested stands in right; the error code
    // still speaks of the left side.
    TQValueRef t_value;
    if (!ValueOperand(ctxt, *this, right, kTQExecErrorIsBadLeft, t_value))
        return false;
    NodePosition t_at(ctxt, *this);
    bool t_done = true;
    switch (m_type_code)
    {
    case kTypeColor:
        TQEngineEvalIsColor(ctxt, t_value, r_result);
        break;
    case kTypeInteger:
        TQEvalIsAnInteger(ctxt, t_value, r_result);
        break;
    case kTypeBoolean:
        TQEvalIsABoolean(ctxt, t_value, r_result);
        break;
    case kTypeNumber:
        TQEvalIsANumber(ctxt, t_value, r_result);
        break;
    case kTypePoint:
        TQEngineEvalIsPoint(ctxt, t_value, r_result);
        break;
    case kTypeRectangle:
        TQEngineEvalIsRectangle(ctxt, t_value, r_result);
        break;
    case kTypeArray:
        TQArraysEvalIsAnArray(ctxt, t_value, r_result);
        break;
    case kTypeAscii:
        TQStringsEvalIsAscii(ctxt, t_value, r_result);
        break;
    case kTypeDate:
        TQDateTimeEvalIsADate(ctxt, t_value, r_result);
        break;
    default:
        ctxt.throwError(kTQExecErrorIsBadLeft);
        t_done = false;
        break;
    }
    // Every case breaks out of the switch instead of returning, so the value is released here
    // whatever the type code was.
    TQValueRelease(t_value);
    return t_done && !ctxt.isFailed();
}

bool TQIsOperator::evalAmong(TQExecContext &ctxt, bool &r_result)
{
    // The chunk type decides how the operands are read: keys need a name and an array, bytes need
    // data on both sides, and the other chunks are compared as text.
    if (m_chunk_type == kTQIsChunkKeys)
    {
        TQExecValue t_key;
        if (!Operand(ctxt, *this, left, kTQExecTypeName, kTQExecErrorIsBadLeft, t_key))
            return false;
        TQArrayRef t_array;
        ctxt.evalAsArrayOrEmpty(right, kTQExecErrorIsBadRight, t_array);
        TQArraysEvalIsAmongTheKeysOf(ctxt, t_key.payload.nameref, t_array, r_result);
        TQValueRelease(t_array);
        TQExecValueFree(t_key);
        // Failures after the key was read are not checked here. eval looks at the context before
        // it writes a result.
        return true;
    }
    if (m_chunk_type == kTQChunkByte)
    {
        TQExecValue t_left, t_right;
        if (!Operand(ctxt, *this, left, kTQExecTypeData, kTQExecErrorIsBadLeft, t_left))
            return false;
        if (!Operand(ctxt, *this, right, kTQExecTypeData, kTQExecErrorIsBadRight, t_right))
        {
            TQExecValueFree(t_left);
            return false;
        }
        // The data searched is passed first, so the right operand comes before the left.
        TQStringsEvalDataContains(ctxt, t_right.payload.dataref, t_left.payload.dataref, r_result);
        TQExecValueFree(t_left);
        TQExecValueFree(t_right);
        return true;
    }
    TQStringRef t_left, t_right;
    if (!StringOperand(ctxt, *this, left, kTQExecErrorIsBadLeft, t_left))
        return false;
    if (!StringOperand(ctxt, *this, right, kTQExecErrorIsBadRight, t_right))
    {
        TQValueRelease(t_left);
        return false;
    }
    TQStringsEvalIsAmongChunks(ctxt, m_chunk_type, t_left, t_right, r_result);
    TQValueRelease(t_left);
    TQValueRelease(t_right);
    return !ctxt.isFailed();
}

void TQIsOperator::eval(TQExecContext &ctxt, TQExecValue &r_value)
{
    bool t_result = false;
    // Most forms work out the positive question and have the answer turned round at the end. The
    // plain comparison is the exception, as it calls a separate function for "is not".
    bool t_negative = IsNegative(m_form);
    switch (m_form)
    {
    case kTQIsFormPlain:
    case kTQIsFormNot:
        if (m_type_code != 0)
        {
            if (!evalTyped(ctxt, t_result))
                return;
            break;
        }
        // Two numbers are equal as the comparison would find them: within
        // its tolerance.
        if (t_negative)
            EvalComparison(ctxt, *this, TQEvalIsNotEqualTo, r_value, [](int32_t order) { return order != 0; });
        else
            EvalComparison(ctxt, *this, TQEvalIsEqualTo, r_value, [](int32_t order) { return order == 0; });
        // EvalComparison has already written r_value or recorded its failure, so the shared ending
        // must not run: it would overwrite the result with t_result.
        return;
    case kTQIsFormStrictly:
    case kTQIsFormNotStrictly: {
        TQValueRef t_value;
        if (!ValueOperand(ctxt, *this, right, kTQExecErrorIsBadLeft, t_value))
            return;
        // m_type_code holds a TQStrictKind for these forms and a type code of the keyword table
        // for "is a". The form has to be known before the number can be read.
        t_result = TQEvalIsStrictly(t_value, TQStrictKind(m_type_code));
        TQValueRelease(t_value);
        break;
    }
    case kTQIsFormAmong:
    case kTQIsFormNotAmong:
        if (!evalAmong(ctxt, t_result))
            return;
        break;
    case kTQIsFormIn:
    case kTQIsFormNotIn: {
        TQStringRef t_left, t_right;
        if (!StringOperand(ctxt, *this, left, kTQExecErrorIsBadLeft, t_left))
            return;
        if (!StringOperand(ctxt, *this, right, kTQExecErrorIsBadRight, t_right))
        {
            TQValueRelease(t_left);
            return;
        }
        // The right side is the text searched: "ell" is in "hello" asks whether "hello" contains
        // "ell".
        TQStringsEvalContains(ctxt, t_right, t_left, t_result);
        TQValueRelease(t_left);
        TQValueRelease(t_right);
        break;
    }
    case kTQIsFormWithin:
    case kTQIsFormNotWithin: {
        TQExecValue t_point, t_rectangle;
        if (!Operand(ctxt, *this, left, kTQExecTypePoint, kTQExecErrorIsBadLeft, t_point) ||
            !Operand(ctxt, *this, right, kTQExecTypeRectangle, kTQExecErrorIsBadRight, t_rectangle))
            return;
        TQEngineEvalIsWithin(ctxt, t_point.payload.point, t_rectangle.payload.rectangle, t_result);
        break;
    }
    default:
    {
        // The key tests of the clipboard and drag data, in the order of
        // kKeysOfProperties.
        static const struct
        {
            bool drag_board;
            TQClipboardView view;
        } kBoards[] = {{true, kTQClipboardViewPlain}, {false, kTQClipboardViewPlain},
                       {false, kTQClipboardViewRaw},  {true, kTQClipboardViewRaw},
                       {false, kTQClipboardViewFull}, {true, kTQClipboardViewFull}};
        // Keeps the index into kBoards within the table, and turns a form that no case above
        // handles into an error.
        if (m_form < kTQIsFormKeysOfFirst || m_form > kTQIsFormKeysOfLast)
        {
            NodePosition t_at(ctxt, *this);
            ctxt.throwError(kTQExecErrorIsBadLeft);
            return;
        }
        // The form takes no operand after the property: the key stands alone.
        TQExecValue t_key;
        if (!Operand(ctxt, *this, right, kTQExecTypeName, kTQExecErrorIsBadLeft, t_key))
            return;
        // Both forms of a pair use the same board: distances 4 and 5 from the first form each give
        // index 2. Which of the two it was has been read by IsNegative already.
        const auto &t_board = kBoards[(m_form - kTQIsFormKeysOfFirst) / 2];
        TQPasteboardEvalIsAmongTheKeysOf(ctxt, t_board.drag_board, t_board.view, t_key.payload.nameref, t_result);
        TQExecValueFree(t_key);
        break;
    }
    }
    // Several cases above leave failures for this test, so a new case has only to free its
    // operands and break.
    if (ctxt.isFailed())
        return;
    SetBoolean(r_value, t_negative ? !t_result : t_result);
}

// ---- "there is" ----

TQThereOperator::TQThereOperator() : TQOperator(kTQOperatorThere) {}

TQThereOperator::~TQThereOperator()
{
    // Null unless parse read an object chunk; the node owns it from then on.
    delete m_object;
}

// Leaves the node in one of two shapes. With a word from kTQTableThere, m_kind and right are set;
// without one, m_object holds a parsed object chunk. eval tells them apart by whether m_object is
// null.
uint32_t TQThereOperator::parse(TQScriptLexer &lexer, bool)
{
    initPosition(lexer);
    if (!NextToken(lexer) || !FactorIs(lexer, kTQTokenBinary, kTQOperatorIs))
        return Fail(lexer, kTQParseErrorThereNoIs);
    if (!NextToken(lexer))
        return Fail(lexer, kTQParseErrorThereIsBadObject);
    if (FactorIs(lexer, kTQTokenUnary, kTQOperatorNot))
    {
        m_form = kTQIsFormNot;
        if (!NextToken(lexer))
            return Fail(lexer, kTQParseErrorThereIsBadObject);
    }
    const TQKeywordEntry *t_entry;
    // The article is optional and only skipped, so "there is a file" and "there is file" are read
    // alike.
    if (lexer.getLastSymbolType() == kTQSymbolIdentifier && lexer.lookup(kTQTableTypes, t_entry) == kTQLexToken &&
        t_entry->id == kTypesArticle)
    {
        if (!NextToken(lexer))
            return Fail(lexer, kTQParseErrorThereIsBadObject);
    }
    if (lexer.getLastSymbolType() == kTQSymbolIdentifier && lexer.lookup(kTQTableThere, t_entry) == kTQLexToken)
    {
        // The operand is parsed here and not left to the outer parser, so the node is complete
        // when this returns.
        m_kind = t_entry->id;
        if (lexer.parseExpression(true, false, right) != 1)
        {
            // The pointer is cleared so that no later use or deletion can reach the freed
            // expression.
            delete right;
            right = nullptr;
            return Fail(lexer, kTQParseErrorThereIsBadOperand);
        }
        return kTQParseOperatorComplete;
    }
    // The word just read is the start of the object reference, so it is given back before the
    // chunk parses. An article skipped above stays skipped.
    lexer.backup();
    TQChunk *t_object = new (std::nothrow) TQChunk(kTQChunkKindObject);
    if (t_object == nullptr || t_object->parse(lexer, false) != 1)
    {
        delete t_object;
        return Fail(lexer, kTQParseErrorThereIsBadObject);
    }
    // Taken over only after a successful parse, so m_object is never a half-read chunk.
    m_object = t_object;
    return kTQParseOperatorComplete;
}

void TQThereOperator::eval(TQExecContext &ctxt, TQExecValue &r_value)
{
    if (m_object != nullptr)
    {
        // Each of the two functions gives the finished answer, negation included, which is why
        // this branch returns before the turning round at the end.
        bool t_exists = false;
        if (m_form == kTQIsFormNot)
            TQInterfaceEvalThereIsNotAnObject(ctxt, *m_object, t_exists);
        else
            TQInterfaceEvalThereIsAnObject(ctxt, *m_object, t_exists);
        SetBoolean(r_value, t_exists);
        return;
    }
    TQStringRef t_path;
    if (!StringOperand(ctxt, *this, right, kTQExecErrorThereIsBadOperand, t_path))
        return;
    NodePosition t_at(ctxt, *this);
    bool t_result = false;
    bool t_done = false;
    switch (m_kind)
    {
    case kThereFile:
    case kThereFolder:
    case kThereUrl:
        // The security check runs before the disk is touched. When it refuses, t_done stays false
        // and no result is written, so a refusal does not look like "no such file".
        if (TQExecContextCheckSecurityDisk(ctxt))
        {
            t_result = TQSystemFileOrFolderExists(t_path, m_kind == kThereFile);
            t_done = true;
        }
        break;
    case kThereProcess:
        TQFilesEvalThereIsAProcess(ctxt, t_path, false, t_result);
        t_done = true;
        break;
    default:
        ctxt.throwError(kTQExecErrorThereIsBadOperand);
        break;
    }
    // The path is owned from StringOperand on, and every case breaks to this point, so it is
    // released even when the check refused.
    TQValueRelease(t_path);
    if (!t_done || ctxt.isFailed())
        return;
    SetBoolean(r_value, m_form == kTQIsFormNot ? !t_result : t_result);
}

// ---- the comma ----

TQCommaExpression::TQCommaExpression()
{
    // TQOperatorCreate sets the same rank, but setting it here also covers a node that is created
    // directly.
    rank = kTQRankComma;
}

void TQCommaExpression::eval(TQExecContext &ctxt, TQExecValue &r_value)
{
    // The comma makes one text out of two: 10 and 20 become "10,20". Both sides are evaluated as
    // strings, left first, and their failures use the codes of the "&" operator.
    TQStringRef t_left;
    if (!ctxt.evalAsString(left, kTQExecErrorConcatBadLeft, t_left))
        return;
    TQStringRef t_right;
    if (!ctxt.evalAsString(right, kTQExecErrorConcatBadRight, t_right))
    {
        TQValueRelease(t_left);
        return;
    }
    TQStringRef t_joined;
    bool t_made = TQStringsEvalConcatenateWithComma(ctxt, t_left, t_right, t_joined);
    TQValueRelease(t_left);
    TQValueRelease(t_right);
    if (!t_made)
        return;
    if (ctxt.isFailed())
    {
        // The join can succeed in a context that has failed; the new string is then released
        // because it is not handed on.
        TQValueRelease(t_joined);
        return;
    }
    r_value.payload.stringref = t_joined;
    r_value.type = kTQExecTypeString;
}

// ---- the factory ----

int32_t TQOperatorRank(uint16_t id)
{
    // The comma is asked for first, so its rank does not depend on where its id lies relative to
    // the table. Any other id beyond kTQOperatorEnds would index past the end and is given the
    // rank of an operand.
    if (id == kTQOperatorComma)
        return kTQRankComma;
    return id <= kTQOperatorEnds ? kRanks[id] : kTQExpressionRankOperand;
}

// Returns a node the caller owns, or null when memory runs out. An id without a class of its own
// gives a plain TQExpression and not null, so null means only a failed allocation.
TQExpression *TQOperatorCreate(uint16_t id)
{
    TQExpression *t_node;
    switch (id)
    {
    case kTQOperatorGroup: t_node = new (std::nothrow) TQGroupOperator; break;
    case kTQOperatorNot: t_node = new (std::nothrow) TQNotOperator; break;
    case kTQOperatorBitNot: t_node = new (std::nothrow) TQBitNotOperator; break;
    case kTQOperatorPower: t_node = new (std::nothrow) TQPowerOperator; break;
    case kTQOperatorThere: t_node = new (std::nothrow) TQThereOperator; break;
    case kTQOperatorMultiply: t_node = new (std::nothrow) TQTimesOperator; break;
    case kTQOperatorDivide: t_node = new (std::nothrow) TQOverOperator; break;
    case kTQOperatorDiv: t_node = new (std::nothrow) TQDivOperator; break;
    case kTQOperatorMod: t_node = new (std::nothrow) TQModOperator; break;
    case kTQOperatorPlus: t_node = new (std::nothrow) TQPlusOperator; break;
    case kTQOperatorMinus: t_node = new (std::nothrow) TQMinusOperator; break;
    case kTQOperatorConcat:
    // Both joins share one class and are told apart by the id passed in, which lets a chain mix
    // them freely.
    case kTQOperatorConcatSpace: t_node = new (std::nothrow) TQJoinOperator(id); break;
    case kTQOperatorLess: t_node = new (std::nothrow) TQLessOperator; break;
    case kTQOperatorLessOrEqual: t_node = new (std::nothrow) TQLessOrEqualOperator; break;
    case kTQOperatorGreaterOrEqual: t_node = new (std::nothrow) TQGreaterOrEqualOperator; break;
    case kTQOperatorGreater: t_node = new (std::nothrow) TQGreaterOperator; break;
    case kTQOperatorContains: t_node = new (std::nothrow) TQContainsOperator; break;
    case kTQOperatorNotEqual: t_node = new (std::nothrow) TQNotEqualOperator; break;
    case kTQOperatorEqual: t_node = new (std::nothrow) TQEqualOperator; break;
    case kTQOperatorIs: t_node = new (std::nothrow) TQIsOperator; break;
    case kTQOperatorBitAnd: t_node = new (std::nothrow) TQBitAndOperator; break;
    case kTQOperatorBitXor: t_node = new (std::nothrow) TQBitXorOperator; break;
    case kTQOperatorBitOr: t_node = new (std::nothrow) TQBitOrOperator; break;
    case kTQOperatorAnd: t_node = new (std::nothrow) TQAndOperator; break;
    case kTQOperatorOr: t_node = new (std::nothrow) TQOrOperator; break;
    case kTQOperatorWrap: t_node = new (std::nothrow) TQWrapOperator; break;
    case kTQOperatorBegins: t_node = new (std::nothrow) TQBeginsOperator; break;
    case kTQOperatorEnds: t_node = new (std::nothrow) TQEndsOperator; break;
    case kTQOperatorComma: t_node = new (std::nothrow) TQCommaExpression; break;
    default: t_node = new (std::nothrow) TQExpression; break;
    }
    // The rank is set in this one place for every class, so the node classes need not know theirs.
    // TQIsOperator::parse may change it later, when the words that follow make it "is in".
    if (t_node != nullptr)
        t_node->rank = TQOperatorRank(id);
    return t_node;
}
