#include "engine/exec/image-operations.h"

#include "engine/objects/image-object.h"
#include "engine/objects/image/image-file-reference.h"
#include "engine/objects/image/image-rep.h"
#include "engine/objects/object.h"
#include "engine/objects/paint-settings.h"
#include "engine/runtime/file-services.h"
#include "engine/script/exec-context.h"

namespace
{

TQImage *ImageOf(TQObject *object)
{
    return object != nullptr && object->getType() == kTQObjectTypeImage ? static_cast<TQImage *>(object) : nullptr;
}

bool IsFileReference(TQImage *image)
{
    return (image->getFlags() & kTQImageFlagFileReference) != 0;
}

}  // namespace

void TQGraphicsExecFlipImage(TQExecContext &ctxt, TQObject *object, bool horizontal)
{
    TQImage *t_image = ImageOf(object);
    if (t_image != nullptr && !t_image->flip(horizontal))
        ctxt.status = kTQExecStatusError;
}

void TQGraphicsExecRotateImage(TQExecContext &ctxt, TQObject *object, int32_t angle)
{
    TQImage *t_image = ImageOf(object);
    if (t_image == nullptr)
        return;
    if (IsFileReference(t_image))
        return ctxt.throwError(kTQExecErrorRotateFileImage);
    angle %= 360;
    if (angle < 0)
        angle += 360;
    if (angle != 0 && !t_image->rotate(angle))
        ctxt.status = kTQExecStatusError;
}

void TQGraphicsExecCropImage(TQExecContext &ctxt, TQObject *object, const TQRectangle &rect)
{
    TQImage *t_image = ImageOf(object);
    if (t_image == nullptr)
        return;
    if (IsFileReference(t_image))
        return ctxt.throwError(kTQExecErrorCropFileImage);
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
    g_paint.brush_pattern_id = g_paint.pen_pattern_id = kTQPaintNoPattern;
    TQObject::releasePattern(g_paint.brush_pattern);
    TQObject::releasePattern(g_paint.pen_pattern);
    g_paint.pen_color = {0, 0, 0};
    g_paint.brush_color = {65535, 65535, 65535};
    TQValueRelease(g_paint.pen_color_name);
    g_paint.pen_color_name = nullptr;
    TQValueRelease(g_paint.brush_color_name);
    g_paint.brush_color_name = nullptr;
}
