#include "platform/linux/font-table.h"
#include "platform/linux/gtk-control-style.h"

#include "engine/render/font-table.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/string-encoding.h"
#include "foundation/unicode.h"
#include "graphics/posix/platform-text-pango.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdio>
#include <new>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The font record the table hands out.
struct PangoFontRecord : TQPlatformFont
{
    float strike_offset;
    TQNameRef name;
    uint16_t style;
    PangoFontRecord *next;
};

std::string ToUTF8(TQStringRef text)
{
    char *t_chars = nullptr;
    if (!TQStringConvertToUTF8String(text, t_chars))
        return std::string();
    std::string t_text(t_chars);
    TQMemoryDeallocate(t_chars);
    return t_text;
}

// Lines of UTF-8 text, joined by line feeds.
class Lines
{
public:
    void add(const char *text)
    {
        if (m_count++ != 0)
            m_bytes.push_back('\n');
        m_bytes.insert(m_bytes.end(), text, text + strlen(text));
    }
    bool make(TQStringRef &r_list) const
    {
        return TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(m_bytes.data()), uindex_t(m_bytes.size()),
                                       kTQStringEncodingUTF8, false, r_list);
    }

private:
    std::vector<char> m_bytes;
    uindex_t m_count = 0;
};

// The family a special name stands for: the GTK style font of a control
// kind. Empty for other names, and when the desktop's styles cannot be read.
std::string ControlThemeFamily(TQNameRef name)
{
    static const struct
    {
        const char *name;
        int32_t kind;
    } kSpecialNames[] = {
        {"(Styled Text)", 7}, {"(Text)", 7}, {"(Menu)", 9}, {"(Message)", 1}, {"(Tooltip)", 6}, {"(System)", 0},
    };
    for (const auto &t_special : kSpecialNames)
    {
        if (!TQStringIsEqualToCString(TQNameGetString(name), t_special.name, kTQStringCompareCaseless))
            continue;
        TQStringRef t_family = nullptr;
        if (!TQPlatformGetControlThemeFontName(t_special.kind, 0, 0, 0, t_family))
            return std::string();
        std::string t_text = ToUTF8(t_family);
        TQValueRelease(t_family);
        return t_text;
    }
    return std::string();
}

class TQPangoFontTable : public TQFontTable
{
public:
    ~TQPangoFontTable() override
    {
        if (m_layout != nullptr)
            m_api->g_object_unref(m_layout);
        if (m_context != nullptr)
            m_api->g_object_unref(m_context);
        while (m_fonts != nullptr)
        {
            PangoFontRecord *t_font = m_fonts;
            m_fonts = t_font->next;
            TQValueRelease(t_font->name);
            if (t_font->description != nullptr)
                m_api->pango_font_description_free(static_cast<PangoFontDescription *>(t_font->description));
            delete t_font;
        }
    }

    bool initialize() override
    {
        m_api = TQGPlatformTextGetPangoApi();
        if (m_api == nullptr)
            return false;
        m_font_map = m_api->pango_cairo_font_map_get_default();
        if (m_font_map == nullptr)
            return false;
        m_context = m_api->pango_font_map_create_context(m_font_map);
        if (m_context == nullptr)
            return false;
        m_layout = m_api->pango_layout_new(m_context);
        return m_layout != nullptr;
    }

