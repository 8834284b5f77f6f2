// The message path: an object's own step, its behaviours, the handlers it runs
// and the sends that start a path.
#include "engine/objects/messages/behaviors.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/event-references.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/system-interface.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/handler-index.h"
#include "engine/script/handler.h"
#include "engine/script/parameter.h"
#include "engine/script/parse-errors.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/number.h"

#include <cstdio>
#include <new>

// Carries a message to an object and up through its owners, running the handlers it meets.
// TQObjectSendMessage and deliverMessage set the target and default stack, offer the message to
// the front scripts, then call handle, which gives the object its own step in handleSelf and
// climbs while the answer is passed or not handled. Scripts are parsed when a message first needs
// them, and a raised script depth keeps a running handler's list alive. The senders put the
// target, default stack and dynamic-path flag back afterwards. Object names, error reports and the
// hooks through which the runtime reaches this layer are built here too.
TQObjectPartHandle TQTarget;
// runProviders sets it for the length of the observer's call and then puts the former value back,
// so a step nested inside another still leaves the outer one its own object.
TQObject *TQCurrentStepObject = nullptr;

// Null unless TQObjectSetStepObserver was given one. It is kept as a bare pointer and used long
// after that call, so the observer must live until another or null is set.
static const TQHandlerProvider *s_step_observer = nullptr;
// Objects whose script is set but not parsed yet (nor found broken).
static uint32_t s_scripts_awaiting_parse = 0;

namespace
{

// The uncaught-error line of a run without a user interface.
void PrintUncaughtError(TQObject *object)
{
    // Without an error list the line still goes out, with position 0, 0.
    uint16_t t_line = 0, t_column = 0;
    if (TQExecErrors != nullptr)
        TQExecErrors->getFirstPosition(t_line, t_column);
    char *t_program = nullptr;
    uindex_t t_length = 0;
    // A failed conversion sets the pointer back to null, since the print below tells by null alone
    // that it must write an empty text instead.
    if (g_engine_path == nullptr || !TQStringConvertToUTF8(g_engine_path, t_program, t_length))
        t_program = nullptr;
    TQStringRef t_name = nullptr;
    char *t_name_text = nullptr;
    if (object->getNameProperty(kTQPropertyName, false, t_name))
    {
        if (!TQStringConvertToUTF8(t_name, t_name_text, t_length))
            t_name_text = nullptr;
        TQValueRelease(t_name);
    }
    std::fprintf(stderr, "%s: Script execution error at line %d, column %d in %s\n",
                 t_program != nullptr ? t_program : "", t_line, t_column, t_name_text != nullptr ? t_name_text : "");
    TQMemoryDeallocate(t_name_text);
    TQMemoryDeallocate(t_program);
}

}  // namespace

// The position comes as arguments because parseScript reads it from the parse errors before it
// clears them, and may print only after the clearing. When there is no usable name, a fixed one
// stands at the head of the line.
void TQObjectPrintParseError(uint16_t line, uint16_t column)
{
    // The program, as the uncaught-error line names it.
    TQStringRef t_name = g_engine_path != nullptr && !TQStringIsEmpty(g_engine_path) ? g_engine_path : g_command_name;
    char *t_program = nullptr;
    if (t_name == nullptr || TQStringIsEmpty(t_name) || !TQStringConvertToCString(t_name, t_program))
        t_program = nullptr;
    std::fprintf(stderr, "%s: Script parsing error at line %d, column %d\n",
                 t_program != nullptr ? t_program : "runvane", line, column);
    TQMemoryDeallocate(t_program);
}

namespace
{

// These two answers let a message travel on to the next handler or owner. Handled, error and exit
// to top do not, so a caller that gets false here stops the walk with the status it has.
bool IsPassedOrNotHandled(TQMessageStatus status)
{
    return status == kTQMessageStatusPassed || status == kTQMessageStatusNotHandled;
}

// The global holds a reference of its own, apart from the caller's, so callers still release the
// handle they passed. Null is accepted and leaves no default stack.
void SetDefaultStack(TQObjectHandle *stack)
{
    if (stack == g_default_stack)
        return;
    if (stack != nullptr)
        stack->retain();
    if (g_default_stack != nullptr)
        g_default_stack->release();
    g_default_stack = stack;
}

}  // namespace

namespace
{

// True means the caller must run nothing and answer an error. The object noted here is the one at
// which the limit was met; handle fills in the error object only when none valid is set, so this
// one survives while the calls return outward.
bool RecordRecursion(TQObjectHandle *object)
{
    if (!TQEngineRecursionLimitExceeded())
        return false;
    if (TQExecErrors != nullptr)
        TQExecErrors->addCode(kTQExecErrorRecursionTooDeep, 0, 0);
    if (TQErrorObject != nullptr)
        TQErrorObject->release();
    TQErrorObject = object != nullptr ? object->retain() : nullptr;
    return true;
}

// The kind a notification names: private handlers say so.
uint32_t HandlerKindOf(const TQScriptHandler *handler)
{
    // The number is an index into the kind names in notifyMessageHandled, where 7 is "private";
    // the two must change together.
    return handler->isPrivate() ? 7 : uint32_t(handler->getKind());
}

// Runs the handler in the context; while a trace stack is set and the
// debugger has returned, the object's stack being the trace stack turns
// tracing on for the run, and a trace begun here ends with "traceDone".
[[gnu::always_inline]] inline uint32_t RunTraced(TQObject *me, TQExecContext &ctxt, TQScriptHandler *handler,
                                                 TQParameter *parameters)
{
    TQObject *t_trace_stack = TQTraceStack != nullptr ? TQTraceStack->get() : nullptr;
    if (t_trace_stack == nullptr || t_trace_stack->getType() != kTQObjectTypeStack || !g_debug_continue)
        return handler->exec(ctxt, parameters);
    // A handler called while tracing is already on finds true here, so it neither sends
    // "traceDone" nor turns tracing off. That is left to the outer run during which tracing began.
    bool t_was_tracing = g_tracing;
    if (me->getStackObject() == t_trace_stack)
        g_tracing = true;
    uint32_t t_status = handler->exec(ctxt, parameters);
    if (!t_was_tracing && g_tracing)
    {
        ctxt.sendTraceDone();
        g_tracing = false;
    }
    return t_status;
}

// Handler runs answer execution statuses that are cast straight to message statuses, so the two
// enumerations must agree in value. This gives the exit to top a name on the message side, for
// EndsStage to compare with.
constexpr TQMessageStatus kTQMessageStatusExitAll = static_cast<TQMessageStatus>(kTQExecStatusExitAll);

// A non-private message handler, or a before or after handler, of the name.
bool ListHandles(TQHandlerList *list, TQNameRef name)
{
    // A private command handler does not count, because messages from outside cannot reach it.
    // Functions and property handlers of the same name do not count either.
    TQScriptHandler *t_handler = list->findHandler(kTQHandlerKindCommand, name);
    return (t_handler != nullptr && !t_handler->isPrivate()) ||
           list->findHandler(kTQHandlerKindBefore, name) != nullptr ||
           list->findHandler(kTQHandlerKindAfter, name) != nullptr;
}

// A null list means the script did not build; then no mapping exists and the users' variables are
// cleared. The same happens when the list has no kept mapping or memory runs out.
void RemapUsersVariables(TQObject *behavior, TQHandlerList *list)
{
    uint32_t t_kept = 0;
    const int32_t *t_mapping = list != nullptr ? list->getKeptMapping(t_kept) : nullptr;
    uint16_t t_count = list != nullptr ? list->getScriptLocalCount() : 0;
    TQValueRef *t_initial = t_count != 0 ? new (std::nothrow) TQValueRef[t_count] : nullptr;
    // A count of 0 leaves t_initial null without being a failure: with a mapping present the remap
    // still goes ahead. With a count of 3 a null t_initial means the allocation failed, and the
    // variables are cleared.
    if (t_mapping == nullptr || (t_count != 0 && t_initial == nullptr))
    {
        delete[] t_initial;
        TQBehaviorRegistryClearVariables(behavior);
        return;
    }
    for (uint16_t i = 0; i < t_count; i++)
        t_initial[i] = list->getScriptLocalInitialValue(i);
    // A use that cannot be remapped has already started again.
    (void)TQBehaviorRegistryRemapVariables(behavior, t_mapping, t_initial, t_count);
    delete[] t_initial;
}

}  // namespace

