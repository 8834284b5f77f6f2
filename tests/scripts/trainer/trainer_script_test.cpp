// The mental-arithmetic trainer the program carries: its capsule, the main
// stack the build makes, and the cards driven by scripts that open the built
// stack with a fixed random seed: headless, but for printing, which needs the
// desktop printer.

#include "tests/scripts/trainer/trainer-run-support.h"
#include "tests/support/script-run-support.h"
#include "tests/support/xvfb.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <utility>

namespace
{

using namespace script_run;

std::string FileBytes(const std::string &path)
{
    std::ifstream t_stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(t_stream), std::istreambuf_iterator<char>());
}

std::string BuildFolder()
{
    std::string t_program = ProgramPath();
    return t_program.substr(0, t_program.rfind('/'));
}

std::string TrainerStackPath()
{
    return BuildFolder() + "/project/Kopfrechentrainer.kwx";
}

// Scripts with umlauts are UTF-8 and say so with the byte-order mark.
std::string Utf8Script(const std::string &text)
{
    return "\xEF\xBB\xBF" + text;
}

// A driver that opens the built trainer on card `card` with the seed.
std::string TrainerDriver(const std::string &body, const std::string &handlers = "", int seed = 4711)
{
    return Utf8Script("script \"Treiber\"\n" +
                      StartUp("  go stack \"" + TrainerStackPath() + "\"\n"
                              "  set the defaultStack to \"Kopfrechentrainer\"\n"
                              "  set the randomSeed to " + std::to_string(seed) + "\n" + body,
                              handlers));
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> t_lines;
    std::istringstream t_stream(text);
    std::string t_line;
    while (std::getline(t_stream, t_line))
        t_lines.push_back(t_line);
    return t_lines;
}

struct Record
{
    uint32_t type;
    std::string payload;
};

// The records of a capsule, read the way the engine reads them.
bool InflateCapsule(const std::string &compressed, std::vector<Record> &r_records)
{
    z_stream t_stream{};
    if (inflateInit2(&t_stream, -15) != Z_OK)
        return false;
    std::string t_inflated;
    char t_buffer[65536];
    t_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    t_stream.avail_in = uInt(compressed.size());
    int t_result = Z_OK;
    while (t_result == Z_OK)
    {
        t_stream.next_out = reinterpret_cast<Bytef *>(t_buffer);
        t_stream.avail_out = sizeof t_buffer;
        t_result = inflate(&t_stream, Z_NO_FLUSH);
        t_inflated.append(t_buffer, sizeof t_buffer - t_stream.avail_out);
    }
    inflateEnd(&t_stream);
    if (t_result != Z_STREAM_END)
        return false;
    size_t t_at = 0;
    while (t_at + 4 <= t_inflated.size())
    {
        const auto *t_header = reinterpret_cast<const uint8_t *>(t_inflated.data() + t_at);
        uint32_t t_type = t_header[0] & 0x7F;
        uint32_t t_length = uint32_t(t_header[1]) << 16 | uint32_t(t_header[2]) << 8 | t_header[3];
        size_t t_header_size = 4;
        if ((t_header[0] & 0x80) != 0)
        {
            if (t_at + 8 > t_inflated.size())
                return false;
            t_type |= uint32_t(t_header[4]) << 23 | uint32_t(t_header[5]) << 15 | uint32_t(t_header[6]) << 7;
            t_length |= uint32_t(t_header[7]) << 24;
            t_header_size = 8;
        }
        t_at += t_header_size;
        if (t_at + t_length > t_inflated.size())
            return false;
        r_records.push_back({t_type, t_inflated.substr(t_at, t_length)});
        t_at += (t_length + 3) / 4 * 4;
    }
    return t_at == t_inflated.size();
}

