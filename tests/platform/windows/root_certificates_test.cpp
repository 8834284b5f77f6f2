#if defined(_WIN32)

#include <gtest/gtest.h>

#include "platform/windows/root-certificates.h"

namespace
{

TEST(RootCertificatesTest, TheRootStoreTrustsTLSContexts)
{
    STACK_OF(X509) *t_certificates = nullptr;
    ASSERT_TRUE(TQWin32LoadRootCertificates(t_certificates));
    EXPECT_GT(sk_X509_num(t_certificates), 0);
    STACK_OF(X509_CRL) *t_crls = nullptr;
    ASSERT_TRUE(TQWin32LoadRootCRLs(t_crls));

    // Every certificate answered is valid now.
    for (int i = 0; i < sk_X509_num(t_certificates); i++)
    {
        X509 *t_certificate = sk_X509_value(t_certificates, i);
        EXPECT_LE(X509_cmp_current_time(X509_get0_notBefore(t_certificate)), 0);
        EXPECT_GE(X509_cmp_current_time(X509_get0_notAfter(t_certificate)), 0);
    }

    // A second context takes the same lists although the certificates are
    // already known.
    for (int t_round = 0; t_round < 2; t_round++)
    {
        SSL_CTX *t_context = SSL_CTX_new(TLS_client_method());
        ASSERT_NE(t_context, nullptr);
        EXPECT_TRUE(TQWin32AddRootsToTLSContext(t_context, t_certificates, t_crls));
        X509_STORE *t_store = SSL_CTX_get_cert_store(t_context);
        STACK_OF(X509_OBJECT) *t_objects = X509_STORE_get0_objects(t_store);
        EXPECT_GE(sk_X509_OBJECT_num(t_objects), sk_X509_num(t_certificates));
        // Adding the same certificate twice to one store is no failure.
        EXPECT_TRUE(TQWin32AddRootsToTLSContext(t_context, t_certificates, nullptr));
        SSL_CTX_free(t_context);
    }
    TQWin32FreeCertificateList(t_certificates);
    TQWin32FreeCRLList(t_crls);
    TQWin32FreeCertificateList(nullptr);
}

}  // namespace

#endif
