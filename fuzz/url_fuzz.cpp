// Decodes outside text as URL encoding, and checks that text made from the
// input as UTF-8 survives URL encoding and decoding.
#include "fuzz/fuzz-support.h"

#include <cstring>

namespace
{

bool IsHighSurrogate(unichar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(unichar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Encoding drops carriage returns on the way back (an escaped one is dropped
// by decoding), and a lone surrogate has no UTF-8 form: such text cannot come
// back unchanged.
bool CanRoundTrip(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_unit = TQStringGetCharAtIndex(string, i);
        if (t_unit == '\r' || IsLowSurrogate(t_unit))
            return false;
        if (IsHighSurrogate(t_unit))
        {
            if (i + 1 == t_length || !IsLowSurrogate(TQStringGetCharAtIndex(string, i + 1)))
                return false;
            i++;
        }
    }
    return true;
}

bool IsUrlSafe(char_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || strchr("*-._+%", c) != nullptr;
}

}  // namespace

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("url_fuzz", size, 1u << 20))
        return 0;

    // The input as native text: decoding always succeeds.
    TQStringRef t_native = fuzz::NativeText(data, size);
    TQStringRef t_decoded = nullptr;
    Check(TQFiltersUrlDecode(t_native, t_decoded), "decoding failed");
    TQValueRelease(t_decoded);
    TQValueRelease(t_native);

    // The input as UTF-8 text: encoding gives plain characters and decodes back.
    TQStringRef t_text = nullptr;
    Check(TQStringCreateWithBytes(data, uindex_t(size), kTQStringEncodingUTF8, false, t_text), "UTF-8 text not made");
    TQStringRef t_encoded = nullptr;
    Check(TQFiltersUrlEncode(t_text, t_encoded), "encoding failed");
    uindex_t t_length = TQStringGetLength(t_encoded);
    for (uindex_t i = 0; i < t_length; i++)
        Check(IsUrlSafe(TQStringGetNativeCharAtIndex(t_encoded, i)), "encoding kept an unsafe character");
    TQStringRef t_back = nullptr;
    Check(TQFiltersUrlDecode(t_encoded, t_back), "own encoding not decoded");
    if (CanRoundTrip(t_text))
        Check(fuzz::SameText(t_text, t_back), "round trip changed the text");
    TQValueRelease(t_back);
    TQValueRelease(t_encoded);
    TQValueRelease(t_text);

    return fuzz::Finish();
}
