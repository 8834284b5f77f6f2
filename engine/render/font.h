// Engine fonts: one shared record per (name value, flags, size), bound to a
// platform font the dispatch looks up. Text is measured and drawn in chunks
// cut before spaces and at most 63 UTF-16 units long, each wrapped in
// directional overrides, so the platform layout never reorders or shapes
// across a chunk and each chunk hits the text cache on its own.
#pragma once

#include "foundation/value.h"
#include "graphics/geometry.h"
#include "graphics/platform-text.h"

#include <cstdint>

struct TQGContext;

// Font flags.
constexpr uint32_t kTQFontFlagBold = 0x01;
constexpr uint32_t kTQFontFlagItalic = 0x02;
constexpr uint32_t kTQFontFlagOblique = 0x04;
constexpr uint32_t kTQFontFlagExpanded = 0x08;
constexpr uint32_t kTQFontFlagCondensed = 0x10;
// Set by the object model when the parent's font carries it; passed on to
// the platform lookup.
constexpr uint32_t kTQFontFlagInheritable = 0x20;

// The platform font record as the font code reads it. The platform's font
// table owns it (and may extend it); it lives until the dispatch discards its
// fonts.
struct TQPlatformFont
{
    uint32_t handle;  // not set on Linux
    uint16_t size;
    float ascent;
    float descent;  // positive, below the baseline
    float leading;
    float x_height;
    void *description;  // what the platform text calls take
};

struct TQFont;
typedef TQFont *TQFontRef;

struct TQFont
{
    uint32_t references;
    TQFont *next;
    TQNameRef name;
    uint32_t flags;
    uint32_t size;
    int32_t fixed_advance;
    TQPlatformFont *platform_font;
};

// What the font code needs of the object layer above it: the dispatch's
// platform fonts and the open stacks. Without the seam no platform font is
// found (text measures 0 and draws nothing) and there are no stacks to
// refresh.
struct TQFontObjectSeam
{
    // The platform font for the request, created on first use; null when
    // there is none.
    TQPlatformFont *(*lookup_font)(TQNameRef name, uint16_t &x_size, uint16_t style, bool inheritable);
    // Destroys every platform font; the next lookup starts a new list.
    void (*discard_fonts)();
    // Every open stack recomputes its fonts and redraws.
    void (*recompute_fonts)();
};

void TQFontSetObjectSeam(const TQFontObjectSeam *seam);
[[nodiscard]] bool TQFontObjectSeamIsInstalled();

// ---- creation and references ----

void TQFontInitialize();
[[nodiscard]] bool TQFontCreate(TQNameRef name, uint32_t flags, uint32_t size, TQFontRef &r_font);
[[nodiscard]] bool TQFontCreateWithPlatformFont(TQNameRef name, uint32_t flags, uint32_t size,
                                                TQPlatformFont *platform_font, TQFontRef &r_font);
// No platform font handle resolves to a font on this platform: false.
[[nodiscard]] bool TQFontCreateWithHandle(uint32_t handle, TQFontRef &r_font);
TQFontRef TQFontRetain(TQFontRef font);
void TQFontRelease(TQFontRef font);

// ---- getters ----

TQNameRef TQFontGetName(TQFontRef font);
uint32_t TQFontGetFlags(TQFontRef font);
uint32_t TQFontGetSize(TQFontRef font);
TQPlatformFont *TQFontGetPlatformFont(TQFontRef font);
uint32_t TQFontGetHandle(TQFontRef font);
bool TQFontGetInheritableFlag(TQFontRef font);
float TQFontGetAscent(TQFontRef font);
float TQFontGetDescent(TQFontRef font);
float TQFontGetLeading(TQFontRef font);
float TQFontGetXHeight(TQFontRef font);
int32_t TQFontGetFixedAdvance(TQFontRef font);
// The font every platform text call takes; all zeros without a platform font.
TQGFont TQFontGetGFont(TQFontRef font);

// ---- measuring and drawing ----

int32_t TQFontMeasureText(TQFontRef font, TQStringRef text, const TQGAffineTransform &transform);
float TQFontMeasureTextFloat(TQFontRef font, TQStringRef text, const TQGAffineTransform &transform);
int32_t TQFontMeasureSubstring(TQFontRef font, TQStringRef text, uindex_t start, uindex_t length,
                               const TQGAffineTransform &transform);
float TQFontMeasureSubstringFloat(TQFontRef font, TQStringRef text, uindex_t start, uindex_t length,
                                  const TQGAffineTransform &transform);
bool TQFontMeasureTextImageBounds(TQFontRef font, TQStringRef text, const TQGAffineTransform &transform,
                                  TQGRectangle &r_bounds);
bool TQFontMeasureSubstringImageBounds(TQFontRef font, TQStringRef text, uindex_t start, uindex_t length,
                                       const TQGAffineTransform &transform, TQGRectangle &r_bounds);
void TQFontDrawText(TQGContext *context, float x, float y, TQStringRef text, TQFontRef font, bool right_to_left,
                    bool chunked);
void TQFontDrawSubstring(TQGContext *context, float x, float y, TQStringRef text, uindex_t start, uindex_t count,
                         TQFontRef font, bool right_to_left, bool chunked);

// Each wrapped chunk (override mark, units, pop mark) of the range in turn;
// right to left cuts from the end. Returning false stops the walk, and the
// walk then answers false.
typedef bool (*TQFontChunkCallback)(TQFontRef font, const unichar_t *units, uindex_t count, void *context);
bool TQFontForEachTextChunk(TQFontRef font, TQStringRef text, uindex_t start, uindex_t length, bool right_to_left,
                            TQFontChunkCallback callback, void *context);

// ---- text style ----

uint32_t TQFontFlagsFromTextStyle(uint16_t style);
uint16_t TQFontFlagsToTextStyle(uint32_t flags);

// ---- font files ----

[[nodiscard]] bool TQFontLoadFontFile(TQStringRef path, bool globally);
[[nodiscard]] bool TQFontUnloadFontFile(TQStringRef path);
// Newest first; the caller releases each path and frees the array
// (TQMemoryDeallocate).
[[nodiscard]] bool TQFontGetLoadedFontFiles(TQStringRef *&r_paths, uindex_t &r_count);
void TQFontUnloadAllFontFiles();
void TQFontReloadPlatformFonts();
