// The deployed capsule reader against outside bytes, taken either as the
// compressed capsule itself or as its inflated records, which the harness
// deflates first. The records go to the start-up record handler with
// operations that read what they are given and run nothing (no externals,
// no scripts); whatever the bytes, the reader ends cleanly.
//
// Input: byte 0 bit 0 set: the rest is inflated records (deflated here);
// clear: the rest is the compressed capsule.
#include "fuzz/fuzz-support.h"

#include "engine/objects/capsule.h"
#include "engine/runtime/object-handle.h"
#include "engine/objects/object.h"
#include "engine/runtime/globals.h"

#include <zlib.h>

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

void RunScript(TQObject *, TQStringRef) {}
bool AddMapping(TQStringRef)
{
    return true;
}
bool LoadModules(const uint8_t *, uint32_t, TQStringRef &)
{
    return false;
}
bool LoadExternal(TQStringRef)
{
    return false;
}

const TQCapsuleStartupOperations kOperations = {ReadMain, ReadStack, RunScript, AddMapping, LoadModules, LoadExternal};

std::vector<uint8_t> Deflate(const uint8_t *data, size_t size)
{
    z_stream t_stream{};
    Check(deflateInit2(&t_stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK, "deflater not made");
    std::vector<uint8_t> t_out(deflateBound(&t_stream, uLong(size)) + 8);
    t_stream.next_in = const_cast<Bytef *>(data);
    t_stream.avail_in = uInt(size);
    t_stream.next_out = t_out.data();
    t_stream.avail_out = uInt(t_out.size());
    Check(deflate(&t_stream, Z_FINISH) == Z_STREAM_END, "deflate failed");
    t_out.resize(t_stream.total_out);
    deflateEnd(&t_stream);
    while (t_out.size() % 4 != 0)
        t_out.push_back(0);
    return t_out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("capsule_fuzz", size, 1 << 18) || size < 1)
        return 0;
    std::vector<uint8_t> t_input = (data[0] & 1) != 0 ? Deflate(data + 1, size - 1)
                                                      : std::vector<uint8_t>(data + 1, data + size);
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
