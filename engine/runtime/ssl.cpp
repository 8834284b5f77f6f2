/*
 * Loads OpenSSL at run time and provides secure socket sessions, certificate authorities,
 * symmetric ciphers and RSA on top of it. Functions that need the library start with
 * TQSSLInitialize, or check that it has succeeded, because every library call goes through the
 * shared table s_f, which is empty until then. A socket's handshake is started and resumed from
 * its reads and writes, and the flags in its TQSSLSocketState tell the next call what is still
 * unfinished. The cipher and RSA code comes in pairs: an Execute function converts engine strings
 * to bytes and calls a Process function that does the work. Failures surface through errno,
 * OpenSSL's error queue or one saved text, so operations clear the queue before they begin.
 */
#include "engine/runtime/ssl.h"

#include "engine/runtime/c-text.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/random.h"
#include "engine/runtime/system-interface.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/system.h"
#include "foundation/system-c-library.h"
#include "foundation/system-socket.h"

// Only the declarations are used: every function is reached through the
// loaded library.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

// Read each time the library is opened, so a new value has an effect only while the library is not
// loaded. The pointer is kept as it is and must stay valid.
const char *g_ssl_library_path = "./kwxsecurity";

namespace
{

// ---- The library's functions ----

#define CRYPTO_FUNCTIONS(F)                                                                            \
    F(RAND_seed) F(RAND_bytes) F(ERR_get_error) F(ERR_clear_error) F(ERR_error_string_n)              \
    F(ERR_reason_error_string) F(X509_free) F(X509_get_subject_name) F(X509_get_issuer_name)          \
    F(X509_NAME_oneline) F(X509_check_host) F(X509_check_ip_asc) F(X509_verify_cert_error_string)     \
    F(X509_STORE_CTX_get_current_cert) F(X509_STORE_CTX_get_error) F(X509_STORE_CTX_get_error_depth)  \
    F(EVP_get_cipherbyname) F(EVP_CIPHER_key_length) F(EVP_CIPHER_CTX_new) F(EVP_CIPHER_CTX_free)     \
    F(EVP_CIPHER_CTX_reset) F(EVP_CIPHER_CTX_set_key_length) F(EVP_CIPHER_CTX_key_length)             \
    F(EVP_CIPHER_CTX_block_size) F(EVP_CipherInit) F(EVP_CipherUpdate) F(EVP_CipherFinal)             \
    F(EVP_BytesToKey) F(EVP_md5) F(OBJ_NAME_do_all_sorted) F(BIO_new_mem_buf) F(BIO_free)             \
    F(PEM_read_bio_PUBKEY) F(PEM_read_bio_RSAPublicKey) F(PEM_read_bio_PrivateKey)                    \
    F(EVP_PKEY_get1_RSA) F(EVP_PKEY_free) F(RSA_size) F(RSA_free) F(RSA_public_encrypt)               \
    F(RSA_private_encrypt) F(RSA_public_decrypt) F(RSA_private_decrypt)

// A name added here or to CRYPTO_FUNCTIONS gets its field, its table entry and its lookup at load
// from that one mention. A name the library lacks makes the whole load fail, so an optional
// function belongs in PROVIDER_FUNCTIONS and must be tested for null before it is called.
#define SSL_FUNCTIONS(F)                                                                               \
    F(OPENSSL_init_ssl) F(TLS_method) F(SSL_CTX_new) F(SSL_CTX_free) F(SSL_CTX_set_verify)            \
    F(SSL_CTX_set_verify_depth) F(SSL_CTX_load_verify_locations) F(SSL_new) F(SSL_free) F(SSL_clear)  \
    F(SSL_shutdown) F(SSL_set_fd) F(SSL_set_connect_state) F(SSL_set_accept_state) F(SSL_ctrl)        \
    F(SSL_connect) F(SSL_accept) F(SSL_read) F(SSL_write) F(SSL_get_error)                            \
    F(SSL_get_peer_certificate) F(SSL_get_verify_result)

// OpenSSL 3's providers: the legacy one holds the old ciphers. Absent from a
// 1.1 build, so looked up without being required.
#define PROVIDER_FUNCTIONS(F) F(OSSL_PROVIDER_try_load) F(OSSL_PROVIDER_unload)

struct Functions
{
// decltype only takes the function's type from the header and does not refer to the function
// itself, so these fields create no link-time dependency on OpenSSL.
#define DECLARE(name) decltype(&::name) name;
    CRYPTO_FUNCTIONS(DECLARE)
    SSL_FUNCTIONS(DECLARE)
    PROVIDER_FUNCTIONS(DECLARE)
#undef DECLARE
};

// Filled by TQSSLInitialize and emptied by ReleaseLibraries; a call through it at any other time
// would go through a null pointer.
Functions s_f;

// Pairs a symbol's name with the address of the field in s_f that receives it, so that Bind can
// fill the table in a loop without knowing the function types.
struct Entry
{
    const char *name;
    void *slot;
};

// The slots point into the static s_f itself, so they stay right when ReleaseLibraries assigns a
// fresh Functions over it.
#define ENTRY(name) {#name, &s_f.name},
const Entry kCryptoEntries[] = {CRYPTO_FUNCTIONS(ENTRY)};
const Entry kSSLEntries[] = {SSL_FUNCTIONS(ENTRY)};
const Entry kProviderEntries[] = {PROVIDER_FUNCTIONS(ENTRY)};
#undef ENTRY

// Set only once the library is bound, initialised and seeded. The socket read, write and shutdown
// functions test it because sessions can outlive the loaded state.
bool s_loaded = false;
// Both handles are opened from the same path, and each is released on its own.
TQSLibraryRef s_crypto_library = nullptr;
TQSLibraryRef s_ssl_library = nullptr;
// Null when the loaded library has no providers or the legacy one could not be loaded; old ciphers
// may then be unknown, while everything else still works.
OSSL_PROVIDER *s_legacy_provider = nullptr;
// new[]; taken by the next request for an SSL error text.
char *s_last_error_text = nullptr;

// Null means either that the symbol is absent or that the name string could not be made; Bind
// treats the two alike.
void *LookUp(TQSLibraryRef library, const char *name)
{
    TQStringRef t_name;
    if (!TQStringCreateWithCString(name, t_name))
        return nullptr;
    void *t_symbol = TQSLibraryLookupSymbol(library, t_name);
    TQValueRelease(t_name);
    return t_symbol;
}

// Every entry must be found; optional ones are cleared when absent.
bool Bind(TQSLibraryRef library, const Entry *entries, size_t count, bool required)
{
    for (size_t i = 0; i < count; i++)
    {
        // With required false an absent symbol goes on to the copy below, which writes null into
        // the slot. The callers' null tests for the provider functions rely on that.
        void *t_symbol = LookUp(library, entries[i].name);
        if (t_symbol == nullptr && required)
            return false;
        // A function pointer and a data pointer have one size and form here.
        memcpy(entries[i].slot, &t_symbol, sizeof(t_symbol));
    }
    return true;
}

bool OpenLibrary(TQSLibraryRef &r_library)
{
    TQStringRef t_path;
    if (!TQStringCreateWithCString(g_ssl_library_path, t_path))
        return false;
    bool t_success = TQSLibraryCreateWithPath(t_path, r_library);
    TQValueRelease(t_path);
    return t_success;
}

// Leaves every handle null and the table empty, so it can be called again, and also after a load
// that stopped halfway. Sessions and contexts made earlier cannot be freed through s_f afterwards.
void ReleaseLibraries()
{
    // The provider has to go first: unloading it needs both the function table and the library
    // that are dropped below.
    if (s_legacy_provider != nullptr && s_f.OSSL_PROVIDER_unload != nullptr)
        s_f.OSSL_PROVIDER_unload(s_legacy_provider);
    s_legacy_provider = nullptr;
    if (s_crypto_library != nullptr)
        TQValueRelease(s_crypto_library);
    if (s_ssl_library != nullptr)
        TQValueRelease(s_ssl_library);
    s_crypto_library = nullptr;
    s_ssl_library = nullptr;
    s_f = Functions();
}

void FillSeed(uint8_t (&r_seed)[16])
{
    if (TQSRandomBytes(r_seed, sizeof(r_seed)))
        return;
    // No system randomness: still different for every process and start.
    struct timespec t_now;
    clock_gettime(CLOCK_REALTIME, &t_now);
    // Four words of four bytes fill the 16 seed bytes exactly.
    uint32_t t_words[4] = {uint32_t(t_now.tv_sec), uint32_t(t_now.tv_nsec), uint32_t(getpid()),
                           uint32_t(uintptr_t(&t_now))};
    memcpy(r_seed, t_words, sizeof(r_seed));
}

char *FormatText(const char *format, ...) __attribute__((format(printf, 1, 2)));
char *FormatText(const char *format, ...)
{
    // The first pass only measures and the second writes. The argument list is used up by the
    // first, so it is started anew for the second.
    va_list t_args;
    va_start(t_args, format);
    int t_length = vsnprintf(nullptr, 0, format, t_args);
    va_end(t_args);
    if (t_length < 0)
        return nullptr;
    // The caller owns the text and frees it with delete[]; null stands for a formatting error or
    // lack of memory.
    char *t_text = new (std::nothrow) char[size_t(t_length) + 1];
    if (t_text == nullptr)
        return nullptr;
    va_start(t_args, format);
    vsnprintf(t_text, size_t(t_length) + 1, format, t_args);
    va_end(t_args);
    return t_text;
}

// Takes ownership of the new text (which may be null).
void ReplaceText(char *&x_slot, char *text)
{
    // The old text goes before the new one is stored, so the new text must not be the slot's own.
    // Null is fine on either side.
    delete[] x_slot;
    x_slot = text;
}

void SetLastErrorText(const char *text)
{
    ReplaceText(s_last_error_text, TQCStringDuplicate(text));
}

// The library's next queued error in ERR_error_string_n's form, or false.
bool NextQueuedError(char (&r_buffer)[256])
{
    // Takes the oldest error off the queue, so each call reports a different one and a text that
    // is not used is lost.
    unsigned long t_error = s_f.ERR_get_error();
    if (t_error == 0)
        return false;
    s_f.ERR_error_string_n(t_error, r_buffer, sizeof(r_buffer));
    return true;
}

// " (SSL error: reason)" for the next queued error, or null.
char *QueuedReasonSuffix()
{
    unsigned long t_error = s_f.ERR_get_error();
    if (t_error == 0)
        return nullptr;
    // Null when the library has no reason text for the code; the generic form, which carries the
    // number, is used then. A failed decryption typically gives " (SSL error: bad decrypt)".
    const char *t_reason = s_f.ERR_reason_error_string(t_error);
    char t_buffer[256];
    if (t_reason == nullptr)
    {
        s_f.ERR_error_string_n(t_error, t_buffer, sizeof(t_buffer));
        t_reason = t_buffer;
    }
    return FormatText(" (SSL error: %s)", t_reason);
}

// Sets r_string even on failure, to a retained empty string, so a caller can release the result
// without looking at the return value.
bool CreateString(const char *text, TQStringRef &r_string)
{
    if (TQStringCreateWithCString(text, r_string))
        return true;
    r_string = TQValueRetain(kTQEmptyString);
    return false;
}

bool CStringPathExists(const char *path, bool is_file)
{
    TQStringRef t_path;
    if (!TQStringCreateWithCString(path, t_path))
        return false;
    bool t_exists = TQSystemFileOrFolderExists(t_path, is_file);
    TQValueRelease(t_path);
    return t_exists;
}

// ---- Certificate authorities ----

bool LoadCAFile(SSL_CTX *context, TQStringRef path)
{
    // OpenSSL takes the path as a C string, hence the conversion. The file's certificates are
    // added to those the context already has.
    char *t_utf8;
    if (!TQStringConvertToUTF8String(path, t_utf8))
        return false;
    bool t_success = s_f.SSL_CTX_load_verify_locations(context, t_utf8, nullptr) == 1;
    TQMemoryDeallocate(t_utf8);
    return t_success;
}

// Carries the target context and folder through the listing callback. The failure is noted here as
// well as in the callback's return value, so LoadCAFolder does not depend on how the listing
// reports an early stop.
struct FolderLoad
{
    SSL_CTX *context;
    TQStringRef folder;
    bool failed;
};

// Loads one folder entry. Subfolders and names that do not end in ".pem" in any case are passed
// over as successes, so "README" does no harm while an unreadable "root.PEM" fails the whole
// folder.
bool LoadFolderEntry(void *context, const TQFolderEntry *entry)
{
    FolderLoad *t_load = static_cast<FolderLoad *>(context);
    if (entry->is_folder || !TQStringEndsWithCString(entry->name, ".pem", kTQStringCompareCaseless))
        return true;
    TQStringRef t_path = nullptr;
    // The chain stops at the first failing step. The path starts as null, which tells the release
    // below whether the copy was made.
    bool t_loaded = TQStringMutableCopy(t_load->folder, t_path) && TQStringAppendNativeChar(t_path, '/') &&
                    TQStringAppend(t_path, entry->name) && LoadCAFile(t_load->context, t_path);
    if (t_path != nullptr)
        TQValueRelease(t_path);
    if (!t_loaded)
        t_load->failed = true;
    return t_loaded;
}

// Succeeds only if the listing worked and every ".pem" entry loaded; a folder without any
// therefore counts as loaded. The native path serves the listing alone, while entry paths are
// built from the engine's own form of the folder.
bool LoadCAFolder(SSL_CTX *context, TQStringRef folder)
{
    if (g_system_interface == nullptr)
        return false;
    TQStringRef t_native;
    if (!TQSystemPathToNative(folder, t_native))
        return false;
    FolderLoad t_load = {context, folder, false};
    bool t_listed = g_system_interface->listFolderEntries(t_native, LoadFolderEntry, &t_load);
    TQValueRelease(t_native);
    return t_listed && !t_load.failed;
}

// ---- Secure sockets ----

int VerifyCallback(int preverified, X509_STORE_CTX *store)
{
    // Called for each certificate of the chain. One the library already accepts needs no text.
    if (preverified)
        return preverified;
    X509 *t_certificate = s_f.X509_STORE_CTX_get_current_cert(store);
    int t_error = s_f.X509_STORE_CTX_get_error(store);
    int t_depth = s_f.X509_STORE_CTX_get_error_depth(store);
    // Both start as empty texts because an error can come without a current certificate, and the
    // message below prints them regardless.
    char t_issuer[256] = "";
    char t_subject[256] = "";
    if (t_certificate != nullptr)
    {
        s_f.X509_NAME_oneline(s_f.X509_get_issuer_name(t_certificate), t_issuer, sizeof(t_issuer));
        s_f.X509_NAME_oneline(s_f.X509_get_subject_name(t_certificate), t_subject, sizeof(t_subject));
    }
    const char *t_reason = s_f.X509_verify_cert_error_string(t_error);
    // Saved aside because TQSSLErrorText prefers this text to the library's queue: it names the
    // certificate at fault, which a queued handshake error does not.
    ReplaceText(s_last_error_text,
                FormatText("-Error with certificate at depth: %i\n  issuer   = %s\n  subject  = %s\n  err %i:%s\n",
                           t_depth, t_issuer, t_subject, t_error, t_reason != nullptr ? t_reason : ""));
    return 0;
}

// The socket's context, made at its first handshake.
bool EnsureContext(TQSSLSocketState &x_state, bool verify)
{
    // Checked even when a context exists, since a context cannot be used once the function table
    // has been emptied.
    if (!TQSSLInitialize())
        return false;
    // The verify mode is fixed when the context is made; a different value on a later call changes
    // nothing.
    if (x_state.context != nullptr)
        return true;
    SSL_CTX *t_context = s_f.SSL_CTX_new(s_f.TLS_method());
    if (t_context == nullptr)
        return false;
    // The authorities are loaded whether or not the peer is verified, so a bad certificate setting
    // fails unverified sockets too. The reason lands in s_last_error_text.
    if (!TQSSLLoadCAs(t_context, &s_last_error_text))
    {
        s_f.SSL_CTX_free(t_context);
        return false;
    }
    s_f.SSL_CTX_set_verify(t_context, verify ? SSL_VERIFY_PEER : SSL_VERIFY_NONE, VerifyCallback);
    s_f.SSL_CTX_set_verify_depth(t_context, 9);
    // Stored only when fully set up, so a failed attempt leaves null and the next handshake call
    // starts over.
    x_state.context = t_context;
    return true;
}

// The host part of an end host or socket name: up to the first colon or,
// without one, the first vertical bar. Null only when out of memory.
char *CutHost(const char *source)
{
    if (source == nullptr)
        source = "";
    // The colon wins over the bar wherever each stands: "host:443|a" gives "host", and "host|a"
    // gives "host" as well. A name with neither is copied whole.
    const char *t_end = strchr(source, ':');
    if (t_end == nullptr)
        t_end = strchr(source, '|');
    size_t t_length = t_end != nullptr ? size_t(t_end - source) : strlen(source);
    char *t_host = new (std::nothrow) char[t_length + 1];
    if (t_host == nullptr)
        return nullptr;
    memcpy(t_host, source, t_length);
    t_host[t_length] = '\0';
    return t_host;
}

// The library or the context could not be made ready. The handshake stays
// pending, so that a later read or write reports the failure again instead
// of finding no session and taking that for a clean end of stream.
bool SetUpFailed(TQSSLSocketState &x_state, uint16_t pending_flag)
{
    // Pairs the flag with an errno that is neither EAGAIN nor a want code, so callers see a real
    // failure and not a wait.
    x_state.flags |= pending_flag;
    errno = EPROTO;
    return false;
}

bool IsWant(int error)
{
    // Both mean that the operation has not failed but must be repeated once the descriptor is
    // readable or writable.
    return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
}

char ASCIILower(char c)
{
    // Written out so that the process locale has no influence on the comparison.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Reads exactly count characters from both sides, so callers compare the lengths first.
bool EqualCaseless(const char *left, const char *right, size_t count)
{
    for (size_t i = 0; i < count; i++)
        if (ASCIILower(left[i]) != ASCIILower(right[i]))
            return false;
    return true;
}

// ---- Ciphers ----

struct CipherContextHolder
{
    // Frees the context on every path out of TQCipherProcess, which has many early returns.
    EVP_CIPHER_CTX *context = nullptr;
    ~CipherContextHolder()
    {
        if (context != nullptr)
            s_f.EVP_CIPHER_CTX_free(context);
    }
};

// State for AddCipherName. The library's enumeration has no way to stop, so after a failure the
// flag makes the remaining calls do nothing.
struct CipherNameList
{
    TQListRef list;
    bool failed;
};

// Adds one line per cipher, with the key length in bits: "aes-256-cbc" has 32 key bytes and gives
// "aes-256-cbc,256". Names that do not begin with a lower-case letter are skipped, and a name with
// no cipher behind it is listed without a length.
void AddCipherName(const OBJ_NAME *name, void *context)
{
    CipherNameList *t_names = static_cast<CipherNameList *>(context);
    if (t_names->failed || name == nullptr || name->name == nullptr)
        return;
    char t_first = name->name[0];
    if (t_first < 'a' || t_first > 'z')
        return;
    const EVP_CIPHER *t_cipher = s_f.EVP_get_cipherbyname(name->name);
    char *t_line = t_cipher != nullptr ? FormatText("%s,%d", name->name, s_f.EVP_CIPHER_key_length(t_cipher) * 8)
                                       : TQCStringDuplicate(name->name);
    if (t_line == nullptr ||
        !TQListAppendNativeChars(t_names->list, reinterpret_cast<const char_t *>(t_line), uindex_t(strlen(t_line))))
        t_names->failed = true;
    delete[] t_line;
}

// Native bytes of a string (one per character); null only when out of memory.
bool StringBytes(TQStringRef string, char_t *&r_bytes, uindex_t &r_count)
{
    // A null string is a parameter that was not given. It becomes null bytes with a count of 0,
    // which TQCipherProcess can tell from bytes that were supplied.
    if (string == nullptr)
    {
        r_bytes = nullptr;
        r_count = 0;
        return true;
    }
    return TQStringConvertToNative(string, r_bytes, r_count);
}

}  // namespace

// ---- Library ----

bool TQSSLInitialize()
{
    if (s_loaded)
        return true;

    // After an engine reopen the handles of the earlier load are still held.
    ReleaseLibraries();
    // The && order matters: each handle is opened before its names are bound, and the first
    // failure skips the rest. ReleaseLibraries then undoes whatever was done, so a later call
    // tries the whole load again.
    if (!OpenLibrary(s_crypto_library) ||
        !Bind(s_crypto_library, kCryptoEntries, sizeof(kCryptoEntries) / sizeof(kCryptoEntries[0]), true) ||
        !OpenLibrary(s_ssl_library) ||
        !Bind(s_ssl_library, kSSLEntries, sizeof(kSSLEntries) / sizeof(kSSLEntries[0]), true))
    {
        ReleaseLibraries();
        return false;
    }
    // The result is ignored on purpose, because absent provider functions only leave their slots
    // null.
    Bind(s_crypto_library, kProviderEntries, sizeof(kProviderEntries) / sizeof(kProviderEntries[0]), false);

    if (s_f.OPENSSL_init_ssl(0, nullptr) != 1)
    {
        ReleaseLibraries();
        return false;
    }
    // The old ciphers live in the legacy provider, where it is installed.
    // Loading it keeps the implicit default provider, which every other user
    // of the library in this process relies on.
    if (s_f.OSSL_PROVIDER_try_load != nullptr && s_f.OSSL_PROVIDER_unload != nullptr)
    {
        // The last argument asks the library to keep its fallback providers. A missing legacy
        // provider is no failure here, but it leaves errors in the queue, which the next line
        // drops so that no later operation reports them as its own.
        s_legacy_provider = s_f.OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
        s_f.ERR_clear_error();
    }

    uint8_t t_seed[16];
    FillSeed(t_seed);
    s_f.RAND_seed(t_seed, sizeof(t_seed));
    s_loaded = true;
    // The first four seed bytes also become the engine's g_randomseed, on each successful load.
    uint32_t t_word;
    memcpy(&t_word, t_seed, sizeof(t_word));
    g_randomseed = t_word;
    return true;
}

// Only forgets that the library is loaded. The handles are kept for the next TQSSLInitialize to
// release, and until then sockets are shut down without their sessions being freed.
void TQSSLReset()
{
    s_loaded = false;
}

void TQSSLFinalize()
{
    if (!s_loaded)
        return;
    ReplaceText(s_last_error_text, nullptr);
    ReleaseLibraries();
    s_loaded = false;
}

// Always hands back a string that the caller releases. The result is true only for a real queued
// error; with an empty queue it is false with the empty string. Each call uses up one error.
bool TQSSLLastErrorText(TQStringRef &r_text)
{
    if (!TQSSLInitialize())
    {
        CreateString("ssl library not found", r_text);
        return false;
    }
    char t_buffer[256];
    if (!NextQueuedError(t_buffer))
    {
        r_text = TQValueRetain(kTQEmptyString);
        return false;
    }
    return CreateString(t_buffer, r_text);
}

// Hands over a new[] text that the caller deletes, or null when nothing is known. The saved text
// comes first and is given out once; after that each call takes one error from the queue.
char *TQSSLErrorText()
{
    if (!s_loaded)
        return TQCStringDuplicate("cannot load SSL library");
    if (s_last_error_text != nullptr)
    {
        char *t_text = s_last_error_text;
        s_last_error_text = nullptr;
        return t_text;
    }
    char t_buffer[256];
    if (NextQueuedError(t_buffer))
        return TQCStringDuplicate(t_buffer);
    return nullptr;
}

// ---- Secure sockets ----

bool TQSSLConnectHandshake(TQSSLSocketState &x_state, int descriptor, bool verify, const char *host_source)
{
    // Cleared first and set again on the paths that leave the handshake unfinished. A true result
    // therefore means "done or still going": kTQSSLHandshakeComplete or the pending flag tells
    // which.
    x_state.flags &= uint16_t(~kTQSSLClientHandshakePending);
    if (!EnsureContext(x_state, verify))
        return SetUpFailed(x_state, kTQSSLClientHandshakePending);

    char *t_host = CutHost(host_source);
    if (t_host == nullptr)
    {
        errno = ENOMEM;
        return false;
    }

    // A session left by an earlier call is resumed, not replaced: the handshake usually takes
    // several calls, one for each time the socket becomes ready.
    SSL *t_session = static_cast<SSL *>(x_state.session);
    if (t_session == nullptr)
    {
        t_session = s_f.SSL_new(static_cast<SSL_CTX *>(x_state.context));
        if (t_session == nullptr)
        {
            delete[] t_host;
            return SetUpFailed(x_state, kTQSSLClientHandshakePending);
        }
        s_f.SSL_set_connect_state(t_session);
        s_f.SSL_set_fd(t_session, descriptor);
        // Stored before the handshake runs, so the next call can resume it and TQSSLSocketShutdown
        // can free it whatever happens below.
        x_state.session = t_session;
        // The library refuses an empty server name.
        if (t_host[0] != '\0')
            s_f.SSL_ctrl(t_session, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, t_host);
    }

    // SSL_get_error reads the error queue: it must hold only this call's
    // errors, not those of an earlier operation.
    s_f.ERR_clear_error();
    int t_result = s_f.SSL_connect(t_session);
    if (t_result == 1)
    {
        if (verify)
        {
            // The library's own verification covers the certificate chain only; whether the
            // certificate belongs to this host is checked here. On a mismatch the handshake does
            // not count as complete, even though SSL_connect succeeded.
            int32_t t_code = TQSSLVerifyHost(t_session, t_host);
            if (t_code != 0)
            {
                SetLastErrorText(s_f.X509_verify_cert_error_string(t_code));
                delete[] t_host;
                errno = EPIPE;
                return false;
            }
        }
        delete[] t_host;
        x_state.flags |= kTQSSLHandshakeComplete;
        return true;
    }

    delete[] t_host;
    int t_error = s_f.SSL_get_error(t_session, t_result);
    // errno carries an SSL_ERROR code here, not a system error number. When the handshake merely
    // waits, TQSSLSocketRead replaces it with EAGAIN.
    errno = t_error;
    if (IsWant(t_error))
    {
        x_state.flags |= kTQSSLClientHandshakePending;
        return true;
    }
    return false;
}

// The server side of the handshake, with the same results as TQSSLConnectHandshake: true for done
// or still waiting, false for failed. The session is kept between calls in the same way.
bool TQSSLAcceptHandshake(TQSSLSocketState &x_state, int descriptor, bool verify, const char *host_source)
{
    if (!EnsureContext(x_state, verify))
        return SetUpFailed(x_state, kTQSSLServerHandshakePending);

    SSL *t_session = static_cast<SSL *>(x_state.session);
    if (t_session == nullptr)
    {
        t_session = s_f.SSL_new(static_cast<SSL_CTX *>(x_state.context));
        if (t_session == nullptr)
            return SetUpFailed(x_state, kTQSSLServerHandshakePending);
        s_f.SSL_set_accept_state(t_session);
        s_f.SSL_set_fd(t_session, descriptor);
        x_state.session = t_session;
    }

    // Cleared only now that a session exists; the failures above keep the flag set through
    // SetUpFailed.
    x_state.flags &= uint16_t(~kTQSSLServerHandshakePending);
    s_f.ERR_clear_error();
    int t_result = s_f.SSL_accept(t_session);
    if (t_result != 1)
    {
        int t_error = s_f.SSL_get_error(t_session, t_result);
        errno = t_error;
        if (IsWant(t_error))
        {
            x_state.flags |= kTQSSLServerHandshakePending;
            return true;
        }
        return false;
    }

    if (verify)
    {
        char *t_host = CutHost(host_source);
        int32_t t_code = t_host != nullptr ? TQSSLVerifyHost(t_session, t_host) : 50;
        delete[] t_host;
        if (t_code != 0)
            return false;
    }
    x_state.flags |= kTQSSLHandshakeComplete;
    return true;
}

// Returns a count of bytes, 0 for the end of the stream, or -1 with errno, where EAGAIN means to
// come back when the socket is ready. While a handshake is pending, a call only advances it and
// reads nothing, even if the handshake completes; the data comes with a later call.
int32_t TQSSLSocketRead(TQSSLSocketState &x_state, int descriptor, bool verify, const char *host_source,
                        void *buffer, uint32_t size)
{
    x_state.flags &= uint16_t(~kTQSSLReadRetry);
    // An interrupted write is in this list too: it runs no handshake and simply makes the read
    // answer EAGAIN until TQSSLSocketWrite has been called again.
    if ((x_state.flags & (kTQSSLClientHandshakePending | kTQSSLWriteRetry | kTQSSLServerHandshakePending)) != 0)
    {
        bool t_success = true;
        if ((x_state.flags & kTQSSLClientHandshakePending) != 0)
            t_success = TQSSLConnectHandshake(x_state, descriptor, verify, host_source);
        else if ((x_state.flags & kTQSSLServerHandshakePending) != 0)
            t_success = TQSSLAcceptHandshake(x_state, descriptor, verify, host_source);
        // On failure errno stays as the handshake left it, so the caller sees an error and not a
        // reason to wait.
        if (t_success)
            errno = EAGAIN;
        return -1;
    }

    SSL *t_session = static_cast<SSL *>(x_state.session);
    // Without a session there is nothing to decrypt, and this counts as the end of the stream.
    // SetUpFailed keeps its flag set so that a failed set-up does not arrive here.
    if (t_session == nullptr || !s_loaded)
        return 0;

    s_f.ERR_clear_error();
    // The library counts in int. A larger size is cut to INT_MAX, which only means that fewer
    // bytes come back.
    int t_result = s_f.SSL_read(t_session, buffer, int(size > INT_MAX ? INT_MAX : size));
    if (t_result < 0)
    {
        int t_error = s_f.SSL_get_error(t_session, t_result);
        errno = t_error;
        if (IsWant(t_error))
        {
            // Waiting to read is a secure socket's idle state (with TLS 1.3
            // it follows every handshake): marking it a retry would hold
            // back the socket's writes until the peer, itself waiting for
            // them, sent something. Only a read that must write first
            // holds them back.
            if (t_error == SSL_ERROR_WANT_WRITE)
                x_state.flags |= kTQSSLReadRetry;
            errno = EAGAIN;
        }
    }
    return t_result;
}

// Returns the bytes taken, or -1 with EAGAIN to try again or EPIPE for any other failure. It does
// not run the handshake flags as the read does: before a session exists it fails with EPIPE.
int32_t TQSSLSocketWrite(TQSSLSocketState &x_state, const void *buffer, uint32_t size)
{
    x_state.flags &= uint16_t(~kTQSSLWriteRetry);
    SSL *t_session = static_cast<SSL *>(x_state.session);
    if (t_session == nullptr || !s_loaded)
    {
        errno = EPIPE;
        return -1;
    }
    // Answered here because a result of 0 from SSL_write would be taken below for a failure.
    if (size == 0)
        return 0;

    s_f.ERR_clear_error();
    int t_result = s_f.SSL_write(t_session, buffer, int(size > INT_MAX ? INT_MAX : size));
    if (t_result > 0)
        return t_result;
    if (IsWant(s_f.SSL_get_error(t_session, t_result)))
    {
        // OpenSSL expects an interrupted write to be repeated with the same data, so the caller
        // must offer the same bytes again before any others. Reads are held back while the flag is
        // set.
        x_state.flags |= kTQSSLWriteRetry;
        errno = EAGAIN;
        return -1;
    }
    errno = EPIPE;
    return -1;
}

// Frees the session and the context and clears all flags, so a second call finds nothing to do.
// The descriptor is not closed here.
void TQSSLSocketShutdown(TQSSLSocketState &x_state)
{
    // Without the library nothing can be freed any more; the handles are
    // forgotten rather than handed to functions that are gone.
    if (s_loaded)
    {
        SSL *t_session = static_cast<SSL *>(x_state.session);
        if (t_session != nullptr)
        {
            // A closing notice is sent only over a finished handshake. It is sent once, without
            // waiting for the peer's own; an unfinished session is just cleared.
            if ((x_state.flags & kTQSSLHandshakeComplete) != 0)
                s_f.SSL_shutdown(t_session);
            else
                s_f.SSL_clear(t_session);
            s_f.SSL_free(t_session);
        }
        if (x_state.context != nullptr)
            s_f.SSL_CTX_free(static_cast<SSL_CTX *>(x_state.context));
    }
    x_state.session = nullptr;
    x_state.context = nullptr;
    x_state.flags = 0;
}

// ---- Certificates ----

namespace
{

// A hook that replaces the search for certificate stores; null means the built-in paths are used.
TQSSLPlatformTrust s_platform_trust = nullptr;

// Lets the platform hook fetch OpenSSL functions beyond those in s_f, such as ones for adding
// certificates one by one. The pointers are good only until the libraries are released.
void *LookUpLoaded(const char *name)
{
    void *t_symbol = s_crypto_library != nullptr ? LookUp(s_crypto_library, name) : nullptr;
    if (t_symbol == nullptr && s_ssl_library != nullptr)
        t_symbol = LookUp(s_ssl_library, name);
    return t_symbol;
}

}  // namespace

void TQSSLSetPlatformTrust(TQSSLPlatformTrust trust)
{
    s_platform_trust = trust;
}

// Fills the context from the system's certificates: the hook if there is one, else the first
// bundle file that exists, else the first folder that exists. The first match decides alone, so a
// bundle that fails to load is not made up for by a later path. With none of them present the
// result is still true and the context has no authorities.
bool TQSSLLoadDefaultCAs(void *context)
{
    static const char *const kFiles[] = {"/etc/ssl/certs/ca-bundle.crt", "/etc/ssl/certs/ca-certificates.crt",
                                         "/etc/pki/tls/certs/ca-bundle.crt"};
    static const char *const kFolders[] = {"/etc/ssl/certs", "/etc/pki/tls/certs"};
    if (!TQSSLInitialize())
        return false;
    if (s_platform_trust != nullptr)
        return s_platform_trust(context, LookUpLoaded);
    SSL_CTX *t_context = static_cast<SSL_CTX *>(context);
    for (const char *t_file : kFiles)
        if (CStringPathExists(t_file, true))
            return s_f.SSL_CTX_load_verify_locations(t_context, t_file, nullptr) == 1;
    for (const char *t_folder : kFolders)
        if (CStringPathExists(t_folder, false))
        {
            TQStringRef t_path;
            if (!TQStringCreateWithCString(t_folder, t_path))
                return false;
            bool t_loaded = LoadCAFolder(t_context, t_path);
            TQValueRelease(t_path);
            return t_loaded;
        }
    return true;
}

// Loads the authorities named in g_sslcertificates, or the system's own when that is null or
// empty. One bad line fails the call, though certificates from earlier lines stay in the context.
// r_error may be null; otherwise its slot must hold null or a new[] text, which is replaced on
// failure.
bool TQSSLLoadCAs(void *context, char **r_error)
{
    if (!TQSSLInitialize())
        return false;
    SSL_CTX *t_context = static_cast<SSL_CTX *>(context);

    if (g_sslcertificates == nullptr || g_sslcertificates[0] == '\0')
    {
        if (TQSSLLoadDefaultCAs(context))
            return true;
        if (r_error != nullptr)
            ReplaceText(*r_error, TQCStringDuplicate("Error loading default CAs"));
        return false;
    }

    // One path per line; a final line feed ends the last line.
    const char *t_line = g_sslcertificates;
    // With "a.pem\nb\n" the loop loads "a.pem", then "b", then stands on the final NUL and stops.
    // Without the last line feed, t_end is null for "b" and the break ends it.
    while (*t_line != '\0')
    {
        const char *t_end = strchr(t_line, '\n');
        size_t t_length = t_end != nullptr ? size_t(t_end - t_line) : strlen(t_line);

        TQStringRef t_path = nullptr;
        TQStringRef t_resolved = nullptr;
        bool t_loaded = false;
        if (TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_line), uindex_t(t_length), t_path) &&
            TQSystemResolvePath(t_path, t_resolved))
        {
            // A path is tried as a file first and as a folder only if that did not load, so a line
            // may name either.
            if (TQSystemFileOrFolderExists(t_resolved, true))
                t_loaded = LoadCAFile(t_context, t_resolved);
            if (!t_loaded && TQSystemFileOrFolderExists(t_resolved, false))
                t_loaded = LoadCAFolder(t_context, t_resolved);
        }
        if (!t_loaded && r_error != nullptr)
        {
            // The resolved path is shown when there is one, since that is what was looked for;
            // otherwise the path as written. If neither can be converted, the text goes without a
            // path.
            char *t_shown = nullptr;
            TQStringRef t_which = t_resolved != nullptr ? t_resolved : t_path;
            if (t_which != nullptr && TQStringConvertToCString(t_which, t_shown))
            {
                ReplaceText(*r_error, FormatText("Error loading CA file and/or directory %s", t_shown));
                TQMemoryDeallocate(t_shown);
            }
            else
                ReplaceText(*r_error, TQCStringDuplicate("Error loading CA file and/or directory "));
        }
        if (t_path != nullptr)
            TQValueRelease(t_path);
        if (t_resolved != nullptr)
            TQValueRelease(t_resolved);
        if (!t_loaded)
            return false;
        if (t_end == nullptr)
            break;
        t_line = t_end + 1;
    }
    return true;
}