TEST(TrainerCapsule, TheDeliverableCarriesItsRecordsInOrder)
{
    std::string t_capsule = FileBytes(BuildFolder() + "/project/app.capsule");
    ASSERT_FALSE(t_capsule.empty());
    EXPECT_NE(FileBytes(BuildFolder() + "/app/runvane").find(t_capsule), std::string::npos)
        << "the deliverable does not hold the capsule";

    std::vector<Record> t_records;
    ASSERT_TRUE(InflateCapsule(t_capsule, t_records));
    std::vector<uint32_t> t_types;
    for (const Record &t_record : t_records)
        t_types.push_back(t_record.type);
    EXPECT_EQ(t_types, (std::vector<uint32_t>{1, 13, 3, 8, 8, 8, 8, 8, 8, 8, 10, 2, 0}));
    if (t_records.size() != 13)
        return;
    EXPECT_EQ(t_records[0].payload, "");
    EXPECT_EQ(t_records[1].payload, "");
    EXPECT_EQ(t_records[2].payload.substr(0, 8), "KWEX7000");
    EXPECT_EQ(t_records[2].payload, FileBytes(TrainerStackPath()));
    // The six dialog stacks, then the look they share.
    const char *t_dialogs[] = {"Answer Dialog", "Ask Dialog",        "File Selector", "Color Chooser",
                               "Print Dialog",  "Page Setup Dialog", "Dialoggestalt"};
    for (size_t i = 0; i < 7; i++)
        EXPECT_EQ(t_records[3 + i].payload.find("\xEF\xBB\xBFscript \"" + std::string(t_dialogs[i]) + "\""), 0u)
            << t_dialogs[i];
    EXPECT_NE(t_records[10].payload.find("KOPFRECHEN_SEED"), std::string::npos);
    EXPECT_EQ(t_records[10].payload.back(), '\0');
    EXPECT_EQ(t_records[11].payload.size(), 16u);
}

// The build stack makes the same bytes each time, and the ones the build
// put into the capsule.
TEST(TrainerCapsule, TheBuildStackSavesIdenticalBytes)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_build = std::string(RUNVANE_SOURCE_DIR) + "/app/build-stack.kwxs";
    std::string t_bytes[2];
    for (int i = 0; i < 2; i++)
    {
        std::string t_out = t_folder.path + "/run" + std::to_string(i) + ".kwx";
        std::string t_status = CommandOutput("timeout 30 " + ProgramPath() + " -ui " + t_build + " " + t_out +
                                             " </dev/null >/dev/null 2>&1; echo $?");
        EXPECT_EQ(t_status, "0\n");
        t_bytes[i] = FileBytes(t_out);
    }
    EXPECT_EQ(t_bytes[0].substr(0, 8), "KWEX7000");
    EXPECT_EQ(t_bytes[0], t_bytes[1]);
    EXPECT_EQ(t_bytes[0], FileBytes(TrainerStackPath()));
}

// Names and texts with umlauts come back from the saved stack as they went in.
TEST(TrainerStack, CardsControlsAndUmlautsComeBackFromTheSavedStack)
{
    Outcome t_outcome = RunScript(TrainerDriver(
        "  put the label of this stack\n"
        "  repeat with i = 1 to the number of cards\n"
        "    put the short name of card i && the number of buttons of card i && the number of groups of card i\n"
        "  end repeat\n"
        "  go card \"Division Stufe 3\"\n"
        "  put (there is a button \"Prüfen\") && (there is a button \"Zur Übersicht\")"
        " && (there is a field \"Rückmeldung\") && (the short name of group 1 is \"Übung\")\n"
        "  put \"Prüfen\" is in the script of group \"Übung\"\n"
        "  quit 0\n"));
    ExpectCleanRun(t_outcome, "Kopfrechentrainer\n"
                              "Start 16 0\n"
                              "Zahlenjagd 26 0\n"
                              "Ergebnisse 2 0\n"
                              "Addition Stufe 1 3 1\n"
                              "Addition Stufe 2 3 1\n"
                              "Addition Stufe 3 3 1\n"
                              "Subtraktion Stufe 1 3 1\n"
                              "Subtraktion Stufe 2 3 1\n"
                              "Subtraktion Stufe 3 3 1\n"
                              "Multiplikation Stufe 1 3 1\n"
                              "Multiplikation Stufe 2 3 1\n"
                              "Multiplikation Stufe 3 3 1\n"
                              "Division Stufe 1 3 1\n"
                              "Division Stufe 2 3 1\n"
                              "Division Stufe 3 3 1\n"
                              "true true true true\n"
                              "true\n");
}

struct TaskRule
{
    const char *card;
    std::function<bool(int, int)> fits;
};

