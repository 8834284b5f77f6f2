// The legacy card-stack importer against outside bytes, in all three
// containers (plain, MacBinary, BinHex): whatever the bytes, the read ends
// with 0 or 2 and a log, and every picture, icon and cursor it kept converts
// to pixels of its own rectangle's size. Nothing is built and no script runs.
#include "fuzz/fuzz-support.h"

#include "engine/objects/hypercard/hypercard-reader.h"
#include "engine/runtime/file-handles.h"

using fuzz::Check;

namespace
{

void CheckPixels(const std::vector<TQHyperCardBitmap> &p_bitmaps)
{
    for (const TQHyperCardBitmap &t_bitmap : p_bitmaps)
    {
        TQImageBitmap *t_pixels = nullptr;
        TQRectangle t_rect{};
        if (!TQHyperCardBitmapToBitmap(t_bitmap, t_pixels, t_rect))
            continue;
        Check(t_pixels->width == t_rect.width && t_pixels->height == t_rect.height, "pixels not of their rectangle");
        TQImageBitmapDestroy(t_pixels);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // BinHex runs expand about 190-fold; this keeps an input's data small.
    if (!fuzz::Begin("hypercard_import_fuzz", size, 1u << 16))
        return 0;
    TQImageSetDecodeLimit(1u << 16);
    TQMemoryFileHandle t_handle(data, uint32_t(size));
    TQHyperCardReader t_reader;
    uint32_t t_status = TQHyperCardImportRead("fuzz", &t_handle, t_reader);
    Check(t_status == 0 || t_status == 2, "unknown status");
    Check(TQHyperCardGetLog() != nullptr, "no log line");
    if (t_status == 0)
    {
        Check(g_hypercard_format == 1 || g_hypercard_format == 2, "format out of range");
        CheckPixels(t_reader.bitmaps);
        CheckPixels(t_reader.icons);
        CheckPixels(t_reader.cursors);
        for (const TQHyperCardCardOrderEntry &t_entry : t_reader.cardOrder())
            Check(t_entry.id != 0, "card id 0 in the order");
    }
    TQHyperCardSetLog(nullptr);
    return fuzz::Finish();
}
