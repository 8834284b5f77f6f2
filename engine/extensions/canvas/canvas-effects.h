// Effect values of the canvas module: one colour overlay, shadow or glow,
// immutable and interned, with the properties its kind has; and the layer
// effect a canvas draws it as. Natives follow the built-in modules'
// conventions: in arguments lent, out and in-out slots filled only on
// success, failures as the pending error.
#pragma once

#include "graphics/layer.h"

#include "foundation/array.h"
#include "foundation/typeinfo.h"
#include "foundation/value.h"

#include <cstdint>

extern TQTypeInfoRef kTQCanvasEffectTypeInfo;
extern TQTypeInfoRef kTQCanvasEffectInvalidPropertyErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasEffectPropertyNotAvailableErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasEffectPropertyInvalidValueErrorTypeInfo;

enum TQCanvasEffectType : int32_t
{
    kTQCanvasEffectTypeColorOverlay = 0,
    kTQCanvasEffectTypeInnerShadow = 1,
    kTQCanvasEffectTypeOuterShadow = 2,
    kTQCanvasEffectTypeInnerGlow = 3,
    kTQCanvasEffectTypeOuterGlow = 4,
};

enum TQCanvasEffectSource : int32_t
{
    kTQCanvasEffectSourceEdge = 0,
    kTQCanvasEffectSourceCenter = 1,
};

// Fields the type lacks are zero.
struct TQCanvasEffectRecord
{
    int32_t type;
    int32_t blend_mode;
    // A colour value, held by the effect.
    TQValueRef color;
    float size;
    float spread;
    float distance;
    // Degrees.
    float angle;
    bool knockout;
    int32_t source;
};

// Effect and font types, made on first use like the other canvas types;
// false with the failure pending.
[[nodiscard]] bool TQCanvasEffectTypesEnsure();
void TQCanvasEffectTypesFinalize();

TQTypeInfoRef TQCanvasEffectTypeInfo();

// ---- internal constructors and accessors ----
// The record's colour is retained by the value.
[[nodiscard]] bool TQCanvasEffectCreate(const TQCanvasEffectRecord &record, TQValueRef &r_effect);
// Borrowed, live while the effect is.
const TQCanvasEffectRecord &TQCanvasEffectGetRecord(TQValueRef effect);
// Fills the one slot of the effect's type and sets its presence flag; an
// effect of no known type fills nothing. The other slots are left alone.
void TQCanvasEffectFillLayerEffects(TQValueRef effect, TQGBitmapEffects &x_effects);

// ---- natives ----
void TQCanvasEffectEvaluateType(int32_t p_type, int32_t *r_type);
void TQCanvasEffectMake(int32_t p_type, TQValueRef *r_effect);
void TQCanvasEffectMakeWithPropertyArray(int32_t p_type, TQArrayRef p_properties, TQValueRef *r_effect);
void TQCanvasEffectGetTypeAsString(TQValueRef p_effect, TQStringRef *r_string);
void TQCanvasEffectGetColor(TQValueRef p_effect, TQValueRef *r_color);
void TQCanvasEffectSetColor(TQValueRef p_color, TQValueRef *x_effect);
void TQCanvasEffectGetBlendModeAsString(TQValueRef p_effect, TQStringRef *r_string);
void TQCanvasEffectSetBlendModeAsString(TQStringRef p_string, TQValueRef *x_effect);
void TQCanvasEffectGetSize(TQValueRef p_effect, float *r_value);
void TQCanvasEffectSetSize(float p_value, TQValueRef *x_effect);
void TQCanvasEffectGetSpread(TQValueRef p_effect, float *r_value);
void TQCanvasEffectSetSpread(float p_value, TQValueRef *x_effect);
void TQCanvasEffectGetDistance(TQValueRef p_effect, float *r_value);
void TQCanvasEffectSetDistance(float p_value, TQValueRef *x_effect);
void TQCanvasEffectGetAngle(TQValueRef p_effect, float *r_value);
void TQCanvasEffectSetAngle(float p_value, TQValueRef *x_effect);
void TQCanvasEffectGetKnockOut(TQValueRef p_effect, bool *r_value);
void TQCanvasEffectSetKnockOut(bool p_value, TQValueRef *x_effect);
void TQCanvasEffectGetSourceAsString(TQValueRef p_effect, TQStringRef *r_string);
void TQCanvasEffectSetSourceAsString(TQStringRef p_string, TQValueRef *x_effect);
