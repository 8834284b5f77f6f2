// Whole scripts that read and change the text of fields: the whole text,
// chunks of it, puts before and after chunks, and the Unicode form.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// One row of a table that RunCases turns into a script and runs. The members are plain pointers
// that own nothing, so the strings behind them must live until RunCases returns; literals do, a
// built string has to be kept by the caller.
struct Case
{
    // Names the row in failure messages and has no part in the script.
    const char *what;
    // Text the field starts with, as a script expression.
    const char *text;
    // Script lines placed inside the openCard handler. The last one must end in a break, because
    // "quit 0" is appended straight after it.
    const char *body;
    // All that the script is to print, compared exactly, with the final break and any trailing
    // space.
    const char *out;
};

// Each case runs in an open card holding field "f" (also field 1) and a
// second field "g"; `shown` prints a field's text with its breaks as "|".
void RunCases(const Case *cases, size_t count)
{
    // Each row gets a run of its own, so no field text or selection carries over to the next row.
    for (size_t i = 0; i < count; i++)
    {
        // The trace lasts until the end of this pass of the loop, so it covers the four checks
        // below.
        SCOPED_TRACE(cases[i].what);
        // The leading std::string makes the chain of + join strings; two bare char pointers could
        // not be added. The row's text lands unquoted in a put command, so it must be a valid
        // expression with its own quotes, such as "a" & return & "b".
        Outcome t_outcome =
            RunScript(std::string("script \"Fields\"\n"
                                  "on openCard\n"
                                  "  create field \"f\"\n"
                                  "  create field \"g\"\n"
                                  "  put ") +
                      cases[i].text + " into field \"f\"\n" + cases[i].body +
                      "  quit 0\n"
                      "end openCard\n"
                      "function shown t\n"
                      "  replace return with \"|\" in t\n"
                      "  return t\n"
                      "end shown\n");
        // These are EXPECT checks, so a failing row is reported and the rows after it still run.
        EXPECT_FALSE(t_outcome.timed_out);
        // The error text is added to the message because a script that stops early shows up first
        // as missing output.
        EXPECT_EQ(t_outcome.out, cases[i].out) << t_outcome.error;
        EXPECT_EQ(t_outcome.error, "");
        EXPECT_EQ(t_outcome.status, 0);
    }
}

