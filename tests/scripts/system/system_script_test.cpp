// The file layer's properties and functions as scripts use them: the umask,
// the default folder, special folders, drives, the files of a folder, the
// registry's answer and secure mode.

#include "tests/support/script-run-support.h"

#include <fstream>
#include <string>
#include <sys/stat.h>

namespace
{

using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// One script runs the whole sequence and each put adds to a single output, so the checks depend on
// order: relative names resolve against the folder set earlier, and secure mode comes last because
// it refuses the calls after it.
TEST(SystemScript, FileLayerPropertiesAndFunctions)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    const std::string t_folder = t_scratch.path + "/d";
    ASSERT_EQ(mkdir(t_folder.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((t_folder + "/sub").c_str(), 0755), 0);
    // The space in the name shows the two listings apart: the plain one gives "a b.txt", the
    // detailed one "a+b.txt". The temporary stream closes at the end of this statement, so all 5
    // bytes are in the file before the script reads its size.
    std::ofstream(t_folder + "/a b.txt") << "12345";
    // chmod sets the mode exactly, whatever umask the test runs under; the detailed listing's item
    // 10 must then read 640.
    ASSERT_EQ(chmod((t_folder + "/a b.txt").c_str(), 0640), 0);

    const std::string t_script = StartUp(
        // The mask is the process's: a child started after the change has it.
        "  set the umask to 63\n"
        "  put the umask\n"
        "  put shell(\"umask\")\n"
        "  set the defaultFolder to \"" + t_folder + "\"\n"
        "  put the defaultFolder\n"
        "  put the files\n"
        "  put folders()\n"
        "  put item 1 to 2 of files(empty, \"detailed\") & \",\" & item 10 of files(empty, \"detailed\")\n"
        "  put files(\"sub\") & \"|\" & folders(\"sub\")\n"
        "  set the directory to \"nowhere\"\n"
        "  put the result\n"
        "  put the folder\n"
        "  put specialFolderPath(\"Temporary\") & \"|\" & the result\n"
        "  put specialFolderPath(\"nothing\") & \"|\" & the result\n"
        "  put the temporary folder\n"
        "  put \"[\" & the drives & \"][\" & volumes() & \"][\" & driverNames(\"x\") & \"]\"\n"
        "  put queryRegistry(\"HKEY_CURRENT_USER\\\\x\") & \"|\" & the result\n"
        "  set the shellCommand to \"/bin/bash\"\n"
        "  put shell(\"echo ${BASH_VERSION:+bash}\")\n"
        "  set the secureMode to true\n"
        "  try\n"
        "    put specialFolderPath(\"home\")\n"
        "  catch tError\n"
        "    put \"refused \" & item 1 of line 1 of tError\n"
        "  end try\n"
        "  try\n"
        "    put the defaultFolder\n"
        "  catch tError\n"
        "    put \"refused \" & item 1 of line 1 of tError\n"
        "  end try\n"
        "  quit 0\n");
    script_run::Outcome t_run = RunScriptIn(t_scratch.path, t_script);
    // The mask is decimal in the script and octal in the shell: 63 is 077. "sub" is empty, so its
    // files are nothing and its folders just "..", giving "|..". The folder appears a second time
    // because the failed change to "nowhere" must leave it as it was.
    EXPECT_EQ(t_run.out, "63\n"
                         "0077\n"
                         + t_folder + "\n"
                         "a b.txt\n"
                         "..\nsub\n"
                         "a+b.txt,5,640\n"
                         "|..\n"
                         "can't open directory\n"
                         + t_folder + "\n"
                         "/tmp|\n"
                         "|folder not found\n"
                         "/tmp\n"
                         "[][][]\n"
                         "|not supported\n"
                         "bash\n"
                         "refused 679\n"
                         "refused 679\n")
        << t_run.error;
    // The script reaches its quit 0 only if both refusals were caught.
    EXPECT_EQ(t_run.status, 0) << t_run.error;
}

}  // namespace
