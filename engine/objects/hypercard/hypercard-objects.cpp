// The records the legacy card-stack importer parses from CARD and BKGD blocks.
#include "engine/objects/hypercard/hypercard-objects.h"

#include "engine/objects/hypercard/hypercard-support.h"

#include <cmath>
#include <cstring>

namespace
{

// Parses the raw bytes of single blocks and sounds into plain records, making no engine objects.
// TQHyperCardParseCard picks its field offsets by g_hypercard_format, so the format must be set
// before a card or background is parsed. It then walks parts, texts, and name with script in that
// order, each starting where the one before ended. A broken size therefore ends the walk, and what
// was read up to there is kept. TQHyperCardParseSound stands apart and depends on no format.
constexpr size_t kPartNameOffset = 30;

const char *BlockName(bool p_is_background)
{
    return p_is_background ? "BKGD" : "CARD";
}

// A name followed by a script, both zero-terminated, with the given gap
// between them; what runs past the data is logged and left empty.
bool ReadNameAndScript(const uint8_t *p_data, size_t p_size, size_t p_offset, size_t p_gap, std::string &r_name,
                       std::string &r_script)
{
    // The script goes through a local because it is converted before it is stored, while the name
    // stays byte for byte. If only the script is unterminated, r_name is already filled and
    // r_script stays untouched.
    std::string t_script;
    size_t t_next = 0;
    if (!TQHyperCardReadCText(p_data, p_size, p_offset, r_name, t_next) ||
        !TQHyperCardReadCText(p_data, p_size, t_next + p_gap, t_script, t_next))
        return false;
    r_script = TQHyperCardConvertText(reinterpret_cast<const uint8_t *>(t_script.data()), t_script.size(), true);
    return true;
}

// p_size is the part's own size word, not the rest of the block, so a name without its zero cannot
// run into the next part. Such a part is logged and still returned as good; only a part shorter
// than its 30 fixed bytes is refused.
bool ParsePart(const uint8_t *p_part, size_t p_size, uint32_t p_owner, TQHyperCardPart &r_part)
{
    if (p_size < kPartNameOffset)
        return false;
    r_part.kind = p_part[4];
    r_part.id = TQHyperCardU16(p_part + 2);
    // The two flag bytes lie apart: 0x80 at offset 5 and 0x03 at offset 14 give 0x8003.
    r_part.flags = uint16_t((p_part[5] << 8) | p_part[14]);
    int32_t t_top = int16_t(TQHyperCardU16(p_part + 6));
    int32_t t_left = int16_t(TQHyperCardU16(p_part + 8));
    int32_t t_bottom = int16_t(TQHyperCardU16(p_part + 10));
    int32_t t_right = int16_t(TQHyperCardU16(p_part + 12));
    // Both edges count, so left 10 and right 109 give a width of 100. The sums are signed 32-bit
    // so that swapped edges come out negative and become 0 below, not a huge unsigned size.
    int32_t t_width = t_right + 1 - t_left;
    int32_t t_height = t_bottom + 1 - t_top;
    r_part.rect = TQRectangle{int16_t(t_left), int16_t(t_top), uint16_t(t_width > 0 ? t_width : 0),
                              uint16_t(t_height > 0 ? t_height : 0)};
    r_part.style = p_part[15];
    r_part.title_width = TQHyperCardU16(p_part + 16);
    r_part.icon_id = TQHyperCardU16(p_part + 18);
    r_part.text_align = p_part[21];
    r_part.font_id = TQHyperCardU16(p_part + 22);
    r_part.text_size = TQHyperCardU16(p_part + 24);
    uint16_t t_style_bits = TQHyperCardU16(p_part + 26);
    r_part.text_style = TQHyperCardConvertStyle(t_style_bits);
    // 0xFFFF has the 0x0800 bit set too, so it is ruled out first and gives no outline.
    r_part.outline = t_style_bits != 0xFFFF && (t_style_bits & 0x0800) != 0;
    r_part.text_height = TQHyperCardU16(p_part + 28);
    if (!ReadNameAndScript(p_part, p_size, kPartNameOffset, 1, r_part.name, r_part.script))
        TQHyperCardLog("Error: part %u of %u has an unterminated name or script", r_part.id, p_owner);
    return true;
}

// One part text at offset; false when it runs past the block.
bool ParseText(const uint8_t *p_block, size_t p_size, size_t &x_offset, const TQHyperCardCard &p_card,
               bool p_is_background, TQHyperCardText &r_text)
{
    if (!TQHyperCardFits(p_size, x_offset, 2))
        return false;
    // The sign tells whose part the text belongs to: 0xFFFB reads as -5 and means card part 5,
    // while a plain 5 means background part 5.
    int16_t t_id = int16_t(TQHyperCardU16(p_block + x_offset));
    r_text.card_part = t_id < 0;
    r_text.part_id = uint16_t(t_id < 0 ? -int32_t(t_id) : t_id);
    r_text.card_id = p_is_background ? 0 : p_card.id;
    if (g_hypercard_format == 1)
    {
        // Format 1 stores no length, only a zero-terminated string after the id, and x_offset
        // moves to just behind the zero without padding.
        std::string t_raw;
        if (!TQHyperCardReadCText(p_block, p_size, x_offset + 2, t_raw, x_offset))
            return false;
        r_text.text = TQHyperCardConvertText(reinterpret_cast<const uint8_t *>(t_raw.data()), t_raw.size(), false);
        return true;
    }
    if (!TQHyperCardFits(p_size, x_offset, 4))
        return false;
    size_t t_length = TQHyperCardU16(p_block + x_offset + 2);
    size_t t_data = x_offset + 4;
    // The length covers the leading flag byte as well, so even an empty text has a length of at
    // least 1, and 0 counts as broken.
    if (t_length == 0 || !TQHyperCardFits(p_size, t_data, t_length))
        return false;
    const uint8_t *t_bytes = p_block + t_data;
    size_t t_text_start = 1;
    if ((t_bytes[0] & 0x80) != 0)
    {
        if (t_length < 2)
            return false;
        // With the top bit set, the low 15 bits give the size of the style table, this word
        // included. For 0x800A that is 10 bytes: runs at offsets 2 and 6, and the text from offset
        // 10.
        size_t t_style_size = TQHyperCardU16(t_bytes) & 0x7FFF;
        if (t_style_size < 2 || t_style_size > t_length)
            return false;
        for (size_t i = 2; i + 4 <= t_style_size; i += 4)
            r_text.runs.push_back(TQHyperCardStyleRun{TQHyperCardU16(t_bytes + i), TQHyperCardU16(t_bytes + i + 2)});
        t_text_start = t_style_size;
    }
    r_text.text = TQHyperCardConvertText(t_bytes + t_text_start, t_length - t_text_start, false);
    // Texts are padded to an even length, so one of 7 bytes moves the offset by 8.
    x_offset = t_data + ((t_length + 1) & ~size_t(1));
    return true;
}

}  // namespace