// Returns 0 only when the certificate fits the host and the library's chain verification passed as
// well; anything else is an X509 error code. A missing session, certificate or host name counts as
// a failure, never as a match.
int32_t TQSSLVerifyHost(void *session, const char *host)
{
    const int32_t kApplicationVerification = X509_V_ERR_APPLICATION_VERIFICATION;
    if (!TQSSLInitialize() || session == nullptr)
        return kApplicationVerification;
    SSL *t_session = static_cast<SSL *>(session);
    // This call hands out a reference of its own, so each path below frees the certificate.
    X509 *t_certificate = s_f.SSL_get_peer_certificate(t_session);
    if (t_certificate == nullptr)
        return kApplicationVerification;
    if (host == nullptr || host[0] == '\0')
    {
        s_f.X509_free(t_certificate);
        return kApplicationVerification;
    }

    // An address is matched against the certificate's addresses, a name
    // against its DNS names (or, only without any, its common name).
    uint8_t t_address[16];
    bool t_matches;
    // The parsed bytes are not used: inet_pton only decides whether the host is written as an
    // address. 16 bytes hold either family.
    if (inet_pton(AF_INET, host, t_address) == 1 || inet_pton(AF_INET6, host, t_address) == 1)
        t_matches = s_f.X509_check_ip_asc(t_certificate, host, 0) == 1;
    else
        t_matches = s_f.X509_check_host(t_certificate, host, strlen(host), X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS,
                                        nullptr) == 1;
    s_f.X509_free(t_certificate);
    if (!t_matches)
        return kApplicationVerification;
    return int32_t(s_f.SSL_get_verify_result(t_session));
}

