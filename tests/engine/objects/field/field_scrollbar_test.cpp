// A field's scrollbars: where they lie, how their thumbs follow the text
// and how a moved thumb scrolls it.

#include "tests/engine/objects/field/open-field-fixture.h"

#include "engine/objects/control/control-look.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/runtime/globals.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Gives each test an open field holding more text than fits, and puts the global look back
// afterwards.
class FieldScrollbars : public OpenFieldFixture
{
protected:
    void SetUp() override
    {
        OpenFieldFixture::SetUp();
        field->setRect(TQRectangleMake(10, 10, 300, 200));
        std::string t_text;
        for (int i = 1; i <= 40; i++)
            t_text += "line " + std::to_string(i) + (i < 40 ? "\n" : "");
        FillText(t_text.c_str());
    }
    void TearDown() override
    {
        g_lookandfeel = m_look;
        OpenFieldFixture::TearDown();
    }
    // Valid only once setScrollbar has turned that bar on; the tests call it directly on the
    // result.
    TQScrollbar *Bar(bool vertical) { return static_cast<TQScrollbar *>(field->getScrollbar(vertical)); }
    // Initialized when the fixture is constructed, before SetUp and the test body, so it holds the
    // look from before any change.
    uint16_t m_look = g_lookandfeel;
};

TEST_F(FieldScrollbars, BothLieInsideTheBorderAndOverlapAtTheCorner)
{
    ASSERT_TRUE(field->setScrollbar(true, true));
    ASSERT_TRUE(field->setScrollbar(false, true));
    int32_t b = field->getBorderWidth();
    // The inset is one less than the border, so the bars cover its innermost pixel. Without a
    // border the inset would be -1 and enlarge the rectangle, hence the separate case.
    TQRectangle t_inner = b != 0 ? TQRectangleInset(field->getRect(), int16_t(b - 1)) : field->getRect();
    TQRectangle v = Bar(true)->getRect(), h = Bar(false)->getRect();
    EXPECT_EQ(field->getScrollbarWidth(), 20);
    EXPECT_EQ(v.width, 20);
    EXPECT_EQ(v.x, t_inner.x + t_inner.width - 20);
    EXPECT_EQ(v.y, t_inner.y);
    // The bar stops 19 pixels short rather than 20, which gives the one-pixel overlap with the
    // 20-pixel horizontal bar checked below.
    EXPECT_EQ(v.height, t_inner.height - 19);
    EXPECT_EQ(h.height, 20);
    EXPECT_EQ(h.y, t_inner.y + t_inner.height - 20);
    EXPECT_EQ(h.x, t_inner.x);
    EXPECT_EQ(h.width, t_inner.width - 19);
    // One pixel shared at the corner.
    EXPECT_EQ(h.x + h.width - v.x, 1);
    EXPECT_EQ(v.y + v.height - h.y, 1);
    EXPECT_EQ(Bar(true)->getBorderWidth(), 2);

    g_lookandfeel = kTQLookAndFeelWindows95;
    // The look is only a global, so the layout is run again before the borders are compared.
    field->layoutScrollbars();
    EXPECT_EQ(Bar(true)->getBorderWidth(), 0);
    EXPECT_EQ(Bar(false)->getBorderWidth(), 0);

    // A shadow cast down and right moves them out of its way.
    g_lookandfeel = m_look;
    // With the horizontal bar gone the vertical one takes the full height, leaving the shadow's 4
    // pixels as the only reduction.
    ASSERT_TRUE(field->setScrollbar(false, false));
    field->setFlag(true, kTQObjectFlagShadow);
    field->setShadowOffset(4);
    field->layoutScrollbars();
    v = Bar(true)->getRect();
    EXPECT_EQ(v.x, t_inner.x + t_inner.width - 20 - 4);
    EXPECT_EQ(v.height, t_inner.height - 4);
}

TEST_F(FieldScrollbars, ThumbsFollowTheTextAndItsScroll)
{
    ASSERT_TRUE(field->setScrollbar(true, true));
    TQScrollbar *t_bar = Bar(true);
    int32_t t_total = field->getTopMargin() + field->getBottomMargin() + field->getTextHeight() - 12;
    EXPECT_EQ(t_bar->getStartValue(), 0.0);
    EXPECT_EQ(t_bar->getEndValue(), double(t_total));
    EXPECT_EQ(t_bar->getThumbPosition(), 0.0);
    EXPECT_GT(t_bar->getThumbSize(), 0.0);
    EXPECT_LT(t_bar->getThumbSize(), double(t_total));
    EXPECT_EQ(t_bar->getLineIncrement(), double(field->getEffectiveTextHeight()));
    EXPECT_EQ(t_bar->getPageIncrement(), t_bar->getThumbSize());

    // False here means that the text did scroll; at the end of the text the same call returns
    // true.
    EXPECT_FALSE(field->vScrollBy(30, false));
    field->updateScrollbars(true);
    EXPECT_EQ(t_bar->getThumbPosition(), 30.0);

    // Text that fits: the thumb fills the bar and stays at the top.
    FillText("short");
    // The new text also clears the scroll of 30 left from above.
    EXPECT_EQ(field->getVScroll(), 0);
    EXPECT_EQ(t_bar->getThumbPosition(), 0.0);
    EXPECT_EQ(t_bar->getThumbSize(), t_bar->getEndValue());
}

TEST_F(FieldScrollbars, AMovedThumbScrollsTheText)
{
    ASSERT_TRUE(field->setScrollbar(true, true));
    TQScrollbar *t_bar = Bar(true);
    // The test relies on the bar being open, so it stops here if it is not.
    ASSERT_NE(t_bar->getOpenCount(), 0u);
    int32_t t_top = field->getTopY();
    t_bar->setThumbPosition(60.7, "scrollbarDrag");
    // The fraction is cut off, not rounded: 60.7 scrolls to 60.
    EXPECT_EQ(field->getVScroll(), 60);
    EXPECT_EQ(field->getTopY(), t_top - 60);
    // Beyond the end it stops where the last line shows.
    t_bar->setThumbPosition(1e6, "scrollbarDrag");
    int32_t t_end = field->getVScroll();
    EXPECT_GT(t_end, 60);
    // True reports that nothing moved, and the scroll stays where it was.
    EXPECT_TRUE(field->vScrollBy(10, false));
    EXPECT_EQ(field->getVScroll(), t_end);
    // Reading the thumb back must not shift the text, so scroll and thumb have to agree already.
    field->scrollbarsMoved();
    EXPECT_EQ(field->getVScroll(), int32_t(t_bar->getThumbPosition()));
}

TEST_F(FieldScrollbars, APressOnTheTrackBelowTheThumbScrollsAPage)
{
    ASSERT_TRUE(field->setScrollbar(true, true));
    TQScrollbar *t_bar = Bar(true);
    TQRectangle v = t_bar->getRect();
    // Halfway across the bar and 30 pixels above its bottom, well below a thumb that is still at
    // the top.
    int16_t x = int16_t(v.x + v.width / 2), y = int16_t(v.y + v.height - 30);
    // mouseDown receives only the button, so the position has to be set beforehand.
    field->setLastMouse(x, y);
    EXPECT_TRUE(field->mouseDown(1));
    EXPECT_TRUE(field->mouseUp(1, false));
    EXPECT_GT(field->getVScroll(), 0);
    EXPECT_EQ(field->getVScroll(), int32_t(t_bar->getThumbPosition()));
    // The press went to the scrollbar, not into the text.
    EXPECT_EQ(field->getSelectionStart(), field->getSelectionEnd());
}

}  // namespace
