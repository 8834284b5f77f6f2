// The unicodeText and unicodeLabel setters from outside bytes, as a script
// hands them UTF-16 data: a field's and a button's text, a button's and a
// group's label. Data of odd length, or that does not decode, fails the set
// with an error and leaves the object as it was; data that sets reads back
// as the same UTF-16 from a button's label and text.
//
// Input: a byte choosing the object and property, then the data.
#include "fuzz/fuzz-support.h"
#include "fuzz/stack-fuzz.h"

#include "engine/objects/button/button.h"
#include "engine/objects/field/field.h"
#include "engine/objects/group/group.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/data.h"

using fuzz::Check;

namespace
{

// The property as UTF-16 data, or null when it does not read.
TQDataRef Read(TQObject &object, uint32_t property)
{
    TQExecContext t_ctxt;
    TQValueRef t_value = nullptr;
    TQDataRef t_data = nullptr;
    if (object.getValueProperty(t_ctxt, 0, property, false, t_value) && t_value != nullptr &&
        TQValueGetTypeCode(t_value) == kTQValueTypeCodeData)
        t_data = static_cast<TQDataRef>(TQValueRetain(t_value));
    TQValueRelease(t_value);
    TQErrorReset();
    return t_data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("unicode_setter_fuzz", size, 1 << 16) || size == 0)
        return 0;
    static const bool s_started = fuzz::StartStackEngine() != nullptr;
    Check(s_started, "engine start failed");
    TQDataRef t_data = fuzz::Bytes(data + 1, size - 1);

    TQButton t_button;
    TQField t_field;
    TQGroup t_group;
    struct Target
    {
        TQObject *object;
        uint32_t property;
        bool reads_back;
    };
    const Target t_targets[] = {
        {&t_button, kTQPropertyUnicodeLabel, true},
        {&t_button, kTQPropertyUnicodeText, true},
        {&t_field, kTQPropertyUnicodeText, false},
        {&t_group, kTQPropertyUnicodeLabel, false},
    };
    const Target &t_target = t_targets[data[0] % (sizeof t_targets / sizeof t_targets[0])];

    TQDataRef t_before = Read(*t_target.object, t_target.property);
    TQExecContext t_ctxt;
    bool t_set = t_target.object->setDataProperty(t_ctxt, 0, t_target.property, false, t_data);
    Check(t_set != t_ctxt.isFailed(), "a set that failed without an error, or succeeded with one");
    TQErrorReset();
    if ((size - 1) % 2 != 0)
        Check(!t_set, "data of odd length set");
    TQDataRef t_after = Read(*t_target.object, t_target.property);
    if (!t_set)
        Check((t_before == nullptr) == (t_after == nullptr) &&
                  (t_before == nullptr || TQDataIsEqualTo(t_before, t_after)),
              "a failed set changed the object");
    else if (t_target.reads_back)
        Check(t_after != nullptr && TQDataIsEqualTo(t_after, t_data), "the set data does not read back");
    TQValueRelease(t_after);
    TQValueRelease(t_before);
    TQValueRelease(t_data);
    return fuzz::Finish();
}
