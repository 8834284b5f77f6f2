// The containers, the block walk, the tables, the resource fork and the text
// conversion of legacy card stacks, over stacks the fixtures build.
#include "engine/objects/hypercard/hypercard-reader.h"

#include "engine/runtime/file-handles.h"
#include "tests/engine/objects/hypercard/hypercard-fixtures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{

using namespace hctest;

// Reads the bytes as a file named by the path, as an import does.
uint32_t Import(const Bytes &p_file, TQHyperCardReader &r_reader, const char *p_path = "/stacks/Home")
{
    // The handle is opened over the caller's bytes and closed before the return, so p_file
    // outlives it. In these tests the returned status is 0 for a stack that was read and 2 for one
    // that failed.
    TQFileHandle *t_handle = TQMemoryFileHandleCreateWithData(p_file.data(), uint32_t(p_file.size()));
    EXPECT_NE(t_handle, nullptr);
    uint32_t t_status = TQHyperCardImportRead(p_path, t_handle, r_reader);
    TQFileHandleClose(t_handle);
    return t_status;
}

// BinHex fixtures are text, so this overload turns them into bytes. It keeps the default path,
// which is why the log lines of BinHex imports also name /stacks/Home.
uint32_t Import(const std::string &p_file, TQHyperCardReader &r_reader)
{
    return Import(Bytes(p_file.begin(), p_file.end()), r_reader);
}

// Everything read, as one text, to compare the three containers.
std::string Summary(const TQHyperCardReader &p_reader)
{
    std::ostringstream t_out;
    // The format comes from a global and not from the reader, so a summary has to be taken before
    // another import runs. The int casts print numbers even where a field has a character-sized
    // type.
    t_out << "card " << p_reader.card_width << "x" << p_reader.card_height << " format " << int(g_hypercard_format)
          << " script [" << p_reader.script << "] pages " << p_reader.pages.size() << " entry "
          << p_reader.page_entry_size << "\n";
    for (const TQHyperCardFont &t_font : p_reader.fonts)
        t_out << "font " << t_font.id << " " << t_font.name << "\n";
    for (const TQHyperCardStyle &t_style : p_reader.styles)
        t_out << "style " << t_style.number << " font " << t_style.font_id << " size " << t_style.size << " word "
              << t_style.style << "\n";
    // Backgrounds and cards are lists of the same record type, so one lambda prints both and only
    // the leading word differs.
    auto t_cards = [&](const char *p_what, const std::vector<TQHyperCardCard> &p_cards) {
        for (const TQHyperCardCard &t_card : p_cards)
        {
            t_out << p_what << " " << t_card.id << " [" << t_card.name << "] bkgd " << t_card.background_id << " bitmap "
                  << t_card.bitmap_id << " flags " << int(t_card.flags) << " script [" << t_card.script << "]\n";
            for (const TQHyperCardPart &t_part : t_card.parts)
                t_out << "  part " << int(t_part.kind) << " " << t_part.id << " [" << t_part.name << "] "
                      << t_part.rect.x << "," << t_part.rect.y << "," << t_part.rect.width << ","
                      << t_part.rect.height << " script [" << t_part.script << "]\n";
            for (const TQHyperCardText &t_text : t_card.texts)
                t_out << "  text " << t_text.part_id << (t_text.card_part ? " card " : " bkgd ") << t_text.card_id
                      << " [" << t_text.text << "] runs " << t_text.runs.size() << "\n";
        }
    };
    t_cards("bkgd", p_reader.backgrounds);
    t_cards("card", p_reader.cards);
    // Only the size and the presence of the bits are written, so two summaries can be equal while
    // the pixels differ.
    for (const TQHyperCardBitmap &t_bitmap : p_reader.bitmaps)
        t_out << "bitmap " << t_bitmap.id << " " << t_bitmap.image_rect.width << "x" << t_bitmap.image_rect.height
              << (t_bitmap.image_bits != nullptr ? " bits" : " none") << "\n";
    // The x offset is part of the text because the icons are laid out side by side: icon 200 is
    // expected at 0 and icon 201 at 32.
    for (const TQHyperCardBitmap &t_icon : p_reader.icons)
        t_out << "icon " << t_icon.id << " [" << t_icon.name << "] at " << t_icon.image_rect.x << "\n";
    for (const TQHyperCardBitmap &t_cursor : p_reader.cursors)
        t_out << "cursor " << t_cursor.id << " hot " << t_cursor.x_hot << "," << t_cursor.y_hot << "\n";
    for (const TQHyperCardSound &t_sound : p_reader.sounds)
        t_out << "sound " << t_sound.id << " [" << t_sound.name << "] rate " << t_sound.rate << " samples "
              << t_sound.samples.size() << "\n";
    return t_out.str();
}

