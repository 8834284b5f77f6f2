// Paragraph, run and attribute records: round trips across formats, the
// legacy byte forms, and the length limits of the older formats.
#include "tests/engine/objects/field/field-test-support.h"

#include "engine/objects/object/object-record.h"
#include "foundation/name.h"

using namespace fieldtest;

namespace
{

// Saves and loads paragraphs in several format versions and compares text, run ranges, attributes
// and raw bytes. Some tests save a paragraph built in memory and read it back; others put a record
// together byte by byte, to reach forms and faults that the writer would not produce. Status 0 is
// success, and 2 is expected wherever a record or a text does not fit its format. Run offsets are
// the delicate part: they count stored bytes in the record but characters in memory. The font
// table is shared state, so the fixture empties it around each test.
class ParagraphRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TQFontTableClear();
        m_font = Name("DejaVu Sans");
        // The entry has the same font, size and style that Styled gives its first run.
        ASSERT_TRUE(TQFontTableAdd(m_font, 1, 18, true));
    }
    void TearDown() override
    {
        TQFontTableClear();
        TQValueRelease(m_font);
    }

    // "Hello wörld": a sized, coloured run, a plain one, and a link with
    // metadata, shift and background; a numbered list paragraph with tabs.
    std::unique_ptr<TQParagraph> Styled()
    {
        // Cuts at 5 and 6 give runs [0, 5), [5, 6) and [6, 11).
        auto t_paragraph = MakeParagraph(u"Hello w\u00f6rld", {5, 6});
        TQTextBlock *t_first = RunAt(*t_paragraph, 0);
        t_first->setTextFont(m_font);
        t_first->setTextSize(18);
        t_first->setTextStyle(1);
        // Two different bytes in the blue part would show a value cut to 8 bits or read in the
        // wrong byte order.
        const TQTextColor t_red = {0xFFFF, 0, 0x1234};
        t_first->setForegroundColor(&t_red);
        TQTextBlock *t_link = RunAt(*t_paragraph, 2);
        TQNameRef t_text = Name("lnk"), t_meta = Name("run data"), t_para_meta = Name("para data");
        t_link->setLinkText(t_text);
        t_link->setMetadata(t_meta);
        t_link->setTextShift(-3);
        const TQTextColor t_back = {1, 2, 3};
        t_link->setBackgroundColor(&t_back);
        t_paragraph->setListStyle(kTQListStyleDecimal);
        // Counted from 1 here; the getter reads it back as 1.
        t_paragraph->setListDepth(2);
        const uint16_t t_stops[] = {20, 40};
        t_paragraph->setTabStops(t_stops, 2);
        const int32_t t_align[] = {1, 2};
        t_paragraph->setTabAlign(t_align, 2);
        t_paragraph->setMetadata(t_para_meta);
        t_paragraph->setListIndex(3);
        t_paragraph->setBorder(2, 0xFF0000FF);
        // The negative space below checks that the value keeps its sign through a record.
        t_paragraph->setSpacing(4, -5);
        t_paragraph->setVGrid(true);
        // The names were created here, so the local references are dropped; the paragraph goes on
        // using its metadata after this.
        TQValueRelease(t_text);
        TQValueRelease(t_meta);
        TQValueRelease(t_para_meta);
        return t_paragraph;
    }

    TQNameRef m_font = nullptr;
};

