// Whole scripts that read and set the properties of a whole field: flags
// that pull others along, styles and scrollbars, margins, tabs, lists of
// hilited lines and pages, and the plain text forms.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// A row pairs a label, a fragment of script and the output expected from it. Every test builds a
// local table of these rows and hands it to RunCases, which wraps each fragment in a full script,
// runs it and checks the outcome against the row. Rows share no field, because each script creates
// its own "f" before the fragment starts. The members are bare pointers, so they must point at
// text that outlives the run, as string literals do.
struct Case
{
    const char *what;
    // Statements spliced in as they stand between the creation of the field and "quit 0". Each one
    // must end in a newline, the last included, or "quit 0" would join onto it. They may call dump
    // and shown.
    const char *body;
    // What the script prints, with a newline after each "put" that names no destination, so a row
    // with two such puts needs two newlines here.
    const char *out;
};

// Each case runs in an open card holding field "f" (also field 1).
void RunCases(const Case *cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        // All rows fail at the same check below, so this label is what tells which row a failure
        // belongs to.
        SCOPED_TRACE(cases[i].what);
        // The helper dump turns a nested array into one line. It sorts the keys so the text
        // doesn't depend on the order in which the array yields them, calls itself on every
        // element and drops the last comma with "char 1 to -2". A value that is not an array comes
        // back unchanged, so an element "runs" holding empty shows as "runs:". The helper shown
        // makes line breaks and tabs visible as "|" and ">".
        Outcome t_outcome = RunScript(std::string("script \"Fields\"\n"
                                                  "on openCard\n"
                                                  "  create field \"f\"\n") +
                                      cases[i].body +
                                      "  quit 0\n"
                                      "end openCard\n"
                                      "function dump a\n"
                                      "  if a is not an array then return a\n"
                                      "  put the keys of a into k\n"
                                      "  sort lines of k\n"
                                      "  repeat for each line x in k\n"
                                      "    put x & \":\" & dump(a[x]) & \",\" after r\n"
                                      "  end repeat\n"
                                      "  return \"{\" & char 1 to -2 of r & \"}\"\n"
                                      "end dump\n"
                                      "function shown t\n"
                                      "  replace return with \"|\" in t\n"
                                      "  replace tab with \">\" in t\n"
                                      "  return t\n"
                                      "end shown\n");
        ExpectCleanRun(t_outcome, cases[i].out);
    }
}

