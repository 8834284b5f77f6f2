// Decodes outside bytes as a BMP file, or, when byte 0 is odd, the bytes
// after it as a bare DIB: whatever the bytes, the reader stops cleanly, its
// frame matches its header within the decode limit, and what it decoded
// writes as BMP and PNG and reads back.
#include "fuzz/image-fuzz.h"

#include "engine/objects/image/formats/image-bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("bmp_fuzz", size, 1u << 16))
        return 0;
    fuzz::BeginImages();
    if (size != 0 && (data[0] & 1) != 0)
    {
        TQFileHandle *t_stream = nullptr;
        fuzz::Check((t_stream = TQMemoryFileHandleCreateWithData(data + 1, uint32_t(size - 1))) != nullptr, "stream not made");
        TQImageBitmap *t_bitmap = nullptr;
        if (TQImageDecodeDIB(t_stream, t_bitmap))
        {
            fuzz::Check(uint64_t(t_bitmap->width) * t_bitmap->height <= fuzz::kImageDecodeLimit, "beyond the limit");
            fuzz::CheckPNGRoundTrip(t_bitmap);
            TQImageBitmapDestroy(t_bitmap);
        }
        t_stream->close();
        return fuzz::Finish();
    }
    TQImageBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    if (size != 0 && fuzz::DecodeImage(data + 1, size - 1, TQImageLoaderCreateBMP, t_frames, t_count))
    {
        const TQImageBitmap *t_bitmap = t_frames[0].bitmap;
        fuzz::CheckPNGRoundTrip(t_bitmap);
        uint8_t *t_bytes = nullptr;
        uint32_t t_length = 0;
        fuzz::Check(fuzz::WriteImage([&](TQFileHandle *s, uint32_t &c) { return TQImageBitmapExportBMP(t_bitmap, s, c); },
                                     t_bytes, t_length),
                    "BMP not written");
        TQImageBitmapFrame *t_back = nullptr;
        uint32_t t_back_count = 0;
        fuzz::Check(fuzz::DecodeImage(t_bytes, t_length, TQImageLoaderCreateBMP, t_back, t_back_count),
                    "written BMP not read");
        TQImageBitmapFramesFree(t_back, t_back_count);
        TQMemoryDeallocate(t_bytes);
    }
    TQImageBitmapFramesFree(t_frames, t_count);
    return fuzz::Finish();
}
