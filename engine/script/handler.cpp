/*
 * Builds a script's handlers from its text, keeps what they declare and runs them. A handler list
 * is built by lexing the whole script: each handler parses its header, then its body into a chain
 * of statements, and the finished handlers are sorted by name key for binary search. A run takes a
 * frame of parameter slots and locals, binds the arguments, executes the statements until the
 * status stops being normal, then hands the frame back. The current run lives in the handler
 * itself, so a recursive call must save that state first and restore it through endRun. Variable
 * names are resolved from the handler outwards to its list.
 */
#include "engine/script/handler.h"

#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/run-loop.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/handler-index.h"
#include "engine/script/literal.h"
#include "engine/script/parameter.h"
#include "engine/script/parse-factories.h"
#include "engine/script/parse-helpers.h"
#include "engine/script/statement.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// Raised by exec when a body ends with the pass status. Other endings do not lower it, so the
// value outlives the run that set it.
bool TQHandlerPassed = false;
// Read by buildWith: when set, the script locals of the previous build are put aside and
// addScriptLocal may take them over by name, values included.
bool g_preserve_variables = false;

namespace
{

// The other handler words in the lexer's table have ids that are cast straight to TQHandlerKind.
// This one is a prefix and must be followed by a command or function word.
constexpr uint16_t kHandlerWordPrivate = 7;

// Words that divide or continue a structure. Directly in a handler body they have no structure to
// belong to, so parseBody rejects them.
bool IsStructureWord(TQTokenType type)
{
    return type == kTQTokenCase || type == kTQTokenCatch || type == kTQTokenDefault || type == kTQTokenThen ||
           type == kTQTokenElse || type == kTQTokenFinally;
}

TQLexResult ConstantLiteral(TQValueRef value, TQExpression *&r_expression)
{
    r_expression = TQLiteralCreate(value);
    return r_expression != nullptr ? kTQLexToken : kTQLexBad;
}

// Grows the array by one and copies the item bit for bit, retaining nothing: callers retain the
// names and values after success, so a failure leaves them nothing to undo. A count of 65535 is
// refused because one more would wrap the 16-bit count to 0.
template <typename T>
bool Append(T *&x_array, uint16_t &x_count, const T &item)
{
    uindex_t t_count = x_count;
    if (t_count == UINT16_MAX || !TQMemoryResizeZeroedArray(t_count + 1, x_array, t_count))
        return false;
    x_array[x_count] = item;
    x_count += 1;
    return true;
}

bool IsDollarName(TQNameRef name)
{
    TQStringRef t_text = TQNameGetString(name);
    return TQStringGetLength(t_text) > 0 && TQStringGetCharAtIndex(t_text, 0) == '$';
}

TQNameRef MsgName()
{
    return kTQMsgName != nullptr ? kTQMsgName : TQNAME("msg");
}

TQNameRef EachName()
{
    return kTQEachName != nullptr ? kTQEachName : TQNAME("each");
}

// A null variable means "not found here", which lets the caller go on searching. A reference that
// cannot be made is a hard failure instead.
TQLexResult GlobalReference(TQVariable *variable, TQVariableReference *&r_reference)
{
    if (variable == nullptr)
        return kTQLexNoMatch;
    r_reference = variable->createReference();
    return r_reference != nullptr ? kTQLexToken : kTQLexBad;
}

}  // namespace

// Names that are global without being declared: those starting with a dollar sign, "msg" and
// "each". A failed lookup also returns null, so callers treat it as an unknown name.
TQVariable *TQHandlerLookupSpecialGlobal(TQNameRef name)
{
    if (!IsDollarName(name) && !TQNameIsEqualToCaseless(name, MsgName()) &&
        !TQNameIsEqualToCaseless(name, EachName()))
        return nullptr;
    TQVariable *t_variable;
    if (!TQVariableLookupGlobal(name, t_variable))
        return nullptr;
    return t_variable;
}

// ---- handlers ----

TQScriptHandler::TQScriptHandler(TQHandlerList *list, TQHandlerKind kind, TQNameRef name)
    : m_list(list), m_name(TQValueRetain(name)), m_kind(kind)
{
}

namespace
{

// Enough for the depths a recursive handler usually runs at; deeper runs
// give their frames back.
constexpr uint16_t kSpareFrames = 1024;

// Frees the containers the frame owns, found through own and not through slots, since a slot may
// point at a container borrowed from a caller. The capacities bound the loops, so they must match
// what was really allocated.
void FreeFrame(TQHandlerFrame *frame)
{
    for (uint16_t i = 0; i < frame->capacity; i++)
        if (frame->own[i] != nullptr)
        {
            frame->own[i]->variable->destroy();
            delete frame->own[i];
        }
    for (uindex_t i = 0; i < frame->local_capacity; i++)
        if (frame->locals[i] != nullptr)
            frame->locals[i]->destroy();
    TQMemoryDeallocate(frame->locals);
    TQMemoryDeallocate(frame->slots);
    TQMemoryDeallocate(frame->borrowed);
    TQMemoryDeallocate(frame->own);
    delete frame;
}

}  // namespace

TQScriptHandler::~TQScriptHandler()
{
    // The methods here that add or drop declared names call this before they change anything.
    TQParseContextChanged();
    TQExecForgetParsedTexts(this);
    // Runs must be ended before the rest is freed: endRun hands its frame to the spare list
    // emptied next, and it trims the local and constant arrays released further down.
    while (m_running != 0)
    {
        TQHandlerRunState t_none;
        endRun(t_none);
    }
    while (m_spare_frames != nullptr)
    {
        TQHandlerFrame *t_frame = m_spare_frames;
        m_spare_frames = t_frame->next;
        FreeFrame(t_frame);
    }
    for (uint16_t i = 0; i < m_local_count; i++)
    {
        TQValueRelease(m_locals[i].name);
        if (m_locals[i].initial != nullptr)
            TQValueRelease(m_locals[i].initial);
    }
    TQMemoryDeallocate(m_locals);
    for (uint16_t i = 0; i < m_formal_count; i++)
        TQValueRelease(m_formals[i].name);
    TQMemoryDeallocate(m_formals);
    TQMemoryDeallocate(m_globals);
    for (uint16_t i = 0; i < m_constant_count; i++)
    {
        TQValueRelease(m_constants[i].name);
        TQValueRelease(m_constants[i].value);
    }
    TQMemoryDeallocate(m_constants);
    TQStatementListDelete(m_statements);
    delete m_it;
    TQValueRelease(m_name);
}

// Names are compared without case, so "x" and "X" in one header are a repeat. The lexer may be
// null, in which case the repeat is refused without recording a parse error.
bool TQScriptHandler::addParameter(TQNameRef name, bool by_reference, TQScriptLexer *lexer)
{
    TQParseContextChanged();
    for (uint16_t i = 0; i < m_formal_count; i++)
        if (TQNameIsEqualToCaseless(m_formals[i].name, name))
        {
            if (lexer != nullptr)
                lexer->recordParseError(kTQParseErrorHandlerRepeatedParameter);
            return false;
        }
    if (!Append(m_formals, m_formal_count, Formal{name, by_reference}))
        return false;
    TQValueRetain(name);
    return true;
}

// Gives the handler its "it". A parameter of that name serves if there is one: with parameters "x,
// It", m_it refers to parameter 1. Otherwise a local is declared; parse calls this before the
// body, so that local gets index 0.
bool TQScriptHandler::finishHeader()
{
    TQNameRef t_it = TQNAME("it");
    for (uint16_t i = 0; i < m_formal_count; i++)
        if (TQNameIsEqualToCaseless(m_formals[i].name, t_it))
        {
            m_it = new (std::nothrow) TQVariableReference(this, i, true);
            return m_it != nullptr;
        }
    m_it = addLocal(t_it, kTQEmptyString);
    return m_it != nullptr;
}

