// Images drawn through a recording context and into pixels: placement,
// scaling, flips, ink and blend, the placeholder, icon gravities, and the
// frame steps of animated pictures on a clock the test moves.
#include "tests/engine/objects/card-fixture.h"
#include "tests/engine/objects/image/formats/image-test-support.h"
#include "tests/engine/objects/recording-context.h"

#include "engine/objects/image/formats/image-rep.h"
#include "engine/objects/image/image-object.h"
#include "engine/render/graphics-context.h"
#include "engine/runtime/pending-messages.h"
#include "engine/script/exec-context.h"
#include "tests/support/platform-fixture.h"

#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>

namespace
{

// What drawImage and the fill calls were given.
class ImageRecorder : public RecordingContext
{
public:
    struct Drawn
    {
        TQImageDescriptor image;
        int16_t sx, sy;
        uint16_t width, height;
        int16_t dx, dy;
    };
    std::vector<Drawn> images;
    uint8_t ink = 0, opacity = 0;

    void drawImage(const TQImageDescriptor &image, int16_t sx, int16_t sy, uint16_t width, uint16_t height,
                   int16_t dx, int16_t dy) override
    {
        images.push_back(Drawn{image, sx, sy, width, height, dx, dy});
        add("drawImage");
    }
    void setFillStyle(int16_t style, TQPattern *, int16_t, int16_t) override { add("fill" + std::to_string(style)); }
    void setInk(uint8_t value) override { ink = value; }
    void setOpacity(uint8_t value) override { opacity = value; }
};

// A 1 x 1 GIF of three frames, black, white, black, 100 ms each.
std::vector<uint8_t> ThreeFrameGif()
{
    std::string t_frame = std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8) +
                          std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    std::string t_black = std::string("\x02\x02\x44\x01\x00", 5);
    std::string t_white = std::string("\x02\x02\x4C\x01\x00", 5);
    std::string t_all = std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) +
                        std::string("\x00\x00\x00\xFF\xFF\xFF", 6) + t_frame + t_black + t_frame + t_white + t_frame +
                        t_black + ";";
    return std::vector<uint8_t>(t_all.begin(), t_all.end());
}

double s_now = 50.0;

class ImageDrawing : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        static const TQEngineClock s_clock = {[](void *) { return s_now; }, [](void *, double) { return false; },
                                              nullptr};
        TQEngineSetClock(&s_clock);
        g_ui_driver = &driver;
        m_saved_system = g_system_interface;
        g_system_interface = &m_system;
        card = NewCard(stack, "card");
    }
    void TearDown() override
    {
        g_ui_driver = nullptr;
        // A message armed the real interrupt alarm: it must not go off in a later test.
        m_system.alarm(0.0);
        g_system_interface = m_saved_system;
        TQEngineSetClock(nullptr);
        CardFixture::TearDown();
    }

    // Red, green, blue over a black, transparent, white row, at 10,10.
    TQImage *SmallImage()
    {
        TQImage *t_image = Place(new TQImage, card, "i");
        t_image->setFlag(true, kTQObjectFlagVisible);
        TQImageBitmap *t_bitmap =
            MakeBitmap(3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0x00000000, 0xFFFFFFFF});
        EXPECT_TRUE(t_image->setBitmap(t_bitmap, true));
        TQImageBitmapDestroy(t_bitmap);
        t_image->setRect(TQRectangleMake(10, 10, 3, 2));
        return t_image;
    }
    TQImage *AnimatedImage()
    {
        TQImage *t_image = Place(new TQImage, card, "g");
        t_image->setFlag(true, kTQObjectFlagVisible);
        std::vector<uint8_t> t_gif = ThreeFrameGif();
        EXPECT_TRUE(t_image->setEncodedData(t_gif.data(), uint32_t(t_gif.size())));
        t_image->applyNewGeometry();
        return t_image;
    }
    // Due times of the image's pending "internal", in milliseconds from now.
    std::vector<double> FramesDue()
    {
        std::vector<double> t_due;
        for (uindex_t i = 0; i < driver.getPendingMessageCount(); i++)
        {
            const TQPendingMessage &t_message = driver.getPendingMessage(i);
            if (NativeText(TQNameGetString(t_message.message)) == "internal")
                t_due.push_back(std::round((t_message.due_time - s_now) * 1000));
        }
        return t_due;
    }

    TQUIDriver driver;
    testsupport::PlatformSystemInterface m_system;
    TQSystemInterface *m_saved_system = nullptr;
    TQCard *card = nullptr;
};

