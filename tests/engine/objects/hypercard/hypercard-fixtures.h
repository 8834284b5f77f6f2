// Legacy card stacks made by the tests: plain blocks, the MacBinary and
// BinHex 4.0 wrappings, BMAP row encoding and a resource fork.
#pragma once

#include "engine/objects/hypercard/hypercard-support.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hctest
{

using Bytes = std::vector<uint8_t>;

// The import log as native text.
inline std::string LogText()
{
    // A null log reads as an empty string, so a test can expect "" for a run that logged nothing.
    TQStringRef t_log = TQHyperCardGetLog();
    if (t_log == nullptr)
        return std::string();
    std::string t_text(TQStringGetLength(t_log), '\0');
    // The string is sized first, so the native characters land straight in its storage, one byte
    // for each character counted.
    TQStringGetNativeChars(t_log, TQRangeMake(0, uindex_t(t_text.size())), reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

// Stores the value high byte first, as all numbers in these fixtures are laid out: 0x1234 at
// offset 4 puts 12 at 4 and 34 at 5. It overwrites and does not grow the vector, so both bytes
// must exist already.
inline void Put16(Bytes &x_bytes, size_t p_at, uint16_t p_value)
{
    x_bytes[p_at] = uint8_t(p_value >> 8);
    x_bytes[p_at + 1] = uint8_t(p_value);
}

// Writes the high half first through Put16, so 2,048 becomes 00 00 08 00. Four bytes must already
// exist at p_at.
inline void Put32(Bytes &x_bytes, size_t p_at, uint32_t p_value)
{
    Put16(x_bytes, p_at, uint16_t(p_value >> 16));
    Put16(x_bytes, p_at + 2, uint16_t(p_value));
}

inline void Append(Bytes &x_bytes, const Bytes &p_more)
{
    x_bytes.insert(x_bytes.end(), p_more.begin(), p_more.end());
}

// Copies the bytes unchanged and by default closes them with a zero, so even an empty string adds
// one byte. Callers that store a length of their own pass false.
inline void AppendText(Bytes &x_bytes, const std::string &p_text, bool p_terminate = true)
{
    x_bytes.insert(x_bytes.end(), p_text.begin(), p_text.end());
    if (p_terminate)
        x_bytes.push_back(0);
}

// A block of the given type and size, zero-filled behind its header.
inline Bytes Block(const char *p_type, size_t p_size)
{
    // The header is the size at 0 and the four type characters at 4, so p_size must be at least 8
    // and p_type must hold four characters. Builders that append a tail afterwards must pass the
    // result through Sized, because the size word written here counts only p_size.
    Bytes t_block(p_size, 0);
    Put32(t_block, 0, uint32_t(p_size));
    for (int i = 0; i < 4; i++)
        t_block[4 + i] = uint8_t(p_type[i]);
    return t_block;
}

// Sets the size word to the block's length once its tail is appended.
inline Bytes Sized(Bytes p_block)
{
    Put32(p_block, 0, uint32_t(p_block.size()));
    return p_block;
}

inline Bytes StackBlock(uint8_t p_format, uint16_t p_height, uint16_t p_width, const std::string &p_script)
{
    Bytes t_block = Block("STAK", 1536);
    t_block[108] = p_format;
    Put16(t_block, 440, p_height);
    Put16(t_block, 442, p_width);
    // The script begins directly behind the fixed 1,536 bytes and ends in a zero, so an empty
    // script still makes a block of 1,537 bytes.
    AppendText(t_block, p_script);
    return Sized(t_block);
}

inline Bytes ListBlock(uint8_t p_format, uint16_t p_entry_size)
{
    Bytes t_block = Block("LIST", 32);
    // The entry size sits four bytes earlier in format 1. It has to equal the entry size given to
    // PageBlock in the same stack, since it is what tells how far apart the page entries lie.
    Put16(t_block, p_format == 1 ? 24 : 28, p_entry_size);
    return t_block;
}

// Entries of a card id and a flags byte, padded to the entry size.
inline Bytes PageBlock(const std::vector<std::pair<uint32_t, uint8_t>> &p_entries, uint16_t p_entry_size)
{
    // Each entry needs at least five bytes, four for the id and one for the flags. Two entries of
    // 8 bytes give a block of 40 bytes with entries at 24 and 32; what lies behind the flags stays
    // zero.
    Bytes t_block = Block("PAGE", 24 + p_entries.size() * p_entry_size);
    size_t t_at = 24;
    for (const auto &[t_id, t_flags] : p_entries)
    {
        Put32(t_block, t_at, t_id);
        t_block[t_at + 4] = t_flags;
        t_at += p_entry_size;
    }
    return t_block;
}

inline Bytes FontBlock(const std::vector<std::pair<uint16_t, std::string>> &p_fonts)
{
    Bytes t_block = Block("FTBL", 24);
    // The count stands in the fixed part and the entries follow from 24 on, each an id, a
    // zero-terminated name and a pad byte where needed.
    Put16(t_block, 18, uint16_t(p_fonts.size()));
    for (const auto &[t_id, t_name] : p_fonts)
    {
        t_block.push_back(uint8_t(t_id >> 8));
        t_block.push_back(uint8_t(t_id));
        AppendText(t_block, t_name);
        // Each entry starts at an even offset. "Geneva" takes 2 + 6 + 1 = 9 bytes and gets a pad
        // byte, so the next entry starts at 34; "Times" takes 8 and gets none.
        if (t_block.size() % 2 != 0)
            t_block.push_back(0);
    }
    return Sized(t_block);
}

// One entry of the style table. The runs of a TextSpec refer to it by its number, not by its
// position in the table.
struct StyleSpec
{
    uint16_t number;
    uint16_t font_id;
    uint16_t style_bits;
    uint16_t size;
};

inline Bytes StyleBlock(const std::vector<StyleSpec> &p_styles)
{
    Bytes t_block = Block("STBL", 24 + 24 * p_styles.size());
    Put16(t_block, 18, uint16_t(p_styles.size()));
    for (size_t i = 0; i < p_styles.size(); i++)
    {
        // Entries are 24 bytes apart, so the second starts at 48 and its number lies at 50. The
        // bytes between the written fields stay zero.
        size_t t_at = 24 + 24 * i;
        Put16(t_block, t_at + 2, p_styles[i].number);
        Put16(t_block, t_at + 12, p_styles[i].font_id);
        Put16(t_block, t_at + 14, p_styles[i].style_bits);
        Put16(t_block, t_at + 16, p_styles[i].size);
    }
    return t_block;
}

// The defaults form a complete part, so a test names just the fields it cares about. Designated
// initializers must follow the order of declaration here, so moving a field can break the tests
// that use them.
struct PartSpec
{
    uint8_t kind = 1;
    uint16_t id = 1;
    int16_t top = 10, left = 20, bottom = 29, right = 119;
    uint8_t flags_high = 0, flags_low = 0;
    uint8_t style = 0;
    uint16_t title_width = 0, icon_id = 0;
    uint8_t align = 0;
    uint16_t font_id = 0, text_size = 12, style_bits = 0xFFFF, text_height = 16;
    std::string name = "part";
    std::string script = std::string();
};

inline Bytes Part(const PartSpec &p_spec)
{
    Bytes t_part(30, 0);
    Put16(t_part, 2, p_spec.id);
    t_part[4] = p_spec.kind;
    t_part[5] = p_spec.flags_high;
    // The coordinates are signed; the cast keeps their two's complement bits, so -1 is stored as
    // FF FF.
    Put16(t_part, 6, uint16_t(p_spec.top));
    Put16(t_part, 8, uint16_t(p_spec.left));
    Put16(t_part, 10, uint16_t(p_spec.bottom));
    Put16(t_part, 12, uint16_t(p_spec.right));
    t_part[14] = p_spec.flags_low;
    t_part[15] = p_spec.style;
    Put16(t_part, 16, p_spec.title_width);
    Put16(t_part, 18, p_spec.icon_id);
    t_part[21] = p_spec.align;
    Put16(t_part, 22, p_spec.font_id);
    Put16(t_part, 24, p_spec.text_size);
    Put16(t_part, 26, p_spec.style_bits);
    Put16(t_part, 28, p_spec.text_height);
    AppendText(t_part, p_spec.name);
    // AppendText has already ended the name with its own zero; this is a second zero byte between
    // the name and the script.
    t_part.push_back(0);
    AppendText(t_part, p_spec.script);
    // Parts have an even length, so the next one starts at an even distance. The default part
    // takes 30 + 5 + 1 + 1 = 37 bytes and is padded to 38.
    if (t_part.size() % 2 != 0)
        t_part.push_back(0);
    // The size comes last because it depends on the name, the script and the pad byte, which it
    // includes. It is a 16-bit word, so a part must stay below 65,536 bytes.
    Put16(t_part, 0, uint16_t(t_part.size()));
    return t_part;
}

// The text of one part, tied to it by part_id. The id is signed and may be negative: Format1Blocks
// uses -1, stored as FF FF.
struct TextSpec
{
    int16_t part_id;
    std::string text;
    // Offset and style number; none for plain text.
    std::vector<std::pair<uint16_t, uint16_t>> runs;
};

inline Bytes Text(uint8_t p_format, const TextSpec &p_spec)
{
    Bytes t_text(2, 0);
    Put16(t_text, 0, uint16_t(p_spec.part_id));
    // In format 1 the text follows the id directly and ends in a zero. There is no length word and
    // no padding, and any runs in the spec are ignored.
    if (p_format == 1)
    {
        AppendText(t_text, p_spec.text);
        return t_text;
    }
    Bytes t_data;
    // The first byte tells the two forms apart: zero for plain text, or a byte with its top bit
    // set where a run table comes first.
    if (p_spec.runs.empty())
        t_data.push_back(0);
    else
    {
        t_data.resize(2 + 4 * p_spec.runs.size());
        // The table begins with its own length, this word included, with the top bit set as a
        // mark. One run gives 2 + 4 = 6 bytes and the word 0x8006.
        Put16(t_data, 0, uint16_t(0x8000 | t_data.size()));
        for (size_t i = 0; i < p_spec.runs.size(); i++)
        {
            Put16(t_data, 2 + 4 * i, p_spec.runs[i].first);
            Put16(t_data, 4 + 4 * i, p_spec.runs[i].second);
        }
    }
    // No terminator is added, because the length word in front bounds the text.
    AppendText(t_data, p_spec.text, false);
    t_text.resize(4);
    // The length covers the marker or run table and the text, but not the id, this word or the pad
    // byte. Plain "shared" gives 1 + 6 = 7, and with four bytes in front and one pad byte the
    // entry takes 12.
    Put16(t_text, 2, uint16_t(t_data.size()));
    Append(t_text, t_data);
    if (t_data.size() % 2 != 0)
        t_text.push_back(0);
    return t_text;
}

// Describes a card or a background, as the p_background argument of CardBlock decides. A
// background leaves background_id unused.
struct CardSpec
{
    uint32_t id = 1000;
    uint32_t bitmap_id = 0;
    uint8_t flags = 0;
    uint32_t background_id = 0;
    std::vector<PartSpec> parts;
    std::vector<TextSpec> texts;
    std::string name;
    std::string script = std::string();
};

inline Bytes CardBlock(uint8_t p_format, bool p_background, const CardSpec &p_spec)
{
    const bool t_f1 = p_format == 1;
    // Format 2 shifts the fields by four bytes, and a card has four more than a background for its
    // background id. A format 2 card therefore has its counts at 40 and its first part at 54, a
    // format 2 background at 36 and 50.
    size_t t_parts_at = p_background ? (t_f1 ? 32 : 36) : (t_f1 ? 36 : 40);
    Bytes t_block = Block(p_background ? "BKGD" : "CARD", t_parts_at + 14);
    Put32(t_block, 8, p_spec.id);
    Put32(t_block, t_f1 ? 12 : 16, p_spec.bitmap_id);
    t_block[t_f1 ? 18 : 20] = p_spec.flags;
    // In a background this offset is where the part count goes, so the id is written for cards
    // only.
    if (!p_background)
        Put32(t_block, t_f1 ? 32 : 36, p_spec.background_id);
    // The counts are what separates the lists behind them: parts, then texts, then the name and
    // the script. No offsets are stored, so the appends below must keep this order.
    Put16(t_block, t_parts_at, uint16_t(p_spec.parts.size()));
    Put16(t_block, t_parts_at + 8, uint16_t(p_spec.texts.size()));
    for (const PartSpec &t_part : p_spec.parts)
        Append(t_block, Part(t_part));
    for (const TextSpec &t_text : p_spec.texts)
        Append(t_block, Text(p_format, t_text));
    AppendText(t_block, p_spec.name);
    AppendText(t_block, p_spec.script);
    return Sized(t_block);
}

// Rows of row_bytes each as BMAP codes: white and black rows by their
// opcodes, every other row copied.
inline Bytes EncodeRows(const Bytes &p_rows, size_t p_row_bytes)
{
    // The length of p_rows must be a multiple of p_row_bytes, which must not be zero or the loop
    // would not advance. With 4-byte rows, 81 00 00 00 followed by a zero row becomes 80 81 00 00
    // 00 81, six bytes.
    Bytes t_codes;
    for (size_t t_at = 0; t_at < p_rows.size(); t_at += p_row_bytes)
    {
        bool t_white = true, t_black = true;
        for (size_t i = 0; i < p_row_bytes; i++)
        {
            t_white = t_white && p_rows[t_at + i] == 0x00;
            t_black = t_black && p_rows[t_at + i] == 0xFF;
        }
        if (t_white)
            t_codes.push_back(0x81);
        else if (t_black)
            t_codes.push_back(0x82);
        else
        {
            t_codes.push_back(0x80);
            t_codes.insert(t_codes.end(), p_rows.begin() + long(t_at), p_rows.begin() + long(t_at + p_row_bytes));
        }
    }
    return t_codes;
}

// Edges in the order they are stored, vertical before horizontal. This differs from TQRectangle,
// which the tests fill as x, y, width and height.
struct BitmapRect
{
    int16_t top, left, bottom, right;
};

inline Bytes BitmapBlock(uint8_t p_format, uint32_t p_id, BitmapRect p_mask, BitmapRect p_image,
                         const Bytes &p_mask_codes, const Bytes &p_image_codes)
{
    const bool t_f1 = p_format == 1;
    size_t t_rects = t_f1 ? 28 : 32;
    Bytes t_block = Block("BMAP", t_f1 ? 60 : 64);
    Put32(t_block, 8, p_id);
    // The mask rectangle comes first and the image rectangle eight bytes later. In format 1 they
    // take 28 to 43, in format 2 they take 32 to 47.
    for (const BitmapRect &t_rect : {p_mask, p_image})
    {
        Put16(t_block, t_rects, uint16_t(t_rect.top));
        Put16(t_block, t_rects + 2, uint16_t(t_rect.left));
        Put16(t_block, t_rects + 4, uint16_t(t_rect.bottom));
        Put16(t_block, t_rects + 6, uint16_t(t_rect.right));
        t_rects += 8;
    }
    // Only the mask's length is stored. The image codes begin where the mask codes end and run to
    // the end of the block, so the two must be appended in this order.
    Put32(t_block, t_f1 ? 52 : 56, uint32_t(p_mask_codes.size()));
    Append(t_block, p_mask_codes);
    Append(t_block, p_image_codes);
    return Sized(t_block);
}

inline Bytes TailBlock()
{
    return Block("TAIL", 16);
}

// The blocks one after another; a stack shorter than the 2,048 bytes the
// reader starts with is padded behind its tail.
inline Bytes Stack(const std::vector<Bytes> &p_blocks)
{
    Bytes t_stack;
    for (const Bytes &t_block : p_blocks)
        Append(t_stack, t_block);
    if (t_stack.size() < 2048)
        t_stack.resize(2048, 0);
    return t_stack;
}

// The type must have at least four characters, as ResourceFork copies exactly four. A name can
// have up to 255 bytes, because its length is stored in one byte.
struct Resource
{
    std::string type;
    int16_t id;
    std::string name;  // empty: no name
    Bytes data;
};

// The standard fork: a 16-byte header, the data at 256, then the map with
// its type list, reference lists in type order and name list.
inline Bytes ResourceFork(const std::vector<Resource> &p_resources)
{
    // Types are listed in order of first appearance, so resources of one type need not stand
    // together in the input.
    std::vector<std::string> t_types;
    for (const Resource &t_resource : p_resources)
        if (std::find(t_types.begin(), t_types.end(), t_resource.type) == t_types.end())
            t_types.push_back(t_resource.type);

    Bytes t_data, t_references, t_names;
    // The outer loop runs over the types so that the references of one type lie together, since a
    // type entry holds just a start and a count.
    for (const std::string &t_type : t_types)
        for (const Resource &t_resource : p_resources)
        {
            if (t_resource.type != t_type)
                continue;
            Bytes t_reference(12, 0);
            Put16(t_reference, 0, uint16_t(t_resource.id));
            // 0xFFFF marks a resource without a name. Otherwise the word is an offset into the
            // name list, where a length byte precedes the characters.
            Put16(t_reference, 2, 0xFFFF);
            if (!t_resource.name.empty())
            {
                Put16(t_reference, 2, uint16_t(t_names.size()));
                t_names.push_back(uint8_t(t_resource.name.size()));
                AppendText(t_names, t_resource.name, false);
            }
            // The offset counts from the start of the data area and points at the length word, not
            // at the data behind it. The top byte belongs to the attributes, so the data area must
            // stay below 16 MiB.
            Put32(t_reference, 4, uint32_t(t_data.size()));  // attributes byte 0
            Append(t_references, t_reference);
            Bytes t_length(4, 0);
            Put32(t_length, 0, uint32_t(t_resource.data.size()));
            Append(t_data, t_length);
            Append(t_data, t_resource.data);
        }

    Bytes t_map(30, 0);
    // The type list starts at 28 in the map, with the type count as its first word.
    Put16(t_map, 24, 28);
    // Counts in the map are stored less one, so four types are written as 3; with no resources the
    // value wraps to 0xFFFF.
    Put16(t_map, 28, uint16_t(t_types.size() - 1));
    // Reference lists are addressed from the start of the type list, past its 2-byte count and 8
    // bytes for each type. With four types the first list is at 34, and if that type has two
    // resources the next is at 58.
    size_t t_reference_at = 2 + 8 * t_types.size();
    for (const std::string &t_type : t_types)
    {
        Bytes t_entry(8, 0);
        for (int i = 0; i < 4; i++)
            t_entry[i] = uint8_t(t_type[size_t(i)]);
        uint16_t t_count = uint16_t(std::count_if(p_resources.begin(), p_resources.end(),
                                                  [&](const Resource &r) { return r.type == t_type; }));
        Put16(t_entry, 4, uint16_t(t_count - 1));
        Put16(t_entry, 6, uint16_t(t_reference_at));
        t_reference_at += 12 * t_count;
        Append(t_map, t_entry);
    }
    Append(t_map, t_references);
    // The name list offset is the map's length at this moment, so it has to be taken after the
    // references and before the names are appended. Four types and five resources give 30 + 32 +
    // 60 = 122.
    Put16(t_map, 26, uint16_t(t_map.size()));
    Append(t_map, t_names);

    Bytes t_fork(256, 0);
    // The header holds the data offset, the map offset, the data length and the map length. The
    // map follows the data without padding.
    Put32(t_fork, 0, 256);
    Put32(t_fork, 4, uint32_t(256 + t_data.size()));
    Put32(t_fork, 8, uint32_t(t_data.size()));
    Put32(t_fork, 12, uint32_t(t_map.size()));
    Append(t_fork, t_data);
    Append(t_fork, t_map);
    return t_fork;
}

inline Bytes MacBinary(const std::string &p_name, const Bytes &p_data, const Bytes &p_resources,
                       const char *p_type = "STAK")
{
    Bytes t_file(128, 0);
    // The name has the bytes from 2 to 64, so it can have at most 63 characters; a longer one
    // would run into the type at 65.
    t_file[1] = uint8_t(p_name.size());
    std::copy(p_name.begin(), p_name.end(), t_file.begin() + 2);
    std::copy(p_type, p_type + 4, t_file.begin() + 65);
    std::copy_n("WILD", 4, t_file.begin() + 69);
    Put32(t_file, 83, uint32_t(p_data.size()));
    Put32(t_file, 87, uint32_t(p_resources.size()));
    Append(t_file, p_data);
    // Each fork is filled up to a multiple of 128, so the resource fork starts on such a boundary:
    // 128 + 300 = 428 bytes grow to 512. The lengths in the header stay those of the unpadded
    // forks.
    t_file.resize((t_file.size() + 127) & ~size_t(127), 0);
    Append(t_file, p_resources);
    t_file.resize((t_file.size() + 127) & ~size_t(127), 0);
    if (t_file.size() < 2048)
        t_file.resize(2048, 0);
    return t_file;
}

// Bytes to BinHex characters, without run-length coding.
inline std::string BinHexCharacters(const Bytes &p_bytes)
{
    static const char kAlphabet[] = "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";
    std::string t_text;
    // t_bits collects bytes from the right and t_count tells how many low bits are still
    // unwritten. Older bits may stay above them, as the 0x3F mask drops them. Three bytes make
    // four characters.
    uint32_t t_bits = 0, t_count = 0;
    for (uint8_t t_byte : p_bytes)
    {
        t_bits = (t_bits << 8) | t_byte;
        t_count += 8;
        while (t_count >= 6)
        {
            t_count -= 6;
            t_text += kAlphabet[(t_bits >> t_count) & 0x3F];
            // A return follows every 64 characters. With the return counted a line is 65 long, so
            // the remainder is 64 exactly when a line is full.
            if (t_text.size() % 65 == 64)
                t_text += "\r";
        }
    }
    // Left-over bits are filled with zeros on the right. The single byte 04 gives index 1 from its
    // upper six bits, then index 0 from the last two, the text "!.
    if (t_count > 0)
        t_text += kAlphabet[(t_bits << (6 - t_count)) & 0x3F];
    return t_text;
}

// Runs of three or more bytes become byte, 90, count; a 90 byte becomes 90 00.
inline Bytes RunLengthEncode(const Bytes &p_bytes)
{
    Bytes t_out;
    for (size_t i = 0; i < p_bytes.size();)
    {
        uint8_t t_byte = p_bytes[i];
        size_t t_run = 1;
        // The count is one byte, so a run stops at 255. 300 equal bytes become a run of 255 and a
        // run of 45.
        while (i + t_run < p_bytes.size() && p_bytes[i + t_run] == t_byte && t_run < 255)
            t_run++;
        t_out.push_back(t_byte);
        // The escape goes before the run count, so five bytes of 90 become 90 00 90 05.
        if (t_byte == 0x90)
            t_out.push_back(0x00);
        // A pair would grow from two bytes to three as a run, so shorter repeats are written one
        // byte at a time.
        if (t_run >= 3)
        {
            t_out.push_back(0x90);
            t_out.push_back(uint8_t(t_run));
            i += t_run;
        }
        else
            i++;
    }
    return t_out;
}

// The header fork lengths may be given wrong to test their bound.
inline std::string BinHex(const std::string &p_name, const Bytes &p_data, const Bytes &p_resources,
                          const char *p_type = "STAK", int64_t p_data_length = -1)
{
    Bytes t_raw;
    // The 32 covers the 26 fixed bytes: name length and terminator, type, creator and flags, the
    // ten bytes from t_lengths and a 2-byte field behind each fork.
    t_raw.reserve(32 + p_name.size() + p_data.size() + p_resources.size());
    t_raw.push_back(uint8_t(p_name.size()));
    AppendText(t_raw, p_name);
    t_raw.insert(t_raw.end(), p_type, p_type + 4);
    t_raw.insert(t_raw.end(), {'W', 'I', 'L', 'D', 0, 0});
    // Two 4-byte lengths and a 2-byte checksum field. This field and those behind the forks stay
    // zero, as no checksums are computed.
    Bytes t_lengths(10, 0);
    // A negative p_data_length stands for the real length. The parameter has 64 bits so that a
    // test can pass any 32-bit length, 0xFFFFFFFF included.
    Put32(t_lengths, 0, uint32_t(p_data_length < 0 ? int64_t(p_data.size()) : p_data_length));
    Put32(t_lengths, 4, uint32_t(p_resources.size()));
    Append(t_raw, t_lengths);
    Append(t_raw, p_data);
    t_raw.insert(t_raw.end(), {0, 0});
    Append(t_raw, p_resources);
    t_raw.insert(t_raw.end(), {0, 0});
    // Run-length coding comes first and covers the whole stream, so a run may cross from one field
    // into the next. The colons enclose the coded characters.
    std::string t_file = "(This file must be converted with BinHex 4.0)\r\n:" +
                         BinHexCharacters(RunLengthEncode(t_raw)) + ":\r\n";
    if (t_file.size() < 2048)
        t_file.resize(2048, '\n');
    return t_file;
}

// A stack of format 2 with one of each table, a background, two cards and a
// picture, and a fork with icons, a cursor, a sound and a picture resource.
inline Bytes SampleBlocks()
{
    CardSpec t_background;
    t_background.id = 2000;
    t_background.name = "Paper";
    t_background.parts.push_back(PartSpec{.kind = 2, .id = 1, .name = "Notes"});
    t_background.texts.push_back(TextSpec{1, "shared", {}});
    CardSpec t_card;
    t_card.id = 3000;
    t_card.background_id = 2000;
    t_card.bitmap_id = 4000;
    t_card.name = "First";
    // Script lines end in a carriage return, and bytes above 7F are Mac Roman characters, here the
    // not-equal sign.
    t_card.script = "on mouseUp\r  if 1 \xAD 2 then beep\rend mouseUp";
    t_card.parts.push_back(PartSpec{.kind = 1, .id = 2, .name = "Go"});
    // The literal is split because a hex escape takes all hex digits that follow, and the d would
    // become part of it. The text belongs to part 1, the id of the background's part, and its run
    // applies style 1 from offset 0.
    t_card.texts.push_back(TextSpec{1, "M\x8A" "dchen", {{0, 1}}});
    CardSpec t_second;
    t_second.id = 3001;
    t_second.background_id = 2000;
    // Two rows of four bytes for the 32 by 2 image below. The first is copied as a literal row,
    // the second is coded as white.
    Bytes t_rows(8, 0);
    t_rows[0] = 0x81;
    // The ids tie the blocks together: both cards name background 2000, and the first names bitmap
    // 4000. The page lists card 3001 before 3000 while the card blocks stand the other way round,
    // so page order and block order can be told apart.
    return Stack({StackBlock(2, 300, 400, "on openStack\r  put 1 \xB2 2\rend openStack"),
                  ListBlock(2, 8),
                  FontBlock({{3, "Geneva"}, {20, "Times"}}),
                  StyleBlock({{1, 20, 0x0100, 14}, {2, 3, 0xFFFF, 10}}),
                  PageBlock({{3001, 0x10}, {3000, 0}}, 8),
                  CardBlock(2, true, t_background),
                  CardBlock(2, false, t_card),
                  CardBlock(2, false, t_second),
                  BitmapBlock(2, 4000, {0, 0, 0, 0}, {0, 0, 2, 32}, {}, EncodeRows(t_rows, 4)),
                  Block("FREE", 40),
                  TailBlock()});
}

inline Bytes SampleResources()
{
    Bytes t_icon(128, 0xFF);
    // 32 bytes of image, 32 of mask and the hot spot, vertical first: the low bytes set below give
    // y 4 and x 6.
    Bytes t_cursor(68, 0);
    t_cursor[65] = 4;
    t_cursor[67] = 6;
    Bytes t_sound(22 + 20 + 6, 0);
    Put16(t_sound, 0, 1);
    // The sound header starts at 20 and takes 22 bytes, so the six samples lie at 42 to 47. The
    // rate is a 16.16 fixed-point number, which is why 22050 goes into the upper half.
    Put32(t_sound, 20 + 4, 6);
    Put32(t_sound, 20 + 8, 22050u << 16);
    t_sound[20 + 21] = 60;
    // The two icons stand apart and the second has no name, so the fork has to group them under
    // one type and mark the missing name.
    return ResourceFork({{"ICON", 200, "Stop", t_icon},
                         {"CURS", 300, "", t_cursor},
                         {"snd ", 400, "Boing", t_sound},
                         {"PICT", 128, "pic", Bytes(10, 0)},
                         {"ICON", 201, "", t_icon}});
}

// A format 1 stack: pages, a card with a text, and a picture with a mask whose
// image uses every row transform.
inline Bytes Format1Blocks()
{
    // The card keeps the default id 1000, which the page entry below must match.
    CardSpec t_card;
    t_card.parts.push_back(PartSpec{.kind = 2, .id = 1, .name = "f"});
    t_card.texts.push_back(TextSpec{-1, "old\rtext \x8A", {}});
    // Two mask rows of four bytes. Neither is all white nor all black, so EncodeRows copies both,
    // giving ten code bytes.
    Bytes t_rows = {0x12, 0x34, 0x56, 0x78, 0xFF, 0x00, 0xFF, 0x00};
    Bytes t_codes = {0x8C, 0x40, 1, 2, 3, 4, 0x8E, 0x40, 5, 6, 7, 8, 0x88, 0x40, 9, 10, 11, 12, 0x8D, 0x22, 1, 2,
                     0x8F, 0xC1, 1, 2, 3, 4, 5, 6, 7, 8, 0x83, 0x0F, 0xA2, 0x84, 0x85, 0x86, 0x8B, 0xE1, 0x8A, 0x04, 0xE2, 0x0C};
    // Entries of 6 bytes hold the id, the flags and one spare byte. The image spans 3 to 40
    // across, so its edges lie off the 32-pixel boundaries, unlike those of the mask.
    return Stack({StackBlock(1, 0, 0, "on openStack\r  go next\rend openStack"), ListBlock(1, 6),
                 PageBlock({{1000, 0x10}}, 6), CardBlock(1, false, t_card),
                 BitmapBlock(1, 5, {0, 0, 2, 32}, {0, 3, 16, 40}, EncodeRows(t_rows, 4), t_codes), TailBlock()});
}

}  // namespace hctest
