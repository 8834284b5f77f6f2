// Styled-text arrays: the writer's shape for plain, styled and listed text,
// and the reader's tolerance of every shape a script or outside bytes give.
#include "tests/engine/objects/field/field-test-support.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/text-block.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/string.h"

#include <algorithm>

using namespace fieldtest;

namespace
{

// A value description: arrays as {key:value,...} with sorted keys.
std::string Describe(TQValueRef value)
{
    // A null value gets its own word, so a missing element shows in the comparison instead of
    // being passed to the calls below.
    if (value == nullptr)
        return "null";
    // Booleans are told apart by identity with kTQTrue. The result carries no type, so the string
    // "true" and the boolean read alike in an expected text.
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeBoolean)
        return value == kTQTrue ? "true" : "false";
    if (TQValueGetTypeCode(value) != kTQValueTypeCodeArray)
    {
        TQStringRef t_text = nullptr;
        if (!TQStringFormat(t_text, "%@", value))
            return "?";
        std::string t_out;
        uindex_t t_length = TQStringGetLength(t_text);
        for (uindex_t i = 0; i < t_length; i++)
        {
            unichar_t t_char = TQStringGetCharAtIndex(t_text, i);
            // Code 11, the vertical tab, is spelled out so a mismatch is visible. Other units are
            // narrowed to one char, so expected texts should stay within ASCII.
            t_out += t_char == 11 ? std::string("<VT>") : std::string(1, char(t_char));
        }
        TQValueRelease(t_text);
        return t_out;
    }
    TQArrayRef t_array = static_cast<TQArrayRef>(value);
    std::vector<std::pair<std::string, std::string>> t_entries;
    uindex_t t_iterator = 0;
    TQNameRef t_key = nullptr;
    TQValueRef t_element = nullptr;
    while (TQArrayIterate(t_array, t_iterator, t_key, t_element))
        t_entries.emplace_back(Describe(TQNameGetString(t_key)), Describe(t_element));
    // Keys compare as strings, not numbers: "10" sorts before "2". An expected text with ten or
    // more runs has to follow that order.
    std::sort(t_entries.begin(), t_entries.end());
    std::string t_out = "{";
    for (size_t i = 0; i < t_entries.size(); i++)
        t_out += (i == 0 ? "" : ",") + t_entries[i].first + ":" + t_entries[i].second;
    return t_out + "}";
}

// The caller owns the returned string and must release it. A failed creation marks the test failed
// but does not stop it.
TQStringRef String(const char *text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(text, t_string));
    return t_string;
}

// Builds arrays from a compact list of (key, value) where a value
// is a string or another array.
struct Entry
{
    const char *key;
    // Read only when array is null.
    const char *text;
    // When set, this wins over text, and Array takes over the caller's reference to it.
    TQArrayRef array;
};

// Consumes the nested arrays: each value is released once stored, so a Sub array must not be used
// again or placed in two entries. That is what lets calls nest without temporaries. The caller
// owns the result.
TQArrayRef Array(std::initializer_list<Entry> entries)
{
    TQArrayRef t_array = nullptr;
    EXPECT_TRUE(TQArrayCreateMutable(t_array));
    for (const Entry &t_entry : entries)
    {
        TQNameRef t_key = Name(t_entry.key);
        TQValueRef t_value = t_entry.array != nullptr ? static_cast<TQValueRef>(t_entry.array) : String(t_entry.text);
        EXPECT_TRUE(TQArrayStoreValue(t_array, false, t_key, t_value));
        TQValueRelease(t_value);
        TQValueRelease(t_key);
    }
    return t_array;
}

Entry Text(const char *key, const char *text)
{
    return Entry{key, text, nullptr};
}

// The array must not be null, because Array would then fall back to the null text.
Entry Sub(const char *key, TQArrayRef array)
{
    return Entry{key, nullptr, array};
}

// The test framework builds a new fixture for each test, so field and context start fresh there.
// Within one test the field keeps its state from step to step.
class StyledText : public ::testing::Test
{
protected:
    TQField m_field;
    TQExecContext m_ctxt;

    // The defaults cover the whole text. Failure comes back as the word "failed", so it appears in
    // the caller's comparison next to the expected text.
    std::string Export(bool effective = false, int32_t start = 0, int32_t end = INT32_MAX)
    {
        TQArrayRef t_array = nullptr;
        if (!TQFieldExportStyledText(&m_field, 0, start, end, false, effective, t_array))
            return "failed";
        std::string t_out = Describe(t_array);
        TQValueRelease(t_array);
        return t_out;
    }

    // Reads the value into the field; false when it gave no ring.
    bool Import(TQArrayRef value)
    {
        TQParagraph *t_ring = TQFieldBuildParagraphsFromStyledText(m_ctxt, &m_field, value);
        // Released before the null check, so both outcomes give up the caller's reference. Callers
        // can therefore pass a freshly built Array straight in.
        TQValueRelease(value);
        if (t_ring == nullptr)
            return false;
        EXPECT_TRUE(m_field.setCardParagraphs(t_ring, 0));
        return true;
    }

