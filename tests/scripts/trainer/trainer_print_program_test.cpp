// The trainer's printout. A driver plays one exercise on the built stack and
// prints through the capsule's print dialog on A4 and on Letter; the PDF holds
// the title, the date and the tally and time, all within the page's right
// margin. A print that fails tells the pupil. The deliverable itself, under a
// German and an English desktop, prints through GTK's dialog to the file
// printer, whatever GTK calls it.

#include "tests/scripts/trainer/trainer-run-support.h"
#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

using desktop_run::AwaitOutput;
using script_run::CommandOutput;
using script_run::Outcome;
using script_run::ScratchFolder;
using trainer_desktop::AwaitStart;
using trainer_desktop::AwaitWindow;
using trainer_desktop::FirstAdditionTask;
using trainer_desktop::PrintingDriver;
using trainer_desktop::Task;
using trainer_desktop::TrainerRun;

// Today as the printout's title gives it.
std::string Today()
{
    time_t t_now = time(nullptr);
    char t_text[16];
    strftime(t_text, sizeof t_text, "%d.%m.%Y", localtime(&t_now));
    return t_text;
}

// The page size pdfinfo gives, "595 x 842".
std::string PageSize(const std::string &pdf)
{
    std::string t_info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    size_t t_at = t_info.find("Page size:");
    if (t_at == std::string::npos)
        return "(none)";
    t_at = t_info.find_first_not_of(' ', t_at + 10);
    return t_info.substr(t_at, t_info.find(" pts", t_at) - t_at);
}

// The right edge of what the first page shows, in points: the page drawn at
// 72 dpi, bounded where it stops being white.
int InkRight(const std::string &pdf)
{
    std::string t_box = CommandOutput("pdftoppm -r 72 -f 1 -l 1 -png '" + pdf +
                                      "' 2>/dev/null | convert png:- -format '%@' info: 2>/dev/null");
    int t_width = 0, t_height = 0, t_x = 0, t_y = 0;
    if (sscanf(t_box.c_str(), "%dx%d+%d+%d", &t_width, &t_height, &t_x, &t_y) != 4)
        return -1;
    return t_x + t_width;
}

// The printout holds the title with the date and the exercise's tally and
// time, and what it shows ends inside the right margin (72 points) of the
// page, beyond its middle.
void ExpectLaidOut(const std::string &pdf, const std::string &exercise, int page_width)
{
    std::string t_text = CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(t_text.find("Kopfrechentrainer \xE2\x80\x93 Ergebnisse vom " + Today()), std::string::npos) << t_text;
    EXPECT_NE(t_text.find(exercise + ": Richtig: 1, Falsch: 0, Zeit 00:0"), std::string::npos) << t_text;
    int t_right = InkRight(pdf);
    EXPECT_LE(t_right, page_width - 72 + 1) << t_text;
    EXPECT_GT(t_right, page_width / 2) << t_text;
}

TEST(TrainerPrint, ResultsAreLaidOutToThePaper)
{
    testsupport::XvfbServer t_server;
    ASSERT_TRUE(t_server.running()) << t_server.error();
    struct Paper
    {
        const char *name;
        int width;
        int height;
    } const kPapers[] = {{"A4", 595, 842}, {"Letter", 612, 792}};
    for (const Paper &t_paper : kPapers)
    {
        SCOPED_TRACE(t_paper.name);
        ScratchFolder t_folder;
        std::string t_pdf = t_folder.path + "/ergebnisse.pdf";
        Outcome t_outcome = script_run::RunScriptIn(
            t_folder.path,
            PrintingDriver(t_pdf,
                           "  set the printPaperSize to " + std::to_string(t_paper.width) + "," +
                               std::to_string(t_paper.height) + "\n",
                           ""),
            nullptr, "treiber.kwxs", {});
        EXPECT_EQ(t_outcome.out, "gedruckt\n");
        EXPECT_EQ(t_outcome.error, "");
        EXPECT_EQ(PageSize(t_pdf), std::to_string(t_paper.width) + " x " + std::to_string(t_paper.height));
        ExpectLaidOut(t_pdf, "Subtraktion Stufe 1", t_paper.width);
    }
}

// A file that cannot be written: the answer dialog says so, and the driver
// reads its message before it answers.
TEST(TrainerPrint, AFailedPrintTellsThePupil)
{
    testsupport::XvfbServer t_server;
    ASSERT_TRUE(t_server.running()) << t_server.error();
    ScratchFolder t_folder;
    Outcome t_outcome = script_run::RunScriptIn(
        t_folder.path,
        PrintingDriver(t_folder.path + "/fehlt/ergebnisse.pdf",
                       "  send \"lies\" to me in 200 milliseconds\n",
                       "on lies\n"
                       "  if field \"Meldung\" of stack \"Answer Dialog\" contains \"Drucken\" then\n"
                       "    write \"gemeldet \" & field \"Meldung\" of stack \"Answer Dialog\" & return to stdout\n"
                       "    send \"returnKey\" to stack \"Answer Dialog\"\n"
                       "  else\n"
                       "    send \"lies\" to me in 50 milliseconds\n"
                       "  end if\n"
                       "end lies\n"),
        nullptr, "treiber.kwxs", {});
    EXPECT_EQ(t_outcome.out.substr(0, 9), "gemeldet ") << t_outcome.out;
    EXPECT_NE(t_outcome.out.find("Drucken hat nicht geklappt"), std::string::npos) << t_outcome.out;
    EXPECT_NE(t_outcome.out.find("gedruckt\n"), std::string::npos) << t_outcome.out;
    EXPECT_FALSE(std::filesystem::exists(t_folder.path + "/fehlt/ergebnisse.pdf"));
}

