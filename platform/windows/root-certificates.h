// The system's "ROOT" certificate store as trust for TLS contexts: its
// time-valid certificates and CRLs decoded into the crypto library's objects.
// The crypto library is the one the engine's SSL layer loaded; its functions
// are found by name through the layer's lookup.
#pragma once

#if defined(_WIN32)

#include "engine/runtime/ssl.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

// The crypto library's functions this module calls.
struct TQWin32CryptoFunctions
{
#define TQ_WIN32_CRYPTO_FUNCTIONS(F)                                                                                 \
    F(OPENSSL_sk_new_null) F(OPENSSL_sk_push) F(OPENSSL_sk_num) F(OPENSSL_sk_value) F(OPENSSL_sk_pop_free)          \
    F(d2i_X509) F(X509_free) F(d2i_X509_CRL) F(X509_CRL_free) F(SSL_CTX_get_cert_store) F(X509_STORE_add_cert)      \
    F(X509_STORE_add_crl) F(ERR_get_error)
#define TQ_WIN32_DECLARE(name) decltype(&::name) name;
    TQ_WIN32_CRYPTO_FUNCTIONS(TQ_WIN32_DECLARE)
#undef TQ_WIN32_DECLARE
};

// Every function found; false when one is missing.
[[nodiscard]] bool TQWin32BindCryptoFunctions(TQSSLFunctionLookup lookup, TQWin32CryptoFunctions &r_functions);

// A new list (a stack of X509) of the store's certificates valid now; false,
// with nothing kept, when the store cannot be opened or an entry cannot be
// decoded.
[[nodiscard]] bool TQWin32LoadRootCertificates(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *&r_list);
// The same for the store's CRLs (a stack of X509_CRL).
[[nodiscard]] bool TQWin32LoadRootCRLs(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *&r_list);
// Adds both lists (either may be null) to the context's store; certificates
// the store already knows are no failure.
[[nodiscard]] bool TQWin32AddRootsToTLSContext(const TQWin32CryptoFunctions &crypto, SSL_CTX *context,
                                               OPENSSL_STACK *certificates, OPENSSL_STACK *crls);
void TQWin32FreeCertificateList(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *list);
void TQWin32FreeCRLList(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *list);

// The SSL layer's platform trust: the lists are loaded once per process (a
// failed load is tried again next time) and added to each new context.
[[nodiscard]] bool TQWin32TrustRootStore(void *context, TQSSLFunctionLookup lookup);

#endif