// The shown picture's point under the dirty rectangle lands on it; a
// control of another size than the picture scales, a flip mirrors.
TEST_F(ImageDrawing, FramesLandUnderTheDirtyRectangle)
{
    struct Case
    {
        TQRectangle rect;
        TQRectangle dirty;
        uint8_t flags;
        float a, d;
        int16_t sx, sy;
        uint16_t width, height;
    };
    const Case t_cases[] = {
        {TQRectangleMake(10, 10, 3, 2), TQRectangleMake(0, 0, 100, 100), 0, 0, 0, 0, 0, 3, 2},
        {TQRectangleMake(10, 10, 3, 2), TQRectangleMake(11, 11, 100, 100), 0, 0, 0, 1, 1, 2, 1},
        {TQRectangleMake(10, 10, 6, 4), TQRectangleMake(0, 0, 100, 100), 1, 2, 2, 0, 0, 6, 4},
        {TQRectangleMake(10, 10, 6, 4), TQRectangleMake(13, 12, 2, 1), 1, 2, 2, 3, 2, 2, 1},
    };
    for (const Case &t_case : t_cases)
    {
        TQImage *t_image = SmallImage();
        t_image->setRect(t_case.rect);
        ImageRecorder t_context;
        t_image->draw(&t_context, t_case.dirty, false, false);
        ASSERT_EQ(t_context.images.size(), 1u) << t_context.joined();
        const ImageRecorder::Drawn &t_drawn = t_context.images[0];
        SCOPED_TRACE(std::to_string(t_case.rect.width) + " at " + std::to_string(t_case.dirty.x));
        EXPECT_EQ(t_drawn.image.flags, t_case.flags);
        if (t_case.flags != 0)
        {
            EXPECT_FLOAT_EQ(t_drawn.image.transform.a, t_case.a);
            EXPECT_FLOAT_EQ(t_drawn.image.transform.d, t_case.d);
        }
        EXPECT_EQ(t_drawn.sx, t_case.sx);
        EXPECT_EQ(t_drawn.sy, t_case.sy);
        EXPECT_EQ(t_drawn.width, t_case.width);
        EXPECT_EQ(t_drawn.height, t_case.height);
        EXPECT_EQ(t_drawn.dx, t_case.rect.x + t_case.sx);
        EXPECT_EQ(t_drawn.dy, t_case.rect.y + t_case.sy);
        EXPECT_NE(t_drawn.image.image, nullptr);
    }
}

// A picture from a file flips only as it is shown: about its centre.
TEST_F(ImageDrawing, FileReferencesFlipWhenShown)
{
    char t_path[] = "/tmp/image-drawing-XXXXXX";
    int t_fd = mkstemp(t_path);
    ASSERT_GE(t_fd, 0);
    std::vector<uint8_t> t_gif = ThreeFrameGif();
    ASSERT_EQ(write(t_fd, t_gif.data(), t_gif.size()), ssize_t(t_gif.size()));
    close(t_fd);
    TQImage *t_image = Place(new TQImage, card, "f");
    TQStringRef t_name = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString(t_path, t_name));
    EXPECT_TRUE(t_image->setFileName(t_name));
    TQValueRelease(t_name);
    t_image->setRect(TQRectangleMake(5, 5, 1, 1));
    struct Case
    {
        bool horizontal;
        float a, d, tx, ty;
    };
    for (const Case &t_case : {Case{true, -1, 1, 1, 0}, Case{false, -1, -1, 1, 1}})
    {
        ASSERT_TRUE(t_image->flip(t_case.horizontal));
        ImageRecorder t_context;
        t_image->draw(&t_context, TQRectangleMake(0, 0, 100, 100), false, false);
        ASSERT_EQ(t_context.images.size(), 1u) << t_context.joined();
        const TQImageDescriptor &t_drawn = t_context.images[0].image;
        EXPECT_EQ(t_drawn.flags, kTQImageDescriptorHasTransform);
        EXPECT_FLOAT_EQ(t_drawn.transform.a, t_case.a);
        EXPECT_FLOAT_EQ(t_drawn.transform.d, t_case.d);
        EXPECT_FLOAT_EQ(t_drawn.transform.tx, t_case.tx);
        EXPECT_FLOAT_EQ(t_drawn.transform.ty, t_case.ty);
    }
    unlink(t_path);
}

