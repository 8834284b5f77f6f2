// What the targets that read stacks share: the engine started as far as
// reading needs, with one stack open under the dispatcher.
#pragma once

#include "engine/boot/engine-life.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/error-list.h"

namespace fuzz
{

// The open stack, or null when start-up failed. Stack files are big-endian,
// as engine start-up arranges.
inline TQStack *StartStackEngine()
{
    if (!TQPredefinedNamesCreate())
        return nullptr;
    TQEngineInitializeGlobals();
    g_no_ui = true;
    TQStreamByteSwap = true;
    if (!TQErrorListCreate(TQExecErrors) || !TQErrorListCreate(TQParseErrors) || !TQDeletionPoolInitialize())
        return nullptr;
    g_dispatch = TQDispatch::create();
    if (g_dispatch == nullptr)
        return nullptr;
    TQStack *t_stack = new TQStack;
    t_stack->setOwner(g_dispatch);
    g_dispatch->appendStack(t_stack);
    return t_stack;
}

}  // namespace fuzz