    // Joins the paragraph texts with "|". An empty paragraph adds no characters but keeps its bar,
    // so "|z" means an empty paragraph followed by z.
    std::string Paragraphs()
    {
        std::string t_out;
        TQParagraph *t_first = m_field.getCardParagraphs(0);
        for (TQParagraph *t_each = t_first; t_each != nullptr;)
        {
            for (char16_t t_unit : t_each->getText())
                t_out.push_back(char(t_unit));
            // Paragraphs form a ring with no null end, so the walk stops when the next one is the
            // first again. A lone paragraph is its own successor and ends the loop after one pass.
            t_each = t_each->nextParagraph() != t_first ? t_each->nextParagraph() : nullptr;
            if (t_each != nullptr)
                t_out += "|";
        }
        return t_out;
    }

    void SetText(const char *text)
    {
        TQStringRef t_text = String(text);
        EXPECT_TRUE(m_field.setPlainText(0, t_text));
        TQValueRelease(t_text);
    }
};

TEST_F(StyledText, PlainTextAndEmptyFields)
{
    SetText("ab");
    EXPECT_EQ(Export(), "{1:{runs:{1:{text:ab}}}}");
    SetText("");
    // An empty paragraph still gets its entry, with an empty runs array and no style key.
    EXPECT_EQ(Export(), "{1:{runs:{}}}");
    m_field.getCardParagraphs(0)->setTextAlign(1);
    EXPECT_EQ(Export(), "{1:{runs:{},style:{textAlign:center}}}");
    // An empty range of a paragraph without attributes gives nothing.
    SetText("xy");
    // Start equals end inside "xy", so no character is covered. Unlike the empty field above, not
    // even a paragraph entry is expected.
    EXPECT_EQ(Export(false, 1, 1), "{}");
}

TEST_F(StyledText, EffectiveFormWritesEveryAttribute)
{
    SetText("ab");
    std::string t_out = Export(true);
    // Entries with a value after the colon pin the default; those ending in a colon only require
    // the key to be present.
    for (const char *t_key : {"textAlign:left", "firstIndent:0", "tabStops:", "hGrid:false", "hidden:false",
                              "borderColor:", "textColor:", "textFont:", "textStyle:plain", "textSize:"})
        EXPECT_NE(t_out.find(t_key), std::string::npos) << t_key << " in " << t_out;
    // Even the effective form leaves out the list style and the text shift when they are unset.
    EXPECT_EQ(t_out.find("listStyle"), std::string::npos);
    EXPECT_EQ(t_out.find("textShift"), std::string::npos);
}

TEST_F(StyledText, RunsCutWhereStylesDiffer)
{
    SetText("abcd");
    TQParagraph *t_paragraph = m_field.getCardParagraphs(0);
    // Splitting at 2 leaves "ab" in the first block and returns the block holding "cd", so the
    // style set below reaches only the second half.
    TQTextBlock *t_bold = t_paragraph->getBlocks()->split(2);
    ASSERT_NE(t_bold, nullptr);
    t_bold->setTextStyle(87);
    EXPECT_EQ(Export(), "{1:{runs:{1:{text:ab},2:{style:{textStyle:bold},text:cd}}}}");
}

TEST_F(StyledText, ListsIndentsAndMetadataRoundTrip)
{
    ASSERT_TRUE(Import(Array({Sub("1", Array({Sub("style", Array({Text("listStyle", "decimal"),
                                                                    Text("listIndex", "5"),
                                                                    Text("listIndent", "20"),
                                                                    Text("firstIndent", "5")})),
                                              Text("metadata", "m"),
                                              Sub("runs", Array({Sub("1", Array({Text("text", "a"),
                                                                                  Text("metadata", "r"),
                                                                                  Sub("style", Array({Text(
                                                                                      "textShift", "2")}))}))}))}))})));
    // The result differs from the input in two ways: listDepth:1 appears though it was not given,
    // and firstIndent is absent although 5 was supplied beside listIndent 20.
    EXPECT_EQ(Export(), "{1:{metadata:m,runs:{1:{metadata:r,style:{textShift:2},text:a}},"
                        "style:{listDepth:1,listIndent:20,listIndex:5,listStyle:decimal}}}");
    TQStringRef t_plain = nullptr;
    ASSERT_TRUE(TQFieldExportFormattedText(&m_field, 0, 0, INT32_MAX, t_plain));
    // In formatted plain text the decimal list label is part of the string: index 5 becomes "5."
    // and a tab before the text.
    EXPECT_TRUE(TQStringIsEqualToCString(t_plain, "5.\ta", kTQStringCompareExact));
    TQValueRelease(t_plain);
}

