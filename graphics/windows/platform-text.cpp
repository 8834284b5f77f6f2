// Text on Windows is not drawn yet: Pango is not part of the Windows program,
// and the system's own text layer has not been built. The layer says it is
// unavailable, so text measures 0 and draws nothing, as without Pango on Linux.

#include "graphics/platform-text.h"

void TQGPlatformTextInitialize()
{
}

void TQGPlatformTextFinalize()
{
}

bool TQGPlatformTextIsAvailable()
{
    return false;
}

float TQGContextMeasurePlatformTextUncached(TQGContext *, const void *, uint32_t, const TQGFont &,
                                           const TQGAffineTransform &)
{
    return 0.0f;
}

bool TQGContextMeasurePlatformTextBounds(TQGContext *, const void *, uint32_t, const TQGFont &,
                                         const TQGAffineTransform &, TQGRectangle &)
{
    return false;
}

bool TQGPlatformTextLayoutLine(const void *, uint32_t, const TQGFont &, const TQGAffineTransform &, TQGRectangle &)
{
    return false;
}

void TQGPlatformTextRenderLine(const TQGAffineTransform &, uint8_t *, int32_t, int32_t)
{
}
