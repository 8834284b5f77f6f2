// The process-wide pixel scale: how many device pixels one logical pixel has.
// The platform tells whether scaling is supported and may be switched; the
// Linux answers (neither, system and interface scale 1) are the defaults.
#pragma once

#include "foundation/value.h"

#include <cstdint>

struct TQPixelScalePlatform
{
    bool (*is_supported)();
    bool (*may_change)();
    float (*get_system_scale)();
    float (*get_interface_scale)();
    void (*scale_changed)();
};

// Null puts the Linux answers back.
void TQPixelScaleSetPlatform(const TQPixelScalePlatform *platform);
[[nodiscard]] bool TQPixelScaleIsChangeable();

void TQPixelScaleInitialize();
float TQGetPixelScale();
float TQGetPixelScaleRelativeToSystem();
float TQGetSystemPixelScale();
// Only while scaling is on and the value differs.
void TQSetPixelScale(float scale);
[[nodiscard]] bool TQGetUsePixelScaling();
// Only when the value differs and the platform allows switching.
void TQSetUsePixelScaling(bool use);
// Every display's scale, or the first only; the array is the caller's to
// free (TQMemoryDeallocate). False when it cannot be made.
[[nodiscard]] bool TQGetScreenPixelScales(bool all, uindex_t &r_count, double *&r_scales);