// Runs one handler with this object as its context. The handler must come from a list that stays
// alive for the run. The execution status is returned as the message status, so an exit to top or
// an error reaches the caller unchanged.
TQMessageStatus TQObject::execHandler(TQScriptHandler *handler, TQParameter *parameters)
{
    if (RecordRecursion(m_handle))
        return kTQMessageStatusError;
    if (TQMessageMessages)
        notifyMessageHandled(HandlerKindOf(handler), handler->getName(), true);
    // While this is above zero, parseScript retires the current list instead of rebuilding it, so
    // a handler that sets its own object's script can finish in the code it started in.
    m_script_depth++;
    uint32_t t_status;
    {
        // The handler's own list: a list replaced while it runs stays its.
        TQExecContext t_context(m_handle, handler->getList(), handler, nullptr);
        t_status = RunTraced(this, t_context, handler, parameters);
    }
    // The handler's own errors are already in the list; this adds a closing line that names the
    // object. When handlers call one another, the lines therefore run from the innermost failure
    // outward.
    if (t_status == kTQExecStatusError && TQExecErrors != nullptr)
    {
        TQStringRef t_long_id = nullptr;
        if (!getNameProperty(kTQPropertyLongId, false, t_long_id))
            t_long_id = nullptr;
        TQExecErrors->addWithValue(kTQExecErrorFailedInObject, 0, 0, t_long_id);
        if (t_long_id != nullptr)
            TQValueRelease(t_long_id);
    }
    m_script_depth--;
    // Comes after the depth is lowered, since this run no longer needs a list that was retired
    // while it was going on.
    dropRetiredHandlers();
    return static_cast<TQMessageStatus>(t_status);
}

// Keeps s_scripts_awaiting_parse equal to the number of objects whose m_script_awaits_parse is
// set. TQObjectNobodyHandles relies on that count, so this must be called after a change to the
// script, the owner, the list or the parse-failed flag. With gone true the object stops counting
// whatever its state.
void TQObject::noteScriptState(bool gone)
{
    // An object without an owner is never parsed for a message (nor reached
    // by one).
    bool t_awaits = !gone && m_handlers == nullptr && (m_handler_flags & kTQObjectHandlerParseFailed) == 0 &&
                    m_script != nullptr && !TQStringIsEmpty(m_script) && getOwner() != nullptr;
    // Makes repeated calls harmless: a script set twice before it is parsed adds one, not two, and
    // an object already taken out cannot bring the unsigned counter below zero.
    if (t_awaits == m_script_awaits_parse)
        return;
    m_script_awaits_parse = t_awaits;
    if (t_awaits)
        s_scripts_awaiting_parse++;
    else
        s_scripts_awaiting_parse--;
}

// On success the list and handler flags describe the present script; on a script error there is no
// list and the parse-failed flag stops later attempts. With report_errors, an owner and an error
// list, the errors go out as a message and r_report may receive the text, which the caller must
// release. Otherwise r_line and r_column get the first position.
bool TQObject::parseScript(bool report_errors, uint16_t *r_line, uint16_t *r_column, TQStringRef *r_report)
{
    // However the parse ends.
    struct NoteState
    {
        TQObject *object;
        ~NoteState() { object->noteScriptState(); }
    } t_note{this};
    // The new script may have no idle handler, so a pending idle message is withdrawn first. It is
    // asked for again below if the rebuilt list still has one and the object is open.
    if (g_ui_driver != nullptr && m_handle != nullptr)
        g_ui_driver->cancelMessage(m_handle, kTQIdleName, nullptr);
    // This also forgets that an earlier script was broken, so that the new one gets its own
    // attempt.
    m_handler_flags = 0;
    // A running handler's list is never rebuilt under it.
    if (m_script_depth > 0)
        retireHandlers();
    if (m_handlers == nullptr)
    {
        // A list set aside earlier is built into again before a new one is made. The field it came
        // from is emptied so that the list keeps a single owner.
        m_handlers = m_replaced_handlers;
        m_replaced_handlers = nullptr;
    }
    if (m_handlers == nullptr)
    {
        m_handlers = new (std::nothrow) TQHandlerList;
        if (m_handlers == nullptr)
        {
            // Out of memory there is no list for the users' variables to match, so they are
            // dropped. The parse-failed flag stays clear here, and the next lookup tries the parse
            // again.
            if (isBehavior())
                TQBehaviorRegistryClearVariables(this);
            return false;
        }
    }
    bool t_built = m_handlers->buildFromString(m_handle, m_script != nullptr ? m_script : kTQEmptyString);
    // Users' copies of the script locals follow the declarations: moved as
    // the kept variables moved, else made again from the script.
    if (isBehavior())
        RemapUsersVariables(this, t_built ? m_handlers : nullptr);
    if (t_built)
    {
        if (ListHandles(m_handlers, kTQIdleName))
        {
            m_handler_flags |= kTQObjectHandlerIdle;
            // An object that is not open gets the flag but no timer from this parse.
            if (m_open_count > 0 && g_ui_driver != nullptr && m_handle != nullptr)
                (void)g_ui_driver->addTimer(m_handle, kTQIdleName, g_idlerate);
        }
        // Flags for messages whose handlers are worth knowing without a lookup;
        // TQObjectSendMessageIfHandled tests them before it sends. The table holds the addresses
        // of the names and reads them at each parse, so it keeps no name value from its first use.
        static const struct
        {
            TQNameRef *name;
            uint8_t flag;
        } s_remembered[] = {
            {&kTQMouseWithinName, kTQObjectHandlerMouseWithin},
            {&kTQMouseStillDownName, kTQObjectHandlerMouseStillDown},
            {&kTQPreOpenControlName, kTQObjectHandlerPreOpenControl},
            {&kTQOpenControlName, kTQObjectHandlerOpenControl},
            {&kTQCloseControlName, kTQObjectHandlerCloseControl},
            {&kTQResizeControlName, kTQObjectHandlerResizeControl},
        };
        for (const auto &t_entry : s_remembered)
            if (ListHandles(m_handlers, *t_entry.name))
                m_handler_flags |= t_entry.flag;
        return true;
    }

    // Set before anything is reported, because the report sends a message to this same object.
    // PrepareScript and findHandler see the flag on that path and do not start another parse,
    // which would report again without end.
    m_handler_flags |= kTQObjectHandlerParseFailed;
    // The list goes before the report: the report's message runs the path
    // of an object whose script is known to be broken.
    delete m_handlers;
    m_handlers = nullptr;
    // Without a window nobody would see that a message found the script
    // broken; with one, only a "scriptParsingError" handler would.
    uint16_t t_first_line = 0, t_first_column = 0;
    // Tracks whether the error still has to be printed. The position is taken now because both
    // branches below empty the list before the last chance to print.
    bool t_unreported = report_errors && TQParseErrors != nullptr && !TQParseErrors->isEmpty();
    if (t_unreported)
        TQParseErrors->getFirstPosition(t_first_line, t_first_column);
    if (t_unreported && g_no_ui)
    {
        TQObjectPrintParseError(t_first_line, t_first_column);
        t_unreported = false;
    }
    if (report_errors && getOwner() != nullptr && TQParseErrors != nullptr)
    {
        TQStringRef t_long_id = nullptr;
        if (!getNameProperty(kTQPropertyLongId, false, t_long_id))
            t_long_id = nullptr;
        // Added after the first position was read, as the closing line that tells which script the
        // errors belong to.
        TQParseErrors->addWithValue(kTQParseErrorInScript, 0, 0, t_long_id);
        if (t_long_id != nullptr)
            TQValueRelease(t_long_id);
        TQStringRef t_text = nullptr;
        if (TQParseErrors->copyText(t_text))
        {
            // A handler of the message, or a caller given the list (the
            // result of setting a script), has the report.
            if (!IsPassedOrNotHandled(TQObjectSendMessageWithString(this, kTQScriptParsingErrorName, t_text)) ||
                r_report != nullptr)
                t_unreported = false;
            // Ownership of the text passes to the caller here; without a caller wanting it, it is
            // released at once.
            if (r_report != nullptr)
                *r_report = t_text;
            else
                TQValueRelease(t_text);
        }
        TQParseErrors->clear();
    }
    else if (TQParseErrors != nullptr)
    {
        if (r_line != nullptr && r_column != nullptr)
            TQParseErrors->getFirstPosition(*r_line, *r_column);
        TQParseErrors->clear();
    }
    if (t_unreported)
        TQObjectPrintParseError(t_first_line, t_first_column);
    return false;
}

