// Widget objects made by scripts whose kind no loaded module provides: they
// stay on the card as placeholders, keep their state through save and load
// byte for byte, export and clone as the command says, and a format older
// than widgets refuses to save them.

#include "tests/support/script-run-support.h"

#include <fstream>
#include <iterator>

namespace
{

using namespace script_run;

std::string FileBytes(const std::string &path)
{
    std::ifstream t_stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(t_stream), std::istreambuf_iterator<char>());
}

TEST(WidgetScript, MissingKindKeepsItsStateThroughSaveAndLoad)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_first = t_folder.path + "/widgets.kwx";
    std::string t_second = t_folder.path + "/again.kwx";
    Outcome t_save = RunScriptIn(
        t_folder.path,
        "script \"Saver\"\n" +
            StartUp("  create stack \"Widgets\"\n"
                    "  set the defaultStack to \"Widgets\"\n"
                    "  put \"com.kestrix.missing\" into tArray[\"$kind\"]\n"
                    "  put 7 into tArray[\"$state\"][\"level\"]\n"
                    "  put \"Ein Zustand\" into tArray[\"$state\"][\"label\"]\n"
                    "  import widget from array tArray\n"
                    "  put the number of widgets && the kind of widget 1\n"
                    "  set the name of widget 1 to \"gauge\"\n"
                    "  set the rect of widget \"gauge\" to 10,10,110,40\n"
                    "  export widget \"gauge\" to array tOut\n"
                    "  put tOut[\"$kind\"] && tOut[\"$state\"][\"level\"] && tOut[\"$state\"][\"label\"]\n"
                    "  save stack \"Widgets\" as \"" + t_first + "\"\n"
                    "  put \"[\" & the result & \"]\"\n"
                    "  quit 0\n"),
        nullptr, "save.kwxs");
    ExpectCleanRun(t_save, "1 com.kestrix.missing\ncom.kestrix.missing 7 Ein Zustand\n[]\n");
    Outcome t_load = RunScriptIn(
        t_folder.path,
        "script \"Loader\"\n" +
            StartUp("  go stack \"" + t_first + "\"\n"
                    "  put the kind of widget \"gauge\" && the rect of widget \"gauge\"\n"
                    "  export widget \"gauge\" to array tOut\n"
                    "  put tOut[\"$state\"][\"level\"] && tOut[\"$state\"][\"label\"]\n"
                    "  save stack \"Widgets\" as \"" + t_second + "\"\n"
                    "  quit 0\n"),
        nullptr, "load.kwxs");
    ExpectCleanRun(t_load, "com.kestrix.missing 10,10,110,40\n7 Ein Zustand\n");
    std::string t_bytes = FileBytes(t_first);
    EXPECT_FALSE(t_bytes.empty());
    EXPECT_EQ(FileBytes(t_second), t_bytes);
}

TEST(WidgetScript, CreateCloneExportAndErrors)
{
    Outcome t_outcome = RunScript(
        "script \"W\"\n" +
        StartUp("  create stack \"S\"\n"
                "  set the defaultStack to \"S\"\n"
                "  create widget \"w\" as \"com.kestrix.missing\"\n"
                "  put word 1 of it && the kind of widget \"w\" && the short name of widget \"w\"\n"
                "  clone widget \"w\"\n"
                "  put the number of widgets && the kind of widget 2\n"
                "  export widget 2 to array tOut\n"
                "  put the keys of tOut[\"$state\"] is empty\n"
                "  create button \"b\"\n"
                "  export button \"b\" to array tNone\n"
                "  put the number of elements of tNone\n"
                "  put \"missing\" into tBad[\"$state\"]\n"
                "  try\n"
                "    import widget from array tBad\n"
                "  catch tError\n"
                "    put item 1 of line 1 of tError\n"
                "  end try\n"
                "  try\n"
                "    set the kind of widget \"w\" to \"other\"\n"
                "  catch tError\n"
                "    put \"read-only\"\n"
                "  end try\n"
                "  quit 0\n"));
    ExpectCleanRun(t_outcome, "widget com.kestrix.missing w\n2 com.kestrix.missing\ntrue\n0\n873\nread-only\n");
}

// An older format has no record for a widget: the save fails and says so,
// and the file on disk is left as it was.
TEST(WidgetScript, FormatBeforeWidgetsRefusesToSave)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_path = t_folder.path + "/old.kwx";
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Ager\"\n" +
            StartUp("  create stack \"Old\"\n"
                    "  set the defaultStack to \"Old\"\n"
                    "  create widget \"w\" as \"com.kestrix.missing\"\n"
                    "  try\n"
                    "    save stack \"Old\" as \"" + t_path + "\" with format \"7.0\"\n"
                    "  catch tError\n"
                    "    put \"error\"\n"
                    "  end try\n"
                    "  put the result\n"
                    "  put there is a file \"" + t_path + "\"\n"
                    "  save stack \"Old\" as \"" + t_path + "\"\n"
                    "  put \"[\" & the result & \"]\" && (there is a file \"" + t_path + "\")\n"
                    "  quit 0\n"),
        nullptr, "old.kwxs");
    ExpectCleanRun(t_outcome, "can't save widgets in a stack file format before 8.0\nfalse\n[] true\n");
}

}  // namespace
