// Socket reads and writes: the request queues, when the head read is
// complete, delivering completed reads, the script's blocking and
// message-driven reads and writes, and the handler of a writable socket.

#include "engine/runtime/object-handle.h"
#include "engine/runtime/c-text.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/sockets.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace
{

// Takes count bytes from the front of the buffer as data. A line read that
// ends in a carriage return (only at the end of the stream) drops it.
bool TakeBytes(TQSocket *socket, uint32_t count, const char *terminator, TQDataRef &r_data)
{
    if (count > socket->buffered)
        count = socket->buffered;
    uint32_t t_deliver = count;
    if (terminator != nullptr && strcmp(terminator, "\n") == 0 && count > 1 && socket->buffer[count - 1] == '\r')
        t_deliver = count - 1;
    if (!TQDataCreateWithBytes(socket->buffer, t_deliver, r_data))
        return false;
    // Nothing to move (and perhaps no buffer yet) when everything is taken.
    if (count < socket->buffered)
        memmove(socket->buffer, socket->buffer + count, socket->buffered - count);
    socket->buffered -= count;
    return true;
}

// The wait of a blocking read or write: true when interrupted.
bool WaitFor(double seconds)
{
    if (g_ui_driver == nullptr)
        return true;
    return g_ui_driver->wait(seconds, false, true);
}

}  // namespace

namespace
{

// What the head read's rule makes of the buffered bytes.
struct HeadRead
{
    bool complete;
    // The bytes to deliver once complete.
    uint32_t count;
    // Completed by the end of the stream ("eof" goes into the result).
    bool ended;
    // Where the next search for the terminator may begin.
    uint32_t scanned;
};

// No read takes more than the read limit: one that asks for everything there
// is takes the limit's worth, any other is never complete past it.
HeadRead JudgeHeadRead(const TQSocket *socket, const TQSocketReadRequest *request)
{
    HeadRead t_read = {false, request->count, false, request->scanned};
    const uint32_t t_buffered = socket->buffered;
    const uint32_t t_limit = g_socket_read_limit;
    const bool t_ended = socket->descriptor == 0;
    const char *t_terminator = request->terminator;
    if ((t_terminator == nullptr && request->count == 0) || (t_terminator != nullptr && t_terminator[0] == '\0'))
    {
        // Nothing buffered leaves a count of 0 incomplete, even at the end
        // of the stream; an empty terminator completes at once.
        if (t_terminator == nullptr && t_buffered == 0)
            return t_read;
        return HeadRead{true, std::min(t_buffered, t_limit), t_ended, request->scanned};
    }
    if (t_terminator == nullptr)
    {
        if (t_buffered >= request->count)
        {
            t_read.complete = request->count <= t_limit;
            return t_read;
        }
    }
    else if (t_terminator[0] != '\x04')
    {
        size_t t_length = strlen(t_terminator);
        // An occurrence may straddle the end of what was searched before.
        uint32_t t_from = request->scanned;
        t_from = t_from > t_buffered ? 0 : t_from - uint32_t(std::min<size_t>(t_from, t_length - 1));
        const uint8_t *t_found = nullptr;
        if (t_buffered - t_from >= t_length)
        {
            std::string_view t_searched(reinterpret_cast<const char *>(socket->buffer) + t_from, t_buffered - t_from);
            size_t t_at = t_searched.find(std::string_view(t_terminator, t_length));
            if (t_at != std::string_view::npos)
                t_found = socket->buffer + t_from + t_at;
        }
        if (t_found != nullptr)
        {
            t_read.count = uint32_t(t_found - socket->buffer + t_length);
            t_read.complete = t_read.count <= t_limit;
            return t_read;
        }
        t_read.scanned = t_buffered;
    }

    // The end of the stream completes what is left, unless the socket failed.
    if (t_ended && socket->error_text == nullptr && t_buffered <= t_limit)
    {
        t_read.complete = true;
        t_read.count = t_buffered;
        t_read.ended = true;
    }
    return t_read;
}

}  // namespace

