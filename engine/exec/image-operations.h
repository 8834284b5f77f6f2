// Image commands on an image object: flip, rotate, crop and prepare,
// preparing an image file ahead of its first use, and resetting the paint
// tools.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/runtime/geometry.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <cstdint>

class TQExecContext;
class TQObject;

struct TQImagePaletteSpec;
struct TQImageMetadata;

// The bitmap and, when asked for, its mask encoded in the format; false when
// the encoder fails.
[[nodiscard]] bool TQInterfaceEncodeBitmap(const TQImageBitmap *bitmap, uint32_t format,
                                           const TQImagePaletteSpec *palette, bool dither,
                                           const TQImageMetadata &metadata, bool with_mask, TQDataRef &r_data,
                                           TQDataRef &r_mask);
// Encoded as data (kTQExecErrorExportFailed when the encoder fails), or
// written to a file: disk access first (kTQExecErrorSecurityDisk), then
// kTQExecErrorExportFailed, or kTQExecErrorExportCannotWrite when a file
// cannot be written. The
// file is written beside its target and renamed over it, keeping its mode.
void TQInterfaceExportBitmapToData(TQExecContext &ctxt, const TQImageBitmap *bitmap, uint32_t format,
                                   const TQImagePaletteSpec *palette, bool dither, const TQImageMetadata &metadata,
                                   TQDataRef &r_data);
void TQInterfaceExportBitmapToFile(TQExecContext &ctxt, const TQImageBitmap *bitmap, uint32_t format,
                                   const TQImagePaletteSpec *palette, bool dither, const TQImageMetadata &metadata,
                                   TQStringRef path, TQStringRef mask_path);

// Null exports the first selected object, else the last image of the
// default stack's current card. The image's current frame at its size, encoded in the format with the
// palette (null: the format's own colours). An image of no size gives empty
// data.
void TQInterfaceExecExportImageToData(TQExecContext &ctxt, TQObject *image, uint32_t format,
                                      const TQImagePaletteSpec *palette, const TQImageMetadata &metadata,
                                      TQDataRef &r_data);
// Encoded in memory first and written beside the file, then renamed over it
// keeping its mode: a failed export leaves an existing file as it was.
void TQInterfaceExecExportImageToFile(TQExecContext &ctxt, TQObject *image, uint32_t format,
                                      const TQImagePaletteSpec *palette, const TQImageMetadata &metadata,
                                      TQStringRef path, TQStringRef mask_path);

class TQImage;
// A new image cloned from the template image, owned by the owner; null when
// none can be made.
TQImage *TQInterfaceNewImage(TQObject *owner);
// The new image placed as a created control; its long id goes into it.
void TQInterfacePlaceNewImage(TQExecContext &ctxt, TQImage *image);

// A new image of the default stack's current card (or in the container)
// from an image file and an optional mask file; its long id goes into it.
void TQInterfaceExecImportImage(TQExecContext &ctxt, TQStringRef path, TQStringRef mask_path, TQObject *container);

// A new EPS object of the default stack from a PostScript file, named after
// the file; disk access first, then kTQExecErrorImportCannotModify,
// kTQExecErrorImportCannotOpen and kTQExecErrorImportCannotDecode as for
// images.
void TQGraphicsExecImportEps(TQExecContext &ctxt, TQStringRef path);

void TQGraphicsExecFlipImage(TQExecContext &ctxt, TQObject *image, bool horizontal);
void TQGraphicsExecRotateImage(TQExecContext &ctxt, TQObject *image, int32_t angle);
// The image being painted: its selection, else its whole canvas, is flipped
// or turned; nothing happens while no image is painted.
void TQGraphicsExecFlipSelection(TQExecContext &ctxt, bool horizontal);
void TQGraphicsExecRotateSelection(TQExecContext &ctxt, int32_t angle);
void TQGraphicsExecCropImage(TQExecContext &ctxt, TQObject *image, const TQRectangle &rect);
// The paint-tool settings as "reset paint" leaves them.
void TQGraphicsExecResetPaint(TQExecContext &ctxt);
void TQGraphicsExecPrepareImage(TQExecContext &ctxt, TQObject *image);
// Reading a file needs disk access: refused with kTQExecErrorSecurityDisk in
// secure mode.
void TQGraphicsExecPrepareImageFile(TQExecContext &ctxt, TQStringRef path);
