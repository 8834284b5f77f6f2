#include "graphics/platform-text.h"

#include "graphics/text-cache.h"
#include "foundation/memory.h"
#include "foundation/unicode.h"

// Windows draws text through the system (platform-text-windows.cpp).
#if !defined(_WIN32)
#include <pango/pangoft2.h>

#include <dlfcn.h>
#endif

#include <cstring>
#include <initializer_list>

#if !defined(_WIN32)
namespace
{

// Every function bound from the four libraries, by name.
struct PangoApi
{
    decltype(&g_object_unref) object_unref;
    decltype(&pango_ft2_font_map_new) ft2_font_map_new;
    decltype(&pango_font_map_create_context) font_map_create_context;
    decltype(&pango_ft2_render_layout_line) ft2_render_layout_line;
    decltype(&pango_layout_new) layout_new;
    decltype(&pango_layout_set_text) layout_set_text;
    decltype(&pango_layout_set_font_description) layout_set_font_description;
    decltype(&pango_layout_get_line_readonly) layout_get_line_readonly;  // optional
    decltype(&pango_layout_get_line) layout_get_line;
    decltype(&pango_layout_line_get_extents) layout_line_get_extents;
    decltype(&pango_layout_get_pixel_extents) layout_get_pixel_extents;
    decltype(&pango_layout_context_changed) layout_context_changed;
    decltype(&pango_context_set_matrix) context_set_matrix;
};

PangoApi s_api;
void *s_libraries[4];
PangoFontMap *s_font_map;
PangoContext *s_context;
PangoLayout *s_layout;
bool s_available;
// Loading Pango and starting fontconfig costs more than the rest of the
// program's start-up, and a script may never measure or draw text: the layer
// starts on its first use after TQGPlatformTextInitialize asked for it.
bool s_start_pending;

template <typename F>
bool Bind(void *library, const char *name, F &r_function)
{
    r_function = reinterpret_cast<F>(dlsym(library, name));
    return r_function != nullptr;
}

bool LoadLibraries()
{
    static const char *const kNames[] = {"libglib-2.0.so.0", "libgobject-2.0.so.0", "libpango-1.0.so.0",
                                         "libpangoft2-1.0.so.0"};
    for (int i = 0; i < 4; i++)
    {
        s_libraries[i] = dlopen(kNames[i], RTLD_NOW | RTLD_GLOBAL);
        if (s_libraries[i] == nullptr)
            return false;
    }
    void *t_gobject = s_libraries[1], *t_pango = s_libraries[2], *t_ft2 = s_libraries[3];
    Bind(t_pango, "pango_layout_get_line_readonly", s_api.layout_get_line_readonly);
    return Bind(t_gobject, "g_object_unref", s_api.object_unref) &&
           Bind(t_ft2, "pango_ft2_font_map_new", s_api.ft2_font_map_new) &&
           Bind(t_pango, "pango_font_map_create_context", s_api.font_map_create_context) &&
           Bind(t_ft2, "pango_ft2_render_layout_line", s_api.ft2_render_layout_line) &&
           Bind(t_pango, "pango_layout_new", s_api.layout_new) &&
           Bind(t_pango, "pango_layout_set_text", s_api.layout_set_text) &&
           Bind(t_pango, "pango_layout_set_font_description", s_api.layout_set_font_description) &&
           Bind(t_pango, "pango_layout_get_line", s_api.layout_get_line) &&
           Bind(t_pango, "pango_layout_line_get_extents", s_api.layout_line_get_extents) &&
           Bind(t_pango, "pango_layout_get_pixel_extents", s_api.layout_get_pixel_extents) &&
           Bind(t_pango, "pango_layout_context_changed", s_api.layout_context_changed) &&
           Bind(t_pango, "pango_context_set_matrix", s_api.context_set_matrix);
}

void SetMatrix(const TQGAffineTransform &transform, bool with_translation)
{
    PangoMatrix t_matrix = {transform.a, transform.c, transform.b, transform.d,
                            with_translation ? transform.tx : 0.0, with_translation ? transform.ty : 0.0};
    s_api.context_set_matrix(s_context, &t_matrix);
    // The layout caches its runs: it must hear of the new matrix.
    s_api.layout_context_changed(s_layout);
}

// Sets the layout's text (as UTF-8) and font; false when the text cannot be
// converted.
bool SetText(const void *text, uint32_t byte_length, const TQGFont &font)
{
    const unichar_t *t_chars = static_cast<const unichar_t *>(text);
    uindex_t t_count = byte_length / 2;
    uindex_t t_size = TQUnicodeConvertUTF16ToUTF8(t_chars, t_count, nullptr, 0);
    uint8_t *t_utf8;
    if (!TQMemoryAllocate(size_t(t_size) + 1, t_utf8))
        return false;
    TQUnicodeConvertUTF16ToUTF8(t_chars, t_count, t_utf8, t_size);
    t_utf8[t_size] = 0;
    s_api.layout_set_font_description(s_layout, static_cast<const PangoFontDescription *>(font.platform_font));
    s_api.layout_set_text(s_layout, reinterpret_cast<const char *>(t_utf8), -1);
    TQMemoryDeallocate(t_utf8);
    return true;
}

PangoLayoutLine *FirstLine()
{
    return s_api.layout_get_line_readonly != nullptr ? s_api.layout_get_line_readonly(s_layout, 0)
                                                     : s_api.layout_get_line(s_layout, 0);
}

TQGRectangle FromPango(const PangoRectangle &rect)
{
    constexpr float kScale = 0.0009765625f;
    return TQGRectangle{rect.x * kScale, rect.y * kScale, rect.width * kScale, rect.height * kScale};
}

// Lays the run out under matrix and answers its first line's ink or logical
// extents in pixels; false when the text cannot be converted or has no line.
bool FirstLineExtents(const void *text, uint32_t byte_length, const TQGFont &font, const TQGAffineTransform &matrix,
                      bool ink, TQGRectangle &r_extents)
{
    SetMatrix(matrix, true);
    if (!SetText(text, byte_length, font))
        return false;
    PangoLayoutLine *t_line = FirstLine();
    if (t_line == nullptr)
        return false;
    PangoRectangle t_extents;
    s_api.layout_line_get_extents(t_line, ink ? &t_extents : nullptr, ink ? nullptr : &t_extents);
    r_extents = FromPango(t_extents);
    return true;
}

void Start()
{
    if (!LoadLibraries())
        return;
    s_font_map = s_api.ft2_font_map_new();
    if (s_font_map != nullptr)
        s_context = s_api.font_map_create_context(s_font_map);
    if (s_context != nullptr)
        s_layout = s_api.layout_new(s_context);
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
            s_api.object_unref(*t_object);
        *t_object = nullptr;
    }
    s_available = false;
    s_start_pending = false;
    // The libraries stay loaded: GLib's type system cannot be unloaded.
}

