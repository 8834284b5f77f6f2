/*
 * Tests an editable text by making the same edits to it and to a plain UTF-16 string, then
 * comparing content, length, substrings and the offsets of delimiters. The helpers apply one edit,
 * read the whole text back, and look up every occurrence of a unit. Lookups are mixed with edits
 * on purpose, so offsets found earlier must stay right or be found again. The last test checks
 * that strings taken from or given to the text are unaffected by edits, and that references are
 * counted.
 */
#include "foundation/editable-text.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using tq_test::MakeText;
using tq_test::TextOf;

namespace
{

std::u16string WholeText(TQEditableTextRef text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQEditableTextCopyString(text, t_string));
    // A missing string reads as empty, so a failed copy is recorded above and does not crash the
    // comparison.
    std::u16string t_units = t_string != nullptr ? TextOf(t_string) : std::u16string();
    if (t_string != nullptr)
        TQValueRelease(t_string);
    return t_units;
}

// The replacement string is released straight after the edit, so the text must not depend on the
// caller's reference to it.
void Replace(TQEditableTextRef text, uindex_t start, uindex_t count, const std::u16string &units)
{
    TQStringRef t_replacement = MakeText(units);
    EXPECT_TRUE(TQEditableTextReplace(text, TQRangeMake(start, count), t_replacement));
    TQValueRelease(t_replacement);
}

// Every occurrence of the unit, as the model finds them, and one past them.
void ExpectOffsetsOf(TQEditableTextRef text, const std::u16string &model, char16_t unit)
{
    uindex_t n = 0;
    for (size_t i = 0; i < model.size(); i++)
        if (model[i] == unit)
        {
            uindex_t t_offset = 0;
            // Occurrences count from zero. A fatal assertion leaves only this helper, so the
            // calling test carries on with its next step.
            ASSERT_TRUE(TQEditableTextFindNthUnit(text, unit, n, t_offset)) << "occurrence " << n;
            ASSERT_EQ(t_offset, i) << "occurrence " << n;
            n++;
        }
    uindex_t t_count = 0;
    // Asking one past the last occurrence must fail and store the total instead of an offset. For
    // "a\nb" and a newline, occurrence 0 is at offset 1, and asking for occurrence 1 gives false
    // with a count of 1.
    EXPECT_FALSE(TQEditableTextFindNthUnit(text, unit, n, t_count));
    EXPECT_EQ(t_count, n);
}

struct EditCase
{
    const char *name;
    // Counted in UTF-16 units of the text as the earlier edits left it. Both start and count may
    // reach beyond the end.
    uindex_t start;
    uindex_t count;
    std::u16string units;
};

// Edits that meet the gap each way: at it, just before and after it, across
// it, past the end, and ones that take delimiters away or bring them.
TEST(EditableText, EditsAroundTheGapKeepTextAndDelimiterOffsets)
{
    // The order matters, as each edit works on the result of the one before. The first replaces
    // units 20 to 22 with three others, so the second, at 23, begins exactly where it ended.
    const EditCase kEdits[] = {
        {"into the middle", 20, 3, u"x\ny"},
        {"right after the last edit", 23, 0, u"\n\n"},
        {"just before it", 19, 1, u""},
        {"back at the start", 0, 2, u"A,B\n"},
        {"across many lines", 5, 30, u"-"},
        {"past the end", 1000, 5, u"end\n"},
        {"removing a delimiter only", 4, 1, u""},
        {"wider text", 10, 0, u"\u03c0\u00e9\U0001F600\n"},
        {"a large insertion", 12, 0, std::u16string(300, u'\n')},
        {"everything", 0, 0xFFFFFFFFu, u"a\nb"},
    };
    std::u16string t_model;
    // Each line has 9 units, which makes 108 in all.
    for (int i = 0; i < 12; i++)
        t_model += u"line " + std::u16string(1, char16_t(u'a' + i)) + u",x\n";
    TQStringRef t_string = MakeText(t_model);
    TQEditableTextRef t_text = nullptr;
    ASSERT_TRUE(TQEditableTextCreateWithString(t_string, t_text));
    TQValueRelease(t_string);
    // Both delimiters are looked up before the first edit, so offsets already found have to
    // survive the edits that follow.
    ExpectOffsetsOf(t_text, t_model, u'\n');
    ExpectOffsetsOf(t_text, t_model, u',');
    for (const EditCase &t_edit : kEdits)
    {
        SCOPED_TRACE(t_edit.name);
        Replace(t_text, t_edit.start, t_edit.count, t_edit.units);
        // The model's replace throws when the start is past the end, so it is limited here. The
        // "past the end" edit meets 82 units: start 1000 becomes 82, count 5 becomes 0, and the
        // piece is appended, giving 86.
        size_t t_start = std::min<size_t>(t_edit.start, t_model.size());
        t_model.replace(t_start, std::min<size_t>(t_edit.count, t_model.size() - t_start), t_edit.units);
        EXPECT_EQ(WholeText(t_text), t_model);
        EXPECT_EQ(TQEditableTextGetLength(t_text), t_model.size());
        ExpectOffsetsOf(t_text, t_model, u'\n');
        ExpectOffsetsOf(t_text, t_model, u',');
    }
    TQEditableTextRelease(t_text);
}

