// Decodes outside text as URL encoding and checks that text made from the
// input survives URL encoding and decoding, through the foundation's filter
// and through the engine's codec (native bytes or UTF-8), which must agree
// with each other byte for byte.
#include "engine/runtime/file-services.h"
#include "engine/runtime/local-urls.h"
#include "fuzz/fuzz-support.h"

#include <cstring>

namespace
{

using fuzz::Check;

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
// back unchanged. Through native bytes, neither can a unit above 255.
bool CanRoundTrip(TQStringRef string, bool native)
{
    uindex_t t_length = TQStringGetLength(string);
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_unit = TQStringGetCharAtIndex(string, i);
        if (t_unit == '\r' || IsLowSurrogate(t_unit) || (native && t_unit > 0xFF))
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

void CheckEncoded(TQStringRef encoded)
{
    uindex_t t_length = TQStringGetLength(encoded);
    for (uindex_t i = 0; i < t_length; i++)
        Check(TQStringGetCharAtIndex(encoded, i) != 0 && IsUrlSafe(TQStringGetNativeCharAtIndex(encoded, i)),
              "encoding kept an unsafe character");
}

bool IsNative(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    for (uindex_t i = 0; i < t_length; i++)
        if (TQStringGetCharAtIndex(string, i) > 0xFF)
            return false;
    return true;
}

// Decoding never fails on any text, and the two codecs decode alike. Only
// alike on native text: the foundation's filter makes the text native by
// grapheme clusters (a letter and its combining accent can become one
// native letter, a surrogate pair one "?"), the engine's codec unit by unit.
void CheckDecoders(TQStringRef text)
{
    TQStringRef t_foundation = nullptr;
    Check(TQFiltersUrlDecode(text, t_foundation), "decoding failed");
    TQStringRef t_utf8 = nullptr;
    Check(TQFiltersUrlDecodeText(text, true, t_utf8), "UTF-8 decoding failed");
    if (IsNative(text))
        Check(fuzz::SameText(t_foundation, t_utf8), "the two decoders disagree");
    TQStringRef t_native = nullptr;
    Check(TQStringURLDecode(text, false, t_native), "native decoding failed");
    // One native character per byte, so never longer than the text.
    Check(TQStringGetLength(t_native) <= TQStringGetLength(text), "native decoding lengthened the text");
    for (uindex_t i = 0; i < TQStringGetLength(t_native); i++)
        Check(TQStringGetCharAtIndex(t_native, i) != '\r', "a carriage return survived decoding");
    TQValueRelease(t_native);
    TQValueRelease(t_utf8);
    TQValueRelease(t_foundation);
}

// Encodes through both codecs (which must agree on UTF-8) and decodes back.
void CheckRoundTrip(TQStringRef text)
{
    TQStringRef t_encoded = nullptr;
    Check(TQFiltersUrlEncode(text, t_encoded), "encoding failed");
    CheckEncoded(t_encoded);
    TQStringRef t_engine = nullptr;
    Check(TQStringURLEncode(text, true, t_engine), "UTF-8 encoding failed");
    Check(fuzz::SameText(t_encoded, t_engine), "the two encoders disagree");
    TQStringRef t_back = nullptr;
    Check(TQFiltersUrlDecodeText(t_encoded, true, t_back), "own encoding not decoded");
    if (CanRoundTrip(text, false))
        Check(fuzz::SameText(text, t_back), "round trip changed the text");
    TQValueRelease(t_back);
    TQValueRelease(t_engine);
    TQValueRelease(t_encoded);

    Check(TQFiltersUrlEncodeText(text, false, t_encoded), "native encoding failed");
    CheckEncoded(t_encoded);
    Check(TQFiltersUrlDecodeText(t_encoded, false, t_back), "own native encoding not decoded");
    if (CanRoundTrip(text, true))
        Check(fuzz::SameText(text, t_back), "native round trip changed the text");
    TQValueRelease(t_back);
    TQValueRelease(t_encoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("url_fuzz", size, 1u << 16))
        return 0;

    // The input as native text.
    TQStringRef t_native = fuzz::NativeText(data, size);
    CheckDecoders(t_native);
    CheckRoundTrip(t_native);
    TQValueRelease(t_native);

    // The input as UTF-8 text (units above 255 have no native byte).
    TQStringRef t_text = nullptr;
    Check(TQStringCreateWithBytes(data, uindex_t(size), kTQStringEncodingUTF8, false, t_text), "UTF-8 text not made");
    CheckDecoders(t_text);
    CheckRoundTrip(t_text);
    TQValueRelease(t_text);

    // An even count as UTF-16 reaches lone surrogates too.
    if (size % 2 == 0)
    {
        TQStringRef t_units = nullptr;
        Check(TQStringCreateWithBytes(data, uindex_t(size), kTQStringEncodingUTF16LE, false, t_units),
              "UTF-16 text not made");
        CheckDecoders(t_units);
        CheckRoundTrip(t_units);
        TQValueRelease(t_units);
    }

    return fuzz::Finish();
}
