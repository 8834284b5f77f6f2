// Printer text as glyph runs: Uniscribe itemises the text, its own fallback
// (recorded by drawing each item into a metafile) picks the font of every
// piece, the system's font links stand in for a font's missing clusters,
// and each piece is shaped and placed at 256 units per em, then scaled.

#include "platform/windows/win32-uniscribe.h"

#include "platform/windows/com-held.h"
#include "platform/windows/logic/win32-font-logic.h"
#include "platform/windows/win32-fonts.h"

#include <windows.h>
#include <dwrite.h>
#include <usp10.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Turns a string into positioned glyph runs for a callback: the text is itemised, each item is
// split by font, each piece is shaped and appended to the layout's runs, and the runs are reported
// in visual order once all shaping has succeeded. Font links and layout fonts stay in file-level
// lists between calls, and runs point at the fonts, so unloading must not happen during a layout.
// The links have to be loaded before the first layout font is made, because a font takes its link
// pointer at creation. The negative height asks GDI for an em of 256 units.
constexpr LONG kLayoutHeight = -256;

// A face name and the faces that stand in for it, tried in list order after the face itself.
struct FontLink
{
    std::u16string face;
    std::vector<std::u16string> linked;
};

// Newest last; read once, on the first layout.
std::vector<FontLink> s_links;
bool s_links_loaded;

// One record per distinct logical font. Records live on the heap, so their addresses survive
// growth of the list, and runs compare those addresses to tell fonts apart.
struct LayoutFont
{
    // Points into s_links, null when the face has no linked faces; the list must not change while
    // layout fonts exist.
    const FontLink *links;
    LOGFONTW logical;
    HFONT font;
    // Uniscribe's own cache for this font: null before the first use, released with
    // ScriptFreeCache, and passed together with this font selected in the DC.
    SCRIPT_CACHE cache;
    // The glyph that marks a missing character.
    WORD default_glyph;
    // The font file its glyph ids index, for printers that embed the face;
    // looked up on the first run, empty when the system cannot tell.
    bool file_looked_up = false;
    // Holds the characters that file.path points at, so it must not change or move once the lookup
    // has succeeded.
    std::string file_path;
    TQFontFaceFile file = {nullptr, 0, false, false};
};

std::vector<LayoutFont *> s_layout_fonts;

// Calls back for each value of the key, and not at all when the key cannot be opened. The name and
// data pointers are reused for the next value, so the callback has to copy what it keeps.
void EnumRegistryValues(HKEY root, const wchar_t *path,
                        void (*callback)(const wchar_t *name, DWORD type, const BYTE *bytes, DWORD size))
{
    HKEY t_key;
    if (RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE, &t_key) != ERROR_SUCCESS)
        return;
    DWORD t_name_length = 0, t_data_length = 0;
    if (RegQueryInfoKeyW(t_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &t_name_length,
                         &t_data_length, nullptr, nullptr) == ERROR_SUCCESS)
    {
        // The reported maximum name length leaves out the terminator, hence one more unit.
        std::vector<wchar_t> t_name(size_t(t_name_length) + 1);
        std::vector<BYTE> t_data(size_t(t_data_length) + 2);
        for (DWORD i = 0;; i++)
        {
            // Both sizes are in-out: Windows overwrites them with the actual lengths, so without a
            // reset a short value would shrink the room offered to the next one.
            DWORD t_name_size = DWORD(t_name.size());
            DWORD t_size = DWORD(t_data.size());
            DWORD t_type = 0;
            // Running out of values is the normal way out; any other error also ends the walk and
            // keeps what was already delivered.
            if (RegEnumValueW(t_key, i, t_name.data(), &t_name_size, nullptr, &t_type, t_data.data(), &t_size) !=
                ERROR_SUCCESS)
                break;
            callback(t_name.data(), t_type, t_data.data(), t_size);
        }
    }
    RegCloseKey(t_key);
}

