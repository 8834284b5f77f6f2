/*
 * Runs the image commands: changing pixels, preparing, exporting, importing and resetting the
 * paint tools. Commands on a given object narrow it to an image first, while the selection
 * commands work on the image held by g_edited_image. Export picks a source, copies its rendered
 * bitmap, encodes it into memory streams and only then hands back data or writes files. Import
 * runs the other way: it decodes the streams, clones the template image, fills the clone and
 * places it last, so a failed import leaves no new object behind.
 */
#include "engine/exec/image-operations.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/eps-palette-magnifier/eps.h"
#include "engine/objects/image/formats/image-file-reference.h"
#include "engine/objects/image/formats/image-palette.h"
#include "engine/objects/image/formats/image-raster.h"
#include "engine/objects/image/formats/image-rep.h"
#include "engine/objects/image/image-editable.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/image/paint-settings.h"
#include "engine/objects/object/object-properties.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/system-interface.h"
#include "engine/script/exec-context.h"
#include "engine/script/keyword-tables.h"
#include "foundation/memory.h"

#include <new>

namespace
{

// Null stands for both a missing object and one of another type, so callers need a single test.
TQImage *ImageOf(TQObject *object)
{
    return object != nullptr && object->getType() == kTQObjectTypeImage ? static_cast<TQImage *>(object) : nullptr;
}

bool IsFileReference(TQImage *image)
{
    return (image->getFlags() & kTQImageFlagFileReference) != 0;
}

// The handle can outlive its image, so it is checked for validity before the object is fetched.
TQImage *EditedImage()
{
    return g_edited_image != nullptr && g_edited_image->isValid() ? ImageOf(g_edited_image->get()) : nullptr;
}

// Brings an angle into 0 to 359. The remainder keeps the sign of the angle, hence the correction:
// -90 becomes 270, 450 becomes 90 and -360 becomes 0.
int32_t ReducedAngle(int32_t angle)
{
    angle %= 360;
    return angle < 0 ? angle + 360 : angle;
}

}  // namespace

void TQGraphicsExecFlipImage(TQExecContext &ctxt, TQObject *object, bool horizontal)
{
    TQImage *t_image = ImageOf(object);
    if (t_image != nullptr && !t_image->flip(horizontal))
        ctxt.status = kTQExecStatusError;
    // This concerns the image being painted, which need not be the one flipped above; it runs even
    // when the object was no image or the flip failed.
    if (TQImage *t_edited = EditedImage())
        t_edited->commitFloatingSelection();
}

void TQGraphicsExecFlipSelection(TQExecContext &ctxt, bool horizontal)
{
    TQImage *t_image = EditedImage();
    if (t_image == nullptr)
        return;
    if (IsFileReference(t_image))
        return ctxt.throwError(kTQExecErrorFlipBadImage);
    // getEditable() is used only after makeEditable() has succeeded; the same order holds when a
    // selection is rotated.
    if (!t_image->makeEditable())
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    t_image->getEditable()->flipSelection(horizontal);
}

void TQGraphicsExecRotateSelection(TQExecContext &ctxt, int32_t angle)
{
    // Reduced before the tests, so a turn of 360 or -720 counts as no turn and returns before the
    // file reference check.
    angle = ReducedAngle(angle);
    TQImage *t_image = EditedImage();
    if (angle == 0 || t_image == nullptr)
        return;
    if (IsFileReference(t_image))
        return ctxt.throwError(kTQExecErrorRotateBadImage);
    if (!t_image->makeEditable() || !t_image->getEditable()->rotateSelection(angle))
        ctxt.status = kTQExecStatusError;
}



void TQGraphicsExecRotateImage(TQExecContext &ctxt, TQObject *object, int32_t angle)
{
    TQImage *t_image = ImageOf(object);
    if (t_image == nullptr)
        return;
    // Here the file reference check comes before the angle is looked at, so even a turn of 0 on
    // such an image is an error, unlike in TQGraphicsExecRotateSelection.
    if (IsFileReference(t_image))
        return ctxt.throwError(kTQExecErrorRotateBadImage);
    angle = ReducedAngle(angle);
    if (angle != 0 && !t_image->rotate(angle))
        ctxt.status = kTQExecStatusError;
}