bool TQSocket::headReadComplete()
{
    TQSocketReadRequest *t_request = read_requests;
    if (t_request == nullptr)
        return false;
    HeadRead t_read = JudgeHeadRead(this, t_request);
    t_request->scanned = t_read.scanned;
    if (!t_read.complete)
        return false;
    t_request->count = t_read.count;
    if (t_read.ended)
        TQSocketPutResult("eof");
    return true;
}

bool TQSocket::overReadLimit() const
{
    return buffered > g_socket_read_limit && error_text == nullptr &&
           (read_requests == nullptr || !JudgeHeadRead(this, read_requests).complete);
}

void TQSocket::deliverReads()
{
    if (busy)
        return;
    while (read_requests != nullptr && headReadComplete())
    {
        TQSocketReadRequest *t_request = read_requests;
        uint32_t t_count = t_request->count;
        TQDataRef t_data = nullptr;
        if (!TakeBytes(this, t_count, t_request->terminator, t_data))
            return;
        t_request->removeFromList(read_requests);
        if (t_request->owner != nullptr && t_request->owner->isValid())
            TQSocketSchedule(t_request->owner, t_request->message, name, t_data, nullptr);
        TQValueRelease(t_data);
        delete t_request;
        // The peer's end was held back until its last bytes were delivered.
        if (t_count > 0 && buffered == 0 && descriptor == 0 && error_text == nullptr)
            TQSocketPost(owner, kTQSocketClosedName, name, nullptr);
    }
}

TQDataRef TQSocketRead(TQSocket *socket, TQObjectHandle *owner, uint32_t count, const char *terminator,
                       TQNameRef message)
{
    if (socket->datagram)
    {
        if (message != nullptr)
        {
            TQNameRef t_old = socket->message;
            socket->message = static_cast<TQNameRef>(TQValueRetain(message));
            if (t_old != nullptr)
                TQValueRelease(t_old);
        }
        if (socket->owner != nullptr)
            socket->owner->release();
        socket->owner = owner != nullptr ? owner->retain() : nullptr;
        TQSocketWakePoll();
        return nullptr;
    }

    // Checked before queueing so that a refused request is not left behind.
    if (socket->accepting)
    {
        TQSocketPutResult("can't read from this socket");
        return nullptr;
    }

    TQSocketReadRequest *t_request = new (std::nothrow) TQSocketReadRequest;
    if (t_request == nullptr)
        return nullptr;
    t_request->count = count;
    if (terminator != nullptr)
    {
        t_request->terminator = TQCStringDuplicate(terminator);
        if (t_request->terminator == nullptr)
        {
            delete t_request;
            return nullptr;
        }
    }
    t_request->deadline = TQSocketNewDeadline();
    t_request->owner = owner != nullptr ? owner->retain() : nullptr;
    if (message != nullptr)
        t_request->message = static_cast<TQNameRef>(TQValueRetain(message));
    t_request->appendToList(socket->read_requests);

    // Room for the count at once, but never for more than the read limit
    // lets the socket hold: a count may come from the peer.
    if (terminator == nullptr && socket->capacity - socket->buffered < count)
    {
        uint64_t t_wanted = std::min(uint64_t(socket->buffered) + count, uint64_t(g_socket_read_limit) + 1);
        uint8_t *t_grown = nullptr;
        if (t_wanted > socket->capacity && t_wanted <= UINT32_MAX &&
            TQMemoryReallocate(socket->buffer, size_t(t_wanted), t_grown))
        {
            socket->buffer = t_grown;
            socket->capacity = uint32_t(t_wanted);
        }
    }

    if (message != nullptr)
    {
        socket->read_queued = true;
        if (!socket->busy)
            socket->deliverReads();
        TQSocketClearResult();
        TQSocketWakePoll();
        return nullptr;
    }

    socket->busy = true;
    socket->readAvailable();
    const char *t_failure = nullptr;
    TQDataRef t_data = nullptr;
    if (WaitFor(0.0))
        t_failure = "interrupted";
    while (t_failure == nullptr)
    {
        if (socket->read_requests == t_request && socket->headReadComplete())
        {
            if (!TakeBytes(socket, t_request->count, t_request->terminator, t_data))
                t_data = nullptr;
            break;
        }
        if (socket->error_text != nullptr)
            t_failure = socket->error_text;
        else if (socket->descriptor == 0)
            t_failure = "eof";
        else if (TQEngineClockNow() > t_request->deadline)
            t_failure = "timeout";
        else if (WaitFor(0.25))
            t_failure = "interrupted";
    }
    if (t_failure != nullptr)
        TQSocketPutResult(t_failure);
    t_request->removeFromList(socket->read_requests);
    delete t_request;
    socket->busy = false;
    return t_data;
}

