// Field text on the clipboard: styled-text data keeps every attribute, a
// copy offers every flavour in the clipboard's order, paste takes the best
// flavour there is, and a paste is one edit that undo takes back.
#include "tests/engine/objects/field/open-field-fixture.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/field/field-clipboard.h"
#include "engine/objects/field/field-html.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/clipboard.h"
#include "foundation/data.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{

// Sends field text through the clipboard and back, comparing it mostly as exported HTML. The free
// helpers build strings and data and turn paragraph rings into HTML or back; the fixture installs
// the field's converters and starts and ends each test with an empty clipboard and undo list.
// Tests either copy a selection and look at the raw representations, or offer raw bytes under type
// names and paste them. A ring made by FromHtml is the caller's until it is freed or handed to the
// field, and what String and Bytes return must be released, here by a TQValueHolder.
TQStringRef String(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()),
                                              t_string));
    return t_string;
}

// The length comes from the string object, not from a terminator, so zero bytes pass through
// intact. The caller releases the result.
TQDataRef Bytes(const std::string &bytes)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(bytes.data()), uindex_t(bytes.size()), t_data));
    return t_data;
}

std::string BytesOf(TQDataRef data)
{
    return std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(data)), TQDataGetLength(data));
}

// The range from 0 to INT32_MAX takes in the whole ring, whatever its length. The ring is only
// read and stays the caller's.
std::string Html(TQParagraph *ring)
{
    std::string t_html;
    EXPECT_TRUE(TQParagraphsExportHtmlText(ring, 0, INT32_MAX, false, t_html));
    return t_html;
}

// The holder drops the source string on return; the ring is the caller's to free or hand over.
TQParagraph *FromHtml(TQField *field, const std::string &html)
{
    TQValueHolder<TQStringObj> t_html;
    t_html.Set(String(html));
    return TQFieldImportHTML(field, t_html.Get());
}

class FieldClipboard : public OpenFieldFixture
{
protected:
    void SetUp() override
    {
        OpenFieldFixture::SetUp();
        // Zeroed first, so a converter the fill does not set is null rather than garbage.
        TQClipboardConverters t_converters = {};
        TQFieldFillClipboardConverters(t_converters);
        TQClipboardSetConverters(&t_converters);
        board = TQClipboardGetSystem();
        ASSERT_NE(board, nullptr);
        board->clear();
        g_undo_list.clear();
    }
    // The clipboard and the undo list are emptied while the converters and the open field are
    // still there; the base fixture's teardown comes last.
    void TearDown() override
    {
        board->clear();
        g_undo_list.clear();
        TQClipboardSetConverters(nullptr);
        OpenFieldFixture::TearDown();
    }

    void SetHtml(const std::string &html)
    {
        // The ring is handed to the field here and must not be freed by the caller.
        ASSERT_TRUE(field->setCardParagraphs(FromHtml(field, html), 0));
        field->layoutAll(true);
    }

    // Representations by Linux type string, in the order given.
    void Offer(const std::vector<std::pair<const char *, std::string>> &representations)
    {
        // Held to the end of the function, so the clearing and all additions happen under one
        // lock.
        TQClipboardLock t_lock(*board);
        board->clear();
        TQRawClipboardItem *t_item = board->getWritableItem();
        ASSERT_NE(t_item, nullptr);
        for (const auto &[t_type, t_bytes] : representations)
        {
            TQValueHolder<TQStringObj> t_name;
    t_name.Set(String(t_type));
            TQValueHolder<TQDataObj> t_data;
    t_data.Set(Bytes(t_bytes));
            ASSERT_TRUE(t_item->addRepresentation(t_name.Get(), t_data.Get()));
        }
    }

    // Type names of the first clipboard item in stored order, or an empty list when there is no
    // item.
    std::vector<std::string> Types()
    {
        std::vector<std::string> t_types;
        TQClipboardLock t_lock(*board);
        const TQRawClipboardItem *t_item = static_cast<const TQRawClipboard *>(board->getRawClipboard())->getItemAtIndex(0);
        if (t_item == nullptr)
            return t_types;
        for (uindex_t i = 0; i < t_item->getRepresentationCount(); i++)
        {
            char *t_chars = nullptr;
            EXPECT_TRUE(TQStringConvertToCString(t_item->getRepresentationAtIndex(i)->getTypeString(), t_chars));
            t_types.push_back(t_chars);
            free(t_chars);
        }
        // Gives back the reference getItemAtIndex returned. The cast is needed because release is
        // not const, while the item was fetched for reading only.
        const_cast<TQRawClipboardItem *>(t_item)->release();
        return t_types;
    }