void TQGraphicsExecCropImage(TQExecContext &ctxt, TQObject *object, const TQRectangle &rect)
{
    TQImage *t_image = ImageOf(object);
    if (t_image == nullptr)
        return;
    if (IsFileReference(t_image))
        return ctxt.throwError(kTQExecErrorCropBadImage);
    if (!t_image->crop(rect))
        ctxt.status = kTQExecStatusError;
}

void TQGraphicsExecPrepareImage(TQExecContext &, TQObject *object)
{
    TQImage *t_image = ImageOf(object);
    if (t_image != nullptr)
        t_image->prefetch();
}

void TQGraphicsExecPrepareImageFile(TQExecContext &ctxt, TQStringRef path)
{
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    TQStringRef t_resolved = nullptr;
    if (!TQSystemResolvePath(path, t_resolved))
        return;
    TQImageRep *t_rep = nullptr;
    if (TQImageRepCreateWithPath(t_resolved, t_rep) && t_rep != nullptr)
    {
        // The size itself is not used. It is asked for so that the representation does this work
        // now, ahead of the image's first use.
        uint32_t t_width, t_height;
        (void)TQImageRepGetGeometry(t_rep, t_width, t_height);
    }
    TQImageRepRelease(t_rep);
    TQValueRelease(t_resolved);
}

void TQGraphicsExecResetPaint(TQExecContext &)
{
    // The tool ids are set as they are: their cursors come with windows.
    g_paint.brush_id = kTQPaintToolImageBase + 8;
    g_paint.spray_id = kTQPaintToolImageBase + 34;
    g_paint.eraser_id = kTQPaintToolImageBase + 2;
    g_paint.centered = false;
    g_paint.filled = false;
    g_paint.grid = false;
    g_paint.grid_size = 8;
    g_paint.line_size = 1;
    g_paint.poly_sides = 4;
    g_paint.round_ends = false;
    g_paint.slices = 16;
    g_magnify_factor = 8;
    // The pattern ids are reset together with the patterns released below; an id left behind would
    // name a pattern no longer held.
    g_paint.brush_pattern_id = g_paint.pen_pattern_id = kTQPaintNoPattern;
    TQObject::releasePattern(g_paint.brush_pattern);
    TQObject::releasePattern(g_paint.pen_pattern);
    // Colour channels run from 0 to 65535, so the pen becomes black and the brush white.
    g_paint.pen_color = {0, 0, 0};
    g_paint.brush_color = {65535, 65535, 65535};
    // The names go with the colours they described. Setting each to null after its release keeps a
    // second reset from releasing the same string twice.
    TQValueRelease(g_paint.pen_color_name);
    g_paint.pen_color_name = nullptr;
    TQValueRelease(g_paint.brush_color_name);
    g_paint.brush_color_name = nullptr;
}

namespace
{

// The first selected object, else the last image of the default stack's
// current card; null when there is none.
TQObject *DefaultExportImage()
{
    // The first selected object is returned whatever its type. ExportImage rejects one that is not
    // an image, so a selected button gives an error and not the card's last image.
    TQObject *t_selected = g_selection_list.getFirstObject();
    if (t_selected != nullptr)
        return t_selected;
    TQStack *t_stack = TQStackGetDefault();
    TQObject *t_card = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    if (t_card == nullptr || t_card->getType() != kTQObjectTypeCard)
        return nullptr;
    return static_cast<TQCard *>(t_card)->getChild(kTQChunkLast, nullptr, kTQObjectTypeImage, kTQCardFilterAll);
}

// The image to export, or null with the error recorded.
TQImage *ExportImage(TQExecContext &ctxt, TQObject *object)
{
    // Only a source found by default must be open; an object passed in by the caller is not tested
    // for that.
    if (object == nullptr)
    {
        object = DefaultExportImage();
        if (object == nullptr || object->getOpenCount() == 0)
        {
            ctxt.throwError(kTQExecErrorExportBadSource);
            return nullptr;
        }
    }
    if (object->getType() != kTQObjectTypeImage)
    {
        ctxt.throwError(kTQExecErrorExportNoImageSource);
        return nullptr;
    }
    return static_cast<TQImage *>(object);
}

// Moves a memory stream's buffer into a data value. Once taken, the buffer belongs to this
// function until the data value accepts it, and it is freed here if that fails.
bool TakeData(TQFileHandle *&x_stream, TQDataRef &r_data)
{
    void *t_bytes = nullptr;
    uindex_t t_length = 0;
    if (TQMemoryFileHandleTakeBufferChecked(x_stream, t_bytes, t_length) != 0)
        return false;
    if (TQDataCreateWithBytesAndRelease(static_cast<uint8_t *>(t_bytes), t_length, r_data))
        return true;
    TQMemoryDeallocate(t_bytes);
    return false;
}

}  // namespace

