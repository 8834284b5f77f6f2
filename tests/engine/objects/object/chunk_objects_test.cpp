// The object steps of chunk resolution that the object layer can answer
// today, and the stack-text test.

#include "engine/objects/object/chunk-objects.h"

#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

namespace
{

TEST(ChunkObjects, RecognisesStackText)
{
    const struct
    {
        const char *text;
        bool stack;
    } kCases[] = {
        {"#!/bin/sh\n# Quintora stack\n", true},
        {"KWEX2700", false},
        {"KWEX27000", true},
        {"script \"Main\"", true},
        {"script \"Main\"\non openStack\nend openStack\n", true},
        {"script \"Main\" more", false},
        {"put 1 into x", false},
        {"", false},
    };
    for (const auto &t_case : kCases)
    {
        TQStringRef t_text;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.text, t_text));
        EXPECT_EQ(TQInterfaceIsStackText(t_text), t_case.stack) << t_case.text;
        TQValueRelease(t_text);
    }
}

TEST(ChunkObjects, StacksByDefaultAndByName)
{
    TQErrorList *t_saved_errors = TQExecErrors;
    ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
    TQObjectHandle *t_saved_default = g_default_stack;

    g_default_stack = nullptr;
    TQExecContext t_none;
    TQObjectPart t_found;
    TQChunkGetDefaultStack(t_none, t_found);
    EXPECT_EQ(t_found.object, nullptr);
    EXPECT_EQ(t_none.status, kTQExecStatusError);

    TQStack *t_stack = new TQStack;
    t_stack->setName(TQNAME("Main"));
    g_default_stack = t_stack->getHandle();
    TQExecContext t_ctxt;
    TQChunkGetDefaultStack(t_ctxt, t_found);
    EXPECT_EQ(t_found.object, t_stack);
    TQStringRef t_name;
    ASSERT_TRUE(TQStringCreateWithCString("main", t_name));
    TQChunkGetStackByName(t_ctxt, t_stack, 7, t_name, t_found);
    EXPECT_EQ(t_found.object, t_stack);
    EXPECT_EQ(t_found.part_id, 7u);
    TQValueRelease(t_name);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);

    // Sources the engine keeps no handle for yet name nothing: 92.
    TQChunkGetMouseStack(t_ctxt, t_found);
    EXPECT_EQ(t_found.object, nullptr);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    TQStringRef t_errors;
    ASSERT_TRUE(TQExecErrors->copyText(t_errors));
    EXPECT_TRUE(TQStringIsEqualToCString(t_errors, "91,0,0\n92,0,0", kTQStringCompareExact));
    TQValueRelease(t_errors);

    g_default_stack = t_saved_default;
    delete t_stack;
    TQErrorListDelete(TQExecErrors);
    TQExecErrors = t_saved_errors;
}

}  // namespace
