// The socket table, opening, listening and accepting, readable sockets,
// failure, close and the time-out sweep.

#include "engine/runtime/sockets.h"

#include "engine/runtime/object-handle.h"
#include "engine/runtime/c-text.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-outcome.h"
#include "engine/runtime/socket-poll.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "engine/runtime/platform-seam.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

// Keeps a table of owned sockets on the main thread and turns descriptor readiness, lookup results
// and passed deadlines into script messages. TQSocketOpen and TQSocketListen build a socket that
// the caller owns until TQSocketListAdd puts it in the table. TQSocketWakePoll registers
// BuildWatches and HandleReady with the polling thread; the first describes what to watch, the
// second drives reads, accepts and writes. Failures go through TQSocketSendError, which closes the
// descriptor but leaves the object in place. TQSocketTableSweep later deletes such dead entries,
// so table indices hold only until the next sweep or deletion.
int32_t g_allowdatagrambroadcasts = 0;
// Limit on the unread bytes buffered for one socket: 64 << 20 is 67108864 bytes. readAvailable may
// buffer one byte more, which is how it notices an overrun.
uint32_t g_socket_read_limit = 64u << 20;
const char *const kTQSocketReadLimitText = "Read limit exceeded";

// A client's background lookup; outlives the socket when that is destroyed
// first (the socket then forgets it and the callback only frees it).
struct TQSocketLookup
{
    TQSocket *socket;
    // LookupCallback writes the IP address found into this before it is passed to connect.
    struct sockaddr_in address;
};

namespace
{

// Dense array of owned pointers: slots 0 to s_count - 1 are live, and deleting an entry shifts the
// later ones down.
TQSocket **s_sockets = nullptr;
uint16_t s_count = 0;
// Allocated slots, not sockets in use; GrowTable keeps it at or above s_count.
uindex_t s_capacity = 0;

// Must run after each change of s_count, or the global count goes stale.
void SyncOpenCount()
{
    g_open_socket_count = s_count;
}

// ---- the polling thread's view of the table ----

uint32_t BuildWatches(TQSocketPollWatch *watches, uint32_t capacity)
{
    uint32_t t_count = 0;
    for (uindex_t i = 0; i < s_count; i++)
    {
        const TQSocket *t_socket = s_sockets[i];
        // While the name is being resolved the descriptor exists but is not connecting yet, so
        // there is nothing to wait for.
        if (t_socket->descriptor == 0 || t_socket->state == kTQSocketStateResolving ||
            t_socket->state == kTQSocketStateResolutionFailed)
            continue;
        // A datagram peer shares its listener's descriptor, which the
        // listener watches.
        if (t_socket->shared_descriptor)
            continue;
        TQSocketPollWatch t_watch;
        t_watch.descriptor = t_socket->descriptor;
        if (t_socket->connected)
        {
            // A closing stream is no longer read and stays watched just for the writes still
            // queued. A datagram listener counts as connected and keeps reading because accepting
            // is set.
            t_watch.read = !t_socket->closing || t_socket->accepting;
            // Write interest is set just while there is something to send or a handshake to start.
            // An idle connected socket is nearly always writable, so watching it without need
            // would make poll() return at once, over and over.
            t_watch.write = t_socket->write_requests != nullptr || t_socket->needsHandshakeStart();
        }
        else
        {
            t_watch.read = t_socket->accepting;
            // Becoming writable completes a connection; a listener never
            // connects.
            t_watch.write = !t_socket->accepting;
        }
        if (t_count < capacity)
            watches[t_count] = t_watch;
        t_count++;
    }
    return t_count;
}

// Binary search, so the batch must be sorted by descriptor. Returns null when poll() reported
// nothing for this descriptor.
const TQSocketPollReady *FindReady(const TQSocketPollReady *ready, uint32_t count, int32_t descriptor)
{
    const TQSocketPollReady *t_end = ready + count;
    const TQSocketPollReady *t_found = std::lower_bound(
        ready, t_end, descriptor, [](const TQSocketPollReady &entry, int32_t fd) { return entry.descriptor < fd; });
    return t_found != t_end && t_found->descriptor == descriptor ? t_found : nullptr;
}

// Walks the table rather than the batch, because several sockets can share one descriptor: a
// datagram listener and its peers all match the same entry. Sockets appended during the walk are
// visited too, as s_count is read afresh on each pass.
void HandleReady(const TQSocketPollReady *ready, uint32_t count)
{
    for (uindex_t i = 0; i < s_count; i++)
    {
        TQSocket *t_socket = s_sockets[i];
        if (t_socket->descriptor == 0)
            continue;
        const TQSocketPollReady *t_entry = FindReady(ready, count, t_socket->descriptor);
        if (t_entry == nullptr)
            continue;
        if (t_entry->error)
        {
            // A busy socket is left alone here, so no error text is set and its descriptor stays
            // open.
            if (t_socket->busy)
                continue;
            t_socket->setErrorText("select error");
            TQSocketSendError(t_socket);
            continue;
        }
        // Peers never read for themselves; the listener that owns the descriptor receives the
        // datagrams for all of them.
        if (t_entry->read && !t_socket->shared_descriptor)
            t_socket->readAvailable();
        // Reading can deliver data and change the table, so the old pointer may be stale. The
        // index is checked and the socket fetched again before writing.
        if (i >= s_count)
            break;
        t_socket = s_sockets[i];
        if (t_socket->descriptor == 0)
            continue;
        // Looked up again because slot i may now hold a different socket with another descriptor.
        const TQSocketPollReady *t_write = FindReady(ready, count, t_socket->descriptor);
        if (t_write != nullptr && t_write->write)
            t_socket->writePending();
    }
}

const TQSocketPollClient kPollClient = {BuildWatches, HandleReady};

// Ensures one free slot, doubling from 8 to 16, 32 and so on. On failure the old array and
// capacity stay as they were, so the table remains usable.
bool GrowTable()
{
    if (s_count < s_capacity)
        return true;
    uindex_t t_capacity = s_capacity == 0 ? 8 : s_capacity * 2;
    TQSocket **t_grown;
    if (!TQMemoryReallocate(s_sockets, size_t(t_capacity) * sizeof(TQSocket *), t_grown))
        return false;
    s_sockets = t_grown;
    s_capacity = t_capacity;
    return true;
}

// Null never matches, not even another null, so an unnamed socket cannot be found by name. Case is
// ignored.
bool NameEquals(TQNameRef a, TQNameRef b)
{
    return a != nullptr && b != nullptr && TQNameIsEqualToCaseless(a, b);
}

// For callers in the middle of handling a socket: unlike TQSocketTableFind it deletes nothing, so
// indices and pointers stay valid. r_index is written on success only.
bool FindWithoutSweep(TQNameRef name, uindex_t &r_index)
{
    for (uindex_t i = 0; i < s_count; i++)
        if (NameEquals(s_sockets[i]->name, name))
        {
            r_index = i;
            return true;
        }
    return false;
}

// Builds the "host:port" name of a remote end. On success the caller owns the name and must
// release it.
bool MakeAddressName(const struct sockaddr_in &address, TQNameRef &r_name)
{
    char t_host[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &address.sin_addr, t_host, sizeof(t_host)) == nullptr)
        return false;
    // INET_ADDRSTRLEN is 16 with the terminator, so the longest text is 15 characters, a colon, 5
    // port digits and the terminator: 22 of the 24 bytes.
    char t_text[INET_ADDRSTRLEN + 8];
    int t_length = snprintf(t_text, sizeof(t_text), "%s:%d", t_host, int(ntohs(address.sin_port)));
    return TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text), uindex_t(t_length), r_name);
}

