/*
 * Runs handler calls made by scripts, both commands and functions. A call site parses its
 * parameters once, and finishParse records what later calls can skip; a call then binds values
 * into the site's parameters, finds who handles the name, clears the parameters and leaves the
 * outcome in the context's status. A private handler found in the running script is called
 * directly; other names go to the front scripts, then the message path, then the providers if they
 * claimed the name. The command and function nodes pick up what was returned from the shared
 * TQresult and TQReturnMode.
 */
#include "engine/script/handler-call.h"

#include "engine/runtime/object-handle.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/function-parse.h"
#include "engine/script/handler.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/literal.h"
#include "engine/script/parameter.h"
#include "engine/script/parse-factories.h"
#include "engine/script/variable.h"

#include "foundation/number.h"

#include <cmath>
#include <new>

TQExecContext *TQCurrentContext = nullptr;
bool TQDynamicPathFlag = false;

namespace
{

// Resolved means the handler lookup need not run again, even when it found nothing; provider means
// a provider had the name when the call was parsed.
constexpr uint8_t kFlagResolved = 1;
constexpr uint8_t kFlagProvider = 2;

// With no error list installed the record is dropped, so callers still have to set a failed status
// themselves.
void Record(uint16_t code, uint16_t line, uint16_t column, TQValueRef hint)
{
    if (TQExecErrors != nullptr)
        TQExecErrors->addWithValue(code, line, column, hint);
}

bool IsHandled(uint32_t status)
{
    return status == kTQExecStatusNormal || status == kTQExecStatusExitHandler || status == kTQExecStatusPass;
}

uint32_t DefaultObjectPath(TQObjectHandle *object, uint32_t kind, TQNameRef name, TQParameter *first)
{
    if (kind != kTQHandlerKindCommand)
        return kTQExecStatusNotHandled;
    return TQEngineGetObjectSeam().send(object, name, first);
}

TQExecObjectPath s_object_path = DefaultObjectPath;
TQExecHandlerRunner s_handler_runner = nullptr;

// A script without an object takes its own list's handlers as its path.
uint32_t SendAlongPath(TQExecContext &ctxt, TQNameRef name, TQParameter *first, bool is_function)
{
    if (ctxt.object != nullptr)
        return s_object_path(ctxt.object, is_function ? kTQHandlerKindFunction : kTQHandlerKindCommand, name, first);
    if (ctxt.handler_list == nullptr)
        return kTQExecStatusNotHandled;
    TQScriptHandler *t_handler =
        ctxt.handler_list->findHandler(is_function ? kTQHandlerKindFunction : kTQHandlerKindCommand, name);
    if (t_handler == nullptr)
        return kTQExecStatusNotHandled;
    return TQExecRunHandler(ctxt, t_handler, first);
}

// Any handled status folds to normal, so a pass or exit from a provider does not travel on into
// the calling script; other statuses are kept.
uint32_t OfferToProviders(TQNameRef name, TQParameter *first)
{
    TQMessageStatus t_status;
    if (!TQExecCallHandlerProviders(name, first, t_status))
        return kTQExecStatusNotHandled;
    return IsHandled(t_status) ? uint32_t(kTQExecStatusNormal) : uint32_t(t_status);
}

// The call itself, in the call site's own frame: a recursive script keeps
// fewer machine frames per level.
[[gnu::always_inline]] inline void CallHandler(TQExecContext &ctxt, TQScriptHandler *handler, TQParameter *first,
                                               TQNameRef name, uint16_t line, uint16_t column, bool provider,
                                               bool is_function)
{
    // The abort key is polled before the context and the debugger's stack are touched, so
    // returning here has nothing to restore. Polling on each call lets a script that keeps calling
    // handlers be stopped.
    if (g_ui_driver != nullptr && g_ui_driver->abortKeyPressed())
    {
        Record(kTQExecErrorAborted, ctxt.line, ctxt.column, nullptr);
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (is_function)
        TQExitAllFlag = false;

    uint32_t t_status = kTQExecStatusNotHandled;
    TQExecContext *t_outer = TQCurrentContext;
    TQCurrentContext = &ctxt;
    ctxt.line = line;
    ctxt.column = column;
    bool t_pushed = TQDebugContextPush(&ctxt);

    if (handler != nullptr)
    {
        t_status = TQExecRunHandler(ctxt, handler, first);
        // A direct call has no further handler to pass the message to, so pass is a failure just
        // like error, while an exit from the handler becomes normal.
        if (t_status == kTQExecStatusError || t_status == kTQExecStatusPass)
        {
            Record(is_function ? kTQExecErrorFunctionCallFailed : kTQExecErrorCommandCallFailed, line, column,
                   handler->getName());
            // The error arose in the caller's object unless it is already
            // pinned on one that still exists.
            if (TQErrorObject != nullptr && !TQErrorObject->isValid())
            {
                TQErrorObject->release();
                TQErrorObject = nullptr;
            }
            if (TQErrorObject == nullptr && ctxt.object != nullptr)
                TQErrorObject = ctxt.object->retain();
            t_status = kTQExecStatusError;
        }
        else if (t_status == kTQExecStatusExitHandler)
            t_status = kTQExecStatusNormal;
    }
    else
    {
        // Front scripts see the message first. With none installed the status is not handled,
        // which like pass sends the message along the path; any other answer ends the search, with
        // exit handler counting as normal.
        uint32_t t_front = g_front_scripts != nullptr ? TQFrontScriptsHandleMessage(is_function ? 2 : 1, name, first)
                                                      : uint32_t(kTQExecStatusNotHandled);
        if (t_front != kTQExecStatusPass && t_front != kTQExecStatusNotHandled)
            t_status = t_front == kTQExecStatusExitHandler ? uint32_t(kTQExecStatusNormal) : t_front;
        else
        {
            // The flag is saved around the path and put back below, so changes made while the
            // message travels do not reach the code that made the call.
            bool t_dynamic_path = TQDynamicPathFlag;
            uint32_t t_path = SendAlongPath(ctxt, name, first, is_function);
            // For a command without a provider, error, pass, not handled and handler not found all
            // become a recorded error. With a provider, an unclaimed command is offered to it,
            // pass becomes normal and an error stays an error.
            if (!is_function)
            {
                if (t_path == kTQExecStatusError || t_path == kTQExecStatusPass ||
                    t_path == kTQExecStatusNotHandled || t_path == kTQExecStatusHandlerNotFound)
                {
                    if (!provider)
                    {
                        Record(kTQExecErrorCommandCallFailed, line, column, name);
                        t_status = kTQExecStatusError;
                    }
                    else if (t_path == kTQExecStatusNotHandled || t_path == kTQExecStatusHandlerNotFound)
                        t_status = OfferToProviders(name, first);
                    else
                        t_status = t_path == kTQExecStatusPass ? uint32_t(kTQExecStatusNormal) : t_path;
                }
                else
                    t_status = t_path == kTQExecStatusExitHandler ? uint32_t(kTQExecStatusNormal) : t_path;
            }
            else if (t_path == kTQExecStatusNotHandled && t_front == kTQExecStatusPass)
                t_status = kTQExecStatusNormal;
            else if (!provider)
            {
                // A function without a provider succeeds if the path handled it, even by passing.
                // The case above covers a front script that passed the function while the path had
                // no handler: that is normal too, not a failed call.
                if (IsHandled(t_path))
                    t_status = kTQExecStatusNormal;
                else
                {
                    Record(kTQExecErrorFunctionCallFailed, line, column, name);
                    t_status = kTQExecStatusError;
                }
            }
            else if (t_path == kTQExecStatusNotHandled || t_path == kTQExecStatusHandlerNotFound)
                t_status = OfferToProviders(name, first);
            else
                t_status = IsHandled(t_path) ? uint32_t(kTQExecStatusNormal) : t_path;
            TQDynamicPathFlag = t_dynamic_path;
        }
    }

    TQCurrentContext = t_outer;
    if (t_pushed)
        TQDebugContextPop();
    ctxt.status = TQExecStatus(t_status);
}

}  // namespace

void TQExecSetObjectPath(TQExecObjectPath path)
{
    s_object_path = path != nullptr ? path : DefaultObjectPath;
}

// ---- call sites ----

TQHandlerCallSite::TQHandlerCallSite(TQNameRef p_name) : name(TQValueRetain(p_name)) {}

TQHandlerCallSite::~TQHandlerCallSite()
{
    TQParameterFreeParsedList(parameters);
    TQValueRelease(name);
}

// Needs the complete parameter chain, since Invoke sizes its containers and binding skips
// evaluation from these results. For the parameters "a", x, "b", with x a variable, the literal
// mask is binary 101, which is 5, and x adds one container.
void TQHandlerCallSite::finishParse()
{
    container_count = 0;
    literal_parameters = 0;
    uint32_t t_index = 0;
    for (TQParameter *p = parameters; p != nullptr; p = p->next, t_index++)
    {
        if (p->expression != nullptr && p->expression->getRootVariable() != nullptr && container_count < UINT16_MAX)
            container_count += 1;
        // Only name and string literals get a bit; numbers go through ordinary evaluation. The
        // mask has 32 bits and a longer shift is undefined, so literals from the 33rd parameter on
        // are evaluated as usual.
        const TQLiteral *t_literal = dynamic_cast<const TQLiteral *>(p->expression);
        if (t_index < 32 && t_literal != nullptr &&
            (TQValueGetTypeCode(t_literal->getValue()) == kTQValueTypeCodeName ||
             TQValueGetTypeCode(t_literal->getValue()) == kTQValueTypeCodeString))
            literal_parameters |= uint32_t(1) << t_index;
    }
    // A name that a provider has counts as resolved at once, so Invoke never searches the script
    // for a private handler of that name.
    if (TQProviderHasHandler(name))
        flags |= kFlagResolved | kFlagProvider;
}

namespace
{

// A call site's call, in the frame of the call or command that makes it.
[[gnu::always_inline]] inline void Invoke(TQHandlerCallSite &site, TQExecContext &ctxt, uint16_t line, uint16_t column,
                                          bool is_function)
{
    if ((site.flags & kFlagResolved) == 0)
    {
        site.handler = TQExecResolveHandler(ctxt, site.name, is_function);
        site.flags |= kFlagResolved;
    }
    // The containers of by-reference candidates: a few on the stack, more
    // from the heap.
    constexpr uint16_t kLocalContainers = 4;
    // Raw bytes rather than an array of containers, so a call without by-reference candidates
    // constructs none. With 3 candidates three are built in place; with 5 the heap is used.
    alignas(TQContainer) unsigned char t_local[kLocalContainers * sizeof(TQContainer)];
    TQContainer *t_containers = nullptr;
    if (site.container_count > kLocalContainers)
    {
        t_containers = new (std::nothrow) TQContainer[site.container_count];
        if (t_containers == nullptr)
        {
            Record(kTQExecErrorOutOfMemory, line, column, nullptr);
            ctxt.status = kTQExecStatusError;
            return;
        }
    }
    else if (site.container_count > 0)
    {
        t_containers = reinterpret_cast<TQContainer *>(t_local);
        for (uint16_t i = 0; i < site.container_count; i++)
            new (&t_containers[i]) TQContainer;
    }
    ctxt.status = kTQExecStatusNormal;
    if (TQExecBindParameters(ctxt, site.parameters, t_containers, line, column, is_function, site.literal_parameters))
        CallHandler(ctxt, site.handler, site.parameters, site.name, line, column, (site.flags & kFlagProvider) != 0,
                    is_function);
    else
        ctxt.status = kTQExecStatusError;
    // Runs whether or not binding succeeded, and before the containers are destroyed, because
    // parameters may still point into them.
    TQExecClearParameters(site.parameters);
    // This must test the same limit as the allocation above: heap containers go with delete[],
    // while those built in t_local need their destructors called by hand.
    if (site.container_count > kLocalContainers)
        delete[] t_containers;
    else
        for (uint16_t i = 0; i < site.container_count; i++)
            t_containers[i].~TQContainer();
}

}  // namespace

void TQHandlerCallSite::invoke(TQExecContext &ctxt, uint16_t line, uint16_t column, bool is_function)
{
    Invoke(*this, ctxt, line, column, is_function);
}

// Returns only a private handler. A public one yields null, so CallHandler sends the name through
// the front scripts and the message path, where another script may take it first.
TQScriptHandler *TQExecResolveHandler(TQExecContext &ctxt, TQNameRef name, bool is_function)
{
    // The behaviour's script or the object's script: the running list.
    if (ctxt.handler_list == nullptr)
        return nullptr;
    TQScriptHandler *t_handler =
        ctxt.handler_list->findHandler(is_function ? kTQHandlerKindFunction : kTQHandlerKindCommand, name);
    return t_handler != nullptr && t_handler->isPrivate() ? t_handler : nullptr;
}

namespace
{

// A number for the parameter's value: the box the last call left, when
// nothing else holds it, takes the new number in place. A NaN gets a box of
// its own, equal only to itself.
bool GiveNumber(TQExecContext &ctxt, TQParameter &parameter, double real)
{
    // False here leaves the status alone and means the ordinary boxing route should be used; false
    // after a failed reuse sets the error status. Callers tell the two apart with hasError.
    if (std::isnan(real))
        return false;
    if (parameter.value != nullptr && TQValueGetTypeCode(parameter.value) != kTQValueTypeCodeNumber)
    {
        TQValueRelease(parameter.value);
        parameter.value = nullptr;
    }
    TQNumberRef t_number = static_cast<TQNumberRef>(parameter.value);
    if (!TQNumberReuseWithReal(t_number, real))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    parameter.value = t_number;
    return true;
}

}  // namespace

bool TQExecBindParameters(TQExecContext &ctxt, TQParameter *first, TQContainer *containers, uint16_t line,
                          uint16_t column, bool is_function, uint32_t literal_mask)
{
    uint16_t t_next_container = 0;
    for (TQParameter *p = first; p != nullptr; p = p->next, literal_mask >>= 1)
    {
        // The mask moves one bit per parameter in the loop header, so it stays aligned across
        // every continue. The cast relies on finishParse having set the bit only for a TQLiteral.
        // The new reference is taken before the old one is released, in case both are the same
        // value.
        if ((literal_mask & 1) != 0)
        {
            TQValueRef t_literal = TQValueRetain(static_cast<const TQLiteral *>(p->expression)->getValue());
            if (p->value != nullptr)
                TQValueRelease(p->value);
            p->value = t_literal;
            p->container = nullptr;
            continue;
        }
        TQValueRef t_value = nullptr;
        if (p->expression != nullptr && containers != nullptr && p->expression->getRootVariable() != nullptr)
        {
            TQContainer *t_container = &containers[t_next_container];
            if (p->expression->evalContainer(ctxt, t_container) && t_container->variable != nullptr)
            {
                // The slot is used up only once evalContainer has given a variable; otherwise the
                // same slot serves the next candidate.
                t_next_container += 1;
                p->container = t_container;
                // Engine consumers (front scripts, providers, the object
                // layer) read the value; a by-value formal reads it again.
                // A whole variable holding a number stays unboxed.
                const TQExecValue &t_held = t_container->variable->getExecValue();
                if (t_container->count == 0 && t_held.type == kTQExecTypeDouble &&
                    !t_container->variable->never_set && GiveNumber(ctxt, *p, t_held.payload.real))
                    continue;
                if (ctxt.hasError())
                    return false;
                if (!t_container->eval(ctxt, t_value))
                    return false;
                if (p->value != nullptr)
                    TQValueRelease(p->value);
                p->value = t_value;
                continue;
            }
            // Not usable as a container after all: the slot is emptied for reuse, the status is
            // put back to normal, and the parameter is evaluated by value instead.
            t_container->clear();
            t_container->variable = nullptr;
            ctxt.status = kTQExecStatusNormal;
        }
        TQExecValue t_exec = TQExecValueMakeNone();
        if (!ctxt.evalParameterRetrying(p->expression, line, column,
                                        is_function ? kTQExecErrorFunctionParameter : kTQExecErrorCommandCallParameter,
                                        t_exec))
            return false;
        p->container = nullptr;
        if (t_exec.type == kTQExecTypeDouble && GiveNumber(ctxt, *p, t_exec.payload.real))
            continue;
        if (ctxt.hasError())
            return false;
        bool t_made = ctxt.convertExecValueToValue(t_exec.type, t_exec.payload, t_value);
        TQExecValueFree(t_exec);
        if (!t_made)
            return false;
        if (p->value != nullptr)
            TQValueRelease(p->value);
        p->value = t_value;
        p->container = nullptr;
    }
    return true;
}

void TQExecClearParameters(TQParameter *first)
{
    for (TQParameter *p = first; p != nullptr; p = p->next)
    {
        // A number only this parameter holds is kept for the next call to
        // fill in place.
        if (p->value != nullptr && TQValueGetTypeCode(p->value) == kTQValueTypeCodeNumber &&
            TQValueGetRetainCount(p->value) == 1)
        {
            // If anything else held the number, filling it in place would change that holder's
            // value too, so a count above 1 takes the full clear below.
            p->container = nullptr;
            continue;
        }
        p->clear();
    }
}

void TQExecSetHandlerRunner(TQExecHandlerRunner runner)
{
    s_handler_runner = runner;
}

uint32_t TQExecRunHandler(TQExecContext &ctxt, TQScriptHandler *handler, TQParameter *first)
{
    // An installed runner takes over only when there is an object; a script without one runs
    // through the code below, with its recursion check.
    if (s_handler_runner != nullptr && ctxt.object != nullptr)
        return s_handler_runner(ctxt, handler, first);
    if (TQEngineRecursionLimitExceeded())
    {
        Record(kTQExecErrorRecursionTooDeep, ctxt.line, ctxt.column, handler->getName());
        return kTQExecStatusError;
    }
    // The handler gets a context of its own, built on the list it belongs to, while the object,
    // parent script object and behaviour use carry over from the caller. Its status comes back as
    // the return value, and CallHandler maps it into ctxt.status.
    TQExecContext t_context(ctxt.object, handler->getList(), handler, ctxt.parent_script_object);
    t_context.behavior_use = ctxt.behavior_use;
    return handler->exec(t_context, first);
}

void TQExecCallHandler(TQExecContext &ctxt, TQScriptHandler *handler, TQParameter *first, TQNameRef name,
                       uint16_t line, uint16_t column, bool provider, bool is_function)
{
    CallHandler(ctxt, handler, first, name, line, column, provider, is_function);
}

// ---- command calls ----

uint32_t TQCommandCall::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!TQParseParameterChain(lexer, m_site.parameters))
    {
        lexer.recordParseError(kTQParseErrorCommandCallParameters);
        return 0;
    }
    m_site.finishParse();
    return 1;
}