// Takes one registry value as a link entry; the key's unnamed default value and values that are
// not string lists are skipped.
void AddFontLink(const wchar_t *name, DWORD type, const BYTE *bytes, DWORD size)
{
    if (name[0] == 0 || type != REG_MULTI_SZ)
        return;
    // Size is in bytes, so an odd trailing byte is dropped: 7 bytes give 3 units. Copying avoids
    // reading UTF-16 through a byte pointer.
    std::vector<char16_t> t_units(size / 2);
    if (!t_units.empty())
        memcpy(t_units.data(), bytes, t_units.size() * 2);
    s_links.push_back(FontLink{reinterpret_cast<const char16_t *>(name),
                               TQWin32FontLinkFaces(t_units.data(), t_units.size())});
}

void LoadFontLinks()
{
    if (s_links_loaded)
        return;
    // Set before reading, so a missing key is not tried again on every layout;
    // TQWin32FontLinkUnload clears it.
    s_links_loaded = true;
    EnumRegistryValues(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink",
                       AddFontLink);
}

// Searches from the newest entry back, so a later entry for the same face wins. If that entry has
// no linked faces the answer is null, and older entries are not consulted.
const FontLink *LinksOf(const WCHAR *face)
{
    std::u16string t_face = reinterpret_cast<const char16_t *>(face);
    for (auto t_link = s_links.rbegin(); t_link != s_links.rend(); ++t_link)
        if (TQWin32FontNamesMatch(t_link->face, t_face))
            return t_link->linked.empty() ? nullptr : &*t_link;
    return nullptr;
}

// The layout font of the logical font at the layout's height.
LayoutFont *LayoutFontFor(LOGFONTW logical)
{
    // With the height overwritten, requests that differ in height alone share one font and one
    // cache; the real size is applied as a scale at the end.
    logical.lfHeight = kLayoutHeight;
    // The comparison covers every byte, including those after the face name's terminator, so equal
    // names with different leftovers give separate records.
    for (LayoutFont *t_font : s_layout_fonts)
        if (memcmp(&t_font->logical, &logical, sizeof logical) == 0)
            return t_font;
    HFONT t_handle = CreateFontIndirectW(&logical);
    if (t_handle == nullptr)
        return nullptr;
    // The cache must start null for Uniscribe. The missing-character glyph is 0, the index fonts
    // reserve for .notdef, which the probe in Shape compares against.
    LayoutFont *t_font = new (std::nothrow) LayoutFont{LinksOf(logical.lfFaceName), logical, t_handle, nullptr, 0, false, std::string(), {nullptr, 0, false, false}};
    if (t_font == nullptr)
    {
        // No record owns the handle yet, so it has to be deleted here.
        DeleteObject(t_handle);
        return nullptr;
    }
    s_layout_fonts.push_back(t_font);
    return t_font;
}

// Builds or finds a layout font from the description of the handle. The handle itself is not kept,
// so its owner may delete it afterwards, as the metafile walk does.
LayoutFont *LayoutFontForHandle(HGDIOBJ font)
{
    LOGFONTW t_logical;
    if (GetObjectW(font, sizeof t_logical, &t_logical) == 0)
        return nullptr;
    return LayoutFontFor(t_logical);
}

// Keeps weight, slant and the other attributes of the font and swaps in the linked face. The
// result is null when GDI cannot create the font.
LayoutFont *LinkedFont(const LayoutFont &font, const std::u16string &face)
{
    LOGFONTW t_logical = font.logical;
    // Clearing the whole array terminates a shorter name and leaves no remains of the old one,
    // which would defeat the bytewise lookup in LayoutFontFor.
    memset(t_logical.lfFaceName, 0, sizeof t_logical.lfFaceName);
    memcpy(t_logical.lfFaceName, face.data(), std::min(face.size(), kTQWin32FaceNameUnits) * 2);
    return LayoutFontFor(t_logical);
}

