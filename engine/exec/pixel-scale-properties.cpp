// The pixel-scale global properties over the drawing layer's scale.

#include "engine/exec/global-property-accessors.h"

#include "engine/render/pixel-scale.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "foundation/memory.h"

namespace
{

} // namespace

void TQInterfaceGetPixelScale(TQExecContext &, double &r_value)
{
    r_value = TQGetPixelScale();
}

void TQInterfaceSetPixelScale(TQExecContext &ctxt, double p_value)
{
    // The value is checked before changeability, so a script setting 0 on a fixed scale gets the
    // not-positive error and not the fixed one.
    if (p_value <= 0)
    {
        ctxt.throwError(kTQExecErrorPixelScaleNotPositive);
        return;
    }
    if (!TQPixelScaleIsChangeable())
    {
        ctxt.throwError(kTQExecErrorPixelScaleFixed);
        return;
    }
    // The double narrows to float here: 1.1 is passed on as the nearest float.
    TQSetPixelScale(float(p_value));
}

void TQInterfaceGetSystemPixelScale(TQExecContext &, double &r_value)
{
    // Without a user interface driver the scale reads as 1.
    r_value = g_ui_driver != nullptr ? g_ui_driver->getMaxPixelScale() : 1.0;
}

void TQInterfaceGetUsePixelScaling(TQExecContext &, bool &r_value)
{
    r_value = TQGetUsePixelScaling();
}

void TQInterfaceSetUsePixelScaling(TQExecContext &ctxt, bool p_value)
{
    if (!TQPixelScaleIsChangeable())
    {
        ctxt.throwError(kTQExecErrorPixelScalingFixed);
        return;
    }
    TQSetUsePixelScaling(p_value);
}

// Without any screen the scale is 1.
void TQInterfaceGetScreenPixelScale(TQExecContext &ctxt, double &r_value)
{
    uindex_t t_count = 0;
    double *t_scales = nullptr;
    if (!TQGetScreenPixelScales(false, t_count, t_scales))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // Only the first entry counts; with scales 2 and 1 the value is 2.
    r_value = t_count > 0 ? t_scales[0] : 1.0;
    // A successful call hands the array over, so it is freed here once the first entry is copied
    // out.
    TQMemoryDeallocate(t_scales);
}

void TQInterfaceGetScreenPixelScales(TQExecContext &ctxt, uindex_t &r_count, double *&r_values)
{
    // Here the array goes on to the caller, which has to free it.
    if (!TQGetScreenPixelScales(true, r_count, r_values))
        ctxt.status = kTQExecStatusError;
}
