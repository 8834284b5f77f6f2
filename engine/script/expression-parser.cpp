// The expression parser: one left-to-right pass with one token of look-ahead,
// no operator stack. The last node placed and the up links stand in for the
// stack; precedence is settled by climbing the up links from the last node.
#include "engine/runtime/globals.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/handler-call.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
#include "engine/script/literal.h"
#include "engine/script/parse-factories.h"
#include "engine/script/variable.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <cmath>
#include <limits>
#include <new>

bool g_explicit_variables = false;

namespace
{

// Nesting of the parse in progress: one level per expression being parsed
// and per open group.
uint32_t s_nesting = 0;

bool ParseErrorsHoldAnError()
{
    return TQParseErrors != nullptr && TQParseErrors->getCount() != 0;
}

// A literal of a built-in constant; null when out of memory.
TQExpression *MakeConstant(const TQBuiltinConstant &constant)
{
    TQValueRef t_value = nullptr;
    bool t_made = true;
    switch (constant.kind)
    {
    case kTQConstantReal:
    case kTQConstantInteger:
    case kTQConstantInfinity: {
        double t_number = constant.kind == kTQConstantReal      ? constant.value.real
                          : constant.kind == kTQConstantInteger ? double(constant.value.integer)
                                                                : std::numeric_limits<double>::infinity();
        TQNumberRef t_ref;
        t_made = TQNumberCreateWithReal(t_number, t_ref);
        t_value = t_ref;
        break;
    }
    case kTQConstantText: {
        TQStringRef t_ref;
        t_made = TQStringCreateWithCString(constant.value.text, t_ref);
        t_value = t_ref;
        break;
    }
    case kTQConstantNul: {
        const char_t t_nul = 0;
        TQStringRef t_ref;
        t_made = TQStringCreateWithNativeChars(&t_nul, 1, t_ref);
        t_value = t_ref;
        break;
    }
    case kTQConstantTrue:
        t_value = TQValueRetain(kTQTrue);
        break;
    case kTQConstantFalse:
        t_value = TQValueRetain(kTQFalse);
        break;
    default:
        t_value = TQValueRetain(kTQEmptyString);
        break;
    }
    if (!t_made)
        return nullptr;
    // Repeated constants share one value.
    TQValueRef t_unique;
    if (!TQValueInterAndRelease(t_value, t_unique))
        return nullptr;
    TQExpression *t_literal = TQLiteralCreate(t_unique);
    TQValueRelease(t_unique);
    return t_literal;
}

// An operator node of the id; null without an operator factory.
TQExpression *MakeOperator(uint16_t id)
{
    return g_parse_factories.operator_node != nullptr ? g_parse_factories.operator_node(id) : nullptr;
}

// The state of one parse, with the moves the rules share.
class ExpressionParse
{
public:
    ExpressionParse(TQScriptLexer &lexer, bool single_factor, bool commas, bool after_the, TQExpression *&r_root)
        : m_lexer(lexer), m_root(r_root), m_the_form(after_the), m_single_factor(single_factor), m_commas(commas),
          m_commas_allowed(commas), m_nesting_at_start(s_nesting)
    {
        m_root = nullptr;
    }
    ~ExpressionParse()
    {
        s_nesting = m_nesting_at_start;
        m_saved.finalize();
    }
    ExpressionParse(const ExpressionParse &) = delete;
    ExpressionParse &operator=(const ExpressionParse &) = delete;

    uint32_t run();

private:
    enum Outcome
    {
        kGoOn,
        kSucceed,
        kFail,
    };

    Outcome fail(uint16_t code)
    {
        m_lexer.recordParseError(code);
        return kFail;
    }
    // Records the code and destroys a node that was not placed.
    Outcome failWith(TQExpression *node, uint16_t code)
    {
        delete node;
        return fail(code);
    }

