// Styled-text arrays from outside bytes: the bytes decoded as arrayDecode
// does, the value read into a field, then written again in every form.
// Whatever the value, reading gives a ring (or none) and the arrays
// written read back to the same text.
#include "fuzz/fuzz-support.h"

#include "engine/exec/arrays.h"
#include "engine/objects/field/field.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"

#include <climits>

namespace
{

std::u16string TextOf(TQField &field)
{
    TQStringRef t_text = nullptr;
    fuzz::Check(TQFieldExportText(&field, 0, 0, INT32_MAX, t_text), "text not exported");
    uindex_t t_length = TQStringGetLength(t_text);
    std::u16string t_chars(t_length, u'\0');
    if (t_length != 0)
        TQStringGetChars(t_text, TQRangeMake(0, t_length), reinterpret_cast<unichar_t *>(t_chars.data()));
    TQValueRelease(t_text);
    return t_chars;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("styled_text_fuzz", size, 1 << 16))
        return 0;
    TQStreamByteSwap = true;

    TQDataRef t_data = fuzz::Bytes(data, size);
    TQExecContext t_ctxt;
    TQValueRef t_value = nullptr;
    TQArraysEvalArrayDecode(t_ctxt, t_data, t_value);
    TQValueRelease(t_data);
    if (t_value == nullptr)
    {
        TQErrorReset();
        return fuzz::Finish();
    }

    TQField t_field;
    TQExecContext t_reading;
    fuzz::Check(t_field.setStyledText(t_reading, 0, t_value), "styled text not set");
    TQValueRelease(t_value);
    std::u16string t_text = TextOf(t_field);

    for (int t_form = 0; t_form < 4; t_form++)
    {
        TQArrayRef t_array = nullptr;
        fuzz::Check(TQFieldExportStyledText(&t_field, 0, 0, INT32_MAX, (t_form & 1) != 0, (t_form & 2) != 0, t_array),
                    "styled text not exported");
        TQField t_again;
        TQExecContext t_again_ctxt;
        fuzz::Check(t_again.setStyledText(t_again_ctxt, 0, t_array), "exported array not read");
        TQValueRelease(t_array);
        std::u16string t_back = TextOf(t_again);
        // The formatted form may end lines with a vertical tab: closed
        // fields have no laid-out lines, so the text stays as it was.
        fuzz::Check(t_back == t_text, "text changed on the way back");
    }
    for (auto t_export : {TQFieldExportFormattedText, TQFieldExportWrappedText})
    {
        TQStringRef t_plain = nullptr;
        fuzz::Check(t_export(&t_field, 0, 0, INT32_MAX, t_plain), "plain form not exported");
        TQValueRelease(t_plain);
    }
    TQErrorReset();
    return fuzz::Finish();
}
