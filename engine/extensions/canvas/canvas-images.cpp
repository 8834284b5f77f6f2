#include "engine/extensions/canvas/canvas-images.h"

#include "engine/extensions/canvas/canvas-paints.h"
#include "engine/extensions/canvas/canvas-values.h"
#include "engine/extensions/engine-module.h"
#include "engine/objects/image/formats/image-file-reference.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/object/object.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/real-integer.h"

#include <initializer_list>

TQTypeInfoRef kTQCanvasImageTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasImageSizeListFormatErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasImageRepReferencedErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasImageRepDataErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasImageRepPixelsErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasImageRepGetGeometryErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasImageRepGetMetadataErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasImageRepGetDensityErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasImageRepLockErrorTypeInfo = nullptr;

namespace
{

// The pixel data byte order images are made in unless another is named:
// alpha, red, green, blue.
constexpr int32_t kDefaultPixelFormat = 3;

TQImageRep *RepOf(TQValueRef image)
{
    return *static_cast<TQImageRep *const *>(TQValueGetCustomBody(image));
}

void RetainRep(void *body)
{
    TQImageRepRetain(*static_cast<TQImageRep **>(body));
}

void DestroyImage(TQValueRef value)
{
    TQImageRepRelease(RepOf(value));
}

bool ImageEqual(TQValueRef value, TQValueRef other)
{
    return TQValueGetTypeInfo(value) == TQValueGetTypeInfo(other) && RepOf(value) == RepOf(other);
}

uint32_t ImageHash(TQValueRef value)
{
    TQImageRep *t_rep = RepOf(value);
    return TQHashBytes(&t_rep, sizeof(t_rep));
}

bool DescribeImage(TQValueRef value, TQStringRef &r_description)
{
    uint32_t t_width = 0;
    uint32_t t_height = 0;
    if (!TQImageRepGetGeometry(RepOf(value), t_width, t_height))
        return TQStringFormat(r_description, "<image>");
    return TQStringFormat(r_description, "<image %ux%u>", t_width, t_height);
}

const TQValueCustomCallbacks kImageCallbacks = {
    0, DestroyImage, TQCanvasValueCopyImmutable, ImageEqual, ImageHash, DescribeImage, nullptr, nullptr};

// Wraps a representation the caller made (its creation reference is given
// up either way); none, or a failure without an error of its own, throws
// the native's error.
void DeliverRep(bool made, TQImageRep *rep, TQTypeInfoRef error, TQValueRef *r_image)
{
    if (!made || rep == nullptr)
    {
        TQImageRepRelease(rep);
        if (!TQErrorIsPending())
            TQCanvasThrowError(error);
        return;
    }
    TQValueRef t_image = nullptr;
    if (TQCanvasImageCreateWithImageRep(rep, t_image))
        *r_image = t_image;
    TQImageRepRelease(rep);
}

}  // namespace

bool TQCanvasImageTypesCreate()
{
    static const TQCanvasErrorTypeSpec kErrors[] = {
        {&kTQCanvasImageSizeListFormatErrorTypeInfo, "com.kestrix.canvas.ImageSizeListFormatError",
         "image size parameter must be a list of 2 integers greater than 0."},
        {&kTQCanvasImageRepReferencedErrorTypeInfo, "com.kestrix.canvas.ImageRepReferencedError",
         "Unable to create image from reference."},
        {&kTQCanvasImageRepDataErrorTypeInfo, "com.kestrix.canvas.ImageRepDataError",
         "Unable to create image from data."},
        {&kTQCanvasImageRepPixelsErrorTypeInfo, "com.kestrix.canvas.ImageRepPixelsError",
         "Unable to create image with pixels."},
        {&kTQCanvasImageRepGetGeometryErrorTypeInfo, "com.kestrix.canvas.ImageRepGetGeometryError",
         "Unable to get image geometry."},
        {&kTQCanvasImageRepGetMetadataErrorTypeInfo, "com.kestrix.canvas.ImageRepGetMetadataError",
         "Unable to get image metadata."},
        {&kTQCanvasImageRepGetDensityErrorTypeInfo, "com.kestrix.canvas.ImageRepGetDensityError",
         "Unable to get image density."},
        {&kTQCanvasImageRepLockErrorTypeInfo, "com.kestrix.canvas.ImageRepLockError", "Unable to lock image pixels."},
    };
    if (!TQCanvasErrorTypesCreate(kErrors, sizeof(kErrors) / sizeof(kErrors[0])))
        return false;
    return kTQCanvasImageTypeInfo != nullptr ||
           TQNamedCustomTypeInfoCreate(TQNAME("com.kestrix.canvas.Image"), kTQNullTypeInfo, &kImageCallbacks,
                                       kTQCanvasImageTypeInfo);
}