// The local file DirectWrite finds behind the GDI font, in UTF-8.
bool FindFaceFile(HFONT font, std::string &r_path, TQFontFaceFile &r_file)
{
    // Created on the first successful call and kept for later ones; after a failure it stays null,
    // so the next call tries again.
    static IDWriteGdiInterop *s_interop = nullptr;
    if (s_interop == nullptr)
    {
        TQComHeld<IDWriteFactory> t_factory;
        if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                       reinterpret_cast<IUnknown **>(t_factory.out()))) ||
            FAILED(t_factory->GetGdiInterop(&s_interop)))
        {
            s_interop = nullptr;
            return false;
        }
    }
    HDC t_dc = CreateCompatibleDC(nullptr);
    if (t_dc == nullptr)
        return false;
    // DirectWrite reads the face from whatever font is selected in the DC, so the selection has to
    // come before CreateFontFaceFromHdc.
    HGDIOBJ t_old = SelectObject(t_dc, font);
    TQComHeld<IDWriteFontFace> t_face;
    HRESULT t_made = s_interop->CreateFontFaceFromHdc(t_dc, t_face.out());
    SelectObject(t_dc, t_old);
    DeleteDC(t_dc);
    // GetFiles reads and writes this count: the first call, without a buffer, stores the number of
    // files, and the second takes it as the room available, which the check against 1 has matched
    // to the single pointer.
    UINT32 t_count = 1;
    TQComHeld<IDWriteFontFile> t_file;
    TQComHeld<IDWriteFontFileLoader> t_loader;
    TQComHeld<IDWriteLocalFontFileLoader> t_local;
    const void *t_key = nullptr;
    UINT32 t_key_size = 0, t_length = 0;
    // A face of more than one file (a Type 1 font) is not one a printer can embed.
    if (FAILED(t_made) || FAILED(t_face->GetFiles(&t_count, nullptr)) || t_count != 1 ||
        FAILED(t_face->GetFiles(&t_count, t_file.out())) ||
        FAILED(t_file->GetReferenceKey(&t_key, &t_key_size)) ||
        FAILED(t_file->GetLoader(t_loader.out())) ||
        FAILED(t_loader->QueryInterface(__uuidof(IDWriteLocalFontFileLoader),
                                               t_local.outVoid())) ||
        FAILED(t_local->GetFilePathLengthFromKey(t_key, t_key_size, &t_length)))
        return false;
    // The length leaves out the terminator that GetFilePathFromKey also writes, hence the extra
    // unit here and in the call.
    std::wstring t_wide(size_t(t_length) + 1, L'\0');
    if (FAILED(t_local->GetFilePathFromKey(t_key, t_key_size, t_wide.data(), t_length + 1)))
        return false;
    // The explicit length keeps the terminator out of the byte count, so the string gets exactly
    // the path's bytes and supplies its own terminator.
    int t_bytes = WideCharToMultiByte(CP_UTF8, 0, t_wide.c_str(), int(t_length), nullptr, 0, nullptr, nullptr);
    if (t_bytes <= 0)
        return false;
    r_path.assign(size_t(t_bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, t_wide.c_str(), int(t_length), r_path.data(), t_bytes, nullptr, nullptr);
    // Simulations tell that the system thickens or slants the face itself, so the file alone would
    // not give the same look.
    DWRITE_FONT_SIMULATIONS t_simulations = t_face->GetSimulations();
    // The path borrows r_path's buffer, so the caller must keep that string unchanged as long as
    // it uses the record.
    r_file = TQFontFaceFile{r_path.c_str(), int32_t(t_face->GetIndex()),
                            (t_simulations & DWRITE_FONT_SIMULATIONS_BOLD) != 0,
                            (t_simulations & DWRITE_FONT_SIMULATIONS_OBLIQUE) != 0};
    return true;
}

// Looks the file up once per font and remembers a failure too, as a null path, so an unembeddable
// font does not cost a DirectWrite query for every run.
const TQFontFaceFile &FaceFileOf(LayoutFont &font)
{
    if (!font.file_looked_up)
    {
        font.file_looked_up = true;
        if (!FindFaceFile(font.font, font.file_path, font.file))
            font.file = TQFontFaceFile{nullptr, 0, false, false};
    }
    return font.file;
}

// Consecutive text with the same font and bidi level. Clusters has one entry per character, an
// index into this run's glyphs; glyphs, advances and offsets run in parallel.
struct Run
{
    std::vector<WCHAR> chars;
    std::vector<WORD> clusters;
    std::vector<WORD> glyphs;
    std::vector<int> advances;
    std::vector<GOFFSET> offsets;
    // The bidi embedding level; odd levels read right to left, and LayOut orders the runs by it.
    BYTE level;
    LayoutFont *font;
};

