// Whole scripts that filter, sort, split, combine, merge and compute over
// containers: what the program prints.

#include "script-run-support.h"

namespace
{

using namespace script_run;

// The error codes of a caught error, one per line of it.
const char *const kCodesOf = "function codesOf e\n"
                             "  repeat for each line l in e\n"
                             "    put item 1 of l & \" \" after r\n"
                             "  end repeat\n"
                             "  return word 1 to -1 of r\n"
                             "end codesOf\n";

// Runs short scripts and compares everything they print with an expected text. A table entry holds
// a label, the script's statements and the output; RunCases turns each entry into a script of its
// own, runs it and checks output, exit status and timeout. Errors a case expects are caught inside
// the script, where codesOf reduces them to the first item of each line, so the tables compare
// bare numbers. Bodies must end with a line end, since the closing quit is appended directly to
// them.
struct Case
{
    const char *what;
    const char *body;
    const char *out;
};

// Takes a pointer and a count so that both the fixed tables and the vector built at run time fit.
// The texts are only pointed to and must live until it returns.
void RunCases(const Case *cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        // Names the case in each failure message. The checks do not stop the loop, so one failing
        // case leaves the others to run.
        SCOPED_TRACE(cases[i].what);
        Outcome t_outcome = RunScript(StartUp(std::string(cases[i].body) + "  quit 0\n", kCodesOf));
        EXPECT_FALSE(t_outcome.timed_out);
        // The error text is printed along with a mismatch, because a script that stopped early
        // otherwise shows only as missing output.
        EXPECT_EQ(t_outcome.out, cases[i].out) << t_outcome.error;
        EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
    }
}

TEST(TextScripts, Filter)
{
    // The result goes back into the filtered variable, into the one named by "into", or into "it"
    // when an expression is filtered. Filtering an array removes entries but keeps the keys of the
    // rest: dropping "ab" leaves key 2 with "cd". The bad pattern raises two codes, the inner 301
    // before the command's 208, and x must still be "a" afterwards.
    const Case t_cases[] = {
        {"lines of a variable, back into it",
         "  put \"apple\" & return & \"banana\" & return & \"avocado\" into x\n  filter x with \"a*\"\n  put x\n",
         "apple\navocado\n"},
        {"items without a pattern into another variable",
         "  put \"apple,banana,avocado\" into x\n  filter items of x without \"b*\" into y\n  put x & \"|\" & y\n",
         "apple,banana,avocado|apple,avocado\n"},
        {"an expression goes into it",
         "  filter lines of (\"k1\" & return & \"z2\") with \"k*\"\n  put it\n", "k1\n"},
        {"keys matching a regular expression",
         "  put 1 into a[\"key1\"]\n  put 2 into a[\"other\"]\n"
         "  filter keys of a matching regex pattern \"^k\"\n  put the keys of a\n",
         "key1\n"},
        {"elements not matching a wildcard",
         "  put \"ab\" into a[1]\n  put \"cd\" into a[2]\n  filter elements of a not matching \"a*\"\n"
         "  put the keys of a & \":\" & a[2]\n",
         "2:cd\n"},
        {"where judges each line",
         "  put \"1\" & return & \"22\" & return & \"333\" into x\n  filter x where the length of each > 1\n  put x\n",
         "22\n333\n"},
        {"a bad regular expression: 301, then the command's 208, the variable kept",
         "  put \"a\" into x\n  try\n    filter x with regex \"((\"\n  catch e\n    put codesOf(e)\n  end try\n"
         "  put x\n",
         "301 208\na\n"},
    };
    RunCases(t_cases, std::size(t_cases));
}

TEST(TextScripts, Sort)
{
    // In "10,x,2," the empty piece after the last comma is sorted as an item; it and x are no
    // numbers, so they come first in their old order, giving x, empty, 2, 10. Descending order
    // must not reverse ties: b1 stays before b3. In the card case the key is worked out for each
    // card in turn; a single value for all would leave "z" first.
    const Case t_cases[] = {
        {"numeric items: what is no number sorts first, in its order",
         "  put \"10,x,2,\" into x\n  sort items of x ascending numeric\n  put x\n", "x,,2,10\n"},
        {"a trailing line end stays at the end",
         "  put \"b\" & return & \"a\" & return into x\n  sort x\n  put x & \"|\"\n", "a\nb\n|\n"},
        {"ties keep their order both ways",
         "  put \"b1,a2,b3,a4\" into x\n  sort items of x by char 1 of each\n  put x\n"
         "  sort items of x descending by char 1 of each\n  put x\n",
         "a2,a4,b1,b3\nb1,b3,a2,a4\n"},
        {"dateTime keys",
         "  put \"3/1/2020\" & return & \"1/5/2019\" & return & \"12/31/2019\" into x\n"
         "  sort lines of x dateTime\n  put x\n",
         "1/5/2019\n12/31/2019\n3/1/2020\n"},
        {"the cards of the stack sort by a key", "  create card \"b\"\n  set the name of card 1 to \"z\"\n"
         "  sort cards by the short name of this card\n  put the short name of card 1\n",
         "b\n"},
    };
    RunCases(t_cases, std::size(t_cases));
}

