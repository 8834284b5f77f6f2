// List numbering and labels.
#include "tests/engine/objects/field/field-test-support.h"

using namespace fieldtest;

namespace
{

// Checks the text of list labels, the counting of items along a ring of paragraphs, and list
// settings that share storage with other paragraph attributes. Label cases call the formatter
// directly with a style and a number. Numbering cases link real paragraphs through ListRing and
// ask single items for their number, so a change to one item shows in a later one. The setter case
// works on one unlinked paragraph, and its steps build on each other in order.
TEST(ParagraphListsTest, LabelsOfNumberedStyles)
{
    struct Case
    {
        uint8_t style;
        uint32_t number;
        const char *label;
    };
    // Latin numbering has no zero digit: 27 is 26 + 1, so "aa"; 52 is 26 + 26, so "az"; 53 is 2 *
    // 26 + 1, so "ba". Zero leaves just the full stop.
    const Case t_cases[] = {
        {kTQListStyleDecimal, 12, "12."},
        {kTQListStyleLowerLatin, 1, "a."},
        {kTQListStyleLowerLatin, 26, "z."},
        {kTQListStyleLowerLatin, 27, "aa."},
        {kTQListStyleLowerLatin, 52, "az."},
        {kTQListStyleLowerLatin, 53, "ba."},
        {kTQListStyleUpperLatin, 28, "AB."},
        {kTQListStyleUpperLatin, 0, "."},
        {kTQListStyleUpperRoman, 4001, "MMMM."},
        {kTQListStyleUpperRoman, 3888, "MMMDCCCLXXXVIII."},
        {kTQListStyleLowerRoman, 1994, "mcmxciv."},
        {kTQListStyleLowerRoman, 0, "."},
        {kTQListStyleDecimal, 4294967295u, "4294967295."},
        {kTQListStyleUpperLatin, 4294967295u, "MWLQKWU."},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.label);
        char t_buffer[18];
        // No label here is 99 long, so a formatter that left the length unset would fail.
        uint32_t t_length = 99;
        TQListLabelFormat(t_case.style, t_case.number, t_buffer, t_length);
        EXPECT_EQ(std::string(t_buffer, t_length), t_case.label);
    }
    EXPECT_EQ(TQListBulletChar(kTQListStyleDisc, true), 0x2022u);
    EXPECT_EQ(TQListBulletChar(kTQListStyleCircle, true), 0x25E6u);
    EXPECT_EQ(TQListBulletChar(kTQListStyleSquare, true), 0x25AAu);
    EXPECT_EQ(TQListBulletChar(kTQListStyleDisc, false), 0x95u);
}

// Owns the paragraphs it links: they are allocated in the constructor and deleted in the
// destructor.
class ListRing
{
public:
    // One paragraph a (style, depth) pair, linked in order.
    explicit ListRing(std::vector<std::pair<uint8_t, uint8_t>> items)
    {
        for (auto [t_style, t_depth] : items)
        {
            TQParagraph *t_paragraph = new TQParagraph;
            if (t_style != kTQListStyleNone)
            {
                t_paragraph->setListStyle(t_style);
                t_paragraph->setListDepth(t_depth);
            }
            t_paragraph->appendToList(m_head);
        }
    }
    ~ListRing()
    {
        // Unlinking must move m_head on, and clear it after the last paragraph, or this loop would
        // reach a deleted one.
        while (m_head != nullptr)
        {
            TQParagraph *t_paragraph = m_head;
            t_paragraph->removeFromList(m_head);
            delete t_paragraph;
        }
    }
    // The list is a ring with no end to stop at, so position must be below the number of items.
    TQParagraph *at(size_t position)
    {
        TQParagraph *t_paragraph = m_head;
        for (size_t i = 0; i < position; i++)
            t_paragraph = t_paragraph->nextParagraph();
        return t_paragraph;
    }
    // The paragraph before the head is the ring's last one.
    uint32_t number(size_t position) { return at(position)->getListNumber(m_head->prevParagraph()); }

private:
    TQParagraph *m_head = nullptr;
};

TEST(ParagraphListsTest, NumberingPassesOverDeeperAndSkippedItems)
{
    // Position 1 is deeper and position 3 is a skip, so positions 0, 2 and 4 count 1, 2, 3. The
    // disc at 5 and the plain paragraph at 7 each end the list, so 6 and 8 start again at 1.
    ListRing t_ring({{kTQListStyleDecimal, 1},
                     {kTQListStyleDecimal, 2},
                     {kTQListStyleDecimal, 1},
                     {kTQListStyleSkip, 1},
                     {kTQListStyleDecimal, 1},
                     {kTQListStyleDisc, 1},
                     {kTQListStyleDecimal, 1},
                     {kTQListStyleNone, 1},
                     {kTQListStyleDecimal, 1}});
    EXPECT_EQ(t_ring.number(0), 1u);
    EXPECT_EQ(t_ring.number(1), 1u);
    EXPECT_EQ(t_ring.number(2), 2u);
    EXPECT_EQ(t_ring.number(4), 3u);
    EXPECT_EQ(t_ring.number(6), 1u);
    EXPECT_EQ(t_ring.number(8), 1u);

    // A list index restarts the count.
    t_ring.at(2)->setListIndex(5);
    EXPECT_EQ(t_ring.number(2), 5u);
    EXPECT_EQ(t_ring.number(4), 6u);
    char t_buffer[18];
    uint32_t t_length = 0;
    t_ring.at(4)->getListLabel(nullptr, t_buffer, t_length);
    EXPECT_EQ(std::string(t_buffer, t_length), "6.");
}

TEST(ParagraphListsTest, SettersKeepTheSharedIndentAndTheListBitsApart)
{
    TQParagraph t_paragraph;
    // An indent alone turns a plain paragraph into a disc list at depth 0.
    t_paragraph.setListIndent(-20);
    EXPECT_EQ(t_paragraph.getListStyle(), kTQListStyleDisc);
    EXPECT_EQ(t_paragraph.getListDepth(), 0);
    EXPECT_TRUE(t_paragraph.hasAttribute(kTQParagraphAttrListIndent));
    t_paragraph.setFirstIndent(7);
    EXPECT_TRUE(t_paragraph.hasAttribute(kTQParagraphAttrListIndent));
    EXPECT_TRUE(t_paragraph.hasAttribute(kTQParagraphAttrFirstIndent));
    EXPECT_EQ(t_paragraph.getFirstIndent(), 7);
    // Both indents use one field, so the later setter decides which meaning holds.
    t_paragraph.setListIndent(5);
    EXPECT_FALSE(t_paragraph.hasAttribute(kTQParagraphAttrFirstIndent));
    // The setter counts depths from 1 and the getter from 0: 16 reads back as 15, while 17 is out
    // of range and changes nothing.
    t_paragraph.setListDepth(17);
    EXPECT_EQ(t_paragraph.getListDepth(), 0);
    t_paragraph.setListDepth(16);
    EXPECT_EQ(t_paragraph.getListDepth(), 15);
    t_paragraph.setTextAlign(2);
    EXPECT_EQ(t_paragraph.getOwnTextAlign(), 2);
    EXPECT_EQ(t_paragraph.getListStyle(), kTQListStyleDisc);
    // Leaving the list must not disturb the alignment set above.
    t_paragraph.setListStyle(kTQListStyleNone);
    EXPECT_FALSE(t_paragraph.isList());
    EXPECT_EQ(t_paragraph.getOwnTextAlign(), 2);
}

}  // namespace
