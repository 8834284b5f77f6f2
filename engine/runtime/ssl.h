// SSL, certificates, ciphers and RSA over the crypto library "./kwxsecurity",
// loaded from the program's own folder on first use; every OpenSSL function
// is looked up in it by name, so the engine itself never links OpenSSL.
//
// Main thread only.
#pragma once

#include "foundation/value.h"

#include <cstdint>

// Flags of a secure socket (TQSSLSocketState::flags).
constexpr uint16_t kTQSSLHandshakeComplete = 0x02;
constexpr uint16_t kTQSSLClientHandshakePending = 0x04;
constexpr uint16_t kTQSSLReadRetry = 0x08;
constexpr uint16_t kTQSSLWriteRetry = 0x10;
constexpr uint16_t kTQSSLServerHandshakePending = 0x40;

// The SSL half of a secure socket, kept in the socket record. The context and
// session are made at the first handshake and freed by TQSSLSocketShutdown.
struct TQSSLSocketState
{
    void *context = nullptr;  // SSL_CTX
    void *session = nullptr;  // SSL
    uint16_t flags = 0;
};

// ---- Library ----

// The library file, "./kwxsecurity" (beside the program). Tests point it at a
// missing file to see the failure texts.
extern const char *g_ssl_library_path;

// True once the library is loaded and initialised; every entry point below
// calls it first. Loading seeds the library's generator and sets the engine's
// "randomseed" from the same bytes.
[[nodiscard]] bool TQSSLInitialize();
// Engine open: forgets the loaded state without unloading.
void TQSSLReset();
// Engine close: releases the library when loaded.
void TQSSLFinalize();

// The library's next queued error as text and true; the empty string and
// false when none is queued; "ssl library not found" and false when the
// library cannot be loaded. r_text is always set (the caller releases it).
[[nodiscard]] bool TQSSLLastErrorText(TQStringRef &r_text);

// The text a failing secure socket takes: "cannot load SSL library" when the
// library is not loaded; else the stored text of the last certificate,
// host or certificate-authority failure (taken and cleared); else the
// library's next queued error; else null. The caller owns the result and
// frees it with delete[].
[[nodiscard]] char *TQSSLErrorText();

// ---- Secure sockets ----
// `host_source` is the socket's end host name, or its own name when that is
// empty, as native C text; it is cut at its first colon (or, without one, at
// its first vertical bar) to give the host sent as the server name and
// checked against the peer's certificate.
//
// A handshake that cannot make the library or its context ready returns false
// with errno set to EPROTO and keeps its pending flag, so that the socket
// reports the stored text (TQSSLErrorText) as an error, now or at its next
// read or write, rather than as a clean end of stream.

// Client handshake. True when done or when it must be retried (flag
// kTQSSLClientHandshakePending set again, errno the library's want-read or
// want-write code 2 or 3). False on failure: a rejected certificate or host
// stores its text and sets errno to EPIPE; other failures leave the library's
// error code in errno.
[[nodiscard]] bool TQSSLConnectHandshake(TQSSLSocketState &x_state, int descriptor, bool verify, const char *host_source);

// Server handshake, the same way with kTQSSLServerHandshakePending. A failed
// host check (only when verifying) gives false with errno untouched.
[[nodiscard]] bool TQSSLAcceptHandshake(TQSSLSocketState &x_state, int descriptor, bool verify, const char *host_source);

// The secure branch of a socket's raw read. While a handshake is pending it
// runs it and returns -1 with errno EAGAIN (or the handshake's errno when that
// failed). Without a session: 0. Otherwise SSL_read: bytes read (> 0), 0 at
// a clean end, or -1 with errno EAGAIN or the library's error code. Only a
// read that must write first sets kTQSSLReadRetry: one that waits for data
// is the idle state and must not hold back the socket's writes.
[[nodiscard]] int32_t TQSSLSocketRead(TQSSLSocketState &x_state, int descriptor, bool verify, const char *host_source,
                        void *buffer, uint32_t size);

// One SSL write of up to `size` bytes once the handshakes are done: bytes
// written (> 0); -1 with errno EAGAIN when the library asks to retry
// (kTQSSLWriteRetry set); -1 with errno EPIPE on any other failure. Clears
// kTQSSLWriteRetry first. The caller runs pending handshakes before.
[[nodiscard]] int32_t TQSSLSocketWrite(TQSSLSocketState &x_state, const void *buffer, uint32_t size);