// The first three tasks of every card: operands in range, differences not
// negative, quotients exact; and the right answer, worked out here, is
// taken as right.
TEST(TrainerStack, TasksOfEveryOperationAndLevelKeepToTheirRange)
{
    const TaskRule t_rules[] = {
        {"Addition Stufe 1", [](int a, int b) { return a >= 1 && b >= 1 && a + b <= 10; }},
        {"Addition Stufe 2",
         [](int a, int b) { return a >= 1 && b >= 1 && a + b > 10 && a + b <= 20 && a % 10 + b % 10 >= 10; }},
        {"Addition Stufe 3", [](int a, int b) { return a >= 1 && b >= 1 && a + b <= 100; }},
        {"Subtraktion Stufe 1", [](int a, int b) { return a >= 1 && a <= 10 && b >= 0 && b <= a; }},
        {"Subtraktion Stufe 2", [](int a, int b) { return a > 10 && a <= 20 && b <= a && a % 10 < b % 10; }},
        {"Subtraktion Stufe 3", [](int a, int b) { return a <= 100 && b >= 1 && b <= a; }},
        {"Multiplikation Stufe 1", [](int a, int b) { return a >= 1 && a <= 5 && b >= 1 && b <= 5; }},
        {"Multiplikation Stufe 2", [](int a, int b) { return a >= 1 && a <= 10 && b >= 1 && b <= 10; }},
        {"Multiplikation Stufe 3", [](int a, int b) { return a >= 10 && a <= 99 && b >= 2 && b <= 9; }},
        {"Division Stufe 1", [](int a, int b) { return a >= 1 && a <= 10 && b >= 1 && b <= 5 && a % b == 0; }},
        {"Division Stufe 2",
         [](int a, int b) { return b >= 1 && b <= 10 && a % b == 0 && a / b >= 1 && a / b <= 10; }},
        {"Division Stufe 3", [](int a, int b) { return a >= 10 && a <= 99 && b >= 2 && b <= 9 && a % b == 0; }},
    };
    std::string t_cards;
    for (const TaskRule &t_rule : t_rules)
        t_cards += std::string(t_cards.empty() ? "" : ",") + t_rule.card;
    Outcome t_outcome = RunScript(TrainerDriver(
        "  repeat for each item tKarte in \"" + t_cards + "\"\n"
        "    go card tKarte\n"
        "    repeat 3\n"
        "      put word 1 of field \"Aufgabe\" into a\n"
        "      put word 3 of field \"Aufgabe\" into b\n"
        "      switch word 2 of field \"Aufgabe\"\n"
        "        case \"+\"\n          put a + b into c\n          break\n"
        "        case \"-\"\n          put a - b into c\n          break\n"
        "        case \"·\"\n          put a * b into c\n          break\n"
        "        case \":\"\n          put a / b into c\n          break\n"
        "        default\n          put \"?\" into c\n"
        "      end switch\n"
        "      put c into field \"Antwort\"\n"
        "      send \"returnInField\" to field \"Antwort\"\n"
        "      put textEncode(tKarte & \",\" & a & \",\" & b & \",\" & field \"Rückmeldung\", \"UTF-8\")\n"
        "    end repeat\n"
        "  end repeat\n"
        "  quit 0\n"));
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
    std::vector<std::string> t_lines = Lines(t_outcome.out);
    ASSERT_EQ(t_lines.size(), 36u) << t_outcome.out;
    for (size_t i = 0; i < t_lines.size(); i++)
    {
        const TaskRule &t_rule = t_rules[i / 3];
        std::string t_expected = std::string(t_rule.card) + ",";
        ASSERT_EQ(t_lines[i].substr(0, t_expected.size()), t_expected) << t_lines[i];
        int a = 0, b = 0;
        char t_feedback[64] = "";
        ASSERT_EQ(sscanf(t_lines[i].c_str() + t_expected.size(), "%d,%d,%63[^\n]", &a, &b, t_feedback), 3)
            << t_lines[i];
        EXPECT_TRUE(t_rule.fits(a, b)) << t_lines[i];
        // The feedback names the task answered, as the card showed it.
        std::string t_operation = t_rule.card;
        t_operation = t_operation.substr(0, t_operation.find(' '));
        const char *t_sign = t_operation == "Addition" ? "+" : t_operation == "Subtraktion" ? "-"
                             : t_operation == "Multiplikation"                         ? "\xC2\xB7"
                                                                                        : ":";
        int t_result = t_operation == "Addition" ? a + b : t_operation == "Subtraktion" ? a - b
                       : t_operation == "Multiplikation"                              ? a * b
                                                                                       : (b != 0 ? a / b : 0);
        EXPECT_EQ(std::string(t_feedback), "Richtig! " + std::to_string(a) + " " + t_sign + " " + std::to_string(b) +
                                               " = " + std::to_string(t_result) + ".")
            << t_lines[i];
    }
}