void TQCommandCall::exec(TQExecContext &ctxt)
{
    Invoke(m_site, ctxt, line, column, false);
    uint32_t t_status = ctxt.status;
    if (TQExecStatusIsFailed(t_status))
        return;
    // A value return copies the result into 'it' and then empties the result; an error return
    // clears 'it' and leaves the result in place; any other mode leaves 'it' untouched.
    if (TQReturnMode == kTQReturnModeForValue)
    {
        TQValueRef t_value = nullptr;
        if (TQresult == nullptr || !TQresult->copyValue(t_value))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        ctxt.setIt(t_value);
        TQValueRelease(t_value);
        TQResultSetEmpty(ctxt);
    }
    else if (TQReturnMode == kTQReturnModeForError)
    {
        ctxt.clearIt();
        TQReturnMode = kTQReturnModePlain;
    }
    if (!ctxt.isFailed())
        ctxt.status = TQExecStatus(t_status);
}

// ---- function calls ----

uint32_t TQFunctionCall::parse(TQScriptLexer &lexer, bool)
{
    if (TQFunctionParseParameterChain(*this, lexer, m_site.parameters) == 0)
    {
        lexer.recordParseError(kTQParseErrorFunctionCallParameters);
        return 0;
    }
    m_site.finishParse();
    return 1;
}

