// The engine's sockets: TCP clients, TCP listeners and their accepted
// connections, UDP datagram sockets, optionally secured with SSL.
//
// A socket lives in the process-wide socket table from its opening until the
// sweep finds it finished (descriptor closed, nothing left to deliver) or the
// engine closes. Reads and writes either block the running handler, with a
// time-out, or queue a request whose completion sends a message to the object
// that asked. The polling thread watches every descriptor and hands readiness
// to the main thread; everything here runs on the main thread.
#pragma once

#include "engine/runtime/dllist.h"
#include "engine/runtime/ssl.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/system-socket.h"
#include "foundation/value.h"

#include <cstdint>

class TQObject;
class TQObjectHandle;

// Whether datagram sockets may broadcast ("allowdatagrambroadcasts"), handed
// to SO_BROADCAST when a datagram socket is made.
extern int32_t g_allowdatagrambroadcasts;
// The most bytes a stream socket holds that no read has taken (64 MB by
// default): a peer that sends more while a read waits for its terminator, its
// count or the end of the stream, or while nothing reads at all, fails the
// socket with kTQSocketReadLimitText.
extern uint32_t g_socket_read_limit;
extern const char *const kTQSocketReadLimitText;

// Socket states.
enum TQSocketState : int32_t
{
    kTQSocketStateNormal = 0,
    kTQSocketStateResolving = 1,
    kTQSocketStateConnecting = 2,
    kTQSocketStateClosedWhileResolving = 3,
    kTQSocketStateResolutionFailed = 4,
};

// A queued read: count bytes, up to a terminator, or whatever arrives.
class TQSocketReadRequest : public TQDLList
{
public:
    ~TQSocketReadRequest() override;

    // Once complete, the number of buffered bytes to deliver.
    uint32_t count = 0;
    // new[]; null when none.
    char *terminator = nullptr;
    // Buffered bytes already searched for the terminator, so that a long
    // line arriving in pieces is searched once, not again with every piece.
    uint32_t scanned = 0;
    double deadline = 0.0;
    // Retained; null when none.
    TQObjectHandle *owner = nullptr;
    // Retained; null for a blocking read.
    TQNameRef message = nullptr;
};

// A queued write of a text in native characters.
class TQSocketWriteRequest : public TQDLList
{
public:
    ~TQSocketWriteRequest() override;

    double deadline = 0.0;
    TQObjectHandle *owner = nullptr;
    TQNameRef message = nullptr;
    // new[], NUL-terminated.
    char *data = nullptr;
    uint32_t length = 0;
    uint32_t written = 0;
    bool secure = false;
};

struct TQSocketLookup;

class TQSocket
{
public:
    TQSocket() = default;
    TQSocket(const TQSocket &) = delete;
    TQSocket &operator=(const TQSocket &) = delete;
    ~TQSocket();

    TQNameRef name = nullptr;
    bool closing = false;
    bool busy = false;
    bool datagram = false;
    bool accepting = false;
    bool read_queued = false;
    bool connected = false;
    bool shared_descriptor = false;
    int32_t state = kTQSocketStateNormal;
    TQObjectHandle *owner = nullptr;
    TQNameRef message = nullptr;
    TQSocketReadRequest *read_requests = nullptr;
    TQSocketWriteRequest *write_requests = nullptr;
    uint8_t *buffer = nullptr;
    uint32_t capacity = 0;
    uint32_t buffered = 0;
    // new[]; once set it stays.
    char *error_text = nullptr;
    double deadline = 0.0;
    // 0 once disconnected.
    int32_t descriptor = 0;
    // The empty name when none.
    TQNameRef end_host = nullptr;
    // Null when none.
    TQStringRef local_address = nullptr;
    TQSSLSocketState ssl;
    bool verify = false;
    bool secure = false;
    // The background lookup of a client opened with a connect message.
    TQSocketLookup *lookup = nullptr;

