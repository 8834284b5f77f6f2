// The engine's own commands run in handlers: put, get, do, return, quit and
// wait in a script without an object; send, call and dispatch between the
// objects of a small stack. "note" logs its parameters through a handler
// provider.

#include "engine/boot/engine-life.h"
#include "engine/exec/containers.h"
#include "engine/exec/debugging.h"
#include "engine/exec/message-sending.h"
#include "engine/objects/card/card.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "engine/syntax/commands.h"
#include "engine/syntax/statement-factory.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

using scripttest::Text;

// The codes of an error list, in order, joined by ",".
std::string Codes(TQErrorList *list)
{
    return scripttest::ErrorCodes(list, ",");
}

std::string &s_log = scripttest::g_note_log;
// The ObjectCommands fixture registers and unregisters this provider itself, since it does not
// derive from NoteTest.
const TQHandlerProvider &kNote = scripttest::kNoteProvider;

std::string MessageBox()
{
    TQVariable *t_msg = TQVariableFindGlobal(TQNAME("msg"));
    return t_msg == nullptr ? "<none>" : Text(t_msg->getValue());
}

// ---- without objects ----

class ScriptCommands : public scripttest::NoteTest
{
protected:
    void SetUp() override
    {
        // The base goes first, and only then is its result variable set aside. The tests get a
        // fresh TQresult of their own.
        scripttest::NoteTest::SetUp();
        m_saved_result = TQresult;
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the test's variable is destroyed and the saved one is back in
        // place before the base class tears down what it set up.
        TQresult->destroy();
        TQresult = m_saved_result;
        scripttest::NoteTest::TearDown();
        // msg is a global variable and outlives the test's handlers, so its text is cleared for
        // the next test.
        if (TQVariable *t_msg = TQVariableFindGlobal(TQNAME("msg")))
            t_msg->clear();
        // A quit in a script only sets these globals, so without the reset the next test would
        // begin with a quit already requested.
        g_quit = false;
        g_quitting = false;
        g_exit_status = 0;
    }

    // The parse error codes of the script, empty when it builds.
    std::string ParseCodes(const std::string &script)
    {
        // Clearing here makes every call independent: the codes returned belong to this script
        // alone.
        TQParseErrors->clear();
        TQHandlerList t_list;
        TQStringRef t_text;
        EXPECT_TRUE(TQStringCreateWithCString(script.c_str(), t_text));
        bool t_built = t_list.buildFromString(nullptr, t_text);
        TQValueRelease(t_text);
        std::string t_codes = Codes(TQParseErrors);
        // Holds the parser to its contract for every script passed in: a failed build records at
        // least one code, and a successful one records none.
        EXPECT_EQ(t_built, t_codes.empty()) << script;
        // The handler's own code closes every failure.
        if (t_codes.size() >= 4 && t_codes.compare(t_codes.size() - 4, 4, ",165") == 0)
            t_codes.resize(t_codes.size() - 4);
        return t_codes;
    }

    // Builds the script and runs its handler "test"; its status.
    uint32_t Run(const std::string &script)
    {
        // Only the error list is cleared. The log keeps growing over several runs in one test, so
        // tests that compare it after each run clear it themselves.
        TQExecErrors->clear();
        return RunTest(script);
    }

private:
    TQVariable *m_saved_result = nullptr;
};

