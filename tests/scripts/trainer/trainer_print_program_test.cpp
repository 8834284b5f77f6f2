// The trainer's printout. A driver plays one exercise on the built stack and
// prints through the capsule's print dialog on A4 and on Letter, under German
// and English desktops; the PDF holds the title, the date and the tally and
// time, all within the page's right margin. A print that fails tells the
// pupil. The deliverable itself, under a German and an English desktop, shows
// its own German print dialog, which prints to a PDF file, on A4 unless told
// otherwise.

#include "tests/scripts/trainer/trainer-run-support.h"
#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>

namespace
{

using desktop_run::AwaitOutput;
using script_run::CommandOutput;
using script_run::Outcome;
using script_run::ScratchFolder;
using trainer_desktop::AwaitStart;
using trainer_desktop::AwaitWindow;
using trainer_desktop::MinimumOf;
using trainer_desktop::PrintingDriver;
using trainer_desktop::TitleOf;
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

// The printout holds the title with the date and, unless `exercise` is
// empty, the table as the results card shows it: the heading row, then the
// exercise's row with its tally (one right, none wrong) and its time; what
// it shows ends inside the right margin (72 points) of the page, beyond its
// middle.
void ExpectLaidOut(const std::string &pdf, const std::string &exercise, int page_width)
{
    std::string t_text = CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(t_text.find("Kopfrechentrainer \xE2\x80\x93 Ergebnisse vom " + Today()), std::string::npos) << t_text;
    if (!exercise.empty())
    {
        EXPECT_TRUE(std::regex_search(t_text, std::regex("\xC3\x9C" "bung +Richtig +Falsch +Zeit\n"))) << t_text;
        EXPECT_TRUE(std::regex_search(t_text, std::regex(exercise + " +1 +0 +\\d\\d:\\d\\d\n"))) << t_text;
    }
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
        const char *lang;
    } const kPapers[] = {{"A4", 595, 842, "de_DE.UTF-8"}, {"Letter", 612, 792, "C"}, {"A4", 595, 842, "C.UTF-8"}};
    for (const Paper &t_paper : kPapers)
    {
        SCOPED_TRACE(std::string(t_paper.name) + " " + t_paper.lang);
        setenv("LANG", t_paper.lang, 1);
        ScratchFolder t_folder;
        std::string t_pdf = t_folder.path + "/ergebnisse.pdf";
        Outcome t_outcome = script_run::RunScriptIn(
            t_folder.path,
            PrintingDriver(t_pdf,
                           "  set the printPaperSize to " + std::to_string(t_paper.width) + "," +
                               std::to_string(t_paper.height) + "\n",
                           ""),
            nullptr, "treiber.kwxs", {});
        unsetenv("LANG");
        EXPECT_EQ(t_outcome.out, "gedruckt\n");
        EXPECT_EQ(t_outcome.error, "");
        EXPECT_EQ(PageSize(t_pdf), std::to_string(t_paper.width) + " x " + std::to_string(t_paper.height));
        ExpectLaidOut(t_pdf, "Subtraktion \xE2\x80\x93 Stufe 1", t_paper.width);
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

// Where a button of the built stack's card sits, "x y" in the window.
std::string LocationOf(const std::string &button, const std::string &card)
{
    Outcome t_outcome = script_run::RunScript(
        "\xEF\xBB\xBFscript \"Ort\"\n" +
        script_run::StartUp("  go stack \"" + trainer_desktop::BuiltStackPath() + "\"\n"
                            "  put the loc of button \"" + button + "\" of card \"" + card +
                            "\" of stack \"Kopfrechentrainer\"\n"
                            "  quit 0\n"));
    std::string t_loc = t_outcome.out.substr(0, t_outcome.out.find('\n'));
    std::replace(t_loc.begin(), t_loc.end(), ',', ' ');
    return t_loc;
}

// The deliverable under a German and two English desktops (the C locales:
// no other is installed everywhere): "Ergebnisse
// drucken" of "Start" opens the trainer's own print dialog, titled in
// German whatever the desktop's language, and its "PDF-Datei" writes the
// printout into the home folder.
TEST(TrainerPrint, TheDeliverablePrintsToAPdfFileInEitherLanguage)
{
    const std::string t_print = LocationOf("Ergebnisse drucken", "Start");
    ASSERT_NE(t_print.find(' '), std::string::npos) << t_print;
    const char *t_home = getenv("HOME");
    const std::string t_saved_home = t_home != nullptr ? t_home : "";
    for (const char *t_lang : {"de_DE.UTF-8", "C", "C.UTF-8"})
    {
        SCOPED_TRACE(t_lang);
        testsupport::XvfbServer t_server{24, 1024, 768};
        ASSERT_TRUE(t_server.running()) << t_server.error();
        ScratchFolder t_folder;
        setenv("HOME", t_folder.path.c_str(), 1);
        setenv("LANG", t_lang, 1);
        TrainerRun t_trainer;
        unsetenv("LANG");
        setenv("HOME", t_saved_home.c_str(), 1);
        ASSERT_FALSE(t_trainer.window.empty());
        ASSERT_LT(AwaitStart(t_trainer.run(), t_trainer.window), desktop_run::kImageTolerance);
        CommandOutput("xdotool mousemove --window " + t_trainer.window + " " + t_print + " click 1");
        std::string t_dialog = AwaitWindow(t_trainer.run(), "Drucken");
        ASSERT_FALSE(t_dialog.empty()) << "no print dialog";
        EXPECT_EQ(TitleOf(t_dialog), "Drucken");
        EXPECT_GT(MinimumOf(t_dialog).width, 0);
        // "PDF-Datei" at 248,28 to 368,52 of the dialog, then its default.
        CommandOutput("xdotool mousemove --window " + t_dialog + " 300 40 click 1");
        CommandOutput("xdotool windowfocus --sync " + t_dialog + " key Return");
        std::string t_pdf = t_folder.path + "/Ergebnisse.pdf";
        std::string t_text =
            AwaitOutput(t_trainer.run(), "pdftotext '" + t_pdf + "' - 2>/dev/null",
                        [](const std::string &out) { return out.find("Ergebnisse vom") != std::string::npos; });
        ASSERT_NE(t_text.find("Ergebnisse vom"), std::string::npos) << "no file printed";
        // German paper unless the dialog is told otherwise.
        EXPECT_EQ(PageSize(t_pdf), "595 x 842");
        ExpectLaidOut(t_pdf, "", 595);
    }
}

}  // namespace