// The deliverable under a desktop language: the first addition answered, then
// "Ergebnisse drucken" of "Start" (60,270 to 315,320) opens GTK's dialog,
// whose first row is the file printer; the key of its print button is the
// language's. The file lands in the scratch folder, both the home and the
// working folder.
TEST(TrainerPrint, TheDesktopPrintsToTheFilePrinterInEitherLanguage)
{
    struct Desktop
    {
        const char *lang;
        const char *print_key;
    } const kDesktops[] = {{"de_DE.UTF-8", "alt+d"}, {"C", "alt+p"}};
    Task t_task = FirstAdditionTask();
    ASSERT_FALSE(t_task.answer.empty());
    char t_cwd[4096];
    ASSERT_NE(getcwd(t_cwd, sizeof t_cwd), nullptr);
    const char *t_home = getenv("HOME");
    const std::string t_saved_home = t_home != nullptr ? t_home : "";
    for (const Desktop &t_desktop : kDesktops)
    {
        SCOPED_TRACE(t_desktop.lang);
        testsupport::XvfbServer t_server{24, 1024, 768};
        ASSERT_TRUE(t_server.running()) << t_server.error();
        ScratchFolder t_folder;
        std::filesystem::create_directories(t_folder.path + "/.local/share");
        setenv("HOME", t_folder.path.c_str(), 1);
        setenv("LANG", t_desktop.lang, 1);
        ASSERT_EQ(chdir(t_folder.path.c_str()), 0);
        TrainerRun t_trainer;
        ASSERT_EQ(chdir(t_cwd), 0);
        unsetenv("LANG");
        setenv("HOME", t_saved_home.c_str(), 1);
        ASSERT_FALSE(t_trainer.window.empty());

        // Any window beside the trainer's is the dialog it opened.
        auto t_dialog = [&]() {
            std::string t_search = "xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx '" +
                                   t_trainer.window + "' | head -1";
            std::string t_found =
                AwaitOutput(t_trainer.run(), t_search, [](const std::string &out) { return !out.empty(); });
            return t_found.substr(0, t_found.find('\n'));
        };
        auto t_listed = [](const std::string &window) {
            return "xdotool search --onlyvisible --name '.' 2>/dev/null | grep -x '" + window + "'";
        };
        auto t_shows = [&](const std::string &window) { return !CommandOutput(t_listed(window)).empty(); };

        ASSERT_LT(AwaitStart(t_trainer.run(), t_trainer.window), desktop_run::kImageTolerance);
        t_trainer.click(120, 145);
        std::string t_level = t_dialog();
        ASSERT_FALSE(t_level.empty()) << "no level choice";
        // "Stufe 1" at 114,116 to 204,146 of the level choice.
        t_trainer.click(159, 131, t_level);
        ASSERT_EQ(AwaitOutput(t_trainer.run(), t_listed(t_level), [](const std::string &out) { return out.empty(); }),
                  "")
            << "the level choice stays open";
        t_trainer.click(390, 65);
        CommandOutput("xdotool type --delay 20 '" + t_task.answer + "'");
        CommandOutput("xdotool key Return");
        // "Zur Übersicht" (420,110 to 600,150), then "Ergebnisse drucken".
        t_trainer.click(510, 130);
        ASSERT_LT(AwaitStart(t_trainer.run(), t_trainer.window), desktop_run::kImageTolerance);
        t_trainer.click(187, 295);
        std::string t_print = t_dialog();
        ASSERT_FALSE(t_print.empty()) << "no print dialog";

        // GTK fills its dialog in while it already shows, so input sent too
        // early can go nowhere: it is sent again while the dialog stays.
        for (int t_attempt = 0; t_attempt < 3 && t_shows(t_print) && t_trainer.run().timeLeft(); t_attempt++)
        {
            CommandOutput("xdotool windowfocus --sync " + t_print + " mousemove --window " + t_print +
                          " 80 94 click 1 key " + t_desktop.print_key);
            const time_t t_limit = time(nullptr) + 6;
            while (time(nullptr) < t_limit && t_shows(t_print))
            {
            }
        }
        std::string t_find_pdf = "find '" + t_folder.path + "' -name '*.pdf' | head -1";
        std::string t_text =
            AwaitOutput(t_trainer.run(), t_find_pdf + " | xargs -r -I{} pdftotext {} - 2>/dev/null",
                        [](const std::string &out) { return out.find("Richtig") != std::string::npos; });
        ASSERT_NE(t_text.find("Richtig"), std::string::npos) << "no file printed";
        std::string t_pdf = CommandOutput(t_find_pdf);
        t_pdf.pop_back();
        ExpectLaidOut(t_pdf, "Addition Stufe 1", atoi(PageSize(t_pdf).c_str()));
    }
}

}  // namespace
