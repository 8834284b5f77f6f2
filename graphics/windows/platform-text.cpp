// Text through DirectWrite: the Windows side of the text layer. A run is laid
// out by DirectWrite, and its glyph runs' coverage, made by DirectWrite's
// glyph-run analysis under the context's transform, is what the shared
// drawing code composites with the fill paint.

#include "graphics/platform-text.h"
#include "graphics/windows/platform-text-dwrite.h"

#include <windows.h>
#include <dwrite.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace
{

// Nulling the pointer after the release is what lets Finalize run twice, or after a partial
// Initialize: a second call finds null and does nothing.
template <typename T>
void Release(T *&x_object)
{
    if (x_object != nullptr)
        x_object->Release();
    x_object = nullptr;
}

// A COM object of the interface (and the interfaces it derives from),
// counted from 1.
template <typename Interface, typename... Bases>
class ComObject : public Interface
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **r_object) override
    {
        // An interface listed in Bases is answered with the same pointer as Interface, which holds
        // because the bases form a single inheritance chain. The reference added here belongs to
        // the caller.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface) || ((iid == __uuidof(Bases)) || ...))
        {
            AddRef();
            *r_object = static_cast<Interface *>(this);
            return S_OK;
        }
        *r_object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The decremented value is taken once, from the atomic operation itself. Reading
        // m_references again could let two threads both see zero, or touch an object another
        // thread has already deleted.
        ULONG t_left = --m_references;
        if (t_left == 0)
            delete this;
        return t_left;
    }

protected:
    // Protected, so that outside code cannot delete the object directly and has to go through
    // Release.
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> m_references{1};
};

// The key a custom collection is made from: the list of its files, and a
// serial of its own, since DirectWrite may keep collections by key.
struct CollectionKey
{
    // Borrowed, not owned: the list has to be alive while DirectWrite turns the key into an
    // enumerator. RebuildCollection keeps it alive across that call.
    const std::vector<std::wstring> *files;
    uint64_t serial;
};

// Hands DirectWrite the font files one at a time. It starts before the first file, so MoveNext has
// to succeed once before GetCurrentFontFile has anything to give.
class FontFileEnumerator final : public ComObject<IDWriteFontFileEnumerator>
{
public:
    // The list is copied and the factory is referenced, so the enumerator depends neither on the
    // key's list nor on the caller's reference once it is built.
    FontFileEnumerator(IDWriteFactory *factory, const std::vector<std::wstring> &files)
        : m_files(files), m_factory(factory)
    {
        m_factory->AddRef();
    }