TEST_F(ScriptCommands, ParseErrorCodes)
{
    // The body is one statement, or a declaration and a statement split by a line break. The codes
    // stand in the order they were recorded, and an empty string means that the body parses.
    struct Row
    {
        const char *body;
        const char *codes;
    };
    // The innermost failure comes first: a bare get records 114 for what should follow it, then
    // its own 147, then 166. A statement that stops at one of its own words has no inner code, as
    // "lock nothing" with 223,166. Some rows form pairs: "union the keys of x with y" fails with
    // 581, since the keys are no variable to change, but parses once "into z" names a destination.
    const Row kRows[] = {
        {"get", "114,147,166"},
        {"on other", "166"},
        {"function f", "166"},
        {"return 1 for nothing", "574,166"},
        {"return", "114,351,166"},
        {"dispatch \"m\" with", "479,166"},
        {"dispatch", "114,478,166"},
        {"put 1 2", "302,166"},
        {"put unicode header 1", "302,166"},
        {"put secure 1", "302,166"},
        {"put 1 into", "41,300,166"},
        {"send", "114,369,166"},
        {"wait", "450,166"},
        {"lock", "222,166"},
        {"lock nothing", "223,166"},
        {"lock screen for", "223,166"},
        {"unlock nothing", "436,166"},
        {"set the itemDelimiter", "375,166"},
        {"start", "390,166"},
        {"stop moving", "401,166"},
        {"add 3 x", "8,166"},
        {"multiply x 3", "254,166"},
        {"subtract 1", "406,166"},
        {"symmetric x with y", "579,166"},
        {"difference x with y recursively", "580,166"},
        {"union 1 with y", "581,166"},
        {"union x y", "15,166"},
        {"combine \"abc\" with \",\"", "14,166"},
        {"local x\ncombine x with \",\" and \":\" as set", "523,166"},
        {"local x\ncombine x with \",\" as list", "523,166"},
        {"union the keys of x with y", "581,166"},
        {"local z\nunion the keys of x with y into z", ""},
        {"local x\nsplit x by \"&\" and \"=\"", ""},
        {"local x\nsplit x by row as set", ""},
        {"sort lines of x descending numeric by each + 1", ""},
        {"convert x from short date to long date and long time", ""},
        {"answer page", "11,166"},
        {"answer \"x\" as", "12,166"},
        {"answer \"x\" titled", "114,13,166"},
        {"ask \"q\" with", "114,20,166"},
        {"show marked", "381,166"},
        {"click 1,2", "47,166"},
        {"move me to 1,2 without sound", "250,166"},
        {"drag from 1,2", "90,166"},
        {"choose", "33,166"},
        {"reset nothing", "349,166"},
        {"go", "160,166"},
        {"go stack 1 of card 2", "152,166"},
        {"go to card 1 as 20", "161,166"},
        {"pop card at x", "280,166"},
        {"create", "71,166"},
        {"create nothing", "70,166"},
        {"create folder", "69,166"},
        {"create alias \"a\" \"b\"", "68,166"},
        {"create widget \"w\"", "67,166"},
        {"create script only stack \"s\" in stack \"t\"", "67,166"},
        {"delete variable 1", "78,166"},
        {"delete file", "114,77,166"},
        {"copy to", "41,63,166"},
        {"modal", "41,407,166"},
        {"select", "364,166"},
        {"enable", "41,79,166"},
        {"remove the script of me from middle", "317,166"},
        {"remove all to front", "316,166"},
        {"relayer me to side", "520,166"},
        {"save me with format", "114,569,166"},
        {"flip me", "134,166"},
        {"load extension \"x\"", "561,166"},
        {"replace \"a\" with \"b\" in x preserving", "570,166"},
        {"define the of me", "76,166"},
        {"find", "132,166"},
        {"mark cards all", "235,166"},
        {"mark by", "232,166"},
        {"sort", "385,166"},
        {"convert x to short and date", "58,166"},
        {"convert x", "62,166"},
        {"accept connections on port 80", "4,166"},
        {"accept connections on port 80 with message \"m\" with sound", "259,166"},
        {"request appleEvent nothing", "348,166"},
        {"play", "274,166"},
        {"open file \"x\" for \"utf-8\" binary read", "547,166"},
        {"open file \"x\" for text", "263,166"},
        {"kill", "114,211,166"},
        {"secure socket \"s\" without", "541,166"},
        {"read from nowhere", "309,166"},
        {"write 1 into file \"x\"", "457,166"},
        {"seek to 1 in folder \"x\"", "359,166"},
        {"filter lines x with \"a\"", "127,166"},
        {"filter x by \"a\"", "129,166"},
        {"encrypt x using \"aes\" with key \"k\" and salt \"s\"", "469,166"},
        {"encrypt x with \"p\"", "460,166"},
        {"encrypt x using rsa with key k", "469,166"},
        {"encrypt x using rsa with public k", "469,166"},
        {"encrypt x using rsa with public key k and k", "469,166"},
        {"encrypt x using \"aes\" with password \"p\" and \"i\"", "469,166"},
        {"encrypt x using \"aes\" with password \"p\" and salt \"s\" and \"i\"", "469,166"},
        {"encrypt x using \"aes\" with key \"k\" at 128", "462,166"},
        {"encrypt x using \"aes\" key", "461,166"},
        {"reply", "114,343,166"},
        {"request appleEvent", "347,166"},
        {"request \"x\" from program", "114,346,166"},
        {"print all", "285,166"},
        {"print link \"x\"", "489,166"},
        {"import", "197,166"},
        {"import thing from file \"x\"", "193,166"},
        {"import gif file \"x\"", "195,166"},
        {"export snapshot", "107,166"},
        {"export me to file \"x\" as gif with palette", "114,482,166"},
        {"_internal nothing", "494,166"},
        {"_internal vectorpath getbbox 1, 2", "496,166"},
        {"_internal vectorpath getbbox", "114,301,166"},
        {"wait forever", "114,449,166"},
        {"do", "114,83,166"},
        {"do \"x\" in", "41,481,166"},
        {"do \"x\" as", "114,84,166"},
        {"include", "114,514,166"},
        {"assert", "114,538,166"},
        {"return 1 with nothing", "351,166"},
        {"send \"m\" to program", "114,371,166"},
        {"send \"m\" to", "41,371,166"},
        {"send \"m\" to me in", "114,392,166"},
        {"dispatch \"m\" to", "41,480,166"},
        {"set", "374,166"},
        {"set the itemDelimiter to", "114,372,166"},
        {"put cookie", "114,301,166"},
        {"put new header", "114,301,166"},
        // What parses.
        {"import snapshot", ""},
        {"import snapshot from rect 1,2,3,4 of me with effects at size 10,10", ""},
        {"import snapshot from window \"w\" of display \"d\"", ""},
        {"import gif from file \"x\" with mask \"m\" into me", ""},
        {"import widget from array a into me", ""},
        {"export snapshot from me to file \"x\" as png with standard palette", ""},
        {"export me to array x", ""},
        {"export me with metadata m to x as raw bgra with 16 color optimized palette", ""},
        {"export image 1 to file \"x\" as jpeg", ""},
        {"_internal vectorpath getbbox \"M0 0\"", ""},
        {"filter x with \"a*\"", ""},
        {"filter items of x without regex pattern \"^a\" into y", ""},
        {"filter keys of x not matching wildcard \"k*\"", ""},
        {"filter x where each is 1", ""},
        {"filter items of someList() with \"x*\"", ""},
        {"filter someList() without \"x*\" into y", ""},
        {"encrypt x using \"aes-256-cbc\" with password \"p\" and salt \"s\" and iv \"i\" at 256 bit", ""},
        {"decrypt x using rsa with private key k and passphrase q", ""},
        {"print", ""},
        {"print break", ""},
        {"print marked cards of me from 1,1 to 2,2 into rect 1,1,5,5", ""},
        {"print anchor \"a\" at 1,2", ""},
        {"print link to url \"u\" with rect 1,2,3,4", ""},
        {"print unicode bookmark \"b\" with level 2 at 1,1 initially closed", ""},
        {"print 3 cards", ""},
        {"open file \"x\"", ""},
        {"open file \"x\" for \"UTF-8\" read", ""},
        {"open secure socket from \"a\" to \"h:1\" with message \"m\" with verification for host \"h\"", ""},
        {"open printing with dialog as sheet", ""},
        {"open printing to pdf \"/tmp/x.pdf\" with options a", ""},
        {"open stack \"Main\"", ""},
        {"close file \"x\"", ""},
        {"close card window", ""},
        {"close printing", ""},
        {"kill 9 process \"p\"", ""},
        {"secure socket \"s\" with verification for host \"h\"", ""},
        {"read from file \"x\" at -3 for 2 lines in 30", ""},
        {"read from stdin until empty", ""},
        {"read from socket \"s\" with message \"m\"", ""},
        {"write \"x\" to stdout", ""},
        {"write 1 to file \"x\" at 1 as uint2", ""},
        {"seek relative 1 in file \"x\"", ""},
        {"accept secure connections on port 80 with message \"m\" with verification", ""},
        {"accept datagrams connections on port 80 with callback \"m\"", ""},
        {"reply dialog \"x\"", ""},
        {"reply \"x\" with keyword \"k\"", ""},
        {"request appleEvent data with keyword \"k\"", ""},
        {"request \"x\" from program \"p\"", ""},
        {"play stop", ""},
        {"play pause videoclip \"c\"", ""},
        {"play step forward", ""},
        {"play \"c\" of me looping tempo 100 \"abc\"", ""},
        {"play player card id 3 at 1,2 options \"o\"", ""},
        {"prepare image file \"/tmp/x.png\"", ""},
        {"prepare image 1", ""},
        {"find whole \"x\" in me", ""},
        {"mark all cards", ""},
        {"unmark cards where x is 1", ""},
        {"mark cards by finding chars \"x\" in me", ""},
        {"sort items of x descending numeric by each", ""},
        {"sort by x", ""},
        {"sort marked cards", ""},
        {"convert x from english short date to long date and long time", ""},
        {"convert \"1/1/2000\" to seconds", ""},
        {"load url \"http://x\" with message \"done\"", ""},
        {"load extension from data x with resource path \"/p\"", ""},
        {"unload extension \"e\"", ""},
        {"launch \"doc\" with \"app\"", ""},
        {"launch url \"http://x\" in me", ""},
        {"post \"d\" to url \"http://x\"", ""},
        {"record pause", ""},
        {"record sound file \"/tmp/s\"", ""},
        {"rename file \"a\" to \"b\"", ""},
        {"define thing of me", ""},
        {"undo", ""},
        {"redo", ""},
        {"group", ""},
        {"group me and me", ""},
        {"ungroup", ""},
        {"place me onto me", ""},
        {"remove me from me", ""},
        {"remove the script of me from back", ""},
        {"remove all from front", ""},
        {"relayer me to front of owner", ""},
        {"relayer me before layer 3", ""},
        {"grab me", ""},
        {"flip vertical", ""},
        {"rotate by 90", ""},
        {"crop image 1 to 1,2,3,4", ""},
        {"save me as \"/tmp/x\" with newest format", ""},
        {"compact me", ""},
        {"revert", ""},
        {"modal stack \"s\"", ""},
        {"popup widget \"k\" at 1,2 with properties x", ""},
        {"drawer me at \"left,top\" in stack of stack \"p\" aligned to \"top\"", ""},
        {"sheet me in this stack", ""},
        {"select the empty", ""},
        {"select text of me", ""},
        {"select after me", ""},
        {"select me and me", ""},
        {"disable me and me", ""},
        {"unhilite me", ""},
        {"create invisible button \"b\" in me", ""},
        {"new card", ""},
        {"create widget \"w\" as \"com.x\"", ""},
        {"create alias \"a\" to file \"b\"", ""},
        {"clone invisible me as \"c\"", ""},
        {"delete", ""},
        {"clear me and me", ""},
        {"delete url \"http://x\"", ""},
        {"delete session", ""},
        {"copy me to me", ""},
        {"cut", ""},
        {"paste", ""},
        {"go next", ""},
        {"go to next marked card", ""},
        {"go back 3", ""},
        {"go card 3 of stack \"Main\" as palette", ""},
        {"go card 1 in a new window without dialog", ""},
        {"go home", ""},
        {"go \"Main\"", ""},
        {"go card id 1002 in window \"w\"", ""},
        {"push recent card", ""},
        {"push card", ""},
        {"pop card into x", ""},
        {"pop card", ""},
        {"choose spray can tool", ""},
        {"choose the \"browse\" & empty", ""},
        {"reset the templateButton", ""},
        {"edit the script of me at 10", ""},
        {"domenu \"Copy\"", ""},
        {"resolve image id 3 relative to me", ""},
        {"click at 1,2 with shiftKey, commandKey", ""},
        {"click with button 3 at 1,2", ""},
        {"drag from 1,2 to 3,4", ""},
        {"move me from 1,1 to 1,2 in 2 seconds without waiting", ""},
        {"move me rel 1,2", ""},
        {"focus on nothing", ""},
        {"beep", ""},
        {"beep 3", ""},
        {"type \"abc\" with commandKey", ""},
        {"show all cards", ""},
        {"hide groups", ""},
        {"show message box at 10,10", ""},
        {"hide card picture", ""},
        {"show me at 1,2", ""},
        {"answer \"q\" with \"Yes\" or \"No\" and \"Maybe\" titled \"T\" as sheet", ""},
        {"answer file \"p\" with filter \"*.txt\"", ""},
        {"answer files \"p\" with \"/tmp\" with type \"a\" or type \"b\"", ""},
        {"answer file \"p\" of type \"TEXT\"", ""},
        {"answer page setup as sheet", ""},
        {"ask password clear \"p\" with hint \"d\"", ""},
        {"ask file \"p\" with \"f\" with filter \"*\"", ""},
        {"put 1", ""},
        {"put \"a\" into x", ""},
        {"put 1 after msg", ""},
        {"put 1 before message box", ""},
        {"put content 1", ""},
        {"put secure httponly cookie \"n\" for \"/\" on \"d\" with 1 until 2", ""},
        {"put new header \"h\"", ""},
        {"get 1 + 2", ""},
        {"set the itemDelimiter to \",\"", ""},
        {"quit", ""},
        {"quit )", ""},
        {"assert true and false", ""},
        {"assert failure 1 / 0", ""},
        {"wait 2 seconds with messages", ""},
        {"wait until x is 1 with messages", ""},
        {"wait for messages", ""},
        {"wait forever with messages", ""},
        {"wait forever messages", ""},
        {"wait 1 with messages", ""},
        {"dispatch on \"m\"", ""},
        {"dispatch command \"m\" to me with 1", ""},
        {"call \"m\" on me", ""},
        {"send script to me", ""},
        {"send script", ""},
        {"send \"m\" to me in 1 second", ""},
        {"send \"m\" to me in 5 millisecs", ""},
        {"send \"m\" to application \"p\" with \"e\" without waiting", ""},
        {"do \"x\" in browser", ""},
        {"do \"x\" in me", ""},
        {"do \"x\" as \"applescript\"", ""},
        {"debugdo \"x\" in caller", ""},
        {"return 1 with urlresult 2", ""},
        {"return 1 for error", ""},
        {"assert true and x", ""},
        {"assert false", ""},
        {"require \"x\"", ""},
        {"put unicode 1", ""},
        {"put unicode content 1", ""},
        {"put 1 onto x", ""},
        {"put 1 into message", ""},
        {"set to to 1", "296,373,166"},
        {"send \"m\" to me in 30 ticks", ""},
        {"send script \"put 1\" to me in 30 ticks", ""},
        {"send \"m\" to program \"p\" with reply without reply waiting", ""},
        {"call \"m\" of me", ""},
        {"dispatch function \"m\" to me with 1, 2", ""},
        {"do \"put 1\" in caller", ""},
        {"lock error dialogs", ""},
        {"lock screen for visual effect in rect 1,2,3,4", ""},
        {"unlock the messages", ""},
        {"start using \"lib\"", ""},
        {"stop editing", ""},
        {"insert the script of me into front", ""},
        {"breakpoint", ""},
        {"cancel printing", ""},
        {"log 1, 2", ""},
        {"if true then put 1 else put 2", ""},
    };
    for (const Row &t_row : kRows)
    {
        // The row's text gets its own line break, so the bodies in the table are written without
        // one.
        std::string t_script = std::string("on test\n") + t_row.body + "\nend test\n";
        EXPECT_EQ(ParseCodes(t_script), t_row.codes) << t_row.body;
    }
}

