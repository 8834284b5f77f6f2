// The computed font: inherited attributes, sharing with the owner, the
// "(Default)" name, and the font's life while the object is open.

#include "tests/engine/objects/stack_fixture.h"

#include "engine/objects/object/property-table.h"
#include "engine/render/font.h"
#include "engine/render/render-platform.h"
#include "graphics/paint.h"
#include "platform/linux/font-table.h"

namespace
{

using stacktest::StackFixture;

class ObjectFont : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        static const TQRenderPlatformSeam kPlatform = {TQLinuxFontTableCreate,
                                                       []() -> TQTheme * { return nullptr; }};
        TQRenderSetPlatformSeam(&kPlatform);
        TQObjectInstallGeometrySeams();
        TQFontInitialize();
        ASSERT_TRUE(TQGraphicsInitialize());
        stack = MainStack("S");
        card = AddCard(stack, "C");
    }
    void TearDown() override
    {
        TQObjectRemoveGeometrySeams();
        TQRenderSetPlatformSeam(nullptr);
        TQGraphicsFinalize();
        StackFixture::TearDown();
    }

    std::string FontName(TQFont *font) { return stacktest::Text(TQFontGetName(font)); }

    TQStack *stack = nullptr;
    stacktest::Card *card = nullptr;
};

TEST_F(ObjectFont, LegacyObjectsShareTheirOwnersFont)
{
    stack->setTheme(kTQThemeLegacy, 0);
    stack->setFontAttributes(7, TQNAME("DejaVu Sans"), 18, 0x57);
    card->open();
    ASSERT_NE(card->getFont(), nullptr);
    EXPECT_TRUE(card->sharesOwnerFont());
    // The stack's font was computed for the card and dropped again: the card
    // holds the only reference.
    EXPECT_EQ(stack->getFont(), nullptr);
    EXPECT_EQ(FontName(card->getFont()), "DejaVu Sans");
    EXPECT_EQ(TQFontGetSize(card->getFont()), 18u);
    EXPECT_EQ(TQFontGetFlags(card->getFont()), kTQFontFlagBold);
    EXPECT_GT(TQFontGetAscent(card->getFont()), 0);

    // An attribute of its own makes the card independent.
    card->setFontAttributes(4, nullptr, 10, 0);
    EXPECT_TRUE(card->updateFont(nullptr, false));
    EXPECT_EQ(TQFontGetSize(card->getFont()), 10u);
    EXPECT_EQ(FontName(card->getFont()), "DejaVu Sans");

    TQRectangle t_rect = card->measureText(TQSTR("Hello"));
    EXPECT_EQ(t_rect.x, 0);
    EXPECT_LT(t_rect.y, 0);
    EXPECT_GT(t_rect.width, 20);
    EXPECT_EQ(t_rect.height, uint16_t(TQFontGetAscent(card->getFont()) + TQFontGetDescent(card->getFont())));
    card->close();
    EXPECT_EQ(card->getFont(), nullptr);
}

TEST_F(ObjectFont, TheDefaultNameIsHelveticaAt14WithoutAThemeFont)
{
    stack->setFontAttributes(1, TQNAME("(default)"), 0, 0);
    TQFont *t_font = nullptr;
    stack->copyFont(t_font);  // closed: a temporary font handed over
    ASSERT_NE(t_font, nullptr);
    EXPECT_EQ(stack->getFont(), nullptr);
    EXPECT_EQ(FontName(t_font), "Helvetica");
    EXPECT_EQ(TQFontGetSize(t_font), 14u);
    TQFontRelease(t_font);
    // Nothing set anywhere: the attributes' default.
    stack->clearFontAttributes();
    stack->open();
    EXPECT_EQ(FontName(stack->getFont()), "Helvetica");
    EXPECT_EQ(TQFontGetSize(stack->getFont()), 14u);
    stack->close();
}

TEST_F(ObjectFont, OneKeyOneRecord)
{
    stack->setFontAttributes(7, TQNAME("DejaVu Sans"), 12, 0x55);
    card->setFontAttributes(7, TQNAME("DejaVu Sans"), 12, 0x55);
    stack->open();
    card->open();
    EXPECT_EQ(stack->getFont(), card->getFont());
    EXPECT_EQ(stack->getFont()->references, 2u);
    card->close();
    stack->close();
}

}  // namespace
