// The pipe's frames: encoding, decoding of partial and malformed input, and
// two channel ends over a socket pair.
#include "browser/cef-layer/channel.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{

using cefchannel::Decoded;
using cefchannel::Message;
using cefchannel::Value;

// Builds one message with nested values of several types, which the tests below encode, cut short
// or compare. The lowest 32-bit integer is written as -2147483647 - 1 because 2147483648 does not
// fit an int before the minus applies. -1.5 is exact in binary, so it can be compared with plain
// equality.
Message Sample()
{
    Message t_message;
    t_message.kind = cefchannel::kToPage;
    Value t_dictionary = Value::Dictionary();
    t_dictionary.entries.emplace_back("k", Value::Double(-1.5));
    t_message.args = {Value::String("cefbrowser_request_execute_script"),
                      Value::List({Value::String("6*7"), Value::Bool(true), Value::Int(-2147483647 - 1), Value::Null(),
                                   t_dictionary})};
    return t_message;
}

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// that returns a string.
std::string Frame(const Message &p_message)
{
    std::string t_frame;
    EXPECT_TRUE(cefchannel::Encode(p_message, t_frame));
    return t_frame;
}

Decoded DecodeText(const std::string &p_bytes, size_t &r_consumed, Message &r_message)
{
    return cefchannel::Decode(reinterpret_cast<const uint8_t *>(p_bytes.data()), p_bytes.size(), r_consumed,
                              r_message);
}

TEST(CefChannel, AFrameDecodesToTheMessageItWasMadeFrom)
{
    std::string t_frame = Frame(Sample());
    Message t_back;
    size_t t_consumed = 0;
    // The extra "tail" stands for the start of a following frame. The decoder must stop at the end
    // of the first one and report only its bytes as consumed.
    ASSERT_EQ(DecodeText(t_frame + "tail", t_consumed, t_back), Decoded::kMessage);
    EXPECT_EQ(t_consumed, t_frame.size());
    // Encoding the decoded message again and comparing bytes covers the whole nested tree without
    // comparing it value by value.
    EXPECT_EQ(Frame(t_back), t_frame);
    EXPECT_EQ(t_back.stringAt(0), "cefbrowser_request_execute_script");
    ASSERT_NE(t_back.listAt(1), nullptr);
    EXPECT_EQ(t_back.listAt(1)->items[2].integer, -2147483647 - 1);
    EXPECT_EQ(t_back.listAt(1)->items[4].entries[0].second.number, -1.5);
    // The typed readers give the default for a missing or mistyped argument.
    EXPECT_EQ(t_back.intAt(0, 9), 9);
    EXPECT_EQ(t_back.stringAt(7), "");
}

// Runs over lengths from 0 to one byte short of the frame, so the cut falls inside the length
// prefix as well as inside each value. t_consumed starts at 1 to show that the decoder sets it to
// 0 when it wants more.
TEST(CefChannel, EveryPrefixOfAFrameAsksForMore)
{
    std::string t_frame = Frame(Sample());
    for (size_t t_length = 0; t_length < t_frame.size(); t_length++)
    {
        Message t_back;
        size_t t_consumed = 1;
        EXPECT_EQ(DecodeText(t_frame.substr(0, t_length), t_consumed, t_back), Decoded::kNeedMore) << t_length;
        EXPECT_EQ(t_consumed, 0u);
    }
}

