// Every text a pupil can see, read from the stacks as the build made them: a
// headless run walks the trainer's main stack and the six dialog stacks
// (shown a request of every kind they serve) and lists window titles, button
// labels (or the names shown in their place), menu items, field texts and
// tooltips on every card, and the texts the scripts put into answer and ask
// dialogs. None may be English ("OK" is what desktops say too), and umlauts
// must come through as themselves.

#include "tests/scripts/trainer/trainer-run-support.h"
#include "tests/support/script-run-support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using script_run::Outcome;

// Words an English interface leaks; none of them is a German word.
const char *const kEnglishWords[] = {
    "Cancel",   "Answer",   "Ask",      "Print",       "Printer", "File",     "Files",    "Color",  "Colour",
    "Page",     "Pages",    "Setup",    "Dialog",      "Yes",     "No",       "Button",   "Field",  "Card",
    "Stack",    "Open",     "Save",     "Quit",        "Untitled", "Error",   "Warning",  "Question", "Information",
    "Help",     "Close",    "Copies",   "Collate",     "Portrait", "Landscape", "Scale",  "Red",    "Green",
    "Blue",     "Folder",   "Up",       "Choose",      "Select",  "Browse",   "Level",    "Task",   "Check",
    "Next",     "Result",   "Results",  "Score",       "Time",    "Right",    "Wrong",    "Number", "Hunt",
    "Exercise", "Subtraction", "Multiplication", "Done", "Please", "Enter",   "Try",      "Again",  "Destination",
    "Orientation", "Paper", "Preview",  "Apply",       "Password", "Input",   "Message",  "Title",  "Settings",
    "Options",  "Edit",     "View",     "Window",      "About",   "Exit",     "Copy",     "Paste",  "Delete",
    "New",      "Show",     "Hide",     "Play",        "Game",    "Overview", "Correct",  "Print to File",
};

// The dialog requests each dialog stack is walked with: its file and the
// dialog data (z is U+0000), untitled so the stack's own words show.
struct Request
{
    const char *file;
    const char *stack;
    const char *data;
};

const Request kRequests[] = {
    {"answer-dialog.kwxs", "Answer Dialog", "\"answer\" & z & z & \"Text\""},
    {"answer-dialog.kwxs", "Answer Dialog", "\"answer information\" & z & z & \"Text\""},
    {"answer-dialog.kwxs", "Answer Dialog", "\"answer question\" & z & z & \"Text\""},
    {"answer-dialog.kwxs", "Answer Dialog", "\"answer warning\" & z & z & \"Text\""},
    {"answer-dialog.kwxs", "Answer Dialog", "\"answer error\" & z & z & \"Text\""},
    {"ask-dialog.kwxs", "Ask Dialog", "\"ask\" & z & z & \"Text\""},
    {"ask-dialog.kwxs", "Ask Dialog", "\"ask password\" & z & z & \"Text\""},
    {"file-selector.kwxs", "File Selector", "\"answer file\" & z & z & \"Text\" & z & z & tOrdner & z"},
    {"file-selector.kwxs", "File Selector", "\"ask file\" & z & z & \"Text\" & z & z & tOrdner & z"},
    {"file-selector.kwxs", "File Selector", "\"answer folder\" & z & z & \"Text\" & z & z & tOrdner & z"},
    {"color-chooser.kwxs", "Color Chooser", "\"answer color\" & z & z & \"1,2,3\""},
    {"print-dialog.kwxs", "Print Dialog", "\"answer printer\""},
    {"page-setup-dialog.kwxs", "Page Setup Dialog", "\"answer pagesetup\""},
};

// Writes "what<TAB>text" lines as UTF-8, a text's lines joined with " / ".
const char kLister[] = R"(
on melde pWas, pText
  if pText is empty then exit melde
  replace return with " / " in pText
  write textEncode(pWas & tab & pText & return, "UTF-8") to stdout
end melde

on zeigeStapel pStapel
  -- An unlabelled window shows the stack's name.
  if the label of stack pStapel is empty then melde "Titel", the short name of stack pStapel
  else melde "Titel", the label of stack pStapel
  melde "Skript", the script of stack pStapel
  repeat with c = 1 to the number of cards of stack pStapel
    melde "Skript", the script of card c of stack pStapel
    repeat with i = 1 to the number of controls of card c of stack pStapel
      put the long id of control i of card c of stack pStapel into tTeil
      melde "Tipp", the toolTip of tTeil
      melde "Skript", the script of tTeil
      if not the visible of tTeil then next repeat
      switch word 1 of the name of tTeil
        case "button"
          if the showName of tTeil then
            if the label of tTeil is empty then melde "Knopf", the short name of tTeil
            else melde "Knopf", the label of tTeil
          end if
          if the style of tTeil is "menu" then melde "Menü", the text of tTeil
          break
        case "field"
          melde "Feld", the text of tTeil
          break
        case "group"
          if the showName of tTeil then melde "Gruppe", the label of tTeil
          break
      end switch
    end repeat
  end repeat
end zeigeStapel
)";

