// Whole scripts that style words and lines of a field, read the styles
// back ("mixed" where they differ), take ranges in HTML and RTF, and find
// text and ask what was found.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// The fields are on an open stack's card, as a user's are.
std::string OnOpenStack(const std::string &body)
{
    // The stack must become the defaultStack before "create field", as that is where the new field
    // goes. The body runs next and has to end in a newline, since "quit 0" is appended straight
    // after it.
    return "script \"Ranges\"\n" + StartUp("  create stack \"S\"\n"
                                            "  set the defaultStack to \"S\"\n"
                                            "  create field \"f\"\n" +
                                            body + "  quit 0\n");
}

// Reading a style over a range gives the value if all its characters agree, "mixed" if they
// differ, and empty where nothing was set.
TEST(FieldRangeScript, CharacterStylesOfWordsAndLines)
{
    Outcome t_outcome = RunScript(OnOpenStack(
        "  put \"one two three\" & return & \"four five\" into field 1\n"
        "  set the textStyle of word 2 of field 1 to bold\n"
        "  put the textStyle of word 2 of field 1\n"
        "  put the textStyle of line 1 of field 1\n"
        "  put the textStyle[\"bold\"] of char 5 to 6 of field 1 && the textStyle[\"bold\"] of line 1 of field 1\n"
        "  set the textStyle[\"italic\"] of char 1 to 7 of field 1 to true\n"
        "  put the textStyle of char 5 to 7 of field 1 && the textStyle of word 1 of field 1\n"
        "  set the textFont of line 2 of field 1 to \"Courier\"\n"
        "  set the textFont of word 2 of line 2 of field 1 to \"courier\"\n"
        "  put the textFont of line 2 of field 1 && \"[\" & the textFont of word 3 of field 1 & \"]\"\n"
        "  set the textColor of char 1 to 3 of field 1 to \"255,0,0\"\n"
        "  put the textColor of char 2 of field 1 && the textColor of word 1 to 2 of field 1\n"
        "  set the textSize of word 3 of field 1 to 18\n"
        "  put the textSize of word 3 of field 1 && the textSize of line 1 of field 1\n"
        "  put \"[\" & the textSize of line 2 of field 1 & \"]\"\n"
        "  set the textStyle of line 1 of field 1 to empty\n"
        "  put \"[\" & the textStyle of line 1 of field 1 & \"]\"\n"
        "  put the text of field 1\n"));
    // The square brackets make an empty answer visible, for instance the font of word 3, which was
    // never set.
    ExpectCleanRun(t_outcome, "bold\n"
                              "mixed\n"
                              "true mixed\n"
                              "bold,italic italic\n"
                              "Courier []\n"
                              "255,0,0 mixed\n"
                              "18 mixed\n"
                              "[]\n"
                              "[]\n"
                              "one two three\nfour five\n");
}

// Paragraph properties belong to whole lines, so a character range stands for the lines it
// reaches.
TEST(FieldRangeScript, ParagraphPropertiesOfLines)
{
    Outcome t_outcome = RunScript(OnOpenStack(
        "  put \"abcde\" & return & \"fghij\" into field 1\n"
        "  set the textAlign of char 1 to 6 of field 1 to center\n"
        "  put the textAlign of line 2 of field 1\n"
        "  set the textAlign of line 2 of field 1 to right\n"
        "  put the textAlign of char 1 to 6 of field 1 && the textAlign of line 1 to 2 of field 1\n"
        "  put the effective textAlign of line 1 of field 1\n"
        "  set the listIndent of line 2 of field 1 to 20\n"
        "  put the listStyle of line 2 of field 1 && the listDepth of line 2 of field 1\n"
        "  set the firstIndent of line 2 of field 1 to -10\n"
        "  put the firstIndent of line 2 of field 1 && \"[\" & the listIndent of line 2 of field 1 & \"]\"\n"
        "  set the tabStops of line 1 of field 1 to \"100,50\"\n"
        "  put the tabStops of line 1 of field 1 && the tabWidths of line 1 of field 1\n"
        "  set the backgroundColor of line 1 of field 1 to \"255,128,0\"\n"
        "  put the backgroundColor of line 1 of field 1\n"
        "  set the listIndex of line 1 of field 1 to 0\n"
        "  put the listIndex of line 1 of field 1\n"
        "  try\n"
        "    set the listIndex of line 1 of field 1 to 70000\n"
        "  catch e\n"
        "    put item 1 of line 1 of e\n"
        "  end try\n"
        "  set the hidden of line 2 of field 1 to true\n"
        "  put the visible of line 2 of field 1\n"
        "  set the textAlign of line 4 of field 1 to right\n"
        "  put the text of field 1 into t\n"
        "  replace return with \"|\" in t\n"
        "  put t && the textAlign of line 4 of field 1\n"));
    ExpectCleanRun(t_outcome, "center\n"
                              "center mixed\n"
                              "center\n"
                              "disc 1\n"
                              "-10 [10]\n"
                              "100,150 100,50\n"
                              "255,128,0\n"
                              "1\n"
                              "453\n"
                              "false\n"
                              "abcde|fghij|| right\n");
}

