// Properties of ranges of a field's text read and set through the field's
// range rows, as a script's chunk reaches them: runs split at the range's
// ends, "mixed" when runs or paragraphs differ, effective values with the
// field's filled in.
#include "engine/objects/field/field-range-properties.h"
#include "engine/objects/field/field.h"
#include "engine/objects/object/property-table.h"
#include "engine/render/text-style.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/keyword-tables.h"
#include "foundation/string.h"
#include "tests/engine/objects/field/field-test-support.h"
#include "tests/engine/objects/field/open-field-fixture.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace
{

using fieldtest::RunRanges;

// Sets and reads properties of text ranges by finding the range row for a script name, chunk
// level, effective flag and key, and calling it with a start and an end. RangeAccess does this
// through the typed fetch and store and turns each value into a string, so expectations are
// written as a script would see them. The tables are checked first, then values on a closed field,
// and last selection, measures and searching on an open one. Positions count from 0, ends are
// exclusive, and a paragraph break counts as one character.
uint32_t PropertyId(const char *name)
{
    for (uint32_t t_table = 0; t_table < kTQKeywordTableCount; t_table++)
        for (uint16_t i = 0; i < kTQKeywordTableCounts[t_table]; i++)
        {
            const TQKeywordEntry &t_entry = kTQKeywordTables[t_table][i];
            if (t_entry.token_type == kTQTokenProperty && strcasecmp(t_entry.name, name) == 0)
                return t_entry.id;
        }
    ADD_FAILURE() << "no property " << name;
    return 0;
}

// Keeps one byte of each character, which is enough for the plain values and short texts these
// tests expect.
std::string Native(TQStringRef text)
{
    std::string t_out;
    for (uindex_t i = 0; i < TQStringGetLength(text); i++)
        t_out.push_back(char(TQStringGetCharAtIndex(text, i)));
    return t_out;
}

// One access: a property of [start, end), asked as a line chunk when lines
// is set; "effective" and a style key as scripts write them.
struct Access
{
    // The accesses are written as positional lists, so the order of these members is part of every
    // test row below.
    const char *property;
    int32_t start;
    int32_t end;
    // Needed by Set only; reads leave it null.
    const char *value = nullptr;
    // Chooses between the two levels of range rows. Some names exist on both: the background of a
    // line is the paragraph's, that of a word belongs to its runs.
    bool lines = false;
    bool effective = false;
    // A single style such as "bold"; a key that is not null asks for the keyed row of the
    // property.
    const char *key = nullptr;
};

// Reads and sets a field's range rows as a chunk would.
class RangeAccess
{
public:
    // Takes the field pointer by reference, not by value, so that a pointer assigned after
    // construction is the one used.
    RangeAccess(TQField *&field, TQExecContext &ctxt) : m_field(field), m_ctxt(ctxt) {}

    // The value as text; "error" when the context failed.
    std::string Get(const Access &access)
    {
        const TQPropertyInfo *t_entry = Row(access, false);
        if (t_entry == nullptr)
            return "no row";
        // An error left by an earlier access must not be taken for a failure of this one.
        m_ctxt.status = kTQExecStatusNormal;
        TQNameRef t_key = access.key != nullptr ? fieldtest::Name(access.key) : nullptr;
        TQExecValue t_value = TQExecValueMakeNone();
        TQPropertyFetchTyped(m_ctxt, *t_entry, Target(access, t_key), t_value);
        // The key is released before the failure check, so both ways out have let go of it.
        if (t_key != nullptr)
            TQValueRelease(t_key);
        if (m_ctxt.isFailed())
        {
            m_ctxt.status = kTQExecStatusNormal;
            return "error";
        }
        TQExecPayload t_text;
        // Numbers, lists, colours and flags all become strings here, which lets one comparison
        // serve every value form.
        EXPECT_TRUE(m_ctxt.convertExecValue(t_value.type, t_value.payload, kTQExecTypeString, t_text));
        std::string t_out = Native(t_text.stringref);
        TQValueRelease(t_text.stringref);
        return t_out;
    }

    // Text that does not start with a number, including "mixed" and "error", counts as 0.
    int32_t GetNumber(const Access &access) { return std::atoi(Get(access).c_str()); }

    // False when the context failed.
    bool Set(const Access &access)
    {
        const TQPropertyInfo *t_entry = Row(access, true);
        if (t_entry == nullptr)
            return false;
        m_ctxt.status = kTQExecStatusNormal;
        TQNameRef t_key = access.key != nullptr ? fieldtest::Name(access.key) : nullptr;
        TQStringRef t_string = nullptr;
        EXPECT_TRUE(TQStringCreateWithCString(access.value, t_string));
        TQExecValue t_value;
        TQExecValueSetValueRef(t_value, t_string);
        // The value is marked as a general one instead of a string, so the typed store has to
        // convert it to the form of the row. That is where a value such as 70000 for a 16-bit
        // property is refused.
        t_value.type = kTQExecTypeValue;
        TQPropertyStoreTyped(m_ctxt, *t_entry, Target(access, t_key), t_value);
        if (t_key != nullptr)
            TQValueRelease(t_key);
        // The outcome is taken before the status is reset, so a refused set does not disturb the
        // accesses that follow.
        bool t_ok = !m_ctxt.isFailed();
        m_ctxt.status = kTQExecStatusNormal;
        return t_ok;
    }

private:
    // Finds the row for an access. Only the presence of a key matters here; its value goes to the
    // getter or setter through the target.
    const TQPropertyInfo *Row(const Access &access, bool for_set)
    {
        TQNameRef t_key = access.key != nullptr ? fieldtest::Name(access.key) : nullptr;
        const TQPropertyInfo *t_entry = TQPropertyTableFindChunkProperty(
            m_field->getPropertyTable(), PropertyId(access.property), access.effective, t_key != nullptr,
            access.lines);
        if (t_key != nullptr)
            TQValueRelease(t_key);
        // A row without the wanted getter or setter counts as missing, so nothing is called
        // through a null pointer.
        if (t_entry != nullptr && (for_set ? t_entry->setter.none : t_entry->getter.none) == nullptr)
            return nullptr;
        return t_entry;
    }

    TQPropertyTarget Target(const Access &access, TQNameRef key)
    {
        TQPropertyTarget t_target{m_field, 0, key};
        t_target.start = access.start;
        t_target.end = access.end;
        return t_target;
    }

    TQField *&m_field;
    TQExecContext &m_ctxt;
};

class RangeProperties : public ::testing::Test
{
protected:
    TQField m_own_field;
    TQField *m_field_ref = &m_own_field;
    TQField &m_field = m_own_field;
    TQExecContext m_ctxt;
    // This member stays below the field pointer and the context because it binds references to
    // both, and members are initialised in the order of their declaration.
    RangeAccess m_access{m_field_ref, m_ctxt};

    // Replaces the whole text and with it the paragraphs and runs, so attributes set on the old
    // text do not carry over.
    void SetText(const char *text)
    {
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(text, t_text));
        ASSERT_TRUE(m_field.setPlainText(0, t_text));
        TQValueRelease(t_text);
    }

    // Steps along the ring from the first paragraph. The index is not checked, and one past the
    // last paragraph comes round to the first again.
    TQParagraph *Paragraph(size_t index)
    {
        TQParagraph *t_each = m_field.getCardParagraphs(0);
        for (size_t i = 0; i < index; i++)
            t_each = t_each->nextParagraph();
        return t_each;
    }

    std::string Get(const Access &access) { return m_access.Get(access); }
    bool Set(const Access &access) { return m_access.Set(access); }
};

