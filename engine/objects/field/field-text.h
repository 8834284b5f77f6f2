// A field's text leaving and entering the engine: one walker reports a
// character range of a paragraph ring as events to a callback, and plain
// strings become rings.
#pragma once

#include "engine/objects/field/paragraph.h"
#include "foundation/string.h"

#include <cstdint>
#include <string>

class TQExecContext;
class TQField;

// What the walker reports.
enum TQFieldExportFlags : uint32_t
{
    kTQExportParagraphs = 0x01,
    kTQExportLines = 0x02,
    kTQExportRuns = 0x04,
    kTQExportNumbering = 0x08,
    kTQExportParagraphStyles = 0x10,
    kTQExportCharacterStyles = 0x20,
    kTQExportEffectiveStyles = 0x40,
};

constexpr uint32_t kTQExportSupportedFlags = 0x7F;

// Presence bits of a paragraph style.
enum TQExportParagraphStyleBits : uint32_t
{
    kTQExportParagraphTextAlign = 1u << 0,
    kTQExportParagraphListStyle = 1u << 1,
    kTQExportParagraphFirstIndent = 1u << 2,
    kTQExportParagraphLeftIndent = 1u << 3,
    kTQExportParagraphRightIndent = 1u << 4,
    kTQExportParagraphSpaceAbove = 1u << 5,
    kTQExportParagraphSpaceBelow = 1u << 6,
    kTQExportParagraphTabStops = 1u << 7,
    kTQExportParagraphTabAlign = 1u << 8,
    kTQExportParagraphBackgroundColor = 1u << 9,
    kTQExportParagraphBorderWidth = 1u << 10,
    kTQExportParagraphListIndent = 1u << 11,
    kTQExportParagraphHGrid = 1u << 12,
    kTQExportParagraphVGrid = 1u << 13,
    kTQExportParagraphBorderColor = 1u << 14,
    kTQExportParagraphDontWrap = 1u << 15,
    kTQExportParagraphPadding = 1u << 16,
    kTQExportParagraphMetadata = 1u << 17,
    kTQExportParagraphListIndex = 1u << 18,
};

// A paragraph's attributes flat, colours as packed RGB (red in bits 0-7);
// arrays and strings are borrowed.
struct TQExportParagraphStyle
{
    uint32_t present = 0;
    uint8_t text_align = 0;
    uint8_t list_style = 0;
    // Depth - 1.
    uint8_t list_depth = 0;
    bool vgrid = false;
    bool hgrid = false;
    bool dont_wrap = false;
    bool hidden = false;
    uint8_t border_width = 0;
    uint8_t padding = 0;
    int16_t list_indent = 0;
    int16_t first_indent = 0;
    int16_t left_indent = 0;
    int16_t right_indent = 0;
    int16_t space_above = 0;
    int16_t space_below = 0;
    uint16_t tab_stop_count = 0;
    const uint16_t *tab_stops = nullptr;
    uint32_t tab_align_count = 0;
    const int32_t *tab_aligns = nullptr;
    uint32_t background_color = 0;
    uint32_t border_color = 0;
    TQNameRef metadata = nullptr;
    uint16_t list_index = 0;
};

// Presence bits of a character style.
enum TQExportCharacterStyleBits : uint32_t
{
    kTQExportCharacterTextColor = 1u << 0,
    kTQExportCharacterBackgroundColor = 1u << 1,
    kTQExportCharacterLinkText = 1u << 2,
    kTQExportCharacterImageSource = 1u << 3,
    kTQExportCharacterMetadata = 1u << 4,
    kTQExportCharacterTextFont = 1u << 5,
    kTQExportCharacterTextStyle = 1u << 6,
    kTQExportCharacterTextSize = 1u << 7,
    kTQExportCharacterTextShift = 1u << 8,
};

// A run's attributes flat; names are borrowed (interned).
struct TQExportCharacterStyle
{
    uint32_t present = 0;
    uint32_t text_color = 0;
    uint32_t background_color = 0;
    TQNameRef link_text = nullptr;
    TQNameRef image_source = nullptr;
    TQNameRef metadata = nullptr;
    TQNameRef text_font = nullptr;
    uint16_t text_style = 0;
    uint16_t text_size = 0;
    int16_t text_shift = 0;
};

class TQTextBlock;

// Copies the attributes a paragraph or run has over the style given.
void TQParagraphExportStyle(const TQParagraph &paragraph, TQExportParagraphStyle &x_style);
void TQTextBlockExportStyle(const TQTextBlock &block, TQExportCharacterStyle &x_style);
// Whether two styles show the same (presence bits compared unless told not).
bool TQExportCharacterStylesEqual(const TQExportCharacterStyle &left, const TQExportCharacterStyle &right,
                                  bool compare_presence);

