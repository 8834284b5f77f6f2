// Bare device-independent bitmaps (the BMP info header and its pixels, as
// the clipboard carries them).
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"

class TQFileHandle;

// The first frame's bitmap, owned by the caller.
[[nodiscard]] bool TQImageDecodeDIB(TQFileHandle *stream, TQImageBitmap *&r_bitmap);