TEST_F(ParagraphRecordTest, StyledParagraphsWriteReadAndWriteTheSameBytes)
{
    // The list puts versions around the points where the form changes: attributes and extended
    // runs come with 5500, and 6999 is the last version with legacy text.
    for (uint32_t t_version : {1300u, 2000u, 2400u, 5500u, 6999u, 7000u, 8100u})
    {
        SCOPED_TRACE(t_version);
        auto t_paragraph = Styled();
        auto [t_status, t_bytes] = SaveParagraph(*t_paragraph, t_version);
        ASSERT_EQ(t_status, 0u);
        // The leading tag tells the reader whether an attribute block follows the text: 26 with
        // one, 12 without.
        EXPECT_EQ(t_bytes[0], t_version >= 5500 ? 26 : 12);
        auto [t_read_status, t_read] = LoadParagraph(t_bytes, t_version);
        ASSERT_EQ(t_read_status, 0u);
        EXPECT_EQ(t_read->getText(), u"Hello w\u00f6rld");
        EXPECT_EQ(RunRanges(*t_read), (Ranges{{0, 5}, {5, 6}, {6, 11}}));
        auto [t_again_status, t_again] = SaveParagraph(*t_read, t_version);
        ASSERT_EQ(t_again_status, 0u);
        // This holds below 5500 too, since what the old format cannot hold was already dropped by
        // the first save.
        EXPECT_EQ(t_again, t_bytes);

        uint16_t t_size = 0;
        EXPECT_TRUE(RunAt(*t_read, 0)->getTextSize(t_size));
        EXPECT_EQ(t_size, 18);
        // The plain run between two styled ones must not pick up a font from its neighbours.
        EXPECT_FALSE(RunAt(*t_read, 1)->hasFontAttributes());
        const TQTextColor *t_colour = nullptr;
        ASSERT_TRUE(RunAt(*t_read, 0)->getForegroundColor(t_colour));
        EXPECT_EQ(t_colour->blue, 0x1234);
        int16_t t_shift = 0;
        EXPECT_TRUE(RunAt(*t_read, 2)->getTextShift(t_shift));
        EXPECT_EQ(t_shift, -3);
        // Metadata needs the extended run form, attributes tag 26.
        EXPECT_EQ(TQStringGetLength(RunAt(*t_read, 2)->getMetadata()), t_version >= 5500 ? 8u : 0u);
        // Formats below 5500 lose the paragraph's attributes altogether, so list, tab and border
        // settings are checked just from there on.
        EXPECT_EQ(t_read->hasAttributes(), t_version >= 5500);
        if (t_version >= 5500)
        {
            EXPECT_EQ(t_read->getListStyle(), kTQListStyleDecimal);
            EXPECT_EQ(t_read->getListDepth(), 1);
            EXPECT_EQ(t_read->getListIndex(), 3);
            EXPECT_EQ(t_read->getSpaceBelow(), -5);
            ASSERT_EQ(t_read->getAttributes()->tabStopCount, 2);
            EXPECT_EQ(t_read->getAttributes()->tabStops[1], 40);
            EXPECT_EQ(t_read->getAttributes()->tabAlign[1], 2);
            EXPECT_EQ(t_read->getAttributes()->borderColor, 0xFF0000FFu);
            EXPECT_TRUE(t_read->hasAttribute(kTQParagraphAttrVGrid));
        }
    }
}

TEST_F(ParagraphRecordTest, LegacyTextIsNativeBytesOrUtf16ByPrefix)
{
    // Native text below 7000: one byte a character, runs count bytes.
    auto t_native = MakeParagraph(u"ab\u00e9", {1});
    auto [t_status, t_bytes] = SaveParagraph(*t_native, 6999);
    ASSERT_EQ(t_status, 0u);
    // The length 4 counts three characters and the closing zero byte. The accented letter takes a
    // single byte, 0xE9.
    std::vector<uint8_t> t_head = {12, 0, 4, 'a', 'b', 0xE9, 0};
    ASSERT_GE(t_bytes.size(), t_head.size());
    EXPECT_EQ(std::vector<uint8_t>(t_bytes.begin(), t_bytes.begin() + 7), t_head);

    // Text beyond Latin-1 is stored as UTF-16 with runs marked Unicode.
    auto t_wide = MakeParagraph(u"a\u05d0");
    auto [t_wide_status, t_wide_bytes] = SaveParagraph(*t_wide, 6999);
    ASSERT_EQ(t_wide_status, 0u);
    // The length 5 is two characters of 2 bytes each, high byte first, plus one closing zero. An
    // odd count is therefore normal for wide text.
    std::vector<uint8_t> t_wide_head = {12, 0, 5, 0, 'a', 0x05, 0xD0, 0};
    EXPECT_EQ(std::vector<uint8_t>(t_wide_bytes.begin(), t_wide_bytes.begin() + 8), t_wide_head);
    auto [t_read_status, t_read] = LoadParagraph(t_wide_bytes, 6999);
    ASSERT_EQ(t_read_status, 0u);
    EXPECT_EQ(t_read->getText(), u"a\u05d0");
}