struct Row
{
    const char *name;
    uint32_t level;
    uint32_t code;
    bool read_only;
    bool keyed;
    bool effective;
};

const Row kRows[] = {
#include "tests/engine/objects/field/field-range-property-rows.inc"
};

TEST(FieldRangePropertyTable, EveryRangeRowHasItsLevelFormAndAccess)
{
    const TQPropertyTable &t_table = kTQFieldRangePropertyTable;
    // Equal counts catch rows that the table has and the list lacks, which the loop over the list
    // could not notice.
    EXPECT_EQ(t_table.count, sizeof(kRows) / sizeof(kRows[0]));
    for (const Row &t_row : kRows)
    {
        SCOPED_TRACE(std::string(t_row.name) + (t_row.effective ? " (effective)" : ""));
        uint32_t t_id = PropertyId(t_row.name);
        const TQPropertyInfo *t_entry = nullptr;
        for (uint32_t i = 0; i < t_table.count; i++)
        {
            const TQPropertyInfo &t_each = t_table.entries[i];
            // The name alone does not identify a row: it may appear for runs and for lines, with
            // and without a key, plain and effective. All four have to match.
            if (t_each.property_id == t_id && t_each.chunk == t_row.level && (t_each.is_array != 0) == t_row.keyed &&
                (t_each.effective != 0) == t_row.effective)
                t_entry = &t_each;
        }
        ASSERT_NE(t_entry, nullptr);
        EXPECT_EQ(t_entry->type, t_row.code);
        EXPECT_EQ(t_entry->setter.none == nullptr, t_row.read_only);
        EXPECT_NE(t_entry->getter.none, nullptr);
        // A plain row with a twin says so, and the twin is found for it.
        EXPECT_EQ(TQPropertyTableFindChunkProperty(&t_table, t_id, t_row.effective, t_row.keyed, t_row.level == 2),
                  t_entry);
    }
    // Whole-field lookups never see a range row.
    TQField t_field;
    const TQPropertyInfo *t_text = TQObjectFindProperty(&t_field, PropertyId("textFont"), false, false);
    ASSERT_NE(t_text, nullptr);
    // Level 0 marks a row of the whole field.
    EXPECT_EQ(t_text->chunk, 0u);
}

