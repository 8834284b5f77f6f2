// Audio clips in whole scripts: a sound file imported into a stack, its
// properties, and the stack saved, opened again and saved once more with the
// same bytes.

#include "tests/support/script-run-support.h"

#include <fstream>

namespace
{

using namespace script_run;

// The length comes from the string and the file is opened in binary mode, so zero bytes inside the
// data are written like the rest.
void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream t_file(path, std::ios::binary);
    t_file.write(bytes.data(), std::streamsize(bytes.size()));
}

TEST(AudioClipScript, ImportedClipSurvivesSaveAndOpen)
{
    ScratchFolder t_folder;
    // With an empty folder path the names below would begin at the root, such as "/ding.snd", so
    // the test stops here instead.
    ASSERT_FALSE(t_folder.path.empty());
    // A µ-law ".snd" of three samples at 8000 per second, and a file without
    // a header.
    WriteFile(t_folder.path + "/ding.snd",
              std::string("\x2E\x73\x6E\x64\0\0\0\x18\0\0\0\x03\0\0\0\x01\0\0\x1F\x40\0\0\0\x01\xFF\0\x80", 27));
    WriteFile(t_folder.path + "/noise", std::string(1000, 'x'));
    // The length 12 has to be given: built from the literal alone, the string would end at the
    // first zero byte, after four characters.
    WriteFile(t_folder.path + "/broken.snd", std::string("\x2E\x73\x6E\x64\0\0\1\0\0\0\0\0", 12));
    std::string t_first = t_folder.path + "/first.kwx";
    std::string t_second = t_folder.path + "/second.kwx";
    // The two imports that must fail stand in try blocks, so the script prints their error codes
    // and goes on. The stack is deleted before the saved file is opened, so the properties printed
    // afterwards come from that file and not from the stack still in memory. The second save is
    // made from the opened stack, and the last put compares the two files byte for byte.
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Main\"\n" +
            StartUp("  create stack \"Klang\"\n"
                    "  set the defaultStack to \"Klang\"\n"
                    "  import audioClip from file \"" + t_folder.path + "/ding.snd\"\n"
                    "  import audioClip from file \"" + t_folder.path + "/noise\"\n"
                    "  try\n"
                    "    import audioClip from file \"" + t_folder.path + "/broken.snd\"\n"
                    "  catch tError\n"
                    "    put item 1 of line 1 of tError\n"
                    "  end try\n"
                    "  try\n"
                    "    import audioClip from file \"" + t_folder.path + "/missing.snd\"\n"
                    "  catch tError\n"
                    "    put item 1 of line 1 of tError\n"
                    "  end try\n"
                    "  set the playLoudness of audioClip \"noise\" to 150\n"
                    "  put the playLoudness of audioClip \"noise\"\n"
                    "  set the playLoudness of audioClip \"ding.snd\" to 30\n"
                    "  set the playDestination of audioClip \"ding.snd\" to \"external\"\n"
                    "  save stack \"Klang\" as \"" + t_first + "\"\n"
                    "  delete stack \"Klang\"\n"
                    "  go stack \"" + t_first + "\"\n"
                    "  put the short name of audioClip 1 && the size of audioClip 1 && "
                    "the playLoudness of audioClip 1 && the playDestination of audioClip 1\n"
                    "  put the short name of audioClip 2 && the size of audioClip 2 && "
                    "the playLoudness of audioClip 2\n"
                    "  save stack \"Klang\" as \"" + t_second + "\"\n"
                    "  put URL \"binfile:" + t_first + "\" is URL \"binfile:" + t_second + "\"\n"
                    "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    // The codes are 263 for the broken file and 262 for the missing one. A loudness of 150 is held
    // at 100, both when read back at once and after the stack is opened again. The size counts
    // samples without the header: ding.snd has 27 bytes but a size of 3, while the file without a
    // header keeps all its 1000.
    EXPECT_EQ(t_outcome.out, "263\n"
                             "262\n"
                             "100\n"
                             "ding.snd 3 30 external\n"
                             "noise 1000 100\n"
                             "true\n");
    EXPECT_EQ(t_outcome.status, 0);
}

}  // namespace
