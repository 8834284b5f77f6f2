#include "engine/runtime/message-parameters.h"

#include "foundation/number.h"

#include <cassert>
#include <new>

bool TQParameterCreate(TQValueRef value, TQParameter *&r_parameter)
{
    TQParameter *t_parameter = new (std::nothrow) TQParameter;
    if (t_parameter == nullptr)
        return false;
    t_parameter->next = nullptr;
    t_parameter->value = value != nullptr ? TQValueRetain(value) : nullptr;
    t_parameter->expression = nullptr;
    t_parameter->line = 0;
    t_parameter->column = 0;
    t_parameter->container = nullptr;
    r_parameter = t_parameter;
    return true;
}

void TQParameterFreeChain(TQParameter *chain)
{
    while (chain != nullptr)
    {
        // An expression belongs to a parsed list, which the language core
        // frees; here it could only leak.
        assert(chain->expression == nullptr && "a parsed list is freed with TQParameterFreeParsedList");
        TQParameter *t_next = chain->next;
        if (chain->value != nullptr)
            TQValueRelease(chain->value);
        delete chain;
        chain = t_next;
    }
}

void TQParameter::setValue(TQValueRef new_value)
{
    TQValueRef t_old = value;
    value = new_value != nullptr ? TQValueRetain(new_value) : nullptr;
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

bool TQParameter::setReal(double real)
{
    TQNumberRef t_number;
    if (!TQNumberCreateWithReal(real, t_number))
        return false;
    setValue(t_number);
    TQValueRelease(t_number);
    return true;
}

void TQParameter::clear()
{
    container = nullptr;
    if (value != nullptr)
        TQValueRelease(value);
    value = nullptr;
}