TEST(TextScripts, SplitAndCombine)
{
    // Keys are ordered as text, so 1, 10, 2 gives "a,c,b" and L10 follows L1. Splitting "a,,b,"
    // yields three pieces, with the empty one as key 2. By column, the rows "a,b" and "c" become
    // "a", "c" in key 1 and "b", empty in key 2; the short row is filled up, so combining again
    // gives "c," with a trailing delimiter. Keys 1 and 3 leave a gap, and the result is empty.
    const Case t_cases[] = {
        {"combine orders by key text",
         "  put \"a\" into x[1]\n  put \"b\" into x[2]\n  put \"c\" into x[10]\n  combine x with \",\"\n  put x\n",
         "a,c,b\n"},
        {"the lines of a split come back in the order of their numbers' texts",
         "  repeat with i = 1 to 12\n    put \"L\" & i & return after x\n  end repeat\n"
         "  split x by return\n  combine x with \",\"\n  put x\n",
         "L1,L10,L11,L12,L2,L3,L4,L5,L6,L7,L8,L9\n"},
        {"combine with a key delimiter",
         "  put 1 into x[\"x\"]\n  put 2 into x[\"y\"]\n  combine x using \"&\" and \"=\"\n  put x\n", "x=1&y=2\n"},
        {"split keeps empty pieces but not a trailing one",
         "  put \"a,,b,\" into x\n  split x by \",\"\n  put the number of lines of the keys of x & \":\" & x[3]\n",
         "3:b\n"},
        {"split with a key delimiter: the last of a key wins",
         "  put \"p=x&q&p=y\" into x\n  split x by \"&\" and \"=\"\n"
         "  put x[\"p\"] & \"/\" & (x[\"q\"] is empty) & \"/\" & the number of lines of the keys of x\n",
         "y/true/2\n"},
        {"split by column and combine again",
         "  set the columnDelimiter to \",\"\n  put \"a,b\" & return & \"c\" into x\n  split x by column\n"
         "  put x[1] & \"|\" & x[2] & \"|\"\n  combine x by column\n  put x & \"|\"\n",
         "a\nc|b\n|\na,b\nc,|\n"},
        {"combine by column with keys that are no sequence",
         "  put \"x\" into x[1]\n  put \"y\" into x[3]\n  combine x by column\n  put \"[\" & x & \"]\"\n", "[]\n"},
        {"split as set folds case",
         "  put \"a,A,b\" into x\n  split x by \",\" as set\n  put the number of lines of the keys of x && x[\"b\"]\n",
         "2 true\n"},
        {"combine of plain text empties it", "  put \"abc\" into x\n  combine x with \",\"\n  put \"[\" & x & \"]\"\n",
         "[]\n"},
    };
    RunCases(t_cases, std::size(t_cases));
}

TEST(TextScripts, SetOperations)
{
    // The array a is copied to c before the first union changes it, so both kinds of union start
    // from the same data. Where both arrays have a key, intersect keeps the first one's value:
    // c["a"] is 1, not 2. Only "b" is missing from a, so both differences hold just that key.
    const Case t_cases[] = {
        {"union recursively merges nested keys; plain union keeps the first",
         "  put 1 into a[\"k\"][\"x\"]\n  put 2 into b[\"k\"][\"y\"]\n  put a into c\n"
         "  union a with b recursively\n  put the keys of a[\"k\"]\n  union c with b\n  put the keys of c[\"k\"]\n",
         "x\ny\nx\n"},
        {"into another variable leaves the first",
         "  local c, d, e\n  put 1 into a[\"a\"]\n  put 2 into b[\"a\"]\n  put 3 into b[\"b\"]\n"
         "  intersect a with b into c\n"
         "  difference b with a into d\n  symmetric difference a with b into e\n"
         "  put the keys of a && c[\"a\"] && the keys of d && the keys of e\n",
         "a 1 b b\n"},
    };
    RunCases(t_cases, std::size(t_cases));
}