// Each way the file, process and stream commands can be malformed stops at
// the code of the clause that failed.
TEST_F(ScriptCommands, FileCommandParseErrors)
{
    // Only the code of the failing clause is given. What its operands recorded before it is left
    // open, unlike in the table above.
    struct Row
    {
        const char *body;
        const char *code;
    };
    // The rows walk through each command clause by clause. For "read": nothing after it gives 311,
    // "from" alone 313, "from file" 308, "at" without a position 305, and a missing "for" or
    // "until" 310.
    const Row kRows[] = {
        {"open", "264"},
        {"open file", "261"},
        {"open file \"x\" for", "263"},
        {"open file \"x\" for \"utf-8\"", "260"},
        {"open file \"x\" for \"utf-8\" sideways", "260"},
        {"open file \"x\" for text sideways", "260"},
        {"open file \"x\" for (", "546"},
        {"open printing to", "483"},
        {"open printing to pdf", "484"},
        {"open printing to pdf \"x\" with dialog", "485"},
        {"open socket from", "577"},
        {"open socket \"h\" with", "259"},
        {"open socket \"h\" with message \"m\" with verification for", "551"},
        {"open socket \"h\" with message \"m\" with verification for host", "550"},
        {"open stack", "262"},
        {"open stack 1 of card 2", "262"},
        {"close", "52"},
        {"close field", "50"},
        {"close of", "50"},
        {"close file", "51"},
        {"kill 9", "211"},
        {"kill process", "210"},
        {"secure", "539"},
        {"secure socket", "540"},
        {"secure socket \"s\" with", "541"},
        {"secure socket \"s\" with verification for", "549"},
        {"secure socket \"s\" with verification for host", "548"},
        {"read", "311"},
        {"read from", "313"},
        {"read from file", "308"},
        {"read from file \"x\" at", "305"},
        {"read from file \"x\"", "310"},
        {"read from file \"x\" sideways", "312"},
        {"read from file \"x\" with", "307"},
        {"read from file \"x\" for", "306"},
        {"read from file \"x\" for 1 with message", "307"},
        {"read from file \"x\" for 1 in", "449"},
        {"write", "454"},
        {"write 1", "457"},
        {"write 1 to", "458"},
        {"write 1 to nowhere", "456"},
        {"write 1 to file", "455"},
        {"write 1 to file \"x\" at", "453"},
        {"seek", "362"},
        {"seek sideways", "357"},
        {"seek to", "360"},
        {"seek to 1", "361"},
        {"seek to 1 in", "363"},
        {"seek to 1 in file", "358"},
    };
    for (const Row &t_row : kRows)
    {
        // Here the script ends at "end test" without a line break, so the handler must also close
        // at the very end of the text.
        std::string t_codes = ParseCodes(std::string("on test\n") + t_row.body + "\nend test");
        std::string t_end = std::string(",") + t_row.code + ",166";
        // The clause's code must be the last but one. For a list of 114,211,166 and the code 211
        // the end ",211,166" matches. The leading comma keeps 51 from matching 551, and since a
        // code standing first has no comma before it, that form is compared whole.
        bool t_ends = t_codes == std::string(t_row.code) + ",166" ||
                      (t_codes.size() > t_end.size() && t_codes.compare(t_codes.size() - t_end.size(), t_end.size(), t_end) == 0);
        EXPECT_TRUE(t_ends) << t_row.body << ": " << t_codes;
    }
}

TEST_F(ScriptCommands, ReturnForValueOnlyInCommandsAndFunctions)
{
    // The kind of handler decides while parsing: getprop and setprop handlers refuse the "for"
    // form with 573, function and command handlers take it. Whole scripts are passed, since the
    // first line is what varies.
    EXPECT_EQ(ParseCodes("getprop p\nreturn 1 for value\nend p\n"), "573,166");
    EXPECT_EQ(ParseCodes("setprop p v\nreturn 1 for error\nend p\n"), "573,166");
    EXPECT_EQ(ParseCodes("function f\nreturn 1 for value\nend f\n"), "");
    EXPECT_EQ(ParseCodes("on c\nreturn 1 for error\nend c\n"), "");
}

TEST_F(ScriptCommands, PutIntoChunksAndTheMessageBox)
{
    // Each row is a complete body whose last statement notes the variable, so the log shows the
    // final text.
    struct Row
    {
        const char *name;
        const char *body;
        const char *log;
    };
    const Row kRows[] = {
        {"into, before and after a variable", "put 2 into x\nput 1 before x\nput 3 after x\nnote x\n", "123|"},
        {"a never-set variable holds only what is put after it", "put \"a\" after y\nnote y\n", "a|"},
        {"before, into and after words",
         "put \"one two three\" into x\nput \"<\" before word 2 of x\nput \"2\" into word 2 of x\n"
         "put \">\" after word 3 of x\nnote x\n",
         "one 2 three>|"},
        {"into a line past the end", "put \"a\" into x\nput \"c\" into line 3 of x\nnote x\n", "a\n\nc|"},
        {"after a char range", "put \"abcd\" into x\nput \"-\" after char 1 to 2 of x\nnote x\n", "ab-cd|"},
        {"get puts into it", "get 1 + 2\nnote it\n", "3|"},
        {"get of a chunk", "put \"a,b\" into x\nget item 2 of x\nnote it\n", "b|"},
    };
    for (const Row &t_row : kRows)
    {
        // The log is compared per row, so it must not carry over the text of the row before.
        s_log.clear();
        std::string t_script = std::string("on test\n") + t_row.body + "end test\n";
        EXPECT_EQ(Run(t_script), kTQExecStatusNormal) << t_row.name << "\n" << Codes(TQExecErrors);
        EXPECT_EQ(s_log, t_row.log) << t_row.name;
    }

    // msg and message box name the same container: "a", then "ab", then "cab".
    EXPECT_EQ(Run("on test\nput \"a\" into msg\nput \"b\" after msg\nput \"c\" before message box\nend test\n"),
              kTQExecStatusNormal);
    EXPECT_EQ(MessageBox(), "cab");
    // A put without a destination replaces the message box: the "cab" from the run above is gone
    // and only the product remains.
    EXPECT_EQ(Run("on test\nput 5 * 2\nend test\n"), kTQExecStatusNormal);
    EXPECT_EQ(MessageBox(), "10");
}

TEST_F(ScriptCommands, ArithmeticChangesVariablesAndChunksInPlace)
{
    // An empty error means that the row succeeds. Otherwise it is the first code recorded, and the
    // log stays empty because the failing statement comes before any note.
    struct Row
    {
        const char *body;
        const char *log;
        const char *error;
    };
    // Empty counts as 0, so adding 1 gives 1. The second row runs 10 - 4 = 6, 6 * 3 = 18, 18 / 4 =
    // 4.5. An operand that is no number has its own code depending on its side: 9 for the
    // destination, 10 for the value added.
    const Row kRows[] = {
        {"put empty into x\nadd 1 to x\nnote x\n", "1|", ""},
        {"put 10 into x\nsubtract 4 from x\nmultiply x by 3\ndivide x by 4\nnote x\n", "4.5|", ""},
        {"put \"a,5\" into x\nadd 2 to item 2 of x\nnote x\n", "a,7|", ""},
        {"put 10 into x\ndivide x by 0\n", "", "153"},
        {"put \"abc\" into x\nadd 1 to x\n", "", "9"},
        {"put 1 into x\nadd true to x\n", "", "10"},
    };
    for (const Row &t_row : kRows)
    {
        s_log.clear();
        uint32_t t_status = Run(std::string("on test\n") + t_row.body + "end test\n");
        // One comparison serves both kinds of row: the expected status follows from whether the
        // row names an error.
        EXPECT_EQ(t_status, *t_row.error == '\0' ? kTQExecStatusNormal : kTQExecStatusError) << t_row.body;
        EXPECT_EQ(s_log, t_row.log) << t_row.body;
        std::string t_codes = Codes(TQExecErrors);
        // Takes the text up to the first comma. With a single code find gives npos and substr
        // returns the whole string, and an empty list gives "", which matches the rows without an
        // error.
        EXPECT_EQ(t_codes.substr(0, t_codes.find(',')), t_row.error) << t_row.body;
    }
}