// Makes the variable of one declaration ready in a frame's cell, reusing what an earlier run left
// there. The name test compares references, not text, so a name that is a different object merely
// costs a new variable.
bool TQScriptHandler::makeLocal(uint16_t index, TQVariable *&x_variable)
{
    const Local &t_local = m_locals[index];
    // A variable an earlier run left behind serves again when it has the
    // declaration's name.
    if (x_variable != nullptr && x_variable->getName() != t_local.name)
    {
        x_variable->destroy();
        x_variable = nullptr;
    }
    if (x_variable == nullptr && !TQVariableCreate(t_local.name, x_variable))
    {
        x_variable = nullptr;
        return false;
    }
    // The three forms of initial value: null makes the variable read as its own name, the shared
    // empty string is recognised by identity and takes the cheap path, and anything else is copied
    // in.
    if (t_local.initial == nullptr)
        x_variable->setToOwnName();
    else if (t_local.initial == kTQEmptyString)
    {
        // A run that left its "it" empty leaves it ready for the next.
        if (!x_variable->holdsEmptyString())
            x_variable->setEmptyString();
    }
    else if (!x_variable->setValue(t_local.initial))
        return false;
    return true;
}

// Declares a local and returns a new reference, which the caller owns. The initial value may be
// null, which makeLocal takes as "reads as its own name".
TQVariableReference *TQScriptHandler::addLocal(TQNameRef name, TQValueRef initial)
{
    TQParseContextChanged();
    if (!Append(m_locals, m_local_count, Local{name, initial}))
        return nullptr;
    TQValueRetain(name);
    if (initial != nullptr)
        TQValueRetain(initial);
    uint16_t t_index = uint16_t(m_local_count - 1);
    // A local declared while the handler runs needs its variable at once. The run has one variable
    // per declaration, so the new cell lines up with the new index: with 3 locals, both are 3.
    // Reserving must come first, because it may move the array that makeLocal's argument indexes.
    if (m_running != 0)
    {
        uint16_t t_count = m_run.local_count;
        if (t_count == UINT16_MAX || !reserveLocals(uint16_t(t_count + 1)) ||
            !makeLocal(t_count, m_run.locals[t_count]))
            return nullptr;
        m_run.local_count = uint16_t(t_count + 1);
    }
    return new (std::nothrow) TQVariableReference(this, t_index, false);
}

// Returns the index of the global in this handler's table, or -1 on failure. The lookup gives the
// shared variable itself, so declaring a name twice is caught by comparing pointers and yields the
// first index.
int32_t TQScriptHandler::addGlobal(TQNameRef name)
{
    TQParseContextChanged();
    TQVariable *t_variable;
    if (!TQVariableLookupGlobal(name, t_variable))
        return -1;
    for (uint16_t i = 0; i < m_global_count; i++)
        if (m_globals[i] == t_variable)
            return i;
    if (!Append(m_globals, m_global_count, t_variable))
        return -1;
    return m_global_count - 1;
}

// Search order decides what shadows what: locals, then parameters, then globals declared in the
// handler, then the script's own variables. A dollar name is settled before the list is asked, so
// a script local cannot hide it.
TQLexResult TQScriptHandler::findVariable(TQNameRef name, TQVariableReference *&r_reference)
{
    for (uint16_t i = 0; i < m_local_count; i++)
        if (TQNameIsEqualToCaseless(m_locals[i].name, name))
        {
            r_reference = new (std::nothrow) TQVariableReference(this, i, false);
            return r_reference != nullptr ? kTQLexToken : kTQLexBad;
        }
    for (uint16_t i = 0; i < m_formal_count; i++)
        if (TQNameIsEqualToCaseless(m_formals[i].name, name))
        {
            r_reference = new (std::nothrow) TQVariableReference(this, i, true);
            return r_reference != nullptr ? kTQLexToken : kTQLexBad;
        }
    for (uint16_t i = 0; i < m_global_count; i++)
        if (TQNameIsEqualToCaseless(m_globals[i]->getName(), name))
            return GlobalReference(m_globals[i], r_reference);
    if (IsDollarName(name))
        return GlobalReference(TQHandlerLookupSpecialGlobal(name), r_reference);
    if (m_list == nullptr)
        return kTQLexNoMatch;
    // Passing true leaves out script locals that were never set, so such a name counts as unknown
    // to the handler.
    return m_list->findVariable(name, true, r_reference);
}

// Takes the first spare frame with enough slots, or allocates one. With spares of capacity 1, 2
// and 4, a run of 2 slots skips the first and takes the second. The frame leaves the spare list
// while in use, so a recursive run cannot be given the same one.
bool TQScriptHandler::startFrame(uint16_t count, TQHandlerRunState &x_run)
{
    // Walking by link rather than by frame lets the chosen one be unhooked without tracking its
    // predecessor.
    TQHandlerFrame **t_link = &m_spare_frames;
    while (*t_link != nullptr && (*t_link)->capacity < count)
        t_link = &(*t_link)->next;
    TQHandlerFrame *t_frame = *t_link;
    if (t_frame != nullptr)
    {
        *t_link = t_frame->next;
        m_spare_frame_count -= 1;
    }
    else
    {
        t_frame = new (std::nothrow) TQHandlerFrame{nullptr, count, nullptr, nullptr, nullptr, nullptr, 0};
        if (t_frame == nullptr)
            return false;
        if (!TQMemoryAllocateZeroedArray(count, t_frame->slots) ||
            !TQMemoryAllocateZeroedArray(count, t_frame->borrowed) ||
            !TQMemoryAllocateZeroedArray(count, t_frame->own))
        {
            // The own array may be missing here, and a capacity of 0 keeps FreeFrame from reading
            // it.
            t_frame->capacity = 0;
            FreeFrame(t_frame);
            return false;
        }
    }
    // Slots past the run's count are never read. Most handlers take a few
    // parameters: cleared one by one, not through memset calls.
    switch (count)
    {
    case 4:
        t_frame->slots[3] = nullptr;
        t_frame->borrowed[3] = false;
        [[fallthrough]];
    case 3:
        t_frame->slots[2] = nullptr;
        t_frame->borrowed[2] = false;
        [[fallthrough]];
    case 2:
        t_frame->slots[1] = nullptr;
        t_frame->borrowed[1] = false;
        [[fallthrough]];
    case 1:
        t_frame->slots[0] = nullptr;
        t_frame->borrowed[0] = false;
        [[fallthrough]];
    case 0:
        break;
    default:
        std::memset(static_cast<void *>(t_frame->slots), 0, count * sizeof(t_frame->slots[0]));
        std::memset(static_cast<void *>(t_frame->borrowed), 0, count * sizeof(t_frame->borrowed[0]));
        break;
    }
    // The run keeps copies of the frame's array pointers. The own array is not cleared above, so
    // its containers wait for ownSlot to put them back into the slots.
    x_run.frame = t_frame;
    x_run.slots = t_frame->slots;
    x_run.borrowed = t_frame->borrowed;
    x_run.locals = t_frame->locals;
    return true;
}

// Ensures cells for that many locals. Growing from 3 to 5 leaves cells 3 and 4 null, which
// makeLocal reads as "create one". The resize may move the array, so the run's copy of the pointer
// is refreshed each time. A run with a frame must be current.
bool TQScriptHandler::reserveLocals(uint16_t count)
{
    TQHandlerFrame *t_frame = m_run.frame;
    if (count > t_frame->local_capacity &&
        !TQMemoryResizeZeroedArray(count, t_frame->locals, t_frame->local_capacity))
        return false;
    m_run.locals = t_frame->locals;
    return true;
}

