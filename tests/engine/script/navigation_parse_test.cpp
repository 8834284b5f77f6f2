// The parse errors of the statements that go between cards, lock, arrange
// controls and save stacks: each failing form leaves its own code.

#include "engine/script/error-list.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
#include "foundation/string.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Bodies are only built, not run. The base fixture matters here for the fresh TQParseErrors list
// it installs for the test.
class NavigationParse : public scripttest::NoteTest
{
protected:
    // The parse error codes of a handler holding the body, without the
    // handler's own closing code; empty when it builds.
    std::string Codes(const std::string &body)
    {
        // One test calls this for many bodies against the same list, so codes left by the row
        // before would otherwise be read as this row's.
        TQParseErrors->clear();
        TQHandlerList t_list;
        TQStringRef t_text;
        std::string t_script = "on test\n" + body + "\nend test\n";
        EXPECT_TRUE(TQStringCreateWithCString(t_script.c_str(), t_text));
        bool t_built = t_list.buildFromString(nullptr, t_text);
        TQValueRelease(t_text);
        std::string t_codes = scripttest::ErrorCodes(TQParseErrors, ",");
        // A build that fails without leaving a code, or succeeds while leaving one, is caught here
        // whatever the caller goes on to compare.
        EXPECT_EQ(t_built, t_codes.empty()) << body;
        // The comma is part of the match: "355,166,165" is cut to "355,166", while a list holding
        // nothing but "165" is kept whole.
        if (t_codes.size() >= 4 && t_codes.compare(t_codes.size() - 4, 4, ",165") == 0)
            t_codes.resize(t_codes.size() - 4);
        return t_codes;
    }
};

TEST_F(NavigationParse, EachFailingFormLeavesItsCode)
{
    struct Row
    {
        const char *body;
        // The last code before the statement's own closing 166.
        const char *code;
    };
    const Row kRows[] = {
        {"save", "355"},
        {"save me as", "356"},
        {"save me with nothing", "569"},
        {"save me with newest", "569"},
        {"compact", "53"},
        {"revert +", "571"},
        {"place", "272"},
        {"place me onto", "273"},
        {"remove", "315"},
        {"remove me from", "315"},
        {"relayer", "519"},
        {"relayer me to front", "521"},
        {"relayer me to back of", "521"},
        {"lock screen for visual effect in 1,2,3,4", "518"},
        {"lock screen for visual effect in rect", "517"},
        {"unlock", "435"},
        {"grab", "162"},
        {"go stack \"a\" of card 1", "152"},
        {"pop", "281"},
        {"pop card into", "279"},
        {"go \"x\" as", "161"},
        {"go to", "160"},
        {"go card 1 of stack \"a\" of background 1", "152"},
    };
    for (const Row &t_row : kRows)
    {
        std::string t_codes = Codes(t_row.body);
        // The subtraction below would wrap around on a shorter text, so the test stops here first.
        ASSERT_GE(t_codes.size(), 4u) << t_row.body << ": " << t_codes;
        EXPECT_EQ(t_codes.substr(t_codes.size() - 4), ",166") << t_row.body;
        // With "355,166" t_before is "355" and has no comma, so all of it is the last code; with
        // "10,355,166" the part after the last comma, again "355", is taken.
        std::string t_before = t_codes.substr(0, t_codes.size() - 4);
        std::string t_last = t_before.substr(t_before.rfind(',') == std::string::npos ? 0 : t_before.rfind(',') + 1);
        EXPECT_EQ(t_last, t_row.code) << t_row.body << ": " << t_codes;
    }
}

TEST_F(NavigationParse, StacksNarrowToSubstacksAndCardsComeFirst)
{
    // These are the accepted counterparts of the failing "of" chains above: an empty result means
    // that the whole handler was built.
    for (const char *t_body : {"go stack \"a\" of stack \"b\"", "go card 2 of stack \"a\" of stack \"b\"",
                               "go card 1 of background 2 of stack \"a\""})
        EXPECT_EQ(Codes(t_body), "") << t_body;
}

}  // namespace