TEST(CefChannel, MalformedFramesAreRefused)
{
    std::string t_good = Frame(Sample());
    // Puts a correct length in front of a hand-made body, so that the case fails for the body
    // alone. The prefix is four bytes, lowest first, and does not count itself: a body of 5 bytes
    // gets 05 00 00 00.
    auto t_with_body = [](const std::string &p_body) {
        std::string t_frame;
        uint32_t t_length = static_cast<uint32_t>(p_body.size());
        for (int i = 0; i < 4; i++)
            t_frame.push_back(static_cast<char>((t_length >> (8 * i)) & 0xFF));
        return t_frame + p_body;
    };
    // A body starts with a kind byte and a four-byte count. Then come 70 lists, each holding one
    // item, and a final one-byte value, 5 + 70 * 5 + 1 = 356 bytes. The explicit sizes are needed
    // because the zero bytes would otherwise end the literals early.
    std::string t_deep = std::string("\x08\x01\x00\x00\x00", 5);
    for (int i = 0; i < 70; i++)
        t_deep += std::string("\x05\x01\x00\x00\x00", 5);
    t_deep += std::string("\x00", 1);
    struct Case
    {
        const char *name;
        std::string bytes;
    };
    // The first case supplies nothing but a length, so the limit has to be checked before the body
    // arrives; otherwise the answer would be kNeedMore. The string case claims 0x10 = 16 bytes
    // where only two follow.
    const Case t_cases[] = {
        {"body longer than the limit", std::string("\xFF\xFF\xFF\x7F", 4)},
        {"body too short for a kind and a count", t_with_body(std::string("\x01", 1))},
        {"count beyond the bytes", t_with_body(std::string("\x01\xFF\xFF\xFF\xFF", 5))},
        {"unknown value type", t_with_body(std::string("\x01\x01\x00\x00\x00\x09", 6))},
        {"bool other than 0 or 1", t_with_body(std::string("\x01\x01\x00\x00\x00\x01\x02", 7))},
        {"string longer than the body", t_with_body(std::string("\x01\x01\x00\x00\x00\x04\x10\x00\x00\x00xy", 12))},
        {"bytes after the last value", t_with_body(std::string("\x01\x00\x00\x00\x00\x00", 6))},
        {"nesting too deep", t_with_body(t_deep)},
    };
    for (const Case &t_case : t_cases)
    {
        Message t_back;
        size_t t_consumed = 0;
        EXPECT_EQ(DecodeText(t_case.bytes, t_consumed, t_back), Decoded::kMalformed) << t_case.name;
    }
}

TEST(CefChannel, TwoEndsExchangeFramesLargerThanTheSocketBuffersBothWaysAtOnce)
{
    int t_pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, t_pair), 0);
    cefchannel::Channel t_left(t_pair[0]), t_right(t_pair[1]);
    Message t_big;
    t_big.kind = cefchannel::kSource;
    t_big.args = {Value::Int(1), Value::String(std::string(4 * 1024 * 1024, 'x'))};
    // Both send at once: each must read while it waits to write.
    Message t_right_got;
    // The second end needs its own thread because send does not return until its 4 MiB are on
    // their way. If both ends only wrote, both buffers would fill and neither call would finish.
    std::thread t_other([&] {
        EXPECT_TRUE(t_right.send(t_big));
        // next comes before wait because send may already have read the whole incoming frame;
        // waiting first could then sit out the time limit for bytes that were taken earlier.
        while (!t_right.next(t_right_got))
            if (!t_right.wait(10000))
                return;
    });
    EXPECT_TRUE(t_left.send(t_big));
    Message t_got;
    while (!t_left.next(t_got))
        ASSERT_TRUE(t_left.wait(10000));
    // t_right_got is written by the thread, so it may be read only after the join.
    t_other.join();
    EXPECT_EQ(t_got.stringAt(1).size(), 4u * 1024 * 1024);
    EXPECT_EQ(t_right_got.intAt(0), 1);

    // A closed end: the other reads what was sent before, then sees the end.
    Message t_last;
    t_last.kind = cefchannel::kClose;
    ASSERT_TRUE(t_right.send(t_last));
    t_right.close();
    // Reads until wait reports false, here at the end of the stream. The message that arrived
    // before the end stays queued, so next still delivers it afterwards.
    while (t_left.wait(10000))
    {
    }
    Message t_closed;
    ASSERT_TRUE(t_left.next(t_closed));
    EXPECT_EQ(t_closed.kind, cefchannel::kClose);
    EXPECT_FALSE(t_left.open());
    EXPECT_FALSE(t_left.send(t_last));
}

TEST(CefChannel, AMalformedStreamBreaksTheChannel)
{
    int t_pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, t_pair), 0);
    cefchannel::Channel t_reader(t_pair[0]);
    // The prefix announces a one-byte body, too short for a kind and a count. The frame is
    // complete, so the reader cannot go on asking for more.
    ASSERT_EQ(write(t_pair[1], "\x01\x00\x00\x00\x01", 5), 5);
    // The wait itself succeeds because bytes arrived. The bad frame shows afterwards, when next
    // yields nothing and the channel no longer counts as open.
    ASSERT_TRUE(t_reader.wait(10000));
    Message t_message;
    EXPECT_FALSE(t_reader.next(t_message));
    EXPECT_FALSE(t_reader.open());
    close(t_pair[1]);
}

} // namespace
