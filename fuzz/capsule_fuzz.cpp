// The deployed capsule reader against outside bytes, taken either as the
// compressed capsule itself or as its inflated records, which the harness
// deflates first. The records go to the start-up record handler with
// operations that read what they are given and run nothing (no externals,
// no scripts); whatever the bytes, the reader ends cleanly.
//
// Input: byte 0 bit 0 set: the rest is inflated records (deflated here);
// clear: the rest is the compressed capsule.
#include "fuzz/capsule-fuzz.h"

#include "engine/objects/object/object.h"
#include "engine/objects/storage/capsule.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"

#include <memory>
#include <vector>

using fuzz::Check;

namespace
{

// Reads a payload the way a stack reader would: to its end, in pieces.
bool Drain(TQFileHandle *payload)
{
    uint8_t t_buffer[512];
    uindex_t t_read = 0;
    do
    {
        if (!payload->read(t_buffer, sizeof(t_buffer), t_read))
            return false;
    } while (t_read == sizeof(t_buffer));
    Check(payload->tell() <= payload->getSize(), "read past the payload");
    return true;
}

TQObject *s_stack = nullptr;

bool ReadMain(TQFileHandle *payload, uint32_t, bool, TQObject *&r_stack)
{
    r_stack = s_stack;
    return Drain(payload);
}

bool ReadStack(TQFileHandle *payload, uint32_t, bool)
{
    return Drain(payload);
}

bool AddMapping(TQStringRef)
{
    return true;
}

const TQCapsuleStartupOperations kOperations = {ReadMain,   ReadStack,           fuzz::RunNoScript,
                                                AddMapping, fuzz::LoadNoModules, fuzz::LoadNoExternal};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("capsule_fuzz", size, 1 << 18) || size < 1)
        return 0;
    std::vector<uint8_t> t_input = fuzz::CapsuleBytes(data + 1, size - 1, (data[0] & 1) != 0);
    std::unique_ptr<TQObject> t_stack(new TQObject);
    s_stack = t_stack.get();

    TQCapsuleContext t_context;
    t_context.operations = &kOperations;
    TQCapsuleReader *t_reader = nullptr;
    Check(TQCapsuleReaderCreate(TQCapsuleHandleRecord, &t_context, t_reader), "reader not made");
    Check(TQCapsuleReaderAddData(t_reader, t_input.data(), uint32_t(t_input.size()), true), "input refused");
    (void)TQCapsuleReaderProcess(t_reader);
    TQCapsuleReaderDestroy(t_reader);

    for (TQObjectHandle **t_handle : {&g_default_stack, &g_chosen_default_stack})
        if (*t_handle != nullptr)
        {
            (*t_handle)->release();
            *t_handle = nullptr;
        }
    s_stack = nullptr;
    return fuzz::Finish();
}
