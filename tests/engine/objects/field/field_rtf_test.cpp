// RTF text of fields: the writer's control words and escapes, the reader's
// destinations, code pages, Unicode escapes and errors, and round trips.
#include "tests/engine/objects/field/field-exchange-support.h"
#include "tests/engine/objects/field/field-test-support.h"

#include "engine/objects/field/field-rtf.h"
#include "engine/objects/field/field.h"
#include "engine/objects/field/text-block.h"
#include "engine/render/text-style.h"
#include "foundation/string.h"

#include <string>
#include <vector>

using namespace fieldtest;

namespace
{

// What the reader handed over, written compactly: "P" for a paragraph with
// its list style and depth when it has one, runs as [text] with their
// style word, size, shift, colour and link when they have them.
struct Record
{
    // Recorder appends to this on each call and nothing clears it, so paragraphs and runs stand in
    // the order the reader delivered them.
    std::string out;
};


// Copies the name's characters into a buffer sized from the string's length, then lets Visible
// spell them out, so names compare in the same form as run text.
std::string NameText(TQNameRef name)
{
    TQStringRef t_string = TQNameGetString(name);
    std::u16string t_chars(TQStringGetLength(t_string), u'\0');
    TQStringGetChars(t_string, TQRangeMake(0, uindex_t(t_chars.size())), reinterpret_cast<unichar_t *>(t_chars.data()));
    return Visible(t_chars.data(), t_chars.size());
}

// Reader callback. A non-null paragraph is taken as a paragraph record and ends the call.
// Otherwise run is dereferenced unchecked, so a call must bring one of the two.
bool Recorder(void *context, const TQRtfParagraphRecord *paragraph, const TQRtfRunRecord *run)
{
    std::string &x_out = static_cast<Record *>(context)->out;
    // Large enough for the longest piece formatted here, a list mark with two full negative
    // integers, which takes 30 characters and the terminator.
    char t_buffer[96];
    if (paragraph != nullptr)
    {
        x_out += "P";
        if (paragraph->list_style != 0)
        {
            snprintf(t_buffer, sizeof(t_buffer), "(list %d/%d)", paragraph->list_style, paragraph->list_depth);
            x_out += t_buffer;
        }
        return true;
    }
    x_out += "[" + Visible(run->chars, run->length) + "]";
    // Attributes at their "not set" value print nothing, which keeps the expected strings short.
    // The style prints in hex, so 0x57 becomes s57.
    if (run->text_style != 0)
    {
        snprintf(t_buffer, sizeof(t_buffer), "s%X", run->text_style);
        x_out += t_buffer;
    }
    if (run->text_size != 0)
        x_out += "z" + std::to_string(run->text_size);
    if (run->text_shift != 0)
        x_out += "h" + std::to_string(run->text_shift);
    // All bits set means no colour, so black still prints, as c000000. Red is the low byte:
    // \red255 with no green or blue gives c0000FF.
    if (run->text_color != 0xFFFFFFFF)
    {
        snprintf(t_buffer, sizeof(t_buffer), "c%06X", run->text_color);
        x_out += t_buffer;
    }
    if (run->font_name != nullptr)
        x_out += std::string("f:") + run->font_name;
    if (run->link_text != nullptr)
        x_out += "l:" + NameText(run->link_text);
    if (run->metadata != nullptr)
        x_out += "m:" + NameText(run->metadata);
    return true;
}

// Runs the reader over the bytes with a fresh Record. The text gathered is returned on failure
// too, which lets the error cases compare what was delivered before the parse stopped.
std::string Read(const std::string &rtf, int32_t *r_error = nullptr)
{
    Record t_record;
    int32_t t_error = 0;
    bool t_ok = TQRtfRead(reinterpret_cast<const uint8_t *>(rtf.data()), rtf.size(), Recorder, &t_record, t_error);
    // Checked on every read: the result must be true exactly when the error code is zero.
    EXPECT_EQ(t_ok, t_error == 0);
    if (r_error != nullptr)
        *r_error = t_error;
    return t_record.out;
}

// Each case parses one small document and compares the whole record, so an extra paragraph break
// or a needlessly split run fails just as wrong text does.
TEST(RtfRead, Documents)
{
    struct Case
    {
        const char *what;
        const char *rtf;
        const char *out;
    };
    const Case t_cases[] = {
        {"two paragraphs with the initial style", "{\\rtf1\\ansi Hello\\par World}", "P[Hello]P[World]"},
        {"formatting outside every group changes nothing", "\\b x", "P[x]"},
        {"line is a paragraph break", "{\\rtf1 a\\line b}", "P[a]P[b]"},
        {"hex escapes under the ANSI code page", "{\\rtf1\\ansi caf\\'e9}", "P[caf<U+00E9>]"},
        {"a symbol font converts nothing",
         "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}{\\f0 a\\'e9}b}", "P[b]s55"},
        {"Unicode escapes skip their fallback", "{\\rtf1 \\u8226?x}", "P[<U+2022>x]"},
        {"uc0 keeps the question mark", "{\\rtf1\\uc0 \\u8226?x}", "P[<U+2022>?x]"},
        {"uc2 skips an escape and a character", "{\\rtf1\\uc2 \\u8226\\'95yz}", "P[<U+2022>z]"},
        {"a brace ends the skipping", "{\\rtf1 \\u8226{x}}", "P[<U+2022>x]"},
        {"negative Unicode escapes wrap", "{\\rtf1 \\u-3913?}", "P[<U+F0B7>]"},
        {"line separators end the paragraph", "{\\rtf1 a\\u8232?b}", "P[a]P[b]"},
        {"colour table and text colour", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}{\\cf1 x}}", "P[x]s55c0000FF"},
        {"a colour outside the table is none", "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}{\\cf5 x}}", "P[x]s55"},
        {"sizes in half-points become pixels", "{\\rtf1{\\fs24 a}{\\fs25 b}}", "P[ab]s55z16"},
        {"bold on and off", "{\\rtf1{\\b x\\b0 y}}", "P[x]s57[y]s55"},
        {"shifts", "{\\rtf1{\\super x\\nosupersub y\\sub z}}", "P[x]s55h-4[y]s55[z]s55h4"},
        {"fonts by number", "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1 Times;}}{\\f1 x}}",
         "P[x]s55f:Times"},
        {"a panose group inside an entry is dropped",
         "{\\rtf1{\\fonttbl{\\f0{\\*\\panose 0203}Arial;}}{\\f0 x}}", "P[x]s55f:Arial"},
        {"a hyperlink", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt click}}}", "P[click]s4055l:u"},
        {"an anchor has no link style", "{\\rtf1{\\field{\\*\\fldinst KXANCHOR \"u\"}{\\fldrslt a}}}", "P[a]s55l:u"},
        {"a switch before the argument sets nothing",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \\\\l \"u\"}{\\fldrslt a}}}", "P[a]s55"},
        {"escaped quotes in an argument",
         "{\\rtf1{\\field{\\*\\fldinst KXMETADATA \"a\\\\\"b\"}{\\fldrslt x}}}", "P[x]s55m:a\"b"},
        {"other fields keep only their result", "{\\rtf1{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}}", "P[3]s55"},
        {"cells are tabs", "{\\rtf1 a\\cell b\\cell\\row}", "P[a<U+0009>b]"},
        {"no empty last paragraph", "{\\rtf1 a\\par}", "P[a]"},
        {"an empty paragraph between two", "{\\rtf1 a\\par\\par b}", "P[a]PP[b]"},
        {"raw data", "{\\rtf1 \\bin3 abc}", "P[abc]"},
        {"raw data in a skipped group", "{\\rtf1{\\*\\x \\bin3 abc}d}", "P[d]s55"},
        {"bin0 reads nothing", "{\\rtf1 \\bin0 x}", "P[x]"},
        {"pictures and objects are skipped", "{\\rtf1 a{\\pict 0102}{\\object x}b}", "P[a][b]s55"},
        {"named characters", "{\\rtf1 \\bullet\\lquote\\rdblquote}", "P[<U+2022><U+2018><U+201D>]"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // Starts at a value that is neither success nor a code a case expects, so the check below
        // passes only if Read stored a result.
        int32_t t_error = -1;
        EXPECT_EQ(Read(t_case.rtf, &t_error), t_case.out);
        EXPECT_EQ(t_error, 0);
    }
}