    TQPlatformFont *createFont(TQNameRef name, uint16_t &x_size, uint16_t style, bool) override
    {
        uint16_t t_size = x_size;
        for (PangoFontRecord *t_font = m_fonts; t_font != nullptr; t_font = t_font->next)
            if (t_font->size == t_size && t_font->style == style && TQNameIsEqualToCaseless(t_font->name, name))
                return t_font;
        PangoFontRecord *t_font = new (std::nothrow) PangoFontRecord();
        if (t_font == nullptr)
            return nullptr;
        PangoFontDescription *t_description = m_api->pango_font_description_new();
        if (t_description == nullptr)
        {
            delete t_font;
            return nullptr;
        }
        t_font->name = TQValueRetain(name);
        t_font->size = t_size;
        t_font->style = style;
        t_font->description = t_description;
        t_font->next = m_fonts;
        m_fonts = t_font;

        std::string t_family = ControlThemeFamily(name);
        if (t_family.empty())
        {
            t_family = ToUTF8(TQNameGetString(name));
            size_t t_comma = t_family.find(',');
            if (t_comma != std::string::npos)
                t_family.resize(t_comma);
        }
        m_api->pango_font_description_set_family(t_description, t_family.c_str());
        m_api->pango_font_description_set_absolute_size(t_description, double(t_size) * PANGO_SCALE);
        if ((style & 0x300) != 0)
            m_api->pango_font_description_set_style(t_description, PANGO_STYLE_ITALIC);
        if ((style & 0xF) > 5)
            m_api->pango_font_description_set_weight(t_description, PANGO_WEIGHT_BOLD);
        if ((style & 0xF0) > 0x50)
            m_api->pango_font_description_set_stretch(t_description, PANGO_STRETCH_EXPANDED);
        else if ((style & 0xF0) < 0x50)
            m_api->pango_font_description_set_stretch(t_description, PANGO_STRETCH_CONDENSED);
        readMetrics(*t_font);
        return t_font;
    }

    bool listFamilies(TQNameRef, TQStringRef &r_list) override
    {
        PangoFontFamily **t_families = nullptr;
        int t_count = 0;
        m_api->pango_context_list_families(m_context, &t_families, &t_count);
        Lines t_lines;
        for (int i = 0; i < t_count; i++)
            t_lines.add(m_api->pango_font_family_get_name(t_families[i]));
        m_api->g_free(t_families);
        return t_lines.make(r_list);
    }

    bool listSizes(TQStringRef family, TQStringRef &r_list) override
    {
        Lines t_lines;
        PangoFontFamily *t_family = findFamily(family);
        if (t_family != nullptr)
        {
            PangoFontFace **t_faces = nullptr;
            int t_face_count = 0;
            m_api->pango_font_family_list_faces(t_family, &t_faces, &t_face_count);
            if (t_face_count > 0)
            {
                int *t_sizes = nullptr;
                int t_size_count = 0;
                m_api->pango_font_face_list_sizes(t_faces[0], &t_sizes, &t_size_count);
                if (t_sizes == nullptr)
                    t_lines.add("0");
                for (int i = 0; i < t_size_count; i++)
                {
                    char t_number[16];
                    snprintf(t_number, sizeof t_number, "%d", t_sizes[i] / PANGO_SCALE);
                    t_lines.add(t_number);
                }
                m_api->g_free(t_sizes);
            }
            m_api->g_free(t_faces);
        }
        return t_lines.make(r_list);
    }

    bool listStyles(TQStringRef family, uint16_t, TQStringRef &r_list) override
    {
        Lines t_lines;
        PangoFontFamily **t_families = nullptr;
        int t_count = 0;
        m_api->pango_context_list_families(m_context, &t_families, &t_count);
        std::string t_wanted = ToUTF8(family);
        for (int i = 0; i < t_count; i++)
        {
            if (!SameFamily(m_api->pango_font_family_get_name(t_families[i]), t_wanted))
                continue;
            PangoFontFace **t_faces = nullptr;
            int t_face_count = 0;
            m_api->pango_font_family_list_faces(t_families[i], &t_faces, &t_face_count);
            for (int j = 0; j < t_face_count; j++)
                t_lines.add(m_api->pango_font_face_get_face_name(t_faces[j]));
            m_api->g_free(t_faces);
        }
        m_api->g_free(t_families);
        return t_lines.make(r_list);
    }

    bool describeFont(TQNameRef &r_name, uint16_t &r_size, uint16_t &r_style, bool &r_printer,
                      TQPlatformFont *font) override
    {
        getFontAttributes(font, r_name, r_size, r_style);
        r_printer = false;
        return true;
    }