    Outcome placeOperand(TQExpression *node, bool keep_the_form);
    Outcome placeUnary(TQExpression *node);
    Outcome round();
    Outcome operand(TQSymbolType type);
    Outcome word(TQSymbolType type);
    Outcome byTokenType(const TQKeywordEntry &entry);
    Outcome unaryOperator(uint16_t id, bool sign);
    Outcome binaryOperator(uint16_t id);
    Outcome comma();
    Outcome closeGroup();
    Outcome propertyOrWord(bool have_entry);
    Outcome functionWord(uint16_t id);
    Outcome standingWord();
    Outcome chunk();
    bool signIsUnary() const;
    bool enterGroup();

    TQScriptLexer &m_lexer;
    TQExpression *&m_root;
    TQExpression *m_last = nullptr;
    uint32_t m_depth = 0;
    bool m_expect_operand = true;
    bool m_the_form = false;
    bool m_single_factor;
    bool m_commas;
    bool m_commas_allowed;
    uint32_t m_nesting_at_start;
    TQScriptLexer m_saved;
};

uint32_t ExpressionParse::run()
{
    if (s_nesting >= kTQParseNestingLimit)
    {
        fail(kTQParseErrorBadFactor);
        return 0;
    }
    s_nesting += 1;
    for (;;)
    {
        Outcome t_outcome = round();
        if (t_outcome == kSucceed)
            return 1;
        if (t_outcome == kFail)
            return 0;
    }
}

ExpressionParse::Outcome ExpressionParse::placeOperand(TQExpression *node, bool keep_the_form)
{
    if (m_last == nullptr)
    {
        m_root = node;
        m_last = node;
    }
    else
    {
        m_last->right = node;
        node->up = m_last;
    }
    if (!keep_the_form)
        m_the_form = false;
    m_expect_operand = false;
    return m_depth == 0 && m_single_factor ? kSucceed : kGoOn;
}

ExpressionParse::Outcome ExpressionParse::placeUnary(TQExpression *node)
{
    uint32_t t_parsed = node->parse(m_lexer, m_the_form);
    if (t_parsed == 0)
    {
        delete node;
        return kFail;
    }
    if (m_last != nullptr && m_last->right != nullptr)
        return failWith(node, kTQParseErrorOperandTaken);
    if (m_last == nullptr)
        m_root = node;
    else
    {
        m_last->right = node;
        node->up = m_last;
    }
    m_last = node;
    if (t_parsed == kTQParseOperatorComplete)
    {
        m_expect_operand = false;
        return m_depth == 0 && m_single_factor ? kSucceed : kGoOn;
    }
    m_expect_operand = true;
    return kGoOn;
}

bool ExpressionParse::signIsUnary() const
{
    if (m_last == nullptr)
        return true;
    if (m_last->rank == kTQRankGroup && m_last->right == nullptr)
        return true;
    return m_last->left != nullptr && m_last->right == nullptr;
}

ExpressionParse::Outcome ExpressionParse::round()
{
    TQSymbolType t_type;
    TQLexResult t_read = m_lexer.next(t_type);
    if (t_read != kTQLexToken)
    {
        if (m_expect_operand)
            return fail(kTQParseErrorMissingOperand);
        if (m_depth > 0)
            return fail(kTQParseErrorUnclosedGroup);
        return kSucceed;
    }

    if (!m_expect_operand)
    {
        bool t_continues = t_type == kTQSymbolOperator || t_type == kTQSymbolMinus ||
                           t_type == kTQSymbolRightParen || t_type == kTQSymbolComma;
        const TQKeywordEntry *t_entry;
        if (!t_continues && t_type == kTQSymbolIdentifier && m_lexer.lookupFactor(t_entry) == kTQLexToken &&
            (t_entry->token_type == kTQTokenUnary || t_entry->token_type == kTQTokenBinary))
            t_continues = true;
        if (!t_continues)
        {
            if (m_depth > 0)
                return fail(kTQParseErrorOperatorExpected);
            m_lexer.backup();
            return kSucceed;
        }
    }
    return operand(t_type);
}

ExpressionParse::Outcome ExpressionParse::operand(TQSymbolType type)
{
    if (m_expect_operand && (type == kTQSymbolLiteral || type == kTQSymbolNumber))
    {
        TQStringRef t_string = m_lexer.getTokenString();
        if (type == kTQSymbolNumber)
        {
            double t_number;
            if (!TQStringToReal(t_string, t_number))
                return fail(kTQParseErrorBadNumberOrName);
            // Arithmetic on the literal reads the number without converting.
            (void)TQStringSetNumericValue(t_string, t_number);
        }
        TQExpression *t_literal = type == kTQSymbolLiteral ? TQLiteralCreate(m_lexer.getTokenName())
                                                           : TQLiteralCreate(t_string);
        if (t_literal == nullptr)
            return fail(kTQParseErrorBadFactor);
        Outcome t_outcome = placeOperand(t_literal, true);
        t_literal->parse(m_lexer, m_the_form);
        return t_outcome;
    }
    if (type == kTQSymbolComma)
        return comma();
    return word(type);
}

ExpressionParse::Outcome ExpressionParse::word(TQSymbolType type)
{
    const TQKeywordEntry *t_entry = nullptr;
    bool t_found = type != kTQSymbolLiteral && m_lexer.getTokenLength() != 0 &&
                   m_lexer.lookupFactor(t_entry) == kTQLexToken;
    if (t_found && m_the_form && t_entry->token_type == kTQTokenChunk && t_entry->id == kTQChunkUrl)
        return propertyOrWord(true);
    if (t_found)
        return byTokenType(*t_entry);

    if (m_the_form)
    {
        if (m_lexer.getTokenLength() == 0)
            return fail(kTQParseErrorBadFactor);
        return propertyOrWord(false);
    }
    if (type != kTQSymbolIdentifier)
        return fail(kTQParseErrorBadFactor);
    return standingWord();
}

// An identifier that is no keyword: a constant, a script function call or a
// variable.
ExpressionParse::Outcome ExpressionParse::standingWord()
{
    TQExpression *t_constant;
    if (m_lexer.findConstant(t_constant) == kTQLexToken)
    {
        if (t_constant == nullptr)
            return fail(kTQParseErrorBadFactor);
        Outcome t_outcome = placeOperand(t_constant, false);
        t_constant->parse(m_lexer, false);
        return t_outcome;
    }

    TQNameRef t_name = TQValueRetain(m_lexer.getTokenName());
    bool t_bracket = false;
    bool t_call = false;
    {
        // One token of look-ahead, read on a copy so the lexer stays put
        // and any error of that token is recorded once, when it is read.
        TQScriptLexer t_peek;
        t_peek.copy(m_lexer);
        TQSymbolType t_type;
        TQErrorLockCount += 1;
        if (t_peek.next(t_type) == kTQLexToken)
        {
            t_call = t_type == kTQSymbolLeftParen;
            t_bracket = t_type == kTQSymbolLeftBracket;
        }
        TQErrorLockCount -= 1;
        t_peek.finalize();
    }

    if (t_call)
    {
        TQFunctionCall *t_node = new (std::nothrow) TQFunctionCall(t_name);
        TQValueRelease(t_name);
        if (t_node == nullptr)
            return fail(kTQParseErrorBadFactor);
        if (t_node->parse(m_lexer, false) == 0)
        {
            delete t_node;
            return kFail;
        }
        return placeOperand(t_node, false);
    }

    Outcome t_outcome;
    TQVariableReference *t_reference = nullptr;
    if (m_lexer.findVariable(t_name, t_reference) == kTQLexToken)
        t_outcome = kGoOn;
    else if (g_explicit_variables)
        t_outcome = fail(kTQParseErrorBadNumberOrName);
    else if ((t_bracket ? m_lexer.findOrAddVariable(t_name, kTQEmptyString, t_reference)
                        : m_lexer.findOrAddImplicitVariable(t_name, t_reference)) != kTQLexToken)
        t_outcome = fail(kTQParseErrorBadFactor);
    else
        t_outcome = kGoOn;
    TQValueRelease(t_name);
    if (t_reference == nullptr)
        return t_outcome;
    if (t_reference->parseKeys(m_lexer) == 0 || t_reference->parse(m_lexer, false) == 0)
    {
        delete t_reference;
        return fail(kTQParseErrorBadFactor);
    }
    return placeOperand(t_reference, false);
}

ExpressionParse::Outcome ExpressionParse::byTokenType(const TQKeywordEntry &entry)
{
    switch (entry.token_type)
    {
    case kTQTokenThe:
        m_the_form = true;
        return kGoOn;
    case kTQTokenChunk:
        return chunk();
    case kTQTokenFunction:
        return functionWord(entry.id);
    case kTQTokenProperty:
        return propertyOrWord(true);
    case kTQTokenUnary:
        return unaryOperator(entry.id, false);
    case kTQTokenBinary:
        return binaryOperator(entry.id);
    case kTQTokenSign:
        if (signIsUnary())
            return unaryOperator(entry.id, true);
        return binaryOperator(entry.id);
    case kTQTokenLeftParen:
        if (!enterGroup())
            return kFail;
        return unaryOperator(kTQOperatorGroup, false);
    case kTQTokenRightParen:
        return closeGroup();
    default:
        m_lexer.backup();
        return fail(kTQParseErrorBadFactor);
    }
}

bool ExpressionParse::enterGroup()
{
    if (s_nesting >= kTQParseNestingLimit)
    {
        fail(kTQParseErrorBadFactor);
        return false;
    }
    s_nesting += 1;
    m_depth += 1;
    m_commas_allowed = true;
    return true;
}

ExpressionParse::Outcome ExpressionParse::unaryOperator(uint16_t id, bool sign)
{
    TQExpression *t_node = MakeOperator(id);
    if (t_node == nullptr)
        return fail(kTQParseErrorBadFactor);
    if (sign)
        t_node->rank = kTQRankUnary;
    return placeUnary(t_node);
}

ExpressionParse::Outcome ExpressionParse::binaryOperator(uint16_t id)
{
    if (m_expect_operand)
        return fail(kTQParseErrorOperandExpected);
    TQExpression *t_node = MakeOperator(id);
    if (t_node == nullptr)
        return fail(kTQParseErrorBadFactor);
    uint32_t t_parsed = t_node->parse(m_lexer, m_the_form);
    if (t_parsed == 0)
    {
        delete t_node;
        return kFail;
    }
    if (!m_lexer.insertOperator(t_node, m_last, m_root))
        return kFail;
    if (t_parsed == kTQParseOperatorComplete)
    {
        t_node->right = t_node->left;
        t_node->left = nullptr;
        m_expect_operand = false;
        return m_depth == 0 && m_single_factor ? kSucceed : kGoOn;
    }
    m_expect_operand = true;
    return kGoOn;
}

ExpressionParse::Outcome ExpressionParse::comma()
{
    if (m_expect_operand)
    {
        if (m_commas_allowed)
            return fail(kTQParseErrorOperandExpected);
        // 'f(, 2)': an empty parameter.
        TQExpression *t_empty = TQLiteralCreate(kTQEmptyName);
        if (t_empty == nullptr)
            return fail(kTQParseErrorBadFactor);
        placeOperand(t_empty, false);
        t_empty->parse(m_lexer, false);
        m_lexer.backup();
        return kSucceed;
    }
    if (!m_commas_allowed)
    {
        m_lexer.backup();
        return kSucceed;
    }
    TQExpression *t_node = MakeOperator(kTQOperatorComma);
    if (t_node == nullptr)
        return fail(kTQParseErrorBadFactor);
    if (!m_lexer.insertOperator(t_node, m_last, m_root))
        return kFail;
    t_node->parse(m_lexer, m_the_form);
    m_expect_operand = true;
    return kGoOn;
}

ExpressionParse::Outcome ExpressionParse::closeGroup()
{
    if (m_depth == 0)
    {
        if (m_expect_operand)
            return fail(kTQParseErrorMissingOperand);
        m_lexer.backup();
        return kSucceed;
    }
    // An empty group or a dangling operator still wants its operand; a node
    // that read its own operand ('there is a button 1') is complete without
    // a right side.
    if (m_expect_operand || m_last == nullptr)
        return fail(kTQParseErrorMissingOperand);
    TQExpression *t_group = m_last;
    while (t_group->rank != kTQRankGroup && t_group->up != nullptr)
        t_group = t_group->up;
    t_group->rank = kTQExpressionRankOperand;
    m_depth -= 1;
    s_nesting -= 1;
    m_last = t_group->up != nullptr ? t_group->up : t_group;
    if (m_depth == 0)
    {
        m_commas_allowed = m_commas;
        if (m_single_factor)
            return kSucceed;
    }
    return kGoOn;
}

// A property word, a word after "the", or "url" after "the": a property
// expression when one parses, otherwise what the rules make of the word.
ExpressionParse::Outcome ExpressionParse::propertyOrWord(bool property_word)
{
    if (g_parse_factories.property != nullptr)
    {
        // A trial: its errors are not recorded, and on failure the lexer goes
        // back to just after the word.
        m_saved.copy(m_lexer);
        m_lexer.backup();
        TQErrorLockCount += 1;
        TQExpression *t_property = g_parse_factories.property();
        uint32_t t_parsed = t_property != nullptr ? t_property->parse(m_lexer, m_the_form) : 0;
        TQErrorLockCount -= 1;
        if (t_parsed != 0)
            return placeOperand(t_property, false);
        // A property after "the" with nothing to name its object says so.
        uint16_t t_failure = t_property != nullptr && g_parse_factories.property_failure != nullptr
                                 ? g_parse_factories.property_failure(t_property)
                                 : 0;
        delete t_property;
        if (m_the_form && t_failure == kTQParseErrorPropertyNoObject)
            return fail(t_failure);
        m_lexer.assign(m_saved);
    }
    if (!property_word)
        // 'the foo' would be a script function call, not built yet.
        return fail(kTQParseErrorBadFactor);
    if (m_the_form || g_explicit_variables)
        return fail(kTQParseErrorProperty);
    TQExpression *t_literal = TQLiteralCreate(m_lexer.getTokenName());
    if (t_literal == nullptr)
        return fail(kTQParseErrorBadFactor);
    Outcome t_outcome = placeOperand(t_literal, false);
    t_literal->parse(m_lexer, false);
    return t_outcome;
}

// A chunk or object expression reads its own words from the chunk word on.
ExpressionParse::Outcome ExpressionParse::chunk()
{
    m_lexer.backup();
    TQExpression *t_chunk = g_parse_factories.chunk != nullptr ? g_parse_factories.chunk() : nullptr;
    if (t_chunk == nullptr || t_chunk->parse(m_lexer, m_the_form) == 0)
        return failWith(t_chunk, kTQParseErrorBadChunk);
    return placeOperand(t_chunk, false);
}

ExpressionParse::Outcome ExpressionParse::functionWord(uint16_t id)
{
    TQExpression *t_node = g_parse_factories.function != nullptr ? g_parse_factories.function(id) : nullptr;
    if (t_node == nullptr)
        return fail(kTQParseErrorBadFunction);
    m_saved.copy(m_lexer);
    bool t_the_form = m_the_form;
    if (t_node->parse(m_lexer, t_the_form) != 0)
        return placeOperand(t_node, false);
    delete t_node;
    if (t_the_form || ParseErrorsHoldAnError())
        return fail(kTQParseErrorBadFunction);

    // Not a call after all: the word stands for itself.
    m_lexer.assign(m_saved);
    if (g_explicit_variables)
        return fail(kTQParseErrorBadNumberOrName);
    TQExpression *t_literal = TQLiteralCreate(m_lexer.getTokenName());
    if (t_literal == nullptr)
        return fail(kTQParseErrorBadFactor);
    Outcome t_outcome = placeOperand(t_literal, false);
    t_literal->parse(m_lexer, t_the_form);
    return t_outcome;
}

}  // namespace