// Points the slot at the frame's own container, creating it with its variable on first use. Frames
// belong to one handler, so a variable named after a formal keeps a fitting name in later runs.
bool TQScriptHandler::ownSlot(uint16_t index, TQContainer *&r_slot)
{
    TQContainer *&t_own = m_run.frame->own[index];
    if (t_own == nullptr)
    {
        TQVariable *t_variable;
        // Arguments beyond the declared parameters have no formal to take a name from and get the
        // empty name.
        if (!TQVariableCreate(index < m_formal_count ? m_formals[index].name : kTQEmptyName, t_variable))
            return false;
        t_own = new (std::nothrow) TQContainer;
        if (t_own == nullptr)
        {
            t_variable->destroy();
            return false;
        }
        t_own->variable = t_variable;
    }
    m_run.slots[index] = t_own;
    r_slot = t_own;
    return true;
}

// Starts a run from plain values rather than call parameters. Each slot is the frame's own, even
// for a parameter declared by reference, so writes do not reach the caller. The interrupted run's
// state goes to r_saved and must come back through endRun; on failure this has already happened.
bool TQScriptHandler::beginRun(const TQValueRef *parameters, uint16_t count, TQHandlerRunState &r_saved)
{
    TQHandlerRunState t_run;
    t_run.param_count = count;
    t_run.declaration_count = m_local_count;
    t_run.constant_count = m_constant_count;
    // The larger of the two counts: 1 argument for 3 parameters gives 3 slots, the last two left
    // empty, and 5 arguments for 2 parameters gives 5 slots.
    t_run.slot_count = count > m_formal_count ? count : m_formal_count;
    bool t_started = startFrame(t_run.slot_count, t_run);
    r_saved = m_run;
    m_run = t_run;
    m_running += 1;
    bool t_ok = t_started && reserveLocals(m_local_count);
    for (uint16_t i = 0; t_ok && i < m_run.slot_count; i++)
    {
        TQContainer *t_slot;
        t_ok = ownSlot(i, t_slot);
        if (t_ok && i < count && parameters[i] != nullptr)
            t_ok = t_slot->variable->setValue(parameters[i]);
    }
    // From the last declaration to the first, as runs always have.
    for (uint16_t i = m_local_count; t_ok && i > 0; i--)
        t_ok = makeLocal(uint16_t(i - 1), m_run.locals[i - 1]);
    if (t_ok)
        m_run.local_count = m_local_count;
    if (!t_ok)
    {
        // Whatever was made goes with the failed run.
        m_run.local_count = m_local_count;
        endRun(r_saved);
        return false;
    }
    return true;
}

// Ends the current run and makes the saved one current again. Borrowed slots are left untouched
// because their containers belong to the caller, whose variables would otherwise be emptied.
// Without a run in progress it does nothing.
void TQScriptHandler::endRun(TQHandlerRunState &x_saved)
{
    if (m_running == 0)
        return;
    // The run's own slots keep their containers and variables, emptied, in
    // the frame for a later run.
    for (uint16_t i = 0; i < m_run.slot_count; i++)
        if (m_run.slots != nullptr && m_run.slots[i] != nullptr && !m_run.borrowed[i])
            m_run.slots[i]->variable->clear();
    for (uint16_t i = 0; i < m_run.local_count; i++)
        if (m_run.locals != nullptr && m_run.locals[i] != nullptr && !m_run.locals[i]->holdsEmptyString())
            m_run.locals[i]->clear();
    // The frame goes to the front of the spare list, so the next run of the same size finds it
    // first. Once 1024 spares are held, further frames are freed instead.
    if (m_run.frame != nullptr && m_spare_frame_count < kSpareFrames)
    {
        m_run.frame->next = m_spare_frames;
        m_spare_frames = m_run.frame;
        m_spare_frame_count += 1;
    }
    else if (m_run.frame != nullptr)
        FreeFrame(m_run.frame);
    if (m_constant_count > m_run.constant_count || m_local_count > m_run.declaration_count)
        TQParseContextChanged();
    // Constants and locals declared during the run end with it. If a handler with 2 locals gained
    // a third while running, the count returns to 2. A nested run noted the count including its
    // caller's additions, so it trims just its own.
    while (m_constant_count > m_run.constant_count)
    {
        m_constant_count -= 1;
        TQValueRelease(m_constants[m_constant_count].name);
        TQValueRelease(m_constants[m_constant_count].value);
    }
    while (m_local_count > m_run.declaration_count)
    {
        m_local_count -= 1;
        TQValueRelease(m_locals[m_local_count].name);
        if (m_locals[m_local_count].initial != nullptr)
            TQValueRelease(m_locals[m_local_count].initial);
    }
    // The saved state is emptied after the move so that a frame is not reachable from two run
    // states.
    m_run = x_saved;
    x_saved = TQHandlerRunState();
    m_running -= 1;
}

// ---- handler lists ----

TQHandlerList::~TQHandlerList()
{
    TQParseContextChanged();
    clear();
    delete[] m_kept_mapping;
}

void TQHandlerListDelete(TQHandlerList *list)
{
    delete list;
}

// Walks the linked list, since script locals are not held in an array. An index past the end gives
// null.
TQVariable *TQHandlerList::getScriptLocal(uint16_t index) const
{
    TQVariable *t_variable = m_script_locals;
    for (uint16_t i = 0; t_variable != nullptr && i < index; i++)
        t_variable = t_variable->next;
    return t_variable;
}

// Looks through script locals, declared globals and the special global names, in that order. With
// skip_implicit, variables never set are passed over but still counted: if the second of three is
// skipped, the third keeps index 2.
TQLexResult TQHandlerList::findVariable(TQNameRef name, bool skip_implicit, TQVariableReference *&r_reference)
{
    uint16_t t_index = 0;
    for (TQVariable *t_variable = m_script_locals; t_variable != nullptr; t_variable = t_variable->next, t_index++)
    {
        if (skip_implicit && t_variable->never_set)
            continue;
        if (TQNameIsEqualToCaseless(t_variable->getName(), name))
        {
            r_reference = new (std::nothrow) TQVariableReference(t_variable, t_index, true);
            return r_reference != nullptr ? kTQLexToken : kTQLexBad;
        }
    }
    for (uint16_t i = 0; i < m_global_count; i++)
        if (TQNameIsEqualToCaseless(m_globals[i]->getName(), name))
            return GlobalReference(m_globals[i], r_reference);
    TQLexResult t_result = GlobalReference(TQHandlerLookupSpecialGlobal(name), r_reference);
    // An index at or past the context count means the debugger shows no context, and the search
    // ends here.
    if (t_result != kTQLexNoMatch || TQDebugContextIndex >= g_debug_context_count)
        return t_result;
    // Script the debugger evaluates sees the names of the context it shows.
    TQExecContext *t_shown = TQCallStack[TQDebugContextIndex];
    // Stops when the shown context belongs to this very list: its names were just searched, and
    // asking it again would recurse without end.
    if (t_shown == nullptr || t_shown->handler_list == this)
        return kTQLexNoMatch;
    if (t_shown->handler != nullptr)
    {
        // The shown handler is asked first so that its locals and parameters hide the script's. It
        // passes over never-set script locals, which is why the list is then asked directly with
        // them included.
        t_result = t_shown->handler->findVariable(name, r_reference);
        if (t_result != kTQLexNoMatch)
            return t_result;
    }
    if (t_shown->handler_list == nullptr)
        return kTQLexNoMatch;
    return t_shown->handler_list->findVariable(name, false, r_reference);
}