    void getFontAttributes(TQPlatformFont *font, TQNameRef &r_name, uint16_t &r_size, uint16_t &r_style) override
    {
        const PangoFontRecord &t_font = *static_cast<PangoFontRecord *>(font);
        r_name = t_font.name;
        r_size = t_font.size;
        r_style = t_font.style;
    }

    int32_t measureText(TQPlatformFont *font, const void *chars, uint32_t byte_length, bool utf16) override
    {
        if (font == nullptr || byte_length == 0)
            return 0;
        TQStringRef t_text;
        bool t_made = utf16 ? TQStringCreateWithChars(static_cast<const unichar_t *>(chars), byte_length / 2, t_text)
                            : TQStringCreateWithNativeChars(static_cast<const char_t *>(chars), byte_length, t_text);
        if (!t_made)
            return 0;
        std::string t_utf8 = ToUTF8(t_text);
        TQValueRelease(t_text);
        m_api->pango_layout_set_font_description(m_layout, static_cast<PangoFontDescription *>(font->description));
        m_api->pango_layout_set_text(m_layout, t_utf8.c_str(), int(t_utf8.size()));
        PangoRectangle t_logical;
        m_api->pango_layout_get_pixel_extents(m_layout, nullptr, &t_logical);
        return t_logical.width;
    }

    bool shapeText(const unichar_t *chars, uindex_t count, TQPlatformFont *font, TQFontShapeCallback callback,
                   void *context) override
    {
        if (font == nullptr)
            return false;
        TQStringRef t_text = nullptr;
        if (!TQStringCreateWithChars(chars, count, t_text))
            return false;
        char *t_utf8 = nullptr;
        bool t_converted = TQStringConvertToUTF8String(t_text, t_utf8);
        TQValueRelease(t_text);
        if (!t_converted)
            return false;
        m_api->pango_layout_set_font_description(m_layout, static_cast<PangoFontDescription *>(font->description));
        m_api->pango_layout_set_text(m_layout, t_utf8, int(strlen(t_utf8)));
        TQMemoryDeallocate(t_utf8);

        const char *t_layout_text = m_api->pango_layout_get_text(m_layout);
        PangoLayoutIter *t_iter = m_api->pango_layout_get_iter(m_layout);
        if (t_iter == nullptr)
            return false;
        bool t_done = true;
        double t_pen = 0.0;
        do
        {
            PangoLayoutRun *t_run = m_api->pango_layout_iter_get_run_readonly(t_iter);
            // Line ends are walked as runs without glyphs.
            if (t_run == nullptr)
                continue;
            if (!shapeRun(t_layout_text, *t_run, t_pen, callback, context))
            {
                t_done = false;
                break;
            }
        } while (m_api->pango_layout_iter_next_run(t_iter));
        m_api->pango_layout_iter_free(t_iter);
        return t_done;
    }

private:
    // One run: its glyphs at their pen positions, its text as UTF-16 and,
    // per unit, the first glyph of the unit's cluster.
    bool shapeRun(const char *text, const PangoLayoutRun &run, double &x_pen, TQFontShapeCallback callback,
                  void *context) const
    {
        const PangoGlyphString &t_string = *run.glyphs;
        const uint8_t *t_bytes = reinterpret_cast<const uint8_t *>(text) + run.item->offset;
        int32_t t_length = run.item->length;

        // The unit each byte of the run's text starts: a lead byte starts a
        // unit, a four-byte sequence two.
        std::vector<unichar_t> t_units;
        std::vector<uindex_t> t_unit_of_byte(size_t(t_length) + 1, 0);
        for (int32_t i = 0; i < t_length;)
        {
            uint8_t b = t_bytes[i];
            int32_t t_size = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            if (i + t_size > t_length)
                return false;
            uint32_t t_code = t_size == 1 ? b : t_size == 2 ? b & 0x1F : t_size == 3 ? b & 0x0F : b & 0x07;
            for (int32_t k = 1; k < t_size; k++)
                t_code = (t_code << 6) | (t_bytes[i + k] & 0x3F);
            for (int32_t k = 0; k < t_size; k++)
                t_unit_of_byte[size_t(i + k)] = uindex_t(t_units.size());
            if (t_code >= 0x10000)
            {
                t_code -= 0x10000;
                t_units.push_back(unichar_t(0xD800 + (t_code >> 10)));
                t_units.push_back(unichar_t(0xDC00 + (t_code & 0x3FF)));
            }
            else
                t_units.push_back(unichar_t(t_code));
            i += t_size;
        }

        std::vector<TQFontGlyph> t_glyphs(size_t(t_string.num_glyphs));
        std::vector<uint16_t> t_clusters(t_units.size(), 0xFFFF);
        std::vector<bool> t_set(t_units.size(), false);
        for (int i = 0; i < t_string.num_glyphs; i++)
        {
            const PangoGlyphInfo &t_info = t_string.glyphs[i];
            t_glyphs[size_t(i)] = TQFontGlyph{t_info.glyph, x_pen + double(t_info.geometry.x_offset) / PANGO_SCALE,
                                              double(t_info.geometry.y_offset) / PANGO_SCALE};
            x_pen += double(t_info.geometry.width) / PANGO_SCALE;
            int t_byte = t_string.log_clusters[i];
            if (t_byte < 0 || t_byte >= t_length)
                continue;
            uindex_t t_unit = t_unit_of_byte[size_t(t_byte)];
            if (!t_set[t_unit])
            {
                t_clusters[t_unit] = uint16_t(i);
                t_set[t_unit] = true;
            }
        }
        for (size_t u = 1; u < t_clusters.size(); u++)
            if (!t_set[u])
                t_clusters[u] = t_clusters[u - 1];

        TQFontGlyphRun t_record = {t_units.data(),          t_clusters.data(),        uindex_t(t_units.size()),
                                   t_glyphs.data(),         uindex_t(t_glyphs.size()), run.item->analysis.font,
                                   faceFile(run.item->analysis.font)};
        callback(context, t_record);
        return true;
    }

