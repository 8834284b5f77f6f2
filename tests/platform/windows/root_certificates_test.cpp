#if defined(_WIN32)

#include <gtest/gtest.h>

#include <cstring>

#include <openssl/err.h>

#include "platform/windows/root-certificates.h"

namespace
{

// The crypto library linked into this test, found by name as the SSL layer
// finds it in the library it loaded.
void *LinkedFunction(const char *name)
{
    struct Row
    {
        const char *name;
        void *address;
    };
#define TQ_ROW(function) {#function, reinterpret_cast<void *>(&::function)},
    static const Row kRows[] = {TQ_WIN32_CRYPTO_FUNCTIONS(TQ_ROW)};
#undef TQ_ROW
    for (const Row &t_row : kRows)
        if (strcmp(t_row.name, name) == 0)
            return t_row.address;
    return nullptr;
}

void *LinkedFunctionWithoutCRLs(const char *name)
{
    return strcmp(name, "X509_STORE_add_crl") == 0 ? nullptr : LinkedFunction(name);
}

TEST(RootCertificatesTest, TheRootStoreTrustsTLSContexts)
{
    TQWin32CryptoFunctions t_crypto;
    ASSERT_TRUE(TQWin32BindCryptoFunctions(LinkedFunction, t_crypto));
    OPENSSL_STACK *t_certificates = nullptr;
    ASSERT_TRUE(TQWin32LoadRootCertificates(t_crypto, t_certificates));
    EXPECT_GT(OPENSSL_sk_num(t_certificates), 0);
    OPENSSL_STACK *t_crls = nullptr;
    ASSERT_TRUE(TQWin32LoadRootCRLs(t_crypto, t_crls));

    // Every certificate answered is valid now.
    for (int i = 0; i < OPENSSL_sk_num(t_certificates); i++)
    {
        X509 *t_certificate = static_cast<X509 *>(OPENSSL_sk_value(t_certificates, i));
        EXPECT_LE(X509_cmp_current_time(X509_get0_notBefore(t_certificate)), 0);
        EXPECT_GE(X509_cmp_current_time(X509_get0_notAfter(t_certificate)), 0);
    }

    // A second context takes the same lists although the certificates are
    // already known.
    for (int t_round = 0; t_round < 2; t_round++)
    {
        SSL_CTX *t_context = SSL_CTX_new(TLS_client_method());
        ASSERT_NE(t_context, nullptr);
        EXPECT_TRUE(TQWin32AddRootsToTLSContext(t_crypto, t_context, t_certificates, t_crls));
        X509_STORE *t_store = SSL_CTX_get_cert_store(t_context);
        STACK_OF(X509_OBJECT) *t_objects = X509_STORE_get0_objects(t_store);
        EXPECT_GE(sk_X509_OBJECT_num(t_objects), OPENSSL_sk_num(t_certificates));
        // Adding the same certificate twice to one store is no failure.
        EXPECT_TRUE(TQWin32AddRootsToTLSContext(t_crypto, t_context, t_certificates, nullptr));
        SSL_CTX_free(t_context);
    }
    TQWin32FreeCertificateList(t_crypto, t_certificates);
    TQWin32FreeCRLList(t_crypto, t_crls);
    TQWin32FreeCertificateList(t_crypto, nullptr);
}

// The SSL layer's hook: the contexts it makes trust the store's roots.
TEST(RootCertificatesTest, ThePlatformTrustFillsEachNewContext)
{
    for (int t_round = 0; t_round < 2; t_round++)
    {
        SSL_CTX *t_context = SSL_CTX_new(TLS_client_method());
        ASSERT_NE(t_context, nullptr);
        ASSERT_TRUE(TQWin32TrustRootStore(t_context, LinkedFunction));
        EXPECT_GT(sk_X509_OBJECT_num(X509_STORE_get0_objects(SSL_CTX_get_cert_store(t_context))), 0);
        SSL_CTX_free(t_context);
    }
    // A library without every function trusts nothing.
    SSL_CTX *t_context = SSL_CTX_new(TLS_client_method());
    EXPECT_FALSE(TQWin32TrustRootStore(t_context, LinkedFunctionWithoutCRLs));
    EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(SSL_CTX_get_cert_store(t_context))), 0);
    SSL_CTX_free(t_context);
}

}  // namespace

#endif