// Covers the ways a paragraph can become a list item: through the list and override tables,
// through old paragraph numbering, or through a list text alone.
TEST(RtfRead, Lists)
{
    struct Case
    {
        const char *what;
        const char *rtf;
        const char *out;
    };
    const Case t_cases[] = {
        {"a list table and its override",
         "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid7}}"
         "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\\pard\\ls1\\ilvl0 a}",
         "P(list 4/1)[a]s55"},
        {"without ls, no list once a table was read",
         "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid7}}\\pard\\ilvl0 a}", "P[a]s55"},
        {"a bullet level takes its style from the character",
         "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u9642 ;}}\\listid1}}"
         "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1 a}",
         "P(list 3/1)[a]s55"},
        {"paragraph numbering with a bullet", "{\\rtf1{{\\*\\pn\\pnlvlblt{\\pntxtb \\'b7}}a}}", "P(list 1/1)[a]s55"},
        {"numbering text of a square", "{\\rtf1{{\\*\\pn\\pnlvlblt{\\pntxtb \\u9642 ?}}a}}", "P(list 3/1)[a]s55"},
        {"a list text of blanks only is a skip paragraph", "{\\rtf1{{\\listtext\\tab}a}}", "P(list 9/1)[a]s55"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // No error code is asked for, but Read still fails the test if the reader's result and its
        // error disagree.
        EXPECT_EQ(Read(t_case.rtf), t_case.out);
    }
}

// Text is delivered in finished pieces, so an error loses what was still pending. In "a\par b}}"
// the break has already handed over a, while b never reaches the record.
TEST(RtfRead, ErrorsEndTheParseKeepingWhatCameBefore)
{
    struct Case
    {
        const char *what;
        // A std::string rather than a C string, because cases are built by repetition and one
        // holds a NUL that would otherwise end it early.
        std::string rtf;
        int32_t error;
        const char *out;
    };
    // Limits are tested from both sides where it matters: 32 letters are an error, while 31 form
    // an unknown word that is ignored, so a and b join. The value 4294967320 is 2^32 + 24, which
    // wraps to 24 and reads as 16 pixels. The length 15 given for the NUL case counts the NUL
    // itself; without it the input would end at the backslash and repeat the case before.
    const Case t_cases[] = {
        {"an unmatched close", "{\\rtf1 a\\par b}}", kTQRtfErrorUnmatchedClose, "P[a]"},
        {"a word of 32 letters", "{\\rtf1 a\\par \\" + std::string(32, 'x') + " b}", kTQRtfErrorLongWord, "P[a]"},
        {"31 letters are a word", "{\\rtf1 a\\" + std::string(31, 'x') + " b}", 0, "P[ab]"},
        {"a parameter of 20 digits", "{\\rtf1 a\\par \\fs" + std::string(20, '1') + " b}",
         kTQRtfErrorLongParameter, "P[a]"},
        {"digits wrap at 32 bits", "{\\rtf1 \\fs4294967320 b}", 0, "P[b]s55z16"},
        {"a bad hex digit", "{\\rtf1 a\\par \\'4g}", kTQRtfErrorHexEscape, "P[a]"},
        {"a hex escape cut off", "{\\rtf1 a\\par \\'4", kTQRtfErrorHexEscape, "P[a]"},
        {"a backslash at the end", "{\\rtf1 a\\par \\", kTQRtfErrorBackslash, "P[a]"},
        {"a backslash before NUL", std::string("{\\rtf1 a\\par \\\0", 15), kTQRtfErrorBackslash, "P[a]"},
        {"groups nested beyond reason", std::string(5000, '{'), kTQRtfErrorGroup, ""},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        int32_t t_error = -1;
        EXPECT_EQ(Read(t_case.rtf, &t_error), t_case.out);
        EXPECT_EQ(t_error, t_case.error);
    }
}

// Fixture for both directions: text set up in m_field is exported to a string, and imported bytes
// become a paragraph ring that Take puts to use, after which Paragraph(n) shows the result.
class RtfText : public ExchangeTest
{
protected:
    // INT32_MAX as the end stands for "to the end of the text", so the whole paragraph ring is
    // written whatever its length.
    std::string Export()
    {
        std::string t_rtf;
        EXPECT_TRUE(TQParagraphsExportRtfText(&m_field, m_field.getCardParagraphs(0), 0, INT32_MAX, t_rtf));
        return t_rtf;
    }

    // For input that must parse cleanly. Tests of broken input call the import functions
    // themselves, since a nonzero error fails here.
    void Import(const std::string &rtf)
    {
        int32_t t_error = -1;
        Take(TQFieldBuildParagraphsFromRtfBytes(&m_field, reinterpret_cast<const uint8_t *>(rtf.data()), rtf.size(),
                                                t_error));
        EXPECT_EQ(t_error, 0);
    }

    // The body after the header's tables: from the first \pard.
    std::string Body()
    {
        std::string t_rtf = Export();
        // The space after the word is part of the search. If there is no \pard at all, the whole
        // document comes back, so a failing check prints everything.
        size_t t_at = t_rtf.find("\\pard ");
        return t_at == std::string::npos ? t_rtf : t_rtf.substr(t_at);
    }

    // The reference from Name is released once the block has been given the link. The style flag
    // decides how the link is exported: with the link bit it is a HYPERLINK field, without it a
    // KXANCHOR field.
    void Link(TQTextBlock *block, const char *text, bool style)
    {
        TQNameRef t_name = Name(text);
        block->setLinkText(t_name);
        TQValueRelease(t_name);
        block->setTextStyle(style ? kTQTextStylePlain | kTQTextStyleLink : kTQTextStylePlain);
    }
};

TEST_F(RtfText, CharactersAndEscapes)
{
    struct Case
    {
        const char *what;
        std::u16string text;
        const char *written;
    };
    // U+1F600 is the pair D83D DE00, written as the unsigned decimals 55357 and 56832, each with
    // its own question mark as fallback. The bullet, 0x2022, is 8226.
    const Case t_cases[] = {
        {"RTF's own characters, a tab and Latin-1", u"{}\\\t\u00E9", "{\\'7B\\'7D\\'5C\\'09\\'E9"},
        {"a vertical tab is a line", u"a\vb", "a\\line b"},
        {"outside the native set", u"\u2022", "\\u8226?"},
        {"a surrogate pair is two escapes", u"\U0001F600", "\\u55357?\\u56832?"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        SetText(t_case.text);
        std::string t_body = Body();
        std::string t_want = t_case.written;
        // A brace opening the expectation is dropped before the search, so the first case looks
        // for \'7B and what follows.
        if (t_want[0] == '{')
            t_want = t_want.substr(1);
        // The newline and closing brace tie the match to the end of the document, so nothing may
        // be written after the expected text.
        EXPECT_NE(t_body.find(t_want + "\n}"), std::string::npos) << t_body;
    }
}

TEST_F(RtfText, ParagraphsAndDocumentShape)
{
    int32_t t_error = -1;
    SetText(u"a\nb");
    std::string t_rtf = Export();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(t_rtf.rfind("{\\rtf1\\ansi ", 0), 0u);
    // The \par stands in front of the second paragraph rather than after the first, and none
    // follows the last.
    EXPECT_NE(t_rtf.find("a\n\\par \\pard b\n}"), std::string::npos) << t_rtf;
    EXPECT_EQ(t_rtf.substr(t_rtf.size() - 2), "\n}");
    // An empty last paragraph is kept, with its attributes.
    SetText(u"a\n");
    // Alignment gives the empty paragraph something to lose, so the checks below show that it came
    // back itself and not as a default one.
    Paragraph(1)->setTextAlign(1);
    t_rtf = Export();
    Take(TQFieldBuildParagraphsFromRtfBytes(&m_field, reinterpret_cast<const uint8_t *>(t_rtf.data()), t_rtf.size(),
                                            t_error));
    // Paragraphs form a ring, so a single one is its own successor. This must stop the test before
    // Paragraph(1) is used.
    ASSERT_NE(Paragraph(0)->nextParagraph(), Paragraph(0)) << t_rtf;
    EXPECT_EQ(Paragraph(1)->getText(), u"");
    EXPECT_EQ(Paragraph(1)->getOwnTextAlign(), 1);
    EXPECT_EQ(Paragraph(1)->nextParagraph(), Paragraph(0));
    // An empty range still makes a whole document.
    std::string t_empty;
    // Start and end are equal, so no paragraph is written, yet the header and the closing brace
    // are.
    ASSERT_TRUE(TQParagraphsExportRtfText(&m_field, m_field.getCardParagraphs(0), 1, 1, t_empty));
    EXPECT_EQ(t_empty, "{\\rtf1\\ansi \n}");
}

TEST_F(RtfText, LinksAndBackgroundsAreGroups)
{
    SetText(u"abc");
    TQTextBlock *t_a = Paragraph(0)->getBlocks();
    // Split positions count from the start of the paragraph, not of the block: splitting at 1 and
    // then at 2 leaves the runs a, b and c.
    TQTextBlock *t_b = t_a->split(1);
    TQTextBlock *t_c = t_b->split(2);
    Link(t_a, "x", true);
    // Channels are 16 bits wide. The two backgrounds differ so that b and c need a group each.
    TQTextColor t_red{0xFFFF, 0, 0}, t_green{0, 0xFFFF, 0};
    t_b->setBackgroundColor(&t_red);
    t_c->setBackgroundColor(&t_green);
    std::string t_body = Body();
    EXPECT_NE(t_body.find("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt "), std::string::npos) << t_body;
    // Two braces close the link, one for its result and one for the field, before the first
    // background group opens.
    EXPECT_NE(t_body.find("a}}{"), std::string::npos) << t_body;
    EXPECT_NE(t_body.find("b}{"), std::string::npos) << t_body;
    EXPECT_NE(t_body.find("\\cb"), std::string::npos) << t_body;

    // The same run linked again without the link style must now be written as an anchor.
    Link(t_a, "y", false);
    EXPECT_NE(Body().find("KXANCHOR \"y\""), std::string::npos);
}

// Each case changes one attribute of a one-letter paragraph and looks for the exact words it adds.
TEST_F(RtfText, ParagraphAndCharacterWords)
{
    struct Case
    {
        const char *what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*style)(TQParagraph &paragraph);
        const char *written;
    };
    // Paragraph measures are written at 20 twips to the pixel: spacing 2 and 3 become 40 and 60,
    // an indent of 20 becomes 400, and border 2 with padding 1 becomes 40 and 20. Text size uses
    // half-points instead: 13 * 3 / 2 = 19.5, cut to 19. A negative shift raises the text and a
    // positive one lowers it. Setting the list indent alone is expected to write a list item.
    const Case t_cases[] = {
        {"size 13", [](TQParagraph &p) { p.getBlocks()->setTextSize(13); }, "\\fs19 "},
        {"superscript", [](TQParagraph &p) { p.getBlocks()->setTextShift(-2); }, "\\super "},
        {"subscript", [](TQParagraph &p) { p.getBlocks()->setTextShift(2); }, "\\sub "},
        {"centred", [](TQParagraph &p) { p.setTextAlign(1); }, "\\qc "},
        {"spacing", [](TQParagraph &p) { p.setSpacing(2, 3); }, "\\sb40 \\sa60 "},
        {"a bulleted item with its list indent", [](TQParagraph &p) { p.setListIndent(20); },
         "\\fi-400 \\li400 \\tx400\\ls1\\ilvl0{\\listtext\\tab"},
        {"a bordered paragraph", [](TQParagraph &p) { p.setBorder(2, 0); p.setPadding(1); },
         "\\box\\brdrw40\\brdrcf1\\brdsp20 "},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        SetText(u"x");
        t_case.style(*Paragraph(0));
        std::string t_rtf = Export();
        EXPECT_NE(t_rtf.find(t_case.written), std::string::npos) << t_rtf;
    }
    SetText(u"x");
    Paragraph(0)->setTextAlign(3);
    std::string t_justified = Body();
    // Looking for just \q rules out every alignment word at once, so alignment 3 must leave no
    // trace in the body.
    EXPECT_EQ(t_justified.find("\\q"), std::string::npos) << t_justified;
    // Back to unshifted text after a shift.
    SetText(u"xy");
    ASSERT_NE(Paragraph(0)->getBlocks()->split(1), nullptr);
    // Only the first run is shifted, so the writer has to end the superscript before y; otherwise
    // y would be read back as raised too.
    Paragraph(0)->getBlocks()->setTextShift(-4);
    std::string t_shifted = Body();
    EXPECT_EQ(t_shifted.rfind("\\pard \\super ", 0), 0u) << t_shifted;
    EXPECT_NE(t_shifted.find("x\\nosupersub y"), std::string::npos) << t_shifted;
}

// Lists are told apart by style: the two disc items share list 1, the decimal item gets list 2,
// and no third list may appear.
TEST_F(RtfText, ListTablesAndLabels)
{
    SetText(u"a\nb\nc");
    Paragraph(0)->setListStyle(kTQListStyleDisc);
    Paragraph(1)->setListStyle(kTQListStyleDecimal);
    Paragraph(2)->setListStyle(kTQListStyleDisc);
    std::string t_rtf = Export();
    EXPECT_NE(t_rtf.find("\\listid1}"), std::string::npos) << t_rtf;
    EXPECT_NE(t_rtf.find("\\listid2}"), std::string::npos);
    EXPECT_EQ(t_rtf.find("\\listid3}"), std::string::npos);
    EXPECT_NE(t_rtf.find("\\ls1\\ilvl0{\\listtext\\tab"), std::string::npos) << t_rtf;
    EXPECT_NE(t_rtf.find("\\ls2\\ilvl0{\\listtext\\tab"), std::string::npos) << t_rtf;
    // The label is written out as text as well, ending in a tab, and the decimal item counts from
    // 1 although a disc item comes before it.
    EXPECT_NE(t_rtf.find(" 1.\\tab}"), std::string::npos) << t_rtf;

    Import(t_rtf);
    EXPECT_EQ(Paragraph(0)->getListStyle(), kTQListStyleDisc);
    EXPECT_EQ(Paragraph(1)->getListStyle(), kTQListStyleDecimal);
    EXPECT_EQ(Paragraph(2)->getListStyle(), kTQListStyleDisc);

    SetText(u"a\nb");
    Paragraph(0)->setListStyle(kTQListStyleDisc);
    Paragraph(1)->setListStyle(kTQListStyleDecimal);
    // RTF levels count from 0, so depth 2 is written as \ilvl1.
    Paragraph(1)->setListDepth(2);
    t_rtf = Export();
    EXPECT_NE(t_rtf.find("\\ilvl1{\\listtext\\tab"), std::string::npos) << t_rtf;
    Import(t_rtf);
    EXPECT_EQ(Paragraph(1)->getListStyle(), kTQListStyleDecimal);
    EXPECT_EQ(Paragraph(1)->getListDepth(), 1);
}

// Text, fonts, colours, links and metadata come back through RTF; names
// holding RTF's own characters cannot break the document.
TEST_F(RtfText, RoundTrips)
{
    SetText(u"ab\u2022c\nd\u00E9");
    TQTextBlock *t_a = Paragraph(0)->getBlocks();
    TQTextBlock *t_b = t_a->split(1);
    TQTextBlock *t_c = t_b->split(3);
    // Unescaped, the braces would close the font table early and the backslash would start a
    // control word.
    TQNameRef t_font = Name("Odd {Font}\\x");
    t_a->setTextFont(t_font);
    TQValueRelease(t_font);
    t_a->setTextStyle(0x57 | kTQTextStyleItalic | kTQTextStyleUnderline);
    TQTextColor t_blue{0, 0, 0xFFFF};
    t_b->setForegroundColor(&t_blue);
    // Quotes and the backslash must survive the field instruction's quoting and RTF's escaping
    // together, and the braces must not end the group.
    Link(t_b, "a \"quoted\" \\path}{", true);
    TQNameRef t_meta = Name("m\\\"");
    t_c->setMetadata(t_meta);
    TQValueRelease(t_meta);
    t_c->setTextShift(4);
    Paragraph(1)->setTextAlign(2);

    std::string t_rtf = Export();
    Import(t_rtf);
    // Exporting the imported text must give the same bytes. This is the only check here on the
    // colour, the shift and the added style bits, which are not read back one by one.
    EXPECT_EQ(Export(), t_rtf);
    std::string t_text;
    EXPECT_EQ(Paragraph(0)->getText(), u"ab\u2022c");
    EXPECT_EQ(Paragraph(1)->getText(), u"d\u00E9");
    EXPECT_EQ(Paragraph(1)->getOwnTextAlign(), 2);
    TQTextBlock *t_first = Paragraph(0)->getBlocks();
    TQNameRef t_read_font = nullptr;
    ASSERT_TRUE(t_first->getTextFont(t_read_font));
    EXPECT_EQ(NameText(t_read_font), "Odd {Font}\\x");
    // The runs must come back in the order font, link, metadata; the checks below step through
    // them by nextBlock.
    TQTextBlock *t_linked = t_first->nextBlock();
    ASSERT_NE(t_linked->getLinkText(), nullptr);
    EXPECT_EQ(NameText(t_linked->getLinkText()), "a \"quoted\" \\path}{");
    TQStringRef t_metadata = t_linked->nextBlock()->getMetadata();
    ASSERT_NE(t_metadata, nullptr);
    EXPECT_TRUE(TQStringIsEqualToCString(t_metadata, "m\\\"", kTQStringCompareExact));
}

TEST_F(RtfText, ClipboardForms)
{
    SetText(u"x");
    TQStringRef t_rtf = nullptr;
    ASSERT_TRUE(TQFieldExportRTF(&m_field, m_field.getCardParagraphs(0), 0, INT32_MAX, t_rtf));
    TQParagraph *t_ring = TQFieldImportRTF(&m_field, t_rtf);
    // Released before the ring is taken, so the paragraphs must not depend on the string they were
    // read from.
    TQValueRelease(t_rtf);
    Take(t_ring);
    EXPECT_EQ(Paragraph(0)->getText(), u"x");

    // An error before anything was read gives no ring; one after keeps it.
    for (const char *t_text : {"}", "{\\rtf1 a\\par}}"})
    {
        TQStringRef t_broken = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(t_text, t_broken));
        TQParagraph *t_read = TQFieldImportRTF(&m_field, t_broken);
        TQValueRelease(t_broken);
        // The text that starts with the brace fails at its first character, so only there is a
        // null ring expected.
        EXPECT_EQ(t_read == nullptr, t_text[0] == '}') << t_text;
        if (t_read != nullptr)
            Take(t_read);
    }
    // The failed read was never taken, so the field holds the paragraph that the second text
    // delivered before its error.
    EXPECT_EQ(Paragraph(0)->getText(), u"a");
}

}  // namespace