struct ReadCase
{
    const char *what;
    // A plain function pointer, so the lambdas cannot capture. The array is built only when its
    // case runs, and Import then consumes it.
    TQArrayRef (*value)();
    const char *paragraphs;
};

TEST_F(StyledText, ReaderTakesEveryShape)
{
    const ReadCase t_cases[] = {
        {"runs without paragraphs make one paragraph",
         [] { return Array({Sub("1", Array({Text("text", "a")})), Sub("2", Array({Text("text", "b")}))}); }, "ab"},
        {"paragraph arrays make paragraphs",
         [] {
             // The runs key makes each element a paragraph. Elements holding text directly, as in
             // the case before, are joined into one.
             return Array({Sub("1", Array({Sub("runs", Array({Sub("1", Array({Text("text", "a")}))}))})),
                           Sub("2", Array({Sub("runs", Array({Sub("1", Array({Text("text", "b")}))}))}))});
         },
         "a|b"},
        {"a line feed in a run starts a paragraph",
         [] { return Array({Sub("1", Array({Text("text", "x\ny")}))}); }, "x|y"},
        {"runs that are a string skip the paragraph; empty runs give an empty one",
         [] {
             // Three elements give only two paragraphs: the one skipped leaves no empty place
             // behind, or the result would have a second bar.
             return Array({Sub("1", Array({Text("runs", "abc")})), Sub("2", Array({Text("runs", "")})),
                           Sub("3", Array({Sub("runs", Array({Sub("1", Array({Text("text", "z")}))}))}))});
         },
         "|z"},
        {"unicodeText stands in for a missing text",
         [] { return Array({Sub("1", Array({Text("unicodeText", "u")}))}); }, "u"},
        {"a nested list of paragraphs is flattened",
         [] {
             // The inner elements hold text rather than runs, so they join as "pq" and not "p|q".
             return Array({Sub("1", Array({Sub("1", Array({Text("text", "p")})),
                                           Sub("2", Array({Text("text", "q")}))}))});
         },
         "pq"},
    };
    for (const ReadCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // Stops at the first failed import; going on would compare against the text left by the
        // previous case.
        ASSERT_TRUE(Import(t_case.value()));
        EXPECT_EQ(Paragraphs(), t_case.paragraphs);
    }
    // An array with no numbered element yields no ring, which Import reports as false.
    EXPECT_FALSE(Import(Array({Text("a", "b")})));
}

TEST_F(StyledText, ReaderKeepsTheFontNameAndCopiesParagraphAttributes)
{
    ASSERT_TRUE(Import(Array({Sub("1", Array({Sub("style", Array({Text("listStyle", "disc"), Text("listIndex", "3")})),
                                              Sub("runs", Array({Sub("1", Array({Text("text", "x\ny"),
                                                                                  Sub("style", Array({Text(
                                                                                      "textFont",
                                                                                      "Arial,12,bold")}))}))}))}))})));
    TQParagraph *t_first = m_field.getCardParagraphs(0);
    TQParagraph *t_second = t_first->nextParagraph();
    // In a ring of one, the next paragraph is the first itself, so this proves the line feed
    // really split the run.
    ASSERT_NE(t_second, t_first);
    EXPECT_EQ(t_second->getListStyle(), kTQListStyleDisc);
    EXPECT_EQ(t_first->getListIndex(), 3);
    // The list style is copied to the paragraph after the line feed, but the index stays with the
    // first. Copying it too would give both paragraphs the number 3.
    EXPECT_FALSE(t_second->hasListIndex());
    TQNameRef t_font = nullptr;
    ASSERT_TRUE(t_first->getBlocks()->getTextFont(t_font));
    // Only the part of "Arial,12,bold" before the first comma is kept as the font name.
    EXPECT_TRUE(TQStringIsEqualToCString(TQNameGetString(t_font), "Arial", kTQStringCompareExact));
}

// Sequences nested past the limit cannot exhaust the stack; the element at
// their bottom is passed over, one a little nested is read.
TEST_F(StyledText, DeeplyNestedSequencesArePassedOver)
{
    // The two depths lie on either side of the limit without fixing its exact value.
    for (int t_depth : {10, 1000})
    {
        SCOPED_TRACE(t_depth);
        TQArrayRef t_value = Array({Text("text", "deep")});
        // Wraps from the inside out. Array takes over the inner reference, so reassigning the
        // variable loses nothing.
        for (int i = 0; i < t_depth; i++)
            t_value = Array({Sub("1", t_value)});
        bool t_read = Import(Array({Sub("1", Array({Text("text", "top")})), Sub("2", t_value)}));
        EXPECT_TRUE(t_read);
        // No bar is expected in "topdeep", since the nested text joins the same paragraph. At 1000
        // levels the import still succeeds and keeps the sibling "top".
        EXPECT_EQ(Paragraphs(), t_depth == 10 ? "topdeep" : "top");
    }
}

}  // namespace