TEST_F(ScriptCommands, DeleteVariablesAndRangesOfThem)
{
    // Deleting a chunk removes its text with one delimiter, so "a,b,c" becomes "a,c". Deleting
    // y["k"] removes that one key and leaves y["j"] at 2. After "delete local x" the name reads as
    // empty, which gives the last, empty log entry.
    EXPECT_EQ(Run("on test\nput \"a,b,c\" into x\ndelete item 2 of x\nnote x\nput 1 into y[\"k\"]\n"
                  "put 2 into y[\"j\"]\ndelete variable y[\"k\"]\nnote y[\"k\"] & \"/\" & y[\"j\"]\n"
                  "delete local x\nnote x\nend test\n"),
              kTQExecStatusNormal)
        << Codes(TQExecErrors);
    EXPECT_EQ(s_log, "a,c|/2||");
    // A list of things to delete may not mix a text chunk with an object. The statement parses, so
    // the refusal, 640, comes when it runs.
    EXPECT_EQ(Run("on test\nput \"abc\" into x\ndelete char 1 of x and me\nend test\n"), kTQExecStatusError);
    EXPECT_EQ(Codes(TQExecErrors).substr(0, 3), "640");
    // "delete session" is accepted by the parser, as the table of parse results shows, and fails
    // only here, with 749.
    EXPECT_EQ(Run("on test\ndelete session\nend test\n"), kTQExecStatusError);
    EXPECT_EQ(Codes(TQExecErrors).substr(0, 3), "749");
}

// binaryDecode and the match functions write their variables in order; a
// value the format skips is not counted, and no match leaves them alone.
TEST_F(ScriptCommands, DecodeAndMatchFunctionsWriteTheirVariables)
{
    // The format "xn" skips a byte and then reads one number, so the count is 1 and the 7 goes
    // into b, the second variable. matchText fills k and v from its two groups. The failed match
    // leaves the "k" in m. matchChunk gives positions: "c" is character 3 of "abcd", so start and
    // end are both 3.
    EXPECT_EQ(Run("on test\nput binaryDecode(\"xn\", binaryEncode(\"xn\", 0, 7), a, b) into n\n"
                  "note n & \":\" & a & \":\" & b\n"
                  "put \"k\" into m\nget matchText(\"x=12\", \"(\\w)=(\\d+)\", k, v)\nnote it & \":\" & k & \":\" & v\n"
                  "get matchText(\"abc\", \"(z)\", m)\nnote it & \":\" & m\n"
                  "get matchChunk(\"abcd\", \"b(c)\", s, e)\nnote it & \":\" & s & \":\" & e\nend test\n"),
              kTQExecStatusNormal)
        << Codes(TQExecErrors);
    // "a" is never set: it reads as its name.
    EXPECT_EQ(s_log, "1:a:7|true:x:12|false:k|true:3:3|") << Codes(TQExecErrors) << Codes(TQParseErrors);
    // The 3 stands where a variable is needed to receive the decoded number, so the call fails
    // with 45.
    EXPECT_EQ(Run("on test\nget binaryDecode(\"n\", binaryEncode(\"n\", 7), 3)\nend test\n"), kTQExecStatusError);
    EXPECT_EQ(Codes(TQExecErrors).substr(0, 2), "45");
}

TEST_F(ScriptCommands, ReplaceInAVariableAndItsChunks)
{
    // The first replace gives "a+b+c". That text has no comma, so item 1 is all of it, and the
    // second replace removes both plus signs.
    EXPECT_EQ(Run("on test\nput \"a-b-c\" into x\nreplace \"-\" with \"+\" in x\nreplace \"+\" with \"\" in item 1 of x\n"
                  "note x\nend test\n"),
              kTQExecStatusNormal)
        << Codes(TQExecErrors);
    EXPECT_EQ(s_log, "abc|");
    // An empty search text is refused with 498 before the unset y matters.
    EXPECT_EQ(Run("on test\nreplace empty with \"x\" in y\nend test\n"), kTQExecStatusError);
    EXPECT_EQ(Codes(TQExecErrors).substr(0, 3), "498");
}

TEST_F(ScriptCommands, ValueEvaluatesOneExpression)
{
    // One context serves all rows, which is why its status is set back to normal in the loop.
    TQExecContext t_ctxt;
    struct Row
    {
        const char *text;
        const char *value;
        bool ok;
    };
    // Empty text is a valid expression with an empty value. "1 2" fails because words are left
    // after the first expression, and "(" because the expression is not finished.
    const Row kRows[] = {{"1 + 2", "3", true}, {"", "", true}, {"1 2", "", false}, {"(", "", false}};
    for (const Row &t_row : kRows)
    {
        TQExecErrors->clear();
        t_ctxt.status = kTQExecStatusNormal;
        // Starts as null, so the release at the end of the loop happens only for rows where
        // evaluation stored a value.
        TQValueRef t_value = nullptr;
        TQEngineEvalValue(t_ctxt, TQSTR(t_row.text), t_value);
        EXPECT_EQ(t_ctxt.status == kTQExecStatusNormal, t_row.ok) << t_row.text;
        // For a failing row only the last code is compared, since the parser may have recorded
        // others before 618. If there is no comma, rfind gives npos, and npos + 1 wraps to 0, so
        // the whole string is taken.
        if (t_row.ok)
            EXPECT_EQ(Text(t_value), t_row.value) << t_row.text;
        else
            EXPECT_EQ(Codes(TQExecErrors).substr(Codes(TQExecErrors).rfind(',') + 1), "618") << t_row.text;
        if (t_value != nullptr)
            TQValueRelease(t_value);
    }
}

TEST_F(ScriptCommands, DebugDoRunsInTheChosenContextAndNeverFailsIt)
{
    // With no context chosen, debugdo works in the handler that runs it: the v it sets is read by
    // the next statement. The text "1 +" does not parse, yet the handler goes on to its last note.
    TQDebugContextIndex = kTQTraceDepthNone;
    EXPECT_EQ(Run("on test\ndebugdo \"put 7 into v\"\nnote v\ndebugdo \"1 +\"\nnote \"after\"\nend test\n"),
              kTQExecStatusNormal)
        << Codes(TQExecErrors);
    EXPECT_EQ(s_log, "7|after|");
    // Each context pushed for a handler or for the debugdo text must be popped again, after the
    // failing text too.
    EXPECT_EQ(g_debug_context_count, 0);

    TQExecContext t_ctxt;
    TQStringRef t_value;
    // No handler is running, so there is no context numbered 5. The index stays at "none", and the
    // getter answers with empty text.
    TQDebuggingSetDebugContext(t_ctxt, TQSTR("5"));
    EXPECT_EQ(TQDebugContextIndex, kTQTraceDepthNone);
    TQDebuggingGetDebugContext(t_ctxt, t_value);
    EXPECT_EQ(Text(t_value), "");
    // The getters hand over a string that the caller must release, and t_value is used again for
    // the next one.
    TQValueRelease(t_value);
    // Empty text is a valid setting that stands for no trace stack, and the getter gives it back
    // as empty.
    TQDebuggingSetTraceStack(t_ctxt, kTQEmptyString);
    TQDebuggingGetTraceStack(t_ctxt, t_value);
    EXPECT_EQ(Text(t_value), "");
    TQValueRelease(t_value);
    TQDebuggingSetLogMessage(t_ctxt, TQSTR("myLog"));
    TQDebuggingGetLogMessage(t_ctxt, t_value);
    EXPECT_EQ(Text(t_value), "myLog");
    TQValueRelease(t_value);
    // The log message and the context index are global, so they are set back for the tests that
    // follow.
    TQDebuggingSetLogMessage(t_ctxt, TQSTR("log"));
    TQDebugContextIndex = kTQTraceDepthNone;
}

TEST_F(ScriptCommands, ServerOutputFailsAndCookiesDoNothing)
{
    // Sending content needs a server to send to and fails with 467, while a cookie statement runs
    // without effect and without an error.
    EXPECT_EQ(Run("on test\nput content \"x\"\nend test\n"), kTQExecStatusError);
    EXPECT_EQ(Codes(TQExecErrors).substr(0, 3), "467");
    EXPECT_EQ(Run("on test\nput cookie \"n\" with \"v\"\nend test\n"), kTQExecStatusNormal);
}

// The desktop engine carries the server vocabulary but serves nothing.
TEST_F(ScriptCommands, ServerFormsRecordTheirDesktopErrors)
{
    // The statements parse, so the codes come from running them. include and require fail with
    // codes of their own, 732 and 735, and the put forms share 467.
    const struct
    {
        const char *statement;
        const char *code;
    } t_cases[] = {
        {"include \"f.kwxs\"", "732"},
        {"require \"f.kwxs\"", "735"},
        {"put header \"X: y\"", "467"},
        {"put new header \"X: y\"", "467"},
        {"put markup \"<p>\"", "467"},
        {"put unicode content \"x\"", "467"},
        {"put binary \"x\"", "467"},
    };
    for (const auto &t_case : t_cases)
    {
        std::string t_script = std::string("on test\n") + t_case.statement + "\nend test\n";
        EXPECT_EQ(Run(t_script), kTQExecStatusError) << t_case.statement;
        EXPECT_EQ(Codes(TQExecErrors).substr(0, 3), t_case.code) << t_case.statement;
    }
}

