#include "engine/script/literal.h"

#include "engine/exec/strings-eval.h"
#include "engine/script/exec-context.h"
#include "engine/syntax/operator.h"
#include "foundation/string.h"

#include <new>

namespace
{

constexpr uint16_t kErrorCommaLeft = 118;
constexpr uint16_t kErrorCommaRight = 119;

}  // namespace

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

TQCommaExpression::TQCommaExpression()
{
    rank = kTQRankComma;
}

void TQCommaExpression::eval(TQExecContext &ctxt, TQExecValue &r_value)
{
    TQStringRef t_left;
    if (!ctxt.evalAsString(left, kErrorCommaLeft, t_left))
        return;
    TQStringRef t_right;
    if (!ctxt.evalAsString(right, kErrorCommaRight, t_right))
    {
        TQValueRelease(t_left);
        return;
    }
    TQStringRef t_joined;
    bool t_made = TQStringsEvalConcatenateWithComma(ctxt, t_left, t_right, t_joined);
    TQValueRelease(t_left);
    TQValueRelease(t_right);
    if (!t_made)
        return;
    if (ctxt.isFailed())
    {
        TQValueRelease(t_joined);
        return;
    }
    r_value.payload.stringref = t_joined;
    r_value.type = kTQExecTypeString;
}
