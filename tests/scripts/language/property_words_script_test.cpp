// Property words as scripts write them: alone they are variables, with an
// object they are the object's properties; the keyed form that names a
// custom property set; and the error list of a property write that fails.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

TEST(PropertyWordsScript, AloneAWordIsAVariableWithAnObjectAProperty)
{
    const CleanCase t_cases[] = {
        {"mixed-case top", "  put \"x\" into tOp\n  put tOp\n  put tOp & \"|\" & top\n", "x\nx|x\n"},
        {"width, left, rect and name",
         "  put 1 into width\n  put 2 into left\n  put 3 into rect\n  put \"n\" into name\n"
         "  put width + left + rect && name\n",
         "6 n\n"},
        {"the word read before anything is put into it names itself", "  put width\n", "width\n"},
        {"a variable named like a property is passed and changed",
         "  put 5 into height\n  add 2 to height\n  put height * 2\n", "14\n"},
        {"the forms with an object still name the property",
         "  put 9 into width\n"
         "  create button \"b\"\n"
         "  set the rect of button \"b\" to 10,20,110,60\n"
         "  put the width of button \"b\" && width of button \"b\" && the width button \"b\" && "
         "the width(button \"b\")\n"
         "  put top of button \"b\" && the left of button \"b\" && the rect of button \"b\"\n"
         "  put the short name of button \"b\" && width\n",
         "100 100 100 100\n20 10 10,20,110,60\nb 9\n"},
        {"a global property word alone stays the property", "  set the itemDelimiter to \"/\"\n  put itemDelimiter\n",
         "/\n"},
    };
    RunCleanCases(t_cases, std::size(t_cases));
}

// The word names the set and the key the property, so the keyed form of
// customProperties names a whole set.
TEST(PropertyWordsScript, TheKeyedCustomPropertiesNameASet)
{
    const CleanCase t_cases[] = {
        {"read as an array",
         "  create card \"cp\"\n"
         "  set the extra[\"c\"] of card \"cp\" to \"sea\"\n"
         "  set the extra[\"d\"] of card \"cp\" to \"dune\"\n"
         "  put the customProperties[\"extra\"] of card \"cp\" into tSet\n"
         "  put the keys of tSet & \"|\" & tSet[\"d\"]\n"
         "  put the keys of the customProperties[\"none\"] of card \"cp\" is empty\n",
         "c\nd|dune\ntrue\n"},
        {"set as an array",
         "  create card \"cp\"\n"
         "  put \"1\" into tSet[\"p\"]\n"
         "  put \"2\" into tSet[\"q\"]\n"
         "  set the customProperties[\"extra\"] of card \"cp\" to tSet\n"
         "  put the extra[\"p\"] of card \"cp\" && the extra[\"q\"] of card \"cp\"\n",
         "1 2\n"},
    };
    RunCleanCases(t_cases, std::size(t_cases));
}

// The property node records 449 between the setter's own error and the
// set command's 535, at its own place; a write that fails keeps the value.
TEST(PropertyWordsScript, AFailedWriteRecords449AtTheProperty)
{
    const CleanCase t_cases[] = {
        {"a width out of range",
         "  create button \"b\"\n"
         "  set the width of button \"b\" to 40\n"
         "  try\n"
         "    set the width of button \"b\" to 70000\n"
         "  catch e\n"
         "    put codesOf(e)\n"
         "    put item 2 to 3 of line 2 of e\n"
         "  end try\n"
         "  put the width of button \"b\"\n",
         "453 449 535\n5,5\n40\n"},
        {"a text property of a chunk",
         "  create field \"f\"\n"
         "  put \"abc\" into field \"f\"\n"
         "  try\n"
         "    set the textSize of char 1 of field \"f\" to \"big\"\n"
         "  catch e\n"
         "    put word -2 to -1 of codesOf(e)\n"
         "  end try\n"
         "  put the textSize of char 1 of field \"f\" is empty\n",
         "449 535\ntrue\n"},
    };
    RunCleanCases(t_cases, std::size(t_cases));
}

}  // namespace