// The plain import sets the expected text. The MacBinary import must give that text plus its
// resources, and the BinHex import must equal the MacBinary one, so a difference points at the
// container and not at the records.
TEST(HyperCardReader, ThreeContainersGiveTheSameRecords)
{
    TQHyperCardReader t_plain;
    ASSERT_EQ(Import(SampleBlocks(), t_plain), 0u);
    // A plain file carries no name of its own, so the path is kept. The two other containers hold
    // a name, and that name replaces the path.
    EXPECT_EQ(t_plain.file_name, "/stacks/Home");
    const std::string t_expected = Summary(t_plain);
    // The literal "M\xE4" "dchen" is split because a hex escape takes every hex digit that
    // follows, and the d and c after it would be read as part of it. The style words are decimal:
    // 87 is 0x57 and 85 is 0x55.
    EXPECT_EQ(t_expected,
              "card 400x300 format 2 script [on openStack\n  put 1 <= 2\nend openStack] pages 1 entry 8\n"
              "font 3 Geneva\n"
              "font 20 Times\n"
              "style 1 font 20 size 14 word 87\n"
              "style 2 font 3 size 10 word 85\n"
              "bkgd 2000 [Paper] bkgd 0 bitmap 0 flags 0 script []\n"
              "  part 2 1 [Notes] 20,10,100,20 script []\n"
              "  text 1 bkgd 0 [shared] runs 0\n"
              "card 3000 [First] bkgd 2000 bitmap 4000 flags 0 script [on mouseUp\n  if 1 <> 2 then beep\nend mouseUp]\n"
              "  part 1 2 [Go] 20,10,100,20 script []\n"
              "  text 1 bkgd 3000 [M\xE4" "dchen] runs 1\n"
              "card 3001 [] bkgd 2000 bitmap 0 flags 0 script []\n"
              "bitmap 4000 32x2 bits\n");
    EXPECT_EQ(LogText(), "Loading stack /stacks/Home...");

    TQHyperCardReader t_macbinary;
    // From here on a resource fork is present as well, so the summary grows by icons, cursors and
    // sounds.
    ASSERT_EQ(Import(MacBinary("Home Stack", SampleBlocks(), SampleResources()), t_macbinary), 0u);
    EXPECT_EQ(t_macbinary.file_name, "Home Stack");
    std::string t_with_resources = Summary(t_macbinary);
    // Summary prints resources after all the stack's records, so the expected text is the plain
    // one with lines added at its end. Moving resources forward in Summary would break this
    // concatenation.
    EXPECT_EQ(t_with_resources, t_expected +
                                    "icon 200 [Stop] at 0\n"
                                    "icon 201 [] at 32\n"
                                    "cursor 300 hot 6,4\n"
                                    "sound 400 [Boing] rate 22050 samples 6\n");
    // The text holds a single loading line although this is the second import, so the log starts
    // over with each import. It names the path and not the name inside the container. A picture
    // resource is logged and left out, and the import still succeeds.
    EXPECT_EQ(LogText(), "Loading stack /stacks/Home...\nNot converting PICT id   128 \"pic\"");

    TQHyperCardReader t_binhex;
    ASSERT_EQ(Import(BinHex("Home Stack", SampleBlocks(), SampleResources()), t_binhex), 0u);
    EXPECT_EQ(t_binhex.file_name, "Home Stack");
    EXPECT_EQ(Summary(t_binhex), t_with_resources);
    // 4000 is the id of the bitmap, the highest id in the summary. The resource ids end at 400.
    EXPECT_EQ(g_hypercard_max_id, 4000u);
}

