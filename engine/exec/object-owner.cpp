#include "engine/exec/object-owner.h"

#include "engine/objects/object.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"

void TQEngineEvalOwner(TQExecContext &ctxt, TQObject *object, uint32_t, TQStringRef &r_result)
{
    TQObject *t_owner = object != nullptr ? object->getOwner() : nullptr;
    if (t_owner == nullptr)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    if (!t_owner->getNameProperty(kTQPropertyName, false, r_result))
        ctxt.status = kTQExecStatusError;
}