TEST(TextScripts, Arithmetic)
{
    // After a failed command the variable must still hold its old value, which is why several
    // cases print x beside the code. Adding accepts a key the destination lacks, so a["b"] becomes
    // 2, while subtracting raises 311. Computed numbers are formatted when read, not when stored:
    // 1.5 shows as 1.50 and later as 01.5, and 6 / 7 as 0.857. A literal keeps its written form
    // until arithmetic touches it, so 2 + 0 prints 2.00 but 2 prints 2.
    const Case t_cases[] = {
        {"empty counts as 0", "  put empty into x\n  add 1 to x\n  put x\n", "1\n"},
        {"a number literal is its number to arithmetic and comparison, and its text otherwise",
         "  set the numberFormat to \"0.00\"\n  put 2 + 0 & \"|\" & 2 & \"|\" & 2.50 & \"|\" & (2.50 < 3)\n"
         "  put (\"abc\" < 2) & \"|\" & (10 > \"9\") & \"|\" & (\"2.5\" <= 2.50) & \"|\" & (3 > 2.999)\n",
         "2.00|2|2.50|true\nfalse|true|true|true\n"},
        {"text is 9 and stays", "  put \"abc\" into x\n  try\n    add 1 to x\n  catch e\n    put codesOf(e) && x\n"
         "  end try\n", "9 abc\n"},
        {"a boolean source is 10", "  put 1 into x\n  try\n    add true to x\n  catch e\n    put codesOf(e)\n"
         "  end try\n", "10\n"},
        {"dividing by zero is 153 and keeps the value",
         "  put 4 into x\n  try\n    divide x by 0\n  catch e\n    put codesOf(e) && x\n  end try\n", "153 4\n"},
        {"overflow is 152", "  put 1e308 into x\n  try\n    multiply x by 10\n  catch e\n    put codesOf(e) && x\n"
         "  end try\n", "152 1e308\n"},
        {"a key the destination lacks is 311",
         "  put 10 into a[\"a\"]\n  put 1 into b[\"a\"]\n  put 2 into b[\"b\"]\n"
         "  try\n    subtract b from a\n  catch e\n    put codesOf(e)\n  end try\n",
         "311\n"},
        {"adding arrays starts from the source",
         "  put 10 into a[\"a\"]\n  put 1 into b[\"a\"]\n  put 2 into b[\"b\"]\n  add b to a\n"
         "  put a[\"a\"] & \",\" & a[\"b\"]\n",
         "11,2\n"},
        {"adding an array to a number is 12",
         "  put 1 into b[\"a\"]\n  put 5 into x\n  try\n    add b to x\n  catch e\n    put codesOf(e)\n  end try\n",
         "12\n"},
        {"chunks change in place",
         "  put \"1,2,3\" into x\n  add 2 to item 2 of x\n  divide item 3 of x by 4\n  put x\n", "1,4,0.75\n"},
        {"numbers kept by add, multiply, divide and repeat show the numberFormat of when they are read",
         "  put 1 into x\n  add 0.5 to x\n  set the numberFormat to \"0.00\"\n  put x\n"
         "  repeat with i = 1 to 3\n  end repeat\n  set the numberFormat to \"00.0\"\n  put i & \"|\" & x\n"
         "  put 2 into y\n  multiply y by 3\n  put y into z\n  set the numberFormat to \"0.###\"\n"
         "  put y & \"|\" & z\n  divide y by 7\n  put y\n",
         "1.50\n03.0|01.5\n6|6\n0.857\n"},
        {"a number applies to every element",
         "  put 1 into b[\"a\"]\n  put 2 into b[\"b\"]\n  subtract 1 from b\n  put b[\"a\"] & \",\" & b[\"b\"]\n",
         "0,1\n"},
    };
    RunCases(t_cases, std::size(t_cases));
}

