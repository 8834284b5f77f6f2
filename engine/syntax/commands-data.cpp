// put, get and set.

#include "engine/exec/containers.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"
#include "engine/syntax/operator.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/syntax/property.h"
#include "engine/script/variable-access.h"

#include <cmath>
#include <initializer_list>

namespace
{

// Put-word table ids.
constexpr uint16_t kPutNew = 3;
constexpr uint16_t kPutUnicode = 4;
constexpr uint16_t kPutSecure = 5;
constexpr uint16_t kPutHttpOnly = 6;
// Repeat-word table ids.
constexpr uint16_t kRepeatFor = 2;
constexpr uint16_t kRepeatUntil = 5;
constexpr uint16_t kRepeatWith = 7;
// Window-word table: "msg", "message", "box".
constexpr uint16_t kWindowMessageBox = 9;
// Factor table "on".
constexpr uint16_t kFactorOn = 9;

// The current token's entry in the table with the token type, or null.
const TQKeywordEntry *LookupOf(TQScriptLexer &lexer, uint32_t table, TQTokenType type)
{
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(table, t_entry) != kTQLexToken || t_entry->token_type != type)
        return nullptr;
    return t_entry;
}

// The server forms: nothing is served in this system.
void TQServerExecPutHeader(TQExecContext &ctxt, TQStringRef, bool)
{
    ctxt.throwError(kTQExecErrorPutNoServer);
}
void TQServerExecPutContent(TQExecContext &ctxt, TQValueRef)
{
    ctxt.throwError(kTQExecErrorPutNoServer);
}
void TQServerExecPutMarkup(TQExecContext &ctxt, TQValueRef)
{
    ctxt.throwError(kTQExecErrorPutNoServer);
}
void TQServerExecPutBinaryContent(TQExecContext &ctxt, TQValueRef)
{
    ctxt.throwError(kTQExecErrorPutNoServer);
}
void TQServerExecPutCookie(TQExecContext &, TQStringRef, TQStringRef, uint32_t, TQStringRef, TQStringRef, bool,
                           bool)
{
}

}  // namespace

// ---- put ----

TQPutCommand::~TQPutCommand()
{
    delete m_value;
    delete m_target;
    delete m_cookie_name;
    delete m_cookie_path;
    delete m_cookie_domain;
    delete m_cookie_expiry;
}

