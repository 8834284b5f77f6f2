/*
 * Turns messages into length-prefixed byte frames and back, and carries them over a non-blocking
 * socket. Encode writes a message as one frame, and Decode takes one frame off the front of a
 * buffer, refusing anything that does not parse exactly. Channel joins the two: send() encodes and
 * writes a whole frame, while pump() and wait() gather incoming bytes into m_input, from which
 * next() takes one message per call. A receive can end in the middle of a frame, so callers read
 * first and then call next() until it returns false.
 */
#include "browser/cef-layer/channel.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cefchannel
{

// The typed getters do not convert: an index past the end or a value of another type gives the
// default, so intAt on a kDouble holding 3.0 returns p_default. A message with fewer arguments
// than expected can therefore be read without checking its size first.
bool Message::boolAt(size_t p_index, bool p_default) const
{
    return p_index < args.size() && args[p_index].type == Value::kBool ? args[p_index].boolean : p_default;
}

int32_t Message::intAt(size_t p_index, int32_t p_default) const
{
    return p_index < args.size() && args[p_index].type == Value::kInt ? args[p_index].integer : p_default;
}

double Message::doubleAt(size_t p_index, double p_default) const
{
    return p_index < args.size() && args[p_index].type == Value::kDouble ? args[p_index].number : p_default;
}

std::string Message::stringAt(size_t p_index) const
{
    return p_index < args.size() && args[p_index].type == Value::kString ? args[p_index].text : std::string();
}

// The pointer goes into args, so it lasts only as long as this message and its args stay
// unchanged. Null means the index is out of range or the value is not a list.
const Value *Message::listAt(size_t p_index) const
{
    return p_index < args.size() && args[p_index].type == Value::kList ? &args[p_index] : nullptr;
}

namespace
{

// Lowest byte first, whatever the machine's own byte order: 258 (0x102) goes out as 02 01 00 00.
// Reader::word reverses it.
void PutWord(std::string &r_out, uint32_t p_word)
{
    for (int i = 0; i < 4; i++)
        r_out.push_back(static_cast<char>((p_word >> (8 * i)) & 0xFF));
}

void PutString(std::string &r_out, const std::string &p_text)
{
    PutWord(r_out, static_cast<uint32_t>(p_text.size()));
    r_out.append(p_text);
}

// False when the output grew past a frame's limit (checked as it goes, so a
// huge value stops early).
bool PutValue(std::string &r_out, const Value &p_value, size_t p_start)
{
    if (r_out.size() - p_start > kMaxFrameSize)
        return false;
    r_out.push_back(static_cast<char>(p_value.type));
    switch (p_value.type)
    {
    case Value::kNull:
        break;
    case Value::kBool:
        r_out.push_back(p_value.boolean ? 1 : 0);
        break;
    case Value::kInt:
        PutWord(r_out, static_cast<uint32_t>(p_value.integer));
        break;
    case Value::kDouble: {
        // The bits are copied through an integer so the number arrives exactly, and they go out
        // low word first, the order Reader::value expects.
        uint64_t t_bits;
        std::memcpy(&t_bits, &p_value.number, sizeof t_bits);
        PutWord(r_out, static_cast<uint32_t>(t_bits));
        PutWord(r_out, static_cast<uint32_t>(t_bits >> 32));
        break;
    }
    case Value::kString:
        // Tested before appending, so an oversized text is never copied into the frame.
        if (p_value.text.size() > kMaxFrameSize)
            return false;
        PutString(r_out, p_value.text);
        break;
    case Value::kList:
        PutWord(r_out, static_cast<uint32_t>(p_value.items.size()));
        for (const Value &t_item : p_value.items)
            if (!PutValue(r_out, t_item, p_start))
                return false;
        break;
    case Value::kDictionary:
        PutWord(r_out, static_cast<uint32_t>(p_value.entries.size()));
        for (const auto &t_entry : p_value.entries)
        {
            if (t_entry.first.size() > kMaxFrameSize)
                return false;
            PutString(r_out, t_entry.first);
            if (!PutValue(r_out, t_entry.second, p_start))
                return false;
        }
        break;
    }
    // This bound is looser than the limit by four bytes; Encode makes the exact check on the
    // finished body.
    return r_out.size() - p_start <= kMaxFrameSize + 4;
}

// Walks over a byte range it does not own. m_offset never passes m_size, so the subtraction m_size
// - m_offset in the checks cannot wrap around. After a failed read the position and the output may
// be half advanced, so the caller has to drop the whole parse.
class Reader
{
public:
    Reader(const uint8_t *p_data, size_t p_size) : m_data(p_data), m_size(p_size) {}

    bool word(uint32_t &r_word)
    {
        if (m_size - m_offset < 4)
            return false;
        r_word = 0;
        for (int i = 0; i < 4; i++)
            r_word |= static_cast<uint32_t>(m_data[m_offset + i]) << (8 * i);
        m_offset += 4;
        return true;
    }
    bool byte(uint8_t &r_byte)
    {
        if (m_offset >= m_size)
            return false;
        r_byte = m_data[m_offset++];
        return true;
    }
    bool text(std::string &r_text)
    {
        uint32_t t_length;
        if (!word(t_length) || m_size - m_offset < t_length)
            return false;
        r_text.assign(reinterpret_cast<const char *>(m_data + m_offset), t_length);
        m_offset += t_length;
        return true;
    }
    // A count of things each at least one byte long cannot exceed the bytes left.
    bool count(uint32_t &r_count) { return word(r_count) && r_count <= m_size - m_offset; }
    // Reads one type byte and then that type's payload, calling itself for list items and
    // dictionary entries. p_depth is the number of containers around this value; a list or
    // dictionary at kMaxDepth is refused, which bounds the recursion whatever the input says.
    bool value(Value &r_value, int p_depth)
    {
        uint8_t t_type;
        if (!byte(t_type))
            return false;
        switch (t_type)
        {
        case Value::kNull:
            r_value = Value::Null();
            return true;
        case Value::kBool: {
            uint8_t t_byte;
            // Only 0 and 1 are accepted, the two bytes PutValue writes.
            if (!byte(t_byte) || t_byte > 1)
                return false;
            r_value = Value::Bool(t_byte != 0);
            return true;
        }
        case Value::kInt: {
            uint32_t t_word;
            if (!word(t_word))
                return false;
            r_value = Value::Int(static_cast<int32_t>(t_word));
            return true;
        }
        case Value::kDouble: {
            uint32_t t_low, t_high;
            if (!word(t_low) || !word(t_high))
                return false;
            uint64_t t_bits = (static_cast<uint64_t>(t_high) << 32) | t_low;
            double t_number;
            std::memcpy(&t_number, &t_bits, sizeof t_number);
            r_value = Value::Double(t_number);
            return true;
        }
        case Value::kString: {
            std::string t_text;
            if (!text(t_text))
                return false;
            r_value = Value::String(std::move(t_text));
            return true;
        }
        case Value::kList: {
            uint32_t t_count;
            if (p_depth >= kMaxDepth || !count(t_count))
                return false;
            r_value = Value::List();
            // Sizing up front is bounded because count() has already held t_count to the bytes
            // that remain.
            r_value.items.resize(t_count);
            for (Value &t_item : r_value.items)
                if (!value(t_item, p_depth + 1))
                    return false;
            return true;
        }
        case Value::kDictionary: {
            uint32_t t_count;
            if (p_depth >= kMaxDepth || !count(t_count))
                return false;
            r_value = Value::Dictionary();
            r_value.entries.resize(t_count);
            for (auto &t_entry : r_value.entries)
                if (!text(t_entry.first) || !value(t_entry.second, p_depth + 1))
                    return false;
            return true;
        }
        default:
            return false;
        }
    }
    bool atEnd() const { return m_offset == m_size; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_offset = 0;
};

} // namespace

// Appends to r_out, leaving what was there in place; on failure r_out is cut back to its old
// length. With no arguments the body is 5 bytes (kind and a zero count) and the frame 9; a single
// kInt adds a type byte and a word, making 10 and 14.
bool Encode(const Message &p_message, std::string &r_out)
{
    size_t t_start = r_out.size();
    // Holds the place of the body length, which is known only after the arguments are written and
    // is filled in at the end.
    PutWord(r_out, 0);
    r_out.push_back(static_cast<char>(p_message.kind));
    PutWord(r_out, static_cast<uint32_t>(p_message.args.size()));
    for (const Value &t_value : p_message.args)
        if (!PutValue(r_out, t_value, t_start + 4))
        {
            r_out.resize(t_start);
            return false;
        }
    size_t t_body = r_out.size() - t_start - 4;
    if (t_body > kMaxFrameSize)
    {
        r_out.resize(t_start);
        return false;
    }
    for (int i = 0; i < 4; i++)
        r_out[t_start + i] = static_cast<char>((t_body >> (8 * i)) & 0xFF);
    return true;
}

// r_consumed stays 0 and r_message untouched unless the result is kMessage. kNeedMore means the
// same bytes should be offered again with more behind them; kMalformed cannot be mended by more
// input.
Decoded Decode(const uint8_t *p_data, size_t p_size, size_t &r_consumed, Message &r_message)
{
    r_consumed = 0;
    Reader t_header(p_data, p_size);
    uint32_t t_body;
    if (!t_header.word(t_body))
        return Decoded::kNeedMore;
    // The smallest body is the kind and an argument count.
    if (t_body > kMaxFrameSize || t_body < 5)
        return Decoded::kMalformed;
    // The header word was read, so p_size is at least 4 and the subtraction cannot wrap.
    if (p_size - 4 < t_body)
        return Decoded::kNeedMore;
    // Confined to this body, so a wrong length inside it cannot reach into the next frame.
    Reader t_reader(p_data + 4, t_body);
    Message t_message;
    uint32_t t_count;
    if (!t_reader.byte(t_message.kind) || !t_reader.count(t_count))
        return Decoded::kMalformed;
    t_message.args.resize(t_count);
    for (Value &t_value : t_message.args)
        if (!t_reader.value(t_value, 0))
            return Decoded::kMalformed;
    if (!t_reader.atEnd())
        return Decoded::kMalformed;
    r_message = std::move(t_message);
    r_consumed = 4 + static_cast<size_t>(t_body);
    return Decoded::kMessage;
}

Channel::~Channel()
{
    close();
}

// Can be called repeatedly: the descriptor is set to -1, so the destructor does not close the same
// number a second time. Bytes already in m_input are kept, and next() can still return them.
void Channel::close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    m_broken = true;
}

// Blocks until the whole frame is written or the channel fails. A message that Encode refuses
// returns false before any byte is sent, so the channel stays usable.
bool Channel::send(const Message &p_message)
{
    if (!open())
        return false;
    std::string t_frame;
    if (!Encode(p_message, t_frame))
        return false;
    size_t t_sent = 0;
    while (t_sent < t_frame.size())
    {
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE, which by
        // default would end the process.
        ssize_t t_count = ::send(m_descriptor, t_frame.data() + t_sent, t_frame.size() - t_sent,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (t_count > 0)
        {
            t_sent += static_cast<size_t>(t_count);
            continue;
        }
        if (t_count < 0 && errno == EINTR)
            continue;
        if (t_count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            // The socket's send buffer is full. Waiting for input as well matters: if the peer is
            // also stuck sending to us, reading its data lets it go on and then drain ours.
            // Without that, both ends could wait forever.
            pollfd t_poll = {m_descriptor, POLLIN | POLLOUT, 0};
            if (::poll(&t_poll, 1, -1) < 0 && errno != EINTR)
                return m_broken = true, false;
            if ((t_poll.revents & POLLIN) != 0 && !readSome())
                return false;
            continue;
        }
        m_broken = true;
        return false;
    }
    return true;
}

// Drains the socket until it would block, which counts as success even if nothing came. End of
// stream or an error marks the channel broken, but what was read before it stays in m_input.
bool Channel::readSome()
{
    char t_buffer[65536];
    for (;;)
    {
        ssize_t t_count = ::recv(m_descriptor, t_buffer, sizeof t_buffer, MSG_DONTWAIT);
        if (t_count > 0)
        {
            m_input.append(t_buffer, static_cast<size_t>(t_count));
            continue;
        }
        if (t_count < 0 && errno == EINTR)
            continue;
        if (t_count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        m_broken = true;
        return false;
    }
}

bool Channel::pump()
{
    if (!open())
        return false;
    return readSome();
}

// False covers both a timeout and a failed channel. True does not promise a whole message, as only
// part of a frame may have come; next() tells.
bool Channel::wait(int p_milliseconds)
{
    if (!open())
        return false;
    pollfd t_poll = {m_descriptor, POLLIN, 0};
    int t_ready;
    do
        t_ready = ::poll(&t_poll, 1, p_milliseconds);
    while (t_ready < 0 && errno == EINTR);
    if (t_ready <= 0)
        return false;
    return readSome();
}

// Does not ask whether the channel is open, so messages received before the peer hung up can still
// be taken.
bool Channel::next(Message &r_message)
{
    if (m_input_start >= m_input.size())
        return false;
    size_t t_consumed = 0;
    Decoded t_result = Decode(reinterpret_cast<const uint8_t *>(m_input.data()) + m_input_start,
                              m_input.size() - m_input_start, t_consumed, r_message);
    // Once a frame is malformed there is no telling where the next begins, so the buffered bytes
    // are dropped and the channel closed.
    if (t_result == Decoded::kMalformed)
    {
        m_input.clear();
        m_input_start = 0;
        close();
        return false;
    }
    if (t_result == Decoded::kNeedMore)
        return false;
    m_input_start += t_consumed;
    // Drop what was taken once it is most of the buffer.
    if (m_input_start >= m_input.size() / 2)
    {
        m_input.erase(0, m_input_start);
        m_input_start = 0;
    }
    return true;
}

} // namespace cefchannel
