#include "tools/capsule/capsule-writer.h"

#include "foundation/digest.h"

#include <zlib.h>

namespace capsule
{

void AppendRecord(Bytes &x_inflated, uint32_t type, const Bytes &payload, bool force_long)
{
    uint32_t t_length = uint32_t(payload.size());
    if (!force_long && type < 0x80 && t_length < (1u << 24))
        x_inflated.insert(x_inflated.end(),
                          {uint8_t(type), uint8_t(t_length >> 16), uint8_t(t_length >> 8), uint8_t(t_length)});
    else
        x_inflated.insert(x_inflated.end(), {uint8_t(0x80 | (type & 0x7F)), uint8_t(t_length >> 16),
                                             uint8_t(t_length >> 8), uint8_t(t_length), uint8_t(type >> 23),
                                             uint8_t(type >> 15), uint8_t(type >> 7), uint8_t(t_length >> 24)});
    x_inflated.insert(x_inflated.end(), payload.begin(), payload.end());
    while (x_inflated.size() % 4 != 0)
        x_inflated.push_back(0);
}

void AppendChecksumAndEnd(Bytes &x_inflated)
{
    Bytes t_digest(16);
    TQMD5Compute(x_inflated.data(), uint32_t(x_inflated.size()), t_digest.data());
    AppendRecord(x_inflated, kTypeChecksum, t_digest);
    AppendRecord(x_inflated, kTypeEnd, Bytes());
}

bool Deflate(const Bytes &inflated, int level, Bytes &r_deflated)
{
    z_stream t_stream{};
    if (deflateInit2(&t_stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    Bytes t_out(deflateBound(&t_stream, uLong(inflated.size())) + 16);
    t_stream.next_in = const_cast<Bytef *>(inflated.data());
    t_stream.avail_in = uInt(inflated.size());
    t_stream.next_out = t_out.data();
    t_stream.avail_out = uInt(t_out.size());
    int t_result = deflate(&t_stream, Z_FINISH);
    size_t t_size = t_stream.total_out;
    deflateEnd(&t_stream);
    if (t_result != Z_STREAM_END)
        return false;
    t_out.resize(t_size);
    while (t_out.size() % 4 != 0)
        t_out.push_back(0);
    r_deflated.swap(t_out);
    return true;
}

}  // namespace capsule
