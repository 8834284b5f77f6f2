// The six dialog stacks the trainer carries, in real windows: a small stack
// opens each as a script does, and the dialog shows a German title, sits
// centred over the window that opened it (over the screen when none shows),
// keeps its size as its minimum, answers its default on Return and cancels
// on Escape. A long message makes the answer dialog grow, but never off the
// screen.

#include "tests/scripts/trainer/trainer-run-support.h"
#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using script_run::CommandOutput;
using script_run::ScratchFolder;
using trainer_desktop::AwaitWindow;
using trainer_desktop::Box;
using trainer_desktop::BoxOf;
using trainer_desktop::MinimumOf;
using trainer_desktop::TitleOf;

// The opening window's place; the screen is 1024x768.
constexpr Box kOpener{100, 80, 640, 480};

struct DialogCase
{
    const char *what;
    // Statements that ask; "FOLDER" is the scratch folder.
    const char *request;
    const char *title;
    // What the request leaves in it and the result ("it|result") after
    // Return and after Escape.
    const char *on_return;
    const char *on_escape;
};

const DialogCase kDialogs[] = {
    {"answer", "answer question \"Möchtest du aufhören?\" with \"Nein\" or \"Ja\"", "Frage", "Ja|", "|Cancel"},
    {"ask", "ask \"Wie heißt du?\" with \"Anna\"", "Eingabe", "Anna|", "|Cancel"},
    {"file selector",
     "set the systemFileSelector to false\n  answer file \"Welche Datei?\" with \"FOLDER/aufgaben.txt\"",
     "Datei öffnen", "FOLDER/aufgaben.txt|", "|Cancel"},
    {"colour chooser", "set the systemColorSelector to false\n  answer color with \"44,110,180\"", "Farbe wählen",
     "44,110,180|", "|Cancel"},
    {"print dialog", "set the systemPrintSelector to false\n  answer printer", "Drucken", "|", "Cancel|Cancel"},
    {"page setup", "set the systemPrintSelector to false\n  answer page setup", "Seite einrichten", "|",
     "Cancel|Cancel"},
};

std::string Replaced(std::string text, const std::string &what, const std::string &with)
{
    for (size_t t_at = text.find(what); t_at != std::string::npos; t_at = text.find(what, t_at + with.size()))
        text.replace(t_at, what.size(), with);
    return text;
}

// The handler that asks and tells what came back; `start` sends it once the
// script starts.
std::string AskingScript(const std::string &request, const char *start = "openStack")
{
    return "on " + std::string(start) + "\n"
           "  send \"frage\" to me in 10 milliseconds\n"
           "end " + start + "\n"
           "on frage\n"
           "  " + request + "\n"
           "  put the result into tErgebnis\n"
           "  write \"antwort \" & it & \"|\" & tErgebnis & return to stdout\n"
           "end frage\n";
}

class TrainerDialogWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        std::ofstream(m_folder.path + "/aufgaben.txt") << "1 + 1\n";
    }

    // A stack at kOpener that asks; the dialog's window once it shows.
    std::string open(const std::string &request)
    {
        std::string t_request = Replaced(request, "FOLDER", m_folder.path);
        m_run.emplace(MakeStack(m_folder.path,
                                "  set the rect of stack \"Quiz\" to " + std::to_string(kOpener.x) + "," +
                                    std::to_string(kOpener.y) + "," + std::to_string(kOpener.x + kOpener.width) +
                                    "," + std::to_string(kOpener.y + kOpener.height) + "\n"
                                    "  set the label of stack \"Quiz\" to \"Übung\"\n",
                                AskingScript(t_request)));
        return AwaitWindow(*m_run, m_title);
    }

    // The key sent to the dialog, then what the asking script was given.
    std::optional<std::string> answer(const std::string &window, const char *key)
    {
        CommandOutput("xdotool windowfocus --sync " + window + " key " + key);
        std::optional<std::string> t_line = m_run->awaitLine("antwort ");
        if (t_line)
            *t_line = Replaced(*t_line, m_folder.path, "FOLDER");
        return t_line;
    }

    testsupport::XvfbServer m_server{24, 1024, 768};
    ScratchFolder m_folder;
    std::optional<DesktopRun> m_run;
    std::string m_title;
};

