// Character-set conversion of outside bytes: the platform's conversion of
// legacy sets to UTF-16 (reached as the rich-text reader reaches it, output
// buffer grown as its caller grows it), macToISO and isoToMac, and uniDecode
// with uniEncode. Whatever the bytes, a conversion writes only within its
// buffer and either succeeds or names a larger size to try; the Latin-1 set
// gives the bytes as code points; macToISO and isoToMac keep the length and
// undo each other but for the bytes the tables leave out of step; uniEncode gives back the bytes uniDecode read.
//
// Input: a selector byte (the character set, from a table of every set the
// platform knows and a few it does not), a capacity byte (0: start from
// what the converter asks for), then the bytes.
#include "fuzz/fuzz-support.h"

#include "engine/exec/text-filters.h"
#include "engine/script/exec-context.h"
#include "foundation/rtf-charset.h"
#include "platform/linux/text-conversion.h"

#include <iterator>
#include <vector>

using fuzz::Check;

namespace
{

const uint32_t kCharsets[] = {
    0,           1,           2,           1023,        1024,        0x7FFF,      0xFFFF,      0x10000,
    0x10000 + 437,  0x10000 + 850,  0x10000 + 932,  0x10000 + 949,  0x10000 + 1361, 0x10000 + 936,
    0x10000 + 950,  0x10000 + 1253, 0x10000 + 1254, 0x10000 + 1258, 0x10000 + 1255, 0x10000 + 1256,
    0x10000 + 1257, 0x10000 + 1251, 0x10000 + 874,  0x10000 + 1250, 0x10000 + 1252, 0x10000 + 10000,
    0x10000 + 65001, 0xFFFFFFFF,
};

void CheckPlatformConversion(uint32_t charset, uint8_t capacity_byte, const uint8_t *bytes, uindex_t count)
{
    // The first try with the capacity the input gives; every later one with
    // the size the converter named, as the rich-text reader does.
    uindex_t t_capacity = capacity_byte == 0 ? 0 : uindex_t(capacity_byte) * 2 + 1;
    for (int t_try = 0; t_try < 3; t_try++)
    {
        // Exactly the capacity, so that a write past it is seen.
        std::vector<uint8_t> t_bytes(t_capacity);
        unichar_t *t_buffer = reinterpret_cast<unichar_t *>(t_bytes.data());
        uindex_t t_needed = 0;
        bool t_done = TQTextConvertToUTF16(charset, bytes, count, t_buffer, t_capacity, t_needed);
        if (t_done)
        {
            if (charset == 1)
                for (uindex_t i = 0; i < count; i++)
                    Check(t_buffer[i] == bytes[i], "Latin-1 bytes changed");
            else if (charset != 0)
                Check(t_needed <= t_capacity, "wrote more than the capacity");
            return;
        }
        Check(t_needed > 0, "a failure named no size to try");
        if (t_needed <= t_capacity)
            return;
        t_capacity = t_needed;
    }
}

// isoToMac then macToISO gives every byte back but those the tables leave
// out of step: 01-07, 0B and 0C.
void CheckMacFilters(const uint8_t *bytes, uindex_t count)
{
    TQExecContext t_ctxt;
    TQDataRef t_data = fuzz::Bytes(bytes, count);
    TQDataRef t_mac = nullptr, t_back = nullptr;
    TQFiltersEvalIsoToMac(t_ctxt, t_data, t_mac);
    Check(t_mac != nullptr && TQDataGetLength(t_mac) == count, "isoToMac changed the length");
    TQFiltersEvalMacToIso(t_ctxt, t_mac, t_back);
    Check(t_back != nullptr && TQDataGetLength(t_back) == count, "macToISO changed the length");
    const uint8_t *t_result = TQDataGetBytePtr(t_back);
    for (uindex_t i = 0; i < count; i++)
    {
        bool t_out_of_step = (bytes[i] >= 0x01 && bytes[i] <= 0x07) || bytes[i] == 0x0B || bytes[i] == 0x0C;
        Check(t_out_of_step || t_result[i] == bytes[i], "macToISO does not undo isoToMac");
    }
    TQValueRelease(t_back);
    TQValueRelease(t_mac);
    TQValueRelease(t_data);
}

void CheckUnicodeFilters(const uint8_t *bytes, uindex_t count)
{
    TQExecContext t_ctxt;
    TQDataRef t_data = fuzz::Bytes(bytes, count);
    TQStringRef t_text = nullptr;
    TQFiltersEvalUniDecode(t_ctxt, t_data, t_text);
    Check(t_text != nullptr && TQStringGetLength(t_text) == count / 2, "uniDecode took a unit per two bytes");
    TQDataRef t_back = nullptr;
    TQFiltersEvalUniEncode(t_ctxt, t_text, t_back);
    Check(t_back != nullptr && TQDataGetLength(t_back) == count / 2 * 2 &&
              memcmp(TQDataGetBytePtr(t_back), bytes, TQDataGetLength(t_back)) == 0,
          "uniEncode does not give back what uniDecode read");
    TQValueRelease(t_back);
    TQValueRelease(t_text);
    TQValueRelease(t_data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("charset_fuzz", size, 1 << 16) || size < 2)
        return 0;
    static const bool s_installed = (TQTextSetPlatformConverter(TQPosixConvertTextEncoding), true);
    Check(s_installed, "converter not installed");

    uint32_t t_charset = kCharsets[data[0] % std::size(kCharsets)];
    const uint8_t *t_bytes = data + 2;
    uindex_t t_count = uindex_t(size - 2);
    CheckPlatformConversion(t_charset, data[1], t_bytes, t_count);
    CheckMacFilters(t_bytes, t_count);
    CheckUnicodeFilters(t_bytes, t_count);
    return fuzz::Finish();
}