// Matches a host against a certificate-style pattern without regard to ASCII case. It needs
// neither the library nor a session.
bool TQSSLHostMatches(const char *pattern, const char *host)
{
    if (pattern == nullptr || host == nullptr || pattern[0] == '\0' || host[0] == '\0')
        return false;
    size_t t_pattern_length = strlen(pattern);
    size_t t_host_length = strlen(host);
    if (t_pattern_length == t_host_length && EqualCaseless(pattern, host, t_host_length))
        return true;

    // "*.rest": the star stands for exactly one whole, non-empty label, and
    // only with at least two labels after it, so that "*.com" names nothing.
    if (pattern[0] != '*' || pattern[1] != '.')
        return false;
    // The rest keeps its leading dot. For "*.b.c" it is ".b.c", and the host "x.b.c" is cut at its
    // first dot to the same ".b.c". "x.y.b.c" leaves ".y.b.c", whose length of 6 differs from 4,
    // so it does not match.
    const char *t_rest = pattern + 1;
    size_t t_rest_length = t_pattern_length - 1;
    if (strchr(t_rest + 1, '.') == nullptr || strchr(t_rest, '*') != nullptr)
        return false;
    const char *t_host_rest = strchr(host, '.');
    // A host without a dot, or one starting with a dot, has no first label for the star to stand
    // for.
    if (t_host_rest == nullptr || t_host_rest == host)
        return false;
    size_t t_host_rest_length = t_host_length - size_t(t_host_rest - host);
    return t_host_rest_length == t_rest_length && EqualCaseless(t_rest, t_host_rest, t_rest_length);
}

