// The stream-socket read target's harness, shared by its plain and secure
// forms: the far end of a socket pair sends outside bytes in pieces, while
// reads for a count, up to a terminator, for whatever arrives and up to the
// end of the stream are queued or waited for, under a read limit the input
// chooses. Every delivery must follow its read's rule, take the sent bytes in
// order (less the carriage return a line read drops at the end), never
// exceed the read limit, and the socket may never hold more than one byte
// past that limit.
//
// Input: a limit byte, then operations, each a byte and its operands.
#pragma once

#include "fuzz/socket-fuzz.h"

#include "engine/runtime/sockets.h"
#include "engine/script/exec-context.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace fuzz
{

// The far end of the socket pair.
class StreamPeer
{
public:
    virtual ~StreamPeer() = default;
    // Sends what it can of the bytes, appending to x_sent what the socket
    // may now receive, in order.
    virtual void Send(const std::string &bytes, std::string &x_sent) = 0;
    // Ends the stream: cleanly as the protocol ends it, or by just closing
    // the connection's sending half.
    virtual void End(bool clean) = 0;
    // Does the far end's share of what is pending (a handshake), as its
    // program would while the socket waits.
    virtual void Serve() {}
};

namespace socketread
{

using fuzz::Check;


// One read as the script asked for it.
struct Read
{
    uint32_t count = 0;
    bool has_terminator = false;
    std::string terminator;
};

struct Harness
{
    TQSocket *socket = nullptr;
    StreamPeer *peer = nullptr;
    // Nothing more is sent once the peer has ended.
    bool peer_ended = false;
    std::string sent;
    // Position in sent of the next byte no read has taken.
    size_t taken = 0;
    std::deque<Read> queued;
    bool failed_by_limit = false;
};

inline Harness *s_harness = nullptr;

// The stream ended without a failure: a read then takes what is left.
inline bool Ended(const TQSocket *socket)
{
    return socket->descriptor == 0 && socket->error_text == nullptr;
}

// A delivered piece against its read's rule and against the sent bytes.
inline void CheckDelivery(const Read &read, const std::string &data, bool ended)
{
    Harness &h = *s_harness;
    Check(data.size() <= g_socket_read_limit, "read took more than the limit");
    if (!read.has_terminator)
    {
        if (read.count > 0)
            Check(data.size() == read.count || (ended && data.size() < read.count), "count read of the wrong size");
        else
            Check(!data.empty(), "read of whatever arrived took nothing");
    }
    else if (read.terminator.empty())
    {
    }
    else if (read.terminator[0] == '\x04')
        Check(ended, "read to the end served before the end");
    else
    {
        size_t t_found = data.find(read.terminator);
        bool t_at_end = data.size() >= read.terminator.size() &&
                        t_found == data.size() - read.terminator.size();
        Check(t_at_end || (ended && t_found == std::string::npos), "terminator read did not end at its terminator");
    }

    Check(h.sent.compare(h.taken, data.size(), data) == 0, "delivered bytes are not the sent ones");
    h.taken += data.size();
    // A line cut short by the end loses its carriage return.
    if (read.has_terminator && read.terminator == "\n" && !data.empty() && data.back() != '\n' &&
        h.taken < h.sent.size() && h.sent[h.taken] == '\r')
        h.taken++;
}

inline bool Readable(int descriptor)
{
    if (descriptor == 0)
        return false;
    struct pollfd t_poll = {descriptor, POLLIN, 0};
    return poll(&t_poll, 1, 0) == 1;
}

// What the polling thread would do: hand a readable socket to readAvailable.
inline void Ready()
{
    s_harness->peer->Serve();
    TQSocket *t_socket = s_harness->socket;
    // A secure client starts its handshake once it can write.
    if (t_socket->needsHandshakeStart())
        (void)t_socket->runClientHandshake();
    if (Readable(t_socket->descriptor))
        t_socket->readAvailable();
}

// Checks what the socket layer sends, and serves readiness in the waits of
// blocking reads.
class Events : public fuzz::SocketEvents
{
public:
    void Scheduled(TQNameRef message, TQParameter *parameters) override
    {
        Harness &h = *s_harness;
        Check(message == TQNAME("gotData"), "unexpected scheduled message");
        Check(parameters != nullptr && parameters->next != nullptr, "read message without data");
        Check(!h.queued.empty(), "delivery without a queued read");
        CheckDelivery(h.queued.front(), fuzz::DataText(parameters->next->value), Ended(h.socket));
        h.queued.pop_front();
    }

    void Posted(const std::string &message, TQStringRef, TQStringRef second) override
    {
        Harness &h = *s_harness;
        if (message == "socketError")
        {
            if (fuzz::ValueText(second) == kTQSocketReadLimitText)
            {
                Check(h.socket->buffered > g_socket_read_limit, "limit failure within the limit");
                h.failed_by_limit = true;
            }
        }
        else
            Check(message == "socketClosed", "unexpected posted message");
    }

    void Waited() override { Ready(); }
};

inline TQObjectHandle *s_owner = nullptr;

inline bool StartEngine()
{
    s_owner = fuzz::StartSocketEngine();
    static Events s_events;
    fuzz::g_socket_events = &s_events;
    return s_owner != nullptr;
}

// Reads a request's kind and operands from the input.
inline Read TakeRead(const uint8_t *&x_data, const uint8_t *end)
{
    Read t_read;
    uint8_t t_kind = x_data < end ? *x_data++ : 0;
    uint8_t t_operand = x_data < end ? *x_data++ : 0;
    switch (t_kind % 6)
    {
    case 0:
        // Up to past any limit the input chooses.
        t_read.count = (t_kind & 0x80) != 0 ? uint32_t(t_operand) * 64 + 1 : uint32_t(t_operand) + 1;
        break;
    case 1:
        break;
    case 2:
        t_read.has_terminator = true;
        for (uint32_t i = 0; i < 1u + t_operand % 4 && x_data < end && *x_data != 0; i++)
            t_read.terminator += char(*x_data++);
        break;
    case 3:
        t_read.has_terminator = true;
        t_read.terminator = "\n";
        break;
    case 4:
        t_read.has_terminator = true;
        t_read.terminator = "\x04";
        break;
    default:
        t_read.has_terminator = true;
        break;
    }
    return t_read;
}

inline void Send(const std::string &bytes)
{
    Harness &h = *s_harness;
    if (!h.peer_ended && !bytes.empty())
        h.peer->Send(bytes, h.sent);
}

}  // namespace socketread

// Runs the input's reads on the socket, the first of the pair, against the
// peer at the other end; secure makes it an SSL client of the peer.
inline void RunSocketReads(const uint8_t *data, size_t size, const int (&pair)[2], StreamPeer &peer, bool secure)
{
    using namespace socketread;
    static const bool s_started = StartEngine();
    Check(s_started, "engine start-up failed");

    const uint8_t *t_end = data + size;
    const uint8_t *t_cursor = data;
    uint8_t t_limit = *t_cursor++;
    g_socket_read_limit = t_limit == 255 ? 64u << 20 : 1u + uint32_t(t_limit) * 8;

    Harness t_harness;
    s_harness = &t_harness;
    t_harness.peer = &peer;
    TQSocket *t_socket = new TQSocket;
    t_socket->name = static_cast<TQNameRef>(TQValueRetain(TQNAME("127.0.0.1:7")));
    t_socket->end_host = static_cast<TQNameRef>(TQValueRetain(kTQEmptyName));
    t_socket->owner = s_owner->retain();
    t_socket->descriptor = pair[0];
    t_socket->connected = true;
    t_socket->deadline = fuzz::g_socket_now + g_sockettimeoutinterval;
    if (secure)
        t_socket->secureSocket(false, nullptr);
    t_harness.socket = t_socket;
    TQExecContext t_context;
    t_context.object = s_owner;
    bool t_closed = false;
    while (t_cursor < t_end && !t_closed)
    {
        uint8_t t_op = *t_cursor++;
        switch (t_op % 8)
        {
        case 0:
        {
            Read t_read = TakeRead(t_cursor, t_end);
            t_harness.queued.push_back(t_read);
            // With a message the read is queued: nothing comes back now.
            Check(TQSocketRead(t_socket, t_context.object, t_read.count,
                               t_read.has_terminator ? t_read.terminator.c_str() : nullptr,
                               TQNAME("gotData")) == nullptr,
                  "a queued read answered at once");
            break;
        }
        case 1:
        {
            size_t t_count = t_cursor < t_end ? *t_cursor++ : 0;
            t_count = std::min(t_count, size_t(t_end - t_cursor));
            Send(std::string(reinterpret_cast<const char *>(t_cursor), t_count));
            t_cursor += t_count;
            break;
        }
        case 2:
            Ready();
            break;
        case 3:
        {
            // A long run of a short piece: past small limits at once.
            size_t t_count = t_cursor < t_end ? size_t(*t_cursor++) * 64 : 0;
            std::string t_piece;
            for (int i = 0; i < 3 && t_cursor < t_end; i++)
                t_piece += char(*t_cursor++);
            if (t_piece.empty())
                t_piece = "x";
            std::string t_run;
            while (t_run.size() < t_count)
                t_run += t_piece;
            Send(t_run);
            break;
        }
        case 4:
        {
            Read t_read = TakeRead(t_cursor, t_end);
            fuzz::g_socket_result->clear();
            TQDataRef t_data = TQSocketRead(t_socket, t_context.object, t_read.count,
                                            t_read.has_terminator ? t_read.terminator.c_str() : nullptr, nullptr);
            if (t_data != nullptr)
            {
                CheckDelivery(t_read, fuzz::DataText(t_data), Ended(t_socket));
                TQValueRelease(t_data);
            }
            Check(!t_socket->busy, "blocking read left the socket busy");
            break;
        }
        case 5:
            if (!t_harness.peer_ended)
                t_harness.peer->End((t_op & 8) == 0);
            t_harness.peer_ended = true;
            break;
        case 6:
            t_socket->close();
            t_closed = true;
            break;
        default:
            for (int i = 0; i < 64 && Readable(t_socket->descriptor); i++)
                t_socket->readAvailable();
            break;
        }
        Check(t_socket->buffered <= g_socket_read_limit + 1, "socket holds more than the limit");
        Check(t_socket->capacity <= uint64_t(g_socket_read_limit) + 4097, "buffer larger than the limit needs");
        Check(t_harness.taken <= t_harness.sent.size(), "took more than was sent");
        Check(!t_harness.failed_by_limit || t_socket->error_text != nullptr, "limit failure left no error text");
    }

    // What is still buffered is what comes next in the stream.
    if (!t_closed && t_socket->buffered > 0)
    {
        std::string t_buffered(reinterpret_cast<const char *>(t_socket->buffer), t_socket->buffered);
        Check(t_harness.sent.compare(t_harness.taken, t_buffered.size(), t_buffered) == 0,
              "buffered bytes are not the next sent ones");
    }

    delete t_socket;
    s_harness = nullptr;
    fuzz::g_socket_result->clear();
}

}  // namespace fuzz