// The file selector lists `folder`, which holds one file.
std::string ListerScript(const std::string &folder)
{
    std::string t_body = "  put numToCodepoint(0) into z\n"
                         "  put \"" + folder + "\" into tOrdner\n"
                         "  go stack \"" + trainer_desktop::BuiltStackPath() + "\"\n"
                         "  zeigeStapel \"Kopfrechentrainer\"\n";
    for (const Request &t_request : kRequests)
        t_body += "  go stack \"" + std::string(RUNVANE_SOURCE_DIR) + "/app/dialogs/" + t_request.file + "\"\n" +
                  "  set the dialogData to " + t_request.data + "\n" +
                  "  send \"preOpenStack\" to stack \"" + t_request.stack + "\"\n" +
                  "  zeigeStapel \"" + t_request.stack + "\"\n";
    return "\xEF\xBB\xBFscript \"Beschriftungen\"\n" + script_run::StartUp(t_body + "  quit 0\n", kLister);
}

struct Shown
{
    std::string what;
    std::string text;
};

// What the lister found. Of a script, only the quoted texts of its answer
// and ask statements are shown.
std::vector<Shown> ShownTexts(const std::string &listing)
{
    std::vector<Shown> t_shown;
    std::istringstream t_lines(listing);
    std::string t_line;
    const std::regex t_asks("(^| / |\\bthen |\\belse )\\s*(answer|ask)\\b[^/]*");
    const std::regex t_quoted("\"([^\"]*)\"");
    while (std::getline(t_lines, t_line))
    {
        size_t t_tab = t_line.find('\t');
        if (t_tab == std::string::npos)
            continue;
        std::string t_what = t_line.substr(0, t_tab), t_text = t_line.substr(t_tab + 1);
        if (t_what != "Skript")
        {
            t_shown.push_back({t_what, t_text});
            continue;
        }
        for (std::sregex_iterator t_ask(t_text.begin(), t_text.end(), t_asks), t_end; t_ask != t_end; ++t_ask)
        {
            std::string t_statement = t_ask->str();
            // A comment is not shown.
            t_statement = t_statement.substr(0, t_statement.find("--"));
            for (std::sregex_iterator t_quote(t_statement.begin(), t_statement.end(), t_quoted); t_quote != t_end;
                 ++t_quote)
                t_shown.push_back({"Dialogtext", (*t_quote)[1].str()});
        }
    }
    return t_shown;
}

bool HasWord(const std::string &text, const std::string &word)
{
    return std::regex_search(text, std::regex("(^|[^A-Za-z\xC3\x80-\xC3\xBF])" + word + "($|[^A-Za-z\xC3\x80-\xC3\xBF])",
                                              std::regex::icase));
}

TEST(TrainerLabels, NoEnglishWordAndEveryUmlautIntact)
{
    script_run::ScratchFolder t_folder;
    std::ofstream(t_folder.path + "/aufgaben.txt") << "1 + 1\n";
    Outcome t_outcome = script_run::RunScriptIn(t_folder.path, ListerScript(t_folder.path));
    ASSERT_EQ(t_outcome.error, "");
    std::vector<Shown> t_shown = ShownTexts(t_outcome.out);
    std::set<std::string> t_texts;
    for (const Shown &t_one : t_shown)
        t_texts.insert(t_one.text);
    // The walk reached the main window, the dialogs and the scripts' texts.
    for (const char *t_expected : {"Kopfrechentrainer", "Drucken", "Abbrechen", "Farbe w\xC3\xA4hlen"})
        EXPECT_EQ(t_texts.count(t_expected), 1u) << t_expected << "\n" << t_outcome.out;
    bool t_asked = false;
    for (const Shown &t_one : t_shown)
        t_asked = t_asked || t_one.what == "Dialogtext";
    EXPECT_TRUE(t_asked) << t_outcome.out;

    bool t_umlaut = false;
    for (const Shown &t_one : t_shown)
    {
        SCOPED_TRACE(t_one.what + ": " + t_one.text);
        for (const char *t_word : kEnglishWords)
            EXPECT_FALSE(HasWord(t_one.text, t_word)) << t_word;
        // UTF-8 read as Latin-1 ("Ã¼" for "ü"), a lost character, a
        // character that did not convert.
        EXPECT_EQ(t_one.text.find("\xC3\x83"), std::string::npos);
        EXPECT_EQ(t_one.text.find("\xC3\x82"), std::string::npos);
        EXPECT_EQ(t_one.text.find("\xEF\xBF\xBD"), std::string::npos);
        EXPECT_FALSE(std::regex_search(t_one.text, std::regex("[A-Za-z]\\?[a-z]")));
        for (const char *t_letter : {"\xC3\xA4", "\xC3\xB6", "\xC3\xBC", "\xC3\x84", "\xC3\x96", "\xC3\x9C", "\xC3\x9F"})
            t_umlaut = t_umlaut || t_one.text.find(t_letter) != std::string::npos;
    }
    // Umlauts are there to be checked: the trainer's German has them.
    EXPECT_TRUE(t_umlaut);
}

}  // namespace