    // A type that cannot be copied fails the test and reads as empty, so the caller's comparison
    // still runs.
    std::string Representation(uint32_t known_type)
    {
        TQValueHolder<TQDataObj> t_data;
        EXPECT_TRUE(board->copyRawType(known_type, t_data.Ref()));
        return t_data.Get() != nullptr ? BytesOf(t_data.Get()) : "";
    }

    std::string FieldHtml() { return Html(field->getParagraphs()); }

    TQClipboard *board = nullptr;
};

// Fonts and styles travel in the pickle's font table; colours, links,
// metadata and paragraph attributes in the records.
TEST_F(FieldClipboard, StyledDataKeepsEveryAttribute)
{
    const std::string t_html =
        "<p align=\"center\" spacebelow=\"4\"><b>bold</b> <i><u>iu</u></i> <font face=\"Courier\" size=\"4\">c</font> "
        "<font color=\"#FF0000\" bgcolor=\"#00FF00\">col</font> <a href=\"x&amp;y\">link</a> "
        "<span metadata=\"m\">meta</span></p>"
        "<ol start=\"3\"><li>three</li></ol>\n";
    TQParagraph *t_ring = FromHtml(field, t_html);
    ASSERT_NE(t_ring, nullptr);
    // The exporter's own output is the yardstick, not t_html, so a mere difference in how the
    // markup is spelled does not count as a loss.
    std::string t_before = Html(t_ring);
    TQValueHolder<TQDataObj> t_styled;
    ASSERT_TRUE(TQFieldPickleParagraphs(t_ring, field, t_styled.Ref()));
    // The ring stays the caller's, as it was.
    EXPECT_EQ(Html(t_ring), t_before);
    TQParagraphFreeRing(t_ring);

    TQParagraph *t_back = TQFieldUnpickleParagraphs(t_styled.Get(), field);
    ASSERT_NE(t_back, nullptr);
    EXPECT_EQ(t_back->getParent(), field);
    EXPECT_EQ(Html(t_back), t_before);
    TQParagraphFreeRing(t_back);

    // Objects that are not one field content are no styled text.
    TQValueHolder<TQDataObj> t_junk;
    t_junk.Set(Bytes("REVO8100 junk"));
    // Refused data is told by null, not by an empty ring.
    EXPECT_EQ(TQFieldUnpickleParagraphs(t_junk.Get(), field), nullptr);
}

// More styled runs than a font table has indices: each font is written
// once, so every run keeps its own style.
TEST_F(FieldClipboard, StyledDataOfManyRunsKeepsEachRunsStyle)
{
    std::string t_html = "<p>";
    // Makes 70,000 runs, and the underlined one after them 70,001, but in only three styles. A
    // table with an entry per run would grow with the text; one with an entry per font stays tiny.
    for (int i = 0; i < 35000; i++)
        t_html += "<b>a</b><i>b</i>";
    t_html += "<u>end</u></p>";
    TQParagraph *t_ring = FromHtml(field, t_html);
    ASSERT_NE(t_ring, nullptr);
    TQValueHolder<TQDataObj> t_styled;
    ASSERT_TRUE(TQFieldPickleParagraphs(t_ring, field, t_styled.Ref()));
    TQParagraph *t_back = TQFieldUnpickleParagraphs(t_styled.Get(), field);
    ASSERT_NE(t_back, nullptr);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on failure, each over
    // half a million characters long.
    EXPECT_TRUE(Html(t_back) == Html(t_ring));
    TQParagraphFreeRing(t_back);
    TQParagraphFreeRing(t_ring);
}

