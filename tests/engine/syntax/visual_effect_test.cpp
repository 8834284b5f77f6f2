#include "engine/exec/visual-effects.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/handler.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::string Text(TQStringRef string)
{
    return string == nullptr ? "" : scripttest::Utf8(string);
}

// Each queued effect as "name/sound/key=value,.../id direction speed
// destination", in queue order.
std::vector<std::string> Queue()
{
    std::vector<std::string> t_queue;
    for (TQVisualEffect *t_effect = g_visual_effects; t_effect != nullptr; t_effect = t_effect->next)
    {
        std::string t_text = Text(t_effect->name) + "/" + Text(t_effect->sound) + "/";
        for (TQVisualEffectArgumentNode *t_node = t_effect->arguments; t_node != nullptr; t_node = t_node->next)
            t_text += Text(t_node->key) + "=" + Text(t_node->value) + ",";
        t_text += "/" + std::to_string(t_effect->kind) + " " + std::to_string(t_effect->direction) + " " +
                  std::to_string(t_effect->speed) + " " + std::to_string(t_effect->destination);
        t_queue.push_back(t_text);
    }
    return t_queue;
}

class VisualEffectStatement : public scripttest::ErrorListsTest
{
protected:
    void SetUp() override
    {
        scripttest::ErrorListsTest::SetUp();
        // These scripts are read with property words as plain words, as
        // before engine start-up: 'with sound ""' depends on it.
        m_saved_property = g_parse_factories.property;
        g_parse_factories.property = nullptr;
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    }
    void TearDown() override
    {
        TQVisualEffectsClear();
        delete m_list;
        TQresult->destroy();
        TQresult = nullptr;
        g_parse_factories.property = m_saved_property;
        scripttest::ErrorListsTest::TearDown();
    }

    // The parse errors of the script, "" when it builds.
    std::string Build(const char *script)
    {
        delete m_list;
        m_list = new TQHandlerList;
        TQStringRef t_text;
        EXPECT_TRUE(TQStringCreateWithCString(script, t_text));
        (void)m_list->buildFromString(nullptr, t_text);
        TQValueRelease(t_text);
        return Errors(TQParseErrors);
    }

    // Runs handler "test", with one parameter when given.
    uint32_t Run(const char *parameter = nullptr)
    {
        TQParameter *t_first = nullptr;
        if (parameter != nullptr)
        {
            EXPECT_TRUE(TQParameterCreate(TQSTR(parameter), t_first));
        }
        uint32_t t_status = scripttest::RunCommandHandler(m_list, "test", t_first);
        TQParameterFreeChain(t_first);
        return t_status;
    }

    static std::string Errors(TQErrorList *list) { return scripttest::ErrorText(list); }

    TQHandlerList *m_list = nullptr;
    TQExpression *(*m_saved_property)() = nullptr;
};

TEST_F(VisualEffectStatement, QueuesWhatItsWordsSay)
{
    ASSERT_EQ(Build("on test\n"
                    "  visual effect dissolve\n"
                    "  visual effect wipe left very fast to black\n"
                    "  visual dissolve very\n"
                    "  visual effect \"iris\" close slowly to white with sound \"x\" and level 5 and card id 5\n"
                    "  visual effect zoom with sound \"\"\n"
                    "end test\n"),
              "");
    EXPECT_EQ(Run(), kTQExecStatusNormal);
    EXPECT_EQ(Errors(TQExecErrors), "");
    // The arguments stand newest first in the queue.
    EXPECT_EQ(Queue(), (std::vector<std::string>{
                           "dissolve///17 0 32 38",
                           "wipe///27 8 34 37",
                           "dissolve///17 0 29 38",
                           // A quoted effect is read from its text at run time.
                           "iris/x/card=id 5,level=5,/18 3 31 41",
                           "zoom///28 0 32 38",
                       }));
}

TEST_F(VisualEffectStatement, ParseErrors)
{
    const struct
    {
        const char *line;
        const char *code;
    } t_cases[] = {
        {"visual effect iris open open", "444"},
        {"visual effect", "448"},
        {"visual effect dissolve sideways", "448"},
        {"visual effect dissolve \"slowly\"", "448"},
    };
    for (const auto &t_case : t_cases)
    {
        std::string t_script = std::string("on test\n  ") + t_case.line + "\nend test\n";
        std::string t_errors = Build(t_script.c_str());
        EXPECT_EQ(t_errors.substr(0, 4), std::string(t_case.code) + ",") << t_case.line << ": " << t_errors;
        TQParseErrors->clear();
    }
    // A parameter without a name is dropped; the statement stands.
    ASSERT_EQ(Build("on test\n  visual effect zoom with sound \"s\" and 5 and level 2\nend test\n").substr(0, 4),
              "471,");
    TQParseErrors->clear();
    EXPECT_EQ(Run(), kTQExecStatusNormal);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"zoom/s/level=2,/28 0 32 38"}));
}

// An effect in a variable is read again at each run: what its text names
// wins, the statement's own words fill in the rest.
TEST_F(VisualEffectStatement, EffectTextIsParsedAgainEachRun)
{
    ASSERT_EQ(Build("on test tEffect\n  visual effect tEffect to gray\nend test\n"), "");
    EXPECT_EQ(Run("dissolve slowly"), kTQExecStatusNormal);
    EXPECT_EQ(Run("barn door open"), kTQExecStatusNormal);
    EXPECT_EQ(Run("iris very fast to white with sound \"ignored\" and level 3"), kTQExecStatusNormal);
    // Words the statement does not know leave what was read before them.
    EXPECT_EQ(Run("push down sideways"), kTQExecStatusNormal);
    EXPECT_EQ(Errors(TQExecErrors), "");
    EXPECT_EQ(Errors(TQParseErrors), "");
    EXPECT_EQ(Queue(), (std::vector<std::string>{
                           "dissolve slowly///17 0 31 39",
                           "barn door open///14 4 32 39",
                           "iris very fast to white with sound \"ignored\" and level 3///18 0 34 41",
                           "push down sideways///20 7 32 39",
                       }));
}

}  // namespace

namespace
{

// A part that cannot be evaluated ends the statement with 623 after its own
// code, and nothing is queued.
TEST_F(VisualEffectStatement, FailingPartQueuesNothing)
{
    const char *const t_scripts[] = {
        "on test\n  visual effect (1 / 0)\nend test\n",
        "on test\n  visual effect dissolve with sound (1 / 0)\nend test\n",
        "on test\n  visual effect dissolve with sound \"s\" and level (1 / 0)\nend test\n",
    };
    for (const char *t_script : t_scripts)
    {
        ASSERT_EQ(Build(t_script), "") << t_script;
        EXPECT_EQ(Run(), kTQExecStatusError) << t_script;
        std::string t_errors = Errors(TQExecErrors);
        EXPECT_EQ(t_errors.substr(0, 4), "153,") << t_script << ": " << t_errors;
        EXPECT_NE(t_errors.find("\n623,"), std::string::npos) << t_script << ": " << t_errors;
        EXPECT_TRUE(Queue().empty()) << t_script;
        TQExecErrors->clear();
    }
}

}  // namespace
