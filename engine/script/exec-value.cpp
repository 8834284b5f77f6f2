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
    r_value.payload.bits = 0;
    r_value.payload.valueref = value;
    if (value == nullptr)
    {
        r_value.type = kTQExecTypeNone;
        return;
    }
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeNull:
        r_value.type = kTQExecTypeNone;
        break;
    case kTQValueTypeCodeBoolean:
        r_value.type = kTQExecTypeBoolean;
        break;
    case kTQValueTypeCodeNumber:
        r_value.type = kTQExecTypeNumber;
        break;
    case kTQValueTypeCodeName:
        r_value.type = kTQExecTypeName;
        break;
    case kTQValueTypeCodeString:
        r_value.type = kTQExecTypeString;
        break;
    case kTQValueTypeCodeData:
        r_value.type = kTQExecTypeData;
        break;
    case kTQValueTypeCodeArray:
        r_value.type = kTQExecTypeArray;
        break;
    default:
        r_value.type = kTQExecTypeValue;
        break;
    }
}
