#include "engine/extensions/canvas/canvas-fonts.h"

#include "engine/extensions/canvas/canvas-effects.h"
#include "engine/extensions/canvas/canvas-values.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"

TQTypeInfoRef kTQCanvasFontTypeInfo = nullptr;

namespace
{

// The platform takes sizes in 16 bits; a size beyond them would be drawn
// at another size than the font reports.
constexpr int32_t kLargestSize = 0xFFFF;

TQValueRef s_default_font = nullptr;

TQFontRef FontOf(TQValueRef font)
{
    return *static_cast<TQFontRef *>(TQValueGetCustomBody(font));
}

void DestroyFont(TQValueRef value)
{
    TQFontRelease(FontOf(value));
}

bool FontsEqual(TQValueRef value, TQValueRef other)
{
    return value == other;
}

uint32_t FontHash(TQValueRef value)
{
    return TQHashPointer(FontOf(value));
}

const TQValueCustomCallbacks kFontCallbacks = {
    0, DestroyFont, TQCanvasValueCopyImmutable, FontsEqual, FontHash, TQCanvasValueDescribeNothing, nullptr, nullptr};

bool SizeIsValid(int32_t size)
{
    if (size >= 0 && size <= kLargestSize)
        return true;
    return TQErrorThrowGeneric(TQSTR("font size out of range"));
}

void MakeFont(TQStringRef name, uint32_t flags, int32_t size, TQValueRef *r_font)
{
    TQValueRef t_font = nullptr;
    if (SizeIsValid(size) && TQCanvasFontCreate(name, flags, uint32_t(size), t_font))
        *r_font = t_font;
}

void ReplaceFont(TQValueRef *x_font, TQStringRef name, uint32_t flags, int32_t size)
{
    TQValueRef t_font = nullptr;
    if (SizeIsValid(size) && TQCanvasFontCreate(name, flags, uint32_t(size), t_font))
        TQCanvasValueStoreInOut(t_font, x_font);
}

uint32_t StyleFlags(bool bold, bool italic)
{
    return (bold ? kTQFontFlagBold : 0) | (italic ? kTQFontFlagItalic : 0);
}

void SetFlag(bool set, uint32_t flag, TQValueRef *x_font)
{
    TQFontRef t_font = FontOf(*x_font);
    uint32_t t_flags = set ? (TQFontGetFlags(t_font) | flag) : (TQFontGetFlags(t_font) & ~flag);
    ReplaceFont(x_font, TQNameGetString(TQFontGetName(t_font)), t_flags, int32_t(TQFontGetSize(t_font)));
}

}  // namespace

bool TQCanvasFontTypeCreate()
{
    return kTQCanvasFontTypeInfo != nullptr ||
           TQNamedCustomTypeInfoCreate(TQNAME("com.kestrix.canvas.Font"), kTQNullTypeInfo, &kFontCallbacks,
                                       kTQCanvasFontTypeInfo);
}

void TQCanvasFontTypeFinalize()
{
    TQValueRelease(s_default_font);
    s_default_font = nullptr;
    TQValueRelease(kTQCanvasFontTypeInfo);
    kTQCanvasFontTypeInfo = nullptr;
}

TQTypeInfoRef TQCanvasFontTypeInfo()
{
    return TQCanvasEffectTypesEnsure() ? kTQCanvasFontTypeInfo : nullptr;
}

bool TQCanvasFontCreate(TQStringRef name, uint32_t flags, uint32_t size, TQValueRef &r_font)
{
    TQNameRef t_name = nullptr;
    if (!TQNameCreate(name, t_name))
        return false;
    TQFontRef t_font = nullptr;
    bool t_success = TQFontCreate(t_name, flags, size, t_font) || TQErrorThrowOutOfMemory();
    TQValueRelease(t_name);
    if (!t_success)
        return false;
    t_success = TQCanvasFontCreateWithFont(t_font, r_font);
    TQFontRelease(t_font);
    return t_success;
}

bool TQCanvasFontCreateWithFont(TQFontRef font, TQValueRef &r_font)
{
    TQValueRef t_value = nullptr;
    if (!TQCanvasEffectTypesEnsure() || !TQValueCreateCustom(kTQCanvasFontTypeInfo, sizeof(TQFontRef), t_value))
        return false;
    *static_cast<TQFontRef *>(TQValueGetCustomBody(t_value)) = TQFontRetain(font);
    return TQValueInterAndRelease(t_value, r_font);
}

TQFontRef TQCanvasFontGetFont(TQValueRef font)
{
    return FontOf(font);
}