TEST(FieldRangeScript, FlaggedRangesTextFormsAndMeasures)
{
    // Ranges set through a chunk count from the start of that chunk: "1,1" within characters 2 to
    // 10 is character 2 of the field. It also replaces the flags already in the chunk, so 3 to 5
    // and 9 are gone and "2,2" is left. Setting the htmlText of word 1 swaps only that word and
    // adds no paragraph, which leaves "ONE two" on one line.
    Outcome t_outcome = RunScript(OnOpenStack(
        "  put \"abcdefghij\" into field 1\n"
        "  set the flagged of char 3 to 5 of field 1 to true\n"
        "  set the flagged of char 9 of field 1 to true\n"
        "  put the flaggedRanges of field 1 into r\n"
        "  replace return with \"|\" in r\n"
        "  put r\n"
        "  put the flagged of char 3 to 6 of field 1\n"
        "  set the flaggedRanges of char 2 to 10 of field 1 to \"1,1\"\n"
        "  put the flaggedRanges of field 1\n"
        "  put \"one two\" & return & \"three\" into field 1\n"
        "  set the textStyle of word 2 of field 1 to bold\n"
        "  put the htmlText of word 2 of field 1\n"
        "  put the htmlText of char 2 to 5 of field 1\n"
        "  put (\"\\b \" is in the rtfText of word 2 of field 1) && (\"\\b \" is in the rtfText of word 1 of field 1)\n"
        "  set the htmlText of word 1 of field 1 to \"<i>ONE</i>\"\n"
        "  put the text of line 1 of field 1 && the textStyle of word 1 of field 1\n"
        "  put the charIndex of word 2 of field 1 && the lineIndex of word 1 of line 2 of field 1\n"
        "  put the encoding of line 1 of field 1\n"
        "  put the formattedLeft of char 1 of field 1 < the formattedLeft of char 3 of field 1\n"
        "  put the formattedHeight of line 1 to 2 of field 1 > the formattedHeight of line 1 of field 1\n"));
    // Characters 2 to 5 are "ne t", so the HTML cuts both words and makes only the "t" bold. Word
    // 2 starts at character 5, after "ONE" and a space. The last two answers compare measures with
    // each other, since exact pixels would depend on the font.
    ExpectCleanRun(t_outcome, "3,5|9,9\n"
                              "mixed\n"
                              "2,2\n"
                              "<p><b>two</b></p>\n"
                              "<p>ne <b>t</b></p>\n"
                              "true false\n"
                              "ONE two italic\n"
                              "5 2\n"
                              "native\n"
                              "true\n"
                              "true\n");
}