enum TQExportEvent : uint32_t
{
    kTQExportBeginParagraph = 0,
    kTQExportEndParagraph = 1,
    kTQExportLineBreak = 2,
    kTQExportNativeRun = 3,
    kTQExportUnicodeRun = 4,
};

// One record reused for the whole walk; the text is borrowed.
struct TQExportEventData
{
    bool has_paragraph_style = false;
    TQExportParagraphStyle paragraph_style;
    bool has_character_style = false;
    TQExportCharacterStyle character_style;
    const std::u16string *text = nullptr;
    int32_t start = 0;
    int32_t length = 0;
    bool is_first_paragraph = true;
    bool is_last_paragraph = false;
    // The list number; 0 when not computed.
    int32_t paragraph_number = 0;
    // The paragraph being walked, for callbacks that read its attributes
    // or its laid-out lines.
    const TQParagraph *paragraph = nullptr;
};

// False stops the walk.
using TQExportCallback = bool (*)(void *context, TQExportEvent event, const TQExportEventData &data);

// The field's paragraphs for the card (0: the current text) walked.
bool TQFieldExportCardText(TQField *field, uint32_t card_id, uint32_t flags, int32_t start, int32_t end,
                           TQExportCallback callback, void *context);

// A ring's whole text kept between reads: it holds while the ring is the
// same and neither a link of any ring nor any paragraph's text changed, so
// every edit, a new ring and a change of card drop it by themselves.
class TQFieldTextCache
{
public:
    TQFieldTextCache() = default;
    TQFieldTextCache(const TQFieldTextCache &) = delete;
    TQFieldTextCache &operator=(const TQFieldTextCache &) = delete;
    ~TQFieldTextCache() { clear(); }

    // The ring's text with a line feed between paragraphs, a reference of
    // the caller's.
    [[nodiscard]] bool get(TQParagraph *ring, TQStringRef &r_text);
    void clear();

private:
    const TQParagraph *m_ring = nullptr;
    uint64_t m_link_changes = 0;
    uint64_t m_text_changes = 0;
    TQStringRef m_text = nullptr;
};

// The raw characters of the range with a line feed between paragraphs.
[[nodiscard]] bool TQFieldExportText(TQField *field, uint32_t card_id, int32_t start, int32_t end,
                                     TQStringRef &r_text);
[[nodiscard]] bool TQParagraphsExportText(TQParagraph *first, int32_t start, int32_t end, TQStringRef &r_text);

// The text with list labels: (depth - 1) tabs, the label and a tab before
// every list paragraph.
[[nodiscard]] bool TQFieldExportFormattedText(TQField *field, uint32_t card_id, int32_t start, int32_t end,
                                              TQStringRef &r_text);
// As the labelled form, with a line feed at the end of every laid-out line
// (a vertical tab ending a line becomes it), continuation lines of a list
// item indented by (depth) tabs.
[[nodiscard]] bool TQFieldExportWrappedText(TQField *field, uint32_t card_id, int32_t start, int32_t end,
                                            TQStringRef &r_text);

// Text whose paragraphs end at empty lines: a single line feed becomes a
// space, a run of n > 1 line feeds n - 1 paragraph breaks.
TQParagraph *TQFieldBuildParagraphsFromWrappedText(TQField *field, TQStringRef text);

// The styled-text array of the range: paragraphs under 1, 2 ...; formatted
// cuts runs at laid-out line ends (a vertical tab closing each), effective
// writes every attribute with the field's where the text has none.
[[nodiscard]] bool TQFieldExportStyledText(TQField *field, uint32_t card_id, int32_t start, int32_t end,
                                           bool formatted, bool effective, TQArrayRef &r_array);
[[nodiscard]] bool TQParagraphsExportStyledText(TQParagraph *first, int32_t start, int32_t end, bool formatted,
                                                bool effective, TQArrayRef &r_array);
// A ring from a styled-text array, tolerant of anything malformed; null
// when the value is no sequence array or gives no paragraph.
TQParagraph *TQFieldBuildParagraphsFromStyledText(TQExecContext &ctxt, TQField *field, TQValueRef value);

// A ring owned by the field: one paragraph per line feed more; carriage
// returns stay in the text. Null only when out of memory.
TQParagraph *TQFieldBuildParagraphsFromText(TQField *field, TQStringRef text);
