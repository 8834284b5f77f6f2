/*
 * Holds one reference to its value for the life of the node and gives out a further one at each
 * evaluation, so a result can outlive the tree.
 */
#include "engine/script/literal.h"

#include "engine/script/exec-context.h"
#include "foundation/string.h"

#include <new>

TQLiteral::TQLiteral(TQValueRef value) : m_value(TQValueRetain(value))
{
    // A null value or one that is not a string stops before the cast and leaves getConstantNumber
    // answering false.
    m_has_number = value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeString &&
                   TQStringGetNumericValue(static_cast<TQStringRef>(value), m_number);
}

bool TQLiteral::getConstantNumber(double &r_real) const
{
    if (!m_has_number)
        return false;
    r_real = m_number;
    return true;
}

TQLiteral::~TQLiteral()
{
    TQValueRelease(m_value);
}

void TQLiteral::eval(TQExecContext &, TQExecValue &r_value)
{
    TQExecValueSetValueRef(r_value, TQValueRetain(m_value));
}

TQLiteral *TQLiteralCreate(TQValueRef value)
{
    return new (std::nothrow) TQLiteral(value);
}
