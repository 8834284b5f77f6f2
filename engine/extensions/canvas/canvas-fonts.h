// Font values of the canvas module: a thin wrapper, compared by identity,
// over one engine font from the shared font cache; and the measuring of
// text in a font under a transform, shared with the canvas's own text
// operations.
#pragma once

#include "engine/render/font.h"
#include "graphics/geometry.h"

#include "foundation/typeinfo.h"
#include "foundation/value.h"

#include <cstdint>

extern TQTypeInfoRef kTQCanvasFontTypeInfo;

// Made by TQCanvasEffectTypesEnsure with the effect type.
TQTypeInfoRef TQCanvasFontTypeInfo();
// The type alone, for that Ensure; its Finalize also drops the default font.
[[nodiscard]] bool TQCanvasFontTypeCreate();
void TQCanvasFontTypeFinalize();

// ---- internal constructors and accessors ----
// The engine font for (name, flags, size) from the font cache, wrapped.
// Flags: bit 0 bold, bit 1 italic.
[[nodiscard]] bool TQCanvasFontCreate(TQStringRef name, uint32_t flags, uint32_t size, TQValueRef &r_font);
// The value retains the engine font.
[[nodiscard]] bool TQCanvasFontCreateWithFont(TQFontRef font, TQValueRef &r_font);
// Borrowed, live while the value is.
TQFontRef TQCanvasFontGetFont(TQValueRef font);
// "Helvetica", plain, 12, made on first use and kept until the types are
// finalised; borrowed. False with the failure pending.
[[nodiscard]] bool TQCanvasDefaultFont(TQValueRef &r_font);

// Layout bounds with the origin on the baseline at the text's start:
// (0, -ascent, advance width under transform, ascent + descent); false when
// the platform has no font to measure with.
[[nodiscard]] bool TQCanvasFontMeasureTypographicBounds(TQFontRef font, TQStringRef text,
                                                        const TQGAffineTransform &transform, TQGRectangle &r_bounds);
// Ink bounds; false when there is nothing to measure (no platform font,
// empty text).
[[nodiscard]] bool TQCanvasFontMeasureImageBounds(TQFontRef font, TQStringRef text,
                                                  const TQGAffineTransform &transform, TQGRectangle &r_bounds);

// For native callers: the platform handle of the value's engine font.
void TQCanvasFontGetHandle(TQValueRef p_font, uint32_t *r_handle);

// ---- natives ----
void TQCanvasFontMake(TQStringRef p_name, TQValueRef *r_font);
void TQCanvasFontMakeWithStyle(TQStringRef p_name, bool p_bold, bool p_italic, TQValueRef *r_font);
void TQCanvasFontMakeWithSize(TQStringRef p_name, bool p_bold, bool p_italic, int32_t p_size, TQValueRef *r_font);
void TQCanvasFontGetName(TQValueRef p_font, TQStringRef *r_name);
void TQCanvasFontSetName(TQStringRef p_name, TQValueRef *x_font);
void TQCanvasFontGetBold(TQValueRef p_font, bool *r_bold);
void TQCanvasFontSetBold(bool p_bold, TQValueRef *x_font);
void TQCanvasFontGetItalic(TQValueRef p_font, bool *r_italic);
void TQCanvasFontSetItalic(bool p_italic, TQValueRef *x_font);
void TQCanvasFontGetSize(TQValueRef p_font, int32_t *r_size);
void TQCanvasFontSetSize(int32_t p_size, TQValueRef *x_font);
void TQCanvasFontMeasureTextTypographicBounds(TQStringRef p_text, TQValueRef p_font, TQValueRef *r_rectangle);
void TQCanvasFontMeasureTextImageBounds(TQStringRef p_text, TQValueRef p_font, TQValueRef *r_rectangle);
// The canvas forms read the canvas's current font and device transform, so
// they are defined with the canvas object.
void TQCanvasFontMeasureTextTypographicBoundsOnCanvas(TQStringRef p_text, TQValueRef p_canvas,
                                                      TQValueRef *r_rectangle);
void TQCanvasFontMeasureTextImageBoundsOnCanvas(TQStringRef p_text, TQValueRef p_canvas, TQValueRef *r_rectangle);