TEST(HyperCardReader, UnknownSectionIsSkippedInFilesAndFailsInBinHex)
{
    // The unknown block stands between two known ones, so the plain import returns 0 only if the
    // walk steps over it and reaches the tail. The log shows its type in hex: X is 0x58, hence
    // 58585858.
    Bytes t_blocks = Stack({StackBlock(2, 0, 0, ""), Block("XXXX", 12), TailBlock()});
    TQHyperCardReader t_plain;
    EXPECT_EQ(Import(t_blocks, t_plain), 0u);
    EXPECT_EQ(LogText(), "Loading stack /stacks/Home...\nError: unknown section type -> 58585858");

    TQHyperCardReader t_binhex;
    // The same blocks and the same log line, but inside BinHex an unknown type ends the import
    // with status 2.
    EXPECT_EQ(Import(BinHex("s", t_blocks, {}), t_binhex), 2u);
    EXPECT_EQ(LogText(), "Loading stack /stacks/Home...\nError: unknown section type -> 58585858");
}

TEST(HyperCardReader, FormatZeroIsFormatOneWithTheClassicCardSize)
{
    TQHyperCardReader t_reader;
    // The block carries the sizes 300 and 400, yet 512 by 342 is expected, so the sizes stored in
    // a format 0 stack are ignored.
    ASSERT_EQ(Import(Stack({StackBlock(0, 300, 400, ""), TailBlock()}), t_reader), 0u);
    EXPECT_EQ(g_hypercard_format, 1);
    EXPECT_EQ(t_reader.card_width, 512);
    EXPECT_EQ(t_reader.card_height, 342);
}

TEST(HyperCardReader, ReadsAFormatOneStack)
{
    TQHyperCardReader t_reader;
    ASSERT_EQ(Import(Format1Blocks(), t_reader), 0u);
    // Page entries are 6 bytes here and 8 in the format 2 sample, so code that walks pages has to
    // use the entry size that was read.
    EXPECT_EQ(Summary(t_reader),
              "card 512x342 format 1 script [on openStack\n  go next\nend openStack] pages 1 entry 6\n"
              "card 1000 [] bkgd 0 bitmap 0 flags 0 script []\n"
              "  part 2 1 [f] 20,10,100,20 script []\n"
              "  text 1 card 1000 [old\ntext \xE4] runs 0\n"
              "bitmap 5 64x16 bits\n");
    EXPECT_EQ(LogText(), "Loading stack /stacks/Home...");
    // The size is asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(t_reader.cardOrder().size(), 1u);
    EXPECT_TRUE(t_reader.cardOrder()[0].marked);
}

TEST(HyperCardReader, UnreadableFilesFail)
{
    struct Case
    {
        const char *what;
        Bytes file;
    };
    Bytes t_short = Stack({StackBlock(2, 0, 0, ""), TailBlock()});
    // One byte below the minimum of 2,048, whether resize cuts or pads the fixture.
    t_short.resize(2047);
    // Long enough to pass the size check, so the missing markers are what makes it fail.
    Bytes t_no_stack(4096, 'x');
    Bytes t_not_a_stack_type = MacBinary("s", Stack({StackBlock(2, 0, 0, ""), TailBlock()}), {}, "TEXT");
    // A stack block with an empty script is 1,537 bytes, so 600 more characters bring this one to
    // 2,137. It passes the minimum length and fails for want of a tail.
    Bytes t_no_tail = StackBlock(2, 0, 0, std::string(600, 'a'));
    const Case kCases[] = {
        {"a file shorter than 2,048 bytes", t_short},
        {"no stack type and no BinHex marker", t_no_stack},
        {"format 3", Stack({StackBlock(3, 0, 0, ""), TailBlock()})},
        {"a MacBinary file of another type", t_not_a_stack_type},
        {"blocks that end before their tail", t_no_tail},
    };
    // Each case gets a fresh reader, so nothing read for one file can influence the next.
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        TQHyperCardReader t_reader;
        EXPECT_EQ(Import(t_case.file, t_reader), 2u);
    }
    TQHyperCardReader t_reader;
    // The zero byte is added as a counted string, since in a plain literal it would end the text
    // and drop the colon. The padding to 2,048 bytes keeps the length check from being the cause
    // of the failure.
    std::string t_zero_before_colon = "BinHex" + std::string(1, '\0') + ":";
    t_zero_before_colon.resize(2048, ' ');
    EXPECT_EQ(Import(t_zero_before_colon, t_reader), 2u);
}

