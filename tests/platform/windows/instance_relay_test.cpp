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

// Each byte becomes one wide character, which is right for ASCII text only.
std::wstring Wide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

// A copy of the peer program, its output read line by line.
class Peer : public windows_child::Child
{
public:
    // A number serves as the peer's reply to a relaunch: in the tests below 1 takes it over and 0
    // declines. The constructor with a text also allows the special modes "forge" and "stall".
    Peer(const std::string &folder, const std::string &identity, int answer, const std::string &words)
        : Peer(folder, identity, std::to_string(answer), words)
    {
    }

    // The folder is quoted but the words are not, so they can hold several arguments. The tests
    // compare the received text with exactly this spelling, quotes included.
    Peer(const std::string &folder, const std::string &identity, const std::string &answer, const std::string &words)
        : Child(L"\"" + windows_child::ProgramFolder() + L"\\windows_relay_peer.exe\" \"" + Wide(folder) + L"\" " +
                Wide(identity) + L" " + Wide(answer) + L" " + Wide(words))
    {
    }

    DWORD exitCode() { return DWORD(finish()); }
};

// A message-only window of the test program's own, which is not the peer's.
class OwnWindow
{
public:
    OwnWindow()
    {
        WNDCLASSW t_class = {};
        t_class.lpfnWndProc = DefWindowProcW;
        t_class.hInstance = GetModuleHandleW(nullptr);
        t_class.lpszClassName = L"RunvaneRelayTestWindow";
        // A second OwnWindow in the same process cannot register the class again. That does no
        // harm, since the class from the first time is still there for CreateWindowExW.
        RegisterClassW(&t_class);
        m_window = CreateWindowExW(0, t_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   t_class.hInstance, nullptr);
    }
    ~OwnWindow() { DestroyWindow(m_window); }
    // A copy would destroy the same window a second time, so copying is ruled out.
    OwnWindow(const OwnWindow &) = delete;
    OwnWindow &operator=(const OwnWindow &) = delete;

    HWND handle() const { return m_window; }

private:
    HWND m_window = nullptr;
};

// The structure only points at the caller's text, which has to live until the request has been
// used. The size is in bytes and leaves out the closing zero: "-ui a.kwxs" has 10 characters and
// gives 20.
COPYDATASTRUCT Relaunch(const std::wstring &text)
{
    COPYDATASTRUCT t_data;
    t_data.dwData = kTQWin32RelaunchCopyData;
    t_data.cbData = DWORD(text.size() * sizeof(wchar_t));
    t_data.lpData = const_cast<wchar_t *>(text.data());
    return t_data;
}

