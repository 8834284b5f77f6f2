// answer and ask through dialog stacks written here: each stub keeps the
// request it was opened with in a global, puts back the reply the script
// chose and closes, so a run shows "it", the result and the request byte for
// byte (U+0000 printed as "^", line feeds as "~").

#include "tests/support/script-run-support.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <string>
#include <unistd.h>

namespace
{

using namespace script_run;

// Opening with "w" empties a file already at that path. The ASSERT macro leaves by a plain return,
// so this helper has to stay void, and a failed open ends the helper, not the test that called it.
void WriteFile(const std::string &path, const std::string &text)
{
    FILE *t_stream = fopen(path.c_str(), "w");
    ASSERT_NE(t_stream, nullptr);
    fwrite(text.data(), 1, text.size(), t_stream);
    fclose(t_stream);
}

// A dialog stack that answers at once with gReply, or, when gReply is
// "(wait)", only when "pressButton" reaches it.
std::string StubStack(const std::string &name)
{
    // The name goes between script quotes unescaped, so it must hold no quote itself. The request
    // is copied to gSeen before the wait check, so it is recorded in both modes. In the waiting
    // mode the handler exits with the stack still open and the dialogData untouched. gReply has to
    // be set before the dialog command runs.
    return "script \"" + name +
           "\"\n"
           "on openStack\n"
           "  global gSeen, gReply\n"
           "  put the dialogData into gSeen\n"
           "  if gReply is \"(wait)\" then exit openStack\n"
           "  set the dialogData to gReply\n"
           "  close this stack\n"
           "end openStack\n"
           "on pressButton\n"
           "  set the dialogData to \"pressed\"\n"
           "  close this stack\n"
           "end pressButton\n";
}

// Writes the four stubs into the folder; the script lines that load them.
std::string LoadStubs(const std::string &folder)
{
    std::string t_load;
    // These are the names the dialog commands look their stacks up by, so a stub under another
    // name would not be found.
    const char *kNames[] = {"Answer Dialog", "Ask Dialog", "File Selector", "Color Chooser"};
    int t_index = 0;
    for (const char *t_name : kNames)
    {
        // The counter rises before use, so the files are stub1.kwxs to stub4.kwxs, and the spaces
        // in the stack names stay out of the paths.
        std::string t_path = folder + "/stub" + std::to_string(++t_index) + ".kwxs";
        WriteFile(t_path, StubStack(t_name));
        // Asking for a stack's name by file path makes the program load it, after which it answers
        // to its own name. The lines belong inside a handler, before the first dialog command, and
        // each one overwrites "it".
        t_load += "  get the name of stack \"" + t_path + "\"\n";
    }
    return t_load;
}

// report prints four fields split by "/". The first two come in as parameters, since "it" belongs
// to the calling handler; the request and the dialogData are read at the time of the call. Paths
// contain slashes too, so the line is compared whole and not split.
const char *kShow = "function shown t\n"
                    "  replace numToCodepoint(0) with \"^\" in t\n"
                    "  replace linefeed with \"~\" in t\n"
                    "  return t\n"
                    "end shown\n"
                    "on report pIt, pResult\n"
                    "  global gSeen\n"
                    "  put pIt & \"/\" & pResult & \"/\" & shown(gSeen) & \"/\" & shown(the dialogData)\n"
                    "end report\n";

struct Case
{
    // Pasted into the script as a line of its own, so quotes inside it are script quotes.
    const char *command;
    // A script expression.
    const char *reply;
    // it / result / the request the stub saw / the dialog data afterwards.
    const char *expected;
};

TEST(DialogsScript, EachFormSendsItsRequestAndReadsTheReplyBack)
{
    // In the first row "Ja" lands in "it", the result is empty, and the request lists kind, title,
    // prompt, the buttons one per line, and a flag. An empty reply counts as Cancel for answer,
    // but for ask it is a valid empty text; ask takes U+0000 as Cancel. After a password form the
    // dialogData reads empty, although "it" has the reply. File requests carry the filter in the
    // fourth field, the default path in the fifth and the types in the sixth.
    const Case kCases[] = {
        {"answer \"Weiter?\" with \"Ja\" or \"Nein\"", "\"Ja\"",
         "Ja//answer plain^^Weiter?^Ja~Nein^false/Ja"},
        {"answer error \"Kaputt\" with \"OK\" titled \"Fehler\"", "empty",
         "/Cancel/answer error^Fehler^Kaputt^OK^false/"},
        {"answer information \"Nur so\"", "\"x\"", "x//answer information^^Nur so^^false/x"},
        {"answer question \"Blatt?\" with \"A\" titled \"T\" as sheet", "\"A\"",
         "A//answer question^T^Blatt?^A^false/A"},
        {"ask \"Sheet?\" as sheet", "\"s\"", "s//ask plain^^Sheet?^^false/s"},
        {"ask \"Name?\" with \"Bob\"", "\"Al\"", "Al//ask plain^^Name?^Bob^false/Al"},
        {"ask warning \"Na\" & numToCodepoint(0) & \"me\"", "numToCodepoint(0)",
         "/Cancel/ask warning^^Na^^false/^"},
        {"ask \"Leer?\"", "empty", "//ask plain^^Leer?^^false/"},
        {"ask password \"PIN?\"", "\"1234\"", "1234//ask password^^PIN?^/"},
        {"ask password clear \"PIN?\" with \"0\"", "\"99\"", "99//ask clear^^PIN?^0/"},
        {"answer file \"Datei?\" with type \"Text|txt\" or type \"Bilder|png,jpg\"", "\"/tmp/a.txt\"",
         "/tmp/a.txt//answer file^^Datei?^^^Text|txt~Bilder|png,jpg//tmp/a.txt"},
        {"answer files \"Mehr?\" with filter \"*.txt\" titled \"T\"", "empty",
         "/Cancel/answer files^T^Mehr?^*.txt^^/"},
        {"answer folder \"Ordner?\" with \"/tmp\"", "\"/usr\"", "/usr//answer folder^^Ordner?^^/tmp//usr"},
        {"ask file \"Speichern?\" with \"/tmp/b c.txt\"", "\"/tmp/d.txt\"",
         "/tmp/d.txt//ask file^^Speichern?^^/tmp/b c.txt^//tmp/d.txt"},
        {"answer color with \"255,0,0\"", "\"1,2,3\"", "1,2,3//answer color^^255,0,0/1,2,3"},
        {"answer color", "empty", "/Cancel/answer color^^/"},
    };
    ScratchFolder t_folder;
    // With systemFileSelector off, the file and folder commands go to the "File Selector" stub,
    // whose replies the rows below rely on.
    std::string t_body = LoadStubs(t_folder.path) +
                         "  global gSeen, gReply\n"
                         "  set the systemFileSelector to false\n";
    std::string t_expected;
    for (const Case &t_case : kCases)
    {
        // gSeen is emptied before each command, so one that opened no dialog would show a blank
        // request and not the one from the row before. The report follows at once, while "it" and
        // the result still belong to that command.
        t_body += std::string("  put ") + t_case.reply + " into gReply\n  put empty into gSeen\n  " + t_case.command +
                  "\n  report it, the result\n";
        t_expected += std::string(t_case.expected) + "\n";
    }
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body + "  quit 0\n", kShow));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, t_expected);
}

