// Scripts list, measure and load fonts through the desktop's font table.

#include "tests/support/script-run-support.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>

namespace
{

using script_run::RunScript;
using script_run::StartUp;

TEST(FontsScript, NamesBeginWithTheThemeFontsAndSizesIgnoreATag)
{
    std::string t_body = "  put line 1 to 7 of the fontNames\n"
                         "  put (cr & the fontNames & cr) contains (cr & \"DejaVu Sans\" & cr)\n"
                         "  put the fontSizes of \"DejaVu Sans\"\n"
                         "  put the fontSizes of \"DejaVu Sans,unicode\" = the fontSizes of \"DejaVu Sans\"\n"
                         "  put fontStyles(\"dejavu sans\", 12) is empty\n"
                         "  put fontStyles(\"No Such Family\", 12) is empty\n"
                         "  put the fontLanguage of \"DejaVu Sans,unicode\"\n"
                         "  quit\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    EXPECT_EQ(t_run.out, "(Default)\n(Styled Text)\n(Menu)\n(Text)\n(Message)\n(Tooltip)\n(System)\n"
                         "true\n0\ntrue\nfalse\ntrue\nansi\n");
}

TEST(FontsScript, MeasureTextModes)
{
    std::string t_body = "  set the textFont of this stack to \"DejaVu Sans\"\n"
                         "  set the textSize of this stack to 20\n"
                         "  put measureText(\"\", this stack)\n"
                         "  put measureText(\"abc\", this stack) > 20\n"
                         "  put measureText(\"abc\", this stack, \"WIDTH\") = measureText(\"abc\", this stack)\n"
                         "  put measureUnicodeText(uniEncode(\"abc\"), this stack) = measureText(\"abc\", this stack)\n"
                         "  put measureText(\"abc\", this stack, \"size\") = "
                         "measureText(\"abc\", this stack) & \",\" & item 4 of measureText(\"abc\", this stack, \"bounds\") - item 2 of measureText(\"abc\", this stack, \"bounds\")\n"
                         "  get measureText(\"abc\", this stack, \"bounds\")\n"
                         "  put item 1 of it & \",\" & (item 2 of it < 0) & \",\" & (item 3 of it = measureText(\"abc\", this stack)) & \",\" & (item 4 of it > 0)\n"
                         "  try\n"
                         "    get measureText(\"abc\", this stack, \"height\")\n"
                         "    put \"no error\"\n"
                         "  catch tError\n"
                         "    put \"error\"\n"
                         "  end try\n"
                         "  quit\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    EXPECT_EQ(t_run.out, "0\ntrue\ntrue\ntrue\ntrue\n0,true,true,true\nerror\n");
}

TEST(FontsScript, AFontFileThatCannotBeLoadedSaysSo)
{
    std::string t_body = "  start using font file \"no-such-font.ttf\"\n"
                         "  put the result\n"
                         "  stop using font file \"no-such-font.ttf\"\n"
                         "  put the result\n"
                         "  put \"[\" & the fontFilesInUse & \"]\"\n"
                         "  quit\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // A file that was never loaded has nothing to unload.
    EXPECT_EQ(t_run.out, "can't load font file\n\n[]\n");
}

// Without Pango's Cairo library, or without Pango, the program runs on with
// the table of no fonts. A library is hidden by putting the C library in its
// place on the library path: it loads but holds none of Pango's functions.
TEST(FontsScript, WithoutPangoTheTableOfNoFontsAnswers)
{
    // The C library's file as the loader found it. (A function's address
    // taken in this program may be its stub in the program itself, whose
    // file name is the one the program was started by.)
    void *t_handle = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(t_handle, nullptr);
    link_map *t_map = nullptr;
    ASSERT_EQ(dlinfo(t_handle, RTLD_DI_LINKMAP, &t_map), 0);
    char *t_found = realpath(t_map->l_name, nullptr);
    dlclose(t_handle);
    ASSERT_NE(t_found, nullptr);
    std::string t_libc = t_found;
    free(t_found);
    std::string t_body = "  set the textFont of this stack to \"DejaVu Sans\"\n"
                         "  set the textSize of this stack to 20\n"
                         "  put measureText(\"abc\", this stack) > 20\n"
                         "  put item 2 of measureText(\"abc\", this stack, \"bounds\") < 0\n"
                         "  try\n"
                         "    get the fontNames\n"
                         "    put \"listed\"\n"
                         "  catch tError\n"
                         "    put \"no font table\"\n"
                         "  end try\n"
                         "  quit\n";
    static const struct
    {
        const char *hidden;
        const char *out;
    } kCases[] = {
        {nullptr, "true\ntrue\nlisted\n"},
        {"libpangocairo-1.0.so.0", "false\nfalse\nno font table\n"},
        {"libpango-1.0.so.0", "false\nfalse\nno font table\n"},
    };
    const char *t_saved = getenv("LD_LIBRARY_PATH");
    std::string t_saved_path = t_saved != nullptr ? t_saved : "";
    for (const auto &t_case : kCases)
    {
        script_run::ScratchFolder t_folder;
        ASSERT_FALSE(t_folder.path.empty());
        if (t_case.hidden != nullptr)
        {
            std::string t_link = t_folder.path + "/" + t_case.hidden;
            ASSERT_EQ(symlink(t_libc.c_str(), t_link.c_str()), 0);
            setenv("LD_LIBRARY_PATH", t_folder.path.c_str(), 1);
        }
        script_run::Outcome t_run = script_run::RunScriptIn(t_folder.path, StartUp(t_body));
        if (t_saved != nullptr)
            setenv("LD_LIBRARY_PATH", t_saved_path.c_str(), 1);
        else
            unsetenv("LD_LIBRARY_PATH");
        SCOPED_TRACE(t_case.hidden != nullptr ? t_case.hidden : "nothing hidden");
        EXPECT_EQ(t_run.status, 0) << t_run.error;
        EXPECT_EQ(t_run.out, t_case.out);
    }
}

}  // namespace