// Gives each test a folder of its own for the pid files, so copies registered by one test are not
// found by another.
class InstanceRelayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char t_temp[MAX_PATH];
        GetTempPathA(MAX_PATH, t_temp);
        // The counter tells the tests of one process apart, and the process id in the name tells
        // apart test programs that run at the same time.
        static int s_serial = 0;
        // A parent that is not there yet: the relay makes every level.
        m_folder = std::string(t_temp) + "runvane-relay-" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(++s_serial) + "\\instances";
    }

    void TearDown() override
    {
        // Only an empty directory can be removed, so the files go first, then the folder, then its
        // parent.
        for (const std::string &t_name : PidFiles())
            DeleteFileA((m_folder + "\\" + t_name).c_str());
        RemoveDirectoryA(m_folder.c_str());
        RemoveDirectoryA(m_folder.substr(0, m_folder.find_last_of('\\')).c_str());
    }

    // Returns the bare file names without the folder. Hidden files are found as well, which
    // matters because the relay hides its own.
    std::vector<std::string> PidFiles() const
    {
        std::vector<std::string> t_names;
        WIN32_FIND_DATAA t_found;
        HANDLE t_search = FindFirstFileA((m_folder + "\\*.pid").c_str(), &t_found);
        // This is also the way out when the folder does not exist yet or holds no pid file.
        if (t_search == INVALID_HANDLE_VALUE)
            return t_names;
        // The search has already filled in the first file when it opens, so that name is taken
        // before the next is asked for.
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
    // The second copy may start only once the first has registered, or it could find nobody to
    // relay to. The other tests wait for this line for the same reason.
    ASSERT_EQ(t_first.nextLine(), "registered");
    std::vector<std::string> t_files = PidFiles();
    ASSERT_EQ(t_files.size(), 1u);
    // Hidden, and named by identity and process id.
    EXPECT_TRUE(GetFileAttributesA((m_folder + "\\" + t_files[0]).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    // The parts are "._", 64 hexadecimal digits for the 32 bytes of identity, "_", 8 digits for
    // the process id and ".pid", 79 characters in all.
    EXPECT_EQ(t_files[0].size(), 2 + 64 + 1 + 8 + 4);

    Peer t_second(m_folder, "trainer", 1, "C:\\data\\lesson 2");
    EXPECT_EQ(t_second.nextLine(), "relayed");
    // The text after the program name, as the second copy was started.
    EXPECT_EQ(t_first.nextLine(), "received \"" + m_folder + "\" trainer 1 C:\\data\\lesson 2");
    EXPECT_EQ(t_second.exitCode(), 0u);
    // The first copy is a peer that ends after taking over a request, so its exit can be awaited
    // here.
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
    // Both copies stay registered side by side, each with its own file.
    EXPECT_EQ(PidFiles().size(), 2u);
}

TEST_F(InstanceRelayTest, ACopyThatDeclinesLetsTheStarterRunOnItsOwn)
{
    Peer t_first(m_folder, "trainer", 0, "");
    ASSERT_EQ(t_first.nextLine(), "registered");
    Peer t_second(m_folder, "trainer", 1, "again");
    // The running copy does get the request. Only its answer makes the second one register itself
    // instead of ending.
    EXPECT_EQ(t_first.nextLine(), "received \"" + m_folder + "\" trainer 1 again");
    EXPECT_EQ(t_second.nextLine(), "registered");
}

TEST_F(InstanceRelayTest, TheFileOfACrashedCopyIsDeletedByTheNextScan)
{
    std::string t_stale;
    {
        Peer t_crashed(m_folder, "trainer", 1, "");
        ASSERT_EQ(t_crashed.nextLine(), "registered");
        // Killing the process leaves it no chance to delete its file, which the next line
        // confirms.
        t_crashed.kill();
        ASSERT_EQ(PidFiles().size(), 1u);
        t_stale = PidFiles()[0];
    }
    Peer t_next(m_folder, "trainer", 1, "");
    EXPECT_EQ(t_next.nextLine(), "registered");
    std::vector<std::string> t_files = PidFiles();
    ASSERT_EQ(t_files.size(), 1u);
    // One file would also be there if the old one had stayed and the new one were missing, so the
    // names are compared too. They differ by process id.
    EXPECT_NE(t_files[0], t_stale);
}

TEST_F(InstanceRelayTest, ARelaunchFromAnotherProgramIsRefused)
{
    Peer t_first(m_folder, "trainer", 1, "");
    ASSERT_EQ(t_first.nextLine(), "registered");
    std::vector<std::string> t_files = PidFiles();
    ASSERT_EQ(t_files.size(), 1u);
    // The pid file holds the record as plain bytes, so it can be read straight into the structure.
    TQWin32InstanceRecord t_record = {};
    // Sharing for writing lets the file be opened even while another process has it open to write.
    HANDLE t_file = CreateFileA((m_folder + "\\" + t_files[0]).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(t_file, INVALID_HANDLE_VALUE);
    DWORD t_read = 0;
    ASSERT_TRUE(ReadFile(t_file, &t_record, sizeof t_record, &t_read, nullptr));
    CloseHandle(t_file);
    ASSERT_EQ(t_read, sizeof t_record);

    // This test program is not the peer's program, whichever of its windows
    // it names.
    OwnWindow t_sender;
    std::wstring t_text = L"-ui injected.kwxs";
    COPYDATASTRUCT t_data = Relaunch(t_text);
    // The start value is neither of the answers 0 and 1, so a 0 afterwards can only have come from
    // the receiver.
    DWORD_PTR t_answer = 99;
    // A result other than zero means the message was handled in time, and the receiver's own
    // answer is in t_answer. The sender's window goes along as WPARAM, where WM_COPYDATA has its
    // place for it.
    ASSERT_NE(SendMessageTimeoutW(reinterpret_cast<HWND>(uintptr_t(t_record.window)), WM_COPYDATA,
                                  reinterpret_cast<WPARAM>(t_sender.handle()), reinterpret_cast<LPARAM>(&t_data),
                                  SMTO_ABORTIFHUNG, 10000, &t_answer),
              0);
    EXPECT_EQ(t_answer, 0u);
    EXPECT_EQ(t_first.nextLine(), "refused");

    // A real second copy still gets through.
    Peer t_second(m_folder, "trainer", 1, "after");
    // Having refused one request, the running copy has to go on serving others.
    EXPECT_EQ(t_second.nextLine(), "relayed");
    EXPECT_EQ(t_first.nextLine(), "received \"" + m_folder + "\" trainer 1 after");
}

TEST_F(InstanceRelayTest, TheStarterSendsOnlyToAWindowOfTheRecordedProcess)
{
    // A live copy of the same program, under another identity.
    Peer t_running(m_folder, "other", 1, "");
    ASSERT_EQ(t_running.nextLine(), "registered");
    // A pid file naming that copy's process with a window of another.
    Peer t_forger(m_folder, "trainer", "forge", std::to_string(t_running.processId()));
    ASSERT_EQ(t_forger.nextLine(), "forged");

    Peer t_starter(m_folder, "trainer", 1, "");
    // The starter finds no copy it may send to and registers itself.
    EXPECT_EQ(t_starter.nextLine(), "registered");
    // The peer is stopped before its output is searched, so nothing can be added to it later.
    t_forger.kill();
    EXPECT_EQ(t_forger.out().find("received"), std::string::npos) << t_forger.out();
}

// A copy that stops serving its messages holds the starter up for a bounded
// time only.
TEST_F(InstanceRelayTest, AHungCopyIsPassedOver)
{
    // This peer registers like the others but then leaves its messages unanswered, so the
    // starter's line below comes only after it has given up waiting.
    Peer t_hung(m_folder, "trainer", "stall", "");
    ASSERT_EQ(t_hung.nextLine(), "registered");
    Peer t_starter(m_folder, "trainer", 1, "");
    EXPECT_EQ(t_starter.nextLine(), "registered");
}

TEST(InstanceRelay, TheReceiverTakesOnlyWellFormedRequestsFromThisProgram)
{
    OwnWindow t_mine;
    ASSERT_NE(t_mine.handle(), nullptr);
    std::wstring t_text = L"-ui a.kwxs";
    COPYDATASTRUCT t_good = Relaunch(t_text);
    EXPECT_TRUE(TQWin32RelayAcceptsCopyData(t_mine.handle(), &t_good));
    // The temporary string is gone after this statement, so the pointer is cleared before use. No
    // bytes and no data make a valid request, as from a copy started without arguments.
    COPYDATASTRUCT t_empty = Relaunch(L"");
    t_empty.lpData = nullptr;
    EXPECT_TRUE(TQWin32RelayAcceptsCopyData(t_mine.handle(), &t_empty));

    struct Case
    {
        const char *what;
        HWND sender;
        ULONG_PTR number;
        DWORD bytes;
        bool data;
    };
    // Each row spoils a single point of the request, so a failure names the check that did not
    // hold. Three bytes, for example, are one and a half wide characters.
    const Case kCases[] = {
        {"no sender", nullptr, 1027, 4, true},
        {"not a window", reinterpret_cast<HWND>(uintptr_t(0x7ffff0)), 1027, 4, true},
        {"another program's window", GetDesktopWindow(), 1027, 4, true},
        {"another number", t_mine.handle(), 1026, 4, true},
        {"half a character", t_mine.handle(), 1027, 3, true},
        {"longer than a command line", t_mine.handle(), 1027, 65536, true},
        {"bytes without data", t_mine.handle(), 1027, 4, false},
    };
    // The buffer is as long as the longest case claims, 32768 characters of 2 bytes, so the size
    // given there is a true one.
    std::vector<wchar_t> t_buffer(65536 / sizeof(wchar_t), L'a');
    for (const Case &t_case : kCases)
    {
        COPYDATASTRUCT t_data = {t_case.number, t_case.bytes, t_case.data ? t_buffer.data() : nullptr};
        EXPECT_FALSE(TQWin32RelayAcceptsCopyData(t_case.sender, &t_data)) << t_case.what;
    }
    EXPECT_FALSE(TQWin32RelayAcceptsCopyData(t_mine.handle(), nullptr));
}

TEST(InstanceRelay, PidFileNamesFollowTheRecord)
{
    TQWin32InstanceRecord t_record = {};
    for (int i = 0; i < 32; i++)
        t_record.identity[i] = uint8_t(i);
    t_record.process_id = 0x1234abcd;
    // The identity is written as eight 32-bit numbers with the lowest byte first in memory, so the
    // bytes 00 01 02 03 appear as 03020100.
    EXPECT_EQ(TQWin32PidFileName(t_record, false),
              "._03020100070605040b0a09080f0e0d0c13121110171615141b1a19181f1e1d1c_1234abcd.pid");
    // With true, eight question marks take the place of the process id, giving a search pattern
    // for every copy of one identity.
    EXPECT_EQ(TQWin32PidFileName(t_record, true),
              "._03020100070605040b0a09080f0e0d0c13121110171615141b1a19181f1e1d1c_????????.pid");

    std::string t_folder;
    ASSERT_TRUE(TQWin32InstanceFolder(t_folder));
    // The part compared is 12 characters long, counting the single backslash in front.
    EXPECT_EQ(t_folder.substr(t_folder.size() - 12), "\\._Kestrix_.");
}

TEST(WindowsCommandLine, TheTextAfterTheProgramName)
{
    struct Case
    {
        const wchar_t *line;
        const wchar_t *rest;
    };
    // Blanks right after the program name are dropped, while those between the arguments stay as
    // typed. A quote that is never closed makes the whole line the program name.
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
    // The given module path "M" replaces whatever name the line begins with.
    const Case kCases[] = {
        {L"\"C:\\prog\\runvane.exe\"", {L"M"}},
        {L"runvane.exe -ui C:\\scripts\\a.txt", {L"M", L"-ui", L"C:/scripts/a.txt"}},
        // A backslash before a quote escapes nothing once it is a slash.
        {L"runvane.exe \"C:\\my dir\\\" next", {L"M", L"C:/my dir/", L"next"}},
    };
    for (const Case &t_case : kCases)
    {
        std::vector<std::wstring> t_arguments;
        // The slashes are turned before the line is split. Otherwise the \" in the last case would
        // count as an escaped quote, and "next" would be joined to the path.
        ASSERT_TRUE(TQWin32CommandLineArguments(L"M", TQWin32CommandLineWithSlashes(t_case.line), t_arguments));
        EXPECT_EQ(t_arguments, t_case.arguments);
    }
}

}  // namespace
