// The field's record, extended data and per-card texts, and the field
// content record.
#include "tests/engine/objects/field/field-test-support.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/field/field.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/objects/storage/object-pickle.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"

#include <algorithm>
#include <fstream>

using namespace fieldtest;

namespace
{

// Writes the field's record at the given version and returns the status with the bytes written.
// The first byte is the record's tag, which LoadField and WriteSeed both step over. The local
// t_swap exists before the write starts and lasts until the bytes are taken, and LoadField holds
// one in the same way.
std::pair<uint32_t, std::vector<uint8_t>> SaveField(TQField &field, uint32_t version, TQObject *part = nullptr)
{
    ByteSwap t_swap;
    TQMemoryFileHandle t_output;
    uint32_t t_status = field.saveRecord(&t_output, part, false, version);
    return {t_status, HandleBytes(t_output)};
}

// Reads a field record that starts with its tag; the rest is left.
std::pair<uint32_t, std::unique_ptr<TQField>> LoadField(const std::vector<uint8_t> &bytes, uint32_t version,
                                                         size_t *r_left = nullptr)
{
    ByteSwap t_swap;
    auto t_field = std::make_unique<TQField>();
    // The tag is skipped because loadRecord expects its caller to have consumed it already. The
    // vector must therefore hold at least one byte: for an empty one size() - 1 would wrap round.
    TQMemoryFileHandle t_input(bytes.data() + 1, uint32_t(bytes.size() - 1));
    uint32_t t_status = t_field->loadRecord(&t_input, version);
    // The unread count lets a test prove that the reader ended exactly where the writer did. It is
    // taken before t_input goes out of scope.
    if (r_left != nullptr)
        *r_left = size_t(t_input.getSize() - t_input.tell());
    return {t_status, std::move(t_field)};
}

TEST(FieldRecordTest, ANewFieldHasTheFieldDefaults)
{
    TQField t_field;
    EXPECT_EQ(t_field.getType(), kTQObjectTypeField);
    EXPECT_STREQ(t_field.getTypeName(), "field");
    EXPECT_EQ(t_field.getStyle(), 1u);
    // The flags are tested by mask, so other default bits may change without breaking this test.
    EXPECT_NE(t_field.getFlags() & kTQFieldFlagFixedLineHeight, 0u);
    EXPECT_NE(t_field.getFlags() & kTQObjectFlagTraversalOn, 0u);
    EXPECT_EQ(t_field.getLeftMargin(), 8);
    EXPECT_EQ(t_field.getBottomMargin(), 8);
    EXPECT_EQ(t_field.getScrollbarWidth(), 20);
    EXPECT_EQ(t_field.getTextDirection(), -1);
    EXPECT_EQ(t_field.getCursorMovement(), 0);
    EXPECT_TRUE(t_field.isVisualCursorMovement());
}

// For each version the test saves a field, reads it, saves the copy, then reads and saves once
// more. A loss or a reordering in either direction shows up as a byte difference, and the direct
// checks on the count of tab stops and on one card's text catch data that both directions would
// drop alike.
TEST(FieldRecordTest, RecordsOfStyledPerCardTextsWriteReadAndWriteTheSameBytes)
{
    for (uint32_t t_version : {2400u, 5500u, 7000u, 8100u})
    {
        SCOPED_TRACE(t_version);
        TQField t_field;
        t_field.setRect(TQRectangleMake(10, 20, 200, 100));
        const uint16_t t_stops[] = {30, 60};
        t_field.setTabStops(t_stops, 2);
        for (uint32_t t_card : {1005u, 1006u})
        {
            TQCardData *t_records = new TQCardData(t_card);
            TQParagraph *t_paragraphs = t_records->getParagraphs();
            t_paragraphs->setText(t_card == 1005 ? u"first card" : u"second");
            // Cutting after three characters gives "fir" and "st card" on the first card, "sec"
            // and "ond" on the second. The second paragraph then carries a list style and a
            // shifted run, so both paragraph and run attributes are in the record.
            TQParagraph *t_list = t_paragraphs->split(3);
            t_list->setListStyle(kTQListStyleUpperRoman);
            RunAt(*t_list, 0)->setTextShift(2);
            // The records are handed over to the field here; the test keeps no claim on them and
            // does not delete them.
            t_field.setCardData(t_records, t_card);
        }
        auto [t_status, t_bytes] = SaveField(t_field, t_version);
        ASSERT_EQ(t_status, 0u);
        EXPECT_EQ(t_bytes[0], kTQRecordTagField);
        // The start value of 99 makes sure that the zero expected below was really stored by
        // LoadField.
        size_t t_left = 99;
        auto [t_read_status, t_read] = LoadField(t_bytes, t_version, &t_left);
        ASSERT_EQ(t_read_status, 0u);
        EXPECT_EQ(t_left, 0u);
        EXPECT_EQ(t_read->getTabStopCount(), 2);
        auto [t_again_status, t_again] = SaveField(*t_read, t_version);
        ASSERT_EQ(t_again_status, 0u);
        // Before 7000 a new object's base record differs from a read one's
        // in its font fields; from the first read on the bytes hold.
        if (t_version >= 7000)
        {
            EXPECT_EQ(t_again, t_bytes);
        }
        // The second save is the reference from here on: reading it and saving again has to
        // reproduce it at every version in the list, including those below 7000 where the first
        // save may differ.
        auto [t_third_status, t_third] = LoadField(t_again, t_version);
        ASSERT_EQ(t_third_status, 0u);
        EXPECT_EQ(SaveField(*t_third, t_version).second, t_again);

        TQStringRef t_text = nullptr;
        // The two paragraphs of card 1006 come back joined by a line feed: "sec", the break and
        // "ond" make the 7 characters compared below. The string is released by the test at the
        // end of the pass.
        ASSERT_TRUE(t_read->copyText(1006, t_text));
        EXPECT_TRUE(TQStringIsEqualToNativeChars(t_text, reinterpret_cast<const char_t *>("sec\nond"), 7,
                                                 kTQStringCompareExact));
        TQValueRelease(t_text);
    }
}

TEST(FieldRecordTest, OldFormatsShrinkAndGridsDoNotWrap)
{
    TQField t_field;
    t_field.setRect(TQRectangleMake(10, 20, 200, 100));
    t_field.setFlag(true, kTQFieldFlagVGrid | kTQFieldFlagListBehavior);
    // Both flags are cleared before the save, so finding them set after the load shows that going
    // through the 2000 format turned them on, not that they were merely kept.
    t_field.setFlag(false, kTQObjectFlagTraversalOn | kTQFieldFlagDontWrap);
    auto [t_status, t_bytes] = SaveField(t_field, 2000);
    ASSERT_EQ(t_status, 0u);
    auto [t_read_status, t_read] = LoadField(t_bytes, 2000);
    ASSERT_EQ(t_read_status, 0u);
    // The rectangle is drawn in by 2 on each side: x goes from 10 to 12 and the width from 200 to
    // 200 - 4 = 196.
    EXPECT_EQ(t_read->getRect().x, 12);
    EXPECT_EQ(t_read->getRect().width, 196);
    EXPECT_NE(t_read->getFlags() & kTQObjectFlagTraversalOn, 0u);
    EXPECT_NE(t_read->getFlags() & kTQFieldFlagDontWrap, 0u);
    // The same bytes read as version 2400 keep x at 10. The adjustment thus belongs to the reader
    // and depends on the version it is given, not on what was written.
    auto [t_new_status, t_new] = LoadField(t_bytes, 2400);
    ASSERT_EQ(t_new_status, 0u);
    EXPECT_EQ(t_new->getRect().x, 10);
}

TEST(FieldRecordTest, ExtendedDataRoundTripsItsParts)
{
    TQField t_field;
    t_field.setTextDirection(1);
    // Only the count and the first alignment are compared directly; the second is covered by the
    // byte comparison at the end.
    const int32_t t_aligns[] = {2, 1};
    t_field.setTabAligns(t_aligns, 2);
    t_field.setKeyboardTypes(3, 5);
    auto [t_status, t_bytes] = SaveField(t_field, 8100);
    ASSERT_EQ(t_status, 0u);
    auto [t_read_status, t_read] = LoadField(t_bytes, 8100);
    ASSERT_EQ(t_read_status, 0u);
    EXPECT_EQ(t_read->getTextDirection(), 1);
    ASSERT_EQ(t_read->getTabAlignCount(), 2);
    EXPECT_EQ(t_read->getTabAligns()[0], 2);
    EXPECT_EQ(t_read->getKeyboardType(), 3);
    EXPECT_EQ(t_read->getReturnKeyType(), 5);
    auto [t_again_status, t_again] = SaveField(*t_read, 8100);
    EXPECT_EQ(t_again, t_bytes);
}

TEST(FieldRecordTest, FieldContentRecords)
{
    ByteSwap t_swap;
    TQFieldContent t_empty;
    TQMemoryFileHandle t_output;
    // A content without paragraphs writes a single byte and nothing after it.
    ASSERT_EQ(t_empty.saveRecord(&t_output, nullptr, false, 8100), 0u);
    EXPECT_EQ(HandleBytes(t_output), std::vector<uint8_t>{25});

    TQFieldContent t_content;
    auto t_first = MakeParagraph(u"ab", {1});
    // The split leaves "a" in the first paragraph and links "b" after it. Releasing t_first
    // therefore passes the whole chain to the content, and the second paragraph must not be freed
    // separately.
    TQParagraph *t_second = t_first->split(1);
    t_content.setParagraphs(t_first.release());
    (void)t_second;
    TQMemoryFileHandle t_full;
    ASSERT_EQ(t_content.saveRecord(&t_full, nullptr, false, 8100), 0u);
    std::vector<uint8_t> t_bytes = HandleBytes(t_full);
    // A further tag is appended to stand for the record that would follow in a longer stream. The
    // content reader has to stop in front of it, which is why exactly one byte must be left after
    // the load.
    t_bytes.push_back(kTQRecordTagField);
    TQFieldContent t_read;
    TQMemoryFileHandle t_input(t_bytes.data() + 1, uint32_t(t_bytes.size() - 1));
    ASSERT_EQ(t_read.loadRecord(&t_input, 8100), 0u);
    EXPECT_EQ(t_input.getSize() - t_input.tell(), 1u);
    ASSERT_NE(t_read.getParagraphs(), nullptr);
    EXPECT_EQ(t_read.getParagraphs()->getText(), u"a");
    EXPECT_EQ(t_read.getParagraphs()->nextParagraph()->getText(), u"b");
}

// Checks parsing and formatting of tab stops in both properties, then the list of alignment names.
// Each row gives the input text, whether it must be accepted and the absolute stops expected.
TEST(FieldRecordTest, TabStopTextForms)
{
    struct Case
    {
        uint32_t property;
        const char *text;
        bool ok;
        std::vector<uint16_t> stops;
    };
    // Widths always add up: 10,5,30 becomes 10, 15, 45. Stops are taken as absolute unless an
    // entry is smaller than the stop before it, and then it is added to that stop: in 10,5,30 the
    // 5 gives 15 while 30 stays 30, and 20,10 gives 20, 30. An empty text is valid and yields no
    // stops. The largest stop is 65535, so 65000 + 1000 and 40000 + 40000 both fail.
    const Case t_cases[] = {
        {kTQPropertyTabStops, "10,5,30", true, {10, 15, 30}},
        {kTQPropertyTabWidths, "10,5,30", true, {10, 15, 45}},
        {kTQPropertyTabStops, "20,10", true, {20, 30}},
        {kTQPropertyTabStops, "10,-5", false, {}},
        {kTQPropertyTabStops, "x", false, {}},
        {kTQPropertyTabStops, "", true, {}},
        // Summing relative stops beyond 16 bits is refused, not wrapped.
        {kTQPropertyTabStops, "65000,1000", false, {}},
        {kTQPropertyTabWidths, "40000,40000", false, {}},
        {kTQPropertyTabStops, "65535", true, {65535}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TQExecContext t_ctxt;
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.text, t_text));
        // Null and zero are set beforehand so that a refused text, for which no stops are
        // expected, still gives an empty vector below and a harmless delete[].
        uint16_t *t_stops = nullptr;
        uint16_t t_count = 0;
        EXPECT_EQ(TQFieldParseTabStops(t_ctxt, t_case.property, t_text, t_stops, t_count), t_case.ok);
        EXPECT_EQ(std::vector<uint16_t>(t_stops, t_stops + t_count), t_case.stops);
        // A refusal must also be recorded in the execution context, not just returned.
        if (!t_case.ok)
        {
            EXPECT_TRUE(t_ctxt.isFailed());
        }
        TQStringRef t_back = nullptr;
        if (t_case.ok && t_count != 0)
        {
            ASSERT_TRUE(TQFieldFormatTabStops(t_case.property, t_stops, t_count, t_back));
            // Only widths must come back as the exact text. Stops may differ, since relative
            // entries were already resolved: "10,5,30" is held as 10, 15, 30 and its original form
            // can't be recovered. For them the successful formatting above is what counts.
            EXPECT_TRUE(TQStringIsEqualToNativeChars(t_back, reinterpret_cast<const char_t *>(t_case.text),
                                                     uindex_t(std::strlen(t_case.text)), kTQStringCompareExact) ||
                        t_case.property == kTQPropertyTabStops);
            TQValueRelease(t_back);
        }
        // The array of stops belongs to the caller, who frees it with delete[]; the alignment
        // codes further down are handled the same way.
        delete[] t_stops;
        TQValueRelease(t_text);
    }

