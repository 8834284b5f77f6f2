// A TARGETS reply from another program as GDK hands it over: the reply's
// type and format are outside input as much as its bytes. Whatever they are,
// the reader stays within the bytes, gives only targets that are not empty,
// and never more than the bytes hold whole elements.
//
// Input: a selector byte (bit 0: the type is ATOM; bits 1-2: format 8, 16,
// 32 or 24), then the reply's bytes.
#include "fuzz/fuzz-support.h"

#include "platform/linux/x-selection-targets.h"

#include <vector>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("targets_reply_fuzz", size, 1 << 16) || size == 0)
        return 0;
    static const int32_t kFormats[] = {8, 16, 32, 24};
    bool t_atom_type = (data[0] & 1) != 0;
    int32_t t_format = kFormats[(data[0] >> 1) & 3];
    // An exact copy, so that a read past the end is seen.
    std::vector<uint8_t> t_reply(data + 1, data + size);
    std::vector<uintptr_t> t_targets;
    uindex_t t_count = TQGdkParseTargets(
        t_reply.empty() ? nullptr : t_reply.data(), uindex_t(t_reply.size()), t_atom_type, t_format,
        [](void *context, uintptr_t target) { static_cast<std::vector<uintptr_t> *>(context)->push_back(target); },
        &t_targets);
    Check(t_count == t_targets.size(), "count differs from the targets given");
    for (uintptr_t t_target : t_targets)
        Check(t_target != 0, "an empty target given");
    size_t t_element = t_format == 8 ? 1 : t_format == 16 ? 2 : t_format == 32 ? sizeof(void *) : 0;
    if (!t_atom_type || t_element == 0)
        Check(t_count == 0, "targets from a reply that is not a list of atoms");
    else
        Check(t_count <= t_reply.size() / t_element, "more targets than whole elements");
    return fuzz::Finish();
}