TEST(TrainerStack, RightAndWrongAnswersUpdateTheFeedbackAndTallies)
{
    Outcome t_outcome = RunScript(TrainerDriver(
        "  go card \"Addition Stufe 1\"\n"
        "  put field \"Richtig\" & \"|\" & field \"Falsch\" & \"|\" & field \"Zeit\" & \"|\" & field \"Rückmeldung\"\n"
        "  put word 1 of field \"Aufgabe\" + word 3 of field \"Aufgabe\" into tRecht\n"
        "  put tRecht into field \"Antwort\"\n"
        "  send \"mouseUp\" to button \"Prüfen\"\n"
        "  put field \"Rückmeldung\" & \"|\" & field \"Richtig\" & \"|\" & field \"Falsch\"\n"
        "  put word 1 of field \"Aufgabe\" + word 3 of field \"Aufgabe\" into tRecht\n"
        "  put field \"Aufgabe\" into tAufgabe\n"
        "  put tRecht + 1 into field \"Antwort\"\n"
        "  send \"returnInField\" to field \"Antwort\"\n"
        "  put (field \"Rückmeldung\" is \"Leider falsch:\" && tAufgabe && tRecht & \".\") & \"|\" & field \"Richtig\" & \"|\" & field \"Falsch\"\n"
        "  put field \"Antwort\" is empty\n"
        "  -- An empty answer is not checked; skipping a task counts nothing.\n"
        "  send \"mouseUp\" to button \"Prüfen\"\n"
        "  send \"mouseUp\" to button \"Neue Aufgabe\"\n"
        "  put (field \"Rückmeldung\" is empty) && field \"Richtig\" & \"|\" & field \"Falsch\"\n"
        "  -- The tallies belong to the card.\n"
        "  go card \"Addition Stufe 2\"\n"
        "  put field \"Richtig\" & \"|\" & field \"Falsch\"\n"
        "  send \"mouseUp\" to button \"Zur Übersicht\"\n"
        "  put the short name of this card\n"
        "  go card \"Ergebnisse\"\n"
        "  put textEncode(field \"Liste\", \"UTF-8\")\n"
        "  quit 0\n"));
    ExpectCleanRun(t_outcome, "Richtig: 0|Falsch: 0|00:00|\n"
                              "Richtig! 5 + 1 = 6.|Richtig: 1|Falsch: 0\n"
                              "true|Richtig: 1|Falsch: 1\n"
                              "true\n"
                              "true Richtig: 1|Falsch: 1\n"
                              "Richtig: 0|Falsch: 0\n"
                              "Start\n"
                              "Übung\tRichtig\tFalsch\tZeit\n"
                              "Addition – Stufe 1\t1\t1\t00:00\n");
}

// The clock counts on the engine's timers while the card is shown and stops
// once it is left.
TEST(TrainerStack, TheClockRunsOnItsCardAndStopsOnCloseCard)
{
    Outcome t_outcome = RunScript(TrainerDriver("  go card \"Multiplikation Stufe 2\"\n"
                                                "  send \"verlassen\" to me in 2500 milliseconds\n",
                                                "on verlassen\n"
                                                "  put field \"Zeit\" of stack \"Kopfrechentrainer\"\n"
                                                "  go card \"Start\" of stack \"Kopfrechentrainer\"\n"
                                                "  send \"spaeter\" to me in 2000 milliseconds\n"
                                                "end verlassen\n"
                                                "on spaeter\n"
                                                "  put field \"Zeit\" of card \"Multiplikation Stufe 2\" of stack "
                                                "\"Kopfrechentrainer\"\n"
                                                "  quit 0\n"
                                                "end spaeter\n"));
    ExpectCleanRun(t_outcome, "00:02\n00:02\n");
}

