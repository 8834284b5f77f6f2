// Legacy card stacks opened by scripts: the stack-file reader falls back to
// the importer, and "import stack" calls it directly. The stacks are written
// by the test, in each of their wrappings.
#include "tests/engine/objects/hypercard/hypercard-fixtures.h"
#include "tests/support/script-run-support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

using namespace script_run;

bool WriteFile(const std::string &p_path, const std::string &p_bytes)
{
    FILE *t_file = fopen(p_path.c_str(), "wb");
    if (t_file == nullptr)
        return false;
    bool t_ok = fwrite(p_bytes.data(), 1, p_bytes.size(), t_file) == p_bytes.size();
    return fclose(t_file) == 0 && t_ok;
}

std::string Text(const hctest::Bytes &p_bytes)
{
    return std::string(p_bytes.begin(), p_bytes.end());
}

// What the script prints of the sample stack, opened from `path`: cards,
// backgrounds, a field's text, a script, a picture's size and pixels, a
// sound's name, then the log.
std::string Report(const std::string &p_open)
{
    return p_open +
           "  put the number of cards of stack \"Home\"\n"
           "  put the number of backgrounds of stack \"Home\"\n"
           "  put the text of field \"Notes\" of card id 3000 of stack \"Home\"\n"
           "  put line 2 of the script of card id 3000 of stack \"Home\"\n"
           "  put the width of image id 4000 of stack \"Home\" & \"x\" & the height of image id 4000 of stack \"Home\"\n"
           "  put byteToNum(byte 1 of the alphaData of image id 4000 of stack \"Home\") && "
           "byteToNum(byte 2 of the alphaData of image id 4000 of stack \"Home\")\n"
           "  put the short name of audioClip 1 of stack \"Home\"\n"
           "  put the hcImportStat\n"
           "  quit 0\n";
}

// The stack's "openStack" prints "true" first (its script has 1 \xB2 2). The
// icon and cursor groups of a resource fork count as backgrounds.
std::string SampleReport(int p_backgrounds)
{
    return "true\n2\n" + std::to_string(p_backgrounds) +
           "\nM\xE4" "dchen\n  if 1 <> 2 then beep\n32x2\n255 0\nBoing\nLoading stack ";
}

TEST(HyperCardImportScript, EachWrappingOpensByName)
{
    const struct
    {
        const char *what;
        std::string bytes;
    } kFiles[] = {
        {"MacBinary", Text(hctest::MacBinary("Home", hctest::SampleBlocks(), hctest::SampleResources()))},
        {"BinHex", hctest::BinHex("Home", hctest::SampleBlocks(), hctest::SampleResources())},
    };
    for (const auto &t_file : kFiles)
    {
        SCOPED_TRACE(t_file.what);
        ScratchFolder t_folder;
        std::string t_path = t_folder.path + "/legacy.stack";
        ASSERT_TRUE(WriteFile(t_path, t_file.bytes));
        Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(Report("  go stack \"" + t_path + "\"\n")));
        EXPECT_FALSE(t_outcome.timed_out);
        EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
        EXPECT_EQ(t_outcome.out.substr(0, t_outcome.out.find("Loading stack ") + 14), SampleReport(3));
        EXPECT_NE(t_outcome.out.find("Loading stack " + t_path + "...\nNot converting PICT id   128 \"pic\"\n"),
                  std::string::npos)
            << t_outcome.out;
    }
}

TEST(HyperCardImportScript, ImportStackCommandAndFilesThatAreNoStacks)
{
    ScratchFolder t_folder;
    std::string t_stack = t_folder.path + "/home.bin";
    std::string t_other = t_folder.path + "/notes.txt";
    ASSERT_TRUE(WriteFile(t_stack, Text(hctest::MacBinary("Home", hctest::SampleBlocks(), hctest::SampleResources()))));
    ASSERT_TRUE(WriteFile(t_other, std::string(3000, 'x')));
    Outcome t_outcome =
        RunScriptIn(t_folder.path, StartUp(Report("  go stack \"" + t_other + "\"\n"
                                                  "  put the result\n"
                                                  "  import stack from file \"" + t_stack + "\"\n")));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
    EXPECT_EQ(t_outcome.out, "file is not a stack\n" + SampleReport(3) + t_stack + "...\nNot converting PICT id   128 \"pic\"\n")
        << t_outcome.error;
}

// A log of more than its first line opens the status stack, modeless, unless
// error dialogs are locked.
TEST(HyperCardImportScript, StatusStackShowsALongerLog)
{
    ScratchFolder t_folder;
    std::string t_stack = t_folder.path + "/home.bin";
    ASSERT_TRUE(WriteFile(t_stack, Text(hctest::MacBinary("Home", hctest::SampleBlocks(), hctest::SampleResources()))));
    std::string t_import = "  import stack from file \"" + t_stack + "\"\n";
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp("  create stack \"HyperCard Import Status\"\n"
                                                           "  close stack \"HyperCard Import Status\"\n" +
                                                           t_import +
                                                           "  put the mode of stack \"HyperCard Import Status\"\n"
                                                           "  close stack \"HyperCard Import Status\"\n"
                                                           "  set the lockErrorDialogs to true\n" +
                                                           t_import +
                                                           "  put the mode of stack \"HyperCard Import Status\"\n"
                                                           "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
    // Each import's "openStack" prints "true".
    EXPECT_EQ(t_outcome.out, "true\n3\ntrue\n0\n") << t_outcome.error;
}

}  // namespace