bool TQHyperCardParseCard(const uint8_t *p_block, size_t p_size, bool p_is_background, TQHyperCardCard &r_card)
{
    const bool t_format1 = g_hypercard_format == 1;
    const size_t t_bitmap_at = t_format1 ? 12 : 16;
    const size_t t_flags_at = t_format1 ? 18 : 20;
    size_t t_parts_count_at, t_first_part;
    if (p_is_background)
        t_parts_count_at = t_format1 ? 32 : 36;
    else
        t_parts_count_at = t_format1 ? 36 : 40;
    // The other offsets hang on the part count. A format 2 card has it at 40, the text count at 48
    // and its first part at 54; a background has each 4 bytes earlier, as it holds no background
    // id.
    t_first_part = t_parts_count_at + 14;
    const size_t t_texts_count_at = t_parts_count_at + 8;
    if (p_size < t_first_part)
    {
        TQHyperCardLog("Error: %s section of %u bytes too short", BlockName(p_is_background), unsigned(p_size));
        return false;
    }

    r_card.id = TQHyperCardU32(p_block + 8);
    TQHyperCardRaiseId(r_card.id);
    r_card.bitmap_id = TQHyperCardU32(p_block + t_bitmap_at);
    r_card.flags = p_block[t_flags_at];
    if (!p_is_background)
        r_card.background_id = TQHyperCardU32(p_block + (t_format1 ? 32 : 36));

    size_t t_offset = t_first_part;
    uint32_t t_part_count = TQHyperCardU16(p_block + t_parts_count_at);
    for (uint32_t i = 0; i < t_part_count; i++)
    {
        size_t t_part_size = TQHyperCardFits(p_size, t_offset, 2) ? TQHyperCardU16(p_block + t_offset) : 0;
        // A part must at least hold its own size word, or the walk stands still.
        if (t_part_size < 2 || !TQHyperCardFits(p_size, t_offset, t_part_size))
        {
            TQHyperCardLog("Error: part %u of %s id %u runs past its section", i + 1, BlockName(p_is_background),
                           r_card.id);
            // Nothing stores where the texts, name and script begin, so they cannot be found after
            // a broken part. True keeps the card with the parts read so far.
            return true;
        }
        TQHyperCardPart t_part;
        if (!ParsePart(p_block + t_offset, t_part_size, r_card.id, t_part))
            TQHyperCardLog("Error: part %u of %s id %u too short", i + 1, BlockName(p_is_background), r_card.id);
        else if (t_part.kind != kTQHyperCardPartButton && t_part.kind != kTQHyperCardPartField)
        {
            if (p_is_background)
                TQHyperCardLog("Error: bad object type %x", t_part.kind);
            else
                TQHyperCardLog("Error: Unknown object type %x", t_part.kind);
        }
        else
            r_card.parts.push_back(std::move(t_part));
        // Steps by the stored size whatever became of the part, so a short part or one of unknown
        // kind does not disturb those after it.
        t_offset += t_part_size;
    }

    uint32_t t_text_count = TQHyperCardU16(p_block + t_texts_count_at);
    for (uint32_t i = 0; i < t_text_count; i++)
    {
        TQHyperCardText t_text;
        if (!ParseText(p_block, p_size, t_offset, r_card, p_is_background, t_text))
        {
            TQHyperCardLog("Error: text %u of %s id %u runs past its section", i + 1, BlockName(p_is_background),
                           r_card.id);
            return true;
        }
        r_card.texts.push_back(std::move(t_text));
    }

    if (!ReadNameAndScript(p_block, p_size, t_offset, 0, r_card.name, r_card.script))
        TQHyperCardLog("Error: %s id %u has an unterminated name or script", BlockName(p_is_background), r_card.id);
    return true;
}