    HRESULT STDMETHODCALLTYPE MoveNext(WINBOOL *r_has_current) override
    {
        *r_has_current = FALSE;
        // Running off the end is a success with FALSE in r_has_current, not an error; an empty
        // list ends this way on the first call.
        if (m_next >= m_files.size())
            return S_OK;
        IDWriteFontFile *t_file = nullptr;
        HRESULT t_result = m_factory->CreateFontFileReference(m_files[m_next].c_str(), nullptr, &t_file);
        if (FAILED(t_result))
            return t_result;
        // Index and current file change only after the reference was made, so a failure leaves
        // both as they were. The :: picks the free helper, which the inherited member Release
        // would otherwise hide.
        m_next++;
        ::Release(m_current);
        m_current = t_file;
        *r_has_current = TRUE;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetCurrentFontFile(IDWriteFontFile **r_file) override
    {
        *r_file = m_current;
        if (m_current == nullptr)
            return E_FAIL;
        // The enumerator keeps its own reference in m_current until the next move or its
        // destruction, so the caller gets one more to release.
        m_current->AddRef();
        return S_OK;
    }

private:
    ~FontFileEnumerator() override
    {
        ::Release(m_current);
        ::Release(m_factory);
    }

    std::vector<std::wstring> m_files;
    size_t m_next = 0;
    IDWriteFontFile *m_current = nullptr;
    IDWriteFactory *m_factory;
};

// Turns a CollectionKey back into the files it stands for. DirectWrite calls it during
// CreateCustomFontCollection in RebuildCollection, having been told of it by Initialize.
class FontCollectionLoader final : public ComObject<IDWriteFontCollectionLoader>
{
public:
    HRESULT STDMETHODCALLTYPE CreateEnumeratorFromKey(IDWriteFactory *factory, const void *key, UINT32 key_size,
                                                      IDWriteFontFileEnumerator **r_enumerator) override
    {
        *r_enumerator = nullptr;
        // The key arrives as plain bytes, so its size is the one check that it has the layout of a
        // CollectionKey.
        if (key == nullptr || key_size != sizeof(CollectionKey))
            return E_INVALIDARG;
        CollectionKey t_key;
        // Copied out rather than cast, because the bytes DirectWrite passes need not be aligned
        // for the struct.
        memcpy(&t_key, key, sizeof t_key);
        *r_enumerator = new (std::nothrow) FontFileEnumerator(factory, *t_key.files);
        return *r_enumerator != nullptr ? S_OK : E_OUTOFMEMORY;
    }
};

IDWriteFactory *s_factory;
IDWriteGdiInterop *s_interop;
IDWriteTextAnalyzer *s_analyzer;
FontCollectionLoader *s_loader;
// Present once the loader is registered.
std::vector<std::wstring> *s_font_files;
IDWriteFontCollection *s_custom_collection;
// Raised before each rebuild and left alone by Finalize, so a key from before a restart of the
// text layer is not repeated for a different list.
uint64_t s_collection_serial;

// The run laid out last, for the render that follows; and its first line's
// baseline.
IDWriteTextLayout *s_layout;
float s_layout_baseline;

// Formats made lately, by the logical font and size they were made for:
// matching a format's font costs more than laying a short run out.
struct CachedFormat
{
    // The lookup compares this byte for byte, together with the size. Fonts that differ in any
    // field, such as weight or face name, get entries of their own.
    LOGFONTW logical;
    uint16_t size;
    // The cache's own reference, given up by ClearFormats; callers hold separate ones.
    IDWriteTextFormat *format;
};
std::vector<CachedFormat> s_formats;
constexpr size_t kCachedFormats = 64;

// Formats still held by a caller survive this, since only the cache's references are dropped.
void ClearFormats()
{
    for (CachedFormat &t_entry : s_formats)
        t_entry.format->Release();
    s_formats.clear();
}

// Builds the shared state step by step and may return false with part of it made.
// TQGPlatformTextInitialize then calls the finalizer to take down whatever exists.
bool Initialize()
{
    if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                   reinterpret_cast<IUnknown **>(&s_factory))))
    {
        s_factory = nullptr;
        return false;
    }
    if (FAILED(s_factory->GetGdiInterop(&s_interop)) || FAILED(s_factory->CreateTextAnalyzer(&s_analyzer)))
        return false;
    s_loader = new (std::nothrow) FontCollectionLoader;
    if (s_loader == nullptr)
        return false;
    if (FAILED(s_factory->RegisterFontCollectionLoader(s_loader)))
    {
        // Finalize unregisters any loader that is not null, so one that failed to register has to
        // be dropped here.
        Release(s_loader);
        return false;
    }
    s_font_files = new (std::nothrow) std::vector<std::wstring>;
    return s_font_files != nullptr;
}

// Undoes Initialize and whatever was cached since, coping with any part being null. The loader is
// unregistered while the factory still exists, and the factory goes last because that call needs
// it.
void Finalize()
{
    Release(s_layout);
    ClearFormats();
    delete s_font_files;
    s_font_files = nullptr;
    Release(s_custom_collection);
    if (s_loader != nullptr && s_factory != nullptr)
        s_factory->UnregisterFontCollectionLoader(s_loader);
    Release(s_loader);
    Release(s_analyzer);
    Release(s_interop);
    Release(s_factory);
}

// Takes ownership of the list: it becomes s_font_files on success and is deleted on failure. Until
// the new collection exists nothing shared but the serial changes, so a failed rebuild leaves the
// previous fonts in use.
bool RebuildCollection(std::vector<std::wstring> *list)
{
    // The fresh serial makes this key differ from earlier ones even if the new list lands at the
    // address of a deleted one; otherwise DirectWrite could answer with a collection it kept for
    // the old key.
    CollectionKey t_key = {list, ++s_collection_serial};
    IDWriteFontCollection *t_collection = nullptr;
    if (FAILED(s_factory->CreateCustomFontCollection(s_loader, &t_key, sizeof t_key, &t_collection)))
    {
        delete list;
        return false;
    }
    // The old list can go now, as enumerators hold copies of it and the key just used points at
    // the new list.
    delete s_font_files;
    s_font_files = list;
    // Formats name the collection their faces came from.
    ClearFormats();
    Release(s_custom_collection);
    s_custom_collection = t_collection;
    return true;
}

