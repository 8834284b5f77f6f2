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

void TQExecValueSetValueRef(TQExecValue &r_value, TQValueRef value)
{
    // The exec type of each value type code; the rest are plain values.
    static constexpr uint8_t kTypes[] = {kTQExecTypeNone,  kTQExecTypeBoolean, kTQExecTypeNumber,
                                         kTQExecTypeName,  kTQExecTypeString,  kTQExecTypeData,
                                         kTQExecTypeArray};
    r_value.payload.bits = 0;
    r_value.payload.valueref = value;
    if (value == nullptr)
    {
        r_value.type = kTQExecTypeNone;
        return;
    }
    uint32_t t_code = TQValueGetTypeCode(value);
    r_value.type = t_code < sizeof(kTypes) ? TQExecType(kTypes[t_code]) : kTQExecTypeValue;
}
