/*
 * Keeps shared, reference-counted font objects and measures and draws strings with them. A range
 * of text is copied out as UTF-16, cut into short chunks, wrapped in direction overrides and
 * handed to a callback that adds up widths, joins ink bounds or draws at a moving pen. Platform
 * fonts come from a replaceable seam; loading or unloading a font file goes through the UI driver,
 * then rebinds every listed font and tells the seam to recompute. Fonts and loaded files sit in
 * two global linked lists without locks, so calls must not overlap between threads. Initialisation
 * empties both lists and has to come before the first font is made.
 */
#include "engine/render/font.h"

#include "engine/render/graphics-context.h"
#include "engine/render/text-style.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/unicode.h"
#include "graphics/context.h"

#include <cmath>
#include <new>
#include <vector>

namespace
{

// Head of the list of live fonts. The list holds no reference of its own: a font leaves it when
// its last reference is released.
TQFont *s_fonts = nullptr;

// A font file the driver has loaded. The entry owns a reference to its path, and keeps the scope
// and handle because the driver needs both again to unload the file.
struct TQLoadedFontFile
{
    TQLoadedFontFile *next;
    TQStringRef path;
    bool globally;
    // Filled in by the driver's loadFont and handed back to unloadFont; nothing here looks inside
    // it.
    void *handle;
};

TQLoadedFontFile *s_font_files = nullptr;

// Stands in until a seam is installed: every font then has a null platform font, so it measures as
// 0 wide with no ascent or descent.
TQPlatformFont *NoLookup(TQNameRef, uint16_t &, uint16_t, bool)
{
    return nullptr;
}
void NoDiscard() {}
void NoRecompute() {}

const TQFontObjectSeam kNoObjectSeam = {NoLookup, NoDiscard, NoRecompute};
// Never null, so callers use its functions without a check.
const TQFontObjectSeam *s_object_seam = &kNoObjectSeam;

constexpr unichar_t kLeftToRightOverride = 0x202D;
constexpr unichar_t kRightToLeftOverride = 0x202E;
constexpr unichar_t kPopDirectionalFormatting = 0x202C;
constexpr uindex_t kChunkWindow = 64;

// Packs flags into a text style: weight in the low four bits, width in the next four, slant from
// the italic and oblique flags moved up by seven. The inheritable flag has no place in the style,
// which is why the lookup passes it separately.
uint16_t TextStyleFromFlags(uint32_t flags)
{
    uint16_t t_weight = (flags & kTQFontFlagBold) != 0 ? kTQTextStyleWeightBold : kTQTextStyleWeightMedium;
    uint16_t t_width = kTQTextStyleWidthNormal;
    if ((flags & kTQFontFlagExpanded) != 0)
        t_width = kTQTextStyleWidthExpanded;
    // Tested after expanded, so condensed wins when both flags are set.
    if ((flags & kTQFontFlagCondensed) != 0)
        t_width = kTQTextStyleWidthCondensed;
    uint16_t t_slant = uint16_t((flags & (kTQFontFlagItalic | kTQFontFlagOblique)) << 7);
    return uint16_t(t_weight | (t_width << 4) | t_slant);
}

TQPlatformFont *LookupPlatformFont(TQNameRef name, uint32_t flags, uint32_t size)
{
    // The seam takes the size by reference, so it gets a local copy; whatever it writes there does
    // not reach the font's own size. The size has to fit 16 bits.
    uint16_t t_size = uint16_t(size);
    return s_object_seam->lookup_font(name, t_size, TextStyleFromFlags(flags), (flags & kTQFontFlagInheritable) != 0);
}

bool IsHighSurrogate(unichar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(unichar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether a code point lets a chunk break beside it: everything but the
// basic plane's combining marks above the Latin blocks.
bool AllowsBreak(codepoint_t codepoint)
{
    // A cut in front of a combining mark would part it from its base letter, and the two would be
    // shaped separately.
    return codepoint <= 0x2FF || codepoint > 0xFFFF || !TQUnicodeIsCombiningMark(codepoint);
}

// The length of the chunk cut from the front of units[0, count).
uindex_t CutFront(const unichar_t *units, uindex_t count)
{
    // The first code point is taken unexamined, so a chunk is never empty and a leading space or
    // slash stays in it. "ab cd" is cut at 2 into "ab" and " cd"; the second call starts past the
    // space and does not stop on it again. The caller must pass a count of at least 1.
    uindex_t i = (IsHighSurrogate(units[0]) && count > 1 && IsLowSurrogate(units[1])) ? 2 : 1;
    bool t_has_break = false, t_slash = false, t_last_combining = false;
    uindex_t t_break = 0;
    while (i < count)
    {
        // Once 64 units are examined the chunk ends at the last break noted. That break lies
        // before the code point just read, so 100 plain letters give a chunk of 63, and the
        // remaining 37 then fit in one. With no break yet, a run of combining marks is followed
        // past the window rather than split.
        if (i >= kChunkWindow && (t_has_break || !t_last_combining))
            return t_has_break ? t_break : i;
        unichar_t t_unit = units[i];
        if (t_unit == ' ')
            return i;
        if (t_unit == '/')
        {
            // The slash itself opens the next chunk. From here on ordinary letters no longer move
            // the break, so a long path is cut at its last slash within the window and not in the
            // middle of a name.
            t_break = i, t_has_break = true, t_slash = true, t_last_combining = false;
            i++;
            continue;
        }
        codepoint_t t_codepoint = t_unit;
        uindex_t t_step = 1;
        // A surrogate pair is stepped over as one code point, so no cut falls between its halves.
        if (IsHighSurrogate(t_unit) && i + 1 < count && IsLowSurrogate(units[i + 1]))
            t_codepoint = TQStringSurrogatesToCodepoint(t_unit, units[i + 1]), t_step = 2;
        if (!t_slash)
        {
            t_last_combining = !AllowsBreak(t_codepoint);
            if (!t_last_combining)
                t_break = i, t_has_break = true;
        }
        i += t_step;
    }
    // Text shorter than the window stays whole even when it holds a slash. At exactly 64 units the
    // loop runs out before the window test, and the noted break still applies.
    return (count < kChunkWindow || !t_has_break) ? count : t_break;
}

// The length of the chunk cut from the end of units[0, count): it begins at
// count minus the answer.
uindex_t CutBack(const unichar_t *units, uindex_t count)
{
    // Mirrors CutFront from the other end: a space still begins its chunk, so "ab cd" gives " cd"
    // first and then "ab". A space in last place is a chunk by itself. The count must be at least
    // 1.
    uindex_t i = count - 1;  // where the code point examined last begins
    if (units[i] == ' ')
        return 1;
    if (i > 0 && IsLowSurrogate(units[i]) && IsHighSurrogate(units[i - 1]))
        i--;
    bool t_has_break = false, t_slash = false, t_last_combining = false;
    uindex_t t_break = 0;
    while (i > 0)
    {
        uindex_t t_examined = count - i;
        // The limit is one less than in CutFront because here the break is the start of the code
        // point just examined, which belongs to the chunk. Plain letters thus give 63 units in
        // both directions, though counted from opposite ends: 100 letters split at 63 from the
        // front and at 37 from the back.
        if (t_examined >= kChunkWindow - 1 && (t_has_break || !t_last_combining))
            return count - (t_has_break ? t_break : i);
        uindex_t t_at = i - 1;
        unichar_t t_unit = units[t_at];
        if (t_unit == ' ')
            return count - t_at;
        if (t_unit == '/')
        {
            t_break = t_at, t_has_break = true, t_slash = true, t_last_combining = false;
            i = t_at;
            continue;
        }
        codepoint_t t_codepoint = t_unit;
        // Moves to the high half first, so that a break noted here is the start of the pair.
        if (IsLowSurrogate(t_unit) && t_at > 0 && IsHighSurrogate(units[t_at - 1]))
            t_at--, t_codepoint = TQStringSurrogatesToCodepoint(units[t_at], t_unit);
        if (!t_slash)
        {
            t_last_combining = !AllowsBreak(t_codepoint);
            if (!t_last_combining)
                t_break = t_at, t_has_break = true;
        }
        i = t_at;
    }
    return (count < kChunkWindow || !t_has_break) ? count : count - t_break;
}

// Copies the range's units; false when the range is empty or memory runs
// out.
bool CopyUnits(TQStringRef text, uindex_t start, uindex_t length, std::vector<unichar_t> &r_units)
{
    if (text == nullptr)
        return false;
    uindex_t t_length = TQStringGetLength(text);
    if (start >= t_length)
        return false;
    // Compared by subtraction, which cannot wrap since start is below the length; start plus
    // length could overflow for a caller that passes a huge length to mean "to the end".
    if (length > t_length - start)
        length = t_length - start;
    if (length == 0)
        return false;
    try
    {
        r_units.resize(length);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    TQStringGetChars(text, TQRange{start, length}, r_units.data());
    return true;
}

// Walks the text in the order the chunks stand from left to right on the page: from the front for
// left-to-right text, from the end for right-to-left, so a drawing callback can just move its pen
// rightwards. Stops with false when the callback refuses or memory runs out; chunks already handed
// over stay done. Both cuts return at least 1, so the loop ends.
bool ForEachChunk(TQFontRef font, const unichar_t *units, uindex_t count, bool right_to_left,
                  TQFontChunkCallback callback, void *context)
{
    // One buffer serves all the chunks and is overwritten by the next, so a callback must not keep
    // the pointer it is given.
    std::vector<unichar_t> t_wrapped;
    while (count > 0)
    {
        uindex_t t_length = right_to_left ? CutBack(units, count) : CutFront(units, count);
        const unichar_t *t_chunk = right_to_left ? units + count - t_length : units;
        try
        {
            t_wrapped.resize(t_length + 2);
        }
        catch (const std::bad_alloc &)
        {
            return false;
        }
        // The override forces the whole chunk into one direction, whatever its characters would
        // choose by themselves, and the closing mark ends it. The callback therefore sees two
        // units more than the text has, with the text starting at index 1.
        t_wrapped[0] = right_to_left ? kRightToLeftOverride : kLeftToRightOverride;
        std::copy(t_chunk, t_chunk + t_length, t_wrapped.begin() + 1);
        t_wrapped[t_length + 1] = kPopDirectionalFormatting;
        if (!callback(font, t_wrapped.data(), t_length + 2, context))
            return false;
        // Going backwards the start stays put and only the end draws in.
        if (right_to_left)
            count -= t_length;
        else
            units += t_length, count -= t_length;
    }
    return true;
}

// What measuring and ink bounds add up chunk by chunk.
struct Accumulator
{
    TQGFont font;
    TQGAffineTransform transform;
    float width;
    TQGRectangle bounds;
};

bool MeasureChunk(TQFontRef, const unichar_t *units, uindex_t count, void *context)
{
    // The text length goes over in bytes, two for each UTF-16 unit, as in the other callbacks.
    Accumulator &t_state = *static_cast<Accumulator *>(context);
    t_state.width += TQGContextMeasurePlatformText(nullptr, units, uint32_t(count * 2), t_state.font,
                                                   t_state.transform);
    return true;
}

// Always cuts from the front, whichever way the text will be drawn. The answer is 0 for a null
// font, a font without a platform font or an empty range; if memory runs out midway it is the
// width reached so far.
float MeasureRange(TQFontRef font, TQStringRef text, uindex_t start, uindex_t length,
                   const TQGAffineTransform &transform)
{
    std::vector<unichar_t> t_units;
    if (font == nullptr || font->platform_font == nullptr || !CopyUnits(text, start, length, t_units))
        return 0;
    Accumulator t_state = {TQFontGetGFont(font), transform, 0, TQGRectangle{0, 0, 0, 0}};
    (void)ForEachChunk(font, t_units.data(), t_units.size(), false, MeasureChunk, &t_state);
    return t_state.width;
}

bool BoundChunk(TQFontRef, const unichar_t *units, uindex_t count, void *context)
{
    Accumulator &t_state = *static_cast<Accumulator *>(context);
    TQGRectangle t_chunk;
    // A chunk that yields no bounds is passed over, and the walk goes on with the next.
    if (!TQGContextMeasurePlatformTextBounds(nullptr, units, uint32_t(count * 2), t_state.font, t_state.transform,
                                             t_chunk))
        return true;
    t_chunk.x += t_state.bounds.width;
    t_state.bounds = TQGRectUnion(t_state.bounds, t_chunk);
    return true;
}

// What drawing carries from chunk to chunk: x is the pen and moves right after each one, while the
// rest stays fixed.
struct DrawState
{
    TQGContext *context;
    TQGFont font;
    float x;
    float y;
    bool right_to_left;
};

bool DrawChunk(TQFontRef, const unichar_t *units, uindex_t count, void *context)
{
    DrawState &t_state = *static_cast<DrawState *>(context);
    uint32_t t_bytes = uint32_t(count * 2);
    TQGContextDrawPlatformText(t_state.context, units, t_bytes, t_state.x, t_state.y, t_state.font,
                               t_state.right_to_left);
    // Measured under the context's own device transform, so that the pen moves by the width the
    // chunk has at the scale it was drawn.
    t_state.x += TQGContextMeasurePlatformText(nullptr, units, t_bytes, t_state.font,
                                               TQGContextGetDeviceTransform(t_state.context));
    return true;
}

// Also answers the link that points at the entry, so the caller can unlink it without a second
// search. Paths match regardless of case and normalisation: a file loaded as "A.ttf" is found as
// "a.ttf". When nothing matches, the link is the list's final null one.
TQLoadedFontFile *FindFontFile(TQStringRef path, TQLoadedFontFile **&r_link)
{
    for (r_link = &s_font_files; *r_link != nullptr; r_link = &(*r_link)->next)
        if (TQStringIsEqualTo((*r_link)->path, path, kTQStringCompareCaselessNormalized))
            return *r_link;
    return nullptr;
}

// Unlinks and frees the entry behind link.
void DropFontFile(TQLoadedFontFile **link)
{
    // The link is redirected before the entry is freed; afterwards it leads to the following
    // entry, and pointers to the dropped one are dead.
    TQLoadedFontFile *t_entry = *link;
    *link = t_entry->next;
    TQValueRelease(t_entry->path);
    delete t_entry;
}

// False without a driver, so the callers that check the answer then keep their entry.
bool UnloadThroughDriver(const TQLoadedFontFile &entry)
{
    return g_ui_driver != nullptr && g_ui_driver->unloadFont(entry.path, entry.globally, entry.handle);
}

// The platform fonts changed: rebind every font and let the stacks refresh.
void FontFilesChanged()
{
    // Rebinding comes first, so that the recompute hook already finds the new platform fonts in
    // place.
    TQFontReloadPlatformFonts();
    s_object_seam->recompute_fonts();
}

float DrawerMeasure(TQFont *font, TQStringRef text, uint32_t start, uint32_t length,
                    const TQGAffineTransform &transform)
{
    return MeasureRange(font, text, start, length, transform);
}

void DrawerDraw(TQGContext *context, float x, int16_t y, TQStringRef text, uint32_t start, uint32_t length,
                TQFont *font, bool right_to_left, bool chunked)
{
    TQFontDrawSubstring(context, x, y, text, start, length, font, right_to_left, chunked);
}

// Lets the graphics context measure and draw text through these functions; it is installed by
// TQFontInitialize.
const TQGraphicsContextTextDrawer kTextDrawer = {DrawerMeasure, TQFontGetAscent, TQFontGetDescent, DrawerDraw};

}  // namespace

void TQFontSetObjectSeam(const TQFontObjectSeam *seam)
{
    // The pointer is kept, not the contents, so the seam must outlive its use here. Null puts the
    // empty seam back. Fonts made earlier keep their platform fonts until the next reload.
    s_object_seam = seam != nullptr ? seam : &kNoObjectSeam;
}

bool TQFontObjectSeamIsInstalled()
{
    return s_object_seam != &kNoObjectSeam;
}

// ---- creation and references ----

void TQFontInitialize()
{
    // The lists are emptied without freeing anything: a font made before this call would no longer
    // be found or rebound.
    s_fonts = nullptr;
    s_font_files = nullptr;
    TQGraphicsContextSetTextDrawer(&kTextDrawer);
}

bool TQFontCreate(TQNameRef name, uint32_t flags, uint32_t size, TQFontRef &r_font)
{
    // Names are compared as references, not by their text. A hit here saves the seam lookup.
    for (TQFont *t_font = s_fonts; t_font != nullptr; t_font = t_font->next)
        if (t_font->name == name && t_font->flags == flags && t_font->size == size)
        {
            r_font = TQFontRetain(t_font);
            return true;
        }
    // The lookup may answer a platform font that another request already brought in, and then that
    // existing font is shared. Its name, flags and size remain those of the first request.
    return TQFontCreateWithPlatformFont(name, flags, size, LookupPlatformFont(name, flags, size), r_font);
}

bool TQFontCreateWithPlatformFont(TQNameRef name, uint32_t flags, uint32_t size, TQPlatformFont *platform_font,
                                  TQFontRef &r_font)
{
    // A font without a platform font is never shared by that key: each such
    // request is told apart by its name, flags and size.
    for (TQFont *t_font = s_fonts; t_font != nullptr; t_font = t_font->next)
        if (platform_font != nullptr ? t_font->platform_font == platform_font
                                     : (t_font->platform_font == nullptr && t_font->name == name &&
                                        t_font->flags == flags && t_font->size == size))
        {
            r_font = TQFontRetain(t_font);
            return true;
        }
    TQFont *t_font = new (std::nothrow) TQFont();
    if (t_font == nullptr)
        return false;
    // The one reference belongs to the caller; being in the list does not count.
    t_font->references = 1;
    t_font->name = name != nullptr ? TQValueRetain(name) : nullptr;
    t_font->flags = flags;
    t_font->size = size;
    t_font->platform_font = platform_font;
    t_font->fixed_advance = 0;
    if (platform_font != nullptr)
    {
        // Finds out whether the font is monospaced by comparing the space with i, l, m and w,
        // narrow and wide letters alike. If all five widths are exactly equal, the width is
        // rounded to whole pixels: 7.2 becomes 7 and 7.5 becomes 8. Otherwise the advance stays 0,
        // which stands for a proportional font.
        TQGFont t_gfont = TQFontGetGFont(t_font);
        // The probe has to measure natural widths, so no fixed advance may be in force.
        t_gfont.fixed_advance = 0;
        TQGAffineTransform t_identity = TQGAffineTransformMakeIdentity();
        static const unichar_t kSpace[] = {' '};
        float t_space = TQGContextMeasurePlatformText(nullptr, kSpace, 2, t_gfont, t_identity);
        if (t_space > 0)
        {
            bool t_fixed = true;
            for (unichar_t t_letter : {u'i', u'l', u'm', u'w'})
                if (TQGContextMeasurePlatformText(nullptr, &t_letter, 2, t_gfont, t_identity) != t_space)
                {
                    t_fixed = false;
                    break;
                }
            if (t_fixed)
                t_font->fixed_advance = int32_t(std::floor(t_space + 0.5f));
        }
    }
    t_font->next = s_fonts;
    s_fonts = t_font;
    r_font = t_font;
    return true;
}

bool TQFontCreateWithHandle(uint32_t, TQFontRef &)
{
    return false;
}

// The font must not be null here, whereas TQFontRelease accepts null.
TQFontRef TQFontRetain(TQFontRef font)
{
    font->references++;
    return font;
}

void TQFontRelease(TQFontRef font)
{
    if (font == nullptr || --font->references != 0)
        return;
    // Unlinked before it is freed, or later searches and reloads would walk into dead memory. The
    // platform font is left alone, as other fonts may be using it.
    for (TQFont **t_link = &s_fonts; *t_link != nullptr; t_link = &(*t_link)->next)
        if (*t_link == font)
        {
            *t_link = font->next;
            break;
        }
    if (font->name != nullptr)
        TQValueRelease(font->name);
    delete font;
}

// ---- getters ----

TQNameRef TQFontGetName(TQFontRef font)
{
    // Borrowed: valid as long as the font is, and null for a font created without a name.
    return font->name;
}

uint32_t TQFontGetFlags(TQFontRef font)
{
    return font->flags;
}

uint32_t TQFontGetSize(TQFontRef font)
{
    return font->size;
}

TQPlatformFont *TQFontGetPlatformFont(TQFontRef font)
{
    return font->platform_font;
}

uint32_t TQFontGetHandle(TQFontRef font)
{
    // Needs a font that has a platform font; unlike the metrics below, it does not check.
    return font->platform_font->handle;
}

bool TQFontGetInheritableFlag(TQFontRef font)
{
    return font != nullptr && (font->flags & kTQFontFlagInheritable) != 0;
}

float TQFontGetAscent(TQFontRef font)
{
    // The metrics answer 0 for a null font or one without a platform font, so layout code can ask
    // without testing first.
    return font != nullptr && font->platform_font != nullptr ? font->platform_font->ascent : 0;
}

float TQFontGetDescent(TQFontRef font)
{
    return font != nullptr && font->platform_font != nullptr ? font->platform_font->descent : 0;
}

float TQFontGetLeading(TQFontRef font)
{
    return font != nullptr && font->platform_font != nullptr ? font->platform_font->leading : 0;
}

float TQFontGetXHeight(TQFontRef font)
{
    return font != nullptr && font->platform_font != nullptr ? font->platform_font->x_height : 0;
}

int32_t TQFontGetFixedAdvance(TQFontRef font)
{
    return font != nullptr ? font->fixed_advance : 0;
}

// Builds the description the graphics library draws with, by value. It is all zero when there is
// no platform font. It is a snapshot, so one taken before a reload must not be used after it.
TQGFont TQFontGetGFont(TQFontRef font)
{
    TQGFont t_gfont = {};
    if (font == nullptr || font->platform_font == nullptr)
        return t_gfont;
    const TQPlatformFont &t_platform = *font->platform_font;
    t_gfont.platform_font = t_platform.description;
    t_gfont.size = t_platform.size;
    t_gfont.fixed_advance = uint16_t(font->fixed_advance);
    t_gfont.ascent = t_platform.ascent;
    t_gfont.descent = t_platform.descent;
    t_gfont.leading = t_platform.leading;
    t_gfont.flag = false;
    return t_gfont;
}

// ---- measuring and drawing ----

int32_t TQFontMeasureText(TQFontRef font, TQStringRef text, const TQGAffineTransform &transform)
{
    // Only the total is rounded down, not each chunk: chunks of 5.6 and 5.6 give 11, where
    // rounding each would give 10.
    return int32_t(std::floor(TQFontMeasureTextFloat(font, text, transform)));
}

float TQFontMeasureTextFloat(TQFontRef font, TQStringRef text, const TQGAffineTransform &transform)
{
    return MeasureRange(font, text, 0, text != nullptr ? TQStringGetLength(text) : 0, transform);
}

int32_t TQFontMeasureSubstring(TQFontRef font, TQStringRef text, uindex_t start, uindex_t length,
                               const TQGAffineTransform &transform)
{
    return int32_t(std::floor(MeasureRange(font, text, start, length, transform)));
}

float TQFontMeasureSubstringFloat(TQFontRef font, TQStringRef text, uindex_t start, uindex_t length,
                                  const TQGAffineTransform &transform)
{
    return MeasureRange(font, text, start, length, transform);
}

bool TQFontMeasureTextImageBounds(TQFontRef font, TQStringRef text, const TQGAffineTransform &transform,
                                  TQGRectangle &r_bounds)
{
    return TQFontMeasureSubstringImageBounds(font, text, 0, text != nullptr ? TQStringGetLength(text) : 0,
                                             transform, r_bounds);
}

bool TQFontMeasureSubstringImageBounds(TQFontRef font, TQStringRef text, uindex_t start, uindex_t length,
                                       const TQGAffineTransform &transform, TQGRectangle &r_bounds)
{
    Accumulator t_state = {TQFontGetGFont(font), transform, 0, TQGRectangle{0, 0, 0, 0}};
    std::vector<unichar_t> t_units;
    if (font != nullptr && font->platform_font != nullptr && CopyUnits(text, start, length, t_units))
        (void)ForEachChunk(font, t_units.data(), t_units.size(), false, BoundChunk, &t_state);
    // With nothing to measure this is the zero rectangle, and the answer is still true.
    r_bounds = t_state.bounds;
    return true;
}

void TQFontDrawText(TQGContext *context, float x, float y, TQStringRef text, TQFontRef font, bool right_to_left,
                    bool chunked)
{
    TQFontDrawSubstring(context, x, y, text, 0, text != nullptr ? TQStringGetLength(text) : 0, font, right_to_left,
                        chunked);
}

void TQFontDrawSubstring(TQGContext *context, float x, float y, TQStringRef text, uindex_t start, uindex_t count,
                         TQFontRef font, bool right_to_left, bool chunked)
{
    std::vector<unichar_t> t_units;
    if (!CopyUnits(text, start, count, t_units))
        return;
    DrawState t_state = {context, TQFontGetGFont(font), x, y, right_to_left};
    if (!chunked)
    {
        // Unchunked text goes over in one call and without overrides, leaving the direction
        // argument as the only hint about its order.
        TQGContextDrawPlatformText(context, t_units.data(), uint32_t(t_units.size() * 2), x, y, t_state.font,
                                   right_to_left);
        return;
    }
    if (font == nullptr || font->platform_font == nullptr)
        return;
    (void)ForEachChunk(font, t_units.data(), t_units.size(), right_to_left, DrawChunk, &t_state);
}

bool TQFontForEachTextChunk(TQFontRef font, TQStringRef text, uindex_t start, uindex_t length, bool right_to_left,
                            TQFontChunkCallback callback, void *context)
{
    std::vector<unichar_t> t_units;
    // An empty range has no chunks, so the callback is not called and the answer is true.
    if (!CopyUnits(text, start, length, t_units))
        return true;
    // No platform font is required here, unlike in measuring: the callback receives the chunks and
    // the font as they are.
    return ForEachChunk(font, t_units.data(), t_units.size(), right_to_left, callback, context);
}

// ---- text style ----

uint32_t TQFontFlagsFromTextStyle(uint16_t style)
{
    // The way back from TextStyleFromFlags, though it loses detail: any weight above medium
    // becomes bold, medium and lighter set no flag, and widths collapse to condensed, normal or
    // expanded.
    uint32_t t_flags = (style >> 7) & (kTQFontFlagItalic | kTQFontFlagOblique);
    uint32_t t_weight = style & 0xF, t_width = (style >> 4) & 0xF;
    if (t_weight > kTQTextStyleWeightMedium)
        t_flags |= kTQFontFlagBold;
    if (t_width > kTQTextStyleWidthNormal)
        t_flags |= kTQFontFlagExpanded;
    if (t_width < kTQTextStyleWidthNormal)
        t_flags |= kTQFontFlagCondensed;
    return t_flags;
}

uint16_t TQFontFlagsToTextStyle(uint32_t flags)
{
    return TextStyleFromFlags(flags);
}

// ---- font files ----

bool TQFontLoadFontFile(TQStringRef path, bool globally)
{
    // Loading the same path again in the same scope succeeds without asking the driver. A change
    // of scope is an unload followed by a fresh load; if that load fails, the file ends up not
    // loaded at all.
    TQLoadedFontFile **t_link;
    TQLoadedFontFile *t_entry = FindFontFile(path, t_link);
    if (t_entry != nullptr)
    {
        if (t_entry->globally == globally)
            return true;
        if (!UnloadThroughDriver(*t_entry))
            return false;
        DropFontFile(t_link);
        // The fonts are rebound even though a load follows, so that none is left on the unloaded
        // file if that load fails.
        FontFilesChanged();
    }
    void *t_handle = nullptr;
    if (g_ui_driver == nullptr || !g_ui_driver->loadFont(path, globally, t_handle))
        return false;
    t_entry = new (std::nothrow) TQLoadedFontFile();
    if (t_entry == nullptr)
        return false;
    t_entry->path = TQValueRetain(path);
    t_entry->globally = globally;
    t_entry->handle = t_handle;
    t_entry->next = s_font_files;
    s_font_files = t_entry;
    FontFilesChanged();
    return true;
}

bool TQFontUnloadFontFile(TQStringRef path)
{
    TQLoadedFontFile **t_link;
    TQLoadedFontFile *t_entry = FindFontFile(path, t_link);
    // A file that was not loaded counts as unloaded. If the driver refuses a loaded one, its entry
    // stays in the list and a later call can try again.
    if (t_entry == nullptr)
        return true;
    if (!UnloadThroughDriver(*t_entry))
        return false;
    DropFontFile(t_link);
    FontFilesChanged();
    return true;
}

// The caller receives the array and a reference to each path, and must release both. Newest files
// come first, since loading adds at the head. With no files the array is null and the count 0; on
// failure neither output is touched.
bool TQFontGetLoadedFontFiles(TQStringRef *&r_paths, uindex_t &r_count)
{
    uindex_t t_count = 0;
    for (TQLoadedFontFile *t_entry = s_font_files; t_entry != nullptr; t_entry = t_entry->next)
        t_count++;
    TQStringRef *t_paths = nullptr;
    if (t_count != 0 && !TQMemoryAllocate(t_count * sizeof(TQStringRef), t_paths))
        return false;
    uindex_t i = 0;
    for (TQLoadedFontFile *t_entry = s_font_files; t_entry != nullptr; t_entry = t_entry->next)
        t_paths[i++] = TQValueRetain(t_entry->path);
    r_paths = t_paths;
    r_count = t_count;
    return true;
}

void TQFontUnloadAllFontFiles()
{
    // At shut-down a file the driver will not unload is forgotten all the
    // same, or the loop would never end.
    bool t_changed = false;
    while (s_font_files != nullptr)
    {
        (void)UnloadThroughDriver(*s_font_files);
        // Dropping through the head link moves the head to the next entry, which is what carries
        // the loop forward.
        DropFontFile(&s_font_files);
        t_changed = true;
    }
    // Fonts are rebound once after the last file, not once per file.
    if (t_changed)
        FontFilesChanged();
}

void TQFontReloadPlatformFonts()
{
    // Between the discard and the end of the loop, fonts may still point at discarded platform
    // fonts, so nothing may measure or draw in that time. The font objects keep their addresses,
    // so references held elsewhere stay good, but a platform font fetched earlier must be fetched
    // again.
    s_object_seam->discard_fonts();
    for (TQFont *t_font = s_fonts; t_font != nullptr; t_font = t_font->next)
        t_font->platform_font = LookupPlatformFont(t_font->name, t_font->flags, t_font->size);
}