// A block whose size is below its own header would make the walk stand still
// or step back.
TEST(HyperCardReader, BlockSmallerThanItsHeaderFailsTheImport)
{
    // The largest value is 7, one below the 8 bytes that a block's size and type take up.
    for (uint32_t t_size : {0u, 4u, 7u})
    {
        SCOPED_TRACE(t_size);
        Bytes t_bad = Block("FREE", 8);
        // The size is the first field of a block, so it is overwritten at offset 0 after the
        // fixture has built a valid block.
        Put32(t_bad, 0, t_size);
        Bytes t_blocks = Stack({StackBlock(2, 0, 0, ""), t_bad, TailBlock()});
        // The bad block follows the stack block directly, so the length of the latter is the
        // offset in the log. The BinHex import expects the same number, which means offsets count
        // from the start of the data fork and not of the file.
        size_t t_offset = StackBlock(2, 0, 0, "").size();
        std::string t_log = "Loading stack /stacks/Home...\nError: section size " + std::to_string(t_size) +
                            " at offset " + std::to_string(t_offset) + " is smaller than its header";
        TQHyperCardReader t_plain;
        EXPECT_EQ(Import(t_blocks, t_plain), 2u);
        EXPECT_EQ(LogText(), t_log);
        TQHyperCardReader t_binhex;
        EXPECT_EQ(Import(BinHex("s", t_blocks, {}), t_binhex), 2u);
        EXPECT_EQ(LogText(), t_log);
    }
}

TEST(HyperCardReader, BlockPastTheEndOfTheFileFails)
{
    Bytes t_big = Block("FREE", 8);
    // Added to the block's offset of 1,537 this gives 2,147,485,169, more than a signed 32-bit
    // integer holds. An end computed in that type would turn negative and seem to lie inside the
    // file.
    Put32(t_big, 0, 0x7FFFFFF0);
    TQHyperCardReader t_reader;
    EXPECT_EQ(Import(Stack({StackBlock(2, 0, 0, ""), t_big, TailBlock()}), t_reader), 2u);
    EXPECT_EQ(LogText(), "Loading stack /stacks/Home...\nError: file ends inside the section at offset 1537");
}

TEST(HyperCardBinHex, MarkerByteAfterAByteStandsForItself)
{
    TQHyperCardBinHexDecoder t_decoder;
    // 0x90 marks a run and the byte after it is the total count, including the byte already
    // written: Y 0x90 0x04 gives four Ys. A count of 0 stands for a literal 0x90. The closing
    // colon ends the data, so the decoder is done although six bytes are no complete header.
    std::string t_text = BinHexCharacters({'X', 0x90, 0x00, 'Y', 0x90, 0x04}) + ":";
    EXPECT_EQ(t_decoder.feed(reinterpret_cast<const uint8_t *>(t_text.data()), t_text.size()),
              TQHyperCardBinHexDecoder::kDone);
    EXPECT_EQ(Bytes(t_decoder.output().data(), t_decoder.output().data() + t_decoder.output().size()),
              Bytes({'X', 0x90, 'Y', 'Y', 'Y', 'Y'}));
}