struct Case
{
    const char *what;
    const char *text;
    // Applied in order before the single read, so a later one may override or split what an
    // earlier one did.
    std::vector<Access> sets;
    Access get;
    // An empty string means that the range has no value of its own. "mixed" means that its parts
    // differ, though link texts that differ read as empty.
    const char *expected;
};

// In "abcde\nfghij" the break is character 5 and the second paragraph starts at 6. The range 0 to
// 6 therefore ends with the break: reading a paragraph property there gives the first paragraph's
// value, and a set with end 6 reaches the second paragraph as well.
TEST_F(RangeProperties, ReadAfterSetting)
{
    // Flagged ranges are written from 1 with both ends included, so characters 2 to 5 and 8 to 9
    // read as "3,5" and "9,9"; the same text results from setting "2,4" and "8,8" on a range that
    // starts at 1. A tab stop smaller than the one before is added to it, so "100,50" becomes
    // stops at 100 and 150. List indent and first indent share one value: after 20 and then -10,
    // the list indent reads 10, its absolute value.
    const Case t_cases[] = {
        {"a paragraph property of a range over a break reads the first paragraph",
         "abcde\nfghij",
         {{"textAlign", 6, 11, "right", true}},
         {"textAlign", 0, 6, nullptr, false},
         ""},
        {"and setting it over the break changes both",
         "abcde\nfghij",
         {{"textAlign", 0, 6, "center"}},
         {"textAlign", 6, 11, nullptr, true},
         "center"},
        {"right on line 1 only is mixed over both lines",
         "abcde\nfghij",
         {{"textAlign", 0, 5, "right", true}},
         {"textAlign", 0, 11, nullptr, true},
         "mixed"},
        {"font names compare caselessly",
         "abcde",
         {{"textFont", 0, 2, "Courier"}, {"textFont", 2, 5, "courier"}},
         {"textFont", 0, 5},
         "Courier"},
        {"a font on part of the range is mixed",
         "abcde\nfghij",
         {{"textFont", 0, 8, "Courier"}, {"textFont", 6, 7, "Times"}},
         {"textFont", 3, 8},
         "mixed"},
        {"sizes differing are mixed",
         "abcde",
         {{"textSize", 0, 2, "12"}},
         {"textSize", 0, 5},
         "mixed"},
        {"no size of its own is empty",
         "abcde",
         {{"textSize", 0, 2, "12"}},
         {"textSize", 3, 5},
         ""},
        {"the bold of a partly bold range is mixed",
         "abcde",
         {{"textStyle", 1, 3, "true", false, false, "bold"}},
         {"textStyle", 0, 5, nullptr, false, false, "bold"},
         "mixed"},
        {"the bold of the bold part",
         "abcde",
         {{"textStyle", 1, 3, "true", false, false, "bold"}},
         {"textStyle", 1, 3, nullptr, false, false, "bold"},
         "true"},
        {"unstyled text has no bold of its own",
         "abcde",
         {},
         {"textStyle", 0, 5, nullptr, false, false, "bold"},
         ""},
        {"but its effective bold is the field's",
         "abcde",
         {},
         {"textStyle", 0, 5, nullptr, false, true, "bold"},
         "false"},
        {"bold then italic on the same text",
         "abcde",
         {{"textStyle", 0, 5, "bold"}, {"textStyle", 0, 2, "true", false, false, "italic"}},
         {"textStyle", 0, 2},
         "bold,italic"},
        {"an empty style removes the runs' own",
         "abcde",
         {{"textStyle", 0, 5, "bold"}, {"textStyle", 0, 5, ""}},
         {"textStyle", 0, 5},
         ""},
        {"a style set on an empty range leaves the text around it alone",
         "abcde",
         {{"textStyle", 2, 2, "bold"}},
         {"textStyle", 0, 2},
         ""},
        {"run colours are channels: a name and its numbers compare equal",
         "abcde",
         {{"foregroundColor", 0, 2, "red"}, {"foregroundColor", 2, 5, "255,0,0"}},
         {"foregroundColor", 0, 5},
         "255,0,0"},
        {"coloured and plain runs are mixed",
         "abcde",
         {{"foregroundColor", 0, 2, "255,0,0"}},
         {"foregroundColor", 0, 5},
         "mixed"},
        {"link texts that differ read empty",
         "abcde",
         {{"linkText", 0, 2, "one"}, {"linkText", 2, 5, "two"}},
         {"linkText", 0, 5},
         ""},
        {"a common link text",
         "abcde",
         {{"linkText", 0, 5, "one"}},
         {"linkText", 1, 4},
         "one"},
        {"an image source on an empty range changes nothing",
         "abcde",
         {{"imageSource", 2, 2, "pic"}},
         {"imageSource", 0, 5},
         ""},
        {"flagged stretches counted from the range's start",
         "abcdefghij",
         {{"flagged", 2, 5, "true"}, {"flagged", 8, 9, "true"}},
         {"flaggedRanges", 0, 10},
         "3,5\n9,9"},
        {"flagged ranges set from the start of a range",
         "abcdefghij",
         {{"flaggedRanges", 1, 10, "2,4\n8,8"}},
         {"flaggedRanges", 0, 10},
         "3,5\n9,9"},
        {"the flagged mark of a partly flagged range",
         "abcdefghij",
         {{"flagged", 2, 5, "true"}},
         {"flagged", 0, 5},
         "mixed"},
        {"a list indent makes a disc list",
         "a\nb",
         {{"listIndent", 2, 3, "20", true}},
         {"listStyle", 2, 3, nullptr, true},
         "disc"},
        {"a first indent shares its value with the list indent",
         "a",
         {{"listIndent", 0, 1, "20", true}, {"firstIndent", 0, 1, "-10", true}},
         {"listIndent", 0, 1, nullptr, true},
         "10"},
        {"the list indent reads as its absolute value",
         "a",
         {{"listIndent", 0, 1, "-20", true}},
         {"listIndent", 0, 1, nullptr, true},
         "20"},
        {"and reads its own value",
         "a",
         {{"listIndent", 0, 1, "20", true}, {"firstIndent", 0, 1, "-10", true}},
         {"firstIndent", 0, 1, nullptr, true},
         "-10"},
        {"a list index of 0 is 1",
         "a",
         {{"listIndex", 0, 1, "0", true}},
         {"listIndex", 0, 1, nullptr, true},
         "1"},
        {"a smaller tab stop is a distance",
         "a",
         {{"tabStops", 0, 1, "100,50", true}},
         {"tabStops", 0, 1, nullptr, true},
         "100,150"},
        {"tab widths are the distances",
         "a",
         {{"tabStops", 0, 1, "100,50", true}},
         {"tabWidths", 0, 1, nullptr, true},
         "100,50"},
        {"a line's background keeps eight bits a channel",
         "a\nb",
         {{"backgroundColor", 0, 1, "255,128,0", true}},
         {"backgroundColor", 0, 1, nullptr, true},
         "255,128,0"},
        {"the background of a word is its runs'",
         "a\nb",
         {{"backgroundColor", 0, 1, "255,128,0", true}},
         {"backgroundColor", 0, 1},
         ""},
        {"the effective left indent of a plain line",
         "a",
         {},
         {"leftIndent", 0, 1, nullptr, true, true},
         "0"},
        {"a hidden line is not visible",
         "a\nb",
         {{"hidden", 2, 3, "true", true}},
         {"visible", 2, 3, nullptr, true},
         "false"},
        {"left and right indents are kept apart",
         "a",
         {{"leftIndent", 0, 1, "5", true}},
         {"rightIndent", 0, 1, nullptr, true},
         ""},
        {"the metadata of lines",
         "a\nb",
         {{"metadata", 0, 3, "m", true}},
         {"metadata", 2, 3, nullptr, true},
         "m"},
        {"text forms read the range",
         "abcde\nfghij",
         {},
         {"text", 3, 8},
         "de\nfg"},
        {"the text of a range replaced",
         "abcde",
         {{"text", 1, 3, "XYZ"}},
         {"text", 0, 100},
         "aXYZde"},
        {"the char index counts from 1",
         "abcde\nfghij",
         {},
         {"charIndex", 7, 8},
         "8"},
        {"the line index of a range on the break is that line",
         "ab\ncd\nef",
         {},
         {"lineIndex", 5, 6},
         "2"},
        {"one past the break is the next line",
         "ab\ncd\nef",
         {},
         {"lineIndex", 6, 7},
         "3"},
        {"the measures of a closed field are 0",
         "abcde",
         {},
         {"formattedRect", 0, 3},
         "0,0,0,0"},
        {"a range beyond the text reads the end of the last paragraph",
         "abcde\nfghij",
         {{"textStyle", 10, 11, "bold"}},
         {"textStyle", 40, 50},
         "bold"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // New text for each case drops the runs and attributes of the case before.
        SetText(t_case.text);
        // A refused set is reported with its property, and the read below is still made.
        for (const Access &t_set : t_case.sets)
            EXPECT_TRUE(Set(t_set)) << t_set.property;
        EXPECT_EQ(Get(t_case.get), t_case.expected);
    }
}

// Checks where the runs are cut, which the values alone do not show. Run ranges count from the
// start of their own paragraph.
TEST_F(RangeProperties, SettersSplitRunsAtTheRangesEnds)
{
    SetText("abcde");
    ASSERT_TRUE(Set({"textStyle", 2, 2, "bold"}));
    // An empty range cuts twice at the same place and leaves an empty run at 2, which takes the
    // style while its neighbours stay plain.
    EXPECT_EQ(RunRanges(*Paragraph(0)), (fieldtest::Ranges{{0, 2}, {2, 2}, {2, 5}}));
    SetText("abcde\nfghij");
    ASSERT_TRUE(Set({"foregroundColor", 3, 8, "1,2,3"}));
    EXPECT_EQ(RunRanges(*Paragraph(0)), (fieldtest::Ranges{{0, 3}, {3, 5}}));
    // The range 3 to 8 ends two characters into the second paragraph, because that one starts at
    // 6; its first run is therefore 0 to 2.
    EXPECT_EQ(RunRanges(*Paragraph(1)), (fieldtest::Ranges{{0, 2}, {2, 5}}));
    // The same colour on the same range again splits nothing more.
    ASSERT_TRUE(Set({"foregroundColor", 3, 8, "1,2,3"}));
    EXPECT_EQ(RunRanges(*Paragraph(1)), (fieldtest::Ranges{{0, 2}, {2, 5}}));
    // An empty field takes a size on its one empty run.
    SetText("");
    // There are no characters to style here, so the size has to be kept on the empty run and be
    // readable again from the same empty range.
    ASSERT_TRUE(Set({"textSize", 0, 0, "20"}));
    EXPECT_EQ(Get({"textSize", 0, 0}), "20");
}

TEST_F(RangeProperties, EffectiveValuesAndTheFieldsOwn)
{
    SetText("abcde");
    // Runs with the size and runs without, in a field of that size.
    m_field.setTextSizeProperty(m_ctxt, nullptr);
    uint16_t t_twelve = 12;
    m_field.setTextSizeProperty(m_ctxt, &t_twelve);
    ASSERT_TRUE(Set({"textSize", 0, 2, "12"}));
    // One run has 12 of its own and the other takes 12 from the field. They still read as mixed,
    // because having a size and having none count as different even in the effective form.
    EXPECT_EQ(Get({"textSize", 0, 5, nullptr, false, true}), "mixed");
    EXPECT_EQ(Get({"textSize", 3, 5, nullptr, false, true}), "12");
    // A field coloured by numbers: an uncoloured run stands for them.
    SetText("abcde");
    TQStringRef t_red = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("255,0,0", t_red));
    // This colours the field itself, through its whole-field property and not through a range row.
    ASSERT_TRUE(m_field.setStringPropertyTyped(m_ctxt, 0, PropertyId("foregroundColor"), false, t_red));
    ASSERT_TRUE(Set({"foregroundColor", 0, 2, "255,0,0"}));
    // Without the field's colour filled in, a red run and an uncoloured one differ. The effective
    // form below gives the second run the field's 255,0,0, and the two agree.
    EXPECT_EQ(Get({"foregroundColor", 0, 5}), "mixed");
    EXPECT_EQ(Get({"foregroundColor", 0, 5, nullptr, false, true}), "255,0,0");
    // The field coloured by name: a name never equals a channel triple.
    TQValueRelease(t_red);
    ASSERT_TRUE(TQStringCreateWithCString("red", t_red));
    ASSERT_TRUE(m_field.setStringPropertyTyped(m_ctxt, 0, PropertyId("foregroundColor"), false, t_red));
    TQValueRelease(t_red);
    // The runs hold channel numbers while the field now holds the name, and the two are compared
    // without being resolved to one form.
    EXPECT_EQ(Get({"foregroundColor", 0, 5, nullptr, false, true}), "mixed");
    // Bold switched on over an italic field keeps the italic.
    SetText("abcde");
    // The runs have no style of their own, so switching one key on has to start from the field's
    // style. Starting from plain would lose the italic.
    m_field.setTextStyleProperty(m_ctxt, kTQTextStylePlain | kTQTextStyleItalic);
    ASSERT_TRUE(Set({"textStyle", 0, 5, "true", false, false, "bold"}));
    EXPECT_EQ(Get({"textStyle", 0, 5}), "bold,italic");
}