// Ink and blend reach the context unless the caller draws without ink; a
// border or bitmap-less picture with a name changes what is drawn.
TEST_F(ImageDrawing, InkBlendBorderAndPlaceholder)
{
    TQImage *t_image = SmallImage();
    t_image->setInk(9);
    t_image->setOpacity(50);
    ImageRecorder t_context;
    t_image->draw(&t_context, TQRectangleMake(0, 0, 100, 100), false, false);
    EXPECT_EQ(t_context.ink, 9);
    EXPECT_EQ(t_context.opacity, 127);
    EXPECT_EQ(t_context.joined(), "drawImage");

    ImageRecorder t_no_ink;
    t_image->draw(&t_no_ink, TQRectangleMake(0, 0, 100, 100), false, true);
    EXPECT_EQ(t_no_ink.ink, 0);

    t_image->setFlag(true, kTQObjectFlagShowBorder);
    ImageRecorder t_bordered;
    t_image->draw(&t_bordered, TQRectangleMake(0, 0, 100, 100), false, false);
    EXPECT_EQ(t_bordered.log.front(), "beginLayer");
    EXPECT_EQ(t_bordered.log.back(), "endLayer");
    EXPECT_GT(t_bordered.log.size(), 3u) << t_bordered.joined();

    // Named but not there: stippled, then solid again. Unnamed: nothing.
    TQImage *t_missing = Place(new TQImage, card, "m");
    t_missing->setRect(TQRectangleMake(0, 0, 20, 20));
    TQStringRef t_name = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("/nonexistent/none.png", t_name));
    (void)t_missing->setFileName(t_name);
    TQValueRelease(t_name);
    ImageRecorder t_placeholder;
    t_missing->draw(&t_placeholder, TQRectangleMake(0, 0, 100, 100), false, false);
    EXPECT_EQ(t_placeholder.joined(), "fill0 fill3 fillRect fill0");
    (void)t_missing->setFileName(kTQEmptyString);
    ImageRecorder t_nothing;
    t_missing->draw(&t_nothing, TQRectangleMake(0, 0, 100, 100), false, false);
    EXPECT_EQ(t_nothing.joined(), "");
}