// Declares a script-wide variable. With initialise it starts from the given value, null meaning
// its own name; without it, a variable kept from the previous build is taken over with its current
// value, and a new one is made if none matches.
TQVariableReference *TQHandlerList::addScriptLocal(TQNameRef name, TQValueRef initial, bool initialise)
{
    TQParseContextChanged();
    TQVariable *t_variable = nullptr;
    if (!initialise)
        for (TQVariable **t_link = &m_kept; *t_link != nullptr; t_link = &(*t_link)->next)
            if (TQNameIsEqualToCaseless((*t_link)->getName(), name))
            {
                t_variable = *t_link;
                *t_link = t_variable->next;
                t_variable->next = nullptr;
                // Records where the old variable went. If the old script declared a, b, c and the
                // new one declares c first, entry 2 becomes 0, and the entries of variables not
                // taken over stay -1.
                for (uint32_t i = 0; i < m_kept_count && m_kept_order != nullptr; i++)
                    if (m_kept_order[i] == t_variable)
                        m_kept_mapping[i] = m_script_local_count;
                break;
            }
    if (t_variable == nullptr && !TQVariableCreate(name, t_variable))
        return nullptr;
    if (initialise)
    {
        if (initial == nullptr)
            t_variable->setToOwnName();
        else if (!t_variable->setValue(initial))
        {
            t_variable->destroy();
            return nullptr;
        }
    }
    TQVariableReference *t_reference = new (std::nothrow) TQVariableReference(t_variable, m_script_local_count, true);
    if (t_reference == nullptr)
    {
        t_variable->destroy();
        return nullptr;
    }
    // Append advances this copy, not the member, because m_initial_values shares its count with
    // the variable list. All that can fail happens before the variable is linked in, so list,
    // array and count stay in step.
    uint16_t t_count = m_script_local_count;
    if (!Append(m_initial_values, t_count, initial))
    {
        delete t_reference;
        t_variable->destroy();
        return nullptr;
    }
    if (initial != nullptr)
        TQValueRetain(initial);
    if (m_last_script_local == nullptr)
        m_script_locals = t_variable;
    else
        m_last_script_local->next = t_variable;
    m_last_script_local = t_variable;
    m_script_local_count += 1;
    return t_reference;
}

// The script-wide counterpart of a handler's addGlobal: same index or -1, but the name is then
// found by each handler that asks the list.
int32_t TQHandlerList::declareGlobal(TQNameRef name)
{
    TQParseContextChanged();
    TQVariable *t_variable;
    if (!TQVariableLookupGlobal(name, t_variable))
        return -1;
    for (uint16_t i = 0; i < m_global_count; i++)
        if (m_globals[i] == t_variable)
            return i;
    if (!Append(m_globals, m_global_count, t_variable))
        return -1;
    return m_global_count - 1;
}

// ---- parsing handlers ----

bool TQHandlerNameIsReserved(TQScriptLexer &lexer)
{
    const TQKeywordEntry *t_entry;
    // A word that names a command cannot name a handler, with log as the one exception. The
    // lookups concern the lexer's current token, so the name must have just been read.
    if (lexer.lookup(kTQTableCommands, t_entry) == kTQLexToken && t_entry->token_type == kTQTokenCommand &&
        t_entry->id != kTQStatementLog)
        return true;
    // Built-in function names are reserved too, while other words in the factor table are let
    // through.
    return lexer.lookupFactor(t_entry) == kTQLexToken && t_entry->token_type == kTQTokenFunction;
}

bool TQScriptHandler::parseParameter(TQScriptLexer &lexer)
{
    TQStringRef t_text = lexer.getTokenString();
    // A leading "@" marks a parameter by reference: "@x" declares x that way. A lone "@" has no
    // name after it and is taken as an ordinary name.
    if (TQStringGetLength(t_text) < 2 || TQStringGetCharAtIndex(t_text, 0) != '@')
        return addParameter(lexer.getTokenName(), false, &lexer);
    TQStringRef t_rest;
    TQNameRef t_name;
    if (!TQStringCopySubstring(t_text, TQRangeMake(1, TQStringGetLength(t_text) - 1), t_rest) ||
        !TQNameCreateAndRelease(t_rest, t_name))
        return false;
    bool t_added = addParameter(t_name, true, &lexer);
    // addParameter retains the name itself when it accepts it, so the reference made here is
    // dropped either way.
    TQValueRelease(t_name);
    return t_added;
}

// Parses from the name to the matching end line; returns 1 on success and 0 on failure. The caller
// has already consumed the word that gives the kind, and it deletes the handler on failure.
uint32_t TQScriptHandler::parse(TQScriptLexer &lexer, bool is_property)
{
    m_first_line = lexer.getLine();
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorHandlerNoName);
    if (t_type != kTQSymbolIdentifier || TQHandlerNameIsReserved(lexer))
        return Fail(lexer, kTQParseErrorHandlerBadName);
    // The name must be in place before the body is parsed, because the end line is checked against
    // it.
    TQNameRef t_name = TQValueRetain(lexer.getTokenName());
    TQValueRelease(m_name);
    m_name = t_name;

    // A property handler may declare its key in brackets. The key becomes the first parameter:
    // "color[k] v" gives k at index 0 and v at index 1. Any other token is given back for the loop
    // below to read.
    if (is_property)
    {
        TQLexResult t_read = lexer.next(t_type);
        if (t_read == kTQLexToken && t_type == kTQSymbolLeftBracket)
        {
            if (lexer.next(t_type) != kTQLexToken || t_type != kTQSymbolIdentifier || !parseParameter(lexer) ||
                lexer.next(t_type) != kTQLexToken || t_type != kTQSymbolRightBracket)
                return Fail(lexer, kTQParseErrorHandlerBadParameter);
            // Tells exec that the leading key argument has a parameter to land in and must not be
            // dropped.
            m_has_key = true;
        }
        else if (t_read == kTQLexToken)
            lexer.backup();
        else if (t_read == kTQLexBad)
            return Fail(lexer, kTQParseErrorHandlerBadParameter);
    }

    for (;;)
    {
        TQLexResult t_read = lexer.next(t_type);
        if (t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript)
            break;
        if (t_read != kTQLexToken)
            return Fail(lexer, kTQParseErrorHandlerBadParameter);
        // Commas are simply skipped, so "a b", "a,,b" and "a, b" declare the same two parameters.
        if (t_type == kTQSymbolComma)
            continue;
        const TQKeywordEntry *t_entry;
        TQExpression *t_constant = nullptr;
        if (t_type != kTQSymbolIdentifier || lexer.lookupFactor(t_entry) == kTQLexToken)
            return Fail(lexer, kTQParseErrorHandlerBadParameter);
        // A name that already stands for a constant cannot be a parameter. The lookup hands over a
        // new expression, which has to be deleted here.
        if (lexer.findConstant(t_constant) == kTQLexToken)
        {
            delete t_constant;
            return Fail(lexer, kTQParseErrorHandlerBadParameter);
        }
        if (!parseParameter(lexer))
            return Fail(lexer, kTQParseErrorHandlerBadParameter);
    }
    if (!finishHeader())
        return Fail(lexer, kTQParseErrorHandlerBadHeader);
    if (lexer.skipEol() != kTQLexToken)
        return Fail(lexer, kTQParseErrorHandlerBadHeader);

    // Names in the body are resolved through the lexer's current handler. The outer one is put
    // back whether or not the body parsed.
    TQScriptHandler *t_outer = lexer.getHandler();
    lexer.setHandler(this);
    bool t_parsed = parseBody(lexer);
    lexer.setHandler(t_outer);
    return t_parsed ? 1 : 0;
}

