#include "engine/render/bitmap-effects.h"

#include "engine/runtime/geometry.h"
#include "foundation/memory.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace
{

constexpr uint32_t kAllKinds = kTQBitmapEffectMaskAll;
constexpr uint32_t kShadowsAndGlows = kTQBitmapEffectMaskShadows | kTQBitmapEffectMaskGlows;

// The saved order, not the order of the kind bits.
constexpr uint32_t kSavedOrder[kTQBitmapEffectKindCount] = {
    kTQBitmapEffectDropShadow, kTQBitmapEffectOuterGlow, kTQBitmapEffectInnerShadow, kTQBitmapEffectInnerGlow,
    kTQBitmapEffectColorOverlay};

uint32_t SavedSizeOf(uint32_t kind)
{
    if (kind == kTQBitmapEffectColorOverlay)
        return 5;
    return ((1u << kind) & kTQBitmapEffectMaskShadows) != 0 ? 10 : 8;
}

bool IsShadow(uint32_t kind)
{
    return ((1u << kind) & kTQBitmapEffectMaskShadows) != 0;
}

void PutU32(uint8_t *&x_bytes, uint32_t value)
{
    x_bytes[0] = uint8_t(value >> 24);
    x_bytes[1] = uint8_t(value >> 16);
    x_bytes[2] = uint8_t(value >> 8);
    x_bytes[3] = uint8_t(value);
    x_bytes += 4;
}

void PutU16(uint8_t *&x_bytes, uint32_t value)
{
    x_bytes[0] = uint8_t(value >> 8);
    x_bytes[1] = uint8_t(value);
    x_bytes += 2;
}

uint32_t GetU32(const uint8_t *&x_bytes)
{
    uint32_t t_value = (uint32_t(x_bytes[0]) << 24) | (uint32_t(x_bytes[1]) << 16) | (uint32_t(x_bytes[2]) << 8) |
                       uint32_t(x_bytes[3]);
    x_bytes += 4;
    return t_value;
}

uint32_t GetU16(const uint8_t *&x_bytes)
{
    uint32_t t_value = (uint32_t(x_bytes[0]) << 8) | uint32_t(x_bytes[1]);
    x_bytes += 2;
    return t_value;
}

TQRectangle Grow(TQRectangle rect, int32_t n)
{
    return TQRectangleInset(rect, int16_t(-n));
}

} // namespace

const TQBitmapEffectKey kTQBitmapEffectKeys[kTQBitmapEffectKeyCount] = {
    {"color", kTQBitmapEffectParamColor, kAllKinds},
    {"opacity", kTQBitmapEffectParamOpacity, kAllKinds},
    {"blendmode", kTQBitmapEffectParamBlendMode, kAllKinds},
    {"filter", kTQBitmapEffectParamFilter, kShadowsAndGlows},
    {"size", kTQBitmapEffectParamSize, kShadowsAndGlows},
    {"spread", kTQBitmapEffectParamSpread, kShadowsAndGlows},
    {"range", kTQBitmapEffectParamRange, kTQBitmapEffectMaskGlows},
    {"knockout", kTQBitmapEffectParamKnockout, 1u << kTQBitmapEffectDropShadow},
    {"distance", kTQBitmapEffectParamDistance, kTQBitmapEffectMaskShadows},
    {"angle", kTQBitmapEffectParamAngle, kTQBitmapEffectMaskShadows},
    {"source", kTQBitmapEffectParamSource, 1u << kTQBitmapEffectInnerGlow},
};

TQBitmapEffect TQBitmapEffects::makeDefault(uint32_t kind)
{
    TQBitmapEffect t_effect{};
    t_effect.color = 191u << 24;
    if (((1u << kind) & kShadowsAndGlows) == 0)
        return t_effect;
    t_effect.filter = 3;
    t_effect.size = 5;
    if (IsShadow(kind))
    {
        t_effect.angle = 60;
        t_effect.distance = 5;
        // An inner shadow has no knockout key but is made with the bit set.
        t_effect.knockout = true;
    }
    else
        t_effect.angle = 255;
    return t_effect;
}

void TQBitmapEffects::computeOffset(const TQBitmapEffect &shadow, int32_t &r_dx, int32_t &r_dy)
{
    double t_radians = double(shadow.angle) * M_PI / 180.0;
    r_dx = int32_t(floor(double(shadow.distance) * cos(t_radians) + 0.5));
    r_dy = int32_t(floor(double(shadow.distance) * sin(t_radians) + 0.5));
}

TQRectangle TQBitmapEffects::computeClip(const TQBitmapEffects *record, TQRectangle rect)
{
    TQRectangle t_result = rect;
    if (hasKind(record, kTQBitmapEffectDropShadow))
    {
        const TQBitmapEffect &t_shadow = record->effects[kTQBitmapEffectDropShadow];
        int32_t t_dx, t_dy;
        computeOffset(t_shadow, t_dx, t_dy);
        t_result = TQRectangleUnion(t_result, Grow(TQRectangleOffset(rect, int16_t(t_dx), int16_t(t_dy)),
                                                    t_shadow.size));
    }
    if (hasKind(record, kTQBitmapEffectOuterGlow))
        t_result = TQRectangleUnion(t_result, Grow(rect, record->effects[kTQBitmapEffectOuterGlow].size));
    return t_result;
}

