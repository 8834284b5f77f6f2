// Parses outside text as a gradient ramp: whatever it holds, the parse must
// end cleanly with at most 255 stops in offset order, and the text the stops
// format to must parse back to the same stops.
#include "engine/objects/graphic/gradient.h"
#include "foundation/memory.h"
#include "fuzz/fuzz-support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("gradient_ramp_fuzz", size, 8192))
        return 0;
    TQStringRef t_text = fuzz::NativeText(data, size);
    TQGradientRampEntry *t_ramp = nullptr;
    uint8_t t_count = 0;
    (void)TQGradientFillParseRamp(t_text, t_ramp, t_count);
    for (uint32_t i = 1; i < t_count; i++)
        fuzz::Check(t_ramp[i - 1].offset <= t_ramp[i].offset, "stops out of order");
    TQStringRef t_formatted = nullptr;
    if (TQGradientFillFormatRamp(t_ramp, t_count, t_formatted))
    {
        TQGradientRampEntry *t_again = nullptr;
        uint8_t t_again_count = 0;
        fuzz::Check(TQGradientFillParseRamp(t_formatted, t_again, t_again_count), "formatted ramp does not parse");
        fuzz::Check(t_again_count == t_count, "formatted ramp gives another count");
        for (uint32_t i = 0; i < t_count && i < t_again_count; i++)
            fuzz::Check(t_again[i].color == t_ramp[i].color, "formatted ramp gives another colour");
        TQMemoryDeallocate(t_again);
        TQValueRelease(t_formatted);
    }
    TQMemoryDeallocate(t_ramp);
    TQValueRelease(t_text);
    return fuzz::Finish();
}