// Reads statements line by line until the end line that repeats the handler's name, compared
// without case. The lexer must already have this handler set.
bool TQScriptHandler::parseBody(TQScriptLexer &lexer)
{
    TQStatement *t_last = nullptr;
    for (;;)
    {
        TQSymbolType t_type;
        TQLexResult t_read = lexer.next(t_type);
        if (t_read == kTQLexEndOfLine)
        {
            if (lexer.skipEol() != kTQLexToken)
                return Fail(lexer, kTQParseErrorHandlerBadLineEnd);
            continue;
        }
        // Reaching the end of the script lands here too, so a handler without its end line is an
        // error.
        if (t_read != kTQLexToken)
            return Fail(lexer, kTQParseErrorHandlerBadToken);

        const TQKeywordEntry *t_entry = nullptr;
        if (t_type != kTQSymbolIdentifier || lexer.lookup(kTQTableCommands, t_entry) != kTQLexToken)
            t_entry = nullptr;
        if (t_entry != nullptr && t_entry->token_type == kTQTokenEnd)
        {
            if (lexer.next(t_type) != kTQLexToken)
                return Fail(lexer, kTQParseErrorHandlerEndWithoutName);
            if (!TQNameIsEqualToCaseless(lexer.getTokenName(), m_name))
                return Fail(lexer, kTQParseErrorHandlerEndNameMismatch);
            m_last_line = lexer.getLine();
            (void)lexer.skipEol();
            return true;
        }
        if (t_entry != nullptr && IsStructureWord(t_entry->token_type))
            return Fail(lexer, kTQParseErrorMisplacedStructureWord);

        // An entry of null makes an identifier a call of a handler by name, so unknown words are
        // accepted here and looked up when they run.
        TQStatement *t_statement = TQStatementCreateForLine(lexer, t_type, t_entry);
        if (t_statement == nullptr)
            return Fail(lexer, kTQParseErrorHandlerBadToken);
        // The statement joins the chain before it is parsed. If its parse fails, it is still owned
        // by the handler and goes when the handler is deleted.
        if (t_last == nullptr)
            m_statements = t_statement;
        else
            t_last->next = t_statement;
        t_last = t_statement;
        if (t_statement->parse(lexer) != 1)
            return Fail(lexer, kTQParseErrorHandlerBadStatement);
    }
}

// The handler's own constants hide the script's of the same name. A hit yields a new literal,
// owned by the caller, rather than a shared one.
TQLexResult TQScriptHandler::findConstant(TQNameRef name, TQExpression *&r_expression)
{
    for (uint16_t i = 0; i < m_constant_count; i++)
        if (TQNameIsEqualToCaseless(m_constants[i].name, name))
            return ConstantLiteral(m_constants[i].value, r_expression);
    if (m_list == nullptr)
        return kTQLexNoMatch;
    return m_list->findConstant(name, r_expression);
}

// Repeats are not refused; findConstant scans from the start, so the first of two equal names is
// the one found.
bool TQScriptHandler::addConstant(TQNameRef name, TQValueRef value)
{
    TQParseContextChanged();
    if (!Append(m_constants, m_constant_count, Constant{name, value}))
        return false;
    TQValueRetain(name);
    TQValueRetain(value);
    return true;
}

// ---- running handlers ----

bool TQScriptHandler::bindParameters(TQExecContext &ctxt, TQParameter *first, TQHandlerRunState &x_saved)
{
    uint16_t t_count = 0;
    for (TQParameter *p = first; p != nullptr && t_count < UINT16_MAX; p = p->next)
        t_count += 1;

    // The new run is built in place; the one it interrupts is the caller's
    // to save.
    m_run.frame = nullptr;
    // Cleared before startFrame so that, should it fail, endRun meets null pointers and skips them
    // rather than touching the interrupted run's frame.
    m_run.locals = nullptr;
    m_run.slots = nullptr;
    m_run.borrowed = nullptr;
    m_run.local_count = 0;
    m_run.param_count = t_count;
    m_run.declaration_count = m_local_count;
    m_run.constant_count = m_constant_count;
    // Extra arguments get slots as well, which is how getParam can reach those without a declared
    // parameter.
    m_run.slot_count = std::max(t_count, m_formal_count);
    bool t_started = startFrame(m_run.slot_count, m_run);
    m_running += 1;
    bool t_ok = t_started && reserveLocals(m_local_count);
    TQParameter *t_parameter = first;
    for (uint16_t i = 0; t_ok && i < m_run.slot_count; i++, t_parameter = t_parameter != nullptr ? t_parameter->next : nullptr)
    {
        // A by-reference parameter needs an argument that is a container; a missing one or a plain
        // value fails the whole call.
        if (i < m_formal_count && m_formals[i].by_reference)
        {
            if (t_parameter == nullptr || t_parameter->container == nullptr)
            {
                t_ok = false;
                break;
            }
            // The slot points straight at the caller's container, so what the handler stores is
            // seen by the caller. Marking it borrowed keeps endRun from clearing it.
            m_run.slots[i] = t_parameter->container;
            m_run.borrowed[i] = true;
            continue;
        }
        TQContainer *t_slot;
        if (!ownSlot(i, t_slot))
        {
            t_ok = false;
            break;
        }
        TQVariable *t_variable = t_slot->variable;
        if (t_parameter == nullptr)
            continue;
        TQContainer *t_container = t_parameter->container;
        // A whole variable's value is copied as it is held: a number stays
        // unboxed.
        if (t_container != nullptr && t_container->count == 0 && !t_container->variable->never_set)
        {
            TQExecValue t_copy;
            if (!t_container->variable->copyExecValue(t_copy))
            {
                t_ok = false;
                break;
            }
            t_variable->takeExecValue(t_copy);
            continue;
        }
        // Reached for a container with a path into a variable, for a variable never set, and for
        // plain values. An argument with no value leaves the slot empty.
        TQValueRef t_value = nullptr;
        if (t_container != nullptr)
        {
            if (!t_container->eval(ctxt, t_value))
            {
                t_ok = false;
                break;
            }
        }
        else if (t_parameter->value != nullptr)
            t_value = TQValueRetain(t_parameter->value);
        if (t_value == nullptr)
            continue;
        // A real number is read as one: the same text under every
        // numberFormat, without a boxed value to look through. A NaN stays
        // boxed, equal only to itself.
        double t_real;
        if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeNumber &&
            !TQNumberIsInteger(static_cast<TQNumberRef>(t_value)) &&
            !std::isnan(t_real = TQNumberFetchAsReal(static_cast<TQNumberRef>(t_value))))
            t_variable->setReal(t_real);
        else
            t_ok = t_variable->setValue(t_value);
        TQValueRelease(t_value);
    }
    for (uint16_t i = m_local_count; t_ok && i > 0; i--)
    {
        // An "it" the frame's last run left empty is ready as it is.
        const TQVariable *t_kept = m_run.locals[i - 1];
        // Skips makeLocal for the common case. All three tests matter: the cell exists, the
        // declaration starts empty, and the variable carries the declaration's exact name.
        if (t_kept != nullptr && m_locals[i - 1].initial == kTQEmptyString &&
            t_kept->getName() == m_locals[i - 1].name && t_kept->holdsEmptyString())
            continue;
        t_ok = makeLocal(uint16_t(i - 1), m_run.locals[i - 1]);
    }
    if (t_ok)
    {
        m_run.local_count = m_local_count;
        return true;
    }
    m_run.local_count = m_local_count;
    endRun(x_saved);
    if (TQExecErrors != nullptr)
        TQExecErrors->addWithValue(kTQExecErrorParameterBinding, uint16_t(m_first_line > 0 ? m_first_line - 1 : 0), 1,
                                   m_name);
    return false;
}