// The program's own dialog stacks lie beside it, and the tests run in its
// folder: the same program linked into a folder of its own, run there, finds
// none.
TEST(DialogsScript, WithoutADialogStackNothingIsChosen)
{
    ScratchFolder t_folder;
    // With an empty path the program would be placed at "/runvane", in the root folder.
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_program = t_folder.path + "/runvane";
    std::error_code t_error;
    // A hard link costs nothing but fails across file systems, and then the program is copied.
    // Only the copy writes t_error, so after a successful link it stays clear.
    if (link(ProgramPath().c_str(), t_program.c_str()) != 0)
        std::filesystem::copy_file(ProgramPath(), t_program, t_error);
    ASSERT_FALSE(t_error) << t_error.message();
    // The working folder is shared by the whole test process. It changes only after the last
    // ASSERT, so no early return can skip putting it back.
    std::filesystem::path t_saved = std::filesystem::current_path();
    std::filesystem::current_path(t_folder.path);
    // "it" is filled with "x" before ask because answer has already left it empty; otherwise an
    // ask that never touched it would look the same.
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp("  answer \"Weiter?\" with \"Ja\"\n"
                                          "  report it, the result\n"
                                          "  put \"x\" into it\n"
                                          "  ask \"Name?\" with \"Bob\"\n"
                                          "  report it, the result\n"
                                          "  answer color\n"
                                          "  report it, the result\n"
                                          "  quit 0\n",
                                          kShow),
                                    nullptr, "script.kwxs", {"-ui"}, t_program);
    std::filesystem::current_path(t_saved);
    EXPECT_FALSE(t_outcome.timed_out);
    // The third field is blank because no stub filled gSeen. The fourth still holds the request,
    // as nothing replaced it with a reply.
    ExpectCleanRun(t_outcome, "/Cancel//answer plain^^Weiter?^Ja^false\n"
                              "/Cancel//ask plain^^Name?^Bob^false\n"
                              "/Cancel//answer color^^\n");
}

