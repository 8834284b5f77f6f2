/*
 * Implements the function nodes whose parameters do not fit the shared families: an optional
 * index, a list of none, one or three, and a word whose meaning depends on the parentheses after
 * it. Their parse leaves in members what their eval later chooses by, so parse has to succeed
 * first. Each eval calls an operation, checks the status of the context and stores a result only
 * if nothing failed. The factory at the end maps ids to these nodes.
 */
#include "engine/syntax/functions-engine.h"

#include "engine/exec/engine-info.h"
#include "engine/exec/object-sources.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/function-parse.h"
#include "engine/script/lexer.h"
#include "foundation/string.h"

#include <new>

namespace
{


// Reports at the position of the node, not where the lexer stopped, so initPosition must have run
// before. Does nothing when there is no error list.
void RecordAt(const TQExpression &node, uint16_t code)
{
    if (TQParseErrors != nullptr)
        TQParseErrors->addCode(code, node.line, node.column);
}

}  // namespace

// ---- commandArguments ----

TQCommandArgumentsFunction::~TQCommandArgumentsFunction()
{
    delete m_index;
}

// The parameter may be absent; m_index then stays null, which eval takes as a request for the
// whole array.
uint32_t TQCommandArgumentsFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    if (TQFunctionParseOptionalParameter(*this, lexer, the_form, m_index) != 0)
        return 1;
    RecordAt(*this, kTQParseErrorFunctionParameter);
    return 0;
}

void TQCommandArgumentsFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    if (m_index == nullptr)
    {
        TQArrayRef t_arguments = nullptr;
        TQEngineEvalCommandArguments(ctxt, t_arguments);
        if (!ctxt.isFailed())
            TQFunctionStoreResult(r_out, t_arguments);
        return;
    }
    uint32_t t_index;
    // Nothing is held yet at this point, so a bad index can simply return.
    if (!ctxt.evalAsUnsigned(m_index, kTQExecErrorCommandArgumentBadIndex, t_index))
        return;
    TQValueRef t_argument = nullptr;
    TQEngineEvalCommandArgumentAtIndex(ctxt, t_index, t_argument);
    if (ctxt.isFailed())
    {
        // A failed operation may already have set the value, and this is the last place that can
        // release it.
        if (t_argument != nullptr)
            TQValueRelease(t_argument);
        return;
    }
    TQFunctionStoreResult(r_out, t_argument);
}

// ---- uuid ----

TQUuidFunction::~TQUuidFunction()
{
    // Runs over all slots and not just m_count, so unfilled ones must be null.
    for (TQExpression *t_parameter : m_parameters)
        delete t_parameter;
}

uint32_t TQUuidFunction::parse(TQScriptLexer &lexer, bool)
{
    initPosition(lexer);
    // Parsed into a local array first, because a script may give more parameters than the node
    // accepts. They move to the members only once their number is known to fit.
    TQExpression *t_parameters[kTQFunctionParameterLimit] = {};
    uint32_t t_count = 0;
    bool t_parsed = TQFunctionParseParameterList(*this, lexer, t_parameters, t_count) != 0;
    // Two can never be right: "random" stands alone, and the other kinds need a namespace and a
    // name as well.
    if (t_parsed && (t_count == 0 || t_count == 1 || t_count == 3))
    {
        for (uint32_t i = 0; i < t_count; i++)
            m_parameters[i] = t_parameters[i];
        m_count = t_count;
        return 1;
    }
    // The node has not taken these expressions, so its destructor would not delete them.
    for (uint32_t i = 0; i < t_count; i++)
        delete t_parameters[i];
    RecordAt(*this, kTQParseErrorUuidParameters);
    return 0;
}

