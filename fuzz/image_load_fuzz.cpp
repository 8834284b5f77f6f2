// Sniffs outside bytes and decodes them through whichever loader the first
// bytes choose (anything unknown goes to the XWD catch-all): whatever the
// bytes, sniffing and loading agree and stop cleanly.
#include "fuzz/image-fuzz.h"

namespace
{

bool CreateForStream(TQFileHandle *stream, TQImageLoader *&r_loader)
{
    return TQImageLoaderCreateForStream(stream, r_loader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("image_load_fuzz", size, 1u << 16))
        return 0;
    fuzz::BeginImages();
    TQFileHandle *t_stream = nullptr;
    fuzz::Check((t_stream = TQMemoryFileHandleCreateWithData(data, uint32_t(size))) != nullptr, "stream not made");
    uint32_t t_format = 0;
    bool t_sniffed = TQImageSniffFormat(t_stream, t_format);
    fuzz::Check(t_sniffed == (size >= 8), "sniffing needs exactly 8 bytes");
    fuzz::Check(!t_sniffed || t_stream->tell() == 0, "sniffing moved the stream");
    TQImageLoader *t_loader = nullptr;
    if (t_sniffed && TQImageLoaderCreateForStream(t_stream, t_loader))
    {
        uint32_t t_expected = t_format == kTQImageFormatUnknown ? kTQImageFormatXWD : t_format;
        fuzz::Check(t_loader->getFormat() == t_expected, "loader differs from the sniffed format");
        delete t_loader;
    }
    else
        fuzz::Check(!t_sniffed || t_format == kTQImageFormatVector, "no loader for a sniffed format");
    t_stream->close();

    TQImageBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    if (fuzz::DecodeImage(data, size, CreateForStream, t_frames, t_count))
        fuzz::CheckPNGRoundTrip(t_frames[0].bitmap);
    TQImageBitmapFramesFree(t_frames, t_count);
    return fuzz::Finish();
}