void LookupFinished(TQSocket *socket, bool found, const struct sockaddr_in &address)
{
    // Cleared first because LookupCallback frees the lookup after this returns, and the socket's
    // destructor would otherwise write into freed memory.
    socket->lookup = nullptr;
    if (socket->closing || socket->descriptor == 0)
    {
        // Leaving the resolving state is what lets the sweep delete the socket; it spares any
        // socket that is still resolving.
        socket->state = kTQSocketStateClosedWhileResolving;
        return;
    }
    if (found)
    {
        (void)socket->connect(address);  // a failure is sent as the socket's error
        return;
    }
    socket->state = kTQSocketStateResolutionFailed;
    socket->setErrorText("can't resolve hostname");
    TQSocketSendError(socket);
}

// Takes the first address (or the failure) and ends the walk.
bool LookupCallback(void *context, bool success, bool, const struct sockaddr *address, socklen_t length)
{
    TQSocketLookup *t_lookup = static_cast<TQSocketLookup *>(context);
    bool t_found = success && address != nullptr && address->sa_family == AF_INET &&
                   length >= socklen_t(sizeof(struct sockaddr_in));
    // Just the IP address is copied; the port and the other fields keep the values they already
    // had.
    if (t_found)
        t_lookup->address.sin_addr = reinterpret_cast<const struct sockaddr_in *>(address)->sin_addr;
    if (t_lookup->socket != nullptr)
        LookupFinished(t_lookup->socket, t_found, t_lookup->address);
    // The lookup is freed on both paths, with or without a socket. Returning false ends the walk,
    // so the callback is not called again with the freed context.
    delete t_lookup;
    return false;
}

void ReleaseName(TQNameRef &x_name)
{
    if (x_name != nullptr)
        TQValueRelease(x_name);
    x_name = nullptr;
}

// Sets the descriptor of the listener's peers to 0, after which the sweep can remove them. The
// listener's own descriptor must still be set when this runs, since peers are matched by that
// number.
void ForgetSharedDescriptor(const TQSocket *listener)
{
    for (uindex_t i = 0; i < s_count; i++)
    {
        TQSocket *t_socket = s_sockets[i];
        if (t_socket != listener && t_socket->shared_descriptor && t_socket->descriptor == listener->descriptor)
            t_socket->descriptor = 0;
    }
}

// 0 marks a socket without descriptor, which the system layer never hands out.
int NewDescriptor(bool datagram)
{
    return TQSSocketCreate(AF_INET, datagram ? SOCK_DGRAM : SOCK_STREAM);
}

}  // namespace

// ---- shared with the read and write unit ----