// A long text is read by item first, so that its positions are remembered;
// then it changes, and every item read afterwards comes from the new text.
TEST(TextScripts, ItemsOfALongTextAfterChanges)
{
    // The text is "v1,v2," up to "v1000,", and items 2, 501 and 1001 are printed after the change.
    // One item more shifts the later ones: with "a,b" put into item 2, item 501 is v500 and item
    // 1001 is v1000. With "v" as delimiter item 1 is empty, so item 2 is "1,". With "V" and
    // caseSensitive on nothing delimits, and all three are empty.
    const struct
    {
        const char *what;
        const char *change;
        const char *out;
    } t_changes[] = {
        {"nothing", "", "v2|v501|\n"},
        {"put into an item", "  put \"a,b\" into item 2 of t\n", "a|v500|v1000\n"},
        {"put before an item", "  put \"a,\" before item 1 of t\n", "v1|v500|v1000\n"},
        {"put after an item", "  put \",z\" after item 1 of t\n", "z|v500|v1000\n"},
        {"delete an item", "  delete item 1 of t\n", "v3|v502|\n"},
        {"replace", "  replace \"v2,\" with \"a,b,\" in t\n", "a|v500|v1000\n"},
        {"append", "  put \"x,\" after t\n", "v2|v501|x\n"},
        {"put into the whole", "  put \"p,q\" into t\n", "q||\n"},
        {"a new item delimiter", "  set the itemDelimiter to \"v\"\n", "1,|500,|1000,\n"},
        {"a caseless letter delimiter", "  set the itemDelimiter to \"V\"\n", "1,|500,|1000,\n"},
        {"caseSensitive on", "  set the itemDelimiter to \"V\"\n  set the caseSensitive to true\n", "||\n"},
        {"lines instead", "  replace \",\" with return in t\n  set the itemDelimiter to return\n",
         "v2|v501|\n"},
    };
    // All bodies are built before any case points into them: a growing vector moves its strings,
    // and pointers taken earlier could dangle.
    std::vector<std::string> t_bodies;
    // The reads into r come before the change and are not printed; without them no positions would
    // be known when the text changes.
    for (const auto &t_change : t_changes)
        t_bodies.push_back(std::string("  repeat with i = 1 to 1000\n    put \"v\" & i & \",\" after t\n  end repeat\n"
                                       "  put item 500 of t & item 1000 of t & line 1 of t into r\n") +
                           t_change.change + "  put item 2 of t & \"|\" & item 501 of t & \"|\" & item 1001 of t\n");
    std::vector<Case> t_cases;
    // Bodies and changes share an index, so each output is matched with the script built from its
    // own change.
    for (size_t i = 0; i < std::size(t_changes); i++)
        t_cases.push_back(Case{t_changes[i].what, t_bodies[i].c_str(), t_changes[i].out});
    RunCases(t_cases.data(), t_cases.size());
}

TEST(TextScripts, MergeConvertAndEscapes)
{
    // The last of the dateItems is the weekday counted from Sunday as 1, and March 1, 2020 was a
    // Sunday. Backslashes are doubled for C++ only: the script sees "\", a complete literal of one
    // backslash, since only format gives the backslash a meaning. In replaceText, "a*" takes all
    // of "aaa" at once and leaves one "-", but on "bab" it matches nothing at the very start,
    // which ends the replacing with the text unchanged.
    const Case t_cases[] = {
        {"merge evaluates expressions and statements",
         "  put 4 into n\n  put merge(\"a[[n+1]]b<?return n*2?>c\")\n", "a5b8c\n"},
        {"convert a variable and an expression",
         "  put \"3/1/2020\" into d\n  convert d from date to dateItems\n  put d\n"
         "  convert \"3/1/2020\" to dateItems\n  put it\n",
         "2020,3,1,0,0,0,1\n2020,3,1,0,0,0,1\n"},
        {"adjectives choose the form",
         "  put (the long seconds is not the seconds) && the number of lines of the english monthnames && "
         "line 1 of the english weekdaynames && the short english dateFormat\n",
         "true 12 Sunday %#m/%#d/%y\n"},
        {"twelveHourTime chooses the time's pattern",
         "  put the twelveHourTime && (the time contains \"M\")\n  set the twelveHourTime to false\n"
         "  put the twelveHourTime && (the time contains \"M\")\n",
         "true true\nfalse false\n"},
        {"a date that is none", "  put \"abc\" into d\n  convert d to seconds\n  put d && the result\n",
         "abc invalid date\n"},
        {"is a date reads the text as convert does",
         "  put (\"2/29/2024\" is a date) && (\"2/29/2023\" is a date) && (\"abc\" is not a date) && "
         "(\"1/1/34\" is not a date)\n",
         "true false true false\n"},
        {"format keeps an escaped quote; the literal after it ends at its quote",
         "  put format(\"a\\\"b\") & \"\\\"\n", "a\"b\\\n"},
        {"matchText fills its variables from the groups",
         "  put matchText(\"key=val\", \"(\\w+)=(\\w+)\", k, v) && k && v\n", "true key val\n"},
        {"replaceText: an anchor replaces once, an empty match ends it",
         "  put replaceText(\"aaa\", \"^a\", \"x\") && replaceText(\"aaa\", \"a*\", \"-\") && "
         "replaceText(\"bab\", \"a*\", \"-\")\n",
         "xaa - bab\n"},
    };
    RunCases(t_cases, std::size(t_cases));
}

}  // namespace
