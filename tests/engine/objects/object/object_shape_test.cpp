// Object services that look at objects from outside: whether two overlap on
// the screen (by rectangles, solid shapes and alpha masks), which image an
// object would use, and how large a snapshot of it is.
#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/button/button.h"
#include "engine/objects/graphic/graphic.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/messages/behaviors.h"
#include "engine/objects/object/object-images.h"
#include "engine/objects/object/object-shape.h"
#include "engine/render/pattern.h"

#include <string>

namespace
{

// A control whose shape is a ready alpha mask over its rectangle: the
// columns from opaque_from on carry the alpha, the others none.
class MaskControl : public TQGroup
{
public:
    MaskControl(uint8_t alpha, uint32_t opaque_from = 0) : m_alpha(alpha), m_opaque_from(opaque_from) {}
    ~MaskControl() override { TQImageBitmapDestroy(m_mask); }

    bool lockShape(TQObjectShape &r_shape) override
    {
        const TQRectangle &t_rect = getRect();
        if (m_mask == nullptr)
        {
            if (!TQImageBitmapCreateCleared(t_rect.width, t_rect.height, m_mask))
                return false;
            for (uint32_t y = 0; y < m_mask->height; y++)
                for (uint32_t x = m_opaque_from; x < m_mask->width; x++)
                    m_mask->pixels[y * (m_mask->stride / 4) + x] = uint32_t(m_alpha) << 24;
        }
        r_shape = TQObjectShape{};
        r_shape.kind = kTQObjectShapeMask;
        r_shape.bounds = t_rect;
        r_shape.mask_x = t_rect.x;
        r_shape.mask_y = t_rect.y;
        r_shape.mask = m_mask;
        return true;
    }

private:
    uint8_t m_alpha;
    uint32_t m_opaque_from;
    TQImageBitmap *m_mask = nullptr;
};

// A control of a class that cannot draw itself yet.
class Undrawn : public TQControl
{
public:
    int32_t getType() const override { return kTQObjectTypeWidget; }
    const char *getTypeName() const override { return "widget"; }
};

class ObjectShape : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        stack->setRect(TQRectangleMake(100, 100, 400, 300));
        card = NewCard(stack, "card");
        other = NewStack("Other");
        other->setRect(TQRectangleMake(300, 100, 400, 300));
        other_card = NewCard(other, "other card");
    }

    template <typename T>
    T *At(T *control, TQCard *on, int16_t x, int16_t y, uint16_t width, uint16_t height)
    {
        Place(control, on, "control");
        control->setRect(TQRectangleMake(x, y, width, height));
        return control;
    }

    // "yes", "no", or "unanswered".
    static std::string Intersects(TQObject *a, TQObject *b, uint32_t threshold)
    {
        bool t_result = false;
        if (!a->intersects(b, threshold, t_result))
            return "unanswered";
        return t_result ? "yes" : "no";
    }

    struct Case
    {
        TQObject *a, *b;
        uint32_t threshold;
        const char *answer;
    };
    void ExpectAnswers(std::initializer_list<Case> cases)
    {
        for (const Case &t_case : cases)
            EXPECT_EQ(Intersects(t_case.a, t_case.b, t_case.threshold), t_case.answer)
                << Tag(t_case.a) << "@" << t_case.a->getRect().x << " " << Tag(t_case.b) << "@"
                << t_case.b->getRect().x << " at " << t_case.threshold;
    }

    TQCard *card = nullptr;
    TQStack *other = nullptr;
    TQCard *other_card = nullptr;
};

