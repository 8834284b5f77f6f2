// The record every object begins with, and the set records after it, read
// from outside bytes at every stack-file version. Whatever the bytes, a read
// fails cleanly or gives an object whose record writes, reads back and
// writes again to the same length.
//
// Input: byte 0 picks the version (modulo the table), then the record.
#include "fuzz/fuzz-support.h"
#include "fuzz/memory-handle.h"

#include "engine/objects/object/object.h"
#include "engine/runtime/stackfile-stream.h"

#include <memory>
#include <vector>

using fuzz::Check;
using fuzz::MemoryHandle;

namespace
{

const uint32_t kVersions[] = {8100, 8000, 7000, 5500, 2700, 2400, 1300};

// A control, so that theme and layer parts apply.
class Control : public TQObject
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
};

uint32_t Load(const uint8_t *data, size_t size, uint32_t version, std::unique_ptr<Control> &r_object)
{
    r_object = std::make_unique<Control>();
    MemoryHandle t_input(data, size);
    uint32_t t_status = r_object->loadRecord(&t_input, version);
    if (t_status == 0)
        t_status = r_object->loadCustomPropertySets(&t_input, version);
    Check(t_input.position() <= size, "read past the input");
    return t_status;
}

std::vector<uint8_t> Save(Control &object, uint32_t version)
{
    MemoryHandle t_output;
    Check(object.saveRecord(&t_output, nullptr, false, version) == 0, "a record read does not write");
    Check(object.saveCustomPropertySets(&t_output, version) == 0, "sets read do not write");
    const uint8_t *t_bytes = static_cast<const uint8_t *>(t_output.getNativeHandle());
    return std::vector<uint8_t>(t_bytes, t_bytes + t_output.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("object_record_fuzz", size, 1 << 16) || size < 1)
        return 0;
    TQStreamByteSwap = true;
    uint32_t t_version = kVersions[data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
    // Records are written from 2400 on; older ones are only read.
    uint32_t t_save_version = t_version < 2400 ? 2400 : t_version;

    std::unique_ptr<Control> t_object;
    uint32_t t_status = Load(data + 1, size - 1, t_version, t_object);
    Check(t_status == 0 || t_status == 2 || t_status == 3, "unknown status");
    if (t_status != 0)
        return fuzz::Finish();

    // The first write may drop what the version cannot hold; from then on
    // the record is stable.
    std::vector<uint8_t> t_first = Save(*t_object, t_save_version);
    std::unique_ptr<Control> t_again;
    Check(Load(t_first.data(), t_first.size(), t_save_version, t_again) == 0, "a record written does not read");
    std::vector<uint8_t> t_second = Save(*t_again, t_save_version);
    std::unique_ptr<Control> t_third;
    Check(Load(t_second.data(), t_second.size(), t_save_version, t_third) == 0, "a record written does not read");
    // Arrays may list their keys in another order once read back, so the
    // bytes can move but not grow or shrink.
    Check(Save(*t_third, t_save_version).size() == t_second.size(), "a record changed on the way back");
    return fuzz::Finish();
}
