// Decodes outside bytes as PNG through libpng: whatever the bytes, the reader
// stops cleanly, its frames match its header within the decode limit, and
// what it decoded writes as PNG and reads back unchanged. Every whole chunk's
// checksum is made right first, so that a mutated chunk reaches the decoder
// rather than stopping at libpng's checksum test.
#include "fuzz/image-fuzz.h"

#include <zlib.h>

#include <vector>

namespace
{

void FixChecksums(std::vector<uint8_t> &x_png)
{
    size_t t_at = 8;
    while (t_at + 12 <= x_png.size())
    {
        uint32_t t_length = uint32_t(x_png[t_at]) << 24 | uint32_t(x_png[t_at + 1]) << 16 |
                            uint32_t(x_png[t_at + 2]) << 8 | x_png[t_at + 3];
        if (t_length > x_png.size() - t_at - 12)
            break;
        uLong t_crc = crc32(0, x_png.data() + t_at + 4, uInt(t_length + 4));
        size_t t_sum = t_at + 8 + t_length;
        for (int i = 0; i < 4; i++)
            x_png[t_sum + size_t(i)] = uint8_t(t_crc >> (24 - 8 * i));
        t_at = t_sum + 4;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("png_fuzz", size, 1u << 16))
        return 0;
    fuzz::BeginImages();
    std::vector<uint8_t> t_png(data, data + size);
    FixChecksums(t_png);
    TQImageBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    if (fuzz::DecodeImage(t_png.data(), t_png.size(), TQImageLoaderCreatePNG, t_frames, t_count))
        fuzz::CheckPNGRoundTrip(t_frames[t_count - 1].bitmap);
    TQImageBitmapFramesFree(t_frames, t_count);
    return fuzz::Finish();
}