// ---- Ciphers and RSA ----

uint8_t *TQCipherProcess(bool decrypt, const char *cipher_name, const uint8_t *data, uint32_t data_length,
                         uint32_t &r_length, const uint8_t *key, uint32_t key_length, bool password_mode,
                         uint32_t key_bits, const uint8_t *salt, uint32_t salt_length, const uint8_t *iv,
                         uint32_t iv_length)
{
    // On a null result r_length tells the reason: one of the kTQCipherError codes, or 0 when the
    // reason, if any, is in OpenSSL's queue. TQCipherExecute turns these into texts.
    r_length = 0;
    if (!TQSSLInitialize())
        return nullptr;
    // Below eight bits the key would have no bytes at all: a variable-length
    // cipher accepts that and schedules a key from nothing.
    if (key_bits > 2048 || (key_bits != 0 && key_bits < 8))
        return nullptr;
    const EVP_CIPHER *t_cipher = s_f.EVP_get_cipherbyname(cipher_name);
    if (t_cipher == nullptr)
    {
        r_length = uint32_t(kTQCipherErrorInvalidName);
        return nullptr;
    }

    int t_encrypt = decrypt ? 0 : 1;
    CipherContextHolder t_holder;
    t_holder.context = s_f.EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX *t_context = t_holder.context;
    if (t_context == nullptr)
        return nullptr;
    // This first set-up, without key or IV, only serves to learn the key length the cipher will
    // want. The context is set up again below once the key is known.
    if (s_f.EVP_CIPHER_CTX_reset(t_context) != 1 ||
        s_f.EVP_CipherInit(t_context, t_cipher, nullptr, nullptr, t_encrypt) != 1)
        return nullptr;
    // Fails for a fixed-length cipher when the size is not its own; key_bits of 0 keeps the
    // cipher's default. Bits are divided down to whole bytes, so 135 gives 16.
    if (key_bits != 0 && s_f.EVP_CIPHER_CTX_set_key_length(t_context, int(key_bits / 8)) != 1)
        return nullptr;
    int t_key_size = s_f.EVP_CIPHER_CTX_key_length(t_context);
    if (t_key_size < 0)
        return nullptr;

    const uint8_t *t_input = data;
    uint32_t t_input_length = data_length;
    uint8_t t_salt[8] = {0};
    uint8_t t_iv[16] = {0};
    // A password key is as long as the context's key, which key bits can make
    // longer than the derivation's 64 bytes: the tail stays zero.
    size_t t_derived_size = size_t(t_key_size) > 64 ? size_t(t_key_size) : 64;
    uint8_t *t_derived = nullptr;
    const uint8_t *t_key = key;

    if (password_mode)
    {
        // A caller's salt is cut to 8 bytes or filled up with zeros: "abc" becomes those three
        // bytes and five zeros. With none given a random one is drawn, which encryption records in
        // the output's header.
        if (salt != nullptr)
            memcpy(t_salt, salt, salt_length < 8 ? salt_length : 8);
        else if (s_f.RAND_bytes(t_salt, sizeof(t_salt)) != 1)
            return nullptr;
        // The header needs all of its 16 bytes: shorter data is not taken
        // for one.
        if (decrypt && data_length >= 16 && memcmp(data, "Salted__", 8) == 0)
        {
            // The salt stored in the data is used unless the caller gave one. The header is
            // skipped in either case, since it is not part of the encrypted text.
            if (salt == nullptr || salt_length == 0)
                memcpy(t_salt, data + 8, 8);
            t_input += 16;
            t_input_length -= 16;
        }
        t_derived = new (std::nothrow) uint8_t[t_derived_size]();
        if (t_derived == nullptr)
        {
            r_length = uint32_t(kTQCipherErrorNoMemory);
            return nullptr;
        }
        // Derives key and IV together from password and salt. Digest and iteration count are part
        // of the data format: changing either would make existing encrypted data unreadable.
        if (s_f.EVP_BytesToKey(t_cipher, s_f.EVP_md5(), t_salt, key, int(key_length), 1, t_derived, t_iv) <= 0)
        {
            TQMemoryClearSecure(t_derived, t_derived_size);
            delete[] t_derived;
            return nullptr;
        }
        t_key = t_derived;
    }
    else if (key_length != uint32_t(t_key_size))
    {
        // Without a password the key is used as it stands and must fit exactly: aes-128-cbc takes
        // 16 bytes, so 15 or 17 end here.
        r_length = uint32_t(kTQCipherErrorInvalidKey);
        return nullptr;
    }

    if (iv != nullptr && iv_length > 0)
    {
        // An IV given by the caller replaces the derived one completely. Clearing first keeps
        // derived bytes from remaining behind a short IV: 4 given bytes are followed by 12 zeros.
        memset(t_iv, 0, sizeof(t_iv));
        memcpy(t_iv, iv, iv_length < 16 ? iv_length : 16);
    }

    // The key length goes in before the key, so that a key of other than the
    // cipher's default length is scheduled whole.
    bool t_ready = s_f.EVP_CIPHER_CTX_reset(t_context) == 1 &&
                   s_f.EVP_CipherInit(t_context, t_cipher, nullptr, nullptr, t_encrypt) == 1 &&
                   (key_bits == 0 || s_f.EVP_CIPHER_CTX_set_key_length(t_context, int(key_bits / 8)) == 1) &&
                   s_f.EVP_CipherInit(t_context, nullptr, t_key, t_iv, t_encrypt) == 1;
    // The context has taken the key by now, so the derived copy is wiped and freed before the
    // result is looked at. t_key may point to it and must not be used from here on.
    if (t_derived != nullptr)
    {
        TQMemoryClearSecure(t_derived, t_derived_size);
        delete[] t_derived;
    }
    if (!t_ready)
        return nullptr;

    int t_block_size = s_f.EVP_CIPHER_CTX_block_size(t_context);
    // Keeps the size below from exceeding what the library's int counts can hold. With a 16-byte
    // block the most data is 2147483647 - 16 - 18 = 2147483613 bytes; more is reported as lack of
    // memory.
    if (t_block_size < 0 || data_length > uint32_t(INT_MAX) - uint32_t(t_block_size) - 18)
    {
        r_length = uint32_t(kTQCipherErrorNoMemory);
        return nullptr;
    }
    // Room for the 16-byte header, the data, up to one block of padding and the closing zero.
    // Encrypting 20 bytes with a 16-byte block and a password writes 16 + 32 = 48 bytes and the
    // zero, within the 16 + 20 + 18 = 54 allocated.
    uint8_t *t_output = new (std::nothrow) uint8_t[size_t(t_block_size) + data_length + 18];
    if (t_output == nullptr)
    {
        r_length = uint32_t(kTQCipherErrorNoMemory);
        return nullptr;
    }

    int t_written = 0;
    if (!decrypt && password_mode)
    {
        // The same layout that decryption looks for above: eight fixed characters, then the eight
        // salt bytes.
        memcpy(t_output, "Salted__", 8);
        memcpy(t_output + 8, t_salt, 8);
        t_written = 16;
    }
    int t_count = 0;
    bool t_success = true;
    // Data that is only a header, or empty, has nothing to update; the final step still runs and
    // writes the padding block or finds it missing.
    if (t_input_length > 0)
    {
        t_success = s_f.EVP_CipherUpdate(t_context, t_output + t_written, &t_count, t_input, int(t_input_length)) == 1;
        t_written += t_count;
    }
    if (t_success)
    {
        t_success = s_f.EVP_CipherFinal(t_context, t_output + t_written, &t_count) == 1;
        t_written += t_count;
    }
    if (!t_success)
    {
        delete[] t_output;
        return nullptr;
    }
    // A terminator for callers that treat the result as text; r_length does not count it.
    t_output[t_written] = 0;
    r_length = uint32_t(t_written);
    return t_output;
}

