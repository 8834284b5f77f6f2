// Field text as the engine's HTML dialect: the writer is a callback on the
// field text walker, the reader builds a ring of paragraphs from outside
// bytes and never reads past them. The styles-onto-paragraphs helpers serve
// the RTF reader as well.
#pragma once

#include "engine/objects/field/field-text.h"
#include "foundation/string.h"

#include <cstdint>
#include <string>

class TQField;
class TQParagraph;
class TQTextBlock;

// ---- shared by the readers ----

// Sets on the paragraph every attribute whose presence bit the style has
// (and hidden when set).
void TQParagraphImportStyle(TQParagraph &paragraph, const TQExportParagraphStyle &style);
// Sets on the run every attribute whose presence bit the style has.
void TQTextBlockImportStyle(TQTextBlock &block, const TQExportCharacterStyle &style);
// A new paragraph owned by the field, styled when a style is given, at the
// end of the ring (or starting it). Null only when out of memory.
TQParagraph *TQFieldHtmlAppendParagraph(TQField *field, TQParagraph *&x_ring, const TQExportParagraphStyle *style);
// Appends the characters to the paragraph as one run carrying the style.
void TQFieldHtmlAppendRun(TQParagraph &paragraph, const std::u16string &text, const TQExportCharacterStyle &style);

// Appends printf-style text of any length.
void TQFieldTextAppendFormat(std::string &x_out, const char *format, ...) __attribute__((format(printf, 2, 3)));

// ---- HTML ----

enum TQHtmlEscapeMode : uint32_t
{
    kTQHtmlEscapeAttribute = 1,
    kTQHtmlEscapeText = 2,
};

// Appends the characters with entity and numeric references as the mode
// needs; "&" is written as a reference in both modes.
void TQHtmlAppendEscaped(std::string &x_output, const char16_t *chars, size_t length, TQHtmlEscapeMode mode);

// The range as HTML; always succeeds (false only when out of memory).
[[nodiscard]] bool TQParagraphsExportHtmlText(TQParagraph *first, int32_t start, int32_t end, bool effective,
                                              std::string &r_html);
[[nodiscard]] bool TQFieldExportHtmlText(TQField *field, uint32_t card_id, int32_t start, int32_t end,
                                         bool effective, TQStringRef &r_html);

// The reader's input: 8-bit bytes, read as UTF-8 from the start when told
// (else only after a meta charset says so).
TQParagraph *TQFieldBuildParagraphsFromHtmlBytes(TQField *field, const uint8_t *bytes, size_t length, bool utf8);
// A string is read as its native characters when it has them, else as
// UTF-8. Always a ring (one empty paragraph when the text made none), null
// only when out of memory.
TQParagraph *TQFieldBuildParagraphsFromHtml(TQField *field, TQStringRef html);

// Windows-1252 characters 128-159 (the five undefined keep their values);
// the rest of the set is ISO-8859-1.
extern const uint16_t kTQWindows1252High[32];

// The forms the clipboard uses: HTML of a range as ISO-8859-1 bytes (the
// flag asks for the effective form), and a ring from HTML text.
[[nodiscard]] bool TQFieldExportHTML(TQField *field, TQParagraph *paragraphs, int32_t start, int32_t end, bool effective,
                                     TQDataRef &r_data);
TQParagraph *TQFieldImportHTML(TQField *field, TQStringRef html);

// Code point of an HTML 4.01 entity name (or "apos"); 0 when unknown.
uint32_t TQHtmlLookupEntity(const char *name, size_t length);
// Entity name of a code point of 160 or above, or one of " & < >; null when
// it has none.
const char *TQHtmlEntityNameOf(uint32_t code);