TEST_F(ScriptCommands, ReturnDoAndDoInCaller)
{
    // return ends the function at once, so "never" is not logged. In g it also leaves the repeat
    // loop in its first round, and the empty value gives the empty second parameter in "5,|".
    EXPECT_EQ(Run("on test\nnote f(), g()\nend test\n"
                  "function f\nreturn 5\nnote \"never\"\nend f\n"
                  "function g\nrepeat 3\nreturn \"\"\nend repeat\nend g\n"),
              kTQExecStatusNormal);
    EXPECT_EQ(s_log, "5,|");

    s_log.clear();
    // c is called as a command, so it has no expression to return into: "return 7 for value"
    // leaves its value in the caller's it.
    EXPECT_EQ(Run("on test\nc\nnote it\nend test\non c\nreturn 7 for value\nend c\n"), kTQExecStatusNormal);
    EXPECT_EQ(s_log, "7|");

    s_log.clear();
    // The text of do may hold several lines, and it shares the variables of the handler around it,
    // so v is 3 afterwards.
    EXPECT_EQ(Run("on test\ndo \"note 1 + 1\" & return & \"put 3 into v\"\nnote v\nend test\n"), kTQExecStatusNormal);
    EXPECT_EQ(s_log, "2|3|");

    // The caller's variables are the text's.
    s_log.clear();
    // Each handler has its own v. The do text adds 10 to the v of test, 1 + 10 = 11, while inner
    // still logs its own 2. The 11 shows up once test goes on.
    EXPECT_EQ(Run("on test\nput 1 into v\ninner\nnote v\nend test\n"
                  "on inner\nput 2 into v\ndo \"put v + 10 into v\" in caller\nnote v\nend inner\n"),
              kTQExecStatusNormal)
        << Codes(TQExecErrors);
    EXPECT_EQ(s_log, "2|11|");

    // A handler the engine started has no caller.
    EXPECT_EQ(Run("on test\ndo \"note 1\" in caller\nend test\n"), kTQExecStatusError);
    EXPECT_EQ(Codes(TQExecErrors).substr(0, 3), "778");
    // The refused do has to leave the stack of contexts balanced as well.
    EXPECT_EQ(g_debug_context_count, 0);
}

TEST_F(ScriptCommands, QuitStoresItsStatusAndTheHandlerGoesOn)
{
    // quit only records the request and its status, so the statement after it still runs.
    EXPECT_EQ(Run("on test\nquit 3\nnote \"after\"\nend test\n"), kTQExecStatusNormal);
    EXPECT_TRUE(g_quit);
    EXPECT_EQ(g_exit_status, 3);
    EXPECT_EQ(s_log, "after|");
    // Cleared by hand, so that the next run does not start with a quit pending.
    g_quit = false;
    EXPECT_EQ(Run("on test\nquit\nend test\n"), kTQExecStatusNormal);
    // A quit without a number stores 0, replacing the 3 left by the first run.
    EXPECT_EQ(g_exit_status, 0);
    EXPECT_EQ(Run("on test\nquit \"x\"\nend test\n"), kTQExecStatusError);
}

TEST_F(ScriptCommands, WaitConditionsAndAssert)
{
    // All three waits end at once, since each condition is already met or the duration is 0. The
    // test therefore needs no replaced clock.
    EXPECT_EQ(Run("on test\nwait until true\nwait while false\nwait 0 ticks\nnote \"done\"\nend test\n"),
              kTQExecStatusNormal);
    EXPECT_EQ(s_log, "done|");
    // A wait condition must be a boolean, and the text "x" cannot be read as one.
    EXPECT_EQ(Run("on test\nwait until \"x\"\nend test\n"), kTQExecStatusError);
    EXPECT_EQ(Codes(TQExecErrors).substr(0, 3), "625");
    // The four forms pass for different reasons: the plain one wants true, "false" wants false,
    // "success" wants the expression to evaluate at all, and "failure" wants it to raise an error,
    // which the division by zero does.
    EXPECT_EQ(Run("on test\nassert true\nassert false false\nassert success 1\nassert failure 1 / 0\nend test\n"),
              kTQExecStatusNormal)
        << Codes(TQExecErrors);
    // The plain form does not absorb an error in its expression: the same division now fails the
    // handler.
    EXPECT_EQ(Run("on test\nassert 1 / 0\nend test\n"), kTQExecStatusError);
}

TEST_F(ScriptCommands, BeepCountsAndRefusesWhatIsNoNumber)
{
    EXPECT_EQ(Run("on test\nbeep\nbeep 2\nend test\n"), kTQExecStatusNormal);
    // The count has to be a number. "x" is refused with 44 as the first code.
    EXPECT_EQ(Run("on test\nbeep \"x\"\nend test\n"), kTQExecStatusError);
    EXPECT_EQ(Codes(TQExecErrors).substr(0, 2), "44");
}

TEST_F(ScriptCommands, LocksAndTheirCounts)
{
    // The screen lock is a counter: two locks and one unlock leave 1. The message and error dialog
    // locks are plain flags. All of them are checked after the handler has ended, so these locks
    // outlast the run.
    EXPECT_EQ(Run("on test\nlock messages\nlock screen\nlock screen\nunlock screen\nlock error dialogs\nend test\n"),
              kTQExecStatusNormal)
        << Codes(TQExecErrors);
    EXPECT_TRUE(g_lockmessages);
    EXPECT_EQ(g_screen_lock_count, 1);
    EXPECT_TRUE(g_lockerrordialogs);
    std::string t_errors = Codes(TQExecErrors);
    // A second run undoes what the first left, which tests the unlock forms and leaves no lock
    // behind in the globals.
    EXPECT_EQ(Run("on test\nunlock messages\nunlock the screen\nunlock error dialogs\nend test\n"), kTQExecStatusNormal);
    EXPECT_FALSE(g_lockmessages);
    EXPECT_EQ(g_screen_lock_count, 0);
    EXPECT_FALSE(g_lockerrordialogs);
}

TEST_F(ScriptCommands, SetAssignsAPropertyAndEmptiesTheResult)
{
    // The delimiter set by the first statement is in force for the next one, so "a;b" splits at
    // the semicolon.
    EXPECT_EQ(Run("on test\nset the itemDelimiter to \";\"\nnote item 2 of \"a;b\"\nend test\n"), kTQExecStatusNormal)
        << Codes(TQExecErrors);
    EXPECT_EQ(s_log, "b|");
    // An old value is planted so the check below can tell that set empties the result even when
    // the assignment itself fails.
    ASSERT_TRUE(TQresult->setCString("old"));
    EXPECT_EQ(Run("on test\nset the lockMessages to \"maybe\"\nend test\n"), kTQExecStatusError);
    std::string t_codes = Codes(TQExecErrors);
    // The code is looked for anywhere in the list, because its place among the other codes is not
    // part of what is tested.
    EXPECT_NE(t_codes.find("535"), std::string::npos) << t_codes;
    EXPECT_EQ(Text(TQresult->getValue()), "");
    g_lockmessages = false;
}

// ---- between objects ----

class ScriptButton : public TQObject
{
public:
    // The least an object needs to act as a button here: its type number, and the type name that
    // appears in the uncaught error line as button "OK".
    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
};

// The fake time in seconds. Tests that use the clock set it back to 100.0 first, because it is
// shared by all of them.
double s_now = 100.0;

double FakeNow(void *)
{
    return s_now;
}

// Moves the fake time forward instead of sleeping, so a script that waits finishes at once and the
// time it asked for can be read from s_now.
bool FakeWait(void *, double seconds)
{
    s_now += seconds;
    return false;
}

// Installed with TQEngineSetClock. A null pointer there takes it out again, which the scope guards
// below do at the end of a test.
const TQEngineClock kFakeClock = {FakeNow, FakeWait, nullptr};

// Builds a small message path, button to card to stack to the root dispatch, with the globals the
// engine needs. A message sent to the button goes up this path until a handler takes it.
class ObjectCommands : public ::testing::Test
{
protected:
    // The order counts: names and globals come before any object, and the error lists and the
    // result variable exist before a script can run.
    void SetUp() override
    {
        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineInitializeGlobals();
        TQObjectLayerInstallSeams();
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
        ASSERT_TRUE(TQDeletionPoolInitialize());
        stack = new TQStack;
        stack->setName(TQNAME("Main"));
        card = new TQCard;
        card->setOwner(stack);
        (void)stack->setCurrentCard(card, false, false);
        button = new ScriptButton;
        button->setOwner(card);
        button->setName(TQNAME("OK"));
        root = TQDispatch::create();
        ASSERT_NE(root, nullptr);
        // Closes the path: what neither button, card nor stack handles goes on to the root.
        stack->setOwner(root);
        ASSERT_TRUE(TQProviderRegister(0, &kNote));
        s_log.clear();
    }
    // Takes things down from the outside in: first what refers to the objects, then the objects,
    // then the lists and names they used.
    void TearDown() override
    {
        TQProviderUnregister(0, &kNote);
        TQEngineClearStacksInUse();
        // g_default_stack holds a retained handle, either set by a test or left by a send, so this
        // reference is given back before the stack is deleted.
        if (g_default_stack != nullptr)
            g_default_stack->release();
        g_default_stack = nullptr;
        // The target may still refer to one of the objects deleted next.
        TQTarget.clear();
        // Owned objects go before their owners: button, card, stack, and then the root.
        delete button;
        delete card;
        delete stack;
        root->destroy();
        // Finalized only after the objects are gone, since deleting them may still need the pool.
        TQDeletionPoolFinalize();
        TQresult->destroy();
        TQresult = nullptr;
        TQErrorListDelete(TQParseErrors);
        TQParseErrors = nullptr;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
        // An uncaught error keeps a handle to the object it happened in. That reference is
        // released here so it does not pass to the next test.
        if (TQErrorObject != nullptr)
        {
            TQErrorObject->release();
            TQErrorObject = nullptr;
        }
        if (TQVariable *t_msg = TQVariableFindGlobal(TQNAME("msg")))
            t_msg->clear();
        TQObjectLayerRemoveSeams();
        TQEngineInitializeGlobals();
        // The names were created first and are released last.
        TQPredefinedNamesRelease();
    }