// Covers puts into chunks that exist, that lie beyond the end, and that gain or lose breaks.
TEST(FieldTextScript, PutsIntoChunks)
{
    const Case t_cases[] = {
        {"into a line", R"("a" & return & "b" & return & "c")",
         "  put \"x\" into line 2 of field \"f\"\n  put shown(field \"f\")\n", "a|x|c\n"},
        {"into line 5 of two lines: the missing breaks come first", R"("a" & return & "b")",
         "  put \"x\" into line 5 of field 1\n  put shown(field 1)\n  put the number of lines of field 1\n",
         "a|b|||x\n5\n"},
        {"into line 3 of two lines ending in a break", R"("a" & return & "b" & return)",
         "  put \"x\" into line 3 of field 1\n  put shown(field 1)\n", "a|b|x\n"},
        {"into an item beyond the last", R"("a,b")", "  put \"z\" into item 4 of field 1\n  put field 1\n",
         "a,b,,z\n"},
        {"into an item beyond the last of the first line", R"("a,b" & return & "c")",
         "  put \"z\" into item 4 of line 1 of field 1\n  put \"q\" after char 40 of field 1\n"
         "  put shown(field 1)\n",
         "a,b,,z|cq\n"},
        {"after a word", R"("one two three")", "  put \"X\" after word 2 of field 1\n  put field 1\n",
         "one twoX three\n"},
        {"before a word", R"("one two three")", "  put \"X\" before word 2 of field 1\n  put field 1\n",
         "one Xtwo three\n"},
        {"into a range of chars", R"("abcdefghij")", "  put \"-\" into char 5 to 7 of field 1\n  put field 1\n",
         "abcd-hij\n"},
        {"a break into a chunk makes paragraphs", R"("ab")",
         "  put return & \"c\" after char 1 of field 1\n  put the number of lines of field 1 && shown(field 1)\n",
         "2 a|cb\n"},
        {"a line of two paragraphs replaced by one", R"("a" & return & "b" & return & "c")",
         "  put \"x\" into line 2 to 3 of field 1\n  put shown(field 1)\n", "a|x\n"},
        {"after and before the whole field", R"("mid")",
         "  put \"<\" before field 1\n  put \">\" after field 1\n  put field 1\n", "<mid>\n"},
        {"into the word of a line of the other field", R"("")",
         "  put \"p q\" & return & \"r s\" into field \"g\"\n  put \"Z\" into word 2 of line 2 of field \"g\"\n"
         "  put shown(field \"g\") && shown(field \"f\")\n",
         "p q|r Z \n"},
    };
    RunCases(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

// Reads only, so each result comes from the starting text alone.
TEST(FieldTextScript, ReadsChunksAndCounts)
{
    const Case t_cases[] = {
        {"a line", R"("one two" & return & "three four five")", "  put line 2 of field \"f\"\n",
         "three four five\n"},
        {"counts", R"("one two" & return & "three four five")",
         "  put the number of words of field 1 && the number of lines of field 1 && the number of chars of "
         "field 1\n",
         "5 2 23\n"},
        {"a word of a line", R"("one two" & return & "three four five")", "  put word -1 of line 2 of field 1\n",
         "five\n"},
        {"an empty field has one empty line", R"("")",
         "  put the number of lines of field 1 && the number of chars of field 1\n", "0 0\n"},
        {"a trailing break leaves an empty last paragraph", R"("a" & return)",
         "  put the length of field 1 && shown(field 1)\n", "2 a|\n"},
    };
    RunCases(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

// Checks both directions: text read out as UTF-16 and encoded text set into a field.
TEST(FieldTextScript, UnicodeTextOfTheWholeField)
{
    // The length is in bytes: "a", "b", the break and U+263A take one 16-bit unit each, so 4 x 2 =
    // 8. A byte order mark would make it 10.
    const Case t_cases[] = {
        {"read as UTF-16 and set back unchanged", R"("ab" & return & numToCodepoint(0x263A))",
         "  put the length of the unicodeText of field 1\n"
         "  set the unicodeText of field \"g\" to the unicodeText of field 1\n"
         "  put field \"g\" is field 1\n",
         "8\ntrue\n"},
        {"set from encoded text", R"("")",
         "  set the unicodeText of field 1 to textEncode(\"x\" & return & \"y\", \"UTF-16\")\n"
         "  put shown(field 1) && the number of lines of field 1\n",
         "x|y 2\n"},
    };
    RunCases(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

// Replace over a field's text: every match of the text as it was, within
// the chunk, with the styles of the replaced text kept or not.
TEST(FieldTextScript, ReplaceInFieldWithOrWithoutStyles)
{
    // In the first row the bold "cat" becomes a bold "coat" and the plain "hat" a plain "hoat". In
    // the second, words 2 to 3 are "coat and": the new "o" loses the bold and the "hoat" of word 5
    // is out of reach. In the third, the three matches, capital A included, each give two chars,
    // so 6; searching the new text again would not end there. A button as target raises an error
    // that the script catches, printing its first item.
    const Case t_cases[] = {
        {"preserving keeps the replaced text's style", R"("")",
         "  set the htmlText of field 1 to \"<p>a <b>cat</b> and a hat</p>\"\n"
         "  replace \"at\" with \"oat\" in field 1 preserving styles\n"
         "  put the htmlText of field 1\n",
         "<p>a <b>coat</b> and a hoat</p>\n"},
        {"replacing styles and only within the chunk", R"("")",
         "  set the htmlText of field 1 to \"<p>a <b>coat</b> and a hoat</p>\"\n"
         "  replace \"oat\" with \"o\" in word 2 to 3 of field 1 replacing styles\n"
         "  put the htmlText of field 1\n",
         "<p>a <b>c</b>o and a hoat</p>\n"},
        {"replacement text is never searched again; case follows the context", R"("aaA")",
         "  replace \"a\" with \"aa\" in field 1 preserving styles\n"
         "  put field 1 && the number of chars of field 1\n",
         "aaaaaa 6\n"},
        {"not a field", R"("")",
         "  create button \"b\"\n"
         "  try\n"
         "    replace \"x\" with \"y\" in button \"b\" preserving styles\n"
         "  catch e\n"
         "    put item 1 of e\n"
         "  end try\n",
         "884\n"},
    };
    RunCases(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

// The text read is kept between reads: each row reads the field (char 2 and
// all of it) before its change and shows it after.
TEST(FieldTextScript, TheTextReadFollowsEveryKindOfChange)
{
    // Each body changes the text in a different way and shows it afterwards. In the typing row "Q"
    // goes in behind "ab", "Z" replaces the selected "a", and numToChar(8) acts as Backspace on
    // the "b" before the caret: abQc, ZbQc, ZQc. The row that sets a style has to leave the text
    // as it was.
    const Case t_cases[] = {
        {"put into a chunk", R"("one" & return & "two")",
         "  put \"X\" into char 2 of field 1\n  put shown(field 1) && char 2 of field 1\n", "oXe|two X\n"},
        {"put before a line and after the field", R"("one" & return & "two")",
         "  put \"<\" before line 2 of field 1\n  put shown(field 1)\n"
         "  put return & \"three\" after field 1\n  put shown(field 1) && the number of lines of field 1\n",
         "one|<two\none|<two|three 3\n"},
        {"a chunk emptied", R"("one two" & return & "three")",
         "  put empty into word 2 of line 1 of field 1\n  put shown(field 1)\n", "one |three\n"},
        {"the text, htmlText, styledText, unicodeText and rtfText set", R"("one")",
         "  set the text of field 1 to \"ab\"\n  put shown(field 1)\n"
         "  set the htmlText of field 1 to \"<p>h<b>t</b></p><p>m</p>\"\n  put shown(field 1)\n"
         "  set the styledText of field 1 to the styledText of field \"g\"\n  put \"[\" & field 1 & \"]\"\n"
         "  set the unicodeText of field 1 to textEncode(\"uni\", \"UTF-16\")\n  put shown(field 1)\n"
         "  set the rtfText of field 1 to \"{\\rtf1 rtf\\par two}\"\n  put shown(field 1)\n",
         "ab\nht|m\n[]\nuni\nrtf|two\n"},
        {"replace and sort", R"("pear" & return & "apple")",
         "  replace \"pear\" with \"fig\" in field 1\n  put shown(field 1)\n"
         "  sort lines of field 1\n  put shown(field 1)\n",
         "fig|apple\napple|fig\n"},
        {"typing and deleting by key", R"("abc")",
         "  select after char 2 of field 1\n  type \"Q\"\n  put shown(field 1)\n"
         "  select char 1 of field 1\n  type \"Z\"\n  put shown(field 1)\n"
         "  select after char 2 of field 1\n  type numToChar(8)\n  put shown(field 1)\n",
         "abQc\nZbQc\nZQc\n"},
        {"a style changes nothing of the text", R"("abc")",
         "  set the textStyle of char 1 of field 1 to \"bold\"\n  put shown(field 1) && char 2 of field 1\n",
         "abc b\n"},
    };
    // Taken by copy, because the body is replaced below and the table is const.
    for (Case t_case : t_cases)
    {
        // The two gets print nothing, so the expected output stays that of the row's body. They
        // must come first: without a read before the change, no kept text could go stale and the
        // test would prove nothing.
        std::string t_body = std::string("  get char 2 of field 1\n  get field 1\n") + t_case.body;
        // Points into t_body, which therefore has to stay alive and unchanged until RunCases
        // returns.
        t_case.body = t_body.c_str();
        RunCases(&t_case, 1);
    }
}

// Cards of a background field: each card's own text, then the shared one,
// read from the card shown and from the other.
TEST(FieldTextScript, EachCardsTextIsReadAfterAChangeOfCard)
{
    // Creating a card and going to one can send openCard again; the global gStarted makes those
    // calls leave at once, so the steps run a single time. RunCases has no such guard in its
    // handler, hence the script written out here.
    Outcome t_outcome = RunScript("script \"Cards\"\n"
                                  "global gStarted\n"
                                  "on openCard\n"
                                  "  if gStarted then exit openCard\n"
                                  "  put true into gStarted\n"
                                  "  create field \"f\"\n"
                                  "  group field \"f\"\n"
                                  "  set the backgroundBehavior of group 1 to true\n"
                                  "  put \"first\" into field \"f\"\n"
                                  "  put field \"f\"\n"
                                  "  create card\n"
                                  "  put \"[\" & field \"f\" & \"]\" && field \"f\" of card 1\n"
                                  "  put \"second\" into field \"f\"\n"
                                  "  put field \"f\" && field \"f\" of card 1\n"
                                  "  go card 1\n"
                                  "  put field \"f\" && field \"f\" of card 2\n"
                                  "  put \"one\" into char 1 to 5 of field \"f\" of card 2\n"
                                  "  put field \"f\" of card 2 && field \"f\"\n"
                                  "  go card 2\n"
                                  "  put field \"f\"\n"
                                  "  set the sharedText of field \"f\" to true\n"
                                  "  put \"both\" into field \"f\"\n"
                                  "  go card 1\n"
                                  "  put field \"f\" && field \"f\" of card 2\n"
                                  "  quit 0\n"
                                  "end openCard\n");
    // The same four checks as in RunCases, made by hand for this one run.
    EXPECT_FALSE(t_outcome.timed_out);
    // The new card starts empty while card 1 keeps "first". Replacing char 1 to 5 of "second" on
    // card 2, with card 1 shown, gives "oned" there and leaves "first" alone; going to card 2 then
    // reads "oned" again. Once sharedText is true, a put on card 2 is read from both cards.
    EXPECT_EQ(t_outcome.out, "first\n[] first\nsecond first\nfirst second\noned first\noned\nboth both\n")
        << t_outcome.error;
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
}

}  // namespace