    TQStringRef t_aligns = nullptr;
    // The mixed case is deliberate: names are matched without regard to case and map to 0 for
    // left, 1 for center and 2 for right.
    ASSERT_TRUE(TQStringCreateWithCString("Left,center,RIGHT", t_aligns));
    int32_t *t_codes = nullptr;
    uint16_t t_count = 0;
    ASSERT_TRUE(TQFieldParseAlignmentList(t_aligns, t_codes, t_count));
    EXPECT_EQ(std::vector<int32_t>(t_codes, t_codes + t_count), (std::vector<int32_t>{0, 1, 2}));
    TQStringRef t_formatted = nullptr;
    // Code 3 is justify and the last valid one; code 4 below has to be refused rather than
    // formatted as something else.
    const int32_t t_with_justify[] = {0, 3};
    ASSERT_TRUE(TQFieldFormatAlignmentList(t_with_justify, 2, t_formatted));
    EXPECT_TRUE(TQStringIsEqualToNativeChars(t_formatted, reinterpret_cast<const char_t *>("left,justify"), 12,
                                             kTQStringCompareExact));
    const int32_t t_bad[] = {4};
    TQStringRef t_none = nullptr;
    EXPECT_FALSE(TQFieldFormatAlignmentList(t_bad, 1, t_none));
    delete[] t_codes;
    TQValueRelease(t_aligns);
    TQValueRelease(t_formatted);
}

}  // namespace