// A null collection counts as knowing no family. That is the ordinary case for s_custom_collection
// before a private font has been added.
bool HasFamily(IDWriteFontCollection *collection, const WCHAR *family)
{
    UINT32 t_index = 0;
    WINBOOL t_exists = FALSE;
    return collection != nullptr && SUCCEEDED(collection->FindFamilyName(family, &t_index, &t_exists)) && t_exists;
}

// The caller releases the result. Null means that the factory does not exist or that DirectWrite
// could not supply the collection.
IDWriteFontCollection *SystemCollection()
{
    IDWriteFontCollection *t_collection = nullptr;
    if (s_factory == nullptr || FAILED(s_factory->GetSystemFontCollection(&t_collection, FALSE)))
        return nullptr;
    return t_collection;
}

// The face the font was asked for by; when neither collection knows it, the
// face GDI chose in its place, so that text is laid out in the font whose
// metrics the engine read.
void FormatFamily(HFONT font, const LOGFONTW &logical, WCHAR (&r_family)[LF_FACESIZE])
{
    memcpy(r_family, logical.lfFaceName, sizeof r_family);
    // The copied name is cut to at most LF_FACESIZE - 1 characters, so that it is terminated even
    // if the source filled the whole array.
    r_family[LF_FACESIZE - 1] = 0;
    IDWriteFontCollection *t_system = SystemCollection();
    if (HasFamily(t_system, r_family) || HasFamily(s_custom_collection, r_family))
    {
        Release(t_system);
        return;
    }
    // GDI tells which face it really picked only for a font selected into a device context, so a
    // temporary memory one is made. If this fails, the requested name stands.
    HDC t_dc = CreateCompatibleDC(nullptr);
    if (t_dc != nullptr)
    {
        HGDIOBJ t_old = SelectObject(t_dc, font);
        WCHAR t_chosen[LF_FACESIZE];
        // GDI's choice is taken only if DirectWrite's system collection has it too; a name unknown
        // there would be no better than the one asked for.
        if (GetTextFaceW(t_dc, LF_FACESIZE, t_chosen) > 0 && HasFamily(t_system, t_chosen))
            memcpy(r_family, t_chosen, sizeof r_family);
        // The font belongs to the caller, so it is deselected before the device context is
        // deleted.
        SelectObject(t_dc, t_old);
        DeleteDC(t_dc);
    }
    Release(t_system);
}

IDWriteTextFormat *MakeTextFormat(HFONT font, const LOGFONTW &logical, uint16_t size)
{
    // GDI's weight 0 is its default weight; DirectWrite knows none below 1.
    DWRITE_FONT_WEIGHT t_weight =
        DWRITE_FONT_WEIGHT(logical.lfWeight > 0 ? std::min<LONG>(logical.lfWeight, 999) : FW_NORMAL);
    // Italic wins over oblique when both conditions hold.
    DWRITE_FONT_STYLE t_style = logical.lfItalic != 0        ? DWRITE_FONT_STYLE_ITALIC
                                : logical.lfOrientation > 0 ? DWRITE_FONT_STYLE_OBLIQUE
                                                               : DWRITE_FONT_STYLE_NORMAL;
    WCHAR t_family[LF_FACESIZE];
    FormatFamily(font, logical, t_family);
    IDWriteTextFormat *t_format = nullptr;
    // The private collection is tried first, so a family present in both comes from the privately
    // loaded files. If that creation fails, the system collection (the null argument below) gets
    // its turn. The size is in DirectWrite units, which this file treats as one pixel each.
    if (HasFamily(s_custom_collection, t_family) &&
        SUCCEEDED(s_factory->CreateTextFormat(t_family, s_custom_collection, t_weight, t_style,
                                              DWRITE_FONT_STRETCH_NORMAL, float(size), L"en-us", &t_format)))
        return t_format;
    if (FAILED(s_factory->CreateTextFormat(t_family, nullptr, t_weight, t_style, DWRITE_FONT_STRETCH_NORMAL,
                                           float(size), L"en-us", &t_format)))
        return nullptr;
    return t_format;
}