bool TQInterfaceEncodeBitmap(const TQImageBitmap *bitmap, uint32_t format, const TQImagePaletteSpec *palette,
                             bool dither, const TQImageMetadata &metadata, bool with_mask, TQDataRef &r_data,
                             TQDataRef &r_mask)
{
    TQFileHandle *t_stream = TQMemoryFileHandleCreate();
    TQFileHandle *t_mask = with_mask ? TQMemoryFileHandleCreate() : nullptr;
    uint32_t t_count = 0;
    // Each step runs only when the ones before it succeeded. Without a mask, t_mask stays null and
    // is passed on as such.
    bool t_ok = t_stream != nullptr && (!with_mask || t_mask != nullptr) &&
                TQImageExport(bitmap, format, palette, dither, &metadata, t_stream, t_mask, t_count);
    t_ok = t_ok && TakeData(t_stream, r_data);
    // If taking the mask fails, r_data is already filled although the result is false. Callers
    // must therefore start with null values and release them on failure too.
    t_ok = t_ok && (!with_mask || TakeData(t_mask, r_mask));
    if (t_stream != nullptr)
        t_stream->close();
    if (t_mask != nullptr)
        t_mask->close();
    return t_ok;
}

void TQInterfaceExportBitmapToData(TQExecContext &ctxt, const TQImageBitmap *bitmap, uint32_t format,
                                   const TQImagePaletteSpec *palette, bool dither, const TQImageMetadata &metadata,
                                   TQDataRef &r_data)
{
    // Null from the start, because the failure path releases whatever the encoder left here.
    r_data = nullptr;
    TQDataRef t_mask = nullptr;
    if (!TQInterfaceEncodeBitmap(bitmap, format, palette, dither, metadata, false, r_data, t_mask))
    {
        TQValueRelease(r_data);
        r_data = nullptr;
        ctxt.throwError(kTQExecErrorExportFailed);
    }
}

void TQInterfaceExportBitmapToFile(TQExecContext &ctxt, const TQImageBitmap *bitmap, uint32_t format,
                                   const TQImagePaletteSpec *palette, bool dither, const TQImageMetadata &metadata,
                                   TQStringRef path, TQStringRef mask_path)
{
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    TQDataRef t_data = nullptr, t_mask = nullptr;
    // Image and mask are both encoded before either file is touched. The mask is then written
    // first, and if that fails the image file is not written.
    if (!TQInterfaceEncodeBitmap(bitmap, format, palette, dither, metadata, mask_path != nullptr, t_data, t_mask))
        ctxt.throwError(kTQExecErrorExportFailed);
    else if ((mask_path != nullptr && !TQFileSaveBinary(mask_path, t_mask)) || !TQFileSaveBinary(path, t_data))
        ctxt.throwError(kTQExecErrorExportCannotWrite);
    TQValueRelease(t_data);
    TQValueRelease(t_mask);
}

namespace
{

// The flag is a negative one: dithering is on unless the image forbids it, and a null object
// counts as dithered.
bool Dithers(const TQObject *object)
{
    return object == nullptr || (object->getFlags() & kTQImageFlagDontDither) == 0;
}

}  // namespace