TEST_F(RangeProperties, RefusalsChangeNothing)
{
    SetText("a\nb");
    // The typed store refuses a list index beyond 16 bits.
    EXPECT_FALSE(Set({"listIndex", 0, 1, "70000", true}));
    EXPECT_EQ(Get({"listIndex", 0, 1, nullptr, true}), "");
    // A depth outside 1 to 16 fails before any paragraph changes.
    EXPECT_FALSE(Set({"listDepth", 0, 3, "17", true}));
    EXPECT_FALSE(Paragraph(0)->hasAttributes());
    EXPECT_FALSE(Paragraph(1)->hasAttributes());
    // A key that names no style.
    EXPECT_EQ(Get({"textStyle", 0, 1, nullptr, false, false, "shiny"}), "error");
    // Setting hidden to false leaves no attribute block behind.
    EXPECT_TRUE(Set({"hidden", 2, 3, "false", true}));
    // False is what a paragraph without attributes already reads as, so no block needs to be made
    // for it.
    EXPECT_FALSE(Paragraph(1)->hasAttributes());
    // A tab stop beyond 16 bits.
    EXPECT_FALSE(Set({"tabStops", 0, 1, "70000", true}));
    EXPECT_FALSE(Paragraph(0)->hasAttributes());
}

// These setters take positions within one paragraph, bypass the property rows and limit positions
// past the end to its length.
TEST_F(RangeProperties, OneParagraphsRunSettersForTheImporter)
{
    SetText("abcdef");
    TQParagraph *t_paragraph = Paragraph(0);
    t_paragraph->setRunStyleOfRange(1, 3, kTQTextStylePlain | kTQTextStyleItalic);
    uint16_t t_size = 14;
    // The end of 99 is cut to the length of 6.
    t_paragraph->setRunSizeOfRange(2, 99, &t_size);
    TQTextColor t_blue{0, 0, 0xFFFF};
    // Both ends lie past the text and become 6, so the colour goes to an empty run at the end.
    t_paragraph->setRunColorOfRange(10, 12, &t_blue);
    // The style cuts at 1 and 3, the size at 2 and at the end, and the colour adds the empty run
    // at 6.
    EXPECT_EQ(RunRanges(*t_paragraph), (fieldtest::Ranges{{0, 1}, {1, 2}, {2, 3}, {3, 6}, {6, 6}}));
    EXPECT_EQ(Get({"textSize", 2, 6}), "14");
    EXPECT_EQ(Get({"textStyle", 1, 3}), "italic");
    // Character 2 has the size 14 and the two before it have none.
    EXPECT_EQ(Get({"textSize", 0, 3}), "mixed");
}