    // Makes an open socket an SSL socket; the handshake runs at the next
    // read or write.
    void secureSocket(bool verify_peer, TQNameRef end_host_name);
    [[nodiscard]] bool connect(const struct sockaddr_in &address);
    void readAvailable();
    void writePending();
    // A secure client whose handshake has not begun: it is started as soon
    // as the socket is writable, whatever is queued.
    [[nodiscard]] bool needsHandshakeStart() const;
    // False (with the write error set) when the client handshake failed.
    [[nodiscard]] bool runClientHandshake();
    void deliverReads();
    [[nodiscard]] bool headReadComplete();
    // More is buffered than the read limit, no read can take it (none takes
    // more than the limit) and the socket has not failed yet.
    bool overReadLimit() const;
    void disconnect();
    void close();

    // Replaces nothing once set.
    void setErrorText(const char *text);
    // Plain read(), or the SSL read of a secure socket.
    int32_t rawRead(void *buffer, uint32_t size);
    // The host a secure socket checks the peer against, before cutting.
    char *hostSource() const;
    [[nodiscard]] bool ownerExists() const;
};

// ---- The table ----

uindex_t TQSocketTableCount();
TQSocket *TQSocketTableGet(uindex_t index);
// Sweeps, then finds a socket by name caselessly.
[[nodiscard]] bool TQSocketTableFind(TQNameRef name, uindex_t &r_index);
// False when the table cannot take it: the socket is then failed and
// destroyed.
[[nodiscard]] bool TQSocketListAdd(TQSocket *socket);
void TQSocketListDelete(uindex_t index);
// The time-out sweep; the result bounds the wait's sleep.
double TQSocketTableSweep(double now);
// Fails every socket owned by the object (or by no object, or by one that is
// gone).
void TQSocketTableCloseForObject(TQObject *object);
// Engine close: destroys every socket, last first, then stops the thread.
void TQSocketTableCloseAll();

// ---- Opening ----

// A client. The local address (null or empty: none) is "host:port" to bind
// to first. Without a message the name is resolved and the connection
// started now. Null on failure, the reason in the script's result.
[[nodiscard]] TQSocket *TQSocketOpen(TQNameRef name, TQStringRef local_address, bool datagram, TQObjectHandle *owner,
                       TQNameRef message, bool secure, bool verify, TQNameRef end_host);
// A listener on the port (0: the system chooses; the name gives the port).
[[nodiscard]] TQSocket *TQSocketListen(uint16_t port, TQObjectHandle *owner, TQNameRef message, bool datagram, bool secure);

// Disconnects a failed or ended socket and tells its owner.
void TQSocketSendError(TQSocket *socket);
// A failure with an error number: a secure socket takes the SSL error text,
// any other "Error %d reading socket" or "Error %d on socket"; then
// TQSocketSendError.
void TQSocketFail(TQSocket *socket, bool reading, int error);

// ---- Reads and writes ----

// Blocking without a message: the data, or null with the reason in the
// result. With a message: null at once; the message brings the data to the
// owner (the reading script's object; null for none).
[[nodiscard]] TQDataRef TQSocketRead(TQSocket *socket, TQObjectHandle *owner, uint32_t count, const char *terminator,
                                     TQNameRef message);
void TQSocketWrite(TQStringRef text, TQSocket *socket, TQObjectHandle *calling_object, TQNameRef message);

// ---- Shared by the socket units ----

void TQSocketPutResult(const char *text);
void TQSocketClearResult();
[[nodiscard]] bool TQSocketResultIsEmpty();
// Posts the message (values are strings or names; second may be null) to the
// target when it exists.
void TQSocketPost(TQObjectHandle *target, TQNameRef message, TQValueRef first, TQValueRef second);
// Schedules the message, due now, with up to three parameters of any kind.
void TQSocketSchedule(TQObjectHandle *target, TQNameRef message, TQValueRef first, TQValueRef second,
                      TQValueRef third);
// Publishes the table to the polling thread and wakes (or starts) it.
void TQSocketWakePoll();
// Now plus the socket time-out interval.
double TQSocketNewDeadline();
void TQSocketDestroyReadRequests(TQSocket *socket);
void TQSocketDestroyWriteRequests(TQSocket *socket);
