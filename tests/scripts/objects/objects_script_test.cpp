// Scripts that create, clone, delete and ask about objects, stacks and
// files, run by the program.

#include "tests/support/script-run-support.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{

using namespace script_run;

// Runs whole scripts through the program and checks what they print, along with the exit status. A
// script prints after its steps, so the expected text reads as a trace of the run in statement
// order. Statements that should be refused sit in a try block whose catch prints the error code,
// which turns a refusal into one more output line and lets the run go on. Tests that touch the
// disk work in a ScratchFolder and splice its paths into the script text. Where a line's value or
// a listing's order isn't fixed, the output is split into lines and checked piece by piece.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> t_lines;
    std::istringstream t_stream(text);
    std::string t_line;
    // getline drops the break, so the final newline adds no extra entry, while an empty line in
    // the middle is kept: "a\n\nb\n" gives three entries. Checks on the number of lines depend on
    // this.
    while (std::getline(t_stream, t_line))
        t_lines.push_back(t_line);
    return t_lines;
}

TEST(ObjectsScript, CreateCloneCountAndAsk)
{
    // The "script" line names the stack, which is why the mainStacks prints "Objs". Creating card
    // "two" also makes it the current card, so the group made next is owned by it. The count of 3
    // is the stack's first card, "two" and the clone "three".
    Outcome t_outcome = RunScript("script \"Objs\"\n" +
                                  StartUp("  create card \"two\"\n"
                                          "  put the short name of it\n"
                                          "  create group \"g\"\n"
                                          "  put word 1 of it && the short name of it\n"
                                          "  put the owner of group \"g\"\n"
                                          "  clone card \"two\" as \"three\"\n"
                                          "  put the short name of it\n"
                                          "  put the number of cards\n"
                                          "  put exists(card \"x\") && exists(card \"three\")\n"
                                          "  put there is a card 99\n"
                                          "  put the result\n"
                                          "  put the mainStacks\n"
                                          "  delete group \"g\"\n"
                                          "  put exists(group \"g\")\n"
                                          "  quit 0\n"));
    // The blank line is the result, which stays empty after asking about card 99: a missing object
    // is an answer of false, not an error.
    EXPECT_EQ(t_outcome.out, "two\n"
                             "group g\n"
                             "card \"two\"\n"
                             "three\n"
                             "3\n"
                             "false true\n"
                             "false\n"
                             "\n"
                             "Objs\n"
                             "false\n");
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
}

// The clone's message passes to the stack, whose handler deletes the clone:
// it stays alive until the message is done with it.
TEST(ObjectsScript, DeleteTheCloneInsideItsOwnHandlerChain)
{
    // The second argument of StartUp adds the stack's own "zap" handler beside the startup one.
    // The copy's handler passes "zap" on, the stack's handler deletes the copy and prints "1
    // false", and control then returns through the deleted card's handler to the send, after which
    // the startup handler prints the same line again.
    Outcome t_outcome = RunScript(
        "script \"Objs\"\n" +
        StartUp("  clone card 1 as \"copy\"\n"
                "  set the script of card \"copy\" to \"on zap\" & return & \"  pass zap\" & return & \"end zap\"\n"
                "  put the number of cards\n"
                "  send \"zap\" to card \"copy\"\n"
                "  put the number of cards && exists(card \"copy\")\n"
                "  quit 0\n",
                "on zap\n  delete card \"copy\"\n  put the number of cards && exists(card \"copy\")\nend zap\n"));
    EXPECT_EQ(t_outcome.out, "2\n1 false\n1 false\n");
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
}

