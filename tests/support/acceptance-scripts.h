// Whole scripts that quit: what each prints on standard output and the exit
// status it ends with. The acceptance table that the Linux program and the
// Windows program both run, byte for byte the same.
#pragma once

#include <string>
#include <vector>

namespace acceptance
{

struct QuittingScript
{
    const char *what;
    std::string script;
    const char *out;
    int status;
};

inline std::string StartUp(const std::string &body, const std::string &handlers = "")
{
    return "on startUp\n" + body + "end startUp\n" + handlers;
}

inline std::vector<QuittingScript> QuittingScripts()
{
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

}  // namespace acceptance