// Rows set one flag and read others, since a setter here can change more than its own property.
TEST(FieldPropertiesScript, FlagsThatPullOthersAlong)
{
    // While vGrid is on, setting dontWrap to false has no effect and raises no error, hence "true
    // true". The listBehavior link works one way: turning it on also sets dontWrap and lockText,
    // but turning it off resets only itself. For autoHilite both values are written and read, so
    // an inversion applied on just one side of set and get would show. The last row appends
    // without separators, giving "truefalse" once for each of the eleven names.
    const Case t_cases[] = {
        {"vGrid turns dontWrap on and keeps it on",
         "  set the dontWrap of field 1 to false\n"
         "  set the vGrid of field 1 to true\n"
         "  put the dontWrap of field 1\n"
         "  set the dontWrap of field 1 to false\n"
         "  put the dontWrap of field 1 && the vGrid of field 1\n",
         "true\ntrue true\n"},
        {"listBehavior turns dontWrap and lockText on; off leaves them",
         "  set the listBehavior of field 1 to true\n"
         "  put the dontWrap of field 1 && the lockText of field 1 && the autoSelect of field 1\n"
         "  set the listBehavior of field 1 to false\n"
         "  put the dontWrap of field 1 && the lockText of field 1 && the listBehavior of field 1\n",
         "true true true\ntrue true false\n"},
        {"autoHilite is stored inverted and reads back",
         "  set the autoHilite of field 1 to false\n  put the autoHilite of field 1\n"
         "  set the autoHilite of field 1 to true\n  put the autoHilite of field 1\n",
         "false\ntrue\n"},
        {"plain flags read back",
         "  repeat for each item p in \"autoTab,dontSearch,fixedLineHeight,showLines,hGrid,autoArm,"
         "multipleHilites,nonContiguousHilites,toggleHilites,threeDHilite,sharedText\"\n"
         "    set the p of field 1 to true\n"
         "    put the p of field 1 after r\n"
         "    set the p of field 1 to false\n"
         "    put the p of field 1 after r\n"
         "  end repeat\n"
         "  put r\n",
         "truefalsetruefalsetruefalsetruefalsetruefalsetruefalsetruefalsetruefalsetruefalsetruefalsetruefalse\n"},
    };
    // The count comes from the array's own size, so a new row needs no other change. This works
    // only while t_cases is an array in scope, not a pointer to one.
    RunCases(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

// Several rows rely on the order of their statements, because the later lines show what an earlier
// setting left behind.
TEST(FieldPropertiesScript, StylesScrollbarsAndMargins)
{
    // The first row goes through "scrolling" so that vScrollbar is known to be true before
    // "transparent" clears it. Setting wideMargins writes all four margins, 14 for true and 8 for
    // false, so margins set before it are overwritten. The label is written under one name and
    // read back as title, which shows that both reach the same value. An empty textAlign reads
    // back as "left", not as empty. The keyboardType is printed a second time to show that setting
    // returnKeyType leaves it at "email".
    const Case t_cases[] = {
        {"transparent drops the scrollbars and turns threeD on",
         "  set the style of field 1 to \"scrolling\"\n"
         "  put the style of field 1 && the vScrollbar of field 1\n"
         "  set the style of field 1 to \"transparent\"\n"
         "  put the style of field 1 && the vScrollbar of field 1 && the threeD of field 1 && the opaque of "
         "field 1\n",
         "scrolling true\ntransparent false true false\n"},
        {"each style reads back",
         "  repeat for each item s in \"rectangle,shadow,opaque,scrolling,transparent\"\n"
         "    set the style of field 1 to s\n"
         "    put the style of field 1 & \",\" after r\n"
         "  end repeat\n"
         "  put r\n",
         "rectangle,shadow,opaque,scrolling,transparent,\n"},
        {"scrollbars of their own",
         "  set the hScrollbar of field 1 to true\n"
         "  put the hScrollbar of field 1 && the vScrollbar of field 1\n"
         "  set the hScrollbar of field 1 to false\n"
         "  put the hScrollbar of field 1\n",
         "true false\nfalse\n"},
        {"wide margins are 14 on every side, narrow ones 8",
         "  set the wideMargins of field 1 to true\n"
         "  put the wideMargins of field 1 && the leftMargin of field 1 && the topMargin of field 1 && "
         "the rightMargin of field 1 && the bottomMargin of field 1\n"
         "  set the wideMargins of field 1 to false\n"
         "  put the wideMargins of field 1 && the leftMargin of field 1 && the bottomMargin of field 1\n",
         "true 14 14 14 14\nfalse 8 8\n"},
        {"scrollbarWidth, firstIndent and label",
         "  set the scrollbarWidth of field 1 to 17\n"
         "  set the firstIndent of field 1 to -4\n"
         "  set the label of field 1 to \"Name\"\n"
         "  put the scrollbarWidth of field 1 && the firstIndent of field 1 && the title of field 1\n",
         "17 -4 Name\n"},
        {"text alignment, empty is left",
         "  set the textAlign of field 1 to \"center\"\n"
         "  put the textAlign of field 1 && the effective textAlign of field 1\n"
         "  set the textAlign of field 1 to empty\n"
         "  put the textAlign of field 1\n",
         "center center\nleft\n"},
        {"names of movement, direction and keyboards",
         "  set the cursorMovement of field 1 to \"logical\"\n"
         "  set the textDirection of field 1 to \"rtl\"\n"
         "  set the keyboardType of field 1 to \"email\"\n"
         "  set the returnKeyType of field 1 to \"emergency call\"\n"
         "  put the cursorMovement of field 1 && the textDirection of field 1 && the keyboardType of field 1\n"
         "  put the returnKeyType of field 1 && the keyboardType of field 1\n",
         "logical rtl email\nemergency call email\n"},
    };
    RunCases(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

// These properties are lists whose text may read back differently from what was set, as entries
// are turned into positions, sorted or ignored.
TEST(FieldPropertiesScript, TabsLinesAndPages)
{
    // In "20,10,50" the 10 is below the stop before it, so it counts as a distance: 20 + 10 = 30.
    // The 50 lies beyond 30 and stays a position, which makes the widths 20, 10 and 20. Outside a
    // list field, setting hilitedLines is silently ignored and it reads empty; in one, "3,1" comes
    // back in ascending order. An empty field's page range is "1,0", its end one before its start.
    // In the paging row, 1 to 12 take 15 digits and 11 line breaks, hence 26 characters.
    const Case t_cases[] = {
        {"tab stops read as widths; a smaller stop is a distance",
         "  set the tabStops of field 1 to \"20,10,50\"\n"
         "  put the tabStops of field 1 && the tabWidths of field 1\n"
         "  set the tabWidths of field 1 to \"5,5\"\n"
         "  put the tabStops of field 1\n",
         "20,30,50 20,10,20\n5,10\n"},
        {"tab alignments",
         "  set the tabAlign of field 1 to \"left,center,right\"\n"
         "  put the tabAlign of field 1\n",
         "left,center,right\n"},
        {"hilited lines only in a list field",
         "  put \"a\" & return & \"b\" & return & \"c\" into field 1\n"
         "  set the hilitedLines of field 1 to \"1,3\"\n"
         "  put \"[\" & the hilitedLines of field 1 & \"]\"\n"
         "  set the listBehavior of field 1 to true\n"
         "  set the hilitedLines of field 1 to \"3,1\"\n"
         "  put the hilitedLines of field 1\n"
         "  set the hilitedLine of field 1 to 2\n"
         "  put the hilitedLine of field 1\n",
         "[]\n1,3\n2\n"},
        {"set hilited lines scroll the last of them into view",
         "  set the height of field 1 to 60\n"
         "  set the listBehavior of field 1 to true\n"
         "  repeat with i = 1 to 40\n"
         "    put i & return after t\n"
         "  end repeat\n"
         "  put char 1 to -2 of t into field 1\n"
         "  put the vScroll of field 1\n"
         "  set the hilitedLines of field 1 to \"2,30\"\n"
         "  put (the vScroll of field 1 > 0) && the hilitedLines of field 1\n"
         "  set the hilitedLines of field 1 to 1\n"
         "  put the vScroll of field 1 < 10\n",
         "0\ntrue 2,30\ntrue\n"},
        {"an empty open field is one page of the page height",
         "  set the height of field 1 to 100\n"
         "  put the number of lines of the pageHeights of field 1\n"
         "  put (the pageHeights of field 1 > 0) && (the pageHeights of field 1 <= 100)\n"
         "  put the pageRanges of field 1\n",
         "1\ntrue true\n1,0\n"},
        {"pages cover the whole text",
         "  set the height of field 1 to 60\n"
         "  repeat with i = 1 to 12\n"
         "    put i & return after t\n"
         "  end repeat\n"
         "  put char 1 to -2 of t into field 1\n"
         "  put the number of lines of the pageHeights of field 1 > 1\n"
         "  put the pageRanges of field 1 into r\n"
         "  put item 1 of line 1 of r && item 2 of line -1 of r && the length of field 1\n",
         "true\n1 26 26\n"},
        {"encoding follows the characters",
         "  put \"abc\" into field 1\n"
         "  put the encoding of field 1\n"
         "  put numToCodepoint(0x263A) after field 1\n"
         "  put the encoding of field 1\n",
         "native\nunicode\n"},
        {"the field's read-only rows refuse a value",
         "  try\n"
         "    set the plainText of field 1 to \"x\"\n"
         "  catch e\n"
         "    put \"refused\"\n"
         "  end try\n",
         "refused\n"},
    };
    // The scroll and page rows set a small height first, so that their text can't fit in view.
    // They compare against bounds instead of exact pixels, because line height depends on the
    // font. In the read-only row only the catch branch prints, so a setter that accepted the value
    // would give no output and fail the row.
    RunCases(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

// The formatted forms follow the lines as laid out, while the plain forms follow paragraphs; the
// rows set the two against each other.
TEST(FieldPropertiesScript, PlainAndFormattedText)
{
    // At a width of 80 the first paragraph wraps, so formattedText has more than two lines where
    // plainText keeps two. Setting formattedText works in reverse: a single break becomes a space
    // and an empty line ends the paragraph, so "a", "b", an empty line and "c" give "a b" and "c".
    // The two unicode forms of "ab" measure 4 because UTF-16 takes two bytes for each of these
    // characters, with no mark or terminator added.
    const Case t_cases[] = {
        {"formattedText puts a break at every laid-out line",
         "  set the width of field 1 to 80\n"
         "  put \"one two three four five six\" & return & \"x\" into field 1\n"
         "  put the number of lines of the formattedText of field 1 > 2\n"
         "  put the number of lines of the plainText of field 1\n",
         "true\n2\n"},
        {"formattedText set: single breaks join, empty lines end paragraphs",
         "  set the formattedText of field 1 to \"a\" & return & \"b\" & return & return & \"c\"\n"
         "  put shown(field 1)\n",
         "a b|c\n"},
        {"unicode forms are UTF-16",
         "  put \"ab\" into field 1\n"
         "  put the length of the unicodePlainText of field 1 && the length of the unicodeFormattedText of "
         "field 1\n"
         "  set the unicodeFormattedText of field 1 to textEncode(\"p\" & return & \"q\", \"UTF-16\")\n"
         "  put field 1\n",
         "4 4\np q\n"},
        {"HTML and RTF are carried",
         "  try\n"
         "    put the htmlText of field 1\n"
         "  catch e\n"
         "    put e\n"
         "  end try\n"
         "  try\n"
         "    set the rtfText of field 1 to \"{\\rtf1 x}\"\n"
         "    put field 1\n"
         "  catch e\n"
         "    put e\n"
         "  end try\n",
         "<p></p>\nx\n"},
    };
    // In the HTML and RTF row both catch branches print the error itself, so a failure shows up in
    // the output rather than being swallowed. The empty field still yields one paragraph,
    // "<p></p>". The space after "\rtf1" ends the control word and is not text, which leaves just
    // "x".
    RunCases(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

// The array is keyed by paragraph number, then "runs" and "style"; runs are numbered from 1, and
// each holds "text" and perhaps a "style" of its own.
TEST(FieldPropertiesScript, StyledTextArrays)
{
    // A style key appears only where something was set, so plain "ab" has just a text, while the
    // effective form fills in four text attributes and the alignment. An empty field keeps one
    // paragraph with empty runs, and that paragraph can still carry an alignment. The formatted
    // form splits runs at wrapped line ends and closes each cut with character 11. The row then
    // reads styledText again and finds one run, so asking for the formatted form doesn't alter the
    // field.
    const Case t_cases[] = {
        {"two plain characters", "  put \"ab\" into field 1\n  put dump(the styledText of field 1)\n",
         "{1:{runs:{1:{text:ab}}}}\n"},
        {"an empty field", "  put dump(the styledText of field 1)\n", "{1:{runs:}}\n"},
        {"a centred empty field",
         "  put \"center\" into s[\"textAlign\"]\n"
         "  put s into p[\"style\"]\n"
         "  put empty into p[\"runs\"]\n"
         "  put p into a[1]\n"
         "  set the styledText of field 1 to a\n"
         "  put dump(the styledText of field 1)\n",
         "{1:{runs:,style:{textAlign:center}}}\n"},
        {"the effective form carries the field's look",
         "  put \"ab\" into field 1\n"
         "  put the effective styledText of field 1 into a\n"
         "  put the keys of a[1][\"runs\"][1][\"style\"] into k\n"
         "  sort lines of k\n"
         "  put shown(k) && a[1][\"style\"][\"textAlign\"]\n",
         "textColor|textFont|textSize|textStyle left\n"},
        {"the formatted form cuts runs at laid-out line ends",
         "  set the width of field 1 to 80\n"
         "  put \"one two three four five six\" into field 1\n"
         "  put the formattedStyledText of field 1 into s\n"
         "  put the number of elements of s[1][\"runs\"] > 1\n"
         "  put charToNum(char -1 of s[1][\"runs\"][1][\"text\"])\n"
         "  put the styledText of field 1 into t\n"
         "  put the number of elements of t[1][\"runs\"]\n",
         "true\n11\n1\n"},
        {"styles survive a trip through another field",
         "  put \"bold\" into r1[\"style\"][\"textStyle\"]\n"
         "  put \"255,0,0\" into r1[\"style\"][\"textColor\"]\n"
         "  put \"go\" into r1[\"style\"][\"linkText\"]\n"
         "  put \"one\" into r1[\"text\"]\n"
         "  put \"two\" into r2[\"text\"]\n"
         "  put r1 into p[\"runs\"][1]\n"
         "  put r2 into p[\"runs\"][2]\n"
         "  put \"right\" into p[\"style\"][\"textAlign\"]\n"
         "  put 4 into p[\"style\"][\"spaceAbove\"]\n"
         "  put p into a[1]\n"
         "  put p into a[2]\n"
         "  set the styledText of field 1 to a\n"
         "  create field \"g\"\n"
         "  set the styledText of field \"g\" to the styledText of field 1\n"
         "  put dump(the styledText of field \"g\") is dump(the styledText of field 1)\n"
         "  put the styledText of field 1 into s\n"
         "  put dump(s[1])\n"
         "  put shown(field \"g\")\n",
         "true\n"
         "{runs:{1:{style:{linkText:go,textColor:255,0,0,textStyle:bold},text:one},2:{text:two}},"
         "style:{spaceAbove:4,textAlign:right}}\n"
         "onetwo|onetwo\n"},
    };
    // In the row with two fields, one paragraph array is stored as both a[1] and a[2], hence
    // "onetwo|onetwo". The runs "one" and "two" stay separate because only the first is styled.
    // The dump lists runs before style, and linkText before textColor, because dump sorts its keys
    // and not because the field keeps that order.
    RunCases(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

// List labels are part of plainText but not of the field's own text, so the first row prints both
// side by side.
TEST(FieldPropertiesScript, PlainTextLabelsLists)
{
    // A label is the number, a full stop and a tab, so "1.>a" stands for "1.", a tab and "a".
    // Items at one depth count on from each other. In the second row listIndex 5 starts the count,
    // and the item at depth 2 gets one more leading tab and a count of its own from 1. The "put
    // empty into p" matters there: without it the second paragraph would keep the listIndex of 5.
    const Case t_cases[] = {
        {"decimal items count up",
         "  put \"decimal\" into p[\"style\"][\"listStyle\"]\n"
         "  put \"a\" into p[\"runs\"][1][\"text\"]\n"
         "  put p into a[1]\n"
         "  put \"b\" into p[\"runs\"][1][\"text\"]\n"
         "  put p into a[2]\n"
         "  set the styledText of field 1 to a\n"
         "  put shown(the plainText of field 1) && shown(field 1)\n",
         "1.>a|2.>b a|b\n"},
        {"an explicit list index starts the count",
         "  put \"decimal\" into p[\"style\"][\"listStyle\"]\n"
         "  put 5 into p[\"style\"][\"listIndex\"]\n"
         "  put \"a\" into p[\"runs\"][1][\"text\"]\n"
         "  put p into a[1]\n"
         "  put empty into p\n"
         "  put \"decimal\" into p[\"style\"][\"listStyle\"]\n"
         "  put 2 into p[\"style\"][\"listDepth\"]\n"
         "  put \"b\" into p[\"runs\"][1][\"text\"]\n"
         "  put p into a[2]\n"
         "  set the styledText of field 1 to a\n"
         "  put shown(the plainText of field 1)\n",
         "5.>a|>1.>b\n"},
    };
    RunCases(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

}  // namespace
