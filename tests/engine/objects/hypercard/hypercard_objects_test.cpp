// Cards, backgrounds, parts, part texts with their style runs, and sounds,
// parsed into the importer's records.
#include "engine/objects/hypercard/hypercard-objects.h"

#include "tests/engine/objects/hypercard/hypercard-fixtures.h"

#include <gtest/gtest.h>

namespace
{

using namespace hctest;

// Builds a card or background block and parses it straight away. The block is gone when this
// returns, so what the tests read from r_card afterwards must be the record's own copies.
bool Parse(uint8_t p_format, bool p_background, const CardSpec &p_spec, TQHyperCardCard &r_card)
{
    // The parser takes the format from this global and not from an argument, so it has to be set
    // before each parse and must match the format the block was built in.
    g_hypercard_format = p_format;
    // Starts the log afresh, so LogText() afterwards holds the messages of this parse and none
    // from an earlier one.
    TQHyperCardSetLog(nullptr);
    Bytes t_block = CardBlock(p_format, p_background, p_spec);
    return TQHyperCardParseCard(t_block.data(), t_block.size(), p_background, r_card);
}

TEST(HyperCardCard, ReadsFieldsOfBothFormats)
{
    // Both formats must give the same record from the same spec, whatever the layout of their
    // blocks.
    for (uint8_t t_format : {uint8_t(1), uint8_t(2)})
    {
        // The cast makes the trace show 1 or 2; a uint8_t would be printed as a character.
        SCOPED_TRACE(int(t_format));
        CardSpec t_spec;
        t_spec.id = 77;
        t_spec.bitmap_id = 78;
        t_spec.flags = kTQHyperCardDontSearch | kTQHyperCardHidePicture;
        t_spec.background_id = 79;
        t_spec.name = "Caf\x8E";
        t_spec.script = "on x\rend x";
        t_spec.parts.push_back(PartSpec{.kind = 2,
                                        .id = 5,
                                        .flags_high = 0x08,
                                        .flags_low = 0x20,
                                        .style = 7,
                                        .align = 0xFF,
                                        .font_id = 3,
                                        .text_size = 9,
                                        .style_bits = 0x0900,
                                        .text_height = 11,
                                        .name = "F",
                                        .script = "on y\rend y"});
        t_spec.parts.push_back(PartSpec{.kind = 1, .id = 6, .style = 9, .title_width = 40, .icon_id = 1004});
        // The sign tells whose part a text belongs to: -5 is part 5 of this card, and 3 is part 3
        // of its background. Both are this card's texts, so both records carry card id 77.
        t_spec.texts.push_back(TextSpec{-5, "one\rtwo", {}});
        t_spec.texts.push_back(TextSpec{3, "1", {}});
        TQHyperCardCard t_card;
        ASSERT_TRUE(Parse(t_format, false, t_spec, t_card));
        EXPECT_EQ(LogText(), "");
        EXPECT_EQ(t_card.id, 77u);
        EXPECT_EQ(t_card.bitmap_id, 78u);
        // 0x28 is the two flags set above, joined.
        EXPECT_EQ(t_card.flags, 0x28);
        EXPECT_EQ(t_card.background_id, 79u);
        EXPECT_EQ(t_card.name, "Caf\x8E");  // names byte for byte
        // Scripts and texts have their returns turned into line feeds, unlike the name, which
        // stays as stored.
        EXPECT_EQ(t_card.script, "on x\nend x");
        ASSERT_EQ(t_card.parts.size(), 2u);
        const TQHyperCardPart &t_field = t_card.parts[0];
        EXPECT_EQ(t_field.kind, kTQHyperCardPartField);
        EXPECT_EQ(t_field.id, 5);
        // The two flag bytes are joined with the high one on top: 0x08 and 0x20 give 0x0820.
        EXPECT_EQ(t_field.flags, 0x0820);
        EXPECT_EQ(t_field.style, 7);
        EXPECT_EQ(t_field.text_align, 0xFF);
        EXPECT_EQ(t_field.font_id, 3);
        EXPECT_EQ(t_field.text_size, 9);
        // The style bits 0x0900 are split in two: 0x0100 gives the style word 87, and 0x0800 is
        // reported separately as outline.
        EXPECT_EQ(t_field.text_style, 87);
        EXPECT_TRUE(t_field.outline);
        EXPECT_EQ(t_field.text_height, 11);
        EXPECT_EQ(t_field.script, "on y\nend y");
        const TQHyperCardPart &t_button = t_card.parts[1];
        EXPECT_EQ(t_button.kind, kTQHyperCardPartButton);
        EXPECT_EQ(t_button.style, 9);
        EXPECT_EQ(t_button.title_width, 40);
        EXPECT_EQ(t_button.icon_id, 1004);
        EXPECT_FALSE(t_button.outline);
        ASSERT_EQ(t_card.texts.size(), 2u);
        EXPECT_TRUE(t_card.texts[0].card_part);
        EXPECT_EQ(t_card.texts[0].part_id, 5);
        EXPECT_EQ(t_card.texts[0].card_id, 77u);
        EXPECT_EQ(t_card.texts[0].text, "one\ntwo");
        EXPECT_FALSE(t_card.texts[1].card_part);
        EXPECT_EQ(t_card.texts[1].card_id, 77u);
        EXPECT_EQ(t_card.texts[1].text, "1");
    }
}

TEST(HyperCardCard, BackgroundTextsBelongToNoCard)
{
    CardSpec t_spec;
    t_spec.id = 9;
    t_spec.parts.push_back(PartSpec{.kind = 2, .id = 1});
    t_spec.texts.push_back(TextSpec{1, "shared", {}});
    TQHyperCardBackground t_background;
    ASSERT_TRUE(Parse(2, true, t_spec, t_background));
    ASSERT_EQ(t_background.texts.size(), 1u);
    // Card id 0 marks a text shared by all cards of the background, and it is the key under which
    // the built field keeps it.
    EXPECT_EQ(t_background.texts[0].card_id, 0u);
    EXPECT_EQ(t_background.texts[0].text, "shared");
    EXPECT_EQ(t_background.background_id, 0u);
}

TEST(HyperCardCard, StyledTextKeepsItsRuns)
{
    CardSpec t_spec;
    t_spec.texts.push_back(TextSpec{-1, "ab\rcd", {{0, 1}, {4, 2}}});
    // A plain text of odd length follows the styled one, and the card's name comes after both. A
    // wrong step over the runs or over the three characters would shift what is read next, so the
    // second text and the name check the sizes of everything before them.
    t_spec.texts.push_back(TextSpec{-2, "odd", {}});
    t_spec.name = "after";
    TQHyperCardCard t_card;
    ASSERT_TRUE(Parse(2, false, t_spec, t_card));
    ASSERT_EQ(t_card.texts.size(), 2u);
    EXPECT_EQ(t_card.texts[0].text, "ab\ncd");
    ASSERT_EQ(t_card.texts[0].runs.size(), 2u);
    // The offset stays 4 because a return and a line feed are both one character, so converting
    // them moves nothing.
    EXPECT_EQ(t_card.texts[0].runs[1].offset, 4);
    EXPECT_EQ(t_card.texts[0].runs[1].style, 2);
    EXPECT_EQ(t_card.texts[1].text, "odd");
    EXPECT_EQ(t_card.name, "after");
}

TEST(HyperCardCard, UnknownPartKindsAreLoggedAndSkipped)
{
    CardSpec t_spec;
    t_spec.parts.push_back(PartSpec{.kind = 7, .id = 1});
    t_spec.parts.push_back(PartSpec{.kind = 1, .id = 2});
    TQHyperCardCard t_card;
    ASSERT_TRUE(Parse(2, false, t_spec, t_card));
    // The part of unknown kind is stepped over by its size, which lets the next one be read
    // correctly.
    ASSERT_EQ(t_card.parts.size(), 1u);
    EXPECT_EQ(t_card.parts[0].id, 2);
    EXPECT_EQ(LogText(), "Error: Unknown object type 7");
    TQHyperCardBackground t_background;
    ASSERT_TRUE(Parse(2, true, t_spec, t_background));
    // A background reports the same problem in different words from a card.
    EXPECT_EQ(LogText(), "Error: bad object type 7");
}

TEST(HyperCardCard, SizesOutsideTheBlockAreLoggedNeverRead)
{
    // Each case starts from a sound block with one part and one styled text, then damages a single
    // size or count in it.
    struct Case
    {
        const char *what;
        size_t parts;  // parts kept
        const char *log;
        // Overwrites one 16-bit value in the block. Offset 40 is the part count and 54 the first
        // part's size. The text starts at 54 + 38 = 92, with its length at 94 and its style size
        // at 96, where 0x80FF asks for far more bytes than the text has.
        void (*spoil)(Bytes &);
    };
    // Format 2 card: parts from 54, each 2 + 30 + "part" + 0 + 0 + 0 = 38 bytes.
    const Case kCases[] = {
        {"a part of size 0 would stand still", 0, "Error: part 1 of CARD id 1000 runs past its section",
         [](Bytes &b) { Put16(b, 54, 0); }},
        {"a part size past the block", 0, "Error: part 1 of CARD id 1000 runs past its section",
         [](Bytes &b) { Put16(b, 54, 0xFFF0); }},
        {"a part count past the parts", 1, "Error: part 2 of CARD id 1000 runs past its section",
         [](Bytes &b) { Put16(b, 40, 900); }},
        {"a text length past the block", 1, "Error: text 1 of CARD id 1000 runs past its section",
         [](Bytes &b) { Put16(b, 54 + 38 + 2, 0xFFFF); }},
        {"a style block longer than its text", 1, "Error: text 1 of CARD id 1000 runs past its section",
         [](Bytes &b) { Put16(b, 54 + 38 + 4, 0x80FF); }},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        CardSpec t_spec;
        t_spec.parts.push_back(PartSpec{.kind = 1, .id = 1});
        t_spec.texts.push_back(TextSpec{-1, "styled", {{0, 1}}});
        g_hypercard_format = 2;
        // Built anew for each case, since spoil changes the bytes in place.
        Bytes t_block = CardBlock(2, false, t_spec);
        t_case.spoil(t_block);
        TQHyperCardSetLog(nullptr);
        TQHyperCardCard t_card;
        // Damage inside a section doesn't fail the card: the parser logs it, gives up that section
        // and keeps the parts already read. With a count of 900, for example, part 1 survives and
        // part 2 is reported.
        ASSERT_TRUE(TQHyperCardParseCard(t_block.data(), t_block.size(), false, t_card));
        EXPECT_EQ(t_card.parts.size(), t_case.parts);
        EXPECT_EQ(LogText(), t_case.log);
    }
    // Too short for the fixed fields.
    TQHyperCardCard t_card;
    // 40 bytes end before offset 54, where the parts of a format 2 card begin, so the fixed fields
    // can't all be there and the parse returns false.
    Bytes t_short = Block("CARD", 40);
    EXPECT_FALSE(TQHyperCardParseCard(t_short.data(), t_short.size(), false, t_card));
}

// Builds a sound resource with a 22-byte sample header followed by four samples. That header sits
// at 20 in format 1 and at 30 in format 2, and its offset is stored at 16 or at 10. p_count is
// written as given and may disagree with the four samples really present.
Bytes SoundData(uint16_t p_format, uint8_t p_base_note, uint8_t p_encoding, uint32_t p_count)
{
    size_t t_header = p_format == 1 ? 20 : 30;
    Bytes t_data(t_header + 22 + 4, 0);
    Put16(t_data, 0, p_format);
    if (p_format == 1)
        Put32(t_data, 16, 20);  // samples at 20 + 22
    else
        Put32(t_data, 10, uint32_t(t_header));
    Put32(t_data, t_header + 4, p_count);
    // The rate is a 16.16 fixed-point number: 22254 in the upper half, and 0x8000, one half, in
    // the lower, so 22254.5 in all.
    Put32(t_data, t_header + 8, 22254u << 16 | 0x8000);
    t_data[t_header + 20] = p_encoding;
    t_data[t_header + 21] = p_base_note;
    // Unsigned samples around the midpoint 0x80. Making them signed flips the top bit, so 0x00
    // becomes 0x80 and 0x80 becomes 0x00.
    const uint8_t kSamples[] = {0x00, 0x80, 0xFF, 0x7F};
    std::copy(kSamples, kSamples + 4, t_data.begin() + long(t_header + 22));
    return t_data;
}

TEST(HyperCardSound, ReadsRatesAndSignsTheSamples)
{
    // Cleared so that the 500 checked below can come from nothing but this sound.
    g_hypercard_max_id = 0;
    TQHyperCardSound t_sound;
    // Base note 72 is twelve semitones above 60, which halves the rate: 22254.5 / 2 = 11127.25,
    // read as 11127.
    Bytes t_data = SoundData(1, 72, 0, 4);
    ASSERT_TRUE(TQHyperCardParseSound(500, "Boing", t_data.data(), t_data.size(), t_sound));
    EXPECT_EQ(t_sound.id, 500u);
    EXPECT_EQ(t_sound.name, "Boing");
    EXPECT_EQ(t_sound.rate, 11127u);  // an octave up plays at half the rate
    EXPECT_EQ(t_sound.samples, Bytes({0x80, 0x00, 0x7F, 0xFF}));
    EXPECT_EQ(g_hypercard_max_id, 500u);

    TQHyperCardSound t_format2;
    t_data = SoundData(2, 60, 0, 4);
    ASSERT_TRUE(TQHyperCardParseSound(1, "", t_data.data(), t_data.size(), t_format2));
    // At base note 60 the rate is unchanged and just loses its fraction.
    EXPECT_EQ(t_format2.rate, 22254u);

    TQHyperCardSound t_none;
    // An encoding byte of 0xFE instead of 0 is refused.
    t_data = SoundData(1, 60, 0xFE, 4);
    EXPECT_FALSE(TQHyperCardParseSound(1, "", t_data.data(), t_data.size(), t_none));
    // Five samples are claimed and four are there, so one byte too many is enough for a refusal.
    t_data = SoundData(2, 60, 0, 5);
    EXPECT_FALSE(TQHyperCardParseSound(1, "", t_data.data(), t_data.size(), t_none));
    t_data = SoundData(2, 60, 0, 4);
    // Points the header offset far beyond the end of the data; the parse must fail without reading
    // there.
    Put32(t_data, 10, 0xFFFF);
    EXPECT_FALSE(TQHyperCardParseSound(1, "", t_data.data(), t_data.size(), t_none));
}

}  // namespace
