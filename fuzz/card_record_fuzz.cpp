// Card and group records, and a pickled card with its controls, read from
// outside bytes at every stack-file version. Whatever the bytes, a read fails
// cleanly (groups nested however deep included) or gives objects whose
// records write, read back and write again to the same length.
//
// Input: byte 0 picks the version (low three bits, modulo the table) and,
// with bit 3, a card's controls after its record; then the record with its
// tag (4 card, 5 group; other tags are no record of these).
#include "fuzz/fuzz-support.h"
#include "fuzz/memory-handle.h"

#include "engine/objects/card/card.h"
#include "engine/objects/group/group.h"
#include "engine/runtime/stackfile-stream.h"

#include <memory>
#include <vector>

using fuzz::Check;
using fuzz::MemoryHandle;

namespace
{

const uint32_t kVersions[] = {8100, 8000, 7000, 5500, 2700, 2400, 1300, 1000};

struct Form
{
    uint8_t tag;
    bool with_controls;
};

uint32_t Load(const uint8_t *data, size_t size, uint32_t version, const Form &form, std::unique_ptr<TQObject> &r_object)
{
    MemoryHandle t_input(data, size);
    uint32_t t_status;
    if (form.tag == kTQRecordTagCard)
    {
        TQCard *t_card = new TQCard;
        r_object.reset(t_card);
        t_status = t_card->loadRecord(&t_input, version);
        if (t_status == 0 && form.with_controls)
            t_status = t_card->loadObjects(&t_input, version);
    }
    else
    {
        r_object = std::make_unique<TQGroup>();
        t_status = r_object->loadRecord(&t_input, version);
    }
    Check(t_input.position() <= size, "read past the input");
    return t_status;
}

// The record without its tag, and one byte that ends a card's references.
std::vector<uint8_t> Save(TQObject &object, uint32_t version, const Form &form)
{
    MemoryHandle t_output;
    TQObject *t_part = form.with_controls ? &object : nullptr;
    Check(object.saveRecord(&t_output, t_part, false, version) == 0, "a record read does not write");
    if (form.tag == kTQRecordTagCard && form.with_controls)
        Check(static_cast<TQCard &>(object).saveObjects(&t_output, t_part, version) == 0,
              "controls read do not write");
    const uint8_t *t_bytes = static_cast<const uint8_t *>(t_output.getNativeHandle());
    Check(t_output.size() != 0 && t_bytes[0] == form.tag, "a record without its tag");
    std::vector<uint8_t> t_record(t_bytes + 1, t_bytes + t_output.size());
    t_record.push_back(0);
    return t_record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("card_record_fuzz", size, 1 << 16) || size < 2)
        return 0;
    TQStreamByteSwap = true;
    uint32_t t_version = kVersions[(data[0] & 7) % (sizeof(kVersions) / sizeof(kVersions[0]))];
    Form t_form = {data[1], (data[0] & 8) != 0};
    if (t_form.tag != kTQRecordTagCard && t_form.tag != kTQRecordTagGroup)
        return 0;
    // Records are written from 2400 on; older ones are only read.
    uint32_t t_save_version = t_version < 2400 ? 2400 : t_version;

    std::unique_ptr<TQObject> t_object;
    uint32_t t_status = Load(data + 2, size - 2, t_version, t_form, t_object);
    Check(t_status == 0 || t_status == 2 || t_status == 3, "unknown status");
    if (t_status != 0)
        return fuzz::Finish();

    // The first write may drop what the version cannot hold and old readers
    // add an empty property set; from then on the record is stable.
    std::vector<uint8_t> t_first = Save(*t_object, t_save_version, t_form);
    std::unique_ptr<TQObject> t_again;
    Check(Load(t_first.data(), t_first.size(), t_save_version, t_form, t_again) == 0,
          "a record written does not read");
    std::vector<uint8_t> t_second = Save(*t_again, t_save_version, t_form);
    std::unique_ptr<TQObject> t_third;
    Check(Load(t_second.data(), t_second.size(), t_save_version, t_form, t_third) == 0,
          "a record written does not read");
    Check(Save(*t_third, t_save_version, t_form).size() == t_second.size(), "a record changed on the way back");
    return fuzz::Finish();
}