// True means that the script is not known to be broken, not that there are handlers: an empty
// script or an object without an owner also answers true. With force, a list that exists is
// rebuilt and a script that failed before is tried again.
bool TQObject::ensureScriptParsed(bool report_errors, bool force)
{
    if (!force && (m_handler_flags & kTQObjectHandlerParseFailed) != 0)
        return false;
    if (!TQStringIsEmpty(m_script) && getOwner() != nullptr)
    {
        if (force || m_handlers == nullptr)
            return parseScript(report_errors);
        return true;
    }
    // Nothing will be parsed, so flags left by an earlier script must not go on claiming handlers.
    m_handler_flags = 0;
    noteScriptState();
    return true;
}

// A script parsed from here reports no errors, unlike one parsed by PrepareScript for a message.
// Null covers a broken script, an empty one, an object without an owner and a name not found;
// private handlers are returned too, so callers that serve outside messages must check for them.
TQScriptHandler *TQObject::findHandler(TQHandlerKind kind, TQNameRef name)
{
    if (m_handlers == nullptr)
    {
        if ((m_handler_flags & kTQObjectHandlerParseFailed) != 0)
            return nullptr;
        if (TQStringIsEmpty(m_script) || getOwner() == nullptr)
        {
            m_handler_flags = 0;
            noteScriptState();
            return nullptr;
        }
        if (!parseScript(false))
            return nullptr;
    }
    return m_handlers->findHandler(kind, name);
}

// Answers for the object and its behaviours without running anything. The lookup's own result is
// ignored, because ListHandles also counts before and after handlers and leaves out private ones.
// The walk ends at the first behaviour whose object is gone.
bool TQObject::handlesMessage(TQNameRef name)
{
    // Looking up parses when needed.
    (void)findHandler(kTQHandlerKindCommand, name);
    if (m_handlers != nullptr && ListHandles(m_handlers, name))
        return true;
    for (TQBehaviorUse *t_use = m_behavior; t_use != nullptr; t_use = t_use->getChild())
    {
        TQObject *t_object = t_use->getBehavior()->getObject();
        if (t_object == nullptr)
            break;
        (void)t_object->findHandler(kTQHandlerKindCommand, name);
        if (t_object->m_handlers != nullptr && ListHandles(t_object->m_handlers, name))
            return true;
    }
    return false;
}

// The narrow form of a step: the object's own handler or the observer, with no behaviours and no
// owners. It does not parse, so a script still waiting for its parse counts as having no handler.
TQMessageStatus TQObject::runOwnStep(uint32_t kind, TQNameRef message, TQParameter *parameters)
{
    // The range test comes before the cast to the handler kind; a kind outside it skips the
    // handlers and goes to the observer.
    if (m_handlers != nullptr && kind >= kTQHandlerKindCommand && kind <= kTQHandlerKindCount)
    {
        TQScriptHandler *t_handler = m_handlers->findHandler(static_cast<TQHandlerKind>(kind), message);
        if (t_handler != nullptr && !t_handler->isPrivate())
            return execHandler(t_handler, parameters);
    }
    return runProviders(message, parameters);
}

TQMessageStatus TQObject::runProviders(TQNameRef message, TQParameter *parameters)
{
    // Handler providers answer only calls nobody on the path took (the call
    // site offers them); here only a watching test may answer.
    if (s_step_observer == nullptr)
        return kTQMessageStatusNotHandled;
    if (RecordRecursion(m_handle))
        return kTQMessageStatusError;
    TQObject *t_old_step = TQCurrentStepObject;
    TQCurrentStepObject = this;
    TQMessageStatus t_status = kTQMessageStatusNotHandled;
    // False means the observer declined, and whatever it wrote into the status is then ignored.
    if (!s_step_observer->call_handler(s_step_observer, message, parameters, t_status))
        t_status = kTQMessageStatusNotHandled;
    TQCurrentStepObject = t_old_step;
    return t_status;
}

void TQObjectSetStepObserver(const TQHandlerProvider *observer)
{
    s_step_observer = observer;
}

// True promises that no handler would answer, so the caller may skip the walk; false means only
// that the walk has to be made. A script not yet parsed might hold the handler, so a single
// waiting script anywhere is enough for false.
bool TQObjectNobodyHandles(uint32_t kind, TQNameRef message)
{
    // Beside scripts, the walk could ask a watching test, send
    // "messageNotHandled", open a window for a stack's externals, turn to a
    // dynamic path, or stop at the recursion limit: each keeps the walk.
    if (s_scripts_awaiting_parse != 0 || s_step_observer != nullptr || TQMessageMessages || g_stacks_have_externals)
        return false;
    if (TQDynamicPathFlag && g_dynamic_path_object != nullptr)
        return false;
    // Far enough from the limit that the walk's own depth could not reach it.
    constexpr uintptr_t kWalkDepth = 64 * 1024;
    if (g_recursion_check && g_stack_base != 0)
    {
        // The address of a local variable shows how deep the stack is now. With a limit of 1000000
        // the shortcut is allowed up to a distance of 934464, since adding the margin of 65536
        // gives exactly the limit; one more and the walk is made.
        char t_marker;
        uintptr_t t_here = reinterpret_cast<uintptr_t>(&t_marker);
        if (TQEngineStackDistance(g_stack_base, t_here) + kWalkDepth > TQEngineEffectiveRecursionLimit())
            return false;
    }
    if (kind == kTQHandlerKindCommand)
        return !TQHandlerIndexHasCommand(message);
    if (kind < kTQHandlerKindFunction || kind > kTQHandlerKindCount)
        return false;
    return !TQHandlerIndexHas(static_cast<TQHandlerKind>(kind), message);
}

