/*
 * Captures the screen, a window or a single object as a bitmap, then makes a new image on the
 * current card of it or exports it. CaptureScreen and CaptureObject return either null or a bitmap
 * that the caller owns and must destroy after use. The import commands first check that the
 * default stack may be modified, then capture and go through PlaceSnapshot. Export chooses its
 * source from the request and its target from the destination.
 */
#include "engine/exec/snapshot-operations.h"

#include "engine/exec/image-operations.h"
#include "engine/objects/image/formats/image-raster.h"
#include "engine/objects/image/formats/image-transform.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"

namespace
{

// Stands in for a missing rectangle, because the driver takes its rectangle by value and cannot be
// given null.
constexpr TQRectangle kNoRectangle = {-32768, -32768, 0, 0};
// Snapshots scaled to a size are resampled smoothly.
constexpr uint32_t kSnapshotScaleQuality = kTQImageScaleBilinear;

// The window id text as a number; false for anything else.
bool WindowNumber(TQStringRef text, uint32_t &r_id)
{
    // Null text fails before the conversion is tried.
    return text != nullptr && TQStringToUnsignedInteger(text, r_id);
}

// The driver's capture at the asked size, its transparency known; null when
// there is none. A display named gets the window by that display's own id.
TQImageBitmap *CaptureScreen(const TQRectangle *rect, uint32_t window_id, TQStringRef display, const TQPoint *size)
{
    if (g_ui_driver == nullptr)
        return nullptr;
    TQImageBitmap *t_bitmap = nullptr;
    if (display != nullptr && !TQStringIsEmpty(display))
        t_bitmap = g_ui_driver->snapshotOnDisplay(display, rect != nullptr ? *rect : kNoRectangle, window_id);
    else
    {
        TQWindowId t_window = 0;
        // Id 0 asks for no particular window. A nonzero id that cannot be looked up gives null, so
        // a stale id does not turn into a capture without a window.
        if (window_id != 0 && (!g_ui_driver->lookupWindow(window_id, t_window) || t_window == 0))
            return nullptr;
        t_bitmap = g_ui_driver->snapshot(rect != nullptr ? *rect : kNoRectangle, t_window);
    }
    if (t_bitmap == nullptr)
        return nullptr;
    // The size counts only when both sides are positive and it differs from the capture. For an
    // 800 by 600 bitmap, 400 by 300 is scaled, while 800 by 600 or 0 by 300 leaves it alone.
    if (size != nullptr && size->x > 0 && size->y > 0 &&
        (uint32_t(size->x) != t_bitmap->width || uint32_t(size->y) != t_bitmap->height))
    {
        TQImageBitmap *t_scaled = nullptr;
        if (!TQImageBitmapScale(t_bitmap, uint32_t(size->x), uint32_t(size->y), kSnapshotScaleQuality, t_scaled))
            t_scaled = nullptr;
        // The original goes whether or not scaling worked, so at most one bitmap is left to own.
        TQImageBitmapDestroy(t_bitmap);
        t_bitmap = t_scaled;
        if (t_bitmap == nullptr)
            return nullptr;
    }
    // Done last, so that the check looks at the scaled pixels and not at those of the destroyed
    // original.
    TQImageBitmapCheckTransparency(t_bitmap);
    return t_bitmap;
}

// The object drawn into a bitmap of straight colours; null for a stack or
// when nothing could be drawn.
TQImageBitmap *CaptureObject(TQObject *object, const TQRectangle *rect, bool with_effects, const TQPoint *size)
{
    if (object == nullptr || object->getType() == kTQObjectTypeStack)
        return nullptr;
    // The object gets the size and draws to it, so no scaling step follows as it does for the
    // screen.
    TQImageBitmap *t_bitmap = object->snapshot(rect, size, 1.0f, with_effects);
    if (t_bitmap == nullptr)
        return nullptr;
    // The drawn colours are already multiplied by their alpha, and this divides it out again: a
    // red of 128 at alpha 128 goes back to about 255. Without it, half-transparent edges would
    // come out too dark.
    TQImageBitmapUnpremultiply(t_bitmap);
    TQImageBitmapCheckTransparency(t_bitmap);
    return t_bitmap;
}

bool DefaultStackModifiable(TQExecContext &ctxt)
{
    TQStack *t_stack = TQStackGetDefault();
    // Having no default stack counts as not modifiable, since there would be no card to put the
    // image on.
    if (t_stack == nullptr || t_stack->getCantModify())
    {
        ctxt.throwError(kTQExecErrorImportCannotModify);
        return false;
    }
    return true;
}

// A new image of the default stack's current card showing the bitmap.
void PlaceSnapshot(TQExecContext &ctxt, const TQImageBitmap *bitmap)
{
    TQStack *t_stack = TQStackGetDefault();
    TQImage *t_image = t_stack != nullptr ? TQInterfaceNewImage(t_stack->getCurrentCard()) : nullptr;
    // The bitmap is only lent to the image; the callers destroy theirs once this function returns.
    if (t_image == nullptr || !t_image->setBitmap(bitmap, true))
    {
        // The image has not been placed yet, so nothing else will free it. Deleting null is
        // harmless when no image was made.
        delete t_image;
        ctxt.status = kTQExecStatusError;
        return;
    }
    // Geometry is settled before the image is handed on for placing. After that call this function
    // must not delete it.
    t_image->applyNewGeometry();
    TQInterfacePlaceNewImage(ctxt, t_image);
}

void ImportScreen(TQExecContext &ctxt, uint32_t window_id, TQStringRef display, const TQRectangle *rect,
                  const TQPoint *size)
{
    // Both checks run before the capture, so a refused import never reads the screen.
    if (!TQExecContextCheckSecurityPrivacy(ctxt) || !DefaultStackModifiable(ctxt))
        return;
    TQImageBitmap *t_bitmap = CaptureScreen(rect, window_id, display, size);
    if (t_bitmap == nullptr)
        return ctxt.throwError(kTQExecErrorImportScreenSnapshotEmpty);
    PlaceSnapshot(ctxt, t_bitmap);
    TQImageBitmapDestroy(t_bitmap);
}

}  // namespace

