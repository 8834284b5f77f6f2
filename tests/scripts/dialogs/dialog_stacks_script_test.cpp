// The dialog stacks the trainer's capsule carries, driven headless: each is
// opened from app/dialogs, given a request in the dialog data, shown it, and
// left by one of its ways out; the dialog data then holds the answer.

#include "tests/support/script-run-support.h"

#include <filesystem>
#include <fstream>

namespace
{

using namespace script_run;

// One scripted visit to a dialog stack. RunDialog turns data and actions into lines of a driver
// script, and RunCases compares what that script prints with expected. The strings are pasted in
// as script source, so quotes and line ends in them must be valid script, and every line in
// actions has to end with its own newline.
struct DialogCase
{
    // Goes into the failure trace, because all cases of all tests share the same assertion in
    // RunCases.
    const char *title;
    // Name below app/dialogs in the source tree, so the shipped stack file itself is driven and
    // not a copy.
    const char *file;
    // Must be the name the stack in the file bears, since each "@D" becomes a reference to the
    // stack by this name.
    const char *stack;
    // A script expression for the dialog data; z is U+0000.
    std::string data;
    // Lines run after the stack has been shown; "@D" stands for the stack.
    std::string actions;
    // What the actions print, in order, then the bracketed answer as the last line. "FOLDER"
    // stands for the case's scratch folder, whose path is known only at run time. Letters outside
    // ASCII are written as the single byte the output has for them, such as \xF6 for ö.
    std::string expected;
};

// The dialog data printed with U+0000 as "<0>", between brackets.
const char *kShowAnswer = "  put the dialogData into tAntwort\n"
                          "  replace numToCodepoint(0) with \"<0>\" in tAntwort\n"
                          "  put \"[\" & tAntwort & \"]\"\n";

// Replaces every "@D" in the text: with "Ask Dialog", "of @D" becomes "of stack "Ask Dialog"". The
// search starts from the beginning after each replacement, so a stack name must not itself contain
// "@D", or the loop would not end. The text is taken by value and the caller's string stays as it
// was.
std::string WithStack(std::string text, const char *stack)
{
    size_t t_at;
    while ((t_at = text.find("@D")) != std::string::npos)
        text.replace(t_at, 2, "stack \"" + std::string(stack) + "\"");
    return text;
}

// Builds and runs the driver script for one case. The order of its lines matters: z and tOrdner
// are set first because the data expression uses them, the request is in the dialogData before
// preOpenStack is sent by hand so that the handler finds it, and the answer is printed after the
// actions have left the dialog.
Outcome RunDialog(const DialogCase &c, const std::string &folder)
{
    std::string t_path = std::string(RUNVANE_SOURCE_DIR) + "/app/dialogs/" + c.file;
    // The three leading bytes are the UTF-8 byte order mark; the actions contain UTF-8 text such
    // as "Jörg" and "Regler Grün". WithStack runs over the finished script, so "@D" works in the
    // fixed lines as well as in the actions.
    return RunScriptIn(folder, WithStack(
                       "\xEF\xBB\xBFscript \"Treiber\"\n" +
                           StartUp("  put numToCodepoint(0) into z\n"
                                   "  put \"" + folder + "\" into tOrdner\n"
                                   "  go stack \"" + t_path + "\"\n"
                                   "  set the dialogData to " + c.data + "\n"
                                   "  send \"preOpenStack\" to @D\n" +
                                   c.actions + kShowAnswer + "  quit 0\n"),
                                 c.stack),
                       "Script execution error");
}

// Runs the cases one after another, each with a fresh folder and its own driver run, so files and
// settings of one case don't reach the next.
void RunCases(const std::vector<DialogCase> &cases)
{
    for (const DialogCase &c : cases)
    {
        SCOPED_TRACE(c.title);
        ScratchFolder t_folder;
        // A failed ASSERT returns from this function, so without a folder the remaining cases are
        // not run either.
        ASSERT_FALSE(t_folder.path.empty());
        // The folder and the three files are what the file selector cases list: "sub/" must show
        // among the files, and the two extensions let a filter or type keep some files and drop
        // others.
        std::filesystem::create_directory(t_folder.path + "/sub");
        // Each stream is a temporary that is closed at the end of its statement, so the files are
        // complete before the script starts.
        for (const char *t_name : {"a.txt", "b.kwx", "c.txt"})
            std::ofstream(t_folder.path + "/" + t_name) << "x";
        Outcome t_outcome = RunDialog(c, t_folder.path);
        std::string t_expected = c.expected;
        size_t t_at;
        // Turns "[FOLDER/c.txt]" into the full path the dialog returns. As in WithStack the search
        // restarts at the front, so the folder's path must not contain "FOLDER".
        while ((t_at = t_expected.find("FOLDER")) != std::string::npos)
            t_expected.replace(t_at, 6, t_folder.path);
        ExpectCleanRun(t_outcome, t_expected);
    }
}

// "answer information", title, prompt, the buttons, the right-to-left flag.
std::string AnswerData(const std::string &buttons, const char *rtl = "false")
{
    // The buttons are a script expression and are inserted without quotes, so a caller can pass
    // "Ja" & return & "Nein" for two buttons or the word empty for none. The flag is plain text
    // and gets its quotes here.
    return "\"answer information\" & z & \"Titel\" & z & \"Frage?\" & z & " + buttons + " & z & \"" + rtl + "\"";
}

// A cancel leaves the dialog data empty here, unlike in the ask dialog, as a button's label is the
// only other answer.
TEST(DialogStacks, AnswerDialogShowsTheRequestAndReturnsTheChosenButton)
{
    // The last item tells whether button 1 stands left of the last button. Two buttons give true
    // from left to right and false from right to left; a single button is compared with itself and
    // gives false, as in "OK|1|false".
    const std::string t_show = "  put the label of @D & \"|\" & field \"Meldung\" of @D & \"|\" & the label of button 1 of @D"
                               " & \"|\" & the number of buttons of @D & \"|\" & (the left of button 1 of @D < "
                               "the left of button (the number of buttons of @D) of @D)\n";
    // The default is the last button, so Return on "Ja" and "Nein" gives "Nein". Right to left
    // moves the buttons but keeps their numbers: "Knopf 2" still answers "Nein" although it now
    // stands left of "Knopf 1".
    RunCases({
        {"a click on a button gives its label", "answer-dialog.kwxs", "Answer Dialog",
         AnswerData("\"Ja\" & return & \"Nein\""), t_show + "  send \"mouseUp\" to button \"Knopf 1\" of @D\n",
         "Titel|Frage?|Ja|2|true\n[Ja]\n"},
        {"Return gives the last button, the default", "answer-dialog.kwxs", "Answer Dialog",
         AnswerData("\"Ja\" & return & \"Nein\""), "  send \"returnKey\" to @D\n", "[Nein]\n"},
        {"Escape cancels", "answer-dialog.kwxs", "Answer Dialog", AnswerData("\"Ja\" & return & \"Nein\""),
         "  send \"escapeKey\" to @D\n", "[]\n"},
        {"the close box cancels", "answer-dialog.kwxs", "Answer Dialog", AnswerData("\"Ja\""),
         "  send \"closeStackRequest\" to @D\n", "[]\n"},
        {"no buttons give its own OK", "answer-dialog.kwxs", "Answer Dialog", AnswerData("empty"),
         t_show + "  send \"returnKey\" to @D\n", "Titel|Frage?|OK|1|false\n[OK]\n"},
        {"right to left lays out from the left", "answer-dialog.kwxs", "Answer Dialog",
         AnswerData("\"Ja\" & return & \"Nein\"", "true"),
         t_show + "  put the textAlign of field \"Meldung\" of @D\n  send \"mouseUp\" to button \"Knopf 2\" of @D\n",
         "Titel|Frage?|Ja|2|false\nright\n[Nein]\n"},
        {"another request word gives a cancel", "answer-dialog.kwxs", "Answer Dialog",
         "\"ask plain\" & z & \"T\" & z & \"P\"", "  send \"returnKey\" to @D\n", "[]\n"},
    });
}

// Unlike the buttons in AnswerData, the answer is put between quotes here, so it is plain text and
// can't contain a double quote.
std::string AskData(const char *kind, const char *answer, const char *rtl = "false")
{
    return "\"ask " + std::string(kind) + "\" & z & \"Titel\" & z & \"Name?\" & z & \"" + answer + "\" & z & \"" +
           rtl + "\"";
}

// The user may leave the field empty and press OK, so an empty text can't mean cancel; one U+0000
// does. The brackets show the difference: "[]" is an empty answer, "[<0>]" a cancel.
TEST(DialogStacks, AskDialogReturnsTheTextOrOneZeroCharacter)
{
    // The password case follows the edits: "ab" shows 2 characters, typing c, deleting it and
    // typing d leaves 3, and neither "a" nor "d" can be read in the field. The answer "abd" shows
    // that the text behind the mask took the same edits. The "Jörg" case compares inside the
    // script too, so it doesn't depend on the bytes printed.
    RunCases({
        {"OK gives the default answer", "ask-dialog.kwxs", "Ask Dialog", AskData("plain", "Anna"),
         "  put the label of @D & \"|\" & field \"Meldung\" of @D & \"|\" & field \"Eingabe\" of @D\n"
         "  send \"mouseUp\" to button \"OK\" of @D\n",
         "Titel|Name?|Anna\n[Anna]\n"},
        {"Return gives what was typed", "ask-dialog.kwxs", "Ask Dialog", AskData("clear", ""),
         "  put \"Jörg\" into field \"Eingabe\" of @D\n  send \"returnKey\" to @D\n"
         "  put the dialogData is \"Jörg\"\n",
         "true\n[J\xF6rg]\n"},
        {"an empty answer is not a cancel", "ask-dialog.kwxs", "Ask Dialog", AskData("plain", ""),
         "  send \"mouseUp\" to button \"OK\" of @D\n", "[]\n"},
        {"Cancel gives one U+0000", "ask-dialog.kwxs", "Ask Dialog", AskData("plain", "Anna"),
         "  send \"mouseUp\" to button \"Abbrechen\" of @D\n", "[<0>]\n"},
        {"Escape gives one U+0000", "ask-dialog.kwxs", "Ask Dialog", AskData("plain", "Anna"),
         "  send \"escapeKey\" to @D\n", "[<0>]\n"},
        {"the close box gives one U+0000", "ask-dialog.kwxs", "Ask Dialog", AskData("plain", "Anna"),
         "  send \"closeStackRequest\" to @D\n", "[<0>]\n"},
        {"a password is masked and returned in clear", "ask-dialog.kwxs", "Ask Dialog", AskData("password", "ab"),
         "  put the number of chars of field \"Eingabe\" of @D && (\"a\" is in field \"Eingabe\" of @D)\n"
         "  send \"keyDown c\" to field \"Eingabe\" of @D\n"
         "  send \"backspaceKey\" to field \"Eingabe\" of @D\n"
         "  send \"keyDown d\" to field \"Eingabe\" of @D\n"
         "  put the number of chars of field \"Eingabe\" of @D && (\"d\" is in field \"Eingabe\" of @D)\n"
         "  send \"returnKey\" to @D\n",
         "2 false\n3 false\n[abd]\n"},
        {"another request word gives a cancel", "ask-dialog.kwxs", "Ask Dialog",
         "\"answer plain\" & z & \"T\" & z & \"P\" & z & \"x\"", "  send \"returnKey\" to @D\n", "[<0>]\n"},
        {"right to left aligns the texts right", "ask-dialog.kwxs", "Ask Dialog", AskData("plain", "x", "true"),
         "  put the textAlign of field \"Eingabe\" of @D\n  send \"escapeKey\" to @D\n", "right\n[<0>]\n"},
    });
}

// The request's items in order: request word, title, prompt, filter, starting folder, types.
// tOrdner stays outside the quotes because it is a variable RunDialog's script sets to the scratch
// folder.
std::string FileData(const char *request, const char *filter, const std::string &types = "")
{
    return "\"" + std::string(request) + "\" & z & \"Titel\" & z & \"Datei?\" & z & \"" + filter +
           "\" & z & tOrdner & z & \"" + types + "\"";
}

// Covers what is listed as well as what is returned; the returned paths are absolute even where
// only a bare name was put into the field.
TEST(DialogStacks, FileSelectorListsTheFolderAndReturnsPaths)
{
    const std::string t_list = "  put field \"Liste\" of @D\n";
    // Filter and types apply to files only: "*.txt" drops b.kwx but keeps "sub/", and
    // "Stapel|kwx|" keeps "sub/" and b.kwx. In the case with several files the first click on OK
    // comes before any names are entered, so the expected paths can only come from the second.
    // With the plain "answer file" request the same two lines give just the first path.
    RunCases({
        {"the filter keeps matching files", "file-selector.kwxs", "File Selector", FileData("answer file", "*.txt"),
         t_list + "  put \"c.txt\" into field \"Name\" of @D\n  send \"mouseUp\" to button \"OK\" of @D\n",
         "sub/\na.txt\nc.txt\n[FOLDER/c.txt]\n"},
        {"types keep their extensions", "file-selector.kwxs", "File Selector",
         FileData("answer file", "", "Stapel|kwx|"), t_list + "  send \"escapeKey\" to @D\n", "sub/\nb.kwx\n[]\n"},
        {"several files, one path a line", "file-selector.kwxs", "File Selector", FileData("answer files", ""),
         "  send \"mouseUp\" to button \"OK\" of @D\n"
         "  put \"a.txt\" & return & \"b.kwx\" into field \"Name\" of @D\n"
         "  send \"mouseUp\" to button \"OK\" of @D\n",
         "[FOLDER/a.txt\nFOLDER/b.kwx]\n"},
        {"one file unless several are asked for", "file-selector.kwxs", "File Selector",
         FileData("answer file", ""),
         "  put \"a.txt\" & return & \"b.kwx\" into field \"Name\" of @D\n  send \"returnKey\" to @D\n",
         "[FOLDER/a.txt]\n"},
        {"a folder opens and lists its own", "file-selector.kwxs", "File Selector", FileData("answer folder", ""),
         t_list + "  send \"mouseUp\" to button \"OK\" of @D\n", "sub/\n[FOLDER]\n"},
        {"ask file takes a new name", "file-selector.kwxs", "File Selector", FileData("ask file", ""),
         "  put the label of button \"OK\" of @D\n"
         "  put \"neu.txt\" into field \"Name\" of @D\n  send \"mouseUp\" to button \"OK\" of @D\n",
         "Sichern\n[FOLDER/neu.txt]\n"},
        {"Cancel gives empty", "file-selector.kwxs", "File Selector", FileData("answer file", ""),
         "  put \"a.txt\" into field \"Name\" of @D\n  send \"mouseUp\" to button \"Abbrechen\" of @D\n", "[]\n"},
        {"the close box gives empty", "file-selector.kwxs", "File Selector", FileData("answer file", ""),
         "  send \"closeStackRequest\" to @D\n", "[]\n"},
    });
}

// The colour travels both ways as "red,green,blue" in decimal, and a cancel gives empty, which no
// chosen colour can be: even black is "0,0,0".
TEST(DialogStacks, ColorChooserReturnsRedGreenBlue)
{
    const std::string t_data = "\"answer color\" & z & \"Farbe\" & z & \"10,20,30\"";
    // Setting the green slider to 200 turns 10,20,30 into 10,200,30, so the other two channels
    // must keep their values. The request without a colour still ends in z, which leaves its last
    // item empty.
    RunCases({
        {"the initial colour is shown and kept", "color-chooser.kwxs", "Color Chooser", t_data,
         "  put the label of @D & \"|\" & field \"Werte\" of @D & \"|\" & the backgroundColor of graphic \"Vorschau\" "
         "of @D\n  send \"returnKey\" to @D\n",
         "Farbe|10,20,30|10,20,30\n[10,20,30]\n"},
        {"a slider changes its channel and the preview", "color-chooser.kwxs", "Color Chooser", t_data,
         "  send \"scrollbarDrag 200\" to scrollbar \"Regler Grün\" of card 1 of @D\n"
         "  put the backgroundColor of graphic \"Vorschau\" of @D\n"
         "  send \"mouseUp\" to button \"OK\" of @D\n",
         "10,200,30\n[10,200,30]\n"},
        {"no initial colour is black", "color-chooser.kwxs", "Color Chooser",
         "\"answer color\" & z & \"Farbe\" & z", "  send \"mouseUp\" to button \"OK\" of @D\n", "[0,0,0]\n"},
        {"Cancel gives empty", "color-chooser.kwxs", "Color Chooser", t_data,
         "  send \"mouseUp\" to button \"Abbrechen\" of @D\n", "[]\n"},
        {"Escape gives empty", "color-chooser.kwxs", "Color Chooser", t_data, "  send \"escapeKey\" to @D\n", "[]\n"},
    });
}

// Every way out of the print stacks but OK gives "Cancel"; OK gives empty
// once the printer took the settings (see below).
TEST(DialogStacks, PrintStacksCancelWithANonEmptyText)
{
    std::vector<DialogCase> t_cases;
    // Three ways out for each of the two files give six cases with the same answer.
    for (const char *t_file : {"print-dialog.kwxs", "page-setup-dialog.kwxs"})
    {
        // The second letter tells the files apart, "pr" against "pa", since both begin with p. A
        // further file in the list would need another test here and for the request below.
        const char *t_stack = t_file[1] == 'r' ? "Print Dialog" : "Page Setup Dialog";
        const char *t_data = t_file[1] == 'r' ? "\"answer printer\"" : "\"answer pagesetup\"";
        t_cases.push_back({"Abbrechen", t_file, t_stack, t_data,
                           "  send \"mouseUp\" to button \"Abbrechen\" of @D\n", "[Cancel]\n"});
        t_cases.push_back({"Escape", t_file, t_stack, t_data, "  send \"escapeKey\" to @D\n", "[Cancel]\n"});
        t_cases.push_back(
            {"the close box", t_file, t_stack, t_data, "  send \"closeStackRequest\" to @D\n", "[Cancel]\n"});
    }
    // What is not valid keeps the dialog open with a hint, and sets nothing.
    t_cases.push_back({"the print dialog shows its fields and what is wrong", "print-dialog.kwxs", "Print Dialog",
                       "\"answer printer\"",
                       "  put the label of @D & \"|\" & field \"Kopien\" of @D & \"|\" & field \"Seiten\" of @D\n"
                       "  put the visible of field \"Hinweis\" of @D\n"
                       "  put empty into field \"Kopien\" of @D\n  send \"mouseUp\" to button \"Drucken\" of @D\n"
                       "  put the visible of field \"Hinweis\" of @D && field \"Hinweis\" of @D\n"
                       "  put 2 into field \"Kopien\" of @D\n  put \"2-\" into field \"Seiten\" of @D\n"
                       "  send \"returnKey\" to @D\n"
                       "  put field \"Hinweis\" of @D && the printCopies\n"
                       "  send \"escapeKey\" to @D\n",
                       "Drucken|1|alle\nfalse\ntrue Bitte bei Kopien eine Zahl ab 1 eingeben.\n"
                       "Bitte Seiten wie 1-2 oder alle eingeben. 1\n[Cancel]\n"});
    // The scale is read when OK is clicked; Escape then still finds the dialog open and gives
    // "Cancel". The string is split after \xFC because a hex escape takes in every hex digit that
    // follows, and the b and e of "ber" are such digits.
    t_cases.push_back({"page setup wants a scale above 0", "page-setup-dialog.kwxs", "Page Setup Dialog",
                       "\"answer pagesetup\"",
                       "  put 0 into field \"Ma\xC3\x9F" "stab\" of @D\n  send \"mouseUp\" to button \"OK\" of @D\n"
                       "  put field \"Hinweis\" of @D\n  send \"escapeKey\" to @D\n",
                       "Bitte beim Ma\xDFstab eine Zahl \xFC" "ber 0 eingeben.\n[Cancel]\n"});
    // Picking one button of a pair must clear the other: the hilites are read as Hochformat,
    // Querformat, A4, Letter and give "false true false true". They are read before Escape, while
    // the dialog still shows them.
    t_cases.push_back({"page setup picks one of each pair", "page-setup-dialog.kwxs", "Page Setup Dialog",
                       "\"answer pagesetup\"",
                       "  send \"mouseUp\" to button \"Querformat\" of @D\n"
                       "  send \"mouseUp\" to button \"Letter\" of @D\n"
                       "  put the hilite of button \"Hochformat\" of @D && the hilite of button \"Querformat\" of @D"
                       " && the hilite of button \"A4\" of @D && the hilite of button \"Letter\" of @D\n"
                       "  send \"escapeKey\" to @D\n",
                       "false true false true\n[Cancel]\n"});
    RunCases(t_cases);
}

// The driver reads the print properties after the dialog has closed, in the same run, so the
// values must have reached the program and not just the fields. The empty answer marks success, as
// a cancel would give "[Cancel]".
TEST(DialogStacks, PrintStacksSetThePrintPropertiesOnOk)
{
    RunCases({
        {"print dialog", "print-dialog.kwxs", "Print Dialog", "\"answer printer\"",
         "  put 2 into field \"Kopien\" of @D\n  put \"1-2\" into field \"Seiten\" of @D\n"
         "  send \"mouseUp\" to button \"Drucken\" of @D\n  put the printCopies && the printRanges\n",
         "2 1-2\n[]\n"},
        {"page setup", "page-setup-dialog.kwxs", "Page Setup Dialog", "\"answer pagesetup\"",
         "  send \"mouseUp\" to button \"Querformat\" of @D\n  send \"mouseUp\" to button \"OK\" of @D\n"
         "  put the printPaperOrientation\n",
         "landscape\n[]\n"},
    });
}

// A request without a title shows a German one, never the stack's name; and
// no dialog shrinks below the size its buttons are laid out to.
TEST(DialogStacks, UntitledRequestsShowAGermanTitleAndKeepTheirSize)
{
    // Label, then whether width and height equal their minimum. Escape follows in each case, so
    // the last line is that dialog's own cancel value: empty, one U+0000 or "Cancel".
    const std::string t_show = "  put the label of @D && (the minWidth of @D = the width of @D) && "
                               "(the minHeight of @D = the height of @D)\n  send \"escapeKey\" to @D\n";
    // The items of FileData after the request word, with title, prompt, filter and types all empty
    // and only the folder given.
    const std::string t_file = "z & z & \"\" & z & \"\" & z & tOrdner & z";
    // Two z in a row leave the title empty; the print requests have no title item at all. One
    // stack can have several default titles, chosen by the request word: "answer" gives "Hinweis"
    // and "answer error" gives "Fehler". "\xF6" is kept apart from "ffnen" because the two f would
    // otherwise be read as part of the hex escape.
    RunCases({
        {"an answer", "answer-dialog.kwxs", "Answer Dialog", "\"answer\" & z & z & \"Fertig.\"", t_show,
         "Hinweis true true\n[]\n"},
        {"an error", "answer-dialog.kwxs", "Answer Dialog", "\"answer error\" & z & z & \"Fehlt.\"", t_show,
         "Fehler true true\n[]\n"},
        {"a question", "ask-dialog.kwxs", "Ask Dialog", "\"ask question\" & z & z & \"Name?\"", t_show,
         "Eingabe true true\n[<0>]\n"},
        {"a password", "ask-dialog.kwxs", "Ask Dialog", "\"ask password\" & z & z & \"Kennwort?\"", t_show,
         "Kennwort true true\n[<0>]\n"},
        {"a colour", "color-chooser.kwxs", "Color Chooser", "\"answer color\" & z & z & \"1,2,3\"", t_show,
         "Farbe w\xE4hlen true true\n[]\n"},
        {"a file to open", "file-selector.kwxs", "File Selector", "\"answer file\" & " + t_file, t_show,
         "Datei \xF6" "ffnen true true\n[]\n"},
        {"a file to save", "file-selector.kwxs", "File Selector", "\"ask file\" & " + t_file, t_show,
         "Datei sichern true true\n[]\n"},
        {"a folder", "file-selector.kwxs", "File Selector", "\"answer folder\" & " + t_file, t_show,
         "Ordner w\xE4hlen true true\n[]\n"},
        {"the printer", "print-dialog.kwxs", "Print Dialog", "\"answer printer\"", t_show,
         "Drucken true true\n[Cancel]\n"},
        {"the page", "page-setup-dialog.kwxs", "Page Setup Dialog", "\"answer pagesetup\"", t_show,
         "Seite einrichten true true\n[Cancel]\n"},
    });
}

}  // namespace