TQRectangle TQBitmapEffects::computeSourceClip(const TQBitmapEffects *record, TQRectangle object, TQRectangle clip)
{
    TQRectangle t_source = TQRectangleIntersect(clip, object);
    for (uint32_t t_kind : {kTQBitmapEffectDropShadow, kTQBitmapEffectInnerShadow})
    {
        if (!hasKind(record, t_kind))
            continue;
        int32_t t_dx, t_dy;
        computeOffset(record->effects[t_kind], t_dx, t_dy);
        TQRectangle t_moved = TQRectangleIntersect(TQRectangleOffset(clip, int16_t(-t_dx), int16_t(-t_dy)), object);
        t_source = TQRectangleUnion(t_source, Grow(t_moved, record->effects[t_kind].size));
    }
    for (uint32_t t_kind : {kTQBitmapEffectOuterGlow, kTQBitmapEffectInnerGlow})
    {
        if (!hasKind(record, t_kind))
            continue;
        t_source = TQRectangleUnion(t_source,
                                    TQRectangleIntersect(object, Grow(clip, record->effects[t_kind].size)));
    }
    return TQRectangleIntersect(object, t_source);
}

bool TQBitmapEffects::fitsBounds(const TQBitmapEffects *record)
{
    return !hasKind(record, kTQBitmapEffectDropShadow) && !hasKind(record, kTQBitmapEffectOuterGlow);
}

uint32_t TQBitmapEffects::computeSavedSize(const TQBitmapEffects *record)
{
    uint32_t t_size = 4;
    for (uint32_t t_kind = 0; t_kind < kTQBitmapEffectKindCount; t_kind++)
        if (hasKind(record, t_kind))
            t_size += SavedSizeOf(t_kind);
    return t_size;
}

void TQBitmapEffects::pack(const TQBitmapEffects &record, uint8_t *r_bytes)
{
    uint8_t *t_at = r_bytes;
    PutU16(t_at, computeSavedSize(&record));
    PutU16(t_at, record.kinds & 0xffff);
    for (uint32_t t_kind : kSavedOrder)
    {
        if (!hasKind(&record, t_kind))
            continue;
        const TQBitmapEffect &t_effect = record.effects[t_kind];
        PutU32(t_at, t_effect.color);
        if (t_kind == kTQBitmapEffectColorOverlay)
        {
            *t_at++ = uint8_t((t_effect.blend_mode & 15) << 4);
            continue;
        }
        uint32_t t_bits = (uint32_t(t_effect.blend_mode & 15) << 28) | (uint32_t(t_effect.filter & 7) << 25) |
                          (uint32_t(t_effect.size) << 17) | (uint32_t(t_effect.spread) << 9);
        if (IsShadow(t_kind))
        {
            PutU32(t_at, t_bits | (t_effect.angle & 0x1ff));
            PutU16(t_at, (uint32_t(t_effect.distance & 0x7fff) << 1) | (t_effect.knockout ? 1 : 0));
        }
        else
            PutU32(t_at, t_bits | (uint32_t(TQBitmapEffectGetRange(t_effect)) << 1) |
                             TQBitmapEffectGetSource(t_effect));
    }
}

bool TQBitmapEffects::unpack(const uint8_t *bytes, uint32_t count, TQBitmapEffects &r_record)
{
    if (count < 2)
        return false;
    const uint8_t *t_at = bytes;
    TQBitmapEffects t_record{};
    t_record.kinds = GetU16(t_at) & kAllKinds;
    uint32_t t_left = count - 2;
    for (uint32_t t_kind : kSavedOrder)
    {
        if (!hasKind(&t_record, t_kind))
            continue;
        uint32_t t_size = SavedSizeOf(t_kind);
        if (t_left < t_size)
            return false;
        t_left -= t_size;
        TQBitmapEffect &t_effect = t_record.effects[t_kind];
        t_effect.color = GetU32(t_at);
        if (t_kind == kTQBitmapEffectColorOverlay)
        {
            t_effect.blend_mode = uint8_t(*t_at++ >> 4);
            continue;
        }
        uint32_t t_bits = GetU32(t_at);
        t_effect.blend_mode = uint8_t(t_bits >> 28);
        t_effect.filter = uint8_t((t_bits >> 25) & 7);
        t_effect.size = uint8_t(t_bits >> 17);
        t_effect.spread = uint8_t(t_bits >> 9);
        if (IsShadow(t_kind))
        {
            t_effect.angle = uint16_t(t_bits & 0x1ff);
            uint32_t t_word = GetU16(t_at);
            t_effect.distance = uint16_t(t_word >> 1);
            t_effect.knockout = (t_word & 1) != 0;
        }
        else
            t_effect.angle = uint16_t(((t_bits >> 1) & 0xff) | ((t_bits & 1) << 8));
    }
    r_record = t_record;
    return true;
}

bool TQBitmapEffects::assign(TQBitmapEffects *&x_target, const TQBitmapEffects *source)
{
    if (source == nullptr)
    {
        destroy(x_target);
        x_target = nullptr;
        return true;
    }
    if (x_target == nullptr)
    {
        TQBitmapEffects *t_new = nullptr;
        if (!TQMemoryNew(sizeof(TQBitmapEffects), t_new))
            return false;
        x_target = t_new;
    }
    *x_target = *source;
    return true;
}

void TQBitmapEffects::destroy(TQBitmapEffects *record)
{
    if (record != nullptr)
        TQMemoryDelete(record);
}

int32_t TQBitmapEffectGetGraphicsBlendMode(uint8_t blend_mode)
{
    static const uint8_t kModes[16] = {2, 13, 14, 15, 16, 17, 18, 19, 21, 20, 22, 23, 24, 25, 26, 27};
    return kModes[blend_mode & 15];
}