namespace
{

// Step 2 of an object's step: the script parsed when needed.
void PrepareScript(TQObject *object)
{
    // A broken script was reported when it failed and is not tried again for each message. After
    // this call the list may still be null, for a broken, empty or ownerless script or when memory
    // ran out, so callers test it.
    if ((object->getHandlerFlags() & kTQObjectHandlerParseFailed) != 0)
        return;
    if (TQStringIsEmpty(object->getScript()) || object->getOwner() == nullptr)
    {
        object->clearHandlerFlags();
        // Nothing to parse, as when the object goes: said without asking
        // again.
        object->noteScriptState(true);
    }
    else if (object->getHandlerList() == nullptr)
        (void)object->parseScript(true);
}

// Narrower than a stop of the walk: a before handler that merely handles the message answers false
// here, and the object's own handler still runs. An error or an exit to top ends the step.
bool EndsStage(TQMessageStatus status)
{
    return status == kTQMessageStatusError || status == kTQMessageStatusExitAll;
}

// The window of the stack the handle (an object's getStack) names, as the
// object's getStackWindow gives it.
uintptr_t WindowOfStack(TQObjectHandle *stack)
{
    // Zero stands for no window: a null handle, a stack that is gone, an object of another type or
    // a stack that is not open.
    TQObject *t_object = stack != nullptr ? stack->get() : nullptr;
    if (t_object == nullptr || t_object->getType() != kTQObjectTypeStack)
        return 0;
    TQStack *t_stack = static_cast<TQStack *>(t_object);
    return t_stack->getOpenCount() > 0 ? t_stack->getWindow() : 0;
}

}  // namespace

// One object's whole step, without its owners. For a message the order is the behaviours' before
// handlers, the own handler, the behaviours' handlers if the own one is missing or passes, the
// observer if nothing answered, and the behaviours' after handlers. Functions and property kinds
// skip the before and after stages.
TQMessageStatus TQObject::handleSelf(uint32_t kind, TQNameRef message, TQParameter *parameters)
{
    // Remembered so that a target deleted during this step can be told from one that was not valid
    // to begin with; the first case alone turns a passed message into a handled one.
    bool t_target_valid = TQTarget.isValid();
    TQObjectHandle *t_self = m_handle != nullptr ? m_handle->retain() : nullptr;
    // Held over the whole step, not just one handler, so that script changes made in any stage
    // leave the lists in use alone.
    m_script_depth++;
    PrepareScript(this);

    TQMessageStatus t_status;
    TQMessageStatus t_before = kTQMessageStatusNotHandled;
    if (kind == kTQHandlerKindCommand && m_behavior != nullptr)
        t_before = handleInBehaviors(kTQHandlerKindBefore, message, parameters);
    if (EndsStage(t_before))
        t_status = t_before;
    else
    {
        // Looked up after the before stage, because a before handler may have changed this
        // object's script and with it the list.
        TQScriptHandler *t_handler = nullptr;
        if (m_handlers != nullptr && kind >= kTQHandlerKindCommand && kind <= kTQHandlerKindCount)
            t_handler = m_handlers->findHandler(static_cast<TQHandlerKind>(kind), message);
        bool t_own = t_handler != nullptr && !t_handler->isPrivate();
        TQMessageStatus t_main = t_own ? execHandler(t_handler, parameters) : kTQMessageStatusNotHandled;
        // An error skips the behaviours and the after handlers. An exit to top from the own
        // handler does not: the after handlers still run, and the exit is the answer unless they
        // end the stage themselves.
        if (t_main == kTQMessageStatusError)
            t_status = t_main;
        else
        {
            // The behaviours are asked when the object has no public handler or its handler passed
            // the message on, and their answer then replaces the own one.
            if (m_behavior != nullptr && (!t_own || IsPassedOrNotHandled(t_main)))
                t_main = handleInBehaviors(kind, message, parameters);
            if (!t_own && t_main == kTQMessageStatusNotHandled)
                t_main = runProviders(message, parameters);
            if (t_main == kTQMessageStatusError)
                t_status = t_main;
            else
            {
                // Starts from the before stage's answer, which stands when no after stage is run,
                // so the test for a deleted target below works for both cases.
                TQMessageStatus t_stage = t_before;
                bool t_after_ended = false;
                if (kind == kTQHandlerKindCommand && m_behavior != nullptr)
                {
                    t_stage = handleInBehaviors(kTQHandlerKindAfter, message, parameters);
                    t_after_ended = EndsStage(t_stage);
                }
                if (t_after_ended)
                    t_status = t_stage;
                else
                {
                    // A message whose target was deleted is not passed on;
                    // any other answer (an exit to top) stands.
                    if (IsPassedOrNotHandled(t_stage) && IsPassedOrNotHandled(t_main) && t_target_valid &&
                        !TQTarget.isValid())
                        t_main = kTQMessageStatusHandled;
                    t_status = t_main;
                }
            }
        }
    }
    m_script_depth--;
    dropRetiredHandlers();
    if (t_self != nullptr)
        t_self->release();
    return t_status;
}

// Runs the matching public handler of each behaviour along the chain until one neither passes nor
// declines the message. The answer is that of the last handler run, or not handled when none
// matched.
TQMessageStatus TQObject::handleInBehaviors(uint32_t kind, TQNameRef message, TQParameter *parameters)
{
    TQMessageStatus t_status = kTQMessageStatusNotHandled;
    if (kind < kTQHandlerKindCommand || kind > kTQHandlerKindCount)
        return t_status;
    // Handlers may change the chain; after each run the walk finds its place
    // again by position, so a released use is never touched.
    uint32_t t_position = 0;
    TQBehaviorUse *t_use = m_behavior;
    while (t_use != nullptr)
    {
        TQObject *t_object = t_use->getBehavior()->getObject();
        // A behaviour whose object is gone ends the walk, and those beyond it are not asked.
        if (t_object == nullptr)
            break;
        PrepareScript(t_object);
        TQHandlerList *t_list = t_object->getHandlerList();
        TQScriptHandler *t_handler =
            t_list != nullptr ? t_list->findHandler(static_cast<TQHandlerKind>(kind), message) : nullptr;
        if (t_handler != nullptr && !t_handler->isPrivate())
        {
            t_status = execBehaviorHandler(t_handler, parameters, t_use);
            if (!IsPassedOrNotHandled(t_status))
                return t_status;
            // After the third use has run, t_position is 2: two steps from the head lead back to
            // the third use, and the walk then moves to the fourth. If the chain has shrunk to two
            // uses, the second step gives null and the walk ends.
            t_use = m_behavior;
            for (uint32_t i = 0; i < t_position && t_use != nullptr; i++)
                t_use = t_use->getChild();
            if (t_use == nullptr)
                break;
        }
        t_use = t_use->getChild();
        t_position++;
    }
    return t_status;
}

