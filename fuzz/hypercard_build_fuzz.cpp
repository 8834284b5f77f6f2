// The legacy card-stack importer from outside bytes through to the native
// stack it builds: cards in order, a group per background, the parts and
// their texts, pictures, icons and cursors as images, sounds as clips. A
// read that succeeds builds a stack, whose record then writes like any
// stack's; nothing is opened and no script runs.
#include "fuzz/fuzz-support.h"
#include "fuzz/stack-fuzz.h"

#include "engine/objects/card/card.h"
#include "engine/objects/hypercard/hypercard-import.h"
#include "engine/objects/hypercard/hypercard-reader.h"
#include "engine/objects/hypercard/hypercard-support.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/object/object-record.h"
#include "engine/runtime/file-handles.h"

using fuzz::Check;

namespace
{

bool StartEngine()
{
    if (fuzz::StartStackEngine() == nullptr || !TQControlTemplatesCreate())
        return false;
    g_template_stack = new TQStack;
    return true;
}

void CheckWrites(TQStack *stack)
{
    TQMemoryFileHandle *t_handle = TQMemoryFileHandleCreate();
    Check(t_handle != nullptr, "no handle");
    TQSaveOrigin = {0, 0};
    Check(stack->saveRecord(t_handle, nullptr, false, 8100) == 0, "a built stack does not write");
    TQFileHandle *t_closing = t_handle;
    TQFileHandleClose(t_closing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("hypercard_build_fuzz", size, 1u << 16))
        return 0;
    static const bool s_started = StartEngine();
    Check(s_started, "engine start failed");
    TQImageSetDecodeLimit(1u << 16);
    TQMemoryFileHandle t_handle(data, uint32_t(size));
    TQHyperCardReader t_reader;
    if (TQHyperCardImportRead("/fuzz/Home", &t_handle, t_reader) == 0)
    {
        TQStack *t_stack = TQHyperCardBuildStack(t_reader);
        Check(t_stack != nullptr, "a stack read but not built");
        t_stack->setOwner(g_dispatch);
        g_dispatch->appendStack(t_stack);
        CheckWrites(t_stack);
        g_dispatch->destroyStack(t_stack, true);
    }
    TQDeletionPoolDrain();
    TQHyperCardSetLog(nullptr);
    TQErrorReset();
    return fuzz::Finish();
}