    // Every font of Pango's Cairo font map on Linux is a fontconfig font,
    // whose resolved pattern names the file and what is synthesised.
    TQFontFaceFile faceFile(PangoFont *font) const
    {
        TQFontFaceFile t_face = {nullptr, 0, false, false};
        FcPattern *t_pattern =
            font != nullptr ? m_api->pango_fc_font_get_pattern(reinterpret_cast<PangoFcFont *>(font)) : nullptr;
        FcChar8 *t_file = nullptr;
        if (t_pattern == nullptr || FcPatternGetString(t_pattern, FC_FILE, 0, &t_file) != FcResultMatch)
            return t_face;
        t_face.path = reinterpret_cast<const char *>(t_file);
        int t_index = 0;
        if (FcPatternGetInteger(t_pattern, FC_INDEX, 0, &t_index) == FcResultMatch)
            t_face.index = t_index;
        FcBool t_embolden = FcFalse;
        t_face.embolden = FcPatternGetBool(t_pattern, FC_EMBOLDEN, 0, &t_embolden) == FcResultMatch && t_embolden;
        FcMatrix *t_matrix = nullptr;
        t_face.oblique = FcPatternGetMatrix(t_pattern, FC_MATRIX, 0, &t_matrix) == FcResultMatch &&
                         t_matrix != nullptr && t_matrix->xy != 0;
        return t_face;
    }

    static bool SameFamily(const char *name, const std::string &wanted)
    {
        return strcasecmp(name, wanted.c_str()) == 0;
    }

    PangoFontFamily *findFamily(TQStringRef family)
    {
        PangoFontFamily **t_families = nullptr;
        int t_count = 0;
        m_api->pango_context_list_families(m_context, &t_families, &t_count);
        std::string t_wanted = ToUTF8(family);
        PangoFontFamily *t_found = nullptr;
        for (int i = 0; i < t_count && t_found == nullptr; i++)
            if (SameFamily(m_api->pango_font_family_get_name(t_families[i]), t_wanted))
                t_found = t_families[i];
        m_api->g_free(t_families);
        return t_found;
    }