TEST_F(ObjectShape, RectanglesDecideAtThresholdZero)
{
    TQGroup *t_a = At(new TQGroup, card, 0, 0, 50, 50);
    TQGroup *t_b = At(new TQGroup, card, 49, 49, 10, 10);
    TQGroup *t_touching = At(new TQGroup, card, 50, 0, 10, 50);
    // Screen x 350 in both: 250 on the first stack, 50 on the second.
    TQGroup *t_here = At(new TQGroup, card, 250, 0, 50, 50);
    TQGroup *t_there = At(new TQGroup, other_card, 50, 0, 50, 50);
    TQGroup *t_beside = At(new TQGroup, other_card, 0, 0, 50, 50);
    Undrawn *t_undrawn = At(new Undrawn, card, 0, 0, 50, 50);
    Undrawn *t_undrawn_corner = At(new Undrawn, card, 49, 49, 10, 10);
    ExpectAnswers({
        {t_a, t_b, 0, "yes"},
        {t_a, t_touching, 0, "no"},
        {t_here, t_there, 0, "yes"},
        {t_here, t_beside, 0, "no"},
        // Nothing intersects above the opaque threshold, itself included.
        {t_a, t_a, 256, "no"},
        {stack, stack, 1000, "no"},
        // Solid shapes: two stacks whose windows overlap.
        {stack, other, 1, "yes"},
        {stack, other, 255, "yes"},
        // A drawn shape needs the object drawn off screen.
        {t_undrawn, t_undrawn_corner, 1, "unanswered"},
        {t_undrawn, stack, 255, "unanswered"},
        // Groups draw: empty and transparent, nothing shows.
        {t_a, t_b, 1, "no"},
        {t_a, stack, 255, "no"},
        // Shapes whose rectangles miss need no drawing.
        {t_a, t_touching, 1, "no"},
    });
    TQStack *t_apart = NewStack("Apart");
    t_apart->setRect(TQRectangleMake(900, 100, 100, 100));
    EXPECT_EQ(Intersects(stack, t_apart, 1), "no");
}

TEST_F(ObjectShape, MasksCountPixelsAtTheThreshold)
{
    MaskControl *t_clear = At(new MaskControl(0), card, 10, 10, 20, 20);
    MaskControl *t_half = At(new MaskControl(128), card, 10, 10, 20, 20);
    MaskControl *t_opaque = At(new MaskControl(255), card, 20, 10, 20, 20);
    // Opaque only from card x 30 on: outside its overlap with t_half.
    MaskControl *t_right = At(new MaskControl(255, 20), card, 10, 10, 40, 20);
    ExpectAnswers({
        // Against a solid shape (the stack's content).
        {t_clear, stack, 1, "no"},
        {stack, t_half, 1, "yes"},
        {t_half, stack, 255, "no"},
        {t_opaque, stack, 255, "yes"},
        // Against another mask.
        {t_half, t_opaque, 1, "yes"},
        {t_half, t_opaque, 255, "no"},
        {t_clear, t_opaque, 1, "no"},
        {t_opaque, t_right, 255, "yes"},
        {t_half, t_right, 1, "no"},
    });
    // Masks on another stack's window meet where the windows put them.
    MaskControl *t_far = At(new MaskControl(255), other_card, 0, 10, 20, 20);
    MaskControl *t_near = At(new MaskControl(255), card, 210, 10, 20, 20);
    EXPECT_EQ(Intersects(t_near, t_far, 255), "yes");
}

// Groups and buttons are drawn off screen for their pixels: a group shows its
// children (clipped to it) and an opaque group its whole rectangle.
TEST_F(ObjectShape, GroupsAndButtonsShowWhatTheyDraw)
{
    TQExecContext t_ctxt;
    auto t_oval_group = [&](int16_t x, int16_t y) {
        TQGroup *t_group = At(new TQGroup, card, x, y, 100, 100);
        TQGraphic *t_oval = new TQGraphic;
        t_oval->setId(stack->allocateObjectId());
        t_group->appendChild(t_oval);
        t_oval->setRect(TQRectangleMake(x, y, 100, 100));
        t_oval->setStyle(kTQGraphicStyleOval);
        t_oval->setFlag(true, kTQObjectFlagVisible);
        EXPECT_TRUE(t_oval->setColor(1, TQObjectColor{0xffff, 0, 0}, nullptr));
        EXPECT_TRUE(t_oval->setFilled(t_ctxt, true));
        return t_group;
    };
    TQGroup *t_first = t_oval_group(0, 0);
    // Rectangles meet at a 20 x 20 corner where neither oval reaches.
    TQGroup *t_corner = t_oval_group(80, 80);
    TQGroup *t_beside = t_oval_group(40, 0);
    TQGroup *t_opaque = At(new TQGroup, card, 40, 40, 20, 20);
    t_opaque->setFlag(true, kTQObjectFlagOpaque);
    TQGroup *t_clear = At(new TQGroup, card, 40, 40, 20, 20);
    TQButton *t_button = At(new TQButton, card, 40, 40, 20, 20);
    t_button->setFlag(true, kTQObjectFlagVisible);
    ExpectAnswers({
        {t_first, t_corner, 0, "yes"},
        {t_first, t_corner, 1, "no"},
        {t_first, t_beside, 1, "yes"},
        {t_first, t_opaque, 255, "yes"},
        {t_first, t_clear, 1, "no"},
        {t_button, t_first, 1, "yes"},
        {t_button, t_corner, 1, "no"},
    });
}

