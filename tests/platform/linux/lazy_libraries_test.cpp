// The libraries the i386 program opens on their first call: the binding of a
// library's slots, and the program loading each only when a script first
// needs it, its functions then working as if linked.

#include "platform/linux/lazy-libraries.h"

#include "tests/support/script-run-support.h"
#include "tests/support/startup-box-support.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace
{

void Unbound() {}

// Two libraries of the C library's maths and itself, each slot first pointing
// at Unbound.
struct Tables
{
    const char *names[4] = {"cos", "sqrt", "strlen", "memcpy"};
    void (*slots[4])() = {Unbound, Unbound, Unbound, Unbound};
    TQLazyLibrary libraries[2] = {{"libm.so.6", 0, 2}, {"libc.so.6", 2, 2}};
    TQLazyTables tables = {slots, names, libraries, 2};
};

void (*Symbol(const char *library, const char *name))()
{
    void *t_handle = dlopen(library, RTLD_NOW);
    return t_handle != nullptr ? reinterpret_cast<void (*)()>(dlsym(t_handle, name)) : nullptr;
}

TEST(LazyLibraries, TheFirstCallBindsEverySlotOfItsLibraryOnly)
{
    Tables t_tables;
    // The second library's last stub: its library's slots are bound, the
    // other library's stay as they were.
    void (*t_function)() = TQLazyLibrariesBind(&t_tables.tables, 3);
    EXPECT_EQ(t_function, Symbol("libc.so.6", "memcpy"));
    EXPECT_EQ(t_tables.slots[2], Symbol("libc.so.6", "strlen"));
    EXPECT_EQ(t_tables.slots[3], t_function);
    EXPECT_EQ(t_tables.slots[0], Unbound);
    EXPECT_EQ(t_tables.slots[1], Unbound);

    EXPECT_EQ(TQLazyLibrariesBind(&t_tables.tables, 0), Symbol("libm.so.6", "cos"));
    EXPECT_EQ(t_tables.slots[1], Symbol("libm.so.6", "sqrt"));
    auto t_sqrt = reinterpret_cast<double (*)(double)>(t_tables.slots[1]);
    EXPECT_EQ(t_sqrt(49.0), 7.0);
}

TEST(LazyLibraries, ALibraryLackingAFunctionBindsNothing)
{
    Tables t_tables;
    t_tables.names[1] = "no_such_function_here";
    void *t_handle = dlopen("libm.so.6", RTLD_NOW);
    ASSERT_NE(t_handle, nullptr);
    const char *t_missing = nullptr;
    EXPECT_FALSE(TQLazyLibraryBindFrom(t_tables.tables, t_tables.libraries[0], t_handle, t_missing));
    EXPECT_STREQ(t_missing, "no_such_function_here");
    EXPECT_EQ(t_tables.slots[0], Unbound);
    EXPECT_EQ(t_tables.slots[1], Unbound);
}

// A library that is not there, or lacks one of its functions, ends the process
// through the start-up failure box at the first call, as a library missing at
// load would have stopped it.
TEST(LazyLibraries, ALibraryThatCannotBindEndsTheProcessThroughTheBox)
{
    struct Case
    {
        const char *soname;
        const char *missing_name;
    } const kCases[] = {
        {"libabsent-lazy.so.1", nullptr},
        {"libm.so.6", "no_such_function_here"},
    };
    for (const Case &t_case : kCases)
    {
        StartupBoxOutcome t_outcome = RunShowingStartupBox([&t_case] {
            Tables t_tables;
            t_tables.libraries[0].soname = t_case.soname;
            if (t_case.missing_name != nullptr)
                t_tables.names[1] = t_case.missing_name;
            (void)TQLazyLibrariesBind(&t_tables.tables, 1);
        });
        EXPECT_EQ(t_outcome.status, 255) << t_case.soname;
        EXPECT_EQ(t_outcome.shown, std::string("Kestrix startup error|Failed to load library '") + t_case.soname +
                                       "' (tried " + t_case.soname + ")");
    }
}

// zlib opens with the first compression; libpng and cairo with the first
// image written as PNG, which then reads back as it was drawn. Only the i386
// program opens them late: other builds link them.
TEST(LazyLibrariesScript, EachLibraryOpensWithItsFirstCall)
{
    using namespace script_run;
    Outcome t_outcome = RunScript(StartUp(
        "  put loaded()\n"
        "  put decompress(compress(\"abc\"))\n"
        "  put loaded()\n"
        "  create image \"i\"\n"
        "  set the rect of image \"i\" to 0,0,4,2\n"
        "  put numToByte(0) & numToByte(255) & numToByte(0) & numToByte(0) into tPixel\n"
        "  repeat 8 times\n"
        "    put tPixel after tData\n"
        "  end repeat\n"
        "  set the imageData of image \"i\" to tData\n"
        "  export image \"i\" to tPng as PNG\n"
        "  put byteToNum(byte 1 of tPng) & byte 2 to 4 of tPng\n"
        "  put loaded()\n"
        "  create image \"j\"\n"
        "  set the text of image \"j\" to tPng\n"
        "  put the width of image \"j\" && the height of image \"j\" && "
        "(the imageData of image \"j\" is the imageData of image \"i\")\n"
        "  quit 0\n",
        "function loaded\n"
        "  repeat for each item tName in \"libz.so,libpng16,libcairo\"\n"
        "    put (shell(\"grep -c\" && tName && \"/proc/\" & the processID & \"/maps\") > 0) & space after tOut\n"
        "  end repeat\n"
        "  return word 1 to -1 of tOut\n"
        "end loaded\n"));
    EXPECT_FALSE(t_outcome.timed_out);
#if defined(__i386__)
    ExpectCleanRun(t_outcome, "false false false\nabc\ntrue false false\n137PNG\ntrue true true\n4 2 true\n");
#else
    ExpectCleanRun(t_outcome, "true true true\nabc\ntrue true true\n137PNG\ntrue true true\n4 2 true\n");
#endif
}

}  // namespace