uint32_t TQPutCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (Skip(lexer, kTQTablePut, kTQTokenPutModifier, kPutSecure))
        m_secure = 1;
    if (Skip(lexer, kTQTablePut, kTQTokenPutModifier, kPutHttpOnly))
        m_http_only = 1;

    if (Skip(lexer, kTQTablePut, kTQTokenPreposition, kCookie))
    {
        m_preposition = kCookie;
        bool t_ok = Factor(lexer, m_cookie_name);
        if (t_ok && Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatFor))
            t_ok = Factor(lexer, m_cookie_path);
        if (t_ok && Skip(lexer, kTQTableFactor, kTQTokenOf, kFactorOn))
            t_ok = Factor(lexer, m_cookie_domain);
        if (t_ok)
        {
            (void)Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith);
            t_ok = Factor(lexer, m_value);
        }
        if (t_ok && Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatUntil))
            t_ok = Factor(lexer, m_cookie_expiry);
        if (!t_ok)
        {
            lexer.recordParseError(kTQParseErrorPutBadExpression);
            return 0;
        }
        return 1;
    }
    if (m_secure != 0 || m_http_only != 0)
    {
        lexer.recordParseError(kTQParseErrorPutBadPreposition);
        return 0;
    }

    if (Skip(lexer, kTQTablePut, kTQTokenPutModifier, kPutNew))
    {
        if (Skip(lexer, kTQTablePut, kTQTokenPreposition, kHeader))
        {
            m_preposition = kNewHeader;
            if (!Expression(lexer, m_value))
            {
                lexer.recordParseError(kTQParseErrorPutBadExpression);
                return 0;
            }
            return 1;
        }
        lexer.backup();
    }

    if (Skip(lexer, kTQTablePut, kTQTokenPutModifier, kPutUnicode))
        m_unicode = 1;

    TQSymbolType t_type;
    if (lexer.next(t_type) == kTQLexToken)
    {
        if (const TQKeywordEntry *t_entry = LookupOf(lexer, kTQTablePut, kTQTokenPreposition))
        {
            m_preposition = uint8_t(t_entry->id);
            if (m_unicode != 0 && (m_preposition == kHeader || m_preposition == kBinary))
            {
                lexer.recordParseError(kTQParseErrorPutBadPreposition);
                return 0;
            }
            if (!Expression(lexer, m_value))
            {
                lexer.recordParseError(kTQParseErrorPutBadExpression);
                return 0;
            }
            return 1;
        }
        lexer.backup();
    }

    if (!Expression(lexer, m_value))
    {
        lexer.recordParseError(kTQParseErrorPutBadExpression);
        return 0;
    }

    if (lexer.next(t_type) != kTQLexToken)
        return 1;
    if (IsElse(lexer))
    {
        lexer.backup();
        return 1;
    }
    const TQKeywordEntry *t_entry = LookupOf(lexer, kTQTableFactor, kTQTokenPreposition);
    if (t_entry == nullptr || (t_entry->id != kTQPrepositionInto && t_entry->id != kTQPrepositionBefore &&
                               t_entry->id != kTQPrepositionAfter))
    {
        lexer.recordParseError(kTQParseErrorPutBadPreposition);
        return 0;
    }
    m_preposition = uint8_t(t_entry->id);

    if (Skip(lexer, kTQTableShow, kTQTokenWord, kWindowMessageBox))
    {
        (void)Skip(lexer, kTQTableShow, kTQTokenWord, kWindowMessageBox);
        return 1;
    }

    m_target = new TQChunk(kTQChunkKindDestination);
    if (m_target->parse(lexer, false) != 1)
    {
        lexer.recordParseError(kTQParseErrorPutBadDestination);
        return 0;
    }
    return 1;
}

void TQPutCommand::findWholeTarget()
{
    bool t_whole = m_target != nullptr && m_preposition == kTQPrepositionInto && m_unicode == 0 &&
                   m_target->elements == nullptr && m_target->container != nullptr && !m_target->hasTextParts();
    m_into_whole = !t_whole ? 3 : TQExpressionIsJoin(m_value) ? 1 : 2;
    m_value_variable = dynamic_cast<TQVariableReference *>(m_value);
    if (m_value_variable != nullptr && m_value_variable->getKeyCount() != 0)
        m_value_variable = nullptr;
}

bool TQPutCommand::appendsJoinInPlace()
{
    if (m_join_in_place == 0)
        m_join_in_place = m_target != nullptr &&
                                  (m_preposition == kTQPrepositionAfter || m_preposition == kTQPrepositionInto) &&
                                  m_unicode == 0 &&
                                  TQJoinReadsOnlyLiteralsAndVariables(m_value)
                              ? 1
                              : 2;
    return m_join_in_place == 1;
}

