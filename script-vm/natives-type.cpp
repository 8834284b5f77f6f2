// Natives of "com.kestrix.type" and "com.kestrix.typeconvert": emptiness,
// definedness, kind tests, comparisons with nothing, and text to and from
// lists. An optional operand that is nothing arrives as no reference.

#include "script-vm/natives.h"

#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/string-split.h"
#include "foundation/text-utilities.h"

namespace
{

bool IsEmpty(TQValueRef value)
{
    // The null value arrives as no reference and is not empty.
    return value != nullptr && TQValueGetTypeCode(value) != kTQValueTypeCodeNull && TQValueIsEmpty(value);
}

bool IsA(TQValueRef value, TQValueTypeCode type)
{
    return value != nullptr && TQValueGetTypeCode(value) == type;
}

}  // namespace

void TQTypeEvalIsEmpty(TQValueRef p_target, bool *r_value)
{
    *r_value = IsEmpty(p_target);
}

void TQTypeEvalIsNotEmpty(TQValueRef p_target, bool *r_value)
{
    *r_value = !IsEmpty(p_target);
}

void TQTypeEvalIsDefined(TQValueRef p_target, bool *r_value)
{
    *r_value = p_target != nullptr && p_target != kTQNull;
}

void TQTypeEvalIsNotDefined(TQValueRef p_target, bool *r_value)
{
    *r_value = p_target == nullptr || p_target == kTQNull;
}

void TQTypeEvalIsABoolean(TQValueRef p_target, bool *r_value)
{
    *r_value = IsA(p_target, kTQValueTypeCodeBoolean);
}

void TQTypeEvalIsANumber(TQValueRef p_target, bool *r_value)
{
    *r_value = IsA(p_target, kTQValueTypeCodeNumber);
}

void TQTypeEvalIsAString(TQValueRef p_target, bool *r_value)
{
    *r_value = IsA(p_target, kTQValueTypeCodeString);
}

void TQTypeEvalIsAData(TQValueRef p_target, bool *r_value)
{
    *r_value = IsA(p_target, kTQValueTypeCodeData);
}

void TQTypeEvalIsAnArray(TQValueRef p_target, bool *r_value)
{
    *r_value = IsA(p_target, kTQValueTypeCodeArray);
}

void TQTypeEvalIsAList(TQValueRef p_target, bool *r_value)
{
    *r_value = IsA(p_target, kTQValueTypeCodeProperList);
}

void TQNothingEvalIsNothingEqualTo(TQValueRef, TQValueRef p_right, bool *r_value)
{
    *r_value = p_right == nullptr;
}

void TQNothingEvalIsEqualToNothing(TQValueRef p_left, TQValueRef, bool *r_value)
{
    *r_value = p_left == nullptr;
}

void TQNothingEvalIsNothingNotEqualTo(TQValueRef, TQValueRef p_right, bool *r_value)
{
    *r_value = p_right != nullptr;
}

void TQNothingEvalIsNotEqualToNothing(TQValueRef p_left, TQValueRef, bool *r_value)
{
    *r_value = p_left != nullptr;
}

void TQNothingEvalIsNothingEqualToNothing(TQValueRef, TQValueRef, bool *r_value)
{
    *r_value = true;
}

void TQNothingEvalIsNothingNotEqualToNothing(TQValueRef, TQValueRef, bool *r_value)
{
    *r_value = false;
}

TQProperListRef TQTypeConvertExecSplitStringByDelimiter(TQStringRef p_target, TQStringRef p_delimiter)
{
    TQProperListRef t_list = nullptr;
    return TQStringSplitByDelimiter(p_target, p_delimiter, kTQStringCompareExact, t_list) ? t_list : nullptr;
}

TQStringRef TQTypeConvertExecCombineListWithDelimiter(TQProperListRef p_target, TQStringRef p_delimiter)
{
    TQValueHolder<TQListObj> t_list;
    if (!TQListCreateMutableWithDelimiter(p_delimiter, t_list.Ref()))
        return nullptr;
    uindex_t t_length = TQProperListGetLength(p_target);
    for (uindex_t i = 0; i < t_length; i++)
    {
        TQValueRef t_element = TQProperListFetchElementAtIndex(p_target, i);
        if (TQValueGetTypeCode(t_element) != kTQValueTypeCodeString)
        {
            TQNativeThrow("cannot combine list with non-string elements");
            return nullptr;
        }
        if (!TQListAppend(t_list.Get(), t_element))
            return nullptr;
    }
    TQStringRef t_string = nullptr;
    return TQListCopyAsString(t_list.Get(), t_string) ? t_string : nullptr;
}
