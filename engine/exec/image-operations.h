// Image commands on an image object: flip, rotate, crop and prepare,
// preparing an image file ahead of its first use, and resetting the paint
// tools.
#pragma once

#include "engine/runtime/ui-driver.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <cstdint>

class TQExecContext;
class TQObject;

// Errors: a file reference cannot be flipped while painted (211), rotated
// (514) or cropped (136).
constexpr uint16_t kTQExecErrorFlipFileImage = 211;
constexpr uint16_t kTQExecErrorRotateFileImage = 514;
constexpr uint16_t kTQExecErrorCropFileImage = 136;

struct TQImagePaletteSpec;
struct TQImageMetadata;

// Errors of export: the file cannot be written (189), the encoder failed
// (190), no image to export (191) or not an image (192).
constexpr uint16_t kTQExecErrorExportFile = 189;
constexpr uint16_t kTQExecErrorExportEncode = 190;
constexpr uint16_t kTQExecErrorExportNoImage = 191;
constexpr uint16_t kTQExecErrorExportNotImage = 192;

// The image's current frame at its size, encoded in the format with the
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

// Errors of import: a file cannot be opened (262) or read as a picture
// (263); the default stack cannot be modified (264).
constexpr uint16_t kTQExecErrorImportOpen = 262;
constexpr uint16_t kTQExecErrorImportDecode = 263;
constexpr uint16_t kTQExecErrorImportCantModify = 264;

// A new image of the default stack's current card (or in the container)
// from an image file and an optional mask file; its long id goes into it.
void TQInterfaceExecImportImage(TQExecContext &ctxt, TQStringRef path, TQStringRef mask_path, TQObject *container);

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
// Reading a file needs disk access: refused with 679 in secure mode.
void TQGraphicsExecPrepareImageFile(TQExecContext &ctxt, TQStringRef path);