void TQPutCommand::exec(TQExecContext &ctxt)
{
    TQExecValue t_value = TQExecValueMakeNone();
    if (m_into_whole == 0)
        findWholeTarget();
    // Text built onto the end of a variable, or in place of its text, from
    // script text and plain variables goes straight into its string.
    if (m_into_whole != 2 && appendsJoinInPlace())
        if (TQVariable *t_variable = m_target->wholeVariable(ctxt))
        {
            bool t_done;
            bool t_ok = m_preposition == kTQPrepositionAfter
                            ? TQJoinAppendToVariable(ctxt, m_value, t_variable, t_done)
                            : TQJoinPutIntoVariable(ctxt, m_value, t_variable, t_done);
            if (t_done)
            {
                if (!t_ok)
                    ctxt.throwError(kTQExecErrorPutBadValue);
                return;
            }
        }
    // Any other join goes into the variable's own string: no string is made
    // for it on the way.
    if (m_into_whole == 1)
    {
        bool t_put;
        if (!TQJoinPutAnyIntoVariable(ctxt, m_value, m_target->container, t_value, t_put))
        {
            ctxt.throwError(kTQExecErrorPutBadValue);
            return;
        }
        if (!t_put)
            (void)m_target->setFromExecValue(ctxt, m_preposition, t_value, false);
        return;
    }
    // One variable put into another: a number stays a number, and a value
    // of a reference kind is shared as a copy would share it.
    if (m_into_whole == 2 && m_value_variable != nullptr)
    {
        TQVariable *t_source = TQVariableReferencePlain(*m_value_variable, ctxt);
        TQVariable *t_target = TQVariableReferencePlain(*m_target->container, ctxt);
        if (t_source != nullptr && t_target != nullptr && !t_source->never_set)
        {
            const TQExecValue &t_held = t_source->getExecValue();
            if (t_held.type == kTQExecTypeDouble && !std::isnan(t_held.payload.real))
            {
                t_target->setReal(t_held.payload.real);
                t_target->notifyChanged(ctxt);
                return;
            }
            if (TQExecValueTypeIsValueRef(t_held.type))
            {
                TQExecValue t_copy;
                if (!t_source->copyExecValue(t_copy))
                {
                    ctxt.status = kTQExecStatusError;
                    ctxt.throwError(kTQExecErrorPutBadValue);
                    return;
                }
                t_target->takeExecValue(t_copy);
                t_target->notifyChanged(ctxt);
                return;
            }
        }
    }

    // A variable holding a number gives it as it is; a literal keeps its
    // text, so it is evaluated.
    double t_peeked;
    if (m_target != nullptr && m_value_variable != nullptr &&
        TQVariableReferencePeekNumber(*m_value_variable, ctxt, t_peeked))
    {
        t_value.type = kTQExecTypeDouble;
        t_value.payload.real = t_peeked;
    }
    else if (!ctxt.evalToExecValue(m_value, kTQExecErrorPutBadValue, t_value))
        return;

    // A whole variable takes a number as it is and any other value as a copy.
    if (m_into_whole == 2 && (t_value.type == kTQExecTypeDouble ? !std::isnan(t_value.payload.real)
                                                                 : t_value.type >= kTQExecTypeBoolean &&
                                                                       t_value.type <= kTQExecTypeNumber))
        if (TQVariable *t_target = TQVariableReferencePlain(*m_target->container, ctxt))
        {
            if (t_value.type == kTQExecTypeDouble)
            {
                t_target->setReal(t_value.payload.real);
                t_target->notifyChanged(ctxt);
            }
            else
                (void)t_target->giveExecValue(ctxt, t_value, TQVariablePath{nullptr, 0}, kTQVariableModeInto);
            return;
        }

    if (m_target != nullptr)
    {
        (void)m_target->setFromExecValue(ctxt, m_preposition, t_value, m_unicode != 0);
        return;
    }

    bool t_as_data = m_unicode != 0 && (m_preposition == kOutput || m_preposition == kContent ||
                                        m_preposition == kMarkup);
    TQValueRef t_converted = nullptr;
    {
        TQValueRef t_plain = nullptr;
        bool t_ok = ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_plain);
        TQExecValueFree(t_value);
        if (t_ok)
        {
            if (t_as_data)
            {
                TQDataRef t_data;
                t_ok = ctxt.convertToData(t_plain, t_data);
                t_converted = t_data;
            }
            else
            {
                TQStringRef t_string;
                t_ok = ctxt.convertToString(t_plain, t_string);
                t_converted = t_string;
            }
            TQValueRelease(t_plain);
        }
        if (!t_ok)
        {
            ctxt.throwError(kTQExecErrorNotText);
            return;
        }
    }

    TQStringRef t_name = nullptr;
    uint32_t t_expiry = 0;
    TQStringRef t_path = nullptr;
    TQStringRef t_domain = nullptr;
    if (m_preposition == kCookie &&
        (!ctxt.evalAsOptionalStringOrDefault(m_cookie_name, kTQEmptyString, kTQExecErrorPutNoServer, t_name) ||
         !ctxt.evalAsOptionalUnsigned(m_cookie_expiry, 0, kTQExecErrorPutNoServer, t_expiry) ||
         !ctxt.evalAsOptionalStringOrDefault(m_cookie_path, kTQEmptyString, kTQExecErrorPutNoServer, t_path) ||
         !ctxt.evalAsOptionalStringOrDefault(m_cookie_domain, kTQEmptyString, kTQExecErrorPutNoServer, t_domain)))
    {
        for (TQValueRef t_held : {static_cast<TQValueRef>(t_name), static_cast<TQValueRef>(t_path),
                                  static_cast<TQValueRef>(t_domain)})
            if (t_held != nullptr)
                TQValueRelease(t_held);
        TQValueRelease(t_converted);
        return;
    }

    TQStringRef t_string = static_cast<TQStringRef>(t_converted);
    switch (m_preposition)
    {
    case kOutput:
        if (t_as_data)
            TQEngineExecPutOutputUnicode(ctxt, static_cast<TQDataRef>(t_converted));
        else
            TQEngineExecPutOutput(ctxt, t_string);
        break;
    case kTQPrepositionAfter:
    case kTQPrepositionBefore:
    case kTQPrepositionInto:
        TQEngineExecPutIntoMessage(ctxt, t_string, m_preposition);
        break;
    case kHeader:
    case kNewHeader:
        TQServerExecPutHeader(ctxt, t_string, m_preposition == kNewHeader);
        break;
    case kContent:
        TQServerExecPutContent(ctxt, t_converted);
        break;
    case kMarkup:
        TQServerExecPutMarkup(ctxt, t_converted);
        break;
    case kBinary:
        TQServerExecPutBinaryContent(ctxt, t_converted);
        break;
    case kCookie:
        TQServerExecPutCookie(ctxt, t_name, t_string, t_expiry, t_path, t_domain, m_secure != 0, m_http_only != 0);
        TQValueRelease(t_name);
        TQValueRelease(t_path);
        TQValueRelease(t_domain);
        break;
    default:
        break;
    }
    TQValueRelease(t_converted);
}