    // Runs the button's handler "test"; the message status.
    TQMessageStatus Test(const char *button_script, const char *card_script)
    {
        // Both scripts are replaced on every call, so a second call in one test does not see
        // handlers of the first. Errors and log are cleared too, and a test can compare them
        // directly after each call.
        button->setScript(TQSTR(button_script));
        card->setScript(TQSTR(card_script));
        TQExecErrors->clear();
        s_log.clear();
        return TQObjectSendMessage(button, TQNAME("test"), nullptr, true, false, false);
    }

    TQDispatch *root = nullptr;
    TQStack *stack = nullptr;
    TQCard *card = nullptr;
    ScriptButton *button = nullptr;
};

TEST_F(ObjectCommands, SendSplitsTheMessageTextAndRestoresWhatItSwitched)
{
    // The message text is a list of expressions: 1 + 1 gives 2, the quoted text keeps its comma,
    // the unset word reads as its own name, and the blank after the last comma arrives as a space.
    // The brackets around d make that space visible and show that no parameter has shifted.
    g_lockmessages = false;
    EXPECT_EQ(Test("on test\nlock messages\nsend \"greet 1 + 1,\" & quote & \"a,b\" & quote & \",word, \"\n"
                   "end test\n",
                   "on greet a, b, c, d\nnote \"greet\", a, b, c, \"[\" & d & \"]\"\nend greet\n"),
              kTQMessageStatusHandled)
        << Codes(TQExecErrors);
    // The quoted comma stays inside its parameter.
    EXPECT_EQ(s_log, "greet,2,a,b,word,[ ]|");
    // The handler locked messages before its send. The message still reached the card, and the
    // lock is on again afterwards, so send must restore the state it found.
    EXPECT_TRUE(g_lockmessages);
    g_lockmessages = false;
    EXPECT_EQ(g_debug_context_count, 0);
    // The target exists only while a message is being handled; after the outermost send it must be
    // unset again.
    EXPECT_FALSE(TQTarget.isValid());
}

TEST_F(ObjectCommands, SendToAPrivateHandlerFailsAndAnUnhandledSendRunsAsAStatement)
{
    // A private handler cannot be reached by send. The error is caught, and the first item of the
    // error text is its code, so the log holds 529 and the private note never runs.
    EXPECT_EQ(Test("on test\ntry\nsend \"secret\"\ncatch e\nnote item 1 of e\nend try\nend test\n"
                   "private command secret\nnote \"no\"\nend secret\n",
                   ""),
              kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "529|");

    // No handler is called "put", so both texts run as statements. The first puts 42 into the
    // message box, and the second adds 1 behind it, giving 421.
    EXPECT_EQ(Test("on test\nsend \"put 6 * 7\" to me\ncall \"put 1 after msg\"\nend test\n", ""),
              kTQMessageStatusHandled)
        << Codes(TQExecErrors);
    EXPECT_EQ(MessageBox(), "421");
}

TEST_F(ObjectCommands, DispatchPutsItsOutcomeIntoIt)
{
    // One case for each outcome: the card handles h1 and gets both parameters, h2 passes the
    // message on and nothing else takes it, h3 has no handler, and f1 is found as a function. The
    // value returned by f1 is not logged, only the outcome.
    EXPECT_EQ(Test("on test\ndispatch \"h1\" with 1, 2\nnote it\ndispatch \"h2\"\nnote it\n"
                   "dispatch \"h3\"\nnote it\ndispatch function \"f1\"\nnote it\nend test\n",
                   "on h1 a, b\nnote \"h1\", a, b\nend h1\non h2\npass h2\nend h2\nfunction f1\nreturn 1\nend f1\n"),
              kTQMessageStatusHandled)
        << Codes(TQExecErrors);
    EXPECT_EQ(s_log, "h1,1,2|handled|passed|unhandled|handled|");
    EXPECT_EQ(g_debug_context_count, 0);
}

TEST_F(ObjectCommands, SendInTimeSchedulesOnTheInjectedClock)
{
    // Restores the driver and the clock in its destructor, so they are put back even when an
    // ASSERT leaves the test early. It must be created before g_ui_driver is changed, because it
    // saves the value it finds.
    struct DriverScope
    {
        TQUIDriver *saved = g_ui_driver;
        ~DriverScope()
        {
            g_ui_driver = saved;
            TQEngineSetClock(nullptr);
        }
    } t_scope;
    TQUIDriver t_driver;
    g_ui_driver = &t_driver;
    TQEngineSetClock(&kFakeClock);
    s_now = 100.0;
    // Two units for the same delay: 30 ticks at 60 to the second and 500 milliseconds are both
    // half a second.
    EXPECT_EQ(Test("on test\nsend \"greet 1\" to me in 30 ticks\n"
                   "send \"greet\" to me in 500 milliseconds\nend test\n",
                   ""),
              kTQMessageStatusHandled)
        << Codes(TQExecErrors);
    ASSERT_EQ(t_driver.getPendingMessageCount(), 2u);
    // The due time is absolute: the fake now of 100.0 plus 30 / 60.
    EXPECT_DOUBLE_EQ(t_driver.getPendingMessage(0).due_time, 100.5);
    // The message text is split when it is scheduled, so the entry already holds the name and a
    // separate parameter list.
    EXPECT_EQ(Text(t_driver.getPendingMessage(0).parameters->value), "1");
    EXPECT_EQ(t_driver.getPendingMessage(0).target->get(), button);
    // Both entries have the same name, target and due time, so only the id tells them apart, for
    // example when one is to be cancelled.
    EXPECT_NE(t_driver.getPendingMessage(0).id, t_driver.getPendingMessage(1).id);

    // A full list takes nothing more, and the message's parameters go.
    while (t_driver.getPendingMessageCount() < kTQPendingMessageLimit)
        ASSERT_TRUE(t_driver.scheduleMessage(button->getHandle(), TQNAME("greet"), 200.0, nullptr));
    TQExecErrors->clear();
    TQExecContext t_ctxt;
    // Calls the command's worker directly with a message that has parameters, so the refusal
    // happens after there is a list to dispose of.
    TQEngineExecSendInTime(t_ctxt, TQSTR("greet 1,2"), button, 1, 237);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    EXPECT_EQ(Codes(TQExecErrors).substr(0, 3), "807");
    // The refused message must not have pushed out or replaced an entry.
    EXPECT_EQ(t_driver.getPendingMessageCount(), kTQPendingMessageLimit);
}

// Each unit of wait is measured on the engine's clock: a bare number is
// ticks.
TEST_F(ObjectCommands, WaitUnitsOnTheInjectedClock)
{
    struct DriverScope
    {
        TQUIDriver *saved = g_ui_driver;
        ~DriverScope()
        {
            g_ui_driver = saved;
            TQEngineSetClock(nullptr);
        }
    } t_scope;
    TQUIDriver t_driver;
    g_ui_driver = &t_driver;
    TQEngineSetClock(&kFakeClock);
    // A tick is a sixtieth of a second, so 30 ticks and a bare 30 both take 0.5 seconds. A
    // condition that already holds takes no time at all.
    const struct
    {
        const char *wait;
        double seconds;
    } kRows[] = {
        {"wait 500 milliseconds", 0.5}, {"wait for 30 ticks", 0.5}, {"wait 0.5 seconds", 0.5},
        {"wait 1 second", 1.0},         {"wait 30", 0.5},           {"wait until true", 0.0},
    };
    for (const auto &t_row : kRows)
    {
        // The fake time is set back for each row, so the difference below is the wait of this row
        // alone.
        s_now = 100.0;
        std::string t_script = std::string("on test\n") + t_row.wait + "\nend test\n";
        EXPECT_EQ(Test(t_script.c_str(), ""), kTQMessageStatusHandled) << t_row.wait << Codes(TQExecErrors);
        // Compared with a small tolerance, because the time is a sum of floating-point steps.
        EXPECT_NEAR(s_now - 100.0, t_row.seconds, 1e-6) << t_row.wait;
    }
}

TEST_F(ObjectCommands, ACommandOfALaterSubsystemStopsWithTheUncaughtErrorLine)
{
    TQStringRef t_saved_path = g_engine_path;
    // The engine path is the prefix of the line written to standard error. A short fixed text
    // makes the expected line the same on every machine.
    g_engine_path = TQSTR("runvane");
    // Without a user interface the uncaught error goes to standard error, where the test can
    // capture it, and not to a dialog.
    g_no_ui = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Test("on test\nnote \"before\"\nload extension from file \"x\"\nnote \"after\"\nend test\n", ""),
              kTQMessageStatusError);
    std::string t_stderr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t_stderr, "runvane: Script execution error at line 3, column 1 in button \"OK\"\n");
    EXPECT_EQ(s_log, "before|");
    g_no_ui = false;
    g_engine_path = t_saved_path;
}

// Without a window, a message that finds a script broken says where on
// standard error, once; the message then goes on along the path.
TEST_F(ObjectCommands, AScriptThatDoesNotParseIsReportedWithoutAWindow)
{
    TQStringRef t_saved_path = g_engine_path;
    g_engine_path = TQSTR("runvane");
    g_no_ui = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Test("on test\nnote 1\nif\nend test\n", "on test\nnote \"card\"\nend test\n"),
              kTQMessageStatusHandled);
    // Sent directly and not through Test, which would set the scripts anew and clear the log. The
    // script is therefore still the known broken one: no second report follows, while the card
    // logs again.
    EXPECT_EQ(TQObjectSendMessage(button, TQNAME("test"), nullptr, true, false, false), kTQMessageStatusHandled);
    std::string t_stderr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t_stderr, "runvane: Script parsing error at line 3, column 1\n");
    EXPECT_EQ(s_log, "card|card|");
    g_no_ui = false;
    g_engine_path = t_saved_path;
}

