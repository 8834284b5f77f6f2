/*
 * Starts the engine on made-up argument and environment lists and checks the state it leaves
 * behind: flags, "$" globals, the environment array, the result text and the installed seams.
 * Wherever a test checks the outcome of a start, it expects failure, as no readable stack file is
 * given; the result text or its absence then tells how far the start got. The engine's state is
 * global, so it has to be closed before it is started again, which the fixture does after each
 * test and the table of bad options does after each row.
 */
#include "engine/boot/engine-life.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/property-table.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/storage/capsule.h"
#include "engine/render/font.h"
#include "engine/render/pattern.h"
#include "engine/render/redraw.h"
#include "engine/render/render-platform.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-moves.h"
#include "engine/runtime/object-text.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/platform-seam.h"
#include "engine/runtime/script-outcome.h"
#include "engine/runtime/script-state.h"
#include "engine/script/parse-factories.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::string Text(TQValueRef value)
{
    if (value == nullptr || TQValueGetTypeCode(value) != kTQValueTypeCodeString)
        return "<not a string>";
    // Both are set by a successful conversion. The buffer is then the caller's to deallocate, and
    // the length is used for the copy so that the text need not end at its first zero byte.
    char *t_utf8;
    uindex_t t_length;
    if (!TQStringConvertToUTF8(static_cast<TQStringRef>(value), t_utf8, t_length))
        return "<unconvertible>";
    std::string t_text(t_utf8, t_length);
    TQMemoryDeallocate(t_utf8);
    return t_text;
}

std::string Global(const char *name)
{
    TQVariable *t_variable = TQVariableFindGlobal(TQNAME(name));
    if (t_variable == nullptr)
        return "<none>";
    TQValueRef t_value = t_variable->getValue();
    if (t_value != nullptr && TQValueGetTypeCode(t_value) == kTQValueTypeCodeNumber)
        return std::to_string(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_value)));
    return Text(t_value);
}

// Runs engine initialisation over the texts and closes the engine again at
// the end of the test, whatever initialisation reported.
class EngineStart : public ::testing::Test
{
protected:
    // The engine finds its own path through the system layer.
    void SetUp() override
    {
        // A function-local static: the system layer is initialised once per process, by the first
        // test, and later tests check the remembered result.
        static const bool s_system = TQSInitialize();
        ASSERT_TRUE(s_system);
    }

    void TearDown() override
    {
        // The engine was started with pointers to these strings, so it is closed before they are
        // released.
        TQEngineClose();
        for (TQStringRef t_string : m_strings)
            if (t_string != nullptr)
                TQValueRelease(t_string);
    }

    // Builds the start-up record from plain texts. The arguments go with a count and the
    // environment ends with a null entry; both arrays are members, so they stay in place after
    // this returns.
    bool Initialize(std::vector<std::string> args, std::vector<std::string> env = {})
    {
        std::vector<TQStringRef> t_argv;
        for (const std::string &t_arg : args)
            t_argv.push_back(Make(t_arg));
        for (const std::string &t_entry : env)
            m_env.push_back(Make(t_entry));
        m_env.push_back(nullptr);
        m_argv = t_argv;
        TQEngineStartupArgs t_start = {int32_t(m_argv.size()), m_argv.data(), m_env.data(), nullptr, 0};
        return TQEngineInitialize(t_start);
    }

    // The variable is missing when start-up fails before open, which is why a null TQresult has a
    // text of its own here.
    std::string Result() const
    {
        return TQresult != nullptr ? Text(TQresult->getValue()) : "<no result variable>";
    }

    // The lookup respects case, so "a" does not find an entry stored as "A".
    std::string Environment(const char *key) const
    {
        TQValueRef t_value;
        if (g_environment == nullptr || !TQArrayFetchValue(g_environment, true, TQNAME(key), t_value))
            return "<absent>";
        return Text(t_value);
    }

private:
    TQStringRef Make(const std::string &text)
    {
        TQStringRef t_string = nullptr;
        EXPECT_TRUE(TQStringCreateWithCString(text.c_str(), t_string));
        m_strings.push_back(t_string);
        return t_string;
    }

    std::vector<TQStringRef> m_strings;
    std::vector<TQStringRef> m_argv;
    std::vector<TQStringRef> m_env;
};

