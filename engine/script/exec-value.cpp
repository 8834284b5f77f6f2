#include "engine/script/exec-value.h"

bool TQExecValueCopy(const TQExecValue &value, TQExecValue &r_copy)
{
    if (value.type <= kTQExecTypeNumber && value.payload.valueref != nullptr)
    {
        TQValueRef t_copy;
        if (!TQValueCopy(value.payload.valueref, t_copy))
            return false;
        r_copy.payload.bits = 0;
        r_copy.payload.valueref = t_copy;
    }
    else
        r_copy.payload = value.payload;
    r_copy.type = value.type;
    return true;
}

