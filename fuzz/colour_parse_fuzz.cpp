// Parses outside text as a colour: whatever it holds, the parse
// must end cleanly, and a failure must leave the colour untouched.
#include "engine/runtime/colour.h"
#include "fuzz/fuzz-support.h"

// Text that parses is parsed again without asking for a name, and both colours must agree; text
// that fails must leave both outputs as they were set.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("colour_parse_fuzz", size, 4096))
        return 0;
    TQStringRef t_text = fuzz::NativeText(data, size);

    // Three different non-zero values, so a failed parse that zeroes the colour or swaps channels
    // is caught below.
    const TQColor t_sentinel{1, 2, 3};
    TQColor t_colour = t_sentinel;
    TQStringRef t_name = nullptr;
    if (TQColorParse(t_text, t_colour, &t_name))
    {
        // Compares the references, not the characters.
        fuzz::Check(t_name == nullptr || t_name == t_text, "matched name is not the input");
        TQColor t_again = t_sentinel;
        fuzz::Check(TQColorParseNoName(t_text, t_again), "second parse differs");
        fuzz::Check(t_again.red == t_colour.red && t_again.green == t_colour.green && t_again.blue == t_colour.blue,
                    "second parse gives another colour");
    }
    else
    {
        fuzz::Check(t_name == nullptr, "failure left a name");
        fuzz::Check(t_colour.red == 1 && t_colour.green == 2 && t_colour.blue == 3, "failure changed the colour");
    }
    // A name is the same string as the text but holds its own reference, so both are released.
    if (t_name != nullptr)
        TQValueRelease(t_name);
    TQValueRelease(t_text);
    return fuzz::Finish();
}