// Runs a behaviour's handler on behalf of this object: the context's object is this one, the code
// is the behaviour's and the script variables are those of the use. Once lockScript has been
// called there is no early return, so the unlock and the release at the end match it.
TQMessageStatus TQObject::execBehaviorHandler(TQScriptHandler *handler, TQParameter *parameters, TQBehaviorUse *use)
{
    TQObject *t_behavior = use->getBehavior()->getObject();
    if (t_behavior == nullptr)
        return kTQMessageStatusNotHandled;
    // The behaviour's list (and so the handler) stays while its script depth
    // is raised, whatever the notification's handlers do.
    TQObjectHandle *t_behavior_handle = t_behavior->getHandle() != nullptr ? t_behavior->getHandle()->retain() : nullptr;
    t_behavior->lockScript();
    // Stays an error when the recursion limit stops the run. RecordRecursion has then added its
    // own code, and no line naming the behaviour follows.
    uint32_t t_status = kTQExecStatusError;
    if (!RecordRecursion(m_handle))
    {
        if (TQMessageMessages)
            notifyMessageHandled(HandlerKindOf(handler), handler->getName(), true);
        // A notification's handler may have changed the chain.
        bool t_still_used = false;
        // The address is compared first, and the use is followed only when it is found in the
        // present chain, so one that has been released is not read.
        for (TQBehaviorUse *t_use = m_behavior; t_use != nullptr && !t_still_used; t_use = t_use->getChild())
            t_still_used = t_use == use && use->getBehavior()->getObject() == t_behavior;
        // Not handled, rather than an error, lets the caller go on with what is left of the chain.
        if (!t_still_used)
            t_status = kTQExecStatusNotHandled;
        else
        {
            TQExecContext t_context(m_handle, handler->getList(), handler, t_behavior_handle);
            t_context.behavior_use = use;
            t_status = RunTraced(this, t_context, handler, parameters);
        }
        if (t_status == kTQExecStatusError && TQExecErrors != nullptr)
        {
            TQStringRef t_long_id = nullptr;
            if (!t_behavior->getNameProperty(kTQPropertyLongId, false, t_long_id))
                t_long_id = nullptr;
            // Names the behaviour's object, whose script holds the failing line, while the error
            // object stays the one the handler ran for.
            TQExecErrors->addWithValue(kTQExecErrorFailedInObject, 0, 0, t_long_id);
            if (t_long_id != nullptr)
                TQValueRelease(t_long_id);
        }
    }
    t_behavior->unlockScript();
    if (t_behavior_handle != nullptr)
        t_behavior_handle->release();
    return static_cast<TQMessageStatus>(t_status);
}

void TQObject::notifyMessageHandled(uint32_t kind, TQNameRef name, bool handled)
{
    // Indexed by handler kind: 1 gives "message" and 7 gives "private"; a kind of 8 or more falls
    // back to "undefined".
    static const char *const s_kinds[] = {"undefined", "message", "function", "getprop",
                                          "setprop",   "before",  "after",    "private"};
    TQStringRef t_kind = nullptr;
    if (!TQStringCreateWithCString(s_kinds[kind < 8 ? kind : 0], t_kind))
        return;
    // Off while the notification is sent, or the handlers that receive it would cause
    // notifications of their own without end.
    TQMessageMessages = false;
    TQValueRef t_saved = nullptr;
    // The send below clears the result once it is done, and its handlers may set it. The running
    // script must find the value it had, so it is copied here and put back after.
    if (TQresult != nullptr && !TQresult->copyValue(t_saved))
        t_saved = nullptr;
    (void)TQObjectSendMessageWithTwoStrings(this, handled ? kTQMessageHandledName : kTQMessageNotHandledName, t_kind,
                                            TQNameGetString(name));
    if (TQresult != nullptr && t_saved != nullptr && !TQresult->setValue(t_saved))
        TQresult->clear();
    if (t_saved != nullptr)
        TQValueRelease(t_saved);
    TQValueRelease(t_kind);
    TQMessageMessages = true;
}

// A null pass_from limits the message to this object; other callers pass an object, and an
// unanswered message then climbs through the owners.
TQMessageStatus TQObject::handle(uint32_t kind, TQNameRef message, TQParameter *parameters, TQObject *pass_from)
{
    TQMessageStatus t_status = handleSelf(kind, message, parameters);
    // Read after the object's own step, so if a handler has moved the object, the message follows
    // its new owner.
    TQObject *t_owner = getOwner();
    if (pass_from != nullptr && t_owner != nullptr && IsPassedOrNotHandled(t_status))
    {
        TQMessageStatus t_owner_status = t_owner->handle(kind, message, parameters, this);
        // A message passed here that no owner handles stays passed, so the sender can tell that a
        // handler ran. Passed here and handled by the owner gives handled.
        if (!(t_status == kTQMessageStatusPassed && t_owner_status == kTQMessageStatusNotHandled))
            t_status = t_owner_status;
    }
    // The calls return from the far end of the path, so the object nearest the error gets here
    // first and the ones below it leave its handle alone.
    if (t_status == kTQMessageStatusError && (TQErrorObject == nullptr || !TQErrorObject->isValid()))
    {
        if (TQErrorObject != nullptr)
            TQErrorObject->release();
        TQErrorObject = m_handle != nullptr ? m_handle->retain() : nullptr;
    }
    return t_status;
}

// Takes the message through the front scripts and the path for kinds beyond messages too. Unlike
// TQObjectSendMessage it does not test for locked messages or disabled objects and reports no
// error; the status is left to the caller.
TQMessageStatus TQObject::deliverMessage(uint32_t kind, TQNameRef message, TQParameter *parameters)
{
    TQObjectHandle *t_old_default = g_default_stack != nullptr ? g_default_stack->retain() : nullptr;
    TQObjectPartHandle t_old_target;
    t_old_target.set(TQTarget.object, TQTarget.part_id);

    TQObjectHandle *t_stack = getStack();
    SetDefaultStack(t_stack);
    TQTarget.set(m_handle, 0);

    TQMessageStatus t_status =
        static_cast<TQMessageStatus>(TQFrontScriptsHandleMessage(kind, message, parameters));
    bool t_old_dynamic = TQDynamicPathFlag;
    TQDynamicPathFlag = false;
    if (IsPassedOrNotHandled(t_status))
    {
        // Reads the target again because a front script may have deleted it. The path is then
        // skipped and the message counts as handled.
        TQObject *t_target = TQTarget.get();
        t_status = t_target != nullptr ? handle(kind, message, parameters, this) : kTQMessageStatusHandled;
    }

    // The old default stack returns only if the one set above is still in place; a script that
    // chose another during the message keeps its choice.
    if (g_default_stack == t_stack && t_old_default != nullptr && t_old_default->isValid() &&
        t_old_default != t_stack)
        SetDefaultStack(t_old_default);
    TQTarget.set(t_old_target.object, t_old_target.part_id);
    t_old_target.clear();
    TQDynamicPathFlag = t_old_dynamic;
    if (t_stack != nullptr)
        t_stack->release();
    if (t_old_default != nullptr)
        t_old_default->release();
    return t_status;
}

