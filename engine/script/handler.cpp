#include "engine/script/handler.h"

#include "engine/runtime/predefined-names.h"
#include "engine/script/error-list.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/string.h"

#include <new>

namespace
{

constexpr uint16_t kTQParseErrorRepeatedParameter = 493;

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

TQLexResult GlobalReference(TQVariable *variable, TQVariableReference *&r_reference)
{
    if (variable == nullptr)
        return kTQLexNoMatch;
    r_reference = variable->createReference();
    return r_reference != nullptr ? kTQLexToken : kTQLexBad;
}

}  // namespace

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

TQScriptHandler::~TQScriptHandler()
{
    while (m_running != 0)
    {
        TQHandlerRunState t_none;
        endRun(t_none);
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
    delete m_it;
    TQValueRelease(m_name);
}

bool TQScriptHandler::addParameter(TQNameRef name, bool by_reference, TQScriptLexer *lexer)
{
    for (uint16_t i = 0; i < m_formal_count; i++)
        if (TQNameIsEqualToCaseless(m_formals[i].name, name))
        {
            if (lexer != nullptr)
                lexer->recordParseError(kTQParseErrorRepeatedParameter);
            return false;
        }
    if (!Append(m_formals, m_formal_count, Formal{name, by_reference}))
        return false;
    TQValueRetain(name);
    return true;
}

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

bool TQScriptHandler::makeLocal(uint16_t index, TQVariable *&r_variable)
{
    const Local &t_local = m_locals[index];
    if (!TQVariableCreate(t_local.name, r_variable))
        return false;
    if (t_local.initial == nullptr)
        r_variable->setToOwnName();
    else if (!r_variable->setValue(t_local.initial))
    {
        r_variable->destroy();
        return false;
    }
    return true;
}

TQVariableReference *TQScriptHandler::addLocal(TQNameRef name, TQValueRef initial)
{
    if (!Append(m_locals, m_local_count, Local{name, initial}))
        return nullptr;
    TQValueRetain(name);
    if (initial != nullptr)
        TQValueRetain(initial);
    uint16_t t_index = uint16_t(m_local_count - 1);
    if (m_running != 0)
    {
        TQVariable *t_variable;
        uint16_t t_count = m_run.local_count;
        if (!makeLocal(t_index, t_variable))
            return nullptr;
        if (!Append(m_run.locals, t_count, t_variable))
        {
            t_variable->destroy();
            return nullptr;
        }
        m_run.local_count = t_count;
    }
    return new (std::nothrow) TQVariableReference(this, t_index, false);
}

int32_t TQScriptHandler::addGlobal(TQNameRef name)
{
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
    return m_list->findVariable(name, true, r_reference);
}

bool TQScriptHandler::beginRun(const TQValueRef *parameters, uint16_t count, TQHandlerRunState &r_saved)
{
    TQHandlerRunState t_run;
    t_run.param_count = count;
    t_run.declaration_count = m_local_count;
    t_run.slot_count = count > m_formal_count ? count : m_formal_count;
    bool t_ok = TQMemoryAllocateZeroedArray(t_run.slot_count, t_run.slots) &&
                TQMemoryAllocateZeroedArray(m_local_count, t_run.locals);
    for (uint16_t i = 0; t_ok && i < t_run.slot_count; i++)
    {
        TQVariable *t_variable;
        TQNameRef t_name = i < m_formal_count ? m_formals[i].name : kTQEmptyName;
        t_ok = TQVariableCreate(t_name, t_variable);
        if (!t_ok)
            break;
        t_run.slots[i] = new (std::nothrow) TQContainer;
        t_ok = t_run.slots[i] != nullptr;
        if (!t_ok)
        {
            t_variable->destroy();
            break;
        }
        t_run.slots[i]->variable = t_variable;
        if (i < count && parameters[i] != nullptr)
            t_ok = t_variable->setValue(parameters[i]);
    }
    // From the last declaration to the first, as runs always have.
    for (uint16_t i = m_local_count; t_ok && i > 0; i--)
        t_ok = makeLocal(uint16_t(i - 1), t_run.locals[i - 1]);
    if (t_ok)
        t_run.local_count = m_local_count;

    r_saved = m_run;
    m_run = t_run;
    m_running += 1;
    if (!t_ok)
    {
        // Whatever was made goes with the failed run.
        m_run.local_count = m_local_count;
        endRun(r_saved);
        return false;
    }
    return true;
}

void TQScriptHandler::endRun(TQHandlerRunState &x_saved)
{
    if (m_running == 0)
        return;
    for (uint16_t i = 0; i < m_run.slot_count; i++)
        if (m_run.slots != nullptr && m_run.slots[i] != nullptr)
        {
            m_run.slots[i]->variable->destroy();
            delete m_run.slots[i];
        }
    for (uint16_t i = 0; i < m_run.local_count; i++)
        if (m_run.locals != nullptr && m_run.locals[i] != nullptr)
            m_run.locals[i]->destroy();
    TQMemoryDeallocate(m_run.slots);
    TQMemoryDeallocate(m_run.locals);
    while (m_local_count > m_run.declaration_count)
    {
        m_local_count -= 1;
        TQValueRelease(m_locals[m_local_count].name);
        if (m_locals[m_local_count].initial != nullptr)
            TQValueRelease(m_locals[m_local_count].initial);
    }
    m_run = x_saved;
    x_saved = TQHandlerRunState();
    m_running -= 1;
}

TQVariable *TQScriptHandler::getLocal(uint16_t index) const
{
    return m_running != 0 && index < m_run.local_count ? m_run.locals[index] : nullptr;
}

TQContainer *TQScriptHandler::getSlot(uint16_t index) const
{
    return m_running != 0 && index < m_run.slot_count ? m_run.slots[index] : nullptr;
}

// ---- handler lists ----

TQHandlerList::~TQHandlerList()
{
    while (m_script_locals != nullptr)
    {
        TQVariable *t_variable = m_script_locals;
        m_script_locals = t_variable->next;
        t_variable->destroy();
    }
    for (uint16_t i = 0; i < m_script_local_count; i++)
        if (m_initial_values[i] != nullptr)
            TQValueRelease(m_initial_values[i]);
    TQMemoryDeallocate(m_initial_values);
    TQMemoryDeallocate(m_globals);
}

void TQHandlerListDelete(TQHandlerList *list)
{
    delete list;
}

TQVariable *TQHandlerList::getScriptLocal(uint16_t index) const
{
    TQVariable *t_variable = m_script_locals;
    for (uint16_t i = 0; t_variable != nullptr && i < index; i++)
        t_variable = t_variable->next;
    return t_variable;
}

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
    // The debugger's selected call-stack context comes with handler calls.
    return GlobalReference(TQHandlerLookupSpecialGlobal(name), r_reference);
}

TQVariableReference *TQHandlerList::addScriptLocal(TQNameRef name, TQValueRef initial, bool initialise)
{
    TQVariable *t_variable;
    if (!TQVariableCreate(name, t_variable))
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

int32_t TQHandlerList::declareGlobal(TQNameRef name)
{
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