// The same rows on a field that is open on its card and laid out.
class OpenRangeProperties : public OpenFieldFixture
{
protected:
    TQExecContext m_ctxt;
    // Built together with the fixture, before SetUp has run; it keeps a reference to the field
    // pointer and so sees the field that is in place when a test uses it.
    RangeAccess m_access{field, m_ctxt};
};

TEST_F(OpenRangeProperties, SettersKeepTheSelectionAndMeasuresFollowTheLayout)
{
    FillText("hello world\nsecond line");
    // The field is made the active one before the selection is set, as it would be while a user
    // works in it.
    TQFieldSetActive(field);
    field->setSelection(2, 4, false);
    // A full-mode setter lays everything out anew and puts the selection back.
    ASSERT_TRUE(m_access.Set({"textFont", 0, 5, "DejaVu Sans Mono"}));
    // The layout replaces the lines that the selection was drawn on, so the setter has to restore
    // its ends by character position.
    EXPECT_EQ(field->getSelectionStart(), 2);
    EXPECT_EQ(field->getSelectionEnd(), 4);
    EXPECT_EQ(m_access.Get({"textFont", 0, 5}), "DejaVu Sans Mono");
    // The laid-out measures: later characters lie to the right, two lines
    // are taller than one, a word has a width.
    EXPECT_LT(m_access.GetNumber({"formattedLeft", 0, 1}), m_access.GetNumber({"formattedLeft", 6, 7}));
    EXPECT_GT(m_access.GetNumber({"formattedWidth", 0, 5}), 0);
    // The range 0 to 20 reaches into the second line, which starts at 12, while 0 to 5 stays on
    // the first. Only the order of the measures is compared, since the exact pixels depend on the
    // fonts.
    EXPECT_GT(m_access.GetNumber({"formattedHeight", 0, 20}), m_access.GetNumber({"formattedHeight", 0, 5}));
    EXPECT_LT(m_access.GetNumber({"formattedTop", 0, 1}), m_access.GetNumber({"formattedTop", 12, 13}));
    // The active field is kept outside the fixture, so it is cleared before this field goes away.
    TQFieldSetActive(nullptr);
}

