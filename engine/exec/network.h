// Scripts' sockets, URLs, host names and network settings. The sockets
// themselves, the lookups and the local URL schemes belong to the runtime;
// what is here checks secure mode, finds sockets by name and words the
// outcome in the result, in "it" or as an execution error.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// ---- Socket commands ----

// A message or end host that is null or the empty name counts as none; so
// does an empty local address.
void TQExecOpenSocket(TQExecContext &ctxt, TQNameRef name, TQNameRef local_address, TQNameRef message,
                      TQNameRef end_host);
void TQExecOpenSecureSocket(TQExecContext &ctxt, TQNameRef name, TQNameRef local_address, TQNameRef message,
                            TQNameRef end_host, bool verify);
void TQExecOpenDatagramSocket(TQExecContext &ctxt, TQNameRef name, TQNameRef local_address, TQNameRef message,
                              TQNameRef end_host);
void TQExecCloseSocket(TQExecContext &ctxt, TQNameRef name);
// "it" becomes the listening socket's name (its port), or empty data.
void TQExecAcceptConnections(TQExecContext &ctxt, uint16_t port, TQNameRef message);
void TQExecAcceptDatagramConnections(TQExecContext &ctxt, uint16_t port, TQNameRef message);
// The engine has no certificate of its own, so the handshake of a connection
// accepted here never completes; the flag is kept on the listener.
void TQExecAcceptSecureConnections(TQExecContext &ctxt, uint16_t port, TQNameRef message, bool verify);
// unit: a read-unit word id (9 items, 10 lines, 16 words end at ",", line
// feed and space); any other reads count bytes.
void TQExecReadFromSocketFor(TQExecContext &ctxt, TQNameRef name, uint32_t count, uint32_t unit, TQNameRef message);
// A null terminator takes whatever arrives.
void TQExecReadFromSocketUntil(TQExecContext &ctxt, TQNameRef name, TQStringRef terminator, TQNameRef message);
void TQExecWriteToSocket(TQExecContext &ctxt, TQNameRef name, TQStringRef data, TQNameRef message);
void TQExecSecureSocket(TQExecContext &ctxt, TQNameRef name, bool verify, TQNameRef end_host);

// ---- URL commands ----

void TQExecLoadUrl(TQExecContext &ctxt, TQStringRef url, TQNameRef message);
void TQExecUnloadUrl(TQExecContext &ctxt, TQStringRef url);
void TQExecPostToUrl(TQExecContext &ctxt, TQValueRef data, TQStringRef url);
void TQExecDeleteUrl(TQExecContext &ctxt, TQStringRef url);
// preposition: 1 after, 4 before, 7 into. With a chunk, text is the URL's
// current text and [start, end) the chunk in it; without one text is null.
void TQExecPutIntoUrl(TQExecContext &ctxt, TQValueRef value, uint32_t preposition, TQStringRef url, TQStringRef text,
                      uindex_t start, uindex_t end);

// ---- Functions ----

void TQEvalCachedUrls(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalUrlStatus(TQExecContext &ctxt, TQStringRef url, TQStringRef &r_result);
void TQEvalHostName(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalHostAddress(TQExecContext &ctxt, TQNameRef socket, TQStringRef &r_result);
void TQEvalPeerAddress(TQExecContext &ctxt, TQNameRef socket, TQStringRef &r_result);
// Secure mode is asked before anything is looked up.
void TQEvalHostAddressToName(TQExecContext &ctxt, TQStringRef address, TQStringRef &r_result);
void TQEvalOpenSockets(TQExecContext &ctxt, TQStringRef &r_result);
// With a message (not the empty name) the lookup runs in the background and
// the value is empty.
void TQEvalHostNameToAddress(TQExecContext &ctxt, TQStringRef host, TQNameRef message, TQStringRef &r_result);
// The system resolver's name servers, one a line, after the network check.
void TQEvalDnsServers(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalHttpProxyForUrl(TQExecContext &ctxt, TQStringRef url, TQStringRef host, TQStringRef &r_result);
void TQEvalHttpProxyForUrl(TQExecContext &ctxt, TQStringRef url, TQStringRef host, TQStringRef script,
                           TQStringRef &r_result);

// Drops the proxy script environment (engine close).
void TQNetworkReleaseProxyScript();
