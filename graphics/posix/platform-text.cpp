// Text through Pango, bound at run time: the Linux side of the text layer.
#include "graphics/platform-text.h"

#include "graphics/posix/platform-text-pango.h"
#include "foundation/memory.h"
#include "foundation/unicode.h"

#include <cstring>
#include <dlfcn.h>
#include <initializer_list>

namespace
{

TQGPangoApi s_api;
PangoFontMap *s_font_map;
PangoContext *s_context;
PangoLayout *s_layout;
bool s_available;
// Loading Pango and starting fontconfig costs more than the rest of the
// program's start-up, and a script may never measure or draw text: the layer
// starts on its first use after TQGPlatformTextInitialize asked for it.
bool s_start_pending;
// Whether text can be measured by shaping alone (TQG_PANGO_MEASURE_FUNCTIONS).
bool s_shaping_bound;

template <typename F>
bool Bind(void *library, const char *name, F &r_function)
{
    r_function = reinterpret_cast<F>(dlsym(library, name));
    return r_function != nullptr;
}

void *Open(const char *file)
{
    return dlopen(file, RTLD_NOW | RTLD_GLOBAL);
}

// What binding found: the text layer needs the common sets, the font table
// the Cairo set as well. The libraries stay loaded: GLib's type system cannot
// be unloaded.
struct Binding
{
    bool common;
    bool cairo;
};

#define BIND_FUNCTION(function) &&Bind(t_library, #function, s_api.function)
#define BIND_SET(file, functions) ((t_library = Open(file)) != nullptr functions(BIND_FUNCTION))

Binding BindLibraries()
{
    void *t_library = nullptr;
    Binding t_binding;
    t_binding.common = BIND_SET("libglib-2.0.so.0", TQG_PANGO_GLIB_FUNCTIONS) &&
                       BIND_SET("libgobject-2.0.so.0", TQG_PANGO_GOBJECT_FUNCTIONS) &&
                       BIND_SET("libpango-1.0.so.0", TQG_PANGO_FUNCTIONS) &&
                       BIND_SET("libpangoft2-1.0.so.0", TQG_PANGO_FT2_FUNCTIONS);
    if (t_binding.common)
    {
        Bind(Open("libpango-1.0.so.0"), "pango_layout_get_line_readonly", s_api.pango_layout_get_line_readonly);
        // The sets above are loaded globally: the optional functions are
        // found in whichever of them holds each.
#define BIND_OPTIONAL(function) &&Bind(RTLD_DEFAULT, #function, s_api.function)
        s_shaping_bound = true TQG_PANGO_MEASURE_FUNCTIONS(BIND_OPTIONAL);
#undef BIND_OPTIONAL
    }
    t_binding.cairo = t_binding.common && BIND_SET("libpangocairo-1.0.so.0", TQG_PANGO_CAIRO_FUNCTIONS);
    return t_binding;
}

#undef BIND_SET
#undef BIND_FUNCTION

const Binding &Bound()
{
    static const Binding s_binding = BindLibraries();
    return s_binding;
}

void SetMatrix(const TQGAffineTransform &transform, bool with_translation)
{
    PangoMatrix t_matrix = {transform.a, transform.c, transform.b, transform.d,
                            with_translation ? transform.tx : 0.0, with_translation ? transform.ty : 0.0};
    s_api.pango_context_set_matrix(s_context, &t_matrix);
    // The layout caches its runs: it must hear of the new matrix.
    s_api.pango_layout_context_changed(s_layout);
}

// The text as NUL-terminated UTF-8 in r_utf8 (the caller deallocates it);
// false when it cannot be converted.
bool ToUTF8(const void *text, uint32_t byte_length, uint8_t *&r_utf8, uindex_t &r_size)
{
    const unichar_t *t_chars = static_cast<const unichar_t *>(text);
    uindex_t t_count = byte_length / 2;
    r_size = TQUnicodeConvertUTF16ToUTF8(t_chars, t_count, nullptr, 0);
    if (!TQMemoryAllocate(size_t(r_size) + 1, r_utf8))
        return false;
    TQUnicodeConvertUTF16ToUTF8(t_chars, t_count, r_utf8, r_size);
    r_utf8[r_size] = 0;
    return true;
}

// Sets the layout's text (as UTF-8) and font; false when the text cannot be
// converted.
bool SetText(const void *text, uint32_t byte_length, const TQGFont &font)
{
    uint8_t *t_utf8;
    uindex_t t_size;
    if (!ToUTF8(text, byte_length, t_utf8, t_size))
        return false;
    s_api.pango_layout_set_font_description(s_layout, static_cast<const PangoFontDescription *>(font.platform_font));
    s_api.pango_layout_set_text(s_layout, reinterpret_cast<const char *>(t_utf8), -1);
    TQMemoryDeallocate(t_utf8);
    return true;
}

// Only a layout breaks lines and expands tabs: text without line breaks or
// control characters measures the same shaped alone, at a fraction of the
// cost of a layout.
bool ShapesAlone(const void *text, uint32_t byte_length)
{
    const unichar_t *t_chars = static_cast<const unichar_t *>(text);
    for (uindex_t i = 0; i < byte_length / 2; i++)
        if (t_chars[i] < 0x20 || (t_chars[i] >= 0x7F && t_chars[i] <= 0x9F) || t_chars[i] == 0x2028 ||
            t_chars[i] == 0x2029)
            return false;
    return true;
}

// The logical width in pixels of a line of the text, as the layout's
// measure rounds it; false when the text cannot be converted.
bool MeasureShaped(const void *text, uint32_t byte_length, const TQGFont &font, float &r_width)
{
    uint8_t *t_utf8;
    uindex_t t_size;
    if (!ToUTF8(text, byte_length, t_utf8, t_size))
        return false;
    const char *t_chars = reinterpret_cast<const char *>(t_utf8);
    // The font as an attribute over the text merges with the context's as
    // the layout's own font does.
    PangoAttrList *t_attributes = s_api.pango_attr_list_new();
    s_api.pango_attr_list_insert(t_attributes, s_api.pango_attr_font_desc_new(
                                                   static_cast<const PangoFontDescription *>(font.platform_font)));
    GList *t_items = s_api.pango_itemize(s_context, t_chars, 0, int(t_size), t_attributes, nullptr);
    PangoGlyphString *t_glyphs = s_api.pango_glyph_string_new();
    PangoShapeFlags t_flags =
        s_api.pango_context_get_round_glyph_positions(s_context) ? PANGO_SHAPE_ROUND_POSITIONS : PANGO_SHAPE_NONE;
    int64_t t_width = 0;
    for (GList *t_link = t_items; t_link != nullptr; t_link = t_link->next)
    {
        PangoItem *t_item = static_cast<PangoItem *>(t_link->data);
        s_api.pango_shape_with_flags(t_chars + t_item->offset, t_item->length, t_chars, int(t_size),
                                     &t_item->analysis, t_glyphs, t_flags);
        t_width += s_api.pango_glyph_string_get_width(t_glyphs);
        s_api.pango_item_free(t_item);
    }
    s_api.g_list_free(t_items);
    s_api.pango_glyph_string_free(t_glyphs);
    s_api.pango_attr_list_unref(t_attributes);
    TQMemoryDeallocate(t_utf8);
    // The layout's pixel extents round the logical box outwards.
    r_width = float((t_width + PANGO_SCALE - 1) >> 10);
    return true;
}

PangoLayoutLine *FirstLine()
{
    return s_api.pango_layout_get_line_readonly != nullptr ? s_api.pango_layout_get_line_readonly(s_layout, 0)
                                                           : s_api.pango_layout_get_line(s_layout, 0);
}

TQGRectangle FromPango(const PangoRectangle &rect)
{
    constexpr float kScale = 0.0009765625f;
    return TQGRectangle{rect.x * kScale, rect.y * kScale, rect.width * kScale, rect.height * kScale};
}

// Lays the run out under matrix: its first line, or none when the text
// cannot be converted or has no line.
PangoLayoutLine *LayOutFirstLine(const void *text, uint32_t byte_length, const TQGFont &font,
                                 const TQGAffineTransform &matrix)
{
    SetMatrix(matrix, true);
    return SetText(text, byte_length, font) ? FirstLine() : nullptr;
}

// Lays the run out under matrix and answers its first line's ink or logical
// extents in pixels; false when the text cannot be converted or has no line.
bool FirstLineExtents(const void *text, uint32_t byte_length, const TQGFont &font, const TQGAffineTransform &matrix,
                      bool ink, TQGRectangle &r_extents)
{
    PangoLayoutLine *t_line = LayOutFirstLine(text, byte_length, font, matrix);
    if (t_line == nullptr)
        return false;
    PangoRectangle t_extents;
    s_api.pango_layout_line_get_extents(t_line, ink ? &t_extents : nullptr, ink ? nullptr : &t_extents);
    r_extents = FromPango(t_extents);
    return true;
}

void Start()
{
    if (!Bound().common)
        return;
    s_font_map = s_api.pango_ft2_font_map_new();
    if (s_font_map != nullptr)
        s_context = s_api.pango_font_map_create_context(s_font_map);
    if (s_context != nullptr)
        s_layout = s_api.pango_layout_new(s_context);
    s_available = s_layout != nullptr;
}

bool Available()
{
    if (s_start_pending)
    {
        s_start_pending = false;
        Start();
    }
    return s_available;
}

} // namespace