void TQSocketPutResult(const char *text)
{
    TQScriptOutcomePutResult(text);
}

void TQSocketClearResult()
{
    TQScriptOutcomeClearResult();
}

// True when no result can be copied or when it is an empty string or name; a value of another type
// counts as not empty.
bool TQSocketResultIsEmpty()
{
    TQValueRef t_value;
    if (!TQScriptGetOutcomeSeam().copy_result(t_value))
        return true;
    bool t_empty = false;
    if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeString)
        t_empty = TQStringIsEmpty(static_cast<TQStringRef>(t_value));
    else if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeName)
        t_empty = TQNameIsEmpty(static_cast<TQNameRef>(t_value));
    TQValueRelease(t_value);
    return t_empty;
}

// Values must be names, strings or null: a name is replaced by its string and anything else is
// cast to a string unchecked. Without a driver, a valid target or a message name, nothing is
// posted.
void TQSocketPost(TQObjectHandle *target, TQNameRef message, TQValueRef first, TQValueRef second)
{
    if (g_ui_driver == nullptr || target == nullptr || !target->isValid() || message == nullptr)
        return;
    TQStringRef t_first = first != nullptr && TQValueGetTypeCode(first) == kTQValueTypeCodeName
                              ? TQNameGetString(static_cast<TQNameRef>(first))
                              : static_cast<TQStringRef>(first);
    TQStringRef t_second = second != nullptr && TQValueGetTypeCode(second) == kTQValueTypeCodeName
                               ? TQNameGetString(static_cast<TQNameRef>(second))
                               : static_cast<TQStringRef>(second);
    g_ui_driver->postMessage(target, message, t_first, t_second);
}

// Unlike TQSocketPost, passes values of any type, such as the bytes of a datagram, as a parameter
// chain due at the current time.
void TQSocketSchedule(TQObjectHandle *target, TQNameRef message, TQValueRef first, TQValueRef second,
                      TQValueRef third)
{
    if (g_ui_driver == nullptr || target == nullptr || message == nullptr)
        return;
    TQParameter *t_chain = nullptr;
    TQParameter **t_link = &t_chain;
    for (TQValueRef t_value : {first, second, third})
    {
        // The first null ends the list, so a value after a null one is dropped.
        if (t_value == nullptr)
            break;
        if (!TQParameterCreate(t_value, *t_link))
        {
            // Frees the parameters built so far; the message is not sent with some of them
            // missing.
            TQParameterFreeChain(t_chain);
            return;
        }
        t_link = &(*t_link)->next;
    }
    g_ui_driver->addMessage(target, message, TQEngineClockNow(), t_chain);
}

// Call this after any change to what a socket waits for. The client is set on each call, so it is
// in place before the first wake whichever path comes first.
void TQSocketWakePoll()
{
    TQSocketPollSetClient(&kPollClient);
    TQSocketPollWake();
}

// An absolute clock time, compared directly with the time given to the sweep.
double TQSocketNewDeadline()
{
    return TQEngineClockNow() + g_sockettimeoutinterval;
}

// ---- requests ----

TQSocketReadRequest::~TQSocketReadRequest()
{
    ReleaseName(message);
    delete[] terminator;
    if (owner != nullptr)
        owner->release();
}

TQSocketWriteRequest::~TQSocketWriteRequest()
{
    delete[] data;
    ReleaseName(message);
    if (owner != nullptr)
        owner->release();
}

// The request is unlinked before it is deleted, so the list head never points at freed memory. The
// loop ends because unlinking moves the head on.
void TQSocketDestroyReadRequests(TQSocket *socket)
{
    while (socket->read_requests != nullptr)
    {
        TQSocketReadRequest *t_request = socket->read_requests;
        t_request->removeFromList(socket->read_requests);
        delete t_request;
    }
}

void TQSocketDestroyWriteRequests(TQSocket *socket)
{
    while (socket->write_requests != nullptr)
    {
        TQSocketWriteRequest *t_request = socket->write_requests;
        t_request->removeFromList(socket->write_requests);
        delete t_request;
    }
}

// ---- the socket ----

TQSocket::~TQSocket()
{
    // The lookup is still running and will call back; with its socket cleared, the callback frees
    // the lookup and does nothing else.
    if (lookup != nullptr)
        lookup->socket = nullptr;
    ReleaseName(name);
    ReleaseName(message);
    TQSocketDestroyReadRequests(this);
    buffered = 0;
    // Also destroys the write requests, and closes the descriptor unless it is shared.
    disconnect();
    TQMemoryDeallocate(buffer);
    delete[] error_text;
    ReleaseName(end_host);
    if (local_address != nullptr)
        TQValueRelease(local_address);
    if (owner != nullptr)
        owner->release();
}

// A handle can outlive its object, so a non-null owner alone does not prove there is someone to
// notify.
bool TQSocket::ownerExists() const
{
    return owner != nullptr && owner->isValid();
}

// The first text wins: later calls are ignored, so the original cause survives errors that follow
// from it. The text is copied, so callers may pass a local buffer.
void TQSocket::setErrorText(const char *text)
{
    if (error_text != nullptr || text == nullptr)
        return;
    error_text = TQCStringDuplicate(text);
}