TEST_F(ParagraphRecordTest, HandWrittenLegacyRecords)
{
    struct Case
    {
        const char *name;
        std::vector<uint8_t> bytes;
        uint32_t status;
        std::u16string text;
        Ranges runs;
    };
    // A legacy run is tag 13, 32-bit flags, then start and length as 16-bit byte counts into the
    // stored string.
    auto t_run = [](uint32_t flags, uint32_t start, uint32_t length) {
        std::vector<uint8_t> t_bytes = {13};
        Put32(t_bytes, flags);
        Put16(t_bytes, start);
        Put16(t_bytes, length);
        return t_bytes;
    };
    auto t_record = [](const std::string &text, std::vector<std::vector<uint8_t>> runs) {
        std::vector<uint8_t> t_bytes = {12};
        PutLegacyBytes(t_bytes, text);
        for (const auto &t_run : runs)
            t_bytes.insert(t_bytes.end(), t_run.begin(), t_run.end());
        // What follows the paragraph is left for its reader.
        t_bytes.push_back(12);
        return t_bytes;
    };
    // The text is put together from what the runs cover: a run from 1 over "hello" gives "ello",
    // with its range moved to start at 0. Offsets are bytes, so in the mixed case a 4-byte UTF-16
    // run makes two characters and the native run at byte 4 begins at character 2. A single byte
    // left at the end of a UTF-16 run becomes a character by itself, which gives "az".
    const Case t_cases[] = {
        {"no runs: the whole string, native", t_record("hello", {}), 0, u"hello", {{0, 5}}},
        {"a run past the string", t_record("hello", {t_run(0, 9, 1)}), 2, u"", {}},
        {"a run reaching beyond is cut", t_record("hello", {t_run(0, 1, 9)}), 0, u"ello", {{0, 4}}},
        {"UTF-16 and native runs", t_record(std::string("\0a\0bxy", 6), {t_run(0x20000000, 0, 4), t_run(0, 4, 2)}), 0,
         u"abxy", {{0, 2}, {2, 4}}},
        {"an odd final UTF-16 byte", t_record(std::string("\0az", 3), {t_run(0x20000000, 0, 3)}), 0, u"az", {{0, 2}}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        ByteSwap t_swap;
        TQParagraph t_paragraph;
        // The tag is skipped because load expects its caller to have read it already.
        TQMemoryFileHandle t_input(t_case.bytes.data() + 1, uint32_t(t_case.bytes.size() - 1));
        ASSERT_EQ(t_paragraph.load(&t_input, 6999, false), t_case.status);
        // After a failed load the paragraph's content is not defined by these cases, so nothing
        // more is compared.
        if (t_case.status != 0)
            continue;
        EXPECT_EQ(t_paragraph.getText(), t_case.text);
        EXPECT_EQ(RunRanges(t_paragraph), t_case.runs);
        // The next record's tag was given back.
        uint8_t t_next = 0;
        // The loader finds the end of the runs by reading a tag that is not a run's, so it has to
        // step back for the next reader.
        ASSERT_EQ(TQFileHandleReadUInt8(t_next, &t_input), 0u);
        EXPECT_EQ(t_next, 12);
    }
}

TEST_F(ParagraphRecordTest, UnicodeRunRangesAreCheckedAgainstTheText)
{
    auto t_record = [](std::vector<std::pair<uint32_t, uint32_t>> runs) {
        // In 8100 the length counts the text alone, 3 for "abc", with no closing zero.
        std::vector<uint8_t> t_bytes = {12, 0, 3, 'a', 'b', 'c'};
        for (auto [t_start, t_length] : runs)
        {
            t_bytes.push_back(13);
            // Unicode with a font index whose attributes are all inherited.
            Put32(t_bytes, 0x27000008);
            Put16(t_bytes, 0);
            // Start and length are 32 bits wide here and count two bytes a character, so {2, 4}
            // stands for characters [1, 3).
            Put32(t_bytes, t_start);
            Put32(t_bytes, t_length);
        }
        return t_bytes;
    };
    struct Case
    {
        const char *name;
        std::vector<std::pair<uint32_t, uint32_t>> runs;
        uint32_t status;
        Ranges ranges;
    };
    // A start beyond the text fails: 8 is character 4 of 3. A length beyond it is cut instead,
    // even one so large that adding it to a start could overflow. With {0, 2} and {4, 2} character
    // 1 belongs to no run, and with {0, 4} and {2, 4} it belongs to two; both load as one run over
    // the whole text, so runs always follow on without gaps.
    const Case t_cases[] = {
        {"covering", {{0, 2}, {2, 4}}, 0, {{0, 1}, {1, 3}}},
        {"a start beyond the text", {{0, 2}, {8, 2}}, 2, {}},
        {"reaching beyond is cut", {{0, 40}}, 0, {{0, 3}}},
        {"a huge length is cut", {{0, 0xFFFFFFFE}}, 0, {{0, 3}}},
        {"a gap resets the runs", {{0, 2}, {4, 2}}, 0, {{0, 3}}},
        {"an overlap resets the runs", {{0, 4}, {2, 4}}, 0, {{0, 3}}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        auto [t_status, t_paragraph] = LoadParagraph(t_record(t_case.runs), 8100);
        ASSERT_EQ(t_status, t_case.status);
        // The paragraph is looked at only after a successful load.
        if (t_status == 0)
        {
            EXPECT_EQ(RunRanges(*t_paragraph), t_case.ranges);
        }
    }
}

TEST_F(ParagraphRecordTest, TooLongForTheFormatFailsBeforeWriting)
{
    struct Case
    {
        const char *name;
        std::u16string text;
        std::vector<int32_t> cuts;
        uint32_t version;
        uint32_t status;
    };
    // The 16-bit prefix also counts the closing zero: 65,534 + 1 just fits, 65,535 + 1 does not.
    // Wide text doubles first, so 32,768 characters need 65,536 bytes. In 7000 the text itself
    // fits, but the run starting at 35,000 would need the offset 70,000; 8100 stores offsets in 32
    // bits.
    const Case t_cases[] = {
        {"65,534 native bytes", std::u16string(65534, u'x'), {}, 6999, 0},
        {"65,535 native bytes: the prefix holds one more", std::u16string(65535, u'x'), {}, 6999, 2},
        {"65,536 native bytes", std::u16string(65536, u'x'), {}, 6999, 2},
        {"32,768 wide characters", std::u16string(32768, u'\u05d0'), {}, 6999, 2},
        {"a doubled offset over 65,535 below 8100", std::u16string(40000, u'x'), {35000}, 7000, 2},
        {"the same in 8100", std::u16string(40000, u'x'), {35000}, 8100, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        auto t_paragraph = MakeParagraph(t_case.text, t_case.cuts);
        RunAt(*t_paragraph, 0)->setLevel(1);
        auto [t_status, t_bytes] = SaveParagraph(*t_paragraph, t_case.version);
        EXPECT_EQ(t_status, t_case.status);
        if (t_status != 0)
        {
            // The limits must be tested before the first byte goes out, or a failed save would
            // leave half a record in the stream.
            EXPECT_TRUE(t_bytes.empty());
            continue;
        }
        auto [t_read_status, t_read] = LoadParagraph(t_bytes, t_case.version);
        ASSERT_EQ(t_read_status, 0u);
        EXPECT_EQ(t_read->getText(), t_case.text);
        EXPECT_EQ(RunRanges(*t_read), RunRanges(*t_paragraph));
    }
    // The cut at 35,000 doubles to 70,000 and needs 32-bit offsets, while the one at 20,000
    // doubles to 40,000 and fits in 16 bits.
    EXPECT_EQ(MakeParagraph(std::u16string(40000, u'x'), {35000})->getMinimumSaveVersion(), 8100u);
    EXPECT_EQ(MakeParagraph(std::u16string(30000, u'x'), {20000})->getMinimumSaveVersion(), 2400u);
}

TEST_F(ParagraphRecordTest, RunRecordForms)
{
    ByteSwap t_swap;
    // A plain-form record never yields metadata, whatever its flags say.
    std::vector<uint8_t> t_plain;
    // The extended record further down uses the same flag word, and there it does bring a metadata
    // string. The form decides, not the flag.
    Put32(t_plain, 0x27008008);
    Put16(t_plain, 0);
    Put32(t_plain, 0);
    Put32(t_plain, 2);
    TQTextBlock t_run;
    TQMemoryFileHandle t_input(t_plain.data(), uint32_t(t_plain.size()));
    ASSERT_EQ(t_run.load(&t_input, 8100, false), 0u);
    EXPECT_FALSE(t_run.getFlag(kTQTextBlockFlagMetadata));
    EXPECT_FALSE(t_run.hasFontAttributes());
    // A run loaded alone keeps the stored count. Turning bytes into characters needs the text, so
    // that happens when a whole paragraph is loaded.
    EXPECT_EQ(t_run.getSize(), 2);

    // Format 1300 keeps a legacy font name, size and style as the run's own.
    std::vector<uint8_t> t_legacy;
    // The old form has the font's name, size and style in the run, where later ones have an index,
    // followed by 16-bit start and length.
    Put32(t_legacy, 0x00000008);
    PutLegacyBytes(t_legacy, "Courier");
    Put16(t_legacy, 10);
    Put16(t_legacy, 2);
    Put16(t_legacy, 0);
    Put16(t_legacy, 3);
    TQTextBlock t_old;
    TQMemoryFileHandle t_old_input(t_legacy.data(), uint32_t(t_legacy.size()));
    ASSERT_EQ(t_old.load(&t_old_input, 1300, false), 0u);
    TQNameRef t_font = nullptr;
    uint16_t t_size = 0, t_style = 0;
    ASSERT_TRUE(t_old.getTextFont(t_font));
    EXPECT_TRUE(TQStringIsEqualToNativeChars(TQNameGetString(t_font), reinterpret_cast<const char_t *>("Courier"), 7,
                                             kTQStringCompareExact));
    EXPECT_TRUE(t_old.getTextSize(t_size));
    EXPECT_EQ(t_size, 10);
    EXPECT_TRUE(t_old.getTextStyle(t_style));
    EXPECT_EQ(t_style, 2);

    // An extended record passes over fields it does not know.
    std::vector<uint8_t> t_extended;
    // The length counts the flags (4), the font index (2), the metadata with its prefix (2 + 1)
    // and three unknown bytes, 12 in all. Start and length follow outside it.
    Put16(t_extended, 4 + 2 + 3 + 3);
    Put32(t_extended, 0x27008008);
    Put16(t_extended, 0);
    Put16(t_extended, 1);
    t_extended.push_back('m');
    t_extended.insert(t_extended.end(), {0xAA, 0xBB, 0xCC});
    Put32(t_extended, 4);
    Put32(t_extended, 6);
    TQTextBlock t_new;
    TQMemoryFileHandle t_new_input(t_extended.data(), uint32_t(t_extended.size()));
    ASSERT_EQ(t_new.load(&t_new_input, 8100, true), 0u);
    EXPECT_EQ(TQStringGetLength(t_new.getMetadata()), 1u);
    // If the three unknown bytes were not skipped, they would be read as part of the start, and 4
    // and 6 could not come out.
    EXPECT_EQ(t_new.getIndex(), 4);
    EXPECT_EQ(t_new.getSize(), 6);
}

TEST_F(ParagraphRecordTest, AttributeRecords)
{
    // Hidden alone: the high presence word and nothing for it.
    auto t_hidden = MakeParagraph(u"x");
    t_hidden->setHidden(true);
    auto [t_status, t_bytes] = SaveParagraph(*t_hidden, 8100);
    ASSERT_EQ(t_status, 0u);
    // After the text comes the block length 4, for two 16-bit presence words. The low word is zero
    // and the high word has the bit for hidden, whose presence is the whole value.
    std::vector<uint8_t> t_head = {26, 0, 1, 'x', 0, 4, 0, 0, 0, 1};
    EXPECT_EQ(std::vector<uint8_t>(t_bytes.begin(), t_bytes.begin() + 10), t_head);
    auto [t_read_status, t_read] = LoadParagraph(t_bytes, 8100);
    ASSERT_EQ(t_read_status, 0u);
    EXPECT_TRUE(t_read->getHidden());

    // The list indent comes back in the shared field without a first indent;
    // a longer record's unknown tail is passed over.
    std::vector<uint8_t> t_list = {26, 0, 1, 'y'};
    // The block is 11 bytes: presence word, list word and indent at 2 each, then five more that
    // the reader must pass by its length.
    Put16(t_list, 2 + 2 + 2 + 5);
    Put16(t_list, kTQParagraphAttrList | kTQParagraphAttrListIndent);
    // Style and depth are packed into one word, the style from bit 2 and the depth from bit 6. The
    // stored depth counts from 0, so 2 reads back as 2, unlike a value given to setListDepth.
    Put16(t_list, (kTQListStyleCircle << 2) | (2 << 6));
    Put16(t_list, uint16_t(-24));
    t_list.insert(t_list.end(), {0, 0, 1, 2, 3});
    auto [t_list_status, t_list_read] = LoadParagraph(t_list, 8100);
    ASSERT_EQ(t_list_status, 0u);
    EXPECT_EQ(t_list_read->getListStyle(), kTQListStyleCircle);
    EXPECT_EQ(t_list_read->getListDepth(), 2);
    EXPECT_TRUE(t_list_read->hasAttribute(kTQParagraphAttrListIndent));
    EXPECT_FALSE(t_list_read->hasAttribute(kTQParagraphAttrFirstIndent));
    // The indent lands in firstIndent although no first indent is present, so code reading that
    // field has to look at the presence bits to know its meaning.
    EXPECT_EQ(t_list_read->getAttributes()->firstIndent, -24);
    EXPECT_EQ(t_list_read->getText(), u"y");
}

TEST_F(ParagraphRecordTest, EmptyStringAttributesMeasureWhatIsWritten)
{
    // A 5500 paragraph whose attribute metadata and whose extended run's
    // metadata are both empty strings: the bare 2-byte prefix each.
    std::vector<uint8_t> t_record = {26};
    PutLegacyBytes(t_record, "ab");
    // Low presence word, high presence word and the empty string's prefix, 2 bytes each.
    Put16(t_record, 2 + 2 + 2);
    Put16(t_record, 0);
    Put16(t_record, kTQParagraphAttrMetadata >> 16);
    Put16(t_record, 0);
    t_record.push_back(kTQRecordTagTextBlockExtended);
    // Four bytes of flags and the 2-byte prefix; the run's start and length are not counted.
    Put16(t_record, 4 + 2);
    Put32(t_record, kTQTextBlockFlagMetadata);
    Put16(t_record, 0);
    Put16(t_record, 0);
    Put16(t_record, 2);
    for (uint32_t t_version : {5500u, 6999u})
    {
        SCOPED_TRACE(t_version);
        auto [t_status, t_read] = LoadParagraph(t_record, t_version);
        ASSERT_EQ(t_status, 0u);
        ASSERT_EQ(t_read->getText(), u"ab");
        auto [t_saved_status, t_saved] = SaveParagraph(*t_read, t_version);
        ASSERT_EQ(t_saved_status, 0u);
        // Equal bytes mean the lengths worked out before writing agree with what was written. A
        // size that left out an empty string would make each block 2 bytes short.
        EXPECT_EQ(t_saved, t_record);
        auto [t_again_status, t_again] = LoadParagraph(t_saved, t_version);
        ASSERT_EQ(t_again_status, 0u);
        EXPECT_EQ(RunRanges(*t_again), (Ranges{{0, 2}}));
    }
}

TEST_F(ParagraphRecordTest, ItemsBeyondTheirRecordLengthAreRefused)
{
    // An attribute block that claims 0 bytes but holds 9: read as runs a
    // second time, its bytes once made a paragraph no writer could repeat.
    const std::vector<uint8_t> t_block = {0x1a, 0, 0, 0, 0, 0x1b, 0, 0, 0, 0, 0xff, 0, 0, 0,
                                          0,    0, 0, 0x0a, 0, 0};
    EXPECT_EQ(LoadParagraph(t_block, 5500).first, 2u);
    // An extended run whose colour passes its 4-byte length.
    std::vector<uint8_t> t_run = {12};
    PutLegacyBytes(t_run, "ab");
    t_run.push_back(kTQRecordTagTextBlockExtended);
    // The 4 bytes are used up by the flags, so the colour's six bytes lie outside the record's
    // stated length and the load has to fail.
    Put16(t_run, 4);
    Put32(t_run, kTQTextBlockFlagTextColor);
    t_run.insert(t_run.end(), {0, 1, 0, 2, 0, 3});
    Put16(t_run, 0);
    Put16(t_run, 2);
    EXPECT_EQ(LoadParagraph(t_run, 5500).first, 2u);
}

}  // namespace
