// The paragraph index's running sums of heights: the top of each paragraph
// and the paragraph at a y, kept right as measures change, against sums
// taken by walking the heights.
#include "tests/engine/objects/field/field-test-support.h"

#include "engine/objects/field/paragraph-index.h"
#include "engine/objects/field/paragraph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

class ParagraphIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 37; i++)
        {
            owned.push_back(fieldtest::MakeParagraph(u"p"));
            owned.back()->appendToList(ring);
        }
        ASSERT_TRUE(index.sync(ring));
        heights.assign(owned.size(), 0);
    }
    void TearDown() override
    {
        // The ring unlinks as its paragraphs go, the head last.
        while (owned.size() > 1)
            owned.erase(owned.begin() + 1);
    }

    void Measure(uint32_t i, int32_t height)
    {
        TQParagraphExtents t_extents;
        t_extents.height = height;
        index.setExtents(i, t_extents);
        heights[i] = height;
    }

    // Every top and, for every y, the first paragraph whose bottom reaches
    // it, against a walk of the heights.
    void ExpectSumsHold()
    {
        int64_t t_top = 0;
        for (uint32_t i = 0; i < heights.size(); i++)
        {
            ASSERT_EQ(index.topOf(i), t_top) << "top of " << i;
            t_top += heights[i];
        }
        EXPECT_EQ(index.totalHeight(), t_top);
        for (int64_t y = -1; y <= t_top + 1; y++)
        {
            uint32_t t_expected = uint32_t(heights.size());
            int64_t t_bottom = 0;
            for (uint32_t i = 0; i < heights.size(); i++)
                if ((t_bottom += heights[i]) >= y)
                {
                    t_expected = i;
                    break;
                }
            ASSERT_EQ(index.findBottomReaching(y), t_expected) << "at y " << y;
        }
    }

    std::vector<std::unique_ptr<TQParagraph>> owned;
    TQParagraph *ring = nullptr;
    TQParagraphIndex index;
    std::vector<int32_t> heights;
};

TEST_F(ParagraphIndexTest, TopsAndTheParagraphAtAYFollowEveryMeasure)
{
    // Unmeasured paragraphs count nothing; hidden ones (height 0) sit
    // between others; measures taken before and after the sums are asked
    // for, and taken again with other heights.
    ExpectSumsHold();
    for (uint32_t i = 0; i < heights.size(); i++)
        Measure(i, i % 5 == 3 ? 0 : int32_t(10 + i % 7));
    ExpectSumsHold();
    for (uint32_t i : {0u, 1u, 16u, 31u, 36u})
        Measure(i, int32_t(3 * i + 1));
    Measure(20, 0);
    ExpectSumsHold();
    index.forgetMeasures();
    heights.assign(heights.size(), 0);
    ExpectSumsHold();
    Measure(36, 18);
    ExpectSumsHold();
}

TEST_F(ParagraphIndexTest, ANegativeHeightStillFindsTheFirstBottomReached)
{
    // Sums that fall cannot be searched by halves: the answer is the walk's.
    for (uint32_t i = 0; i < heights.size(); i++)
        Measure(i, 12);
    Measure(5, -30);
    ExpectSumsHold();
    Measure(5, 12);
    ExpectSumsHold();
}

}  // namespace
