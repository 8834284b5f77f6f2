// The index of handler names kept over every handler list alive: what it
// answers as lists are built, rebuilt and deleted.

#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/handler-index.h"
#include "engine/script/handler.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

std::unique_ptr<TQHandlerList> Built(const char *script, bool expect_built = true)
{
    auto t_list = std::make_unique<TQHandlerList>();
    TQStringRef t_text = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(script, t_text));
    EXPECT_EQ(t_list->buildFromString(nullptr, t_text), expect_built) << script;
    TQValueRelease(t_text);
    if (TQParseErrors != nullptr)
        TQParseErrors->clear();
    return t_list;
}

bool Has(TQHandlerKind kind, const char *name)
{
    return TQHandlerIndexHas(kind, TQNAME(name));
}

TEST(HandlerIndex, AnswersByKindAndCaselessName)
{
    auto t_list = Built("on idxPing\nend idxPing\nfunction idxSum\nreturn 1\nend idxSum\n"
                        "getProp idxColour\nreturn 1\nend idxColour\nsetProp idxColour v\nend idxColour\n"
                        "before idxStep\nend idxStep\nafter idxLeave\nend idxLeave\n"
                        "private command idxHidden\nend idxHidden\n");
    struct
    {
        TQHandlerKind kind;
        const char *name;
        bool has;
    } const kCases[] = {
        {kTQHandlerKindCommand, "idxPing", true},   {kTQHandlerKindCommand, "IDXPING", true},
        {kTQHandlerKindFunction, "idxPing", false}, {kTQHandlerKindFunction, "idxsum", true},
        {kTQHandlerKindGetProp, "idxColour", true}, {kTQHandlerKindSetProp, "IdxColour", true},
        {kTQHandlerKindGetProp, "idxSum", false},   {kTQHandlerKindBefore, "idxStep", true},
        {kTQHandlerKindAfter, "idxLeave", true},    {kTQHandlerKindCommand, "idxHidden", true},
        {kTQHandlerKindCommand, "idxNowhere", false},
    };
    for (const auto &t_case : kCases)
        EXPECT_EQ(Has(t_case.kind, t_case.name), t_case.has) << t_case.name << " kind " << int(t_case.kind);
    // A command is taken by a before or after handler too.
    EXPECT_TRUE(TQHandlerIndexHasCommand(TQNAME("idxStep")));
    EXPECT_TRUE(TQHandlerIndexHasCommand(TQNAME("idxLeave")));
    EXPECT_FALSE(TQHandlerIndexHasCommand(TQNAME("idxSum")));
}

TEST(HandlerIndex, FollowsRebuildsAndDeletion)
{
    auto t_first = Built("getProp idxShared\nreturn 1\nend idxShared\ngetProp idxOnlyFirst\nreturn 1\nend idxOnlyFirst\n");
    auto t_second = Built("getProp IDXSHARED\nreturn 2\nend IDXSHARED\n");
    EXPECT_TRUE(Has(kTQHandlerKindGetProp, "idxOnlyFirst"));

    // Rebuilt without it, the first list no longer holds the name; the
    // second still holds the shared one.
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("on idxOther\nend idxOther\n", t_text));
    EXPECT_TRUE(t_first->buildFromString(nullptr, t_text));
    TQValueRelease(t_text);
    EXPECT_FALSE(Has(kTQHandlerKindGetProp, "idxOnlyFirst"));
    EXPECT_TRUE(Has(kTQHandlerKindGetProp, "idxShared"));
    EXPECT_TRUE(Has(kTQHandlerKindCommand, "idxOther"));

    t_second.reset();
    EXPECT_FALSE(Has(kTQHandlerKindGetProp, "idxShared"));
    t_first.reset();
    EXPECT_FALSE(Has(kTQHandlerKindCommand, "idxOther"));
}

// A kind answers for the handlers still held: one of two lists holding a
// name going leaves the name held, and a kind emptied and filled again
// answers for its new names only.
TEST(HandlerIndex, KindsEmptiedAndFilledAgain)
{
    auto t_first = Built("setProp idxBoth v\nend idxBoth\n");
    auto t_second = Built("setProp idxBoth v\nend idxBoth\nsetProp idxSecond v\nend idxSecond\n");
    t_second.reset();
    EXPECT_TRUE(Has(kTQHandlerKindSetProp, "idxBoth"));
    EXPECT_FALSE(Has(kTQHandlerKindSetProp, "idxSecond"));
    t_first.reset();
    EXPECT_FALSE(Has(kTQHandlerKindSetProp, "idxBoth"));
    auto t_again = Built("setProp idxAgain v\nend idxAgain\n");
    EXPECT_TRUE(Has(kTQHandlerKindSetProp, "idxAgain"));
    EXPECT_FALSE(Has(kTQHandlerKindSetProp, "idxBoth"));
}

// A script that fails to parse keeps the handlers before the fault, and so
// does the index; a repeated definition is counted once.
TEST(HandlerIndex, PartialParsesAndRepeats)
{
    auto t_list = Built("on idxKept\nend idxKept\non idxKept\nend idxKept\non idxBroken\n  put (\nend idxBroken\n", false);
    EXPECT_TRUE(Has(kTQHandlerKindCommand, "idxKept"));
    EXPECT_FALSE(Has(kTQHandlerKindCommand, "idxBroken"));
    t_list.reset();
    EXPECT_FALSE(Has(kTQHandlerKindCommand, "idxKept"));
}

}  // namespace