void TQSocketWrite(TQStringRef text, TQSocket *socket, TQObjectHandle *calling_object, TQNameRef message)
{
    char_t *t_chars = nullptr;
    uindex_t t_length = 0;
    if (!TQStringConvertToNative(text, t_chars, t_length))
        return;

    if (socket->datagram)
    {
        intptr_t t_sent = -1;
        if (socket->descriptor != 0)
        {
            if (socket->shared_descriptor)
            {
                // The peer's own name is its address.
                char *t_name = nullptr;
                struct sockaddr_in t_to;
                memset(&t_to, 0, sizeof(t_to));
                t_to.sin_family = AF_INET;
                if (TQStringConvertToCString(TQNameGetString(socket->name), t_name))
                {
                    char *t_colon = strchr(t_name, ':');
                    if (t_colon != nullptr)
                    {
                        *t_colon = '\0';
                        t_to.sin_port = htons(uint16_t(atoi(t_colon + 1)));
                        if (inet_pton(AF_INET, t_name, &t_to.sin_addr) == 1)
                            t_sent = TQSSocketSendTo(socket->descriptor, t_chars, t_length,
                                                     reinterpret_cast<struct sockaddr *>(&t_to), sizeof(t_to));
                    }
                    TQMemoryDeallocate(t_name);
                }
            }
            else
                t_sent = TQSSocketSend(socket->descriptor, t_chars, t_length);
        }
        TQMemoryDeallocate(t_chars);
        if (t_sent < 0)
            TQSocketPutResult("error sending datagram");
        else if (message != nullptr)
            TQSocketPost(calling_object, message, socket->name, nullptr);
        TQSocketWakePoll();
        return;
    }

    TQSocketWriteRequest *t_request = new (std::nothrow) TQSocketWriteRequest;
    char *t_data = new (std::nothrow) char[size_t(t_length) + 1];
    if (t_request == nullptr || t_data == nullptr)
    {
        delete t_request;
        delete[] t_data;
        TQMemoryDeallocate(t_chars);
        return;
    }
    memcpy(t_data, t_chars, t_length);
    t_data[t_length] = '\0';
    TQMemoryDeallocate(t_chars);
    t_request->data = t_data;
    t_request->length = t_length;
    t_request->deadline = TQSocketNewDeadline();
    t_request->owner = calling_object != nullptr ? calling_object->retain() : nullptr;
    if (message != nullptr)
        t_request->message = static_cast<TQNameRef>(TQValueRetain(message));
    t_request->secure = socket->secure;
    t_request->appendToList(socket->write_requests);

    if (message != nullptr)
    {
        if (socket->connected)
            socket->writePending();
    }
    else
    {
        socket->busy = true;
        if (socket->connected)
            socket->writePending();
        // What is left waits for writability, which the thread watches only
        // once told of the request.
        TQSocketWakePoll();
        const char *t_failure = nullptr;
        for (;;)
        {
            if (socket->error_text != nullptr)
                t_failure = socket->error_text;
            else if (socket->descriptor == 0)
                t_failure = "socket closed";
            else if (TQEngineClockNow() > t_request->deadline)
                t_failure = "timeout";
            else if (socket->write_requests == t_request && t_request->written >= t_request->length)
                break;
            else if (WaitFor(0.25))
                t_failure = "interrupted";
            if (t_failure != nullptr)
                break;
        }
        if (t_failure != nullptr)
            TQSocketPutResult(t_failure);
        // A disconnect has already freed every write request.
        if (socket->write_requests != nullptr)
        {
            t_request->removeFromList(socket->write_requests);
            delete t_request;
        }
        socket->busy = false;
    }
    TQSocketWakePoll();
}