TEST_F(FieldClipboard, ACopyOffersEveryFlavourInTheClipboardsOrder)
{
    SetHtml("<p>plain <b>bold</b></p>\n<p>two</p>");
    // In "plain bold", break, "two", offset 6 is the b of bold, 10 is the break and 11 the t, so 6
    // to 13 takes "bold", the break and "tw".
    field->setSelection(6, 13, false);
    ASSERT_TRUE(TQFieldCopySelection(field));
    // The engine's own form leads and plain text ends the list. One flavour can appear under
    // several names, and each name has its fixed place.
    const std::vector<std::string> t_order = {
        "text/x-kwexland-styled", "text/rtf",   "application/rtf",          "text/richtext",
        "text/html",              "UTF8_STRING", "UTF-8",                   "text/plain;charset=utf-8",
        "text/plain;charset=UTF-8", "text/plain;charset=utf-16", "STRING", "TEXT", "text/plain"};
    EXPECT_EQ(Types(), t_order);
    EXPECT_EQ(Representation(kTQRawClipboardKnownTypeHTML), "<p><b>bold</b></p>\n<p>tw</p>");
    std::string t_rtf = Representation(kTQRawClipboardKnownTypeRTF);
    // Searching backwards from position 0 can match only there, so this tests that the data starts
    // with the RTF header.
    EXPECT_EQ(t_rtf.rfind("{\\rtf1", 0), 0u) << t_rtf;
    EXPECT_NE(t_rtf.find("\\b "), std::string::npos) << t_rtf;
    EXPECT_EQ(Representation(kTQRawClipboardKnownTypeUTF8String), "bold\ntw");
    EXPECT_EQ(Representation(kTQRawClipboardKnownTypeISO8859_1String), "bold\ntw");

    // A list field's hilited lines need not be one range: plain text.
    field->setFlag(true, kTQFieldFlagListBehavior);
    // Lines count from 1, so this is "two". The whole word is expected below, not the "tw" of the
    // earlier selection, and no styled, RTF or HTML form may come before the plain text.
    field->setLineHilited(2, true);
    ASSERT_TRUE(TQFieldCopySelection(field));
    EXPECT_EQ(Types().front(), "UTF8_STRING");
    EXPECT_EQ(Representation(kTQRawClipboardKnownTypeUTF8String), "two");
    field->setFlag(false, kTQFieldFlagListBehavior);
}

// Styled data first, then RTF, then HTML, then plain text; each read as
// another program would offer it.
TEST_F(FieldClipboard, PasteTakesTheBestFlavourThere)
{
    TQValueHolder<TQDataObj> t_styled;
    TQParagraph *t_ring = FromHtml(field, "<p><u>S</u></p>");
    ASSERT_TRUE(TQFieldPickleParagraphs(t_ring, nullptr, t_styled.Ref()));
    TQParagraphFreeRing(t_ring);
    const std::string t_engine = BytesOf(t_styled.Get());
    const std::string t_rtf = "{\\rtf1\\ansi {\\b R}\\par}";
    const std::string t_html = "<html><body><i>H</i> &amp; <font color=\"#0000FF\">b</font></body></html>";
    // Flavours are offered worst first, so taking the first one there would fail; each of the
    // first three cases drops the best flavour of the one before. The letters S, R, H and T tell
    // which was pasted. The last two cases check that CR LF makes one paragraph break and that a
    // STRING byte E9 is read as Latin-1.
    struct Case
    {
        std::vector<std::pair<const char *, std::string>> offered;
        const char *pasted;
    } const kCases[] = {
        {{{"UTF8_STRING", "T"}, {"text/html", t_html}, {"text/rtf", t_rtf}, {"text/x-kwexland-styled", t_engine}},
         "<p>x<u>S</u>y</p>"},
        {{{"UTF8_STRING", "T"}, {"text/html", t_html}, {"text/rtf", t_rtf}}, "<p>x<b>R</b>y</p>"},
        {{{"UTF8_STRING", "T"}, {"text/html", t_html}}, "<p>x<i>H</i> &amp; <font color=\"#0000FF\">b</font>y</p>"},
        {{{"UTF8_STRING", "T\r\nU"}}, "<p>xT</p>\n<p>Uy</p>"},
        {{{"STRING", "\xE9"}}, "<p>x&eacute;y</p>"},
    };
    for (const Case &t_case : kCases)
    {
        SetHtml("<p>xy</p>");
        Offer(t_case.offered);
        // A caret between x and y, so the pasted text has to join the paragraph on both sides.
        field->setSelection(1, 1, false);
        EXPECT_TRUE(TQFieldPasteText(field));
        // The last flavour offered is the one that should win, so it names the case in a failure.
        EXPECT_EQ(FieldHtml(), t_case.pasted) << t_case.offered.back().first;
    }
}

