// The system's "ROOT" certificate store as trust for TLS contexts: its
// time-valid certificates and CRLs decoded into the crypto library's objects.
#pragma once

#if defined(_WIN32)

#include <openssl/ssl.h>
#include <openssl/x509.h>

// A new list of the store's certificates valid now; false (nothing kept) when
// the store cannot be opened or an entry cannot be decoded.
[[nodiscard]] bool TQWin32LoadRootCertificates(STACK_OF(X509) *&r_list);
[[nodiscard]] bool TQWin32LoadRootCRLs(STACK_OF(X509_CRL) *&r_list);
// Adds both lists (either may be null) to the context's store; certificates
// the store already knows are no failure.
[[nodiscard]] bool TQWin32AddRootsToTLSContext(SSL_CTX *context, STACK_OF(X509) *certificates,
                                               STACK_OF(X509_CRL) *crls);
void TQWin32FreeCertificateList(STACK_OF(X509) *list);
void TQWin32FreeCRLList(STACK_OF(X509_CRL) *list);

#endif
