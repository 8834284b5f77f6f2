// The Windows clipboard's formats and transfer forms, apart from Windows: the
// table of format names and numbers, the "HTML Format" document, the
// "CF_HDROP" file list, device-independent bitmaps, and the drag-and-drop
// arithmetic of actions, effects and key states.
#pragma once

#include "foundation/value.h"

#include <cstddef>
#include <cstdint>

// ---- Formats ----

struct TQWin32ClipboardFormatRow
{
    // Null for a known type Windows has no format for.
    const char *name;
    // 0 for a format registered by name on first use.
    uint32_t number;
};

// Rows 0 to 20 by the engine's known-type numbers; the rows after them only
// serve lookups by name and number.
constexpr uint32_t kTQWin32ClipboardFormatRowCount = 35;
const TQWin32ClipboardFormatRow &TQWin32ClipboardFormatRowAt(uint32_t row);

// The row of "CF_LOCALE".
constexpr uint32_t kTQWin32ClipboardLocaleRow = 27;

// The row of the name, compared ignoring ASCII case; false when none.
[[nodiscard]] bool TQWin32ClipboardFindFormatRow(TQStringRef name, uint32_t &r_row);

// The standard format numbers the clipboard treats in its own way.
constexpr uint32_t kTQWin32FormatText = 1;
constexpr uint32_t kTQWin32FormatOEMText = 7;
constexpr uint32_t kTQWin32FormatUnicodeText = 13;
constexpr uint32_t kTQWin32FormatFileDrop = 15;

// The terminator a text format's data loses when read: two zero bytes for
// UTF-16 text, one for the 8-bit text formats; answers the length kept.
size_t TQWin32StripTextTerminator(uint32_t format, const uint8_t *bytes, size_t length);
// The terminator bytes the format's data gains when handed out (0 to 2).
size_t TQWin32TextTerminatorSize(uint32_t format);

// ---- HTML ----

// A UTF-8 fragment as an "HTML Format" document: a 105-byte header of
// offsets, then the fragment between the start and end markers.
[[nodiscard]] bool TQWin32EncodeHTMLFragment(const uint8_t *html, size_t length, TQDataRef &r_document);
// The bytes from the header's "StartHTML" to its "EndHTML", clamped to the
// data; empty when either is missing. Reads nothing past the data.
[[nodiscard]] bool TQWin32DecodeHTMLDocument(const uint8_t *bytes, size_t length, TQDataRef &r_html);

// ---- File lists ----

// Paths, one a line, as a wide "CF_HDROP" list: the 20-byte header, the
// UTF-16 names each ended by a NUL, and the NUL that ends the list.
[[nodiscard]] bool TQWin32EncodeFileList(TQStringRef paths, TQDataRef &r_data);
// Each name of a native list to the engine's form.
using TQWin32PathFromNative = bool (*)(TQStringRef native, TQStringRef &r_path);
// A "CF_HDROP" list to paths joined by line feeds, each converted by
// from_native (kept as it is when null). False when the names' offset lies
// outside the data (it must be at least 20, after the header, and before the
// end); the names end at a double NUL or at the end of the data.
[[nodiscard]] bool TQWin32DecodeFileList(const uint8_t *bytes, size_t length, TQWin32PathFromNative from_native,
                                         TQStringRef &r_paths);

// ---- Bitmaps ----

// A BMP file without its 14-byte file header; empty for data that has none.
[[nodiscard]] bool TQWin32BitmapFileToDIB(const uint8_t *bytes, size_t length, TQDataRef &r_dib);
// A device-independent bitmap behind a BMP file header whose pixel offset
// follows the bitmap's own header, masks and colour table.
[[nodiscard]] bool TQWin32DIBToBitmapFile(const uint8_t *bytes, size_t length, TQDataRef &r_bmp);
// Premultiplied 32-bit pixels, top row first, as a version-5 bitmap of
// positive height (rows bottom-up) with alpha, in the Windows colour space.
[[nodiscard]] bool TQWin32PixelsToDIBV5(const uint32_t *pixels, uint32_t width, uint32_t height, uint32_t stride,
                                        TQDataRef &r_dib);

// ---- Drag and drop ----

// Windows drop effects.
constexpr uint32_t kTQWin32EffectNone = 0;
constexpr uint32_t kTQWin32EffectCopy = 1;
constexpr uint32_t kTQWin32EffectMove = 2;
constexpr uint32_t kTQWin32EffectLink = 4;

// The engine's allowed actions (1 move, 2 copy, 4 link) as drop effects.
uint32_t TQWin32EffectsOfActions(uint32_t actions);
// The engine action of a finished drag's effect: move before copy before
// link; 0 for none.
uint32_t TQWin32ActionOfDropEffect(uint32_t effect);
// What a drag-over answers for the engine action its stack chose, given the
// effects the source allows: move and link fall back to copy when not
// allowed; an action the engine does not know leaves the effect as given.
uint32_t TQWin32DragOverEffect(uint32_t action, uint32_t allowed_effects);
// What a drop answers for the engine action the drop performed; an action
// the engine does not know leaves the effect as given.
uint32_t TQWin32DropEffect(uint32_t action, uint32_t given_effect);
// The engine's modifier bits (1 shift, 2 control, 4 alt) of an OLE key state.
uint32_t TQWin32ModifiersOfKeyState(uint32_t key_state);

enum class TQWin32DragStep
{
    kContinue,
    kDrop,
    kCancel,
};
// The source's answer while the user drags: escape cancels, the left button
// released drops.
TQWin32DragStep TQWin32ContinueDrag(bool escape_pressed, uint32_t key_state);
