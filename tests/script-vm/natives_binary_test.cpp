// The byte, binary, bitwise, logic, type and type-conversion natives called as
// plain C functions.

#include "script-vm/natives.h"

#include "tests/script-vm/vm-test-support.h"

#include "foundation/name.h"

#include <climits>
#include <string>

namespace
{

// Takes the text of the pending error. An empty result means that the call before it reported
// nothing, which is how the tables below express success.
std::string Reason()
{
    return vmtest::VmTest::TakeMessage();
}

// Makes new data that the caller releases. The length comes from strlen, so the text cannot
// contain a zero byte.
TQDataRef Bytes(const char *text)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(text), uindex_t(strlen(text)), t_data));
    return t_data;
}

std::string Show(TQDataRef data)
{
    if (data == nullptr)
        return "<none>";
    return std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(data)), TQDataGetLength(data));
}

class BinaryNatives : public ::testing::Test
{
protected:
    // Clears an error that a test left pending, so that it cannot show up as the reason in the
    // next test.
    void TearDown() override { TQErrorReset(); }
};

TEST_F(BinaryNatives, Shifts)
{
    // An empty reason means success. Otherwise expected is not looked at, because the result has
    // to stay as it was.
    struct Case
    {
        bool left;
        int32_t operand;
        uint32_t shift;
        int32_t expected;
        const char *reason;
    };
    // 1 by 30 gives 1073741824, which fits, but 1 by 31 would be 2147483648, one more than
    // INT32_MAX. -1 by 31 is exactly INT32_MIN and passes. Zero can be shifted left by 40, and a
    // right shift of 100 ends at -1 for a negative operand and at 0 for a positive one.
    const Case kCases[] = {
        {true, 1, 30, 1073741824, ""},
        {true, 1, 31, 0, "overflow in bitwise operation"},
        {true, -1, 31, INT32_MIN, ""},
        {true, 0, 40, 0, ""},
        {true, 3, 31, 0, "overflow in bitwise operation"},
        {false, -8, 1, -4, ""},
        {false, -8, 100, -1, ""},
        {false, 8, 100, 0, ""},
    };
    for (const Case &t_case : kCases)
    {
        // 77 is expected from no case, so finding it after a refusal shows that the native did not
        // write to the result.
        int32_t t_value = 77;
        (t_case.left ? TQBitwiseEvalBitwiseShiftLeft : TQBitwiseEvalBitwiseShiftRight)(t_case.operand, t_case.shift,
                                                                                         &t_value);
        EXPECT_EQ(Reason(), t_case.reason) << t_case.operand << " by " << t_case.shift;
        EXPECT_EQ(t_value, *t_case.reason == '\0' ? t_case.expected : 77) << t_case.operand << " by " << t_case.shift;
    }
}

TEST_F(BinaryNatives, BytesAndCodes)
{
    TQDataRef t_byte = nullptr;
    // Codes end at 255, so 256 is the first one refused, and t_byte has to stay null.
    TQByteEvalByteWithCode(256, &t_byte);
    EXPECT_EQ(Reason(), "overflow in byte operation");
    EXPECT_EQ(t_byte, nullptr);
    TQByteEvalByteWithCode(65, &t_byte);
    EXPECT_EQ(Show(t_byte), "A");
    uint32_t t_code = 0;
    TQByteEvalCodeOfByte(t_byte, &t_code);
    EXPECT_EQ(t_code, 65u);
    TQValueRelease(t_byte);
    TQByteEvalCodeOfByte(kTQEmptyData, &t_code);
    EXPECT_EQ(Reason(), "not a single byte");

    // Offsets of "b" in "abab".
    TQValueHolder<TQDataObj> t_data, t_b;
    // Counting from 1, "b" stands at 2 and 4. Results count from the start of the data even when
    // the search begins at an index.
    t_data.Set(Bytes("abab"));
    t_b.Set(Bytes("b"));
    uint32_t t_offset = 0;
    TQByteEvalOffsetOfBytesAfter(false, t_b.Get(), 2, t_data.Get(), &t_offset);
    EXPECT_EQ(t_offset, 4u);
    TQByteEvalOffsetOfBytesBefore(false, t_b.Get(), 4, t_data.Get(), &t_offset);
    EXPECT_EQ(t_offset, 2u);
    // An index of 0 sets no limit here: the whole data is searched from its end, which gives 4 and
    // not 0.
    TQByteEvalOffsetOfBytesBefore(false, t_b.Get(), 0, t_data.Get(), &t_offset);
    EXPECT_EQ(t_offset, 4u);
    TQByteEvalOffsetOfBytes(true, t_b.Get(), t_data.Get(), &t_offset);
    EXPECT_EQ(t_offset, 4u);
    // An empty needle counts as not found, and 0 is the offset that says so.
    TQByteEvalOffsetOfBytes(false, kTQEmptyData, t_data.Get(), &t_offset);
    EXPECT_EQ(t_offset, 0u);

    TQDataRef t_target = Bytes("wxyz");
    TQValueHolder<TQDataObj> t_three;
    t_three.Set(Bytes("abc"));
    // One byte is replaced by three, so "wxyz" becomes "abcxyz". The target goes in by address
    // because the native may put another data value in its place.
    TQByteStoreByteOf(t_three.Get(), 1, &t_target);
    EXPECT_EQ(Show(t_target), "abcxyz");
    // Kept only to compare pointers: a refused deletion has to leave the same object in place, not
    // an equal copy. The data has 6 bytes, so 7 is just past the end.
    TQDataRef t_before = t_target;
    TQByteExecDeleteByteOf(7, &t_target);
    EXPECT_EQ(Reason(), "chunk index out of range");
    EXPECT_EQ(t_target, t_before);
    // Both ends belong to the range, so bytes 2 to 4 of "abcxyz" go and "ayz" remains.
    TQByteExecDeleteByteRangeOf(2, 4, &t_target);
    EXPECT_EQ(Show(t_target), "ayz");
    TQDataExecReverseBytesOf(&t_target);
    EXPECT_EQ(Show(t_target), "zya");
    TQValueRelease(t_target);

    // A null target counts as empty data.
    TQDataRef t_null = nullptr;
    TQBinaryExecPutBytesAfter(t_three.Get(), &t_null);
    EXPECT_EQ(Show(t_null), "abc");
    TQValueRelease(t_null);

    bool t_among = false;
    // The needle is "abc", and three bytes are refused instead of being searched for as a run.
    TQByteEvalIsAmongTheBytesOf(t_three.Get(), t_data.Get(), false, &t_among);
    EXPECT_EQ(Reason(), "needle must be a single byte");
}

