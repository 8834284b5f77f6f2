// Scripts' access to the system clipboard and the drag board: the "clipboard"
// function, lock and unlock clipboard, and each board in three views keyed by
// format name (plain: a few engine formats converted between; full: every
// format the engine names; raw: the platform's own type strings).
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQClipboard;
class TQExecContext;

enum TQClipboardFormat : uint32_t
{
    kTQClipboardFormatNone = 0,
    kTQClipboardFormatText = 1,
    kTQClipboardFormatUnicode = 2,
    kTQClipboardFormatStyles = 3,
    kTQClipboardFormatStyledText = 4,
    kTQClipboardFormatRTFText = 5,
    kTQClipboardFormatHTMLText = 6,
    kTQClipboardFormatImage = 7,
    kTQClipboardFormatFiles = 8,
    kTQClipboardFormatPrivate = 9,
    kTQClipboardFormatObjects = 10,
    kTQClipboardFormatRTF = 11,
    kTQClipboardFormatHTML = 12,
    kTQClipboardFormatPNG = 13,
    kTQClipboardFormatGIF = 14,
    kTQClipboardFormatJPEG = 15,
    kTQClipboardFormatWindowsBitmap = 16,
    kTQClipboardFormatWindowsMetafile = 17,
    kTQClipboardFormatWindowsEnhancedMetafile = 18,
};

// Names compare caselessly. With legacy (the plain views) "rtf" and "html"
// are the converted text kinds, else the raw representations.
TQClipboardFormat TQClipboardFormatFromName(TQNameRef name, bool legacy);
const char *TQClipboardFormatToName(TQClipboardFormat format, bool legacy);
// What a board mainly holds: objects, else files, else text, else an image,
// else private data, else none.
TQClipboardFormat TQClipboardPrincipalFormat(TQClipboard &board);

void TQEvalClipboard(TQExecContext &ctxt, TQNameRef &r_result);

// Gives the clipboards their converters: the field's styled-text
// conversions and the kind of image data by its content.
void TQExecInstallClipboardConverters();

// The views of a board, for the key tests.
enum TQClipboardView : uint32_t
{
    kTQClipboardViewPlain = 0,
    kTQClipboardViewFull = 1,
    kTQClipboardViewRaw = 2,
};
// Whether the key is among the keys of the view, as the keys list would have
// it; the raw view wants the board locked (else
// kTQExecErrorClipboardNotLocked).
void TQPasteboardEvalIsAmongTheKeysOf(TQExecContext &ctxt, bool drag_board, TQClipboardView view, TQNameRef key,
                                      bool &r_result);

void TQInterfaceEvalKeysOfClipboardData(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalKeysOfDragData(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalKeysOfRawClipboardData(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalKeysOfRawDragData(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalKeysOfFullClipboardData(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalKeysOfFullDragData(TQExecContext &ctxt, TQStringRef &r_result);

// What the last drop left: the long ids of the object the drag began from
// and of the one that took the drop, and the place in the field the text
// went to ("char 5 to 4 of field 1"); empty for none or one gone.
void TQPasteboardEvalDragDestination(TQExecContext &ctxt, TQStringRef &r_result);
void TQPasteboardEvalDragSource(TQExecContext &ctxt, TQStringRef &r_result);
void TQPasteboardEvalDropChunk(TQExecContext &ctxt, TQStringRef &r_result);
