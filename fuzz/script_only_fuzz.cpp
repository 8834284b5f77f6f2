// The script-only stack reader against outside bytes: marks, encodings, line
// endings and the header line. Whatever the bytes, either no stack is made
// or the stack writes out as text that reads back as the same stack and
// writes the same bytes again.
#include "fuzz/fuzz-support.h"

#include "engine/boot/engine-life.h"
#include "engine/objects/messages/behaviors.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/storage/stack-files.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"

#include <vector>

using fuzz::Check;

namespace
{

bool StartEngine()
{
    if (!TQPredefinedNamesCreate())
        return false;
    TQEngineInitializeGlobals();
    return TQDeletionPoolInitialize();
}

std::vector<uint8_t> Encode(TQStack *stack)
{
    uint8_t *t_bytes = nullptr;
    uindex_t t_length = 0;
    Check(TQScriptOnlyStackEncode(stack, t_bytes, t_length), "a stack read does not write");
    std::vector<uint8_t> t_result(t_bytes, t_bytes + t_length);
    delete[] t_bytes;
    return t_result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("script_only_fuzz", size, 1 << 16))
        return 0;
    static const bool s_started = StartEngine();
    Check(s_started, "engine start failed");

    TQStack *t_stack = nullptr;
    if (!TQScriptOnlyStackCreate(data, size, t_stack))
    {
        TQErrorReset();
        return fuzz::Finish();
    }
    std::vector<uint8_t> t_first = Encode(t_stack);
    TQStack *t_again = nullptr;
    Check(TQScriptOnlyStackCreate(t_first.data(), t_first.size(), t_again), "a stack written does not read");
    Check(fuzz::SameText(TQNameGetString(t_stack->getName()), TQNameGetString(t_again->getName())),
          "the name changed");
    Check(t_again->getLineEndingStyle() == t_stack->getLineEndingStyle(), "the line endings changed");
    Check(Encode(t_again) == t_first, "a stack changed on the way back");
    delete t_stack;
    delete t_again;
    TQDeletionPoolDrain();
    return fuzz::Finish();
}
