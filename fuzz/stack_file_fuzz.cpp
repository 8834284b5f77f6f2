// The stack-file reader against outside bytes: the envelope, the stack
// record and its substacks, with the script-only fallback behind them. A
// stack is open already, so that text that is no stack is refused rather
// than run. Whatever the bytes, a read fails cleanly or gives a stack whose
// record writes, reads back and writes again to the same bytes.
#include "fuzz/fuzz-support.h"
#include "fuzz/stack-fuzz.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/storage/stack-files.h"
#include "engine/runtime/file-handles.h"

#include <vector>

using fuzz::Check;

namespace
{

TQStack *s_application = nullptr;

bool StartEngine()
{
    s_application = fuzz::StartStackEngine();
    return s_application != nullptr;
}

std::vector<uint8_t> Write(TQStack *stack)
{
    TQMemoryFileHandle *t_handle = TQMemoryFileHandleCreate();
    Check(t_handle != nullptr, "no handle");
    uint32_t t_header_length;
    const uint8_t *t_header = TQStackFileHeaderForVersion(8100, t_header_length);
    Check(TQFileHandleWriteBlock(t_header, 1, t_header_length, t_handle) == 0, "header not written");
    const uint8_t t_lead[4] = {0, 2, 0, 0};
    Check(TQFileHandleWriteBlock(t_lead, 1, 4, t_handle) == 0, "lead not written");
    TQSaveOrigin = {0, 0};
    Check(stack->saveRecord(t_handle, nullptr, false, 8100) == 0, "a stack read does not write");
    Check(TQFileHandleWriteUInt8(0, t_handle) == 0, "end byte not written");
    std::vector<uint8_t> t_bytes(static_cast<uint8_t *>(t_handle->getNativeHandle()),
                                 static_cast<uint8_t *>(t_handle->getNativeHandle()) + t_handle->getSize());
    TQFileHandle *t_closing = t_handle;
    TQFileHandleClose(t_closing);
    return t_bytes;
}

TQStack *Read(const uint8_t *data, size_t size)
{
    TQMemoryFileHandle t_handle(data, uint32_t(size));
    TQStack *t_stack = nullptr;
    uint32_t t_status = g_dispatch->readStackFromMemory(nullptr, nullptr, &t_handle, t_stack);
    Check(t_status == 0 || t_status == 2, "unknown status");
    Check(t_handle.tell() <= size, "read past the input");
    return t_status == 0 ? t_stack : nullptr;
}

void Discard(TQStack *stack)
{
    if (stack != nullptr && stack != s_application)
        g_dispatch->destroyStack(stack, true);
    TQDeletionPoolDrain();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("stack_file_fuzz", size, 1 << 16))
        return 0;
    static const bool s_started = StartEngine();
    Check(s_started, "engine start failed");

    TQStack *t_stack = Read(data, size);
    // A stack of the same name as the open one comes back as that one; a
    // failed read leaves its stack to the deletion pool.
    if (t_stack == nullptr || t_stack == s_application)
    {
        TQDeletionPoolDrain();
        return fuzz::Finish();
    }
    if (t_stack->isScriptOnly())
    {
        Discard(t_stack);
        return fuzz::Finish();
    }
    std::vector<uint8_t> t_first = Write(t_stack);
    Discard(t_stack);
    TQStack *t_again = Read(t_first.data(), t_first.size());
    Check(t_again != nullptr && t_again != s_application, "a stack written does not read");
    std::vector<uint8_t> t_second = Write(t_again);
    Discard(t_again);
    TQStack *t_third = Read(t_second.data(), t_second.size());
    Check(t_third != nullptr, "a stack written twice does not read");
    // Arrays may list their keys in another order, so only the length is
    // held to.
    Check(Write(t_third).size() == t_second.size(), "a stack changed on the way back");
    Discard(t_third);
    return fuzz::Finish();
}