struct Layout
{
    HDC dc;
    LayoutFont *base;
    std::vector<Run> runs;
};

// Places shaped glyphs and adds them to the last run, or to a new one when the font or level
// differs. False makes the whole layout fail, so a run left empty by a failed placement is never
// reported.
bool AppendRun(Layout &x_layout, SCRIPT_ANALYSIS &x_analysis, const WCHAR *chars, int count, LayoutFont &font,
               const std::vector<WORD> &glyphs, const std::vector<WORD> &clusters,
               const std::vector<SCRIPT_VISATTR> &attributes, int glyph_count)
{
    BYTE t_level = BYTE(x_analysis.s.uBidiLevel);
    if (x_layout.runs.empty() || x_layout.runs.back().font != &font || x_layout.runs.back().level != t_level)
        x_layout.runs.push_back(Run{{}, {}, {}, {}, {}, t_level, &font});
    Run &t_run = x_layout.runs.back();
    std::vector<int> t_advances(static_cast<size_t>(glyph_count));
    std::vector<GOFFSET> t_offsets(static_cast<size_t>(glyph_count));
    ABC t_abc;
    // The DC must hold the font that the cache belongs to, since Uniscribe reads missing widths
    // from the DC.
    SelectObject(x_layout.dc, font.font);
    if (FAILED(ScriptPlace(x_layout.dc, &font.cache, glyphs.data(), glyph_count, attributes.data(), &x_analysis,
                           t_advances.data(), t_offsets.data(), &t_abc)))
        return false;
    // Cluster values count from the piece's first glyph, so they are shifted by the glyphs already
    // in the run: with 5 there, a piece's clusters 0, 1, 2 become 5, 6, 7.
    WORD t_before = WORD(t_run.glyphs.size());
    t_run.chars.insert(t_run.chars.end(), chars, chars + count);
    std::vector<WORD> t_glyphs(glyphs.begin(), glyphs.begin() + glyph_count);
    std::vector<WORD> t_clusters(clusters.begin(), clusters.begin() + count);
    // Right to left, Uniscribe's logical order is turned into the run's
    // visual order.
    if (x_analysis.fRTL)
    {
        // Mirrors each index to match the reversed glyphs below: with 3 glyphs, clusters 0, 1, 2
        // become 2, 1, 0.
        for (WORD &t_entry : t_clusters)
            t_entry = WORD(glyph_count - t_entry - 1);
        std::reverse(t_glyphs.begin(), t_glyphs.end());
        std::reverse(t_advances.begin(), t_advances.end());
        std::reverse(t_offsets.begin(), t_offsets.end());
    }
    for (WORD t_entry : t_clusters)
        t_run.clusters.push_back(WORD(t_entry + t_before));
    t_run.glyphs.insert(t_run.glyphs.end(), t_glyphs.begin(), t_glyphs.end());
    t_run.advances.insert(t_run.advances.end(), t_advances.begin(), t_advances.end());
    t_run.offsets.insert(t_run.offsets.end(), t_offsets.begin(), t_offsets.end());
    return true;
}

// The outcome of Shape. Unsupported comes from probes alone; a real shaping falls back to the base
// font instead. A probe that is done has appended nothing.
enum class Shaped
{
    kFailed,
    kUnsupported,
    kDone,
};

