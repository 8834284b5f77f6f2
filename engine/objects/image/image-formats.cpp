// The format writers are not built yet: each answers false, as a failed
// write does, so export fails cleanly.

#include "engine/objects/image/image-formats.h"

bool TQImageBitmapExportRaw(const TQImageBitmap *, uint32_t, TQFileHandle *, uint32_t &)
{
    return false;
}

bool TQImageBitmapExportPacked(const TQImageBitmap *, TQFileHandle *, uint32_t &)
{
    return false;
}

bool TQImageIndexedExportPacked(const TQImageIndexed *, TQFileHandle *, uint32_t &)
{
    return false;
}

