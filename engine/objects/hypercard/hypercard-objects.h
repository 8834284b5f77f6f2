// The records the legacy card-stack importer parses from CARD and BKGD blocks
// and from sound resources, before any engine object is made of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/geometry.h"

struct TQHyperCardStyleRun
{
    uint16_t offset;
    uint16_t style;
};

// A part's text; texts of background parts read from a card carry that card.
struct TQHyperCardText
{
    uint16_t part_id = 0;
    bool card_part = false;
    uint32_t card_id = 0;
    std::string text;
    std::vector<TQHyperCardStyleRun> runs;
};

// A button or field.
struct TQHyperCardPart
{
    uint8_t kind = 0;  // 1 button, 2 field
    uint16_t id = 0;
    TQRectangle rect{};
    uint16_t flags = 0;  // high byte, low byte
    uint8_t style = 0;
    uint16_t title_width = 0;
    uint16_t icon_id = 0;
    uint8_t text_align = 0;  // 1 centre, FF right, else left
    uint16_t font_id = 0;
    uint16_t text_size = 0;
    uint16_t text_style = 0;  // the engine's style word
    bool outline = false;
    uint16_t text_height = 0;
    std::string name;  // byte for byte
    std::string script;
};

constexpr uint8_t kTQHyperCardPartButton = 1;
constexpr uint8_t kTQHyperCardPartField = 2;

// A card or a background (a background's background id is 0).
struct TQHyperCardCard
{
    uint32_t id = 0;
    uint32_t bitmap_id = 0;
    uint8_t flags = 0;
    uint32_t background_id = 0;
    std::vector<TQHyperCardPart> parts;
    std::vector<TQHyperCardText> texts;
    std::string name;  // byte for byte
    std::string script;
};
using TQHyperCardBackground = TQHyperCardCard;

constexpr uint8_t kTQHyperCardDontSearch = 0x08;
constexpr uint8_t kTQHyperCardHidePicture = 0x20;
constexpr uint8_t kTQHyperCardCantDelete = 0x40;

struct TQHyperCardSound
{
    uint32_t id = 0;
    std::string name;
    // Samples per second at the base note.
    uint32_t rate = 0;
    // Signed 8-bit samples.
    std::vector<uint8_t> samples;
};

// Parses a CARD or BKGD block (size bytes, header included) in the current
// stack format; parts, texts and strings outside the block are logged and
// skipped. False when the block is too short for its fixed fields.
[[nodiscard]] bool TQHyperCardParseCard(const uint8_t *block, size_t size, bool is_background,
                                        TQHyperCardCard &r_card);

// Parses a "snd " resource's data; false (and nothing imported) for a
// compressed sound or one whose samples lie outside the data.
[[nodiscard]] bool TQHyperCardParseSound(int16_t id, const std::string &name, const uint8_t *data, size_t size,
                                         TQHyperCardSound &r_sound);
