// The Windows program on whole scripts: runvane.exe -ui, with the outcomes the
// Linux program has for the same scripts, and what is Windows's own (fibers,
// the start-up failure report, the command line).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/windows/entry.h"
#include "tests/support/acceptance-scripts.h"
#include "tests/support/windows-child.h"

namespace
{

struct Outcome
{
    long long status = -1;
    std::string out;
    std::string error;
};

std::wstring Wide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

// Runs the program on the script, written to a file of its own, with the
// words after the file name.
Outcome RunProgram(const std::string &script, const std::wstring &words = L"", bool headless = true)
{
    char t_folder[MAX_PATH];
    GetTempPathA(MAX_PATH, t_folder);
    static int s_serial = 0;
    std::string t_file = std::string(t_folder) + "runvane-program-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(++s_serial) + ".kwxs";
    FILE *t_stream = fopen(t_file.c_str(), "wb");
    if (t_stream == nullptr)
        return Outcome();
    fwrite(script.data(), 1, script.size(), t_stream);
    fclose(t_stream);

    windows_child::Child t_child(L"\"" + windows_child::ProgramFolder() + L"\\runvane.exe\"" + (headless ? L" -ui" : L"") + L" \"" + Wide(t_file) +
                                 L"\"" + (words.empty() ? L"" : L" " + words));
    Outcome t_outcome;
    t_outcome.status = t_child.finish();
    t_outcome.out = t_child.out();
    t_outcome.error = t_child.error();
    DeleteFileA(t_file.c_str());
    return t_outcome;
}

TEST(WindowsProgram, QuittingScriptsPrintAndExitAsOnLinux)
{
    for (const acceptance::QuittingScript &t_case : acceptance::QuittingScripts())
    {
        SCOPED_TRACE(t_case.what);
        Outcome t_outcome = RunProgram(t_case.script);
        EXPECT_EQ(t_outcome.out, t_case.out) << t_outcome.error;
        EXPECT_EQ(t_outcome.status, t_case.status) << t_outcome.error;
    }
}

TEST(WindowsProgram, ScriptsOverContainersPrintAsOnLinux)
{
    for (const char *t_table : {"Filter", "Sort", "SplitAndCombine", "SetOperations", "Arithmetic",
                                "MergeConvertAndEscapes"})
    {
        std::vector<acceptance::TextCase> t_cases = acceptance::TextCases(t_table);
        ASSERT_FALSE(t_cases.empty()) << t_table;
        for (const acceptance::TextCase &t_case : t_cases)
        {
            SCOPED_TRACE(std::string(t_table) + ": " + t_case.what);
            Outcome t_outcome = RunProgram(acceptance::TextScript(t_case));
            EXPECT_EQ(t_outcome.out, t_case.out) << t_outcome.error;
            EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
        }
    }
}

TEST(WindowsProgram, AFailedStartIsReportedOnStandardErrorWithoutAUserInterface)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp("  put \"x\" into\n"));
    EXPECT_EQ(t_outcome.status, 0xFFFFFFFFll);
    EXPECT_EQ(t_outcome.out, "");
    EXPECT_NE(t_outcome.error.find("ERROR: Initialization Error: failed to read stackfile\n"), std::string::npos)
        << t_outcome.error;
}

// Without -ui the program opens the display, which these tests run
// without: with no desktop to show the box on, the report goes to standard
// error. The windows themselves are the desktop tests'.
TEST(WindowsProgram, WithoutADisplayTheWindowedStartFailsAndSaysWhy)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp("  put 1\n  quit 0\n"), L"", false);
    EXPECT_EQ(t_outcome.status, 0xFFFFFFFFll);
    EXPECT_EQ(t_outcome.out, "");
    EXPECT_EQ(t_outcome.error, "ERROR: Initialization Error: can't open display\n");
}

TEST(WindowsProgram, DoAsAlternateLanguageRunsJScript)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp(
        "  do \"var a = [1, 2, 3]; result = a.length * 7;\" as \"jscript\"\n  put the result\n"
        "  do \"result = 1 < 2;\" as \"JScript\"\n  put the result\n"
        "  do \"var unused = 1;\" as \"jscript\"\n  put \"[\" & the result & \"]\"\n"
        "  do \"x\" as \"no such language\"\n  put the result\n"
        "  put \"JScript\" is among the lines of the alternateLanguages\n  quit 0\n"));
    EXPECT_EQ(t_outcome.out, "21\nTrue\n[]\nalternate language not found\ntrue\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// The platform and the processor are Windows's: the x64 program's.
TEST(WindowsProgram, ThePlatformIsWin32)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp("  put the platform && the processor\n  quit 0\n"));
    EXPECT_EQ(t_outcome.out, "Win32 x86_64\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// The system date takes the user's Windows formats, not the English ones (whose
// short date has a two-digit year).
TEST(WindowsProgram, TheSystemDateTakesTheUsersWindowsFormats)
{
    SYSTEMTIME t_day = {};
    t_day.wYear = 2026;
    t_day.wMonth = 1;
    t_day.wDay = 19;
    t_day.wDayOfWeek = 1;
    char t_short[128];
    char t_month[128];
    ASSERT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t_day, nullptr, t_short, sizeof(t_short)), 0);
    ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1, t_month, sizeof(t_month)), 0);
    Outcome t_outcome = RunProgram(acceptance::StartUp("  put \"2026,1,19,12,0,0,2\" into d\n"
                                                       "  convert d from dateItems to short system date\n  put d\n"
                                                       "  put \"2026,1,19,12,0,0,2\" into d\n"
                                                       "  convert d from dateItems to long system date\n  put d\n"
                                                       "  quit 0\n"));
    EXPECT_EQ(t_outcome.out.substr(0, t_outcome.out.find('\n') + 1), std::string(t_short) + "\n") << t_outcome.error;
    EXPECT_NE(t_outcome.out.find(t_month), std::string::npos) << t_outcome.out;
    EXPECT_EQ(t_outcome.status, 0);
}