void TQInterfaceExecExportImageToData(TQExecContext &ctxt, TQObject *object, uint32_t format,
                                      const TQImagePaletteSpec *palette, const TQImageMetadata &metadata,
                                      TQDataRef &r_data)
{
    r_data = nullptr;
    TQImage *t_image = ExportImage(ctxt, object);
    if (t_image == nullptr)
        return;
    // A width or height of 0 is a valid case that returns before any bitmap is made. The empty
    // data is retained because the caller receives a reference of its own.
    if (t_image->getRect().width == 0 || t_image->getRect().height == 0)
    {
        r_data = TQValueRetain(kTQEmptyData);
        return;
    }
    TQImageBitmap *t_bitmap = nullptr;
    if (!t_image->copyRenderedBitmap(t_bitmap))
        return ctxt.throwError(kTQExecErrorExportFailed);
    TQInterfaceExportBitmapToData(ctxt, t_bitmap, format, palette, Dithers(t_image), metadata, r_data);
    // The bitmap is this function's copy, destroyed whether or not the encoding worked.
    TQImageBitmapDestroy(t_bitmap);
}

void TQInterfaceExecExportImageToFile(TQExecContext &ctxt, TQObject *object, uint32_t format,
                                      const TQImagePaletteSpec *palette, const TQImageMetadata &metadata,
                                      TQStringRef path, TQStringRef mask_path)
{
    TQImage *t_image = ExportImage(ctxt, object);
    // TQInterfaceExportBitmapToFile checks disk access as well; checking here first avoids
    // rendering a bitmap that could not be written.
    if (t_image == nullptr || !TQExecContextCheckSecurityDisk(ctxt))
        return;
    TQImageBitmap *t_bitmap = nullptr;
    if (!t_image->copyRenderedBitmap(t_bitmap))
        return ctxt.throwError(kTQExecErrorExportFailed);
    TQInterfaceExportBitmapToFile(ctxt, t_bitmap, format, palette, Dithers(t_image), metadata, path, mask_path);
    TQImageBitmapDestroy(t_bitmap);
}

namespace
{

TQFileHandle *OpenForImport(TQExecContext &ctxt, TQStringRef path)
{
    TQFileHandle *t_handle = TQSystemOpenFile(path, kTQSystemOpenModeRead, true, false, 0);
    if (t_handle == nullptr)
        ctxt.throwError(kTQExecErrorImportCannotOpen);
    return t_handle;
}

}  // namespace

