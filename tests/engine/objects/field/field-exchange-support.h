// A field to fill with plain text and style by hand, for the tests of text
// leaving and entering as HTML and RTF.
#pragma once

#include "engine/objects/field/field.h"
#include "engine/objects/field/paragraph.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace fieldtest
{

// ASCII as it is, anything else as <U+XXXX>.
inline std::string Visible(const char16_t *chars, size_t length)
{
    std::string t_out;
    for (size_t i = 0; i < length; i++)
    {
        if (chars[i] >= 32 && chars[i] < 128)
            t_out.push_back(char(chars[i]));
        else
        {
            char t_buffer[16];
            snprintf(t_buffer, sizeof(t_buffer), "<U+%04X>", unsigned(chars[i]));
            t_out += t_buffer;
        }
    }
    return t_out;
}

inline std::string Visible(const std::u16string &text)
{
    return Visible(text.data(), text.size());
}

class ExchangeTest : public ::testing::Test
{
protected:
    TQField m_field;

    void SetText(const std::u16string &text)
    {
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(text.data()), uindex_t(text.size()),
                                            t_text));
        ASSERT_TRUE(m_field.setPlainText(0, t_text));
        TQValueRelease(t_text);
    }

    TQParagraph *Paragraph(size_t index)
    {
        TQParagraph *t_each = m_field.getCardParagraphs(0);
        for (size_t i = 0; i < index; i++)
            t_each = t_each->nextParagraph();
        return t_each;
    }

    // Takes the ring as the field's text.
    void Take(TQParagraph *ring)
    {
        ASSERT_NE(ring, nullptr);
        ASSERT_TRUE(m_field.setCardParagraphs(ring, 0));
    }
};

}  // namespace fieldtest