// With change_default the object becomes the target and its stack the default. With send the
// message is one a script sends: it reaches disabled objects, leaves the result in place and keeps
// its errors for the sender, except that without a user interface an uncaught one is still
// printed. With force, disabled objects are reached too. A refused message answers not handled.
TQMessageStatus TQObjectSendMessage(TQObject *object, TQNameRef message, TQParameter *parameters,
                                    bool change_default, bool send, bool force)
{
    TQObjectHandle *t_stack = object->getStack();
    bool t_refused = g_lockmessages || TQExitAllFlag ||
                     (object->getState() & kTQObjectStateRefuseMessages) != 0 || object->getOwner() == nullptr;
    // A disabled object refuses messages only under the browse tool, so it can still be worked on
    // with the others.
    if (!t_refused && (object->getFlags() & kTQObjectFlagDisabled) != 0 && !send && !force)
    {
        TQStack *t_stack_object = object->getStackObject();
        uint32_t t_tool = t_stack_object != nullptr ? t_stack_object->getEffectiveTool(object) : g_tool;
        t_refused = t_tool == kTQToolBrowse;
    }
    if (t_refused)
    {
        if (t_stack != nullptr)
            t_stack->release();
        return kTQMessageStatusNotHandled;
    }

    // Output pending for the stack's window goes out before its scripts run.
    if (g_ui_driver != nullptr)
        g_ui_driver->flush(WindowOfStack(t_stack));

    // Undone by TQDeletionPoolRestore after the handlers have run, with the same object and frame.
    // No return may be added between the two.
    TQDeletionPoolFrame *t_moved_frame = nullptr;
    TQDeletionPoolMoveOutward(object, t_moved_frame);

    TQObjectHandle *t_old_default = g_default_stack != nullptr ? g_default_stack->retain() : nullptr;
    TQObjectPartHandle t_old_target;
    t_old_target.set(TQTarget.object, TQTarget.part_id);
    if (change_default)
    {
        SetDefaultStack(t_stack);
        TQTarget.set(object->getHandle(), 0);
    }
    bool t_old_dynamic = TQDynamicPathFlag;
    TQDynamicPathFlag = false;

    TQMessageStatus t_status;
    // Handlers may delete the object; this handle survives them and tells, before the path and
    // before the error report, whether the object may still be used.
    TQObjectHandle *t_self = object->getHandle()->retain();
    if (g_ui_driver != nullptr && g_ui_driver->abortKeyPressed())
    {
        // With the abort key down no handler runs at all. The message ends as an error of this
        // object, as if its own script had failed.
        if (TQErrorObject != nullptr)
            TQErrorObject->release();
        TQErrorObject = t_self->retain();
        t_status = kTQMessageStatusError;
    }
    else
    {
        // The interrupt alarm lets the abort key be noticed while handlers run.
        if (g_system_interface != nullptr)
            g_system_interface->alarm(0.5);
        TQDebugContextIndex = kTQTraceDepthNone;
        t_status = static_cast<TQMessageStatus>(TQFrontScriptsHandleMessage(1, message, parameters));
        // While the debugger shows a trace stop in the stack's window, its
        // objects take no messages.
        bool t_in_trace_window = TQTraceWindow != 0 && TQTraceWindow == object->getStackWindow();
        if ((t_stack == nullptr || t_stack->isValid()) && IsPassedOrNotHandled(t_status) && !t_in_trace_window)
        {
            if (!t_self->isValid())
                t_status = kTQMessageStatusHandled;
            else
            {
                TQMessageStatus t_path = object->handle(1, message, parameters, object);
                // The same rule as in handle, with the front scripts in place of the object:
                // passed by them and not handled on the path remains passed.
                if (!(t_status == kTQMessageStatusPassed && t_path == kTQMessageStatusNotHandled))
                    t_status = t_path;
            }
        }
    }

    // A handler may have chosen another default stack for a sent message.
    if (!(send && change_default && g_default_stack != t_stack) && t_old_default != nullptr &&
        t_old_default->isValid() && t_old_default != g_default_stack)
        SetDefaultStack(t_old_default);
    // Restored even when change_default was false, since handlers run in between may have changed
    // the target.
    TQTarget.set(t_old_target.object, t_old_target.part_id);
    t_old_target.clear();
    TQDynamicPathFlag = t_old_dynamic;
    TQDeletionPoolRestore(object, t_moved_frame);

    // An error inside a try or under an error lock is left to the script that set it. Otherwise it
    // is printed when there is no user interface, and with one it is shown only for a message that
    // was not sent by a script.
    if (t_status == kTQMessageStatusError && TQErrorLockCount <= 0 && TQTryDepth <= 0)
    {
        if (g_no_ui)
            PrintUncaughtError(object);
        else if (!send && t_self->isValid())
            object->reportExecutionError();
    }
    else if (!send && TQresult != nullptr)
        TQresult->clear();
    t_self->release();

    if (t_old_default != nullptr)
        t_old_default->release();
    if (t_stack != nullptr)
        t_stack->release();
    return t_status;
}

namespace
{

// Sends with parameters made from the values, in order; the chain is freed
// before returning.
TQMessageStatus SendWithValues(TQObject *object, TQNameRef message, const TQValueRef *values, uindex_t count)
{
    TQParameter *t_chain = nullptr;
    // Points at the link to fill next, so that appending keeps the order: the values a and b give
    // a chain that starts with a. If a parameter cannot be made, the part built so far is freed
    // and no message is sent.
    TQParameter **t_link = &t_chain;
    for (uindex_t i = 0; i < count; i++)
    {
        if (!TQParameterCreate(values[i], *t_link))
        {
            TQParameterFreeChain(t_chain);
            return kTQMessageStatusError;
        }
        t_link = &(*t_link)->next;
    }
    TQMessageStatus t_status = TQObjectSendMessage(object, message, t_chain, true, false, false);
    TQParameterFreeChain(t_chain);
    return t_status;
}

TQMessageStatus SendWithIntegers(TQObject *object, TQNameRef message, const int32_t *values, uindex_t count)
{
    // Four places are the most that the callers below use, so count must not exceed 4. They start
    // null so that the release loop can pass over the unused ones and those after a failed
    // conversion.
    TQValueRef t_values[4] = {};
    bool t_made = true;
    for (uindex_t i = 0; i < count && t_made; i++)
    {
        TQNumberRef t_number = nullptr;
        t_made = TQNumberCreateWithReal(values[i], t_number);
        t_values[i] = t_number;
    }
    TQMessageStatus t_status = t_made ? SendWithValues(object, message, t_values, count) : kTQMessageStatusError;
    for (TQValueRef t_value : t_values)
        if (t_value != nullptr)
            TQValueRelease(t_value);
    return t_status;
}

}  // namespace

TQMessageStatus TQObjectSendMessageWithString(TQObject *object, TQNameRef message, TQValueRef value)
{
    return SendWithValues(object, message, &value, 1);
}

TQMessageStatus TQObjectSendMessageWithTwoStrings(TQObject *object, TQNameRef message, TQValueRef first,
                                                  TQValueRef second)
{
    TQValueRef t_values[] = {first, second};
    return SendWithValues(object, message, t_values, 2);
}

TQMessageStatus TQObjectSendMessageWithThreeStrings(TQObject *object, TQNameRef message, TQValueRef first,
                                                    TQValueRef second, TQValueRef third)
{
    TQValueRef t_values[] = {first, second, third};
    return SendWithValues(object, message, t_values, 3);
}

TQMessageStatus TQObjectSendMessageWithFourStrings(TQObject *object, TQNameRef message, TQValueRef first,
                                                   TQValueRef second, TQValueRef third, TQValueRef fourth)
{
    TQValueRef t_values[] = {first, second, third, fourth};
    return SendWithValues(object, message, t_values, 4);
}

TQMessageStatus TQObjectSendMessageWithInteger(TQObject *object, TQNameRef message, int32_t value)
{
    return SendWithIntegers(object, message, &value, 1);
}

TQMessageStatus TQObjectSendMessageWithTwoIntegers(TQObject *object, TQNameRef message, int32_t first, int32_t second)
{
    int32_t t_values[] = {first, second};
    return SendWithIntegers(object, message, t_values, 2);
}

TQMessageStatus TQObjectSendMessageWithThreeIntegers(TQObject *object, TQNameRef message, int32_t first,
                                                     int32_t second, int32_t third)
{
    int32_t t_values[] = {first, second, third};
    return SendWithIntegers(object, message, t_values, 3);
}

TQMessageStatus TQObjectSendMessageWithFourIntegers(TQObject *object, TQNameRef message, int32_t first,
                                                    int32_t second, int32_t third, int32_t fourth)
{
    int32_t t_values[] = {first, second, third, fourth};
    return SendWithIntegers(object, message, t_values, 4);
}