// Shapes the piece in the font (none: the base font without a script);
// a probe only tells whether the font renders it.
Shaped Shape(Layout &x_layout, SCRIPT_ANALYSIS analysis, const WCHAR *chars, int count, LayoutFont *font,
             bool probe)
{
    // Asks for glyphs in logical order even for right-to-left text, which the reversal in
    // AppendRun depends on. The analysis is a copy, so the caller's stays as it was.
    analysis.fLogicalOrder = 1;
    if (font == nullptr)
    {
        font = x_layout.base;
        // Script 0 is Uniscribe's undefined script, which shapes without script-specific rules.
        analysis.eScript = 0;
    }
    // One and a half glyphs per character plus 16 is the usual first guess: 10 characters give
    // room for 31. If that is too small, the loop adds count / 2 + 1, so it grows even for one
    // character.
    int t_capacity = count + count / 2 + 16;
    std::vector<WORD> t_glyphs, t_clusters(static_cast<size_t>(count));
    std::vector<SCRIPT_VISATTR> t_attributes;
    int t_glyph_count = 0;
    for (;;)
    {
        t_glyphs.resize(size_t(t_capacity));
        t_attributes.resize(size_t(t_capacity));
        // Selected on each pass because the fallback below may have changed the font.
        SelectObject(x_layout.dc, font->font);
        HRESULT t_result = ScriptShape(x_layout.dc, &font->cache, chars, count, t_capacity, &analysis,
                                       t_glyphs.data(), t_clusters.data(), t_attributes.data(), &t_glyph_count);
        if (SUCCEEDED(t_result))
            break;
        if (t_result == E_OUTOFMEMORY)
            t_capacity += count / 2 + 1;
        else if (t_result == USP_E_SCRIPT_NOT_IN_FONT && probe)
            return Shaped::kUnsupported;
        else if (t_result == USP_E_SCRIPT_NOT_IN_FONT && (font != x_layout.base || analysis.eScript != 0))
        {
            // The last resort, taken at most once: if the base font without a script is refused as
            // well, the condition above no longer holds and shaping fails instead of looping.
            font = x_layout.base;
            analysis.eScript = 0;
        }
        else
            return Shaped::kFailed;
    }
    if (probe)
    {
        WORD t_missing = font->default_glyph;
        // A probe rejects a piece whose first glyph is the missing one, whatever follows: glyphs
        // 0, 57 are unsupported, while 57, 0 pass.
        bool t_all_missing = std::all_of(t_glyphs.begin(), t_glyphs.begin() + t_glyph_count,
                                         [t_missing](WORD glyph) { return glyph == t_missing; });
        return t_glyph_count > 0 && !t_all_missing && t_glyphs[0] != t_missing ? Shaped::kDone
                                                                              : Shaped::kUnsupported;
    }
    return AppendRun(x_layout, analysis, chars, count, *font, t_glyphs, t_clusters, t_attributes, t_glyph_count)
               ? Shaped::kDone
               : Shaped::kFailed;
}

// A font with links shapes each cluster with the first of the font and its
// linked faces that renders it, neighbours with the same choice together.
bool ShapeWithLinks(Layout &x_layout, const SCRIPT_ANALYSIS &analysis, const WCHAR *chars, int count,
                    LayoutFont *font)
{
    if (font->links == nullptr)
        return Shape(x_layout, analysis, chars, count, font, false) == Shaped::kDone;
    // Candidate 0 is the font itself and candidate c is linked face c - 1. Linked fonts are
    // created when first needed, and t_made tells one not tried yet from one that could not be
    // created, since both are null.
    std::vector<LayoutFont *> t_candidates = {font};
    std::vector<bool> t_made = {true};
    t_candidates.resize(font->links->linked.size() + 1, nullptr);
    t_made.resize(t_candidates.size(), false);
    std::vector<SCRIPT_LOGATTR> t_attributes(static_cast<size_t>(count));
    if (FAILED(ScriptBreak(chars, count, &analysis, t_attributes.data())))
        return false;

    int t_range_start = 0;
    // Null here means that no candidate rendered the clusters and Shape should use the base font
    // without a script, so a separate flag has to say whether a range is open.
    LayoutFont *t_range_font = nullptr;
    bool t_range_open = false;
    for (int t_start = 0; t_start < count;)
    {
        // Runs to the next character stop, so a base character and its combining marks are tested
        // and drawn in one font. At least one unit is taken, which guarantees progress.
        int t_end = t_start + 1;
        while (t_end < count && !t_attributes[size_t(t_end)].fCharStop)
            t_end++;
        LayoutFont *t_choice = nullptr;
        for (size_t c = 0; c < t_candidates.size() && t_choice == nullptr; c++)
        {
            if (!t_made[c])
            {
                t_candidates[c] = LinkedFont(*font, font->links->linked[c - 1]);
                t_made[c] = true;
            }
            if (t_candidates[c] == nullptr)
                continue;
            Shaped t_probe = Shape(x_layout, analysis, chars + t_start, t_end - t_start, t_candidates[c], true);
            if (t_probe == Shaped::kFailed)
                return false;
            if (t_probe == Shaped::kDone)
                t_choice = t_candidates[c];
        }
        // The choice changed, so the range before this cluster is shaped now. For clusters
        // choosing A, A, B, the first two go out together in A when the third is reached, and the
        // return statement shapes B.
        if (t_range_open && t_choice != t_range_font)
        {
            if (Shape(x_layout, analysis, chars + t_range_start, t_start - t_range_start, t_range_font, false) !=
                Shaped::kDone)
                return false;
            t_range_open = false;
        }
        if (!t_range_open)
        {
            t_range_start = t_start;
            t_range_font = t_choice;
            t_range_open = true;
        }
        t_start = t_end;
    }
    // The last range has no following cluster to close it, so it is shaped here.
    return !t_range_open ||
           Shape(x_layout, analysis, chars + t_range_start, count - t_range_start, t_range_font, false) ==
               Shaped::kDone;
}

