// "resolve image": the image an object would use, by id or by name.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQObject;

// "it" becomes the long id of the image found from the object (its
// behaviours' stacks first, then its own stack outward), or empty.
void TQObjectExecResolveImageById(TQExecContext &ctxt, TQObject *object, uint32_t id);
void TQObjectExecResolveImageByName(TQExecContext &ctxt, TQObject *object, TQStringRef name);
