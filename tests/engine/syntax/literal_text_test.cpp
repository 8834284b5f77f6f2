#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/syntax/commands.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string MessageBox()
{
    TQVariable *t_msg = TQVariableFindGlobal(TQNAME("msg"));
    if (t_msg == nullptr || t_msg->getValue() == nullptr)
        return "<none>";
    TQStringRef t_text = nullptr;
    TQExecContext t_ctxt;
    if (!t_ctxt.convertToString(t_msg->getValue(), t_text))
        return "<not text>";
    std::string t_native;
    for (uindex_t i = 0; i < TQStringGetLength(t_text); i++)
        t_native += char(TQStringGetCharAtIndex(t_text, i));
    TQValueRelease(t_text);
    return t_native;
}

// Text outside server tags replaces the message box and then stops every
// running handler, as an exit to the top does.
TEST(LiteralText, WritesTheMessageBoxThenExitsToTop)
{
    TQLiteralTextCommand t_page(TQSTR("<p>hello</p>"));
    TQExecContext t_ctxt;
    TQExitAllFlag = false;
    t_page.exec(t_ctxt);
    EXPECT_EQ(MessageBox(), "<p>hello</p>");
    EXPECT_TRUE(TQExitAllFlag);
    EXPECT_FALSE(t_ctxt.isFailed());
    // Only a failed write stops the sending of messages.
    EXPECT_FALSE(g_quitting);

    // Run again, it replaces what the box held rather than adding to it.
    TQLiteralTextCommand t_next(TQSTR("next"));
    t_next.exec(t_ctxt);
    EXPECT_EQ(MessageBox(), "next");

    TQExitAllFlag = false;
    if (TQVariable *t_msg = TQVariableFindGlobal(TQNAME("msg")))
        t_msg->clear();
}

}  // namespace
