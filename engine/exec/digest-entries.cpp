// The script functions' digest entries. They live with the engine because
// they report through an execution context, which the foundation cannot see.

#include "engine/script/exec-context.h"
#include "foundation/digest.h"

bool TQDigestEvalByName(TQExecContext &ctxt, TQDataRef data, TQNameRef algorithm, TQDataRef &r_digest)
{
    TQDataRef t_digest;
    if (!TQDigestCreateWithAlgorithmName(data, algorithm, t_digest))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    r_digest = t_digest;
    return true;
}

namespace
{

bool Eval(TQExecContext &ctxt, TQDataRef (*digest)(TQDataRef), TQDataRef data, TQDataRef &r_digest)
{
    TQDataRef t_digest = digest(data);
    if (t_digest == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    r_digest = t_digest;
    return true;
}

} // namespace

bool TQDigestEvalMD5(TQExecContext &ctxt, TQDataRef data, TQDataRef &r_digest)
{
    return Eval(ctxt, TQDigestMD5, data, r_digest);
}

bool TQDigestEvalSHA1(TQExecContext &ctxt, TQDataRef data, TQDataRef &r_digest)
{
    return Eval(ctxt, TQDigestSHA1, data, r_digest);
}