// A piece of an item as the system's fallback drew it.
struct Piece
{
    // Copied, because the metafile record is not valid after the callback returns.
    std::vector<WCHAR> chars;
    LayoutFont *font;
    LONG reference_x;
};

// What the walk over an item's metafile keeps.
struct Fallback
{
    Layout *layout;
    LayoutFont *current;
    // Kept so that deleting the selected font can be recognised; null while the base font is in
    // use.
    HGDIOBJ current_handle;
    std::vector<Piece> pieces;
    // A piece drawn as glyph ids, whose characters the walk cannot tell.
    bool glyph_ids;
    bool failed;
};

// Follows the font records and collects the text pieces without drawing. It keeps the handle table
// itself, as playback would, so later records find their fonts. Returning 0 stops the walk, with
// failed set to tell why.
int CALLBACK FallbackRecord(HDC, HANDLETABLE *table, const ENHMETARECORD *record, int objects, LPARAM data)
{
    Fallback &t_state = *reinterpret_cast<Fallback *>(data);
    // Null for an index outside the handle table, so a bad record cannot reach past it.
    auto t_slot = [&](DWORD index) -> HGDIOBJ * {
        return index < DWORD(objects) ? &table->objectHandle[index] : nullptr;
    };
    switch (record->iType)
    {
    case EMR_EXTCREATEFONTINDIRECTW:
    {
        const EMREXTCREATEFONTINDIRECTW *t_record = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW *>(record);
        HGDIOBJ *t_handle = t_slot(t_record->ihFont);
        if (t_handle == nullptr || (*t_handle = CreateFontIndirectW(&t_record->elfw.elfLogFont)) == nullptr)
            return t_state.failed = true, 0;
        return 1;
    }
    case EMR_SELECTOBJECT:
    {
        DWORD t_index = reinterpret_cast<const EMRSELECTOBJECT *>(record)->ihObject;
        // A set high bit marks a stock object, which has no slot in the table.
        HGDIOBJ t_object = (t_index & 0x80000000) != 0 ? GetStockObject(int(t_index & 0x7FFFFFFF))
                           : t_slot(t_index) != nullptr ? *t_slot(t_index)
                                                        : nullptr;
        // Pens, brushes and empty slots do not affect the text, so the current font stays.
        if (t_object == nullptr || GetObjectType(t_object) != OBJ_FONT)
            return 1;
        t_state.current = LayoutFontForHandle(t_object);
        t_state.current_handle = t_object;
        if (t_state.current == nullptr)
            return t_state.failed = true, 0;
        return 1;
    }
    case EMR_DELETEOBJECT:
    {
        HGDIOBJ *t_handle = t_slot(reinterpret_cast<const EMRDELETEOBJECT *>(record)->ihObject);
        if (t_handle == nullptr || *t_handle == nullptr)
            return 1;
        // The font of the coming text is gone, so later pieces use the base font until another is
        // selected. Pieces already collected keep their own layout fonts.
        if (*t_handle == t_state.current_handle)
        {
            t_state.current = t_state.layout->base;
            t_state.current_handle = nullptr;
        }
        DeleteObject(*t_handle);
        *t_handle = nullptr;
        return 1;
    }
    case EMR_EXTTEXTOUTW:
    {
        const EMREXTTEXTOUTW *t_record = reinterpret_cast<const EMREXTTEXTOUTW *>(record);
        const EMRTEXT &t_text = t_record->emrtext;
        if (t_text.nChars == 0)
            return 1;
        // Glyph ids cannot be turned back into characters, and a string reaching past its record
        // cannot be read; either sends the whole item to the base font. The sum is 64-bit so that
        // large values cannot wrap.
        if ((t_text.fOptions & ETO_GLYPH_INDEX) != 0 ||
            uint64_t(t_text.offString) + uint64_t(t_text.nChars) * 2 > record->nSize)
        {
            t_state.glyph_ids = true;
            return 1;
        }
        const WCHAR *t_chars =
            reinterpret_cast<const WCHAR *>(reinterpret_cast<const BYTE *>(record) + t_text.offString);
        Piece t_piece = {std::vector<WCHAR>(t_chars, t_chars + t_text.nChars),
                         t_state.current != nullptr ? t_state.current : t_state.layout->base,
                         t_text.ptlReference.x};
        // A piece drawn again at the same place replaces the first.
        if (!t_state.pieces.empty() && t_state.pieces.back().reference_x == t_piece.reference_x)
            t_state.pieces.back() = t_piece;
        else
            t_state.pieces.push_back(t_piece);
        return 1;
    }
    default:
        return 1;
    }
}

