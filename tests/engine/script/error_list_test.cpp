/*
 * Tests the error list directly, without running a script. The fixture makes a fresh list for each
 * test; the adding methods feed it, and its text, one line per error with code, line, column and
 * an optional hint, is compared whole. Two checks reach beyond the list, to the engine-wide lock
 * counter and to the error object tied to the execution list, and put that shared state back
 * before they end.
 */
#include "engine/runtime/object-handle.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/lexer.h"
#include "foundation/array.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string Native(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

class ErrorListTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(TQErrorListCreate(m_list)); }
    void TearDown() override { TQErrorListDelete(m_list); }

    // copyText hands out a string that the caller must release, so the characters are copied out
    // first.
    std::string Text()
    {
        TQStringRef t_text;
        EXPECT_TRUE(m_list->copyText(t_text));
        std::string t_out = Native(t_text);
        TQValueRelease(t_text);
        return t_out;
    }

    TQErrorList *m_list = nullptr;
};

TEST_F(ErrorListTest, LinesOfEachHintForm)
{
    TQArrayRef t_array;
    ASSERT_TRUE(TQArrayCreateMutable(t_array));
    TQNumberRef t_real;
    ASSERT_TRUE(TQNumberCreateWithReal(0.5, t_real));

    // A hint is cut at its first line end, so "first\nsecond" leaves "first". An empty string,
    // null and an array give no hint, and then the comma is dropped too.
    m_list->addWithValue(1, 3, 4, TQSTR("first\nsecond"));
    m_list->addWithValue(2, 0, 0, TQSTR(""));
    m_list->addWithValue(3, 0, 0, nullptr);
    m_list->addWithValue(4, 0, 0, t_array);
    m_list->addWithValue(5, 0, 0, t_real);
    m_list->addWithValue(6, 0, 0, kTQTrue);
    m_list->addCode(7, 1, 2);
    m_list->addWithCString(8, 1, 2, "word");
    // 4000000000 is above the largest signed 32-bit number, 2147483647, so it comes out right only
    // if it stays unsigned.
    m_list->addWithNumber(9, 1, 2, 4000000000u);
    EXPECT_EQ(Text(), "1,3,4,first\n2,0,0\n3,0,0\n4,0,0\n5,0,0,0.5\n6,0,0,true\n7,1,2\n8,1,2,word\n"
                      "9,1,2,4000000000");
    EXPECT_EQ(m_list->getCount(), 9);
    TQValueRelease(t_array);
    TQValueRelease(t_real);
}

TEST_F(ErrorListTest, FirstPositionIsTheFirstErrorWithALine)
{
    // Starting from 99 shows that both outputs are written as 0 for an empty list, not left alone.
    uint16_t t_line = 99, t_column = 99;
    m_list->getFirstPosition(t_line, t_column);
    EXPECT_EQ(t_line, 0);
    EXPECT_EQ(t_column, 0);

    m_list->addCode(1, 0, 5);
    m_list->getFirstPosition(t_line, t_column);
    EXPECT_EQ(t_line, 0);
    m_list->addCode(1, 7, 3);
    m_list->addCode(1, 9, 1);
    m_list->getFirstPosition(t_line, t_column);
    EXPECT_EQ(t_line, 7);
    EXPECT_EQ(t_column, 3);

    m_list->clear();
    m_list->getFirstPosition(t_line, t_column);
    EXPECT_EQ(t_line, 0);
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(m_list->isEmpty());
}

TEST_F(ErrorListTest, HoldsAtMost1025LinesButStillTakesTheFirstPosition)
{
    // The list is filled with errors that have no line, which leaves the first position open. The
    // extra error then adds no text, yet its 12,6 is taken, so the position has to be recorded
    // before or apart from the check for room.
    for (int i = 0; i < 1025; i++)
        m_list->addCode(1, 0, 0);
    EXPECT_EQ(m_list->getCount(), 1025);
    std::string t_full = Text();
    m_list->addCode(2, 12, 6);
    EXPECT_EQ(m_list->getCount(), 1025);
    EXPECT_EQ(Text(), t_full);
    uint16_t t_line, t_column;
    m_list->getFirstPosition(t_line, t_column);
    EXPECT_EQ(t_line, 12);
    EXPECT_EQ(t_column, 6);
}

TEST_F(ErrorListTest, LocksSilenceTheGuardedAddsOnly)
{
    // The true locks the list once the text is in. addCode and addWithValue then do nothing, while
    // add still appends, and clear lifts the lock along with emptying the list.
    ASSERT_TRUE(m_list->setText(TQSTR("thrown"), true));
    m_list->addCode(1, 5, 5);
    m_list->addWithValue(2, 5, 5, TQSTR("x"));
    uint16_t t_line, t_column;
    m_list->getFirstPosition(t_line, t_column);
    EXPECT_EQ(t_line, 0);  // not even the position
    EXPECT_EQ(Text(), "thrown");
    m_list->add(3, 0, 0, nullptr);
    EXPECT_EQ(Text(), "thrown\n3,0,0");
    m_list->clear();
    m_list->addCode(4, 0, 0);
    EXPECT_EQ(Text(), "4,0,0");

    // The engine-wide counter silences every list.
    TQErrorLockCount += 1;
    // The list itself is open at this point, so only the raised counter can have dropped this
    // error and its position.
    m_list->addCode(5, 8, 8);
    TQErrorLockCount -= 1;
    EXPECT_EQ(Text(), "4,0,0");
    m_list->getFirstPosition(t_line, t_column);
    EXPECT_EQ(t_line, 0);

    // setText with the lock clear leaves the list open.
    ASSERT_TRUE(m_list->setText(TQSTR("again"), false));
    m_list->addCode(6, 0, 0);
    EXPECT_EQ(Text(), "again\n6,0,0");
}

TEST_F(ErrorListTest, AtLexerRecordsWhereThePreviousTokenBegan)
{
    TQScriptLexer t_lexer;
    ASSERT_TRUE(t_lexer.initWithString(TQSTR("put  abc")));
    TQSymbolType t_type;
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    // The position and the hint are both read from the lexer, so the error is added before
    // finalize.
    m_list->addAtLexer(11, t_lexer);
    t_lexer.finalize();
    // Column of "put" (the token before the last one read), "abc" as hint.
    EXPECT_EQ(Text(), "11,0,1,abc");
}

TEST(ErrorListGlobals, ClearingTheExecutionListReleasesTheErrorObject)
{
    TQErrorList *t_saved_parse = TQParseErrors, *t_saved_exec = TQExecErrors;
    ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
    ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
    TQObjectHandle *t_handle = TQObjectHandle::create(nullptr);
    ASSERT_NE(t_handle, nullptr);
    // The global gets a reference of its own. The test keeps the first one, so the handle is still
    // valid for the comparisons and is released at the end.
    TQErrorObject = t_handle->retain();

    // The parse list is cleared first to show that it leaves the error object alone. Only clearing
    // the list installed as TQExecErrors lets the object go.
    TQParseErrors->clear();
    EXPECT_EQ(TQErrorObject, t_handle);
    TQExecErrors->clear();
    EXPECT_EQ(TQErrorObject, nullptr);
    t_handle->release();

    TQErrorListDelete(TQParseErrors);
    TQErrorListDelete(TQExecErrors);
    TQParseErrors = t_saved_parse;
    TQExecErrors = t_saved_exec;
}

}  // namespace