TEST_F(EngineStart, OptionsSetFlagsAndTheRestBecomeScriptArguments)
{
    // "-d" takes "host:1", "-v" takes "12" and "-g" takes "-f". What is not a known option becomes
    // a script argument: "-h", "-UI" (options respect case, compare "-ui" below) and "stack.rev".
    // "$#" is 4 because it counts the program name too, while g_script_argument_count is 3.
    EXPECT_FALSE(Initialize({"prog", "-u", "-d", "host:1", "-v", "12", "-g", "-f", "-h", "-UI", "-m", "-n",
                             "+s", "stack.rev"}));
    EXPECT_TRUE(g_no_ui);
    ASSERT_NE(g_display_name, nullptr);
    EXPECT_STREQ(g_display_name, "host:1");
    EXPECT_EQ(g_visual_id, 12);
    // "-g" skips its value unread, even one that looks like an option.
    EXPECT_FALSE(g_secure_mode);
    EXPECT_FALSE(g_memory_map);
    EXPECT_TRUE(g_no_pixmaps);
    EXPECT_TRUE(g_shared_memory_on);
    EXPECT_EQ(Global("$0"), "prog");
    EXPECT_EQ(Global("$1"), "-h");
    EXPECT_EQ(Global("$2"), "-UI");
    EXPECT_EQ(Global("$3"), "stack.rev");
    EXPECT_EQ(Global("$4"), "<none>");
    EXPECT_EQ(Global("$#"), "4");
    ASSERT_EQ(g_script_argument_count, 3u);
    // The stack file cannot be read, and says so.
    EXPECT_EQ(Result(), "failed to read stackfile");
}

TEST_F(EngineStart, NoApplicationWithoutArguments)
{
    EXPECT_FALSE(Initialize({"prog", "-ui"}));
    EXPECT_EQ(Global("$#"), "1");
    EXPECT_EQ(Result(), "no stackfile to run");
    ASSERT_NE(g_ui_driver, nullptr);
    ASSERT_NE(g_command_arguments, nullptr);
    EXPECT_EQ(TQArrayGetCount(g_command_arguments), 1u);
}

TEST_F(EngineStart, BadOptionsFailBeforeOpen)
{
    // Options whose value is missing, is itself an option, is no number, or is negative.
    const std::vector<std::vector<std::string>> t_cases = {
        {"prog", "-d"}, {"prog", "-display", "-x"}, {"prog", "-v", "abc"}, {"prog", "-visualid"},
        {"prog", "-v", "-3"}, {"prog", "-geometry"}};
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.back());
        EXPECT_FALSE(Initialize(t_case));
        // With no result variable, the failure came before open; later failures leave a text in
        // it.
        EXPECT_EQ(TQresult, nullptr);
        // Closes the engine between rows so that the next one starts afresh. TearDown closes once
        // more after the last row, so closing a closed engine has to be harmless.
        TQEngineClose();
    }
}

TEST_F(EngineStart, EnvironmentKeepsFirstValueAndNamesWithoutValue)
{
    // The second "A" does not replace the first, "B=x=y" is cut at its first "=", and "LONE" is
    // kept with an empty value. "TQNOFILES=0" leaves the restrictions off, so the variable's
    // presence alone does not turn them on.
    EXPECT_FALSE(Initialize({"prog", "-u"}, {"A=1", "A=2", "B=x=y", "LONE", "TQNOFILES=0"}));
    EXPECT_EQ(Environment("A"), "1");
    EXPECT_EQ(Environment("B"), "x=y");
    EXPECT_EQ(Environment("LONE"), "");
    EXPECT_EQ(Environment("a"), "<absent>");
    EXPECT_FALSE(g_secure_mode);
}

TEST_F(EngineStart, NoFilesTurnsEveryRestrictionOn)
{
    EXPECT_FALSE(Initialize({"prog", "-u"}, {"TQNOFILES=yes"}));
    EXPECT_TRUE(g_secure_mode);
    EXPECT_EQ(g_secure_mode_mask, kTQSecureModeAllRestrictions);
}

// The desktop driver exists; a display it cannot open fails the engine's open.
TEST_F(EngineStart, DesktopDriverWithoutDisplayFailsOpen)
{
    EXPECT_FALSE(Initialize({"prog", "-display", ":7707"}));
    // The driver object is made before its display is opened, so a driver that is not null does
    // not mean the display could be reached.
    EXPECT_NE(g_ui_driver, nullptr);
    EXPECT_EQ(Result(), "can't open display");
}

