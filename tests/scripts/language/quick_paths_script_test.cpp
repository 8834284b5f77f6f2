// The short cuts a running script takes through conditions, comparisons of
// numbers, index keys and stores, run by the program: each answers as the
// long way does.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// A condition is true only when its text is "true", whatever made it.
TEST(QuickPathsScript, ConditionsOfEveryKind)
{
    // The list is split at commas and value() works out each item inside this handler, so tBool
    // and tTwo mean the variables set above. The quoted items are built with the quote constant,
    // so that value() sees text literals: "TRUE" and "true " with a space at its end. The two
    // conditions after the loops are written out in the script and so do not go through value().
    Outcome t_outcome = RunScript(StartUp("  put true into tBool\n"
                                          "  put 2 into tTwo\n"
                                          "  put \"1 < 2,1 > 2,tBool,not tBool,\" & quote & \"TRUE\" & quote & comma & "
                                          "quote & \"true \" & quote & \",tTwo,tTwo = 2.0,tTwo is 2,tTwo <> 2,empty\" "
                                          "into tConditions\n"
                                          "  repeat for each item tCondition in tConditions\n"
                                          "    if value(tCondition) then put \"y\" after tOut\n"
                                          "    else put \"n\" after tOut\n"
                                          "  end repeat\n"
                                          "  put 0 into i\n"
                                          "  repeat while i < 3\n"
                                          "    add 1 to i\n"
                                          "  end repeat\n"
                                          "  if tTwo = 2 then put \"y\" after tOut\n"
                                          "  if \"True\" then put \"y\" after tOut\n"
                                          "  put tOut && i\n"
                                          "  quit 0\n"));
    // This check does not end the test, so after a timeout the output is still compared and shows
    // how far the script came.
    EXPECT_FALSE(t_outcome.timed_out);
    // The first eleven letters answer the list in order: "TRUE" passes because case does not
    // count, "true " fails for its space, and tTwo alone fails because its text is "2". Empty
    // fails too. The last two letters are the written-out conditions, and 3 is the count at which
    // the while loop stopped.
    ExpectCleanRun(t_outcome, "ynynynnyynnyy 3\n");
}