TEST_F(TrainerDialogWindows, EachIsTitledInGermanCentredAndAnswersReturnAndEscape)
{
    for (const DialogCase &c : kDialogs)
    {
        for (const char *t_key : {"Return", "Escape"})
        {
            SCOPED_TRACE(std::string(c.what) + ", " + t_key);
            m_title = c.title;
            std::string t_dialog = open(c.request);
            ASSERT_FALSE(t_dialog.empty()) << "no window titled " << c.title;
            EXPECT_EQ(TitleOf(t_dialog), c.title);
            Box t_box = BoxOf(t_dialog);
            EXPECT_NEAR(t_box.centreX(), kOpener.centreX(), 2);
            EXPECT_NEAR(t_box.centreY(), kOpener.centreY(), 2);
            // Laid out to its size, so that is its least.
            EXPECT_EQ(MinimumOf(t_dialog).width, t_box.width);
            EXPECT_EQ(MinimumOf(t_dialog).height, t_box.height);
            EXPECT_GE(t_box.width, 300);
            EXPECT_EQ(answer(t_dialog, t_key), std::string(t_key[0] == 'R' ? c.on_return : c.on_escape));
        }
    }
}

// A short message, a long one, and one far too long for the screen: the
// window grows with the text, wraps it at a readable width and stays on the
// screen, its buttons in view.
TEST_F(TrainerDialogWindows, TheAnswerDialogIsSizedToItsMessage)
{
    std::string t_long;
    for (int i = 0; i < 6; i++)
        t_long += "Rechne jede Aufgabe im Kopf und tippe das Ergebnis ein. ";
    std::string t_huge;
    for (int i = 0; i < 60; i++)
        t_huge += t_long;
    m_title = "Hinweis";
    Box t_boxes[3];
    int t_index = 0;
    for (const std::string &t_message : {std::string("Fertig!"), t_long, t_huge})
    {
        SCOPED_TRACE(t_message.size());
        std::string t_dialog = open("answer information \"" + t_message + "\"");
        ASSERT_FALSE(t_dialog.empty());
        Box t_box = BoxOf(t_dialog);
        EXPECT_GE(t_box.x, 0);
        EXPECT_GE(t_box.y, 0);
        EXPECT_LE(t_box.x + t_box.width, 1024);
        EXPECT_LE(t_box.y + t_box.height, 768);
        EXPECT_EQ(MinimumOf(t_dialog).height, t_box.height);
        t_boxes[t_index++] = t_box;
        EXPECT_EQ(answer(t_dialog, "Return"), "OK|");
    }
    EXPECT_GT(t_boxes[1].width, t_boxes[0].width);
    EXPECT_GT(t_boxes[1].height, t_boxes[0].height);
    // Wrapped, not one endless line.
    EXPECT_LE(t_boxes[1].width, 640);
    EXPECT_GT(t_boxes[2].height, t_boxes[1].height);
}

// Opened by a script with no window of its own, the dialog sits in the
// middle of the screen.
TEST_F(TrainerDialogWindows, WithoutAnOpeningWindowTheScreenIsTheCentre)
{
    std::string t_script = m_folder.path + "/frage.kwxs";
    std::ofstream(t_script) << "script \"Frage\"\n" + AskingScript("answer \"Fertig!\" with \"Gut\"", "startUp");
    m_run.emplace(t_script);
    m_title = "Hinweis";
    std::string t_dialog = AwaitWindow(*m_run, m_title);
    ASSERT_FALSE(t_dialog.empty());
    Box t_box = BoxOf(t_dialog);
    EXPECT_NEAR(t_box.centreX(), 512, 2);
    EXPECT_NEAR(t_box.centreY(), 384, 2);
    EXPECT_EQ(answer(t_dialog, "Return"), "Gut|");
}

}  // namespace
