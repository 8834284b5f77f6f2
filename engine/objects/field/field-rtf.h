// Field text as rich text (RTF): the writer walks the field text twice
// (tables, then the document); the reader turns outside bytes into
// paragraphs and runs for a callback, never reading past them.
#pragma once

#include "engine/objects/field/field-html.h"

#include <cstddef>
#include <cstdint>
#include <string>

[[nodiscard]] bool TQParagraphsExportRtfText(TQField *field, TQParagraph *first, int32_t start, int32_t end,
                                             std::string &r_rtf);
[[nodiscard]] bool TQFieldExportRtfText(TQField *field, uint32_t card_id, int32_t start, int32_t end,
                                        TQStringRef &r_rtf);

// The forms the clipboard uses: RTF of a range, and a ring from RTF text,
// null when an error came before any paragraph.
[[nodiscard]] bool TQFieldExportRTF(TQField *field, TQParagraph *paragraphs, int32_t start, int32_t end,
                                    TQStringRef &r_rtf);
TQParagraph *TQFieldImportRTF(TQField *field, TQStringRef rtf);

// A paragraph as the RTF reader hands it over; lengths in pixels, colours
// packed RGB or 0xFFFFFFFF for none, zero meaning not set.
struct TQRtfParagraphRecord
{
    uint8_t text_align = 0;
    uint8_t list_style = 0;
    uint8_t list_depth = 0;
    uint8_t border_width = 0;
    uint8_t padding = 0;
    int16_t first_indent = 0;
    int16_t left_indent = 0;
    int16_t right_indent = 0;
    int16_t space_above = 0;
    int16_t space_below = 0;
    uint32_t background_color = 0xFFFFFFFF;
    uint32_t border_color = 0xFFFFFFFF;
    std::string metadata;
};

// A run of text in one style; the characters are borrowed for the call.
struct TQRtfRunRecord
{
    uint32_t text_color = 0xFFFFFFFF;
    uint32_t background_color = 0xFFFFFFFF;
    const char *font_name = nullptr;
    uint16_t text_size = 0;
    uint16_t text_style = 0;
    int16_t text_shift = 0;
    TQNameRef link_text = nullptr;
    TQNameRef metadata = nullptr;
    const char16_t *chars = nullptr;
    size_t length = 0;
};

// Exactly one of the records is given.
using TQRtfCallback = bool (*)(void *context, const TQRtfParagraphRecord *paragraph, const TQRtfRunRecord *run);

enum TQRtfError : int32_t
{
    kTQRtfErrorNone = 0,
    kTQRtfErrorMemory = 1,
    kTQRtfErrorUnmatchedClose = 2,
    kTQRtfErrorGroup = 3,
    kTQRtfErrorHexEscape = 4,
    kTQRtfErrorBackslash = 5,
    kTQRtfErrorLongWord = 6,
    kTQRtfErrorLongParameter = 8,
};

// What went wrong, for a script's error message.
const char *TQRtfErrorText(int32_t error);

// Parses the bytes, handing paragraphs and runs over in order. False when
// an error ended the parse (r_error tells which); what was handed over
// before stays with the caller.
bool TQRtfRead(const uint8_t *bytes, size_t length, TQRtfCallback callback, void *context, int32_t &r_error);

// A ring from RTF text (converted to native characters first). r_error is
// the reader's error, 0 when the whole text was read.
TQParagraph *TQFieldBuildParagraphsFromRtf(TQField *field, TQStringRef rtf, int32_t &r_error);
TQParagraph *TQFieldBuildParagraphsFromRtfBytes(TQField *field, const uint8_t *bytes, size_t length,
                                                int32_t &r_error);