bool TQGPlatformTextIsAvailable()
{
    return Available();
}

float TQGContextMeasurePlatformTextUncached(TQGContext *, const void *text, uint32_t byte_length,
                                           const TQGFont &font, const TQGAffineTransform &transform)
{
    if (!Available())
        return 0.0f;
    // Measured under the transform the cache keys the result by.
    SetMatrix(transform, false);
    if (!SetText(text, byte_length, font))
        return 0.0f;
    PangoRectangle t_logical;
    s_api.layout_get_pixel_extents(s_layout, nullptr, &t_logical);
    return float(t_logical.width);
}

bool TQGContextMeasurePlatformTextBounds(TQGContext *, const void *text, uint32_t byte_length, const TQGFont &font,
                                         const TQGAffineTransform &, TQGRectangle &r_bounds)
{
    return Available() &&
           FirstLineExtents(text, byte_length, font, TQGAffineTransformMakeIdentity(), true, r_bounds);
}

#endif

float TQGContextMeasurePlatformText(TQGContext *context, const void *text, uint32_t byte_length,
                                    const TQGFont &font, const TQGAffineTransform &transform)
{
    if (text == nullptr || byte_length == 0)
        return 0.0f;
    if (byte_length > 0xFFFF)
        return TQGContextMeasurePlatformTextUncached(context, text, byte_length, font, transform);
    if (g_text_cache == nullptr)
        return 0.0f;

    // The run, its length, the font's identity and size word, the linear
    // part of the transform: the translation does not change a width.
    uintptr_t t_font = reinterpret_cast<uintptr_t>(font.platform_font);
    uint16_t t_size_word = uint16_t((font.size & 0x3FFF) | (font.fixed_advance != 0 ? 0x4000 : 0) |
                                    (font.flag ? 0x8000 : 0));
    float t_linear[4] = {transform.a, transform.b, transform.c, transform.d};
    uint32_t t_key_length = byte_length + 4 + uint32_t(sizeof t_font) + 2 + 16;
    uint8_t *t_key;
    if (!TQMemoryAllocate(t_key_length, t_key))
        return 0.0f;
    uint8_t *t_at = t_key;
    memcpy(t_at, text, byte_length), t_at += byte_length;
    memcpy(t_at, &byte_length, 4), t_at += 4;
    memcpy(t_at, &t_font, sizeof t_font), t_at += sizeof t_font;
    memcpy(t_at, &t_size_word, 2), t_at += 2;
    memcpy(t_at, t_linear, 16);

    if (const void *t_hit = TQGCacheFind(g_text_cache, t_key, t_key_length))
    {
        float t_width;
        memcpy(&t_width, t_hit, 4);
        TQMemoryDeallocate(t_key);
        return t_width;
    }
    float t_width = TQGContextMeasurePlatformTextUncached(context, text, byte_length, font, transform);
    TQGCacheAdd(g_text_cache, t_key, t_key_length, &t_width, 4);
    return t_width;
}

#if !defined(_WIN32)
bool TQGPlatformTextLayoutLine(const void *text, uint32_t byte_length, const TQGFont &font,
                               const TQGAffineTransform &matrix, TQGRectangle &r_logical)
{
    return Available() && FirstLineExtents(text, byte_length, font, matrix, false, r_logical);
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
    s_api.ft2_render_layout_line(&t_bitmap, t_line, 0, 0);
}
#endif