// Host text for the SSL calls: the explicit end host if there is one, otherwise the socket's own
// name. Returns null on failure; the caller frees the result with delete[].
char *TQSocket::hostSource() const
{
    TQNameRef t_source = end_host != nullptr && !TQNameIsEmpty(end_host) ? end_host : name;
    char *t_text = nullptr;
    if (t_source == nullptr || !TQStringConvertToCString(TQNameGetString(t_source), t_text))
        return nullptr;
    // Copied again because the converted text belongs to the TQMemory allocator while callers use
    // delete[].
    char *t_copy = TQCStringDuplicate(t_text);
    TQMemoryDeallocate(t_text);
    return t_copy;
}

int32_t TQSocket::rawRead(void *x_buffer, uint32_t size)
{
    if (!secure)
        return int32_t(TQSSocketReceive(descriptor, x_buffer, size));
    char *t_host = hostSource();
    int32_t t_result = TQSSLSocketRead(ssl, descriptor, verify, t_host, x_buffer, size);
    delete[] t_host;
    return t_result;
}

// Marks an existing socket as secure; the handshake itself comes later, announced by the pending
// flag. A second call changes nothing, not even the verify setting.
void TQSocket::secureSocket(bool verify_peer, TQNameRef end_host_name)
{
    if (secure)
        return;
    ssl.flags |= kTQSSLClientHandshakePending;
    secure = true;
    verify = verify_peer;
    if (verify_peer && end_host_name != nullptr)
    {
        ReleaseName(end_host);
        end_host = static_cast<TQNameRef>(TQValueRetain(end_host_name));
    }
}

// Binds to the local address if one is set, then starts connecting without waiting. True means
// started or already closed, not connected; a later writable report completes it. On false the
// error has been recorded and sent and the descriptor is closed.
bool TQSocket::connect(const struct sockaddr_in &address)
{
    state = kTQSocketStateConnecting;
    if (descriptor == 0)
    {
        TQSocketWakePoll();
        return true;
    }

    const char *t_failure = nullptr;
    if (local_address != nullptr && !TQStringIsEmpty(local_address))
    {
        TQStringRef t_host = nullptr;
        int32_t t_port = -1;
        bool t_bind = true;
        if (!TQParseHostPort(local_address, t_host, t_port))
            t_failure = "error parsing the local host and port";
        else if (t_host == nullptr)
        {
            if (g_defaultnetworkinterface != nullptr)
            {
                if (!TQStringCreateWithCString(g_defaultnetworkinterface, t_host))
                    t_failure = "error parsing the network interface address";
            }
            else if (t_port < 0)
                t_bind = false;
            else if (!TQStringCreateWithCString("0.0.0.0", t_host))
                t_failure = "error setting the default local host";
        }
        if (t_failure == nullptr && t_bind && t_port < 0)
            t_port = 0;

        if (t_failure == nullptr && t_bind)
        {
            struct sockaddr_in t_local;
            if (!TQResolveHostPort(t_host, t_port, t_local))
                t_failure = "can't resolve local host and port";
            else if (!TQSSocketAllowAddressReuse(descriptor))
                t_failure = "can't use the local port";
            else if (bind(descriptor, reinterpret_cast<const struct sockaddr *>(&t_local), sizeof(t_local)) != 0)
                t_failure = "can't bind to local host and port";
        }
        if (t_host != nullptr)
            TQValueRelease(t_host);
    }

    if (t_failure == nullptr)
    {
        if (TQSSocketConnect(descriptor, reinterpret_cast<const struct sockaddr *>(&address), sizeof(address)) == 0 ||
            errno == EINPROGRESS || errno == EINTR)
        {
            TQSocketWakePoll();
            return true;
        }
        t_failure = "can't connect to host";
    }

    setErrorText(t_failure);
    TQSocketSendError(this);
    return false;
}

