// Whole scripts that quit: what each prints on standard output and the exit
// status it ends with. The acceptance table that the Linux program and the
// Windows program both run, byte for byte the same.
#pragma once

#include <string>
#include <vector>

namespace acceptance
{

// Pairs small scripts with the exact text they must print, so that a script engine can be checked
// from outside by its output alone. StartUp wraps statements in a startUp handler, and both tables
// build on it: QuittingScripts calls it row by row and stores finished scripts, while TextCases
// stores bare bodies that TextScript later completes with a closing quit and an error helper.
// QuittingScript carries an exit status; TextCase has none, because its wrapper fixes it at 0. The
// functions keep no state, so tables can be asked for in any order and as often as wanted.
struct QuittingScript
{
    // Points at a string literal, which lives as long as the program, so a label taken from a row
    // stays valid after the vector that held the row is gone.
    const char *what;
    // Owns its text, unlike the other strings here, because StartUp joins the script at run time;
    // a plain pointer into that temporary result would dangle as soon as the row was built.
    std::string script;
    // The whole output and not a part of it, including the line end that each put adds: put
    // "hello" is expected as "hello\n".
    const char *out;
    // The number handed to the quit that takes effect. It is 3 in the first row and 0 in the
    // others, even in the row whose first attempt is quit 4, since that one is refused and a later
    // quit 0 ends the run.
    int status;
};

// The body has to end with a line end of its own, or "end startUp" would be glued to its last
// statement. For example, "  quit 3\n" becomes "on startUp\n  quit 3\nend startUp\n". Further
// handlers come as whole "on ... end" or "function ... end" blocks; the default adds nothing. A
// script that needs a name gets its "script" line put in front of the result by the caller, as it
// must come before the handlers.
inline std::string StartUp(const std::string &body, const std::string &handlers = "")
{
    // The handlers go after "end startUp", so they stand beside that handler and not within it.
    // The chain begins by adding a std::string to a literal, which makes the rest string additions
    // too.
    return "on startUp\n" + body + "end startUp\n" + handlers;
}

// Builds a new vector at every call, so a caller may change or keep its copy freely. The rows
// don't depend on each other, but each script must reach a quit that is accepted, since that is
// what yields the status to compare.
inline std::vector<QuittingScript> QuittingScripts()
{
    // Some rows need tracing before an edit. In the refused quit, g is empty at first, so
    // shutDownRequest sets it and does not pass the message; the script prints on, and the second
    // quit is passed. In the row with four and six, the second call depends on the first: four
    // leaves b = 1 + 3 = 4 and d = 5, so six puts 1 + 3 + 5 + 5 = 14 into f and "14!" into b,
    // giving "114!35514". In collect, the digits 3210 are added on the way down and the parameter
    // counts on the way back up, innermost run first.
    return {
        {"quit status", StartUp("  put \"hello\"\n  quit 3\n"), "hello\n", 3},
        {"script-only stack", "script \"Lib\"\n" + StartUp("  put the short name of this stack\n  quit 0\n"), "Lib\n", 0},
        {"put into an item past the end", StartUp("  put \"x\" into item 5 of y\n  put y\n  quit 0\n"), ",,,,x\n", 0},
        {"delete a line",
         StartUp("  put \"a\" & return & \"b\" & return & \"c\" into x\n  delete line 2 of x\n  put x\n  quit 0\n"),
         "a\nc\n", 0},
        {"middle line of four and of five lines",
         StartUp("  put \"a\" & return & \"b\" & return & \"c\" & return & \"d\" into x\n  put middle line of x\n"
                 "  put return & \"e\" after x\n  put middle line of x\n  quit 0\n"),
         "c\nc\n", 0},
        {"itemDelimiter changed inside repeat for each",
         StartUp("  put \"a,b;c,d\" into x\n  repeat for each item i in x\n    put i\n"
                 "    set the itemDelimiter to \";\"\n  end repeat\n  quit 0\n"),
         "a\nb\nc,d\n", 0},
        {"counting, format and offset",
         StartUp("  put the number of lines of (\"a\" & return & \"b\")\n  put format(\"%5s|\",\"ab\")\n"
                 "  put offset(\"b\", \"abc\")\n  put the number of cards\n  quit 0\n"),
         "2\n   ab|\n2\n1\n", 0},
        {"me is the object whose script runs", StartUp("  put me\n  quit 0\n"), "stack \"kwxScript\"\n", 0},
        {"urlDecode with an escape cut at the end", StartUp("  put urlDecode(\"%41%42+%4\")\n  quit 0\n"), "AB @\n", 0},
        {"recursive function",
         StartUp("  put fib(15)\n  quit 0\n",
                 "function fib n\n  if n < 2 then return n\n  return fib(n - 1) + fib(n - 2)\nend fib\n"),
         "610\n", 0},
        {"send to this card reaches the stack's script",
         StartUp("  send \"ping\" to this card\n  quit 0\n", "on ping\n  put \"pong\"\nend ping\n"), "pong\n", 0},
        {"dispatch outcomes",
         StartUp("  dispatch \"ping\"\n  put it\n  dispatch \"nobody\"\n  put it\n  quit 0\n",
                 "on ping\nend ping\n"),
         "handled\nunhandled\n", 0},
        {"quit refused by shutDownRequest",
         StartUp("  quit 4\n  put \"still here\"\n  quit 0\n",
                 "on shutDownRequest\n  global g\n  if g is empty then\n    put 1 into g\n  else\n    pass shutDownRequest\n"
                 "  end if\nend shutDownRequest\n"),
         "still here\n", 0},
        {"properties of the stack and card, a global one and a getProp-served one",
         "script \"Props\"\n" +
             StartUp("  set the textSize of this card to 18\n  put the textSize of this card\n"
                     "  set the cX of this stack to 5\n  put the cX of this stack\n"
                     "  set the itemDelimiter to \";\"\n  put the itemDelimiter\n  put the cY of this stack\n"
                     "  set the label of this stack to \"Kopf\"\n  put the label of this stack\n  quit 0\n",
                     "getProp cY\n  return 42\nend cY\n"),
         "18\n5\n;\n42\nKopf\n", 0},
        {"parameters of recursive runs stay their own, by value and by reference, however many are given",
         StartUp("  put fib(15)\n  put empty into r\n  collect 3, r\n  put r\n"
                 "  put sumDown(12, 1, 2) & \"/\" & sumDown(3)\n  put pair(1, 2) & \"|\" & pair(3)\n  quit 0\n",
                 "function fib n\n  if n < 2 then return n\n  return fib(n - 1) + fib(n - 2)\nend fib\n"
                 "on collect a, @b\n  put a after b\n  if a > 0 then collect a - 1, b, \"extra\", a\n"
                 "  put the paramCount & \":\" & param(1) & \",\" & param(4) & \";\" after b\nend collect\n"
                 "function sumDown n\n  if n = 0 then return param(2) & param(3)\n  get sumDown(n - 1, n)\n"
                 "  return n & \"(\" & param(2) & \")\" & it\nend sumDown\n"
                 "function pair a, b\n  return a & \"+\" & b\nend pair\n"),
         "610\n32104:0,1;4:1,2;4:2,3;2:3,;\n12(1)11(12)10(11)9(10)8(9)7(8)6(7)5(6)4(5)3(4)2(3)1(2)1/3()2(3)1(2)1\n"
         "1+2|3+\n", 0},
        {"locals start from their declaration in every run, recursive or not, and names a run adds go with it",
         StartUp("  put tally(3)\n  put tally(1)\n"
                 "  put implicit(1) & \"|\" & implicit(2) & \"|\" & implicit(1)\n  quit 0\n",
                 "function tally n\n  local tSeen\n  put n after tSeen\n  get it & n\n"
                 "  if n > 1 then put tally(n - 1) after tSeen\n  return tSeen & \"[\" & it & \"]\"\nend tally\n"
                 "function implicit k\n  if k = 1 then do \"put 11 into tOne\"\n"
                 "  else do \"put 22 & tOne into tTwo\"\n  do \"get tOne & tTwo\"\n  return it\nend implicit\n"),
         "321[1][2][3]\n1[1]\n11tTwo|tOne22tOne|11tTwo\n", 0},
        {"variables given to a call, by value and by reference, four of them and more",
         StartUp("  put 1 into a\n  put 2 into b\n  put 3 into c\n  put 4 into d\n  put 5 into e\n  put 6 into f\n"
                 "  four a, b, c, d\n  put a & b & c & d\n  six a, b, c, d, e, f\n  put a & b & c & d & e & f\n"
                 "  quit 0\n",
                 "on four p1, @p2, p3, @p4\n  put p1 + p3 into p2\n  put 0 into p1\n  add 1 to p4\nend four\n"
                 "on six p1, @p2, p3, p4, p5, @p6\n  put p1 + p3 + p4 + p5 into p6\n  put 0 into p1\n"
                 "  put p6 & \"!\" into p2\nend six\n"),
         "1435\n114!35514\n", 0},
        {"numbers put into variables read back under the numberFormat of the moment, and change as text",
         StartUp("  put 1/3 into x\n  put 2 + 3 into y\n  put x into z\n  set the numberFormat to \"0.00\"\n"
                 "  put x & \"|\" & y & \"|\" & z\n  put (y is strictly an integer) && (x is a number)\n"
                 "  set the numberFormat to \"0.######\"\n  put x & \"|\" & z & \"|\" & the length of x\n"
                 "  put 7 * 2 into a[1]\n  put a[1] & \"|\" & (a is an array)\n"
                 "  put 10 / 4 into v\n  put \"x\" after v\n  put v\n"
                 "  put 1 / 8 into w\n  put \"<\" before w\n  put 3 * 3 into char 2 of w\n  put w\n  quit 0\n"),
         "0.33|5.00|0.33\ntrue true\n0.333333|0.333333|8\n14|true\n2.5x\n<9.125\n", 0},
        {"a handler calling itself past the recursion limit",
         StartUp("  try\n    deep 1\n  catch e\n    put item 1 of line 1 of e\n  end try\n  quit 0\n",
                 "on deep n\n  deep n + 1\nend deep\n"),
         "2\n", 0},
    };
}

// A "startUp" body that a script with the helper below runs and then quits 0:
// what it prints.
struct TextCase
{
    // A literal like the other two members, so a TextCase is three pointers that own nothing and
    // stay valid however the row is copied.
    const char *what;
    // Statements only, each ended by a line end, with no handler around them and no quit. As the
    // text lands inside startUp, it can't define handlers; a case that needs its own belongs in
    // QuittingScripts.
    const char *body;
    // Everything the body prints. Several bodies print a "|" or brackets after a value so that a
    // trailing line end or an empty result shows up: an emptied x appears as "[]\n", and a kept
    // final return as "a\nb\n|\n".
    const char *out;
};

// The error codes of a caught error, one per line of it.
inline constexpr const char *kCodesOf = "function codesOf e\n"
                                        "  repeat for each line l in e\n"
                                        "    put item 1 of l & \" \" after r\n"
                                        "  end repeat\n"
                                        "  return word 1 to -1 of r\n"
                                        "end codesOf\n";

// Adds codesOf to every script, whether its body calls it or not, so a body may use it in a catch
// without defining it. With error lines whose first items are 301 and 208, the helper collects
// "301 208 ", and taking word 1 to -1 drops the last blank, which leaves "301 208" as the tables
// expect.
inline std::string TextScript(const TextCase &text_case)
{
    // The body is turned into a std::string first because two character pointers can't be added.
    // The quit comes last so that all of the body has run and printed before the script ends with
    // status 0.
    return StartUp(std::string(text_case.body) + "  quit 0\n", kCodesOf);
}

// Filter, Sort, SplitAndCombine, SetOperations, Arithmetic and
// MergeConvertAndEscapes: scripts over containers; empty for another name.
inline std::vector<TextCase> TextCases(const std::string &table)
{
    // The name is compared exactly, and only the table asked for is built. The rows separate where
    // a result goes: back into the variable, into the one named by "into" with the source
    // unchanged, or into it when the source is an expression. Filtering an array removes keys: of
    // 1 = "ab" and 2 = "cd", not matching "a*" leaves just key 2.
    if (table == "Filter")
        return {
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
    // In "10,x,2," the empty piece after the last comma counts as an item, so x and the empty one
    // lead in their old order, then 2 and 10. The tie row shows that descending is not ascending
    // reversed: a reversal of a2,a4,b1,b3 would give b3,b1,a4,a2, but b1,b3,a2,a4 is expected. In
    // the card row "this card" has to mean the card being judged; one key for all would be a tie
    // and move nothing.
    if (table == "Sort")
        return {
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
    // Keys are ordered as text, so 1, 2, 10 combine as 1, 10, 2 and give a,c,b. The twelve-line
    // row ends in a return, yet yields no thirteenth piece. In the column row the short line "c"
    // has no second cell, so column 2 is "b" and an empty line, and combining writes that cell
    // back as "c,".
    if (table == "SplitAndCombine")
        return {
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
    // The copy into c must come before the first union, which changes a in place; taken later, c
    // would already hold both nested keys and the plain union could not be told apart. In the
    // second row a holds 1 and b holds 2 under the same key, so printing 1 for c["a"] shows that
    // the value comes from the left operand.
    if (table == "SetOperations")
        return {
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
    // Error rows print x after the code where it matters that a failed command leaves its
    // destination as it was. Subtract and add differ on a key the destination lacks: subtract
    // fails with 311, while add takes it over, so a becomes 11 and 2. In the numberFormat row the
    // same stored 1.5 reads as 1.50 and later as 01.5, and i is still 3 after the loop, shown as
    // 03.0.
    if (table == "Arithmetic")
        return {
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
    // With n at 4, merge turns [[n+1]] into 5 and the <? ?> part into 8. Clock values differ from
    // run to run, so those rows compare or search the time and never print it. In the format row,
    // the script's second literal is a lone backslash: it escapes nothing outside format, so the
    // quote after it closes the literal. In replaceText, "a*" takes all of "aaa" at once, but
    // matches nothing at the start of "bab", which ends the replacing and leaves the text as it
    // was.
    if (table == "MergeConvertAndEscapes")
        return {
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
    // Reached when no name matched, which includes a different spelling or letter case. A loop
    // over the empty result runs no cases, so a caller's name must match exactly, and a new table
    // needs its own branch above this point.
    return {};
}

}  // namespace acceptance
