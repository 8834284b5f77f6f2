// How the command and object floors reach the loaded extension modules,
// which live in a higher floor: the extensions install these operations when
// the engine opens. Until they do, loading and unloading fail with the
// caller's error code and no library takes a message.
#pragma once

#include "engine/runtime/message-parameters.h"
#include "foundation/array.h"
#include "foundation/properlist.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQObject;

struct TQExtensionHooks
{
    // Failures go to the result; the resource path may be null.
    void (*loadFromData)(TQExecContext &ctxt, TQDataRef data, TQStringRef resource_path);
    void (*loadFromFile)(TQExecContext &ctxt, TQStringRef path, TQStringRef resource_path);
    void (*unload)(TQExecContext &ctxt, TQStringRef name);
    // The loaded modules' names, newest first.
    bool (*listLoaded)(TQExecContext &ctxt, TQProperListRef &r_names);
    // An execution status: 1 handled, 10 no library has the handler, 0 error.
    uint32_t (*callLibraryHandler)(TQNameRef name, TQParameter *first);
    // The engine module's description of the object's script; false when it
    // cannot be made.
    bool (*describeScript)(TQObject *object, TQArrayRef &r_description);
};

// The table must outlive its use; null removes it.
void TQExecSetExtensionHooks(const TQExtensionHooks *hooks);
// Null while none is installed.
const TQExtensionHooks *TQExecGetExtensionHooks();
