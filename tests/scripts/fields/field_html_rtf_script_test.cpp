// Whole scripts that set and read a field's htmlText and rtfText: exact
// strings of the writers, what the readers make of them, and bad input
// that keeps what was read and errs.

#include "tests/support/script-run-support.h"

#include <fstream>
#include <iterator>
#include <string>

namespace
{

using namespace script_run;

// One entry of the tables that RunInOneProgram turns into handlers: a failure label, the script
// text to run, and the exact output expected from it.
struct Case
{
    const char *what;
    // Statements only, each ending in a line break, because the handler's closing "end" line is
    // appended straight after this text.
    const char *body;
    // Compared character for character with the slice after the marker line, so it includes the
    // line break that each "put" adds at the end.
    const char *out;
};

// All cases run in one program, each in a handler of its own on a new
// field "f" (also field 1), its output after a line "#<n>"; `bar` shows
// line breaks as "|" and tabs as ">".
void RunInOneProgram(const Case *cases, size_t count)
{
    std::string t_calls, t_handlers;
    for (size_t i = 0; i < count; i++)
    {
        std::string t_name = "case" + std::to_string(i);
        // Deleting the field after the call makes the next case's new field number 1 again, which
        // the bodies rely on when they write "field 1".
        t_calls += "  put \"#" + std::to_string(i) + "\"\n  create field \"f\"\n  " + t_name +
                   "\n  delete field 1\n";
        t_handlers += "on " + t_name + "\n" + cases[i].body + "end " + t_name + "\n";
    }
    Outcome t_outcome = RunScript("script \"Exchange\"\non openCard\n" + t_calls + "  quit 0\nend openCard\n" +
                                  t_handlers +
                                  "function bar t\n"
                                  "  replace return with \"|\" in t\n"
                                  "  replace tab with \">\" in t\n"
                                  "  return t\n"
                                  "end bar\n");
    // These two checks do not stop the function, so when the run fails as a whole the loop below
    // still shows which cases went wrong.
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
    for (size_t i = 0; i < count; i++)
    {
        SCOPED_TRACE(cases[i].what);
        // The line break belongs to the marker: without it a search for "#1" could also stop at
        // "#10".
        std::string t_marker = "#" + std::to_string(i) + "\n";
        std::string t_next = "#" + std::to_string(i + 1) + "\n";
        size_t t_from = t_outcome.out.find(t_marker);
        // A marker that was never printed ends the function here, so the cases after this one are
        // not compared.
        ASSERT_NE(t_from, std::string::npos) << t_outcome.out;
        t_from += t_marker.size();
        // A case's output runs up to the next case's marker; the last case has none after it and
        // takes the rest of the output.
        size_t t_to = i + 1 < count ? t_outcome.out.find(t_next, t_from) : t_outcome.out.size();
        // When the next marker is missing, for example because the script stopped inside this
        // case, the slice takes everything left, and the next pass then fails on its own marker.
        if (t_to == std::string::npos)
            t_to = t_outcome.out.size();
        EXPECT_EQ(t_outcome.out.substr(t_from, t_to - t_from), cases[i].out);
    }
}

TEST(FieldHtmlRtfScript, HtmlText)
{
    // The expected strings pin down some edge cases. A text ending in a return gives a last, empty
    // paragraph. The reference 150 reads as code point 8211, the en dash that Windows-1252 has at
    // that byte, while an unknown name such as bogus stays as literal text. A list starting at 5
    // numbers its two items 5 and 6 in the plainText, with a tab after each number that bar shows
    // as ">".
    const Case t_cases[] = {
        {"paragraphs out",
         "  put \"a\" & return & \"b\" & return into field 1\n"
         "  put bar(the htmlText of field 1)\n",
         "<p>a</p>|<p>b</p>|<p></p>\n"},
        {"characters out as references",
         "  put tab & numToCodepoint(233) & numToCodepoint(8364) & numToCodepoint(256) & numToCodepoint(128512) "
         "into field 1\n"
         "  put the htmlText of field 1\n",
         "<p>&#9;&eacute;&euro;&#256;&#128512;</p>\n"},
        {"set, then the text, a word's style and the HTML again",
         "  set the htmlText of field 1 to \"<p>one <b>two</b> three</p>\"\n"
         "  put the text of field 1\n"
         "  put the styledText of field 1 into s\n"
         "  put s[1][\"runs\"][2][\"text\"] && s[1][\"runs\"][2][\"style\"][\"textStyle\"]\n"
         "  put the htmlText of field 1\n",
         "one two three\ntwo bold\n<p>one <b>two</b> three</p>\n"},
        {"references in",
         "  set the htmlText of field 1 to \"x&amp;y&#65;&#x42;&#150;&bogus;\"\n"
         "  put char 1 to 5 of field 1 && codepointToNum(char 6 of field 1) && char 7 to -1 of field 1\n",
         "x&yAB 8211 &bogus;\n"},
        {"a numbered list from its start value",
         "  set the htmlText of field 1 to \"<ol start=\" & quote & \"5\" & quote & \"><li>a</li><li>b</li></ol>\"\n"
         "  put bar(the plainText of field 1)\n"
         "  put the styledText of field 1 into s\n"
         "  put s[1][\"style\"][\"listIndex\"] && s[1][\"style\"][\"listStyle\"]\n",
         "5.>a|6.>b\n5 decimal\n"},
        {"a disc list and back",
         "  set the htmlText of field 1 to \"<ul><li>a</li><li>b</li></ul>\"\n"
         "  put bar(the htmlText of field 1)\n",
         "<ul type=\"disc\">|<li>|<p>a</p>|</li>|<li>|<p>b</p>|</li>|</ul>\n"},
        {"the effective form writes the field's font",
         "  set the textFont of field 1 to \"Courier\"\n"
         "  put \"x\" into field 1\n"
         "  put \"face=\" & quote & \"Courier\" is in the effective htmlText of field 1\n",
         "true\n"},
        {"broken HTML keeps its text",
         "  set the htmlText of field 1 to \"a<b>b</i>c<p x=\" & quote & \"y\"\n"
         "  put the text of field 1\n",
         "abc\n"},
    };
    RunInOneProgram(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

TEST(FieldHtmlRtfScript, RtfText)
{
    // RTF font sizes count half-points and the field's count pixels, at 96 pixels to 72 points: 12
    // pixels are 9 points, written as fs18, and fs25 is 12.5 points or 16.67 pixels, read as 16.
    // Byte e9 under code page 1251 is code point 1081. In the Unicode escape the question mark is
    // the fallback character, so x comes right after the bullet. With the unmatched brace only
    // "a", the paragraph already ended by par, is expected, not "b".
    const Case t_cases[] = {
        {"the four lines of Hi",
         "  set the textFont of field 1 to \"F\"\n"
         "  set the textSize of field 1 to 12\n"
         "  set the foregroundColor of field 1 to \"0,0,0\"\n"
         "  set the borderColor of field 1 to \"0,0,0\"\n"
         "  put \"Hi\" into field 1\n"
         "  put bar(the rtfText of field 1)\n",
         "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil \\fcharset0 F;}}|{\\colortbl;\\red0\\green0\\blue0;}|"
         "\\pard \\f0 \\fs18 \\cf1 Hi|}\n"},
        {"set, then the text, a word's style and the RTF again",
         "  set the rtfText of field 1 to \"{\\rtf1\\ansi one {\\b two} three\\par next}\"\n"
         "  put bar(the text of field 1)\n"
         "  put the styledText of field 1 into s\n"
         "  put s[1][\"runs\"][2][\"text\"] && s[1][\"runs\"][2][\"style\"][\"textStyle\"]\n"
         "  put the rtfText of field 1 into r\n"
         "  set the rtfText of field 1 to r\n"
         "  put (the rtfText of field 1 is r) && bar(the text of field 1)\n",
         "one two three|next\ntwo bold\ntrue one two three|next\n"},
        {"half-points to pixels",
         "  set the rtfText of field 1 to \"{\\rtf1{\\fs25 x}}\"\n"
         "  put the styledText of field 1 into s\n"
         "  put s[1][\"runs\"][1][\"style\"][\"textSize\"]\n",
         "16\n"},
        {"a code page of the document",
         "  set the rtfText of field 1 to \"{\\rtf1\\ansi\\ansicpg1251 \\'e9}\"\n"
         "  put codepointToNum(field 1)\n",
         "1081\n"},
        {"Unicode escapes",
         "  set the rtfText of field 1 to \"{\\rtf1 \\u8226?x}\"\n"
         "  put codepointToNum(char 1 of field 1) && char 2 of field 1\n",
         "8226 x\n"},
        {"an unmatched brace keeps what came before and errs",
         "  try\n"
         "    set the rtfText of field 1 to \"{\\rtf1 a\\par b}}\"\n"
         "    put \"no error\"\n"
         "  catch e\n"
         "    put e\n"
         "  end try\n"
         "  put the text of field 1\n",
         "invalid RTF: a closing brace without its group; the text before it was kept\na\n"},
    };
    RunInOneProgram(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

// A stack file may hold any four-bit list style, past the named ones: its
// HTML text writes such a line as the skip style, a level of its own.
TEST(FieldHtmlRtfScript, HtmlTextOfAFileListStylePastTheNamedOnes)
{
    ScratchFolder t_folder;
    // The path is the prefix of each file name below, so an empty one would point at the root
    // folder.
    ASSERT_FALSE(t_folder.path.empty());
    // Two files alike but for the style (4 and 8) tell where it is stored.
    Outcome t_made = RunScriptIn(t_folder.path, StartUp("  repeat for each item s in \"decimal,upper roman\"\n"
                                                        "    create stack \"L\"\n"
                                                        "    set the defaultStack to \"L\"\n"
                                                        "    create field \"f\"\n"
                                                        "    put \"a\" into field \"f\"\n"
                                                        "    set the listStyle of line 1 of field \"f\" to s\n"
                                                        "    save stack \"L\" as (\"" + t_folder.path +
                                                            "/\" & word 1 of s & \".kwx\")\n"
                                                        "    delete stack \"L\"\n"
                                                        "  end repeat\n"
                                                        "  quit 0\n"));
    ASSERT_EQ(t_made.status, 0) << t_made.error;
    // Binary mode keeps the bytes unchanged, so an index here is an offset in the file. A file
    // that cannot be opened reads as an empty string; if both do, the size check passes and the
    // later check that a difference was found fails.
    auto Read = [&](const char *name) {
        std::ifstream t_in(t_folder.path + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
    };
    // The script names each file after the first word of its style, so "upper roman" is in
    // upper.kwx.
    std::string t_four = Read("decimal.kwx"), t_eight = Read("upper.kwx");
    // Equal sizes keep the loop below within both strings and let equal offsets mean the same
    // place in both files.
    ASSERT_EQ(t_four.size(), t_eight.size());
    // Doubles as "no difference found yet", which is how the loop notices a second one.
    size_t t_at = std::string::npos;
    for (size_t i = 0; i < t_four.size(); i++)
        if (t_four[i] != t_eight[i])
        {
            ASSERT_EQ(t_at, std::string::npos) << "a second difference at " << i;
            t_at = i;
        }
    ASSERT_NE(t_at, std::string::npos);
    // The style's bits are where 4 and 8 differ, shifted alike.
    unsigned t_four_bits = uint8_t(t_four[t_at]), t_eight_bits = uint8_t(t_eight[t_at]);
    // Tries shifts 0 to 4, the places where four bits fit in one byte. Bytes 0x41 and 0x81, for
    // instance, give 1 and 1 at shift 0 and match as 4 and 8 at shift 4; passing 4 without a match
    // fails the test.
    unsigned t_shift = 0;
    while (((t_four_bits >> t_shift) & 0xF) != 4 || ((t_eight_bits >> t_shift) & 0xF) != 8)
        ASSERT_LT(++t_shift, 5u);
    // Unlike the disc list in the HtmlText test, no opening li tag comes before the paragraph. The
    // last line break is the one "put" adds.
    const char *kSkip = "<ul type=\"disc\">\n<p>a</p>\n</li>\n</ul>\n";
    // All three values fit in the four bits, and all must give the same HTML.
    for (unsigned t_style : {9u, 12u, 15u})
    {
        SCOPED_TRACE(t_style);
        // Each pass starts from the untouched decimal file, so no bits of the previous style
        // remain.
        std::string t_patched = t_four;
        // Clears the four style bits and puts in the new ones, leaving the rest of the byte alone:
        // 0x41 at shift 4 with style 9 becomes 0x01, then 0x91.
        t_patched[t_at] = char((t_four_bits & ~(0xFu << t_shift)) | (t_style << t_shift));
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the script opens it. Each pass overwrites the file of the one before.
        std::ofstream(t_folder.path + "/patched.kwx", std::ios::binary) << t_patched;
        // The stack is opened by its file path but then addressed as "L", the name it was saved
        // under.
        Outcome t_read = RunScriptIn(t_folder.path, StartUp("  go stack \"" + t_folder.path + "/patched.kwx\"\n"
                                                            "  put the htmlText of field \"f\" of stack \"L\"\n"
                                                            "  quit 0\n"));
        ExpectCleanRun(t_read, kSkip);
    }
}

}  // namespace
