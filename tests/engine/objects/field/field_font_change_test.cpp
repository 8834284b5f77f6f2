// An open field takes a font set by script at once: its text is measured and
// laid out again in it, and a field that sets no style measures as plain.
#include "tests/engine/objects/field/open-field-fixture.h"

#include "engine/render/text-style.h"
#include "engine/script/exec-context.h"

namespace
{

class FieldFontChange : public OpenFieldFixture
{
protected:
    void SetUp() override
    {
        OpenFieldFixture::SetUp();
        field->setRect(TQRectangleMake(0, 0, 2000, 200));
        field->setFlag(true, kTQFieldFlagDontWrap);
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString("Hello wide world", t_text));
        ASSERT_TRUE(field->setPlainText(0, t_text));
        TQValueRelease(t_text);
        field->layoutAll(true);
    }
    TQExecContext ctxt;
};

TEST_F(FieldFontChange, TextSizeAndFontSetByScriptLayTheTextOutAgain)
{
    const int32_t t_at_12 = field->getFormattedWidth();
    ASSERT_GT(t_at_12, 0);
    const uint16_t t_size = 24;
    field->setTextSizeProperty(ctxt, &t_size);
    const int32_t t_at_24 = field->getFormattedWidth();
    EXPECT_GT(t_at_24, t_at_12 * 18 / 10) << t_at_12;
    EXPECT_LT(t_at_24, t_at_12 * 22 / 10) << t_at_12;

    field->setTextFontProperty(ctxt, TQSTR("DejaVu Sans Mono"));
    // Sixteen characters of a monospaced face of 24 pixels, 0.6 em each.
    EXPECT_NEAR(field->getFormattedWidth(), 16 * 24 * 0.6, 16) << t_at_24;
}

TEST_F(FieldFontChange, NoStyleMeasuresAsPlain)
{
    const int32_t t_unset = field->getFormattedWidth();
    field->setTextStyleProperty(ctxt, kTQTextStylePlain);
    EXPECT_EQ(field->getFormattedWidth(), t_unset);
    field->setTextStyleProperty(ctxt, uint16_t(kTQTextStyleWeightMedium | (kTQTextStyleWidthCondensed << 4)));
    EXPECT_LT(field->getFormattedWidth(), t_unset);
}

}  // namespace