// Spares the send when no script could answer. The mask is tested against the object and then its
// behaviours, but the message is sent to the object itself, so the usual order of handlers holds.
// With no flag found nothing is sent, and the answer is handled.
TQMessageStatus TQObjectSendMessageIfHandled(TQObject *object, uint8_t mask, TQNameRef message)
{
    // The object, then each behaviour object of its chain, by the flags the
    // last parse of each script left.
    TQBehaviorUse *t_use = object->getBehaviorUse();
    for (TQObject *t_object = object; t_object != nullptr;)
    {
        PrepareScript(t_object);
        if ((t_object->getHandlerFlags() & mask) != 0)
            return TQObjectSendMessage(object, message, nullptr, true, false, false);
        if (t_use == nullptr)
            break;
        t_object = t_use->getBehavior()->getObject();
        t_use = t_use->getChild();
    }
    return kTQMessageStatusHandled;
}

// ---- names ----

bool TQObject::getNameProperty(uint32_t property, bool effective, TQStringRef &r_text)
{
    // Long forms are built by asking the owner for its own text and appending it: a button named
    // OK on a card named Main gives button "OK" of card "Main" of stack "Demo", when the stack has
    // no file name. On true the caller owns the text and must release it.
    TQObject *t_owner = getOwner();
    TQStack *t_stack = t_owner != nullptr ? getStackObject() : nullptr;
    const char *t_type = getTypeName();
    char t_prefixed[64];
    // Under legacy addressing a control's type says where it lives, as in card button id 7. The
    // short name and the bare ids have no type to extend; an unnamed object's short name turns
    // into its abbreviated id and gets the prefix there.
    if (t_owner != nullptr && isControl() && t_stack != nullptr && t_stack->getLegacyAddressing() &&
        property != kTQPropertyShortName && property != kTQPropertyId && property != kTQPropertyShortId)
    {
        snprintf(t_prefixed, sizeof t_prefixed, "%s %s",
                 t_owner->getType() == kTQObjectTypeGroup ? "bkgnd" : "card", t_type);
        t_type = t_prefixed;
    }
    bool t_unnamed = TQNameIsEmpty(m_name);
    switch (property)
    {
    case kTQPropertyName:
    case kTQPropertyAbbrevName:
        if (t_unnamed)
            return TQStringFormat(r_text, "%s id %u", t_type, m_id);
        return TQStringFormat(r_text, "%s \"%@\"", t_type, m_name);
    case kTQPropertyShortName:
        if (t_unnamed)
            return getNameProperty(kTQPropertyAbbrevId, effective, r_text);
        r_text = TQValueRetain(TQNameGetString(m_name));
        return true;
    case kTQPropertyId:
    case kTQPropertyShortId:
        return TQStringFormat(r_text, "%u", m_id);
    case kTQPropertyAbbrevId:
        return TQStringFormat(r_text, "%s id %u", t_type, m_id);
    case kTQPropertyLongName:
    case kTQPropertyLongId:
    case kTQPropertyLongNameByStackNames:
        break;
    default:
        return false;
    }

    // The form is for this object alone, while property is what the owner is asked for. An unnamed
    // button with id 7 asked for its long name gives button id 7 of card "Main" of stack "Demo":
    // an id here, names above.
    uint32_t t_form = property;
    if (getType() == kTQObjectTypeStack)
    {
        TQStack *t_self = static_cast<TQStack *>(this);
        // A stack with a file name is known by that file instead of its name, which ends the
        // recursion, unless names are asked for expressly.
        if (!TQStringIsEmpty(t_self->getFileName()) && property != kTQPropertyLongNameByStackNames)
            return TQStringFormat(r_text, "stack \"%@\"", t_self->getFileName());
        // Main stacks after the first are owned by it but named alone.
        if (t_owner == nullptr || t_owner->getType() != kTQObjectTypeStack ||
            (g_dispatch != nullptr && g_dispatch->isTopLevelStack(this)))
        {
            if (t_unnamed)
            {
                r_text = TQValueRetain(kTQEmptyString);
                return true;
            }
            return TQStringFormat(r_text, "stack \"%@\"", m_name);
        }
        if (t_unnamed)
        {
            r_text = TQValueRetain(kTQEmptyString);
            return true;
        }
        // A substack is given by name even when the long id was asked for, and its owner is then
        // asked for the long name as well.
        t_form = kTQPropertyLongName;
        property = kTQPropertyLongName;
    }
    else if (property == kTQPropertyLongId || t_unnamed)
        t_form = kTQPropertyLongId;

    if (t_owner == nullptr)
    {
        // An object without an owner is a template, named by its type with a capital first letter:
        // button gives the templateButton. Stacks without an owner have returned above.
        char t_template[80];
        snprintf(t_template, sizeof t_template, "the template%c%s",
                 t_type[0] >= 'a' && t_type[0] <= 'z' ? t_type[0] - 'a' + 'A' : t_type[0], t_type + 1);
        return TQStringCreateWithCString(t_template, r_text);
    }
    TQStringRef t_owner_text = nullptr;
    if (!t_owner->getNameProperty(property, effective, t_owner_text))
        return false;
    // A group owned directly by the stack, and not by a card, is called a background, as in bkgnd
    // id 5 of stack "Demo".
    if (getType() == kTQObjectTypeGroup && t_owner->getType() == kTQObjectTypeStack)
        t_type = "bkgnd";
    bool t_done = t_form == kTQPropertyLongId
                      ? TQStringFormat(r_text, "%s id %u of %@", t_type, m_id, t_owner_text)
                      : TQStringFormat(r_text, "%s \"%@\" of %@", t_type, m_name, t_owner_text);
    TQValueRelease(t_owner_text);
    return t_done;
}

// ---- errors ----

void TQObject::reportExecutionError()
{
    // Parse errors go along, ending with the line that names the script.
    TQStringRef t_parse_errors = nullptr;
    if (TQParseErrors != nullptr && !TQParseErrors->isEmpty() && TQErrorObject != nullptr &&
        TQErrorObject->isValid())
    {
        TQStringRef t_long_id = nullptr;
        if (!TQErrorObject->get()->getNameProperty(kTQPropertyLongId, false, t_long_id))
            t_long_id = nullptr;
        TQParseErrors->addWithValue(kTQParseErrorInScript, 0, 0, t_long_id);
        if (t_long_id != nullptr)
            TQValueRelease(t_long_id);
        if (!TQParseErrors->copyText(t_parse_errors))
            t_parse_errors = nullptr;
        TQParseErrors->clear();
    }
    // Without a valid object on record the error is put down to this one, so that the dialog
    // message has a receiver.
    if (TQErrorObject == nullptr || !TQErrorObject->isValid())
    {
        if (TQErrorObject != nullptr)
            TQErrorObject->release();
        TQErrorObject = m_handle != nullptr ? m_handle->retain() : nullptr;
    }
    // Borrowed from the global, which is why the release of the error object waits until after the
    // post.
    TQObjectHandle *t_receiver = TQErrorObject;
    TQStringRef t_errors = nullptr;
    if (TQExecErrors == nullptr || !TQExecErrors->copyText(t_errors))
        t_errors = TQValueRetain(kTQEmptyString);
    if (t_receiver != nullptr && g_ui_driver != nullptr)
        (void)g_ui_driver->postMessage(t_receiver, kTQErrorDialogName, t_errors, t_parse_errors);
    TQValueRelease(t_errors);
    if (t_parse_errors != nullptr)
        TQValueRelease(t_parse_errors);
    // The next error must begin with an empty list and no error object: handle keeps a valid one
    // it finds, so a leftover would take the blame for a later failure.
    if (TQExecErrors != nullptr)
        TQExecErrors->clear();
    if (TQErrorObject != nullptr)
    {
        TQErrorObject->release();
        TQErrorObject = nullptr;
    }
}