void TQCanvasImageTypesFinalize()
{
    for (TQTypeInfoRef *t_type :
         {&kTQCanvasImageTypeInfo, &kTQCanvasImageSizeListFormatErrorTypeInfo, &kTQCanvasImageRepReferencedErrorTypeInfo,
          &kTQCanvasImageRepDataErrorTypeInfo, &kTQCanvasImageRepPixelsErrorTypeInfo,
          &kTQCanvasImageRepGetGeometryErrorTypeInfo, &kTQCanvasImageRepGetMetadataErrorTypeInfo,
          &kTQCanvasImageRepGetDensityErrorTypeInfo, &kTQCanvasImageRepLockErrorTypeInfo})
    {
        TQValueRelease(*t_type);
        *t_type = nullptr;
    }
}

TQTypeInfoRef TQCanvasImageTypeInfo()
{
    return TQCanvasPaintTypesEnsure() ? kTQCanvasImageTypeInfo : nullptr;
}

bool TQCanvasImageCreateWithImageRep(TQImageRep *rep, TQValueRef &r_image)
{
    return TQCanvasPaintTypesEnsure() &&
           TQCanvasValueCreate(kTQCanvasImageTypeInfo, &rep, sizeof(rep), RetainRep, r_image);
}

TQImageRep *TQCanvasImageGetImageRep(TQValueRef image)
{
    return RepOf(image);
}

bool TQCanvasImageFetchGeometry(TQValueRef image, uint32_t &r_width, uint32_t &r_height)
{
    if (!TQCanvasPaintTypesEnsure())
        return false;
    if (!TQImageRepGetGeometry(RepOf(image), r_width, r_height))
        return TQCanvasThrowError(kTQCanvasImageRepGetGeometryErrorTypeInfo);
    return true;
}

bool TQCanvasPixelsCopyAsData(const uint32_t *pixels, uint32_t width, uint32_t height, uint32_t row_stride,
                              TQDataRef &r_data)
{
    uint64_t t_size = uint64_t(width) * height * 4;
    if (t_size > UINT32_MAX)
        return TQErrorThrowGeneric(TQSTR("pixel data too large"));
    uint8_t *t_bytes = nullptr;
    if (t_size != 0 && !TQMemoryAllocate(size_t(t_size), t_bytes))
        return false;
    // The word rotated left by 8 bits and stored as the Linux program stores
    // it (least significant byte first): alpha, red, green, blue in memory,
    // whatever the machine's own order.
    uint8_t *t_out = t_bytes;
    for (uint32_t y = 0; y < height; y++)
    {
        const uint32_t *t_row =
            reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(pixels) + size_t(y) * row_stride);
        for (uint32_t x = 0; x < width; x++)
        {
            uint32_t t_word = t_row[x];
            *t_out++ = uint8_t(t_word >> 24);
            *t_out++ = uint8_t(t_word >> 16);
            *t_out++ = uint8_t(t_word >> 8);
            *t_out++ = uint8_t(t_word);
        }
    }
    return TQDataCreateWithBytesAndRelease(t_bytes, uindex_t(t_size), r_data);
}

// ---- natives ----

void TQCanvasImageMakeWithPath(TQStringRef p_path, TQValueRef *r_image)
{
    if (!TQCanvasPaintTypesEnsure())
        return;
    TQObject *t_target = TQEngineGetDefaultTarget();
    if (t_target == nullptr)
        return;
    TQImageRep *t_rep = nullptr;
    bool t_made = TQImageRepCreateForFilePath(p_path, t_target->getStackObject(), t_rep);
    DeliverRep(t_made, t_rep, kTQCanvasImageRepReferencedErrorTypeInfo, r_image);
}

void TQCanvasImageMakeWithResourceFile(TQStringRef p_path, TQValueRef *r_image)
{
    if (!TQCanvasPaintTypesEnsure())
        return;
    TQStringRef t_resolved = nullptr;
    TQImageRep *t_rep = nullptr;
    bool t_made = TQEngineResolveResourcePath(p_path, t_resolved) && TQImageRepCreateWithPath(t_resolved, t_rep);
    TQValueRelease(t_resolved);
    DeliverRep(t_made, t_rep, kTQCanvasImageRepReferencedErrorTypeInfo, r_image);
}

