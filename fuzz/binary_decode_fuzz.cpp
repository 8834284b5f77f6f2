// Decodes outside bytes with binaryDecode under an outside format. The first
// byte is the format's length, the format's native text follows, then a byte
// whose low four bits are the number of variables; the rest is the data.
// Whatever the input: a failure leaves only the slots it filled, a success
// counts every filled slot, and the values made are strings and numbers.
// The same format then encodes the data's NUL-separated pieces as values,
// when no count in it is longer than five digits (longer ones only ask for
// gigabytes of padding); encoding makes data or fails, nothing else.
#include "engine/exec/binary-filters.h"
#include "engine/script/exec-context.h"
#include "fuzz/fuzz-support.h"

namespace
{

using fuzz::Check;

constexpr uindex_t kMostSlots = 15;

bool CountsAreSmall(const uint8_t *format, size_t length)
{
    size_t t_run = 0;
    for (size_t i = 0; i < length; i++)
    {
        t_run = format[i] >= '0' && format[i] <= '9' ? t_run + 1 : 0;
        if (t_run > 5)
            return false;
    }
    return true;
}

void Encode(TQStringRef format, const uint8_t *data, size_t size)
{
    TQValueRef t_values[kMostSlots] = {};
    uindex_t t_count = 0;
    size_t t_start = 0;
    for (size_t i = 0; i <= size && t_count < kMostSlots; i++)
        if (i == size || data[i] == 0)
        {
            t_values[t_count++] = fuzz::NativeText(data + t_start, i - t_start);
            t_start = i + 1;
        }
    TQExecContext t_ctxt;
    TQDataRef t_encoded = nullptr;
    TQFiltersEvalBinaryEncode(t_ctxt, format, t_values, t_count, t_encoded);
    Check(t_ctxt.isFailed() == (t_encoded == nullptr), "the status and the result disagree");
    TQValueRelease(t_encoded);
    for (uindex_t i = 0; i < t_count; i++)
        TQValueRelease(t_values[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("binary_decode_fuzz", size, 1u << 16) || size < 2)
        return 0;
    size_t t_format_length = data[0];
    if (size < 2 + t_format_length)
        return 0;
    TQStringRef t_format = fuzz::NativeText(data + 1, t_format_length);
    uindex_t t_slot_count = data[1 + t_format_length] & kMostSlots;
    TQDataRef t_data = fuzz::Bytes(data + 2 + t_format_length, size - 2 - t_format_length);

    TQValueRef t_slots[kMostSlots] = {};
    TQExecContext t_ctxt;
    int32_t t_converted = -1;
    TQFiltersEvalBinaryDecode(t_ctxt, t_format, t_data, t_slots, t_slot_count, t_converted);
    if (!t_ctxt.isFailed())
    {
        Check(t_converted >= 0, "a negative count");
        if (TQDataIsEmpty(t_data))
            Check(t_converted == 0, "empty data converted something");
        for (uindex_t i = 0; i < t_slot_count; i++)
            if (t_slots[i] != nullptr)
                Check(i < uindex_t(t_converted), "a filled slot beyond the count");
    }
    for (uindex_t i = kMostSlots; i > t_slot_count; i--)
        Check(t_slots[i - 1] == nullptr, "a slot beyond the variables was filled");
    for (TQValueRef t_slot : t_slots)
    {
        if (t_slot == nullptr)
            continue;
        uint32_t t_kind = TQValueGetTypeCode(t_slot);
        Check(t_kind == kTQValueTypeCodeString || t_kind == kTQValueTypeCodeNumber, "a slot of another kind");
        TQValueRelease(t_slot);
    }
    if (CountsAreSmall(data + 1, t_format_length))
        Encode(t_format, data + 2 + t_format_length, size - 2 - t_format_length);
    TQValueRelease(t_data);
    TQValueRelease(t_format);
    return fuzz::Finish();
}