TEST_F(BinaryNatives, LogicAndTypes)
{
    struct Parse
    {
        const char *text;
        TQValueRef expected;
    };
    // Case does not matter to the parser. Text that is neither word gives the null value kTQNull,
    // not a null pointer.
    const Parse kParses[] = {{"TRUE", kTQTrue}, {"false", kTQFalse}, {"yes", kTQNull}};
    for (const Parse &t_case : kParses)
    {
        TQBooleanRef t_value = TQLogicExecParseStringAsBool(TQSTR(t_case.text));
        EXPECT_EQ(t_value, t_case.expected) << t_case.text;
        TQValueRelease(t_value);
    }

    TQNumberRef t_zero = nullptr;
    ASSERT_TRUE(TQNumberCreateWithInteger(0, t_zero));
    struct Test
    {
        const char *what;
        void (*test)(TQValueRef, bool *);
        TQValueRef operand;
        bool expected;
    };
    const Test kTests[] = {
        {"0 is empty", TQTypeEvalIsEmpty, t_zero, false},
        {"[] is empty", TQTypeEvalIsEmpty, kTQEmptyProperList, true},
        {"null is empty", TQTypeEvalIsEmpty, nullptr, false},
        {"\"\" is defined", TQTypeEvalIsDefined, kTQEmptyString, true},
        {"nothing is defined", TQTypeEvalIsDefined, nullptr, false},
        {"a name is a string", TQTypeEvalIsAString, TQNAME("n"), false},
        {"[] is a list", TQTypeEvalIsAList, kTQEmptyProperList, true},
    };
    for (const Test &t_case : kTests)
    {
        // Starts as the opposite of the expected answer, so a native that writes nothing fails the
        // check.
        bool t_value = !t_case.expected;
        t_case.test(t_case.operand, &t_value);
        EXPECT_EQ(t_value, t_case.expected) << t_case.what;
    }
    // Released only after the loop, because kTests holds this pointer without a reference of its
    // own.
    TQValueRelease(t_zero);

    TQValueRef t_strings[] = {TQSTR("a"), TQSTR("b")};
    TQValueHolder<TQProperListObj> t_list;
    ASSERT_TRUE(TQProperListCreate(t_strings, 2, t_list.Ref()));
    TQStringRef t_joined = TQTypeConvertExecCombineListWithDelimiter(t_list.Get(), TQSTR(","));
    EXPECT_EQ(vmtest::Text(t_joined), "a,b");
    // Splitting undoes the joining: "a,b" has to give back a list equal to the one it came from.
    TQProperListRef t_split = TQTypeConvertExecSplitStringByDelimiter(t_joined, TQSTR(","));
    EXPECT_TRUE(TQProperListIsEqualTo(t_split, t_list.Get()));
    TQValueRelease(t_split);
    TQValueRelease(t_joined);
    TQValueRef t_mixed[] = {TQSTR("a"), kTQTrue};
    TQValueHolder<TQProperListObj> t_mixed_list;
    ASSERT_TRUE(TQProperListCreate(t_mixed, 2, t_mixed_list.Ref()));
    // The second element is a boolean. It is not turned into text: the call returns null and
    // leaves the reason behind.
    EXPECT_EQ(TQTypeConvertExecCombineListWithDelimiter(t_mixed_list.Get(), TQSTR(",")), nullptr);
    EXPECT_EQ(Reason(), "cannot combine list with non-string elements");
}

}  // namespace
