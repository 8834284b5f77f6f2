// Loading a stack file's bytes from memory inside a benchmark loop: the stack
// read as the engine reads a file, then deleted outside the timing.
#pragma once

#include "bench/bench-support.h"
#include "engine/boot/engine-life.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/error-list.h"
#include "engine/script/outcome-seam.h"
#include "engine/script/variable.h"

#include <bit>
#include <cstdlib>
#include <string>

namespace bench
{

// The engine as far as reading and writing stack files needs it; aborts when
// a step fails.
inline void StartStackEngine()
{
    if (!TQPredefinedNamesCreate())
        abort();
    TQEngineInitializeGlobals();
    if (!TQErrorListCreate(TQExecErrors) || !TQErrorListCreate(TQParseErrors) || !TQDeletionPoolInitialize() ||
        !TQVariableCreate(MakeName("TQresult"), TQresult))
        abort();
    TQScriptInstallOutcomeSeam();
    TQStreamByteSwap = std::endian::native == std::endian::little;
    g_dispatch = TQDispatch::create();
    if (g_dispatch == nullptr)
        abort();
}

// A new folder under /tmp named from the prefix.
inline std::string MakeTempFolder(const std::string &prefix)
{
    std::string t_template = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(t_template.data()) == nullptr)
        abort();
    return t_template;
}

// A stack of that name under an application stack, so it is an ordinary one.
inline TQStack *MakeSubstack(const std::string &name)
{
    TQStack *t_first = new TQStack;
    t_first->setName(MakeName("Application"));
    t_first->setOwner(g_dispatch);
    g_dispatch->appendStack(t_first);
    TQStack *t_stack = new TQStack;
    t_stack->setName(MakeName(name));
    t_stack->setOwner(t_first);
    g_dispatch->appendStack(t_stack);
    return t_stack;
}

// False, with the run marked as failed, when the bytes do not load.
inline bool LoadStackOnce(benchmark::State &state, const void *bytes, uint32_t length, const std::string &path)
{
    TQStringRef t_path = MakeString(path);
    TQStack *t_loaded = nullptr;
    TQFileHandle *t_handle = TQMemoryFileHandleCreateWithData(bytes, length);
    uint32_t t_status = g_dispatch->readStackFromMemory(t_path, nullptr, t_handle, t_loaded);
    TQFileHandleClose(t_handle);
    TQValueRelease(t_path);
    if (t_status != 0 || t_loaded == nullptr)
    {
        state.SkipWithError("load failed");
        return false;
    }
    state.PauseTiming();
    delete t_loaded;
    state.ResumeTiming();
    return true;
}

}  // namespace bench
