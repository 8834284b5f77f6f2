// Bitmap effects a control draws around or over itself: drop shadow, inner
// shadow, outer glow, inner glow and colour overlay. The record, its keys,
// the growth of the drawing area and the saved block live here; scripts reach
// the record through the object layer.
#pragma once

#include "engine/runtime/geometry.h"
#include "foundation/name.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQObjectInputStream;
class TQObjectOutputStream;
struct TQExecValue;

enum TQBitmapEffectKind : uint32_t
{
    kTQBitmapEffectDropShadow = 0,
    kTQBitmapEffectInnerShadow = 1,
    kTQBitmapEffectOuterGlow = 2,
    kTQBitmapEffectInnerGlow = 3,
    kTQBitmapEffectColorOverlay = 4,
};

constexpr uint32_t kTQBitmapEffectKindCount = 5;

enum : uint32_t
{
    kTQBitmapEffectMaskShadows = (1 << kTQBitmapEffectDropShadow) | (1 << kTQBitmapEffectInnerShadow),
    kTQBitmapEffectMaskGlows = (1 << kTQBitmapEffectOuterGlow) | (1 << kTQBitmapEffectInnerGlow),
    kTQBitmapEffectMaskAll = 31,
};

struct TQBitmapEffect
{
    // Opacity in bits 24-31, red 16-23, green 8-15, blue 0-7.
    uint32_t color;
    // 0..15.
    uint8_t blend_mode;
    // Blur filter 0..3.
    uint8_t filter;
    uint8_t size;
    uint8_t spread;
    // Shadows: the angle 0..359. Glows: the range in bits 0-7, the source
    // (0 edge, 1 center) in bit 8.
    uint16_t angle;
    // 0..32767.
    uint16_t distance;
    bool knockout;
};

inline uint8_t TQBitmapEffectGetRange(const TQBitmapEffect &effect)
{
    return uint8_t(effect.angle & 0xff);
}

inline uint8_t TQBitmapEffectGetSource(const TQBitmapEffect &effect)
{
    return uint8_t((effect.angle >> 8) & 1);
}

enum TQBitmapEffectParameter : uint32_t
{
    kTQBitmapEffectParamColor,
    kTQBitmapEffectParamOpacity,
    kTQBitmapEffectParamBlendMode,
    kTQBitmapEffectParamFilter,
    kTQBitmapEffectParamSize,
    kTQBitmapEffectParamSpread,
    kTQBitmapEffectParamRange,
    kTQBitmapEffectParamKnockout,
    kTQBitmapEffectParamDistance,
    kTQBitmapEffectParamAngle,
    kTQBitmapEffectParamSource,
};

struct TQBitmapEffectKey
{
    const char *name;
    TQBitmapEffectParameter parameter;
    // Bit (1 << kind) for every kind the key is valid for.
    uint32_t kinds;
};

constexpr uint32_t kTQBitmapEffectKeyCount = 11;
extern const TQBitmapEffectKey kTQBitmapEffectKeys[kTQBitmapEffectKeyCount];

struct TQBitmapEffects
{
    // Bit (1 << kind) for every effect present.
    uint32_t kinds;
    TQBitmapEffect effects[kTQBitmapEffectKindCount];

    // A new effect of the kind as its keys' defaults give it.
    static TQBitmapEffect makeDefault(uint32_t kind);
    static bool hasKind(const TQBitmapEffects *record, uint32_t kind)
    {
        return record != nullptr && (record->kinds & (1u << kind)) != 0;
    }
    // The rectangle grown by the drop shadow and the outer glow.
    static TQRectangle computeClip(const TQBitmapEffects *record, TQRectangle rect);
    // The part of the object rectangle whose drawing the effects need to paint
    // the clip.
    static TQRectangle computeSourceClip(const TQBitmapEffects *record, TQRectangle object, TQRectangle clip);
    // True unless an effect paints outside the control's rectangle.
    static bool fitsBounds(const TQBitmapEffects *record);
    // The length word of the saved block.
    static uint32_t computeSavedSize(const TQBitmapEffects *record);
    // The saved block into bytes (computeSavedSize of them).
    static void pack(const TQBitmapEffects &record, uint8_t *r_bytes);
    // The block after its length word: false when the kinds it names need
    // more bytes than it holds. Bytes beyond the known kinds are skipped.
    static bool unpack(const uint8_t *bytes, uint32_t count, TQBitmapEffects &r_record);
    // A copy for a copied control; false when it cannot be allocated.
    static bool assign(TQBitmapEffects *&x_target, const TQBitmapEffects *source);
    static void destroy(TQBitmapEffects *record);
    // The shadow's offset from its distance and angle.
    static void computeOffset(const TQBitmapEffect &shadow, int32_t &r_dx, int32_t &r_dy);

    // Script access (the object layer). Errors go to the context's list.
    static bool getProperty(TQExecContext &ctxt, const TQBitmapEffects *record, TQNameRef key, uint32_t kind,
                            TQExecValue &r_value);
    static bool setProperty(TQExecContext &ctxt, TQBitmapEffects *&x_record, TQNameRef key, uint32_t kind,
                            TQExecValue &value, bool &r_changed);
    static void getParameter(TQExecContext &ctxt, const TQBitmapEffect *effect, uint32_t parameter,
                             TQExecValue &r_value);
    static void setParameter(TQExecContext &ctxt, TQBitmapEffect &x_effect, uint32_t parameter, TQExecValue &value,
                             bool &r_changed);
    static uint32_t save(const TQBitmapEffects *record, TQObjectOutputStream &stream);
    // 2 when the block is short or the record cannot be made; the old record
    // stays on any failure.
    static uint32_t load(TQBitmapEffects *&x_record, TQObjectInputStream &stream);
};

// The graphics blend mode an effect's stored blend mode draws with.
int32_t TQBitmapEffectGetGraphicsBlendMode(uint8_t blend_mode);