// Into real pixels: doubled, mirrored and half blended.
TEST_F(ImageDrawing, PixelsOffScreen)
{
    constexpr int kSide = 32;
    struct Case
    {
        const char *name;
        uint8_t flip;
        uint8_t blend;
        int x, y;
        uint32_t pixel;
    };
    const Case t_cases[] = {
        {"top left red", 0, 100, 10, 10, 0xFFFF0000},
        {"doubled red", 0, 100, 11, 11, 0xFFFF0000},
        {"doubled green", 0, 100, 13, 10, 0xFF00FF00},
        {"blue at the right", 0, 100, 15, 11, 0xFF0000FF},
        {"transparent shows the page", 0, 100, 12, 13, 0xFFFFFFFF},
        {"white bottom right", 0, 100, 15, 13, 0xFFFFFFFF},
        {"black bottom left", 0, 100, 10, 13, 0xFF000000},
        {"outside untouched", 0, 100, 16, 10, 0xFFFFFFFF},
        {"mirrored blue", 1, 100, 10, 10, 0xFF0000FF},
        {"mirrored red", 1, 100, 15, 10, 0xFFFF0000},
    };
    for (const Case &t_case : t_cases)
    {
        TQImage *t_image = SmallImage();
        if (t_case.flip != 0)
        {
            ASSERT_TRUE(t_image->flip(t_case.flip == 1));
        }
        t_image->setRect(TQRectangleMake(10, 10, 6, 4));
        t_image->setOpacity(t_case.blend);
        std::vector<uint32_t> t_pixels(size_t(kSide) * kSide, 0xFFFFFFFF);
        {
            TQGraphicsContext t_context(kSide, kSide, kSide * 4, t_pixels.data(), true);
            t_image->draw(&t_context, TQRectangleMake(0, 0, kSide, kSide), false, false);
        }
        EXPECT_EQ(t_pixels[size_t(t_case.y) * kSide + size_t(t_case.x)], t_case.pixel) << t_case.name;
    }

    // Half blended red over white.
    TQImage *t_image = SmallImage();
    t_image->setOpacity(50);
    std::vector<uint32_t> t_pixels(size_t(kSide) * kSide, 0xFFFFFFFF);
    {
        TQGraphicsContext t_context(kSide, kSide, kSide * 4, t_pixels.data(), true);
        t_image->draw(&t_context, TQRectangleMake(0, 0, kSide, kSide), false, false);
    }
    uint32_t t_blended = t_pixels[10 * kSide + 10];
    EXPECT_EQ(t_blended >> 16 & 0xFF, 0xFFu);
    EXPECT_NEAR(double(t_blended >> 8 & 0xFF), 128, 2);
    EXPECT_NEAR(double(t_blended & 0xFF), 128, 2);
}

// Icons: every gravity places the 3 x 2 picture in a 20 x 10 rectangle at
// 100,50; the resize gravities stretch it over the rectangle.
TEST_F(ImageDrawing, IconGravities)
{
    struct Case
    {
        uint32_t gravity;
        int16_t dx, dy;
        float a, d;
    };
    const Case t_cases[] = {
        {0, 100, 54, 1, 1},   {1, 100, 54, 1, 1},  {2, 109, 50, 1, 1},  {3, 117, 54, 1, 1},
        {4, 109, 58, 1, 1},   {5, 100, 50, 1, 1},  {6, 117, 50, 1, 1},  {7, 100, 58, 1, 1},
        {8, 117, 58, 1, 1},   {9, 109, 54, 1, 1},  {10, 100, 50, 20.0f / 3, 5}, {11, 100, 50, 20.0f / 3, 5},
        {12, 100, 50, 20.0f / 3, 5},
    };
    TQImage *t_image = SmallImage();
    t_image->setFlag(true, kTQObjectFlagShowBorder);
    for (const Case &t_case : t_cases)
    {
        ImageRecorder t_context;
        t_image->drawInRect(&t_context, TQRectangleMake(100, 50, 20, 10), t_case.gravity);
        ASSERT_EQ(t_context.images.size(), 1u) << t_case.gravity;
        const ImageRecorder::Drawn &t_drawn = t_context.images[0];
        EXPECT_EQ(t_drawn.dx, t_case.dx) << t_case.gravity;
        EXPECT_EQ(t_drawn.dy, t_case.dy) << t_case.gravity;
        float t_a = t_drawn.image.flags != 0 ? t_drawn.image.transform.a : 1;
        float t_d = t_drawn.image.flags != 0 ? t_drawn.image.transform.d : 1;
        EXPECT_FLOAT_EQ(t_a, t_case.a) << t_case.gravity;
        EXPECT_FLOAT_EQ(t_d, t_case.d) << t_case.gravity;
        // Icons draw no border, and the control keeps its own.
        EXPECT_EQ(t_context.joined(), "drawImage");
    }
    EXPECT_NE(t_image->getFlags() & kTQObjectFlagShowBorder, 0u);

    ImageRecorder t_centred;
    t_image->drawCentered(&t_centred, 50, 50, false);
    ASSERT_EQ(t_centred.images.size(), 1u);
    EXPECT_EQ(t_centred.images[0].dx, 49);
    EXPECT_EQ(t_centred.images[0].dy, 49);
}