// The string form of TQCipherProcess. On false there are three cases: r_no_memory is set, or
// r_error holds a text for the caller to release, or neither, when the library gave no reason.
// r_result is set only on success.
bool TQCipherExecute(bool decrypt, TQStringRef cipher, TQStringRef data, TQStringRef key, bool password_mode,
                     TQStringRef salt, TQStringRef iv, uint32_t key_bits, TQStringRef &r_result,
                     TQStringRef &r_error, bool &r_no_memory)
{
    r_result = nullptr;
    r_error = nullptr;
    r_no_memory = false;
    if (!TQSSLInitialize())
    {
        CreateString("ssl library not found", r_error);
        return false;
    }

    // All start as null so that a conversion failing midway leaves the later ones null for the
    // clean-up.
    char_t *t_cipher = nullptr, *t_data = nullptr, *t_key = nullptr, *t_salt = nullptr, *t_iv = nullptr;
    uindex_t t_cipher_length, t_data_length, t_key_length, t_salt_length, t_iv_length;
    if (!StringBytes(cipher, t_cipher, t_cipher_length) || !StringBytes(data, t_data, t_data_length) ||
        !StringBytes(key, t_key, t_key_length) || !StringBytes(salt, t_salt, t_salt_length) ||
        !StringBytes(iv, t_iv, t_iv_length))
    {
        r_no_memory = true;
        TQMemoryDeallocate(t_cipher);
        TQMemoryDeallocate(t_data);
        TQMemoryDeallocate(t_key);
        TQMemoryDeallocate(t_salt);
        TQMemoryDeallocate(t_iv);
        return false;
    }

    // Makes sure that the reason picked up at the end belongs to this operation.
    s_f.ERR_clear_error();
    uint32_t t_length = 0;
    uint8_t *t_output = TQCipherProcess(
        decrypt, t_cipher != nullptr ? reinterpret_cast<const char *>(t_cipher) : "",
        reinterpret_cast<const uint8_t *>(t_data), t_data_length, t_length, reinterpret_cast<const uint8_t *>(t_key),
        t_key_length, password_mode, key_bits, reinterpret_cast<const uint8_t *>(t_salt), t_salt_length,
        reinterpret_cast<const uint8_t *>(t_iv), t_iv_length);
    // The key's native copy is wiped before its memory goes back to the allocator.
    if (t_key != nullptr)
        TQMemoryClearSecure(t_key, t_key_length);
    TQMemoryDeallocate(t_cipher);
    TQMemoryDeallocate(t_data);
    TQMemoryDeallocate(t_key);
    TQMemoryDeallocate(t_salt);
    TQMemoryDeallocate(t_iv);

    if (t_output != nullptr)
    {
        bool t_made = TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_output), t_length, r_result);
        delete[] t_output;
        if (!t_made)
            r_no_memory = true;
        return t_made;
    }

    if (t_length == uint32_t(kTQCipherErrorInvalidName))
        CreateString("invalid cipher name", r_error);
    else if (t_length == uint32_t(kTQCipherErrorInvalidKey))
        CreateString("invalid keystring for specified keysize", r_error);
    else if (t_length == uint32_t(kTQCipherErrorNoMemory))
        r_no_memory = true;
    else if (char *t_suffix = QueuedReasonSuffix())
    {
        // Used alone, the suffix keeps its leading space and parentheses, as in " (SSL error: bad
        // decrypt)".
        CreateString(t_suffix, r_error);
        delete[] t_suffix;
    }
    return false;
}