// Two numbers are equal within the comparison's tolerance; a NaN is equal
// only to the very value it is.
TEST(QuickPathsScript, NumberEquality)
{
    // Adding 0 to the text "nan" gives a NaN as a number. The tests on tNan alone compare the
    // variable with itself, while each tNan + 0 works out a new NaN, so the last four comparisons
    // tell the same value from an equal-looking one.
    Outcome t_outcome = RunScript(StartUp("  put \"nan\" + 0 into tNan\n"
                                          "  put (0.1 + 0.2 = 0.3) && (2 * 3 <> 6) && (2 * 3 = 6.5) && "
                                          "(1 + 1 = \"2.0\") && (1 + 1 = empty) && (tNan = tNan) && "
                                          "(tNan + 0 = tNan + 0) && (tNan <> tNan) && (tNan + 0 <> tNan + 0)\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // In order: 0.1 + 0.2 equals 0.3 within the tolerance, 2 * 3 is 6 and not 6.5, the text "2.0"
    // counts as the number 2, and empty does not equal 2. Then tNan equals itself but two fresh
    // NaNs differ, and the <> forms give the exact opposites.
    ExpectCleanRun(t_outcome, "true false false true false true false false true\n");
}

// Keys made from counters are the keys their digits make, through deletion
// and recreation.
TEST(QuickPathsScript, IndexKeys)
{
    // The counter first stores 0 to 50 under keys 0 to 5. Key 3 is then deleted, which leaves a
    // gap, key "4" is overwritten through its text form, and 2000000 and -1 lie far outside the
    // counted run. The array is deleted whole before tOther starts, so its key 3 must not be
    // affected by the deleted one.
    Outcome t_outcome = RunScript(StartUp("  repeat with i = 0 to 5\n"
                                          "    put i * 10 into tArray[i]\n"
                                          "  end repeat\n"
                                          "  delete variable tArray[3]\n"
                                          "  put \"x\" into tArray[\"4\"]\n"
                                          "  put \"big\" into tArray[2000000]\n"
                                          "  put \"neg\" into tArray[-1]\n"
                                          "  put tArray[\"0\"] & tArray[1] & tArray[4] & tArray[2000000] & tArray[-1]\n"
                                          "  put (tArray[3] is empty) && (3 is among the keys of tArray)\n"
                                          "  put the number of elements of tArray\n"
                                          "  delete variable tArray\n"
                                          "  put 7 into tOther[3]\n"
                                          "  put the keys of tOther && tOther[1 + 2]\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The first line joins 0, 10, x, big and neg, where x shows that "4" and 4 are one key. Seven
    // elements remain: 0, 1, 2, 4, 5, 2000000 and -1. Reading tArray[3] gives empty and does not
    // bring the key back.
    ExpectCleanRun(t_outcome, "010xbigneg\ntrue false\n7\n3 7\n");
}

// A number a script computes (a counter, a sum, a quotient) reaches a built-in
// property unboxed: objects, a field's text and a custom property take it as
// they take its text, rounding as they do, and a value out of range still
// fails the set and leaves the property as it was.
TEST(QuickPathsScript, ComputedNumbersSetProperties)
{
    // The loop sets each property three times, so a later value has to replace an earlier one.
    // After it i is still 12, which the textSize of the button and the failing 70000 + i both rely
    // on. The word " caught" is added to tOut inside the catch, so it shows that the set really
    // failed.
    Outcome t_outcome = RunScript(StartUp("  create button \"B\"\n"
                                          "  create field \"F\"\n"
                                          "  put \"abcdef\" into field \"F\"\n"
                                          "  repeat with i = 10 to 12\n"
                                          "    set the textSize of this card to i\n"
                                          "    set the width of button \"B\" to i * 10 + 0.4\n"
                                          "    set the cN of this card to i\n"
                                          "  end repeat\n"
                                          "  put 2.5 into z\n"
                                          "  set the textSize of char 1 to 3 of field \"F\" to z * 6\n"
                                          "  set the top of button \"B\" to 7 / 2\n"
                                          "  set the textSize of button \"B\" to i + 0.6\n"
                                          "  put the textSize of this card && the width of button \"B\" && the cN of this card "
                                          "&& the textSize of char 2 of field \"F\" && the top of button \"B\" && "
                                          "the textSize of button \"B\" into tOut\n"
                                          "  try\n"
                                          "    set the textSize of this card to 70000 + i\n"
                                          "  catch tError\n"
                                          "    put \" caught\" after tOut\n"
                                          "  end try\n"
                                          "  put tOut && the textSize of this card\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The width 12 * 10 + 0.4 rounds to 120, the top 7 / 2 = 3.5 rounds up to 4, and the button's
    // textSize 12 + 0.6 rounds to 13. The text size of the field's characters is 2.5 * 6 = 15. The
    // final 12 is the card's textSize after 70012 was refused.
    ExpectCleanRun(t_outcome, "12 120 12 15 4 13 caught 12\n");
}

// 'this card' is found afresh at every use: after going to another card, after
// the card it was is deleted, after a new card and after the default stack
// changes, it names the card the long form of the reference names.
TEST(QuickPathsScript, ThisCardFollowsEveryChangeOfCard)
{
    // Creating a card also goes to it, so "this card" changes at each create as well as at each
    // go. The cTag values mark the cards: a reference that still pointed to an earlier card would
    // print that card's tag. The stack's name is kept in tHome before the default stack changes,
    // since "this stack" would name the new one later.
    Outcome t_outcome = RunScript(StartUp("  set the name of this card to \"One\"\n"
                                          "  put the short name of this stack into tHome\n"
                                          "  create card \"Two\"\n"
                                          "  put the short name of this card into tOut\n"
                                          "  go card 1\n"
                                          "  put comma & the short name of this card after tOut\n"
                                          "  set the cTag of this card to \"first\"\n"
                                          "  go card \"Two\"\n"
                                          "  put comma & the cTag of this card & \"|\" & the short name of this card after tOut\n"
                                          "  set the cTag of this card to \"second\"\n"
                                          "  delete this card\n"
                                          "  put comma & the cTag of this card & \"|\" & the number of cards after tOut\n"
                                          "  create card \"Three\"\n"
                                          "  put comma & the short name of this card & \"|\" & the cTag of this card after tOut\n"
                                          "  create stack \"Other\"\n"
                                          "  set the defaultStack to \"Other\"\n"
                                          "  set the cTag of this card to \"other\"\n"
                                          "  put comma & the short name of the owner of this card after tOut\n"
                                          "  put comma & the cTag of this card of stack \"Other\" after tOut\n"
                                          "  put comma & the cTag of card \"One\" of stack tHome after tOut\n"
                                          "  put tOut\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // "Two" has no tag when first shown, hence the nothing before its bar. Once it is deleted,
    // "this card" is "One" again with its tag "first", and one card is left. "Three" starts
    // without a tag. The last three values show that tagging the card of "Other" left "first" on
    // card "One" of the home stack.
    ExpectCleanRun(t_outcome, "Two,One,|Two,first|1,Three|,Other,other,first\n");
}

// Keys 1 to n stored in order, by a loop or by split, list in the order the
// keys always had, before and after other keys join or one goes; copies,
// equality and combine see the same array.
TEST(QuickPathsScript, CountedKeysKeepTheirOrder)
{
    // The array a is filled by a loop and s by split, to cover both ways of making keys 1 to n.
    // Then c gets one more key, d loses one and b gets one and loses it again. Each is a copy, so
    // the later lines also show that s and a are not changed through them.
    Outcome t_outcome = RunScript(StartUp("  repeat with i = 1 to 40\n"
                                          "    put i * 2 into a[i]\n"
                                          "  end repeat\n"
                                          "  put the keys of a into k\n"
                                          "  replace return with comma in k\n"
                                          "  put k\n"
                                          "  repeat with i = 1 to 12\n"
                                          "    put char i of \"abcdefghijkl\" & comma after s\n"
                                          "  end repeat\n"
                                          "  delete the last char of s\n"
                                          "  split s by comma\n"
                                          "  put the keys of s into k\n"
                                          "  replace return with comma in k\n"
                                          "  put k\n"
                                          "  put s into c\n"
                                          "  put \"x\" into c[\"k\"]\n"
                                          "  put the keys of c into k\n"
                                          "  replace return with comma in k\n"
                                          "  put k\n"
                                          "  put s into d\n"
                                          "  delete variable d[5]\n"
                                          "  put the keys of d into k\n"
                                          "  replace return with comma in k\n"
                                          "  put k && d[6] && (d[5] is empty)\n"
                                          "  combine s with \"-\"\n"
                                          "  put s\n"
                                          "  put a into b\n"
                                          "  put 99 into b[41]\n"
                                          "  put (a = b) && (the number of elements of b) && b[41] && a[40]\n"
                                          "  delete variable b[41]\n"
                                          "  put (a = b)\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The order of the keys is fixed here number by number, so a change to how arrays list their
    // keys fails this test. The twelve keys of s keep their order when "k" joins between 7 and 4,
    // and when 5 goes from the front. Combine uses another order, that of the keys as text: 1, 10,
    // 11, 12, 2, which gives a-j-k-l-b. With b[41] added a and b differ, with 41 elements in b;
    // without it they are equal again.
    ExpectCleanRun(t_outcome,
                   "13,35,37,15,29,6,4,38,18,20,9,30,22,24,10,26,16,3,1,12,32,34,36,28,14,7,5,39,19,40,8,31,33,21,"
                   "23,25,27,17,2,11\n"
                   "5,12,11,8,10,9,2,6,3,7,4,1\n"
                   "5,12,11,8,10,9,2,6,3,7,k,4,1\n"
                   "12,11,8,10,9,2,6,3,7,4,1 f true\n"
                   "a-j-k-l-b-c-d-e-f-g-h-i\n"
                   "false 41 99 80\n"
                   "true\n");
}

// A key that is a whole number reads and stores the element its digits name,
// whether the array is kept by position or as a table, shared with a copy,
// not yet an array, global, nested, or changed by put before and after.
TEST(QuickPathsScript, WholeNumberKeysReachTheElementsTheirDigitsName)
{
    // Most reads go through a plain "put a[i] into v" before v is used, so that the element is
    // fetched by a statement of its own. Keys 0, -2 and the literal 3.0 are added after 1 to 6,
    // and the reads from -3 to 8 run past both ends. The array b is changed after the copy, t
    // starts as text, gList is global and c is nested, one for each kind of holder.
    Outcome t_outcome = RunScript(StartUp("  repeat with i = 1 to 6\n"
                                          "    put i * i into a[i]\n"
                                          "  end repeat\n"
                                          "  put 0 into a[0]\n"
                                          "  put \"m\" into a[-2]\n"
                                          "  put \"w\" into a[3.0]\n"
                                          "  repeat with i = -3 to 8\n"
                                          "    put a[i] into v\n"
                                          "    put v & comma after tOut\n"
                                          "  end repeat\n"
                                          "  put a[5 / 2] into v\n"
                                          "  put v & a[\"3\"] & a[\"3.0\"] & comma after tOut\n"
                                          "  put 0 into tSum\n"
                                          "  add a[4] to tSum\n"
                                          "  add a[2 * 3] to tSum\n"
                                          "  put tSum & return after tOut\n"
                                          "  put a into b\n"
                                          "  put \"b\" into b[2]\n"
                                          "  put \"nine\" into b[9]\n"
                                          "  repeat with i = 1 to 9\n"
                                          "    put a[i] into v\n"
                                          "    put b[i] into w\n"
                                          "    put v & \"/\" & w & comma after tOut\n"
                                          "  end repeat\n"
                                          "  put the number of elements of a && the number of elements of b & return after tOut\n"
                                          "  put \"text\" into t\n"
                                          "  put t[1] into v\n"
                                          "  put v & \"|\" & return after tOut\n"
                                          "  put \"one\" into t[1]\n"
                                          "  put t[1] into v\n"
                                          "  put v && the number of elements of t & return after tOut\n"
                                          "  put \"x\" after a[1]\n"
                                          "  put \"y\" before a[1]\n"
                                          "  put a[1] into v\n"
                                          "  put v & return after tOut\n"
                                          "  global gList\n"
                                          "  put \"g1\" into gList[1]\n"
                                          "  put \"g2\" into gList[2]\n"
                                          "  put gList[2] into v\n"
                                          "  put v & gList[1] & return after tOut\n"
                                          "  put \"n\" into c[1][\"k\"]\n"
                                          "  put c[1][\"k\"] & return after tOut\n"
                                          "  put \"s\" into s[2]\n"
                                          "  put \"f\" into s[1]\n"
                                          "  put the keys of s into k\n"
                                          "  replace return with comma in k\n"
                                          "  put k & return after tOut\n"
                                          "  delete variable a[2]\n"
                                          "  put a[2] into v\n"
                                          "  put (v is empty) && a[4] & return after tOut\n"
                                          "  put tOut\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The literal key 3.0 keeps its text and is an element apart from 3, so a["3"] is still 9 and
    // a["3.0"] is w, shown as "9w" after the empty a[2.5]. The sum is 16 + 36 = 52. Nine elements
    // in a are 1 to 6, 0, -2 and "3.0", and b has a tenth, its own 9. An index into text gives
    // empty, and storing to t[1] replaces the text by an array of one.
    ExpectCleanRun(t_outcome,
                   ",m,,0,1,4,9,16,25,36,,,9w,52\n1/1,4/b,9/9,16/16,25/25,36/36,/,/,/nine,9 10\n|\none 1\ny1x\ng2g1\nn\n2,1\ntrue 16\n");
}

// An item or line is read from the text as it was when the chunk's source
// was read, even when working out its number changes the variable; a long
// text answers from its remembered delimiters, from either end.
TEST(QuickPathsScript, AChunkReadsTheTextAsItsSourceGaveIt)
{
    // The loop gives gT 5000 items and the line after it adds x, y and z as items 5001 to 5003.
    // The function grow adds a further item to the same global and returns 5003, so the text
    // changes while the item's number is being worked out. The count of items stands to the right
    // of that chunk in the same statement and is read afterwards.
    Outcome t_outcome = RunScript(StartUp("  global gT\n"
                                          "  repeat 5000 times\n"
                                          "    put \"ab,\" after gT\n"
                                          "  end repeat\n"
                                          "  put \"x,y,z\" after gT\n"
                                          "  put item grow() of gT & \"|\" & the number of items of gT into r1\n"
                                          "  put item 5002 of gT & item -1 of gT & item 5001 to 5003 of gT into r2\n"
                                          "  put line 2 of (\"p\" & return & \"q\") into r3\n"
                                          "  put item 2 of 42 & item 1 of (1/4) into r4\n"
                                          "  put r1 & return & r2 & return & r3 & return & r4\n"
                                          "  quit 0\n",
                                          "function grow\n"
                                          "  global gT\n"
                                          "  put \",new\" after gT\n"
                                          "  return 5003\n"
                                          "end grow\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // Item 5003 of the text as read is z, and the count after the bar already includes "new", so
    // it is 5004. In the second line, item 5002 is y, item -1 is new and the range gives x,y,z.
    // Numbers serve as text too: 42 has no second item, and 1/4 is the single item 0.25.
    ExpectCleanRun(t_outcome, "z|5004\nynewx,y,z\nq\n0.25\n");
}

// Chunk numbers of every kind: numbers rounded as integers are, text read as
// a number, numbers out of range, and the errors of text that is none, of a
// failing function and of a range's end.
TEST(QuickPathsScript, ChunkNumbersOfEveryKind)
{
    // Each item of the list is pasted into a "do", so it is parsed as the chunk's number: a name
    // that holds itself, empty, a division that fails in place, a function that fails, and a whole
    // range. The first line of each error is kept with its line and column, so the test also fixes
    // where the error is reported. Adding or moving a script line changes those numbers.
    Outcome t_outcome = RunScript(StartUp("  put \"a,b,c,d,e\" into t\n"
                                          "  put item 2.6 of t & item 2.4 of t & item \"3\" of t & item -1.5 of t & \"|\" into r\n"
                                          "  put item 1e20 of t after r\n"
                                          "  repeat for each item e in \"x,empty,(1/0),bad(),1 to 2\"\n"
                                          "    try\n"
                                          "      do \"put item\" && e && \"of t into q\"\n"
                                          "      put q & comma after r\n"
                                          "    catch tErr\n"
                                          "      put line 1 of tErr & comma after r\n"
                                          "    end try\n"
                                          "  end repeat\n"
                                          "  try\n"
                                          "    put item 2 to \"z\" of t into q\n"
                                          "  catch tErr\n"
                                          "    put line 1 of tErr & comma after r\n"
                                          "  end try\n"
                                          "  put item 2 to 3.5 of t & comma after r\n"
                                          "  put r\n"
                                          "  quit 0\n",
                                          "function bad\n"
                                          "  return 1 / 0\n"
                                          "end bad\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "cbcd|71,7,1,,153,6,10,153,23,10,a,b,70,14,1,b,c,d,\n");
}

// Keys made as text find the element their name would, under either
// caseSensitive: a caseless store keeps the key's first text, normalised
// forms meet, a copy is changed alone, and keys that are digits meet the
// keys of numbers in a table and in an array kept by position.
TEST(QuickPathsScript, TextKeysFindTheElementsTheirNamesWould)
{
    // Keys are joined with & so that they are made while the script runs and are not literals. The
    // order of the caseSensitive changes matters: "key1" and "KEY1" are stored while case does not
    // count and share an element, and "Key1" is stored while it does and gets one of its own. The
    // é is made once as one codepoint and once as e with a combining accent.
    Outcome t_outcome = RunScript(StartUp("  put \"x\" into a[\"k\"]\n"
                                          "  put \"lower\" into a[\"key\" & 1]\n"
                                          "  put \"UP\" into a[\"KEY\" & 1]\n"
                                          "  put a[\"Key\" & 1] & \"|\" & the keys of a & \"|\" into r\n"
                                          "  set the caseSensitive to true\n"
                                          "  put \"cs\" into a[\"Key\" & 1]\n"
                                          "  put a[\"key\" & 1] & a[\"KEY\" & 1] & a[\"Key\" & 1] & a[\"kEY\" & 1] & \"|\" after r\n"
                                          "  set the caseSensitive to false\n"
                                          "  put \"five\" into a[\"\" & 5]\n"
                                          "  put \"empty\" into a[\"\" & \"\"]\n"
                                          "  put a[5] & a[\"5\"] & a[\"\"] & a[\"\" & empty] & \"|\" after r\n"
                                          "  put numToCodepoint(233) into tE\n"
                                          "  put numToCodepoint(101) & numToCodepoint(769) into tDecomposed\n"
                                          "  put \"acute\" into a[tE & \"t\" & \"\"]\n"
                                          "  put a[tDecomposed & \"t\"] & a[toUpper(tE) & \"t\"] & \"|\" after r\n"
                                          "  put a into b\n"
                                          "  put \"bee\" into b[\"k\" & \"\"]\n"
                                          "  put a[\"k\" & \"\"] & b[\"k\" & \"\"] & \"|\" after r\n"
                                          "  put the keys of a into k\n"
                                          "  sort lines of k\n"
                                          "  replace return with comma in k\n"
                                          "  put k & \"|\" & the number of elements of a after r\n"
                                          "  repeat with i = 1 to 3\n"
                                          "    put i into s[i]\n"
                                          "  end repeat\n"
                                          "  put s[\"\" & 2] & s[\"0\" & 2] & \"|\" after r\n"
                                          "  put \"q\" into s[\"\" & 3]\n"
                                          "  put s[3] & the number of elements of s after r\n"
                                          "  put r\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // With case off, UP lands in the element first named key1. With case on, key1 and Key1 are
    // found and the other two spellings give nothing, so "UPcs". Six elements are k, key1, Key1,
    // 5, the empty key and ét, whose é is printed as the single byte e9. In s the key "02" is not
    // 2 and gives empty, so just 2 is shown, and q replaces the 3 without adding an element.
    ExpectCleanRun(t_outcome, "UP|k\nkey1|UPcs|fivefiveemptyempty|acuteacute|xbee|5,k,Key1,key1,\xe9t,|62|q3\n");
}

// Computed keys: whole numbers name their digits whatever the numberFormat,
// other numbers their text under it.
TEST(QuickPathsScript, ComputedNumberKeys)
{
    // The first six keys are made before the numberFormat is set and the last two under "0.00", so
    // the list shows what the format does to a whole and to a broken result. The line sort puts
    // the keys in a fixed order, so this test does not rest on the order in which an array lists
    // them.
    Outcome t_outcome = RunScript(StartUp("  put \"a\" into t[2 * 0.5]\n  put \"b\" into t[1 / 4]\n"
                                          "  put \"c\" into t[2 ^ 40]\n  put \"d\" into t[0 - 0]\n"
                                          "  put \"e\" into t[-3 * 1]\n  put \"f\" into t[1e3 + 0]\n"
                                          "  set the numberFormat to \"0.00\"\n  put \"g\" into t[5 / 2]\n"
                                          "  put \"h\" into t[10 / 2]\n  put the keys of t into k\n"
                                          "  sort lines of k\n  put k\n"
                                          "  put t[1] & t[\"0.25\"] & t[0] & t[-3] & t[1000] & t[\"5\"]\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The sort is by text, so 1000 and 1099511627776 come before 2.50. Under "0.00" the key 5 / 2
    // becomes 2.50, but 10 / 2 stays 5 and not 5.00. The last line finds the elements by plain
    // numbers and by text: 2 * 0.5 is found as 1 and 10 / 2 as "5".
    ExpectCleanRun(t_outcome, "-3\n0\n0.25\n1\n1000\n1099511627776\n2.50\n5\nabdefh\n");
}

// Numbers stored unboxed become text under the numberFormat that applies
// when text is asked for, joined or appended.
TEST(QuickPathsScript, NumbersJoinedUnderTheNumberFormatOfTheMoment)
{
    // The value 1/3 is stored before the format is set, so it can show as 0.33 just if its text is
    // made at the time of joining. The literals 2 and 3, and y, which holds a literal, are there
    // for contrast. The variable t is built in two loops under two formats, with the change
    // between them.
    Outcome t_outcome = RunScript(StartUp("  put 1/3 into x\n"
                                          "  put 2 into y\n"
                                          "  set the numberFormat to \"0.00\"\n"
                                          "  put x & \"|\" & (x + 0) & \"|\" & (2 & 3) & \"|\" & (1/4 & empty) & "
                                          "\"|\" & (y & x) & \"|\" & (x && y)\n"
                                          "  repeat with i = 1 to 3\n"
                                          "    put i / 2 & comma after t\n"
                                          "  end repeat\n"
                                          "  set the numberFormat to \"0.######\"\n"
                                          "  put x & empty\n"
                                          "  repeat with i = 1 to 3\n"
                                          "    put i & comma after t\n"
                                          "  end repeat\n"
                                          "  put t\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // Literals keep the text they were written with, hence 23 and 20.33 and not 2.003.00. The
    // variable x still has its full value, as 0.333333 shows once the format is wider. Text
    // already appended is fixed: t keeps 0.50, 1.00 and 1.50 from the first loop while the second
    // adds 1, 2 and 3.
    ExpectCleanRun(t_outcome, "0.33|0.33|23|0.25|20.33|0.33 2\n0.333333\n0.50,1.00,1.50,1,2,3,\n");
}

// A text done again in a loop runs as if parsed again: after a constant or a
// global is declared or deleted between rounds, in each run of its handler,
// nested in itself, after the script it runs in is replaced, and with its
// errors at the line of each "do".
TEST(QuickPathsScript, TextsDoneAgainSeeWhatChanged)
{
    // Each part repeats one and the same "do" text and changes something between the rounds. The
    // constant is declared once, as tAll ends with "|kC," just after the first round. The card's
    // script is sent runIt twice, then replaced by one that adds 2, so an answer from the old
    // script would add another 1. Nest runs its text again inside itself, where each level needs
    // its own n and r.
    Outcome t_outcome = RunScript(StartUp(
        "  repeat with i = 1 to 3\n"
        "    do \"put i into z\"\n"
        "    put z after tAll\n"
        "  end repeat\n"
        "  repeat 2 times\n"
        "    put \"|\" & counted() after tAll\n"
        "  end repeat\n"
        "  put \"|\" after tAll\n"
        "  repeat 4 times\n"
        "    do \"put kC & comma after tAll\"\n"
        "    if tAll ends with \"|kC,\" then do \"constant kC = 5\"\n"
        "  end repeat\n"
        "  put \"|\" after tAll\n"
        "  repeat with i = 1 to 3\n"
        "    do \"put gD & comma after tAll\"\n"
        "    if i = 1 then do \"global gD\"\n"
        "    if i = 2 then do \"delete variable gD\"\n"
        "  end repeat\n"
        "  put \"on runIt\" & return & \"do tell\" & return & \"end runIt\" & return & \"private command tell\" & "
        "return & \"global gWho\" & return & \"put 1 after gWho\" & return & \"end tell\" into tScript\n"
        "  set the script of this card to tScript\n"
        "  send \"runIt\" to this card\n"
        "  send \"runIt\" to this card\n"
        "  replace \"put 1\" with \"put 2\" in tScript\n"
        "  set the script of this card to tScript\n"
        "  send \"runIt\" to this card\n"
        "  global gWho\n"
        "  put \"|\" & gWho & \"|\" & nest(3) & \"|\" after tAll\n"
        "  repeat 2 times\n"
        "    try\n"
        "      do \"put 1 / 0 into q\"\n"
        "    catch tError\n"
        "      put item 2 of line 1 of tError & comma after tAll\n"
        "    end try\n"
        "    try\n"
        "      do \"put 1 / 0 into q\"\n"
        "    catch tError\n"
        "      put item 2 of line 1 of tError & comma after tAll\n"
        "    end try\n"
        "  end repeat\n"
        "  put tAll\n"
        "  quit 0\n",
        "function counted\n"
        "  repeat 3 times\n"
        "    do \"put 1 after w\"\n"
        "  end repeat\n"
        "  return w\n"
        "end counted\n"
        "function nest n\n"
        "  if n = 0 then return \"x\"\n"
        "  do \"put nest(n - 1) & n into r\"\n"
        "  return r\n"
        "end nest\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The two 111 show that w starts empty in each call of counted. The name kC prints itself once
    // and then 5 three times, and gD prints its name twice and then nothing after the delete. Two
    // sends and the replaced script give 112, and nest(3) builds x, x1, x12, x123. The errors
    // repeat as 30 and 35, five apart like the two "do" lines, although their texts are the same.
    ExpectCleanRun(t_outcome, "123|111|111|kC,5,5,5,|gD,gD,,|112|x123|30,35,30,35,\n");
}

// Arithmetic, counters and numbers put into variables change the number in
// place: results, errors, the message box told of every change, and the text
// made under the numberFormat of the moment.
TEST(QuickPathsScript, NumbersChangedInPlace)
{
    // The steps on x depend on each other: 1, 3, 9, 8, then 2. Both failing statements come after
    // a good value is in the variable, and y is printed afterwards to show what a failed multiply
    // leaves. Changes to msg are printed at once, while everything else is collected in tOut and
    // put at the end, so the two kinds of output do not mix.
    Outcome t_outcome = RunScript(StartUp(
        "  put 1 into x\n"
        "  add 2 to x\n"
        "  multiply x by 3\n"
        "  subtract 1 from x\n"
        "  divide x by 4\n"
        "  put x & comma after tOut\n"
        "  try\n"
        "    divide x by 0\n"
        "  catch tError\n"
        "    put item 1 of line 1 of tError & comma after tOut\n"
        "  end try\n"
        "  put 1e308 into y\n"
        "  try\n"
        "    multiply y by 10\n"
        "  catch tError\n"
        "    put item 1 of line 1 of tError & comma after tOut\n"
        "  end try\n"
        "  put y & comma after tOut\n"
        "  put 5 into msg\n"
        "  add 1 to msg\n"
        "  put msg & comma after tOut\n"
        "  repeat with msg = 1 to 2\n"
        "  end repeat\n"
        "  put msg & comma after tOut\n"
        "  put 7 into z\n"
        "  add 0.5 to z\n"
        "  set the numberFormat to \"0.00\"\n"
        "  put z & comma after tOut\n"
        "  repeat with i = 1 to 2\n"
        "    put i into w\n"
        "  end repeat\n"
        "  put w & \",\" & i & comma after tOut\n"
        "  put z into q\n"
        "  set the numberFormat to \"0.######\"\n"
        "  put q & comma after tOut\n"
        "  put empty into e\n"
        "  add 1 to e\n"
        "  put e & comma after tOut\n"
        "  put \"nan\" + 0 into tNan\n"
        "  put tNan into tN2\n"
        "  put (tN2 = tN2) & comma after tOut\n"
        "  put tOut\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The five lines on top come from msg: 5, then 6, then the loop, which stores 0 before it
    // counts 1 and 2. In tOut, 153 is the division by zero and 152 the overflow, after which y is
    // still 1e308. Whole numbers from a counter show as 2.00 under "0.00", and q, copied from z
    // under that format, shows 7.5 later, so the copy took the number and not its text. Empty
    // counts as 0 in the add.
    ExpectCleanRun(t_outcome, "5\n6\n0\n1\n2\n2,153,152,1e308,6,2,7.50,2.00,2.00,7.5,1,true,\n");
}

// Properties of 'this card' read and set as they always were: numbers shown
// under the numberFormat of the moment, text sizes from text and numbers,
// empty and bad values, global properties, getProp and setProp handlers
// added and removed mid-run, and the card being edited.
TEST(QuickPathsScript, PropertiesOfThisCardKeepTheirForms)
{
    // Values are often read into a variable first, and the variable is printed after the
    // numberFormat has changed, to show whether it holds a number or a text. The itemDelimiter is
    // set back to comma at once, because later statements and the error items rest on it. The
    // card's script is set and emptied halfway, so the same reads of cN and cS run without
    // handlers, with them, and without them again.
    Outcome t_outcome = RunScript(StartUp(
        "  set the cN of this card to 1/3\n"
        "  set the numberFormat to \"0.00\"\n"
        "  put the cN of this card into v\n"
        "  put v & comma after tOut\n"
        "  set the numberFormat to \"0.######\"\n"
        "  put v & comma & the cN of this card & comma after tOut\n"
        "  put 7 into w\n"
        "  add 0.5 to w\n"
        "  set the cN of this card to w\n"
        "  put the cN of this card + 1 & comma after tOut\n"
        "  set the cS of this card to \"abc\"\n"
        "  put the cS of this card into s\n"
        "  put s & comma after tOut\n"
        "  set the textSize of this card to \"14\"\n"
        "  put the textSize of this card into z\n"
        "  add 1 to z\n"
        "  put z & comma after tOut\n"
        "  set the textSize of this card to w * 2\n"
        "  put the textSize of this card & comma after tOut\n"
        "  set the textSize of this card to empty\n"
        "  put (the textSize of this card is empty) & comma & the effective textSize of this card & comma after tOut\n"
        "  try\n"
        "    set the textSize of this card to \"big\"\n"
        "  catch tError\n"
        "    put item 1 of line 1 of tError & comma after tOut\n"
        "  end try\n"
        "  set the textFont of this card to \"Courier\"\n"
        "  put the textFont of this card & comma after tOut\n"
        "  put the itemDelimiter into d\n"
        "  set the itemDelimiter to \"|\"\n"
        "  put d & the itemDelimiter & comma after tOut\n"
        "  set the itemDelimiter to comma\n"
        "  set the script of this card to \"getProp cN\" & return & \"return 99\" & return & \"end cN\" & return & \"setProp cS v\" & return & \"set the cS of me to v & v\" & return & \"end cS\"\n"
        "  put the cN of this card & comma after tOut\n"
        "  set the cS of this card to \"x\"\n"
        "  put the cS of this card & comma after tOut\n"
        "  set the script of this card to empty\n"
        "  put the cN of this card & comma after tOut\n"
        "  create button \"B\"\n"
        "  set the cB of button \"B\" to 5\n"
        "  create group \"G\"\n"
        "  start editing group \"G\"\n"
        "  put the short name of this card & comma after tOut\n"
        "  stop editing\n"
        "  put the cB of button \"B\" & comma after tOut\n"
        "  put the short name of this card & \"|\" & the cN of this card after tOut\n"
        "  put tOut\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The variable v shows 0.33 and later 0.333333, so reading the property kept the number. An
    // emptied textSize reads as empty while the effective one gives 14, and "big" is refused with
    // 449. The comma kept in d and the new delimiter print as ",|". While the handlers exist, cN
    // answers 99 and cS doubles x to xx; when they are gone cN is 7.5 again, so its stored value
    // was not touched. The card has no name, so its short name is its id form, the same during and
    // after the group's editing.
    ExpectCleanRun(t_outcome,
                   "0.33,0.333333,0.333333,8.5,abc,15,15,true,14,449,Courier,,|,99,xx,7.5,card id 1002,5,card id "
                   "1002|7.5\n");
}

// A card named by its id is found as the walk over the cards finds it: the
// shown card and another, a marked lookup, the card being edited and a
// deleted card.
TEST(QuickPathsScript, CardsByIdAnswerAsTheWalkDoes)
{
    // The ids are kept in variables while each card is the shown one. After the create, "Two" is
    // shown and "One" is not; "go card id tOne" turns this round, so both are looked up in both
    // states. Just "One" is marked, which lets the marked form refuse a card that does exist. The
    // card is looked up during the group's editing and again after it.
    Outcome t_outcome = RunScript(StartUp(
        "  set the name of this card to \"One\"\n"
        "  put the id of this card into tOne\n"
        "  create card \"Two\"\n"
        "  put the id of this card into tTwo\n"
        "  put the short name of card id tOne & comma & the short name of card id tTwo & comma after tOut\n"
        "  put exists(card id tTwo) && exists(card id tOne) && exists(card id 99999) & comma after tOut\n"
        "  set the marked of card id tOne to true\n"
        "  put exists(marked card id tTwo) && exists(marked card id tOne) & comma after tOut\n"
        "  go card id tOne\n"
        "  put the short name of card id tOne & comma & the number of card id tTwo & comma after tOut\n"
        "  create group \"G\"\n"
        "  start editing group \"G\"\n"
        "  put exists(card id tOne) && (the short name of card id tOne) & comma after tOut\n"
        "  stop editing\n"
        "  put the short name of card id tOne && exists(card id tOne) & comma after tOut\n"
        "  delete card id tTwo\n"
        "  put exists(card id tTwo) & comma after tOut\n"
        "  put tOut\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // 99999 matches no card, and exists answers false without an error. The marked lookup gives
    // false for "Two" and true for "One". "Two" is still number 2 when "One" is shown. The last
    // false is asked with the id of the deleted card, which was found several times before, so an
    // answer remembered from then would show here.
    ExpectCleanRun(t_outcome, "One,Two,true true false,true true,One,2,true One,One true,false,\n");
}

// Each chunk of a walk is the variable's own text: a copy kept of it, an
// element made of it, its number and its changes stay with that chunk when
// the next one comes, and the walk may run over the variable itself.
TEST(QuickPathsScript, ChunksWalkedKeepTheirOwnText)
{
    // The first text mixes numbers, a word, a line with a comma and an empty line, as each chunk
    // is used as a number, as text and as a source of items in the same round. The index for tKept
    // is the count of its keys plus one, so the chunks land in 1 to 6. The second loop changes its
    // own variable, and the last one uses a single variable both as the text walked and as the
    // chunk.
    Outcome t_outcome = RunScript(StartUp(
        "  put \"5\" & return & \"7\" & return & \"abc\" & return & \"12,3\" & return & return & \"9\" into t\n"
        "  put 0 into s\n"
        "  repeat for each line l in t\n"
        "    put l into tKept[the number of lines of the keys of tKept + 1]\n"
        "    put l after tAll\n"
        "    if l is a number then add l to s\n"
        "    put item 1 of l & \"|\" after tItems\n"
        "  end repeat\n"
        "  put s && l\n"
        "  put tKept[1] & tKept[2] & tKept[3] & tKept[4] & tKept[6]\n"
        "  put tAll && tItems\n"
        "  repeat for each line l in t\n"
        "    put \"x\" after l\n"
        "    put l after tGrown\n"
        "    delete char 1 of l\n"
        "  end repeat\n"
        "  put tGrown && l\n"
        "  put \"a,b,c\" into tIt\n"
        "  repeat for each item i in tIt\n"
        "    put i into tLast\n"
        "    put i & tLast after tPairs\n"
        "  end repeat\n"
        "  put tPairs && i\n"
        "  repeat for each word w in \"one two  three\"\n"
        "    put w & \".\" after tWords\n"
        "  end repeat\n"
        "  put tWords && w\n"
        "  put \"p\" & return & \"q\" into tSelf\n"
        "  repeat for each line tSelf in tSelf\n"
        "    put tSelf & \";\" after tSeen\n"
        "  end repeat\n"
        "  put tSeen && tSelf\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The sum is 5 + 7 + 9 = 21, as abc, "12,3" and the empty line are not numbers. The kept
    // elements read as the lines did, although l went on to other lines. In the second loop each
    // line gains an x without changing t, and afterwards l is 9, the last line as it stands in t,
    // not what the loop body made of it. Two spaces between words make no empty word. The walk
    // over tSelf sees both lines and leaves q in it.
    ExpectCleanRun(t_outcome,
                              "21 9\n"
                              "57abc12,39\n"
                              "57abc12,39 5|7|abc|12||9|\n"
                              "5x7xabcx12,3xx9x 9\n"
                              "aabbcc c\n"
                              "one.two.three. three\n"
                              "p;q; q\n");
}

// One variable put into another, and arithmetic on a variable, take the
// number or the value where it lies: each variable still has its own value
// afterwards (text being built, arrays, data), a number shows under the
// numberFormat of the moment, and errors of arithmetic stay as they were.
TEST(QuickPathsScript, PutsOfOneVariableIntoAnotherLeaveEachItsOwn)
{
    // Each copy is followed by a change to one side and a print of both, which would show a value
    // that the two still shared. Multiplying 1.5 by 1 makes a a computed number, which follows the
    // numberFormat where a literal would keep its text. The handler copyInto takes its target by
    // reference, so its put has to reach tDest in the caller. The remaining targets are a global's
    // copy, binary data and an environment variable.
    Outcome t_outcome = RunScript(StartUp(
        "  put 1.5 * 1 into a\n"
        "  put a into b\n"
        "  set the numberFormat to \"0.00\"\n"
        "  put b && a\n"
        "  set the numberFormat to \"0.######\"\n"
        "  put \"ab\" into s\n"
        "  put \"c\" after s\n"
        "  put s into t\n"
        "  put \"d\" after s\n"
        "  put s && t\n"
        "  put 1 into a1[1]\n"
        "  put a1 into a2\n"
        "  put 2 into a1[1]\n"
        "  put a2[1] && a1[1]\n"
        "  put tNever into t2\n"
        "  put t2\n"
        "  put s into s\n"
        "  put s\n"
        "  copyInto tDest, \"zz\"\n"
        "  put tDest\n"
        "  global gA\n"
        "  put 5 into gA\n"
        "  put gA into tLocal\n"
        "  add 1 to tLocal\n"
        "  put gA && tLocal\n"
        "  put 3 into n\n"
        "  put n into m\n"
        "  add 1 to m\n"
        "  put n && m\n"
        "  put numToByte(200) into d1\n"
        "  put d1 into d2\n"
        "  put (d2 is strictly a binary string) && the length of d2\n"
        "  put \"env\" & 1 into tE\n"
        "  put tE into $RUNVANE_PUT_TEST\n"
        "  put $RUNVANE_PUT_TEST\n"
        "  put 1e308 into x\n"
        "  try\n"
        "    add 1e308 to x\n"
        "  catch e\n"
        "    put \"overflow\" && item 1 of line 1 of e\n"
        "  end try\n"
        "  put x\n"
        "  put 7 into z\n"
        "  try\n"
        "    divide z by 0\n"
        "  catch e\n"
        "    put \"zero\" && item 1 of line 1 of e\n"
        "  end try\n"
        "  subtract 2.5 from z\n"
        "  multiply z by 2\n"
        "  put z\n"
        "  quit 0\n",
        "on copyInto @pTo, pFrom\n"
        "  put pFrom into pTo\n"
        "end copyInto\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // After the copies s is abcd and t is abc, a2[1] is 1 and a1[1] is 2, gA is 5 and tLocal is 6.
    // A name never put into hands on its own name as text, and putting s into itself leaves it
    // whole. The byte 200 arrives as binary data of length 1. The failed add leaves x at 1e308 and
    // the failed division leaves z at 7, from which 7 - 2.5 = 4.5, times 2, gives 9.
    ExpectCleanRun(t_outcome,
                              "1.50 1.50\n"
                              "abcd abc\n"
                              "1 2\n"
                              "tNever\n"
                              "abcd\n"
                              "zz\n"
                              "5 6\n"
                              "3 4\n"
                              "true 1\n"
                              "env1\n"
                              "overflow 152\n"
                              "1e308\n"
                              "zero 153\n"
                              "9\n");
}

}  // namespace