// ---- seams ----

namespace
{

// The functions in force before this layer's own, used for what the layer does not answer itself:
// a send without an object, and whether stacks are open.
TQEngineObjectSeam s_previous_seam;

// Handled means that the object still existed and its timer operation was called, whatever that
// operation did with the message.
TQMessageStatus DeliverTimer(TQObjectHandle *target, TQNameRef message, TQParameter *parameters)
{
    TQObject *t_object = target != nullptr ? target->get() : nullptr;
    if (t_object == nullptr)
        return kTQMessageStatusNotHandled;
    // The object's timer operation: the engine's own names (a scrollbar's
    // repeat, a tooltip, an animation) are handled there, others are sent.
    t_object->timer(message, parameters);
    return kTQMessageStatusHandled;
}

// A null target stands for the current card of the default stack.
TQObject *DefaultCard()
{
    TQObject *t_stack = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    if (t_stack == nullptr || t_stack->getType() != kTQObjectTypeStack)
        return nullptr;
    return static_cast<TQStack *>(t_stack)->getCurrentCard();
}

TQMessageStatus Send(TQObjectHandle *target, TQNameRef message, TQParameter *parameters)
{
    // Null and gone differ: a null target means the current card, but a handle whose object was
    // deleted is not redirected there and goes to the previous function.
    TQObject *t_object = target != nullptr ? target->get() : DefaultCard();
    if (t_object == nullptr)
        return s_previous_seam.send(target, message, parameters);
    return TQObjectSendMessage(t_object, message, parameters, true, true, false);
}

bool CopyLongId(TQObjectHandle *target, TQStringRef &r_long_id)
{
    TQObject *t_object = target != nullptr ? target->get() : nullptr;
    if (t_object == nullptr)
        return false;
    return t_object->getNameProperty(kTQPropertyLongId, false, r_long_id);
}

bool HasOpenStacks()
{
    return s_previous_seam.has_open_stacks();
}

void DeletionPoolDrain()
{
    (void)TQDeletionPoolDrain();
}

void DestroyMarkedStacks()
{
    if (!g_stacks_to_destroy.isEmpty())
        g_stacks_to_destroy.destroyAll();
}

bool CopyDefaultStackFile(TQStringRef &r_file)
{
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack == nullptr)
        return false;
    TQStringRef t_file = t_stack->getFileName();
    // A substack without a file of its own lives in its main stack's file. If neither has one the
    // text is empty, and the answer is still true.
    if (TQStringIsEmpty(t_file) && t_stack->getMainStack() != nullptr)
        t_file = t_stack->getMainStack()->getFileName();
    r_file = TQValueRetain(t_file != nullptr ? t_file : kTQEmptyString);
    return true;
}

void RetainStack(TQStack *stack)
{
    TQEventReferenceRetain(stack);
}

void ReleaseStack(TQStack *stack)
{
    TQEventReferenceRelease(stack);
}

bool StackIsAlive(TQStack *stack)
{
    return TQEventReferenceIsAlive(stack);
}

uint32_t SendMouseDownMessage(TQObject *object)
{
    return TQObjectSendMessageWithString(object, kTQMouseDownName, kTQEmptyString);
}

uint32_t SendMenuPick(TQObject *object, TQStringRef item)
{
    return TQObjectSendMessageWithString(object, kTQMenuPickName, item);
}

uint32_t CallAlongPath(TQObjectHandle *object, uint32_t kind, TQNameRef name, TQParameter *first)
{
    // Enters the path at the object without the front scripts and without changing the target or
    // default stack, for calls made from a script that is already running.
    TQObject *t_object = object != nullptr ? object->get() : nullptr;
    if (t_object == nullptr)
        return kTQMessageStatusNotHandled;
    return t_object->handle(kind, name, first, t_object);
}

uint32_t RunPrivateHandler(TQExecContext &ctxt, TQScriptHandler *handler, TQParameter *first)
{
    // No lookup and no path: the handler runs for the object of the calling context. Within a
    // behaviour the same use goes along, so the private handler sees the variables its caller
    // sees.
    TQObject *t_me = ctxt.object != nullptr ? ctxt.object->get() : nullptr;
    if (t_me == nullptr)
        return kTQExecStatusNotHandled;
    // The locals of a running behaviour handler are always a use's.
    if (ctxt.behavior_use != nullptr)
        return t_me->execBehaviorHandler(handler, first, static_cast<TQBehaviorUse *>(ctxt.behavior_use));
    return t_me->execHandler(handler, first);
}

uint32_t FrontScriptHandler(TQObject *object, uint32_t kind, TQNameRef message, TQParameter *parameters)
{
    // The null keeps the message at the front script itself; its owners are not asked, and the
    // message goes on to the next front script or the target.
    return object->handle(kind, message, parameters, nullptr);
}

}  // namespace

void TQObjectLayerInstallSeams()
{
    // The reset comes before the copy so that the copy does not hold this layer's own functions.
    // Otherwise, after a second install, HasOpenStacks would call itself without end.
    TQEngineSetObjectSeam(nullptr);
    s_previous_seam = TQEngineGetObjectSeam();
    // Static because its address is handed over and used after this call returns. The entries are
    // matched by position, so their order must follow the structure's.
    static const TQEngineObjectSeam s_seam = {
        DeliverTimer,
        Send,
        CopyLongId,
        HasOpenStacks,
        TQDeletionPoolPush,
        TQDeletionPoolPop,
        DeletionPoolDrain,
        DestroyMarkedStacks,
        CopyDefaultStackFile,
    };
    TQEngineSetObjectSeam(&s_seam);
    TQScriptStateSetObjectHandler(FrontScriptHandler);
    TQExecSetObjectPath(CallAlongPath);
    TQExecSetHandlerRunner(RunPrivateHandler);
    // The stack operations stay the stand-ins' until stacks have windows
    // and cards.
    TQEventSetStackSeam(nullptr);
    // Copied once, at the first install, and then overwritten entry by entry. Operations not
    // replaced here keep the functions they were copied with.
    static TQEventStackSeam s_events = TQEventGetStackSeam();
    s_events.retain_stack = RetainStack;
    s_events.release_stack = ReleaseStack;
    s_events.stack_is_alive = StackIsAlive;
    s_events.retain_object = TQEventReferenceRetain;
    s_events.release_object = TQEventReferenceRelease;
    s_events.object_is_alive = TQEventReferenceIsAlive;
    s_events.send_mouse_down_message = SendMouseDownMessage;
    s_events.send_menu_pick = SendMenuPick;
    TQEventSetStackSeam(&s_events);
    TQObjectInstallGeometrySeams();
    TQObjectInstallPatternSeams();
}

void TQObjectLayerRemoveSeams()
{
    // Engine close: the behaviour records went with their objects.
    TQBehaviorRegistryFinalize();
    TQEngineSetObjectSeam(nullptr);
    TQScriptStateSetObjectHandler(nullptr);
    TQExecSetObjectPath(nullptr);
    TQExecSetHandlerRunner(nullptr);
    TQEventSetStackSeam(nullptr);
    // Comes after the event functions are taken back, so events no longer ask this list when its
    // references are dropped.
    TQEventReferencesClear();
    TQObjectRemoveGeometrySeams();
    TQObjectRemovePatternSeams();
}
