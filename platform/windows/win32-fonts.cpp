#include "platform/windows/win32-fonts.h"

#include "engine/render/font-table.h"
#include "engine/runtime/globals.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "graphics/platform-text.h"
#include "graphics/windows/platform-text-dwrite.h"
#include "platform/windows/logic/win32-font-logic.h"
#include "platform/windows/win32-uniscribe.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{

std::u16string UnitsOf(TQStringRef text)
{
    std::u16string t_units(TQStringGetLength(text), u'\0');
    if (!t_units.empty())
        TQStringGetChars(text, TQRange{0, uindex_t(t_units.size())}, reinterpret_cast<unichar_t *>(t_units.data()));
    return t_units;
}

// The faces of the system's interface fonts, read once for the process.
const std::u16string &SystemFace(TQWin32SystemFace face)
{
    static const struct Faces
    {
        std::u16string message, menu, status;
        Faces()
        {
            NONCLIENTMETRICSW t_metrics = {};
            t_metrics.cbSize = sizeof t_metrics;
            if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, t_metrics.cbSize, &t_metrics, 0))
                return;
            message = reinterpret_cast<const char16_t *>(t_metrics.lfMessageFont.lfFaceName);
            menu = reinterpret_cast<const char16_t *>(t_metrics.lfMenuFont.lfFaceName);
            status = reinterpret_cast<const char16_t *>(t_metrics.lfStatusFont.lfFaceName);
        }
    } s_faces;
    return face == TQWin32SystemFace::kMenu ? s_faces.menu : face == TQWin32SystemFace::kStatus ? s_faces.status
                                                                                              : s_faces.message;
}

void SetFace(LOGFONTW &x_logical, const std::u16string &face)
{
    size_t t_count = std::min(face.size(), kTQWin32FaceNameUnits);
    memset(x_logical.lfFaceName, 0, sizeof x_logical.lfFaceName);
    memcpy(x_logical.lfFaceName, face.data(), t_count * sizeof(char16_t));
}

// One request and its font.
struct Node
{
    TQNameRef name;
    uint16_t size;
    uint16_t style;
    bool printer;
    TQWin32PlatformFont *font;
};

class TQWin32FontTable : public TQFontTable
{
public:
    ~TQWin32FontTable() override
    {
        for (Node &t_node : m_nodes)
            Destroy(t_node);
        TQWin32FontLinkUnload();
        if (m_dc != nullptr)
            DeleteDC(m_dc);
    }

    bool initialize() override
    {
        m_dc = CreateCompatibleDC(nullptr);
        return m_dc != nullptr;
    }

    TQPlatformFont *createFont(TQNameRef name, uint16_t &x_size, uint16_t style, bool printer) override
    {
        uint16_t t_size = x_size;
        for (const Node &t_node : m_nodes)
            if (t_node.printer == printer && TQNameIsEqualToCaseless(t_node.name, name) &&
                (t_size == 0 || (t_node.size == t_size && t_node.style == style)))
                return t_node.font;
        TQWin32PlatformFont *t_font = new (std::nothrow) TQWin32PlatformFont();
        if (t_font == nullptr)
            return nullptr;
        Node t_node = {TQValueRetain(name), t_size, style, printer, t_font};
        t_font->size = t_size;
        t_font->printer = printer;
        makeFont(t_node);
        m_nodes.push_back(t_node);
        return t_font;
    }

    bool listFamilies(TQNameRef, TQStringRef &r_list) override
    {
        std::vector<std::wstring> t_names;
        if (!g_no_ui && !TQWin32DWriteListFontFamilies(t_names))
            return false;
        std::sort(t_names.begin(), t_names.end());
        std::wstring t_text;
        for (size_t i = 0; i < t_names.size(); i++)
        {
            if (i != 0)
                t_text.push_back(L'\n');
            t_text += t_names[i];
        }
        return TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_text.data()), uindex_t(t_text.size()),
                                       r_list);
    }

    bool listSizes(TQStringRef, TQStringRef &r_list) override
    {
        return TQStringCreateWithCString(g_no_ui ? "" : "0", r_list);
    }

    bool listStyles(TQStringRef, uint16_t, TQStringRef &r_list) override
    {
        return TQStringCreateWithCString(g_no_ui ? "" : "plain\nbold\nitalic\nbold-italic", r_list);
    }

    bool describeFont(TQNameRef &r_name, uint16_t &r_size, uint16_t &r_style, bool &r_printer,
                      TQPlatformFont *font) override
    {
        const Node *t_node = find(font);
        if (t_node == nullptr)
            return false;
        r_name = t_node->name;
        r_size = t_node->size;
        r_style = t_node->style;
        r_printer = t_node->printer;
        return true;
    }

    void getFontAttributes(TQPlatformFont *font, TQNameRef &r_name, uint16_t &r_size, uint16_t &r_style) override
    {
        bool t_printer;
        if (!describeFont(r_name, r_size, r_style, t_printer, font))
        {
            r_name = kTQEmptyName;
            r_size = 0;
            r_style = 0;
        }
    }

    int32_t measureText(TQPlatformFont *font, const void *chars, uint32_t byte_length, bool utf16) override
    {
        if (font == nullptr || byte_length == 0)
            return 0;
        TQStringRef t_text = nullptr;
        bool t_made = utf16 ? TQStringCreateWithChars(static_cast<const unichar_t *>(chars), byte_length / 2, t_text)
                            : TQStringCreateWithNativeChars(static_cast<const char_t *>(chars), byte_length, t_text);
        if (!t_made)
            return 0;
        std::u16string t_units = UnitsOf(t_text);
        TQValueRelease(t_text);
        TQGFont t_gfont = {};
        t_gfont.platform_font = font->description;
        t_gfont.size = font->size;
        return int32_t(TQGContextMeasurePlatformTextUncached(nullptr, t_units.data(), uint32_t(t_units.size() * 2),
                                                             t_gfont, TQGAffineTransformMakeIdentity()));
    }

    bool shapeText(const unichar_t *chars, uindex_t count, TQPlatformFont *font, TQFontShapeCallback callback,
                   void *context) override
    {
        return font != nullptr && TQWin32LayoutText(chars, count, *static_cast<TQWin32PlatformFont *>(font),
                                                    callback, context);
    }