// Finds out which fonts the system would use by letting it draw the item into a metafile, then
// shapes each recorded piece in its font with the item's analysis.
bool ItemFallback(Layout &x_layout, const SCRIPT_ANALYSIS &analysis, const WCHAR *chars, int count)
{
    HDC t_metafile = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (t_metafile == nullptr)
        return false;
    // The system's fallback starts from the font selected in the DC, so the base font must be in
    // place before the analysis.
    SelectObject(t_metafile, x_layout.base->font);
    SCRIPT_CONTROL t_control = {};
    SCRIPT_STATE t_state = {};
    SCRIPT_STRING_ANALYSIS t_analysis = nullptr;
    // A failed analysis is not an error: the recording then holds no text, and the item is shaped
    // in the base font and its links below.
    if (SUCCEEDED(ScriptStringAnalyse(t_metafile, chars, count, count + count / 2 + 16, -1,
                                      SSA_FALLBACK | SSA_GLYPHS | SSA_METAFILE | SSA_LINK, 0, &t_control, &t_state,
                                      nullptr, nullptr, nullptr, &t_analysis)))
    {
        ScriptStringOut(t_analysis, 0, 0, 0, nullptr, 0, 0, FALSE);
        ScriptStringFree(&t_analysis);
    }
    HENHMETAFILE t_recorded = CloseEnhMetaFile(t_metafile);
    if (t_recorded == nullptr)
        return false;
    Fallback t_walk = {&x_layout, nullptr, nullptr, {}, false, false};
    // The result is not needed, since the walk reports its own failures through the state.
    EnumEnhMetaFile(nullptr, t_recorded, FallbackRecord, &t_walk, nullptr);
    DeleteEnhMetaFile(t_recorded);
    if (t_walk.failed)
        return false;
    // Where the system drew a piece as glyph ids (wine does, for the fonts
    // it falls back to) the pieces do not hold the whole item: it is shaped
    // in the base font and its links instead.
    if (t_walk.glyph_ids || t_walk.pieces.empty())
        return ShapeWithLinks(x_layout, analysis, chars, count, x_layout.base);
    for (const Piece &t_piece : t_walk.pieces)
        if (!ShapeWithLinks(x_layout, analysis, t_piece.chars.data(), int(t_piece.chars.size()), t_piece.font))
            return false;
    return true;
}