void TQFunctionCall::eval(TQExecContext &ctxt, TQExecValue &r_value)
{
    // Set first, so a failing return below hands back none rather than the caller's old contents.
    r_value = TQExecValueMakeNone();
    Invoke(m_site, ctxt, line, column, true);
    if (TQExecStatusIsFailed(ctxt.status))
        return;
    // A number returned is read as it is held.
    if (TQReturnMode == kTQReturnModePlain && TQresult != nullptr &&
        TQresult->getExecValue().type == kTQExecTypeDouble && !TQresult->never_set)
    {
        r_value = TQresult->getExecValue();
        ctxt.status = kTQExecStatusNormal;
        return;
    }
    TQValueRef t_value = nullptr;
    // After an error return the call still yields a value, kTQEmptyString, and TQresult is left as
    // it is.
    if (TQReturnMode == kTQReturnModeForError)
        t_value = TQValueRetain(kTQEmptyString);
    else if (TQReturnMode == kTQReturnModePlain || TQReturnMode == kTQReturnModeForValue)
    {
        if (TQresult == nullptr || !TQresult->copyValue(t_value))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        if (TQReturnMode == kTQReturnModeForValue)
            TQResultSetEmpty(ctxt);
    }
    else
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQReturnMode = kTQReturnModePlain;
    TQExecValueSetValueRef(r_value, t_value);
    ctxt.status = kTQExecStatusNormal;
}

// ---- block lines ----

TQStatement *TQStatementCreateForLine(TQScriptLexer &lexer, TQSymbolType type, const TQKeywordEntry *entry)
{
    // Command words are tested first, so such a word never becomes a handler call, even with no
    // statement factory installed, where the answer is null.
    if (entry != nullptr && entry->token_type == kTQTokenCommand)
        return g_parse_factories.statement != nullptr ? g_parse_factories.statement(entry->id) : nullptr;
    if (type != kTQSymbolIdentifier)
        return nullptr;
    return new (std::nothrow) TQCommandCall(lexer.getTokenName());
}