TEST(HyperCardBinHex, DecodingStopsAtTheForkLengths)
{
    // The header claims a 10-byte data fork; everything behind the forks and
    // their checksums is never decoded.
    std::string t_file = BinHex("n", Bytes(5000, 'a'), {}, "STAK", 10);
    // The decoder is fed from behind the opening colon, because it takes a colon as the end of the
    // data.
    size_t t_start = t_file.find(':') + 1;
    TQHyperCardBinHexDecoder t_decoder;
    EXPECT_EQ(t_decoder.feed(reinterpret_cast<const uint8_t *>(t_file.data()) + t_start, t_file.size() - t_start),
              TQHyperCardBinHexDecoder::kDone);
    // The header is 23 bytes for a one-letter name: length 1, name 1, version 1, type and creator
    // 8, flags 2, fork lengths 8 and checksum 2. Then come 10 data bytes with their checksum and
    // an empty resource fork with its own, 37 in all.
    EXPECT_EQ(t_decoder.output().size(), 23u + 10 + 2 + 2);
}

TEST(HyperCardBinHex, RunsBeforeTheHeaderStopAtTheCeiling)
{
    // A name length of 255 and then runs of 255: the header never ends within
    // the ceiling.
    Bytes t_runs = {0xFF};
    // The first run alone would give 255 bytes, already above the ceiling of 200. A name of 255
    // characters needs a header of 277 bytes, so the fork lengths are never reached.
    for (int i = 0; i < 200; i++)
        t_runs.insert(t_runs.end(), {0x90, 0xFF});
    // No closing colon is added, so the decoder can't finish by meeting the end of the data.
    std::string t_text = BinHexCharacters(t_runs);
    TQHyperCardBinHexDecoder t_decoder(200);
    EXPECT_EQ(t_decoder.feed(reinterpret_cast<const uint8_t *>(t_text.data()), t_text.size()),
              TQHyperCardBinHexDecoder::kOverLimit);
    // The output is filled up to the ceiling and not one byte further, even in the middle of a
    // run.
    EXPECT_EQ(t_decoder.output().size(), 200u);

    // Fork lengths beyond the ceiling fail once the header is read.
    Bytes t_header = {1, 'n', 0, 'S', 'T', 'A', 'K', 'W', 'I', 'L', 'D', 0, 0, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    t_text = BinHexCharacters(t_header);
    // Without an argument the default ceiling applies. The header claims a data fork of 0x7FFFFFFF
    // bytes and is refused before any fork data arrives.
    TQHyperCardBinHexDecoder t_bounded;
    EXPECT_EQ(t_bounded.feed(reinterpret_cast<const uint8_t *>(t_text.data()), t_text.size()),
              TQHyperCardBinHexDecoder::kOverLimit);
}

TEST(HyperCardReader, BinHexWithTooLargeForksFails)
{
    // Only the claimed length is too large; the real stack is small. The claim of 2,147,483,647
    // bytes is checked against the ceiling of 2^28, or 268,435,456, which the log names.
    std::string t_file = BinHex("n", Stack({StackBlock(2, 0, 0, ""), TailBlock()}), {}, "STAK", 0x7FFFFFFF);
    TQHyperCardReader t_reader;
    EXPECT_EQ(Import(t_file, t_reader), 2u);
    EXPECT_EQ(LogText(), "Loading stack /stacks/Home...\nError: BinHex data larger than 268435456 bytes");
}

TEST(HyperCardReader, ResourcesOutsideTheForkAreLoggedAndSkipped)
{
    Bytes t_fork = ResourceFork({{"ICON", 1, "", Bytes(128, 0)}, {"ICON", 2, "", Bytes(128, 0)}});
    // The second icon's data offset points past the fork.
    size_t t_map = 256 + 2 * 132;
    // Behind the map start lie 28 header bytes and a 2-byte type count, one 8-byte type entry, the
    // first icon's 12-byte reference, and the id and name offset of the second. The four bytes
    // written are the attributes, 0, and the 3-byte data offset 0xFFFFF0.
    Put32(t_fork, t_map + 30 + 8 + 12 + 4, 0x00FFFFF0);
    TQHyperCardReader t_reader;
    // The fork is read directly, so neither a container nor a stack is needed.
    t_reader.readResources(t_fork.data(), t_fork.size());
    EXPECT_EQ(t_reader.icons.size(), 1u);
    // No import has started the log over, so only the last line is compared. With a single line
    // rfind finds nothing, and npos + 1 wraps to 0, which takes the whole text.
    EXPECT_EQ(LogText().substr(LogText().rfind('\n') + 1), "Error: data of ICON id 2 lies outside the resource fork");

    // A map that lies past the fork reads nothing.
    Put32(t_fork, 8, 0xFFFFFF00);
    TQHyperCardReader t_none;
    t_none.readResources(t_fork.data(), t_fork.size());
    EXPECT_TRUE(t_none.icons.empty());
}

TEST(HyperCardReader, CardOrderFollowsThePages)
{
    TQHyperCardReader t_reader;
    ASSERT_EQ(Import(SampleBlocks(), t_reader), 0u);
    std::vector<TQHyperCardCardOrderEntry> t_order = t_reader.cardOrder();
    ASSERT_EQ(t_order.size(), 2u);
    // The page lists 3001 before 3000 while the file stores them the other way round, so this
    // order can only come from the page.
    EXPECT_EQ(t_order[0].id, 3001u);
    EXPECT_TRUE(t_order[0].marked);
    EXPECT_EQ(t_order[1].id, 3000u);
    EXPECT_FALSE(t_order[1].marked);

    // Without pages every card in file order; with pages, unlisted cards are left out.
    t_reader.pages.clear();
    t_order = t_reader.cardOrder();
    ASSERT_EQ(t_order.size(), 2u);
    EXPECT_EQ(t_order[0].id, 3000u);
    // Card 3001 exists and is listed, but behind an entry with id 0. That entry ends the page, so
    // only 3000 is returned.
    t_reader.pages.push_back(PageBlock({{3000, 0}, {0, 0}, {3001, 0}}, 8));
    t_order = t_reader.cardOrder();
    ASSERT_EQ(t_order.size(), 1u);
    EXPECT_EQ(t_order[0].id, 3000u);

    // A card with id 0 names nothing, so it is never built.
    t_reader.pages.clear();
    // The pages were cleared first, so the order comes from the card list, where this change
    // removes 3000.
    t_reader.cards[0].id = 0;
    t_order = t_reader.cardOrder();
    ASSERT_EQ(t_order.size(), 1u);
    EXPECT_EQ(t_order[0].id, 3001u);
}

TEST(HyperCardText, MacRomanBecomesNative)
{
    const uint8_t kText[] = {'a', 13, 0x8A, 0xAD, 0xB2, 0xB3, 0xC2};
    // With the flag set, the single Mac characters for not equal, at most, at least and not become
    // <>, <=, >= and a backslash, so 7 bytes grow to 10.
    EXPECT_EQ(TQHyperCardConvertText(kText, sizeof(kText), true), "a\n\xE4<><=>=\\");
    std::string t_plain = TQHyperCardConvertText(kText, sizeof(kText), false);
    EXPECT_EQ(t_plain.substr(0, 3), "a\n\xE4");
    // Without the flag each byte stays one character. Line ends and accented letters are converted
    // either way.
    EXPECT_EQ(t_plain.size(), sizeof(kText));
}

TEST(HyperCardText, StyleBitsBecomeTextStyleWords)
{
    // 0xFFFF and 0 both give the base word 0x55. Bit 0x0100 adds 2 (87 is 0x57), 0x0200 adds 0x100
    // (341 is 0x155), 0x0400 adds 0x1000 and 0x8000 adds 0x4000. The last case sets 0x0800 to
    // 0x4000 as well, and these add nothing.
    const std::pair<uint16_t, uint16_t> kCases[] = {
        {0xFFFF, 0x55}, {0x0000, 0x55}, {0x0100, 87}, {0x0200, 341}, {0x0300, 343}, {0x0400, 0x1055}, {0x8100, 0x4057},
        {0x7C00, 0x1055},
    };
    for (const auto &[t_bits, t_word] : kCases)
        EXPECT_EQ(TQHyperCardConvertStyle(t_bits), t_word) << std::hex << t_bits;
}

}  // namespace