TEST_F(FieldClipboard, APasteIsOneEditThatUndoTakesBack)
{
    SetHtml("<p>abc def</p>");
    field->setSelection(4, 7, false);
    ASSERT_TRUE(TQFieldPasteParagraphs(field, FromHtml(field, "<p><b>X</b></p><p align=\"right\">Y</p>")));
    EXPECT_EQ(FieldHtml(), "<p>abc <b>X</b></p>\n<p align=\"right\">Y</p>");
    // "abc X" fills offsets 0 to 4, the break is 5 and Y is 6, so the caret stands at 7, just
    // after the pasted text.
    EXPECT_EQ(field->getSelectionStart(), 7);
    EXPECT_EQ(field->getSelectionEnd(), 7);
    ASSERT_NE(g_undo_list.getLastEntry(), nullptr);
    (void)field->doAction(11, kTQEmptyString);
    EXPECT_EQ(FieldHtml(), "<p>abc def</p>");
    (void)field->doAction(11, kTQEmptyString);
    // The same action called a second time puts the paste back, with its styles and alignment.
    EXPECT_EQ(FieldHtml(), "<p>abc <b>X</b></p>\n<p align=\"right\">Y</p>");

    // Locked text takes nothing; the ring is freed all the same.
    field->setFlag(true, kTQFieldFlagLockText);
    EXPECT_FALSE(TQFieldPasteParagraphs(field, FromHtml(field, "<p>Z</p>")));
    // Unlocked again, so the refusals that follow can only come from the stack's flag.
    field->setFlag(false, kTQFieldFlagLockText);
    // So does a field on a stack that cannot be modified, whatever the form.
    stack->setFlag(true, kTQStackFlagCantModify);
    EXPECT_FALSE(TQFieldPasteParagraphs(field, FromHtml(field, "<p>Z</p>")));
    TQValueHolder<TQStringObj> t_plain;
    t_plain.Set(String("plain"));
    // Gives the paste something to take; with an empty clipboard it could fail for another reason.
    ASSERT_TRUE(board->addText(t_plain.Get()));
    EXPECT_FALSE(TQFieldPasteText(field));
    stack->setFlag(false, kTQStackFlagCantModify);
    // The field can be edited again by now, so it is the null ring that is refused.
    EXPECT_FALSE(TQFieldPasteParagraphs(field, nullptr));
    EXPECT_EQ(FieldHtml(), "<p>abc <b>X</b></p>\n<p align=\"right\">Y</p>");
}

// The clipboard's own conversions: what a script sets under one form reads
// back under the others.
TEST_F(FieldClipboard, TheClipboardsFormsConvertThroughTheTemplateField)
{
    TQValueHolder<TQStringObj> t_html;
    t_html.Set(String("<p><b>B</b> &lt;&#8364;</p>"));
    ASSERT_TRUE(board->addHTMLText(t_html.Get()));
    TQValueHolder<TQStringObj> t_text, t_back;
    ASSERT_TRUE(board->copyAsText(t_text.Ref()));
    // The buffer is sized to the string's length in UTF-16 units before the characters are copied
    // into it.
    std::u16string t_units(TQStringGetLength(t_text.Get()), u'\0');
    TQStringGetChars(t_text.Get(), TQRangeMake(0, uindex_t(t_units.size())), reinterpret_cast<unichar_t *>(t_units.data()));
    EXPECT_EQ(t_units, u"B <\u20AC");
    ASSERT_TRUE(board->copyAsHTMLText(t_back.Ref()));
    char *t_chars = nullptr;
    ASSERT_TRUE(TQStringConvertToCString(t_back.Get(), t_chars));
    // The euro sign went in as a number and comes back by name, so the HTML was written anew and
    // not just handed back.
    EXPECT_STREQ(t_chars, "<p><b>B</b> &lt;&euro;</p>");
    free(t_chars);
    TQValueHolder<TQDataObj> t_rtf;
    ASSERT_TRUE(board->copyAsRTFText(t_rtf.Ref()));
    // RTF writes the character as its decimal code: 8364 is 0x20AC, the euro sign.
    EXPECT_NE(BytesOf(t_rtf.Get()).find("\\u8364"), std::string::npos) << BytesOf(t_rtf.Get());
    TQValueHolder<TQArrayObj> t_array;
    // Only the success of this conversion is checked, not what the array holds.
    EXPECT_TRUE(board->copyAsStyledTextArray(t_array.Ref()));
}

}  // namespace