// ---- images ----

TEST_F(ObjectShape, ImagesComeFromBehaviourStacksFirst)
{
    TQStack *t_library = NewStack("Library");
    TQCard *t_library_card = NewCard(t_library, "library card");
    HiliteControl *t_behavior = Place(new HiliteControl, t_library_card, "behaviour");
    HiliteControl *t_library_image = Place(new HiliteControl(kTQObjectTypeImage), t_library_card, "library image");
    t_library_image->setName(TQNAME("Icon"));
    t_library_image->setId(2000);

    HiliteControl *t_button = Place(new HiliteControl, card, "button");
    EXPECT_EQ(t_button->findImageById(3000), nullptr);
    HiliteControl *t_own_image = Place(new HiliteControl(kTQObjectTypeImage), card, "own image");
    t_own_image->setName(TQNAME("Icon"));
    t_own_image->setId(2000);
    // The own stack comes before the stacks around it.
    EXPECT_EQ(t_button->findImageById(2000), t_own_image);

    ASSERT_TRUE(t_button->setBehavior(t_behavior->getId(), TQNAME("Library")));
    ASSERT_TRUE(t_button->resolveBehavior());
    ASSERT_NE(t_button->getBehavior(), nullptr);
    ASSERT_EQ(t_button->getBehavior()->getObject(), t_behavior);
    EXPECT_EQ(t_button->findImageById(2000), t_library_image);
    TQStringRef t_name = MakeString("Icon");
    EXPECT_EQ(t_button->findImageByName(t_name), t_library_image);
    TQValueRelease(t_name);
    // Only images count.
    EXPECT_EQ(t_button->findImageById(t_behavior->getId()), nullptr);
    t_button->clearBehavior();
}

// An image object whose pattern is a one-pixel bitmap; counts what it made.
class PatternImage : public HiliteControl
{
public:
    PatternImage() : HiliteControl(kTQObjectTypeImage) {}
    bool createPattern(TQPattern *&r_pattern) override
    {
        uint32_t t_pixel = 0xff00ff00;
        if (refuse)
            return false;
        made++;
        return TQPatternCreateWithImage(TQGRaster{0, 1, 1, 4, &t_pixel}, 1.0f, 0, r_pattern);
    }
    int made = 0;
    bool refuse = false;
};

TEST_F(ObjectShape, PatternsAreSharedThroughTheCache)
{
    PatternImage *t_image = Place(new PatternImage, card, "pattern image");
    t_image->setId(2100);
    HiliteControl *t_one = Place(new HiliteControl, card, "one");
    HiliteControl *t_two = Place(new HiliteControl, card, "two");
    uint32_t t_nodes = TQPatternCacheGetCount();

    EXPECT_EQ(TQObject::acquirePattern(2199, t_one), nullptr);
    TQPattern *t_first = TQObject::acquirePattern(2100, t_one);
    TQPattern *t_second = TQObject::acquirePattern(2100, t_two);
    ASSERT_NE(t_first, nullptr);
    EXPECT_EQ(t_first, t_second);
    EXPECT_EQ(t_image->made, 1);
    EXPECT_EQ(TQPatternCacheGetUseCount(t_first), 2u);
    EXPECT_EQ(TQPatternCacheGetCount(), t_nodes + 1);

    // A drawing context still holding it keeps it alive past the cache.
    TQPattern *t_held = TQPatternRetain(t_first);
    TQObject::releasePattern(t_first);
    EXPECT_EQ(t_first, nullptr);
    EXPECT_EQ(TQPatternCacheGetUseCount(t_second), 1u);
    TQPattern *t_kept = t_second;
    TQObject::releasePattern(t_second);
    EXPECT_EQ(TQPatternCacheGetCount(), t_nodes);
    EXPECT_EQ(t_held->references, 1u);
    // A pointer no entry holds is left as it is.
    TQObject::releasePattern(t_kept);
    EXPECT_EQ(t_kept, t_held);
    TQPatternRelease(t_held);
}