void TQInterfaceExecImportImage(TQExecContext &ctxt, TQStringRef path, TQStringRef mask_path, TQObject *container)
{
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return ctxt.throwError(kTQExecErrorImportCannotOpen);
    TQStack *t_stack = TQStackGetDefault();
    // The default stack must be modifiable even when a container is given, since this test does
    // not look at the container.
    if (t_stack == nullptr || t_stack->getCantModify())
    {
        ctxt.throwError(kTQExecErrorImportCannotModify);
        return ctxt.throwError(kTQExecErrorImportCannotOpen);
    }
    TQFileHandle *t_file = OpenForImport(ctxt, path);
    if (t_file == nullptr)
        return;
    TQFileHandle *t_mask = nullptr;
    // The mask is opened only when a path was given. If that fails, the image file opened just
    // before has to be closed here.
    if (mask_path != nullptr && (t_mask = OpenForImport(ctxt, mask_path)) == nullptr)
    {
        t_file->close();
        return;
    }

    // The hot spot is (1, 1) unless the importer changes it.
    int32_t t_hot_x = 1, t_hot_y = 1;
    TQStringRef t_name = nullptr;
    TQImageCompressed *t_record = nullptr;
    TQImageBitmap *t_bitmap = nullptr;
    bool t_ok = TQImageImportFromStream(t_file, t_mask, t_hot_x, t_hot_y, t_name, t_record, t_bitmap);
    t_file->close();
    if (t_mask != nullptr)
        t_mask->close();

    // No image is cloned for a file that failed to decode. A null result from either cause ends in
    // the same decoding error below.
    TQImage *t_image = t_ok ? TQInterfaceNewImage(container != nullptr ? container : t_stack->getCurrentCard())
                            : nullptr;
    if (t_image != nullptr)
    {
        t_image->setFlag(true, kTQImageFlagAlwaysBuffer);
        // A compressed record is preferred to a plain bitmap. From here t_ok tells whether the
        // image accepted its content, no longer whether the file was decoded.
        t_ok = t_record != nullptr ? t_image->setCompressedBitmap(t_record) : t_image->setBitmap(t_bitmap, true);
        if (t_ok)
        {
            // The geometry is applied once the content is set, as the new size comes from it.
            t_image->applyNewGeometry();
            t_image->setHotSpot(t_hot_x, t_hot_y);
            if (!TQStringIsEmpty(t_name))
            {
                TQNameRef t_object_name = nullptr;
                if (TQNameCreate(t_name, t_object_name))
                    t_image->setName(t_object_name);
                TQValueRelease(t_object_name);
            }
        }
    }
    // The decoded record, bitmap and name are freed here on success and failure alike.
    TQImageCompressedFree(t_record);
    TQImageBitmapDestroy(t_bitmap);
    TQValueRelease(t_name);
    if (t_image == nullptr || !t_ok)
    {
        // The clone has not been placed yet, so deleting it is all the undoing needed; when none
        // was made, deleting null does nothing.
        delete t_image;
        return ctxt.throwError(kTQExecErrorImportCannotDecode);
    }
    TQInterfacePlaceNewImage(ctxt, t_image);
}

TQImage *TQInterfaceNewImage(TQObject *owner)
{
    if (g_template_image == nullptr)
        return nullptr;
    // The template takes the owner only while it is cloned, so that the clone is made under that
    // owner. It is reset afterwards, leaving the template with no owner between calls.
    g_template_image->setOwner(owner);
    TQImage *t_image = static_cast<TQImage *>(g_template_image->clone(false, 0, false));
    g_template_image->setOwner(nullptr);
    return t_image;
}

void TQInterfacePlaceNewImage(TQExecContext &ctxt, TQImage *image)
{
    // Placement comes before the long id is read, so "it" receives the id of the image as placed.
    image->placeNew(kTQCreationCreate, false);
    TQStringRef t_id = nullptr;
    if (!image->getNameProperty(kTQPropertyLongId, false, t_id))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    ctxt.setIt(t_id);
    TQValueRelease(t_id);
}

void TQGraphicsExecImportEps(TQExecContext &ctxt, TQStringRef path)
{
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack == nullptr || t_stack->getCantModify())
        return ctxt.throwError(kTQExecErrorImportCannotModify);
    TQObject *t_running = ctxt.object != nullptr ? ctxt.object->get() : nullptr;
    // The stack is kept in a local so that showing and hiding the busy cursor name the same one,
    // whatever the import does in between. It is null when no object is running.
    TQStack *t_busy_stack = t_running != nullptr ? t_running->getStackObject() : nullptr;
    TQCursorShowBusy(t_busy_stack, false);
    TQFileHandle *t_file = OpenForImport(ctxt, path);
    if (t_file != nullptr)
    {
        TQEPS *t_eps = new (std::nothrow) TQEPS;
        // The allocation does not throw, so null is tested before importFile() is called. Both
        // failures share the branch below, where deleting null is harmless.
        if (t_eps == nullptr || !t_eps->importFile(path, t_file))
        {
            delete t_eps;
            ctxt.throwError(kTQExecErrorImportCannotDecode);
        }
        else
        {
            // The owner is set before placeNew(), and only for an object whose file was read.
            t_eps->setOwner(t_stack);
            t_eps->placeNew(kTQCreationCreate, false);
        }
        t_file->close();
    }
    // Reached also when the file could not be opened, so the busy cursor shown above is matched on
    // every path from there.
    TQCursorHideBusy(t_busy_stack, false);
}
