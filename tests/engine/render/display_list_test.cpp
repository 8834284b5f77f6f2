/*
 * Checks the display list by recording drawing calls into a TQDisplayListContext and then either
 * walking the marks it built or replaying them into a RecordingContext, whose log of calls is
 * compared. Marks hang off the root group as a linked list, so a test records first and reads
 * afterwards through getRoot(). The tests cover sharing of fill and stroke records, grouping of
 * layers, copying of text and paths, and clipping during recording and replay.
 */
#include "engine/render/display-list.h"

#include "engine/render/fixed-path.h"
#include "foundation/string.h"
#include "tests/engine/objects/recording-context.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{

const TQRectangle kPage = {0, 0, 400, 300};

// Also logs the miter limit, which the display list replays.
class MiterRecording : public RecordingContext
{
public:
    // The limit is cut to an int, so 4.0 is logged as "miter4"; a fractional limit would lose its
    // fraction here.
    void setMiterLimit(double limit) override { add("miter" + std::to_string(int(limit))); }
};

// Collects direct children only. A nested group counts as one mark, and its own children need a
// second call.
std::vector<const TQMark *> Children(const TQMarkGroup *group)
{
    std::vector<const TQMark *> t_children;
    for (const TQMark *t_mark = group->first; t_mark != nullptr; t_mark = t_mark->next)
        t_children.push_back(t_mark);
    return t_children;
}

TEST(DisplayList, RecordsShareTheirRecordsUntilAChange)
{
    TQDisplayListContext t_list(kPage);
    TQColor t_red = {0xffff, 0, 0};
    TQColor t_blue = {0, 0, 0xffff};
    t_list.setForeground(t_red);
    t_list.fillRect({0, 0, 10, 10}, false);
    t_list.setForeground(t_red);
    t_list.fillRect({10, 0, 10, 10}, false);
    t_list.setForeground(t_blue);
    t_list.fillRect({20, 0, 10, 10}, false);

    std::vector<const TQMark *> t_marks = Children(t_list.getRoot());
    ASSERT_EQ(t_marks.size(), 3u);
    // Pointers are compared, not colours: the second setForeground repeats the same red and must
    // not start a new record, while blue must.
    EXPECT_EQ(t_marks[0]->fill, t_marks[1]->fill);
    EXPECT_NE(t_marks[1]->fill, t_marks[2]->fill);
    EXPECT_EQ(t_marks[0]->fill->color.red, 0xffff);
    EXPECT_EQ(t_marks[2]->fill->color.blue, 0xffff);
    // A fill mark carries no stroke record; a stroke mark carries both.
    EXPECT_EQ(t_marks[0]->stroke, nullptr);
    t_list.drawLine(0, 0, 5, 5);
    const TQMark *t_line = t_list.getRoot()->last;
    EXPECT_NE(t_line->stroke, nullptr);
    EXPECT_EQ(t_line->fill, t_marks[2]->fill);
}

TEST(DisplayList, PlainLayersAreAbsorbedAndForcedOnesGroup)
{
    TQDisplayListContext t_list(kPage);
    for (uint8_t t_ink : {uint8_t(3), uint8_t(29)})
    {
        t_list.setInk(t_ink);
        t_list.beginLayer(false);
        t_list.fillRect({0, 0, 10, 10}, false);
        t_list.endLayer();
    }
    // Ink 3 has just been shown to leave no group, so the opacity of 128 is the only reason the
    // next layer becomes one. Expected in the root: two rectangles, the group, and the rectangle
    // drawn after opacity returns to 255.
    t_list.setInk(3);
    t_list.setOpacity(128);
    t_list.beginLayer(false);
    t_list.fillRect({0, 0, 10, 10}, false);
    t_list.endLayer();
    t_list.setOpacity(255);
    t_list.fillRect({0, 0, 10, 10}, false);

    std::vector<const TQMark *> t_marks = Children(t_list.getRoot());
    ASSERT_EQ(t_marks.size(), 4u);
    EXPECT_EQ(t_marks[0]->type, kTQMarkRectangle);
    EXPECT_EQ(t_marks[1]->type, kTQMarkRectangle);
    ASSERT_EQ(t_marks[2]->type, kTQMarkGroup);
    const TQMarkGroup *t_group = static_cast<const TQMarkGroup *>(t_marks[2]);
    EXPECT_EQ(t_group->opacity, 128);
    EXPECT_EQ(Children(t_group).size(), 1u);
    EXPECT_EQ(t_marks[3]->type, kTQMarkRectangle);
}

TEST(DisplayList, EmptyTextRecordsNothingAndTextIsCopied)
{
    TQDisplayListContext t_list(kPage);
    t_list.drawText(1, 2, kTQEmptyString, nullptr, false, false, false);
    EXPECT_EQ(t_list.getRoot()->first, nullptr);
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("Aufgabe", t_text));
    t_list.drawTextSubstring(3.7f, 9, t_text, 1, 3, nullptr, false, false, false);
    // Released before the mark is read, so the characters checked below have to be the list's own
    // copy.
    TQValueRelease(t_text);
    const TQMarkText *t_mark = static_cast<const TQMarkText *>(t_list.getRoot()->first);
    ASSERT_NE(t_mark, nullptr);
    // The x of 3.7 loses its fraction. Start 1 and length 3 in "Aufgabe" give "ufg", and wide
    // being 0 is what allows chars to be read as one byte per character.
    EXPECT_EQ(t_mark->x, 3);
    EXPECT_EQ(t_mark->length, 3);
    EXPECT_EQ(t_mark->wide, 0);
    EXPECT_EQ(std::string(static_cast<const char *>(t_mark->chars), 3), "ufg");
}

