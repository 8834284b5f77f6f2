// What of the elevated process and the name-server reader needs no
// authorisation program or system file: word splitting and resolver files.

#include "engine/exec/text-utilities.h"
#include "foundation/foundation.h"
#include "platform/linux/elevated-process.h"
#include "platform/linux/posix-processes.h"
#include "platform/linux/posix-system.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

using testsupport::TempFolder;

// Runs tables of input text through the elevated command's word splitter and the name-server
// reader, and compares the results with expected lists. It also starts the elevated side where it
// must fail. The splitter returns a counted array that the test frees, and the reader returns a
// string that NameServersOf converts and releases. Resolver files are written to a temporary
// folder, so the system's own is not read.
TEST(ElevatedWords, SpacesSeparateAndQuotedWordsKeepTheirQuotes)
{
    const struct
    {
        // A closing quote ends its word, so "a b"c gives two words; an unclosed quote runs to the
        // end, and a tab does not separate.
        const char *command;
        std::vector<std::string> words;
    } t_cases[] = {
        {"cat", {"cat"}},
        {"  ls  -l /tmp ", {"ls", "-l", "/tmp"}},
        {"\"/opt/my tool\" -x \"a b\"c", {"\"/opt/my tool\"", "-x", "\"a b\"", "c"}},
        {"\"unclosed word", {"\"unclosed word"}},
        {"a\tb", {"a\tb"}},
        {"", {}},
    };
    for (const auto &t_case : t_cases)
    {
        char **t_words = nullptr;
        uint32_t t_count = 0;
        ASSERT_TRUE(TQElevatedSplitWords(t_case.command, t_words, t_count)) << t_case.command;
        std::vector<std::string> t_got(t_words, t_words + t_count);
        EXPECT_EQ(t_got, t_case.words) << t_case.command;
        // The array has a null entry after its last word, even when the count is 0.
        EXPECT_EQ(t_words[t_count], nullptr);
        TQCStringArrayFree(t_words, t_count);
    }
}

TEST(ElevatedWords, TheElevatedSideFailsWithoutItsPipes)
{
    // The folder exists but is empty, so there are no pipes to open.
    TempFolder t_folder("elevated-side");
    EXPECT_EQ(TQPosixElevatedSlave(("\"" + t_folder.path + "\"").c_str()), -1);
}

std::string NameServersOf(const std::string &path)
{
    TQStringRef t_servers = nullptr;
    EXPECT_TRUE(TQPosixReadNameServers(path.c_str(), t_servers));
    char *t_text = nullptr;
    EXPECT_TRUE(TQStringConvertToUTF8String(t_servers, t_text));
    std::string t_out = t_text;
    TQMemoryDeallocate(t_text);
    TQValueRelease(t_servers);
    return t_out;
}

TEST(NameServers, TheSecondWordOfEachNameserverLineInFileOrder)
{
    TempFolder t_folder("resolver");
    const struct
    {
        // The keyword matches in either case but only as a whole word: "nameservers" gives
        // nothing.
        const char *file;
        const char *servers;
    } t_cases[] = {
        {"# generated\nnameserver 10.0.0.1\nsearch lan\nnameserver  ::1 # local\r\nNameServer\t192.168.1.1\n",
         "10.0.0.1\n::1\n192.168.1.1"},
        {"nameserver 8.8.8.8", "8.8.8.8"},
        {"domain x\n  nameserver 1.1.1.1\n", "1.1.1.1"},
        {"nameservers 1.2.3.4\n#nameserver 5.6.7.8\n", ""},
        {"", ""},
    };
    for (const auto &t_case : t_cases)
    {
        std::string t_path = t_folder.path + "/resolv.conf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read.
        std::ofstream(t_path, std::ios::binary) << t_case.file;
        EXPECT_EQ(NameServersOf(t_path), t_case.servers) << t_case.file;
    }
    // A missing file counts as success with an empty list.
    EXPECT_EQ(NameServersOf(t_folder.path + "/missing"), "");
}

}  // namespace
