// The text walker's events over paragraph rings, and rings built from
// plain strings.
#include "tests/engine/objects/field/field-test-support.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/field/field.h"

#include <array>
#include <climits>
#include <functional>

using namespace fieldtest;

namespace
{

// Builds paragraph rings from plain strings and compares what the export walker and the text cache
// make of them. Ring creates the paragraphs, Walk runs the exporter with Record as its callback,
// and Record turns each event into a few characters, so a whole traversal compares as one short
// string. Narrow brings UTF-16 text into the same printable form, with a carriage return shown as
// ^. The cache tests read one ring twice, through the cache and through a fresh export, and expect
// the same text from both.
std::string Narrow(const std::u16string &text)
{
    // Each unit is cut to one char, so this suits ASCII text.
    std::string t_narrow;
    for (char16_t t_unit : text)
        t_narrow.push_back(t_unit == u'\r' ? '^' : char(t_unit));
    return t_narrow;
}

// Returns the head of the ring, or null if the string cannot be created. The string is needed just
// for the build; the ring is left for the caller to free.
TQParagraph *Ring(TQField *field, const char *text)
{
    TQStringRef t_text = nullptr;
    if (!TQStringCreateWithCString(text, t_text))
        return nullptr;
    TQParagraph *t_ring = TQFieldBuildParagraphsFromText(field, t_text);
    TQValueRelease(t_text);
    return t_ring;
}

// "[" begin, "]" end ("]." on the last paragraph), "(text)" a run, "#n" a
// paragraph number.
bool Record(void *context, TQExportEvent event, const TQExportEventData &data)
{
    // The context has to point at a std::string, which is what Walk passes.
    std::string &x_log = *static_cast<std::string *>(context);
    switch (event)
    {
        case kTQExportBeginParagraph:
            x_log += "[";
            // A paragraph number of 0 means that there is none, so it leaves no trace in the log.
            if (data.paragraph_number != 0)
                x_log += "#" + std::to_string(data.paragraph_number);
            break;
        case kTQExportEndParagraph:
            x_log += data.is_last_paragraph ? "]." : "]";
            break;
        // Both kinds of run are logged alike, so the expected strings do not depend on which of
        // the two the walker picks.
        case kTQExportNativeRun:
        case kTQExportUnicodeRun:
            // Start and length select the run within the text handed over. A run of length 0 is
            // logged as (), which keeps it distinct from a paragraph that reports no run.
            x_log += "(" + Narrow(data.text->substr(size_t(data.start), size_t(data.length))) + ")";
            break;
        default:
            // An event that no case expects spoils the comparison instead of passing unnoticed.
            x_log += "?";
    }
    return true;
}

std::string Walk(TQParagraph *ring, int32_t start, int32_t end, uint32_t flags = kTQExportParagraphs | kTQExportRuns)
{
    std::string t_log;
    // The marker goes after whatever was logged before the walk stopped, so a failure message
    // still shows how far it came.
    if (!TQField::exportParagraphs(flags, ring, start, end, Record, &t_log))
        t_log += "<false>";
    return t_log;
}

class FieldText : public ::testing::Test
{
protected:
    void TearDown() override { TQParagraphFreeRing(ring); }
    TQField field;
    TQParagraph *ring = nullptr;
};

TEST_F(FieldText, PlainStringsSplitAtLineFeedsOnly)
{
    struct Case
    {
        const char *text;
        std::vector<std::string> paragraphs;
    };
    // The empty string still makes one paragraph and each line feed adds one, so x with two feeds
    // gives three. The literal with the vertical tab is split before its c because c is a hex
    // digit and would otherwise be read as part of the escape.
    const Case t_cases[] = {
        {"", {""}},
        {"x\n\n", {"x", "", ""}},
        {"a\n", {"a", ""}},
        {"a\r\nb", {"a^", "b"}},
        {"a\rb\x0b" "c", {"a^b\x0b" "c"}},
        {"one\ntwo", {"one", "two"}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TQParagraph *t_ring = Ring(&field, t_case.text);
        ASSERT_NE(t_ring, nullptr);
        std::vector<std::string> t_texts;
        TQParagraph *t_each = t_ring;
        // A ring has no null end: the walk is over when it is back at the head, so the test has to
        // come after the first step.
        do
        {
            t_texts.push_back(Narrow(t_each->getText()));
            EXPECT_EQ(t_each->getParent(), &field);
            // One unstyled run holds the text.
            EXPECT_EQ(RunRanges(*t_each).size(), t_each->getText().empty() ? 0u : 1u);
            EXPECT_FALSE(t_each->getBlocks() != nullptr && t_each->getBlocks()->hasFontAttributes());
            t_each = t_each->nextParagraph();
        } while (t_each != t_ring);
        EXPECT_EQ(t_texts, t_case.paragraphs);
        TQParagraphFreeRing(t_ring);
    }
}

TEST_F(FieldText, WalkReportsParagraphsAndRunsOfTheRange)
{
    struct Case
    {
        const char *text;
        int32_t start, end;
        const char *events;
    };
    // In abc, break, def the break is at 3 and the d at 4. The range 1 to 5 therefore takes bc,
    // the break and d, while 3 to 4 holds the break alone and touches both paragraphs with empty
    // runs.
    const Case t_cases[] = {
        {"a\nb\nc", 0, INT32_MAX, "[(a)][(b)][(c)]."},
        {"abc\ndef", 1, 5, "[(bc)][(d)]."},
        {"abc\ndef", 4, 6, "[(de)]."},
        {"abc\ndef", 3, 4, "[()][()]."},
        // An empty field: the paragraph without a run.
        {"", 0, INT32_MAX, "[]."},
        // An empty range on a plain paragraph reports nothing.
        {"abc", 2, 2, ""},
        // A start beyond the text: the end of the last paragraph, empty.
        {"ab\ncd", 40, 50, "[()]."},
        {"a\n\nb", 0, INT32_MAX, "[(a)][][(b)]."},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(std::string(t_case.text) + " " + std::to_string(t_case.start));
        ring = Ring(&field, t_case.text);
        EXPECT_EQ(Walk(ring, t_case.start, t_case.end), t_case.events);
        TQParagraphFreeRing(ring);
    }
}

TEST_F(FieldText, EmptyRangeOnAnAttributedParagraphReportsIt)
{
    // Offset 5 lies between d and e in the aligned second paragraph, so the empty range reports an
    // empty run there; offset 1 is in the first paragraph, which has no attributes and stays
    // silent.
    ring = Ring(&field, "abc\ndef");
    ring->nextParagraph()->setTextAlign(2);
    EXPECT_EQ(Walk(ring, 5, 5), "[()].");
    EXPECT_EQ(Walk(ring, 1, 1), "");
}

TEST_F(FieldText, NumbersCountPerDepthAndRestart)
{
    struct Case
    {
        const char *what;
        // Per paragraph: list style, depth, explicit index.
        std::vector<std::array<int, 3>> lists;
        int32_t start;
        const char *events;
    };
    const int D = kTQListStyleDecimal, N = kTQListStyleNone, B = kTQListStyleDisc, R = kTQListStyleLowerRoman;
    // Every paragraph is a single p, so paragraph i starts at offset 2i. A start of 2 is the
    // second item, which still gets number 2 although the first is not walked; a start of 1 is the
    // end of the first item, past the place where its number belongs.
    const Case t_cases[] = {
        {"three decimal items", {{D, 1, 0}, {D, 1, 0}, {D, 1, 0}}, 0, "[#1(p)][#2(p)][#3(p)]."},
        {"from the second item", {{D, 1, 0}, {D, 1, 0}, {D, 1, 0}}, 2, "[#2(p)][#3(p)]."},
        {"entered mid-paragraph: no number, the next counts on", {{D, 1, 0}, {D, 1, 0}}, 1, "[()][#2(p)]."},
        {"an explicit index", {{D, 1, 5}, {D, 1, 0}, {D, 1, 0}}, 0, "[#5(p)][#6(p)][#7(p)]."},
        {"a change of style restarts", {{D, 1, 0}, {D, 1, 0}, {R, 1, 0}}, 0, "[#1(p)][#2(p)][#1(p)]."},
        {"a deeper bullet keeps the outer count", {{D, 1, 0}, {B, 2, 0}, {D, 1, 0}}, 0, "[#1(p)][(p)][#2(p)]."},
        {"a plain paragraph restarts", {{D, 1, 0}, {N, 1, 0}, {D, 1, 0}}, 0, "[#1(p)][(p)][#1(p)]."},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        std::string t_text;
        for (size_t i = 0; i < t_case.lists.size(); i++)
            t_text += i == 0 ? "p" : "\np";
        ring = Ring(&field, t_text.c_str());
        TQParagraph *t_each = ring;
        for (const auto &t_list : t_case.lists)
        {
            // A plain paragraph gets neither style nor depth, so its depth in the table has no
            // effect.
            if (t_list[0] != N)
            {
                t_each->setListStyle(uint8_t(t_list[0]));
                t_each->setListDepth(uint8_t(t_list[1]));
            }
            // 0 in the table leaves the index unset, and the number then follows from the items
            // before.
            if (t_list[2] != 0)
                t_each->setListIndex(uint16_t(t_list[2]));
            t_each = t_each->nextParagraph();
        }
        // Numbering has a flag of its own, which Walk's default leaves out.
        EXPECT_EQ(Walk(ring, t_case.start, INT32_MAX, kTQExportParagraphs | kTQExportRuns | kTQExportNumbering),
                  t_case.events);
        TQParagraphFreeRing(ring);
    }
}

TEST_F(FieldText, FalseFromTheCallbackStopsTheWalk)
{
    ring = Ring(&field, "a\nb\nc");
    int t_calls = 0;
    // The lambda captures nothing, so it can be passed like the plain function Record; the counter
    // travels through the context.
    auto t_stop = [](void *context, TQExportEvent event, const TQExportEventData &) {
        ++*static_cast<int *>(context);
        return event != kTQExportUnicodeRun;
    };
    EXPECT_FALSE(TQField::exportParagraphs(kTQExportParagraphs | kTQExportRuns, ring, 0, INT32_MAX, t_stop, &t_calls));
    // The first call begins the paragraph and is accepted, the second is the run and is refused.
    // No end of the paragraph follows.
    EXPECT_EQ(t_calls, 2);
    // Cut at line ends too, the walk stops at the first refusal.
    EXPECT_FALSE(TQField::exportParagraphs(kTQExportRuns | kTQExportLines, ring, 0, INT32_MAX, t_stop, &t_calls));
}

std::string Narrow(TQStringRef text)
{
    // The buffer gets its full length first, because the characters are copied straight into its
    // storage.
    std::u16string t_units(TQStringGetLength(text), u'\0');
    TQStringGetChars(text, TQRangeMake(0, uindex_t(t_units.size())), reinterpret_cast<unichar_t *>(t_units.data()));
    return Narrow(t_units);
}

// The text read through the cache, or through a fresh walk.
std::string ReadText(TQFieldTextCache *cache, TQParagraph *ring)
{
    TQStringRef t_text = nullptr;
    // Without a cache the text is built from the ring itself. An expectation that fails through
    // the cache alone therefore points at kept text that has gone stale.
    if (!(cache != nullptr ? cache->get(ring, t_text) : TQParagraphsExportText(ring, 0, INT32_MAX, t_text)))
        return "<false>";
    std::string t_narrow = Narrow(t_text);
    TQValueRelease(t_text);
    return t_narrow;
}

// The kept text is the one string until the ring changes, and every kind of
// change to a paragraph's text or to the ring's links shows at the next read.
TEST_F(FieldText, KeptTextHoldsUntilAnyEditOfTheRing)
{
    struct Case
    {
        const char *what;
        // The head is passed by reference because an edit may replace it, as moving the head does.
        std::function<void(TQParagraph *&)> edit;
        const char *after;
    };
    auto t_second = [](TQParagraph *ring) { return ring->nextParagraph(); };
    // The edit that keeps the length catches a cache that compares lengths, and moving the head
    // changes no paragraph at all, just where the text begins.
    const Case t_cases[] = {
        {"set text", [&](TQParagraph *&r) { t_second(r)->setText(u"B"); }, "one\nB\nthree"},
        {"append", [&](TQParagraph *&r) { (void)t_second(r)->appendText(u"!"); }, "one\ntwo!\nthree"},
        {"same length, keeping runs", [&](TQParagraph *&r) { t_second(r)->setTextKeepingRuns(u"TWO"); },
         "one\nTWO\nthree"},
        {"typing at the caret",
         [&](TQParagraph *&r) {
             // Text goes in at the focused index, so the caret is set first.
             r->setFocusedIndex(1);
             (void)r->insertText(u"-");
         },
         "o-ne\ntwo\nthree"},
        {"a break typed", [&](TQParagraph *&r) {
             r->setFocusedIndex(3);
             (void)r->insertText(u"\nx");
         },
         "one\nx\ntwo\nthree"},
        {"delete a range", [&](TQParagraph *&r) { r->prevParagraph()->deleteRange(1, 3, kTQParagraphDeleteClean); },
         "one\ntwo\ntee"},
        {"split", [&](TQParagraph *&r) { (void)t_second(r)->split(1); }, "one\nt\nwo\nthree"},
        {"join", [&](TQParagraph *&r) { (void)r->join(); }, "onetwo\nthree"},
        {"a paragraph deleted", [&](TQParagraph *&r) { delete t_second(r); }, "one\nthree"},
        {"a paragraph linked in",
         [&](TQParagraph *&r) {
             // Appending to the list that starts at the head puts the new paragraph at the end of
             // the ring, and it is freed together with the ring.
             TQParagraph *t_new = new TQParagraph;
             t_new->setText(u"new");
             t_new->appendToList(r);
         },
         "one\ntwo\nthree\nnew"},
        {"the head moved", [&](TQParagraph *&r) { r = r->prevParagraph(); }, "three\none\ntwo"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        ring = Ring(&field, "one\ntwo\nthree");
        ASSERT_NE(ring, nullptr);
        TQFieldTextCache t_cache;
        TQStringRef t_first = nullptr, t_again = nullptr;
        ASSERT_TRUE(t_cache.get(ring, t_first));
        ASSERT_TRUE(t_cache.get(ring, t_again));
        // The pointers are compared, not the characters: the second read has to hand out the kept
        // string instead of building an equal one.
        EXPECT_EQ(t_first, t_again);
        EXPECT_EQ(Narrow(t_first), "one\ntwo\nthree");
        TQValueRelease(t_first);
        TQValueRelease(t_again);
        t_case.edit(ring);
        EXPECT_EQ(ReadText(&t_cache, ring), t_case.after);
        EXPECT_EQ(ReadText(nullptr, ring), t_case.after);
        TQParagraphFreeRing(ring);
    }
}

}  // namespace
