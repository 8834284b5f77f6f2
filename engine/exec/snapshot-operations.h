// Snapshots of the screen, of a window and of an object: imported as new
// images, or exported to data or a file in an image format.
#pragma once

#include "engine/runtime/geometry.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <cstdint>

class TQExecContext;
class TQObject;
struct TQImagePaletteSpec;
struct TQImageMetadata;

// Where a snapshot comes from. A null rectangle asks the driver for its
// interactive form; a null size keeps the captured size.
struct TQSnapshotRequest
{
    const TQRectangle *rect = nullptr;
    const TQPoint *size = nullptr;
    // The object form, else a window when window is not null, else the
    // screen.
    TQObject *object = nullptr;
    bool with_effects = false;
    TQStringRef window = nullptr;
    TQStringRef display = nullptr;
};

// How a snapshot is written out: data, or a file with an optional mask file.
struct TQSnapshotExport
{
    uint32_t format = 0;
    const TQImagePaletteSpec *palette = nullptr;
    const TQImageMetadata *metadata = nullptr;
    TQStringRef path = nullptr;
    TQStringRef mask_path = nullptr;
};

// The new image's long id goes into it.
void TQInterfaceExecImportSnapshot(TQExecContext &ctxt, const TQRectangle *rect, const TQPoint *size);
void TQInterfaceExecImportSnapshotOfWindow(TQExecContext &ctxt, TQStringRef window, TQStringRef display,
                                           const TQRectangle *rect, const TQPoint *size);
void TQInterfaceExecImportSnapshotOfObject(TQExecContext &ctxt, TQObject *object, const TQRectangle *rect,
                                           bool with_effects, const TQPoint *size);

// Without a path the encoded bytes go into r_data.
void TQInterfaceExecExportSnapshot(TQExecContext &ctxt, const TQSnapshotRequest &request,
                                   const TQSnapshotExport &destination, TQDataRef &r_data);
