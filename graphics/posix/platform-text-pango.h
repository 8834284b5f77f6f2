// The program's one binding of Pango, with the GLib calls it needs and its
// FreeType and Cairo back ends, loaded at run time by soname and bound once
// for the process. The text layer draws and measures through it; the Linux
// font table makes, lists and measures fonts through it.
#pragma once

#include <glib.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangoft2.h>

// Per library, the functions every user needs: none may be missing.
#define TQG_PANGO_GLIB_FUNCTIONS(F) F(g_free)
#define TQG_PANGO_GOBJECT_FUNCTIONS(F) F(g_object_unref)
#define TQG_PANGO_FUNCTIONS(F)                                                                                \
    F(pango_font_map_create_context) F(pango_context_set_matrix) F(pango_context_load_font)                  \
    F(pango_context_get_metrics) F(pango_context_list_families) F(pango_layout_new) F(pango_layout_set_text)  \
    F(pango_layout_get_text) F(pango_layout_set_font_description) F(pango_layout_get_line)                    \
    F(pango_layout_line_get_extents) F(pango_layout_get_pixel_extents) F(pango_layout_context_changed)        \
    F(pango_layout_get_iter) F(pango_layout_iter_get_run_readonly) F(pango_layout_iter_next_run)              \
    F(pango_layout_iter_free) F(pango_font_description_new) F(pango_font_description_free)                   \
    F(pango_font_description_set_family) F(pango_font_description_set_absolute_size)                        \
    F(pango_font_description_set_style) F(pango_font_description_set_weight)                                 \
    F(pango_font_description_set_stretch) F(pango_font_describe) F(pango_font_metrics_get_strikethrough_position) \
    F(pango_font_metrics_get_underline_thickness) F(pango_font_metrics_unref) F(pango_font_family_get_name)  \
    F(pango_font_family_list_faces) F(pango_font_face_get_face_name) F(pango_font_face_list_sizes)
#define TQG_PANGO_FT2_FUNCTIONS(F)                                                                            \
    F(pango_ft2_font_map_new) F(pango_ft2_render_layout_line) F(pango_fc_font_lock_face)                     \
    F(pango_fc_font_unlock_face) F(pango_fc_font_get_pattern)
// Only the font table takes Pango's Cairo font map: the text layer works
// without this library.
#define TQG_PANGO_CAIRO_FUNCTIONS(F) F(pango_cairo_font_map_get_default)

// Optional (see TQGPangoApi).
#define TQG_PANGO_MEASURE_FUNCTIONS(F)                                                                        \
    F(pango_itemize) F(pango_shape_with_flags) F(pango_glyph_string_new) F(pango_glyph_string_free)          \
    F(pango_glyph_string_get_width) F(pango_item_free) F(pango_attr_list_new) F(pango_attr_list_unref)      \
    F(pango_attr_list_insert) F(pango_attr_font_desc_new) F(pango_context_get_round_glyph_positions) F(g_list_free)

#define TQG_PANGO_FIELD(function) decltype(&::function) function;

struct TQGPangoApi
{
    // Locking a face is how FreeType metrics are read; newer Pango marks it
    // deprecated but still provides it.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    TQG_PANGO_GLIB_FUNCTIONS(TQG_PANGO_FIELD)
    TQG_PANGO_GOBJECT_FUNCTIONS(TQG_PANGO_FIELD)
    TQG_PANGO_FUNCTIONS(TQG_PANGO_FIELD)
    TQG_PANGO_FT2_FUNCTIONS(TQG_PANGO_FIELD)
    TQG_PANGO_CAIRO_FUNCTIONS(TQG_PANGO_FIELD)
    G_GNUC_END_IGNORE_DEPRECATIONS
    // Optional: absent from older Pango, which then reads the line mutably.
    decltype(&::pango_layout_get_line_readonly) pango_layout_get_line_readonly;
    // Optional: the measure that shapes without a layout; the layout's
    // measure serves when any is missing.
    TQG_PANGO_MEASURE_FUNCTIONS(TQG_PANGO_FIELD)
};

#undef TQG_PANGO_FIELD

// The bound table, binding it on the first call; nullptr when a library or
// a function of any set above is missing. Later calls answer what the first
// found.
const TQGPangoApi *TQGPlatformTextGetPangoApi();
