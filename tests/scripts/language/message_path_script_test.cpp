// Calls and messages that nothing on the path from the target takes go on
// to the stacks in use, newest first, and then to the back scripts: run by
// the program from script-only stacks, command-line scripts and stack
// files.

#include "tests/support/script-run-support.h"

#include <fstream>

namespace
{

using namespace script_run;

// Each handler says which stack ran it.
const char *const kLibraryHandlers = "on foo\n  put \"foo in\" && the short name of me\nend foo\n"
                                      "function bar pX\n  return pX * 10\nend bar\n"
                                      "getProp extra\n  return \"extra from\" && the short name of me\nend extra\n"
                                      "setProp wild pValue\n  put \"wild\" && pValue\nend wild\n";

// A command, a function, dispatch, getProp and setProp, none handled on the
// path itself.
const char *const kCalls = "  foo\n"
                           "  put bar(4)\n"
                           "  dispatch \"foo\" to me\n"
                           "  put it\n"
                           "  put the extra of this card\n"
                           "  set the wild of this card to 5\n"
                           "  put the wild of this card is empty\n";

std::string Expected(const std::string &library)
{
    return "foo in " + library + "\n40\nfoo in " + library + "\nhandled\nextra from " + library +
           "\nwild 5\ntrue\n";
}

void WriteFile(const std::string &path, const std::string &text)
{
    std::ofstream t_stream(path, std::ios::binary);
    t_stream << text;
}

// Runs `head` and a "startUp" of `body` beside lib.kwxs, the stack "Lib"
// with the library's handlers and `more`; "@lib" in the body stands for the
// library's path.
Outcome RunBesideLibrary(const std::string &head, const std::string &body, const std::string &more = "",
                         const char *until = nullptr)
{
    ScratchFolder t_folder;
    if (t_folder.path.empty())
        return Outcome();
    std::string t_library = t_folder.path + "/lib.kwxs";
    WriteFile(t_library, std::string("script \"Lib\"\n") + kLibraryHandlers + more);
    std::string t_body = body;
    for (size_t t_at = t_body.find("@lib"); t_at != std::string::npos; t_at = t_body.find("@lib"))
        t_body.replace(t_at, 4, t_library);
    return RunScriptIn(t_folder.path, head + StartUp(t_body), until);
}

// The main program as a script-only stack and as a command-line script.
const char *const kMainHeads[] = {"script \"Main\"\n", ""};

TEST(MessagePathScript, StacksInUseTakeCallsFromARunningHandler)
{
    for (const char *t_head : kMainHeads)
    {
        SCOPED_TRACE(t_head);
        Outcome t_outcome = RunBesideLibrary(t_head,
                                             std::string("  start using stack \"@lib\"\n") + kCalls +
                                                 "  put the stacksInUse\n"
                                                 "  stop using stack \"Lib\"\n"
                                                 "  put the stacksInUse is empty\n"
                                                 "  quit 0\n",
                                             "on libraryStack\n  put \"using\" && the short name of me\nend libraryStack\n");
        ExpectCleanRun(t_outcome, "using Lib\n" + Expected("Lib") + "Lib\ntrue\n");
    }
}

// After stop using, the library's handlers are out of reach again.
TEST(MessagePathScript, StoppedLibraryNoLongerTakesCalls)
{
    Outcome t_outcome = RunBesideLibrary("script \"Main\"\n",
                                         "  start using stack \"@lib\"\n"
                                         "  stop using stack \"Lib\"\n"
                                         "  dispatch \"foo\" to me\n"
                                         "  put it\n"
                                         "  foo\n",
                                         "", "Script execution error");
    EXPECT_EQ(t_outcome.out, "unhandled\n");
    EXPECT_NE(t_outcome.error.find("Script execution error at line 6"), std::string::npos) << t_outcome.error;
}

TEST(MessagePathScript, BackScriptsTakeCallsFromARunningHandler)
{
    for (const char *t_head : kMainHeads)
    {
        SCOPED_TRACE(t_head);
        Outcome t_outcome = RunBesideLibrary(t_head, std::string("  insert the script of stack \"@lib\" into back\n") +
                                                         kCalls +
                                                         "  put the number of lines of the backScripts\n"
                                                         "  remove the script of stack \"Lib\" from back\n"
                                                         "  dispatch \"foo\" to me\n"
                                                         "  put it\n"
                                                         "  quit 0\n");
        ExpectCleanRun(t_outcome, Expected("Lib") + "1\nunhandled\n");
    }
}

// The newest stack in use is asked first, a library that passes hands the
// call on, and back scripts come after every stack in use (a call passed by
// the last handler is a call nobody took).
TEST(MessagePathScript, StacksInUseNewestFirstThenBackScripts)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    for (const char *t_name : {"One", "Two", "Back"})
        WriteFile(t_folder.path + "/" + t_name + ".kwxs",
                  std::string("script \"") + t_name + "\"\n" +
                      "on who\n  put \"who in\" && the short name of me\n" +
                      (std::string(t_name) == "Back" ? "" : "  pass who\n") + "end who\n"
                      "function whichLib\n  return the short name of me\nend whichLib\n");
    std::string t_path = t_folder.path + "/";
    Outcome t_outcome = RunScriptIn(t_folder.path, "script \"Main\"\n" +
                                                       StartUp("  insert the script of stack \"" + t_path +
                                                               "Back.kwxs\" into back\n"
                                                               "  start using stack \"" + t_path + "One.kwxs\"\n"
                                                               "  start using stack \"" + t_path + "Two.kwxs\"\n"
                                                               "  who\n"
                                                               "  put whichLib()\n"
                                                               "  start using stack \"One\"\n"
                                                               "  put whichLib()\n"
                                                               "  put the stacksInUse\n"
                                                               "  quit 0\n"));
    ExpectCleanRun(t_outcome, "who in Two\nwho in One\nwho in Back\nTwo\nOne\nOne\nTwo\n");
}