// Runs the handler once and returns its final status, which is also left in the context.
// Statements run in order until one leaves a status other than normal.
uint32_t TQScriptHandler::exec(TQExecContext &ctxt, TQParameter *first)
{
    // The argument list of a property handler begins with the key. Without a bracketed key in the
    // header, that argument is dropped so that the next one meets the first declared parameter.
    if ((m_kind == kTQHandlerKindGetProp || m_kind == kTQHandlerKindSetProp) && !m_has_key && first != nullptr)
        first = first->next;
    // Copied before binding, because bindParameters builds the new run directly in m_run. This
    // copy is what lets a handler call itself.
    TQHandlerRunState t_saved = m_run;
    if (!bindParameters(ctxt, first, t_saved))
    {
        ctxt.status = kTQExecStatusError;
        return kTQExecStatusError;
    }
    // Emptied after the arguments are bound, so evaluating them still sees the result of the call
    // before.
    TQResultSetEmpty(ctxt);

    uint32_t t_status = kTQExecStatusNormal;
    bool t_debugging = g_tracing || g_breakpoint_count > 0;
    if (t_debugging)
        ctxt.debugStep(m_first_line, 0);
    // If the debugger asked to exit at the first step, the body is skipped but the run is still
    // ended below.
    for (TQStatement *t_statement = t_debugging && TQExitAllFlag ? nullptr : m_statements; t_statement != nullptr;
         t_statement = t_statement->next)
    {
        if (t_debugging)
        {
            ctxt.debugStep(t_statement->line, t_statement->column);
            if (TQExitAllFlag)
                break;
        }
        // Runs the statement once in the normal case, and again for as long as sendTraceError
        // reports that the debugger took the error.
        for (;;)
        {
            // The position is set before the statement runs, so the context already names this
            // place while the statement is executing.
            ctxt.line = t_statement->line;
            ctxt.column = t_statement->column;
            ctxt.status = kTQExecStatusNormal;
            t_statement->exec(ctxt);
            t_status = ctxt.status;
            // The status is read first, so nothing the deferred actions do to the context can
            // change how this statement ended.
            TQEngineRunDeferredActions();
            // Next repeat and exit repeat count as failures: the statements of this chain stand
            // outside any loop, so no loop is left to take them.
            bool t_failed = t_status == kTQExecStatusError || t_status == kTQExecStatusNextRepeat ||
                            t_status == kTQExecStatusExitRepeat;
            // While the debugger handles the error, the statement runs again.
            if (!t_failed || !(g_tracing || g_breakpoint_count > 0) || TQTryDepth > 0 || g_lockerrordialogs ||
                !ctxt.sendTraceError(t_statement->line, t_statement->column, kTQExecErrorHandlerStatementFailed))
                break;
        }
        if (t_status == kTQExecStatusNormal)
        {
            if (TQExitAllFlag)
                break;
            continue;
        }
        if (t_status == kTQExecStatusError || t_status == kTQExecStatusNextRepeat ||
            t_status == kTQExecStatusExitRepeat)
        {
            if (TQExecErrors != nullptr)
                TQExecErrors->addWithValue(kTQExecErrorHandlerStatementFailed, t_statement->line, t_statement->column,
                                           m_name);
            // When everything is being exited, the failure is recorded but the run reports normal,
            // so callers do not treat the exit as an error of their own.
            t_status = TQExitAllFlag ? kTQExecStatusNormal : kTQExecStatusError;
            break;
        }
        // These endings concern this handler alone and become normal for the caller. Other
        // statuses, pass among them, go out unchanged.
        if (t_status == kTQExecStatusExitHandler || t_status == kTQExecStatusExitSwitch ||
            t_status == kTQExecStatusReturn)
            t_status = kTQExecStatusNormal;
        break;
    }

    if (!TQExitAllFlag && (g_tracing || g_breakpoint_count > 0))
        ctxt.debugStep(m_last_line, 0);
    // The frame is released and the caller's run restored on each way out of the loop, so
    // statements must not return from here directly.
    endRun(t_saved);
    if (t_status == kTQExecStatusPass)
        TQHandlerPassed = true;
    ctxt.status = TQExecStatus(t_status);
    return t_status;
}

// Index 0 is the handler's name and parameters count from 1. With 2 slots, index 3 gives the empty
// string, not a failure; false means that evaluation or conversion failed. The caller owns the
// returned text.
bool TQScriptHandler::getParam(TQExecContext &ctxt, uint32_t index, TQStringRef &r_text)
{
    if (index == 0)
    {
        r_text = TQValueRetain(TQNameGetString(m_name));
        return true;
    }
    TQContainer *t_slot = m_running != 0 && index <= m_run.slot_count ? m_run.slots[index - 1] : nullptr;
    if (t_slot == nullptr)
    {
        r_text = TQValueRetain(kTQEmptyString);
        return true;
    }
    TQValueRef t_value;
    if (!t_slot->eval(ctxt, t_value))
        return false;
    bool t_ok = ctxt.convertToString(t_value, r_text);
    TQValueRelease(t_value);
    return t_ok;
}

namespace
{

// Appends the name after a comma unless the list is still empty.
bool AppendName(TQStringRef list, TQNameRef name)
{
    if (TQStringGetLength(list) > 0 && !TQStringAppendNativeChar(list, ','))
        return false;
    return TQStringAppend(list, TQNameGetString(name));
}

bool FinishList(TQStringRef list, TQStringRef &r_list)
{
    return TQStringCopyAndRelease(list, r_list);
}

}  // namespace

// Lists the handler's globals, then those of the script that are not among them. If the handler
// declares a and b and the script b and c, the text is "a,b,c".
bool TQScriptHandler::listGlobals(TQStringRef &r_list)
{
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
        return false;
    bool t_ok = true;
    for (uint16_t i = 0; t_ok && i < m_global_count; i++)
        t_ok = AppendName(t_list, m_globals[i]->getName());
    for (uint16_t i = 0; t_ok && m_list != nullptr && i < m_list->getGlobalCount(); i++)
    {
        TQVariable *t_global = m_list->getGlobal(i);
        bool t_listed = false;
        for (uint16_t j = 0; j < m_global_count; j++)
            t_listed = t_listed || m_globals[j] == t_global;
        if (!t_listed)
            t_ok = AppendName(t_list, t_global->getName());
    }
    if (!t_ok)
    {
        TQValueRelease(t_list);
        return false;
    }
    return FinishList(t_list, r_list);
}

// Writes one line each for parameters, locals and script locals, plus globals on request. The
// lines are positional, so an empty group still has its line: parameters a and b with the single
// local "it" give "a,b", "it" and an empty third line.
bool TQScriptHandler::listVariables(bool include_globals, TQStringRef &r_list)
{
    TQStringRef t_list, t_line;
    if (!TQStringCreateMutable(0, t_list))
        return false;
    bool t_ok = TQStringCreateMutable(0, t_line);
    for (uint16_t i = 0; t_ok && i < m_formal_count; i++)
        t_ok = AppendName(t_line, m_formals[i].name);
    t_ok = t_ok && TQStringAppend(t_list, t_line) && TQStringAppendNativeChar(t_list, '\n');
    if (t_line != nullptr)
        TQValueRelease(t_line);
    t_ok = t_ok && TQStringCreateMutable(0, t_line);
    for (uint16_t i = 0; t_ok && i < m_local_count; i++)
        t_ok = AppendName(t_line, m_locals[i].name);
    t_ok = t_ok && TQStringAppend(t_list, t_line) && TQStringAppendNativeChar(t_list, '\n');
    if (t_line != nullptr)
        TQValueRelease(t_line);
    t_line = nullptr;
    TQStringRef t_part = nullptr;
    t_ok = t_ok && (m_list == nullptr ? TQStringCopy(kTQEmptyString, t_part) : m_list->listLocals(t_part));
    t_ok = t_ok && TQStringAppend(t_list, t_part);
    if (t_part != nullptr)
        TQValueRelease(t_part);
    t_part = nullptr;
    if (t_ok && include_globals)
    {
        t_ok = TQStringAppendNativeChar(t_list, '\n') && listGlobals(t_part) && TQStringAppend(t_list, t_part);
        if (t_part != nullptr)
            TQValueRelease(t_part);
    }
    if (!t_ok)
    {
        TQValueRelease(t_list);
        return false;
    }
    return FinishList(t_list, r_list);
}

// ---- building handler lists ----