// The format of the font, for the caller to release.
IDWriteTextFormat *TextFormatForFont(HFONT font, uint16_t size)
{
    LOGFONTW t_logical;
    // This test also shields the callers: with no factory there is no format, so LayOut returns
    // before it touches s_factory.
    if (s_factory == nullptr || font == nullptr || GetObjectW(font, sizeof t_logical, &t_logical) == 0)
        return nullptr;
    for (const CachedFormat &t_entry : s_formats)
        if (t_entry.size == size && memcmp(&t_entry.logical, &t_logical, sizeof t_logical) == 0)
        {
            // One reference for the caller, on top of the one the cache keeps.
            t_entry.format->AddRef();
            return t_entry.format;
        }
    IDWriteTextFormat *t_format = MakeTextFormat(font, t_logical, size);
    if (t_format == nullptr)
        return nullptr;
    // A full cache is emptied whole rather than entry by entry: the 65th distinct font clears the
    // 64 before it and starts again with one entry.
    if (s_formats.size() == kCachedFormats)
        ClearFormats();
    s_formats.push_back(CachedFormat{t_logical, size, t_format});
    // Creation gave one reference, which the cache entry now holds; this second one is the
    // caller's.
    t_format->AddRef();
    return t_format;
}

// The common start of measuring and rendering. The caller releases the layout; null means that no
// format or no layout could be made.
IDWriteTextLayout *LayOut(const void *text, uint32_t byte_length, const TQGFont &font)
{
    IDWriteTextFormat *t_format = TextFormatForFont(static_cast<HFONT>(font.platform_font), font.size);
    if (t_format == nullptr)
        return nullptr;
    IDWriteTextLayout *t_layout = nullptr;
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    // The length arrives in bytes and DirectWrite wants UTF-16 units, so 10 bytes are 5 units and
    // an odd last byte is dropped. With unbounded width nothing wraps, leaving breaks in the text
    // itself as the source of further lines.
    if (FAILED(s_factory->CreateTextLayout(static_cast<const WCHAR *>(text), byte_length / 2, t_format, kUnbounded,
                                           kUnbounded, &t_layout)))
        t_layout = nullptr;
    t_format->Release();
    return t_layout;
}

// The layout's first line; false without a line.
bool FirstLine(IDWriteTextLayout *layout, DWRITE_LINE_METRICS &r_line)
{
    UINT32 t_count = 0;
    // Room for one line is enough for ordinary runs and avoids an allocation. With more lines the
    // call fails but still sets t_count to the number needed, which sizes the second attempt.
    HRESULT t_result = layout->GetLineMetrics(&r_line, 1, &t_count);
    if (SUCCEEDED(t_result))
        return t_count != 0;
    // Line breaks in the run make more lines than the one asked for.
    if (t_result != E_NOT_SUFFICIENT_BUFFER || t_count == 0)
        return false;
    std::vector<DWRITE_LINE_METRICS> t_lines(t_count);
    if (FAILED(layout->GetLineMetrics(t_lines.data(), t_count, &t_count)) || t_count == 0)
        return false;
    r_line = t_lines[0];
    return true;
}

// What a pass over the glyph runs does: gather their ink bounds, or render
// their coverage into a grey buffer.
struct RenderPass
{
    // Used when rendering; gathering measures untransformed ink and leaves it alone.
    TQGAffineTransform matrix;
    bool render;
    bool has_ink;
    // Meaningful only once has_ink is set, in the layout's units with the first baseline at y = 0.
    TQGRectangle ink;
    // The caller's buffer of width times height bytes, row after row without padding; null while
    // gathering.
    uint8_t *grey;
    int32_t width;
    int32_t height;
};