// A library kept as a stack file: a script-only stack saved in the binary
// form, then used by a second run.
TEST(MessagePathScript, LibraryFromAStackFile)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_source = t_folder.path + "/lib.kwxs";
    std::string t_binary = t_folder.path + "/lib.stack";
    WriteFile(t_source, std::string("script \"Source\"\n") + kLibraryHandlers);
    Outcome t_saved = RunScriptIn(t_folder.path, "script \"Saver\"\n" +
                                                     StartUp("  create stack \"Lib\"\n"
                                                             "  set the script of stack \"Lib\" to the script of stack \"" +
                                                             t_source + "\"\n"
                                                             "  save stack \"Lib\" as \"" + t_binary + "\"\n"
                                                             "  put the result\n"
                                                             "  quit 0\n"),
                                  nullptr, "saver.kwxs");
    ASSERT_EQ(t_saved.out, "\n") << t_saved.error;

    Outcome t_outcome = RunScriptIn(t_folder.path, "script \"Main\"\n" +
                                                       StartUp("  start using stack \"" + t_binary + "\"\n" + kCalls +
                                                               "  quit 0\n"));
    ExpectCleanRun(t_outcome, Expected("Lib"));
}

}  // namespace

namespace
{

// The spellings of start and stop using, by name and by reference, and a
// name that finds no stack.
TEST(MessagePathScript, StartAndStopUsingForms)
{
    Outcome t_outcome = RunBesideLibrary("script \"Main\"\n",
                                         "  put the script of stack \"@lib\" is not empty\n"
                                         "  start using \"Lib\"\n"
                                         "  put the stacksInUse\n"
                                         "  release library stack \"Lib\"\n"
                                         "  put the stacksInUse is empty\n"
                                         "  library \"Lib\"\n"
                                         "  put the libraries\n"
                                         "  stop using \"Lib\"\n"
                                         "  put the stacksInUse is empty\n"
                                         "  try\n"
                                         "    start using \"Nowhere\"\n"
                                         "  catch e\n"
                                         "    put item 1 of e\n"
                                         "  end try\n"
                                         "  quit 0\n");
    ExpectCleanRun(t_outcome, "true\nLib\ntrue\nLib\ntrue\n568\n");
}

}  // namespace
