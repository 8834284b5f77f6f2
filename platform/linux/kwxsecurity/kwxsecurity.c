/* The engine's crypto library: libssl and libcrypto behind the OpenSSL 1.1
   names the engine looks up. Everything OpenSSL 3 still exports is reached
   through this library's dependencies; only the 1.1 names that OpenSSL 3
   turned into macros need bodies here. */

#include <openssl/evp.h>
#include <openssl/ssl.h>

#if defined(_WIN32)
#define KWX_EXPORT __declspec(dllexport)
#else
#define KWX_EXPORT __attribute__((visibility("default")))
#endif

/* The macros of the same names would rename the definitions below. */
#undef SSL_get_peer_certificate
#undef EVP_CIPHER_key_length
#undef EVP_CIPHER_CTX_key_length
#undef EVP_CIPHER_CTX_block_size

KWX_EXPORT X509 *SSL_get_peer_certificate(const SSL *ssl);
KWX_EXPORT int EVP_CIPHER_key_length(const EVP_CIPHER *cipher);
KWX_EXPORT int EVP_CIPHER_CTX_key_length(const EVP_CIPHER_CTX *context);
KWX_EXPORT int EVP_CIPHER_CTX_block_size(const EVP_CIPHER_CTX *context);

/* A new reference, as in 1.1: the caller frees it. */
X509 *SSL_get_peer_certificate(const SSL *ssl)
{
    return SSL_get1_peer_certificate(ssl);
}

int EVP_CIPHER_key_length(const EVP_CIPHER *cipher)
{
    return EVP_CIPHER_get_key_length(cipher);
}

int EVP_CIPHER_CTX_key_length(const EVP_CIPHER_CTX *context)
{
    return EVP_CIPHER_CTX_get_key_length(context);
}

int EVP_CIPHER_CTX_block_size(const EVP_CIPHER_CTX *context)
{
    return EVP_CIPHER_CTX_get_block_size(context);
}
