#if defined(_WIN32)

// wincrypt's X509_NAME and friends would shadow OpenSSL's.
#include <windows.h>
#include <wincrypt.h>
#undef X509_NAME
#undef X509_EXTENSIONS
#undef X509_CERT_PAIR
#undef PKCS7_ISSUER_AND_SERIAL_NUMBER
#undef OCSP_REQUEST
#undef OCSP_RESPONSE

#include "platform/windows/root-certificates.h"

#include <openssl/err.h>

namespace
{

bool ValidNow(const FILETIME &from, const FILETIME &to, bool to_set)
{
    FILETIME t_now;
    GetSystemTimeAsFileTime(&t_now);
    return CompareFileTime(&from, &t_now) <= 0 && (!to_set || CompareFileTime(&t_now, &to) <= 0);
}

bool IsSet(const FILETIME &time)
{
    return time.dwLowDateTime != 0 || time.dwHighDateTime != 0;
}

// What differs between loading certificates and loading CRLs.
struct CertificateKind
{
    using Context = PCCERT_CONTEXT;
    static Context Next(HCERTSTORE store, Context previous) { return CertEnumCertificatesInStore(store, previous); }
    static void Release(Context context) { CertFreeCertificateContext(context); }
    static bool IsValidNow(Context context)
    {
        return ValidNow(context->pCertInfo->NotBefore, context->pCertInfo->NotAfter, true);
    }
    static bool Push(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *stack, Context context)
    {
        const unsigned char *t_bytes = context->pbCertEncoded;
        X509 *t_object = crypto.d2i_X509(nullptr, &t_bytes, long(context->cbCertEncoded));
        if (t_object != nullptr && crypto.OPENSSL_sk_push(stack, t_object) != 0)
            return true;
        crypto.X509_free(t_object);
        return false;
    }
    static void Free(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *stack)
    {
        TQWin32FreeCertificateList(crypto, stack);
    }
};

struct CRLKind
{
    using Context = PCCRL_CONTEXT;
    static Context Next(HCERTSTORE store, Context previous) { return CertEnumCRLsInStore(store, previous); }
    static void Release(Context context) { CertFreeCRLContext(context); }
    static bool IsValidNow(Context context)
    {
        return ValidNow(context->pCrlInfo->ThisUpdate, context->pCrlInfo->NextUpdate,
                        IsSet(context->pCrlInfo->NextUpdate));
    }
    static bool Push(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *stack, Context context)
    {
        const unsigned char *t_bytes = context->pbCrlEncoded;
        X509_CRL *t_object = crypto.d2i_X509_CRL(nullptr, &t_bytes, long(context->cbCrlEncoded));
        if (t_object != nullptr && crypto.OPENSSL_sk_push(stack, t_object) != 0)
            return true;
        crypto.X509_CRL_free(t_object);
        return false;
    }
    static void Free(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *stack) { TQWin32FreeCRLList(crypto, stack); }
};

// Every entry of the "ROOT" store valid now, decoded; nothing when one fails.
template <typename Kind>
bool LoadRootStore(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *&r_list)
{
    OPENSSL_STACK *t_list = crypto.OPENSSL_sk_new_null();
    if (t_list == nullptr)
        return false;
    HCERTSTORE t_store = CertOpenSystemStoreW(0, L"ROOT");
    if (t_store == nullptr)
    {
        Kind::Free(crypto, t_list);
        return false;
    }
    bool t_success = true;
    typename Kind::Context t_entry = nullptr;
    while (t_success && (t_entry = Kind::Next(t_store, t_entry)) != nullptr)
        if (Kind::IsValidNow(t_entry))
            t_success = Kind::Push(crypto, t_list, t_entry);
    if (t_entry != nullptr)
        Kind::Release(t_entry);
    CertCloseStore(t_store, 0);
    if (!t_success)
    {
        Kind::Free(crypto, t_list);
        return false;
    }
    r_list = t_list;
    return true;
}

// The lists of the process, kept once loaded: the SSL layer's objects live as
// long as the library.
OPENSSL_STACK *s_certificates = nullptr;
OPENSSL_STACK *s_crls = nullptr;

}  // namespace

bool TQWin32BindCryptoFunctions(TQSSLFunctionLookup lookup, TQWin32CryptoFunctions &r_functions)
{
    bool t_found = true;
#define TQ_WIN32_BIND(name)                                                                                          \
    r_functions.name = reinterpret_cast<decltype(r_functions.name)>(lookup(#name));                                  \
    t_found = t_found && r_functions.name != nullptr;
    TQ_WIN32_CRYPTO_FUNCTIONS(TQ_WIN32_BIND)
#undef TQ_WIN32_BIND
    return t_found;
}

bool TQWin32LoadRootCertificates(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *&r_list)
{
    return LoadRootStore<CertificateKind>(crypto, r_list);
}

bool TQWin32LoadRootCRLs(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *&r_list)
{
    return LoadRootStore<CRLKind>(crypto, r_list);
}

bool TQWin32AddRootsToTLSContext(const TQWin32CryptoFunctions &crypto, SSL_CTX *context, OPENSSL_STACK *certificates,
                                 OPENSSL_STACK *crls)
{
    X509_STORE *t_store = crypto.SSL_CTX_get_cert_store(context);
    if (t_store == nullptr)
        return false;
    for (int i = 0; certificates != nullptr && i < crypto.OPENSSL_sk_num(certificates); i++)
    {
        if (crypto.X509_STORE_add_cert(t_store, static_cast<X509 *>(crypto.OPENSSL_sk_value(certificates, i))) != 0)
            continue;
        // Already in the store: no failure.
        unsigned long t_error = crypto.ERR_get_error();
        if ((t_error & 0xFFF) != 0x65)
            return false;
    }
    for (int i = 0; crls != nullptr && i < crypto.OPENSSL_sk_num(crls); i++)
        if (crypto.X509_STORE_add_crl(t_store, static_cast<X509_CRL *>(crypto.OPENSSL_sk_value(crls, i))) == 0)
            return false;
    return true;
}

void TQWin32FreeCertificateList(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *list)
{
    if (list != nullptr)
        crypto.OPENSSL_sk_pop_free(list, reinterpret_cast<OPENSSL_sk_freefunc>(crypto.X509_free));
}

void TQWin32FreeCRLList(const TQWin32CryptoFunctions &crypto, OPENSSL_STACK *list)
{
    if (list != nullptr)
        crypto.OPENSSL_sk_pop_free(list, reinterpret_cast<OPENSSL_sk_freefunc>(crypto.X509_CRL_free));
}

bool TQWin32TrustRootStore(void *context, TQSSLFunctionLookup lookup)
{
    TQWin32CryptoFunctions t_crypto;
    if (context == nullptr || !TQWin32BindCryptoFunctions(lookup, t_crypto))
        return false;
    if (s_certificates == nullptr && !TQWin32LoadRootCertificates(t_crypto, s_certificates))
        return false;
    if (s_crls == nullptr && !TQWin32LoadRootCRLs(t_crypto, s_crls))
        return false;
    return TQWin32AddRootsToTLSContext(t_crypto, static_cast<SSL_CTX *>(context), s_certificates, s_crls);
}

#endif