// The kind is an expression whose text is known only now, so whether the number of parameters
// suits it cannot be settled in parse.
void TQUuidFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_uuid = nullptr;
    if (m_count == 0)
        TQEngineEvalRandomUuid(ctxt, t_uuid);
    else
    {
        TQStringRef t_kind = nullptr;
        if (!ctxt.evalAsString(m_parameters[0], kTQExecErrorUuidBadKind, t_kind))
            return;
        bool t_random = TQStringIsEqualToCString(t_kind, "random", kTQStringCompareCaseless);
        bool t_md5 = TQStringIsEqualToCString(t_kind, "md5", kTQStringCompareCaseless);
        bool t_sha1 = TQStringIsEqualToCString(t_kind, "sha1", kTQStringCompareCaseless);
        // The three flags are all that is needed from the text, and releasing it here spares the
        // error exits below from doing so.
        TQValueRelease(t_kind);
        if (!t_random && !t_md5 && !t_sha1)
        {
            ctxt.throwError(kTQExecErrorUuidUnknownKind);
            return;
        }
        // Random takes nothing more; the name-based kinds need both.
        if (t_random != (m_count == 1))
        {
            ctxt.throwError(kTQExecErrorUuidBadParameterCount);
            return;
        }
        if (t_random)
            TQEngineEvalRandomUuid(ctxt, t_uuid);
        else
        {
            TQStringRef t_namespace = nullptr;
            TQStringRef t_name = nullptr;
            if (!ctxt.evalAsString(m_parameters[1], kTQExecErrorUuidBadNamespace, t_namespace))
                return;
            if (!ctxt.evalAsString(m_parameters[2], kTQExecErrorUuidBadName, t_name))
            {
                // The namespace was already evaluated when the name failed, so it must be released
                // on this exit.
                TQValueRelease(t_namespace);
                return;
            }
            if (t_md5)
                TQEngineEvalMd5Uuid(ctxt, t_namespace, t_name, t_uuid);
            else
                TQEngineEvalSha1Uuid(ctxt, t_namespace, t_name, t_uuid);
            TQValueRelease(t_namespace);
            TQValueRelease(t_name);
        }
    }
    // One check serves all the operations above, whichever of them ran.
    if (ctxt.isFailed())
    {
        if (t_uuid != nullptr)
            TQValueRelease(t_uuid);
        return;
    }
    TQFunctionStoreResult(r_out, t_uuid);
}

// ---- target ----

uint32_t TQTargetFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    // "the" and an empty "()" both leave m_contents unset; the bare word sets it.
    initPosition(lexer);
    if (the_form)
        return 1;
    TQSymbolType t_type;
    TQLexResult t_result = lexer.next(t_type);
    if (t_result != kTQLexToken || t_type != kTQSymbolLeftParen)
    {
        // The token belongs to the rest of the expression and is put back. At the end of the line
        // there is none to return.
        if (t_result == kTQLexToken)
            (void)lexer.backup();
        m_contents = true;
        return 1;
    }
    // Nothing may stand between the parentheses.
    if (lexer.next(t_type) == kTQLexToken && t_type == kTQSymbolRightParen)
        return 1;
    RecordAt(*this, kTQParseErrorMissingRightParen);
    return 0;
}

void TQTargetFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_name = nullptr;
    if (m_contents)
        TQEngineEvalTargetContents(ctxt, t_name);
    else
        TQEngineEvalTarget(ctxt, t_name);
    if (ctxt.isFailed())
    {
        if (t_name != nullptr)
            TQValueRelease(t_name);
        return;
    }
    TQFunctionStoreResult(r_out, t_name);
}

// Null for an id that is not handled here lets TQFunctionCreate go on to its next factory.
TQExpression *TQEngineFunctionCreate(uint16_t id)
{
    switch (id)
    {
    case kTQFunctionCommandArguments:
        return new (std::nothrow) TQCommandArgumentsFunction;
    case kTQFunctionUuid:
        return new (std::nothrow) TQUuidFunction;
    case kTQFunctionTarget:
        return new (std::nothrow) TQTargetFunction;
    default:
        return nullptr;
    }
}