// Encrypts or decrypts one RSA block with a key in PEM form, using PKCS #1 padding. On success the
// caller owns r_bytes, allocated with new[]. On failure either r_no_memory is set or r_error holds
// a new[] text.
bool TQRSAProcess(bool encrypt, int32_t key_type, const uint8_t *data, uint32_t data_length, const char *key,
                  uint32_t key_length, const char *passphrase, uint8_t *&r_bytes, uint32_t &r_length,
                  char *&r_error, bool &r_no_memory)
{
    r_bytes = nullptr;
    r_length = 0;
    r_error = nullptr;
    r_no_memory = false;
    if (!TQSSLInitialize())
    {
        r_error = TQCStringDuplicate("error: ssl library initialization failed");
        return false;
    }
    s_f.ERR_clear_error();

    // PEM readers take the passphrase as their callback argument.
    void *t_passphrase = const_cast<char *>(passphrase != nullptr ? passphrase : "");
    int t_key_length = int(key_length > INT_MAX ? INT_MAX : key_length);
    RSA *t_rsa = nullptr;
    BIO *t_bio = s_f.BIO_new_mem_buf(key, t_key_length);
    if (t_bio != nullptr)
    {
        // A null passphrase argument would make the library's default callback ask on the
        // terminal, so t_passphrase always points to a text.
        EVP_PKEY *t_pkey = key_type == kTQRSAKeyPublic
                               ? s_f.PEM_read_bio_PUBKEY(t_bio, nullptr, nullptr, t_passphrase)
                               : s_f.PEM_read_bio_PrivateKey(t_bio, nullptr, nullptr, t_passphrase);
        s_f.BIO_free(t_bio);
        if (t_pkey != nullptr)
        {
            // Takes its own reference to the RSA key, so the wrapper can be freed right away. A
            // key of another kind gives null and ends as "error: invalid key".
            t_rsa = s_f.EVP_PKEY_get1_RSA(t_pkey);
            s_f.EVP_PKEY_free(t_pkey);
        }
        else if (key_type == kTQRSAKeyPublic)
        {
            // A public key may also be in the older "RSA PUBLIC KEY" form. The first attempt has
            // consumed its buffer, so the second reads from a new one.
            t_bio = s_f.BIO_new_mem_buf(key, t_key_length);
            if (t_bio != nullptr)
            {
                t_rsa = s_f.PEM_read_bio_RSAPublicKey(t_bio, nullptr, nullptr, t_passphrase);
                s_f.BIO_free(t_bio);
            }
        }
    }

    const char *t_failure = nullptr;
    uint8_t *t_output = nullptr;
    int t_result = -1;
    if (t_rsa == nullptr)
        t_failure = "error: invalid key";
    else
    {
        int t_size = s_f.RSA_size(t_rsa);
        t_output = t_size > 0 ? new (std::nothrow) uint8_t[size_t(t_size)] : nullptr;
        if (t_output == nullptr)
            r_no_memory = true;
        else if (encrypt)
        {
            // The padding takes at least 11 bytes of the block: a 2048-bit key has a size of 256
            // and takes up to 245 bytes of data. Testing for less than 11 first keeps the
            // subtraction from going negative and wrapping to a huge limit.
            if (t_size < 11 || data_length > uint32_t(t_size - 11))
                t_failure = "error: message too large";
            else if (key_type == kTQRSAKeyPrivate)
                t_result = s_f.RSA_private_encrypt(int(data_length), data, t_output, t_rsa, RSA_PKCS1_PADDING);
            else
                t_result = s_f.RSA_public_encrypt(int(data_length), data, t_output, t_rsa, RSA_PKCS1_PADDING);
        }
        else
        {
            // Encrypted data is exactly one block, 256 bytes for a 2048-bit key. Longer messages
            // are not split.
            if (data_length != uint32_t(t_size))
                t_failure = "error: invalid message size";
            else if (key_type == kTQRSAKeyPrivate)
                t_result = s_f.RSA_private_decrypt(int(data_length), data, t_output, t_rsa, RSA_PKCS1_PADDING);
            else
                t_result = s_f.RSA_public_decrypt(int(data_length), data, t_output, t_rsa, RSA_PKCS1_PADDING);
        }
        if (t_failure == nullptr && !r_no_memory && t_result < 0)
            t_failure = "error: SSL operation failed";
        s_f.RSA_free(t_rsa);
    }

    if (t_failure == nullptr && !r_no_memory)
    {
        // The first key form tried may have failed: nothing of that may
        // become a later socket's error text.
        s_f.ERR_clear_error();
        r_bytes = t_output;
        // Decrypted data can be shorter than the buffer, down to nothing, so the length comes from
        // the operation and not from the key size.
        r_length = uint32_t(t_result);
        return true;
    }
    // The buffer is still null when the key could not be read, which delete[] accepts.
    delete[] t_output;
    if (t_failure != nullptr)
    {
        // The library's reason is added when there is one. A size error found here usually has
        // none, and the plain text is used.
        char *t_suffix = QueuedReasonSuffix();
        r_error = t_suffix != nullptr ? FormatText("%s%s", t_failure, t_suffix) : TQCStringDuplicate(t_failure);
        delete[] t_suffix;
    }
    return false;
}