// The forms of create, clone, copy and delete, and the codes of the ones
// that cannot be carried out.
TEST(ObjectsScript, CreateCloneCopyAndDeleteForms)
{
    ScratchFolder t_folder;
    // Stops the test when no folder could be made. With an empty path, t_made would become "/made"
    // at the root of the file system.
    ASSERT_FALSE(t_folder.path.empty());
    // Not created here: the script's own "create folder" has to make it.
    std::string t_made = t_folder.path + "/made";
    // The codes are taken from the last line of the caught error, while
    // StatementCodesAndQuietStatements takes them from the first, so a case moved between the two
    // tests may print a different number. The paths go inside quoted script strings and therefore
    // must not contain a double quote.
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Main\"\n" +
            StartUp("  create stack \"Other\"\n"
                    "  create card \"far\" in stack \"Other\"\n"
                    "  put the short name of the owner of it\n"
                    "  create group \"g\"\n"
                    "  try\n"
                    "    create card in group \"g\"\n"
                    "  catch e\n"
                    "    put item 1 of line -1 of e\n"
                    "  end try\n"
                    "  create stack \"Sub\" in stack \"Main\"\n"
                    "  put the substacks of stack \"Main\"\n"
                    "  create script only stack \"Text\"\n"
                    "  put the scriptOnly of stack \"Text\" && the number of cards of stack \"Text\"\n"
                    "  clone stack \"Other\"\n"
                    "  put the short name of it\n"
                    "  create card \"two\"\n"
                    "  copy group \"g\" of card 1 to card \"two\"\n"
                    "  put the number of groups of card \"two\"\n"
                    "  create invisible group \"h\"\n"
                    "  put the visible of group \"h\"\n"
                    "  delete group \"g\" of card 1 and group \"h\"\n"
                    "  put the number of groups of card 1\n"
                    "  try\n"
                    "    clone button 7\n"
                    "  catch e\n"
                    "    put item 1 of line -1 of e\n"
                    "  end try\n"
                    "  create folder \"" + t_made + "\"\n"
                    "  put the result & \"|\" & (there is a folder \"" + t_made + "\")\n"
                    "  delete folder \"" + t_made + "\"\n"
                    "  put the result & \"|\" & (there is a folder \"" + t_made + "\")\n"
                    "  quit 0\n"));
    // 131 is the refusal to create a card in a group, and 106 the clone of a button that doesn't
    // exist. A script-only stack still reports one card. The 0 shows that a single delete naming
    // two objects removed both groups from card 1. In the last two lines the text before "|" is
    // the result, empty on success, and the text after it says whether the folder exists.
    EXPECT_EQ(t_outcome.out, "Other\n"
                             "131\n"
                             "Sub\n"
                             "true 1\n"
                             "Copy of Other\n"
                             "1\n"
                             "false\n"
                             "0\n"
                             "106\n"
                             "|true\n"
                             "|false\n");
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
}

// The statements' own codes, and what the parse-only ones leave alone.
// A copied stack holds copies of every kind of control, its groups' children
// and its clips, with their ids and text, apart from the source's.
TEST(ObjectsScript, CloneStackCopiesEveryControlClass)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // The script writes this file itself before importing it. Its content is just the word
    // "frames"; the test needs the clip to exist and takes its expected name, "movie.mov", from
    // the file name.
    const std::string t_movie = t_folder.path + "/movie.mov";
    // Setting the defaultStack first makes the unqualified create statements land in "Src". The
    // source field is changed after the cloning, so "hello" in the last output line proves that
    // the copy holds its own text and doesn't share the source's.
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Copies\"\n" +
            StartUp("  create stack \"Src\"\n"
                    "  set the defaultStack to \"Src\"\n"
                    "  create button \"b\"\n"
                    "  create field \"f\"\n"
                    "  put \"hello\" into field \"f\"\n"
                    "  create graphic \"gr\"\n"
                    "  create scrollbar \"sb\"\n"
                    "  create image \"im\"\n"
                    "  create player \"pl\"\n"
                    "  create button \"inner\"\n"
                    "  group button \"inner\"\n"
                    "  set the name of last group to \"g\"\n"
                    "  put \"frames\" into url (\"binfile:" + t_movie + "\")\n"
                    "  import videoClip from file \"" + t_movie + "\"\n"
                    "  clone stack \"Src\"\n"
                    "  put the short name of it into tCopy\n"
                    "  put tCopy\n"
                    "  repeat with i = 1 to the number of controls of card 1 of stack tCopy\n"
                    "    put the short name of control i of card 1 of stack tCopy & \"/\" after tNames\n"
                    "  end repeat\n"
                    "  put tNames\n"
                    "  put (the id of button \"b\" of stack tCopy is the id of button \"b\" of stack \"Src\") && "
                    "field \"f\" of stack tCopy\n"
                    "  put the number of videoClips of stack tCopy && the short name of videoClip 1 of stack tCopy\n"
                    "  put \"changed\" into field \"f\" of stack \"Src\"\n"
                    "  put field \"f\" of stack tCopy && the owner of button \"inner\" of stack tCopy\n"
                    "  quit 0\n"));
    // The names come out in control order, with a group counted before its child: "g" and then
    // "inner". Since "/" is put after every name, the list also ends in one.
    ExpectCleanRun(t_outcome, "Copy of Src\n"
                              "b/f/gr/sb/im/pl/g/inner/\n"
                              "true hello\n"
                              "1 movie.mov\n"
                              "hello group \"g\"\n");
}