// Lays out the whole text and then calls back once per run, left to right. Everything that can
// fail comes before the first callback, so false means the callback received nothing.
bool LayOut(Layout &x_layout, const WCHAR *chars, int count, uint16_t size, TQFontShapeCallback callback,
            void *context)
{
    SCRIPT_CONTROL t_control = {};
    SCRIPT_STATE t_state = {};
    std::vector<SCRIPT_ITEM> t_items;
    int t_item_count = 0;
    for (int t_capacity = 32;; t_capacity += 32)
    {
        // One more than the capacity passed on, because ScriptItemize adds a closing item after
        // the last one.
        t_items.resize(size_t(t_capacity) + 1);
        HRESULT t_result = ScriptItemize(chars, count, t_capacity, &t_control, &t_state, t_items.data(),
                                         &t_item_count);
        if (SUCCEEDED(t_result))
            break;
        if (t_result != E_OUTOFMEMORY)
            return false;
    }
    for (int i = 0; i < t_item_count; i++)
    {
        int t_start = t_items[size_t(i)].iCharPos;
        // The closing item's position is the text length, so the last item gets its end the same
        // way as the others.
        int t_end = t_items[size_t(i) + 1].iCharPos;
        if (t_end > t_start && !ItemFallback(x_layout, t_items[size_t(i)].a, chars + t_start, t_end - t_start))
            return false;
    }
    if (x_layout.runs.empty())
        return true;

    std::vector<BYTE> t_levels;
    for (const Run &t_run : x_layout.runs)
        t_levels.push_back(t_run.level);
    // Entry i receives the index of the run shown at visual place i: levels 0, 1, 1, 0 give the
    // order 0, 2, 1, 3.
    std::vector<int> t_order(x_layout.runs.size());
    if (FAILED(ScriptLayout(int(t_levels.size()), t_levels.data(), t_order.data(), nullptr)))
        return false;
    double t_scale = double(size) / 256.0;
    // The pen runs on across runs in whole layout units and is scaled on output, so rounding does
    // not add up. At size 12 the scale is 0.046875, and a pen of 128 becomes 6.
    int64_t t_pen = 0;
    for (int t_index : t_order)
    {
        const Run &t_run = x_layout.runs[size_t(t_index)];
        std::vector<TQFontGlyph> t_glyphs;
        for (size_t j = 0; j < t_run.glyphs.size(); j++)
        {
            t_glyphs.push_back(TQFontGlyph{t_run.glyphs[j], double(t_run.offsets[j].du + t_pen) * t_scale,
                                           double(t_run.offsets[j].dv) * t_scale});
            t_pen += t_run.advances[j];
        }
        // The record borrows the run's arrays, the local glyph list and the font's path, so the
        // callback must copy what it wants to keep.
        TQFontGlyphRun t_record = {reinterpret_cast<const unichar_t *>(t_run.chars.data()),
                                   t_run.clusters.data(),
                                   uindex_t(t_run.chars.size()),
                                   t_glyphs.data(),
                                   uindex_t(t_glyphs.size()),
                                   t_run.font->font,
                                   FaceFileOf(*t_run.font)};
        callback(context, t_record);
    }
    return true;
}

}  // namespace

bool TQWin32LayoutText(const unichar_t *chars, uindex_t count, const TQWin32PlatformFont &font,
                       TQFontShapeCallback callback, void *context)
{
    // Empty text succeeds without a callback; a missing font or overlong text fails. The limit
    // keeps the capacity sum of count + count / 2 + 16 within an int.
    if (font.font == nullptr || count == 0 || count > uindex_t(INT_MAX / 2))
        return count == 0;
    LoadFontLinks();
    Layout t_layout = {CreateCompatibleDC(nullptr), nullptr, {}};
    if (t_layout.dc == nullptr)
        return false;
    // Null when the font cannot be described or recreated at the layout height; LayOut is then
    // skipped, but the DC is still deleted.
    t_layout.base = LayoutFontForHandle(font.font);
    bool t_done = t_layout.base != nullptr && LayOut(t_layout, reinterpret_cast<const WCHAR *>(chars), int(count),
                                                     font.size, callback, context);
    DeleteDC(t_layout.dc);
    return t_done;
}

// Frees the layout fonts and forgets the links; the next layout builds both again. They go
// together because each font points into the link list. Font handles and file paths passed to
// callbacks are invalid afterwards.
void TQWin32FontLinkUnload()
{
    s_links.clear();
    s_links_loaded = false;
    for (LayoutFont *t_font : s_layout_fonts)
    {
        DeleteObject(t_font->font);
        ScriptFreeCache(&t_font->cache);
        delete t_font;
    }
    s_layout_fonts.clear();
}