private:
    const Node *find(const TQPlatformFont *font) const
    {
        for (const Node &t_node : m_nodes)
            if (t_node.font == font)
                return &t_node;
        return nullptr;
    }

    static void Destroy(Node &x_node)
    {
        if (x_node.font->font != nullptr)
            DeleteObject(x_node.font->font);
        delete x_node.font;
        TQValueRelease(x_node.name);
    }

    // The font chosen for the request is the one GDI made; false when it
    // made none.
    bool select(const LOGFONTW &logical, TQWin32PlatformFont &x_font, std::u16string &r_chosen)
    {
        x_font.font = CreateFontIndirectW(&logical);
        if (x_font.font == nullptr)
            return false;
        SelectObject(m_dc, x_font.font);
        WCHAR t_face[LF_FACESIZE] = {};
        GetTextFaceW(m_dc, LF_FACESIZE, t_face);
        r_chosen = reinterpret_cast<const char16_t *>(t_face);
        return true;
    }

    void makeFont(Node &x_node)
    {
        TQWin32PlatformFont &t_font = *x_node.font;
        std::u16string t_name = UnitsOf(TQNameGetString(x_node.name));
        TQWin32SystemFace t_system = TQWin32FontSystemFace(t_name);
        std::u16string t_face = t_system != TQWin32SystemFace::kNone ? SystemFace(t_system) : TQWin32FontFaceOfName(t_name);

        LOGFONTW t_logical = {};
        t_logical.lfHeight = TQWin32FontCellHeight(x_node.size);
        t_logical.lfWeight = TQWin32FontWeight(x_node.style);
        t_logical.lfItalic = (x_node.style & 0x100) != 0 ? 1 : 0;
        t_logical.lfOrientation = (x_node.style & 0x200) != 0 ? 3450 : 0;
        t_logical.lfCharSet = DEFAULT_CHARSET;
        SetFace(t_logical, t_face);

        std::u16string t_chosen;
        bool t_made = select(t_logical, t_font, t_chosen);
        if (!t_made || !TQWin32FontNamesMatch(t_chosen, t_face))
        {
            if (t_font.font != nullptr)
            {
                SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
                DeleteObject(t_font.font);
                t_font.font = nullptr;
            }
            const char16_t *t_substitute = TQWin32FontSubstitute(t_face);
            if (t_substitute != nullptr)
                SetFace(t_logical, t_substitute);
            else if (x_node.printer)
                SetFace(t_logical, u"Arial");
            t_logical.lfCharSet = ANSI_CHARSET;
            t_logical.lfOutPrecision = OUT_TT_ONLY_PRECIS;
            if (!select(t_logical, t_font, t_chosen))
                return;
        }

        TEXTMETRICW t_text;
        if (GetTextMetricsW(m_dc, &t_text))
        {
            TQWin32FontMetrics t_metrics =
                TQWin32FontMetricsFromText(t_text.tmAscent, t_text.tmDescent, t_text.tmInternalLeading,
                                           t_text.tmExternalLeading, t_text.tmAveCharWidth);
            t_font.ascent = t_metrics.ascent;
            t_font.descent = t_metrics.descent;
            t_font.leading = t_metrics.leading;
            t_font.average_width = t_metrics.average_width;
        }
        // The height of an "x" in the font.
        GLYPHMETRICS t_glyph;
        const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        if (GetGlyphOutlineW(m_dc, L'x', GGO_METRICS, &t_glyph, 0, nullptr, &kIdentity) != GDI_ERROR)
            t_font.x_height = float(t_glyph.gmBlackBoxY);
        SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
        t_font.description = t_font.font;
    }

    std::vector<Node> m_nodes;
    HDC m_dc = nullptr;
};

}  // namespace

TQFontTable *TQWin32FontTableCreate()
{
    TQWin32FontTable *t_table = new (std::nothrow) TQWin32FontTable;
    if (t_table != nullptr && !t_table->initialize())
    {
        delete t_table;
        t_table = nullptr;
    }
    return t_table;
}
