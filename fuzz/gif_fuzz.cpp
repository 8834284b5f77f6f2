// Decodes outside bytes as GIF frames composed onto the canvas: whatever the bytes, the reader
// stops cleanly, its frames match its header within the decode limit, and
// what it decoded writes as PNG and reads back unchanged.
#include "fuzz/image-fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("gif_fuzz", size, 1u << 16))
        return 0;
    fuzz::BeginImages();
    TQImageBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    if (fuzz::DecodeImage(data, size, TQImageLoaderCreateGIF, t_frames, t_count))
        fuzz::CheckPNGRoundTrip(t_frames[t_count - 1].bitmap);
    TQImageBitmapFramesFree(t_frames, t_count);
    return fuzz::Finish();
}
