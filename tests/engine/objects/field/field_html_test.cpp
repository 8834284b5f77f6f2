// HTML text of fields: the writer's exact dialect, the reader's handling of
// ordinary and broken HTML, and round trips that keep every attribute.
#include "tests/engine/objects/field/field-exchange-support.h"
#include "tests/engine/objects/field/field-test-support.h"

#include "engine/objects/field/field-html.h"
#include "engine/objects/field/field.h"
#include "engine/objects/field/text-block.h"
#include "engine/render/text-style.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <string>
#include <vector>

using namespace fieldtest;

namespace
{


// Puts text and attributes into a field, writes it as HTML, reads HTML back, and compares exact
// strings, paragraph texts and run attributes. Export walks the field's paragraph ring through the
// writer. Import sends bytes through the reader and hands the new paragraphs to Take, after which
// the field holds the imported text in place of the old one. Paragraph and run pointers fetched
// before an Import therefore have to be fetched again afterwards. Several tests export, import and
// export again, so one string checks the writer and the reader against each other.
class HtmlText : public ExchangeTest
{
protected:
    // Writes the whole text of card 0. With effective set, the writer also fills in what the field
    // itself supplies, as the effective-form test shows. A failed export is recorded but does not
    // stop the test, and the caller then compares whatever the string holds.
    std::string Export(bool effective = false)
    {
        std::string t_html;
        // INT32_MAX as the end covers the whole text, so no caller has to know its length.
        EXPECT_TRUE(TQParagraphsExportHtmlText(m_field.getCardParagraphs(0), 0, INT32_MAX, effective, t_html));
        return t_html;
    }

    // Reads the bytes as native one-byte characters unless utf8 is set or the HTML itself names
    // UTF-8 in a meta tag. The length comes from the string, so the empty string is a valid input.
    void Import(const std::string &html, bool utf8 = false)
    {
        Take(TQFieldBuildParagraphsFromHtmlBytes(&m_field, reinterpret_cast<const uint8_t *>(html.data()),
                                                 html.size(), utf8));
    }