void TQCanvasImageMakeWithData(TQDataRef p_data, TQValueRef *r_image)
{
    if (!TQCanvasPaintTypesEnsure())
        return;
    TQImageRep *t_rep = nullptr;
    bool t_made = TQImageRepCreateWithData(TQDataGetBytePtr(p_data), TQDataGetLength(p_data), t_rep);
    DeliverRep(t_made, t_rep, kTQCanvasImageRepDataErrorTypeInfo, r_image);
}

void TQCanvasImageMakeWithPixelsInFormat(int32_t p_width, int32_t p_height, TQDataRef p_pixels, int32_t p_format,
                                         TQValueRef *r_image)
{
    if (!TQCanvasPaintTypesEnsure())
        return;
    // A picture needs at least one pixel each way: a size of zero or below
    // would reach the representation as an empty or a huge unsigned size.
    if (p_width <= 0 || p_height <= 0 || p_format < 0)
    {
        TQCanvasThrowError(kTQCanvasImageRepPixelsErrorTypeInfo);
        return;
    }
    TQImageRep *t_rep = nullptr;
    bool t_made =
        TQImageRepCreateWithPixels(p_pixels, uint32_t(p_width), uint32_t(p_height), uint32_t(p_format), false, t_rep);
    DeliverRep(t_made, t_rep, kTQCanvasImageRepPixelsErrorTypeInfo, r_image);
}

void TQCanvasImageMakeWithPixels(int32_t p_width, int32_t p_height, TQDataRef p_pixels, TQValueRef *r_image)
{
    TQCanvasImageMakeWithPixelsInFormat(p_width, p_height, p_pixels, kDefaultPixelFormat, r_image);
}

void TQCanvasImageMakeWithPixelsWithSizeAsList(TQProperListRef p_size, TQDataRef p_pixels, TQValueRef *r_image)
{
    if (!TQCanvasPaintTypesEnsure())
        return;
    double t_size[2];
    if (TQProperListGetLength(p_size) != 2 || !TQCanvasListFetchNumber(p_size, 0, t_size[0]) ||
        !TQCanvasListFetchNumber(p_size, 1, t_size[1]))
    {
        TQCanvasThrowError(kTQCanvasImageSizeListFormatErrorTypeInfo);
        return;
    }
    TQCanvasImageMakeWithPixels(TQRealToInteger(t_size[0]), TQRealToInteger(t_size[1]), p_pixels, r_image);
}

void TQCanvasImageGetWidth(TQValueRef p_image, int32_t *r_width)
{
    uint32_t t_width = 0, t_height = 0;
    if (TQCanvasImageFetchGeometry(p_image, t_width, t_height))
        *r_width = int32_t(t_width);
}

void TQCanvasImageGetHeight(TQValueRef p_image, int32_t *r_height)
{
    uint32_t t_width = 0, t_height = 0;
    if (TQCanvasImageFetchGeometry(p_image, t_width, t_height))
        *r_height = int32_t(t_height);
}

void TQCanvasImageGetMetadata(TQValueRef p_image, TQArrayRef *r_metadata)
{
    if (!TQCanvasPaintTypesEnsure())
        return;
    TQArrayRef t_array = nullptr;
    if (!TQImageMetadataCopyAsArray(RepOf(p_image), t_array))
    {
        if (!TQErrorIsPending())
            TQCanvasThrowError(kTQCanvasImageRepGetMetadataErrorTypeInfo);
        return;
    }
    *r_metadata = t_array;
}

void TQCanvasImageGetDensity(TQValueRef p_image, double *r_density)
{
    double t_density = 72;
    if (!TQImageRepGetDensity(RepOf(p_image), t_density))
        t_density = 72;
    *r_density = t_density;
}

void TQCanvasImageGetPixels(TQValueRef p_image, TQDataRef *r_pixels)
{
    if (!TQCanvasPaintTypesEnsure())
        return;
    TQImageRep *t_rep = RepOf(p_image);
    TQImageBitmap *t_bitmap = nullptr;
    if (!TQImageRepLockBitmapFrame(t_rep, 0, 1.0f, t_bitmap))
    {
        TQCanvasThrowError(kTQCanvasImageRepLockErrorTypeInfo);
        return;
    }
    TQDataRef t_data = nullptr;
    if (TQCanvasPixelsCopyAsData(t_bitmap->pixels, t_bitmap->width, t_bitmap->height, t_bitmap->stride, t_data))
        *r_pixels = t_data;
    TQImageRepUnlockBitmapFrame(t_rep, 0, t_bitmap);
}