void TQScriptLexer::recordParseError(uint16_t code)
{
    recordError(code);
}

TQLexResult TQScriptLexer::findConstant(TQExpression *&r_expression)
{
    if (m_token_length == 0 || m_last_type == kTQSymbolLiteral)
        return kTQLexNoMatch;
    if (m_handler != nullptr || m_handler_list != nullptr)
    {
        TQLexResult t_found = m_handler != nullptr ? m_handler->findConstant(getTokenName(), r_expression)
                                                   : m_handler_list->findConstant(getTokenName(), r_expression);
        if (t_found != kTQLexNoMatch)
            return t_found;
    }
    char_t t_native[64];
    if (!getTokenNative(t_native, sizeof(t_native)))
        return kTQLexNoMatch;
    int32_t t_index = TQBuiltinConstantSearch(t_native, m_token_length);
    if (t_index < 0)
        return kTQLexNoMatch;
    r_expression = MakeConstant(kTQBuiltinConstants[t_index]);
    return kTQLexToken;
}

TQLexResult TQScriptLexer::findVariable(TQNameRef name, TQVariableReference *&r_reference)
{
    if (m_handler != nullptr)
        return m_handler->findVariable(name, r_reference);
    if (m_handler_list != nullptr)
        return m_handler_list->findVariable(name, false, r_reference);
    return kTQLexNoMatch;
}