void TQHandlerList::clear()
{
    // Empties the list for a rebuild as well as for destruction, so pointers and counts are reset
    // and not merely freed.
    TQParseContextChanged();
    TQExecForgetParsedTexts(this);
    for (HandlerArray &t_array : m_handlers)
    {
        for (uint32_t i = 0; i < t_array.count; i++)
        {
            // Must precede the delete, since the name belongs to the handler. Each removal pairs
            // with the add made by addHandler, which keeps the index's counts right.
            TQHandlerIndexRemove(t_array.items[i]->getKind(), t_array.items[i]->getName());
            delete t_array.items[i];
        }
        TQMemoryDeallocate(t_array.items);
        t_array = HandlerArray();
    }
    while (m_script_locals != nullptr)
    {
        TQVariable *t_variable = m_script_locals;
        m_script_locals = t_variable->next;
        t_variable->destroy();
    }
    m_last_script_local = nullptr;
    // The script local count bounds this array too, which is why it is reset after the loop and
    // not along with the variables above.
    for (uint16_t i = 0; i < m_script_local_count; i++)
        if (m_initial_values[i] != nullptr)
            TQValueRelease(m_initial_values[i]);
    TQMemoryDeallocate(m_initial_values);
    m_initial_values = nullptr;
    m_script_local_count = 0;
    // Frees the table alone: the globals in it are shared and outlive the script.
    TQMemoryDeallocate(m_globals);
    m_globals = nullptr;
    m_global_count = 0;
    for (uint16_t i = 0; i < m_constant_count; i++)
    {
        TQValueRelease(m_constants[i].name);
        TQValueRelease(m_constants[i].value);
    }
    TQMemoryDeallocate(m_constants);
    m_constants = nullptr;
    m_constant_count = 0;
}

// Takes ownership in every case, so the caller must not touch the handler afterwards: a repeated
// name or a failed allocation deletes it. A repeat still counts as success. The new entry goes at
// the end, so findHandler is not reliable until sortHandlers has run.
bool TQHandlerList::addHandler(TQScriptHandler *handler)
{
    HandlerArray &t_array = m_handlers[handler->getKind() - 1];
    for (uint32_t i = 0; i < t_array.count; i++)
        if (TQNameIsEqualToCaseless(t_array.items[i]->getName(), handler->getName()))
        {
            // The first definition wins.
            delete handler;
            return true;
        }
    uindex_t t_count = t_array.count;
    if (!TQMemoryResizeZeroedArray(t_count + 1, t_array.items, t_count))
    {
        delete handler;
        return false;
    }
    t_array.items[t_array.count] = handler;
    t_array.count += 1;
    TQHandlerIndexAdd(handler->getKind(), handler->getName());
    return true;
}

namespace
{

// The key is an address, so the order it gives is good for searching but is not alphabetical.
uintptr_t HandlerKey(const TQScriptHandler *handler)
{
    return reinterpret_cast<uintptr_t>(TQNameGetCaselessSearchKey(handler->getName()));
}

}  // namespace

// Run at the end of a build. From then on, listings and walks follow key order within each kind,
// not the order in the script.
void TQHandlerList::sortHandlers()
{
    for (HandlerArray &t_array : m_handlers)
        if (t_array.count > 1)
            std::sort(t_array.items, t_array.items + t_array.count,
                      [](const TQScriptHandler *a, const TQScriptHandler *b) { return HandlerKey(a) < HandlerKey(b); });
}

// Binary search by caseless key, which requires the array to be sorted. An unknown kind or a null
// name finds nothing.
TQScriptHandler *TQHandlerList::findHandler(TQHandlerKind kind, TQNameRef name) const
{
    if (kind < 1 || kind > kTQHandlerKindCount || name == nullptr)
        return nullptr;
    const HandlerArray &t_array = m_handlers[kind - 1];
    uintptr_t t_key = reinterpret_cast<uintptr_t>(TQNameGetCaselessSearchKey(name));
    uint32_t t_low = 0, t_high = t_array.count;
    while (t_low < t_high)
    {
        // The range excludes its upper end. With 5 handlers the first probe is index 2; if its key
        // is too small, the range becomes 3 to 5 and the next probe is 4.
        uint32_t t_mid = t_low + (t_high - t_low) / 2;
        uintptr_t t_mid_key = HandlerKey(t_array.items[t_mid]);
        if (t_mid_key == t_key)
            return t_array.items[t_mid];
        if (t_mid_key < t_key)
            t_low = t_mid + 1;
        else
            t_high = t_mid;
    }
    return nullptr;
}

bool TQHandlerList::parseScript(TQScriptLexer &lexer)
{
    for (;;)
    {
        TQSymbolType t_type;
        TQLexResult t_read = lexer.next(t_type);
        if (t_read == kTQLexEndOfScript)
            return true;
        if (t_read == kTQLexEndOfLine)
        {
            if (lexer.skipEol() != kTQLexToken)
                return Fail(lexer, kTQParseErrorScriptBadLineEnd);
            continue;
        }
        if (t_read != kTQLexToken)
            return Fail(lexer, kTQParseErrorScriptBadToken);
        const TQKeywordEntry *t_entry;
        if (lexer.lookup(kTQTableHandlers, t_entry) != kTQLexToken)
        {
            // Anything outside handlers that declares nothing is ignored.
            if (lexer.skipEol() != kTQLexToken)
                return true;
            continue;
        }
        // A declaration takes effect while it is parsed, so the statement object is dropped
        // straight away. Without an installed factory, a declaration is an error.
        if (t_entry->token_type == kTQTokenDeclaration)
        {
            TQStatement *t_declaration =
                g_parse_factories.statement != nullptr ? g_parse_factories.statement(t_entry->id) : nullptr;
            bool t_parsed = t_declaration != nullptr && t_declaration->parse(lexer) == 1;
            delete t_declaration;
            if (!t_parsed)
                return Fail(lexer, kTQParseErrorScriptBadDeclaration);
            continue;
        }
        // From here on the table id is used as the handler kind, which is why the private prefix
        // has to be replaced by the id of the word after it.
        uint16_t t_kind = t_entry->id;
        bool t_private = false;
        if (t_kind == kHandlerWordPrivate)
        {
            t_private = true;
            if (lexer.next(t_type) != kTQLexToken || lexer.lookup(kTQTableHandlers, t_entry) != kTQLexToken ||
                (t_entry->id != kTQHandlerKindCommand && t_entry->id != kTQHandlerKindFunction))
                return Fail(lexer, kTQParseErrorBadHandler);
            t_kind = t_entry->id;
        }
        // Starts with an empty name; parse supplies the real one. The handler is not in the list
        // until it has parsed completely, so the code here must delete it on failure.
        TQScriptHandler *t_handler =
            new (std::nothrow) TQScriptHandler(this, TQHandlerKind(t_kind), kTQEmptyName);
        if (t_handler == nullptr)
            return Fail(lexer, kTQParseErrorBadHandler);
        t_handler->setPrivate(t_private);
        if (t_handler->parse(lexer, t_kind == kTQHandlerKindGetProp || t_kind == kTQHandlerKindSetProp) != 1)
        {
            delete t_handler;
            return Fail(lexer, kTQParseErrorBadHandler);
        }
        // The check for repeats comes after parsing, so a syntax error in a handler that would be
        // dropped as a repeat still fails the script.
        if (!addHandler(t_handler))
            return Fail(lexer, kTQParseErrorBadHandler);
    }
}

bool TQHandlerList::build(TQObjectHandle *object, TQDataRef text)
{
    return buildWith(object, [&](TQScriptLexer &lexer) { return lexer.initWithData(object, this, text); });
}

bool TQHandlerList::buildFromString(TQObjectHandle *object, TQStringRef text)
{
    return buildWith(object, [&](TQScriptLexer &lexer) { return lexer.initWithObject(object, this, text); });
}