TEST(ObjectsScript, StatementCodesAndQuietStatements)
{
    // Creating stack "Other" leaves "Main" as the defaultStack, so the unqualified card names
    // below still mean cards of "Main". The bare "delete" comes last, so the line after it shows
    // that the script carried on.
    Outcome t_outcome = RunScript(
        "script \"Main\"\n" +
        StartUp("  create card \"two\"\n"
                "  create group \"g\"\n"
                "  create stack \"Other\"\n"
                "  copy card \"two\" of stack \"Main\" to stack \"Other\"\n"
                "  put the number of cards of stack \"Other\" && the defaultStack\n"
                "  cut group \"g\" to card 1\n"
                "  put the number of groups of card \"two\" && the number of groups of card 1\n"
                "  put \"aXa\" into v\n"
                "  replace \"a\" with \"bb\" in v\n"
                "  put v\n"
                "  define foo of me\n"
                "  undefine foo me\n"
                "  redo\n"
                "  put \"quiet\"\n"
                "  try\n"
                "    delete session\n"
                "  catch e\n"
                "    put item 1 of line 1 of e\n"
                "  end try\n"
                "  try\n"
                "    copy card 1 to card \"two\"\n"
                "  catch e\n"
                "    put item 1 of line 1 of e\n"
                "  end try\n"
                "  try\n"
                "    replace empty with \"b\" in v\n"
                "  catch e\n"
                "    put item 1 of line 1 of e && v\n"
                "  end try\n"
                "  try\n"
                "    launch url \"http://x/\" in card 1\n"
                "  catch e\n"
                "    put item 1 of line 1 of e\n"
                "  end try\n"
                // Nothing is selected: deleting the selection does nothing.
                "  delete\n"
                "  put \"nothing selected\"\n"
                "  quit 0\n"));
    // "2 Main" counts the first card of "Other" plus the copied one. "1 0" shows the cut left the
    // group where it was: one group on card "two", none on card 1. The codes follow the try blocks
    // in order: 749 for delete session, 124 for copying a card to a card, 498 for replacing empty
    // and 880 for launching a url in a card. The text printed beside 498 shows that the refused
    // replace left v unchanged.
    EXPECT_EQ(t_outcome.out, "2 Main\n"
                             "1 0\n"
                             "bbXbb\n"
                             "quiet\n"
                             "749\n"
                             "124\n"
                             "498 bbXbb\n"
                             "880\n"
                             "nothing selected\n");
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
}