void TQGPlatformTextInitialize()
{
    // A second start replaces the first layer's objects.
    TQGPlatformTextFinalize();
    s_start_pending = true;
}

void TQGPlatformTextFinalize()
{
    for (void **t_object : {reinterpret_cast<void **>(&s_layout), reinterpret_cast<void **>(&s_context),
                            reinterpret_cast<void **>(&s_font_map)})
    {
        if (*t_object != nullptr)
            s_api.g_object_unref(*t_object);
        *t_object = nullptr;
    }
    s_available = false;
    s_start_pending = false;
}

bool TQGPlatformTextIsAvailable()
{
    return Available();
}

const TQGPangoApi *TQGPlatformTextGetPangoApi()
{
    return Bound().cairo ? &s_api : nullptr;
}

float TQGContextMeasurePlatformTextUncached(TQGContext *, const void *text, uint32_t byte_length,
                                           const TQGFont &font, const TQGAffineTransform &transform)
{
    if (!Available())
        return 0.0f;
    // Measured under the transform the cache keys the result by.
    SetMatrix(transform, false);
    float t_width;
    if (s_shaping_bound && ShapesAlone(text, byte_length))
        return MeasureShaped(text, byte_length, font, t_width) ? t_width : 0.0f;
    if (!SetText(text, byte_length, font))
        return 0.0f;
    PangoRectangle t_logical;
    s_api.pango_layout_get_pixel_extents(s_layout, nullptr, &t_logical);
    return float(t_logical.width);
}

