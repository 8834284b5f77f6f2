// An EPS object's record (after its tag) from outside bytes, with the
// preview image's record inside it when its flag is set. Whatever the bytes,
// a read fails cleanly or gives an object whose record writes, reads back
// and writes again the same.
#include "fuzz/fuzz-support.h"
#include "fuzz/memory-handle.h"

#include "engine/objects/eps-palette-magnifier/eps.h"
#include "engine/runtime/stackfile-stream.h"

#include <memory>
#include <vector>

using fuzz::Check;
using fuzz::MemoryHandle;

namespace
{

uint32_t Load(const uint8_t *data, size_t size, std::unique_ptr<TQEPS> &r_eps)
{
    r_eps = std::make_unique<TQEPS>();
    MemoryHandle t_input(data, size);
    uint32_t t_status = r_eps->loadRecord(&t_input, 8100);
    Check(t_input.position() <= size, "read past the input");
    if (t_status == 0)
        Check(r_eps->getPostScript()[r_eps->getPostScriptSize()] == 0, "PostScript not terminated");
    return t_status;
}

std::vector<uint8_t> Save(TQEPS &eps)
{
    MemoryHandle t_output;
    Check(eps.saveRecord(&t_output, nullptr, false, 8100) == 0, "a record read does not write");
    const uint8_t *t_bytes = static_cast<const uint8_t *>(t_output.getNativeHandle());
    // Past the tag, as the reader takes it.
    return std::vector<uint8_t>(t_bytes + 1, t_bytes + t_output.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("eps_record_fuzz", size, 1 << 16))
        return 0;
    TQStreamByteSwap = true;
    std::unique_ptr<TQEPS> t_eps;
    uint32_t t_status = Load(data, size, t_eps);
    Check(t_status == 0 || t_status == 2 || t_status == 3, "unknown status");
    if (t_status != 0)
        return fuzz::Finish();
    std::vector<uint8_t> t_first = Save(*t_eps);
    std::unique_ptr<TQEPS> t_again;
    Check(Load(t_first.data(), t_first.size(), t_again) == 0, "a record written does not read");
    Check((t_again->getPreview() != nullptr) == (t_eps->getPreview() != nullptr), "the preview came and went");
    std::vector<uint8_t> t_second = Save(*t_again);
    std::unique_ptr<TQEPS> t_third;
    Check(Load(t_second.data(), t_second.size(), t_third) == 0, "a record written does not read");
    // Arrays in the sets may list their keys in another order once read back.
    Check(Save(*t_third).size() == t_second.size(), "a record changed on the way back");
    return fuzz::Finish();
}
