// Decodes outside bytes as UTF-8, UTF-16, UTF-32 and the system character set,
// and checks that what the decoders make survives the encoders and back.
#include "fuzz/fuzz-support.h"
#include "foundation/string-encoding.h"

#include <cstring>
#include <string>

namespace
{

using fuzz::Check;

// Encodes and decodes again; encodings that can hold any UTF-16 text must give it back.
void CheckRoundTrip(TQStringRef string, TQStringEncoding encoding)
{
    uint8_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToBytes(string, encoding, false, t_bytes, t_count))
    {
        // Only UTF-32 refuses text: a high surrogate before anything but a low one.
        Check(encoding == kTQStringEncodingUTF32LE || encoding == kTQStringEncodingUTF32BE, "text refused by an encoder");
        Check(!TQErrorIsPending(), "error left pending by a refused conversion");
        return;
    }
    TQStringRef t_back = nullptr;
    // The decoder takes t_bytes over, so nothing here frees it, whereas CheckDecoded has to free
    // the buffer it compares.
    Check(TQStringCreateWithBytesAndRelease(t_bytes, t_count, encoding, false, t_back), "own bytes not decoded");
    Check(fuzz::SameText(string, t_back), "round trip changed the text");
    TQValueRelease(t_back);
}

// Conversions that give up characters must still be well-formed.
void CheckNativeForms(TQStringRef string)
{
    TQStringRef t_copy = nullptr;
    Check(TQStringNativeCopy(string, t_copy), "native copy failed");
    Check(TQStringIsNative(t_copy), "native copy is not native");
    TQValueRelease(t_copy);

    char_t *t_ascii = nullptr;
    uindex_t t_count = 0;
    Check(TQStringConvertToAscii(string, t_ascii, t_count), "ascii conversion failed");
    for (uindex_t i = 0; i < t_count; i++)
        Check(t_ascii[i] < 0x80, "ascii conversion kept a high byte");
    // The terminator sits at index t_count, outside the count, so the buffer holds at least
    // t_count + 1 characters.
    Check(t_ascii[t_count] == 0, "ascii buffer not terminated");
    TQMemoryDeallocate(t_ascii);

    // Nativising changes the string in place: work on a mutable copy.
    TQStringRef t_mutable = nullptr;
    Check(TQStringMutableCopy(string, t_mutable), "mutable copy failed");
    const char *t_cstring = TQStringGetCString(t_mutable);
    Check(t_cstring != nullptr, "nativising failed");
    // The pointer belongs to t_mutable, so it is read before the release and not freed by itself.
    // The length is asked for after nativising, which may have changed it.
    Check(t_cstring[TQStringGetLength(t_mutable)] == '\0', "native buffer not terminated");
    TQValueRelease(t_mutable);
}

// Decoding must succeed for any bytes in any of the encodings passed in. Text decoded from one
// encoding is then tried in all five Unicode ones, so units read as UTF-16 also reach the UTF-8
// and UTF-32 encoders.
void CheckDecoded(const uint8_t *data, size_t size, TQStringEncoding encoding)
{
    TQStringRef t_string = nullptr;
    Check(TQStringCreateWithBytes(data, uindex_t(size), encoding, false, t_string), "decoding failed");
    for (TQStringEncoding t_encoding : {kTQStringEncodingUTF8, kTQStringEncodingUTF16LE, kTQStringEncodingUTF16BE,
                                       kTQStringEncodingUTF32LE, kTQStringEncodingUTF32BE})
        CheckRoundTrip(t_string, t_encoding);

    // UTF-16 keeps every byte it reads.
    if (encoding == kTQStringEncodingUTF16LE)
    {
        uint8_t *t_bytes = nullptr;
        uindex_t t_count = 0;
        Check(TQStringConvertToBytes(t_string, kTQStringEncodingUTF16LE, false, t_bytes, t_count), "utf-16 encoding failed");
        // An odd last byte is no whole unit and is dropped: 5 bytes in give 4 back, and 1 gives
        // none. The count is tested first, so memcmp is not called for an empty result.
        Check(t_count == (size & ~size_t(1)) && (t_count == 0 || memcmp(t_bytes, data, t_count) == 0), "utf-16 bytes changed");
        TQMemoryDeallocate(t_bytes);
    }
    CheckNativeForms(t_string);
    TQValueRelease(t_string);
}

void CheckSysString(const uint8_t *data, size_t size)
{
    std::string t_text(reinterpret_cast<const char *>(data), size);
    // The system call takes no length, so the text is cut at its first zero byte: 41 00 42 becomes
    // "A". Measuring the copy keeps strlen within bounds when the input has no zero.
    t_text.resize(strlen(t_text.c_str()));

    TQStringRef t_string = nullptr;
    // Unlike the decoders above, this one may refuse its input, but it must leave no error
    // pending.
    if (!TQStringCreateWithSysString(t_text.c_str(), t_string))
    {
        Check(!TQErrorIsPending(), "error left pending by a refused system string");
        return;
    }
    char *t_sys = nullptr;
    uindex_t t_count = 0;
    if (TQStringConvertToSysString(t_string, t_sys, t_count))
    {
        Check(t_sys[t_count] == '\0', "system string not terminated");
        // The string is built from t_count, not up to the terminator, so a wrong count shows as a
        // difference.
        Check(std::string(t_sys, t_count) == t_text, "system string changed");
        TQMemoryDeallocate(t_sys);
    }
    // Converting back may be refused too, so this check covers both outcomes.
    Check(!TQErrorIsPending(), "error left pending by the system set");
    TQValueRelease(t_string);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("string_encoding_fuzz", size, 1u << 20))
        return 0;

    // Native is decoded here although CheckDecoded does not round-trip through it, as it cannot
    // hold every character.
    for (TQStringEncoding t_encoding : {kTQStringEncodingUTF8, kTQStringEncodingUTF16LE, kTQStringEncodingUTF16BE,
                                       kTQStringEncodingUTF32LE, kTQStringEncodingUTF32BE, kTQStringEncodingNative})
        CheckDecoded(data, size, t_encoding);
    CheckSysString(data, size);
    return fuzz::Finish();
}
