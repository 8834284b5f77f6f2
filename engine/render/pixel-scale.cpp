/*
 * Holds one process-wide scale and switch, and asks a replaceable platform table for the rest.
 * Initialization reads the platform, so a platform's table has to be installed before it; the
 * later setters store the new state and then report the change.
 */
#include "engine/render/pixel-scale.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"

namespace
{

bool Never()
{
    return false;
}

float One()
{
    return 1.0f;
}

void Nothing()
{
}

const TQPixelScalePlatform kLinuxAnswers = {Never, Never, One, One, Nothing};

const TQPixelScalePlatform *s_platform = &kLinuxAnswers;
float s_pixel_scale = 1.0f;
bool s_use_pixel_scaling = false;

} // namespace

void TQPixelScaleSetPlatform(const TQPixelScalePlatform *platform)
{
    // The pointer is never null, so the other functions call through it unchecked. The stored
    // scale and switch stay as they were until the next initialization or change.
    s_platform = platform != nullptr ? platform : &kLinuxAnswers;
}

bool TQPixelScaleIsChangeable()
{
    return s_platform->may_change();
}

void TQPixelScaleInitialize()
{
    s_use_pixel_scaling = s_platform->is_supported();
    s_pixel_scale = s_use_pixel_scaling ? s_platform->get_system_scale() : 1.0f;
}

float TQGetPixelScale()
{
    return s_pixel_scale;
}

float TQGetPixelScaleRelativeToSystem()
{
    return s_pixel_scale / s_platform->get_interface_scale();
}

float TQGetSystemPixelScale()
{
    return s_platform->get_system_scale();
}

void TQSetPixelScale(float scale)
{
    if (!s_use_pixel_scaling || scale == s_pixel_scale)
        return;
    // Stored before the report, so a callback that reads the scale gets the new one.
    s_pixel_scale = scale;
    s_platform->scale_changed();
}

bool TQGetUsePixelScaling()
{
    return s_use_pixel_scaling;
}

void TQSetUsePixelScaling(bool use)
{
    if (use == s_use_pixel_scaling || !s_platform->may_change())
        return;
    s_use_pixel_scaling = use;
    // Switching replaces a scale set earlier: off gives 1, on takes the system's again.
    s_pixel_scale = use ? s_platform->get_system_scale() : 1.0f;
    s_platform->scale_changed();
}

bool TQGetScreenPixelScales(bool all, uindex_t &r_count, double *&r_scales)
{
    r_count = 0;
    r_scales = nullptr;
    const TQDisplay *t_displays = nullptr;
    uindex_t t_count = g_ui_driver != nullptr ? g_ui_driver->getDisplays(false, t_displays) : 0;
    if (!all && t_count > 1)
        t_count = 1;
    // No driver or no display counts as success, with count 0 and a null array.
    if (t_count == 0)
        return true;
    double *t_scales = nullptr;
    if (!TQMemoryAllocate(sizeof(double) * t_count, t_scales))
        return false;
    for (uindex_t i = 0; i < t_count; i++)
        t_scales[i] = t_displays[i].pixel_scale;
    r_count = t_count;
    r_scales = t_scales;
    return true;
}
