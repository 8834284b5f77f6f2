// A stack's window shape: made from the alpha of the image windowShape
// names, handed to the window, rebuilt in place, and let go with the window
// or when the shape is cleared. A fake platform records what it is asked.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/script/exec-context.h"

#include <string>
#include <vector>

// The fake platform's record: which mask it was made from.
struct TQStackWindowShape
{
    uint32_t width;
    uint32_t height;
    uint8_t first_alpha;
};

namespace
{

constexpr uint32_t kPropWindowShape = 372;

std::vector<std::string> s_calls;
TQWindowId s_next_window = 0x100;
int s_live_shapes = 0;

bool CreateWindow(TQStack *stack)
{
    s_calls.push_back("create");
    stack->setWindow(s_next_window++);
    // As the platform does: a new window loads its shape.
    (void)stack->loadWindowShape();
    return true;
}

TQRectangle WindowRect(TQStack *stack)
{
    return stack->getRect();
}

void DestroyWindow(TQStack *stack)
{
    s_calls.push_back("destroy");
    stack->setWindow(0);
}

TQStackWindowShape *CreateShape(const TQImageBitmap *bitmap)
{
    if (!bitmap->hasTransparency)
        return nullptr;
    s_live_shapes++;
    return new TQStackWindowShape{bitmap->width, bitmap->height, uint8_t(bitmap->pixels[0] >> 24)};
}

void FreeShape(TQStackWindowShape *shape)
{
    s_live_shapes--;
    delete shape;
}

void ApplyShape(TQStack *stack)
{
    TQStackWindowShape *t_shape = stack->getWindowShapeRecord();
    s_calls.push_back(t_shape == nullptr ? "unshaped"
                                         : "shaped " + std::to_string(t_shape->width) + "x" +
                                               std::to_string(t_shape->height) + " " +
                                               std::to_string(t_shape->first_alpha));
}

class WindowShapeTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        s_calls.clear();
        s_live_shapes = 0;
        TQStackPlatformSeam t_seam{};
        t_seam.create_window = CreateWindow;
        t_seam.destroy_window = DestroyWindow;
        t_seam.get_window_rect = WindowRect;
        t_seam.create_window_shape = CreateShape;
        t_seam.free_window_shape = FreeShape;
        t_seam.apply_window_shape = ApplyShape;
        s_seam = t_seam;
        TQStackSetPlatformSeam(&s_seam);
        card = NewCard(stack, "card");
    }
    void TearDown() override
    {
        CardFixture::TearDown();
        TQStackSetPlatformSeam(nullptr);
        // Every record made went with its stack.
        EXPECT_EQ(s_live_shapes, 0);
    }
    // An image of 40 x 20 pixels whose left half has the alpha, the right
    // half opaque.
    TQImage *NewImage(const char *tag, uint8_t alpha)
    {
        TQImage *t_image = Place(new TQImage, card, tag);
        t_image->setRect(TQRectangleMake(0, 0, 40, 20));
        TQImageBitmap *t_bitmap = nullptr;
        EXPECT_TRUE(TQImageBitmapCreate(40, 20, t_bitmap));
        for (uint32_t y = 0; y < 20; y++)
            for (uint32_t x = 0; x < 40; x++)
                t_bitmap->pixels[y * 40 + x] = (uint32_t(x < 20 ? alpha : 255) << 24) | 0x0000ff;
        TQImageBitmapCheckTransparency(t_bitmap);
        EXPECT_TRUE(t_image->setBitmap(t_bitmap, true));
        TQImageBitmapDestroy(t_bitmap);
        return t_image;
    }
    bool SetShape(uint32_t id)
    {
        TQExecContext t_ctxt;
        TQExecValue t_value = TQExecValueMakeNone();
        t_value.type = kTQExecTypeString;
        EXPECT_TRUE(TQStringCreateWithCString(std::to_string(id).c_str(), t_value.payload.stringref));
        return stack->setProperty(t_ctxt, 0, kPropWindowShape, nullptr, false, t_value);
    }
    void Open()
    {
        stack->setRect(TQRectangleMake(0, 0, 200, 100));
        stack->setFlag(true, kTQObjectFlagVisible);
        ASSERT_TRUE(stack->ensureWindow());
        ASSERT_TRUE(stack->openHeadless());
    }

    TQCard *card = nullptr;
    static inline TQStackPlatformSeam s_seam{};
};

TEST_F(WindowShapeTest, AnImageWithTransparencyShapesTheWindowItIsMadeFor)
{
    TQImage *t_image = NewImage("mask", 0);
    ASSERT_TRUE(SetShape(t_image->getId()));
    // Closed: only the id and the decorations are stored.
    EXPECT_FALSE(stack->hasWindowShape());
    EXPECT_TRUE(s_calls.empty());
    Open();
    ASSERT_TRUE(stack->hasWindowShape());
    EXPECT_EQ(s_calls, (std::vector<std::string>{"create", "shaped 40x20 0"}));

    // A new image while shaped: rebuilt in place, the window stays.
    TQImage *t_other = NewImage("other", 9);
    s_calls.clear();
    ASSERT_TRUE(SetShape(t_other->getId()));
    EXPECT_EQ(s_calls, (std::vector<std::string>{"shaped 40x20 9"}));
    EXPECT_EQ(s_live_shapes, 1);

    // A scaled stack's mask is scaled with it.
    s_calls.clear();
    stack->setScaleFactor(2);
    ASSERT_FALSE(s_calls.empty());
    EXPECT_EQ(s_calls.back(), "shaped 80x40 9");
    stack->setScaleFactor(1);
    EXPECT_EQ(s_calls.back(), "shaped 40x20 9");
    EXPECT_EQ(s_live_shapes, 1);

    // Cleared: a new window without a shape.
    s_calls.clear();
    ASSERT_TRUE(SetShape(0));
    EXPECT_FALSE(stack->hasWindowShape());
    EXPECT_EQ(s_calls, (std::vector<std::string>{"destroy", "create"}));
    EXPECT_EQ(s_live_shapes, 0);
}

TEST_F(WindowShapeTest, AnOpenStackTakesANewWindowForItsFirstShape)
{
    Open();
    TQImage *t_image = NewImage("mask", 0);
    s_calls.clear();
    ASSERT_TRUE(SetShape(t_image->getId()));
    EXPECT_EQ(s_calls, (std::vector<std::string>{"destroy", "create", "shaped 40x20 0"}));
    // The window going lets the record go.
    stack->destroyWindow();
    EXPECT_FALSE(stack->hasWindowShape());
    EXPECT_EQ(s_live_shapes, 0);
}

TEST_F(WindowShapeTest, NoImageOrAnOpaqueOneLeavesTheWindowUnshaped)
{
    TQImage *t_opaque = NewImage("opaque", 255);
    Open();
    for (uint32_t t_id : {t_opaque->getId(), 9999u})
    {
        s_calls.clear();
        ASSERT_TRUE(SetShape(t_id));
        EXPECT_FALSE(stack->hasWindowShape()) << t_id;
        EXPECT_EQ(s_calls, (std::vector<std::string>{"destroy", "create"})) << t_id;
    }
}

}  // namespace