bool TQHyperCardParseSound(int16_t p_id, const std::string &p_name, const uint8_t *p_data, size_t p_size,
                           TQHyperCardSound &r_sound)
{
    size_t t_header, t_samples;
    if (p_size < 2)
        return false;
    // A first word of 1 puts the 22-byte sound header at the fixed offset 20; otherwise the word
    // at offset 10 says where it is. The size checks cover just the bytes read here, and the
    // header and samples are checked again below.
    if (TQHyperCardU16(p_data) == 1)
    {
        if (p_size < 42)
            return false;
        t_header = 20;
        t_samples = size_t(TQHyperCardU32(p_data + 16) & 0xFFFF) + 22;
    }
    else
    {
        if (p_size < 14)
            return false;
        t_header = TQHyperCardU32(p_data + 10) & 0xFFFF;
        t_samples = t_header + 22;
    }
    if (!TQHyperCardFits(p_size, t_header, 22))
        return false;
    uint32_t t_count = TQHyperCardU32(p_data + t_header + 4);
    uint32_t t_rate = TQHyperCardU32(p_data + t_header + 8) >> 16;
    uint8_t t_encoding = p_data[t_header + 20];
    int t_base_note = p_data[t_header + 21];
    if (t_encoding != 0 || !TQHyperCardFits(p_size, t_samples, t_count))
        return false;

    r_sound.id = uint32_t(uint16_t(p_id));
    r_sound.name = p_name;
    // The rate is scaled from the base note to note 60: 22254 with base note 72, an octave up,
    // becomes 11127.
    double t_playback = double(t_rate) / std::pow(2.0, double(t_base_note - 60) / 12.0);
    r_sound.rate = uint32_t(t_playback);
    r_sound.samples.assign(p_data + t_samples, p_data + t_samples + t_count);
    // Flipping the top bit turns unsigned samples into signed ones: the silent 0x80 becomes 0 and
    // 0xFF becomes 0x7F.
    for (uint8_t &t_sample : r_sound.samples)
        t_sample ^= 0x80;
    TQHyperCardRaiseId(r_sound.id);
    return true;
}