// ---- get ----

TQGetCommand::~TQGetCommand()
{
    delete m_value;
}

uint32_t TQGetCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!Expression(lexer, m_value))
    {
        lexer.recordParseError(kTQParseErrorGetBadExpression);
        return 0;
    }
    return 1;
}

void TQGetCommand::exec(TQExecContext &ctxt)
{
    TQExecValue t_value = TQExecValueMakeNone();
    if (!ctxt.evalToExecValue(m_value, kTQExecErrorGetBadValue, t_value))
        return;
    TQEngineExecGet(ctxt, t_value);
}

// ---- set ----

TQSetCommand::~TQSetCommand()
{
    delete m_property;
    delete m_value;
}

uint32_t TQSetCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQLexResult t_the = lexer.skipKeyword(kTQTableFactor, kTQTokenThe, 0);
    if (t_the != kTQLexToken && t_the != kTQLexNoMatch)
    {
        lexer.recordParseError(kTQParseErrorSetBadToken);
        return 0;
    }
    m_property = new TQProperty;
    if (m_property->parse(lexer, t_the == kTQLexToken) != 1)
    {
        lexer.recordParseError(kTQParseErrorSetBadProperty);
        return 0;
    }
    if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
    {
        lexer.recordParseError(kTQParseErrorSetNoTo);
        return 0;
    }
    if (!Expression(lexer, m_value))
    {
        lexer.recordParseError(kTQParseErrorSetBadValue);
        return 0;
    }
    return 1;
}

void TQSetCommand::exec(TQExecContext &ctxt)
{
    TQExecValue t_value = TQExecValueMakeNone();
    if (!ctxt.evalToExecValue(m_value, kTQExecErrorSetBadValue, t_value))
        return;
    // A plain number stays unboxed when the setter converts it anyway.
    bool t_number = t_value.type == kTQExecTypeUInt || t_value.type == kTQExecTypeInt ||
                    t_value.type == kTQExecTypeDouble;
    if (!(t_number && m_property->takesPlainNumbers()) && !TQEngineSetValueOf(ctxt, t_value))
    {
        ctxt.throwError(kTQExecErrorSetBadValue);
        return;
    }
    TQResultSetEmpty(ctxt);
    TQEngineExecSet(ctxt, m_property, t_value);
}
