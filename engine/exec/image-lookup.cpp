/*
 * Forwards both lookups unchanged to the object reference code, which does the search and receives
 * the context for its result.
 */
#include "engine/exec/image-lookup.h"

#include "engine/objects/object/object-references.h"

void TQObjectExecResolveImageById(TQExecContext &ctxt, TQObject *object, uint32_t id)
{
    TQReferenceResolveImageById(ctxt, object, id);
}

void TQObjectExecResolveImageByName(TQExecContext &ctxt, TQObject *object, TQStringRef name)
{
    TQReferenceResolveImageByName(ctxt, object, name);
}
