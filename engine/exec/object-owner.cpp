/*
 * Gives the name of an object's owner to scripts, as an empty string for a null object, for one
 * without an owner, and for a main stack, whose owner is internal.
 */
#include "engine/exec/object-owner.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"

void TQEngineEvalOwner(TQExecContext &ctxt, TQObject *object, uint32_t, TQStringRef &r_result)
{
    TQObject *t_owner = object != nullptr ? object->getOwner() : nullptr;
    // The root that holds the main stacks is no owner that scripts see.
    if (t_owner == nullptr || (g_dispatch != nullptr && g_dispatch->isTopLevelStack(object)))
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    // The name property fills r_result itself, so a failure only has to be marked.
    if (!t_owner->getNameProperty(kTQPropertyName, false, r_result))
        ctxt.status = kTQExecStatusError;
}