TEST(DisplayList, ReplayKeepsClosedOutlinesAndTheMiterLimit)
{
    TQDisplayListContext t_list(kPage);
    TQPoint t_points[] = {{0, 0}, {10, 0}, {10, 10}};
    t_list.setMiterLimit(4.0);
    t_list.drawLines(t_points, 3, true);
    t_list.fillPolygon(t_points, 3);
    t_list.drawLines(t_points, 3, false);

    MiterRecording t_target;
    for (const TQMark *t_mark : Children(t_list.getRoot()))
        (void)TQDisplayListContext::replayMark(&t_target, t_mark, nullptr, kPage);
    // Both outlines replay their line attributes and miter limit before drawing, the polygon fill
    // does not, and only the first outline is logged as closed.
    EXPECT_EQ(t_target.joined(), "line(0,0,1,2) miter4 nogradient drawLines3closed nogradient fillPolygon3 line(0,0,1,2) miter4 nogradient drawLines3");
}

TEST(DisplayList, ReplayOutsideTheClipDrawsNothingEvenForTheStop)
{
    TQDisplayListContext t_list(kPage);
    t_list.clipToRect({100, 100, 10, 10});
    t_list.fillRect({100, 100, 10, 10}, false);
    const TQMark *t_mark = t_list.getRoot()->first;
    RecordingContext t_target;
    // The mark is also passed as the stop, yet its clip at 100,100 misses the 50 by 50 area, so
    // the answer is false. With the whole page it is drawn and the stop is reported.
    EXPECT_FALSE(TQDisplayListContext::replayMark(&t_target, t_mark, t_mark, {0, 0, 50, 50}));
    EXPECT_TRUE(t_target.log.empty());
    EXPECT_TRUE(TQDisplayListContext::replayMark(&t_target, t_mark, t_mark, kPage));
}

TEST(DisplayList, GroupsReplayAsLayersAroundTheirChildren)
{
    TQDisplayListContext t_list(kPage);
    t_list.beginLayer(true);
    t_list.fillRect({0, 0, 10, 10}, false);
    t_list.endLayer();
    RecordingContext t_target;
    (void)TQDisplayListContext::replayMark(&t_target, t_list.getRoot(), nullptr, kPage);
    // The root, then the forced group.
    EXPECT_EQ(t_target.log.front(), "beginLayer(isolated)");
    EXPECT_EQ(t_target.log.back(), "endLayer");
    // Two ends are expected because the root group replays as a layer of its own around the forced
    // one.
    EXPECT_EQ(std::count(t_target.log.begin(), t_target.log.end(), "endLayer"), 2);
}

TEST(DisplayList, PathsAndManyMarksOutgrowOneArenaBlock)
{
    TQDisplayListContext t_list(kPage);
    TQFixedPath *t_path = TQFixedPathCreateRectangle({1, 2, 30, 40}, false);
    ASSERT_NE(t_path, nullptr);
    for (int i = 0; i < 500; i++)
        t_list.fillPath(t_path, i % 2 == 0);
    // The path is released before any mark is read, so the points must belong to the list. The
    // last mark comes from i = 499, which is odd, hence even_odd 0; coordinates are stored in
    // 1/256 units, so x 1 reads as 256.
    TQFixedPathRelease(t_path);
    std::vector<const TQMark *> t_marks = Children(t_list.getRoot());
    ASSERT_EQ(t_marks.size(), 500u);
    const TQMarkPath *t_last = static_cast<const TQMarkPath *>(t_marks.back());
    EXPECT_EQ(t_last->even_odd, 0);
    ASSERT_NE(t_last->points, nullptr);
    EXPECT_EQ(t_last->points[0], 1 * 256);
    EXPECT_EQ(t_last->points[1], 2 * 256);
}

TEST(DisplayList, RestoreOnAnEmptyStackKeepsTheClip)
{
    TQDisplayListContext t_list(kPage);
    t_list.setClip({5, 5, 20, 20});
    // Nothing has been saved yet, so this restore must leave the clip as it is.
    t_list.restore();
    EXPECT_EQ(t_list.getClip().width, 20);
    t_list.save();
    t_list.clipToRect({0, 0, 10, 10});
    // The clip spans 5 to 25 and the new rectangle 0 to 10; they overlap from 5 to 10, a width of
    // 5. The restore then brings back the saved clip.
    EXPECT_EQ(t_list.getClip().width, 5);
    t_list.restore();
    EXPECT_EQ(t_list.getClip().x, 5);
    EXPECT_EQ(t_list.getClip().width, 20);
}

}  // namespace
