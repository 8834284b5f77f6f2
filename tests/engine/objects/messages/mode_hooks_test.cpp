// The answers of the deployment hooks.

#include "tests/engine/objects/stack_fixture.h"

#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/object-stream.h"
#include "engine/runtime/file-handles.h"
#include "engine/script/variable.h"
#include "foundation/error.h"

namespace
{

using namespace stacktest;

TEST_F(StackFixture, EnvironmentAndModeFollowTheScriptAndSecureFlags)
{
    struct Case
    {
        bool command_line;
        bool secure;
        const char *environment;
        int32_t mode;
    } t_cases[] = {
        {false, false, "standalone application", 2},
        {false, true, "helper application", 3},
        {true, true, "command line", 3},
        {true, false, "command line", 2},
    };
    for (const Case &t_case : t_cases)
    {
        g_command_line_script = t_case.command_line;
        g_secure_mode = t_case.secure;
        EXPECT_EQ(Text(TQModeGetEnvironment()), t_case.environment);
        EXPECT_EQ(TQModeGetModeNumber(), t_case.mode);
    }
    g_command_line_script = false;
    g_secure_mode = false;
}

TEST_F(StackFixture, OnlyTheMainStackRefusesToBeSaved)
{
    ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    TQStack *t_main = MainStack("Main");
    TQStack *t_library = MainStack("Library");
    EXPECT_EQ(TQModeCheckSaveAllowed(t_library, TQSTR("/tmp/x")), 0u);
    EXPECT_EQ(TQModeCheckSaveAllowed(t_main, TQSTR("/tmp/x")), 2u);
    EXPECT_EQ(Text(TQresult->getValue()), "can't save into standalone");
    TQresult->destroy();
    TQresult = nullptr;
}

TEST_F(StackFixture, ConstantAnswers)
{
    EXPECT_FALSE(TQModeParseScriptOnSet(0));
    EXPECT_TRUE(TQModeParseScriptOnSet(1002));
    EXPECT_TRUE(TQModeProgramNameIsFirstItem());
    EXPECT_FALSE(TQModeOpenCommandLineStacks());
    EXPECT_TRUE(TQModeKeepArgumentArray());
    EXPECT_TRUE(TQModeKeepEnvironmentArray());
    EXPECT_FALSE(TQModeLegacyArrayWriteMark());
    EXPECT_FALSE(TQModeLegacyArrayReadMark(true));
    EXPECT_FALSE(TQModeAcceptsTwoStringPreamble());
    EXPECT_FALSE(TQModeEncryptAllowed());
    EXPECT_FALSE(TQModeCanAccessHost(TQSTR("example.com")));
    EXPECT_TRUE(TQModeUsesLocalWindows());
    EXPECT_FALSE(TQModeMainStackIsHome());
    EXPECT_EQ(TQModeExtraCommand(1), nullptr);
    EXPECT_EQ(TQModeExtraFunction(1), nullptr);

    EXPECT_FALSE(TQModeDoInBrowser());
    EXPECT_EQ(ErrorText(), "702,0,0");

    TQStack *t_stack = nullptr;
    ASSERT_TRUE(TQModeCreateStack(t_stack));
    EXPECT_EQ(t_stack->getId(), 1001u);
    delete t_stack;

    TQStringRef t_title = nullptr, t_message = nullptr;
    ASSERT_TRUE(TQModeGetStartupErrorText(t_title, t_message));
    EXPECT_EQ(Text(t_title), "Initialization Error");
    EXPECT_EQ(Text(t_message), "unknown reason");
    TQValueRelease(t_title);
    TQValueRelease(t_message);
}

}  // namespace

#include "engine/runtime/file-handles.h"

namespace
{

using namespace stacktest;

TEST_F(StackFixture, ByteHooksReadExactlyAndTextMustDecode)
{
    struct Case
    {
        const char *bytes;
        uint32_t length;
        uint32_t count;
        uint32_t status;
        const char *text;
    } t_cases[] = {
        {"abc", 3, 3, 0, "abc"},
        {"ab", 2, 3, 2, nullptr},
        {"\xC3\xA9t\xC3\xA9", 5, 5, 0, "\xE9t\xE9"},
        {"\xC3(", 2, 2, 2, nullptr},
        {"\xE0\x80\x80", 3, 3, 2, nullptr},
        {"\xED\xA0\x80", 3, 3, 2, nullptr},
        // One character beyond the native set: two UTF-16 code units.
        {"\xF0\x9F\x98\x80", 4, 4, 0, ""},
        {"", 0, 0, 0, ""},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.bytes);
        TQFileHandle *t_handle = new TQMemoryFileHandle(t_case.bytes, t_case.length);
        TQStringRef t_text = nullptr;
        EXPECT_EQ(TQModeReadUtf8Text(t_text, t_case.count, t_handle), t_case.status);
        if (t_case.text != nullptr)
        {
            ASSERT_NE(t_text, nullptr);
            if (t_case.text[0] != '\0' || t_case.length == 0)
                EXPECT_EQ(Text(t_text), t_case.text);
            else
                EXPECT_EQ(TQStringGetLength(t_text), 2u);
            TQValueRelease(t_text);
        }
        else
            EXPECT_EQ(t_text, nullptr);
        t_handle->close();
    }
    EXPECT_FALSE(TQErrorIsPending());
}

// The streams the hooks make write and read through the handle, and the
// input stops at its budget: a reader never runs into the next block.
TEST(ModeHooks, ObjectStreamsMeetOverTheHandleWithinTheBudget)
{
    TQMemoryFileHandle t_handle;
    TQObjectOutputStream *t_out = nullptr;
    ASSERT_TRUE(TQModeCreateObjectOutputStream(&t_handle, t_out));
    EXPECT_EQ(t_out->writeU32(0x01020304), 0u);
    EXPECT_EQ(t_out->writeStringRef(TQSTR("h\xE9llo"), true), 0u);
    EXPECT_EQ(t_out->writeU8(9), 0u);
    EXPECT_EQ(t_out->flush(true), 0u);
    delete t_out;
    const uint32_t t_block = 4 + TQObjectOutputStream::measureStringRef(TQSTR("h\xE9llo"), true);
    ASSERT_EQ(t_handle.getSize(), t_block + 1);

    ASSERT_TRUE(t_handle.seek(0, 1));
    TQObjectInputStream *t_in = nullptr;
    ASSERT_TRUE(TQModeCreateObjectInputStream(&t_handle, t_block, true, t_in));
    EXPECT_TRUE(t_in->isUnicode());
    uint32_t t_word = 0;
    EXPECT_EQ(t_in->readU32(t_word), 0u);
    EXPECT_EQ(t_word, 0x01020304u);
    TQStringRef t_text = nullptr;
    ASSERT_EQ(t_in->readStringRef(t_text, true), 0u);
    EXPECT_TRUE(TQStringIsEqualTo(t_text, TQSTR("h\xE9llo"), kTQStringCompareExact));
    TQValueRelease(t_text);
    uint8_t t_past = 0;
    EXPECT_EQ(t_in->readU8(&t_past), 3u);
    delete t_in;
}

}  // namespace