// The order of the finds matters: repeating the same find goes on from the last match, and a
// different one starts over.
TEST(FieldRangeScript, FindAndTheFoundChunk)
{
    // A plain find matches the start of words, so "ca" passes over "scat", and the found chunk is
    // the whole word with its punctuation: "cats," is characters 6 to 10. The fourth "ca" finds
    // nothing further and empties the foundChunk instead of wrapping round. With "whole" the comma
    // is left out, giving 12 to 14, and with "string" a match may lie inside a word, as "at" does
    // in "cat".
    Outcome t_outcome = RunScript(OnOpenStack(
        "  put \"a cat\" into field 1\n"
        "  create field \"g\"\n"
        "  put \"scat cats, cat,\" & return & \"the dog\" into field 2\n"
        "  find \"ca\"\n"
        "  put the foundChunk && \"|\" && the foundText && \"|\" && the foundLine && \"|\" && the foundField\n"
        "  find \"ca\"\n"
        "  put the foundChunk\n"
        "  find \"ca\"\n"
        "  put the foundChunk\n"
        "  find \"ca\"\n"
        "  put the result && \"[\" & the foundChunk & \"]\"\n"
        "  find whole \"cat\" in field 2\n"
        "  put the foundChunk\n"
        "  find string \"at\"\n"
        "  put the foundChunk\n"
        "  find \"dog the\"\n"
        "  put the foundChunk\n"
        "  set the textStyle of the foundChunk to italic\n"
        "  put the textStyle of word 2 of line 2 of field 2 && \"[\" & the textStyle of word 1 of line 2 of field 2 & \"]\"\n"
        "  find empty\n"
        "  put the result && \"[\" & the foundChunk & \"]\"\n"
        "  set the dontSearch of field 1 to true\n"
        "  find \"cat\"\n"
        "  put the foundChunk\n"));
    // For "dog the" both words must be in the field, but in either order, and the foundChunk is
    // the first word asked for: "dog" at 21 to 23. Finding empty reports "not found" and clears
    // the foundChunk. Once field 1 has dontSearch set, "cat" is first met in field 2, as the start
    // of "cats,".
    ExpectCleanRun(t_outcome, "char 3 to 5 of field 1 | cat | line 1 of field 1 | field 1\n"
                              "char 6 to 10 of field 2\n"
                              "char 12 to 15 of field 2\n"
                              "not found []\n"
                              "char 12 to 14 of field 2\n"
                              "char 4 to 5 of field 1\n"
                              "char 21 to 23 of field 2\n"
                              "italic []\n"
                              "not found []\n"
                              "char 6 to 10 of field 2\n");
}

// The find goes on to the card that holds the text; marking by finding
// marks every card that does.
TEST(FieldRangeScript, FindAcrossCardsAndMarkByFinding)
{
    // Each card has its own field 1, so the find has to leave card 1 to reach "zebra". Both cards
    // hold "apple", which marks two; only card 2 holds "zebra", so unmarking leaves one.
    Outcome t_outcome = RunScript(OnOpenStack(
        "  put \"one apple\" into field 1\n"
        "  create card\n"
        "  create field \"g\"\n"
        "  put \"zebra apple\" into field 1\n"
        "  go card 1\n"
        "  find \"zebra\"\n"
        "  put the number of this card && the foundChunk\n"
        "  mark cards by finding \"apple\"\n"
        "  put the number of marked cards\n"
        "  unmark cards by finding \"zebra\"\n"
        "  put the number of marked cards\n"));
    ExpectCleanRun(t_outcome, "2 char 1 to 5 of field 1\n"
                              "2\n"
                              "1\n");
}

// A button's lines are menu items: a line's hilite checks it, its
// disabled and enabled switch the "(" before it.
TEST(FieldRangeScript, ButtonLinesAsMenuItems)
{
    Outcome t_outcome = RunScript(OnOpenStack(
        "  create button \"b\"\n"
        "  set the text of button 1 to \"!na\" & return & \"b\" & return & \"(c\"\n"
        "  set the hilite of line 1 of button 1 to true\n"
        "  set the disabled of line 2 of button 1 to true\n"
        "  set the enabled of line 3 of button 1 to true\n"
        "  set the disabled of line 7 of button 1 to true\n"
        "  put the text of button 1 into t\n"
        "  replace return with \"|\" in t\n"
        "  put t\n"
        "  try\n"
        "    get the disabled of line 2 of button 1\n"
        "  catch e\n"
        "    put item 1 of line 1 of e\n"
        "  end try\n"));
    // Checking the first item turns its "!n" into "!c" and keeps the "a". The second item gains a
    // "(" and the third loses its own.
    ExpectCleanRun(t_outcome, "!ca|(b|c\n"
                              "348\n");
}

}  // namespace
