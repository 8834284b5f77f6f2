#include "engine/extensions/canvas/canvas-module.h"

#include "engine/extensions/canvas/canvas-effects.h"
#include "engine/extensions/canvas/canvas-names.h"
#include "engine/extensions/canvas/canvas-object.h"
#include "engine/extensions/canvas/canvas-paints.h"
#include "engine/extensions/canvas/canvas-paths.h"
#include "engine/extensions/canvas/canvas-values.h"

// Every family makes its own types on first use as well, so that its natives
// work before the module has started; starting makes them all at once.
bool TQCanvasModuleInitialize()
{
    TQCanvasEnumNamesEnsure();
    return TQCanvasGeometryTypesEnsure() && TQCanvasPaintTypesEnsure() && TQCanvasPathTypesEnsure() &&
           TQCanvasEffectTypesEnsure() && TQCanvasObjectTypesEnsure();
}

void TQCanvasModuleFinalize()
{
    TQCanvasObjectTypesFinalize();
    TQCanvasEffectTypesFinalize();
    TQCanvasPathTypesFinalize();
    TQCanvasPaintTypesFinalize();
    TQCanvasGeometryTypesFinalize();
    TQCanvasEnumNamesFinalize();
}