void TQSocket::readAvailable()
{
    if (descriptor == 0)
        return;

    if (datagram)
    {
        uint32_t t_pending = 0;
        if (!TQSSocketGetPendingCount(descriptor, t_pending))
            t_pending = 0;
        // The extra byte keeps the buffer from being empty when the pending count is 0, so an
        // empty datagram can still be taken off the queue.
        uint8_t *t_bytes = new (std::nothrow) uint8_t[size_t(t_pending) + 1];
        if (t_bytes == nullptr)
            return;
        struct sockaddr_in t_from;
        socklen_t t_from_length = sizeof(t_from);
        memset(&t_from, 0, sizeof(t_from));
        intptr_t t_read = TQSSocketReceiveFrom(descriptor, t_bytes, size_t(t_pending) + 1,
                                               reinterpret_cast<struct sockaddr *>(&t_from), &t_from_length);
        if (t_read < 0)
        {
            if (!read_queued && errno != EAGAIN && errno != EINTR)
            {
                char t_text[48];
                snprintf(t_text, sizeof(t_text), "Error %d reading socket", errno);
                setErrorText(t_text);
                delete[] t_bytes;
                TQSocketSendError(this);
                return;
            }
        }
        else if (message != nullptr && ownerExists())
        {
            TQNameRef t_sender = nullptr;
            TQDataRef t_data = nullptr;
            if (MakeAddressName(t_from, t_sender) && TQDataCreateWithBytes(t_bytes, uindex_t(t_read), t_data))
            {
                uindex_t t_index;
                // The first datagram from an unknown sender creates a peer socket named after it,
                // through which replies can go. Later ones find that entry and add none.
                if (accepting && !FindWithoutSweep(t_sender, t_index))
                {
                    TQSocket *t_peer = new (std::nothrow) TQSocket;
                    if (t_peer != nullptr)
                    {
                        t_peer->name = static_cast<TQNameRef>(TQValueRetain(t_sender));
                        t_peer->owner = owner->retain();
                        t_peer->datagram = true;
                        t_peer->connected = true;
                        // Marks the descriptor as borrowed: the peer is neither watched nor read,
                        // and destroying it does not close the listener.
                        t_peer->shared_descriptor = true;
                        t_peer->descriptor = descriptor;
                        t_peer->end_host = static_cast<TQNameRef>(TQValueRetain(kTQEmptyName));
                        t_peer->deadline = TQSocketNewDeadline();
                        // A peer the table cannot take is destroyed; the datagram still arrives.
                        (void)TQSocketListAdd(t_peer);
                    }
                }
                TQSocketSchedule(owner, message, t_sender, t_data, name);
            }
            if (t_sender != nullptr)
                TQValueRelease(t_sender);
            if (t_data != nullptr)
                TQValueRelease(t_data);
        }
        delete[] t_bytes;
        read_queued = false;
        return;
    }

    if (accepting)
    {
        struct sockaddr_in t_peer_address;
        socklen_t t_length = sizeof(t_peer_address);
        int t_fd = TQSSocketAccept(descriptor, reinterpret_cast<struct sockaddr *>(&t_peer_address), &t_length);
        if (t_fd < 0)
            return;
        // With nobody to tell, the connection is closed at once instead of lingering without an
        // owner.
        if (!ownerExists())
        {
            TQSSocketClose(t_fd);
            return;
        }
        TQNameRef t_name = nullptr;
        TQSocket *t_socket = MakeAddressName(t_peer_address, t_name) ? new (std::nothrow) TQSocket : nullptr;
        if (t_socket == nullptr)
        {
            ReleaseName(t_name);
            TQSSocketClose(t_fd);
            return;
        }
        // The new socket takes over the reference to the name, so it is not released here.
        t_socket->name = t_name;
        t_socket->owner = owner->retain();
        t_socket->descriptor = t_fd;
        t_socket->secure = secure;
        t_socket->end_host = static_cast<TQNameRef>(TQValueRetain(kTQEmptyName));
        t_socket->deadline = TQSocketNewDeadline();
        // On failure TQSocketListAdd has already destroyed the socket, which closed t_fd, so
        // neither may be touched again.
        if (!TQSocketListAdd(t_socket))
            return;
        t_socket->connected = true;
        // Posted before the handshake starts, so the owner hears of the connection before any
        // handshake error on it.
        TQSocketPost(owner, message, t_socket->name, name);
        if (t_socket->secure)
        {
            t_socket->ssl.flags |= kTQSSLServerHandshakePending;
            char *t_host = t_socket->hostSource();
            bool t_started = TQSSLAcceptHandshake(t_socket->ssl, t_fd, false, t_host);
            delete[] t_host;
            if (!t_started)
                TQSocketFail(t_socket, false, errno);
        }
        return;
    }

    // Past the read limit nothing more is read: a read that can be served
    // (a blocking one, which serves itself) takes its bytes first, and with
    // none the socket fails.
    if (buffered > g_socket_read_limit)
    {
        if (!busy)
            deliverReads();
        if (overReadLimit())
        {
            setErrorText(kTQSocketReadLimitText);
            TQSocketSendError(this);
        }
        if (buffered > g_socket_read_limit || descriptor == 0)
            return;
    }

    uint32_t t_amount;
    if (secure)
        t_amount = 65536;
    else
    {
        uint32_t t_pending = 0;
        if (!TQSSocketGetPendingCount(descriptor, t_pending) || t_pending < 1)
            t_pending = 1;
        t_amount = t_pending;
    }
    // One byte past the limit shows the peer sent too much; exactly the limit
    // followed by the end of the stream is still a complete read.
    t_amount = uint32_t(std::min<uint64_t>(t_amount, uint64_t(g_socket_read_limit) + 1 - buffered));
    if (capacity - buffered < t_amount)
    {
        // The 4096 spare bytes save a reallocation on small reads: 1000 buffered and 500 to read
        // give a capacity of 5596. Computed in 64 bits so that a size beyond the 32-bit capacity
        // is caught.
        uint64_t t_wanted = uint64_t(buffered) + t_amount + 4096;
        uint8_t *t_grown = nullptr;
        if (t_wanted > UINT32_MAX || !TQMemoryReallocate(buffer, size_t(t_wanted), t_grown))
        {
            setErrorText("Out of memory");
            TQSocketSendError(this);
            return;
        }
        buffer = t_grown;
        capacity = uint32_t(t_wanted);
    }

    // Cleared so that a result of 0 with errno still 0 means the end of the stream, and not an
    // error left over from an earlier call.
    errno = 0;
    int32_t t_read = rawRead(buffer + buffered, t_amount);
    int t_error = errno;
    if (t_read > 0)
    {
        buffered += uint32_t(t_read);
        if (read_requests != nullptr)
            read_requests->deadline = TQSocketNewDeadline();
    }
    else if (t_error == 0)
    {
        // Right after a read was queued an empty read may be spurious; the
        // end shows again at the next readiness.
        if (!read_queued)
            TQSocketSendError(this);
    }
    else if (t_error != EINTR && t_error != EAGAIN)
    {
        // A real failure is reported even then: the system (or the SSL
        // session) reports it only once.
        TQSocketFail(this, true, t_error);
        return;
    }
    read_queued = false;
    if (!busy)
        deliverReads();
    // What was complete has been delivered; the rest may not grow any more.
    if (overReadLimit())
    {
        setErrorText(kTQSocketReadLimitText);
        TQSocketSendError(this);
    }
}

