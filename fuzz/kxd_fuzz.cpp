// Renders outside bytes as a compiled vector drawing into a small context:
// whatever the bytes, the drawing stops cleanly and leaves the context's
// state as it found it.
#include "fuzz/fuzz-support.h"

#include "graphics/vector-drawing.h"

using fuzz::Check;

// Fontconfig keeps caches whose owners the leak checker cannot see, so they
// are suppressed by library name; that needs the allocation's whole stack,
// and the fast unwinder stops at the first frame without a frame pointer.
extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("kxd_fuzz", size, 1u << 16))
        return 0;
    static const bool s_graphics = TQGraphicsInitialize();
    Check(s_graphics, "graphics start-up failed");

    TQGContext *t_context = nullptr;
    Check(TQGContextCreate(16, 16, true, t_context), "context not made");
    TQGPaint *t_current = nullptr;
    Check(TQGPaintCreateWithColor(0.2f, 0.4f, 0.6f, 0.8f, t_current), "paint not made");

    const TQGRectangle t_source = {0, 0, 10, 10};
    const TQGRectangle t_destination = {1, 2, 14, 12};
    uindex_t t_length = uindex_t(size);
    TQGDrawingStatus t_status =
        TQGDrawingRenderWithStatus(t_context, data, t_length, t_source, t_destination, t_current);
    Check(t_status <= kTQGDrawingStatusOddPointCount, "status out of range");

    // Without a context only the header is read, and it must agree.
    TQGDrawingStatus t_header = TQGDrawingRenderWithStatus(nullptr, data, t_length, t_source, t_destination, t_current);
    Check(t_header == kTQGDrawingStatusNone || t_header == t_status, "header status differs");
    Check(t_header != kTQGDrawingStatusNone || t_status > kTQGDrawingStatusNegativeHeight ||
              t_status == kTQGDrawingStatusNone,
          "header passed but the drawing stopped in it");

    if (TQGContextIsValid(t_context))
    {
        Check(t_context->state->next == nullptr, "saved state left behind");
        Check(t_context->path == nullptr, "path left open");
    }

    TQGContextRelease(t_context);
    Check(t_current->GetReferences() == 1, "current colour retained");
    TQGPaintRelease(t_current);
    return fuzz::Finish();
}