// The string form of TQRSAProcess. It need not load the library itself, because TQRSAProcess does
// so and reports a failure as a text.
bool TQRSAExecute(bool encrypt, bool public_key, TQStringRef data, TQStringRef key, TQStringRef passphrase,
                  TQStringRef &r_result, TQStringRef &r_error, bool &r_no_memory)
{
    r_result = nullptr;
    r_error = nullptr;
    r_no_memory = false;
    char_t *t_data = nullptr, *t_key = nullptr, *t_passphrase = nullptr;
    uindex_t t_data_length, t_key_length, t_passphrase_length;
    if (!StringBytes(data, t_data, t_data_length) || !StringBytes(key, t_key, t_key_length) ||
        !StringBytes(passphrase, t_passphrase, t_passphrase_length))
    {
        r_no_memory = true;
        TQMemoryDeallocate(t_data);
        TQMemoryDeallocate(t_key);
        TQMemoryDeallocate(t_passphrase);
        return false;
    }

    uint8_t *t_bytes = nullptr;
    uint32_t t_length = 0;
    char *t_error = nullptr;
    bool t_success = TQRSAProcess(encrypt, public_key ? kTQRSAKeyPublic : kTQRSAKeyPrivate,
                                  reinterpret_cast<const uint8_t *>(t_data), t_data_length,
                                  reinterpret_cast<const char *>(t_key), t_key_length,
                                  reinterpret_cast<const char *>(t_passphrase), t_bytes, t_length, t_error,
                                  r_no_memory);
    // Wiped as soon as the operation is over, before the memory is given back.
    if (t_passphrase != nullptr)
        TQMemoryClearSecure(t_passphrase, t_passphrase_length);
    TQMemoryDeallocate(t_data);
    TQMemoryDeallocate(t_key);
    TQMemoryDeallocate(t_passphrase);

    if (t_success)
    {
        // The bytes are copied into the string, so the buffer is freed below whether or not this
        // works.
        t_success = TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_bytes), t_length, r_result);
        if (!t_success)
            r_no_memory = true;
    }
    else if (t_error != nullptr)
        CreateString(t_error, r_error);
    delete[] t_bytes;
    delete[] t_error;
    return t_success;
}

// Lists the ciphers, one per line in the library's sorted order, as AddCipherName writes them.
// r_list is set on every path and belongs to the caller. r_error is set only when the library
// cannot be loaded; lack of memory gives false without a text.
bool TQCipherNames(TQStringRef &r_list, TQStringRef &r_error)
{
    r_error = nullptr;
    if (!TQSSLInitialize())
    {
        r_list = TQValueRetain(kTQEmptyString);
        CreateString("ssl library not found", r_error);
        return false;
    }
    CipherNameList t_names = {nullptr, false};
    if (!TQListCreateMutableWithDelimiterChar('\n', t_names.list))
    {
        r_list = TQValueRetain(kTQEmptyString);
        return false;
    }
    s_f.OBJ_NAME_do_all_sorted(OBJ_NAME_TYPE_CIPHER_METH, AddCipherName, &t_names);
    // One failed line discards the whole list, so a caller never gets a shortened one that looks
    // complete.
    bool t_success = !t_names.failed && TQListCopyAsString(t_names.list, r_list);
    TQValueRelease(t_names.list);
    if (!t_success)
        r_list = TQValueRetain(kTQEmptyString);
    return t_success;
}
