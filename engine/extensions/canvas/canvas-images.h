// Image values: one image representation each, made from a file, a module
// resource, encoded or vector data, or raw pixels; measured, described and
// read back as pixels. The representations decode on demand.
#pragma once

#include "engine/objects/image/formats/image-rep.h"

#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "foundation/value.h"

#include <cstdint>

extern TQTypeInfoRef kTQCanvasImageTypeInfo;
extern TQTypeInfoRef kTQCanvasImageSizeListFormatErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasImageRepReferencedErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasImageRepDataErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasImageRepPixelsErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasImageRepGetGeometryErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasImageRepGetMetadataErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasImageRepGetDensityErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasImageRepLockErrorTypeInfo;

TQTypeInfoRef TQCanvasImageTypeInfo();
// The image type and its error types, for TQCanvasPaintTypesEnsure; false
// with the failure pending.
[[nodiscard]] bool TQCanvasImageTypesCreate();
void TQCanvasImageTypesFinalize();

// ---- internal constructors and accessors ----
// The value holds its own reference to the representation.
[[nodiscard]] bool TQCanvasImageCreateWithImageRep(TQImageRep *rep, TQValueRef &r_image);
// Borrowed.
TQImageRep *TQCanvasImageGetImageRep(TQValueRef image);
// Width and height; false with ImageRepGetGeometryError thrown when the
// representation cannot read its header.
[[nodiscard]] bool TQCanvasImageFetchGeometry(TQValueRef image, uint32_t &r_width, uint32_t &r_height);
// Packed 32-bit words, each rotated left by 8 bits (alpha to the lowest
// byte), in machine order: the pixel data scripts see of images and canvases.
// row_stride is the source's bytes per row.
[[nodiscard]] bool TQCanvasPixelsCopyAsData(const uint32_t *pixels, uint32_t width, uint32_t height,
                                            uint32_t row_stride, TQDataRef &r_data);

// ---- natives ----
void TQCanvasImageMakeWithPath(TQStringRef p_path, TQValueRef *r_image);
void TQCanvasImageMakeWithResourceFile(TQStringRef p_path, TQValueRef *r_image);
void TQCanvasImageMakeWithData(TQDataRef p_data, TQValueRef *r_image);
void TQCanvasImageMakeWithPixelsInFormat(int32_t p_width, int32_t p_height, TQDataRef p_pixels, int32_t p_format,
                                         TQValueRef *r_image);
void TQCanvasImageMakeWithPixels(int32_t p_width, int32_t p_height, TQDataRef p_pixels, TQValueRef *r_image);
void TQCanvasImageMakeWithPixelsWithSizeAsList(TQProperListRef p_size, TQDataRef p_pixels, TQValueRef *r_image);
void TQCanvasImageGetWidth(TQValueRef p_image, int32_t *r_width);
void TQCanvasImageGetHeight(TQValueRef p_image, int32_t *r_height);
void TQCanvasImageGetMetadata(TQValueRef p_image, TQArrayRef *r_metadata);
void TQCanvasImageGetDensity(TQValueRef p_image, double *r_density);
void TQCanvasImageGetPixels(TQValueRef p_image, TQDataRef *r_pixels);
