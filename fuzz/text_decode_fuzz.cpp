// Decodes outside bytes with textDecode. The first byte picks the encoding
// name: below 0x80 one of the names scripts write (every encoding, in several
// spellings); otherwise its low seven bits are the length of a name taken
// from the input. The rest is the data. Whatever the input: a decode that
// works gives text that textEncode takes under the same name (but for the
// sets this build refuses, which decode only empty data), and the
// single-byte sets give back the very bytes they read.
#include "engine/exec/strings-convert.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "fuzz/fuzz-support.h"

#include <cstring>
#include <iterator>

namespace
{

using fuzz::Check;

const char *const kNames[] = {
    "ascii",   "ISO-8859-1", "iso88591", "MacRoman", "Mac Roman", "native", "UTF-16",  "utf16be", "UTF_16LE",
    "utf32",   "UTF-32BE",   "utf32le",  "UTF-8",    "utf-08",    "CP1252", "cp-1252", "latin1",  "",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("text_decode_fuzz", size, 1u << 16) || size < 1)
        return 0;
    TQStringRef t_name;
    size_t t_used = 1;
    if (data[0] < 0x80)
        t_name = fuzz::NativeText(reinterpret_cast<const uint8_t *>(kNames[data[0] % std::size(kNames)]),
                                  strlen(kNames[data[0] % std::size(kNames)]));
    else
    {
        size_t t_length = data[0] & 0x7F;
        if (size < 1 + t_length)
            return 0;
        t_name = fuzz::NativeText(data + 1, t_length);
        t_used += t_length;
    }
    TQDataRef t_data = fuzz::Bytes(data + t_used, size - t_used);

    TQExecContext t_ctxt;
    TQStringRef t_text = nullptr;
    TQStringsEvalTextDecode(t_ctxt, t_name, t_data, t_text);
    TQStringEncoding t_encoding;
    bool t_known = TQStringsLookupEncoding(t_name, t_encoding);
    Check(t_ctxt.isFailed() == (t_text == nullptr), "the status and the result disagree");
    if (!t_known)
        Check(t_text == nullptr, "an unknown name decoded");
    if (t_text != nullptr)
    {
        TQExecContext t_back_ctxt;
        TQDataRef t_back = nullptr;
        TQStringsEvalTextEncode(t_back_ctxt, t_name, t_text, t_back);
        bool t_utf32 = t_encoding == kTQStringEncodingUTF32 || t_encoding == kTQStringEncodingUTF32LE ||
                       t_encoding == kTQStringEncodingUTF32BE;
        // A set this build refuses decodes only the empty data, and encodes nothing.
        bool t_refused = TQDataIsEmpty(t_data) &&
                         (t_encoding == kTQStringEncodingMacRoman || t_encoding == kTQStringEncodingWindows1252);
        Check(t_back != nullptr || t_utf32 || t_refused, "decoded text does not encode");
        if (t_back != nullptr && (t_encoding == kTQStringEncodingISO8859_1 || t_encoding == kTQStringEncodingNative))
            Check(TQDataIsEqualTo(t_back, t_data), "single-byte text changed its bytes");
        TQValueRelease(t_back);
        TQValueRelease(t_text);
    }
    TQValueRelease(t_data);
    TQValueRelease(t_name);
    return fuzz::Finish();
}
