#include "engine/script/literal.h"

#include "engine/script/exec-context.h"
#include "foundation/string.h"

#include <new>

TQLiteral::TQLiteral(TQValueRef value) : m_value(TQValueRetain(value)) {}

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