TEST(TrainerStack, TheNumberHuntCountsMissesAndEndsWhenAllAreHit)
{
    Outcome t_outcome = RunScript(TrainerDriver(
        "  go card \"Zahlenjagd\"\n"
        "  repeat with i = 1 to 25\n"
        "    put the rect of button (\"Zahl\" && i) & return after tPlaetze\n"
        "  end repeat\n"
        "  sort lines of tPlaetze\n"
        "  put 0 into tDoppelt\n"
        "  repeat with i = 2 to 25\n"
        "    if line i of tPlaetze is line i - 1 of tPlaetze then add 1 to tDoppelt\n"
        "  end repeat\n"
        "  put \"doppelt\" && tDoppelt\n"
        "  send \"mouseUp\" to button \"Zahl 2\"\n"
        "  put field \"Falsch\" && the enabled of button \"Zahl 2\"\n"
        "  repeat with i = 1 to 24\n"
        "    send \"mouseUp\" to button (\"Zahl\" && i)\n"
        "  end repeat\n"
        "  put the enabled of button \"Zahl 1\" && the enabled of button \"Zahl 25\"\n"
        "  put field \"Meldung\" begins with \"Geschafft\"\n"
        "  send \"mouseUp\" to button \"Zahl 25\"\n"
        "  put field \"Meldung\" is \"Geschafft in\" && field \"Zeit\" & \"!\"\n"
        "  put field \"Falsch\"\n"
        "  quit 0\n"));
    ExpectCleanRun(t_outcome, "doppelt 0\n"
                              "Falsch: 1 true\n"
                              "false true\n"
                              "false\n"
                              "true\n"
                              "Falsch: 1\n");
}

// Each cell of "Start" opens its exercise and, back on "Start", shows its
// last tally and time; the hunt's cell its misses and time.
TEST(TrainerStack, TheCellsOfStartOpenTheirExercisesAndShowTheLastResult)
{
    Outcome t_outcome = RunScript(TrainerDriver(
        "  repeat for each item tUebung in \"Subtraktion Stufe 2,Division Stufe 3,Zahlenjagd\"\n"
        "    put textEncode(the label of button tUebung of card \"Start\", \"UTF-8\")\n"
        "    send \"mouseUp\" to button tUebung of card \"Start\"\n"
        "    put textEncode(the short name of this card && field \"Titel\", \"UTF-8\")\n"
        "    if tUebung is not \"Zahlenjagd\" then\n"
        "      put 0 into field \"Antwort\"\n"
        "      send \"returnInField\" to field \"Antwort\"\n"
        "    end if\n"
        "    send \"escapeKey\" to this card\n"
        "    put the short name of this card\n"
        "    put textEncode(the label of button tUebung of card \"Start\", \"UTF-8\")\n"
        "  end repeat\n"
        "  quit 0\n"));
    ExpectCleanRun(t_outcome, "noch nicht geübt\n"
                              "Subtraktion Stufe 2 Subtraktion – Stufe 2\n"
                              "Start\n"
                              "0 richtig · 1 falsch\n00:00\n"
                              "noch nicht geübt\n"
                              "Division Stufe 3 Division – Stufe 3\n"
                              "Start\n"
                              "0 richtig · 1 falsch\n00:00\n"
                              "noch nicht gespielt\n"
                              "Zahlenjagd Zahlenjagd\n"
                              "Start\n"
                              "noch nicht gespielt\n");
}

// The clock shows the time since the card opened, however late its ticks
// come: a handler that keeps the engine busy for 1.5 seconds delays the
// ticks but takes no time off the clock.
TEST(TrainerStack, TheClockKeepsToTheTimeWhenTicksComeLate)
{
    Outcome t_outcome = RunScript(TrainerDriver("  go card \"Addition Stufe 3\"\n"
                                                "  send \"beschaeftigt\" to me in 200 milliseconds\n",
                                                "on beschaeftigt\n"
                                                "  put the milliseconds + 1500 into tBis\n"
                                                "  repeat while the milliseconds < tBis\n"
                                                "  end repeat\n"
                                                "  send \"ablesen\" to me in 1700 milliseconds\n"
                                                "end beschaeftigt\n"
                                                "on ablesen\n"
                                                "  put field \"Zeit\" of stack \"Kopfrechentrainer\"\n"
                                                "  quit 0\n"
                                                "end ablesen\n"));
    ExpectCleanRun(t_outcome, "00:03\n");
}