// Drops queued writes and closes the descriptor if this socket owns it. It can be called
// repeatedly, because descriptor 0 skips the close, and it posts no message.
void TQSocket::disconnect()
{
    TQSocketDestroyWriteRequests(this);
    if (descriptor != 0 && !shared_descriptor)
    {
        if (secure)
            TQSSLSocketShutdown(ssl);
        TQSSocketClose(descriptor);
        // The peers a datagram listener made use its descriptor, whose number
        // may now be given to another file.
        if (datagram && accepting)
            ForgetSharedDescriptor(this);
    }
    descriptor = 0;
}

// Discards unread data and pending reads at once but lets queued writes finish: the descriptor
// stays open while any remain. A secure socket still in a handshake or retry is cut off even with
// writes queued.
void TQSocket::close()
{
    TQSocketDestroyReadRequests(this);
    buffered = 0;
    const uint16_t t_pending_ssl = kTQSSLClientHandshakePending | kTQSSLReadRetry | kTQSSLWriteRetry |
                                   kTQSSLServerHandshakePending;
    if (write_requests == nullptr || (secure && (ssl.flags & t_pending_ssl) != 0))
        disconnect();
    closing = true;
    // The thread must stop watching a closed descriptor.
    TQSocketWakePoll();
}

// ---- table ----

uindex_t TQSocketTableCount()
{
    return s_count;
}

TQSocket *TQSocketTableGet(uindex_t index)
{
    return index < s_count ? s_sockets[index] : nullptr;
}

// Sweeps first, so a dead socket with this name is not found, and indices obtained earlier may no
// longer be valid.
bool TQSocketTableFind(TQNameRef name, uindex_t &r_index)
{
    TQSocketTableSweep(TQEngineClockNow());
    return FindWithoutSweep(name, r_index);
}

// Takes ownership in both outcomes: on false the socket has been reported and deleted, and the
// caller must not use it.
bool TQSocketListAdd(TQSocket *socket)
{
    TQSocketListLock();
    // The count is 16 bits wide, so it stops at 65535 rather than wrapping to 0.
    bool t_added = s_count < UINT16_MAX && GrowTable();
    if (t_added)
        s_sockets[s_count++] = socket;
    SyncOpenCount();
    TQSocketListUnlock();
    if (!t_added)
    {
        // The table cannot take it: it fails at once rather than leak.
        socket->setErrorText("Out of memory");
        TQSocketSendError(socket);
        delete socket;
        return false;
    }
    TQSocketWakePoll();
    return true;
}

void TQSocketListDelete(uindex_t index)
{
    if (index >= s_count)
        return;
    TQSocketListLock();
    delete s_sockets[index];
    // Closes the gap: deleting index 2 of 5 moves 5 - 2 - 1 = 2 pointers. A walk that deletes must
    // visit the same index again.
    memmove(s_sockets + index, s_sockets + index + 1, size_t(s_count - index - 1) * sizeof(TQSocket *));
    s_count--;
    SyncOpenCount();
    TQSocketListUnlock();
    TQSocketWakePoll();
}

