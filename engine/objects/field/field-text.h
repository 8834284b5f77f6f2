// A field's text leaving and entering the engine: one walker reports a
// character range of a paragraph ring as events to a callback, and plain
// strings become rings.
#pragma once

#include "engine/objects/field/paragraph.h"
#include "foundation/string.h"

#include <cstdint>
#include <string>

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

// The flags this walker serves; lines and styles come with the styled
// exporters.
constexpr uint32_t kTQExportSupportedFlags = kTQExportParagraphs | kTQExportRuns | kTQExportNumbering;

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
    bool has_character_style = false;
    const std::u16string *text = nullptr;
    int32_t start = 0;
    int32_t length = 0;
    bool is_first_paragraph = true;
    bool is_last_paragraph = false;
    // The list number; 0 when not computed.
    int32_t paragraph_number = 0;
};

// False stops the walk.
using TQExportCallback = bool (*)(void *context, TQExportEvent event, const TQExportEventData &data);

// The field's paragraphs for the card (0: the current text) walked.
bool TQFieldExportCardText(TQField *field, uint32_t card_id, uint32_t flags, int32_t start, int32_t end,
                           TQExportCallback callback, void *context);

// The raw characters of the range with a line feed between paragraphs.
[[nodiscard]] bool TQFieldExportText(TQField *field, uint32_t card_id, int32_t start, int32_t end,
                                     TQStringRef &r_text);

// A ring owned by the field: one paragraph per line feed more; carriage
// returns stay in the text. Null only when out of memory.
TQParagraph *TQFieldBuildParagraphsFromText(TQField *field, TQStringRef text);