namespace
{

// Writes one seed file: the version code, the tag, then the record without its own first byte,
// because the tag has just been written separately. The record must not be empty. The folder has
// to exist, as the stream doesn't create it, and a failed open or write is caught by the check at
// the end. That assertion leaves only this helper, so the calling test carries on with its next
// seed.
void WriteSeed(const std::string &folder, const std::string &name, uint8_t version_code, uint8_t tag,
               const std::vector<uint8_t> &record)
{
    std::vector<uint8_t> t_bytes = {version_code, tag};
    t_bytes.insert(t_bytes.end(), record.begin() + 1, record.end());
    std::ofstream t_file(folder + "/" + name, std::ios::binary);
    t_file.write(reinterpret_cast<const char *>(t_bytes.data()), std::streamsize(t_bytes.size()));
    ASSERT_TRUE(t_file.good());
}

// Seeds for the field record fuzzer, made by the field's own writer.
TEST(FieldRecordTest, ScrollbarsReadBackEmbeddedAndCopiesGetTheirOwn)
{
    TQField t_field;
    t_field.setRect(TQRectangleMake(10, 20, 200, 100));
    // The field is disabled before it gets its scrollbars, and the bars read back are expected to
    // be disabled as well.
    t_field.setFlag(true, kTQObjectFlagDisabled);
    ASSERT_TRUE(t_field.setScrollbar(true, true));
    ASSERT_TRUE(t_field.setScrollbar(false, true));
    auto [t_status, t_bytes] = SaveField(t_field, 8100);
    ASSERT_EQ(t_status, 0u);
    auto [t_read_status, t_read] = LoadField(t_bytes, 8100);
    ASSERT_EQ(t_read_status, 0u);
    for (TQField *t_which : {t_read.get()})
        for (bool t_vertical : {true, false})
        {
            SCOPED_TRACE(t_vertical);
            TQControl *t_bar = t_which->getScrollbar(t_vertical);
            ASSERT_NE(t_bar, nullptr);
            ASSERT_EQ(t_bar->getType(), kTQObjectTypeScrollbar);
            EXPECT_TRUE(static_cast<TQScrollbar *>(t_bar)->isEmbedded());
            EXPECT_NE(t_bar->getState() & kTQObjectStateRefuseMessages, 0u);
            EXPECT_EQ(t_bar->getOwner(), t_which);
            EXPECT_NE(t_bar->getFlags() & kTQObjectFlagDisabled, 0u);
        }
    // Saving the field that was read must give the same bytes, so the state set on embedded bars
    // during loading may not leak into the record.
    EXPECT_EQ(SaveField(*t_read, 8100).second, t_bytes);

    // The clone is owned by t_copy, while t_field_copy is just a typed view of it.
    std::unique_ptr<TQControl> t_copy(t_read->clone(false, kTQCreationPlaceAsIs, false));
    ASSERT_NE(t_copy, nullptr);
    TQField *t_field_copy = static_cast<TQField *>(t_copy.get());
    for (bool t_vertical : {true, false})
    {
        TQControl *t_bar = t_field_copy->getScrollbar(t_vertical);
        ASSERT_NE(t_bar, nullptr);
        // The copy needs bars of its own, owned by the copy. Sharing the pointers would leave two
        // fields responsible for one scrollbar.
        EXPECT_NE(t_bar, t_read->getScrollbar(t_vertical));
        EXPECT_EQ(t_bar->getOwner(), t_field_copy);
        EXPECT_TRUE(static_cast<TQScrollbar *>(t_bar)->isEmbedded());
        EXPECT_NE(t_bar->getState() & kTQObjectStateRefuseMessages, 0u);
        EXPECT_EQ(t_bar->getRect().width, t_read->getScrollbar(t_vertical)->getRect().width);
    }
    EXPECT_EQ(t_field_copy->getTopY(), t_field_copy->getTopMargin());
    // A scrollbar deleted elsewhere is forgotten.
    delete t_field_copy->getScrollbar(false);
    // The field has to drop its pointer when the bar goes away. Otherwise this lookup, and the
    // field's own destruction at the end of the test, would touch freed memory.
    EXPECT_EQ(t_field_copy->getScrollbar(false), nullptr);
}

// Records the text of each paragraph visited and counts the runs over all of them. Both callbacks
// return true, and the tests expect visit to return true in turn. Totals build up over the
// object's life, so a new visitor is needed for each visit.
class TextVisitor : public TQObjectVisitor
{
public:
    bool onParagraph(TQParagraph *paragraph) override
    {
        texts.push_back(paragraph->getText());
        return true;
    }
    bool onTextBlock(TQTextBlock *) override
    {
        runs++;
        return true;
    }
    std::vector<std::u16string> texts;
    uint32_t runs = 0;
};

TEST(FieldRecordTest, VisitsReachTheParagraphsAndRunsOfTheStoredTexts)
{
    TQField t_field;
    for (uint32_t t_card : {1005u, 1006u})
    {
        TQCardData *t_records = new TQCardData(t_card);
        TQParagraph *t_paragraphs = t_records->getParagraphs();
        // Each card holds one paragraph of two characters, which the split below cuts into two
        // runs. Two runs per card explain the counts 2 and 4 in the table.
        t_paragraphs->setText(t_card == 1005 ? u"ab" : u"cd");
        (void)t_paragraphs->getBlocks()->split(1);
        t_field.setCardData(t_records, t_card);
    }
    struct Case
    {
        bool shared;
        uint32_t part;
        std::vector<std::u16string> texts;
        uint32_t runs;
    };
    // Part 0 visits the texts of both cards, and a card number limits the visit to that card. With
    // the shared text flag set, a visit to part 0 reaches none of the texts stored per card.
    const Case t_cases[] = {
        {false, 0, {u"cd", u"ab"}, 4},
        {false, 1005, {u"ab"}, 2},
        {true, 0, {}, 0},
    };
    for (const Case &t_case : t_cases)
    {
        t_field.setFlag(t_case.shared, kTQFieldFlagSharedText);
        TextVisitor t_visitor;
        EXPECT_TRUE(t_field.visit(0, t_case.part, &t_visitor));
        // This is a plain copy in visiting order. The order of the cards is not part of the test:
        // the counts are compared first, then each expected text is looked up.
        std::vector<std::u16string> t_sorted = t_visitor.texts;
        EXPECT_EQ(t_visitor.texts.size(), t_case.texts.size());
        EXPECT_EQ(t_visitor.runs, t_case.runs);
        for (const std::u16string &t_text : t_case.texts)
            EXPECT_NE(std::find(t_sorted.begin(), t_sorted.end(), t_text), t_sorted.end());
    }
    TQFieldContent t_content;
    // Cuts at 1 and 2 divide "xyz" into three runs within a single paragraph.
    t_content.setParagraphs(MakeParagraph(u"xyz", {1, 2}).release());
    TextVisitor t_visitor;
    EXPECT_TRUE(t_content.visit(0, 0, &t_visitor));
    EXPECT_EQ(t_visitor.texts, std::vector<std::u16string>{u"xyz"});
    EXPECT_EQ(t_visitor.runs, 3u);
}

// Checks which theme class a field reports for its flags. A class set on the field itself wins
// over the one derived from the flags, and 0 means that none is set.
TEST(FieldRecordTest, ThemeClassFollowsListAndLockedText)
{
    struct Case
    {
        uint32_t set;
        uint32_t cleared;
        uint32_t own;
        uint32_t theme_class;
    };
    // A new field is opaque, so locking its text alone keeps class 7; class 6 needs the text
    // locked and the opaque flag cleared. List behavior gives 8, yet in the last row the field's
    // own class 3 replaces it.
    const Case t_cases[] = {
        {0, 0, 0, 7},
        {kTQFieldFlagListBehavior, 0, 0, 8},
        {kTQFieldFlagLockText, 0, 0, 7},
        {kTQFieldFlagLockText, kTQObjectFlagOpaque, 0, 6},
        {kTQFieldFlagListBehavior, 0, 3, 3},
    };
    for (const Case &t_case : t_cases)
    {
        TQField t_field;
        t_field.setFlag(true, t_case.set);
        t_field.setFlag(false, t_case.cleared);
        t_field.setTheme(0, t_case.own);
        EXPECT_EQ(t_field.getThemeClass(), t_case.theme_class);
    }
}

// Writes a field, a paragraph and a content seed for each listed version. It runs only when the
// environment variable names a folder and is skipped otherwise, so a normal test run leaves no
// files behind.
TEST(FieldRecordSeeds, WritesTheFuzzSeeds)
{
    const char *t_folder = getenv("RUNVANE_WRITE_FIELD_SEEDS");
    if (t_folder == nullptr)
        GTEST_SKIP() << "seeds are written on request";
    // Version codes of the fuzzer's table: 0 8100, 2 7000, 3 5500, 5 2400.
    const std::pair<uint8_t, uint32_t> t_versions[] = {{0, 8100}, {2, 7000}, {3, 5500}, {5, 2400}};
    for (auto [t_code, t_version] : t_versions)
    {
        TQField t_field;
        t_field.setRect(TQRectangleMake(10, 20, 200, 100));
        const uint16_t t_stops[] = {30, 60};
        t_field.setTabStops(t_stops, 2);
        t_field.setTextDirection(1);
        for (uint32_t t_card : {1005u, 1006u})
        {
            TQCardData *t_records = new TQCardData(t_card);
            TQParagraph *t_paragraphs = t_records->getParagraphs();
            // The texts bring in a tab on one card and right-to-left Hebrew letters on the other.
            // Both lie beyond the split at 3, so they end up in the list paragraph.
            t_paragraphs->setText(t_card == 1005 ? u"first card\tcell" : u"second \u05d0\u05d1");
            TQParagraph *t_list = t_paragraphs->split(3);
            t_list->setListStyle(kTQListStyleDecimal);
            // Only the second card's list paragraph is hidden, which puts both states into one
            // seed.
            t_list->setHidden(t_card == 1006);
            RunAt(*t_list, 0)->split(1)->setTextShift(2);
            t_field.setCardData(t_records, t_card);
        }
        auto [t_status, t_bytes] = SaveField(t_field, t_version);
        ASSERT_EQ(t_status, 0u);
        WriteSeed(t_folder, "field-" + std::to_string(t_version), t_code, kTQRecordTagField, t_bytes);

        // The cut at 6 separates "styled" from " text"; run 1, the latter, gets its own text size.
        auto t_paragraph = MakeParagraph(u"styled text", {6});
        RunAt(*t_paragraph, 1)->setTextSize(14);
        t_paragraph->setTextAlign(1);
        auto [t_para_status, t_para_bytes] = SaveParagraph(*t_paragraph, t_version);
        ASSERT_EQ(t_para_status, 0u);
        // The tag is taken from the saved paragraph itself, whereas the field and content seeds
        // name theirs by constant.
        WriteSeed(t_folder, "paragraph-" + std::to_string(t_version), t_code, t_para_bytes[0], t_para_bytes);

        // The content is saved directly and not through SaveField, so this block has to create its
        // own t_swap before writing.
        ByteSwap t_swap;
        TQFieldContent t_content;
        t_content.setParagraphs(MakeParagraph(u"clip").release());
        TQMemoryFileHandle t_output;
        ASSERT_EQ(t_content.saveRecord(&t_output, nullptr, false, t_version), 0u);
        WriteSeed(t_folder, "content-" + std::to_string(t_version), t_code, kTQRecordTagFieldContent,
                  HandleBytes(t_output));
    }
}

}  // namespace