// Deletes dead sockets, posts time-outs, and returns when to sweep next: the earliest read or
// write deadline, but no later than now plus the maximum wait. Busy sockets are neither deleted
// nor timed out, though their deadlines still count.
double TQSocketTableSweep(double now)
{
    double t_result = now + g_maximum_wait;
    uindex_t i = 0;
    while (i < s_count)
    {
        TQSocket *t_socket = s_sockets[i];
        if (!t_socket->busy)
        {
            // Buffered bytes keep a disconnected socket alive so that the remaining data can still
            // be read.
            if (t_socket->descriptor == 0 && t_socket->buffered == 0 && t_socket->state != kTQSocketStateResolving)
            {
                TQSocketListDelete(i);
                // No increment: the next socket has moved into this slot.
                continue;
            }
            // A listener waits indefinitely, so it has no time-out.
            if (!t_socket->accepting)
            {
                bool t_passed = (!t_socket->connected && now > t_socket->deadline) ||
                                (t_socket->read_requests != nullptr && now > t_socket->read_requests->deadline) ||
                                (t_socket->write_requests != nullptr && now > t_socket->write_requests->deadline);
                if (t_passed)
                {
                    // One passed deadline renews all of them, so the time-out message repeats once
                    // per interval and not on each sweep. The socket stays open; a time-out is a
                    // notice, not a failure.
                    double t_next = now + g_sockettimeoutinterval;
                    if (!t_socket->connected)
                        t_socket->deadline = t_next;
                    if (t_socket->read_requests != nullptr)
                        t_socket->read_requests->deadline = t_next;
                    if (t_socket->write_requests != nullptr)
                        t_socket->write_requests->deadline = t_next;
                    if (t_socket->ownerExists())
                        TQSocketPost(t_socket->owner, kTQSocketTimeoutName, t_socket->name, nullptr);
                }
            }
        }
        if (t_socket->read_requests != nullptr)
            t_result = std::min(t_result, t_socket->read_requests->deadline);
        if (t_socket->write_requests != nullptr)
            t_result = std::min(t_result, t_socket->write_requests->deadline);
        i++;
    }
    return t_result;
}

// Closes the sockets of this object and also those whose owner is missing or gone. Entries stay in
// the table, so the index walk holds, and a later sweep deletes them.
void TQSocketTableCloseForObject(TQObject *object)
{
    TQSocketTableSweep(TQEngineClockNow());
    for (uindex_t i = 0; i < s_count; i++)
    {
        TQSocket *t_socket = s_sockets[i];
        if (t_socket->owner == nullptr || !t_socket->owner->isValid() || t_socket->owner->get() == object)
            TQSocketSendError(t_socket);
    }
}

void TQSocketTableCloseAll()
{
    TQSocketListLock();
    while (s_count > 0)
    {
        // Lowered before the delete, so that a listener's destructor walking the table for its
        // peers meets no freed entry.
        s_count--;
        delete s_sockets[s_count];
    }
    SyncOpenCount();
    TQSocketListUnlock();
    TQMemoryDeallocate(s_sockets);
    s_sockets = nullptr;
    s_capacity = 0;
    TQSocketPollStop();
}

// ---- opening ----

TQSocket *TQSocketOpen(TQNameRef name, TQStringRef local_address, bool datagram, TQObjectHandle *owner,
                       TQNameRef message, bool secure, bool verify, TQNameRef end_host)
{
    TQStringRef t_name_text = TQNameGetString(name);
    struct sockaddr_in t_address;
    memset(&t_address, 0, sizeof(t_address));
    if (message == nullptr && !TQParseSocketAddress(t_name_text, t_address))
        return nullptr;

    int t_fd = NewDescriptor(datagram);
    if (t_fd < 0)
    {
        TQSocketPutResult("can't create socket");
        return nullptr;
    }
    if (datagram)
        (void)TQSSocketSetOption(t_fd, SOL_SOCKET, SO_BROADCAST, g_allowdatagrambroadcasts);

    TQSocket *t_socket = new (std::nothrow) TQSocket;
    if (t_socket == nullptr)
    {
        // No socket object owns the descriptor yet, so it must be closed by hand; once it is
        // stored in the socket, deleting the socket closes it.
        TQSSocketClose(t_fd);
        TQSocketPutResult("can't create socket");
        return nullptr;
    }
    t_socket->name = static_cast<TQNameRef>(TQValueRetain(name));
    if (local_address != nullptr)
        t_socket->local_address = static_cast<TQStringRef>(TQValueRetain(local_address));
    if (owner != nullptr)
        t_socket->owner = owner->retain();
    if (message != nullptr)
        t_socket->message = static_cast<TQNameRef>(TQValueRetain(message));
    t_socket->descriptor = t_fd;
    t_socket->datagram = datagram;
    // A datagram socket has no connection to wait for, so it counts as connected from the start.
    t_socket->connected = datagram;
    t_socket->deadline = TQSocketNewDeadline();
    t_socket->ssl.flags = secure ? kTQSSLClientHandshakePending : 0;
    t_socket->secure = secure;
    t_socket->verify = verify;
    t_socket->end_host = static_cast<TQNameRef>(
        TQValueRetain(verify && end_host != nullptr ? end_host : kTQEmptyName));

    if (message == nullptr)
    {
        if (!t_socket->connect(t_address))
        {
            TQSocketPutResult(t_socket->error_text != nullptr ? t_socket->error_text : "can't connect to host");
            delete t_socket;
            return nullptr;
        }
        return t_socket;
    }

    t_socket->state = kTQSocketStateResolving;
    TQSocketLookup *t_lookup = new (std::nothrow) TQSocketLookup;
    if (t_lookup != nullptr)
    {
        t_lookup->socket = t_socket;
        memset(&t_lookup->address, 0, sizeof(t_lookup->address));
    }
    if (t_lookup == nullptr || !TQResolveSocketAddress(t_name_text, t_lookup->address, LookupCallback, t_lookup))
    {
        delete t_lookup;
        delete t_socket;
        // A more precise text left by the resolver is kept.
        if (TQSocketResultIsEmpty())
            TQSocketPutResult("can't resolve hostname");
        return nullptr;
    }
    // Set only after the lookup has started: on the failure path above it is still null, so the
    // destructor does not touch the lookup just freed.
    t_socket->lookup = t_lookup;
    return t_socket;
}