    // Paragraph texts joined by "|".
    std::string Texts()
    {
        std::string t_out;
        TQParagraph *t_first = m_field.getCardParagraphs(0);
        // The paragraphs form a ring with no null at its end. The loop has to visit the first one
        // before it tests for the end, since a lone paragraph is its own successor.
        TQParagraph *t_each = t_first;
        do
        {
            // The separator goes before every paragraph but the first, so empty paragraphs stay
            // countable: "a" followed by an empty paragraph gives "a|", and one empty paragraph
            // gives "".
            if (t_each != t_first)
                t_out += "|";
            t_out += Visible(t_each->getText());
            t_each = t_each->nextParagraph();
        } while (t_each != t_first);
        return t_out;
    }
};

TEST_F(HtmlText, WriterDialect)
{
    struct Case
    {
        const char *what;
        std::u16string text;
        const char *html;
    };
    // A line feed separates paragraphs, so "a\nb\n" is three of them, the last empty. Outside
    // ASCII the writer prefers a name and falls back to a decimal code: U+0100 has no name and
    // becomes 256, and the pair for U+1F600 is joined into 128512. A lone 0xD800 has no partner
    // and is written as 55296. Quotes stay as they are in text, unlike in attribute values.
    const Case t_cases[] = {
        {"paragraphs, the last without a line feed", u"a\nb\n", "<p>a</p>\n<p>b</p>\n<p></p>"},
        {"references for controls, Latin-1, names above 255 and the rest",
         u"\t\u00E9\u20AC\u0100\U0001F600", "<p>&#9;&eacute;&euro;&#256;&#128512;</p>"},
        {"text escapes", u"<a & \"b\">", "<p>&lt;a &amp; \"b\"&gt;</p>"},
        {"an unpaired surrogate as its code", u"\xD800x", "<p>&#55296;x</p>"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        SetText(t_case.text);
        EXPECT_EQ(Export(), t_case.html);
    }
}

// Tags must close in the reverse of the order they opened. Going from y to z ends bold, which was
// opened first, so italic has to be closed with it and opened again for z.
TEST_F(HtmlText, InlineTagsNestAndReopen)
{
    SetText(u"xyz");
    TQParagraph *t_paragraph = Paragraph(0);
    TQTextBlock *t_x = t_paragraph->getBlocks();
    TQTextBlock *t_y = t_x->split(1);
    // The split position counts from the start of the paragraph, not of the run: 2 cuts "yz",
    // which covers 1 to 3, between y and z.
    TQTextBlock *t_z = t_y->split(2);
    // The weight sits in the low bits of the style, and setting 2 on top of plain makes it bold.
    t_x->setTextStyle(kTQTextStylePlain | 2);
    t_y->setTextStyle(kTQTextStylePlain | 2 | kTQTextStyleItalic);
    t_z->setTextStyle(kTQTextStylePlain | kTQTextStyleItalic);
    EXPECT_EQ(Export(), "<p><b>x<i>y</i></b><i>z</i></p>");
}

TEST_F(HtmlText, LinksImagesAndEscapedAttributes)
{
    struct Case
    {
        const char *what;
        const char *link;
        bool link_style;
        const char *image;
        const char *html;
    };
    // Link text and link style are separate attributes, and together they choose the tag: both
    // give href, text alone gives name, and style alone gives a bare a. The last value holds the
    // literal characters "&lt;", so its ampersand must become "&amp;" or the reader would turn it
    // into a less-than sign.
    const Case t_cases[] = {
        {"a link", "go", true, nullptr, "<p><a href=\"go\">x</a></p>"},
        {"an anchor", "go", false, nullptr, "<p><a name=\"go\">x</a></p>"},
        {"the link style alone", nullptr, true, nullptr, "<p><a>x</a></p>"},
        {"an image keeps its character in the tag", nullptr, false, "pic", "<p><img src=\"pic\" char=\"x\"></p>"},
        {"ampersands and quotes in values are escaped", "a&lt;\"b\"", true, nullptr,
         "<p><a href=\"a&amp;lt;&quot;b&quot;\">x</a></p>"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // Setting the text anew for each case gives a run that carries nothing over from the case
        // before.
        SetText(u"x");
        TQTextBlock *t_block = Paragraph(0)->getBlocks();
        if (t_case.link != nullptr)
        {
            // The test owns the reference that Name returns and releases it once the run has been
            // given the name.
            TQNameRef t_name = Name(t_case.link);
            t_block->setLinkText(t_name);
            TQValueRelease(t_name);
        }
        if (t_case.link_style)
            t_block->setTextStyle(kTQTextStylePlain | kTQTextStyleLink);
        if (t_case.image != nullptr)
        {
            TQNameRef t_name = Name(t_case.image);
            t_block->setImageSource(t_name);
            TQValueRelease(t_name);
        }
        std::string t_html = Export();
        EXPECT_EQ(t_html, t_case.html);
        // And back: the same attributes.
        Import(t_html);
        // The run is fetched again here because Import has replaced the paragraphs that t_block
        // belonged to.
        TQTextBlock *t_read = Paragraph(0)->getBlocks();
        EXPECT_EQ(Texts(), "x");
        if (t_case.link != nullptr)
        {
            ASSERT_NE(t_read->getLinkText(), nullptr);
            EXPECT_TRUE(TQStringIsEqualToCString(TQNameGetString(t_read->getLinkText()), t_case.link,
                                                 kTQStringCompareExact));
        }
        if (t_case.image != nullptr)
        {
            // Only the presence of the image source is checked here; its value is covered by the
            // second export below, which has to write the same src.
            EXPECT_NE(t_read->getImageSource(), nullptr);
        }
        EXPECT_EQ(Export(), t_case.html);
    }
}

// An item without a number puts its paragraph on a line of its own, while a numbered one keeps it
// on the line of the li tag. The comparison is exact, so a changed line feed fails as surely as a
// changed tag.
TEST_F(HtmlText, ListsOpenCloseAndNumber)
{
    SetText(u"a\nb");
    for (size_t i = 0; i < 2; i++)
        Paragraph(i)->setListStyle(kTQListStyleDisc);
    const char *t_disc = "<ul type=\"disc\">\n<li>\n<p>a</p>\n</li>\n<li>\n<p>b</p>\n</li>\n</ul>";
    EXPECT_EQ(Export(), t_disc);
    Import(t_disc);
    EXPECT_EQ(Texts(), "a|b");
    EXPECT_EQ(Export(), t_disc);

    SetText(u"a");
    Paragraph(0)->setListStyle(kTQListStyleDecimal);
    // The number is written as a value on the item, not as a start on the list, and it has to come
    // back as the paragraph's own list index.
    Paragraph(0)->setListIndex(5);
    const char *t_numbered = "<ol type=\"1\">\n<li value=\"5\"><p>a</p>\n</li>\n</ol>";
    EXPECT_EQ(Export(), t_numbered);
    Import(t_numbered);
    EXPECT_EQ(Paragraph(0)->getListIndex(), 5);
    EXPECT_EQ(Export(), t_numbered);
}

TEST_F(HtmlText, ListStylesPastTheNamedOnesAreWrittenAsSkip)
{
    // The style is four bits: files and the clipboard may hold 10 to 15.
    SetText(u"a");
    Paragraph(0)->setListStyle(kTQListStyleSkip);
    std::string t_skip = Export();
    EXPECT_EQ(t_skip, "<ul type=\"disc\">\n<p>a</p>\n</li>\n</ul>");
    // The 8-bit counter stops at 16, well short of wrapping round.
    for (uint8_t t_style = kTQListStyleSkip + 1; t_style <= 15; t_style++)
    {
        SCOPED_TRACE(int(t_style));
        SetText(u"a");
        Paragraph(0)->setListStyle(t_style);
        // The style must really be stored as given. If the setter turned it into skip, the
        // comparison below would pass without the writer ever seeing a larger value.
        ASSERT_EQ(Paragraph(0)->getListStyle(), t_style);
        EXPECT_EQ(Export(), t_skip);
    }
}

TEST_F(HtmlText, ReaderCases)
{
    struct Case
    {
        const char *what;
        const char *html;
        const char *texts;
    };
    // Expected texts show characters outside ASCII as "<U+....>". Code 150 is read as the
    // Windows-1252 dash U+2013, not as a control character. A code that overflows, a surrogate, 0
    // and 0x110000 each become U+FFFD, while 1114111, which is 0x10FFFF, is the highest valid code
    // and is stored as the pair DBFF DFFF. A name that is not known, or is too long, stays in the
    // text as typed.
    const Case t_cases[] = {
        {"references", "x&amp;y&#65;&#x42;&#150;&bogus;", "x&yAB<U+2013>&bogus;"},
        {"references that overflow or name no character",
         "&#99999999999999;&#xD800;&#0;&#x110000;&#1114111;", "<U+FFFD><U+FFFD><U+FFFD><U+FFFD><U+DBFF><U+DFFF>"},
        {"an ampersand before a space, a long name", "a & b &abcdefghijklmnopqrstu;", "a & b &abcdefghijklmnopqrstu;"},
        {"paragraphs and the line feeds between them", "<p>a</p>\n<p>b</p>", "a|b"},
        {"a line feed in text is a space", "a\nb", "a b"},
        {"so are two", "a\n\r\nb", "a b"},
        {"in pre every line feed breaks", "<pre>a\nb\r\nc</pre>", "a|b|c"},
        {"headings are paragraphs", "x<h1>T</h1>y", "x|T|y"},
        {"text between a list and its first item is dropped", "<ul>junk<li>a</li></ul>", "a"},
        {"a line break in an item", "<ul><li>a<br>b</li></ul>", "a|b"},
        {"an image without char is a space", "a<img src=\"p.png\">b", "a b"},
        {"a tag without its end passes over the rest", "a<b c=\"d", "a"},
        {"a lone less-than before a space is text", "a < b", "a < b"},
        {"unknown tags are passed over, their text kept", "<table><tr><td>a</td></tr></table>", "a"},
        {"the empty string is one empty paragraph", "", ""},
        {"a self-closing break", "a<br/>b", "a|b"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        Import(t_case.html);
        EXPECT_EQ(Texts(), t_case.texts);
    }
}

TEST_F(HtmlText, ReaderStyles)
{
    struct Case
    {
        const char *what;
        const char *html;
        uint16_t style;
        uint16_t size;
        int16_t shift;
    };
    // In the low byte of a style the low four bits are the weight and the next four the width, so
    // 0x37 is bold at weight 7 with the condensed width 3, and 0x57 is bold at normal width.
    // Relative sizes end up as absolute ones: +1 gives 17 and -4 gives 14. A 0 in a column means
    // that the run must not have that attribute.
    const Case t_cases[] = {
        {"bold inside condensed keeps the width", "<condensed><b>x</b></condensed>", 0x37, 0, 0},
        {"emphasis", "<em><strong>x</strong></em>", 0x57 | kTQTextStyleItalic, 0, 0},
        {"relative size +1", "<font size=\"+1\">x</font>", 0, 17, 0},
        {"relative size -4", "<font size=\"-4\">x</font>", 0, 14, 0},
        {"absolute size", "<font size=12>x</font>", 0, 12, 0},
        {"a size past every limit is none", "<font size=\"+99999999999\">x</font>", 0, 0, 0},
        {"sup without shift", "<sup>x</sup>", 0, 0, -4},
        {"sub with a shift", "<sub shift=\"3\">x</sub>", 0, 0, 3},
        {"h5 is bold italic 12", "<h5>x</h5>", 0x57 | kTQTextStyleItalic, 12, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        Import(t_case.html);
        // Each case wraps its whole text in one formatting, so the first run is enough to look at.
        TQTextBlock *t_block = Paragraph(0)->getBlocks();
        // The values start at 0 and the getters' results are ignored, so an attribute that is not
        // set compares as 0.
        uint16_t t_style = 0, t_size = 0;
        int16_t t_shift = 0;
        (void)t_block->getTextStyle(t_style);
        (void)t_block->getTextSize(t_size);
        (void)t_block->getTextShift(t_shift);
        EXPECT_EQ(t_style, t_case.style);
        EXPECT_EQ(t_size, t_case.size);
        EXPECT_EQ(t_shift, t_case.shift);
    }
}

// The start of an ordered list becomes the list index of its first paragraph only. The second has
// no index of its own, and its 6 appears only when the formatted export counts on from 5.
TEST_F(HtmlText, ReaderLists)
{
    Import("<ol start=\"5\"><li>a</li><li>b</li></ol>");
    EXPECT_EQ(Paragraph(0)->getListStyle(), kTQListStyleDecimal);
    EXPECT_EQ(Paragraph(0)->getListIndex(), 5);
    EXPECT_FALSE(Paragraph(1)->hasListIndex());
    TQStringRef t_plain = nullptr;
    ASSERT_TRUE(TQFieldExportFormattedText(&m_field, 0, 0, INT32_MAX, t_plain));
    EXPECT_TRUE(TQStringIsEqualToCString(t_plain, "5.\ta\n6.\tb", kTQStringCompareExact));
    TQValueRelease(t_plain);

    struct TypeCase
    {
        const char *html;
        uint8_t style;
    };
    // The case of the type matters for letters and numerals, where "A" and "a" are different
    // styles, but not for words, where "SQUARE" is accepted. An unknown type leaves an ol decimal.
    // The missing closing li tags are part of the test: the end of the list has to end the item
    // too.
    const TypeCase t_types[] = {
        {"<ol type=\"A\"><li>x</ol>", kTQListStyleUpperLatin}, {"<ol type=\"a\"><li>x</ol>", kTQListStyleLowerLatin},
        {"<ol type=\"I\"><li>x</ol>", kTQListStyleUpperRoman}, {"<ul type=\"SQUARE\"><li>x</ul>", kTQListStyleSquare},
        {"<ol type=\"bogus\"><li>x</ol>", kTQListStyleDecimal},
    };
    for (const TypeCase &t_case : t_types)
    {
        SCOPED_TRACE(t_case.html);
        Import(t_case.html);
        EXPECT_EQ(Paragraph(0)->getListStyle(), t_case.style);
    }

    Import("<ul><li>a<br>b</li></ul>");
    EXPECT_EQ(Paragraph(0)->getListStyle(), kTQListStyleDisc);
    // The text after a br is a second paragraph of the same item. Skip keeps it in the list
    // without giving it a marker of its own.
    EXPECT_EQ(Paragraph(1)->getListStyle(), kTQListStyleSkip);
}

TEST_F(HtmlText, Utf8AfterMetaCharset)
{
    struct Case
    {
        const char *what;
        std::string html;
        const char *texts;
    };
    // The same bytes C3 A9 are two characters before a meta tag names UTF-8 and one, U+00E9, after
    // it. F0 9F 98 80 decodes to U+1F600 and is stored as two surrogates. A sequence cut short,
    // such as E2 82 at the end, gives one U+FFFD, and the x that follows a stray C3 is kept. The
    // overlong form C0 AF gives one U+FFFD for each byte.
    const Case t_cases[] = {
        {"native before the meta", "\xC3\xA9", "<U+00C3><U+00A9>"},
        {"UTF-8 after it", "<meta charset=\"UTF-8\">\xC3\xA9\xE2\x82\xAC", "<U+00E9><U+20AC>"},
        {"content names it too", "<meta content=\"text/html; charset=utf-8\">\xF0\x9F\x98\x80", "<U+D83D><U+DE00>"},
        {"malformed and cut-off sequences", "<meta charset=utf-8>\xC3x\xE2\x82", "<U+FFFD>x<U+FFFD>"},
        {"an overlong form", "<meta charset=utf-8>\xC0\xAF", "<U+FFFD><U+FFFD>"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // The utf8 argument stays false, so only the meta tag in the HTML can switch the decoding.
        Import(t_case.html);
        EXPECT_EQ(Texts(), t_case.texts);
    }
}

// Every paragraph and run attribute the dialect carries comes back.
TEST_F(HtmlText, EveryAttributeSurvives)
{
    SetText(u"ab\ncd\ne");
    TQParagraph *t_first = Paragraph(0);
    t_first->setTextAlign(1);
    t_first->setFirstIndent(-5);
    t_first->setIndents(3, 4);
    t_first->setSpacing(6, 7);
    // Two stops and two alignments, so that a list cut to its first entry would show.
    const uint16_t t_stops[] = {20, 50};
    t_first->setTabStops(t_stops, 2);
    const int32_t t_aligns[] = {1, 2};
    t_first->setTabAlign(t_aligns, 2);
    // Paragraph colours are packed with eight bits a channel, while the run colours further down
    // have sixteen bits a channel.
    t_first->setBackgroundColor(0x332211);
    t_first->setBorder(2, 0x0000FF);
    t_first->setPadding(3);
    t_first->setHGrid(true);
    t_first->setVGrid(false);
    t_first->setDontWrap(true);
    // The value holds "&amp;" as literal text and a quote, so a missing or doubled escape would
    // change it on the way through.
    TQNameRef t_meta = Name("m&amp;\"");
    t_first->setMetadata(t_meta);
    TQParagraph *t_second = Paragraph(1);
    t_second->setListStyle(kTQListStyleLowerRoman);
    t_second->setListDepth(2);
    t_second->setListIndent(30);
    Paragraph(2)->setHidden(true);

    TQTextBlock *t_a = t_first->getBlocks();
    TQTextBlock *t_b = t_a->split(1);
    TQNameRef t_font = Name("Some \"Font\" & Co");
    t_b->setTextFont(t_font);
    t_b->setTextSize(15);
    // 0x77 has both weight and width at 7, so neither nibble is at its plain value.
    t_b->setTextStyle(0x77 | kTQTextStyleBox | kTQTextStyleUnderline | kTQTextStyleStrikeout);
    TQTextColor t_red{0xFFFF, 0, 0}, t_blue{0, 0, 0xFFFF};
    t_b->setForegroundColor(&t_red);
    t_b->setBackgroundColor(&t_blue);
    t_b->setMetadata(t_meta);
    t_b->setTextShift(-3);
    TQTextBlock *t_c = t_second->getBlocks();
    t_c->setTextStyle(kTQTextStylePlain | kTQTextStyleThreeDBox | (3 << 4));

    TQArrayRef t_before = nullptr;
    // The styled-text array is a second view of the field that does not pass through HTML.
    // Comparing only two HTML strings would miss an attribute that the writer leaves out both
    // times.
    ASSERT_TRUE(TQFieldExportStyledText(&m_field, 0, 0, INT32_MAX, false, false, t_before));
    std::string t_html = Export();
    // From here on the paragraph and run pointers taken above are stale and must not be used.
    Import(t_html);
    TQArrayRef t_after = nullptr;
    ASSERT_TRUE(TQFieldExportStyledText(&m_field, 0, 0, INT32_MAX, false, false, t_after));
    EXPECT_TRUE(TQValueIsEqualTo(t_before, t_after)) << t_html;
    EXPECT_EQ(Export(), t_html);
    TQValueRelease(t_before);
    TQValueRelease(t_after);
    TQValueRelease(t_meta);
    TQValueRelease(t_font);
}

TEST_F(HtmlText, EffectiveFormWritesTheFieldsSettings)
{
    SetText(u"x");
    std::string t_html = Export(true);
    // Searching backwards from position 0 can only match at position 0, so this asks whether the
    // HTML starts with the given text. Only parts are compared, because the rest depends on the
    // field's own font and settings.
    EXPECT_EQ(t_html.rfind("<p align=\"left\" firstindent=\"0\"", 0), 0u) << t_html;
    EXPECT_NE(t_html.find("<sub shift=\"0\"><font"), std::string::npos) << t_html;
    // The closing tags mirror the opening ones: font was opened inside sub, so it closes first.
    EXPECT_NE(t_html.find("x</font></sub></p>"), std::string::npos) << t_html;
}

TEST_F(HtmlText, ClipboardForms)
{
    SetText(u"\u00E9");
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQFieldExportHTML(&m_field, m_field.getCardParagraphs(0), 0, INT32_MAX, false, t_data));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), TQDataGetLength(t_data)),
              "<p>&eacute;</p>");
    TQValueRelease(t_data);
    // A string that is not native is read as UTF-8.
    TQStringRef t_html = nullptr;
    // The text is built from 16-bit units because U+263A has no one-byte form, which makes the
    // string a non-native one and sends the import down the UTF-8 path.
    const unichar_t t_chars[] = {'<', 'b', '>', 0x263A, '<', '/', 'b', '>'};
    ASSERT_TRUE(TQStringCreateWithChars(t_chars, 8, t_html));
    Take(TQFieldImportHTML(&m_field, t_html));
    TQValueRelease(t_html);
    EXPECT_EQ(Paragraph(0)->getText(), u"\u263A");
}

// Lookup takes the length of the name, tells upper from lower case and returns 0 when nothing
// matches. "eacut", a mere prefix of a name, must therefore find nothing. The way back returns
// null for a code without a name.
TEST_F(HtmlText, EntityTableBothWays)
{
    EXPECT_EQ(TQHtmlLookupEntity("eacute", 6), 0xE9u);
    EXPECT_EQ(TQHtmlLookupEntity("apos", 4), 39u);
    EXPECT_EQ(TQHtmlLookupEntity("Eacute", 6), 0xC9u);
    EXPECT_EQ(TQHtmlLookupEntity("EACUTE", 6), 0u);
    EXPECT_EQ(TQHtmlLookupEntity("zwnj", 4), 0x200Cu);
    EXPECT_EQ(TQHtmlLookupEntity("eacut", 5), 0u);
    // All 96 Latin-1 characters have names.
    for (uint32_t t_code = 160; t_code < 256; t_code++)
        EXPECT_NE(TQHtmlEntityNameOf(t_code), nullptr) << t_code;
    EXPECT_STREQ(TQHtmlEntityNameOf(0x20AC), "euro");
    EXPECT_STREQ(TQHtmlEntityNameOf(0x2666), "diams");
    EXPECT_EQ(TQHtmlEntityNameOf(0x100), nullptr);
    // The table is not symmetric here: "apos" is understood on reading, yet 39 has no name to be
    // written with.
    EXPECT_EQ(TQHtmlEntityNameOf(39), nullptr);
}

}  // namespace