namespace
{

// Pickle seeds for the object pickle fuzzer: a field with two cards' texts
// and a field content.
TEST(FieldRecordSeeds, WritesThePickleSeeds)
{
    const char *t_folder = getenv("RUNVANE_WRITE_FIELD_PICKLE_SEEDS");
    if (t_folder == nullptr)
        GTEST_SKIP() << "seeds are written on request";
    // An assertion that fails inside the lambda returns from the lambda only, so the release after
    // each call still takes place.
    auto t_write = [t_folder](const std::string &name, TQDataRef data) {
        std::ofstream t_file(std::string(t_folder) + "/" + name, std::ios::binary);
        t_file.write(reinterpret_cast<const char *>(TQDataGetBytePtr(data)), std::streamsize(TQDataGetLength(data)));
        ASSERT_TRUE(t_file.good());
    };
    TQField t_field;
    t_field.setRect(TQRectangleMake(10, 20, 200, 100));
    for (uint32_t t_card : {1005u, 1006u})
    {
        TQCardData *t_records = new TQCardData(t_card);
        t_records->getParagraphs()->setText(t_card == 1005 ? u"one" : u"two\ttabbed");
        // The split at 1 turns "one" into "o" and "ne", and the run returned by split gets a style
        // of its own, so the pickle holds more than one run per paragraph.
        RunAt(*t_records->getParagraphs(), 0)->split(1)->setTextStyle(1);
        t_field.setCardData(t_records, t_card);
    }
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQObjectPickleSingle(&t_field, 0, t_data));
    t_write("field-two-cards-8100", t_data);
    // The data is released before t_data is used again for the content pickle; otherwise the first
    // reference would be lost.
    TQValueRelease(t_data);

    TQFieldContent t_content;
    auto t_paragraph = MakeParagraph(u"clip board", {4});
    RunAt(*t_paragraph, 1)->setTextSize(18);
    t_paragraph->setListStyle(kTQListStyleDisc);
    // The paragraph is styled before this call because release() leaves t_paragraph empty.
    t_content.setParagraphs(t_paragraph.release());
    ASSERT_TRUE(TQObjectPickleSingle(&t_content, 0, t_data));
    t_write("field-content-8100", t_data);
    TQValueRelease(t_data);
}

}  // namespace