// A "$" global made from the environment: its text, marked when it is not tied
// to the environment, or "<none>".
std::string EnvironmentGlobal(const char *name)
{
    TQVariable *t_variable = TQVariableFindGlobal(TQNAME(name));
    if (t_variable == nullptr)
        return "<none>";
    std::string t_text = Text(t_variable->getValue());
    // The mark makes a global with the right text but without its tie to the environment fail a
    // plain text comparison.
    if (!t_variable->is_environment)
        t_text += " (not environment)";
    return t_text;
}

TEST_F(EngineStart, EnvironmentNamesThatAreOneTokenBecomeDollarGlobals)
{
    (void)Initialize({"prog", "-u"}, {"HOME=/home/tester", "PATH=/bin:/usr/bin", "Lang.Sub=x", "EMPTY=", "my-var=1",
                                      "#HASH=2", "9LIVES=3", "TWO WORDS=4", "QUOTED\"=5"});
    EXPECT_EQ(EnvironmentGlobal("$HOME"), "/home/tester");
    EXPECT_EQ(EnvironmentGlobal("$PATH"), "/bin:/usr/bin");
    EXPECT_EQ(EnvironmentGlobal("$Lang.Sub"), "x");
    // An empty value still makes a global, unlike the names below, which make none.
    EXPECT_EQ(EnvironmentGlobal("$EMPTY"), "");
    // Names a script could not spell as one word are left out.
    EXPECT_EQ(EnvironmentGlobal("$my-var"), "<none>");
    EXPECT_EQ(EnvironmentGlobal("$#HASH"), "<none>");
    EXPECT_EQ(EnvironmentGlobal("$9LIVES"), "<none>");
    EXPECT_EQ(EnvironmentGlobal("$TWO WORDS"), "<none>");
    EXPECT_EQ(EnvironmentGlobal("$QUOTED\""), "<none>");
}

}  // namespace

TEST_F(EngineStart, OpenMakesTheDispatchAndTheStackTemplate)
{
    // Start-up itself fails: there is no stack file to run.
    EXPECT_FALSE(Initialize({"prog", "-u"}));
    // Both objects are made during open, before the missing stack file ends start-up, so they
    // exist although Initialize returned false.
    ASSERT_NE(g_dispatch, nullptr);
    ASSERT_NE(g_template_stack, nullptr);
    EXPECT_EQ(g_template_stack->getOwner(), nullptr);
    // The template has no owner and is not among the dispatch's stacks, so it does not count as an
    // open stack below.
    EXPECT_EQ(g_dispatch->getStacks(), nullptr);
    // No stack is open, so the run loop would end.
    EXPECT_FALSE(TQEngineGetObjectSeam().has_open_stacks());
}

// A lower floor reaches a higher one only through a seam the higher one
// installs at open. A seam nobody installs would leave its stand-in
// answering in the program, quietly: every one must be in after open.
TEST_F(EngineStart, OpenInstallsEverySeam)
{
    EXPECT_FALSE(Initialize({"prog", "-u"}));
    // The entries are evaluated while this table is built, so it has to come after Initialize. The
    // loop below uses expectations that do not stop the test, so one run names each seam that is
    // not installed.
    const struct
    {
        const char *name;
        bool installed;
    } t_seams[] = {
        {"platform", TQEnginePlatformSeamIsInstalled()},
        {"script outcome", TQScriptOutcomeSeamIsInstalled()},
        {"engine objects", TQEngineObjectSeamIsInstalled()},
        {"pattern images", TQPatternHasImageSource()},
        {"event stacks", TQEventStackSeamIsInstalled()},
        {"script state", TQScriptStateSeamIsInstalled()},
        {"object moves", TQMovesObjectSeamIsInstalled()},
        {"theme state", TQPropertyThemeSeamIsInstalled()},
        {"fonts", TQFontObjectSeamIsInstalled()},
        {"render platform", TQRenderPlatformSeamIsInstalled()},
        {"update pass", TQRedrawObjectSeamIsInstalled()},
        {"object text", TQObjectTextSeamIsInstalled()},
        {"capsule externals", TQCapsuleExternalLoaderIsInstalled()},
        {"parse: functions", g_parse_factories.function != nullptr},
        {"parse: properties", g_parse_factories.property != nullptr},
        {"parse: property failures", g_parse_factories.property_failure != nullptr},
        {"parse: statements", g_parse_factories.statement != nullptr},
        {"parse: operators", g_parse_factories.operator_node != nullptr},
        {"parse: chunks", g_parse_factories.chunk != nullptr},
    };
    for (const auto &t_seam : t_seams)
        EXPECT_TRUE(t_seam.installed) << t_seam.name;
}
