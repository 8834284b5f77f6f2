// Loading a stack file's bytes from memory inside a benchmark loop: the stack
// read as the engine reads a file, then deleted outside the timing.
#pragma once

#include "bench/bench-support.h"
#include "engine/objects/dispatch.h"
#include "engine/objects/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"

#include <string>

namespace bench
{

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