// Frames step through the ends by palindrome or wrap, and the repeat count
// stops them where they are.
TEST_F(ImageDrawing, FrameSteps)
{
    struct Case
    {
        bool palindrome;
        int16_t repeats;
        const char *frames;
    };
    const Case t_cases[] = {
        {false, -1, "1 2 0 1 2 0 1 2"},
        {true, -1, "1 2 1 0 1 2 1 0"},
        {false, 2, "1 2 0 1 2 2 2 2"},
        {true, 1, "1 2 2 2 2 2 2 2"},
    };
    for (const Case &t_case : t_cases)
    {
        TQImage *t_image = AnimatedImage();
        ASSERT_EQ(t_image->getFrameCount(), 3u);
        t_image->setFlag(t_case.palindrome, kTQImageFlagPalindromeFrames);
        t_image->setRepeatCount(t_case.repeats);
        std::string t_frames;
        for (int i = 0; i < 8; i++)
        {
            t_image->advanceFrame();
            t_frames += (t_frames.empty() ? "" : " ") + std::to_string(t_image->getCurrentFrame());
        }
        EXPECT_EQ(t_frames, t_case.frames) << t_case.palindrome << " " << t_case.repeats;
    }
}

// The first draw arms the "internal" timer with the frame's delay; each tick
// advances and schedules the next; an exhausted repeat count schedules
// nothing; a hidden image does not step.
TEST_F(ImageDrawing, AnimationOnTheClock)
{
    TQImage *t_image = AnimatedImage();
    EXPECT_EQ(t_image->getRepeatCount(), -1);
    ImageRecorder t_context;
    t_image->draw(&t_context, TQRectangleMake(0, 0, 100, 100), false, false);
    EXPECT_EQ(FramesDue(), std::vector<double>{100});
    // A second draw before the tick does not schedule again.
    t_image->draw(&t_context, TQRectangleMake(0, 0, 100, 100), false, false);
    EXPECT_EQ(FramesDue(), std::vector<double>{100});

    s_now += 0.1;
    t_image->timer(TQNAME("internal"), nullptr);
    EXPECT_EQ(t_image->getCurrentFrame(), 1);
    EXPECT_EQ(FramesDue().back(), 100);

    t_image->setRepeatCount(1);
    t_image->timer(TQNAME("Internal"), nullptr);
    EXPECT_EQ(t_image->getCurrentFrame(), 2);
    size_t t_pending = FramesDue().size();
    t_image->timer(TQNAME("internal"), nullptr);
    EXPECT_EQ(t_image->getCurrentFrame(), 2);
    EXPECT_EQ(t_image->getRepeatsLeft(), 0);
    EXPECT_EQ(FramesDue().size(), t_pending);

    t_image->setRepeatCount(-1);
    t_image->setFlag(false, kTQObjectFlagVisible);
    t_image->timer(TQNAME("internal"), nullptr);
    EXPECT_EQ(t_image->getCurrentFrame(), 2);
}