// A third delimiter takes the place of the one asked for longest ago; each
// is found afresh after edits it did not see.
TEST(EditableText, DelimitersChangedBetweenEditsAreFoundAfresh)
{
    std::u16string t_model = u"a,b;c\nd,e;f\ng,h;i\n";
    TQStringRef t_string = MakeText(t_model);
    TQEditableTextRef t_text = nullptr;
    ASSERT_TRUE(TQEditableTextCreateWithString(t_string, t_text));
    TQValueRelease(t_string);
    // With room for two delimiters, the semicolon pushes out the newline, the second newline
    // pushes out the comma, and the second semicolon is still held.
    const char16_t kUnits[] = {u'\n', u',', u';', u'\n', u';', u','};
    uindex_t t_step = 0;
    for (char16_t t_unit : kUnits)
    {
        ExpectOffsetsOf(t_text, t_model, t_unit);
        // Steps of 7 wrap around the growing text, giving positions 0, 7, 14, 21, 2 and 7.
        uindex_t t_at = (t_step * 7) % uindex_t(t_model.size());
        // The piece contains all three delimiters, so each edit changes the count and the later
        // offsets of every one of them.
        Replace(t_text, t_at, 1, u",;\n");
        t_model.replace(t_at, 1, u",;\n");
        t_step++;
    }
    for (char16_t t_unit : kUnits)
        ExpectOffsetsOf(t_text, t_model, t_unit);
    TQEditableTextRelease(t_text);
}

// Edits at places that wander back and forth, beside a plain model; parts
// read across the gap and whole-text reads in between.
TEST(EditableText, WanderingEditsMatchAModel)
{
    std::u16string t_model;
    for (int i = 0; i < 500; i++)
        t_model += u"ab,c\n";
    TQStringRef t_string = MakeText(t_model);
    TQEditableTextRef t_text = nullptr;
    ASSERT_TRUE(TQEditableTextCreateWithString(t_string, t_text));
    TQValueRelease(t_string);
    uint32_t t_seed = 12345;
    // Gives a number from 0 to bound - 1, so bound must not be zero. The seed is shared by all
    // calls, so adding or removing a draw changes every edit after it.
    auto t_next = [&](uint32_t bound) {
        t_seed = t_seed * 1103515245u + 12345u;
        return (t_seed >> 8) % bound;
    };
    const std::u16string kPieces[] = {u"", u"\n", u"x", u",\n,", u"\u00fc\u20ac", u"long piece\nwith lines\n"};
    for (int i = 0; i < 2000; i++)
    {
        uindex_t t_length = uindex_t(t_model.size());
        // The extra 1 lets an edit start at the very end, which appends.
        uindex_t t_start = t_next(t_length + 1);
        uindex_t t_count = t_next(8);
        // The bound has to equal the number of entries in kPieces.
        const std::u16string &t_piece = kPieces[t_next(6)];
        Replace(t_text, t_start, t_count, t_piece);
        t_model.replace(t_start, std::min<size_t>(t_count, t_model.size() - t_start), t_piece);
        // Runs for edits 0, 97, 194 and so on up to 1940. The substring check below runs after
        // every edit.
        if (i % 97 == 0)
        {
            ASSERT_EQ(WholeText(t_text), t_model) << "edit " << i;
            ExpectOffsetsOf(t_text, t_model, u'\n');
        }
        // May equal the length, where substr still returns an empty string; any larger start would
        // make it throw. A span past the end is cut short on both sides.
        uindex_t t_from = t_next(uindex_t(t_model.size()) + 1);
        uindex_t t_span = t_next(40);
        TQStringRef t_part = nullptr;
        ASSERT_TRUE(TQEditableTextCopySubstring(t_text, TQRangeMake(t_from, t_span), t_part));
        ASSERT_EQ(TextOf(t_part), t_model.substr(t_from, t_span)) << "edit " << i;
        TQValueRelease(t_part);
    }
    ExpectOffsetsOf(t_text, t_model, u'\n');
    // Commas are looked up here for the first time, after all 2000 edits, whereas newline lookups
    // were made between them.
    ExpectOffsetsOf(t_text, t_model, u',');
    EXPECT_EQ(WholeText(t_text), t_model);
    TQEditableTextRelease(t_text);
}

// The string an editable text was made from, and the strings it gave, stay
// as they were whatever is edited after.
TEST(EditableText, StringsMadeAndGivenNeverChange)
{
    TQStringRef t_string = MakeText(u"one\ntwo\nthree\n");
    TQEditableTextRef t_text = nullptr;
    ASSERT_TRUE(TQEditableTextCreateWithString(t_string, t_text));
    TQStringRef t_given = nullptr;
    ASSERT_TRUE(TQEditableTextCopyString(t_text, t_given));
    // Replaces "two" with "2" while both strings are still held, so a change made in shared
    // storage would show up in them.
    Replace(t_text, 4, 3, u"2");
    EXPECT_EQ(TextOf(t_string), u"one\ntwo\nthree\n");
    EXPECT_EQ(TextOf(t_given), u"one\ntwo\nthree\n");
    EXPECT_EQ(WholeText(t_text), u"one\n2\nthree\n");
    // The strings still held do not count as sharing; only a second reference to the editable text
    // itself does.
    EXPECT_FALSE(TQEditableTextIsShared(t_text));
    TQEditableTextRetain(t_text);
    EXPECT_TRUE(TQEditableTextIsShared(t_text));
    // Two releases balance the creation and the retain above.
    TQEditableTextRelease(t_text);
    TQEditableTextRelease(t_text);
    TQValueRelease(t_given);
    TQValueRelease(t_string);
}

}  // namespace
