// Services that need no window, as whole scripts use them: full case mapping,
// text in a language's character set, the name servers, the recording
// statements, background editing and a process started with administrator
// rights (through a stand-in for the authorisation program).

#include "tests/support/script-run-support.h"

#include "foundation/foundation.h"
#include "platform/linux/posix-system.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace
{

using script_run::Outcome;
using script_run::RunScript;
using script_run::ScratchFolder;
using script_run::StartUp;

TEST(HeadlessServices, CaseMappingIsFull)
{
    Outcome t_outcome = RunScript(StartUp("  put toUpper(\"stra\" & numToCodepoint(223) & \"e\")\n"
                                          "  put upper(\"Gro\" & numToCodepoint(223)) & lower(\"ABC\")\n"
                                          "  quit 0\n"));
    EXPECT_EQ(t_outcome.out, "STRASSE\nGROSSabc\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

TEST(HeadlessServices, UniEncodeAndUniDecodeWithALanguage)
{
    Outcome t_outcome = RunScript(StartUp("  put uniEncode(\"Ab\", \"English\") into tWide\n"
                                          "  put the number of bytes of tWide & \",\" & byteToNum(byte 3 of tWide)\n"
                                          "  put uniDecode(tWide, \"russian\")\n"
                                          "  put uniDecode(uniEncode(\"x\" & numToChar(233), \"ansi\"), \"UTF8\") into tUtf8\n"
                                          "  put the number of bytes of tUtf8 & \",\" & byteToNum(byte 2 of tUtf8)\n"
                                          "  put uniDecode(uniEncode(\"ok\"))\n"
                                          "  quit 0\n"));
    EXPECT_EQ(t_outcome.out, "4,98\nAb\n3,195\nok\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

TEST(HeadlessServices, DnsServersAreTheResolversNameServers)
{
    TQStringRef t_expected = nullptr;
    ASSERT_TRUE(TQPosixReadNameServers("/etc/resolv.conf", t_expected));
    char *t_text = nullptr;
    ASSERT_TRUE(TQStringConvertToUTF8String(t_expected, t_text));
    std::string t_servers = t_text;
    TQMemoryDeallocate(t_text);
    TQValueRelease(t_expected);

    Outcome t_outcome = RunScript(StartUp("  put \"[\" & the dnsServers & \"]\"\n"
                                          "  put \"[\" & dnsServers() & \"]\" & (the result is empty)\n"
                                          "  set the secureMode to true\n"
                                          "  try\n"
                                          "    get dnsServers()\n"
                                          "  catch tError\n"
                                          "    put \"refused \" & item 1 of line 1 of tError\n"
                                          "  end try\n"
                                          "  quit 0\n"));
    EXPECT_EQ(t_outcome.out, "[" + t_servers + "]\n[" + t_servers + "]false\nrefused 680\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

TEST(HeadlessServices, RecordingStatementsCompleteWithoutEffect)
{
    Outcome t_outcome = RunScript(StartUp("  put \"x\" into tKeep\n"
                                          "  record pause\n"
                                          "  record resume\n"
                                          "  stop recording\n"
                                          "  answer record\n"
                                          "  put \"[\" & the result & \"]\"\n"
                                          "  set the recording to false\n"
                                          "  set the recording to true\n"
                                          "  put the recording\n"
                                          "  quit 0\n"));
    EXPECT_EQ(t_outcome.out, "[]\nfalse\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

TEST(HeadlessServices, EditingABackground)
{
    // Background editing needs the stack open: it runs once the card opens.
    Outcome t_outcome = RunScript("on openCard\n"
                                  "  create group \"bg\"\n"
                                  "  create group \"inner\" in group \"bg\"\n"
                                  "  put the number of groups of this card\n"
                                  "  put the long id of group \"bg\" into tBackground\n"
                                  "  start editing group \"bg\"\n"
                                  "  put the editBackground & \",\" & the number of groups of this card\n"
                                  "  put the short name of group 1 of this card\n"
                                  "  stop editing tBackground\n"
                                  "  put the editBackground & \",\" & the number of groups of this card\n"
                                  "  put the short name of group 1 of this card\n"
                                  "  set the editBackground to true\n"
                                  "  put the editBackground\n"
                                  "  stop editing\n"
                                  "  put the editBackground\n"
                                  "  set the cantModify of this stack to true\n"
                                  "  try\n"
                                  "    start editing group \"bg\"\n"
                                  "  catch tError\n"
                                  "    put \"refused \" & item 1 of line 1 of tError\n"
                                  "  end try\n"
                                  "  quit 0\n"
                                  "end openCard\n");
    EXPECT_EQ(t_outcome.out, "2\ntrue,1\ninner\nfalse,2\nbg\ntrue\nfalse\nrefused 569\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// The authorisation program stands in on the PATH: it notes the command line
// it is given, then runs it (or refuses, ending at once).
class ElevatedProcess : public ::testing::Test
{
protected:
    void UseAuthoriser(const std::string &body)
    {
        ASSERT_FALSE(m_bin.path.empty());
        std::string t_path = m_bin.path + "/gksu";
        std::ofstream(t_path) << "#!/bin/sh\nprintf '%s' \"$2\" > '" << m_bin.path << "/line'\n" << body;
        ASSERT_EQ(chmod(t_path.c_str(), 0755), 0);
        const char *t_old = getenv("PATH");
        m_saved_path = t_old != nullptr ? t_old : "";
        setenv("PATH", (m_bin.path + ":" + m_saved_path).c_str(), 1);
    }
    void TearDown() override
    {
        if (!m_saved_path.empty())
            setenv("PATH", m_saved_path.c_str(), 1);
    }
    // The meeting folder named on the command line the authorisation program
    // was given: the last quoted text.
    std::string MeetingFolder()
    {
        std::ifstream t_file(m_bin.path + "/line");
        std::string t_line((std::istreambuf_iterator<char>(t_file)), std::istreambuf_iterator<char>());
        size_t t_close = t_line.rfind('"');
        size_t t_open = t_close != std::string::npos && t_close > 0 ? t_line.rfind('"', t_close - 1) : std::string::npos;
        if (t_open == std::string::npos)
            return "";
        return t_line.substr(t_open + 1, t_close - t_open - 1);
    }

    ScratchFolder m_bin;
    std::string m_saved_path;
};

TEST_F(ElevatedProcess, TheCommandRunsAndTalksThroughThePipes)
{
    UseAuthoriser("[ \"$1\" = --preserve-env ] || exit 2\neval \"exec $2\"\n");
    // A quoted first word reaches the elevated side without its quotes.
    Outcome t_outcome = RunScript(StartUp("  put quote & \"/bin/sed\" & quote && \"-u s/l/L/g\" into tCommand\n"
                                          "  open elevated process tCommand for update\n"
                                          "  put \"[\" & the result & \"]\"\n"
                                          "  write \"hello\" & return to process tCommand\n"
                                          "  read from process tCommand until return\n"
                                          "  put it\n"
                                          "  close process tCommand\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.out, "[]\nheLLo\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
    std::string t_folder = MeetingFolder();
    EXPECT_EQ(t_folder.rfind("/tmp/kwxtalk-", 0), 0u) << t_folder;
    EXPECT_FALSE(std::filesystem::exists(t_folder)) << t_folder;
}

TEST_F(ElevatedProcess, ARefusalFailsTheOpenAndLeavesNothingBehind)
{
    UseAuthoriser("exit 1\n");
    Outcome t_outcome = RunScript(StartUp("  open elevated process \"cat\" for update\n"
                                          "  put the result\n"
                                          "  put the openProcesses\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.out, "can't open process\n\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
    std::string t_folder = MeetingFolder();
    EXPECT_EQ(t_folder.rfind("/tmp/kwxtalk-", 0), 0u) << t_folder;
    EXPECT_FALSE(std::filesystem::exists(t_folder)) << t_folder;
}

}  // namespace
