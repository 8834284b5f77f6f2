#include "engine/script/variable.h"

#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <new>

namespace
{
TQVariable *s_globals = nullptr;
}

bool TQVariableCreate(TQNameRef name, TQVariable *&r_variable)
{
    TQVariable *t_variable = new (std::nothrow) TQVariable;
    if (t_variable == nullptr)
        return TQErrorThrowOutOfMemory();
    t_variable->next = nullptr;
    t_variable->m_name = TQValueRetain(name);
    t_variable->m_value = nullptr;
    t_variable->m_flags = 0;
    r_variable = t_variable;
    return true;
}

bool TQVariable::setValue(TQValueRef value)
{
    TQValueRef t_copy;
    if (!TQValueCopy(value, t_copy))
        return false;
    if (m_value != nullptr)
        TQValueRelease(m_value);
    m_value = t_copy;
    return true;
}

bool TQVariable::setCString(const char *cstring)
{
    TQStringRef t_string;
    if (!TQStringCreateWithCString(cstring, t_string))
        return false;
    bool t_success = setValue(t_string);
    TQValueRelease(t_string);
    return t_success;
}

bool TQVariable::setNativeString(const char_t *chars, uindex_t count)
{
    TQStringRef t_string;
    if (!TQStringCreateWithNativeChars(chars, count, t_string))
        return false;
    bool t_success = setValue(t_string);
    TQValueRelease(t_string);
    return t_success;
}

void TQVariable::clear()
{
    if (m_value != nullptr)
        TQValueRelease(m_value);
    m_value = nullptr;
}

void TQVariable::destroy()
{
    clear();
    TQValueRelease(m_name);
    delete this;
}

TQVariable *TQVariableFindGlobal(TQNameRef name)
{
    for (TQVariable *t_var = s_globals; t_var != nullptr; t_var = t_var->next)
        if (TQNameIsEqualToCaseless(t_var->getName(), name))
            return t_var;
    return nullptr;
}

bool TQVariableLookupGlobal(TQNameRef name, TQVariable *&r_variable)
{
    TQVariable *t_var = TQVariableFindGlobal(name);
    if (t_var == nullptr)
    {
        if (!TQVariableCreate(name, t_var))
            return false;
        t_var->setFlags(kTQVariableFlagGlobal);
        t_var->next = s_globals;
        s_globals = t_var;
    }
    r_variable = t_var;
    return true;
}

void TQVariableDestroyGlobal(TQVariable *variable)
{
    if (variable == nullptr)
        return;
    for (TQVariable **t_link = &s_globals; *t_link != nullptr; t_link = &(*t_link)->next)
        if (*t_link == variable)
        {
            *t_link = variable->next;
            break;
        }
    variable->destroy();
}

void TQVariableDestroyAllGlobals()
{
    while (s_globals != nullptr)
    {
        TQVariable *t_var = s_globals;
        s_globals = t_var->next;
        t_var->destroy();
    }
}

bool TQErrorListCreate(TQErrorList *&r_list)
{
    TQErrorList *t_list = new (std::nothrow) TQErrorList;
    if (t_list == nullptr)
        return TQErrorThrowOutOfMemory();
    if (!TQStringCreateMutable(0, t_list->m_text))
    {
        delete t_list;
        return false;
    }
    t_list->m_count = 0;
    t_list->locked = false;
    t_list->suppressed = false;
    r_list = t_list;
    return true;
}

void TQErrorListDelete(TQErrorList *list)
{
    if (list == nullptr)
        return;
    TQValueRelease(list->m_text);
    delete list;
}

bool TQErrorList::add(uint16_t code, uint16_t line, uint16_t column, TQValueRef hint)
{
    if (locked || suppressed)
        return true;
    // The line is made whole before it is added, so that a failure leaves the
    // list as it was.
    const char *t_separator = m_count != 0 ? "\n" : "";
    TQValueHolder<TQStringObj> t_line;
    bool t_success = hint != nullptr
        ? TQStringFormat(t_line.Ref(), "%s%d,%d,%d,%@", t_separator, code, line, column, hint)
        : TQStringFormat(t_line.Ref(), "%s%d,%d,%d", t_separator, code, line, column);
    if (!t_success || !TQStringAppend(m_text, t_line.Get()))
        return false;
    m_count += 1;
    return true;
}

bool TQErrorList::copyAsString(TQStringRef &r_text) const
{
    return TQStringCopy(m_text, r_text);
}

void TQErrorList::clear()
{
    TQStringRef t_empty;
    if (!TQStringCreateMutable(0, t_empty))
        return;
    TQValueRelease(m_text);
    m_text = t_empty;
    m_count = 0;
}

bool TQErrorList::isEmpty() const
{
    return m_count == 0;
}