// The origin is passed as 0, 0, so bounds come back relative to the run's own baseline origin and
// each caller adds the position itself. The caller releases the result.
IDWriteGlyphRunAnalysis *Analyse(const DWRITE_GLYPH_RUN &run, const DWRITE_MATRIX *transform)
{
    IDWriteGlyphRunAnalysis *t_analysis = nullptr;
    if (FAILED(s_factory->CreateGlyphRunAnalysis(&run, 1.0f, transform, DWRITE_RENDERING_MODE_NATURAL,
                                                 DWRITE_MEASURING_MODE_NATURAL, 0.0f, 0.0f, &t_analysis)))
        return nullptr;
    return t_analysis;
}

void GatherInk(RenderPass &x_pass, float x, float y, const DWRITE_GLYPH_RUN &run)
{
    IDWriteGlyphRunAnalysis *t_analysis = Analyse(run, nullptr);
    RECT t_bounds;
    // A run without ink, such as one of spaces, has empty bounds and is left out; uniting its
    // empty box would stretch the ink towards a place where nothing is drawn.
    if (t_analysis != nullptr && SUCCEEDED(t_analysis->GetAlphaTextureBounds(DWRITE_TEXTURE_CLEARTYPE_3x1, &t_bounds)) &&
        t_bounds.right > t_bounds.left && t_bounds.bottom > t_bounds.top)
    {
        // For a run at x = 10, y = 0 with bounds from -1, -9 to 7, 2, the ink is at 9, -9 and
        // measures 8 by 11.
        TQGRectangle t_ink = {x + float(t_bounds.left), y + float(t_bounds.top), float(t_bounds.right - t_bounds.left),
                              float(t_bounds.bottom - t_bounds.top)};
        x_pass.ink = x_pass.has_ink ? TQGRectUnion(x_pass.ink, t_ink) : t_ink;
        x_pass.has_ink = true;
    }
    Release(t_analysis);
}

// The run's coverage, placed at its origin under the pass's matrix; where
// runs overlap the greater coverage counts.
void RenderCoverage(RenderPass &x_pass, float x, float y, const DWRITE_GLYPH_RUN &run)
{
    const TQGAffineTransform &m = x_pass.matrix;
    // Only the linear part goes to DirectWrite; the translation is applied below, when the run's
    // origin is rounded to a pixel.
    DWRITE_MATRIX t_linear = {m.a, m.b, m.c, m.d, 0.0f, 0.0f};
    IDWriteGlyphRunAnalysis *t_analysis = Analyse(run, &t_linear);
    RECT t_bounds;
    if (t_analysis == nullptr || FAILED(t_analysis->GetAlphaTextureBounds(DWRITE_TEXTURE_CLEARTYPE_3x1, &t_bounds)) ||
        t_bounds.right <= t_bounds.left || t_bounds.bottom <= t_bounds.top)
    {
        Release(t_analysis);
        return;
    }
    int32_t t_width = t_bounds.right - t_bounds.left;
    int32_t t_height = t_bounds.bottom - t_bounds.top;
    std::vector<uint8_t> t_texture;
    bool t_made = false;
    try
    {
        // The ClearType texture has three bytes for each pixel, with no padding between rows.
        // Widening to size_t first keeps the product from overflowing 32-bit arithmetic.
        t_texture.resize(size_t(t_width) * size_t(t_height) * 3);
        t_made = SUCCEEDED(t_analysis->CreateAlphaTexture(DWRITE_TEXTURE_CLEARTYPE_3x1, &t_bounds, t_texture.data(),
                                                          UINT32(t_texture.size())));
    }
    catch (const std::bad_alloc &)
    {
    }
    // Released here, after the try block, so that both the failed allocation and the normal path
    // pass through it.
    Release(t_analysis);
    if (!t_made)
        return;
    // The run's origin goes through the full matrix and then to the nearest whole pixel. With a =
    // 1, c = 0, tx = 10.4 and x = 3.2 it falls at 13.6 and so on column 14; the glyph shapes
    // themselves are not rounded.
    int32_t t_origin_x = int32_t(lroundf(m.a * x + m.c * y + m.tx));
    int32_t t_origin_y = int32_t(lroundf(m.b * x + m.d * y + m.ty));
    for (int32_t row = 0; row < t_height; row++)
    {
        int32_t t_y = t_origin_y + t_bounds.top + row;
        // Bounds may reach outside the buffer on any side, so rows here and columns below are
        // clipped one by one.
        if (t_y < 0 || t_y >= x_pass.height)
            continue;
        for (int32_t column = 0; column < t_width; column++)
        {
            int32_t t_x = t_origin_x + t_bounds.left + column;
            if (t_x < 0 || t_x >= x_pass.width)
                continue;
            // Each pixel's three subpixel coverages, as one grey.
            const uint8_t *t_rgb = &t_texture[(size_t(row) * size_t(t_width) + size_t(column)) * 3];
            // Adding 1 before dividing rounds to the nearest: 255, 128 and 0 give 384 / 3 = 128,
            // and three times 255 gives 766 / 3 = 255, so the result fits a byte.
            uint8_t t_grey = uint8_t((unsigned(t_rgb[0]) + t_rgb[1] + t_rgb[2] + 1) / 3);
            uint8_t &t_pixel = x_pass.grey[size_t(t_y) * size_t(x_pass.width) + size_t(t_x)];
            t_pixel = std::max(t_pixel, t_grey);
        }
    }
}