bool TQSocket::needsHandshakeStart() const
{
    return secure && connected && (ssl.flags & kTQSSLClientHandshakePending) != 0 && ssl.session == nullptr;
}

bool TQSocket::runClientHandshake()
{
    char *t_host = hostSource();
    bool t_done = TQSSLConnectHandshake(ssl, descriptor, verify, t_host);
    if (t_done && (ssl.flags & kTQSSLServerHandshakePending) != 0)
    {
        if (!TQSSLAcceptHandshake(ssl, descriptor, verify, t_host) && errno == EPIPE)
            t_done = false;
    }
    delete[] t_host;
    if (!t_done)
        TQSocketFail(this, false, EPIPE);
    return t_done;
}

void TQSocket::writePending()
{
    if (descriptor == 0)
        return;
    if (!connected && !accepting)
    {
        // The report may have been meant for an earlier socket whose
        // descriptor number this one took over: only a connection that was
        // started and has finished (or failed) is writable now.
        struct pollfd t_poll = TQSSocketPollEntry(descriptor, POLLOUT);
        if (state != kTQSocketStateConnecting || TQSSocketPoll(&t_poll, 1, 0) != 1)
            return;
        // A failed connection also reports writable: it must not pass for
        // a made one.
        int t_error = 0;
        if (!datagram && TQSSocketGetError(descriptor, t_error) && t_error != 0)
        {
            setErrorText("can't connect to host");
            TQSocketSendError(this);
            return;
        }
        if (message != nullptr)
        {
            TQSocketPost(owner, message, name, nullptr);
            TQValueRelease(message);
            message = nullptr;
        }
        connected = true;
    }

    int t_last_error = 0;
    const uint16_t t_handshakes =
        kTQSSLClientHandshakePending | kTQSSLReadRetry | kTQSSLServerHandshakePending;
    // A secure client that only reads must still speak first: the server
    // waits for its hello, so nothing would ever become readable.
    if (write_requests == nullptr && needsHandshakeStart() && !runClientHandshake())
        t_last_error = EPIPE;
    while (write_requests != nullptr && descriptor != 0)
    {
        TQSocketWriteRequest *t_request = write_requests;
        int32_t t_written;
        if (!secure)
        {
            intptr_t t_sent = TQSSocketSend(descriptor, t_request->data + t_request->written,
                                            t_request->length - t_request->written);
            if (t_sent < 0)
            {
                if (errno == EPIPE)
                {
                    t_last_error = EPIPE;
                    TQSocketFail(this, false, EPIPE);
                }
                break;
            }
            t_written = int32_t(t_sent);
        }
        else
        {
            ssl.flags &= uint16_t(~kTQSSLWriteRetry);
            if ((ssl.flags & t_handshakes) != 0)
            {
                if ((ssl.flags & kTQSSLClientHandshakePending) != 0 && !runClientHandshake())
                    t_last_error = EPIPE;
                break;
            }
            t_written = TQSSLSocketWrite(ssl, t_request->data + t_request->written,
                                         t_request->length - t_request->written);
            if (t_written < 0)
            {
                if (errno != EAGAIN)
                {
                    t_last_error = EPIPE;
                    TQSocketFail(this, false, EPIPE);
                }
                break;
            }
        }

        t_request->written += uint32_t(t_written);
        t_request->deadline = TQSocketNewDeadline();
        if (t_request->written < t_request->length || t_request->message == nullptr)
            break;
        t_request->removeFromList(write_requests);
        TQSocketPost(t_request->owner, t_request->message, name, nullptr);
        delete t_request;
    }

    if (closing && (write_requests == nullptr || t_last_error == EPIPE))
    {
        busy = true;
        TQSocketSendError(this);
        busy = false;
    }
}
