// Image commands on an image object: flip, rotate, crop and prepare,
// preparing an image file ahead of its first use, and resetting the paint
// tools.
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
// The paint-tool settings as "reset paint" leaves them.
void TQGraphicsExecResetPaint(TQExecContext &ctxt);
void TQGraphicsExecPrepareImage(TQExecContext &ctxt, TQObject *image);
// Reading a file needs disk access: refused with 679 in secure mode.
void TQGraphicsExecPrepareImageFile(TQExecContext &ctxt, TQStringRef path);