bool TQCanvasDefaultFont(TQValueRef &r_font)
{
    if (s_default_font == nullptr && !TQCanvasFontCreate(TQSTR("Helvetica"), 0, 12, s_default_font))
        return false;
    r_font = s_default_font;
    return true;
}

bool TQCanvasFontMeasureTypographicBounds(TQFontRef font, TQStringRef text, const TQGAffineTransform &transform,
                                          TQGRectangle &r_bounds)
{
    if (TQFontGetPlatformFont(font) == nullptr)
        return false;
    float t_ascent = TQFontGetAscent(font);
    float t_descent = TQFontGetDescent(font);
    // 0 - ascent, not -ascent: no ascent is the top 0, not -0.
    r_bounds = {0, 0 - t_ascent, TQFontMeasureTextFloat(font, text, transform), t_ascent + t_descent};
    return true;
}

bool TQCanvasFontMeasureImageBounds(TQFontRef font, TQStringRef text, const TQGAffineTransform &transform,
                                    TQGRectangle &r_bounds)
{
    if (TQFontGetPlatformFont(font) == nullptr || TQStringGetLength(text) == 0)
        return false;
    return TQFontMeasureTextImageBounds(font, text, transform, r_bounds);
}

void TQCanvasFontGetHandle(TQValueRef p_font, uint32_t *r_handle)
{
    // A font the platform could not find has no handle.
    TQFontRef t_font = FontOf(p_font);
    *r_handle = TQFontGetPlatformFont(t_font) != nullptr ? TQFontGetHandle(t_font) : 0;
}

// ---- natives ----

void TQCanvasFontMake(TQStringRef p_name, TQValueRef *r_font)
{
    MakeFont(p_name, 0, 12, r_font);
}

void TQCanvasFontMakeWithStyle(TQStringRef p_name, bool p_bold, bool p_italic, TQValueRef *r_font)
{
    MakeFont(p_name, StyleFlags(p_bold, p_italic), 12, r_font);
}

void TQCanvasFontMakeWithSize(TQStringRef p_name, bool p_bold, bool p_italic, int32_t p_size, TQValueRef *r_font)
{
    MakeFont(p_name, StyleFlags(p_bold, p_italic), p_size, r_font);
}

void TQCanvasFontGetName(TQValueRef p_font, TQStringRef *r_name)
{
    *r_name = TQValueRetain(TQNameGetString(TQFontGetName(FontOf(p_font))));
}

void TQCanvasFontSetName(TQStringRef p_name, TQValueRef *x_font)
{
    TQFontRef t_font = FontOf(*x_font);
    ReplaceFont(x_font, p_name, TQFontGetFlags(t_font), int32_t(TQFontGetSize(t_font)));
}

void TQCanvasFontGetBold(TQValueRef p_font, bool *r_bold)
{
    *r_bold = (TQFontGetFlags(FontOf(p_font)) & kTQFontFlagBold) != 0;
}

void TQCanvasFontSetBold(bool p_bold, TQValueRef *x_font)
{
    SetFlag(p_bold, kTQFontFlagBold, x_font);
}

void TQCanvasFontGetItalic(TQValueRef p_font, bool *r_italic)
{
    *r_italic = (TQFontGetFlags(FontOf(p_font)) & kTQFontFlagItalic) != 0;
}

void TQCanvasFontSetItalic(bool p_italic, TQValueRef *x_font)
{
    SetFlag(p_italic, kTQFontFlagItalic, x_font);
}

void TQCanvasFontGetSize(TQValueRef p_font, int32_t *r_size)
{
    *r_size = int32_t(TQFontGetSize(FontOf(p_font)));
}

void TQCanvasFontSetSize(int32_t p_size, TQValueRef *x_font)
{
    TQFontRef t_font = FontOf(*x_font);
    ReplaceFont(x_font, TQNameGetString(TQFontGetName(t_font)), TQFontGetFlags(t_font), p_size);
}

void TQCanvasFontMeasureTextTypographicBounds(TQStringRef p_text, TQValueRef p_font, TQValueRef *r_rectangle)
{
    TQGRectangle t_bounds;
    if (TQCanvasFontMeasureTypographicBounds(FontOf(p_font), p_text, TQGAffineTransformMakeIdentity(), t_bounds))
        TQCanvasRectangleOutput(t_bounds, r_rectangle);
}

void TQCanvasFontMeasureTextImageBounds(TQStringRef p_text, TQValueRef p_font, TQValueRef *r_rectangle)
{
    TQGRectangle t_bounds;
    if (TQCanvasFontMeasureImageBounds(FontOf(p_font), p_text, TQGAffineTransformMakeIdentity(), t_bounds))
        TQCanvasRectangleOutput(t_bounds, r_rectangle);
}