    void readMetrics(PangoFontRecord &x_font)
    {
        PangoFontDescription *t_description = static_cast<PangoFontDescription *>(x_font.description);
        PangoFont *t_pango_font = m_api->pango_context_load_font(m_context, t_description);
        if (t_pango_font == nullptr)
            return;
        // Every font of Pango's Cairo font map on Linux is a fontconfig font.
        PangoFcFont *t_fc_font = reinterpret_cast<PangoFcFont *>(t_pango_font);
        FT_Face t_face = m_api->pango_fc_font_lock_face(t_fc_font);
        if (t_face != nullptr && t_face->size != nullptr)
        {
            const FT_Size_Metrics &t_metrics = t_face->size->metrics;
            x_font.ascent = float(t_metrics.ascender) / 64;
            x_font.descent = -float(t_metrics.descender) / 64;
            x_font.leading = float(t_metrics.height) / 64 - x_font.ascent - x_font.descent;
        }
        if (t_face != nullptr)
            m_api->pango_fc_font_unlock_face(t_fc_font);
        PangoFontDescription *t_own = m_api->pango_font_describe(t_pango_font);
        PangoFontMetrics *t_metrics = m_api->pango_context_get_metrics(m_context, t_own, nullptr);
        if (t_metrics != nullptr)
        {
            int t_strike = m_api->pango_font_metrics_get_strikethrough_position(t_metrics);
            int t_thickness = m_api->pango_font_metrics_get_underline_thickness(t_metrics);
            x_font.strike_offset = float(t_strike - t_thickness / 2) * 2 / 1024;
            m_api->pango_font_metrics_unref(t_metrics);
        }
        if (t_own != nullptr)
            m_api->pango_font_description_free(t_own);
        m_api->g_object_unref(t_pango_font);
        // The height of an "x" drawn in the font.
        m_api->pango_layout_set_font_description(m_layout, t_description);
        m_api->pango_layout_set_text(m_layout, "x", 1);
        PangoRectangle t_ink;
        m_api->pango_layout_get_pixel_extents(m_layout, &t_ink, nullptr);
        x_font.x_height = float(t_ink.height);
    }

    const TQGPangoApi *m_api = nullptr;
    PangoFontRecord *m_fonts = nullptr;
    PangoFontMap *m_font_map = nullptr;  // Pango's own
    PangoContext *m_context = nullptr;
    PangoLayout *m_layout = nullptr;
};

class TQNullFontTable : public TQFontTable
{
public:
    TQPlatformFont *createFont(TQNameRef, uint16_t &, uint16_t, bool) override { return nullptr; }
    bool listFamilies(TQNameRef, TQStringRef &) override { return false; }
    bool listSizes(TQStringRef, TQStringRef &) override { return false; }
    bool listStyles(TQStringRef, uint16_t, TQStringRef &) override { return false; }
    bool describeFont(TQNameRef &, uint16_t &, uint16_t &, bool &, TQPlatformFont *) override { return false; }
    void getFontAttributes(TQPlatformFont *, TQNameRef &r_name, uint16_t &r_size, uint16_t &r_style) override
    {
        r_name = kTQEmptyName;
        r_size = 0;
        r_style = 0;
    }
    int32_t measureText(TQPlatformFont *, const void *, uint32_t, bool) override { return 0; }
    bool shapeText(const unichar_t *, uindex_t, TQPlatformFont *, TQFontShapeCallback, void *) override
    {
        return false;
    }
    bool initialize() override { return true; }
};

}  // namespace

TQFontTable *TQLinuxFontTableCreate()
{
    TQPangoFontTable *t_table = new (std::nothrow) TQPangoFontTable;
    if (t_table != nullptr && t_table->initialize())
        return t_table;
    delete t_table;
    return TQNullFontTableCreate();
}

TQFontTable *TQNullFontTableCreate()
{
    return new (std::nothrow) TQNullFontTable;
}