// Binds to the default interface if one is set, otherwise to all of them, and names the socket
// after its port. Returns null with a result text on failure; on success the caller owns the
// socket and must add it to the table.
TQSocket *TQSocketListen(uint16_t port, TQObjectHandle *owner, TQNameRef message, bool datagram, bool secure)
{
    int t_fd = NewDescriptor(datagram);
    if (t_fd < 0)
    {
        TQSocketPutResult("can't create socket");
        return nullptr;
    }
    if (!TQSSocketAllowAddressReuse(t_fd))
    {
        TQSSocketClose(t_fd);
        TQSocketPutResult("can't reuse port");
        return nullptr;
    }

    struct sockaddr_in t_address;
    memset(&t_address, 0, sizeof(t_address));
    t_address.sin_family = AF_INET;
    t_address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (g_defaultnetworkinterface != nullptr)
    {
        TQStringRef t_interface = nullptr;
        bool t_resolved = TQStringCreateWithCString(g_defaultnetworkinterface, t_interface) &&
                          TQResolveHostPort(t_interface, port, t_address);
        if (t_interface != nullptr)
            TQValueRelease(t_interface);
        if (!t_resolved)
        {
            TQSSocketClose(t_fd);
            TQSocketPutResult("can't resolve network interface");
            return nullptr;
        }
    }
    // Set after the interface lookup, which fills the same structure.
    t_address.sin_port = htons(port);

    if (bind(t_fd, reinterpret_cast<struct sockaddr *>(&t_address), sizeof(t_address)) != 0 ||
        (!datagram && listen(t_fd, 128) != 0))
    {
        TQSSocketClose(t_fd);
        TQSocketPutResult("Error binding socket");
        return nullptr;
    }
    // Port 0 lets the system choose. The real port is read back because it becomes the socket's
    // name; if the system picks 50000, the name is 50000.
    if (port == 0)
    {
        socklen_t t_length = sizeof(t_address);
        if (getsockname(t_fd, reinterpret_cast<struct sockaddr *>(&t_address), &t_length) != 0)
        {
            TQSSocketClose(t_fd);
            TQSocketPutResult("can't get bound port");
            return nullptr;
        }
        port = ntohs(t_address.sin_port);
    }

    TQSocket *t_socket = new (std::nothrow) TQSocket;
    TQNameRef t_name = nullptr;
    if (t_socket == nullptr || !TQNameCreateWithIndex(index_t(port), t_name))
    {
        // The descriptor is not stored in the socket yet, so deleting the socket leaves it open
        // and it is closed separately, once.
        delete t_socket;
        TQSSocketClose(t_fd);
        TQSocketPutResult("can't create socket");
        return nullptr;
    }
    t_socket->name = t_name;
    if (owner != nullptr)
        t_socket->owner = owner->retain();
    if (message != nullptr)
        t_socket->message = static_cast<TQNameRef>(TQValueRetain(message));
    t_socket->descriptor = t_fd;
    t_socket->datagram = datagram;
    t_socket->connected = datagram;
    t_socket->accepting = true;
    t_socket->secure = secure;
    t_socket->end_host = static_cast<TQNameRef>(TQValueRetain(kTQEmptyName));
    t_socket->deadline = TQSocketNewDeadline();
    return t_socket;
}

// Records a text for a system or SSL error and sends it. If the socket already has an error text,
// that one is reported instead.
void TQSocketFail(TQSocket *socket, bool reading, int error)
{
    char t_fallback[48];
    snprintf(t_fallback, sizeof(t_fallback), reading ? "Error %d reading socket" : "Error %d on socket", error);
    char *t_text = socket->secure ? TQSSLErrorText() : nullptr;
    // A secure failure without a stored text still fails loudly.
    socket->setErrorText(t_text != nullptr ? t_text : t_fallback);
    delete[] t_text;
    TQSocketSendError(socket);
}

// Common end of a socket: disconnects, then posts an error message if there is a text, or a closed
// message if there is none. It never deletes the socket, so callers can go on using the pointer.
void TQSocketSendError(TQSocket *socket)
{
    // Noted before disconnecting, which sets it to 0. The polling thread needs waking just when a
    // descriptor really went away.
    bool t_had_descriptor = socket->descriptor != 0;
    socket->disconnect();
    if (t_had_descriptor)
        TQSocketWakePoll();
    // Nothing is posted for a busy socket; the error text stays on it for the code that is using
    // it.
    if (socket->busy)
        return;
    if (socket->error_text != nullptr)
    {
        TQStringRef t_text = nullptr;
        if (TQStringCreateWithCString(socket->error_text, t_text))
        {
            TQSocketPost(socket->owner, kTQSocketErrorName, socket->name, t_text);
            TQValueRelease(t_text);
        }
        return;
    }
    // Unread data remains, so the closed message is held back for now.
    if (socket->buffered > 0)
        return;
    TQSocketPost(socket->owner, kTQSocketClosedName, socket->name, nullptr);
}