TEST_F(ObjectCommands, QuitIsRefusedByAShutDownRequestHandler)
{
    // Set before quitting, so there is a default stack to take part in the shutdown. The reference
    // is retained because TearDown releases it.
    g_default_stack = stack->getHandle()->retain();
    // A handler that takes shutDownRequest and does not pass it on refuses the quit: the flag
    // stays off and the script simply ends.
    EXPECT_EQ(Test("on test\nquit 2\nend test\n", "on shutDownRequest\nnote \"refused\"\nend shutDownRequest\n"),
              kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "refused|");
    EXPECT_FALSE(g_quit);
    // This time nothing handles the request, so the quit goes ahead: shutDown is sent, the flag is
    // set, and the status 2 is stored.
    EXPECT_EQ(Test("on test\nquit 2\nend test\n", "on shutDown\nnote \"down\"\nend shutDown\n"),
              kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "down|");
    EXPECT_TRUE(g_quit);
    EXPECT_EQ(g_exit_status, 2);
    // The quit state is global and is cleared before the next test runs.
    g_quit = false;
    g_quitting = false;
    g_exit_status = 0;
}

// The start using command puts the stack where the end of the message path
// looks: calls that nothing on the path handles reach it from a running
// handler, until stop using.
TEST_F(ObjectCommands, CallsFromAHandlerReachAStackInUse)
{
    // Owned by the root and not by the test's stack, so it lies beside the button's message path
    // and is not found without start using.
    TQStack *t_library = new TQStack;
    t_library->setName(TQNAME("Lib"));
    t_library->setOwner(root);
    t_library->setScript(TQSTR("on libCommand\nnote \"command\"\nend libCommand\n"
                               "function libFunction\nreturn 7\nend libFunction\n"));
    // The same script runs before and after stop using, so the only difference between the two
    // results is whether the library is in use.
    const char *t_calls = "on test\nlibCommand\nnote libFunction()\nend test\n";
    TQExecContext t_ctxt;
    TQEngineExecStartUsingStack(t_ctxt, t_library);
    EXPECT_EQ(Test(t_calls, ""), kTQMessageStatusHandled) << Codes(TQExecErrors);
    EXPECT_EQ(s_log, "command|7|");
    TQEngineExecStopUsingStack(t_ctxt, t_library);
    // With the library out of use nothing handles libCommand, and the unknown command ends the
    // handler with an error.
    EXPECT_EQ(Test(t_calls, ""), kTQMessageStatusError);
    delete t_library;
}

// value() with an object runs where the object is: its handlers answer,
// though the caller's path does not reach them.
TEST_F(ObjectCommands, ValueInAnObjectCallsItsHandlers)
{
    // The button has no handler "test", so the card's runs while the target is still the button.
    // buttonFn lies below the card on the path and is found only because value() evaluates in the
    // target. There "me" is the button, hence "OK".
    EXPECT_EQ(Test("function buttonFn\nreturn the short name of me\nend buttonFn\n",
                   "on test\nnote value(\"buttonFn()\", the target)\nend test\n"),
              kTQMessageStatusHandled)
        << Codes(TQExecErrors);
    EXPECT_EQ(s_log, "OK|");
}

TEST_F(ObjectCommands, StacksInUseAndFrontScripts)
{
    TQExecContext t_ctxt;
    // Starting to use a stack twice keeps one entry, and the single stop below is enough to remove
    // it.
    TQEngineExecStartUsingStack(t_ctxt, stack);
    TQEngineExecStartUsingStack(t_ctxt, stack);
    EXPECT_EQ(TQStacksInUseCount(), 1);
    TQStringRef t_list;
    TQEngineGetStacksInUse(t_ctxt, t_list);
    EXPECT_EQ(Text(t_list), "Main");
    TQValueRelease(t_list);
    TQEngineExecStopUsingStack(t_ctxt, stack);
    EXPECT_EQ(TQStacksInUseCount(), 0);

    button->setScript(TQSTR("on test\nend test\n"));
    // Inserting the same object twice must also leave one entry. The list puts one object on a
    // line, so no line break means a single entry.
    TQEngineExecInsertScript(t_ctxt, button, true);
    TQEngineExecInsertScript(t_ctxt, button, true);
    ASSERT_TRUE(TQEngineListScriptObjects(true, t_list));
    std::string t_front = Text(t_list);
    EXPECT_EQ(std::count(t_front.begin(), t_front.end(), '\n'), 0);
    EXPECT_NE(t_front, "");
    TQValueRelease(t_list);
    // One removal is enough for both insertions, and the listing is empty straight after it.
    TQEngineExecRemoveScript(t_ctxt, button, true);
    ASSERT_TRUE(TQEngineListScriptObjects(true, t_list));
    EXPECT_EQ(Text(t_list), "");
    TQValueRelease(t_list);
    TQEngineRemoveMarkedScripts();

    // The sends above made the stack the default stack already.
    if (g_default_stack != nullptr)
        g_default_stack->release();
    // The default stack is where the search by name begins. The handle is retained, since TearDown
    // gives one reference back.
    g_default_stack = stack->getHandle()->retain();
    // Stack names are matched without regard to case: "main" finds "Main".
    TQEngineExecStartUsingStackByName(t_ctxt, TQSTR("main"));
    EXPECT_EQ(TQStacksInUseCount(), 1);
    TQEngineExecStopUsingStackByName(t_ctxt, TQSTR("Main"));
    EXPECT_EQ(TQStacksInUseCount(), 0);
    // An unknown name records 568. The list was empty until here, so the code stands at its start.
    TQEngineExecStartUsingStackByName(t_ctxt, TQSTR("Nowhere"));
    EXPECT_EQ(Codes(TQExecErrors).substr(0, 3), "568");
    // The next failure is also read from the start of the list, so the 568 has to go.
    TQExecErrors->clear();

    // The trace stack is found the same way.
    t_ctxt.status = kTQExecStatusNormal;
    TQDebuggingSetTraceStack(t_ctxt, TQSTR("Main"));
    TQDebuggingGetTraceStack(t_ctxt, t_list);
    EXPECT_EQ(Text(t_list), "Main");
    TQValueRelease(t_list);
    TQDebuggingSetTraceStack(t_ctxt, TQSTR("Nowhere"));
    EXPECT_EQ(Codes(TQExecErrors).substr(0, 3), "454");
    // Takes the reference to the stack out of the global trace setting before the fixture deletes
    // the stack.
    TQDebuggingSetTraceStack(t_ctxt, kTQEmptyString);
    TQDebuggingGetTraceStack(t_ctxt, t_list);
    EXPECT_EQ(Text(t_list), "");
    TQValueRelease(t_list);
}

}  // namespace

