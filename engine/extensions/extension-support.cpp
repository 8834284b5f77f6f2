#include "engine/extensions/extension-support.h"

#include "engine/exec/vector-path-operations.h"
#include "engine/extensions/canvas-path-data.h"

namespace
{

bool PathDataBounds(TQStringRef instructions, TQGRectangle &r_bounds)
{
    TQGPathRef t_path = nullptr;
    if (!TQCanvasPathCreateWithInstructions(instructions, t_path))
        return false;
    bool t_measured = TQGPathGetBoundingBox(t_path, r_bounds);
    TQGPathRelease(t_path);
    return t_measured;
}

}  // namespace

bool TQExtensionSupportInitialize()
{
    if (!TQCanvasPathDataInitialize())
        return false;
    TQVectorPathSetBoundsReader(PathDataBounds);
    return true;
}

void TQExtensionSupportFinalize()
{
    TQVectorPathSetBoundsReader(nullptr);
}