TQLexResult TQScriptLexer::findOrAddVariable(TQNameRef name, TQValueRef initial, TQVariableReference *&r_reference)
{
    TQLexResult t_found = findVariable(name, r_reference);
    if (t_found != kTQLexNoMatch)
        return t_found;
    if (m_handler != nullptr)
        r_reference = m_handler->addLocal(name, initial);
    else if (m_handler_list != nullptr)
        r_reference = m_handler_list->addScriptLocal(name, initial, true);
    else
        return kTQLexNoMatch;
    return r_reference != nullptr ? kTQLexToken : kTQLexBad;
}

TQLexResult TQScriptLexer::findOrAddImplicitVariable(TQNameRef name, TQVariableReference *&r_reference)
{
    return findOrAddVariable(name, nullptr, r_reference);
}

bool TQScriptLexer::insertOperator(TQExpression *node, TQExpression *&x_last, TQExpression *&x_root)
{
    TQExpression *t_last = x_last;
    if (t_last == nullptr)
    {
        delete node;
        recordError(kTQParseErrorNoOperand);
        return false;
    }
    int32_t t_rank = node->rank;
    bool t_power = t_rank == kTQRankPower;
    if (t_last->rank < t_rank)
    {
        node->left = t_last->right;
        if (node->left != nullptr)
            node->left->up = node;
        t_last->right = node;
        node->up = t_last;
        x_last = node;
        return true;
    }
    // Equal ranks group to the left, so the climb passes them, except that
    // "^" groups to the right: a chain of powers stops the climb.
    while (t_last->up != nullptr && (t_power ? t_last->up->rank > t_rank : t_last->up->rank >= t_rank))
        t_last = t_last->up;
    if (t_power && t_last->rank == kTQRankPower)
    {
        node->left = t_last->right;
        if (node->left != nullptr)
            node->left->up = node;
        t_last->right = node;
        node->up = t_last;
    }
    else
    {
        TQExpression *t_upper = t_last->up;
        node->up = t_upper;
        if (t_upper == nullptr)
            x_root = node;
        else if (t_upper->right == t_last)
            t_upper->right = node;
        else
            t_upper->left = node;
        node->left = t_last;
        t_last->up = node;
    }
    x_last = node;
    return true;
}

uint32_t TQScriptLexer::parseExpression(bool single_factor, bool commas, TQExpression *&r_root, bool after_the)
{
    ExpressionParse t_parse(*this, single_factor, commas, after_the, r_root);
    return t_parse.run();
}