namespace
{

// A class test in the form of a plain function, so that it can be stored in a table. Each class
// gives a function with its own address, which the keyword test uses to recognise single rows. A
// null statement gives false.
template <typename T>
bool Is(TQStatement *statement)
{
    return dynamic_cast<T *>(statement) != nullptr;
}

// Pairs a statement with the test for its class. Several keywords may share one class: clear and
// delete, encrypt and decrypt, or union, intersect and difference.
struct KeywordRow
{
    const char *statement;
    bool (*is)(TQStatement *);
};

// One short statement per command keyword: the keyword's id gives the class
// of the index, and the rest of the line parses.
const KeywordRow kKeywordRows[] = {
    {"accept connections on port 1 with message \"m\"", Is<TQAcceptCommand>},
    {"add 1 to x", Is<TQAddCommand>},
    {"answer \"a\"", Is<TQAnswerCommand>},
    {"ask \"a\"", Is<TQAskCommand>},
    {"assert true", Is<TQAssertCommand>},
    {"beep", Is<TQBeepCommand>},
    {"breakpoint", Is<TQBreakpointCommand>},
    {"call \"m\"", Is<TQCallCommand>},
    {"cancel 1", Is<TQCancelCommand>},
    {"choose browse tool", Is<TQChooseCommand>},
    {"clear", Is<TQDeleteCommand>},
    {"click at 1,1", Is<TQClickCommand>},
    {"clone me", Is<TQCloneCommand>},
    {"close file \"f\"", Is<TQCloseCommand>},
    {"combine x with \",\"", Is<TQCombineCommand>},
    {"compact me", Is<TQCompactCommand>},
    {"convert x to seconds", Is<TQConvertCommand>},
    {"copy", Is<TQCopyCommand>},
    {"create button", Is<TQCreateCommand>},
    {"crop image 1 to 1,1,2,2", Is<TQCropCommand>},
    {"cut", Is<TQCutCommand>},
    {"debugdo \"x\"", Is<TQDebugDoCommand>},
    {"decrypt x using \"c\" with \"p\"", Is<TQEncryptCommand>},
    {"define thing of me", Is<TQDefineCommand>},
    {"dehilite me", Is<TQUnhiliteCommand>},
    {"delete x", Is<TQDeleteCommand>},
    {"difference x with y", Is<TQUnionCommand>},
    {"disable me", Is<TQDisableCommand>},
    {"dispatch \"m\"", Is<TQDispatchCommand>},
    {"divide x by 2", Is<TQDivideCommand>},
    {"do \"x\"", Is<TQDoCommand>},
    {"domenu \"m\"", Is<TQDomenuCommand>},
    {"drag from 1,1 to 2,2", Is<TQDragCommand>},
    {"drawer me", Is<TQSubwindowCommand>},
    {"edit the script of me", Is<TQEditCommand>},
    {"enable me", Is<TQEnableCommand>},
    {"encrypt x using \"c\" with \"p\"", Is<TQEncryptCommand>},
    {"export me to file \"f\"", Is<TQExportCommand>},
    {"filter x with \"a\"", Is<TQFilterCommand>},
    {"find \"a\"", Is<TQFindCommand>},
    {"flip horizontal", Is<TQFlipCommand>},
    {"focus on nothing", Is<TQFocusCommand>},
    {"get 1", Is<TQGetCommand>},
    {"go next", Is<TQGoCommand>},
    {"grab me", Is<TQGrabCommand>},
    {"group", Is<TQGroupCommand>},
    {"hide me", Is<TQHideCommand>},
    {"hilite me", Is<TQHiliteCommand>},
    {"import snapshot", Is<TQImportCommand>},
    {"include \"f\"", Is<TQIncludeCommand>},
    {"insert the script of me into back", Is<TQInsertScriptCommand>},
    {"_internal vectorpath getbbox \"M0 0\"", Is<TQInternalCommand>},
    {"intersect x with y", Is<TQUnionCommand>},
    {"kill process \"p\"", Is<TQKillCommand>},
    {"launch \"p\"", Is<TQLaunchCommand>},
    {"library \"s\"", Is<TQStartCommand>},
    {"load url \"u\"", Is<TQLoadCommand>},
    {"lock screen", Is<TQLockCommand>},
    {"log 1", Is<TQLogCommand>},
    {"mark all cards", Is<TQMarkCommand>},
    {"modal me", Is<TQSubwindowCommand>},
    {"modeless me", Is<TQSubwindowCommand>},
    {"move me to 1,1", Is<TQMoveCommand>},
    {"multiply x by 2", Is<TQMultiplyCommand>},
    {"new card", Is<TQCreateCommand>},
    {"open file \"f\"", Is<TQOpenCommand>},
    {"option me", Is<TQSubwindowCommand>},
    {"palette me", Is<TQSubwindowCommand>},
    {"paste", Is<TQPasteCommand>},
    {"place me on me", Is<TQPlaceCommand>},
    {"play stop", Is<TQPlayCommand>},
    {"pop card", Is<TQPopCommand>},
    {"popup me", Is<TQSubwindowCommand>},
    {"post 1 to \"u\"", Is<TQPostCommand>},
    {"prepare image 1", Is<TQPrepareCommand>},
    {"print break", Is<TQPrintCommand>},
    {"pulldown me", Is<TQSubwindowCommand>},
    {"push card", Is<TQPushCommand>},
    {"put 1", Is<TQPutCommand>},
    {"quit", Is<TQQuitCommand>},
    {"read from stdin for 1", Is<TQReadCommand>},
    {"record pause", Is<TQRecordCommand>},
    {"redo", Is<TQRedoCommand>},
    {"relayer me before me", Is<TQRelayerCommand>},
    {"release using \"s\"", Is<TQStopCommand>},
    {"remove all from front", Is<TQRemoveCommand>},
    {"rename \"a\" to \"b\"", Is<TQRenameCommand>},
    {"replace \"a\" with \"b\" in x", Is<TQReplaceCommand>},
    {"reply \"x\"", Is<TQReplyCommand>},
    {"request \"x\" from \"p\"", Is<TQRequestCommand>},
    {"require \"f\"", Is<TQRequireCommand>},
    {"reset cursors", Is<TQResetCommand>},
    {"resolve image \"i\" relative to me", Is<TQResolveCommand>},
    {"return 1", Is<TQReturnCommand>},
    {"revert", Is<TQRevertCommand>},
    {"rotate by 90", Is<TQRotateCommand>},
    {"save me", Is<TQSaveCommand>},
    {"secure socket \"s\"", Is<TQSecureCommand>},
    {"seek to 1 in file \"f\"", Is<TQSeekCommand>},
    {"select empty", Is<TQSelectCommand>},
    {"send \"m\"", Is<TQSendCommand>},
    {"set the itemDelimiter to \",\"", Is<TQSetCommand>},
    {"sheet me", Is<TQSubwindowCommand>},
    {"show me", Is<TQShowCommand>},
    {"sort lines of x", Is<TQSortCommand>},
    {"split x by \",\"", Is<TQSplitCommand>},
    {"start using \"s\"", Is<TQStartCommand>},
    {"stop using \"s\"", Is<TQStopCommand>},
    {"subtract 1 from x", Is<TQSubtractCommand>},
    {"symmetric difference x with y", Is<TQUnionCommand>},
    {"toplevel me", Is<TQSubwindowCommand>},
    {"type \"a\"", Is<TQTypeCommand>},
    {"undefine thing of me", Is<TQUndefineCommand>},
    {"undo", Is<TQUndoCommand>},
    {"ungroup", Is<TQUngroupCommand>},
    {"unhilite me", Is<TQUnhiliteCommand>},
    {"union x with y", Is<TQUnionCommand>},
    {"unload url \"u\"", Is<TQUnloadCommand>},
    {"unlock screen", Is<TQUnlockCommand>},
    {"unmark all cards", Is<TQUnmarkCommand>},
    {"wait 0", Is<TQWaitCommand>},
    {"write \"x\" to stdout", Is<TQWriteCommand>},
    {"command", Is<TQHandlerKeywordCommand>},
    {"function", Is<TQHandlerKeywordCommand>},
    {"getprop", Is<TQHandlerKeywordCommand>},
    {"on", Is<TQHandlerKeywordCommand>},
    {"private", Is<TQHandlerKeywordCommand>},
    {"setprop", Is<TQHandlerKeywordCommand>},
};

}  // namespace

TEST_F(ScriptCommands, EveryCommandKeywordParsesToItsClass)
{
    // The variables the statements name.
    TQHandlerList t_list;
    // Declares x and y in a handler list of their own. The lexer is given this list, so commands
    // that need a variable, such as combine or split, find one.
    TQStringRef t_script;
    ASSERT_TRUE(TQStringCreateWithCString("local x, y\n", t_script));
    ASSERT_TRUE(t_list.buildFromString(nullptr, t_script));
    TQValueRelease(t_script);
    for (const KeywordRow &t_row : kKeywordRows)
    {
        TQParseErrors->clear();
        TQScriptLexer t_lexer;
        TQStringRef t_text;
        ASSERT_TRUE(TQStringCreateWithCString(t_row.statement, t_text));
        // The text must outlive the lexer's work on it here, so it is released only after finalize
        // at the end of the loop.
        ASSERT_TRUE(t_lexer.initWithObject(nullptr, &t_list, t_text));
        TQSymbolType t_type;
        // Takes the steps one by one: read the first word, look it up in the table of commands,
        // and build a statement from the id found. The statement's own parse then starts after the
        // keyword.
        ASSERT_EQ(t_lexer.next(t_type), kTQLexToken) << t_row.statement;
        const TQKeywordEntry *t_entry = nullptr;
        ASSERT_EQ(t_lexer.lookup(kTQTableCommands, t_entry), kTQLexToken) << t_row.statement;
        ASSERT_EQ(t_entry->token_type, kTQTokenCommand) << t_row.statement;
        TQStatement *t_statement = TQStatementCreate(t_entry->id);
        EXPECT_TRUE(t_row.is(t_statement)) << t_row.statement;
        // Comparing the function pointers picks out the rows for words that begin a handler, such
        // as "on" or "private".
        bool t_handler_word = t_row.is == Is<TQHandlerKeywordCommand>;
        // A word that begins a handler is no statement inside one, so its parse has to fail with
        // 0. Every other row must parse with 1.
        EXPECT_EQ(t_statement->parse(t_lexer), t_handler_word ? 0u : 1u) << t_row.statement << " " << Codes(TQParseErrors);
        // A successful parse must also have used up the line. Otherwise a clause the command
        // ignores would go unnoticed.
        if (!t_handler_word)
        {
            EXPECT_NE(t_lexer.next(t_type), kTQLexToken) << t_row.statement << ": words left over";
        }
        // A return statement reports 0, and every other class in the table reports 1.
        EXPECT_EQ(t_statement->countStatements(), t_row.is == Is<TQReturnCommand> ? 0u : 1u) << t_row.statement;
        delete t_statement;
        t_lexer.finalize();
        TQValueRelease(t_text);
    }
}

TEST_F(ScriptCommands, TemplateWordsHaveNoFunctionClass)
{
    // These words are known to the lexer but have no function class behind them, so used as an
    // expression they fail with 110 as the first code.
    for (const char *t_word : {"templateButton", "templateCard", "templateStack", "templateField"})
    {
        TQParseErrors->clear();
        TQScriptLexer t_lexer;
        TQStringRef t_text;
        ASSERT_TRUE(TQStringCreateWithCString(t_word, t_text));
        ASSERT_TRUE(t_lexer.initWithString(t_text));
        // Null until the parser stores something, so the delete below is harmless when nothing was
        // built.
        TQExpression *t_expression = nullptr;
        EXPECT_EQ(t_lexer.parseExpression(false, true, t_expression), 0u) << t_word;
        delete t_expression;
        EXPECT_EQ(Codes(TQParseErrors).substr(0, 3), "110") << t_word;
        t_lexer.finalize();
        TQValueRelease(t_text);
    }
}