template <typename Init>
bool TQHandlerList::buildWith(TQObjectHandle *object, Init init)
{
    // Old parse errors are cleared so that those left afterwards belong to this build.
    if (TQParseErrors != nullptr && !TQParseErrors->isEmpty())
        TQParseErrors->clear();
    // The object layer remaps a behaviour's users' copies of the script
    // locals; here the kept variables only carry values over.
    delete[] m_kept_mapping;
    m_kept_mapping = nullptr;
    m_kept_count = 0;
    if (g_preserve_variables && m_script_locals != nullptr)
    {
        // Moving the chain aside keeps clear from destroying the variables. The count is left as
        // it is, because clear still needs it to release the initial values.
        m_kept = m_script_locals;
        m_script_locals = nullptr;
        m_last_script_local = nullptr;
        for (TQVariable *t_variable = m_kept; t_variable != nullptr; t_variable = t_variable->next)
            m_kept_count++;
        m_kept_order = new (std::nothrow) TQVariable *[m_kept_count];
        m_kept_mapping = new (std::nothrow) int32_t[m_kept_count];
        // Losing the map does not lose the values: the kept variables are still matched by name.
        if (m_kept_order == nullptr || m_kept_mapping == nullptr)
        {
            // Without the map the users' copies are made again.
            delete[] m_kept_order;
            delete[] m_kept_mapping;
            m_kept_order = nullptr;
            m_kept_mapping = nullptr;
            m_kept_count = 0;
        }
        uint32_t t_index = 0;
        for (TQVariable *t_variable = m_kept; t_variable != nullptr && m_kept_order != nullptr;
             t_variable = t_variable->next, t_index++)
        {
            m_kept_order[t_index] = t_variable;
            // Stands for "not in the new script" until addScriptLocal finds the variable again.
            m_kept_mapping[t_index] = -1;
        }
    }
    clear();
    m_object = object;
    TQScriptLexer t_lexer;
    bool t_ok = init(t_lexer) && parseScript(t_lexer);
    t_lexer.finalize();
    // What is still in the chain was not declared again by the new script, so its value goes with
    // it.
    while (m_kept != nullptr)
    {
        TQVariable *t_variable = m_kept;
        m_kept = t_variable->next;
        t_variable->destroy();
    }
    delete[] m_kept_order;
    m_kept_order = nullptr;
    // Done even when parsing failed: the handlers added before the error remain in the list and
    // must be searchable.
    sortHandlers();
    return t_ok;
}

TQLexResult TQHandlerList::findConstant(TQNameRef name, TQExpression *&r_expression)
{
    for (uint16_t i = 0; i < m_constant_count; i++)
        if (TQNameIsEqualToCaseless(m_constants[i].name, name))
            return ConstantLiteral(m_constants[i].value, r_expression);
    return kTQLexNoMatch;
}

bool TQHandlerList::addConstant(TQNameRef name, TQValueRef value)
{
    TQParseContextChanged();
    if (!Append(m_constants, m_constant_count, Constant{name, value}))
        return false;
    TQValueRetain(name);
    TQValueRetain(value);
    return true;
}

bool TQHandlerList::listLocals(TQStringRef &r_list)
{
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
        return false;
    bool t_ok = true;
    for (TQVariable *t_variable = m_script_locals; t_ok && t_variable != nullptr; t_variable = t_variable->next)
        t_ok = AppendName(t_list, t_variable->getName());
    if (!t_ok)
    {
        TQValueRelease(t_list);
        return false;
    }
    return FinishList(t_list, r_list);
}

bool TQHandlerList::listGlobals(TQStringRef &r_list)
{
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
        return false;
    bool t_ok = true;
    for (uint16_t i = 0; t_ok && i < m_global_count; i++)
        t_ok = AppendName(t_list, m_globals[i]->getName());
    if (!t_ok)
    {
        TQValueRelease(t_list);
        return false;
    }
    return FinishList(t_list, r_list);
}

bool TQHandlerList::listHandlers(bool include_private, bool append_id, TQProperListRef &r_lines)
{
    static const char kLetters[kTQHandlerKindCount] = {'M', 'F', 'G', 'S', 'B', 'A'};
    TQProperListRef t_lines;
    if (!TQProperListCreateMutable(t_lines))
        return false;
    TQStringRef t_long_id = nullptr;
    // Failing to get the id is not an error; the lines are then written without it.
    if (append_id && m_object != nullptr && !TQEngineGetObjectSeam().copy_long_id(m_object, t_long_id))
        t_long_id = nullptr;
    bool t_ok = true;
    for (uint32_t k = 0; t_ok && k < kTQHandlerKindCount; k++)
        for (uint32_t i = 0; t_ok && i < m_handlers[k].count; i++)
        {
            TQScriptHandler *t_handler = m_handlers[k].items[i];
            if (t_handler->isPrivate() && !include_private)
                continue;
            TQStringRef t_line;
            char t_letter[2] = {kLetters[k], 0};
            if (t_long_id != nullptr)
                t_ok = TQStringFormat(t_line, "%s%s %@ %d %d %@", t_handler->isPrivate() ? "P" : "", t_letter,
                                      t_handler->getName(), int(t_handler->getFirstLine()),
                                      int(t_handler->getLastLine()), t_long_id);
            else
                t_ok = TQStringFormat(t_line, "%s%s %@ %d %d", t_handler->isPrivate() ? "P" : "", t_letter,
                                      t_handler->getName(), int(t_handler->getFirstLine()),
                                      int(t_handler->getLastLine()));
            // The id goes on the first line listed and no other. Clearing it switches the
            // remaining lines to the short format and prevents a second release.
            if (t_long_id != nullptr)
            {
                TQValueRelease(t_long_id);
                t_long_id = nullptr;
            }
            if (!t_ok)
                break;
            t_ok = TQProperListPushElementOntoBack(t_lines, t_line);
            TQValueRelease(t_line);
        }
    if (t_long_id != nullptr)
        TQValueRelease(t_long_id);
    if (!t_ok)
    {
        TQValueRelease(t_lines);
        return false;
    }
    return TQProperListCopyAndRelease(t_lines, r_lines);
}

// ---- name lists and walks ----

namespace
{

// Collects count names through the given accessor, so the four name lists share one way of
// building and failing. No names gives an empty list.
template <typename Name>
bool NameList(uint16_t count, Name name_at, TQProperListRef &r_names)
{
    TQProperListRef t_list;
    if (!TQProperListCreateMutable(t_list))
        return false;
    for (uint16_t i = 0; i < count; i++)
        if (!TQProperListPushElementOntoBack(t_list, name_at(i)))
        {
            TQValueRelease(t_list);
            return false;
        }
    return TQProperListCopyAndRelease(t_list, r_names);
}

}  // namespace

bool TQScriptHandler::copyFormalNames(TQProperListRef &r_names)
{
    return NameList(m_formal_count, [&](uint16_t i) { return m_formals[i].name; }, r_names);
}

bool TQScriptHandler::copyLocalNames(TQProperListRef &r_names)
{
    return NameList(m_local_count, [&](uint16_t i) { return m_locals[i].name; }, r_names);
}

bool TQScriptHandler::copyConstantNames(TQProperListRef &r_names)
{
    return NameList(m_constant_count, [&](uint16_t i) { return m_constants[i].name; }, r_names);
}

bool TQScriptHandler::copyGlobalNames(TQProperListRef &r_names)
{
    return NameList(m_global_count, [&](uint16_t i) { return m_globals[i]->getName(); }, r_names);
}

// A false result means that the callback stopped the walk; an empty table gives true. The other
// walks below follow the same rule.
bool TQHandlerList::forEachConstant(ConstantCallback callback, void *context)
{
    for (uint16_t i = 0; i < m_constant_count; i++)
        if (!callback(context, m_constants[i].name, m_constants[i].value))
            return false;
    return true;
}

// The next link is read after the callback returns, so the callback must not destroy the variable
// it is given.
bool TQHandlerList::forEachScriptLocal(VariableCallback callback, void *context)
{
    for (TQVariable *t_variable = m_script_locals; t_variable != nullptr; t_variable = t_variable->next)
        if (!callback(context, t_variable))
            return false;
    return true;
}

bool TQHandlerList::forEachGlobal(VariableCallback callback, void *context)
{
    for (uint16_t i = 0; i < m_global_count; i++)
        if (!callback(context, m_globals[i]))
            return false;
    return true;
}

// Goes kind by kind and includes private handlers. The callback must not rebuild or clear the
// list, which would free the arrays being walked.
bool TQHandlerList::forEachHandler(HandlerCallback callback, void *context)
{
    for (const HandlerArray &t_array : m_handlers)
        for (uint32_t i = 0; i < t_array.count; i++)
            if (!callback(context, t_array.items[i]))
                return false;
    return true;
}