TEST(WindowsProgram, ArgumentsArriveWithSlashes)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp("  put commandArguments(1)\n  put commandArguments(2)\n  quit 0\n"),
                            L"C:\\data\\lesson.txt \"with space\\\"");
    EXPECT_EQ(t_outcome.out, "C:/data/lesson.txt\nwith space/\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// The new stack limit takes effect with the next loop fiber, after the
// iteration that set it; the recursion limit keeps 64 KiB of it spare.
TEST(WindowsProgram, AChangedStackLimitMovesTheLoopOntoAFiberOfThatSize)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp("  put the effective stacklimit & \",\" & the recursionlimit\n"
                                                "  set the stacklimit to 262144\n"
                                                "  send \"check\" to me in 20 milliseconds\n",
                                                "on check\n  put the stacklimit & \",\" & the effective stacklimit & "
                                                "\",\" & the recursionlimit\n  put fact(12)\n  quit 0\nend check\n"
                                                "function fact n\n  if n < 2 then return 1\n"
                                                "  return n * fact(n - 1)\nend fact\n"));
    EXPECT_EQ(t_outcome.out, "8388608,400000\n262144,262144,196608\n479001600\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// The elevated copy is told by the command line alone, before anything starts:
// one naming a thread that is not there ends at once, with 0 and nothing said.
TEST(WindowsProgram, OnlyTheExactElevatedCommandLineStartsTheElevatedCopy)
{
    struct Case
    {
        const wchar_t *words;
        long long status;
        const char *error;
    };
    const Case kCases[] = {
        {L"-elevated-slave0000abcd", 0, ""},
        {L"-elevated-slave0000abc", 0xFFFFFFFFll, "ERROR: Initialization Error: can't open display\n"},
    };
    for (const Case &t_case : kCases)
    {
        windows_child::Child t_child(L"\"" + windows_child::ProgramFolder() + L"\\runvane.exe\" " + t_case.words);
        EXPECT_EQ(t_child.finish(), t_case.status);
        EXPECT_EQ(t_child.out(), "");
        EXPECT_EQ(t_child.error(), t_case.error);
    }
}

TEST(WindowsEntry, OnlyTheExactElevatedCommandLineIsTheElevatedCopy)
{
    struct Case
    {
        const char *line;
        bool elevated;
    };
    const Case kCases[] = {
        {"-elevated-slave0000abcd", true},
        {"-elevated-slave0000abc", false},
        {"-elevated-slave0000abcde", false},
        {"-elevated-master0000abc", false},
        {"", false},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQWin32IsElevatedCommandLine(t_case.line), t_case.elevated) << t_case.line;
}

// A fake system that reserves at most a given size.
struct Reserve
{
    uint32_t most;
    std::vector<uint32_t> tried;
};

void *TryFiber(uint32_t size, void *context)
{
    Reserve &t_reserve = *static_cast<Reserve *>(context);
    t_reserve.tried.push_back(size);
    return size <= t_reserve.most ? &t_reserve : nullptr;
}

TEST(WindowsEntry, ALoopFiberTooLargeToReserveShrinksInMebibyteSteps)
{
    Reserve t_reserve{5 * 1048576 + 100, {}};
    void *t_fiber = nullptr;
    uint32_t t_size = 0;
    ASSERT_TRUE(TQWin32MakeLoopFiber(7 * 1048576 + 100, TryFiber, &t_reserve, t_fiber, t_size));
    EXPECT_EQ(t_size, 5u * 1048576 + 100);
    EXPECT_EQ(t_reserve.tried, (std::vector<uint32_t>{7 * 1048576 + 100, 6 * 1048576 + 100, 5 * 1048576 + 100}));

    // Below one step nothing more is tried.
    Reserve t_none{0, {}};
    EXPECT_FALSE(TQWin32MakeLoopFiber(1048576 + 5, TryFiber, &t_none, t_fiber, t_size));
    EXPECT_EQ(t_size, 5u);
    EXPECT_EQ(t_none.tried, (std::vector<uint32_t>{1048576 + 5, 5}));
}

}  // namespace