TEST_F(ObjectShape, AnImageThatMakesNoPatternKeepsNoUse)
{
    PatternImage *t_image = Place(new PatternImage, card, "pattern image");
    t_image->setId(2100);
    HiliteControl *t_one = Place(new HiliteControl, card, "one");
    uint32_t t_nodes = TQPatternCacheGetCount();
    t_image->refuse = true;
    EXPECT_EQ(TQObject::acquirePattern(2100, t_one), nullptr);
    EXPECT_EQ(TQObject::acquirePattern(2100, t_one), nullptr);
    EXPECT_EQ(TQPatternCacheGetCount(), t_nodes);
    // Once the image can make one, the next use gets it.
    t_image->refuse = false;
    TQPattern *t_pattern = TQObject::acquirePattern(2100, t_one);
    ASSERT_NE(t_pattern, nullptr);
    EXPECT_EQ(TQPatternCacheGetUseCount(t_pattern), 1u);
    TQObject::releasePattern(t_pattern);
    EXPECT_EQ(TQPatternCacheGetCount(), t_nodes);
}

// ---- snapshots ----

TEST_F(ObjectShape, SnapshotSizes)
{
    struct Case
    {
        TQRectangle card_rect;
        bool with_size;
        TQPoint size;
        float scale;
        uint32_t width, height;
    };
    const Case t_cases[] = {
        {TQRectangleMake(0, 0, 100, 50), false, {0, 0}, 2.0f, 200, 100},
        {TQRectangleMake(0, 0, 101, 51), false, {0, 0}, 1.5f, 152, 77},
        {TQRectangleMake(0, 0, 100, 200), true, {50, 50}, 1.0f, 50, 50},
    };
    for (const Case &t_case : t_cases)
    {
        card->setRect(t_case.card_rect);
        TQRectangle t_region;
        uint32_t t_width = 0, t_height = 0;
        ASSERT_TRUE(TQObjectSnapshotMeasure(card, nullptr, t_case.with_size ? &t_case.size : nullptr, t_case.scale,
                                            t_region, t_width, t_height));
        EXPECT_EQ(t_width, t_case.width);
        EXPECT_EQ(t_height, t_case.height);
        EXPECT_EQ(t_region.width, t_case.card_rect.width);
    }
    // A rectangle given cuts the region.
    card->setRect(TQRectangleMake(0, 0, 100, 100));
    TQRectangle t_cut = TQRectangleMake(50, 50, 100, 100), t_region;
    uint32_t t_width, t_height;
    ASSERT_TRUE(TQObjectSnapshotMeasure(card, &t_cut, nullptr, 1.0f, t_region, t_width, t_height));
    EXPECT_EQ(t_width, 50u);
    TQRectangle t_outside = TQRectangleMake(200, 200, 10, 10);
    EXPECT_FALSE(TQObjectSnapshotMeasure(card, &t_outside, nullptr, 1.0f, t_region, t_width, t_height));
    EXPECT_FALSE(TQObjectSnapshotMeasure(stack, nullptr, nullptr, 1.0f, t_region, t_width, t_height));
    // The bitmap has the measured size.
    TQImageBitmap *t_bitmap = card->snapshot(&t_cut, nullptr, 1.0f, false);
    ASSERT_NE(t_bitmap, nullptr);
    EXPECT_EQ(t_bitmap->width, 50u);
    EXPECT_EQ(t_bitmap->height, 50u);
    TQImageBitmapDestroy(t_bitmap);
}

}  // namespace