bool TQGContextMeasurePlatformTextBounds(TQGContext *, const void *text, uint32_t byte_length, const TQGFont &font,
                                         const TQGAffineTransform &, TQGRectangle &r_bounds)
{
    return Available() &&
           FirstLineExtents(text, byte_length, font, TQGAffineTransformMakeIdentity(), true, r_bounds);
}

bool TQGPlatformTextLayoutLine(const void *text, uint32_t byte_length, const TQGFont &font,
                               const TQGAffineTransform &matrix, TQGRectangle &r_extents)
{
    PangoLayoutLine *t_line = Available() ? LayOutFirstLine(text, byte_length, font, matrix) : nullptr;
    if (t_line == nullptr)
        return false;
    // Marks over capitals can reach above the font's ascent: what is drawn
    // covers the ink as well as the logical box.
    PangoRectangle t_ink, t_logical;
    s_api.pango_layout_line_get_extents(t_line, &t_ink, &t_logical);
    r_extents = TQGRectUnion(FromPango(t_ink), FromPango(t_logical));
    return true;
}

void TQGPlatformTextRenderLine(const TQGAffineTransform &matrix, uint8_t *grey, int32_t width, int32_t height)
{
    if (!Available())
        return;
    SetMatrix(matrix, true);
    PangoLayoutLine *t_line = FirstLine();
    if (t_line == nullptr)
        return;
    FT_Bitmap t_bitmap = {};
    t_bitmap.rows = unsigned(height);
    t_bitmap.width = unsigned(width);
    t_bitmap.pitch = width;
    t_bitmap.buffer = grey;
    t_bitmap.num_grays = 256;
    t_bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    s_api.pango_ft2_render_layout_line(&t_bitmap, t_line, 0, 0);
}
