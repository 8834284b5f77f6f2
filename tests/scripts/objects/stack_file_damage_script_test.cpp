// A stack file damaged on disk: a flipped id in a card's list of its
// objects leaves a button on no card. The stack still opens, and the result
// of the open names what was lost; an undamaged file leaves the result empty.

#include "tests/support/script-run-support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using namespace script_run;

std::vector<char> ReadBytes(const std::string &path)
{
    std::ifstream t_file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(t_file)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string &path, const std::vector<char> &bytes)
{
    std::ofstream t_file(path, std::ios::binary);
    t_file.write(bytes.data(), std::streamsize(bytes.size()));
}

// The card's entry for the object: its tag byte (7) and the big-endian id.
bool FlipCardEntry(std::vector<char> &x_bytes, uint32_t id, uint8_t flip)
{
    const char t_entry[] = {7, char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
    for (size_t i = 0; i + sizeof t_entry <= x_bytes.size(); i++)
        if (std::equal(t_entry, t_entry + sizeof t_entry, x_bytes.begin() + std::ptrdiff_t(i)))
        {
            x_bytes[i + 4] = char(uint8_t(x_bytes[i + 4]) ^ flip);
            return true;
        }
    return false;
}

TEST(StackFileDamageScript, TheResultNamesAButtonAFlippedIdLeftOnNoCard)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    const std::string t_path = t_folder.path + "/damaged.kwx";
    Outcome t_made = RunScriptIn(t_folder.path, StartUp("  create stack \"Damaged\"\n"
                                                        "  set the defaultStack to \"Damaged\"\n"
                                                        "  create button \"Kept\"\n"
                                                        "  create button \"Lost\"\n"
                                                        "  put the id of card 1 && the id of button \"Lost\"\n"
                                                        "  save stack \"Damaged\" as \"" + t_path + "\"\n"
                                                        "  put the result\n"
                                                        "  quit 0\n"));
    ASSERT_EQ(t_made.status, 0) << t_made.error;
    unsigned t_card_id = 0, t_lost_id = 0;
    ASSERT_EQ(sscanf(t_made.out.c_str(), "%u %u", &t_card_id, &t_lost_id), 2) << t_made.out;
    auto t_open = [&](const char *command) {
        return StartUp("  " + std::string(command) + " stack \"" + t_path + "\"\n"
                       "  put \"[\" & the result & \"]\"\n"
                       "  put the number of buttons of card 1 of stack \"Damaged\"\n"
                       "  quit 0\n");
    };

    // The file as saved opens with nothing to say.
    ExpectCleanRun(RunScriptIn(t_folder.path, t_open("go")), "[]\n2\n");

    std::vector<char> t_bytes = ReadBytes(t_path);
    ASSERT_TRUE(FlipCardEntry(t_bytes, t_lost_id, 0x40));
    WriteBytes(t_path, t_bytes);
    const std::string t_losses = "[stack is corrupted, check for ~ backup file: card id " + std::to_string(t_card_id) +
                                 " lists no object of id " + std::to_string(t_lost_id ^ 0x40) + ", button id " +
                                 std::to_string(t_lost_id) + " is on no card]\n1\n";
    // The open's own messages clear the result; the losses outlive them.
    for (const char *t_command : {"go", "open", "start using"})
    {
        SCOPED_TRACE(t_command);
        ExpectCleanRun(RunScriptIn(t_folder.path, t_open(t_command)), t_losses);
    }
}

}  // namespace
