#include "engine/script/parameter.h"

#include <new>

bool TQParameterCreate(TQValueRef value, TQParameter *&r_parameter)
{
    TQParameter *t_parameter = new (std::nothrow) TQParameter;
    if (t_parameter == nullptr)
        return false;
    t_parameter->next = nullptr;
    t_parameter->value = value != nullptr ? TQValueRetain(value) : nullptr;
    r_parameter = t_parameter;
    return true;
}

void TQParameterFreeChain(TQParameter *chain)
{
    while (chain != nullptr)
    {
        TQParameter *t_next = chain->next;
        if (chain->value != nullptr)
            TQValueRelease(chain->value);
        delete chain;
        chain = t_next;
    }
}