// In "a cat\nscat cat" the words "cat" start at 2 and 11, and the "ca" inside "scat" is at 7. A
// search that continues starts behind the last found text, so the order of the calls matters.
TEST_F(OpenRangeProperties, FindRecordsTheFoundTextAndGoesOn)
{
    FillText("a cat\nscat cat");
    EXPECT_TRUE(field->findString(m_ctxt, 1, 0, TQSTR("ca"), true));
    int32_t t_start = 0, t_end = 0;
    ASSERT_TRUE(field->getFoundRange(false, false, t_start, t_end));
    EXPECT_EQ(t_start, 2);
    // The found text is the whole word from 2 to 5, though only its first two letters were
    // searched for.
    EXPECT_EQ(t_end, 5);
    ASSERT_TRUE(field->getFoundRange(true, true, t_start, t_end));
    // Asked for the line, the same hit gives 0 to 6, the first paragraph together with its break.
    EXPECT_EQ(t_start, 0);
    EXPECT_EQ(t_end, 6);
    // Further on, "scat" is passed over; never back to the start.
    EXPECT_TRUE(field->findString(m_ctxt, 1, 0, TQSTR("ca"), true));
    ASSERT_TRUE(field->getFoundRange(false, false, t_start, t_end));
    EXPECT_EQ(t_start, 11);
    // Nothing is left after 11, and the search does not wrap round to the hit at 2.
    EXPECT_FALSE(field->findString(m_ctxt, 1, 0, TQSTR("ca"), true));
    // A word without continuing records nothing.
    EXPECT_TRUE(field->findString(m_ctxt, 2, 0, TQSTR("cat"), false));
    ASSERT_TRUE(field->getFoundRange(false, false, t_start, t_end));
    // The word search by itself would succeed at 2, so a start that is still 11 shows that the
    // earlier hit was left in place.
    EXPECT_EQ(t_start, 11);
    // Replacing the text clears the found text.
    FillText("other");
    EXPECT_FALSE(field->getFoundRange(false, false, t_start, t_end));
    EXPECT_EQ(TQFieldGetFound(), nullptr);
}

}  // namespace
