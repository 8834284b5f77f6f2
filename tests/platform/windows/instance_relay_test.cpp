// The single-instance relay between real processes: copies of a peer program
// that register in a folder of the test's own and relay to each other.

#include "platform/windows/instance-relay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/windows/command-line.h"
#include "tests/support/windows-child.h"

namespace
{

std::wstring Wide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

// A copy of the peer program, its output read line by line.
class Peer : public windows_child::Child
{
public:
    Peer(const std::string &folder, const std::string &identity, int answer, const std::string &words)
        : Child(L"\"" + windows_child::ProgramFolder() + L"\\windows_relay_peer.exe\" \"" + Wide(folder) + L"\" " +
                Wide(identity) + L" " + std::to_wstring(answer) + L" " + Wide(words))
    {
    }

    DWORD exitCode() { return DWORD(finish()); }
};

class InstanceRelayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char t_temp[MAX_PATH];
        GetTempPathA(MAX_PATH, t_temp);
        static int s_serial = 0;
        // A parent that is not there yet: the relay makes every level.
        m_folder = std::string(t_temp) + "runvane-relay-" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(++s_serial) + "\\instances";
    }

    void TearDown() override
    {
        for (const std::string &t_name : PidFiles())
            DeleteFileA((m_folder + "\\" + t_name).c_str());
        RemoveDirectoryA(m_folder.c_str());
        RemoveDirectoryA(m_folder.substr(0, m_folder.find_last_of('\\')).c_str());
    }

    std::vector<std::string> PidFiles() const
    {
        std::vector<std::string> t_names;
        WIN32_FIND_DATAA t_found;
        HANDLE t_search = FindFirstFileA((m_folder + "\\*.pid").c_str(), &t_found);
        if (t_search == INVALID_HANDLE_VALUE)
            return t_names;
        do
            t_names.push_back(t_found.cFileName);
        while (FindNextFileA(t_search, &t_found));
        FindClose(t_search);
        return t_names;
    }

    std::string m_folder;
};

TEST_F(InstanceRelayTest, ASecondCopyHandsItsCommandLineToTheFirst)
{
    Peer t_first(m_folder, "trainer", 1, "first");
    ASSERT_TRUE(t_first.started());
    ASSERT_EQ(t_first.nextLine(), "registered");
    std::vector<std::string> t_files = PidFiles();
    ASSERT_EQ(t_files.size(), 1u);
    // Hidden, and named by identity and process id.
    EXPECT_TRUE(GetFileAttributesA((m_folder + "\\" + t_files[0]).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(t_files[0].size(), 2 + 64 + 1 + 8 + 4);

    Peer t_second(m_folder, "trainer", 1, "C:\\data\\lesson 2");
    EXPECT_EQ(t_second.nextLine(), "relayed");
    // The text after the program name, as the second copy was started.
    EXPECT_EQ(t_first.nextLine(), "received \"" + m_folder + "\" trainer 1 C:\\data\\lesson 2");
    EXPECT_EQ(t_second.exitCode(), 0u);
    EXPECT_EQ(t_first.exitCode(), 0u);
    // The first copy's file goes when it exits.
    EXPECT_TRUE(PidFiles().empty());
}

TEST_F(InstanceRelayTest, AnotherIdentityDoesNotSeeTheRunningCopy)
{
    Peer t_first(m_folder, "trainer", 1, "");
    ASSERT_EQ(t_first.nextLine(), "registered");
    Peer t_other(m_folder, "other", 1, "");
    EXPECT_EQ(t_other.nextLine(), "registered");
    EXPECT_EQ(PidFiles().size(), 2u);
}

TEST_F(InstanceRelayTest, ACopyThatDeclinesLetsTheStarterRunOnItsOwn)
{
    Peer t_first(m_folder, "trainer", 0, "");
    ASSERT_EQ(t_first.nextLine(), "registered");
    Peer t_second(m_folder, "trainer", 1, "again");
    EXPECT_EQ(t_first.nextLine(), "received \"" + m_folder + "\" trainer 1 again");
    EXPECT_EQ(t_second.nextLine(), "registered");
}

TEST_F(InstanceRelayTest, TheFileOfACrashedCopyIsDeletedByTheNextScan)
{
    std::string t_stale;
    {
        Peer t_crashed(m_folder, "trainer", 1, "");
        ASSERT_EQ(t_crashed.nextLine(), "registered");
        t_crashed.kill();
        ASSERT_EQ(PidFiles().size(), 1u);
        t_stale = PidFiles()[0];
    }
    Peer t_next(m_folder, "trainer", 1, "");
    EXPECT_EQ(t_next.nextLine(), "registered");
    std::vector<std::string> t_files = PidFiles();
    ASSERT_EQ(t_files.size(), 1u);
    EXPECT_NE(t_files[0], t_stale);
}

TEST(InstanceRelay, PidFileNamesFollowTheRecord)
{
    TQWin32InstanceRecord t_record = {};
    for (int i = 0; i < 32; i++)
        t_record.identity[i] = uint8_t(i);
    t_record.process_id = 0x1234abcd;
    EXPECT_EQ(TQWin32PidFileName(t_record, false),
              "._03020100070605040b0a09080f0e0d0c13121110171615141b1a19181f1e1d1c_1234abcd.pid");
    EXPECT_EQ(TQWin32PidFileName(t_record, true),
              "._03020100070605040b0a09080f0e0d0c13121110171615141b1a19181f1e1d1c_????????.pid");

    std::string t_folder;
    ASSERT_TRUE(TQWin32InstanceFolder(t_folder));
    EXPECT_EQ(t_folder.substr(t_folder.size() - 12), "\\._Kestrix_.");
}

TEST(WindowsCommandLine, TheTextAfterTheProgramName)
{
    struct Case
    {
        const wchar_t *line;
        const wchar_t *rest;
    };
    const Case kCases[] = {
        {L"\"C:/Program Files/runvane.exe\"", L""},
        {L"\"C:/Program Files/runvane.exe\"   -ui  a.kwxs", L"-ui  a.kwxs"},
        {L"runvane.exe\t-ui", L"-ui"},
        {L"runvane.exe", L""},
        {L"\"unclosed -ui", L""},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQWin32CommandLineAfterProgramName(t_case.line), t_case.rest);
}

TEST(WindowsCommandLine, ArgumentsKeepSlashesAndTheModulePathComesFirst)
{
    struct Case
    {
        const wchar_t *line;
        std::vector<std::wstring> arguments;
    };
    const Case kCases[] = {
        {L"\"C:\\prog\\runvane.exe\"", {L"M"}},
        {L"runvane.exe -ui C:\\scripts\\a.txt", {L"M", L"-ui", L"C:/scripts/a.txt"}},
        // A backslash before a quote escapes nothing once it is a slash.
        {L"runvane.exe \"C:\\my dir\\\" next", {L"M", L"C:/my dir/", L"next"}},
    };
    for (const Case &t_case : kCases)
    {
        std::vector<std::wstring> t_arguments;
        ASSERT_TRUE(TQWin32CommandLineArguments(L"M", TQWin32CommandLineWithSlashes(t_case.line), t_arguments));
        EXPECT_EQ(t_arguments, t_case.arguments);
    }
}

}  // namespace