// The callback object that DirectWrite drives from Walk. It holds no state of its own; everything
// a pass needs or produces is in the RenderPass handed through as the context pointer.
class TextRenderer final : public ComObject<IDWriteTextRenderer, IDWritePixelSnapping>
{
public:
    // Positions stay unsnapped: the coverage is made under the whole
    // transform, which the layout does not see.
    HRESULT STDMETHODCALLTYPE IsPixelSnappingDisabled(void *, WINBOOL *r_disabled) override
    {
        *r_disabled = TRUE;
        return S_OK;
    }
    // Identity, and one pixel per unit below, so the positions given to DrawGlyphRun are plain
    // layout coordinates. RenderCoverage applies the real matrix itself.
    HRESULT STDMETHODCALLTYPE GetCurrentTransform(void *, DWRITE_MATRIX *r_transform) override
    {
        *r_transform = DWRITE_MATRIX{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPixelsPerDip(void *, FLOAT *r_pixels) override
    {
        *r_pixels = 1.0f;
        return S_OK;
    }

    // The context is the RenderPass that Walk gave to Draw. Success is returned even if a run
    // could not be analysed, so that the remaining runs are still visited.
    HRESULT STDMETHODCALLTYPE DrawGlyphRun(void *context, FLOAT x, FLOAT y, DWRITE_MEASURING_MODE,
                                           const DWRITE_GLYPH_RUN *run, const DWRITE_GLYPH_RUN_DESCRIPTION *,
                                           IUnknown *) override
    {
        RenderPass &t_pass = *static_cast<RenderPass *>(context);
        if (run->glyphCount == 0)
            return S_OK;
        if (t_pass.render)
            RenderCoverage(t_pass, x, y, *run);
        else
            GatherInk(t_pass, x, y, *run);
        return S_OK;
    }
    // Decorations and inline objects are accepted and ignored; an error here could end the walk
    // before the remaining glyph runs.
    HRESULT STDMETHODCALLTYPE DrawUnderline(void *, FLOAT, FLOAT, const DWRITE_UNDERLINE *, IUnknown *) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DrawStrikethrough(void *, FLOAT, FLOAT, const DWRITE_STRIKETHROUGH *,
                                                IUnknown *) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DrawInlineObject(void *, FLOAT, FLOAT, IDWriteInlineObject *, WINBOOL, WINBOOL,
                                               IUnknown *) override
    {
        return S_OK;
    }

};

// Walks the layout's glyph runs with the pass, its baseline at y = 0.
bool Walk(IDWriteTextLayout *layout, float baseline, RenderPass &x_pass)
{
    TextRenderer *t_renderer = new (std::nothrow) TextRenderer;
    if (t_renderer == nullptr)
        return false;
    // Drawing from -baseline puts the first baseline at y = 0: with a baseline of 12 the layout's
    // top is at -12. Draw calls back before it returns, so the pass may live on the caller's
    // stack.
    bool t_drawn = SUCCEEDED(layout->Draw(&x_pass, t_renderer, 0.0f, -baseline));
    t_renderer->Release();
    return t_drawn;
}

// Appends to x_names and leaves earlier entries in place, including those added before a failure.
// A null collection is an empty one, which covers having no private fonts.
bool FamilyNames(IDWriteFontCollection *collection, std::vector<std::wstring> &x_names)
{
    if (collection == nullptr)
        return true;
    UINT32 t_count = collection->GetFontFamilyCount();
    for (UINT32 i = 0; i < t_count; i++)
    {
        IDWriteFontFamily *t_family = nullptr;
        IDWriteLocalizedStrings *t_names = nullptr;
        bool t_read = SUCCEEDED(collection->GetFontFamily(i, &t_family)) &&
                      SUCCEEDED(t_family->GetFamilyNames(&t_names));
        if (t_read)
        {
            UINT32 t_index = 0;
            WINBOOL t_exists = FALSE;
            // The US English name is preferred; a family without one is listed under its first
            // name instead of being skipped.
            if (FAILED(t_names->FindLocaleName(L"en-us", &t_index, &t_exists)) || !t_exists)
                t_index = 0;
            UINT32 t_length = 0;
            t_read = SUCCEEDED(t_names->GetStringLength(t_index, &t_length));
            if (t_read)
            {
                // The reported length leaves out the terminator, but GetString needs room for it:
                // "Arial" is length 5, read into 6 characters and trimmed back to 5.
                std::wstring t_name(size_t(t_length) + 1, L'\0');
                t_read = SUCCEEDED(t_names->GetString(t_index, t_name.data(), t_length + 1));
                t_name.resize(t_length);
                if (t_read)
                    x_names.push_back(std::move(t_name));
            }
        }
        // Both are released on every pass, before the failure return; either may still be null if
        // its call failed.
        Release(t_names);
        Release(t_family);
        if (!t_read)
            return false;
    }
    return true;
}

} // namespace

// Finalizing first makes a repeated call start afresh. After a failed start the second finalize
// leaves the factory null, which is how TQGPlatformTextIsAvailable reports it.
void TQGPlatformTextInitialize()
{
    TQGPlatformTextFinalize();
    if (!Initialize())
        TQGPlatformTextFinalize();
}

void TQGPlatformTextFinalize()
{
    Finalize();
}

bool TQGPlatformTextIsAvailable()
{
    return s_factory != nullptr;
}

// Trailing spaces count towards the width, so text placed after the run starts beyond them. The
// transform plays no part, and a failed layout or measurement gives 0.
float TQGContextMeasurePlatformTextUncached(TQGContext *, const void *text, uint32_t byte_length,
                                           const TQGFont &font, const TQGAffineTransform &)
{
    IDWriteTextLayout *t_layout = LayOut(text, byte_length, font);
    if (t_layout == nullptr)
        return 0.0f;
    DWRITE_TEXT_METRICS t_metrics;
    float t_width = SUCCEEDED(t_layout->GetMetrics(&t_metrics)) ? t_metrics.widthIncludingTrailingWhitespace : 0.0f;
    t_layout->Release();
    return t_width;
}

bool TQGContextMeasurePlatformTextBounds(TQGContext *, const void *text, uint32_t byte_length, const TQGFont &font,
                                         const TQGAffineTransform &, TQGRectangle &r_bounds)
{
    IDWriteTextLayout *t_layout = LayOut(text, byte_length, font);
    if (t_layout == nullptr)
        return false;
    DWRITE_TEXT_METRICS t_metrics;
    DWRITE_LINE_METRICS t_line;
    bool t_measured = SUCCEEDED(t_layout->GetMetrics(&t_metrics)) && FirstLine(t_layout, t_line);
    t_layout->Release();
    if (!t_measured)
        return false;
    // Relative to the first line's baseline, with y downwards, so the top is negative. The width
    // here leaves out trailing spaces, while the height covers all lines.
    r_bounds = TQGRectangle{t_metrics.left, -t_line.baseline, t_metrics.width, t_metrics.height};
    return true;
}

// Lays the run out, reports the area its drawing may touch, and keeps the layout for
// TQGPlatformTextRenderLine. The extents are untransformed.
bool TQGPlatformTextLayoutLine(const void *text, uint32_t byte_length, const TQGFont &font,
                               const TQGAffineTransform &, TQGRectangle &r_extents)
{
    // Dropping the previous layout first means that a failure below leaves nothing to render,
    // rather than an earlier run's text.
    Release(s_layout);
    IDWriteTextLayout *t_layout = LayOut(text, byte_length, font);
    if (t_layout == nullptr)
        return false;
    DWRITE_TEXT_METRICS t_metrics;
    DWRITE_LINE_METRICS t_line;
    if (FAILED(t_layout->GetMetrics(&t_metrics)) || !FirstLine(t_layout, t_line))
    {
        t_layout->Release();
        return false;
    }
    // The logical box of the first line, with the ink that reaches beyond
    // it (marks over capitals, slanted glyphs' overhangs), a pixel wider
    // all round for the rounding of transformed coverage.
    TQGRectangle t_logical = {0.0f, -t_line.baseline, t_metrics.widthIncludingTrailingWhitespace, t_line.height};
    RenderPass t_pass = {};
    t_pass.render = false;
    // A failed walk is tolerated: the logical box alone then serves as the extents.
    if (Walk(t_layout, t_line.baseline, t_pass) && t_pass.has_ink)
        t_logical = TQGRectUnion(t_logical, t_pass.ink);
    // With a baseline of 12, a width of 50, a height of 16 and no ink outside, the box 0, -12, 50,
    // 16 becomes -1, -13, 52, 18.
    r_extents = TQGRectangle{t_logical.x - 1.0f, t_logical.y - 1.0f, t_logical.width + 2.0f, t_logical.height + 2.0f};
    // The layout's reference passes to s_layout here, so it is not released on this path.
    s_layout = t_layout;
    s_layout_baseline = t_line.baseline;
    return true;
}

// Nothing here clears the buffer, and bytes already in it take part in the maximum that
// RenderCoverage keeps. The layout stays in place afterwards, so the same line can be rendered
// again.
void TQGPlatformTextRenderLine(const TQGAffineTransform &matrix, uint8_t *grey, int32_t width, int32_t height)
{
    if (s_layout == nullptr)
        return;
    RenderPass t_pass = {matrix, true, false, {}, grey, width, height};
    (void)Walk(s_layout, s_layout_baseline, t_pass);
}

bool TQWin32DWriteAddFontFile(const std::wstring &path)
{
    if (s_font_files == nullptr)
        return false;
    // Paths are compared character by character, so two spellings of one file, differing in case
    // for instance, count as two files.
    if (std::find(s_font_files->begin(), s_font_files->end(), path) != s_font_files->end())
        return true;
    std::vector<std::wstring> *t_list = new (std::nothrow) std::vector<std::wstring>;
    if (t_list == nullptr)
        return false;
    // The change is made on a copy, so that s_font_files still matches the collection in use if
    // memory runs out or the rebuild fails.
    try
    {
        *t_list = *s_font_files;
        t_list->push_back(path);
    }
    catch (const std::bad_alloc &)
    {
        delete t_list;
        return false;
    }
    // The list now belongs to RebuildCollection, which also deletes it on failure.
    return RebuildCollection(t_list);
}

bool TQWin32DWriteRemoveFontFile(const std::wstring &path)
{
    if (s_font_files == nullptr)
        return false;
    auto t_found = std::find(s_font_files->begin(), s_font_files->end(), path);
    if (t_found == s_font_files->end())
        return true;
    std::vector<std::wstring> *t_list = new (std::nothrow) std::vector<std::wstring>;
    if (t_list == nullptr)
        return false;
    try
    {
        *t_list = *s_font_files;
        // The iterator belongs to the old list, so its offset is carried over to the copy.
        // Removing one entry is enough, since adding refuses duplicates.
        t_list->erase(t_list->begin() + (t_found - s_font_files->begin()));
    }
    catch (const std::bad_alloc &)
    {
        delete t_list;
        return false;
    }
    return RebuildCollection(t_list);
}

bool TQWin32DWriteListFontFamilies(std::vector<std::wstring> &r_names)
{
    IDWriteFontCollection *t_system = SystemCollection();
    if (t_system == nullptr)
        return false;
    bool t_listed = FamilyNames(t_system, r_names) && FamilyNames(s_custom_collection, r_names);
    // Only the system collection is released: its reference was obtained for this call, while
    // s_custom_collection stays owned by the shared state.
    t_system->Release();
    return t_listed;
}