// The colour chooser's sliders stand where the initial colour puts them, all
// the way to 255, and OK gives the colour back unchanged.
TEST(TrainerDialogs, ColorChooserSlidersShowTheInitialColour)
{
    std::string t_slider = "the thumbPosition of scrollbar \"Regler @\" of stack \"Color Chooser\"";
    std::string t_sliders;
    for (const char *t_name : {"Rot", "Grün", "Blau"})
    {
        std::string t_one = t_slider;
        t_one.replace(t_one.find('@'), 1, t_name);
        t_sliders += (t_sliders.empty() ? "" : " && ") + t_one;
    }
    Outcome t_outcome = RunScript(Utf8Script(
        "script \"Treiber\"\n" +
        StartUp("  go stack \"" + std::string(RUNVANE_SOURCE_DIR) + "/app/dialogs/color-chooser.kwxs\"\n"
                "  put numToCodepoint(0) into z\n"
                "  set the dialogData to \"answer color\" & z & \"Farbe\" & z & \"250,255,0\"\n"
                "  send \"schauen\" to me in 20 milliseconds\n"
                "  modal stack \"Color Chooser\"\n"
                "  put the dialogData\n"
                "  quit 0\n",
                "on schauen\n"
                "  put " + t_sliders + "\n"
                "  send \"mouseUp\" to button \"OK\" of stack \"Color Chooser\"\n"
                "end schauen\n")));
    ExpectCleanRun(t_outcome, "250 255 0\n250,255,0\n");
}

// The answer dialog shows a sign for the kind of message, none for a plain one
// (a badge of its colour behind it).
TEST(TrainerDialogs, AnswerDialogShowsTheSignOfItsKind)
{
    const std::pair<const char *, const char *> t_kinds[] = {
        {"", ""}, {"information", "i"}, {"question", "?"}, {"warning", "!"}, {"error", "!"}};
    std::string t_body = "  go stack \"" + std::string(RUNVANE_SOURCE_DIR) + "/app/dialogs/answer-dialog.kwxs\"\n";
    std::string t_expected;
    for (const auto &[t_kind, t_sign] : t_kinds)
    {
        t_body += "  send \"zeigen\" to me in 20 milliseconds\n"
                  "  answer " + std::string(t_kind) + " \"Frage\" with \"Gut\"\n";
        t_expected += std::string("[") + t_sign + "]\n";
    }
    Outcome t_outcome = RunScript(Utf8Script("script \"Treiber\"\n" +
                                             StartUp(t_body + "  quit 0\n",
                                                     "on zeigen\n"
                                                     "  put \"[\" & field \"Art\" of stack \"Answer Dialog\" & \"]\"\n"
                                                     "  send \"returnKey\" to stack \"Answer Dialog\"\n"
                                                     "end zeigen\n")));
    ExpectCleanRun(t_outcome, t_expected);
}

// "Ergebnisse drucken" asks the print dialog, then prints the results.
// The system printer writes "file:" output only with a desktop, so the driver
// runs with windows on a private X server and says when it is done.
TEST(TrainerStack, PrintingTheResultsWritesOnePdfPage)
{
    testsupport::XvfbServer t_server;
    ASSERT_TRUE(t_server.running()) << t_server.error();
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_pdf = t_folder.path + "/ergebnisse.pdf";
    Outcome t_outcome =
        RunScriptIn(t_folder.path, trainer_desktop::PrintingDriver(t_pdf, "", ""), nullptr, "treiber.kwxs", {});
    EXPECT_EQ(t_outcome.out, "gedruckt\n");
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
    std::string t_text = CommandOutput("pdftotext " + t_pdf + " - 2>/dev/null");
    EXPECT_NE(t_text.find("Subtraktion \xE2\x80\x93 Stufe 1"), std::string::npos) << t_text;
    // The title and the list, not the card's buttons.
    EXPECT_NE(t_text.find("Ergebnisse vom"), std::string::npos) << t_text;
    EXPECT_EQ(t_text.find("Zur \xC3\x9C" "bersicht"), std::string::npos) << t_text;
    EXPECT_NE(CommandOutput("pdfinfo " + t_pdf + " 2>/dev/null").find("Pages:           1\n"), std::string::npos);
}

}  // namespace