void TQInterfaceExecImportSnapshot(TQExecContext &ctxt, const TQRectangle *rect, const TQPoint *size)
{
    // Window 0 and no display select the plain screen capture.
    ImportScreen(ctxt, 0, nullptr, rect, size);
}

void TQInterfaceExecImportSnapshotOfWindow(TQExecContext &ctxt, TQStringRef window, TQStringRef display,
                                           const TQRectangle *rect, const TQPoint *size)
{
    uint32_t t_id;
    // Text that is not a number is reported as a bad operand, before the checks in ImportScreen
    // are made.
    if (!WindowNumber(window, t_id))
        return ctxt.throwError(kTQExecErrorImportBadOperand);
    ImportScreen(ctxt, t_id, display, rect, size);
}

void TQInterfaceExecImportSnapshotOfObject(TQExecContext &ctxt, TQObject *object, const TQRectangle *rect,
                                           bool with_effects, const TQPoint *size)
{
    if (!DefaultStackModifiable(ctxt))
        return;
    TQImageBitmap *t_bitmap = CaptureObject(object, rect, with_effects, size);
    // CaptureObject also gives null for a stack, so importing a snapshot of a stack object ends
    // with this error.
    if (t_bitmap == nullptr)
        return ctxt.throwError(kTQExecErrorImportObjectSnapshotEmpty);
    PlaceSnapshot(ctxt, t_bitmap);
    TQImageBitmapDestroy(t_bitmap);
}

void TQInterfaceExecExportSnapshot(TQExecContext &ctxt, const TQSnapshotRequest &request,
                                   const TQSnapshotExport &destination, TQDataRef &r_data)
{
    // Cleared at the start so that the early error returns and an export to a file leave the
    // caller a null value.
    r_data = nullptr;
    TQImageBitmap *t_bitmap = nullptr;
    // An object in the request takes precedence, and its window and display are then ignored.
    if (request.object != nullptr)
    {
        t_bitmap = CaptureObject(request.object, request.rect, request.with_effects, request.size);
        if (t_bitmap == nullptr)
            return ctxt.throwError(kTQExecErrorExportObjectSnapshotEmpty);
    }
    else
    {
        uint32_t t_id = 0;
        if (request.window != nullptr && !WindowNumber(request.window, t_id))
            return ctxt.throwError(kTQExecErrorExportBadSource);
        // A display is passed on only together with a window. Without one the id stays 0 and the
        // capture is of the screen.
        t_bitmap = CaptureScreen(request.rect, t_id, request.window != nullptr ? request.display : nullptr,
                                 request.size);
        if (t_bitmap == nullptr)
            return ctxt.throwError(kTQExecErrorExportBadSource);
    }
    // Snapshots follow the template image's dithering, whatever the
    // captured objects' own settings.
    bool t_dither = g_template_image == nullptr || (g_template_image->getFlags() & kTQImageFlagDontDither) == 0;
    // The empty metadata gives the reference something to bind to when the destination has none.
    // It must live until the export calls are done.
    TQImageMetadata t_none{};
    const TQImageMetadata &t_metadata = destination.metadata != nullptr ? *destination.metadata : t_none;
    // A path selects the file form, and only that one takes a mask path; without a path the bytes
    // go into r_data.
    if (destination.path != nullptr)
        TQInterfaceExportBitmapToFile(ctxt, t_bitmap, destination.format, destination.palette, t_dither, t_metadata,
                                      destination.path, destination.mask_path);
    else
        TQInterfaceExportBitmapToData(ctxt, t_bitmap, destination.format, destination.palette, t_dither, t_metadata,
                                      r_data);
    // Both export forms return here and report failures through ctxt, so the bitmap is freed
    // whether or not they succeed.
    TQImageBitmapDestroy(t_bitmap);
}
