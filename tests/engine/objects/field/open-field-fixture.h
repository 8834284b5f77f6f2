// A card holding an open field in DejaVu Sans 12, whose text the desktop's
// fonts measure.
#pragma once

#include "tests/engine/objects/card-fixture.h"
#include "tests/engine/objects/field/field-test-support.h"
#include "tests/engine/objects/field/real-fonts.h"

#include "engine/objects/field/field.h"

#include <memory>
#include <string>
#include <vector>

class OpenFieldFixture : public CardFixture
{
protected:
    void SetUp() override
    {
        // Text measures through the font layer's own drawer.
        TQFontInitialize();
        CardFixture::SetUp();
        fonts.install();
        TQCard *t_card = NewCard(stack, "one");
        field = Place(new TQField, t_card, "field");
        field->setFontAttributes(7, TQNAME("DejaVu Sans"), 12, 0);
        field->open();
        ASSERT_NE(field->getFont(), nullptr);
    }
    void TearDown() override
    {
        field->close();
        CardFixture::TearDown();
    }

    // The text, plain, laid out anew.
    void FillText(const char *text)
    {
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(text, t_text));
        ASSERT_TRUE(field->setPlainText(0, t_text));
        TQValueRelease(t_text);
        field->layoutAll(true);
    }

    // A paragraph of the field, open in its font, with runs cut at the offsets.
    std::unique_ptr<TQParagraph> OpenParagraph(const std::u16string &text, std::vector<int32_t> cuts = {})
    {
        auto t_paragraph = fieldtest::MakeParagraph(text, std::move(cuts));
        t_paragraph->setParent(field);
        t_paragraph->open(field->getFont());
        return t_paragraph;
    }

    RealFontsInstalled fonts;
    TQField *field = nullptr;
};