// The desktop has no effect chooser and no recorder: the answers are empty
// and "not supported", and the secure mode still guards recording.
TEST(DialogsScript, EffectChooserAndRecorderAreAbsent)
{
    // The "x" shows that answer effect really empties "it". Pausing and resuming print nothing and
    // raise no error. In secure mode the error is thrown, and its number is the first item of its
    // first line.
    Outcome t_outcome = RunScript(StartUp("  put \"x\" into it\n"
                                          "  answer effect\n"
                                          "  put \"[\" & it & \"][\" & the result & \"]\"\n"
                                          "  record sound file \"take.aiff\"\n"
                                          "  put the result\n"
                                          "  record pause\n"
                                          "  record resume\n"
                                          "  put \"[\" & the recording & \"]\"\n"
                                          "  set the secureMode to true\n"
                                          "  try\n"
                                          "    record sound \"take.aiff\"\n"
                                          "  catch e\n"
                                          "    put item 1 of line 1 of e\n"
                                          "  end try\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "[][]\nnot supported\n[false]\n685\n");
}

TEST(DialogsScript, FileDialogsNeedDiskAccess)
{
    ScratchFolder t_folder;
    // The stubs are files on disk, so they are loaded before secure mode goes on.
    std::string t_body = LoadStubs(t_folder.path) +
                         "  global gSeen, gReply\n"
                         "  put \"chosen\" into gReply\n"
                         "  set the secureMode to true\n";
    // Each command has its own try, so one error does not keep the next from running. The brackets
    // print gSeen: "679 []" means the command failed before any dialog opened.
    for (const char *t_command : {"answer file \"a\"", "answer folder \"b\"", "ask file \"c\""})
        t_body += std::string("  try\n    ") + t_command +
                  "\n    put \"no error\"\n  catch e\n    put item 1 of line 1 of e && \"[\" & gSeen & \"]\"\n"
                  "  end try\n";
    // A plain ask touches no file, so it still reaches its stub in secure mode and returns
    // "chosen".
    t_body += "  ask \"still asks\"\n  put it\n  quit 0\n";
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "679 []\n679 []\n679 []\nchosen\n");
}

TEST(DialogsScript, MessagesAreDeliveredWhileTheDialogWaits)
{
    ScratchFolder t_folder;
    // The message is queued before answer starts to wait, and only the wait can deliver it.
    // pressButton then sets "pressed" and closes the stack, which lets answer return; mode 0 shows
    // that the stack is closed.
    Outcome t_outcome = RunScriptIn(t_folder.path,
                                    StartUp(LoadStubs(t_folder.path) +
                                                "  global gSeen, gReply\n"
                                                "  put \"(wait)\" into gReply\n"
                                                "  send \"pressButton\" to stack \"Answer Dialog\" in 10 milliseconds\n"
                                                "  answer \"Warten?\" with \"OK\"\n"
                                                "  put it && the mode of stack \"Answer Dialog\"\n"
                                                "  quit 0\n"));
    // If messages were held back during the wait, the dialog would never close and the run would
    // end here as a timeout.
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "pressed 0\n");
}

TEST(DialogsScript, ColorDialogColorsKeepSixteenColours)
{
    // Sixteen entries make fifteen separators: the first list brings two and gets thirteen more.
    // An empty line inside a list keeps its place, but a line that is no colour ends the reading,
    // so "4,5,6" is dropped and only "1,2,3" remains. The second list replaces the first entirely.
    Outcome t_outcome = RunScript(StartUp("  set the colorDialogColors to \"255,0,0\" & return & return & \"0,0,9\"\n"
                                          "  put the colorDialogColors into t\n"
                                          "  replace return with \"|\" in t\n"
                                          "  put t\n"
                                          "  set the colorDialogColors to \"1,2,3\" & return & \"no colour\" & "
                                          "return & \"4,5,6\"\n"
                                          "  put the colorDialogColors into t\n"
                                          "  replace return with \"|\" in t\n"
                                          "  put t\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // Sixteen entries: the given ones, then black, which reads as empty.
    ExpectCleanRun(t_outcome, "255,0,0||0,0,9" + std::string(13, '|') + "\n1,2,3" + std::string(15, '|') + "\n");
}

}  // namespace
