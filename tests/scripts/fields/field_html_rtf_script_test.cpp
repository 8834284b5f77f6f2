// Whole scripts that set and read a field's htmlText and rtfText: exact
// strings of the writers, what the readers make of them, and bad input
// that keeps what was read and errs.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

struct Case
{
    const char *what;
    const char *body;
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
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
    for (size_t i = 0; i < count; i++)
    {
        SCOPED_TRACE(cases[i].what);
        std::string t_marker = "#" + std::to_string(i) + "\n";
        std::string t_next = "#" + std::to_string(i + 1) + "\n";
        size_t t_from = t_outcome.out.find(t_marker);
        ASSERT_NE(t_from, std::string::npos) << t_outcome.out;
        t_from += t_marker.size();
        size_t t_to = i + 1 < count ? t_outcome.out.find(t_next, t_from) : t_outcome.out.size();
        if (t_to == std::string::npos)
            t_to = t_outcome.out.size();
        EXPECT_EQ(t_outcome.out.substr(t_from, t_to - t_from), cases[i].out);
    }
}

TEST(FieldHtmlRtfScript, HtmlText)
{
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

}  // namespace