// Shuts the session down (cleanly when the handshake completed), frees the
// session and the context and clears the flags. Safe on a plain state.
void TQSSLSocketShutdown(TQSSLSocketState &x_state);

// ---- Certificates ----

// Loads the certificate authorities of "sslcertificates" (g_sslcertificates)
// or, when that is empty, the system's defaults into an SSL_CTX. On failure
// r_error (when not null) receives the text as a new[] C string, replacing
// (and freeing) what it held.
[[nodiscard]] bool TQSSLLoadCAs(void *context, char **r_error);
[[nodiscard]] bool TQSSLLoadDefaultCAs(void *context);

// A platform's own store of trusted roots (Windows's "ROOT" store), which
// then serves as the default certificate authorities in place of the files.
// It finds the crypto library's functions by name in the loaded library.
typedef void *(*TQSSLFunctionLookup)(const char *name);
typedef bool (*TQSSLPlatformTrust)(void *context, TQSSLFunctionLookup lookup);
// The platform registers it at start-up; null removes it.
void TQSSLSetPlatformTrust(TQSSLPlatformTrust trust);

// An X.509 verification code, 0 when accepted: 50 (application verification
// failure) when there is no peer certificate, no host, or the certificate
// does not name the host; otherwise the session's own verification result.
// Host names follow the standard
// rules: caseless, a wildcard only as the whole left-most label, the common
// name only when the certificate has no DNS name; an IP address is matched
// against the certificate's IP addresses.
[[nodiscard]] int32_t TQSSLVerifyHost(void *session, const char *host);

// The standard host-name match of one certificate DNS name against a host.
[[nodiscard]] bool TQSSLHostMatches(const char *pattern, const char *host);

// ---- Ciphers and RSA ----
// Inputs and outputs are strings of native characters, one per byte.

// Encrypts or decrypts `data` with the named cipher and either a raw key or a
// password ("Salted__" header, MD5 key derivation). `salt` and `iv` may be
// null. Key bits 0 means the cipher's default; above 2048, or below 8 (a key of
// no bytes), the command fails without a text. On failure r_result is null and
// r_error holds the text ("ssl library not found", "invalid cipher name",
// "invalid keystring for specified keysize", " (SSL error: ...)") or null,
// or r_no_memory is set.
[[nodiscard]] bool TQCipherExecute(bool decrypt, TQStringRef cipher, TQStringRef data, TQStringRef key, bool password_mode,
                     TQStringRef salt, TQStringRef iv, uint32_t key_bits, TQStringRef &r_result,
                     TQStringRef &r_error, bool &r_no_memory);

// Error codes of TQCipherProcess.
constexpr int32_t kTQCipherErrorInvalidName = 789;
constexpr int32_t kTQCipherErrorInvalidKey = 790;
constexpr int32_t kTQCipherErrorNoMemory = 791;

// The byte-level cipher operation behind TQCipherExecute. Returns the output
// (new[], one zero byte after it) with its length in r_length, or null with
// r_length an error code above or 0. `salt` and `iv` may be null.
[[nodiscard]] uint8_t *TQCipherProcess(bool decrypt, const char *cipher, const uint8_t *data, uint32_t data_length,
                         uint32_t &r_length, const uint8_t *key, uint32_t key_length, bool password_mode,
                         uint32_t key_bits, const uint8_t *salt, uint32_t salt_length, const uint8_t *iv,
                         uint32_t iv_length);

// RSA with a PEM key (PKCS #1 v1.5 padding). `passphrase` may be null.
[[nodiscard]] bool TQRSAExecute(bool encrypt, bool public_key, TQStringRef data, TQStringRef key, TQStringRef passphrase,
                  TQStringRef &r_result, TQStringRef &r_error, bool &r_no_memory);

// Key types of TQRSAProcess.
constexpr int32_t kTQRSAKeyPublic = 0;
constexpr int32_t kTQRSAKeyPrivate = 2;

// Output bytes are new[] into r_bytes; the error text is a new[] C string.
[[nodiscard]] bool TQRSAProcess(bool encrypt, int32_t key_type, const uint8_t *data, uint32_t data_length, const char *key,
                  uint32_t key_length, const char *passphrase, uint8_t *&r_bytes, uint32_t &r_length,
                  char *&r_error, bool &r_no_memory);

// Every cipher name that begins with a lower-case letter, one per line, as
// "name,bits" (or the name alone when it cannot be looked up).
[[nodiscard]] bool TQCipherNames(TQStringRef &r_list, TQStringRef &r_error);