// A program launched with a document gets the document as its argument.
TEST(ObjectsScript, LaunchAProgramWithADocument)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    const std::string t_program = t_folder.path + "/record.sh";
    const std::string t_record = t_folder.path + "/record";
    // The program writes to a ".tmp" name and then moves the file into place, so the polling
    // script can't find the record half written. The stream is a temporary: it is closed at the
    // end of this statement, before the file is made executable and launched.
    std::ofstream(t_program) << "#!/bin/sh\necho \"$@\" > \"" << t_record << ".tmp\" && mv \"" << t_record
                             << ".tmp\" \"" << t_record << "\"\n";
    // A newly written file has no execute permission, and the launch needs it.
    std::filesystem::permissions(t_program, std::filesystem::perms::owner_all);
    // The launched program runs on its own, so the script polls for the record, with at most 2000
    // waits of 10 milliseconds, about 20 seconds in all. The result is printed before the polling
    // starts, so it belongs to the launch itself. The space in "doc one.txt" checks that the name
    // survives as written.
    Outcome t_outcome = RunScriptIn(
        t_folder.path, StartUp("  launch \"doc one.txt\" with \"" + t_program + "\"\n"
                               "  put \"[\" & the result & \"]\"\n"
                               "  repeat with i = 1 to 2000\n"
                               "    if there is a file \"" + t_record + "\" then exit repeat\n"
                               "    wait 10 milliseconds\n"
                               "  end repeat\n"
                               "  put url (\"file:" + t_record + "\")\n"
                               "  quit 0\n"));
    EXPECT_EQ(t_outcome.out, "[]\ndoc one.txt\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

TEST(ObjectsScript, StackListsFrontScriptsAndSystemState)
{
    // The bars keep empty values visible: an empty frontScripts prints "|" instead of a blank
    // line. The front scripts are read before and after the insert, and the mainStacks before and
    // after the delete, so that the change is seen and not just the end state.
    Outcome t_outcome = RunScript(
        "script \"Objs\"\n" +
        StartUp("  create stack \"Other\"\n"
                "  put the mainStacks\n"
                "  put the openStacks\n"
                "  put the frontScripts & \"|\"\n"
                "  insert script of card 1 into front\n"
                "  put the frontScripts\n"
                "  put the mouse && the shiftKey && the commandKey && the mouseClick\n"
                "  put the clickLoc & \"|\" & the clickStack & \"|\" & the foundChunk & \"|\" & the selectedText\n"
                "  put topStack(500) & \"|\" & the waitDepth\n"
                "  delete stack \"Other\"\n"
                "  put the mainStacks\n"
                "  quit 0\n"));
    std::vector<std::string> t_lines = Lines(t_outcome.out);
    // Must stop the test on a mismatch, because the checks below index up to t_lines[8]. There are
    // nine lines for eight put statements, as the first mainStacks prints two names.
    ASSERT_EQ(t_lines.size(), 9u) << t_outcome.out << t_outcome.error;
    EXPECT_EQ(t_lines[0], "Objs");
    EXPECT_EQ(t_lines[1], "Other");
    // "startUp" runs before its own stack opens; the new stack has opened.
    EXPECT_EQ(t_lines[2], "Other");
    EXPECT_EQ(t_lines[3], "|");
    // A search limited to position 0 is a prefix test. The id itself is left open, so a change in
    // how ids are handed out doesn't break this.
    EXPECT_EQ(t_lines[4].rfind("card id ", 0), 0u) << t_lines[4];
    EXPECT_EQ(t_lines[5], "up up up false");
    // With no click, find or selection in the run, the location is "0,0" and the three values
    // after it are empty.
    EXPECT_EQ(t_lines[6], "0,0|||");
    // No stack is found for topStack(500), so nothing stands before the bar, and no wait is in
    // progress.
    EXPECT_EQ(t_lines[7], "|0");
    EXPECT_EQ(t_lines[8], "Objs");
    EXPECT_EQ(t_outcome.status, 0);
}

TEST(ObjectsScript, StackPropertiesSetAndReadBack)
{
    // The two handlers print their new value while the set statement is still running, so a
    // message line comes before the line of the put that follows it. Later statements say "this
    // stack" because the name changes along the way.
    Outcome t_outcome = RunScript(
        "script \"Props\"\n" +
        StartUp("  set the name of stack \"Props\" to \"a,b\"\n"
                "  put the short name of this stack\n"
                "  set the name of this stack to empty\n"
                "  put the short name of this stack\n"
                "  set the name of this stack to \"Props\"\n"
                "  try\n"
                "    set the id of this stack to 1\n"
                "  catch e\n"
                "    put item 1 of e\n"
                "  end try\n"
                "  set the id of this stack to 50000\n"
                "  put the id of this stack\n"
                "  set the resizable of this stack to false\n"
                "  put the resizable of this stack\n"
                "  set the minWidth of this stack to 120\n"
                "  put the minWidth of this stack\n"
                "  set the title of this stack to \"Window\"\n"
                "  put the title of this stack\n"
                "  set the style of this stack to \"sheet\"\n"
                "  put the style of this stack\n"
                // Empty takes an optional property's own value away.
                "  set the underlineLinks of this stack to true\n"
                "  set the underlineLinks of this stack to empty\n"
                "  put \"[\" & the underlineLinks of this stack & \"]\"\n"
                "  try\n"
                "    set the compositorTileSize of this stack to empty\n"
                "  catch e\n"
                "    put item 1 of e\n"
                "  end try\n"
                "  quit 0\n",
                "on idChanged old, new\n  put \"idChanged\" && new\nend idChanged\n"
                "on nameChanged old, new\n  put \"nameChanged\" && new\nend nameChanged\n"));
    // The comma in "a,b" is stored as an underscore, and an empty name becomes "Untitled". The id
    // 1 is refused with 557 and sends no idChanged, while 50000 is taken and does. A style set to
    // "sheet" reads back as "modal". Setting empty clears underlineLinks, but compositorTileSize
    // refuses it with 354.
    EXPECT_EQ(t_outcome.out, "nameChanged a_b\n"
                             "a_b\n"
                             "nameChanged Untitled\n"
                             "Untitled\n"
                             "nameChanged Props\n"
                             "557\n"
                             "idChanged 50000\n"
                             "50000\n"
                             "false\n"
                             "120\n"
                             "Window\n"
                             "modal\n"
                             "[]\n"
                             "354\n");
    EXPECT_EQ(t_outcome.status, 0);
}

TEST(ObjectsScript, FilesFoldersAndRename)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // The listing is taken of a folder inside the scratch folder, so the names expected below are
    // just the ones this test creates.
    std::string t_data = t_folder.path + "/data";
    // Also creates the data folder itself. It has to come before the files are written, since an
    // ofstream doesn't create missing folders.
    std::filesystem::create_directories(t_data + "/sub");
    std::filesystem::create_directories(t_data + "/more");
    std::ofstream(t_data + "/a.txt") << "a";
    std::ofstream(t_data + "/b.txt") << "b";
    Outcome t_outcome = RunScriptIn(
        t_folder.path, StartUp("  put files(\"" + t_data + "\") into x\n"
                               "  put x & return & \"--\"\n"
                               "  put folders(\"" + t_data + "\") & return & \"--\"\n"
                               "  rename file \"" + t_data + "/a.txt\" to \"" + t_data + "/c.txt\"\n"
                               "  put the result & \"|\" & (there is a file \"" + t_data + "/c.txt\")\n"
                               "  rename file \"" + t_data + "/none\" to \"" + t_data + "/d.txt\"\n"
                               "  put the result\n"
                               // The failed rename's message leaves the result.
                               "  put mciSendString(\"play\") & \"|\" & the result\n"
                               "  quit 0\n"));
    std::vector<std::string> t_lines = Lines(t_outcome.out);
    auto t_files_end = std::find(t_lines.begin(), t_lines.end(), "--");
    // Must stop the test when the marker is missing: the next search starts one past it, and
    // stepping beyond end() is undefined.
    ASSERT_NE(t_files_end, t_lines.end()) << t_outcome.out << t_outcome.error;
    std::vector<std::string> t_files(t_lines.begin(), t_files_end);
    // The order of a folder listing isn't fixed, so both lists are sorted before they are
    // compared.
    std::sort(t_files.begin(), t_files.end());
    EXPECT_EQ(t_files, (std::vector<std::string>{"a.txt", "b.txt"}));
    auto t_folders_end = std::find(t_files_end + 1, t_lines.end(), "--");
    ASSERT_NE(t_folders_end, t_lines.end()) << t_outcome.out;
    std::vector<std::string> t_folders(t_files_end + 1, t_folders_end);
    std::sort(t_folders.begin(), t_folders.end());
    // The folder listing includes the parent entry, which sorts first because "." comes before the
    // letters. The file listing has no such entry.
    EXPECT_EQ(t_folders, (std::vector<std::string>{"..", "more", "sub"}));
    // The distance counts the marker itself plus the three lines after it, which makes the offsets
    // 1 to 3 below valid.
    ASSERT_EQ(t_lines.end() - t_folders_end, 4) << t_outcome.out;
    // Nothing before the bar means the rename left an empty result.
    EXPECT_EQ(*(t_folders_end + 1), "|true");
    EXPECT_EQ(*(t_folders_end + 2), "can't rename file");
    // The call returns its text as a value and the result after it is empty; a message left over
    // from the failed rename would appear after the bar.
    EXPECT_EQ(*(t_folders_end + 3), "not supported|");
    // Looks at the disk directly, so the rename isn't judged by the script's own answer alone. The
    // old name has to be gone too, which tells a rename from a copy.
    EXPECT_TRUE(std::filesystem::exists(t_data + "/c.txt"));
    EXPECT_FALSE(std::filesystem::exists(t_data + "/a.txt"));
    EXPECT_EQ(t_outcome.status, 0);
}

}  // namespace
