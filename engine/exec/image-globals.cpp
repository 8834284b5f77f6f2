// Global properties of images: the form painted pictures are stored in and
// the budget of decoded frames.

#include "engine/exec/global-property-accessors.h"

#include "engine/objects/image/formats/image-rep.h"
#include "engine/objects/image/image-object.h"

#include <algorithm>
#include <cstdint>

void TQInterfaceGetPaintCompression(TQExecContext &, int32_t &r_value)
{
    r_value = g_image_paint_compression;
}

void TQInterfaceSetPaintCompression(TQExecContext &, int32_t p_value)
{
    g_image_paint_compression = p_value;
}

namespace
{

// Kept in 64 bits, while the property is 32 bits wide, so reading it back clamps.
uint64_t s_image_cache_limit = kTQImageRepDefaultByteLimit;

}  // namespace

void TQInterfaceGetImageCacheLimit(TQExecContext &, uint32_t &r_value)
{
    // A limit of 5000000000 bytes would read as 4294967295 instead of wrapping round to 705032704.
    r_value = uint32_t(std::min<uint64_t>(s_image_cache_limit, UINT32_MAX));
}

void TQInterfaceSetImageCacheLimit(TQExecContext &, uint32_t p_value)
{
    s_image_cache_limit = p_value;
    TQImageRepListSetLimit(p_value);
    // The flush must follow the new limit, as it trims to the limit in force; a lowered limit thus
    // takes effect at once.
    TQImageRepListFlushToLimit();
}

void TQInterfaceGetImageCacheUsage(TQExecContext &, uint32_t &r_value)
{
    r_value = uint32_t(std::min<uint64_t>(TQImageRepListGetByteCount(), UINT32_MAX));
}
