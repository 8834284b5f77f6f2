// The format function over an outside format and outside values: escapes,
// flags, widths and precisions (given or taken from the values), every
// conversion and wide text around them. Whatever the input, either a string
// comes back or the status is an error; a format without "%" or backslash
// comes back unchanged.
//
// Input: a flags byte (bit 0 the pieces are UTF-8, bits 1-4 the number of
// values), then pieces ended by zero bytes: the format, then the values.
// Widths of a million and more only ask for memory, so inputs that could
// give one are passed over.
#include "fuzz/fuzz-support.h"

#include "engine/exec/strings-format.h"
#include "engine/script/exec-context.h"

#include <vector>

using fuzz::Check;

namespace
{

// A run of this many digits could be a width or precision worth gigabytes.
bool HasLongDigitRun(const std::string &text)
{
    size_t t_run = 0;
    for (char c : text)
        if ((t_run = c >= '0' && c <= '9' ? t_run + 1 : 0) >= 6)
            return true;
    return false;
}

// A value that "*" could read as a width or precision worth gigabytes: so
// could an exponent, a hexadecimal number or infinity.
bool CouldBeLarge(const std::string &text)
{
    return HasLongDigitRun(text) || text.find_first_of("eExXiI") != std::string::npos;
}

// The text's units as characters (beyond ASCII: "?"), as the formatter reads
// its digits.
std::string Ascii(TQStringRef text)
{
    std::string t_ascii;
    for (uindex_t i = 0; i < TQStringGetLength(text); i++)
    {
        unichar_t t_unit = TQStringGetCharAtIndex(text, i);
        t_ascii += t_unit < 0x80 ? char(t_unit) : '?';
    }
    return t_ascii;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("format_fuzz", size, 4096) || size < 1)
        return 0;
    fuzz::Input t_input(data, size);
    uint8_t t_flags = t_input.Byte();
    bool t_utf8 = (t_flags & 1) != 0;
    TQStringRef t_format = fuzz::Text(t_input.Piece(), t_utf8);
    std::string t_format_text = Ascii(t_format);
    bool t_large = HasLongDigitRun(t_format_text);
    std::vector<TQValueRef> t_values;
    for (uindex_t i = 0; i < uindex_t((t_flags >> 1) & 15); i++)
    {
        t_values.push_back(fuzz::Text(t_input.Piece(), t_utf8));
        t_large = t_large || (t_format_text.find('*') != std::string::npos &&
                              CouldBeLarge(Ascii(static_cast<TQStringRef>(t_values.back()))));
    }

    if (!t_large)
    {
        TQExecContext t_ctxt;
        TQStringRef t_result = nullptr;
        TQStringsEvalFormat(t_ctxt, t_format, t_values.data(), uindex_t(t_values.size()), t_result);
        Check(t_ctxt.isFailed() == (t_result == nullptr), "the status and the result disagree");
        uindex_t t_found;
        if (!TQStringFirstIndexOfChar(t_format, '%', 0, kTQStringCompareExact, t_found) &&
            !TQStringFirstIndexOfChar(t_format, '\\', 0, kTQStringCompareExact, t_found))
            Check(t_result != nullptr && fuzz::SameText(t_result, t_format), "plain text did not come back");

        TQValueRelease(t_result);
    }
    for (TQValueRef t_value : t_values)
        TQValueRelease(t_value);
    TQValueRelease(t_format);
    return fuzz::Finish();
}
