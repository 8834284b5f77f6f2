// Image commands on an image object: flip, rotate, crop and prepare, and
// preparing an image file ahead of its first use.
#pragma once

#include "engine/runtime/ui-driver.h"
#include "foundation/string.h"

#include <cstdint>

class TQExecContext;
class TQObject;

// Errors: a file reference cannot be rotated (514) or cropped (136).
constexpr uint16_t kTQExecErrorRotateFileImage = 514;
constexpr uint16_t kTQExecErrorCropFileImage = 136;

void TQGraphicsExecFlipImage(TQExecContext &ctxt, TQObject *image, bool horizontal);
void TQGraphicsExecRotateImage(TQExecContext &ctxt, TQObject *image, int32_t angle);
void TQGraphicsExecCropImage(TQExecContext &ctxt, TQObject *image, const TQRectangle &rect);
void TQGraphicsExecPrepareImage(TQExecContext &ctxt, TQObject *image);
// Reading a file needs disk access: refused with 679 in secure mode.
void TQGraphicsExecPrepareImageFile(TQExecContext &ctxt, TQStringRef path);