// "best" quality draws a copy resampled to the control's size without a
// transform, made once while the size stays; other qualities scale as
// they draw.
TEST_F(ImageDrawing, BestQualityResamplesOnceAtTheControlSize)
{
    TQImage *t_image = SmallImage();
    t_image->setRect(TQRectangleMake(10, 10, 6, 4));
    t_image->setResizeQuality(2);
    ImageRecorder t_context;
    t_image->draw(&t_context, TQRectangleMake(0, 0, 100, 100), false, false);
    TQImageRep *t_first = nullptr;
    bool t_has_transform = true;
    TQGAffineTransform t_transform{};
    t_image->getDrawRepresentation(t_first, t_has_transform, t_transform);
    EXPECT_FALSE(t_has_transform);
    EXPECT_NE(t_first, t_image->getRepresentation());
    t_image->draw(&t_context, TQRectangleMake(0, 0, 100, 100), false, false);
    TQImageRep *t_again = nullptr;
    t_image->getDrawRepresentation(t_again, t_has_transform, t_transform);
    EXPECT_EQ(t_again, t_first);
    ASSERT_EQ(t_context.images.size(), 2u);
    for (const ImageRecorder::Drawn &t_drawn : t_context.images)
    {
        EXPECT_EQ(t_drawn.image.flags & kTQImageDescriptorHasTransform, 0);
        EXPECT_EQ(TQGImageGetWidth(t_drawn.image.image), 6u);
        EXPECT_EQ(TQGImageGetHeight(t_drawn.image.image), 4u);
    }

    // A new size makes a new copy; a mirrored one is a copy of its own. The
    // pixels tell the copies apart: a freed copy's address may be reused.
    t_image->setRect(TQRectangleMake(10, 10, 9, 6));
    t_image->draw(&t_context, TQRectangleMake(0, 0, 100, 100), false, false);
    EXPECT_EQ(TQGImageGetWidth(t_context.images.back().image.image), 9u);
    uint32_t t_corner = 0;
    ASSERT_TRUE(TQGImageGetPixel(t_context.images.back().image.image, 0, 0, t_corner));
    ASSERT_TRUE(t_image->flip(true));
    t_image->draw(&t_context, TQRectangleMake(0, 0, 100, 100), false, false);
    TQImageRep *t_mirrored = nullptr;
    t_image->getDrawRepresentation(t_mirrored, t_has_transform, t_transform);
    EXPECT_FALSE(t_has_transform);
    EXPECT_NE(t_mirrored, t_image->getRepresentation());
    EXPECT_EQ(TQGImageGetWidth(t_context.images.back().image.image), 9u);
    uint32_t t_mirrored_corner = 0;
    ASSERT_TRUE(TQGImageGetPixel(t_context.images.back().image.image, 0, 0, t_mirrored_corner));
    EXPECT_NE(t_mirrored_corner, t_corner);

    t_image->setResizeQuality(1);
    t_image->draw(&t_context, TQRectangleMake(0, 0, 100, 100), false, false);
    EXPECT_NE(t_context.images.back().image.flags & kTQImageDescriptorHasTransform, 0);
    EXPECT_EQ(TQGImageGetWidth(t_context.images.back().image.image), 3u);
}

// On an open image a repeat count restarts the animation from the next
// frame; hiding stops it unless alwaysBuffer is set, showing starts it.
TEST_F(ImageDrawing, RepeatCountAndVisibilityRestartTheAnimation)
{
    TQImage *t_image = AnimatedImage();
    t_image->open();
    EXPECT_EQ(FramesDue(), std::vector<double>{});
    t_image->setRepeatCount(2);
    EXPECT_EQ(t_image->getCurrentFrame(), 1);
    EXPECT_EQ(FramesDue(), std::vector<double>{100});

    TQExecContext t_ctxt;
    t_image->setVisibleProperty(t_ctxt, 0, false);
    EXPECT_EQ(FramesDue(), std::vector<double>{});
    t_image->setVisibleProperty(t_ctxt, 0, true);
    EXPECT_EQ(FramesDue(), std::vector<double>{100});

    t_image->setFlag(true, kTQImageFlagAlwaysBuffer);
    t_image->setVisibleProperty(t_ctxt, 0, false);
    EXPECT_EQ(FramesDue(), std::vector<double>{100});
    t_image->setVisibleProperty(t_ctxt, 0, true);

    // A count of 0 leaves the frame where it is.
    t_image->setRepeatCount(0);
    EXPECT_EQ(t_image->getCurrentFrame(), 1);
    t_image->close();
}

}  // namespace
