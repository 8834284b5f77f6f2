// send, call and dispatch.

#include "engine/exec/message-sending.h"
#include "engine/exec/security.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/lexer.h"
#include "engine/script/literal.h"
#include "engine/script/parameter.h"
#include "engine/script/parse-helpers.h"
#include "engine/script/variable.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"

#include <new>

namespace
{

constexpr uint16_t kMiscWithout = 12;
constexpr uint16_t kWaitWaiting = 2;
constexpr uint16_t kRepeatWith = 7;
// Answer-word table: "application", "process", "program".
constexpr uint16_t kAnswerProgram = 10;

}  // namespace

// ---- send and call ----

TQMessageCommand::~TQMessageCommand()
{
    delete m_message;
    delete m_event_type;
    delete m_target;
    delete m_program_or_delay;
}

uint32_t TQMessageCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (m_is_send && Skip(lexer, kTQTableFactor, kTQTokenProperty, kTQPropertyScript))
    {
        TQScriptLexer t_saved;
        t_saved.copy(lexer);
        TQErrorLockCount += 1;
        TQExpression *t_script = nullptr;
        if (lexer.parseExpression(false, true, t_script) == 1)
        {
            m_message = t_script;
            m_script = true;
        }
        else
        {
            delete t_script;
            lexer.assign(t_saved);
            lexer.backup();
        }
        TQErrorLockCount -= 1;
        t_saved.finalize();
    }
    if (!m_script && lexer.parseExpression(false, true, m_message) != 1)
        return Fail(lexer, kTQParseErrorSendBadMessage);
    // A literal's text is what evaluating it gives, every time.
    if (const TQLiteral *t_literal = m_script ? nullptr : dynamic_cast<const TQLiteral *>(m_message))
    {
        TQValueRef t_value = t_literal->getValue();
        if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeString)
            m_message_text = static_cast<TQStringRef>(t_value);
        else if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeName)
            m_message_text = TQNameGetString(static_cast<TQNameRef>(t_value));
    }

    if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0) && !Skip(lexer, kTQTableFactor, kTQTokenOf, 0))
        return 1;

    if (Skip(lexer, kTQTableAnswer, kTQTokenWord, kAnswerProgram))
    {
        m_program = true;
        if (lexer.parseExpression(false, true, m_program_or_delay) != 1)
            return Fail(lexer, kTQParseErrorSendBadTarget);
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) &&
            !Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementReply) &&
            lexer.parseExpression(false, true, m_event_type) != 1)
            return Fail(lexer, kTQParseErrorSendBadEventType);
        if (Skip(lexer, kTQTableOptions, kTQTokenPreposition, kMiscWithout))
        {
            (void)Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementReply);
            (void)Skip(lexer, kTQTableWait, kTQTokenWord, kWaitWaiting);
            m_wait = false;
        }
        return 1;
    }

    delete m_target;
    m_target = new TQChunk(kTQChunkKindObject);
    if (m_target->parse(lexer, false) != 1)
        return Fail(lexer, kTQParseErrorSendBadTarget);
    if (m_script)
    {
        TQSymbolType t_type;
        TQLexResult t_read;
        while ((t_read = lexer.next(t_type)) == kTQLexToken)
        {
        }
        if (t_read == kTQLexEndOfScript)
            return Fail(lexer, kTQParseErrorSendWithoutEnd);
        return 1;
    }
    if (!TQParseDelay(lexer, m_program_or_delay, m_unit))
        return 0;
    return 1;
}

void TQMessageCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_message;
    if (m_program)
    {
        if (!ctxt.evalAsString(m_message, kTQExecErrorSendBadOperand, t_message))
            return;
        TQStringRef t_program = nullptr;
        TQStringRef t_event = nullptr;
        if (ctxt.evalAsString(m_program_or_delay, kTQExecErrorSendBadProgram, t_program) &&
            ctxt.evalAsOptionalString(m_event_type, kTQExecErrorSendBadOperand, t_event))
            TQSystemExecSendToProgram(ctxt, t_message, t_program, t_event, m_wait);
        if (t_program != nullptr)
            TQValueRelease(t_program);
        if (t_event != nullptr)
            TQValueRelease(t_event);
        TQValueRelease(t_message);
        return;
    }

    if (m_message_text != nullptr)
        t_message = TQValueRetain(m_message_text);
    else if (!ctxt.evalAsString(m_message, kTQExecErrorSendBadOperand, t_message))
        return;
    TQObjectPart t_target;
    if (m_target != nullptr && !m_target->getObjectChecked(ctxt, t_target, true))
    {
        ctxt.throwError(kTQExecErrorSendNoTarget);
        TQValueRelease(t_message);
        return;
    }
    if (m_program_or_delay != nullptr)
    {
        double t_delay;
        if (ctxt.evalAsDouble(m_program_or_delay, kTQExecErrorSendBadDelay, t_delay))
            TQEngineExecSendInTime(ctxt, t_message, t_target.object, t_delay, m_unit);
        TQValueRelease(t_message);
        return;
    }
    ctxt.line = line;
    if (m_script)
        TQEngineExecSendScript(ctxt, t_message, t_target.object);
    else if (m_is_send)
        TQEngineExecSend(ctxt, t_message, t_target.object, &m_name_cache);
    else
        TQEngineExecCall(ctxt, t_message, t_target.object, &m_name_cache);
    TQValueRelease(t_message);
}

// ---- dispatch ----

TQDispatchCommand::~TQDispatchCommand()
{
    delete m_message;
    delete m_target;
    TQParameterFreeParsedList(m_parameters);
}

uint32_t TQDispatchCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (Skip(lexer, kTQTableHandlers, kTQTokenHandler, kTQHandlerKindFunction))
        m_flags |= 1;
    else
        (void)Skip(lexer, kTQTableHandlers, kTQTokenHandler, kTQHandlerKindCommand);
    if (lexer.parseExpression(false, true, m_message) != 1)
        return Fail(lexer, kTQParseErrorDispatchBadMessage);
    if (Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
    {
        m_target = new TQChunk(kTQChunkKindObject);
        if (m_target->parse(lexer, false) != 1)
            return Fail(lexer, kTQParseErrorDispatchBadTarget);
    }
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken)
            return Fail(lexer, kTQParseErrorDispatchBadWith);
        lexer.backup();
        if (!TQParseParameterChain(lexer, m_parameters))
            return Fail(lexer, kTQParseErrorDispatchBadWith);
    }
    for (TQParameter *p = m_parameters; p != nullptr && m_parameter_count < UINT16_MAX; p = p->next)
        m_parameter_count += 1;
    return 1;
}

void TQDispatchCommand::exec(TQExecContext &ctxt)
{
    TQNameRef t_name;
    if (!ctxt.evalAsName(m_message, kTQExecErrorDispatchBadMessage, t_name))
        return;
    TQObjectPart t_target;
    if (m_target != nullptr && !m_target->getObjectChecked(ctxt, t_target, true))
    {
        ctxt.throwError(kTQExecErrorDispatchNoTarget);
        TQValueRelease(t_name);
        return;
    }
    TQContainer *t_containers = nullptr;
    if (m_parameter_count > 0)
    {
        t_containers = new (std::nothrow) TQContainer[m_parameter_count];
        if (t_containers == nullptr)
        {
            ctxt.throwError(kTQExecErrorOutOfMemory);
            TQValueRelease(t_name);
            return;
        }
    }
    bool t_function = (m_flags & 1) != 0;
    if (TQExecBindParameters(ctxt, m_parameters, t_containers, line, column, t_function) && !ctxt.isFailed())
    {
        ctxt.line = line;
        TQEngineExecDispatch(ctxt, t_function ? kTQDispatchFunction : kTQDispatchCommand, t_name,
                             m_target != nullptr ? &t_target : nullptr, m_parameters);
    }
    else
        ctxt.status = kTQExecStatusError;
    TQExecClearParameters(m_parameters);
    delete[] t_containers;
    TQValueRelease(t_name);
}
